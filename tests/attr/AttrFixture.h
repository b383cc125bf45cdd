#pragma once
// Keys with hand-made attribute records and a tick-size table loaded from
// the built-in resource (the reference engine serves none after Reset).
#include <gtest/gtest.h>

#include <cstring>

#include "vqproxy/Market.h"
#include "zustock/StockAttr.h"

namespace zutest {

struct KeyShape {
  const char* id = "1234.XY";
  int symbolType = 1;
  int subType = 0;
  int decimal = 2;
  int spreadType = 1;
  int exchID = 1;
};

inline CStockAttr MakeKey(const KeyShape& shape) {
  BaseAttr a{};
  std::strncpy(a.m_szID, shape.id, 19);
  a.m_nSymbolType = int16_t(shape.symbolType);
  a.m_nSubType = int16_t(shape.subType);
  a.m_nDecimal = int16_t(shape.decimal);
  a.m_nSpreadType = int16_t(shape.spreadType);
  a.m_nExchID = int16_t(shape.exchID);
  CStockAttr key;
  key = a;
  return key;
}

class SpreadTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::Market::Get().Reset();
    CStockAttr::SetSpreadInfo();
  }
  void TearDown() override {
    CStockAttr::FreeSpreadInfo();
    vq::Market::Get().Reset();
  }
};

}  // namespace zutest
