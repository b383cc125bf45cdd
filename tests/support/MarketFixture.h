#pragma once
// A test fixture with a fresh reference engine and a temporary root folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "vqproxy/Market.h"
#include "zustock/Records.h"

namespace zutest {

// A symbol record with a header of 64 bytes and the given tick slots.
struct SlotSpec {
  int tickId;
  int tickType;
  int size;
  bool inQuote;
};

inline BaseAttr MakeAttr(const char* id, int symbolType = 1, std::initializer_list<SlotSpec> slots = {}) {
  BaseAttr a{};
  std::memcpy(a.m_szID, id, std::min<size_t>(std::strlen(id), 19));
  std::memcpy(a.m_szName, "TEST NAME", 9);
  a.m_nExchID = 1;
  a.m_nSymbolType = int16_t(symbolType);
  a.m_nDecimal = 2;
  a.m_nHeaderType = 1;
  a.m_nHeaderSize = 64;
  int i = 0;
  for (const SlotSpec& s : slots) {
    a.m_anTickID[i] = int16_t(s.tickId);
    a.m_anTickType[i] = int16_t(s.tickType);
    a.m_anTickSize[i] = int16_t(s.size);
    a.m_abTickInQuote[i] = s.inQuote ? 1 : 0;
    ++i;
  }
  a.m_nTickCount = int16_t(i);
  return a;
}

class MarketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::Market::Get().Reset();
    root_ = std::filesystem::temp_directory_path() /
            ("zustock-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    setenv("ZUSTOCK_HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    vq::Market::Get().Reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  vq::Market& market() { return vq::Market::Get(); }
  long Calls(const char* fn) const { return vq::Market::Get().CallCount(fn); }
  // Appends whole records of the slot of `tickId` in `attr` to the engine's series.
  void FeedRecords(const BaseAttr& attr, int tickId, const std::vector<uint8_t>& records) {
    int size = 0;
    for (int i = 0; i < attr.m_nTickCount; ++i)
      if (attr.m_anTickID[i] == tickId) size = attr.m_anTickSize[i];
    ASSERT_GT(size, 0);
    market().AppendTicks(attr.m_szID, tickId, records.data(), int(records.size() / size_t(size)));
  }

  std::filesystem::path root_;
};

}  // namespace zutest
