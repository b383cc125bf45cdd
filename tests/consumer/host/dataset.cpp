// A host program: opens the installed bundled data set, replays one symbol
// to the end of its day and reads the key's last price (17202 for
// TX 2021/08 on 2021-07-26).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <zustock/dataset/DataSet.h>
#include <zustock/dataset/Session.h>

int main() {
  setenv("ZUSTOCK_HOME", "/tmp/zustock-host", 1);
  using namespace zustock::dataset;
  DataSet data;
  std::string error;
  if (!LoadDataSet(DefaultDataFolder(), data, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  const int tx = data.Find("TX202108.TF");
  Session session;
  if (tx < 0 || !session.Open(data, {tx}, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
  long trades = 0;
  session.Replay().Play(-1, [&](int, const vq::ReplayEvent& e) { trades += e.trade; });
  CString last;
  session.Key(0).GetFieldString(FIELD_LAST_PRICE, last, 0);
  std::printf("%s: %ld trades, last %s\n", data.folder.c_str(), trades, last.GetString());
  return std::string(last.GetString()) == "17202" && trades > 0 ? 0 : 3;
}
