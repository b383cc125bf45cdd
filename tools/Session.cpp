#include "Session.h"

#include <cstdint>
#include <set>

#include "vqproxy/Market.h"

namespace zustock::tool {

Session::~Session() {
  vq::Market::Get().SetNotifySink(nullptr);
  pool_.ClearPoolStockKey();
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
  for (int index : symbols) {
    const SymbolEntry& entry = data.symbols[size_t(index)];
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
  pool_.AddPoolStockKeys(list.c_str(), false);
  for (const std::string& id : ids_) {
    CStockKey* key = pool_.GetPoolStockKey(id.c_str());
    if (!key || key->AddTickID(vq::kReplayTradeTickId) < 0) {
      error = id + ": the key could not be set up";
      return false;
    }
  }
  market.SetNotifySink([this](unsigned code, const void* record) {
    pool_.DoVQSDataNotify(code, long(reinterpret_cast<intptr_t>(record)));
  });
  return true;
}

std::vector<std::string> Session::Row(int i, const std::vector<Column>& columns) {
  std::vector<std::string> row;
  row.reserve(columns.size());
  for (const Column& c : columns) row.push_back(CellText(Key(i), c.field));
  return row;
}

}  // namespace zustock::tool
