#pragma once
// The pool's index of ids: each pooled id with its entry and its key, so
// that a notification finds its key by reading one slot.
#include <cstddef>
#include <cstdint>
#include <string_view>

class CStockKey;
class CStockKeyProxy;

namespace zustock::detail {

// Open addressing over a power-of-two table with linear probing, at most
// three quarters full; a removal shifts the slots after it back (no marks
// of removed slots). An id (at most kIdRoom bytes) is kept in its slot, so
// a lookup reads no node or string elsewhere on the heap: one slot is one
// cache line. Not thread-safe: the pool's lock guards it.
class PoolIndex {
 public:
  // The longest id held; the pool finds a longer one in its map alone (a
  // notification's id has at most 20 bytes).
  static constexpr size_t kIdRoom = 40;

  struct alignas(64) Slot {
    uint64_t tag;              // (hash << 8) | the id's length; 0 for a free slot
    uint64_t id[kIdRoom / 8];  // the id's bytes, zero after its end
    CStockKeyProxy* entry;
    CStockKey* key;
  };
  static_assert(sizeof(Slot) == 64, "one slot is one cache line");

  PoolIndex() = default;
  ~PoolIndex();
  PoolIndex(const PoolIndex&) = delete;
  PoolIndex& operator=(const PoolIndex&) = delete;

  // The slot of id; null when id is not held (an empty id or one longer
  // than kIdRoom never is). The slot stays valid until the next Insert,
  // Erase, Reserve or Clear.
  Slot* Find(std::string_view id) const;
  // Holds id with entry and key, replacing what it held for id. False, with
  // the index as before, for an empty id, one longer than kIdRoom, or when
  // the table cannot grow (no memory).
  bool Insert(std::string_view id, CStockKeyProxy* entry, CStockKey* key);
  // Drops id; nothing when it is not held.
  void Erase(std::string_view id);
  // Room for `count` ids without growing; false (the table as before) when
  // there is no memory for it.
  bool Reserve(size_t count);
  // Drops every id and frees the table.
  void Clear();
  void swap(PoolIndex& other);
  size_t Size() const { return m_count; }

  // Calls f(Slot&) for every held id, in no particular order; f must not
  // change the index.
  template <class F>
  void ForEach(F&& f) {
    for (size_t i = 0; i <= m_mask && m_slots; ++i)
      if (m_slots[i].tag != 0) f(m_slots[i]);
  }

  // The hash of an id: whole 8-byte words and the bytes after them mixed
  // in (ids are short: no general-purpose byte hash).
  static uint64_t Hash(std::string_view id);

 private:
  // The probe's form of an id: its tag and zero-padded words.
  struct Probe {
    uint64_t tag;
    uint64_t id[kIdRoom / 8];
  };
  static bool Fill(std::string_view id, Probe& probe);
  Slot* FindProbe(const Probe& probe) const;
  // Moves every held id into a table of `capacity` slots (a power of two);
  // false, the table as before, when there is no memory for it.
  bool Rehash(size_t capacity);

  Slot* m_slots = nullptr;  // m_mask + 1 slots, or none
  size_t m_mask = 0;
  size_t m_count = 0;
};

}  // namespace zustock::detail
