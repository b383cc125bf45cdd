// Writers of the past-day blobs, by the layouts of DayBlobs.h.
#include "wire/DayBlobs.h"

namespace zustock::detail {
namespace {

// Copies bytewise because packed offsets such as 38 or 70 are not aligned for their types. The
// type of v sets how many bytes are written, hence the casts at the calls; the caller keeps at +
// sizeof v within out.
template <class T>
void Put(std::vector<uint8_t>& out, size_t at, T v) {
  std::memcpy(out.data() + at, &v, sizeof v);
}

}  // namespace

DayBlobWriter::DayBlobWriter(double refPrice, double header46, double header54, size_t count, bool withDates)
    : dated_(withDates) {
  const size_t size = withDates ? 48 : 44;
  // Zero fill leaves the unwritten header bytes and the closing byte 0. Two dated bars take 78 +
  // 96 + 1 = 175 bytes.
  out_.assign(kDayBlobHeaderSize + size * count + 1, 0);
  Put(out_, 0, uint32_t(kDayBlobHeaderSize));
  Put(out_, 38, refPrice);
  Put(out_, 46, header46);
  Put(out_, 54, header54);
  Put(out_, 70, uint32_t(count));
  Put(out_, 74, uint16_t(size));
  out_[76] = withDates ? 1 : 0;
}

void DayBlobWriter::Add(const DayBlobBar& b) {
  // The closing byte makes >= exact: for one undated bar (123 bytes), the first ends at 122 and
  // fits, a second would end at 166 and is dropped.
  if (at_ + (dated_ ? 48 : 44) >= out_.size()) return;  // more bars than counted
  if (dated_) Put(out_, at_, b.date), at_ += 4;
  Put(out_, at_, b.time);
  at_ += 4;
  for (double v : {b.open, b.high, b.low, b.close, b.volume}) Put(out_, at_, v), at_ += 8;
}

TABlobWriter::TABlobWriter(size_t count, bool withDates) : dated_(withDates) {
  const size_t size = withDates ? 12 : 8;
  out_.assign(kTABlobHeaderSize + size * count + 1, 0);
  Put(out_, 0, uint32_t(kTABlobHeaderSize));
  Put(out_, 34, uint32_t(count));
  Put(out_, 38, uint16_t(size));
  out_[40] = withDates ? 1 : 0;
}

void TABlobWriter::Add(const TABlobValue& v) {
  if (at_ + (dated_ ? 12 : 8) >= out_.size()) return;  // more values than counted
  if (dated_) Put(out_, at_, v.date), at_ += 4;
  Put(out_, at_, v.time);
  // at_ already lies past any date here, so time and value advance it together by 8.
  Put(out_, at_ + 4, v.value);
  at_ += 8;
}

}  // namespace zustock::detail
