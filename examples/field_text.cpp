// Opens the bundled day, replays it to 10:00 and prints a field as a quote screen shows it.
#include <cstdio>
#include <zustock/dataset/Session.h>
#include <zustock/zuStock.h>

int main() {
  zustock::dataset::DataSet data;
  std::string error;
  if (!zustock::dataset::LoadDataSet(zustock::dataset::DefaultDataFolder(), data, error)) return std::puts(error.c_str()), 2;
  zustock::dataset::Session session;
  if (!session.Open(data, {data.Find("TX202108.TF")}, error)) return std::puts(error.c_str()), 2;
  session.Replay().CatchUp(10 * 3600);  // the engine as at 10:00:00, at once
  CString text;
  session.Key(0).GetFieldString(FIELD_LAST_PRICE, text);
  std::printf("TX202108.TF last %s\n", text.GetString());
}
