#include "DataFile.h"

#include "Official.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace zustock::dataset {
namespace {

std::string SizeText(size_t bytes) {
  return bytes % (size_t(1) << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// zlib's stream with its end guaranteed.
class Inflater {
 public:
  Inflater() { ok_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK; }  // 16: gzip wrapper only
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

// A whole day's text is megabytes written once: in huge pages, where the
// system gives them on request, its first touch is a handful of faults
// instead of one per 4 KiB page. Only whole huge pages inside the buffer
// are asked for; where the system has none this changes nothing.
void AskHugePages(char* data, size_t size) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The whole-buffer decompressor's reading of gzip bytes (one or more whole
// members, nothing after them) into `text`, at most `limit` bytes; false
// when it cannot, the data then being for zlib to read or to diagnose.
bool InflateWhole(std::string_view bytes, size_t limit, FileText& text) {
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
  if (!d) return false;
  // A one-member file ends with its text's size (mod 2^32, and the limit is
  // below that); no member inflates more than 1032 times, so a file that
  // claims more gets no larger buffer than it can fill.
  const auto* end = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size());
  const size_t stated = size_t(end[-4]) | size_t(end[-3]) << 8 | size_t(end[-2]) << 16 | size_t(end[-1]) << 24;
  size_t room = std::max<size_t>(std::min({stated, limit + 1, bytes.size() * 1032}), 1 << 16);
  char* data = text.Room(room, 0);
  AskHugePages(data, room);
  size_t in = 0, out = 0;
  while (in < bytes.size()) {
    if (!IsGzip(bytes.substr(in))) return false;
    size_t used = 0, made = 0;
    const libdeflate_result r = libdeflate_gzip_decompress_ex(d.get(), bytes.data() + in, bytes.size() - in,
                                                              data + out, room - out, &used, &made);
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE && room <= limit) {
      room = std::min(room * 2, limit + 1);
      data = text.Room(room, out);
      continue;
    }
    if (r != LIBDEFLATE_SUCCESS) return false;
    in += used;
    out += made;
  }
  if (out > limit) return false;
  text.Cut(out);
  return true;
}

// zlib's reading of gzip bytes, which names the fault of those it refuses.
bool InflateStream(std::string_view bytes, const std::string& name, size_t limit, std::string& text, std::string& error) {
  auto fail = [&](const std::string& what) {
    text.clear();
    error = name + ": " + what;
    return false;
  };
  text.clear();
  Inflater inflater;
  if (!inflater.ok()) return fail("cannot decompress (out of memory)");
  z_stream& z = inflater.stream();
  // Data files stay far below 4 GiB (kMaxDataFileBytes), so one uInt holds the input.
  if (bytes.size() > UINT32_MAX) return fail("too large to decompress");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  char buffer[1 << 16];
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    const int result = inflate(&z, Z_NO_FLUSH);
    const size_t produced = sizeof buffer - z.avail_out;
    if (text.size() + produced > limit) return fail("more than " + SizeText(limit) + " of text");
    text.append(buffer, produced);
    if (result == Z_STREAM_END) {
      if (z.avail_in == 0) return true;
      // gzip allows members one after another; anything else after the
      // end is not part of the file's data.
      if (!IsGzip(std::string_view(reinterpret_cast<const char*>(z.next_in), z.avail_in)))
        return fail("data after the end of the compressed data");
      if (inflateReset(&z) != Z_OK) return fail("cannot decompress");
      continue;
    }
    if (result == Z_OK || result == Z_BUF_ERROR) {
      // Output room left over with all input taken: the stream wants more
      // than the file holds.
      if (z.avail_in == 0 && z.avail_out != 0) return fail("compressed data cut short");
      if (result == Z_BUF_ERROR && z.avail_out != 0) return fail("damaged compressed data");
      continue;
    }
    if (result == Z_MEM_ERROR) return fail("cannot decompress (out of memory)");
    return fail(std::string("damaged compressed data (") + (z.msg ? z.msg : "bad data") + ")");
  }
}

}  // namespace

bool ReadFileBytes(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  // Non-blocking, so that a FIFO's open returns at once; its kind is then
  // known from the descriptor, without a window between check and open.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    error = "cannot read " + path;
    return false;
  }
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) {
    error = "cannot read " + path;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return false;
  }
  if (st.st_size < 0 || uint64_t(st.st_size) > limit) {
    error = path + ": larger than " + SizeText(limit);
    return false;
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  bytes.reserve(size_t(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes.clear();
      error = "cannot read " + path + " (" + std::strerror(errno) + ")";
      return false;
    }
    if (n == 0) return true;
    // The file may grow while it is read; the bound holds all the same.
    if (bytes.size() + size_t(n) > limit) {
      bytes.clear();
      error = path + ": larger than " + SizeText(limit);
      return false;
    }
    bytes.append(buffer, size_t(n));
  }
}

char* FileText::Room(size_t bytes, size_t keep) {
  if (bytes > capacity_) {
    std::unique_ptr<char[]> grown(new char[bytes]);  // default-initialized: not cleared
    if (keep > 0) std::memcpy(grown.get(), data_.get(), std::min(keep, size_));
    data_ = std::move(grown);
    capacity_ = bytes;
  }
  size_ = bytes;
  return data_.get();
}

void FileText::Assign(std::string_view text) {
  if (!text.empty()) std::memcpy(Room(text.size(), 0), text.data(), text.size());
  size_ = text.size();
}

bool DecodeFileText(std::string_view bytes, const std::string& name, size_t limit, FileText& text, std::string& error) {
  text.clear();
  std::string other;
  if (IsZip(bytes)) {
    if (!UnzipOne(bytes, name, limit, other, error)) return false;
    text.Assign(other);
    return true;
  }
  if (!IsGzip(bytes)) {
    if (bytes.size() > limit) {
      error = name + ": more than " + SizeText(limit) + " of text";
      return false;
    }
    text.Assign(bytes);
    return true;
  }
  if (bytes.size() >= 18 && InflateWhole(bytes, limit, text)) return true;
  // zlib reads what the whole-buffer pass refused, and names the fault.
  text.clear();
  if (!InflateStream(bytes, name, limit, other, error)) return false;
  text.Assign(other);
  return true;
}

bool DecodeFileText(std::string_view bytes, const std::string& name, size_t limit, std::string& text,
                    std::string& error) {
  text.clear();
  FileText decoded;
  if (!DecodeFileText(bytes, name, limit, decoded, error)) return false;
  text.assign(decoded.view());
  return true;
}

bool ReadFileText(const std::string& path, FileText& text, std::string& error) {
  std::string bytes;
  text.clear();
  if (!ReadFileBytes(path, kMaxDataFileBytes, bytes, error)) return false;
  return DecodeFileText(bytes, path, kMaxDataFileBytes, text, error);
}

bool ReadFileText(const std::string& path, std::string& text, std::string& error) {
  std::string bytes;
  text.clear();
  if (!ReadFileBytes(path, kMaxDataFileBytes, bytes, error)) return false;
  return DecodeFileText(bytes, path, kMaxDataFileBytes, text, error);
}

}  // namespace zustock::dataset
