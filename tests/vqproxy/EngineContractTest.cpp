// The reference engine's own contract, which every failure-path test of the
// library relies on: injected failures, call counts, the registration log
// and what Reset forgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "MarketFixture.h"

namespace {

using zutest::MakeAttr;

class EngineContractTest : public zutest::MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    market().AddSymbol(MakeAttr("2330.TW", 1, {{1, 1, 32, true}}));
    h = VQGetSymbol("2330.TW");
    ASSERT_NE(h, 0u);
  }
  VQHANDLE h = 0;
};

TEST_F(EngineContractTest, AFailingFunctionAnswersZeroUntilClearedAndEveryCallCounts) {
  const VQHANDLE handle = h;
  struct {
    const char* name;
    std::function<int()> call;
  } cases[] = {
      {"VQGetSymbol", [] { return VQGetSymbol("2330.TW") != 0 ? 1 : 0; }},
      {"VQGetSymbolBaseAttr", [handle] { BaseAttr a{}; return VQGetSymbolBaseAttr(handle, &a); }},
      {"VQSymbolAddQuote", [handle] { return VQSymbolAddQuote(handle, 1); }},
      {"VQSymbolAddTick", [handle] { return VQSymbolAddTick(handle, 1, 1); }},
      {"VQGetSymbolQuote",
       [handle] {
         uint8_t buffer[64] = {};
         QuoteAttr qa{};
         qa.m_nHeaderSize = 16;
         return VQGetSymbolQuote(handle, buffer, &qa, nullptr, "t");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const long before = Calls(c.name);
    EXPECT_EQ(c.call(), 1);
    market().FailCall(c.name);
    EXPECT_EQ(c.call(), 0);
    for (const auto& other : cases) {  // only the named function fails
      if (&other != &c) {
        EXPECT_EQ(other.call(), 1) << other.name;
      }
    }
    market().FailCall(c.name, false);
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(Calls(c.name), before + 3);
  }
}

TEST_F(EngineContractTest, RegistrationLogListsEachCallInOrder) {
  ASSERT_EQ(VQSymbolAddQuote(h, 1), 1);
  ASSERT_EQ(VQSymbolAddTick(h, 1, 1), 1);
  ASSERT_EQ(VQSymbolAddTAData(h, 3, FreqType(2), "5,10"), 1);
  ASSERT_EQ(VQSymbolRemoveTick(h, 1, 1), 1);
  market().FailCall("VQSymbolAddDBData");
  EXPECT_EQ(VQSymbolAddDBData(h, 4, "p"), 0);  // a refused call registers nothing
  EXPECT_EQ(VQSymbolAddHistData(h + 1000, FreqType(2)), 0);  // nor does an unknown handle
  const std::vector<std::string> want = {
      "VQSymbolAddQuote(2330.TW,1)", "VQSymbolAddTick(2330.TW,1,1)", "VQSymbolAddTAData(2330.TW,3,2,5,10)",
      "VQSymbolRemoveTick(2330.TW,1,1)"};
  EXPECT_EQ(market().RegistrationLog(), want);
}

// The sink gets its own copy of the record with a zero byte after it,
// whether the record is short or longer than any the engine posts.
TEST_F(EngineContractTest, PostHandsTheSinkACopyOfAnyLength) {
  for (size_t len : {size_t(0), size_t(7), size_t(1023), size_t(1024), size_t(5000)}) {
    SCOPED_TRACE(len);
    std::vector<uint8_t> record(len);
    for (size_t i = 0; i < len; ++i) record[i] = uint8_t(i * 7 + 1);
    std::vector<uint8_t> seen;
    const void* at = nullptr;
    market().SetNotifySink([&](unsigned code, const void* p) {
      EXPECT_EQ(code, 3u);
      at = p;
      const auto* bytes = static_cast<const uint8_t*>(p);
      seen.assign(bytes, bytes + len + 1);
    });
    market().Post(3, record.data(), len);
    ASSERT_EQ(seen.size(), len + 1);
    EXPECT_NE(at, static_cast<const void*>(record.data()));
    EXPECT_TRUE(std::equal(record.begin(), record.end(), seen.begin()));
    EXPECT_EQ(seen[len], 0);
    market().Post(3, nullptr, len);  // no record: zeros
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), long(len + 1));
  }
  market().SetNotifySink(nullptr);
}

TEST_F(EngineContractTest, ResetForgetsSymbolsCountsFailuresAndTheLog) {
  ASSERT_EQ(VQSymbolAddQuote(h, 1), 1);
  market().FailCall("VQGetSymbolBaseAttr");
  market().Reset();
  EXPECT_EQ(Calls("VQSymbolAddQuote"), 0);
  EXPECT_TRUE(market().RegistrationLog().empty());
  EXPECT_EQ(VQGetSymbol("2330.TW"), 0u);  // the symbol is gone
  market().AddSymbol(MakeAttr("2330.TW", 1, {{1, 1, 32, true}}));
  BaseAttr a{};
  EXPECT_EQ(VQGetSymbolBaseAttr(VQGetSymbol("2330.TW"), &a), 1);  // the failure is gone too
}

}  // namespace

// A slot that repeats an earlier slot's id shares its series and its record
// size; a carried entry of another size, or of a series without records,
// reads as zeros, and so does the header beyond what was fed.
TEST_F(EngineContractTest, QuoteReadGivesEachAskedSlotItsNewestRecord) {
  market().AddSymbol(MakeAttr("9999.TW", 1, {{1, 1, 4, true}, {5, 1, 2, true}, {1, 1, 6, false}, {7, 1, 3, false}}));
  const uint8_t id1[] = {0x11, 0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x12, 0x13, 0x13, 0x13, 0x13};
  const uint8_t id5[] = {0x51, 0x52};
  market().AppendTicks("9999.TW", 1, id1, 3);
  market().AppendTicks("9999.TW", 5, id5, 1);
  market().SetQuote("9999.TW", "abc", 3);
  const VQHANDLE handle = VQGetSymbol("9999.TW");
  ASSERT_NE(handle, 0u);

  QuoteAttr qa{};
  qa.m_nHeaderSize = 5;
  qa.m_nCount = 4;
  const int16_t ids[] = {1, 5, 1, 7}, sizes[] = {4, 2, 6, 3};
  std::copy(std::begin(ids), std::end(ids), qa.m_anTickID);
  std::copy(std::begin(sizes), std::end(sizes), qa.m_anTickSize);
  std::vector<uint8_t> buffer(20, 0xEE);
  QuoteInfo info;
  std::memset(&info, 0x55, sizeof info);
  ASSERT_EQ(VQGetSymbolQuote(handle, buffer.data(), &qa, &info, "t"), 1);

  const std::vector<uint8_t> expected = {'a',  'b',  'c',  0, 0, 0x13, 0x13, 0x13, 0x13, 0x51,
                                         0x52, 0,    0,    0, 0, 0,    0,    0,    0,    0};
  EXPECT_EQ(buffer, expected);
  EXPECT_EQ(info.m_nTickCount, 4);
  const std::vector<int32_t> totals(info.m_anTickTotal, info.m_anTickTotal + 25);
  std::vector<int32_t> want(25, 0);
  want[0] = 3, want[1] = 1, want[2] = 3;
  EXPECT_EQ(totals, want);
}

// The carried record is the newest one, every byte of it, at any record
// size (around the 16 and 32 bytes a short record is moved in), and
// nothing past the quote's length is written.
TEST_F(EngineContractTest, QuoteReadCarriesTheWholeNewestRecordOfAnySize) {
  for (int size : {1, 16, 17, 29, 32, 33, 64}) {
    SCOPED_TRACE("record size " + std::to_string(size));
    market().Reset();
    market().AddSymbol(MakeAttr("9999.TW", 1, {{1, 1, size, true}}));
    std::vector<uint8_t> records(size_t(2 * size));
    for (size_t i = 0; i < records.size(); ++i) records[i] = uint8_t(i + 1);
    market().AppendTicks("9999.TW", 1, records.data(), 2);
    market().SetQuote("9999.TW", "ab", 2);
    QuoteAttr qa{};
    qa.m_nHeaderSize = 2;
    qa.m_nCount = 1;
    qa.m_anTickID[0] = 1;
    qa.m_anTickSize[0] = int16_t(size);
    std::vector<uint8_t> buffer(size_t(2 + size + 16), 0xEE);
    ASSERT_EQ(VQGetSymbolQuote(VQGetSymbol("9999.TW"), buffer.data(), &qa, nullptr, "t"), 1);
    std::vector<uint8_t> expected(buffer.size(), 0xEE);
    expected[0] = 'a', expected[1] = 'b';
    for (int i = 0; i < size; ++i) expected[size_t(2 + i)] = records[size_t(size + i)];
    EXPECT_EQ(buffer, expected);
  }
}
