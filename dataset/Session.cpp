#include "zustock/dataset/Session.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "vqproxy/Market.h"
#include "zustock/Codes.h"
#include "zustock/NotifyRecord.h"

namespace zustock::dataset {

Session::~Session() {
  vq::Market::Get().SetNotifySink(nullptr);
  pool_.ClearPoolStockKey();
  for (int type : infoTypes_) CStockKey::RemoveInfoData(InfoType(type));
  vq::Market::Get().Reset();
  CStockAttr::FreeSpreadInfo();
}

bool Session::Open(const DataSet& data, const std::vector<int>& symbols, std::string& error) {
  // One key per symbol: the engine's notifications find a key by its id.
  std::set<int> seen;
  for (int index : symbols)
    if (!seen.insert(index).second) {
      error = data.symbols[size_t(index)].Id() + ": named twice";
      return false;
    }
  vq::Market& market = vq::Market::Get();
  market.Reset();
  // The engine serves no rules of its own: the built-in table is loaded.
  CStockAttr::SetSpreadInfo();
  replay_ = std::make_unique<vq::Replay>(data.dayStart);
  // Reference tables of the calculators, as a host feeds them.
  for (const auto& [type, xml] : data.infoDocs) {
    market.SetInfoData(type, xml);
    if (CStockKey::AddInfoData(InfoType(type))) infoTypes_.push_back(type);
  }
  // The underlyings that the chosen derivatives follow play too, keys of
  // their own or not.
  std::vector<int> played = symbols;
  for (int index : symbols) {
    const int related = data.symbols[size_t(index)].relation.empty() ? -1 : data.Find(data.symbols[size_t(index)].relation);
    if (related >= 0 && std::find(played.begin(), played.end(), related) == played.end()) played.push_back(related);
  }
  for (int index : played) {
    const SymbolEntry& entry = data.symbols[size_t(index)];
    if (!entry.extAttrs.empty()) {
      std::vector<ExtendedAttr> attrs;
      for (const auto& [group, text] : entry.extAttrs) {
        ExtendedAttr a{};
        a.m_nID = int16_t(group);
        std::strncpy(a.m_szText, text.c_str(), sizeof a.m_szText - 1);
        attrs.push_back(a);
      }
      market.SetExtendedAttrs(entry.replay.attr.m_szID, attrs);
    }
    if (!entry.relation.empty()) market.SetRelation(entry.replay.attr.m_szID, entry.relation);
    if (replay_->AddSymbol(entry.replay) < 0) {
      error = entry.Id() + ": no quote layout for header type " + std::to_string(entry.replay.attr.m_nHeaderType) +
              " of " + std::to_string(entry.replay.attr.m_nHeaderSize) + " bytes";
      return false;
    }
  }
  std::string list;
  for (int index : symbols) {
    ids_.push_back(data.symbols[size_t(index)].Id());
    list += (list.empty() ? "" : ",") + ids_.back();
  }
  // Every key of the day from one pool, set up in one batch; each one's
  // quote is the day's quote before its first change (the reference price).
  pool_.Init("zustock");
  // Notifications reach the keys through the pool alone.
  pool_.SetKeyFanOut(true);
  pool_.AddPoolStockKeys(list.c_str(), false);
  for (const std::string& id : ids_) {
    CStockKey* key = pool_.GetPoolStockKey(id.c_str());
    if (!key || key->AddTickID(vq::kReplayTradeTickId) < 0) {
      error = id + ": the key could not be set up";
      return false;
    }
    CString related;
    if (!Follow(*key, related)) {
      error = id + ": the key of its underlying " + related.str() + " could not be set up";
      return false;
    }
    if (!related.IsEmpty()) followers_[related.str()].ids.push_back(id);
  }
  CatchUpKeys();
  market.SetNotifySink([this](unsigned code, const void* record) { Notify(code, record); });
  return true;
}

bool Session::Follow(CStockKey& key, CString& related) {
  // A derivative follows the symbol its engine relation names. Its
  // companion holds the quote (and the newest trade it carries) and only
  // the series read through it: the many series of one underlying hold no
  // copies of its trades.
  related.Empty();
  if (key.GetRelatedStockKey() || !key.GetRelationID(related)) {
    related.Empty();
    return true;
  }
  return key.SetupOtherStockKey(related, 1, "zustock", CompanionTicks::OnRead) != 0;
}

void Session::CatchUpKeys() {
  if (keyChanges_ == pool_.GetKeyChanges()) return;
  // A renewal replaced some keys by fresh ones of the pool's own set-up:
  // they get the trade series and the companion again (a failure leaves a
  // key without them, as the pool made it), and the followers their keys.
  for (const std::string& id : ids_)
    if (CStockKey* key = pool_.GetPoolStockKey(id.c_str())) {
      if (!key->IsTickIDAdded(vq::kReplayTradeTickId)) key->AddTickID(vq::kReplayTradeTickId);
      CString related;
      Follow(*key, related);
    }
  for (auto& [underlying, f] : followers_) {
    f.keys.clear();
    for (const std::string& id : f.ids)
      if (CStockKey* key = pool_.GetPoolStockKey(id.c_str())) f.keys.push_back(key);
  }
  keyChanges_ = pool_.GetKeyChanges();
}

void Session::Notify(unsigned code, const void* record) {
  const long param = long(reinterpret_cast<intptr_t>(record));
  // Renewals (codes 1 and 2) leave the pool's lock between keys, and name
  // no underlying.
  if (code <= NOTIFY_SYMBOL_LIST) {
    pool_.DoVQSDataNotify(code, param);
    CSingleLock lock(pool_.GetPoolLock(), TRUE);
    CatchUpKeys();
    return;
  }
  // One taking of the lock for the named key and every companion that
  // follows it: the pool's own dispatch enters it again without waiting.
  CSingleLock lock(pool_.GetPoolLock(), TRUE);
  CatchUpKeys();
  pool_.DoVQSDataNotify(code, param);
  if (followers_.empty()) return;
  const std::string_view id = NotifyRecord(code, record).SymbolId();
  const auto it = followers_.find(id);
  if (it == followers_.end()) return;
  // Each follower's companion, which need not read the id again.
  for (CStockKey* key : it->second.keys)
    if (CStockKey* companion = key->GetRelatedStockKey()) companion->OnMatchedVQSDataNotify(code, LONG(param), id);
}

}  // namespace zustock::dataset
