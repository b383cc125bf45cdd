#include "pool/PoolIndex.h"

#include <cstring>
#include <new>
#include <utility>

namespace zustock::detail {

namespace {

constexpr size_t kFirstCapacity = 16;

// The slot an id of tag starts its probe at.
size_t Home(uint64_t tag, size_t mask) { return size_t(tag >> 8) & mask; }

bool SameId(const uint64_t (&a)[PoolIndex::kIdRoom / 8], const uint64_t (&b)[PoolIndex::kIdRoom / 8]) {
  uint64_t differ = 0;
  for (size_t w = 0; w < PoolIndex::kIdRoom / 8; ++w) differ |= a[w] ^ b[w];
  return differ == 0;
}

PoolIndex::Slot* NewTable(size_t capacity) {
  auto* slots = new (std::nothrow) PoolIndex::Slot[capacity];
  if (slots) std::memset(static_cast<void*>(slots), 0, capacity * sizeof(PoolIndex::Slot));
  return slots;
}

}  // namespace

PoolIndex::~PoolIndex() { delete[] m_slots; }

uint64_t PoolIndex::Hash(std::string_view s) {
  constexpr uint64_t kMul = 0xBF58476D1CE4E5B9ull;
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 31;
  }
  uint64_t w = 0;
  for (size_t i = 0; i < n; ++i) w |= uint64_t(uint8_t(p[i])) << (8 * i);
  h = (h ^ w) * kMul;
  return h ^ (h >> 29);
}

bool PoolIndex::Fill(std::string_view id, Probe& probe) {
  if (id.empty() || id.size() > kIdRoom) return false;
  std::memset(probe.id, 0, sizeof probe.id);
  std::memcpy(probe.id, id.data(), id.size());
  // The length in the tag tells "AB" from "AB\0" (equal padded words).
  // The hash reads the id's own bytes, not the words just copied: loads
  // spanning the copy's stores would wait for them (6 ns a lookup).
  probe.tag = (Hash(id) << 8) | uint64_t(id.size());
  return true;
}

PoolIndex::Slot* PoolIndex::FindProbe(const Probe& probe) const {
  if (!m_slots) return nullptr;
  for (size_t i = Home(probe.tag, m_mask);; i = (i + 1) & m_mask) {
    Slot& slot = m_slots[i];
    if (slot.tag == 0) return nullptr;
    if (slot.tag == probe.tag && SameId(slot.id, probe.id)) return &slot;
  }
}

PoolIndex::Slot* PoolIndex::Find(std::string_view id) const {
  Probe probe;
  if (!Fill(id, probe)) return nullptr;
  return FindProbe(probe);
}

bool PoolIndex::Rehash(size_t capacity) {
  Slot* fresh = NewTable(capacity);
  if (!fresh) return false;
  const size_t mask = capacity - 1;
  for (size_t i = 0; m_slots && i <= m_mask; ++i) {
    const Slot& slot = m_slots[i];
    if (slot.tag == 0) continue;
    size_t j = Home(slot.tag, mask);
    while (fresh[j].tag != 0) j = (j + 1) & mask;
    fresh[j] = slot;
  }
  delete[] m_slots;
  m_slots = fresh;
  m_mask = mask;
  return true;
}

bool PoolIndex::Reserve(size_t count) {
  size_t capacity = m_slots ? m_mask + 1 : kFirstCapacity;
  while (count > capacity / 4 * 3) {
    if (capacity > (SIZE_MAX / sizeof(Slot)) / 2) return false;
    capacity *= 2;
  }
  if (m_slots && capacity == m_mask + 1) return true;
  return Rehash(capacity);
}

bool PoolIndex::Insert(std::string_view id, CStockKeyProxy* entry, CStockKey* key) {
  Probe probe;
  if (!Fill(id, probe)) return false;
  if (Slot* held = FindProbe(probe)) {
    held->entry = entry;
    held->key = key;
    return true;
  }
  if (!Reserve(m_count + 1)) return false;
  size_t i = Home(probe.tag, m_mask);
  while (m_slots[i].tag != 0) i = (i + 1) & m_mask;
  Slot& slot = m_slots[i];
  slot.tag = probe.tag;
  std::memcpy(slot.id, probe.id, sizeof slot.id);
  slot.entry = entry;
  slot.key = key;
  ++m_count;
  return true;
}

void PoolIndex::Erase(std::string_view id) {
  Slot* found = Find(id);
  if (!found) return;
  size_t hole = size_t(found - m_slots);
  // Each later slot of the run whose probe starts at or before the hole
  // (cyclically) moves into it, so that every held id stays reachable
  // from its home without passing a free slot.
  for (size_t j = (hole + 1) & m_mask; m_slots[j].tag != 0; j = (j + 1) & m_mask) {
    const size_t home = Home(m_slots[j].tag, m_mask);
    const bool reachesHole = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
    if (!reachesHole) continue;
    m_slots[hole] = m_slots[j];
    hole = j;
  }
  m_slots[hole] = Slot{};
  --m_count;
}

void PoolIndex::Clear() {
  delete[] m_slots;
  m_slots = nullptr;
  m_mask = 0;
  m_count = 0;
}

void PoolIndex::swap(PoolIndex& other) {
  std::swap(m_slots, other.m_slots);
  std::swap(m_mask, other.m_mask);
  std::swap(m_count, other.m_count);
}

}  // namespace zustock::detail
