#pragma once
// What the key's core operations know of a key: its attributes, its
// registrations with the engine, its record buffers, its database blocks
// and extended attributes, and the engine handle. The key's face (src/key)
// builds a view for each call; the operations are members of the view, so
// that one operation calling another builds no new view.
#include <cstdint>

#include "zustock/DBData.h"
#include "zustock/KeyGuide.h"
#include "zustock/Records.h"
#include "zustock/StockAttr.h"
#include "zustock/TAData.h"
#include "zustock/Types.h"
#include "zustock/UndefData.h"
#include "zustock/VQProxy.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"

class CStockKey;  // the companion, only ever compared with null here

namespace zustock::detail {

// Binds lazily: asks the engine for the handle of id when there is none.
// 1 when there is a handle, else 0.
inline int BindSymbol(VQHANDLE& symbol, const char* id) {
  if (symbol == 0) symbol = VQGetSymbol(id);
  return symbol != 0 ? 1 : 0;
}

// The slot of tickId among the attribute record's series, -1 for none
// (tickId < 1 included).
inline int TickSlotOf(const BaseAttr& attr, int tickId) {
  if (tickId < 1) return -1;
  const int n = attr.m_nTickCount;
  for (int i = 0; i < n && i < 25; ++i)
    if (attr.m_anTickID[i] == tickId) return i;
  return -1;
}

// The registration flag of tickId's slot (1/0); 0 when unbound or the
// series is not listed.
inline int TickAddedOf(const BaseAttr& attr, const KeyGuide& guide, VQHANDLE symbol, int tickId) {
  if (!symbol || tickId == 0) return 0;
  const int slot = TickSlotOf(attr, tickId);
  return slot >= 0 ? guide.m_aTick[slot].m_bAdded : 0;
}

// The key's calls the core operations make: its companion, which only the
// face knows. Each is the companion's operation of the same name (nothing,
// or 0, without a companion).
class CoreHost {
 public:
  // The companion registers every series this key registers.
  virtual bool CompanionRegisters() const = 0;
  virtual void CompanionAddTickID(int tickId) = 0;
  virtual void CompanionRemoveTickID(int tickId) = 0;
  virtual int CompanionOnVQSDataNotify(UINT code, LONG lParam) = 0;
  virtual void CompanionUpdateQuote() = 0;
  virtual void CompanionUpdateQuoteByParam(UINT code, LONG lParam) = 0;
  virtual void CompanionUpdateTick(const CString& id, int tickId, int start, int count) = 0;
  virtual int CompanionIsQuoteUpdated() = 0;
  virtual int CompanionIsTickUpdated(int tickId) = 0;
  virtual void CompanionClearTickGd() = 0;
  virtual int CompanionGetTickCurrentIndex(int tickId) = 0;

 protected:
  ~CoreHost() = default;
};

class KeyCore {
 public:
  // ---- what the key gives its core operations ------------------------------
  CStockAttr& attr;
  BaseAttr& m_baseAttr;
  char (&m_szSetupID)[20];
  VQHANDLE& m_hSymbol;
  KeyGuide& m_keyGuide;
  int32_t (&m_abHistAdded)[31];
  CMapStringToPtr& m_mapTAData;  // "%d,%d,%s" of (type, FreqType, param) -> 0
  int32_t& m_bTARemoving;
  int32_t (&m_abDBAdded)[50];
  ZUDBData (&m_aDBData)[50];
  CString& m_strAppID;
  CzuUndefData& m_stockData;
  CzuUndefData& m_symbolTypeData;
  int32_t& m_nExtAttrCount;     // -1 = not yet read
  ExtendedAttr*& m_pExtAttr;    // owned
  // Per tick slot: how often held records were rewritten or dropped (an
  // append leaves it alone), so that state built from them knows it is stale.
  uint32_t (&m_anTickRevision)[25];
  CStockKey* const& m_pOtherKey;  // the companion (owned by the key), null without one
  const int32_t& m_bCloseMonthKey;  // a close-month key: its companion's notifications are its own
  CoreHost& host;

  bool hasCompanion() const { return m_pOtherKey != nullptr; }

  // ---- the core operations (CStockKey's of the same names) ------------------
  int fnGetSymbol() const { return BindSymbol(m_hSymbol, m_szSetupID); }
  // Setup's and SetupFixPage's part on a released key: binds to id (at
  // most 19 characters), reads the attributes (or takes `given` without
  // binding) and loads the stores. 0 on a failure, which the caller undoes
  // by releasing the key.
  int Bind(const char* id, int addQuote, const BaseAttr* given);
  int BindFixPage(const char* id);
  // Release's part: the extended attributes, every registration, every
  // buffer and the handle (with the past day's registration).
  void Release(FreqType dailyFreq, long dailyDate);
  // fnDupCopy's part.
  int DupCopy(const KeyCore& src);

  int GetTickIndexInBaseAttr(int tickId, int bAdd);
  int AddTickID(int tickId);
  int RemoveTickID(int tickId);
  int IsTickIDAdded(int tickId) const;
  int AddFixPage(int page, int allocDefault);
  int RemoveFixPage(int page);
  int AddHistDataType(FrequencyType f);
  int RemoveHistDataType(FrequencyType f);
  int IsHistDataTypeAdded(FreqType ft) const;
  int AddTADataType(TADataType t, FrequencyType f, const char* param, int* info);
  int RemoveTADataType(TADataType t, FrequencyType f, const char* param);
  int IsTADataTypeAdded(TADataType t, FreqType ft, const char* param) const;
  int AddDBDataType(DBType t, CString param);
  int RemoveDBDataType(DBType t);
  int IsDBDataTypeAdded(DBType t) const;
  void ClearBuffer(long n);
  void UpdateData(long n);
  int GetRelationID(CString& out);
  // Removes every TA registration of the key and empties its map.
  void RemoveAllTAData();
  // Tick descriptors from the attribute record: id, first 1, none held, size.
  void FillTickDescriptors();

  int FillExtAttrCache() const;
  int ReadExtendAttr(ExtendedAttr** out, int& count);
  long GetExtendAttr(int id, CString& text) const;
  int GetExtAttrField(int id, const char* name, CString& value) const;
  int GetExtAttrIntField(int id, const char* name, int& v) const;
  int GetExtAttrDblField(int id, const char* name, double& v) const;

  int AllocateDefaultFixPage(int page);
  int UpdateFullFixPage(int page);
  int UpdateFixPage(int page, const CString& rows);
  int UpdatePartialFixPage(int page, const CString& rows);
  int ReadFixPageField(int page, int start, int count, unsigned char** out) const;
  int GetFixPageAttr(int page, FixPageAttr* out) const;
  int GetFixPageAttrCount();
  int IsFixPageUpdated(int page) const;

  ZUDBData* GetDBDataPtr(DBType t, int add, CString param);
  void UpdateDBData(DBType t, CString param);
  int GetDBBlockData(DBType t, CString& out, CString param);
  long GetDBDataDate(DBType t, CString param);
  int GetDBItemCount(DBType t, CString param);
  long GetDBItemDateAt(DBType t, int row, CString param);
  CStringArray* GetDBItemStringArrayAt(DBType t, int row, CString param);
  void ReleaseDBData(DBType t, CString param);

  void ReleaseTickData(int slot);
  void ReleaseFixPageData(int page);
  void ReleaseQuoteData();

  // The dispatch of a notification (a passive key's face answers 0
  // itself); idMatched: the record names this key.
  int DispatchNotify(UINT code, LONG lParam, bool idMatched);

  // The quote and its update marks.
  int fnReadQuote(int (&offsets)[25]);
  int UpdateQuote();
  int UpdateQuoteByParam(UINT code, LONG lParam);
  int UpdateOtherQuote();
  void SetQuoteData(BYTE* record, QuoteAttr* qa, int len, bool copyInto);
  void fnSetQuoteData(uint8_t* record, const QuoteAttr& qa, int len, bool copyInto);
  int IsQuoteValid() const { return m_keyGuide.m_pQuote != nullptr; }
  int IsQuoteUpdated() const;
  int IsTickUpdated(int tickId);
  int IsInnerValueTickUpdated();
  int IsRatioVolTickUpdated();
  void ClearTickGd();

  // The tick series.
  // Inline: every carried record of a quote notification asks it.
  static int IsSequenceTickID(int tickId) {
    return tickId != 9 && (tickId < 29 || (tickId >= 32 && tickId != 43)) ? 1 : 0;
  }
  // Registers the series as a side effect (GetTickIndexInBaseAttr).
  int GetTickCurrentIndex(int tickId);
  int ModifyHKTickID(int tickId);
  int UpdateTick(int tickId, int start, int count);
  int UpdateTick(const CString& id, int tickId, int start, int count);
  void UpdateOneTick(int slot, int total, unsigned char* record);
  int UpdateNotsequenceTick(int tickId);
  int UpdatePageupTickData(int a, int b, int c);
};

// Free one buffer of a key; out-of-range slots and pages are ignored.
void ReleaseTickData(KeyGuide& guide, int slot);
void ReleaseFixPageData(KeyGuide& guide, int page);
void ReleaseQuoteData(KeyGuide& guide);

inline void KeyCore::ReleaseTickData(int slot) { detail::ReleaseTickData(m_keyGuide, slot); }
inline void KeyCore::ReleaseFixPageData(int page) { detail::ReleaseFixPageData(m_keyGuide, page); }
inline void KeyCore::ReleaseQuoteData() { detail::ReleaseQuoteData(m_keyGuide); }

}  // namespace zustock::detail
