#pragma once
// The reference engine's feeding interface. Tests and the command-line
// program fill the in-memory market through it; the library itself only
// sees the engine's C API (<zustock/VQProxy.h>).
#include <functional>
#include <string>
#include <vector>

#include "zustock/VQProxy.h"

namespace vq {

class VQPROXY_API Market {
 public:
  using NotifySink = std::function<void(unsigned code, const void* record)>;

  static Market& Get();

  // Forgets symbols, data, counters, the call log and injected failures.
  void Reset();

  // Symbols served by VQGetSymbol, VQGetSymbolBaseAttr and VQGetBaseAttrs.
  void AddSymbol(const BaseAttr& attr);
  // Symbols served by VQGetTradeBaseAttrs only.
  void AddTradeSymbol(const BaseAttr& attr);
  void SetExtendedAttrs(const char* id, const std::vector<ExtendedAttr>& attrs);
  void SetRelation(const char* id, const std::string& relatedId);
  void SetLotSize(const char* id, long lotSize);

  // The header part of the quote record; the engine appends the newest
  // record of each carried tick slot itself.
  void SetQuote(const char* id, const void* header, int headerLen);
  void AppendTicks(const char* id, int tickId, const void* records, int count);
  void SetTicks(const char* id, int tickId, const void* records, int count);
  // The whole contents of fixed page 0 or 1 (rows × row size bytes).
  void SetFixPage(const char* id, int page, const void* data, int len);

  // Reference tables.
  void SetExchInfo(const std::vector<ExchInfo>& rows);
  void SetSymbolTypeInfo(const std::vector<SymbolTypeInfo>& rows);
  void SetTADataInfo(const std::vector<TADataInfo>& rows);
  void SetSpreadRules(const std::vector<SpreadInfo>& rows);
  void SetInfoData(int infoType, const std::string& xml);
  void SetTradeInfo(const std::string& exch, const std::string& xml);
  void SetExtendData(const std::string& exch, const std::string& xml);

  // Makes that engine function fail (answer 0) until cleared.
  void FailCall(const char* vqFunction, bool fail = true);
  // Calls of that engine function since Reset, failed ones included.
  long CallCount(const char* vqFunction) const;
  // Every registration call since Reset, as "VQSymbolAddTick(2330.TW,1)".
  std::vector<std::string> RegistrationLog() const;

  // Notifications: Post hands a copy of the record to the sink, as a
  // host's window loop would receive it.
  void SetNotifySink(NotifySink sink);
  void Post(unsigned code, const void* record, size_t len);

 private:
  Market() = default;
};

}  // namespace vq
