// Four workers take and return thread-use keys and read their fields while
// the main thread fans a replay's notifications out, adds, changes and
// removes quote lists and renews the exchange. Bounded in rounds and time.
// Every value a worker reads is one the engine's record held at some
// moment: the sets of those values come from a first, single-threaded
// pass over the same replay.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "MarketFixture.h"
#include "vqproxy/GeneratedMarket.h"
#include "zustock/Codes.h"
#include "zustock/Field.h"
#include "zustock/StockkeyPoolMgr.h"

namespace {

constexpr int kSymbols = 24;
constexpr int kTrades = 200;
constexpr int kWorkers = 4;
constexpr int kWorkerRounds = 1500;
constexpr auto kTimeLimit = std::chrono::seconds(20);
constexpr Field kFields[] = {FIELD_LAST_PRICE, FIELD_VOLUME, FIELD_HIGH};

using Seen = std::map<std::string, std::map<Field, std::set<long>>>;

class PoolStress : public zutest::MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    for (int i = 0; i < kSymbols; ++i) ids_.push_back(vq::GeneratedId(i, EXCHANGE_FUTURES));
  }
  std::unique_ptr<vq::Replay> NewReplay() {
    market().Reset();
    auto replay = std::make_unique<vq::Replay>();
    for (vq::ReplaySymbol& s : vq::GenerateSymbols(kSymbols, EXCHANGE_FUTURES, kTrades)) replay->AddSymbol(std::move(s));
    return replay;
  }
  static void Record(Seen& seen, const std::string& id, const CStockKey& key) {
    for (Field f : kFields) seen[id][f].insert(key.GetField(f));
  }
  std::vector<std::string> ids_;
};

TEST_F(PoolStress, WorkersReadWhileTheMainThreadFansOutAndRenews) {
  // The values each field takes, notification by notification.
  Seen possible;
  {
    auto replay = NewReplay();
    std::map<std::string, std::unique_ptr<CStockKey>> keys;
    for (const std::string& id : ids_) {
      auto key = std::make_unique<CStockKey>();
      ASSERT_EQ(key->Setup(id.c_str(), 1), 1);
      key->UpdateQuote();
      Record(possible, id, *key);
      keys[id] = std::move(key);
    }
    market().SetNotifySink([&](unsigned code, const void* record) {
      const std::string id(static_cast<const char*>(record));
      keys[id]->OnVQSDataNotify(code, LONG(reinterpret_cast<uintptr_t>(record)));
      Record(possible, id, *keys[id]);
    });
    replay->Play(-1);
    market().SetNotifySink(nullptr);
  }

  auto replay = NewReplay();
  CStockkeyPoolMgr pool;
  ASSERT_TRUE(pool.Init("stress"));
  pool.SetKeyFanOut(true);
  market().SetNotifySink([&](unsigned code, const void* record) {
    pool.DoVQSDataNotify(code, long(reinterpret_cast<uintptr_t>(record)));
  });
  // Half the symbols pooled from the start by a list; the workers pool the
  // others themselves.
  std::string half;
  for (int i = 0; i < kSymbols / 2; ++i) half += (i ? "," : "") + ids_[size_t(i)];
  const unsigned long standing = pool.AddQuoteListWithData(half.c_str(), true, true, true);
  ASSERT_NE(standing, 0u);

  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  std::atomic<bool> stop{false};
  std::atomic<int> finished{0};
  std::atomic<long> reads{0};
  std::mutex failuresMutex;
  std::vector<std::string> failures;
  auto worker = [&](int seed) {
    std::mt19937 random{unsigned(seed)};
    for (int round = 0; round < kWorkerRounds && !stop.load() && std::chrono::steady_clock::now() < deadline; ++round) {
      const std::string& id = ids_[random() % unsigned(kSymbols)];
      boost::shared_ptr<CStockKey> key = pool.AddThreadUseStockkey(id.c_str());
      if (!key) {
        std::lock_guard lock(failuresMutex);
        failures.push_back(id + ": no key");
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        long values[std::size(kFields)];
        {
          // The main thread refreshes the pooled keys under this lock.
          CSingleLock lock(pool.GetPoolLock(), TRUE);
          for (size_t f = 0; f < std::size(kFields); ++f) values[f] = key->GetField(kFields[f]);
        }
        reads.fetch_add(1);
        for (size_t f = 0; f < std::size(kFields); ++f) {
          if (possible.at(id).at(kFields[f]).count(values[f])) continue;
          std::lock_guard lock(failuresMutex);
          failures.push_back(id + " field " + std::to_string(kFields[f]) + " = " + std::to_string(values[f]));
        }
      }
      pool.RemoveThreadUseStockkey(id.c_str());
      if (round % 7 == 0) pool.ClearUnuseThradUseStockkey();
    }
    finished.fetch_add(1);
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) workers.emplace_back(worker, 100 + w);

  // The main thread: the replay one second of its clock at a time, with
  // list changes and renewals between, until the workers are done.
  std::mt19937 random(1);
  int step = 0;
  for (int t = 9 * 3600; finished.load() < kWorkers && std::chrono::steady_clock::now() < deadline; ++t, ++step) {
    replay->Play(t);
    std::string some;
    for (int i = 0; i < 4; ++i) some += (i ? "," : "") + ids_[random() % unsigned(kSymbols)];
    const unsigned long list = pool.AddQuoteListWithData(some.c_str(), true, true, true);
    pool.UpdateQuoteListWithData(list, (some + "," + ids_[random() % unsigned(kSymbols)]).c_str(), true, true);
    if (step % 5 == 0) {
      const auto exchange = vq::notify::Exchange(EXCHANGE_FUTURES);
      EXPECT_EQ(pool.DoVQSDataNotify(NOTIFY_EXCHANGE, LONG(reinterpret_cast<uintptr_t>(exchange.data()))), 1);
    }
    if (step % 3 == 0) {
      const auto listed = vq::notify::SymbolList({ids_[0], ids_[kSymbols - 1]}, EXCHANGE_FUTURES);
      pool.DoVQSDataNotify(NOTIFY_SYMBOL_LIST, LONG(reinterpret_cast<uintptr_t>(listed.data())));
    }
    pool.RemoveQuoteListWithData(list);
  }
  replay->Play(-1);
  stop = true;
  for (std::thread& w : workers) w.join();
  market().SetNotifySink(nullptr);

  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_GT(reads.load(), 0);
  EXPECT_GT(step, 0);
  std::printf("%ld reads by %d workers, %d steps of the main thread\n", reads.load(), kWorkers, step);
  // Everything taken is given back: no entry is left.
  pool.ClearUnuseThradUseStockkey();
  EXPECT_TRUE(pool.RemoveQuoteListWithData(standing));
  for (const std::string& id : ids_) {
    EXPECT_EQ(pool.GetPoolStockKey(id.c_str()), nullptr) << id;
    EXPECT_EQ(market().RegistrationCount(id.c_str(), "quote"), 0) << id;
  }
}

}  // namespace
