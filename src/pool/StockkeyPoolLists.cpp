// Quote lists, thread-use keys and the notification fan-out of the pool.
// Every use a list or a worker takes is remembered with the entry it was
// taken from, so only that use is given back: never one of another owner
// (a list text that merely contains the id, an id never taken, an entry
// dropped and made again meanwhile).
#include <algorithm>
#include <cstring>
#include <map>

#include "pool/PoolIndex.h"
#include "wire/NotifyRecords.h"
#include "zustock/Codes.h"
#include "zustock/StockkeyPoolMgr.h"

using zustock::detail::NotifyMember;
using zustock::detail::NotifyView;

namespace {

constexpr long kListMaxCount = 10;  // ids of a NOTIFY_SYMBOL_LIST record

// The pool's lock around one fan-out: the critical section's own calls,
// without CSingleLock's bookkeeping and virtual dispatch around them.
class FanOutLock {
 public:
  explicit FanOutLock(CCriticalSection& cs) : cs_(cs) { cs_.CCriticalSection::Lock(); }
  ~FanOutLock() { cs_.CCriticalSection::Unlock(); }
  FanOutLock(const FanOutLock&) = delete;
  FanOutLock& operator=(const FanOutLock&) = delete;

 private:
  CCriticalSection& cs_;
};

}  // namespace

// ---- quote lists -------------------------------------------------------------

unsigned long CStockkeyPoolMgr::AddQuoteListWithData(const CString& ids, bool flag, bool addQuote, bool withSpotKey) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  const unsigned long list = VQAddQuote(ids, flag ? 1 : 0, 1);
  if (list == 0) return 0;  // refused: no list to hold uses for
  std::vector<HeldUse>& held = m_mapQuoteListUses[list];
  for (const HeldUse& use : held) ReleaseUse(use.m_strID, use.m_pEntry);  // a handle the engine gave again
  held.clear();
  for (const CString& token : GetTokens(ids, ','))
    if (AddPoolStockKey(token, false, addQuote, withSpotKey, false)) held.push_back({token, EntryOf(token)});
  m_mapQuoteList[list] = ids;
  return list;
}

bool CStockkeyPoolMgr::UpdateQuoteListWithData(unsigned long list, const CString& ids, bool flag, bool addQuote) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  if (m_mapQuoteList.find(list) == m_mapQuoteList.end()) return false;
  if (!VQUpdateQuote(list, ids, flag ? 1 : 0, 1)) return false;
  m_mapQuoteList[list] = ids;

  // Uses whose entry has gone (cleared, reclaimed) are no longer held; the
  // ids they stood for are taken again below when still listed.
  std::vector<HeldUse>& held = m_mapQuoteListUses[list];
  held.erase(std::remove_if(held.begin(), held.end(),
                            [&](const HeldUse& use) {
                              auto it = m_mapPool.find(use.m_strID);
                              return it == m_mapPool.end() || it->second != use.m_pEntry.lock();
                            }),
             held.end());

  // The list holds one use per id of its text, counted as whole tokens.
  std::map<CString, int> wanted;
  const std::vector<CString> tokens = GetTokens(ids, ',');
  for (const CString& token : tokens) ++wanted[token];
  std::map<CString, int> have;
  for (const HeldUse& use : held) ++have[use.m_strID];
  for (const CString& token : tokens) {
    if (have[token] >= wanted[token]) continue;
    if (AddPoolStockKey(token, false, addQuote, true, false)) held.push_back({token, EntryOf(token)});
    ++have[token];  // a failed add is not tried again for the same id
  }
  for (auto it = held.end(); it != held.begin();) {
    --it;
    int& n = have[it->m_strID];
    if (n <= wanted[it->m_strID]) continue;
    --n;
    const HeldUse use = *it;
    it = held.erase(it);
    ReleaseUse(use.m_strID, use.m_pEntry);
  }
  return true;
}

bool CStockkeyPoolMgr::RemoveQuoteListWithData(unsigned long list) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  if (m_mapQuoteList.find(list) == m_mapQuoteList.end()) return false;
  bool all = true;
  std::vector<HeldUse> held;
  held.swap(m_mapQuoteListUses[list]);
  // An empty member ("A,,B") held nothing, and deleting an empty id fails.
  for (const CString& token : GetTokens(m_mapQuoteList[list], ','))
    if (token.IsEmpty()) all = false;
  for (const HeldUse& use : held)
    if (!ReleaseUse(use.m_strID, use.m_pEntry)) all = false;
  m_mapQuoteList.erase(list);
  m_mapQuoteListUses.erase(list);
  VQRemoveQuote(list, 1, 1);
  return all;
}

// ---- thread-use keys -----------------------------------------------------------

boost::shared_ptr<CStockKey> CStockkeyPoolMgr::AddThreadUseStockkey(const CString& id) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  if (CStockKeyProxy* entry = FindEntry(std::string_view(id.GetString(), size_t(id.GetLength())))) {
    entry->m_nUseCount += 1;
  } else if (!AddPoolStockKey(id, false, true, true, true)) {
    return {};
  }
  m_mapThreadUse[id].m_vecTaken.push_back(EntryOf(id));
  return GetSharePtrPoolStockKey(id);
}

bool CStockkeyPoolMgr::RemoveThreadUseStockkey(const CString& id) {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  auto it = m_mapThreadUse.find(id);
  if (it != m_mapThreadUse.end() && it->second.m_nReturned < int(it->second.m_vecTaken.size()))
    ++it->second.m_nReturned;
  return true;
}

void CStockkeyPoolMgr::ClearUnuseThradUseStockkey() {
  CSingleLock lock(m_pcsPool.get(), TRUE);
  for (auto it = m_mapThreadUse.begin(); it != m_mapThreadUse.end();) {
    ThreadUse& use = it->second;
    for (; use.m_nReturned > 0; --use.m_nReturned) {
      const boost::weak_ptr<CStockKeyProxy> entry = use.m_vecTaken.back();
      use.m_vecTaken.pop_back();
      if (use.m_vecTaken.empty())
        if (boost::shared_ptr<CStockKeyProxy> pooled = entry.lock()) pooled->m_bThreadUse = false;
      ReleaseUse(it->first, entry);
    }
    it = use.m_vecTaken.empty() ? m_mapThreadUse.erase(it) : std::next(it);
  }
}

// ---- notifications ---------------------------------------------------------------

long CStockkeyPoolMgr::DoVQSDataNotify(unsigned int msg, long param) {
  if (param == 0) return 0;
  const NotifyView record(msg, reinterpret_cast<const void*>(param));
  if (msg != NOTIFY_EXCHANGE && msg != NOTIFY_SYMBOL_LIST) {
    if (!m_bKeyFanOut) return 0;
    // A record without a symbol id (codes 31 and 33 carry an exchange in
    // two bytes) names no key, nor does an empty id (none is pooled).
    const std::string_view id = record.Text(NotifyMember::SymbolId);
    if (id.empty()) return 0;
    FanOutLock lock(*m_pcsPool);
    CatchUpIndex();
    const zustock::detail::PoolIndex::Slot* slot = m_pIndex->Find(id);
    if (!slot) return 0;
    CStockKey* key = slot->key;
    // The members the key's dispatch reads first lie far apart in a large
    // object: asking for them together lets their cache misses overlap.
    __builtin_prefetch(&key->m_baseAttr.m_szID);  // the object's first line
    __builtin_prefetch(&key->m_pOtherKey);
    __builtin_prefetch(&key->m_bPassive);
    // The index matched the id exactly: the key need not read it again.
    return key->OnMatchedVQSDataNotify(msg, LONG(param), id);
  }
  std::vector<CString> renew;
  if (msg == NOTIFY_EXCHANGE) {
    const long exch = record.Int(NotifyMember::ExchId);
    // The walk leaves the lock every few hundred entries, so that a whole
    // exchange's walk does not hold everyone else up.
    constexpr int kWalkStep = 256;
    CString last;
    for (bool first = true, done = false; !done; first = false) {
      CSingleLock lock(m_pcsPool.get(), TRUE);
      auto it = first ? m_mapPool.begin() : m_mapPool.upper_bound(last);
      for (int n = 0; it != m_mapPool.end() && n < kWalkStep; ++it, ++n) {
        if (it->second->m_pStockKey->GetExchID() == exch) renew.push_back(it->first);
        last = it->first;
      }
      done = it == m_mapPool.end();
    }
  } else {
    const long count = record.Int(NotifyMember::ListCount);
    if (count < 1 || count > kListMaxCount) return 0;
    CSingleLock lock(m_pcsPool.get(), TRUE);
    for (int i = 0; i < int(count); ++i) {
      const std::string_view text = record.Text(NotifyMember::ListIds, i);  // up to the first NUL
      CString id(text.data(), int(text.size()));
      id.TrimRight(' ');
      if (FindEntry(std::string_view(id.GetString(), size_t(id.GetLength())))) renew.push_back(id);
    }
  }
  // One key at a time, each under the lock only while it is swapped in:
  // the other keys of the exchange stay usable meanwhile.
  for (const CString& id : renew) RenewPoolStockKey(id);
  return 1;
}

void CStockkeyPoolMgr::UpdateStocksData(long count, const CString& ids) { VQUpdateData(ids, count, ""); }
