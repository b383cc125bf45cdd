// The key pool: one shared key per symbol, use counts, keep marks, renewal
// and the batched set-up of many keys with one engine read.
#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <utility>

#include "pool/PoolIndex.h"
#include "wire/QuoteBatch.h"
#include "zustock/StockkeyPoolMgr.h"

namespace {

// Borrows the string's characters without copying, so the view must not outlive the string or a
// change to it.
std::string_view ViewOf(const CString& s) { return std::string_view(s.GetString(), size_t(s.GetLength())); }

}  // namespace

// The change count and the index's mark both start at 1, so the empty index counts as up to date.
CStockkeyPoolMgr::CStockkeyPoolMgr(int maxUnusedSize)
    : m_pUnusedPool(new CUnusedStockKeyPool(maxUnusedSize)),
      m_pcsPool(new CCriticalSection),
      m_pKeyChanges(new unsigned long(1)),
      m_nIndexedChanges(1),
      m_pIndex(new zustock::detail::PoolIndex) {}

// A copy shares the lock, the change count and the entries themselves, but has its own map and
// index. The lock pointer is set before the body because the body takes that lock to read the
// other's members.
CStockkeyPoolMgr::CStockkeyPoolMgr(const CStockkeyPoolMgr& other)
    : m_pcsPool(other.m_pcsPool), m_pKeyChanges(other.m_pKeyChanges), m_pIndex(new zustock::detail::PoolIndex) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  m_strAppID = other.m_strAppID;
  m_mapPool = other.m_mapPool;
  m_pUnusedPool = other.m_pUnusedPool;
  m_mapQuoteList = other.m_mapQuoteList;
  m_mapQuoteListUses = other.m_mapQuoteListUses;
  m_bKeyFanOut = other.m_bKeyFanOut;
  // Must come after the map is copied and while the lock is held, since the index is filled from
  // the map.
  RebuildIndex();
}

// Copies first and swaps after, so a copy that throws leaves this manager as it was. The former
// entries go away with the local copy.
CStockkeyPoolMgr& CStockkeyPoolMgr::operator=(const CStockkeyPoolMgr& other) {
  if (this == &other) return *this;
  CStockkeyPoolMgr copy(other);
  swap(copy);
  return *this;
}

void CStockkeyPoolMgr::swap(CStockkeyPoolMgr& other) {
  if (this == &other) return;
  // Both locks, in address order, so two swaps of the same pair cannot
  // wait on each other.
  CSyncObject* first = std::min<CSyncObject*>(m_pcsPool.get(), other.m_pcsPool.get());
  // A manager and its copy share one lock, so first and second can be the same object. It is then
  // taken twice by this thread, which the lock must allow.
  CSyncObject* second = std::max<CSyncObject*>(m_pcsPool.get(), other.m_pcsPool.get());
  // The guards hold the addresses of the lock objects, so they release the right ones even though
  // the owning pointers change places below.
  CSingleLock lockFirst(first, TRUE);
  CSingleLock lockSecond(second, TRUE);
  std::swap(m_strAppID, other.m_strAppID);
  m_mapPool.swap(other.m_mapPool);
  m_pUnusedPool.swap(other.m_pUnusedPool);
  m_mapQuoteList.swap(other.m_mapQuoteList);
  m_mapQuoteListUses.swap(other.m_mapQuoteListUses);
  m_pIndex->swap(*other.m_pIndex);
  std::swap(m_nIndexedChanges, other.m_nIndexedChanges);
  std::swap(m_bKeyFanOut, other.m_bKeyFanOut);
  // The lock and the count of changes go with the entries they guard.
  m_pcsPool.swap(other.m_pcsPool);
  m_pKeyChanges.swap(other.m_pKeyChanges);
}

// The index goes first because its slots hold raw pointers to entries owned by the map. The local
// guard is released before the members, and with them the lock, are destroyed.
CStockkeyPoolMgr::~CStockkeyPoolMgr() {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  m_pIndex->Clear();
  m_mapPool.clear();
}

bool CStockkeyPoolMgr::Init(const CString& appID) {
  if (appID.IsEmpty()) return false;
  CSingleLock lock(m_pcsPool.get(), TRUE);
  m_strAppID = appID;
  return true;
}

// ---- the index -------------------------------------------------------------

CStockKeyProxy* CStockkeyPoolMgr::FindEntry(std::string_view id) const {
  // Ids over 40 bytes are never indexed, so one of 41 bytes is looked up in the map. The caller
  // must hold the lock, as must the callers of the other index helpers.
  if (id.size() > zustock::detail::PoolIndex::kIdRoom) {
    auto it = m_mapPool.find(CString(id));
    return it == m_mapPool.end() ? nullptr : it->second.get();
  }
  const zustock::detail::PoolIndex::Slot* slot = m_pIndex->Find(id);
  return slot ? slot->entry : nullptr;
}

// The index goes first because it can refuse for lack of memory without changing anything; the map
// is then untouched too. The map's shared pointer keeps alive the entry that the slot points to.
bool CStockkeyPoolMgr::InsertEntry(const CString& id, const boost::shared_ptr<CStockKeyProxy>& entry) {
  const std::string_view text = ViewOf(id);
  if (text.size() <= zustock::detail::PoolIndex::kIdRoom &&
      !m_pIndex->Insert(text, entry.get(), entry->m_pStockKey.get()))
    return false;
  m_mapPool[id] = entry;
  NoteKeyChange();
  return true;
}

void CStockkeyPoolMgr::EraseEntry(PoolMap::iterator it) {
  // The index must be cleared first: the view reads the map's own key string, which the erase
  // destroys. For a long id the index simply finds nothing.
  m_pIndex->Erase(ViewOf(it->first));
  m_mapPool.erase(it);
  NoteKeyChange();
}

void CStockkeyPoolMgr::RebuildIndex() {
  // A copy's index: on running out of memory it holds the ids it could,
  // and the fan-out misses the others' notifications.
  m_pIndex->Clear();
  // One reservation avoids repeated growth. Its result can be ignored, as Insert tries to grow
  // again by itself.
  m_pIndex->Reserve(m_mapPool.size());
  for (auto& [id, entry] : m_mapPool) m_pIndex->Insert(ViewOf(id), entry.get(), entry->m_pStockKey.get());
  m_nIndexedChanges = *m_pKeyChanges;
}

// Call this after updating this manager's own index. With mark and count both 5, both become 6. If
// a copy had already moved the count to 6, it becomes 7 while the mark stays 5, so CatchUpIndex
// still sees the missed change.
void CStockkeyPoolMgr::NoteKeyChange() {
  const bool current = m_nIndexedChanges == *m_pKeyChanges;
  ++*m_pKeyChanges;
  if (current) m_nIndexedChanges = *m_pKeyChanges;
}

void CStockkeyPoolMgr::CatchUpIndex() {
  if (m_nIndexedChanges == *m_pKeyChanges) return;
  // Only the key pointers need refreshing: a copy can swap the key inside a shared entry, but this
  // manager's own map decides which entries the index holds.
  m_pIndex->ForEach([](zustock::detail::PoolIndex::Slot& slot) { slot.key = slot.entry->m_pStockKey.get(); });
  m_nIndexedChanges = *m_pKeyChanges;
}

// A weak pointer remembers which entry a use was taken on without keeping that entry alive.
boost::weak_ptr<CStockKeyProxy> CStockkeyPoolMgr::EntryOf(const CString& id) const {
  auto it = m_mapPool.find(id);
  return it == m_mapPool.end() ? boost::weak_ptr<CStockKeyProxy>() : boost::weak_ptr<CStockKeyProxy>(it->second);
}

bool CStockkeyPoolMgr::ReleaseUse(const CString& id, const boost::weak_ptr<CStockKeyProxy>& entry) {
  auto it = m_mapPool.find(id);
  // The same id may have been dropped and pooled again since. Comparing the entries keeps a stale
  // release from taking a use off the new one; an expired pointer gives null, which matches no
  // held entry. The map is read without locking, so the caller must hold the lock.
  if (it == m_mapPool.end() || it->second != entry.lock()) return true;  // that entry is gone already
  return DelPoolStockKey(id);
}

// ---- keys ------------------------------------------------------------------

boost::shared_ptr<CStockKey> CStockkeyPoolMgr::GetNewStockKey(const CString& id, bool addQuote, bool withSpotKey) {
  CString appID;
  {
    // Only the copy of the application id needs the lock. The slow set-up then runs without a lock
    // taken here, which RenewPoolStockKey relies on.
    CSingleLock lock(m_pcsPool.get(), TRUE);
    appID = m_strAppID;
  }
  if (appID.IsEmpty() || id.IsEmpty()) return {};
  boost::shared_ptr<CStockKey> key;
  try {
    key.reset(new CStockKey);
  } catch (...) {  // allocation failure
    return {};
  }
  if (!key->Setup(id, addQuote ? 1 : 0, nullptr, appID, withSpotKey ? 1 : 0, false)) key.reset();
  return key;
}

// Empty pieces are kept: "A,,B" gives "A", "" and "B", and "A," gives "A" and "". Only an empty
// text gives no tokens.
std::vector<CString> CStockkeyPoolMgr::GetTokens(const CString& text, char c) {
  std::vector<CString> tokens;
  if (text.IsEmpty()) return tokens;
  const std::string_view all = ViewOf(text);
  size_t from = 0;
  while (true) {
    const size_t at = all.find(c, from);
    tokens.emplace_back(all.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return tokens;
}

bool CStockkeyPoolMgr::AddPoolStockKey(const CString& id, bool keep, bool addQuote, bool withSpotKey, bool threadUse) {
  if (id.IsEmpty()) return false;
  CSingleLock lock(m_pcsPool.get(), TRUE);
  if (CStockKeyProxy* entry = FindEntry(ViewOf(id))) {
    // Adding can set the keep mark but does not clear it; SetKeep does that. For an id already
    // pooled, the other three options have no effect.
    if (keep) entry->m_bKeep = true;
    // Each repeated add takes one more use, to be given back by one DelPoolStockKey.
    entry->m_nUseCount += 1;
    entry->m_pStockKey->UpdateQuote();
    return true;
  }
  boost::shared_ptr<CStockKey> key = GetNewStockKey(id, addQuote, withSpotKey);
  if (!key) return false;
  key->UpdateQuote();
  boost::shared_ptr<CStockKeyProxy> entry(new (std::nothrow) CStockKeyProxy);
  if (!entry) return false;
  entry->m_pStockKey = key;
  entry->m_bKeep = keep;
  entry->m_bThreadUse = threadUse;
  return InsertEntry(id, entry);
}

bool CStockkeyPoolMgr::AddPoolStockKeys(const CString& ids, bool keep) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  // One registration of the whole list lets the engine fetch the quotes in
  // one go while the keys are set up; each key holds its own afterwards.
  const unsigned long batch = VQAddQuote(ids, 1, 1);
  // One failed token makes the result false but does not stop the rest: for "A,,B" both keys can
  // be pooled, yet the empty token gives false. An id listed twice gains a use for the repeat.
  bool all = true;
  const std::vector<CString> tokens = GetTokens(ids, ',');
  m_pIndex->Reserve(m_pIndex->Size() + tokens.size());
  for (const CString& token : tokens)
    if (!AddPoolStockKey(token, keep, true, true, false)) all = false;
  // Released only after the loop, so the shared registration is still there while each key takes
  // its own.
  if (batch != 0) VQRemoveQuote(batch, 1, 1);
  return all;
}

// Adds only the ids not yet pooled. Those already there gain no use, unlike with AddPoolStockKeys,
// and holding the lock throughout keeps another thread from adding an id between check and add.
void CStockkeyPoolMgr::CheckStockkey(const CString& ids, bool addQuote) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  for (const CString& token : GetTokens(ids, ','))
    if (!GetPoolStockKey(token)) AddPoolStockKey(token, false, addQuote, true, false);
}

bool CStockkeyPoolMgr::UpdatePoolStockKeys(const CString& ids, bool keep) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  BaseAttr* records = nullptr;
  int count = 0;
  if (!VQGetBaseAttrs(ids, &records, &count, 1) || !records || count <= 0) {
    delete[] records;
    return false;
  }
  // The keys made here: pooled only once the batch has filled them, so a
  // failed batch leaves no entry without a quote that later calls would
  // skip as already pooled.
  struct Made {
    CString id;
    boost::shared_ptr<CStockKey> key;
    QuoteAttr qa;
    int len;
  };
  std::vector<Made> made;
  std::set<CString> seen;
  size_t bufferSize = 0;
  for (int i = 0; i < count; ++i) {
    // The id field may be full with no terminating zero, so the length is bounded by the field's
    // size.
    const CString id(records[i].m_szID, int(strnlen(records[i].m_szID, sizeof records[i].m_szID)));
    if (id.IsEmpty() || FindEntry(ViewOf(id))) continue;
    if (!seen.insert(id).second) continue;  // listed twice
    boost::shared_ptr<CStockKey> key = GetNewStockKey(id, false, true);
    if (!key) continue;
    Made m{id, key, {}, 0};
    // A negative length counts as 0. The length is fixed here because the sizing, writing and
    // reading passes must all step by the same amount.
    m.len = std::max(0, key->GetQuoteAttrAndLength(&m.qa, nullptr));
    bufferSize += zustock::detail::BatchEntrySize(size_t(m.len));
    made.push_back(std::move(m));
  }
  delete[] records;
  // Also false when every id was pooled already, since nothing was left to fetch.
  if (made.empty()) return false;
  // One id without a dot refuses the whole batch, before any of the new keys is pooled.
  for (const Made& m : made)
    if (m.id.Find('.') < 0) return false;

  std::vector<uint8_t> buffer;
  try {
    buffer.assign(bufferSize, 0);
  } catch (...) {  // allocation failure
    return false;
  }
  size_t at = 0;
  for (const Made& m : made) {
    zustock::detail::WriteBatchHead(buffer.data() + at, ViewOf(m.id), m.qa);
    at += zustock::detail::BatchEntrySize(size_t(m.len));
  }
  if (!VQGetQuote(buffer.data(), int(bufferSize), int(made.size()), m_strAppID)) return false;

  at = 0;
  for (Made& m : made) {
    const uint8_t* record = zustock::detail::BatchRecord(buffer.data() + at);
    QuoteAttr qa = zustock::detail::BatchAttr(buffer.data() + at);
    // Advances before anything can skip this key, so the next key's entry is still read from the
    // right place.
    at += zustock::detail::BatchEntrySize(size_t(m.len));
    if (m.len > 0) {
      const KeyGuide& g = m.key->GetQuoteMember();
      // A key with no quote buffer, or one too small, is given the copy to keep. With 80 bytes
      // held and 120 arriving the copy is handed over; with 120 held it is only read from and
      // freed here. This is decided before SetQuoteData, which may change the length that g refers
      // to.
      const bool handOver = g.m_nQuoteLen == 0 || g.m_nQuoteLen < m.len;
      BYTE* copy = new (std::nothrow) BYTE[size_t(m.len)];
      if (copy) {
        std::memcpy(copy, record, size_t(m.len));
        m.key->SetQuoteData(copy, &qa, m.len, !handOver);
        if (!handOver) delete[] copy;
      }
    }
    boost::shared_ptr<CStockKeyProxy> entry(new (std::nothrow) CStockKeyProxy);
    if (!entry) continue;
    entry->m_pStockKey = m.key;
    entry->m_bKeep = keep;
    InsertEntry(m.id, entry);
  }
  return true;
}

// Takes no use, and the lock is released on return. The raw pointer therefore holds only as long
// as something else keeps the key; use GetSharePtrPoolStockKey to keep it across a drop or
// renewal.
CStockKey* CStockkeyPoolMgr::GetPoolStockKey(const CString& id) const {
  if (id.IsEmpty()) return nullptr;
  CSingleLock lock(m_pcsPool.get(), TRUE);
  CStockKeyProxy* entry = FindEntry(ViewOf(id));
  return entry ? entry->m_pStockKey.get() : nullptr;
}

boost::shared_ptr<CStockKey> CStockkeyPoolMgr::GetSharePtrPoolStockKey(const CString& id) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  CStockKeyProxy* entry = FindEntry(ViewOf(id));
  return entry ? entry->m_pStockKey : boost::shared_ptr<CStockKey>();
}

// Walks the whole map under the lock and returns the first key with that name, or null. The
// returned pointer carries no use.
CStockKey* CStockkeyPoolMgr::Search(const CString& name) const {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  for (const auto& [id, entry] : m_mapPool) {
    CString keyName;
    entry->m_pStockKey->GetName(keyName);
    if (keyName.Compare(name) == 0) return entry->m_pStockKey.get();
  }
  return nullptr;
}

// An id that is not pooled counts as success, so only an empty id gives false.
bool CStockkeyPoolMgr::DelPoolStockKey(const CString& id) {
  if (id.IsEmpty()) return false;
  boost::shared_ptr<CStockKeyProxy> dropped;  // destroyed after the lock is left
  CSingleLock lock(m_pcsPool.get(), TRUE);
  auto it = m_mapPool.find(id);
  if (it == m_mapPool.end()) return true;
  it->second->m_nUseCount -= 1;
  // With one use left and no keep mark the entry goes; with the mark it stays at 0. Further
  // releases can take a kept entry below zero, hence the test for less than 1.
  if (it->second->m_nUseCount < 1 && !it->second->m_bKeep) {
    dropped = it->second;
    EraseEntry(it);
  }
  lock.Unlock();
  return true;
}

bool CStockkeyPoolMgr::DelPoolStockKey(CStockKey* key) {
  if (!key) return false;
  CString id;
  // The use is released by id, so it counts against the entry now pooled under that id, even if
  // its key has been renewed.
  key->GetID(id, 0);
  return DelPoolStockKey(id);
}

bool CStockkeyPoolMgr::RenewPoolStockKey(const CString& id) {
  {
    // An early check, so that no key is set up for an id that is not pooled.
    CSingleLock lock(m_pcsPool.get(), TRUE);
    if (!FindEntry(ViewOf(id))) return false;
  }
  // The new key is set up outside the lock: until it replaces the old one
  // only this thread sees it, and the old key stays usable meanwhile.
  boost::shared_ptr<CStockKey> key = GetNewStockKey(id, true, true);
  if (!key) return false;
  key->UpdateQuote();
  CSingleLock lock(m_pcsPool.get(), TRUE);
  // The entry must be looked up again, because the lock was released and another thread may have
  // dropped it.
  CStockKeyProxy* entry = FindEntry(ViewOf(id));
  if (!entry) return false;  // dropped meanwhile; the new key goes unused
  // Only the key is exchanged, so the entry's use count and keep mark carry over to the new one.
  entry->m_pStockKey.swap(key);
  if (zustock::detail::PoolIndex::Slot* slot = m_pIndex->Find(ViewOf(id))) slot->key = entry->m_pStockKey.get();
  NoteKeyChange();
  lock.Unlock();
  key.reset();  // the old key: destroyed here unless a worker still holds it
  return true;
}

// Clearing the mark does not drop the entry, even at zero uses; that waits for a later release or
// ReclaimPoolStockKey.
bool CStockkeyPoolMgr::SetKeep(const CString& id, bool keep) {
  if (id.IsEmpty()) return false;
  CSingleLock lock(m_pcsPool.get(), TRUE);
  CStockKeyProxy* entry = FindEntry(ViewOf(id));
  if (!entry) return false;
  entry->m_bKeep = keep;
  return true;
}

void CStockkeyPoolMgr::SetMaxUnusedPoolSize(int size) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  m_pUnusedPool->m_nMaxSize = size;
  auto& keys = m_pUnusedPool->m_vecStockKey;
  // A negative size trims as 0. Shrinking cuts from the end: with five keys and a limit of 2, the
  // first two stay.
  const size_t limit = size_t(std::max(size, 0));
  if (keys.size() > limit) keys.resize(limit);
}

int CStockkeyPoolMgr::GetMaxUnusedPoolSize() const {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  return m_pUnusedPool->m_nMaxSize;
}

// Drops each entry without uses and does not consult the keep mark. The dropped entries are
// collected so that their keys are destroyed after the lock is released.
void CStockkeyPoolMgr::ReclaimPoolStockKey() {
  std::vector<boost::shared_ptr<CStockKeyProxy>> dropped;
  CSingleLock lock(m_pcsPool.get(), TRUE);
  for (auto it = m_mapPool.begin(); it != m_mapPool.end();) {
    // Taken before the erase, which invalidates the current iterator.
    auto next = std::next(it);
    if (it->second->m_nUseCount < 1) {
      dropped.push_back(it->second);
      EraseEntry(it);
    }
    it = next;
  }
  lock.Unlock();
}

void CStockkeyPoolMgr::ClearPoolStockKey() {
  PoolMap dropped;
  std::vector<boost::shared_ptr<CStockKey>> unused;
  CSingleLock lock(m_pcsPool.get(), TRUE);
  // Swapping empties the map at once and leaves the destruction of the keys until after the
  // unlock. The index must be cleared with it, as its slots point into these entries.
  dropped.swap(m_mapPool);
  m_pIndex->Clear();
  NoteKeyChange();
  unused.swap(m_pUnusedPool->m_vecStockKey);
  // The uses that workers and lists took went with the entries.
  m_mapThreadUse.clear();
  // The quote lists stay registered; only their record of uses is emptied, so that they do not
  // later release uses of entries that are gone.
  for (auto& [list, uses] : m_mapQuoteListUses) uses.clear();
  lock.Unlock();
}

// Gives 0 both for a key that is not pooled and for an entry without uses, so the result cannot
// tell them apart.
long CStockkeyPoolMgr::UseCount(CStockKey* key) const {
  if (!key) return 0;
  CString id;
  key->GetID(id, 0);
  if (id.IsEmpty()) return 0;
  CSingleLock lock(m_pcsPool.get(), TRUE);
  CStockKeyProxy* entry = FindEntry(ViewOf(id));
  return entry ? entry->m_nUseCount : 0;
}
