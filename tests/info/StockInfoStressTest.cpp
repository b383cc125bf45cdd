// Readers on several threads ask fields of many symbols while another
// thread renews and drops the tables through notices. Every answer must
// be a value of a document the engine served, for the symbol and column
// asked; the run is bounded by counts and by a deadline and ends by itself.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "info/InfoFixture.h"

namespace {

using zutest::InfoTest;
using Clock = std::chrono::steady_clock;

const HWND kWnd = reinterpret_cast<HWND>(0x4242);
constexpr int kSymbols = 40;
constexpr int kReaders = 4;
constexpr int kRequestsPerReader = 2500;
constexpr int kRenewals = 400;

// The documents: trade info of exchange 1 (renewed at once by notice 31),
// trade info of exchange 2 (dropped by 31), extend data of exchange 2
// (dropped by 33).
enum Doc { kTrade1, kTrade2, kExtend2, kDocCount };

struct Ask {
  Doc doc;
  int exchange;
  int field;
  int column;
};
constexpr Ask kAsks[] = {
    {kTrade1, 1, 169, 1}, {kTrade1, 1, 179, 2}, {kTrade2, 2, 169, 1},
    {kTrade2, 2, 170, 3}, {kExtend2, 2, 129, 1}, {kExtend2, 2, 130, 2},
};

// Value of symbol k, column c in version v of a document: "v<v>-S<k>-<c>".
std::string DocXml(int version) {
  std::string xml = "<?xml version=\"1.0\"?>\n<Result><Symbol>";
  for (int k = 0; k < kSymbols; ++k) {
    xml += "<Item ID=\"S" + std::to_string(k) + "\"";
    for (int c = 1; c <= 3; ++c)
      xml += " V" + std::to_string(c) + "=\"v" + std::to_string(version) + "-S" + std::to_string(k) + "-" +
             std::to_string(c) + "\"";
    xml += "/>";
  }
  return xml + "</Symbol></Result>\n";
}

class StockInfoStressTest : public InfoTest {
 protected:
  // Publishes version v of a document: the version is raised before the
  // engine serves it, so no answer can come from a version not yet counted.
  void Publish(Doc doc, int version) {
    published_[doc].store(version);
    if (doc == kTrade1) market().SetTradeInfo("1", DocXml(version));
    if (doc == kTrade2) market().SetTradeInfo("2", DocXml(version));
    if (doc == kExtend2) market().SetExtendData("2", DocXml(version));
  }
  void NotifyExchange(UINT msg, WORD exchange) {
    zuStockVQSDataNotify(kWnd, msg, LONG(reinterpret_cast<uintptr_t>(&exchange)));
  }

  std::atomic<int> published_[kDocCount] = {};
};

TEST_F(StockInfoStressTest, ReadersSeeServedDocumentsWhileTablesRenew) {
  const std::vector<uint8_t> on = NoticeSwitch(18, "1");
  zuStockVQSDataNotify(kWnd, 3, LONG(reinterpret_cast<uintptr_t>(on.data())));
  for (int d = 0; d < kDocCount; ++d) Publish(Doc(d), 1);

  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  std::atomic<int> readersLeft{kReaders};
  std::atomic<long> answered{0}, refused{0}, wrong{0}, finis{0};
  std::vector<std::string> faults[kReaders];

  auto reader = [&](int id) {
    unsigned seed = 12345u + unsigned(id) * 7919u;
    for (int i = 0; i < kRequestsPerReader && Clock::now() < deadline; ++i) {
      seed = seed * 1103515245u + 12345u;
      const Ask& ask = kAsks[(seed >> 8) % std::size(kAsks)];
      int symbol = int((seed >> 16) % kSymbols);
      CString id_("S" + std::to_string(symbol));
      CString text("unchanged");
      const long finisBefore = finis.load();
      int r = zuStockGetFieldString(Field(ask.field), ask.exchange, id_, text);
      int newest = published_[ask.doc].load();
      if (r == 0) {
        // Only a table dropped between its build and its lookup refuses;
        // exchange 1 is renewed in place, so only zuStockFini drops it
        // (finis is odd while one runs).
        ++refused;
        const bool finiMeanwhile = finisBefore % 2 != 0 || finis.load() != finisBefore;
        if ((ask.doc == kTrade1 && !finiMeanwhile) || text != "unchanged") {
          ++wrong;
          if (faults[id].size() < 5) faults[id].push_back("refused " + std::to_string(ask.field));
        }
        continue;
      }
      int version = 0, k = -1, c = -1;
      char tail = 0;
      bool parsed = std::sscanf(text.GetString(), "v%d-S%d-%d%c", &version, &k, &c, &tail) == 3;
      if (!parsed || k != symbol || c != ask.column || version < 1 || version > newest) {
        ++wrong;
        if (faults[id].size() < 5)
          faults[id].push_back(std::string(id_) + " field " + std::to_string(ask.field) + ": \"" + text.str() +
                               "\" newest " + std::to_string(newest));
      }
      ++answered;
    }
    --readersLeft;
  };

  auto renewer = [&]() {
    for (int i = 2; i <= kRenewals + 1 && readersLeft.load() > 0 && Clock::now() < deadline; ++i) {
      switch (i % 4) {
        case 0:
          Publish(kTrade1, i);
          NotifyExchange(31, 1);  // renews at once
          break;
        case 1:
          Publish(kTrade2, i);
          NotifyExchange(31, 2);  // drops; the next request builds
          break;
        case 2:
          Publish(kExtend2, i);
          NotifyExchange(33, 2);
          break;
        default:
          if (i % 40 == 3) {
            ++finis;
            zuStockFini();  // drops both maps at once
            ++finis;
          }
          std::this_thread::yield();
          break;
      }
    }
  };

  std::vector<std::thread> threads;
  for (int id = 0; id < kReaders; ++id) threads.emplace_back(reader, id);
  threads.emplace_back(renewer);
  for (std::thread& t : threads) t.join();

  for (const auto& list : faults)
    for (const std::string& fault : list) ADD_FAILURE() << fault;
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(answered.load(), 0);

  // No table was lost: the final documents are what the next requests read.
  zuStockFini();
  for (int d = 0; d < kDocCount; ++d) Publish(Doc(d), 100000 + d);
  NotifyExchange(31, 1);
  NotifyExchange(31, 2);
  NotifyExchange(33, 2);
  for (const Ask& ask : kAsks) {
    SCOPED_TRACE(ask.field);
    CString text;
    ASSERT_EQ(zuStockGetFieldString(Field(ask.field), ask.exchange, "S7", text), 1);
    EXPECT_EQ(text, ("v" + std::to_string(100000 + ask.doc) + "-S7-" + std::to_string(ask.column)).c_str());
  }
}

}  // namespace
