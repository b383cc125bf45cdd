#pragma once
// The exchange's daily time-and-sales files as it publishes them: a zip
// holding one CSV, Big5 header lines, CRLF, cells padded with spaces.
// Futures "Daily_YYYY_MM_DD": trade date, product, expiry month (or week,
// 202108W1), time, price, volume of both sides, near and far month prices
// ("-" but on spread trades, whose month is "202108/202109"), auction mark.
// Options "OptionsDaily_YYYY_MM_DD": two header lines (names, a dashed
// rule), trade date, product, strike, expiry month, call/put, time, price,
// volume of one side, auction mark.
#include <cstdint>
#include <string>
#include <string_view>

namespace zustock::dataset {

// True when the bytes are a zip archive.
bool IsZip(std::string_view bytes);
// The one file of a zip archive (a folder entry aside), at most `limit`
// bytes of it. On failure `text` is empty and `error` begins with `name`.
bool UnzipOne(std::string_view bytes, const std::string& name, size_t limit, std::string& text, std::string& error);

// True when the text's first line is the exchange's Big5 header.
bool IsOfficialText(std::string_view text);
// The official text in the loaders' form, line for line (so that errors
// name the file's own lines): the header's names in English (date, product,
// month, time, price, volume_both_sides, near_price, far_price, auction;
// options: date, product, strike, month, call_put, time, price, volume,
// auction), cells without their padding, the dashed rule and the spread
// trades (counted in `spreads`) as blank lines.
bool TranslateOfficial(std::string_view text, const std::string& name, std::string& out, long& spreads,
                       std::string& error);

// The trading date of an official file name (Daily_2021_07_26.zip,
// OptionsDaily_2021_07_26.csv), 0 for any other name; `options` tells which.
int32_t OfficialFileDate(const std::string& fileName, bool& options);

}  // namespace zustock::dataset
