// Notification records of the reference engine, laid out as a host's
// window loop receives them.
#include <algorithm>
#include <cstring>

#include "vqproxy/Market.h"

namespace vq::notify {
namespace {

constexpr size_t kIdWidth = 20;

std::vector<uint8_t> WithId(const char* id, size_t size) {
  std::vector<uint8_t> record(std::max(size, kIdWidth), 0);
  if (id) std::memcpy(record.data(), id, std::min(std::strlen(id), kIdWidth - 1));
  return record;
}

template <class T>
void Put(std::vector<uint8_t>& record, size_t offset, T value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

void PutText(std::vector<uint8_t>& record, size_t offset, const char* text) {
  record.resize(offset);
  if (text) record.insert(record.end(), text, text + std::strlen(text));
  record.push_back(0);
}

}  // namespace

std::vector<uint8_t> Exchange(int exchId) {
  std::vector<uint8_t> record(2, 0);
  Put(record, 0, int16_t(exchId));
  return record;
}

std::vector<uint8_t> SymbolList(const std::vector<std::string>& ids, int exchId, int count) {
  constexpr size_t kIdsAt = 4, kListIdWidth = 19, kMaxIds = 10, kExchAt = 196;
  std::vector<uint8_t> record(kExchAt + 2, 0);
  Put(record, 0, int32_t(count < 0 ? int(ids.size()) : count));
  for (size_t k = 0; k < ids.size() && k < kMaxIds; ++k)
    std::memcpy(record.data() + kIdsAt + k * kListIdWidth, ids[k].data(), std::min(ids[k].size(), kListIdWidth));
  Put(record, kExchAt, int16_t(exchId));
  return record;
}

// A quote record of the engine is 96 bytes: the info service reads a long
// at 72 and a decimal text at 76 of code 3's record.
std::vector<uint8_t> Symbol(const char* id) { return WithId(id, 96); }

std::vector<uint8_t> Ticks(const char* id, const std::vector<int>& tickIds) {
  std::vector<uint8_t> record = WithId(id, 24 + 2 * tickIds.size());
  Put(record, 20, int32_t(tickIds.size()));
  for (size_t k = 0; k < tickIds.size(); ++k) Put(record, 24 + 2 * k, int16_t(tickIds[k]));
  return record;
}

std::vector<uint8_t> Tick(const char* id, int tickId, long a, long b) {
  std::vector<uint8_t> record = WithId(id, 32);
  Put(record, 20, int16_t(tickId));
  Put(record, 24, int32_t(a));
  Put(record, 28, int32_t(b));
  return record;
}

std::vector<uint8_t> DBData(const char* id, int dbType) {
  std::vector<uint8_t> record = WithId(id, 22);
  Put(record, 20, int16_t(dbType));
  return record;
}

std::vector<uint8_t> TAData(const char* id, int taType, int freqType, const char* param) {
  std::vector<uint8_t> record = WithId(id, 32);
  Put(record, 20, int16_t(taType));
  Put(record, 22, int16_t(freqType));
  PutText(record, 32, param);
  return record;
}

std::vector<uint8_t> HistData(const char* id, int freqType) {
  std::vector<uint8_t> record = WithId(id, 22);
  Put(record, 20, int16_t(freqType));
  return record;
}

std::vector<uint8_t> FixPage(const char* id, int page, const char* rows) {
  std::vector<uint8_t> record = WithId(id, 22);
  Put(record, 20, int16_t(page));
  PutText(record, 22, rows);
  return record;
}

}  // namespace vq::notify
