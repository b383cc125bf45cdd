// The log writer and the log manager: file placement, line layout,
// re-creation after deletion, and silence where nothing can be written.
#include <ctime>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "TempHome.h"
#include "engine/ZuLog.h"
#include "engine/ZuLogMgr.h"

namespace {

using zustock::test::ListFolder;
using zustock::test::ReadText;
using zustock::test::TempHome;
using zustock::test::WriteText;

// Takes the local day, since the dated log file names and the first column of an entry are both
// compared with it.
std::string Today() {
  time_t now = time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[16];
  strftime(text, sizeof text, "%Y%m%d", &tm);
  return text;
}

// A closing line feed adds no empty line: "a\nb\n" gives "a" and "b", as does "a\nb". An empty
// line in the middle is kept, so a stray break in the log changes the count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    // Without this, npos + 1 would wrap to 0 and the loop would start over for ever on a text with
    // no final line feed.
    if (lf == std::string::npos) lf = text.size();
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

// Empty columns are kept, also at the end: "a\t\tb" gives three and an empty line gives one. An
// unescaped tab in an entry therefore shows up as a sixth column.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    columns.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return columns;
    start = tab + 1;
  }
}

TEST(LogMgr, WritesOneTaggedLineIntoTheLogFolder) {
  // The home has to be set up before the first GetLogMgr call, because the manager takes its
  // folder from the root in force when it is created.
  TempHome home;
  EXPECT_EQ(GetLogPath(), CString(home.Path() + "/Log/"));
  CZuLogMgr* manager = GetLogMgr();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetLogMgr(), manager) << "created once";
  manager->WriteLog(64, "CStockInfo", "fnSelectInfoTable", "Ready to new table. Exch:2");
  manager->WriteLog("CStockInfo", "fnRenewInfoTable", "two\nlines");

  const std::string file = home.Path() + "/Log/ZU" + Today() + ".log";
  std::vector<std::string> lines = Lines(ReadText(file));
  ASSERT_EQ(lines.size(), 2u);
  std::vector<std::string> first = Columns(lines[0]);
  ASSERT_EQ(first.size(), 5u);
  // The time itself cannot be predicted, so only its length of 23 characters and, below, its date
  // are checked.
  EXPECT_EQ(first[0].size(), std::string("2024-01-31 09:30:00.123").size());
  // Skips the two dashes: positions 0-3, 5-6 and 8-9 of "2024-01-31" give "20240131", the form
  // Today returns.
  EXPECT_EQ(first[0].substr(0, 4) + first[0].substr(5, 2) + first[0].substr(8, 2), Today());
  EXPECT_EQ(first[1], "64");
  EXPECT_EQ(first[2], "CStockInfo");
  EXPECT_EQ(first[3], "fnSelectInfoTable");
  EXPECT_EQ(first[4], "Ready to new table. Exch:2");
  std::vector<std::string> second = Columns(lines[1]);
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(second[1], "64") << "the default level";
  EXPECT_EQ(second[4], "two\\nlines") << "an entry stays on one line";
}

// Texts from outside (ids, file names) cannot forge a line or a column,
// cut the entry short or drive a terminal; the escapes read back one way.
TEST(LogMgr, OutsideTextIsEscaped) {
  TempHome home;
  const char raw[] = "a\nb\tc\0d\x1b[31m \\n\r\x7f";
  // The length is passed because the text holds a NUL, where a plain C string would end. The minus
  // one drops the literal's own terminator.
  const std::string text(raw, sizeof raw - 1);
  GetLogMgr()->WriteLog(64, "C\tX", "f\n", CString(std::string_view(text)));
  const std::vector<std::string> lines = Lines(ReadText(home.Path() + "/Log/ZU" + Today() + ".log"));
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<std::string> columns = Columns(lines[0]);
  ASSERT_EQ(columns.size(), 5u);
  EXPECT_EQ(columns[2], "C\\tX");
  EXPECT_EQ(columns[3], "f\\n");
  // The backslash that was already in the text comes out doubled. That keeps a typed backslash and
  // n apart from a real line feed, which becomes a single backslash and n.
  EXPECT_EQ(columns[4], "a\\nb\\tc\\x00d\\x1b[31m \\\\n\\r\\x7f");
}

TEST(LogMgr, IsCreatedAgainAfterDeletionWithTheNewRoot) {
  std::string firstPath;
  {
    TempHome home;
    zustock::detail::WriteLog(64, "A", "f", "first");
    firstPath = home.Path();
    EXPECT_NE(ReadText(home.Path() + "/Log/ZU" + Today() + ".log").find("first"), std::string::npos);
  }
  TempHome home;
  // With two equal roots the path checks below would pass even for a manager that had kept its old
  // folder.
  ASSERT_NE(home.Path(), firstPath);
  DeleteLogMgr();
  DeleteLogMgr();  // deleting twice is harmless
  ASSERT_NE(GetLogMgr(), nullptr);
  EXPECT_EQ(GetLogPath(), CString(home.Path() + "/Log/"));
  GetLogMgr()->WriteLog(64, "B", "g", "second");
  EXPECT_NE(ReadText(home.Path() + "/Log/ZU" + Today() + ".log").find("\tB\tg\tsecond"), std::string::npos);
}

// Every thread races for the first GetLogMgr call and then writes lines filled with its own
// letter, so both a second manager and mixed output can be detected.
TEST(LogMgrConcurrency, FirstUseCreatesOneManagerAndWholeLines) {
  TempHome home;
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  // Sized before the threads start, and each thread writes only its own slot, so the vector needs
  // no lock.
  std::vector<CZuLogMgr*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      seen[t] = GetLogMgr();
      for (int i = 0; i < kLines; ++i) {
        zustock::detail::WriteLog(64, "Thread", std::to_string(t), std::string(100, char('a' + t)));
      }
    });
  }
  // All writers must have finished before the pointers and the file are read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::set<CZuLogMgr*>(seen.begin(), seen.end()).size(), 1u);
  std::vector<std::string> lines = Lines(ReadText(home.Path() + "/Log/ZU" + Today() + ".log"));
  // 8 threads with 200 lines each make 1600. A lost or split entry changes this number.
  ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
  for (const std::string& line : lines) {
    std::vector<std::string> columns = Columns(line);
    ASSERT_EQ(columns.size(), 5u) << line;
    // The third column after the level names the thread and so fixes the text: thread 3 must have
    // exactly 100 times 'd'. Pieces of another thread's line would break the match.
    ASSERT_EQ(columns[4], std::string(100, char('a' + std::stoi(columns[3])))) << line;
  }
}

TEST(LogMgr, LogPathFolderExistsAndUnansweredMessagesAreLogged) {
  TempHome home;
  EXPECT_EQ(GetLogPath(), CString(home.Path() + "/Log/"));
  EXPECT_TRUE(std::filesystem::is_directory(home.Path() + "/Log")) << "ready for the caller's own files";
  // No one is asked: the call answers IDNO although only an OK button was requested. The entry
  // carries title and text joined by a colon, and its function column stays empty.
  EXPECT_EQ(ZuMessageBox(nullptr, "volatility too high", "Warning", MB_OK), IDNO);
  EXPECT_NE(ReadText(home.Path() + "/Log/ZU" + Today() + ".log").find("\tZuMessageBox\t\tWarning: volatility too high"),
            std::string::npos);
}

// storage has to come before Write, as it sets the folder, the name prefix and the section. With
// true as its fourth argument the file name carries the day; the next test passes false and gets
// plain ZU.log.
TEST(ZuLog, WriterTagsItsSectionAndLevel) {
  TempHome home;
  CZULog log;
  const std::string folder = home.Path() + "/Log";
  log.storage(folder.c_str(), "ZU", "CGuaranteeCalcEngine", true, false);
  log(CZULog::LVL_TRACE).Write("Call %s !", "CalcGuaranteeMoneyFutures");
  log.storage(folder.c_str(), "ZU", "CGuaranteeCalcEngine", true, false);  // re-pointed on every call
  log.Write("%d", 7);
  EXPECT_EQ(log.GetFilePath(), folder + "/ZU" + Today() + ".log");
  std::vector<std::string> lines = Lines(ReadText(log.GetFilePath()));
  ASSERT_EQ(lines.size(), 2u);
  // The time column is copied from the line itself, so it always matches. Comparing whole vectors
  // still checks the number of columns and the empty function column.
  EXPECT_EQ(Columns(lines[0]), (std::vector<std::string>{Columns(lines[0])[0], "256", "CGuaranteeCalcEngine", "",
                                                         "Call CalcGuaranteeMoneyFutures !"}));
  EXPECT_EQ(Columns(lines[1])[1], "64") << "a level set by operator() serves one Write";
  EXPECT_EQ(Columns(lines[1])[4], "7");
}

TEST(ZuLog, LongTextIsWrittenWhole) {
  TempHome home;
  CZULog log;
  log.storage((home.Path() + "/Log").c_str(), "ZU", "S", false, false);
  // Far longer than a usual fixed formatting buffer, so a writer that formats into one would cut
  // the text or lose its end.
  std::string text(100000, 'q');
  log.Write("%s", text.c_str());
  EXPECT_EQ(log.GetFilePath(), home.Path() + "/Log/ZU.log");
  std::vector<std::string> lines = Lines(ReadText(log.GetFilePath()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Columns(lines[0])[4], text);
}

TEST(ZuLog, FolderThatCannotBeMadeIsSilent) {
  TempHome home;
  // A plain file now holds the name of the log folder, so neither Log nor Log/Deeper can be
  // created as a folder.
  WriteText(home.Path() + "/Log", "a file where the folder should be");
  CZULog log;
  log.storage((home.Path() + "/Log/Deeper").c_str(), "ZU", "S", true, false);
  log(CZULog::LVL_ERROR).Write("dropped");
  GetLogMgr()->WriteLog(64, "C", "f", "dropped too");
  // Unchanged contents show that neither the writer nor the manager replaced the file or appended
  // to it.
  EXPECT_EQ(ReadText(home.Path() + "/Log"), "a file where the folder should be");

  CZULog unset;
  unset.Write("nowhere");  // before storage: nothing, no crash
  EXPECT_EQ(unset.GetFilePath(), "");
}

}  // namespace
