/*
 * Turns the store's tables into a line-based text and back. The text has a header with a version,
 * one line per entry with tab-separated fields, and an end line with the entry count. Escaping
 * keeps raw tabs and line breaks out of keys and texts, so the parser can split first and unescape
 * afterwards. The end line and its count reveal a file that was cut short, and the parser hands
 * over its tables only when the whole text is accepted.
 */
#include "engine/UndefDataFormat.h"

#include <charconv>
#include <vector>

namespace zustock::detail {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Accepts both cases, although the writer uses lower case; -1 marks any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Keeps empty parts, so a line with n tabs gives n + 1 parts and an empty line gives one. The
// parts are views into the line and live only as long as the text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      parts.push_back(line.substr(start));
      return parts;
    }
    parts.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// The whole text must be a number: "-5" is accepted, while "12x", " 5", "+5" and a value too large
// for int are refused.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

void AppendField(std::string& out, std::string_view raw) {
  out += '\t';
  out += EscapeUndefText(raw);
}

}  // namespace

std::string EscapeUndefText(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    // Unsigned, because a plain char of 0x80 or more may be negative and would then count as a
    // control byte. As it is, UTF-8 bytes pass through unchanged.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        // Other control bytes become two hex digits: 0x1B gives "\x1b", from 0x1B >> 4 = 1 and
        // 0x1B & 0xF = 11.
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The exact reverse of EscapeUndefText. On false, out may hold the part decoded so far, so it must
// not be used.
bool UnescapeUndefText(std::string_view escaped, std::string& out) {
  out.clear();
  out.reserve(escaped.size());
  for (size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c != '\\') {
      // Raw control bytes are never written; finding one means damage.
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) return false;
      out += c;
      continue;
    }
    // A backslash at the very end has nothing to escape.
    if (++i == escaped.size()) return false;
    switch (escaped[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // i stands on the 'x', and two digits must follow. In "\x1b" i is 1 and the size 4, so 3 <
        // 4 passes; "\x1" has size 3 and is refused.
        if (i + 2 >= escaped.size()) return false;
        int high = HexValue(escaped[i + 1]);
        int low = HexValue(escaped[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// For a single int 5 under the key k, the lines are the header, then i, k and 5, then end and 1,
// with tabs between the fields.
std::string SerializeUndefData(const UndefDataTables& tables) {
  std::string out;
  out += kUndefDataMagic;
  out += '\t';
  out += std::to_string(kUndefDataVersion);
  out += '\n';
  size_t entries = 0;
  for (const auto& [key, value] : tables.ints) {
    out += 'i';
    AppendField(out, key);
    out += '\t';
    out += std::to_string(value);
    out += '\n';
    ++entries;
  }
  for (const auto& [key, values] : tables.intArrays) {
    // An entry without values would have only two parts, which the parser refuses. It is left out
    // of the count as well, and reads back as a missing key, whose size is 0 too.
    if (values.empty()) continue;
    out += 'a';
    AppendField(out, key);
    for (int v : values) {
      out += '\t';
      out += std::to_string(v);
    }
    out += '\n';
    ++entries;
  }
  for (const auto& [key, values] : tables.stringArrays) {
    if (values.empty()) continue;
    out += 's';
    AppendField(out, key);
    // An empty string still writes its tab, so an array holding one empty string has three parts
    // and survives the round trip.
    for (const std::string& v : values) AppendField(out, v);
    out += '\n';
    ++entries;
  }
  out += "end\t";
  out += std::to_string(entries);
  out += '\n';
  return out;
}

// Collects into a local set of tables. On failure out is empty and error names the line and the
// reason.
bool ParseUndefData(std::string_view text, UndefDataTables& out, std::string& error) {
  out = UndefDataTables{};
  UndefDataTables tables;
  size_t lineNumber = 0;
  size_t entries = 0;
  bool sawHeader = false;
  bool sawEnd = false;
  auto fail = [&](const char* why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    ++lineNumber;
    size_t lf = text.find('\n', pos);
    // Each line is written with its line feed, so a missing one means that the last write or copy
    // did not finish.
    if (lf == std::string_view::npos) return fail("line without end (file cut short)");
    std::string_view line = text.substr(pos, lf - pos);
    pos = lf + 1;
    // Allows for a file whose line ends were changed to CR LF. A CR that belongs to a text is
    // stored escaped and is not affected.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Nothing may follow the end line, not even a blank one.
    if (sawEnd) return fail("data after the end line");
    std::vector<std::string_view> parts = SplitTabs(line);
    if (!sawHeader) {
      int version = 0;
      if (parts.size() != 2 || parts[0] != kUndefDataMagic) return fail("not a store file");
      if (!ParseInt(parts[1], version) || version != kUndefDataVersion) return fail("unknown version");
      sawHeader = true;
      continue;
    }
    const std::string_view kind = parts[0];
    if (kind == "end") {
      int count = 0;
      // The sign is tested before the cast, so a negative count cannot turn into a large one that
      // is then compared.
      if (parts.size() != 2 || !ParseInt(parts[1], count) || count < 0 ||
          static_cast<size_t>(count) != entries) {
        return fail("entry count does not match");
      }
      sawEnd = true;
      continue;
    }
    // From here on parts[1] and parts[2] exist, and parts.size() - 2 is at least 1.
    if (parts.size() < 3) return fail("entry without value");
    std::string key;
    if (!UnescapeUndefText(parts[1], key)) return fail("bad escape in key");
    if (kind == "i") {
      int value = 0;
      if (parts.size() != 3 || !ParseInt(parts[2], value)) return fail("bad int");
      // emplace does not replace an existing key, so a repeated one counts as damage. The three
      // kinds have separate tables, so an int and an array may share a key.
      if (!tables.ints.emplace(std::move(key), value).second) return fail("repeated int key");
    } else if (kind == "a") {
      std::vector<int> values(parts.size() - 2);
      for (size_t i = 2; i < parts.size(); ++i) {
        if (!ParseInt(parts[i], values[i - 2])) return fail("bad int in array");
      }
      if (!tables.intArrays.emplace(std::move(key), std::move(values)).second) {
        return fail("repeated int array key");
      }
    } else if (kind == "s") {
      std::vector<std::string> values(parts.size() - 2);
      for (size_t i = 2; i < parts.size(); ++i) {
        if (!UnescapeUndefText(parts[i], values[i - 2])) return fail("bad escape in text");
      }
      if (!tables.stringArrays.emplace(std::move(key), std::move(values)).second) {
        return fail("repeated string array key");
      }
    } else {
      return fail("unknown entry kind");
    }
    // Reached only for accepted entries; the header and end lines skip it, which matches how the
    // writer counts.
    ++entries;
  }
  if (!sawHeader) return fail("empty file");
  if (!sawEnd) return fail("no end line (file cut short)");
  out = std::move(tables);
  return true;
}

}  // namespace zustock::detail
