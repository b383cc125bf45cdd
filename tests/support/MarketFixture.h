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

#include "SymbolAttr.h"
#include "vqproxy/Market.h"
#include "zustock/Records.h"

namespace zutest {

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
