// What a key can produce: computed and record-borne fields, the symbols a
// field applies to, the second-source book of symbol type 6 and the fields
// a companion key answers.
#include <algorithm>

#include "fields/FieldAccessInternal.h"
#include "fields/FieldKey.h"
#include "fields/FieldStringsInternal.h"
#include "wire/RecordReaders.h"

namespace zustock::detail {
namespace {

// The volume at a level the second source shares with the book: both
// volumes, an absent one counting as nothing.
long SharedLevelVolume(long second, long book) {
  if (!Has(second)) return book;
  if (!Has(book)) return second;
  return second + book;
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

int FieldKey::GetFieldAdv_Check(Field f) {
  switch (int(f)) {
    case 78: case 79: case 80: case 104: case 106: case 107:
    case 115: case 116: case 117: case 118: case 119: case 120:
    case 311:
      return 1;
    default:
      return 0;
  }
}

int FieldKey::CheckValidField(Field f) const {
  if (GetFieldAdv_Check(f)) return 1;
  const int headerType = GetHeaderType();
  if (headerType < 1 || headerType > kHeaderTypeCount) return 0;
  if (s_pfnHeaderHasField[headerType](f)) return 1;
  const int slots = std::min(GetTickCount(), kTickSlotCount);
  for (int i = 0; i < slots; ++i) {
    if (!IsTickInQuote(i)) continue;
    const int type = GetTickType(i);
    if (type < 1 || type > kTickTypeCount) return 0;
    if (s_pfnTickHasField[type](f)) return 1;
  }
  return 0;
}

bool FieldKey::IsSymbolSupportField(Field f) const {
  if (f != 208) return true;
  const int type = GetSymbolType();
  return IsWarrantSymbol(type, GetSubType()) || IsOptSymbol(type) || type == SYMBOL_TYPE_SECURITY;
}

int FieldKey::CheckTFXBestBidAsk(Field f, long& v) const {
  if (GetSymbolType() != SYMBOL_TYPE_EXCHANGE_FUTURES) return 0;
  switch (int(f)) {
    case 49: {
      const long a = GetField(Field(193)), b = GetField(FIELD_BID_PRICE1);
      if (a >= 1 && a > b) {
        v = a;
        return 1;
      }
      return 0;
    }
    case 50: {
      const long a = GetField(Field(195)), b = GetField(FIELD_ASK_PRICE1);
      if (a >= 1 && (a < b || b < 1)) {
        v = a;
        return 1;
      }
      return 0;
    }
    case 101: {
      const long a = GetField(Field(193)), b = GetField(FIELD_BID_PRICE1);
      if (a >= 1 && a > b) {
        v = GetField(Field(194));
        return 1;
      }
      // Two absent prices are no shared level.
      if (a == b && Has(a)) {
        v = SharedLevelVolume(GetField(Field(194)), GetField(FIELD_BID_VOLUME1));
        return 1;
      }
      return 0;
    }
    case 102: {
      const long a = GetField(Field(195)), b = GetField(FIELD_ASK_PRICE1);
      if (a > 0 && (a < b || b < 1)) {
        v = GetField(Field(196));
        return 1;
      }
      if (a == b && Has(a)) {
        v = SharedLevelVolume(GetField(Field(196)), GetField(FIELD_ASK_VOLUME1));
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

int FieldKey::fnCanFindOtherSockkeyKey(Field f) { return f == 141 || f == 145 ? 1 : 0; }
