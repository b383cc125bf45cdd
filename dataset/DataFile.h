#pragma once
// Reading the files of a data set. A data file is a regular file of at
// most kMaxDataFileBytes, plain, gzip or a zip archive of one file; special files (FIFOs, devices,
// folders) are refused before anything is read from them, and a gzip file
// must decompress whole: cut short, damaged, or followed by anything but
// another gzip member is an error. Every error is one line naming the file.
#include <cstddef>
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

}  // namespace zustock::dataset
