// The static key: attributes read on demand, the info-service numbers of
// fields 169-171, and extended attributes by id.
#include "zustock/StaticKey.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "attr/ExtAttrText.h"
#include "attr/ScaledNumber.h"
#include "zustock/Codes.h"
#include "zustock/VQProxy.h"

// Fills an attribute record by symbol id from the data engine and answers field and
// extended-attribute queries from it. An id is looked up first among the base attributes and, if
// that fails, among the trade attributes. The id of the record held is remembered, so asking for
// the same id again costs no engine call. Arrays received from the engine go straight into an
// owning pointer, which frees them on every return path.
IMPLEMENT_DYNCREATE(CStaticKey, CStockAttr)

namespace {

// Records handed over by the engine, freed with the array delete.
template <class Record>
using EngineRecords = std::unique_ptr<Record[]>;

}  // namespace

// When neither lookup knows the id, the remembered id stays empty, so a later request for it asks
// the engine again.
CStaticKey::CStaticKey(const CString& id) {
  if (!fnInternalInit(id) && !SetUpTrade(id)) m_strID.Empty();
}

CStaticKey& CStaticKey::operator=(const CStaticKey& other) {
  CStockAttr::operator=(other);
  m_strID = other.m_strID;
  return *this;
}

CStaticKey::~CStaticKey() = default;

int CStaticKey::Setup(BaseAttr* attr) {
  if (!attr) return 0;
  CStockAttr::operator=(*attr);
  return 1;
}

int CStaticKey::fnInternalInit(const CString& id) {
  if (id.IsEmpty()) return 0;
  if (id == m_strID) return 1;
  BaseAttr* raw = nullptr;
  int count = 0;
  const int ok = VQGetBaseAttrs(id, &raw, &count, 1);
  const EngineRecords<BaseAttr> records(raw);
  // A record without a symbol type counts as not found, which lets the callers go on to
  // SetUpTrade.
  if (!ok || !records || count <= 0 || records[0].m_nSymbolType == SYMBOL_TYPE_NONE) return 0;
  CStockAttr::operator=(records[0]);
  // Set only after the record is copied; a failed lookup leaves both the old record and the old id
  // in place.
  m_strID = id;
  return 1;
}

// Unlike fnInternalInit, this neither skips an id already held nor rejects a record for its symbol
// type.
int CStaticKey::SetUpTrade(const CString& id) {
  if (id.IsEmpty()) return 0;
  BaseAttr* raw = nullptr;
  int count = 0;
  const int ok = VQGetTradeBaseAttrs(id, &raw, &count);
  const EngineRecords<BaseAttr> records(raw);
  if (!ok || !records || count <= 0) return 0;
  CStockAttr::operator=(records[0]);
  m_strID = id;
  return 1;
}

// Returns the length of the text, not the field's value. An id that cannot be resolved leaves text
// untouched, while a field without text leaves it empty.
long CStaticKey::GetFieldString(const CString& id, Field field, CString& text, int mode) {
  if (!fnInternalInit(id) && !SetUpTrade(id)) return NO_VALUE;
  text.Empty();
  CStockAttr::GetFieldString(field, 0, text, mode);
  return text.IsEmpty() ? NO_VALUE : text.GetLength();
}

long CStaticKey::GetFieldValue(Field field) {
  if (field != 169 && field != 170 && field != 171) return CStockAttr::GetFieldValue(field);
  CString text;
  // Without a text the service has no number: "--" is no 0.
  if (GetStockInfoString(field, text) == NO_VALUE) return NO_VALUE;
  if (field == 169) return std::atoi(text);
  // The 0.001 makes up for binary fractions just below the decimal: "1.15" with two decimals gives
  // 114.99999999999999, which would truncate to 114 instead of 115.
  const double scaled = std::trunc(std::atof(text) * std::pow(10.0, GetDecimalPt()) + 0.001);
  return zustock::detail::TruncatedOrNoValue(scaled);
}

// The first record whose id equals group wins. A blank text returns 0, which differs from NO_VALUE
// for a missing record.
long CStaticKey::GetExtendAttr(CString id, int group, CString& text) {
  if (id.IsEmpty()) return NO_VALUE;
  ExtendedAttr* raw = nullptr;
  int count = 0;
  const int ok = VQGetExtendedAttr(id, &raw, &count);
  const EngineRecords<ExtendedAttr> records(raw);
  if (!ok || !records || count <= 0) return NO_VALUE;
  for (int i = 0; i < count; ++i) {
    if (records[i].m_nID != group) continue;
    // The text need not end with a NUL inside its 128 bytes.
    text = CString(records[i].m_szText, int(strnlen(records[i].m_szText, sizeof records[i].m_szText)));
    text.Trim();
    return text.GetLength();
  }
  return NO_VALUE;
}

int CStaticKey::GetExtAttrField(CString id, int group, const char* name, CString& value) {
  value.Empty();
  if (!name || !*name || id.IsEmpty()) return 0;
  CString text;
  if (GetExtendAttr(id, group, text) == NO_VALUE) return 0;
  return zustock::detail::ParseExtAttrText(text, name, value);
}

// value is written only when 1 is returned, so a caller can preset its own default.
int CStaticKey::GetExtAttrLongField(CString id, int group, const char* name, long& value) {
  if (id.IsEmpty()) return 0;
  CString text;
  if (!GetExtAttrField(id, group, name, text) || text.IsEmpty()) return 0;
  value = std::strtol(text, nullptr, 10);
  return 1;
}
