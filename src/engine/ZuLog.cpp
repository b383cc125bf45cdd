/*
 * Formats log entries into escaped single lines and appends them to a file that is opened on
 * demand. storage only records where lines go; the first entry after it opens the file, and a
 * later entry with another date switches files. Printf-style calls are formatted in WriteV and
 * then take the same path as direct entries, through WriteEntry. One mutex guards the settings and
 * the descriptor, while the level chosen by operator() waits in a thread-local until the next
 * write.
 */
#include "engine/ZuLog.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "engine/FileUtil.h"

namespace {

// operator() and Write are two calls; the level travels between them per
// thread so that two threads sharing a writer do not swap levels.
struct PendingLevel {
  // Compared with the writer's address only, never dereferenced.
  const CZULog* log = nullptr;
  int level = CZULog::LVL_INFO;
};
thread_local PendingLevel t_pending;

struct LocalNow {
  std::tm tm{};
  long millis = 0;
  // Packs the local date into decimal digits: tm_year 124, tm_mon 2 and tm_mday 7 give 20240307.
  // tm_year counts from 1900 and tm_mon from 0.
  long Date() const { return (tm.tm_year + 1900L) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday; }
};

LocalNow Now() {
  LocalNow now;
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  time_t seconds = ts.tv_sec;
  ::localtime_r(&seconds, &now.tm);
  now.millis = ts.tv_nsec / 1000000;
  return now;
}

// Texts come from outside (ids, file names, engine documents): a line
// break or tab would forge a line or a column, a NUL would end the text
// for many readers and an escape sequence would drive a terminal. Each
// is written escaped, and so is the backslash, so the escaping reads back
// one way only.
void AppendOneLine(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  for (char c : text) {
    // As unsigned, bytes from 0x80 up are copied unchanged, which keeps UTF-8 text readable; a
    // signed char would be negative and pass the control-character test below.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      // High digit first: 0x1b gives index 1, then 11, and is written as "\x1b".
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
}

// Continues after a short write and retries when a signal interrupts. Any other error drops the
// rest of the line, since the log has nowhere to report it.
void WriteAll(int fd, const std::string& line) {
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

CZULog::CZULog() = default;

CZULog::~CZULog() {
  if (m_nFd >= 0) ::close(m_nFd);
}

void CZULog::storage(const char* folder, const char* prefix, const char* section, bool bDaily, bool bEcho) {
  try {
    // The strings are built before the lock and before any member changes, so a failed allocation
    // leaves the old settings whole.
    std::string newFolder = zustock::detail::NormalizeFolder(folder ? folder : "");
    std::string newPrefix = prefix ? prefix : "";
    std::string newSection = section ? section : "";
    std::lock_guard lock(m_mutex);
    // The section and echo flag do not affect the file name, so changing them keeps the file open.
    if (newFolder == m_strFolder && newPrefix == m_strPrefix && bDaily == m_bDaily) {
      m_strSection = std::move(newSection);
      m_bEcho = bEcho;
      return;
    }
    if (m_nFd >= 0) ::close(m_nFd);
    m_nFd = -1;
    m_nFileDate = 0;
    m_strFolder = std::move(newFolder);
    m_strPrefix = std::move(newPrefix);
    m_strSection = std::move(newSection);
    m_bDaily = bDaily;
    m_bEcho = bEcho;
  } catch (...) {
  }
}

CZULog& CZULog::operator()(Lvl level) {
  t_pending.log = this;
  t_pending.level = level;
  return *this;
}

void CZULog::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteV(format, args);
  va_end(args);
}

void CZULog::WriteV(const char* format, va_list args) {
  int level = t_pending.log == this ? t_pending.level : LVL_INFO;
  // Consumed even when format is null, so a level never carries over to a later Write.
  t_pending = PendingLevel{};
  if (!format) return;
  try {
    char small[512];
    va_list copy;
    // The first pass uses up its va_list; the copy leaves args intact for the second pass on long
    // texts.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string text;
    // vsnprintf returns the length without the NUL. 511 characters still fit in the 512 bytes; 512
    // take the other branch, which grows to 513 for the NUL and then trims back to 512.
    if (static_cast<size_t>(n) < sizeof small) {
      text.assign(small, static_cast<size_t>(n));
    } else {
      text.resize(static_cast<size_t>(n) + 1);
      std::vsnprintf(text.data(), text.size(), format, args);
      text.resize(static_cast<size_t>(n));
    }
    std::string section;
    {
      // Copied in its own scope because WriteEntry locks the same non-recursive mutex; holding it
      // across that call would deadlock.
      std::lock_guard lock(m_mutex);
      section = m_strSection;
    }
    WriteEntry(level, section, {}, text);
  } catch (...) {
  }
}

// Reads the settings without locking, so callers must hold m_mutex.
std::string CZULog::FilePathForDate(long date) const {
  std::string path = m_strFolder + "/" + m_strPrefix;
  if (m_bDaily) path += std::to_string(date);
  return path + ".log";
}

std::string CZULog::GetFilePath() const {
  try {
    std::lock_guard lock(m_mutex);
    if (m_strFolder.empty()) return {};
    return FilePathForDate(Now().Date());
  } catch (...) {
    return {};
  }
}

bool CZULog::OpenForDate(long date) {
  // In daily mode the open file serves only its own date; otherwise it stays open across midnight.
  if (m_nFd >= 0 && (!m_bDaily || m_nFileDate == date)) return true;
  if (m_nFd >= 0) ::close(m_nFd);
  m_nFd = -1;
  if (m_strFolder.empty() || !zustock::detail::CreateFolders(m_strFolder)) return false;
  // If this fails, m_nFd stays negative and the next entry tries again. O_APPEND puts each write
  // at the current end even when other writers have the file open.
  m_nFd = ::open(FilePathForDate(date).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  m_nFileDate = date;
  return m_nFd >= 0;
}

void CZULog::WriteEntry(int level, std::string_view cls, std::string_view function, std::string_view text) {
  try {
    // One clock reading supplies both the stamp and the file date, so an entry near midnight lands
    // in the file of the day it shows.
    LocalNow now = Now();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03ld\t%d\t", now.tm.tm_year + 1900,
                  now.tm.tm_mon + 1, now.tm.tm_mday, now.tm.tm_hour, now.tm.tm_min, now.tm.tm_sec, now.millis,
                  level);
    std::string line = stamp;
    line.reserve(line.size() + cls.size() + function.size() + text.size() + 4);
    AppendOneLine(line, cls);
    line += '\t';
    AppendOneLine(line, function);
    line += '\t';
    AppendOneLine(line, text);
    line += '\n';
    std::lock_guard lock(m_mutex);
    // The echo comes first and does not depend on the file, so a line still reaches stderr when
    // the file cannot be opened.
    if (m_bEcho) WriteAll(STDERR_FILENO, line);
    if (OpenForDate(now.Date())) WriteAll(m_nFd, line);
  } catch (...) {
  }
}
