// The program's commands: help, the errors of bad input (one line, exit
// status 2, nothing else printed), and the outputs of replay, ticks and
// price.
#include <sys/stat.h>

#include "ToolFixture.h"
#include "zustock/Version.h"

namespace {

using zutest::RunResult;
using zutest::RunZustock;

// Runs the zustock commands with good and bad arguments and compares exit status, stdout and
// stderr with expected text. Most tests write a small data set under Folder(), pass that folder
// with --data, and read the RunResult that RunZustock returns, so the files must be written before
// the run. CliTest keeps its files in data/, while the fixtures further down write straight into
// Folder() or use commands that name no folder. Two tests call RunOnStreams and RunProgram
// directly, because they need their own output stream or their own wait function.
class CliTest : public zutest::ToolTest {
 protected:
  // A data folder whose symbols file names one futures file.
  void MakeData(const std::string& futures) {
    // The source line names f.csv, so the records below must be written under that name beside
    // symbols.ini. With ref_price = first_trade, the change columns in the tests are measured from
    // the first record's price.
    Write("data/symbols.ini",
          "[TX202108.TF]\nname = TX\nexchange = 2\nsymbol_type = 8\nspread_type = 510\nheader_type = 12\n"
          "header_size = 123\nticks = 1:1:29:quote\nsource = futures f.csv TX 202108\nref_price = first_trade\n"
          "trade_time = 8451345, 15000500\n");
    Write("data/f.csv", futures);
  }
  // Gives only the path. Nothing exists there until MakeData or a Write under data/ has run.
  std::string Data() const { return Folder() + "/data"; }
};

TEST_F(CliTest, BadInputGivesOneLineAndStatusTwo) {
  // The price 17x09 stands on the second line of the file, after the titles, which is why the DATA
  // case expects f.csv:2.
  MakeData("date,product,month,time,price,volume_both_sides,auction\n20210723,TX,202108,150000,17x09,94,*\n");
  const struct {
    // The words DATA, NOWHERE, FIFO and DEVICE stand for paths inside this test's folder, both
    // here and in the error text. The loop below swaps them for the real paths before each run.
    std::vector<std::string> args;
    std::string error;  // the whole of stderr
  } cases[] = {
      {{"board", "NOPE.TW"}, "zustock: unknown symbol NOPE.TW\n"},
      {{"board", "--at", "25:00:00"}, "zustock: bad time '25:00:00' for --at (expected HH:MM or HH:MM:SS)\n"},
      {{"board", "--at", "10:0"}, "zustock: bad time '10:0' for --at (expected HH:MM or HH:MM:SS)\n"},
      {{"board", "--at", "24:00"}, "zustock: bad time '24:00' for --at (expected HH:MM or HH:MM:SS)\n"},
      {{"board", "--fields", "id,lastt"}, "zustock: unknown field 'lastt' in --fields (names: id,name,last,change,change%,"
                                          "volume,bid,ask,open,high,low,time,ref,tickvol,bidvol,askvol,date, or a field id)\n"},
      {{"board", "--fields", "id,9999"}, "zustock: unknown field '9999' in --fields (names: id,name,last,change,change%,"
                                         "volume,bid,ask,open,high,low,time,ref,tickvol,bidvol,askvol,date, or a field id)\n"},
      {{"board", "--fields", ""}, "zustock: empty --fields list\n"},
      // 2^32 + 1 cut to int would be field 1.
      {{"board", "--fields", "4294967297"}, "zustock: unknown field '4294967297' in --fields (names: id,name,last,change,"
                                            "change%,volume,bid,ask,open,high,low,time,ref,tickvol,bidvol,askvol,date, or a field id)\n"},
      {{"board", "--fields", "99999999999999999999"}, "zustock: unknown field '99999999999999999999' in --fields (names: id,name,"
                                            "last,change,change%,volume,bid,ask,open,high,low,time,ref,tickvol,bidvol,askvol,date, or a field id)\n"},
      {{"board", "--data", "DATA"}, "zustock: f.csv:2: bad price '17x09'\n"},
      {{"board", "--data", "NOWHERE"}, "zustock: cannot read NOWHERE/symbols.ini\n"},
      {{"board", "--bogus", "1"}, "zustock: unknown option --bogus\n"},
      {{"board", "--at"}, "zustock: --at needs a value\n"},
      {{"board", "--at="}, "zustock: --at needs a value\n"},
      // A repeated option is refused, not the last one taken.
      {{"board", "--at", "10:00", "--at=11:00"}, "zustock: --at given more than once\n"},
      {{"board", "--data=DATA", "--data", "DATA"}, "zustock: --data given more than once\n"},
      {{"board", "NOPE"}, "zustock: unknown symbol NOPE\n"},
      {{"board", "--format", "xml"}, "zustock: bad format 'xml' for --format (text, csv or json)\n"},
      {{"price", "--format=csv"}, "zustock: unknown option --format=csv\n"},
      // After "--" an option's name is an operand.
      {{"board", "--", "--at"}, "zustock: unknown symbol --at\n"},
      {{"replay"}, "zustock: replay needs at least one SYMBOL\n"},
      {{"replay", "--from", "xx", "TX202108.TF"}, "zustock: bad time 'xx' for --from (expected HH:MM or HH:MM:SS)\n"},
      {{"replay", "--speed", "fast", "TX202108.TF"}, "zustock: bad speed 'fast'\n"},
      {{"replay", "--speed", "nan", "TX202108.TF"}, "zustock: bad speed 'nan'\n"},
      {{"replay", "--speed", "-1", "TX202108.TF"}, "zustock: bad speed '-1'\n"},
      // Too slow a pace would sleep for ages (1e-300 overflowed the wait).
      {{"replay", "--speed", "1e-300", "TX202108.TF"}, "zustock: speed 1e-300 out of range (0, or 0.01 to 1000000)\n"},
      {{"replay", "--speed", "0.009", "TX202108.TF"}, "zustock: speed 0.009 out of range (0, or 0.01 to 1000000)\n"},
      {{"replay", "--speed", "1000001", "TX202108.TF"}, "zustock: speed 1000001 out of range (0, or 0.01 to 1000000)\n"},
      {{"replay", "--speed", "inf", "TX202108.TF"}, "zustock: speed inf out of range (0, or 0.01 to 1000000)\n"},
      {{"replay", "--from", "10:00:00", "--to", "09:00:00", "TX202108.TF"},
       "zustock: --to 09:00:00 lies before --from 10:00:00\n"},
      {{"replay", "TX202108.TF", "NOPE"}, "zustock: unknown symbol NOPE\n"},
      {{"ticks"}, "zustock: ticks needs exactly one SYMBOL\n"},
      {{"ticks", "--last", "0", "TX202108.TF"}, "zustock: bad count '0' for --last\n"},
      {{"price", "up", "1"}, "zustock: price needs --symbol SYMBOL\n"},
      {{"price", "--symbol", "0050.TW", "sideways", "1"}, "zustock: unknown direction 'sideways' (up, down or snap)\n"},
      {{"price", "--symbol", "0050.TW", "up", "abc"}, "zustock: bad price 'abc'\n"},
      {{"price", "--symbol", "0050.TW", "up", "199.505"}, "zustock: price 199.505 has more decimals than 0050.TW (2)\n"},
      {{"price", "--symbol", "0050.TW", "up", "21474836.48"},
       "zustock: price 21474836.48 is above the largest price of 0050.TW (21474836.47)\n"},
      {{"price", "--symbol", "TX202108.TF", "up", "2147483648"},
       "zustock: price 2147483648 is above the largest price of TX202108.TF (2147483647)\n"},
      {{"price", "--symbol", "NOPE", "up", "1"}, "zustock: unknown symbol NOPE\n"},
      {{"frobnicate"}, "zustock: unknown command frobnicate (see zustock --help)\n"},
      // The chart is SVG: another extension is refused before anything is read.
      {{"chart", "--out", "x.png", "TX202108.TF"}, "zustock: chart writes SVG only: --out x.png needs a .svg name\n"},
      // A FIFO nobody reads and a device are refused, not waited on.
      {{"chart", "--out", "FIFO", "TX202108"}, "zustock: cannot write FIFO: not a regular file\n"},
      {{"chart", "--out", "DEVICE", "TX202108"}, "zustock: cannot write DEVICE: not a regular file\n"},
  };
  // Both special files get a .svg name. With another name, chart would stop at its extension check
  // and the case would never reach the "not a regular file" error.
  const std::string fifo = Folder() + "/chart.svg";
  const std::string device = Folder() + "/null.svg";
  // A FIFO that was not made would leave a free path, and the case would then try an ordinary new
  // file instead, so the test stops here on failure.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The link has an ordinary .svg name but leads to a device, so the refusal must come from what
  // the path leads to. The message is still expected to name the link, not its target.
  std::filesystem::create_symlink("/dev/null", device);
  const std::map<std::string, std::string> names = {
      {"DATA", Data()}, {"NOWHERE", Folder() + "/nowhere"}, {"FIFO", fifo}, {"DEVICE", device}};
  for (const auto& c : cases) {
    // The table is const, so each case works on copies of its arguments and its error text.
    std::vector<std::string> args = c.args;
    std::string error = c.error;
    for (const auto& [name, value] : names) {
      for (std::string& a : args) {
        // An argument is swapped only when the whole word matches. The joined form --data=DATA is
        // a different word and needs the line after this one.
        if (a == name) a = value;
        if (a == "--data=" + name) a = "--data=" + value;
      }
      // Only the first occurrence is replaced, which is enough because no expected message names
      // its path twice. "cannot read NOWHERE/symbols.ini" becomes the same text with the real
      // folder in front of /symbols.ini.
      const size_t at = error.find(name);
      if (at != std::string::npos) error.replace(at, name.size(), value);
    }
    // Cases such as {"replay"} and {"frobnicate"} have no second word, so args[1] is read only
    // after the size check.
    SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
    const RunResult r = RunZustock(args);
    EXPECT_EQ(r.status, 2);
    // The whole of stderr is compared, so a second line or a missing newline fails as well as a
    // wrong wording. These checks are EXPECT, so one failing case does not hide the ones after it.
    EXPECT_EQ(r.err, error);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliTest, HelpOnEveryCommand) {
  for (const char* command : {"board", "replay", "ticks", "price", "info"}) {
    SCOPED_TRACE(command);
    const RunResult r = RunZustock({command, "--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with start position 0 can match only at the very beginning, so 0 means the help opens
    // with, for example, "usage: zustock board". Any other text gives npos, even if the usage line
    // comes later.
    EXPECT_EQ(r.out.rfind(std::string("usage: zustock ") + command, 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const RunResult top = RunZustock({"--help"});
  EXPECT_EQ(top.status, 0);
  EXPECT_NE(top.out.find("board"), std::string::npos);
  // Calling the program with no command is an error, unlike --help: status 2 and an empty stdout.
  // What stderr says is not checked here.
  const RunResult none = RunZustock({});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
}

TEST_F(CliTest, ReplayPrintsEachUpdateInOrder) {
  MakeData(
      "date,product,month,time,price,volume_both_sides,auction\n"
      "20210723,TX,202108,150000,17409,94,*\n"
      "20210723,TX,202108,150001,17411,4,\n"
      "20210724,TX,202108,000005,17400,2,\n"
      "20210726,TX,202108,084500,17473,10,*\n");
  const RunResult all = RunZustock({"replay", "--data", Data(), "TX202108.TF"});
  ASSERT_EQ(all.status, 0) << all.err;
  // volume_both_sides counts each contract twice, so 94, 4, 2 and 10 print as trades of 47, 2, 1
  // and 5, and the volume runs 47, 49, 50, 55. Changes are against the first trade: 17473 - 17409
  // = +64, or +0.37%. After the first line, open, high and low appear only when they move, so the
  // second line has a new high but no low.
  EXPECT_EQ(all.out,
            "15:00:00  TX202108.TF  trade 17409 x 47  last=17409  change=0  change%=0.00%  volume=47  open=17409  high=17409  low=17409"
            "  time=15:00:00\n"
            "15:00:01  TX202108.TF  trade 17411 x 2  last=17411  change=+2  change%=+0.01%  volume=49  high=17411  time=15:00:01\n"
            "00:00:05  TX202108.TF  trade 17400 x 1  last=17400  change=-9  change%=-0.05%  volume=50  low=17400  time=00:00:05\n"
            "08:45:00  TX202108.TF  trade 17473 x 5  last=17473  change=+64  change%=+0.37%  volume=55  high=17473  time=08:45:00\n");
  // The upper bound ends one second before the 08:45:00 trade, so just the trade at 00:00:05 falls
  // inside the window.
  const RunResult window = RunZustock({"replay", "--data", Data(), "--from", "00:00:00", "--to", "08:44:59", "TX202108.TF"});
  ASSERT_EQ(window.status, 0) << window.err;
  // Trades before the window are not printed but still count: the volume is 47 + 2 + 1 = 50, and
  // the change of -9 is still taken from 17409.
  EXPECT_EQ(window.out, "00:00:05  TX202108.TF  trade 17400 x 1  last=17400  change=-9  change%=-0.05%  volume=50  low=17400  time=00:00:05\n");
}

// A derivative named without its underlying: the underlying plays for the
// derivative's companion, and only the derivative's updates are shown.
TEST_F(CliTest, ReplayOfADerivativeShowsNotItsUnderlying) {
  for (const char* format : {"text", "csv"}) {
    const RunResult r = RunZustock({"replay", "--data", ZUSTOCK_DATA_DIR, "--format", format, "--from", "12:00:00", "--to",
                                    "12:20:00", "TXO202108C17200.TF"});
    ASSERT_EQ(r.status, 0) << format << ": " << r.err;
    // Without this check, an empty output would pass the next one.
    EXPECT_NE(r.out.find("TXO202108C17200"), std::string::npos) << format;
    // "TX202108" is not part of "TXO202108C17200", since the O comes between TX and the digits. A
    // match can therefore only come from the underlying.
    EXPECT_EQ(r.out.find("TX202108"), std::string::npos) << format;
  }
}

// The session holds one key per symbol: a symbol named again (in any
// case) is shown once, where it was first named.
TEST_F(CliTest, RepeatedSymbolsAreShownOnce) {
  // Two symbols are needed to see the order of the rows. Both read the same f.csv, and their
  // source lines pick out the TX or the MTX records.
  Write("data/symbols.ini",
        "[TX202108.TF]\nexchange = 2\nsymbol_type = 8\nspread_type = 510\nheader_type = 12\nheader_size = 123\n"
        "ticks = 1:1:29:quote\nsource = futures f.csv TX 202108\nref_price = first_trade\ntrade_time = 8451345, 15000500\n"
        "[MTX202108.TF]\nexchange = 2\nsymbol_type = 8\nspread_type = 510\nheader_type = 12\nheader_size = 123\n"
        "ticks = 1:1:29:quote\nsource = futures f.csv MTX 202108\nref_price = first_trade\ntrade_time = 8451345, 15000500\n");
  Write("data/f.csv",
        "date,product,month,time,price,volume_both_sides,auction\n20210723,TX,202108,150000,17409,94,*\n"
        "20210723,MTX,202108,150001,17411,4,\n");
  const RunResult once = RunZustock({"board", "--data", Data(), "TX202108.TF", "MTX202108.TF"});
  ASSERT_EQ(once.status, 0) << once.err;
  // The repeats come after both symbols were named, once in lower case. Equal output shows that
  // they add no row and move none.
  EXPECT_EQ(RunZustock({"board", "--data", Data(), "TX202108.TF", "MTX202108.TF", "tx202108.tf", "TX202108.TF"}).out,
            once.out);
  // Two equal outputs could both be wrong, so one known cell is checked too: the third column of
  // the default board holds the last price.
  EXPECT_EQ(zutest::BoardRow(once.out, "TX202108")[2], "17409");
  const RunResult replay = RunZustock({"replay", "--data", Data(), "TX202108.TF"});
  EXPECT_EQ(RunZustock({"replay", "--data", Data(), "TX202108.TF", "TX202108.TF"}).out, replay.out);
  std::vector<std::string> many = {"board", "--data", Data()};
  // Five hundred repeats of one symbol must still give the board of a single one, so the number of
  // arguments does not count against the number of distinct symbols.
  many.insert(many.end(), 500, "TX202108.TF");
  const RunResult r = RunZustock(many);
  EXPECT_EQ(r.out, RunZustock({"board", "--data", Data(), "TX202108.TF"}).out);
}

TEST_F(CliTest, TicksAsTheKeyHoldsThem) {
  MakeData(
      "date,product,month,time,price,volume_both_sides,auction\n"
      "20210723,TX,202108,150000,17409,94,*\n"
      "20210723,TX,202108,150001,17411,4,\n"
      "20210726,TX,202108,084500,17473,10,*\n");
  const RunResult r = RunZustock({"ticks", "--data", Data(), "--last", "2", "TX202108.TF"});
  ASSERT_EQ(r.status, 0) << r.err;
  // --last cuts the list but does not renumber it: the last two of three ticks keep the numbers 2
  // and 3. The totals also include the tick left out, 47 + 2 = 49 and then 49 + 5 = 54. The
  // records carry no quotes, so bid and ask show --.
  EXPECT_EQ(r.out,
            "#      time  price  volume  total  bid  ask\n"
            "2  15:00:01  17411       2     49   --   --\n"
            "3  08:45:00  17473       5     54   --   --\n");
}

TEST_F(CliTest, PriceStepsAlongTheLadder) {
  // A step takes the size of the band it moves through, so going down from 500 gives 499, by the
  // step of the band below. At the top, 21474836.40 moves to 21474836.45, and the next step to .50
  // would pass the limit of .47, so the ladder ends there. Snap prints the ladder price on either
  // side, with -- where there is none.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // TWSE stocks step 0.05 from 10 to 50; 9.99 moves into that band.
      {{"--symbol", "9958.TW", "up", "9.99", "--steps", "3"}, "9958.TW up 9.99: 10.00 10.05 10.10\n"},
      {{"--symbol", "9958.TW", "down", "10.05", "--steps", "2"}, "9958.TW down 10.05: 10.00 9.99\n"},
      {{"--symbol", "9958.TW", "snap", "185.3"}, "9958.TW snap 185.3: 185.0 185.5\n"},
      // ETFs step 0.05 from 50 on.
      {{"--symbol", "0050.TW", "up", "199.50"}, "0050.TW up 199.50: 199.55\n"},
      // TXO: 0.5 below 50, 1 below 500, 5 below 1000.
      {{"--symbol", "TXO202108C17200.TF", "up", "49.5", "--steps", "2"}, "TXO202108C17200.TF up 49.5: 50 51\n"},
      {{"--symbol", "TXO202108C17200.TF", "down", "500"}, "TXO202108C17200.TF down 500: 499\n"},
      {{"--symbol", "TX202108.TF", "up", "17202"}, "TX202108.TF up 17202: 17203\n"},
      // The ladder ends at the lowest price above 0 and at the largest price
      // that can be given; no step goes past an end.
      {{"--symbol", "0050.TW", "down", "0.03", "--steps", "5"}, "0050.TW down 0.03: 0.02 0.01 (end of the ladder)\n"},
      {{"--symbol", "0050.TW", "down", "0.01", "--steps", "5"}, "0050.TW down 0.01: (end of the ladder)\n"},
      {{"--symbol", "0050.TW", "up", "0"}, "0050.TW up 0.00: 0.01\n"},
      {{"--symbol", "0050.TW", "snap", "0"}, "0050.TW snap 0.00: -- 0.01\n"},
      {{"--symbol", "0050.TW", "up", "21474836.40", "--steps", "3"},
       "0050.TW up 21474836.40: 21474836.45 (end of the ladder)\n"},
      {{"--symbol", "0050.TW", "snap", "21474836.47"}, "0050.TW snap 21474836.47: 21474836.45 --\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The cases leave out the command word, since it is the same for each. It has to be put in
    // front before the run.
    args.insert(args.begin(), "price");
    SCOPED_TRACE(c.out);
    const RunResult r = RunZustock(args);
    // Reaching the end of the ladder is not an error: status stays 0 even when fewer prices than
    // --steps asked for are printed.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace

namespace {

// Adds nothing to ToolTest but a name of its own for these tests, which write symbols.ini directly
// into Folder() rather than into data/.
class SymbolsFileTest : public zutest::ToolTest {};

// A symbols file that cannot stand gives one line naming its line.
TEST_F(SymbolsFileTest, MalformedSymbolsFile) {
  const std::string good =
      "[TX202108.TF]\nsymbol_type = 8\nheader_type = 12\nheader_size = 123\nticks = 1:1:29:quote\n"
      "source = futures f.csv TX 202108\nref_price = first_trade\n";
  const struct {
    std::string ini;
    std::string error;  // after "<folder>/symbols.ini"
  } cases[] = {
      {"name = x\n", ":1: expected [symbol] or key = value"},
      {"[]\n", ":1: bad symbol id"},
      {"[ABCDEFGHIJKLMNOPQRSTU]\n", ":1: bad symbol id"},
      {good + "decimals = 9\n", ":8: bad value for decimals"},
      {good + "colour = red\n", ":8: bad value for colour"},
      {good + "trade_time = 8451375\n", ":8: bad value for trade_time"},
      {good + "ticks = 1:99:29\n", ":8: bad value for ticks"},
      {good + "source = futures ../f.csv TX 202108\n", ":8: bad value for source"},
      {good + "source = futures /etc/f.csv TX 202108\n", ":8: bad value for source"},
      {good + "source = trades f.csv TX 202108\n", ":8: bad value for source"},
      {good + "ref_price = cheap\n", ":8: bad value for ref_price"},
      {"[TX202108.TF]\nheader_type = 12\nheader_size = 123\n", ":1: section has no symbol_type"},
      {"[TX202108.TF]\nsymbol_type = 8\nheader_type = 12\nheader_size = 123\nticks = 1:1:29:quote\n",
       ":1: section has no source"},
      {good + "source = futures f.csv TX 202112\n", ":1: no records of 'TX 202112' in f.csv"},
      {good + good, ":8: TX202108.TF given twice"},
      {good + "ref_price = 17409.5\n", ":1: TX202108.TF: ref_price 17409.5 has more decimals than the symbol"},
      {good + "spread_type = 77\n", ":8: bad value for spread_type (no ladder 77 in the tick-size table)"},
      {good + "expiry_date = 20211399\n", ":8: bad value for expiry_date (no such date)"},
      {good + "expiry_date = 20210229\n", ":8: bad value for expiry_date (no such date)"},
      {good + "expiry_date = 19000723\n",
       ":8: TX202108.TF: expiry_date 19000723 lies before the trading day 20210723"},
      {good + "expiry_date = 21210818\n",
       ":8: TX202108.TF: expiry_date 21210818 lies more than 30 years after the trading day 20210723"},
      {good + "ext_attr = 3: V1=\"202108\" V2=\"20210818\" V3=\"abc\" V4=\"C\"\n",
       ":8: bad value for ext_attr (strike V3 'abc' is not a number above 0)"},
      {good + "ext_attr = 3: V3='-5'\n", ":8: bad value for ext_attr (strike V3 '-5' is not a number above 0)"},
      {good + "ext_attr = 3: V3=\"17200\" V4=\"X\"\n", ":8: bad value for ext_attr (side V4 'X' is neither C nor P)"},
      {good + "ext_attr = 3: V2=\"20211399\"\n", ":8: bad value for ext_attr (expiry date V2 '20211399' is no date)"},
      {"", ": no symbols"},
  };
  // The records are valid and stay the same for all cases, so any error comes from symbols.ini.
  // Their date also sets the trading day 20210723 that the expiry cases are compared with.
  Write("f.csv", "date,product,month,time,price,volume_both_sides,auction\n20210723,TX,202108,150000,17409,94,*\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    Write("symbols.ini", c.ini);
    const RunResult r = RunZustock({"board", "--data", Folder()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zustock: " + Folder() + "/symbols.ini" + c.error + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// A reference document the engines cannot read is refused by its file
// name, as is an info folder that is a file.
TEST_F(SymbolsFileTest, DamagedInfoDocument) {
  // The symbols and records are sound, so loading gets as far as the info folder and an error can
  // be put down to the document there.
  Write("symbols.ini",
        "[TX202108.TF]\nsymbol_type = 8\nheader_type = 12\nheader_size = 123\nticks = 1:1:29:quote\n"
        "source = futures f.csv TX 202108\nref_price = first_trade\n");
  Write("f.csv", "date,product,month,time,price,volume_both_sides,auction\n20210723,TX,202108,150000,17409,94,*\n");
  const std::string rate = "<?xml version=\"1.0\"?>\n<Data InfoType=\"14\">\n  <Rate V1=\"0.8\"/>\n</Data>\n";
  // The two Futures rows carry different attributes: the first holds V4 to V8, the second V11 and
  // V12. That is how a case can drop V12 and expect the error at row 2.
  const std::string margin =
      "<Data InfoType=\"12\"><Futures V1=\"TX\" V2=\"n\" V3=\"200\" V4=\"1\" V5=\"2\" V6=\"3\" V7=\"TWD\" "
      "V8=\"4\"/><Futures V1=\"P\" V3=\"50\" V11=\"S\" V12=\"7.5\"/></Data>";
  // Replaces the first occurrence in its own copy of the text, so the base documents stay whole
  // for the next case. The searched text must occur: otherwise find gives npos and replace throws
  // std::out_of_range.
  auto with = [](std::string text, const std::string& what, const std::string& by) {
    return text.replace(text.find(what), what.size(), by);
  };
  // The first two cases load the unchanged documents, so a later failure is due to the edit alone.
  // The cut at find("V1=") + 5 keeps V1="0 and ends inside the quoted value. The <Result> case
  // changes both tags, so the document stays well formed and only the root name is wrong. The
  // value 99999999999 is a whole number but above 2147483647, the largest 32-bit int.
  const struct {
    std::string file, text;
    std::string error;  // after "<folder>/info/<file>: "; empty: loads
  } cases[] = {
      {"14-rate.xml", rate, ""},
      {"12-margin.xml", margin, ""},
      {"14-rate.xml", rate.substr(0, rate.find("V1=") + 5), "not a well-formed document (Error parsing element attribute"},
      {"14-rate.xml", with(rate, "</Data>", ""), "not a well-formed document (Start-end tags mismatch"},
      {"14-rate.xml", "rate 0.8\n", "not a well-formed document (No document element found"},
      {"14-rate.xml", "", "not a well-formed document (No document element found"},
      {"14-rate.xml", with(with(rate, "<Data", "<Result"), "</Data>", "</Result>"), "the root element is <Result>, not <Data>"},
      {"14-rate.xml", with(rate, "InfoType=\"14\"", "InfoType=\"15\""), "InfoType \"15\" where the file name says 14"},
      {"14-rate.xml", with(rate, " InfoType=\"14\"", ""), "<Data> has no InfoType"},
      {"14-rate.xml", "<Data InfoType=\"14\"/>", "<Data> holds no rows"},
      {"14-rate.xml", with(rate, "0.8", "NaN"), "row 1 <Rate> V1 \"NaN\" is not a number from -100 to 100"},
      {"14-rate.xml", with(rate, "0.8", "inf"), "row 1 <Rate> V1 \"inf\" is not a number from -100 to 100"},
      {"14-rate.xml", with(rate, "0.8", ""), "row 1 <Rate> V1 \"\" is not a number from -100 to 100"},
      {"14-rate.xml", with(rate, "0.8", "0.8%"), "row 1 <Rate> V1 \"0.8%\" is not a number from -100 to 100"},
      {"14-rate.xml", with(rate, " V1=\"0.8\"", ""), "row 1 <Rate> V1 is missing"},
      {"12-margin.xml", with(margin, "V6=\"3\"", "V6=\"99999999999999999999\""),
       "row 1 <Futures> V6 \"99999999999999999999\" is not a whole number from 0 to 2147483647"},
      {"12-margin.xml", with(margin, "V6=\"3\"", "V6=\"1e308\""),
       "row 1 <Futures> V6 \"1e308\" is not a whole number from 0 to 2147483647"},
      {"12-margin.xml", with(margin, "V6=\"3\"", "V6=\"NaN\""),
       "row 1 <Futures> V6 \"NaN\" is not a whole number from 0 to 2147483647"},
      {"12-margin.xml", with(margin, "V3=\"200\"", "V3=\"99999999999\""),
       "row 1 <Futures> V3 \"99999999999\" is not a whole number from 0 to 2147483647"},
      {"12-margin.xml", with(margin, " V12=\"7.5\"", ""), "row 2 <Futures> V12 is missing"},
      {"15-dividends.xml", "<Data InfoType=\"15\"><Dividend V1=\"TXO\" V2=\"202108\" V3=\"20210818\" V4=\"nan\"/></Data>",
       "row 1 <Dividend> V4 \"nan\" is not a number from 0 to 1000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.text);
    // The cases use different file names, so a damaged document left from the case before would
    // still lie in the folder and be read with the new one.
    std::filesystem::remove_all(Folder() + "/info");
    Write("info/" + c.file, c.text);
    const RunResult r = RunZustock({"board", "--data", Folder()});
    if (c.error.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 2);
    // Only the start of the message is compared, because the parser adds its own details after the
    // texts given in the table.
    EXPECT_EQ(r.err.rfind("zustock: " + Folder() + "/info/" + c.file + ": " + c.error, 0), 0u) << r.err;
    // The comparison of the start cannot see what follows, so the newlines are counted to hold the
    // rule of one line per error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The folder has to go first, since a regular file named info cannot be written while a folder
  // has that name.
  std::filesystem::remove_all(Folder() + "/info");
  Write("info", "not a folder");
  const RunResult r = RunZustock({"board", "--data", Folder()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zustock: " + Folder() + "/info: not a folder of info documents\n");
}

TEST_F(SymbolsFileTest, PacedReplayPrintsTheSame) {
  Write("symbols.ini",
        "[TX202108.TF]\nsymbol_type = 8\nheader_type = 12\nheader_size = 123\nticks = 1:1:29:quote\n"
        "source = futures f.csv TX 202108\nref_price = first_trade\ntrade_time = 8451345, 15000500\n");
  Write("f.csv",
        "date,product,month,time,price,volume_both_sides,auction\n20210723,TX,202108,150000,17409,94,*\n"
        "20210723,TX,202108,150002,17410,2,\n");
  const RunResult fast = RunZustock({"replay", "--data", Folder(), "TX202108.TF"});
  // The recorded gap is 2 s, so at speed 1000 the wait is about 2 ms and the test stays quick.
  const RunResult paced = RunZustock({"replay", "--data", Folder(), "--speed", "1000", "TX202108.TF"});
  ASSERT_EQ(fast.status, 0) << fast.err;
  EXPECT_EQ(paced.out, fast.out);
  // Guards against two outputs that are equal but lack the later trade, the one that comes after
  // the wait. Its 2 on both sides print as x 1.
  EXPECT_NE(fast.out.find("15:00:02  TX202108.TF  trade 17410 x 1"), std::string::npos) << fast.out;
}

}  // namespace

namespace {

using zutest::RunResult;
using zutest::RunZustock;

// Has no data set of its own: tests that need special symbols write them into Folder(), and the
// others run commands without --data.
class ConventionsTest : public zutest::ToolTest {};

// The command line as other programs' is: each form on the left prints
// what the plain form on the right prints.
TEST_F(ConventionsTest, EquivalentForms) {
  // The plain column always spells out the full symbol, the seconds and the separate option value,
  // so each row shows which short form is being tried.
  const struct {
    std::vector<std::string> form, plain;
  } cases[] = {
      {{"board", "--at=10:00:00", "TX202108.TF"}, {"board", "--at", "10:00:00", "TX202108.TF"}},
      {{"board", "--at", "10:00", "TX202108.TF"}, {"board", "--at", "10:00:00", "TX202108.TF"}},
      {{"board", "TX202108.TF", "--at", "10:00"}, {"board", "--at", "10:00:00", "TX202108.TF"}},
      {{"board", "--at", "10:00", "--", "TX202108.TF"}, {"board", "--at", "10:00:00", "TX202108.TF"}},
      // Without the market suffix where one symbol carries the rest.
      {{"board", "--at", "10:00", "tx202108", "0050"}, {"board", "--at", "10:00:00", "TX202108.TF", "0050.TW"}},
      {{"ticks", "--last=3", "TXO202108C17200"}, {"ticks", "--last", "3", "TXO202108C17200.TF"}},
      {{"bars", "--freq=60", "TX202108"}, {"bars", "--freq", "60", "TX202108.TF"}},
      {{"price", "--symbol=0050", "up", "199.50"}, {"price", "--symbol", "0050.TW", "up", "199.50"}},
      {{"margin", "TX202108", "sell:TXO202108C17200:2"}, {"margin", "TX202108.TF", "sell:TXO202108C17200.TF:2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form[0] + " " + c.form[1]);
    const RunResult plain = RunZustock(c.plain);
    // The plain form has to succeed first. Otherwise two commands failing in the same way would
    // print the same nothing and pass as equal.
    ASSERT_EQ(plain.status, 0) << plain.err;
    const RunResult form = RunZustock(c.form);
    EXPECT_EQ(form.status, 0);
    EXPECT_EQ(form.err, "");
    EXPECT_EQ(form.out, plain.out);
  }
}

// The program's version is the library's.
TEST_F(ConventionsTest, Version) {
  const RunResult r = RunZustock({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("zustock ") + ZUSTOCK_VERSION_STRING + "\n");
  // Compares the version string of the header this test was compiled with to the one the library
  // call returns, so a header and library that do not belong together are noticed.
  EXPECT_EQ(std::string(zuStockVersion()), ZUSTOCK_VERSION_STRING);
}

// One rule for a symbol without trades: its tables hold the title line
// only, with status 0; a chart of nothing is an error.
TEST_F(ConventionsTest, SymbolWithoutTrades) {
  for (const char* command : {"ticks", "bars"}) {
    SCOPED_TRACE(command);
    const RunResult r = RunZustock({command, "0050.TW"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Exactly one newline means the title line and no rows. An empty output would fail too.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
  const RunResult chart = RunZustock({"chart", "0050.TW"});
  EXPECT_EQ(chart.status, 2);
  EXPECT_EQ(chart.err, "zustock: 0050.TW: no trades to chart\n");
}

// An id without its suffix that two symbols carry names neither.
TEST_F(ConventionsTest, AmbiguousSymbolWithoutSuffix) {
  // The body is kept apart from its header line, so two symbols can share everything, records
  // included, and differ only in their suffix.
  const std::string section =
      "exchange = 2\nsymbol_type = 8\nspread_type = 510\nheader_type = 12\nheader_size = 123\n"
      "ticks = 1:1:29:quote\nsource = futures f.csv TX 202108\nref_price = first_trade\n";
  Write("symbols.ini", "[TX202108.TF]\n" + section + "[TX202108.XX]\n" + section);
  Write("f.csv", "date,product,month,time,price,volume_both_sides,auction\n20210723,TX,202108,150000,17409,94,*\n");
  const RunResult r = RunZustock({"board", "--data", Folder(), "TX202108"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zustock: ambiguous symbol TX202108 (TX202108.TF, TX202108.XX)\n");
  // The full id still finds its symbol, so it is only the short form that is refused.
  EXPECT_EQ(RunZustock({"board", "--data", Folder(), "TX202108.XX"}).status, 0);
}

// A failed write of the results is an error: one line, status 2.
TEST_F(ConventionsTest, FailedWriteOfTheOutput) {
  // On Linux, /dev/full opens normally and fails each write with "No space left on device". A
  // buffered stream may meet that failure only when it is flushed.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  const char* argv[] = {"zustock", "board"};
  // The status is taken before full is closed, so RunOnStreams itself must push the output out and
  // notice the failure. Leaving it to the later fclose would be too late.
  const int status = zustock::tool::RunOnStreams(2, argv, full, err);
  std::fclose(full);
  // The error text was written to the temporary file, so the position must go back to the start
  // before it can be read.
  std::rewind(err);
  char line[256] = {};
  // Reads at most 255 bytes of the 256. The count n then sets the length of the compared string,
  // so a second error line would show up as a difference.
  const size_t n = std::fread(line, 1, sizeof line - 1, err);
  std::fclose(err);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(std::string(line, n), "zustock: cannot write the output: No space left on device\n");
}

// A paced replay waits the recorded gaps over the speed, but not the hours
// when the symbol does not trade (05:00 to 08:45 here).
TEST_F(ConventionsTest, PacedReplaySkipsClosedHours) {
  Write("symbols.ini",
        "[TX202108.TF]\nsymbol_type = 8\nheader_type = 12\nheader_size = 123\nticks = 1:1:29:quote\n"
        "source = futures f.csv TX 202108\nref_price = first_trade\ntrade_time = 8451345, 15000500\n");
  Write("f.csv",
        "date,product,month,time,price,volume_both_sides,auction\n20210723,TX,202108,150000,17409,94,*\n"
        "20210723,TX,202108,150010,17410,2,\n20210724,TX,202108,045959,17411,2,\n"
        "20210726,TX,202108,084500,17412,2,\n20210726,TX,202108,084502,17413,2,\n");
  std::vector<double> waits;
  std::string out;
  // The third function stands in for the sleep: it notes the seconds asked for and returns at
  // once, so a replay of many hours finishes immediately. Output and errors both go into one
  // string, which the assertion below prints on failure.
  const zustock::tool::Output output{[&](const std::string& s) { out += s; }, [&](const std::string& s) { out += s; },
                                     [&](double seconds) { waits.push_back(seconds); }};
  // argv keeps only a pointer into this string, so it must live until RunProgram has returned.
  const std::string data = Folder();
  const char* argv[] = {"zustock", "replay", "--data", data.c_str(), "--speed", "10", "TX202108"};
  // The 7 is the number of words in argv and must change with them.
  ASSERT_EQ(zustock::tool::RunProgram(7, argv, output), 0) << out;
  // 10 s, 13:59:49, then 1 s to the close at 05:00 and none to 08:45, 2 s.
  const std::vector<double> expected = {1.0, 5038.9, 0.1, 0.2};
  // Five trades give four waits, with none before the first. From 15:00:10 to 04:59:59 is 50389 s,
  // which at speed 10 gives 5038.9. The sizes must agree before the loop, which indexes both
  // vectors by the length of one.
  ASSERT_EQ(waits.size(), expected.size());
  // The waits come from floating-point division, so they are compared within a tiny tolerance
  // rather than for exact equality.
  for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 1e-9) << i;
}

}  // namespace
