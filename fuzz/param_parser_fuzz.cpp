// Fuzz target of the parameter parser: any text gives one pair per
// non-empty comma-separated item, never a second number of 0; parsing
// appends; and the pairs written back as "first;second,..." parse to the
// same pairs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zustock/ParamParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const CString text(input.c_str());  // a parameter text ends at its first NUL
  CParamParser parser;
  if (parser.fnParseParam(text) != 1) std::abort();
  int items = 0;
  const std::string cut(text.GetString());
  for (size_t from = 0; from <= cut.size();) {
    size_t comma = cut.find(',', from);
    if (comma == std::string::npos) comma = cut.size();
    if (comma > from) ++items;
    from = comma + 1;
  }
  const int n = parser.fnGetLength();
  if (n != items) std::abort();
  std::string again;
  for (int i = 0; i < n; ++i) {
    int first = 0, second = 0;
    if (!parser.fnGetParamPair(i, first, second) || second == 0) std::abort();
    again += (i ? "," : "") + std::to_string(first) + ";" + std::to_string(second);
  }
  int first = 0, second = 0;
  if (parser.fnGetParamPair(n, first, second) || parser.fnGetParamPair(-1, first, second)) std::abort();
  CParamParser reread;
  reread.fnParseParam(again.c_str());
  parser.fnParseParam(text);
  if (reread.fnGetLength() != n || parser.fnGetLength() != 2 * n) std::abort();
  for (int i = 0; i < n; ++i) {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    parser.fnGetParamPair(i, a, b);
    reread.fnGetParamPair(i, c, d);
    parser.fnGetParamPair(n + i, e, f);
    if (a != c || b != d || a != e || b != f) std::abort();
  }
  return 0;
}
