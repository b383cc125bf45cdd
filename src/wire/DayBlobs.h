#pragma once
// The engine's past-day blobs (VQGetSymbolHistDailyTickData and
// VQGetSymbolHistDailyTickTAData): little-endian and packed, a header, the
// records, and one byte after them. The reference engine writes them with
// the writers here and the library reads them with the views.
//
// Day blob: header of 78 bytes: u32 78 at 0, the reference price (f64) at
// 38, two f64 values at 46 and 54, u32 record count at 70, u16 record size
// at 74, the layout byte at 76. Layout 1 records are 48 bytes (u32 date,
// i32 time HHMMSS, f64 open, high, low, close, volume); any other layout's
// are 44, without the date.
// TA blob: header of 42 bytes: u32 42 at 0, u32 count at 34, u16 record
// size at 38, the layout byte at 40. Layout 1 records are 12 bytes (u32
// date, u32 time HHMMSS, u32 value); any other layout's are 8, without the
// date.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zustock::detail {

inline constexpr size_t kDayBlobHeaderSize = 78;
inline constexpr size_t kTABlobHeaderSize = 42;

struct DayBlobBar {
  uint32_t date = 0;  // the blob's day when the layout has no dates
  int32_t time = 0;   // HHMMSS
  double open = 0, high = 0, low = 0, close = 0, volume = 0;
};

struct TABlobValue {
  uint32_t date = 0;  // the blob's day when the layout has no dates
  uint32_t time = 0;  // HHMMSS
  uint32_t value = 0;
};

namespace blobs {
template <class T>
T At(const uint8_t* p, size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}
// Valid when the header's record size is the layout's own and the blob is
// exactly header, count records and one byte. The size is checked against
// the layout because the records are read at the layout's size: a smaller
// header size passed the length check and read past the blob. Sizes are
// computed in 64 bits, where count x size cannot wrap.
inline bool Fits(size_t length, size_t header, int64_t count, size_t headerRecordSize, size_t layoutSize) {
  return count >= 0 && headerRecordSize == layoutSize &&
         uint64_t(length) == uint64_t(header) + uint64_t(count) * uint64_t(layoutSize) + 1;
}
}  // namespace blobs

// A day blob read in place; a view that is not valid has no records.
class DayBlobView {
 public:
  DayBlobView(const uint8_t* blob, size_t length) {
    if (!blob || length < kDayBlobHeaderSize + 1 || blobs::At<uint32_t>(blob, 0) != kDayBlobHeaderSize) return;
    const int64_t count = blobs::At<uint32_t>(blob, 70);
    dated_ = blob[76] == 1;
    size_ = dated_ ? 48 : 44;
    if (!blobs::Fits(length, kDayBlobHeaderSize, count, blobs::At<uint16_t>(blob, 74), size_)) return;
    blob_ = blob;
    count_ = size_t(count);
  }

  bool Valid() const { return blob_ != nullptr; }
  size_t Count() const { return count_; }
  double RefPrice() const { return blobs::At<double>(blob_, 38); }
  double Header46() const { return blobs::At<double>(blob_, 46); }
  double Header54() const { return blobs::At<double>(blob_, 54); }
  // Record i < Count(); day stands for the date of a layout without dates.
  DayBlobBar Bar(size_t i, uint32_t day) const {
    const uint8_t* r = blob_ + kDayBlobHeaderSize + i * size_;
    const size_t at = dated_ ? 4 : 0;
    return {dated_ ? blobs::At<uint32_t>(r, 0) : day, blobs::At<int32_t>(r, at),     blobs::At<double>(r, at + 4),
            blobs::At<double>(r, at + 12),                blobs::At<double>(r, at + 20), blobs::At<double>(r, at + 28),
            blobs::At<double>(r, at + 36)};
  }

 private:
  const uint8_t* blob_ = nullptr;
  size_t count_ = 0;
  size_t size_ = 0;
  bool dated_ = false;
};

// A TA blob read in place; a view that is not valid has no records.
class TABlobView {
 public:
  TABlobView(const uint8_t* blob, size_t length) {
    if (!blob || length < kTABlobHeaderSize + 1 || blobs::At<uint32_t>(blob, 0) != kTABlobHeaderSize) return;
    const int64_t count = blobs::At<int32_t>(blob, 34);
    dated_ = blob[40] == 1;
    size_ = dated_ ? 12 : 8;
    if (!blobs::Fits(length, kTABlobHeaderSize, count, blobs::At<uint16_t>(blob, 38), size_)) return;
    blob_ = blob;
    count_ = size_t(count);
  }

  bool Valid() const { return blob_ != nullptr; }
  size_t Count() const { return count_; }
  // Record i < Count(); day stands for the date of a layout without dates.
  TABlobValue Value(size_t i, uint32_t day) const {
    const uint8_t* r = blob_ + kTABlobHeaderSize + i * size_;
    if (dated_) return {blobs::At<uint32_t>(r, 0), blobs::At<uint32_t>(r, 4), blobs::At<uint32_t>(r, 8)};
    return {day, blobs::At<uint32_t>(r, 0), blobs::At<uint32_t>(r, 4)};
  }

 private:
  const uint8_t* blob_ = nullptr;
  size_t count_ = 0;
  size_t size_ = 0;
  bool dated_ = false;
};

// Writes a day blob of count bars: Add each (one past count is dropped),
// then Take.
class DayBlobWriter {
 public:
  DayBlobWriter(double refPrice, double header46, double header54, size_t count, bool withDates);
  void Add(const DayBlobBar& bar);
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
  size_t at_ = kDayBlobHeaderSize;
  bool dated_;
};

// Writes a TA blob of count values: Add each (one past count is dropped),
// then Take.
class TABlobWriter {
 public:
  TABlobWriter(size_t count, bool withDates);
  void Add(const TABlobValue& value);
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
  size_t at_ = kTABlobHeaderSize;
  bool dated_;
};

}  // namespace zustock::detail
