// The margin engine over live keys and a hand-made margin schedule (info
// table 12): futures, combinations through temporary leg keys, options by
// side and kind, the price fall-backs, and fields 272 and 273.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "zustock/GuaranteeCalcEngine.h"

namespace {

using G = CGuaranteeCalcEngine;
using Rows = std::vector<std::vector<std::string>>;
using zutest::ExtAttrOf;
using zutest::TradeRecord;

constexpr double kNone = NO_VALUE;

std::string TradeInfo(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Result><Symbol>" + items + "</Symbol></Result>";
}

// A futures row: code, name, multiplier, two unused columns, the margin
// of column 5, one unused, the margin of column 7.
std::vector<std::string> Fixed(const char* code, const char* multiplier, const char* m5, const char* m7) {
  return {code, "n", multiplier, "", "", m5, "", m7};
}
// A futures percentage row of 12 columns: rate in column 11.
std::vector<std::string> Percent(const char* code, const char* multiplier, const char* rate) {
  return {code, "n", multiplier, "", "", "0", "", "0", "", "", "S", rate};
}
// An option row of 10 columns: A, B and the percentage mark.
std::vector<std::string> OptionRow(const char* code, const char* multiplier, const char* a, const char* b,
                                   const char* mark) {
  return {code, "n", multiplier, "", "", a, b, "", "", mark};
}

class GuaranteeTest : public zutest::EngineTest {
 protected:
  // A key of exchange 2 with product code `code`, `dp` decimals, a newest
  // trade at `last` and a reference price `ref` (scaled; kNone for none).
  void ServeContract(CStockKey& key, const char* id, int type, const char* code, int dp, double last, double ref,
                     const std::vector<ExtendedAttr>& attrs = {}) {
    BaseAttr a = Attr(id, type, 2, {{1, 1, 29, true}});
    a.m_nDecimal = int16_t(dp);
    a.m_nExchID = 2;
    std::memcpy(a.m_szProductCode, code, std::min<size_t>(std::strlen(code), sizeof a.m_szProductCode));
    std::vector<std::pair<int, std::vector<BYTE>>> ticks;
    if (last != kNone) ticks.push_back({1, TradeRecord(last)});
    Serve(key, a, {{6, ref}}, {}, ticks, attrs);
  }
  // The engine's log lines written so far.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "Log", ec)) {
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);)
        if (line.find("CGuaranteeCalcEngine") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(GuaranteeTest, FuturesMarginsByScheduleRow) {
  const struct {
    const char* what;
    Rows rows;
    bool alt;
    double qty;
    double want;
  } cases[] = {
      {"fixed margin, column 5", {Fixed("TX", "200", "184000", "141000")}, false, 2, 368000},
      {"fixed margin, column 7", {Fixed("TX", "200", "184000", "141000")}, true, 1, 141000},
      {"code compared ignoring case", {Fixed("tx", "200", "184000", "141000")}, false, 1, 184000},
      {"a row of 10 columns is a fixed row",
       {{"TX", "n", "200", "", "", "100", "", "150", "", ""}}, false, 1, 100},
      {"rows too short and other products are skipped",
       {{"TX", "n", "200", "", "", "9"}, Fixed("MTX", "50", "46000", "35250"), Fixed("TX", "200", "5", "7")}, false, 1, 5},
      // A percentage row of 11 columns has no rate: the search goes on.
      {"percentage row of 11 columns skipped",
       {{"TX", "n", "200", "", "", "1", "", "2", "", "", "S"}, Fixed("TX", "200", "3", "4")}, false, 1, 3},
      // 17200 x 2 contracts x 200 x 13.5 %.
      {"percentage row", {Percent("TX", "200", "13.5")}, false, 2, 17200.0 * 2 * 200 * 13.5 / 100},
      {"percentage mark ignoring case", {{"TX", "n", "200", "", "", "0", "", "0", "", "", "s", "10"}}, false, 1,
       344000},
      {"no row", {Fixed("MTX", "50", "46000", "35250")}, false, 1, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadInfoTable(12, c.rows);
    CStockKey key;
    ServeContract(key, "TX202108.TF", 8, "TX", 0, 17200, 17000);
    EXPECT_DOUBLE_EQ(G::CalcGuaranteeMoneyFutures(&key, c.alt, c.qty), c.want);
    FreeInfoTables();
  }
  EXPECT_EQ(G::CalcGuaranteeMoneyFutures(nullptr, false, 1), -1.0);
}

// A percentage row values the contract at the current price: the last
// trade, else the reference price, else the info service's field 179
// rounded into the key's units. With no price at all the row values
// nothing (a 0 would pass for a margin found) and the search ends.
TEST_F(GuaranteeTest, PercentageRowsTakeTheBestPriceAtHand) {
  market().SetTradeInfo("2", TradeInfo(R"(<Item ID="INFO" V2="17123.46"/>)"));
  const struct {
    const char* id;
    double last, ref;
    double price;  // of the margin; 0 = no margin
  } cases[] = {
      {"LAST.TF", 17200, 17000, 17200},
      {"REF.TF", kNone, 17000, 17000},
      {"INFO.TF", kNone, 0, 17123.4},   // one decimal: trunc((17123.46 + 0.01) x 10) / 10
      {"NONE.TF", kNone, kNone, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    LoadInfoTable(12, {Percent("TX", "200", "10")});
    CStockKey key;
    ServeContract(key, c.id, 8, "TX", 1, c.last * 10, c.ref == kNone ? kNone : c.ref * 10);
    EXPECT_NEAR(G::CalcGuaranteeMoneyFutures(&key, false, 1), c.price ? c.price * 200 * 0.1 : -1.0, 1e-6);
    // The percentage row applies: without a price it ends the search, and
    // a later row of the product does not answer for it.
    FreeInfoTables();
    LoadInfoTable(12, {Percent("TX", "200", "10"), Fixed("TX", "200", "3", "4")});
    EXPECT_NEAR(G::CalcGuaranteeMoneyFutures(&key, false, 1), c.price ? c.price * 200 * 0.1 : -1.0, 1e-6);
    FreeInfoTables();
  }
}

TEST_F(GuaranteeTest, CombinationsValueTheHigherLegThroughTemporaryKeys) {
  CStockKey contract, near, far;
  ServeContract(contract, "TX202108.TF", 8, "TX", 0, 17200, 17000);
  ServeContract(near, "TXN.TF", 8, "TX", 0, 17150, 17000);
  ServeContract(far, "TXF.TF", 8, "TX", 0, 17180, 17000);
  LoadInfoTable(12, {Percent("TX", "200", "10")});
  const long adds = Calls("VQSymbolAddQuote"), removes = Calls("VQSymbolRemoveQuote");
  const long dbReads = Calls("VQGetSymbolDBData");
  EXPECT_DOUBLE_EQ(G::CalcGuaranteeMoneyFuturesM(&contract, "TXN.TF", "TXF.TF", false, 3), 200 * 17180.0 * 3 * 0.1);
  EXPECT_DOUBLE_EQ(G::CalcGuaranteeMoneyFuturesM(&contract, "TXF.TF", "TXN.TF", false, 1), 200 * 17180.0 * 0.1);
  // Two temporary keys per call, each refreshed with block 2, all gone after it.
  EXPECT_EQ(Calls("VQSymbolAddQuote") - adds, 4);
  EXPECT_EQ(Calls("VQSymbolRemoveQuote") - removes, 4);
  EXPECT_EQ(Calls("VQGetSymbolDBData") - dbReads, 4);
  EXPECT_EQ(market().RegistrationCount("TXN.TF", "quote"), 1);  // the host's key only
  // A leg key of a symbol that a key of the host follows leaves that key's
  // registration in place when it goes.
  ASSERT_EQ(market().RegistrationCount("TX202108.TF", "quote"), 1);
  EXPECT_DOUBLE_EQ(G::CalcGuaranteeMoneyFuturesM(&contract, "TX202108.TF", "TXN.TF", false, 1), 200 * 17200.0 * 0.1);
  EXPECT_EQ(market().RegistrationCount("TX202108.TF", "quote"), 1);
  EXPECT_EQ(market().RegistrationCount("TX202108.TF", "db:2"), 0);
  // A leg the engine does not know: no margin from that row.
  EXPECT_EQ(G::CalcGuaranteeMoneyFuturesM(&contract, "TXN.TF", "NONE.TF", false, 1), -1.0);
  EXPECT_EQ(G::CalcGuaranteeMoneyFuturesM(&contract, "", "TXN.TF", false, 1), -1.0);
  EXPECT_EQ(Calls("VQSymbolAddQuote") - adds, Calls("VQSymbolRemoveQuote") - removes);
  // A fixed row needs no leg keys.
  FreeInfoTables();
  LoadInfoTable(12, {Fixed("TX", "200", "184000", "32000")});
  const long before = Calls("VQGetSymbol");
  EXPECT_DOUBLE_EQ(G::CalcGuaranteeMoneyFuturesM(&contract, "TXN.TF", "TXF.TF", true, 2), 64000);
  EXPECT_EQ(Calls("VQGetSymbol"), before);
  EXPECT_EQ(G::CalcGuaranteeMoneyFuturesM(nullptr, "TXN.TF", "TXF.TF", true, 2), -1.0);
}

TEST_F(GuaranteeTest, OptionMarginsBySideKindAndRow) {
  CStockKey underlying;
  ServeContract(underlying, "TX202108.TF", 8, "TX", 0, 17200, 17000);
  const double S = 17200, M = 50;
  const struct {
    const char* what;
    const char* mark;  // "" amounts, "S" percents
    const char* attrs;
    int bs;
    int pt;
    double qty, price;
    double want;
  } cases[] = {
      {"buy at the given price", "", "V3='17000' V4='C'", 'B', 0, 2, 100, 2 * 100 * M},
      {"buy at the option's price", "", "V3='17000' V4='C'", 'B', 4, 2, 100, 2 * 120.5 * M},
      // Amount row: A 43000, B 22000 per contract.
      {"sold call in the money", "", "V3='17000' V4='C'", 'S', 0, 1, 300, M * 300 + 43000},
      {"sold call far out of the money", "", "V3='18000' V4='c'", 'S', 0, 2, 10, 2 * (M * 10 + 22000)},
      {"sold put out of the money", "", "V3='17000' V4='P'", 'S', 0, 1, 50, M * 50 + (43000 - (S - 17000) * M)},
      {"sold put in the money", "", "V3='17500' V4='P'", 'S', 0, 1, 400, M * 400 + 43000},
      {"any kind but C is a put", "", "V3='17000' V4='X'", 'S', 0, 1, 50, M * 50 + (43000 - (S - 17000) * M)},
      // Percentage row: A 10 %, B 5 %.
      {"sold call, percents", "S", "V3='18000' V4='C'", 'S', 0, 1, 20,
       M * 20 + std::max(M * S * 0.10 - (18000 - S) * M, M * S * 0.05)},
      {"sold put, minimum from the strike", "S", "V3='15000' V4='P'", 'S', 0, 1, 5,
       M * 5 + std::max(M * S * 0.10 - (S - 15000) * M, 15000 * M * 0.05)},
      {"other side, percentage row", "S", "V3='17000' V4='C'", 'X', 0, 1, 5, -1.0},
      {"other side, amount row", "", "V3='17000' V4='C'", 'X', 0, 1, 5, 0.0},
      {"no strike", "", "V4='C'", 'S', 0, 1, 5, 0.0},
      {"no kind", "", "V3='17000' V4=''", 'S', 0, 1, 5, 0.0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool percent = *c.mark != 0;
    LoadInfoTable(12, {{"TXO", "short"}, OptionRow("TXO", "50", percent ? "10" : "43000", percent ? "5" : "22000", c.mark)});
    CStockKey option;
    const std::string id = "TXO" + std::to_string(n++) + ".TF";
    ServeContract(option, id.c_str(), 24, "TXO", 1, 1205, 1000, {ExtAttrOf(3, c.attrs)});
    EXPECT_NEAR(G::CalcGuaranteeMoneyOption(&option, &underlying, JT_OFFSET_OPEN, JT_BS(c.bs), JT_PT(c.pt), c.qty,
                                            c.price),
                c.want, 1e-6);
    FreeInfoTables();
  }
}

TEST_F(GuaranteeTest, OptionOrdersWithoutAMarginAndTheLogLine) {
  LoadInfoTable(12, {OptionRow("TXO", "50", "43000", "22000", "")});
  CStockKey option, underlying, unpriced;
  ServeContract(underlying, "TX202108.TF", 8, "TX", 0, 17200, 17000);
  ServeContract(unpriced, "TXU.TF", 8, "TX", 0, kNone, kNone);
  ServeContract(option, "TXO1.TF", 24, "TXO", 1, 1205, 1000, {ExtAttrOf(3, "V3='17000' V4='C'")});
  // A closing order looks at nothing and writes no line.
  EXPECT_EQ(G::CalcGuaranteeMoneyOption(&option, &underlying, JT_OFFSET_CLOSE, JT_BS_SELL, JT_PT_GIVEN, 1, 5), 0.0);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(G::CalcGuaranteeMoneyOption(nullptr, &underlying, JT_OFFSET_OPEN, JT_BS_SELL, JT_PT_GIVEN, 1, 5), 0.0);
  EXPECT_EQ(G::CalcGuaranteeMoneyOption(&option, nullptr, JT_OFFSET_OPEN, JT_BS_SELL, JT_PT_GIVEN, 1, 5), 0.0);
  // An underlying without any price: no margin rather than the premium alone.
  EXPECT_EQ(G::CalcGuaranteeMoneyOption(&option, &unpriced, JT_OFFSET_OPEN, JT_BS_SELL, JT_PT_GIVEN, 1, 5), 0.0);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\t256\tCGuaranteeCalcEngine\t\tCall CalcGuaranteeMoneyOption !"), std::string::npos);
  G::CalcGuaranteeMoneyFutures(&underlying, false, 1);
  G::CalcGuaranteeMoneyFuturesM(&underlying, "A", "B", false, 1);
  const std::vector<std::string> more = LogLines();
  ASSERT_EQ(more.size(), 4u);
  EXPECT_NE(more[2].find("Call CalcGuaranteeMoneyFutures !"), std::string::npos);
  EXPECT_NE(more[3].find("Call CalcGuaranteeMoneyFuturesM !"), std::string::npos);
}

TEST_F(GuaranteeTest, FitPrices) {
  market().SetTradeInfo("2", TradeInfo(R"(<Item ID="INFO" V2="88.5"/>)"));
  const struct {
    const char* id;
    double last, ref;  // scaled, one decimal
    double want;
  } cases[] = {
      {"LAST.TF", 1205, 1000, 120.5},
      {"REF.TF", kNone, 1000, 100},
      {"CHEAP.TF", 5, 1000, 0.5},        // a premium below 1 is a price
      {"INFO.TF", kNone, kNone, 88.5},   // no price of the key: the reference data's
      {"NONE.TF", kNone, kNone, 0},      // ... and never -21474836.48
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CStockKey key;
    ServeContract(key, c.id, 24, "TXO", 1, c.last, c.ref);
    EXPECT_DOUBLE_EQ(G::GetFitPrice(&key, JT_BS_BUY), c.want);
  }
  EXPECT_EQ(G::GetFitPrice(nullptr, JT_BS_BUY), 0.0);
}

TEST_F(GuaranteeTest, MarginFieldsOfOneContract) {
  LoadInfoTable(12, {Fixed("TX", "200", "184000", "141000"), OptionRow("TXO", "50", "43000", "22000", "")});
  const struct {
    int type;
    long sell, buy;  // fields 272, 273
  } futures[] = {{8, 184000, 184000}, {23, 184000, 184000}, {6, 184000, NO_VALUE}, {13, 184000, NO_VALUE},
                 {18, 184000, NO_VALUE}, {1, NO_VALUE, NO_VALUE}};
  for (const auto& c : futures) {
    SCOPED_TRACE(c.type);
    CStockKey key;
    ServeContract(key, ("F" + std::to_string(c.type) + ".TF").c_str(), c.type, "TX", 0, 17200, 17000);
    EXPECT_EQ(key.GetField(FIELD_MARGIN_SELL), c.sell);
    EXPECT_EQ(key.GetField(FIELD_MARGIN_BUY), c.buy);
    CString text;
    EXPECT_EQ(key.GetFieldString(FIELD_MARGIN_SELL, text), c.sell);
    EXPECT_EQ(text, c.sell == NO_VALUE ? "--" : std::to_string(c.sell).c_str());
  }
  // An option against its companion, valued at its own price 120.5 (one
  // contract; not the premium taken as the quantity).
  CStockKey option;
  ServeContract(option, "TXO1.TF", 24, "TXO", 1, 1205, 1000, {ExtAttrOf(3, "V3='17000' V4='P'")});
  CStockKey fed;  // serves the companion's symbol
  ServeContract(fed, "TX202108.TF", 8, "TX", 0, 17200, 17000);
  ASSERT_EQ(option.SetupOtherStockKey("TX202108.TF", 1, "test"), 1);
  option.UpdateOtherQuote();
  EXPECT_EQ(option.GetField(FIELD_MARGIN_BUY), long(120.5 * 50 + 0.5));
  EXPECT_EQ(option.GetField(FIELD_MARGIN_SELL), long(120.5 * 50 + (43000 - 200 * 50) + 0.5));
}

}  // namespace
