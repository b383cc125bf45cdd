#include "Session.h"

#include <cstring>

#include "vqproxy/Market.h"

namespace zustock::tool {

Session::~Session() {
  vq::Market::Get().SetNotifySink(nullptr);
  keys_.clear();
  vq::Market::Get().Reset();
  CStockAttr::FreeSpreadInfo();
}

bool Session::Open(const DataSet& data, const std::vector<int>& symbols, std::string& error) {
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
  for (int index : symbols) {
    const std::string id = data.symbols[size_t(index)].Id();
    auto key = std::make_unique<CStockKey>();
    if (!key->Setup(id.c_str(), 1, nullptr, "zustock") || key->AddTickID(vq::kReplayTradeTickId) < 0) {
      error = id + ": the key could not be set up";
      return false;
    }
    key->UpdateQuote();  // the day's quote before its first change: the reference price
    byId_[id] = key.get();
    keys_.push_back(std::move(key));
  }
  market.SetNotifySink([this](unsigned code, const void* record) {
    // Every record the replay posts begins with the symbol id.
    const char* text = static_cast<const char*>(record);
    auto it = byId_.find(std::string(text, strnlen(text, 20)));
    if (it != byId_.end()) it->second->OnVQSDataNotify(code, LONG(reinterpret_cast<intptr_t>(record)));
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
