// Builds the 5-minute bars of the bundled day from the engine's one-minute
// bars, merged along the trading sections of each trading date.
#include <cstdio>
#include <memory>
#include <zustock/MergeBars.h>
#include <zustock/dataset/Session.h>
#include <zustock/zuStock.h>

int main() {
  namespace ds = zustock::dataset;
  ds::DataSet data;
  std::string error;
  if (!ds::LoadDataSet(ds::DefaultDataFolder(), data, error)) return std::puts(error.c_str()), 2;
  ds::Session session;
  if (!session.Open(data, {data.Find("TX202108.TF")}, error)) return std::puts(error.c_str()), 2;
  session.Replay().CatchUp(-1);  // the whole day
  CStockKey& key = session.Key(0);
  const FrequencyType oneMinute = FrequencyType(2);
  ZUHistData* bars = nullptr;
  const int n = key.GetNewHistData(oneMinute, 0, int(key.GetHistDataCount(oneMinute)), &bars);
  std::unique_ptr<ZUHistData[]> owned(bars);  // the caller frees the engine's copy
  auto sectionsOf = [&key, oneMinute](long tradingDate) {
    ZUTradeSections sections{};
    for (int i = 0; i < 4; ++i) sections[size_t(i)] = key.GetTradeTime(oneMinute, tradingDate, i);
    return sections;
  };
  std::vector<ZUHistData> five;
  if (n <= 0 || !zuStockMergeNMinBars(bars, n, 5, sectionsOf, five)) return std::puts("no bars"), 2;
  for (const ZUHistData& b : five) {
    CString open, high, low, close;
    key.GetPriceString(b.m_nOpen, open);
    key.GetPriceString(b.m_nHigh, high);
    key.GetPriceString(b.m_nLow, low);
    key.GetPriceString(b.m_nClose, close);
    std::printf("%d %06d %s %s %s %s %.0f\n", b.m_nTradeDate, b.m_nTime, open.GetString(), high.GetString(),
                low.GetString(), close.GetString(), b.m_dVolume);
  }
}
