// Follows the engine's notifications one event at a time, as a host's
// window loop would, and prints what each one changed on the key: the
// key's change marks (quote, trade series) and the texts of three fields.
#include <cstdio>
#include <zustock/dataset/Session.h>
#include <zustock/dataset/Text.h>
#include <zustock/zuStock.h>

int main() {
  namespace ds = zustock::dataset;
  ds::DataSet data;
  std::string error;
  if (!ds::LoadDataSet(ds::DefaultDataFolder(), data, error)) return std::puts(error.c_str()), 2;
  ds::Session session;
  if (!session.Open(data, {data.Find("TX202108.TF")}, error)) return std::puts(error.c_str()), 2;
  session.Replay().CatchUp(9 * 3600 + 59 * 60 + 56);  // quietly up to 09:59:56
  auto text = [&](Field f) {
    CString s;
    session.Key(0).GetFieldString(f, s);
    return std::string(s.GetString());
  };
  // The pool has handed each notification to the key before the callback.
  session.Replay().Play(10 * 3600, [&](int, const vq::ReplayEvent& e) {
    CStockKey& key = session.Key(0);
    std::printf("%s  quote %d  trades %d  last=%s volume=%s time=%s\n", ds::FormatClock(e.time).c_str(),
                key.IsQuoteUpdated(), key.IsDefaultTickUpdated(), text(FIELD_LAST_PRICE).c_str(),
                text(FIELD_VOLUME).c_str(), text(FIELD_TICK_TIME).c_str());
  });
}
