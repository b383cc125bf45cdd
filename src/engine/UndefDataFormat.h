#pragma once
// The store's file format, version 1. Text lines ending in '\n':
//
//   ZUUNDEFDATA<TAB>1
//   i<TAB>key<TAB>int                   one int
//   a<TAB>key<TAB>int<TAB>int...        an int array, at least one element
//   s<TAB>key<TAB>text<TAB>text...      a string array, at least one element
//   end<TAB>number of entry lines
//
// Keys and texts are escaped so that any byte round-trips: '\' -> "\\",
// TAB -> "\t", LF -> "\n", CR -> "\r", other bytes below 0x20 and 0x7F ->
// "\xhh". Ints are decimal. Entries are written sorted by kind and key; a
// key repeated within its kind, an unknown line, a missing or wrong end
// line, or anything after it makes the file damaged. A CR before a line
// end is tolerated (a raw CR never appears inside a written line).
#include <string>
#include <string_view>

#include "zustock/UndefData.h"

namespace zustock::detail {

inline constexpr std::string_view kUndefDataMagic = "ZUUNDEFDATA";
inline constexpr int kUndefDataVersion = 1;

// Parses a whole file. On failure returns false, leaves `out` empty and
// names the first fault in `error` (with its line number).
bool ParseUndefData(std::string_view text, UndefDataTables& out, std::string& error);

// The file text of `tables`; ParseUndefData gives the same tables back.
std::string SerializeUndefData(const UndefDataTables& tables);

std::string EscapeUndefText(std::string_view raw);
// False for a malformed escape; `out` is then unspecified.
bool UnescapeUndefText(std::string_view escaped, std::string& out);

}  // namespace zustock::detail
