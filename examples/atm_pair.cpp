// Prices the at-the-money pair of the option chain at 10:00: the call and
// the put of the strike nearest the underlying, their implied volatilities
// and deltas from the option engine over each series' key and its
// underlying's (the series' companion).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <zustock/dataset/Session.h>
#include <zustock/zuStock.h>

int main() {
  namespace ds = zustock::dataset;
  ds::DataSet data;
  std::string error;
  if (!ds::LoadDataSet(ds::DefaultDataFolder(), data, error)) return std::puts(error.c_str()), 2;
  // The underlying's price at 10:00 picks the strike.
  long strike = 0;
  {
    ds::Session futures;
    if (!futures.Open(data, {data.Find("TX202108.TF")}, error)) return std::puts(error.c_str()), 2;
    futures.Replay().CatchUp(10 * 3600);
    const long last = futures.Key(0).GetField(FIELD_LAST_PRICE);
    strike = std::lround(double(last) / 100) * 100;
  }
  const std::string call = "TXO202108C" + std::to_string(strike) + ".TF";
  const std::string put = "TXO202108P" + std::to_string(strike) + ".TF";
  ds::Session session;
  if (!session.Open(data, {data.Find(call), data.Find(put)}, error)) return std::puts(error.c_str()), 2;
  session.Replay().CatchUp(10 * 3600);
  const double rate = COptCalcEngine::GetRisklessRData();
  std::printf("strike %ld  rate %.2f%%\n", strike, rate * 100);
  for (int i = 0; i < 2; ++i) {
    CStockKey& key = session.Key(i);
    WarrantData record;
    // The series' terms (strike, expiry) and its companion's price fill the record.
    COptCalcEngine::CalcOptData(&key, key.GetRelatedStockKey(), i == 0 ? WARRANT_CALL : WARRANT_PUT, double(strike),
                                COptCalcEngine::GetOptionDPS("TXO", 202108, 20210818), rate, {0.5}, record);
    CString iv, last;
    COptCalcEngine::CalcOptFieldData(FIELD_IMPLIED_VOLATILITY, record, iv);
    key.GetFieldString(FIELD_LAST_PRICE, last);
    std::printf("%s last %s iv%% %s\n", i == 0 ? "call" : "put ", last.GetString(), iv.GetString());
  }
}
