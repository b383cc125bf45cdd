// Registration of tick series, fixed pages, history and TA frequencies and
// database blocks. The key keeps one flag per kind, not a count.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "refdata/Frequencies.h"
#include "refdata/ReferenceTables.h"
#include "stockkey/KeyCore.h"

namespace {

bool InFreqRange(int ft) { return ft >= 1 && ft <= 31; }
bool InTARange(int t) { return t >= 1 && t <= 83; }
bool InDBRange(int t) { return t >= 1 && t <= 50; }

// CStockKey::IsTADataTypeSupported (the face's) read from the table here.
int TASupported(const zustock::detail::KeyCore& key, TADataType t, FrequencyType f, int* info) {
  if (key.m_hSymbol == 0) return 0;
  return zustock::detail::TADataSupported(zustock::detail::TADataRows(), t, key.m_baseAttr.m_nSymbolType,
                                          zustock::detail::EngineFrequency(f), info);
}

CString TAKey(TADataType t, FreqType ft, const char* param) {
  CString key;
  key.Format("%d,%d,%s", int(t), int(ft), param ? param : "");
  return key;
}

}  // namespace

namespace zustock::detail {

void KeyCore::FillTickDescriptors() {
  for (int i = 0; i < 25; ++i) {
    KeyGuideTickDesc& d = m_keyGuide.m_aTickDesc[i];
    d.m_nTickID = m_baseAttr.m_anTickID[i];
    d.m_nFirst = 1;
    d.m_nCurIndex = 0;
    d.m_nTickSize = m_baseAttr.m_anTickSize[i];
  }
}

void KeyCore::RemoveAllTAData() {
  m_bTARemoving = 1;
  POSITION pos = m_mapTAData.GetStartPosition();
  while (pos) {
    CString text;
    void* value = nullptr;
    m_mapTAData.GetNextAssoc(pos, text, value);
    // The key is "%d,%d,%s": the parameter may itself hold commas.
    const char* s = text;
    char* end = nullptr;
    const long type = std::strtol(s, &end, 10);
    if (!end || *end != ',') continue;
    const long ft = std::strtol(end + 1, &end, 10);
    if (!end || *end != ',') continue;
    RemoveTADataType(TADataType(type), HostFrequency(FreqType(ft)), end + 1);
  }
  m_mapTAData.RemoveAll();
  m_bTARemoving = 0;
}

namespace {

// AddTickID of tickId, whose slot the caller found already.
int AddTickSlot(zustock::detail::KeyCore& key, int tickId, int slot) {
  if (key.hasCompanion() && key.host.CompanionRegisters()) key.host.CompanionAddTickID(tickId);
  if (!key.m_hSymbol || tickId == 0) return -1;
  if (slot < 0) return -1;
  KeyGuideTick& tick = key.m_keyGuide.m_aTick[slot];
  if (!tick.m_bAdded) {
    if (!VQSymbolAddTick(key.m_hSymbol, tickId, 1)) return -1;
    tick.m_bAdded = 1;
  }
  return slot;
}

}  // namespace

int KeyCore::GetTickIndexInBaseAttr(int tickId, int bAdd) {
  const int slot = TickSlotOf(m_baseAttr, tickId);
  if (slot >= 0 && bAdd && AddTickSlot(*this, tickId, slot) < 0) return -1;
  return slot;
}

int KeyCore::AddTickID(int tickId) { return AddTickSlot(*this, tickId, TickSlotOf(m_baseAttr, tickId)); }

int KeyCore::RemoveTickID(int tickId) {
  host.CompanionRemoveTickID(tickId);
  if (!m_hSymbol || tickId == 0) return 0;
  const int slot = TickSlotOf(m_baseAttr, tickId);
  if (slot < 0 || !m_keyGuide.m_aTick[slot].m_bAdded) return 0;
  VQSymbolRemoveTick(m_hSymbol, tickId, 1);
  m_keyGuide.m_aTick[slot].m_bAdded = 0;
  return 1;
}

int KeyCore::IsTickIDAdded(int tickId) const { return TickAddedOf(m_baseAttr, m_keyGuide, m_hSymbol, tickId); }

int KeyCore::AddFixPage(int page, int allocDefault) {
  if (!m_hSymbol || unsigned(page) > 1 || page >= m_baseAttr.m_nFixPageCount) return -1;
  KeyGuideFixPage& fp = m_keyGuide.m_aFixPage[page];
  if (fp.m_bAdded) return page;
  if (!VQSymbolAddFixPage(m_hSymbol, page, 1)) return -1;
  fp.m_bAdded = 1;
  if (!allocDefault) return page;
  // A page registered again after RemoveFixPage still has its buffer; it
  // missed the changes made while unregistered, so it is read again whole.
  if (fp.m_pData) {
    UpdateFullFixPage(page);
    return page;
  }
  return AllocateDefaultFixPage(page) ? page : -1;
}

int KeyCore::RemoveFixPage(int page) {
  if (!m_hSymbol || unsigned(page) > 1 || page >= m_baseAttr.m_nFixPageCount) return 0;
  VQSymbolRemoveFixPage(m_hSymbol, page, 1);
  m_keyGuide.m_aFixPage[page].m_bAdded = 0;
  return 1;
}

int KeyCore::AddHistDataType(FrequencyType f) {
  const int ft = EngineFrequency(f);
  if (!m_hSymbol || !InFreqRange(ft)) return 0;
  if (m_abHistAdded[ft - 1]) return 1;
  if (!VQSymbolAddHistData(m_hSymbol, FreqType(ft))) return 0;
  m_abHistAdded[ft - 1] = 1;
  return 1;
}

int KeyCore::RemoveHistDataType(FrequencyType f) {
  const int ft = EngineFrequency(f);
  if (!m_hSymbol || !InFreqRange(ft) || !m_abHistAdded[ft - 1]) return 0;
  VQSymbolRemoveHistData(m_hSymbol, FreqType(ft));
  m_abHistAdded[ft - 1] = 0;
  return 1;
}

int KeyCore::IsHistDataTypeAdded(FreqType ft) const {
  if (!m_hSymbol || !InFreqRange(ft)) return 0;
  return m_abHistAdded[ft - 1];
}

int KeyCore::AddTADataType(TADataType t, FrequencyType f, const char* param, int* info) {
  const FreqType ft = EngineFrequency(f);
  if (!m_hSymbol || !InFreqRange(ft) || !InTARange(t) || !TASupported(*this, t, f, info)) return 0;
  const CString key = TAKey(t, ft, param);
  void* value = nullptr;
  if (m_mapTAData.Lookup(key, value)) return 1;
  if (!VQSymbolAddTAData(m_hSymbol, t, ft, param ? param : "")) return 0;
  m_mapTAData.SetAt(key, nullptr);
  return 1;
}

int KeyCore::RemoveTADataType(TADataType t, FrequencyType f, const char* param) {
  const FreqType ft = EngineFrequency(f);
  if (!m_hSymbol || !InFreqRange(ft) || !InTARange(t) || !TASupported(*this, t, f, nullptr)) return 0;
  const CString key = TAKey(t, ft, param);
  void* value = nullptr;
  if (!m_mapTAData.Lookup(key, value)) return 0;
  VQSymbolRemoveTAData(m_hSymbol, t, ft, param ? param : "");
  if (!m_bTARemoving) m_mapTAData.RemoveKey(key);
  return 1;
}

int KeyCore::IsTADataTypeAdded(TADataType t, FreqType ft, const char* param) const {
  if (!m_hSymbol || !InFreqRange(ft) || !InTARange(t) ||
      !TASupported(*this, t, HostFrequency(ft), nullptr))
    return 0;
  if (m_bTARemoving) return 1;
  void* value = nullptr;
  return m_mapTAData.Lookup(TAKey(t, ft, param), value) ? 1 : 0;
}

int KeyCore::AddDBDataType(DBType t, CString param) {
  if (!m_hSymbol || !InDBRange(t)) return 0;
  if (m_abDBAdded[t - 1]) return 1;
  if (!VQSymbolAddDBData(m_hSymbol, t, param)) return 0;
  m_abDBAdded[t - 1] = 1;
  return 1;
}

int KeyCore::RemoveDBDataType(DBType t) {
  if (!m_hSymbol || !InDBRange(t) || !m_abDBAdded[t - 1]) return 0;
  VQSymbolRemoveDBData(m_hSymbol, t);
  m_abDBAdded[t - 1] = 0;
  return 1;
}

int KeyCore::IsDBDataTypeAdded(DBType t) const {
  if (!m_hSymbol || !InDBRange(t)) return 0;
  return m_abDBAdded[t - 1];
}

// The face asks the companion first.
void KeyCore::ClearBuffer(long n) {
  if (fnGetSymbol()) VQSymbolClearBuffer(m_hSymbol, n, "");
}

void KeyCore::UpdateData(long n) {
  if (fnGetSymbol()) VQSymbolUpdateData(m_hSymbol, n, "");
}

int KeyCore::GetRelationID(CString& out) {
  if (!fnGetSymbol()) return 0;
  VQRelation* records = nullptr;
  int count = 0;
  const int ok = VQGetSymbolRelation(m_hSymbol, 3, &records, &count);
  int result = 0;
  if (ok && records && count == 1) {
    // The related id starts at byte 2 of the record.
    const char* text = reinterpret_cast<const char*>(records) + 2;
    const size_t len = strnlen(text, sizeof(VQRelation) - 2);
    if (len > 0) {
      out = CString(text, int(len));
      result = 1;
    }
  }
  delete[] records;
  return result;
}

}  // namespace zustock::detail
