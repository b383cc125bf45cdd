#pragma once
// A fresh engine, a temporary root folder with its own log, and no info
// table or reference table left from an earlier test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ZuLogMgr.h"
#include "info/InfoDataSlots.h"
#include "refdata/ReferenceTables.h"
#include "support/MarketFixture.h"
#include "wire/NotifyRecords.h"
#include "zustock/StockInfo.h"
#include "zustock/StockKey.h"
#include "zustock/platform/Host.h"

namespace zutest {

// The host's posted messages, recorded from whichever thread posts.
struct PostedMessage {
  HWND wnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const PostedMessage&) const = default;
};

inline std::mutex& PostedMutex() {
  static std::mutex mutex;
  return mutex;
}

inline std::vector<PostedMessage>& Posted() {
  static std::vector<PostedMessage> posted;
  return posted;
}

inline bool RecordPost(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(PostedMutex());
  Posted().push_back({wnd, msg, wParam, lParam});
  return true;
}

inline std::vector<PostedMessage> TakePosted() {
  std::lock_guard lock(PostedMutex());
  std::vector<PostedMessage> out;
  out.swap(Posted());
  return out;
}

class InfoTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    zuStockFini();  // drops tables, and the log manager takes the new root
    ClearTables();
    SwitchNoticesOff();
    ZuHostServices services{};
    services.postMessage = &RecordPost;
    zuStockSetHostServices(&services);
    TakePosted();
  }
  void TearDown() override {
    zuStockFini();
    ClearTables();
    zuStockSetHostServices(nullptr);
    MarketTest::TearDown();
  }
  // A message-3 record of the notice-window kind (18) switching notices off.
  static void SwitchNoticesOff() {
    const std::vector<uint8_t> record = NoticeSwitch(18, "0");
    zuStockVQSDataNotify(nullptr, 3, LONG(reinterpret_cast<uintptr_t>(record.data())));
  }
  // A message-3 record of the given kind whose notice switch reads onOff.
  static std::vector<uint8_t> NoticeSwitch(int32_t kind, const char* onOff) {
    zustock::detail::NotifyWriter w(NOTIFY_QUOTE);
    w.Int(zustock::detail::NotifyMember::NoticeKind, kind);
    w.Text(zustock::detail::NotifyMember::NoticeSwitch, onOff);
    return w.Take();
  }
  static void ClearTables() {
    // The info slots and the reference tables, as CStockKey::FreeInfoData
    // and the Free*Info operations free them.
    zustock::detail::FreeInfoTables();
    zustock::detail::FreeExchTable();
    zustock::detail::FreeSymbolTypeTable();
    zustock::detail::FreeTADataTable();
  }

  std::filesystem::path LogFolder() const { return root_ / "Log"; }

  // Every log line written so far.
  std::string LogText() const {
    std::string all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(LogFolder(), ec)) {
      if (entry.path().extension() != ".log") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      all += text.str();
    }
    return all;
  }

  // Log lines holding "<function>\t<text>" as their last two columns.
  int CountLogLines(const std::string& function, const std::string& text) const {
    std::istringstream in(LogText());
    std::string line;
    int n = 0;
    std::string tail = "\t" + function + "\t" + text;
    while (std::getline(in, line))
      if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) ++n;
    return n;
  }

  std::vector<std::filesystem::path> DumpFiles() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(LogFolder(), ec))
      if (entry.path().extension() == ".xml") out.push_back(entry.path());
    return out;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

}  // namespace zutest
