#pragma once
// Reading the files of a data set. A data file is a regular file of at
// most kMaxDataFileBytes, plain, gzip or a zip archive of one file; special files (FIFOs, devices,
// folders) are refused before anything is read from them, and a gzip file
// must decompress whole: cut short, damaged, or followed by anything but
// another gzip member is an error. Every error is one line naming the file.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zustock::dataset {

// A whole trading day of the busiest exchange file is a few tens of
// megabytes; this bounds both the file and the text it decompresses to.
constexpr size_t kMaxDataFileBytes = size_t(256) << 20;

// Reads the bytes of a regular file of at most `limit` bytes. Opening
// never blocks (a FIFO is refused, not waited on). On failure `bytes` is
// empty and `error` names the path.
bool ReadFileBytes(const std::string& path, size_t limit, std::string& bytes, std::string& error);

// The text of file bytes: gzip data (one or more whole members) is
// decompressed, a zip archive gives its one file, anything else is the text as it stands. At most `limit`
// bytes of text. On failure `text` is empty and `error` begins with `name`.
bool DecodeFileText(std::string_view bytes, const std::string& name, size_t limit, std::string& text,
                    std::string& error);

// ReadFileBytes then DecodeFileText, both bounded by kMaxDataFileBytes.
bool ReadFileText(const std::string& path, std::string& text, std::string& error);

// A file's text in a buffer that is written once, never cleared first: a
// day's text is megabytes, and a string's room is zeroed before it can be
// written. The room is kept from one text to the next.
class FileText {
 public:
  std::string_view view() const { return {data_.get(), size_}; }
  size_t size() const { return size_; }
  void clear() { size_ = 0; }
  // Room for `bytes` bytes, the first `keep` (<= size()) kept as they are
  // and the rest unset; size() is then `bytes`.
  char* Room(size_t bytes, size_t keep);
  // The first `bytes` (<= size()) stay.
  void Cut(size_t bytes) { size_ = bytes < size_ ? bytes : size_; }
  void Assign(std::string_view text);

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0, capacity_ = 0;
};

// DecodeFileText and ReadFileText into a FileText: the same texts and errors.
bool DecodeFileText(std::string_view bytes, const std::string& name, size_t limit, FileText& text, std::string& error);
bool ReadFileText(const std::string& path, FileText& text, std::string& error);

}  // namespace zustock::dataset
