#pragma once
// CStockkeyPoolMgr: one shared CStockKey per symbol for the host's users,
// with quote lists registered with the engine as one, keys taken by worker
// threads, and the renewal and fan-out of the engine's notifications.
//
// Threads: every operation takes the pool's one lock (GetPoolLock), which
// guards the pool map, its index, the use counts and flags, the quote
// lists and the thread-use registry; it is recursive, so a host may hold it
// around several calls. A pooled key is a shared structure too: whoever
// reads a key that another thread may refresh (a worker's fields while the
// main thread fans notifications out) holds the lock for the read. A
// renewal replaces an entry's key by a new object and never changes the
// old one: a worker holding the old key by its shared pointer keeps a
// working key; raw pointers from GetPoolStockKey are for the thread that
// renews.
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zustock/Export.h"
#include "zustock/StockKey.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Sync.h"

namespace zustock::detail {
class PoolIndex;
}

// One pool entry.
class ZUSTOCK_API CStockKeyProxy {
 public:
  boost::shared_ptr<CStockKey> m_pStockKey;
  int m_nUseCount = 1;
  bool m_bKeep = false;       // survives a use count of 0 in DelPoolStockKey
  bool m_bThreadUse = false;  // made for a thread-use request
};

// Keys kept for reuse: bounded by m_nMaxSize; nothing enters it yet.
class ZUSTOCK_API CUnusedStockKeyPool {
 public:
  explicit CUnusedStockKeyPool(int maxSize) : m_nMaxSize(maxSize) {}
  std::vector<boost::shared_ptr<CStockKey>> m_vecStockKey;
  int m_nMaxSize;
};

class ZUSTOCK_API CStockkeyPoolMgr {
 public:
  explicit CStockkeyPoolMgr(int maxUnusedSize = 0);
  // A copy shares the entries (use counts, keep marks), the unused pool and
  // the lock that guards them; its quote lists are a copy and its
  // thread-use registry starts empty.
  CStockkeyPoolMgr(const CStockkeyPoolMgr& other);
  CStockkeyPoolMgr& operator=(const CStockkeyPoolMgr& other);
  // Exchanges everything but the thread-use registry.
  void swap(CStockkeyPoolMgr& other);
  ~CStockkeyPoolMgr();

  // False for an empty application id; nothing can be added before.
  bool Init(const CString& appID);

  // ---- the pool ----------------------------------------------------------
  // A pooled id gains one use (keep true sets the mark, false leaves it) and
  // refreshes its quote; a new id is set up and pooled with one use (its
  // quote read once). False for an empty id, before Init, or when the key
  // cannot be set up or allocated (nothing pooled then).
  bool AddPoolStockKey(const CString& id, bool keep, bool addQuote, bool withSpotKey, bool threadUse);
  // Comma-separated ids, registered with the engine as one batch while they
  // are added; true when every id was added.
  bool AddPoolStockKeys(const CString& ids, bool keep);
  // Batched set-up: ids not yet pooled are set up without their own quote
  // registration and filled by one engine read. False when nothing new was
  // made or the batch failed; a failed batch pools none of its new keys.
  bool UpdatePoolStockKeys(const CString& ids, bool keep);
  // Adds the comma-separated ids that are not pooled; pooled ones keep
  // their use counts.
  void CheckStockkey(const CString& ids, bool addQuote);
  // The pooled key of id, null for an empty or unpooled id. The pool keeps
  // it; the pointer is good until the entry is dropped or renewed.
  CStockKey* GetPoolStockKey(const CString& id) const;
  // The same as a shared owner (empty when not pooled): the key lives as
  // long as the caller holds it, whatever the pool does. Takes no use.
  boost::shared_ptr<CStockKey> GetSharePtrPoolStockKey(const CString& id);
  // The first key in id order whose display name is `name`, or null.
  CStockKey* Search(const CString& name) const;
  // One use less; at a count below 1 an entry without keep is dropped.
  // True also for an id that is not pooled; false for an empty id or key.
  bool DelPoolStockKey(const CString& id);
  bool DelPoolStockKey(CStockKey* key);
  // Replaces the entry's key by a new set-up key; uses and marks stay.
  // False when id is not pooled (also when dropped while the new key was
  // set up) or the new key cannot be set up; the old key stays then.
  bool RenewPoolStockKey(const CString& id);
  // Sets or clears the keep mark; false for an empty or unpooled id.
  bool SetKeep(const CString& id, bool keep);
  // The unused pool's bound; keys beyond a new, smaller bound (a negative
  // one counts as 0) are dropped.
  void SetMaxUnusedPoolSize(int size);
  int GetMaxUnusedPoolSize() const;
  // Drops every entry whose use count is below 1, kept or not.
  void ReclaimPoolStockKey();
  // Drops every entry and empties the unused pool.
  void ClearPoolStockKey();
  // Uses of the entry pooled under key's id; 0 for a null key, an empty id
  // or an id not pooled.
  long UseCount(CStockKey* key) const;

  // ---- quote lists --------------------------------------------------------
  // Registers the list with the engine and takes one use of a pooled key
  // per id; the engine's list handle, 0 when the engine refused the list
  // (then nothing is taken).
  unsigned long AddQuoteListWithData(const CString& ids, bool flag, bool addQuote, bool withSpotKey);
  // Re-registers the list and takes or gives back uses so that the list
  // holds one per id of the new list.
  bool UpdateQuoteListWithData(unsigned long list, const CString& ids, bool flag, bool addQuote);
  // Gives back every use the list holds and removes it from the engine.
  bool RemoveQuoteListWithData(unsigned long list);

  // ---- thread-use keys ----------------------------------------------------
  // Takes one use of the id's key for a worker (pooling it when needed);
  // empty when the key cannot be made.
  boost::shared_ptr<CStockKey> AddThreadUseStockkey(const CString& id);
  // Returns one take of the id; the use is given back by the next clean-up.
  // An id never taken is left alone. True.
  bool RemoveThreadUseStockkey(const CString& id);
  // Gives back the uses of every returned take.
  void ClearUnuseThradUseStockkey();

  // ---- notifications ------------------------------------------------------
  // Code 1 (i16 exchange id) renews every key of the exchange, code 2 (i32
  // count 1-10, ids of 19 bytes) the listed pooled ids: 1, or 0 for a null
  // record or a count out of range. Any other code: 0, and the host hands
  // the record to the key's own OnVQSDataNotify. With the key fan-out on,
  // such a record (it begins with the symbol id) goes to that pooled key
  // instead, whose answer is returned (0 when the id is not pooled); the
  // host then must not dispatch it to the key again (the key's marks are
  // cleared by each dispatch).
  long DoVQSDataNotify(unsigned int msg, long param);
  // Turns the key fan-out of DoVQSDataNotify on or off (off at first). Set
  // before notifications arrive; a copy takes the setting along.
  void SetKeyFanOut(bool on) { m_bKeyFanOut = on; }
  bool GetKeyFanOut() const { return m_bKeyFanOut; }
  // Hands ids and count to the engine's VQUpdateData (its answer is
  // dropped); reads no pool state and takes no lock.
  void UpdateStocksData(long count, const CString& ids);

  // The lock every operation takes (recursive).
  CSyncObject* GetPoolLock() const { return m_pcsPool.get(); }
  // Grows whenever a key is pooled, dropped or replaced, through this pool
  // or a copy sharing its entries; never otherwise. A host that keeps the
  // raw pointers of pooled keys reads it holding the lock and takes them
  // again when it moved.
  unsigned long GetKeyChanges() const { return *m_pKeyChanges; }

 private:
  using PoolMap = std::map<CString, boost::shared_ptr<CStockKeyProxy>>;
  boost::shared_ptr<CStockKey> GetNewStockKey(const CString& id, bool addQuote, bool withSpotKey);
  static std::vector<CString> GetTokens(const CString& text, char c);
  // The entry of id, or null; by the index (an id too long for it by the
  // pool map).
  CStockKeyProxy* FindEntry(std::string_view id) const;
  // Pools entry under id; false, nothing pooled, when the index has no
  // memory for it.
  bool InsertEntry(const CString& id, const boost::shared_ptr<CStockKeyProxy>& entry);
  void EraseEntry(PoolMap::iterator it);
  // Gives back one use of `entry` when it is still the pooled entry of id.
  bool ReleaseUse(const CString& id, const boost::weak_ptr<CStockKeyProxy>& entry);
  boost::weak_ptr<CStockKeyProxy> EntryOf(const CString& id) const;
  void RebuildIndex();
  // Counts one change of the pooled keys made through this pool.
  void NoteKeyChange();
  // Takes every entry's key again when a copy changed one.
  void CatchUpIndex();

  // A use a quote list or a worker took, tied to the entry it was taken
  // from: a use whose entry has gone is not given back to a later one.
  struct HeldUse {
    CString m_strID;
    boost::weak_ptr<CStockKeyProxy> m_pEntry;
  };
  // Takes of one id by workers: uses held, and how many were returned.
  struct ThreadUse {
    std::vector<boost::weak_ptr<CStockKeyProxy>> m_vecTaken;
    int m_nReturned = 0;
  };

  CString m_strAppID;
  PoolMap m_mapPool;
  boost::shared_ptr<CUnusedStockKeyPool> m_pUnusedPool;
  std::map<unsigned long, CString> m_mapQuoteList;
  std::map<unsigned long, std::vector<HeldUse>> m_mapQuoteListUses;
  std::map<CString, ThreadUse> m_mapThreadUse;
  boost::shared_ptr<CCriticalSection> m_pcsPool;
  // Shared, like the lock, with the copies that share the entries; guarded
  // by the lock.
  boost::shared_ptr<unsigned long> m_pKeyChanges;
  unsigned long m_nIndexedChanges = 0;  // *m_pKeyChanges when the index's keys were last right
  // Every pooled id of up to 40 bytes with its entry and the entry's key,
  // so that a notification reaches its key without a visit to the entry; a
  // renewal through a copy sharing the entry is caught up from the key
  // changes (m_nIndexedChanges). Never null.
  std::unique_ptr<zustock::detail::PoolIndex> m_pIndex;
  bool m_bKeyFanOut = false;
};
