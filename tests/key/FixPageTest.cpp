// Fixed pages: partial refreshes by row lists, reads of rows, descriptors,
// registration again after removal, and a property test of row refreshes.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "LiveData.h"

using namespace zutest;

namespace {

constexpr int kRows = 12;
constexpr int kRowSize = 4;
constexpr int kPageBytes = kRows * kRowSize;

// Row r of a page version holds the bytes version*100 + r, four times, so a
// row copied from the wrong place or the wrong version shows.
std::vector<uint8_t> PageVersion(int version) {
  std::vector<uint8_t> page(kPageBytes);
  for (int r = 0; r < kRows; ++r)
    for (int i = 0; i < kRowSize; ++i) page[size_t(r * kRowSize + i)] = uint8_t(version * 100 + r);
  return page;
}

class FixPageTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    BaseAttr a = MakeAttr("2330.TW");
    a.m_nFixPageCount = 1;
    a.m_aFixPageAttr[0] = {77, kRows, kRowSize};
    market().AddSymbol(a);
    SetPage(PageVersion(1));
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    ASSERT_EQ(key.AddFixPage(0, 1), 0);
  }
  void SetPage(const std::vector<uint8_t>& page) { market().SetFixPage("2330.TW", 0, page.data(), int(page.size())); }
  // The page the host reads, through ReadFixPageField.
  std::vector<uint8_t> HostPage() {
    unsigned char* p = nullptr;
    const int n = key.ReadFixPageField(0, 0, kRows, &p);
    EXPECT_EQ(n, kPageBytes);
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
  }

  CStockKey key;
};

TEST_F(FixPageTest, PartialRefreshLaysTheReceivedRowsOverThePage) {
  const std::vector<uint8_t> v1 = PageVersion(1), v2 = PageVersion(2);
  const struct {
    const char* rows;
    std::vector<int> changed;  // rows that take version 2; none = refused, page as it was
  } cases[] = {
      {"3;2", {3, 4}},
      {"3;2,10", {3, 4, 10}},
      {"11", {11}},
      {"0;12", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"5;0", {5}},            // a zero count is one row
      {"11;2", {}},            // a row beyond the page
      {"12", {}},
      {"-1;2", {}},
      {"2;-1", {}},
      {",,", {}},              // no pair at all
      // 4294967296 is not row 0, and row size x start must not wrap in 32
      // bits (4 x 1073741824 = 2^32).
      {"4294967296;1", {}},
      {"1073741824;1", {}},
      {"1;1073741824", {}},
      // Pairs that each fit but together name more rows than one page:
      // their source would lie past the received rows.
      {"0;12,0;1", {}},
      {"0;6,0;6,0;1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    SetPage(v1);
    key.UpdateFixPage(0, "");
    ASSERT_EQ(HostPage(), v1);
    SetPage(v2);
    const int r = key.UpdateFixPage(0, c.rows);
    std::vector<uint8_t> want = v1;
    for (int row : c.changed) std::memcpy(&want[size_t(row * kRowSize)], &v2[size_t(row * kRowSize)], kRowSize);
    EXPECT_EQ(HostPage(), want);
    EXPECT_EQ(r, c.changed.empty() ? -1 : 0);
    if (!c.changed.empty()) {
      EXPECT_EQ(key.IsFixPageUpdated(0), 1);
    }
  }
}

TEST_F(FixPageTest, RefreshesOfIdenticalBytesAreNoChange) {
  EXPECT_EQ(key.UpdateFixPage(0, ""), -1);
  EXPECT_EQ(key.IsFixPageUpdated(0), 0);
  EXPECT_EQ(key.UpdateFixPage(0, "3;2"), -1);
  EXPECT_EQ(key.IsFixPageUpdated(0), 0);
  market().FailCall("VQGetSymbolFixPage");
  SetPage(PageVersion(2));
  EXPECT_EQ(key.UpdateFixPage(0, "3;2"), -1);
  EXPECT_EQ(HostPage(), PageVersion(1));
}

TEST_F(FixPageTest, ThePageNotificationCarriesTheRowList) {
  SetPage(PageVersion(2));
  EXPECT_EQ(key.OnVQSDataNotify(24, AsLParam(vq::notify::FixPage("2330.TW", 0, "3;2,10"))), 1);
  std::vector<uint8_t> want = PageVersion(1);
  const std::vector<uint8_t> v2 = PageVersion(2);
  for (int row : {3, 4, 10}) std::memcpy(&want[size_t(row * kRowSize)], &v2[size_t(row * kRowSize)], kRowSize);
  EXPECT_EQ(HostPage(), want);
  EXPECT_EQ(key.OnVQSDataNotify(24, AsLParam(vq::notify::FixPage("2330.TW", 0, "13;1"))), 0);
  EXPECT_EQ(HostPage(), want);
}

TEST_F(FixPageTest, ReadsOfRows) {
  unsigned char* base = nullptr;
  ASSERT_EQ(key.ReadFixPageField(0, 0, kRows, &base), kPageBytes);
  const struct {
    int page, start, count;
    int want;  // bytes; 0 = refused
  } cases[] = {
      {0, 0, kRows, kPageBytes}, {0, 3, 2, 8}, {0, 11, 1, 4}, {0, 11, 2, 0}, {0, -1, 1, 0},
      {0, 0, 0, 0},              {1, 0, 1, 0}, {-1, 0, 1, 0}, {0, 2147483647, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " " << c.start << " " << c.count);
    unsigned char* p = nullptr;
    EXPECT_EQ(key.ReadFixPageField(c.page, c.start, c.count, &p), c.want);
    EXPECT_EQ(p, c.want ? base + c.start * kRowSize : nullptr);
  }
  EXPECT_EQ(key.ReadFixPageField(0, 0, 1, nullptr), 0);
}

TEST_F(FixPageTest, DescriptorsAndTheirCount) {
  FixPageAttr attr{};
  EXPECT_EQ(key.GetFixPageAttr(0, &attr), 1);
  EXPECT_EQ(attr.m_nPageID, 77);
  EXPECT_EQ(attr.m_nRows, kRows);
  EXPECT_EQ(attr.m_nRowSize, kRowSize);
  EXPECT_EQ(key.GetFixPageAttr(1, &attr), 0);
  EXPECT_EQ(key.GetFixPageAttrCount(), 1);
  for (int bad : {3, -1}) {
    key.m_baseAttr.m_nFixPageCount = int16_t(bad);
    EXPECT_EQ(key.GetFixPageAttrCount(), 0);
    EXPECT_EQ(int(key.m_baseAttr.m_nFixPageCount), 0);  // a packed member binds to no reference
  }
}

// The buffer a page keeps after RemoveFixPage must not make a second
// registration fail; the page missed the changes made meanwhile.
TEST_F(FixPageTest, RegisteringAgainAfterRemovalReadsThePageAgain) {
  const uint8_t* buffer = key.m_keyGuide.m_aFixPage[0].m_pData;
  ASSERT_EQ(key.RemoveFixPage(0), 1);
  SetPage(PageVersion(3));
  EXPECT_EQ(key.AddFixPage(0, 1), 0);
  EXPECT_EQ(key.m_keyGuide.m_aFixPage[0].m_bAdded, 1);
  EXPECT_EQ(key.m_keyGuide.m_aFixPage[0].m_pData, buffer);
  EXPECT_EQ(HostPage(), PageVersion(3));
  EXPECT_EQ(Calls("VQSymbolAddFixPage"), 2);
}

// A first read the engine refuses still registers the page with its
// buffer: the result is the page, the page reads as zero until a refresh.
TEST_F(FixPageTest, RefusedFirstReadStillGivesThePage) {
  CStockKey other;
  ASSERT_EQ(other.Setup("2330.TW"), 1);
  market().FailCall("VQGetSymbolFixPage");
  EXPECT_EQ(other.AddFixPage(0, 1), 0);
  market().FailCall("VQGetSymbolFixPage", false);
  EXPECT_EQ(other.m_keyGuide.m_aFixPage[0].m_bAdded, 1);
  unsigned char* p = nullptr;
  ASSERT_EQ(other.ReadFixPageField(0, 0, kRows, &p), kPageBytes);
  EXPECT_EQ(std::vector<uint8_t>(p, p + kPageBytes), std::vector<uint8_t>(kPageBytes, 0));
  EXPECT_EQ(other.UpdateFixPage(0, ""), 0);
  EXPECT_EQ(HostPage(), PageVersion(1));
  ASSERT_EQ(other.ReadFixPageField(0, 0, kRows, &p), kPageBytes);
  EXPECT_EQ(std::vector<uint8_t>(p, p + kPageBytes), PageVersion(1));
}

// Property: a page refreshed by random row lists always equals the page it
// held with the asked rows taken from the engine, when every pair fits the
// page and the pairs name at most one page of rows; otherwise it is left as
// it was. Run under AddressSanitizer, no read or write leaves the buffer.
TEST_F(FixPageTest, RandomRowListsKeepThePageEqualToTheEngines) {
  std::mt19937 rng(20210817);
  std::vector<uint8_t> held = PageVersion(1);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> engine(kPageBytes);
    for (auto& b : engine) b = uint8_t(rng());
    SetPage(engine);
    const int pairs = int(rng() % 4) + 1;
    std::string text;
    bool fits = true;
    long long rowsNamed = 0;
    std::vector<std::pair<long long, long long>> asked;
    for (int k = 0; k < pairs; ++k) {
      static const long long kOdd[] = {-1, 0, 12, 13, 1073741824, 2147483647, 4294967296LL};
      const long long start = rng() % 8 == 0 ? kOdd[rng() % 7] : static_cast<long long>(rng() % kRows);
      const long long count = rng() % 8 == 0 ? kOdd[rng() % 7] : static_cast<long long>(rng() % 5);
      text += (k ? "," : "") + std::to_string(start) + ";" + std::to_string(count);
      const long long n = count == 0 ? 1 : count;
      fits = fits && start >= 0 && n >= 1 && start + n <= kRows && start <= 2147483647 && n <= 2147483647;
      rowsNamed += n;
      asked.emplace_back(start, n);
    }
    fits = fits && rowsNamed <= kRows;
    SCOPED_TRACE(text);
    std::vector<uint8_t> want = held;
    if (fits)
      for (auto [start, n] : asked)
        std::memcpy(&want[size_t(start * kRowSize)], &engine[size_t(start * kRowSize)], size_t(n * kRowSize));
    const int r = key.UpdateFixPage(0, text.c_str());
    ASSERT_EQ(HostPage(), want);
    ASSERT_EQ(r == 0, fits && want != held);
    held = want;
  }
}

}  // namespace
