#pragma once
// CZULog: the log writer. Each writer appends lines to one file per day,
// "<prefix>YYYYMMDD.log" in its folder (a single "<prefix>.log" when daily
// files are off). A line is tab-separated:
//   local time (YYYY-MM-DD HH:MM:SS.mmm), level, class, function, text
// Write() puts the writer's section name in the class column and leaves
// the function empty. Inside a column, CR, LF, tab and backslash are
// written as "\r", "\n", "\t" and "\\", other control characters (NUL
// included) as "\xHH", so an entry is always one line of five columns.
//
// Thread rules: every member may be called from any thread. A line is
// appended with a single write to a file opened for appending, so lines of
// several writers sharing a file never interleave within a line. Writing
// never throws; a folder that cannot be created or a file that cannot be
// opened drops the line silently.
#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>

class CZULog {
 public:
  // Levels are bit values. The log manager's call sites pass LVL_INFO (64);
  // call tracing, such as the margin engine's entry lines, LVL_TRACE (256).
  enum Lvl : int {
    LVL_FATAL = 0x01,
    LVL_ERROR = 0x04,
    LVL_WARNING = 0x10,
    LVL_INFO = 0x40,
    LVL_DEBUG = 0x80,
    LVL_TRACE = 0x100,
  };

  CZULog();
  ~CZULog();
  CZULog(const CZULog&) = delete;
  CZULog& operator=(const CZULog&) = delete;

  // Points later writes at `folder` ('\' counts as '/'; created when
  // missing), files named with `prefix`, lines tagged with `section`.
  // bDaily: one file per local date; bEcho: copy each line to stderr.
  // Calling it again with the same settings costs a comparison.
  void storage(const char* folder, const char* prefix, const char* section, bool bDaily, bool bEcho);

  // Sets the level of this thread's next Write on this writer.
  CZULog& operator()(Lvl level);

  // Writes one line of printf-style text at the level set by operator()
  // on this thread (LVL_INFO when none was set).
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void WriteV(const char* format, va_list args);

  // Writes one line with its class and function columns filled.
  void WriteEntry(int level, std::string_view cls, std::string_view function, std::string_view text);

  // The file the next line goes to ("" before storage).
  std::string GetFilePath() const;

 private:
  bool OpenForDate(long date);  // m_mutex held
  std::string FilePathForDate(long date) const;

  mutable std::mutex m_mutex;
  std::string m_strFolder;
  std::string m_strPrefix;
  std::string m_strSection;
  bool m_bDaily = true;
  bool m_bEcho = false;
  int m_nFd = -1;
  long m_nFileDate = 0;  // YYYYMMDD of the open file
};
