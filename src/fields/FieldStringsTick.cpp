// Display texts of one field of one tick record, by the field rules of the
// attribute object and the board-lot volumes of symbol type 12. Where no
// rule writes a text the caller's text stays as it was.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fields/FieldKey.h"
#include "fields/FieldStringsInternal.h"

namespace zustock::detail {
namespace {

constexpr int kTickTextWidth = 16;

// Tick ids whose records carry a symbol id of their own (field 1).
bool CarriesSymbolId(int tickId) { return tickId == 39 || tickId == 42 || tickId == 43 || tickId == 53; }

// Bytes from address to the end of record index of the series (of the
// key, or of its companion when the key has no slot for it); 0 when the
// address is not inside that record.
long TickTextRoom(const FieldKey& key, int tickId, int index, long address) {
  const int slot = key.TickSlot(tickId);
  if (slot < 0) {
    const FieldKey* other = key.GetRelatedStockKey();
    return other ? TickTextRoom(*other, tickId, index, address) : 0;
  }
  const KeyGuideTickDesc& desc = key.guide.m_aTickDesc[slot];
  const uint8_t* data = key.guide.m_aTick[slot].m_pData;
  if (data == nullptr || index < 0 || index >= desc.m_nCurIndex || desc.m_nTickSize <= 0) return 0;
  const long start = reinterpret_cast<long>(data + long(index) * desc.m_nTickSize);
  const long end = start + desc.m_nTickSize;
  return address >= start && address < end ? end - address : 0;
}

// The odd-share field of a tick volume of symbol type 12.
int OddSharesOf(Field f) { return f == 13 ? 1004 : f == 51 ? 229 : 1001; }

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

long FieldKey::GetTickFieldString(int tickID, int index, Field f, CString& text, int mode) const {
  auto tick = [&](int field) { return GetTickField(tickID, index, Field(field)); };
  switch (int(f)) {
    case FIELD_ID: {
      if (!CarriesSymbolId(tickID)) {
        attr.GetFieldString(f, NO_VALUE, text, mode);
        return text.GetLength();
      }
      const long v = tick(FIELD_ID);
      if (!Has(v) || v == 0) return NO_VALUE;
      const long room = TickTextRoom(*this, tickID, index, v);
      return TextAt(v, int(room < kTickTextWidth ? room : kTickTextWidth), text);
    }
    case FIELD_NAME:
    case 130:
      attr.GetFieldString(f, NO_VALUE, text, mode);
      return NO_VALUE;
    case 132:
      return NO_VALUE;
    case 13:
    case FIELD_TICK_VOLUME:
    case FIELD_VOLUME: {
      if (GetSymbolType() != SYMBOL_TYPE_EMERGING) break;
      text = "--";
      const long lot = LotSizeOf(*this), a = tick(f), b = tick(OddSharesOf(f));
      if (Has(lot) && Has(a) && Has(b)) ShowInLots(*this, f, lot, double(a) * double(lot) + double(b), b != 0, text);
      return a;
    }
    case FIELD_BASIS_DIFF:
    case 518: {
      const long v = tick(f);
      if (!Has(v)) return NO_VALUE;
      GetBaseDifString(v, text);
      if (GetSymbolType() == SYMBOL_TYPE_SECURITY && IsNoText(text)) attr.GetFieldString(f, v, text, mode);
      return v;
    }
    case FIELD_CHANGE_RATIO: {
      const long v = tick(FIELD_CHANGE_RATIO);
      if (!Has(v)) {
        text = "--";
        return NO_VALUE;
      }
      const double p = double(std::labs(v)) / 100.0;
      if (mode == 1) {
        text.Format("%.2f%%", p);
        return std::labs(v);
      }
      if (mode == 0) {
        // A carried ratio without a change (no reference price) shows no
        // sign rather than the "-" of NO_VALUE.
        const long change = tick(FIELD_CHANGE);
        if (Has(change) && change > 0) {
          text.Format("+%.2f%%", p);
        } else if (Has(change) && change < 0) {
          text.Format("-%.2f%%", p);
        } else {
          text.Format("%.2f%%", p);
        }
      }
      return v;
    }
    case 863:
    case 864: {
      const long r = GetField(Field(850)), p = tick(FIELD_LAST_PRICE);
      if (!Has(r) || r == 0 || !Has(p)) {
        text = "--";
        return NO_VALUE;
      }
      const double scale = std::pow(10.0, GetDecimalPt());
      if (f == 863) {
        text.Format("%.2lf", double(p - r) / scale);
        return p - r;
      }
      const double q = double(p - r) / double(r);
      text.Format(q > 0 ? "+%.2lf%%" : "%.2lf%%", q * 100.0);
      return TruncateValue(scale * (q - std::pow(10.0, -(GetDecimalPt() + 1))));
    }
    default:
      break;
  }
  const long v = tick(f);
  if (!Has(v)) return NO_VALUE;
  attr.GetFieldString(f, v, text, mode);
  return v;
}

double FieldKey::GetDoubleTickFieldString(int tickID, int index, Field f, CString& text, int) const {
  if (f != 644) return NO_VALUE_DOUBLE;
  const double d = GetDoubleTickField(tickID, index, f);
  if (d == NO_VALUE_DOUBLE) {
    text = "--";
    return d;
  }
  text.Format("%f", d);
  text.TrimRight('0');
  text.TrimRight('.');
  return d;
}
