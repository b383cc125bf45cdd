// Data files as a user's machine may hand them over: damaged or cut-short
// gzip, data after it, special files in place of a file. Each is one error
// line naming the file, exit status 2, and no board at all.
#include <sys/stat.h>
#include <unistd.h>

#include "DataFile.h"
#include "HangGuard.h"
#include "ToolFixture.h"

namespace {

using zutest::RunResult;
using zutest::RunZustock;

// Four trades with halved volumes of 47, 2, 5 and 3, 57 in all. The last one is also the low, so
// losing the final line would change last, volume and low together.
const char kFutures[] =
    "date,product,month,time,price,volume_both_sides,auction\n"
    "20210723,TX,202108,150000,17409,94,*\n"
    "20210723,TX,202108,150001,17411,4,\n"
    "20210726,TX,202108,084500,17473,10,*\n"
    "20210726,TX,202108,134459,17380,6,\n";

// gzip of `text`, flushed to a byte boundary after its first `flushAt`
// bytes; `flushEnd` is where the compressed data of those bytes ends.
std::string Gzip(const std::string& text, size_t flushAt, size_t* flushEnd = nullptr) {
  // Zeroing the struct leaves the allocator fields null, which tells zlib to use its own; they
  // must be set before deflateInit2.
  z_stream z{};
  // Adding 16 to the window bits asks for a gzip header and trailer in place of the zlib ones.
  deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // compressBound does not allow for the gzip wrapper or the extra flush, hence the 64 bytes on
  // top. Each deflate call can then finish in one go, without a loop.
  std::string out(compressBound(uLong(text.size())) + 64, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  // flushAt must not exceed the text's size, or the subtraction for the second part would wrap
  // around.
  z.avail_in = uInt(flushAt);
  deflate(&z, Z_FULL_FLUSH);
  if (flushEnd) *flushEnd = z.total_out;
  // deflate has moved next_in past the first part itself, so only the count of the remaining bytes
  // is set.
  z.avail_in = uInt(text.size() - flushAt);
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

class DamagedFileTest : public zutest::ToolTest {
 protected:
  // The base class goes first, because WriteSymbols needs its folder.
  void SetUp() override {
    ToolTest::SetUp();
    WriteSymbols();
  }
  void WriteSymbols() {
    // A test may have put a FIFO at this path, and opening that for writing would wait for a
    // reader, so whatever is there is removed first.
    std::filesystem::remove_all(Folder() + "/symbols.ini");
    Write("symbols.ini",
          "[TX202108.TF]\nsymbol_type = 8\nspread_type = 510\nheader_type = 12\nheader_size = 123\n"
          "ticks = 1:1:29:quote\nsource = futures f.csv.gz TX 202108\nref_price = first_trade\n"
          "trade_time = 8451345, 15000500\n");
  }
  std::string File() const { return Folder() + "/f.csv.gz"; }
  void WriteBytes(const std::string& bytes) {
    // Removing first keeps the write from following a link or opening a FIFO left at this path.
    // The temporary stream closes at the end of its statement, so the bytes are on file before the
    // program runs.
    std::filesystem::remove_all(File());
    std::ofstream(File(), std::ios::binary) << bytes;
  }
  RunResult Board() { return RunZustock({"board", "--data", Folder(), "--fields", "id,last,volume,low", "TX202108.TF"}); }
};

TEST_F(DamagedFileTest, WholeGzipReadsAsThePlainText) {
  // Plain text under a .gz name: the content decides how the file is read, not its ending.
  WriteBytes(kFutures);
  const RunResult plain = Board();
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(zutest::BoardRow(plain.out, "TX202108"), (std::vector<std::string>{"TX202108", "17380", "57", "17380"}));
  const std::string text = kFutures;
  // The title line takes 56 bytes, so a flush after 60 falls inside the first trade's line and
  // must not break it.
  WriteBytes(Gzip(text, 60));
  EXPECT_EQ(Board().out, plain.out);
  // Members one after another are one gzip file.
  const size_t half = text.find("20210726");
  WriteBytes(Gzip(text.substr(0, half), 10) + Gzip(text.substr(half), 10));
  EXPECT_EQ(Board().out, plain.out);
}

TEST_F(DamagedFileTest, DamagedOrCutShortGzipIsAnError) {
  const std::string text = kFutures;
  size_t lineEnd = 0;  // the compressed data of the first two lines ends here
  // The flush comes right before the second trade, so the data up to lineEnd decodes to complete
  // lines. A cut there is visible only from the missing end of the stream.
  const std::string whole = Gzip(text, text.find("20210723,TX,202108,150001"), &lineEnd);
  // Flips the lowest bit of one byte in a copy; a negative position counts from the end. A gzip
  // file ends in four bytes of CRC and four of length, so -8 hits the CRC and -1 the length, while
  // 2 is the method byte of the header.
  auto flipped = [&](long at) {
    std::string bytes = whole;
    bytes[size_t(at < 0 ? long(bytes.size()) + at : at)] ^= 0x01;
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
    std::string error;  // after "<file>: "
  } cases[] = {
      {"CRC", flipped(-8), "damaged compressed data (incorrect data check)"},
      {"length", flipped(-1), "damaged compressed data (incorrect length check)"},
      {"header", flipped(2), "damaged compressed data (unknown compression method)"},
      {"trailer removed", whole.substr(0, whole.size() - 8), "compressed data cut short"},
      {"cut in the trailer", whole.substr(0, whole.size() - 3), "compressed data cut short"},
      {"cut at a line's end", whole.substr(0, lineEnd), "compressed data cut short"},
      {"header only", whole.substr(0, 10), "compressed data cut short"},
      {"data after the end", whole + "20210726,TX,202108,134500,1,2,\n", "data after the end of the compressed data"},
      {"zeros after the end", whole + std::string(512, '\0'), "data after the end of the compressed data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(c.bytes);
    const RunResult r = Board();
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zustock: " + File() + ": " + c.error + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// A FIFO would be waited on and a device read without end; neither is
// opened for reading beyond a look at what it is.
TEST_F(DamagedFileTest, SpecialFilesAreRefusedWithoutWaiting) {
  const struct {
    const char* what;
    std::string path;
    void (*make)(const std::string& path);
    std::string error;  // after "zustock: <path>"
  } cases[] = {
      {"folder", File(), [](const std::string& p) { std::filesystem::create_directory(p); }, ": not a regular file"},
      {"FIFO", File(), [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, ": not a regular file"},
      {"link to /dev/zero", File(), [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       ": not a regular file"},
      {"sparse file beyond the bound", File(),
       [](const std::string& p) {
         std::ofstream(p) << "";
         std::filesystem::resize_file(p, zustock::dataset::kMaxDataFileBytes + 1);
       },
       ": larger than 256 MiB"},
      {"FIFO for the symbols file", Folder() + "/symbols.ini", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
       ": not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(kFutures);
    std::filesystem::remove_all(c.path);
    c.make(c.path);
    RunResult r;
    EXPECT_TRUE(zutest::ReturnsWithoutBlocking([&] { r = Board(); })) << "the board waited on the file";
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zustock: " + c.path + c.error + "\n");
    EXPECT_EQ(r.out, "");
    std::filesystem::remove_all(c.path);
    WriteSymbols();
  }
}

TEST(DataFileText, TextBeyondTheBoundIsRefused) {
  const std::string text(4096, 'x');
  std::string out, error;
  EXPECT_TRUE(zustock::dataset::DecodeFileText(Gzip(text, 0), "t.gz", 4096, out, error)) << error;
  EXPECT_EQ(out, text);
  EXPECT_FALSE(zustock::dataset::DecodeFileText(Gzip(text + "y", 0), "t.gz", 4096, out, error));
  EXPECT_EQ(error, "t.gz: more than 4096 bytes of text");
  EXPECT_EQ(out, "");
}

// The size a file states at its end is the last member's: a text of many
// members, or one larger than the first guess, still reads whole, and the
// bound holds to the byte however the members split the text.
TEST(DataFileText, MembersReadWholeWhateverTheStatedSize) {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "20210726,TX,202108," + std::to_string(84500 + i % 5000) + ",17380,6,\n";
  const std::string last = "20210726,TX,202108,134500,17380,2,\n";
  const size_t bound = text.size() + last.size();
  const struct {
    const char* what;
    std::string bytes;
    size_t limit;
    bool ok;
  } cases[] = {
      {"one member", Gzip(text + last, 0), bound, true},
      {"a short last member", Gzip(text, 1000) + Gzip(last, 0), bound, true},
      {"an empty last member", Gzip(text + last, 0) + Gzip("", 0), bound, true},
      {"one member, a byte over", Gzip(text + last, 0), bound - 1, false},
      {"a short last member, a byte over", Gzip(text, 1000) + Gzip(last, 0), bound - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out, error;
    EXPECT_EQ(zustock::dataset::DecodeFileText(c.bytes, "t.gz", c.limit, out, error), c.ok) << error;
    EXPECT_EQ(out, c.ok ? text + last : "");
    if (!c.ok) {
      EXPECT_EQ(error, "t.gz: more than " + std::to_string(c.limit) + " bytes of text");
    }
  }
}

}  // namespace
