// The info service: field requests, renewals, notices and dump files.
#include <cctype>
#include <cstring>
#include <ctime>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "info/InfoFixture.h"
#include "info/StockInfo.h"

namespace {

using zutest::InfoTest;
using zutest::PostedMessage;
using zutest::TakePosted;

// Two distinct handles, neither null, so a notice from one window can be told from a notice from
// the other and from the null window.
const HWND kWnd = reinterpret_cast<HWND>(0x1001);
const HWND kOtherWnd = reinterpret_cast<HWND>(0x2002);

// The text before the items is 56 characters long: 38 of declaration, 2 of line break and 16 of
// opening tags. A test that cuts the document by length depends on this.
std::string TableXml(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Result><Symbol>" + items + "</Symbol></Result>";
}

// An exchange-1 document of exactly `length` characters once trimmed on
// the right, followed by blanks that trimming removes.
std::string Exch1Xml(size_t length, const std::string& value) {
  // The filler makes up the length: for the value "v499" and length 499, head is 70 characters and
  // tail 21, so 408 x's go into V2. The length must be at least head plus tail, because the
  // unsigned subtraction would otherwise wrap to a huge count. The 6 trailing blanks lift a 499
  // document to 505 characters as received, so a limit applied before trimming would let it pass.
  std::string head = "<?xml version=\"1.0\"?><Result><Symbol><Item ID=\"2330.TW\" V1=\"" + value + "\" V2=\"";
  std::string tail = "\"/></Symbol></Result>";
  std::string filler(length - head.size() - tail.size(), 'x');
  return head + filler + tail + "  \r\n\t ";
}

// "<table>-YYYYMMDD-HHMMSS.xml"
bool IsDumpName(const std::string& file, const std::string& table) {
  // Each # stands for one digit and any other character for itself, so the table name must not
  // contain a #.
  const std::string pattern = table + "-########-######.xml";
  // Equal sizes are checked first because the loop indexes both strings with the same i.
  if (file.size() != pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(file[i])) : file[i] != pattern[i]) return false;
  return true;
}

// Sends a notification the way the host does, with the address of the record passed as the LONG
// parameter. LONG must be wide enough here to hold a pointer, and the record has to stay alive for
// the whole call.
long Notify(HWND wnd, UINT msg, const void* record) {
  return zuStockVQSDataNotify(wnd, msg, LONG(reinterpret_cast<uintptr_t>(record)));
}

// The record is just the exchange number. It is the address of this function's own parameter, so
// it is valid only until the call returns.
long NotifyExchange(HWND wnd, UINT msg, WORD exchange) { return Notify(wnd, msg, &exchange); }

// Each test gives the market fixture XML documents, asks for fields through the exported functions
// and then checks what happened by call counts, log lines, dump files and posted messages. Call
// counts are the main evidence: an unchanged count means a table was reused, a higher one that it
// was fetched again.
class StockInfoTest : public InfoTest {
 protected:
  // The field's text, or "#<result>" when the request answers 0.
  std::string Field(int field, int exchange, const char* symbol) {
    // The text starts with a marker, so a request that answers 0 also shows whether it wrote to
    // the caller's string: "#0:unchanged" means it did not. A found but empty value gives ""
    // instead, which keeps the two outcomes apart.
    CString text("unchanged");
    int r = zuStockGetFieldString(::Field(field), exchange, symbol, text);
    return r ? text.str() : "#0:" + text.str();
  }
  // Makes wnd the notice window: message 3 with a record of kind 18 and the text "1". Until this
  // is done the notice window is null and notices from kWnd are ignored.
  void EnableNotices(HWND wnd) {
    auto record = NoticeSwitch(18, "1");
    EXPECT_EQ(Notify(wnd, 3, record.data()), 0);
  }
  // Counts fetches of both documents, for tests where neither, or the sum, matters.
  long Fetches() const { return Calls("VQGetTradeInfo") + Calls("VQGetExtendData"); }
};

TEST_F(StockInfoTest, FieldInNeitherListAnswersZeroWithoutATable) {
  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="a"/>)"));
  // The values include neighbours of real fields and gaps between them: 168 lies just before 169,
  // 180 just after 179, and 300 between 299 and 301.
  for (int field : {0, 1, 168, 180, 299 + 1, 10001, -5, 100000}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(Field(field, 2, "A"), "#0:unchanged");
  }
  // Exchange 2 has a document ready, so no fetch means the field was turned down before any table
  // was selected.
  EXPECT_EQ(Fetches(), 0);
  EXPECT_TRUE(DumpFiles().empty());
}

// A key's attributes reach the service through the source it installs
// when the library loads: the id without its market, the key's exchange.
TEST_F(StockInfoTest, KeysAskTheServiceThroughItsSource) {
  // The item is named TXF while the key below is TXF.TW, so a value is found only if the market
  // suffix is removed first.
  market().SetTradeInfo("2", TableXml(R"(<Item ID="TXF" V1="42"/>)"));
  BaseAttr attr = zutest::MakeAttr("TXF.TW", 8);
  attr.m_nExchID = 2;
  CStockAttr key;
  key = attr;
  CString text;
  EXPECT_EQ(key.GetStockInfoString(::Field(169), text), 2);
  EXPECT_EQ(text, "42");
  // Exchange 3 has no document. The same id now answers NO_VALUE and "--", which shows that the
  // exchange comes from the key's attributes. The key takes the change only when attr is assigned
  // to it again.
  attr.m_nExchID = 3;
  key = attr;
  EXPECT_EQ(key.GetStockInfoString(::Field(169), text), NO_VALUE);
  EXPECT_EQ(text, "--");
}

TEST_F(StockInfoTest, FirstRequestBuildsTheTableDumpsItAndLogsLookupFail) {
  // The trailing line break and blanks are there for the dump check below: a dump written after
  // trimming would differ from this text.
  const std::string doc = TableXml(R"(<Item ID="2330.TW" V1="a" V2="b"/><Item ID="2317.TW" V1="c"/>)") + "\r\n  ";
  market().SetTradeInfo("2", doc);
  EXPECT_EQ(Field(169, 2, "2330.TW"), "a");
  EXPECT_EQ(Calls("VQGetTradeInfo"), 1);

  auto dumps = DumpFiles();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(IsDumpName(dumps[0].filename().string(), "TradeInfo02")) << dumps[0];
  EXPECT_EQ(ReadFile(dumps[0]), doc);  // as received, blanks included

  // The first request misses the table map once. The count is still 1 at the end of the test, so
  // the later requests found the table there.
  EXPECT_EQ(CountLogLines("pTargetMap", "Lookup Fail"), 1);
  EXPECT_EQ(CountLogLines("fnSelectInfoTable", "Ready to new table. Exch:2"), 1);
  EXPECT_EQ(CountLogLines("fnSelectInfoTable", "new table. Exch:2"), 1);
  EXPECT_EQ(CountLogLines("fnRenewInfoTable", "VQGetTradeInfo"), 1);
  EXPECT_NE(LogText().find("\tCStockInfo\tfnBuildInfoTable\t\n"), std::string::npos);

  // Later requests read the table in place.
  EXPECT_EQ(Field(179, 2, "2330.TW"), "b");
  EXPECT_EQ(Field(169, 2, "2317.TW"), "c");
  EXPECT_EQ(Field(169, 2, "2330.TW"), "a");
  EXPECT_EQ(Calls("VQGetTradeInfo"), 1);
  EXPECT_EQ(DumpFiles().size(), 1u);
  EXPECT_EQ(CountLogLines("pTargetMap", "Lookup Fail"), 1);
}

TEST_F(StockInfoTest, FieldsReadTheirColumnsOfTheirDocument) {
  // Every value names its document and column, T for trade info and E for extend data. A field
  // read from the wrong document or the wrong column therefore shows which one it took.
  std::string trade = "<Item ID=\"S\"", extend = "<Item ID=\"S\"";
  for (int c = 1; c <= 100; ++c) {
    trade += " V" + std::to_string(c) + "=\"T" + std::to_string(c) + "\"";
    extend += " V" + std::to_string(c) + "=\"E" + std::to_string(c) + "\"";
  }
  market().SetTradeInfo("5", TableXml(trade + "/>"));
  market().SetExtendData("5", TableXml(extend + "/>"));
  const struct {
    int field;
    const char* want;
  } cases[] = {
      {169, "T1"},  {179, "T2"},  {186, "T5"},  {215, "T8"},  {230, "T10"}, {313, "T14"}, {452, "T18"},
      {877, "T28"}, {878, "T29"}, {129, "E1"},  {152, "E12"}, {188, "E60"}, {189, "E14"}, {204, "E26"},
      {274, "E30"}, {275, "E33"}, {276, "E34"}, {287, "E45"}, {298, "E56"}, {303, "E57"}, {314, "E61"},
      {323, "E75"}, {362, "E82"}, {375, "E91"}, {394, "E97"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(Field(c.field, 5, "S"), c.want);
  }
  // Nine fields of the first document and sixteen of the second cost one fetch each, because the
  // table is kept per exchange and document.
  EXPECT_EQ(Calls("VQGetTradeInfo"), 1);
  EXPECT_EQ(Calls("VQGetExtendData"), 1);
}

// Every row of both lists, as field:column, the extend-data run written out.
TEST_F(StockInfoTest, EveryFieldOfBothListsReadsItsColumn) {
  // Columns do not follow the field numbers (170 is column 3, after 179 at column 2) and some
  // columns are skipped, so a column cannot be computed from its field.
  const char* const kTrade =
      "169:1 179:2 170:3 171:4 186:5 187:6 215:8 216:9 230:10 305:11 310:12 312:13 313:14 452:18 877:28 878:29";
  const char* const kExtend =
      "129:1 130:2 131:3 134:4 135:5 153:6 162:7 154:8 178:9 173:10 177:11 152:12 188:60 189:14 190:15 191:16 "
      "192:17 199:21 200:22 201:23 202:24 203:25 204:26 274:30 299:31 301:32 275:33 "
      "276:34 277:35 278:36 279:37 280:38 281:39 282:40 283:41 284:42 285:43 286:44 287:45 288:46 289:47 290:48 "
      "291:49 292:50 293:51 294:52 295:53 296:54 297:55 298:56 "
      "303:57 304:58 314:61 321:62 327:63 328:64 330:65 331:66 333:67 334:68 337:69 338:70 339:71 340:72 355:73 "
      "356:74 323:75 324:76 325:77 358:78 359:79 360:80 361:81 362:82 379:83 380:84 381:85 382:86 383:87 384:88 "
      "385:89 386:90 375:91 376:92 377:93 378:94 391:95 392:96 394:97";
  std::string trade = "<Item ID=\"S\"", extend = "<Item ID=\"S\"";
  for (int c = 1; c <= 100; ++c) {
    trade += " V" + std::to_string(c) + "=\"T" + std::to_string(c) + "\"";
    extend += " V" + std::to_string(c) + "=\"E" + std::to_string(c) + "\"";
  }
  market().SetTradeInfo("6", TableXml(trade + "/>"));
  market().SetExtendData("6", TableXml(extend + "/>"));
  int rows = 0;
  for (auto [list, prefix] : {std::pair{kTrade, "T"}, std::pair{kExtend, "E"}}) {
    std::istringstream in(list);
    std::string pair;
    while (in >> pair) {
      SCOPED_TRACE(pair);
      size_t colon = pair.find(':');
      // For "186:5" in the trade list this asks for field 186 and expects "T5".
      EXPECT_EQ(Field(std::stoi(pair.substr(0, colon)), 6, "S"), prefix + pair.substr(colon + 1));
      ++rows;
    }
  }
  // Guards the test itself: if a list were cut short or the reading stopped early, the loop would
  // pass with fewer checks.
  EXPECT_EQ(rows, 16 + 89);
}

TEST_F(StockInfoTest, MissingSymbolAnswersAnEmptyTextThatIsCached) {
  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="a"/>)"));
  EXPECT_EQ(Field(169, 2, "NOPE"), "");
  EXPECT_EQ(Field(170, 2, "A"), "");  // absent attribute
  // The second argument picks the document: 1 is trade info, as the table name below confirms, and
  // 0 is extend data. The caller receives a reference and must give it back with Release.
  CInfoTable* table = CStockInfo::Instance().fnSelectInfoTable(2, 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_strName, "TradeInfo02");
  void* values = nullptr;
  // The cache is a map of maps, from symbol id to attribute name to text. Field 169 is column 1,
  // so the miss for NOPE is stored under "NOPE" and then "V1".
  ASSERT_TRUE(table->m_mapCache.Lookup("NOPE", values));
  // Starts as "x" so that the empty text below can only have come from the cache.
  CString cached("x");
  ASSERT_TRUE(static_cast<CMapStringToString*>(values)->Lookup("V1", cached));
  EXPECT_EQ(cached, "");
  table->Release();
}

// The id is bound as an XPath variable: no id can widen the query.
TEST_F(StockInfoTest, SymbolIdIsOnlyEverALiteral) {
  // The last item puts its ID in single quotes because the id itself contains double quotes.
  // Between them the ids hold both kinds of quote, so no single choice of quoting in a query text
  // would fit all of them.
  market().SetTradeInfo("2", TableXml(R"(<Item ID="2330.TW" V1="a"/><Item ID="O'Neil" V1="q"/>)"
                                      R"(<Item ID='say "hi"' V1="h"/>)"));
  // Pasted into a query between single quotes, x' or '1'='1 would be true for every Item and could
  // return "a". As a variable it is compared whole, equals no ID and gives the empty text of a
  // missing symbol.
  const struct {
    const char* id;
    const char* want;
  } cases[] = {
      {"2330.TW", "a"},
      {"O'Neil", "q"},
      {"say \"hi\"", "h"},
      {"x' or '1'='1", ""},
      {"x\" or \"1\"=\"1", ""},
      {"'] | //Item/@V1 | x['", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Field(169, 2, c.id), c.want);
  }
}

TEST_F(StockInfoTest, Exchange1DocumentsShorterThan500AreNotUsed) {
  const struct {
    size_t length;
    bool used;
  } cases[] = {{499, false}, {500, true}, {501, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // Without this the table built by an earlier case would answer the request and the new
    // document would not be looked at.
    zuStockFini();
    market().Reset();
    market().SetTradeInfo("1", Exch1Xml(c.length, "v" + std::to_string(c.length)));
    // Taken as a baseline, so the checks below count only what this case adds.
    long removes = Calls("VQRemoveTradeInfoData");
    int failLines = CountLogLines("fnRenewInfoTable", "New table fail. Exch:1");
    if (c.used) {
      // The value carries the length of its document, so data left from another case would not
      // match.
      EXPECT_EQ(Field(169, 1, "2330.TW"), "v" + std::to_string(c.length));
      EXPECT_EQ(Calls("VQRemoveTradeInfoData"), removes);
    } else {
      EXPECT_EQ(Field(169, 1, "2330.TW"), "#0:unchanged");
      // A document that is too short is also removed from the engine, so it cannot be handed out
      // again.
      EXPECT_EQ(Calls("VQRemoveTradeInfoData"), removes + 1);
      EXPECT_EQ(CountLogLines("fnRenewInfoTable", "New table fail. Exch:1"), failLines + 1);
      // The engine's data for "1" is gone: the next request cannot fetch it.
      EXPECT_EQ(Field(169, 1, "2330.TW"), "#0:unchanged");
      EXPECT_GE(CountLogLines("fnRenewInfoTable", "VQGetTradeInfo Fail"), 1);
    }
  }
}

TEST_F(StockInfoTest, AbnormalExchange1RenewalKeepsTheTableInUse) {
  EnableNotices(kWnd);
  market().SetTradeInfo("1", Exch1Xml(600, "first"));
  EXPECT_EQ(Field(169, 1, "2330.TW"), "first");
  market().SetTradeInfo("1", Exch1Xml(499, "short"));
  // Exchange 1 renews trade info during the notice itself. The 499-character document is refused
  // before it replaces the table, so readers keep "first".
  EXPECT_EQ(NotifyExchange(kWnd, 31, 1), 0);
  EXPECT_TRUE(TakePosted().empty());  // no renewal, no notice
  EXPECT_EQ(Field(169, 1, "2330.TW"), "first");
  // The rule holds for extend data of exchange 1 too.
  market().SetExtendData("1", Exch1Xml(499, "short"));
  EXPECT_EQ(Field(129, 1, "2330.TW"), "#0:unchanged");
}

TEST_F(StockInfoTest, UnusableDocumentsGiveNoTableAndAreTriedAgain) {
  // The engine failure case has a good document, so only the failing call can explain its result.
  // The truncated one ends 4 characters into the first item, at "<Ite". The declaration alone gets
  // past loading and fails later, when the table is built, which is why its log line differs.
  const struct {
    const char* name;
    std::string doc;
    bool engineFails;
    const char* function;  // of a log line the failure leaves
    const char* line;
  } cases[] = {
      {"engine failure", TableXml(R"(<Item ID="A" V1="a"/>)"), true, "fnRenewInfoTable", "VQGetTradeInfo Fail"},
      {"empty", "", false, "CInfoTable fnBuild", "LoadXml Fail"},
      {"declaration only", "<?xml version=\"1.0\"?>", false, "fnBuildInfoTable InfoTable", "Build Fail"},
      {"truncated", TableXml(R"(<Item ID="A" V1="a"/>)").substr(0, 60), false, "fnBuildInfoTable", "Fail"},
      {"not XML", "<?xml?> <<>>", false, "CInfoTable fnBuild", "LoadXml Fail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zuStockFini();
    market().SetTradeInfo("3", c.doc);
    // The switch stays set until it is turned off again at the end of the loop, otherwise later
    // cases would fail for the wrong reason.
    market().FailCall("VQGetTradeInfo", c.engineFails);
    int lines = CountLogLines(c.function, c.line);
    long fetches = Calls("VQGetTradeInfo");
    EXPECT_EQ(Field(169, 3, "A"), "#0:unchanged");
    // Asked twice on purpose: a failure is not remembered, so each request fetches again and logs
    // again, which gives the two extra fetches and lines checked below.
    EXPECT_EQ(Field(169, 3, "A"), "#0:unchanged");
    EXPECT_EQ(Calls("VQGetTradeInfo"), fetches + 2);
    EXPECT_EQ(CountLogLines(c.function, c.line), lines + 2);
    market().FailCall("VQGetTradeInfo", false);
  }
  // A good document afterwards is taken.
  market().SetTradeInfo("3", TableXml(R"(<Item ID="A" V1="a"/>)"));
  EXPECT_EQ(Field(169, 3, "A"), "a");
}

TEST_F(StockInfoTest, NoticesComeOnlyFromTheEnabledWindow) {
  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="a"/>)"));
  EXPECT_EQ(Field(169, 2, "A"), "a");

  // The notice window is still null here, so kWnd does not match it and the table stays.
  EXPECT_EQ(NotifyExchange(kWnd, 31, 2), 0);  // not enabled yet
  EnableNotices(kWnd);
  EXPECT_EQ(NotifyExchange(kOtherWnd, 31, 2), 0);
  EXPECT_EQ(NotifyExchange(kOtherWnd, 33, 2), 0);
  EXPECT_TRUE(TakePosted().empty());
  EXPECT_EQ(Field(169, 2, "A"), "a");
  EXPECT_EQ(Calls("VQGetTradeInfo"), 1);  // the table stayed

  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="renewed"/>)"));
  EXPECT_EQ(NotifyExchange(kWnd, 31, 2), 0);
  // Notice 31 is answered by message 1124 carrying 32 and the exchange. In the same way notice 33
  // is answered with 34.
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{{kWnd, 1124, 32, 2}}));
  EXPECT_EQ(Calls("VQGetTradeInfo"), 1);  // dropped, built on the next request
  EXPECT_EQ(Field(169, 2, "A"), "renewed");
  EXPECT_EQ(Calls("VQGetTradeInfo"), 2);

  // Switched off, or another kind of message-3 record.
  auto other = NoticeSwitch(17, "1");
  // Sent from the other window with the text "1": had kind 17 been taken for a switch, the notice
  // window would now be kOtherWnd.
  EXPECT_EQ(Notify(kOtherWnd, 3, other.data()), 0);
  EXPECT_EQ(CStockInfo::Instance().GetNotifyWnd(), kWnd);
  auto off = NoticeSwitch(18, "0");
  EXPECT_EQ(Notify(kWnd, 3, off.data()), 0);
  EXPECT_EQ(CStockInfo::Instance().GetNotifyWnd(), nullptr);
  EXPECT_EQ(NotifyExchange(kWnd, 31, 2), 0);
  EXPECT_TRUE(TakePosted().empty());

  EnableNotices(kWnd);
  // A null record is ignored for both messages. For message 3 that also means the notice window
  // stays as it was, which the last line of the test checks.
  EXPECT_EQ(Notify(kWnd, 31, nullptr), 0);
  EXPECT_EQ(Notify(kWnd, 3, nullptr), 0);
  // 32 is the number posted to the window, not one the service reacts to.
  EXPECT_EQ(NotifyExchange(kWnd, 32, 2), 0);
  EXPECT_TRUE(TakePosted().empty());
  EXPECT_EQ(CStockInfo::Instance().GetNotifyWnd(), kWnd);
}

// With notices off the notice window is null, and a notice from the null
// window matches it: the table is dropped and the notice posted to null.
TEST_F(StockInfoTest, NullWindowMatchesNoticesSwitchedOff) {
  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="a"/>)"));
  market().SetExtendData("2", TableXml(R"(<Item ID="A" V1="e"/>)"));
  EXPECT_EQ(Field(169, 2, "A"), "a");
  EXPECT_EQ(Field(129, 2, "A"), "e");
  ASSERT_EQ(CStockInfo::Instance().GetNotifyWnd(), nullptr);

  EXPECT_EQ(NotifyExchange(kWnd, 31, 2), 0);  // another window: nothing
  EXPECT_TRUE(TakePosted().empty());

  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="a2"/>)"));
  market().SetExtendData("2", TableXml(R"(<Item ID="A" V1="e2"/>)"));
  EXPECT_EQ(NotifyExchange(nullptr, 31, 2), 0);
  EXPECT_EQ(NotifyExchange(nullptr, 33, 2), 0);
  // One message for each notice, in the order in which they arrived.
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{{nullptr, 1124, 32, 2}, {nullptr, 1124, 34, 2}}));
  EXPECT_EQ(Field(169, 2, "A"), "a2");
  EXPECT_EQ(Field(129, 2, "A"), "e2");
}

TEST_F(StockInfoTest, Exchange1TradeInfoNoticeRenewsAtOnce) {
  EnableNotices(kWnd);
  market().SetTradeInfo("1", Exch1Xml(600, "old"));
  EXPECT_EQ(Field(169, 1, "2330.TW"), "old");
  market().SetTradeInfo("1", Exch1Xml(600, "new"));
  EXPECT_EQ(NotifyExchange(kWnd, 31, 1), 0);
  // The second fetch has happened before any field is asked for. Exchange 2 only drops its table
  // on the same notice and fetches on the next request.
  EXPECT_EQ(Calls("VQGetTradeInfo"), 2);
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{{kWnd, 1124, 32, 1}}));
  EXPECT_EQ(Field(169, 1, "2330.TW"), "new");
  EXPECT_EQ(Calls("VQGetTradeInfo"), 2);

  // A renewal that fails posts nothing and keeps the table.
  market().FailCall("VQGetTradeInfo");
  EXPECT_EQ(NotifyExchange(kWnd, 31, 1), 0);
  EXPECT_TRUE(TakePosted().empty());
  EXPECT_EQ(Field(169, 1, "2330.TW"), "new");
}

TEST_F(StockInfoTest, ExtendDataNoticeDropsTheTable) {
  EnableNotices(kWnd);
  market().SetExtendData("3", TableXml(R"(<Item ID="A" V1="old"/>)"));
  market().SetTradeInfo("3", TableXml(R"(<Item ID="A" V1="trade"/>)"));
  EXPECT_EQ(Field(129, 3, "A"), "old");
  EXPECT_EQ(Field(169, 3, "A"), "trade");
  market().SetExtendData("3", TableXml(R"(<Item ID="A" V1="new"/>)"));
  // Notice 33 concerns extend data alone. Both documents of exchange 3 are loaded by now, so
  // dropping too much would show as a second trade info fetch.
  EXPECT_EQ(NotifyExchange(kWnd, 33, 3), 0);
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{{kWnd, 1124, 34, 3}}));
  EXPECT_EQ(Field(129, 3, "A"), "new");
  EXPECT_EQ(Calls("VQGetExtendData"), 2);
  EXPECT_EQ(Field(169, 3, "A"), "trade");  // the trade info stayed
  EXPECT_EQ(Calls("VQGetTradeInfo"), 1);
  // A notice for an exchange without a table still posts.
  EXPECT_EQ(NotifyExchange(kWnd, 33, 9), 0);
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{{kWnd, 1124, 34, 9}}));
}

TEST_F(StockInfoTest, ARequestKeepsTheTableItStartedWith) {
  EnableNotices(kWnd);
  market().SetTradeInfo("1", Exch1Xml(600, "old"));
  CInfoTable* held = CStockInfo::Instance().fnSelectInfoTable(1, 1);
  ASSERT_NE(held, nullptr);
  market().SetTradeInfo("1", Exch1Xml(600, "new"));
  // The renewal puts a new table in the map while held still points to the old one. Only the
  // reference taken above keeps the old table alive, so new requests see "new" and the held table
  // still answers "old".
  NotifyExchange(kWnd, 31, 1);
  CString text;
  EXPECT_EQ(held->GetValue(1, "2330.TW", 1, text), 1);
  EXPECT_EQ(text, "old");
  EXPECT_EQ(Field(169, 1, "2330.TW"), "new");
  held->Release();  // the last reference: deleted here
}

TEST_F(StockInfoTest, DumpFileThatCannotBeCreatedIsLoggedAndTheTableUsed) {
  // Folders in the way of every name the next few seconds can give.
  std::filesystem::create_directories(LogFolder());
  std::time_t now = std::time(nullptr);
  // The dump name contains the second in which it is written. Seven folders, from one second
  // before now to five after, block every name as long as the request below runs within that time.
  for (int s = -1; s <= 5; ++s) {
    std::time_t t = now + s;
    std::tm local{};
    // Dump names use local time, so a stamp in UTC would block the wrong names wherever the two
    // differ.
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::create_directories(LogFolder() / ("TradeInfo04-" + std::string(stamp) + ".xml"));
  }
  market().SetTradeInfo("4", TableXml(R"(<Item ID="A" V1="a"/>)"));
  EXPECT_EQ(Field(169, 4, "A"), "a");
  EXPECT_NE(LogText().find("Dump file fail: "), std::string::npos);
}

TEST_F(StockInfoTest, FiniDropsEveryTable) {
  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="a"/>)"));
  market().SetExtendData("2", TableXml(R"(<Item ID="A" V1="e"/>)"));
  EXPECT_EQ(Field(169, 2, "A"), "a");
  EXPECT_EQ(Field(129, 2, "A"), "e");
  zuStockFini();
  EXPECT_EQ(Field(169, 2, "A"), "a");
  EXPECT_EQ(Field(129, 2, "A"), "e");
  // Two tables, each built once before Fini and once after.
  EXPECT_EQ(Fetches(), 4);
  // The log manager was made anew after Fini and still writes the log.
  EXPECT_EQ(CountLogLines("pTargetMap", "Lookup Fail"), 4);
}

TEST_F(StockInfoTest, ExchangeIdsBeyond16BitsAreNoExchange) {
  // 65537 is 0x10001, which becomes 1 when cut to 16 bits. With a document ready for exchange 1,
  // such a cut would answer "one" instead of failing.
  market().SetTradeInfo("1", Exch1Xml(600, "one"));
  EXPECT_EQ(Field(169, 65537, "2330.TW"), "#0:unchanged");
  EXPECT_EQ(Field(169, -1, "2330.TW"), "#0:unchanged");
  EXPECT_EQ(Fetches(), 0);
}

TEST_F(StockInfoTest, RenewObjectRunsOneRenewalAndPosts) {
  EnableNotices(kWnd);
  market().SetTradeInfo("2", TableXml(R"(<Item ID="A" V1="a"/>)"));
  // The last argument picks the document as in fnSelectInfoTable: 1 renews trade info, and 0, used
  // further down, extend data.
  CStockInfoRenewObject renew(&CStockInfo::Instance(), 2, 1);
  renew.Run();
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{{kWnd, 1124, 32, 2}}));
  EXPECT_EQ(Field(169, 2, "A"), "a");
  // Run built the table itself, so the request above found it and fetched nothing.
  EXPECT_EQ(Calls("VQGetTradeInfo"), 1);
  market().FailCall("VQGetTradeInfo");
  renew.Run();
  // The notice is posted only after a renewal that worked.
  EXPECT_TRUE(TakePosted().empty());
  market().FailCall("VQGetTradeInfo", false);

  // Notices off: posted to the null window, as the notice handler does.
  auto off = NoticeSwitch(18, "0");
  EXPECT_EQ(Notify(kWnd, 3, off.data()), 0);
  CStockInfoRenewObject extend(&CStockInfo::Instance(), 2, 0);
  market().SetExtendData("2", TableXml(R"(<Item ID="A" V1="e"/>)"));
  extend.Run();
  EXPECT_EQ(TakePosted(), (std::vector<PostedMessage>{{nullptr, 1124, 34, 2}}));
  EXPECT_EQ(Field(129, 2, "A"), "e");
  EXPECT_EQ(Calls("VQGetExtendData"), 1);
}

}  // namespace
