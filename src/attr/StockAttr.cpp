// CStockAttr: plain reads of the attribute record, the symbol-id forms and
// the test of whether an engine notification concerns this symbol.
#include "zustock/StockAttr.h"

#include <strings.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "attr/ExtAttrText.h"
#include "wire/NotifyRecords.h"
#include "zustock/Codes.h"
#include "zustock/VQProxy.h"

// Answers reads from a fixed-size attribute record that each object holds by value. Text fields
// may fill their whole width without a NUL, so the reads bound them by that width before making a
// string or comparing. The id getters build on the same text helper and can drop the exchange
// suffix. OnVQSDataNotify and IsMyID compare ids ignoring case, the former over engine records
// whose layout depends on the notification code. Only GetExtAttrField calls the engine; the other
// methods work on the record and their arguments.
IMPLEMENT_DYNCREATE(CStockAttr, CObject)

namespace zustock::detail {
namespace {

// Text of a fixed-width, NUL-padded field: cut at its first NUL (at most
// width bytes) and right-trimmed.
CString FieldText(const char* field, size_t width) {
  CString text(field, int(strnlen(field, width)));
  text.TrimRight();
  return text;
}

// Bit i set when flag i of the 25 (unaligned) 32-bit flags at flags is
// non-zero.
uint32_t CarriedMask(const void* flags) {
  uint32_t mask = 0;
  const auto* bytes = static_cast<const char*>(flags);
#if defined(__SSE2__)
  // Packed with signed saturation to one byte a flag (a non-zero value
  // stays non-zero), the 25 flags are two byte compares and two masks.
  const auto at = [bytes](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k)); };
  int32_t last;
  std::memcpy(&last, bytes + 96, sizeof last);
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_packs_epi16(_mm_packs_epi32(at(0), at(1)), _mm_packs_epi32(at(2), at(3)));
  const __m128i high = _mm_packs_epi16(_mm_packs_epi32(at(4), at(5)), _mm_packs_epi32(_mm_cvtsi32_si128(last), zero));
  mask = uint32_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(low, zero)) & 0xFFFF) |
         uint32_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero)) & 0x1FF) << 16;
#else
  int32_t flag[25];
  std::memcpy(flag, bytes, sizeof flag);
  for (int i = 0; i < 25; ++i) mask |= uint32_t(flag[i] != 0) << i;
#endif
  return mask;
}

// Copies the NUL as well, so the buffer needs one byte more than the returned length. No size is
// passed in; the caller must provide for the field's full width plus one.
int CopyOut(const CString& text, char* buffer) {
  if (buffer == nullptr) return 0;
  std::memcpy(buffer, text.GetString(), size_t(text.GetLength()) + 1);
  return text.GetLength();
}

// Cuts at the last dot only: "A.B.HK" becomes "A.B", ".HK" becomes empty, and an id without a dot
// stays as it is.
void StripExchange(CString& id, int stripExchange) {
  if (stripExchange == 0) return;
  int p = id.ReverseFind('.');
  if (p >= 1) {
    id = id.Left(p);
  } else if (p == 0) {
    id.Empty();
  }
}

// A symbol list names at most this many ids.
constexpr long kListMaxCount = 10;

// An id text equals the record's id ignoring case (strcasecmp's equality,
// over texts that need not end with a NUL).
bool SameIdIgnoringCase(std::string_view a, std::string_view b) {
  // Ids mostly come as the key spells them: equal bytes answer first.
  return a.size() == b.size() && (std::memcmp(a.data(), b.data(), a.size()) == 0 ||
                                  strncasecmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

// A zeroed record makes the text getters return empty strings and the numeric getters 0 until a
// record is assigned.
CStockAttr::CStockAttr() { std::memset(&m_baseAttr, 0, sizeof m_baseAttr); }

CStockAttr::CStockAttr(const CStockAttr& other) : CObject(other), m_baseAttr(other.m_baseAttr) {}

CStockAttr::~CStockAttr() = default;

CStockAttr& CStockAttr::operator=(const BaseAttr& attr) {
  std::memcpy(&m_baseAttr, &attr, sizeof m_baseAttr);
  return *this;
}

CStockAttr& CStockAttr::operator=(const CStockAttr& other) {
  // memcpy must not be given overlapping ranges, hence the test for self-assignment.
  if (this != &other) std::memcpy(&m_baseAttr, &other.m_baseAttr, sizeof m_baseAttr);
  return *this;
}

// lParam carries the address of the engine's record as an integer, and code tells NotifyView how
// to read it. Returns 1 if the record concerns this symbol.
int CStockAttr::OnVQSDataNotify(UINT code, LONG lParam) {
  if (lParam == 0) return 0;
  const NotifyView record(code, reinterpret_cast<const void*>(lParam));
  const std::string_view mine(m_baseAttr.m_szID, strnlen(m_baseAttr.m_szID, sizeof m_baseAttr.m_szID));
  // An exchange notification names no symbol, so it concerns every key with that exchange number.
  if (code == NOTIFY_EXCHANGE) return record.Int(NotifyMember::ExchId) == m_baseAttr.m_nExchID ? 1 : 0;
  if (code == NOTIFY_SYMBOL_LIST) {
    const long count = record.Int(NotifyMember::ListCount);
    // The count comes from the record and bounds the loop below, so a value outside 1 to 10 is
    // refused before any id is read.
    if (record.Int(NotifyMember::ExchId) != m_baseAttr.m_nExchID || count < 1 || count > kListMaxCount) return 0;
    for (int i = 0; i < int(count); ++i) {
      std::string_view id = record.Text(NotifyMember::ListIds, i);
      // For a blank id find_last_not_of returns npos, and adding 1 wraps to 0, which gives an
      // empty view. For "AB  " it returns 1, so two characters remain.
      id = id.substr(0, id.find_last_not_of(" \t\n\v\f\r") + 1);  // as CString::TrimRight
      if (SameIdIgnoringCase(id, mine)) return 1;
    }
    return 0;
  }
  // Every other record the library reads opens with the symbol id.
  if (!record.Has(NotifyMember::SymbolId)) return 0;
  return SameIdIgnoringCase(record.Text(NotifyMember::SymbolId), mine) ? 1 : 0;
}

// The cast turns a negative index into a large unsigned number, so one comparison rejects both
// ends of the range. This and the next three getters return 0 for an index outside 0 to 24.
int CStockAttr::GetTickID(int i) const { return unsigned(i) < 25 ? m_baseAttr.m_anTickID[i] : 0; }
int CStockAttr::GetTickSize(int i) const { return unsigned(i) < 25 ? m_baseAttr.m_anTickSize[i] : 0; }
int CStockAttr::GetTickType(int i) const { return unsigned(i) < 25 ? m_baseAttr.m_anTickType[i] : 0; }
int CStockAttr::IsTickInQuote(int i) const { return unsigned(i) < 25 ? m_baseAttr.m_abTickInQuote[i] : 0; }

// The same index test for the four trade times; 0 is returned outside 0 to 3.
long CStockAttr::GetDefaultTradeTime(int i) const { return unsigned(i) < 4 ? m_baseAttr.m_anTradeTime[i] : 0; }
long CStockAttr::GetOddTradeTime(int i) const { return unsigned(i) < 4 ? m_baseAttr.m_anOddTradeTime[i] : 0; }

char CStockAttr::GetSubExchange(char& c) const {
  c = m_baseAttr.m_cSubExchange;
  return c;
}

long CStockAttr::GetSubExchange(CString& text) const {
  // The single character is treated as a field of width 1, so a NUL or a space gives an empty text
  // and hence NO_VALUE.
  text = FieldText(&m_baseAttr.m_cSubExchange, 1);
  return text.IsEmpty() ? NO_VALUE : text.GetLength();
}

// The buffer must hold 49 bytes, the full field and its NUL. An empty name still writes the NUL.
int CStockAttr::GetName(char* buffer) const {
  return CopyOut(FieldText(m_baseAttr.m_szName, 48), buffer);
}

int CStockAttr::GetName(CString& text) const {
  text = FieldText(m_baseAttr.m_szName, 48);
  return text.GetLength();
}

// Needs a buffer of 17 bytes, for the 16 of the field and the NUL.
int CStockAttr::GetCurrency(char* buffer) const {
  return CopyOut(FieldText(m_baseAttr.m_szCurrency, 16), buffer);
}

int CStockAttr::GetCurrency(CString& text) const {
  text = FieldText(m_baseAttr.m_szCurrency, 16);
  return text.GetLength();
}

// CStaticKey::GetFieldValue passes on to this every field except 169 to 171. A field not listed
// gives NO_VALUE, while a listed one returns the record's number as it stands, including 0.
long CStockAttr::GetFieldValue(Field field) const {
  switch (int(field)) {
    case 111: return m_baseAttr.m_nSubType;
    case 172: return m_baseAttr.m_nAttr172;
    case 176: return m_baseAttr.m_nLotSize;
    case 182: return m_baseAttr.m_nDate182;
    case 183: return m_baseAttr.m_nDate183;
    default: return NO_VALUE;
  }
}

// Returns the length after stripping, so 0 also stands for an id that consisted of the suffix
// alone.
int CStockAttr::GetID(CString& out, int stripExchange) const {
  out = FieldText(m_baseAttr.m_szID, 19);
  StripExchange(out, stripExchange);
  return out.GetLength();
}

int CStockAttr::GetReadID(CString& out, int stripExchange) const {
  out = FieldText(m_baseAttr.m_szReadID, 19);
  StripExchange(out, stripExchange);
  return out.GetLength();
}

int CStockAttr::GetSpotID(CString& out, int stripExchange) const {
  out = FieldText(m_baseAttr.m_szSpotID, 19);
  StripExchange(out, stripExchange);
  return out.GetLength();
}

// Needs up to 20 bytes. With an empty id it returns 0 without touching the buffer, unlike GetName,
// so the caller must look at the result before reading the text.
int CStockAttr::GetID(char* buffer, int stripExchange) const {
  CString id;
  if (buffer == nullptr || GetID(id, stripExchange) <= 0) return 0;
  return CopyOut(id, buffer);
}

int CStockAttr::GetReadID(char* buffer, int stripExchange) const {
  CString id;
  if (buffer == nullptr || GetReadID(id, stripExchange) <= 0) return 0;
  return CopyOut(id, buffer);
}

int CStockAttr::GetNID(CString& out) const {
  out = FieldText(m_baseAttr.m_szNID, 19);
  return out.GetLength();
}

// Compares the whole id, with any exchange suffix, so an id from GetID with stripping does not
// match a record that carries one.
int CStockAttr::IsMyID(const char* id) const {
  if (id == nullptr) return 0;
  // strcasecmp stops at the first difference, so id is read no further
  // than one byte past the length of our own id.
  std::string mine(m_baseAttr.m_szID, strnlen(m_baseAttr.m_szID, sizeof m_baseAttr.m_szID));
  return strcasecmp(id, mine.c_str()) == 0 ? 1 : 0;
}

int CStockAttr::GetQuoteAttrAndLength(QuoteAttr* qa, int* offsets) const {
  if (qa == nullptr) return 0;
  std::memset(qa, 0, sizeof *qa);
  qa->m_nHeaderSize = m_baseAttr.m_nHeaderSize;
  // The carried slots as one mask first, then only those slots visited: a
  // quote read walks its one or two carried slots instead of all 25.
  uint32_t mask = CarriedMask(m_baseAttr.m_abTickInQuote);
  int run = m_baseAttr.m_nHeaderSize;
  int count = 0;
  for (; mask != 0; mask &= mask - 1) {
    const int i = std::countr_zero(mask);
    qa->m_anTickID[count] = m_baseAttr.m_anTickID[i];
    qa->m_anTickSize[count] = m_baseAttr.m_anTickSize[i];
    if (offsets != nullptr) offsets[i] = run;
    run += m_baseAttr.m_anTickSize[i];
    ++count;
  }
  qa->m_nCount = count;
  return run;
}

int CStockAttr::GetExtAttrField(int attrId, const char* name, CString& value) const {
  value.Empty();
  CString id;
  if (GetID(id, 0) == 0) return 0;
  ExtendedAttr* records = nullptr;
  int count = 0;
  int ok = VQGetExtendAttr(id, attrId, &records, &count);
  int result = 0;
  // Exactly one record is expected for the requested attribute id; with several, the result is 0
  // and value stays empty.
  if (ok != 0 && count == 1 && records != nullptr) {
    // The record's text need not end with a NUL inside its 128 bytes.
    CString text(records[0].m_szText, int(strnlen(records[0].m_szText, sizeof records[0].m_szText)));
    result = zustock::detail::ParseExtAttrText(text, name, value);
  }
  // Placed after the test so that an array delivered with a failure or an unexpected count is
  // freed too.
  delete[] records;
  return result;
}

// The subtype is looked at for securities only; an exchange option qualifies whatever its subtype.
bool CStockAttr::IsSupportInnerValueField() const {
  int type = GetSymbolType();
  return type == SYMBOL_TYPE_EXCHANGE_OPTION || (type == SYMBOL_TYPE_SECURITY && GetSubType() == SUBTYPE_WARRANT);
}
