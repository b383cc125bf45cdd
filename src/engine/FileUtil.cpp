/*
 * Wraps POSIX file calls so that callers get a plain result instead of errno or an exception.
 * Reading checks the kind and size of the open descriptor before it takes any data. Writing goes
 * through a temporary file in the target's folder, flushed before the rename and followed by a
 * flush of the folder, and that order is what keeps a half-written file from replacing the old
 * one. The functions share no state.
 */
#include "engine/FileUtil.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zustock::detail {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One write may take only part of the data: if 4096 of 10000 bytes are taken, the loop goes on
// with the other 5904. An interrupted call is repeated.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes a rename in the folder durable. It reports nothing, because the new file is already in
// place by then.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string NormalizeFolder(std::string_view folder) {
  std::string out(folder);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // An empty folder also gets the slash, so the result is then an absolute path.
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

bool CreateFolders(const std::string& folder) {
  try {
    if (folder.empty()) return false;
    if (IsFolder(folder)) return true;
    // Walk the path and make each missing level; another thread or process
    // making the same level at the same time is fine (EEXIST).
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
      // Stops at each '/' and at the end: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the
      // leading slash, which would give an empty level.
      if (pos != folder.size() && folder[pos] != '/') continue;
      std::string level = folder.substr(0, pos);
      if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the last word is whether the path
    // is a folder.
    return IsFolder(folder);
  } catch (...) {
    return false;
  }
}

ReadResult ReadWholeFile(const std::string& path, std::string& out, size_t limit) {
  out.clear();
  try {
    // Opened non-blocking: a FIFO in the file's place would otherwise hold
    // the open until some writer came. Its kind is checked on the open
    // descriptor, so nothing can be swapped in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || static_cast<size_t>(st.st_size) > limit) {
      ::close(fd);
      return ReadResult::kFailed;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was wanted for the open alone.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        out.clear();
        return ReadResult::kFailed;
      }
      if (n == 0) break;
      out.append(buffer, static_cast<size_t>(n));
      // The file can grow after fstat, so the limit is checked again on what was really read.
      if (out.size() > limit) {
        ::close(fd);
        out.clear();
        return ReadResult::kFailed;
      }
    }
    ::close(fd);
    return ReadResult::kRead;
  } catch (...) {
    out.clear();
    return ReadResult::kFailed;
  }
}

bool WriteFileAtomically(const std::string& folder, const std::string& name, std::string_view data) {
  try {
    std::string target = folder + "/" + name;
    std::string temp = target + ".tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp creates the file readable by its owner only, so the mode is widened. The flush must
    // come before the rename, or a crash could leave the new name on missing data.
    bool ok = WriteAll(fd, data) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close can report a late write error, and then the target must not be replaced.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
      ::unlink(temp.c_str());
      return false;
    }
    SyncFolder(folder);
    return true;
  } catch (...) {
    return false;
  }
}

bool MoveAside(const std::string& folder, const std::string& name, const char* suffix) {
  try {
    std::string from = folder + "/" + name;
    std::string to = from + suffix;
    return ::rename(from.c_str(), to.c_str()) == 0;
  } catch (...) {
    return false;
  }
}

}  // namespace zustock::detail
