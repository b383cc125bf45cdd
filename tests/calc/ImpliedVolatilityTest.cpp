// The implied-volatility searches of both engines: the reason when there is
// no volatility, and answers that reprice their quote.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Records.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

using calctest::Inputs;
using calctest::MakeRecord;
using W = CWarrantCalcEngine;
constexpr double kNo = NO_VALUE_DOUBLE;

// The price with the exact normal distribution, which the searches invert.
double ExactPrice(const Inputs& in, double sigma) {
  auto N = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  const double s = sigma * std::sqrt(in.T);
  const double d1 = (std::log(in.S / in.K) + (in.r - in.q) * in.T) / s + 0.5 * s, d2 = d1 - s;
  const double Sd = in.S * std::exp(-in.q * in.T), Kd = in.K * std::exp(-in.r * in.T);
  return in.type == WARRANT_CALL ? Sd * N(d1) - Kd * N(d2) : Kd * N(-d2) - Sd * N(-d1);
}

// The warrant engine reads member 9 as e^(-qT), the option engine as q.
double WarrantIv(WarrantData w, IVReason& why) { return W::CalcImplyVolalitityFieldData(w, why); }
double OptionIv(WarrantData w, IVReason& why) {
  if (w.m_dDivDiscount != kNo) w.m_dDivDiscount = -std::log(w.m_dDivDiscount) / w.m_dYearPeriod;
  return COptCalcEngine::CalcImplyVolalitityFieldData(nullptr, nullptr, w, why);
}
using Search = double (*)(WarrantData, IVReason&);
const struct {
  const char* name;
  Search search;
} kEngines[] = {{"warrant", WarrantIv}, {"option", OptionIv}};

WarrantData Quote(const Inputs& in, double price) {
  WarrantData w = MakeRecord(in);
  w.m_dPrice = price;
  return w;
}

TEST(ImpliedVolatility, NoVolatilityComesWithItsReason) {
  const Inputs call{100, 90, 0.5, 0.3, 0.03, 0.01, WARRANT_CALL}, put{100, 110, 0.5, 0.3, 0.03, 0.01, WARRANT_PUT};
  const double callFloor = 100 * std::exp(-0.01 * 0.5) - 90 * std::exp(-0.03 * 0.5);
  const double putFloor = 110 * std::exp(-0.03 * 0.5) - 100 * std::exp(-0.01 * 0.5);
  struct Case {
    const char* name;
    WarrantData w;
    IVReason want;
  };
  auto with = [](WarrantData w, double WarrantData::*member, double v) {
    w.*member = v;
    return w;
  };
  const WarrantData good = Quote(call, ExactPrice(call, 0.3));
  const Case cases[] = {
      {"no quote", Quote(call, kNo), IVReason::NoPrice},
      {"quote 0", Quote(call, 0), IVReason::NoPrice},
      {"call at its lower bound", Quote(call, callFloor), IVReason::BelowLowerBound},
      {"call below intrinsic value", Quote(call, 9.0), IVReason::BelowLowerBound},
      {"put below its lower bound", Quote(put, putFloor - 0.01), IVReason::BelowLowerBound},
      {"call worth the underlying", Quote(call, 100 * std::exp(-0.01 * 0.5)), IVReason::AboveUpperBound},
      {"put above the strike", Quote(put, 110), IVReason::AboveUpperBound},
      {"call beyond 1000 %", Quote(call, ExactPrice(call, 12.0)), IVReason::AboveUpperBound},
      {"expired", with(good, &WarrantData::m_dYearPeriod, COptCalcEngine::CalcYearPeriod(0)), IVReason::Expired},
      {"no S", with(good, &WarrantData::m_dUnderlyingPrice, kNo), IVReason::NoInputs},
      {"no K", with(good, &WarrantData::m_dStrikePrice, kNo), IVReason::NoInputs},
      {"K 0", with(good, &WarrantData::m_dStrikePrice, 0), IVReason::NoInputs},
      {"no r", with(good, &WarrantData::m_dRisklessRate, kNo), IVReason::NoInputs},
      {"no T", with(good, &WarrantData::m_dYearPeriod, kNo), IVReason::NoInputs},
      {"no carry", with(good, &WarrantData::m_dDivDiscount, kNo), IVReason::NoInputs},
      {"bull", with(good, &WarrantData::m_dWarrantType, WARRANT_BULL), IVReason::NotAnOption},
      {"bear", with(good, &WarrantData::m_dWarrantType, WARRANT_BEAR), IVReason::NotAnOption},
  };
  for (const auto& engine : kEngines)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << engine.name << ": " << c.name);
      IVReason why = IVReason::Found;
      EXPECT_EQ(engine.search(c.w, why), kNo);
      EXPECT_EQ(why, c.want) << IVReasonText(why);
    }
  for (const auto& engine : kEngines) {
    IVReason why = IVReason::NoPrice;
    EXPECT_NEAR(engine.search(good, why), 0.3, 1e-12) << engine.name;
    EXPECT_EQ(why, IVReason::Found);
  }
}

// Quotes that the former searches got wrong: a near-the-money call where the
// Newton steps ended on 0, and far out-of-the-money series on a short expiry
// where a price step of 0.01 or a volatility step of a point stopped early.
// The warrant search no longer reads the record's own volatility.
TEST(ImpliedVolatility, FormerFailuresConverge) {
  const struct {
    Inputs in;
    double price;
  } cases[] = {
      {{107.06, 108, 0.783, 0.405, 0.0111, 0.0215, WARRANT_CALL}, kNo},
      {{17202, 19400, 24 / 365.0, 0.1975, 0.008, 0, WARRANT_CALL}, 2.8},
      {{17202, 20800, 24 / 365.0, 0.256, 0.008, 0, WARRANT_CALL}, 0.7},
      {{17202, 13600, 24 / 365.0, 0.4034, 0.008, 0, WARRANT_PUT}, 6.2},
      {{10, 14, 0.1, 0.3, 0.02, 0, WARRANT_CALL}, kNo},
      {{100, 80, 0.25, 0.2, 0.02, 0, WARRANT_PUT}, kNo},
      {{100, 85, 0.1, 0.1, 0.03, 0, WARRANT_CALL}, kNo},
  };
  for (const auto& engine : kEngines)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << engine.name << " K " << c.in.K << " price " << c.price);
      const double price = c.price == kNo ? ExactPrice(c.in, c.in.sigma) : c.price;
      for (double recordVolatility : {0.05, 0.3, kNo}) {
        WarrantData w = Quote(c.in, price);
        w.m_dVolatility = recordVolatility;
        IVReason why;
        const double found = engine.search(w, why);
        ASSERT_EQ(why, IVReason::Found);
        EXPECT_NEAR(ExactPrice(c.in, found), price, 1e-12 * price);
        // The quoted volatilities of the day's series are to a hundredth of a point.
        EXPECT_NEAR(found, c.in.sigma, c.price == kNo ? 1e-9 : 5e-4);
      }
    }
}

// 4,096 varied ordinary inputs, both sides, both engines: each answer
// reprices its quote to near machine precision.
TEST(ImpliedVolatility, VariedInputsRecoverTheirVolatility) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 4096; ++i) {
    const Inputs in{100 * (0.8 + 0.4 * unit(random)), 100, 0.05 + 2 * unit(random), 0.05 + 0.95 * unit(random),
                    0.08 * unit(random), 0.04 * unit(random), double(i % 2)};
    const double price = ExactPrice(in, in.sigma);
    for (const auto& engine : kEngines) {
      SCOPED_TRACE(testing::Message() << engine.name << " " << i);
      IVReason why;
      const double found = engine.search(Quote(in, price), why);
      ASSERT_EQ(why, IVReason::Found);
      EXPECT_NEAR(ExactPrice(in, found), price, 1e-13 * price + 1e-15 * in.S);
      // In the money at a low volatility the time value is a few digits of
      // the price, and sigma only as good as they are.
      EXPECT_NEAR(found, in.sigma, 1e-6);
    }
  }
}

}  // namespace
