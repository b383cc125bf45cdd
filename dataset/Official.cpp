/*
 * Recognizes, unpacks and rewrites daily exchange files so that the loaders can read them as plain
 * CSV. A zip is reduced to the text of its single file, the first line tells whether that text is
 * in the exchange's own form, and the translation then renames the header cells and strips the
 * padding. Every input line yields exactly one output line, which keeps line numbers in later
 * error messages true to the source. The functions share no state beyond a constant table of
 * column names, and failures come back as false, or 0 for a file name without a date.
 */
#include "Official.h"

#include <iconv.h>
#include <zip.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zustock::dataset {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Big5 to UTF-8 by the C library's converter; false on a byte sequence
// that is no Big5.
bool Big5ToUtf8(std::string_view in, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", "BIG5");
  if (cd == iconv_t(-1)) return false;
  // A two-byte Big5 character becomes three bytes of UTF-8 and an ASCII byte stays one, so three
  // times the input is ample: 10 bytes in reserve 34. The unused tail is cut off after the
  // conversion.
  out.assign(in.size() * 3 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // iconv also returns -1 when the input stops in the middle of a character, so a truncated header
  // is refused too.
  if (done == size_t(-1)) return false;
  out.resize(out.size() - dstLeft);
  return true;
}

// The exchange's column names and ours.
struct ColumnName {
  const char* big5Name;   // as UTF-8
  const char* name;
};
// The first entry must stay the date column: IsOfficialText recognizes a file by a header that
// starts with it.
constexpr ColumnName kColumns[] = {
    {"成交日期", "date"},
    {"商品代號", "product"},
    {"到期月份(週別)", "month"},
    {"履約價格", "strike"},
    {"買賣權別", "call_put"},
    {"成交時間", "time"},
    {"成交價格", "price"},
    {"成交數量(B+S)", "volume_both_sides"},
    {"成交數量(B or S)", "volume"},
    {"近月價格", "near_price"},
    {"遠月價格", "far_price"},
    {"開盤集合競價", "auction"},
};

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

bool IsRule(std::string_view line) {
  line = Trim(line);
  if (line.empty()) return false;
  for (char c : line)
    if (c != '-' && c != ' ') return false;
  return true;
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

// The length 4 is explicit because the signature holds control bytes written as octal escapes.
bool IsZip(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

bool UnzipOne(std::string_view bytes, const std::string& name, size_t limit, std::string& text, std::string& error) {
  text.clear();
  auto fail = [&](const std::string& what) {
    text.clear();
    error = name + ": " + what;
    return false;
  };
  zip_error_t ze;
  zip_error_init(&ze);
  // The 0 leaves the buffer with the caller: libzip reads from `bytes` in place, so they must
  // outlive the archive, which ends with this function.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
  if (!source) {
    zip_error_fini(&ze);
    return fail("cannot read the zip archive");
  }
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
  if (!archive) {
    const std::string why = zip_error_strerror(&ze);
    // An archive that opened owns its source; after a failed open the source is still ours to
    // free. The message was copied first because zip_error_fini releases its text.
    zip_source_free(source);
    zip_error_fini(&ze);
    return fail("damaged zip archive (" + why + ")");
  }
  zip_error_fini(&ze);
  zip_int64_t entry = -1;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* entryName = zip_get_name(archive.get(), zip_uint64_t(i), 0);
    if (entryName && *entryName && entryName[std::strlen(entryName) - 1] == '/') continue;  // a folder
    if (entry >= 0) return fail("a zip archive of more than one file");
    entry = i;
  }
  if (entry < 0) return fail("an empty zip archive");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive.get(), zip_uint64_t(entry), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return fail("damaged zip archive");
  // Checked before the resize, so an archive that declares a huge size costs no memory.
  if (st.size > limit) return fail("more than " + std::to_string(limit >> 20) + " MiB of text");
  // Declared after `archive` and therefore destroyed first: the entry is closed before its archive
  // is discarded on every return path.
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(entry), 0));
  if (!file) return fail(std::string("damaged zip archive (") + zip_strerror(archive.get()) + ")");
  text.resize(size_t(st.size));
  size_t got = 0;
  while (got < text.size()) {
    const zip_int64_t n = zip_fread(file.get(), text.data() + got, text.size() - got);
    if (n < 0) return fail(std::string("damaged zip archive (") + zip_file_strerror(file.get()) + ")");
    if (n == 0) break;
    got += size_t(n);
  }
  // The stored size is the archive's word; the data must end there too.
  char extra = 0;
  // One more read must give 0: 1 means data beyond the stated size, -1 a read error such as a
  // failed checksum at the end.
  if (got != text.size() || zip_fread(file.get(), &extra, 1) != 0) return fail("damaged zip archive (size)");
  return true;
}

bool IsOfficialText(std::string_view text) {
  std::string header;
  const std::string_view line = FirstLine(text);
  // A Big5 character starts with a byte of 0x80 or above, so a header already in English is turned
  // away here without a conversion.
  if (line.empty() || static_cast<unsigned char>(Trim(line).empty() ? 0 : Trim(line)[0]) < 0x80) return false;
  if (line.size() > 4096 || !Big5ToUtf8(line, header)) return false;
  return Trim(header).rfind(kColumns[0].big5Name, 0) == 0;
}

bool TranslateOfficial(std::string_view text, const std::string& name, std::string& out, long& spreads,
                       std::string& error) {
  out.clear();
  out.reserve(text.size() / 2);
  spreads = 0;
  std::string header;
  const std::string_view first = FirstLine(text);
  if (!Big5ToUtf8(first, header)) {
    error = name + ":1: a header that is not Big5 text";
    return false;
  }
  // The header's names; a name we do not know stays as it is, so that the
  // loader names the column it misses.
  int monthColumn = -1, column = 0;
  std::string_view rest = header;
  for (;;) {
    const size_t comma = rest.find(',');
    const std::string_view cell = Trim(rest.substr(0, comma));
    std::string english(cell);
    for (const ColumnName& c : kColumns)
      if (cell == c.big5Name) english = c.name;
    // Without a month column the index stays -1, which no cell number equals, and no line is taken
    // for a spread.
    if (english == "month") monthColumn = column;
    out += column ? "," : "";
    out += english;
    ++column;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  out += '\n';
  // Only the header is converted; the lines from here on are copied as bytes. A text of the header
  // alone leaves nothing to loop over.
  size_t pos = first.size() < text.size() ? first.size() + 1 : text.size();
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    const std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (IsRule(line) || Trim(line).empty()) {
      out += '\n';
      continue;
    }
    // Remembers where this line's output begins, so that a spread found midway can be taken back
    // whole. A month cell of "202108/202109" cuts the output back to here, and the newline added
    // afterwards leaves a blank line in its place.
    const size_t mark = out.size();
    size_t start = 0;
    bool spread = false;
    for (int c = 0;; ++c) {
      const size_t comma = line.find(',', start);
      const std::string_view cell = Trim(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      if (c == monthColumn && cell.find('/') != std::string_view::npos) spread = true;
      if (c) out += ',';
      out += cell;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (spread) {
      // A spread trade is a price difference of two months, not a trade
      // of either: left out, and counted.
      out.resize(mark);
      ++spreads;
    }
    out += '\n';
  }
  return true;
}

int32_t OfficialFileDate(const std::string& fileName, bool& options) {
  std::string_view n = fileName;
  options = n.rfind("OptionsDaily_", 0) == 0;
  if (options) n.remove_prefix(13);
  else if (n.rfind("Daily_", 0) == 0) n.remove_prefix(6);
  else return 0;
  // YYYY_MM_DD then .zip or .csv
  if (n.size() != 14 || n[4] != '_' || n[7] != '_' || (n.substr(10) != ".zip" && n.substr(10) != ".csv")) return 0;
  int32_t date = 0;
  // The positions of the digits in YYYY_MM_DD, passing over the underscores at 4 and 7. 2021_07_26
  // gives 20210726, from which the next lines take month 7 and day 26.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (n[i] < '0' || n[i] > '9') return 0;
    date = date * 10 + (n[i] - '0');
  }
  const int month = date / 100 % 100, day = date % 100;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 ? date : 0;
}

}  // namespace zustock::dataset
