// Notification dispatch: which update a notification starts on this key
// and its companion. Records are trusted: they are read at their fixed
// offsets without a length check.
#include <cstring>

#include "zustock/StockKey.h"

namespace {

// Every record but those of codes 1 and 2 begins with the symbol id,
// NUL-terminated, in 20 bytes; the code's own members follow.
constexpr size_t kIdWidth = 20;

int16_t ReadI16(const uint8_t* record, size_t offset) {
  int16_t v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

int32_t ReadI32(const uint8_t* record, size_t offset) {
  int32_t v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

CString RecordId(const uint8_t* record) {
  return CString(reinterpret_cast<const char*>(record), int(strnlen(reinterpret_cast<const char*>(record), kIdWidth)));
}

}  // namespace

int CStockKey::OnOtherKeyVQSDataNotify(UINT code, LONG lParam) {
  return m_pOtherKey ? m_pOtherKey->OnVQSDataNotify(code, lParam) : 0;
}

int CStockKey::OnVQSDataNotify(UINT code, LONG lParam) {
  if (m_bPassive) return 0;
  int other = 0;
  if (m_pOtherKey) {
    other = m_pOtherKey->OnVQSDataNotify(code, lParam);
    if (other && code == 6) {
      m_keyGuide.m_nQuoteChanged = 0;
      for (KeyGuideTick& tick : m_keyGuide.m_aTick) tick.m_bUpdated = 0;
    }
  }
  int mine = CStockAttr::OnVQSDataNotify(code, lParam);
  // A key that stands for its close-month contract handles that
  // contract's notifications itself.
  if (m_bCloseMonthKey && other) mine = 1;

  const auto* record = reinterpret_cast<const uint8_t*>(lParam);
  int result = mine;
  if (code == 13 || code == 14) {
    result = 1;
  } else if (mine && record) {
    switch (code) {
      case 3:
        result = UpdateQuote();
        break;
      case 4:
      case 5:
        result = UpdateQuoteByParam(code, lParam);
        break;
      case 6: {
        // id; i16 tick id at 20; i32 at 24; i32 at 28.
        const int tickId = ReadI16(record, 20);
        if (!IsTickIDAdded(tickId)) {
          result = 0;
        } else if (!IsSequenceTickID(tickId)) {
          return UpdateNotsequenceTick(tickId);
        } else {
          ClearTickGd();
          GetTickCurrentIndex(tickId);
          result = UpdateTick(RecordId(record), tickId, ReadI32(record, 24), ReadI32(record, 28));
        }
        break;
      }
      case 8: {
        // id; i16 DBType at 20. The update registers a type not yet
        // registered, so the answer is taken before it.
        const DBType type = DBType(ReadI16(record, 20));
        result = IsDBDataTypeAdded(type) ? 1 : 0;
        UpdateDBData(type, CString());
        break;
      }
      case 9:
        // id; i16 TADataType at 20; i16 FreqType at 22; parameter text from 32.
        result = IsTADataTypeAdded(TADataType(ReadI16(record, 20)), FreqType(ReadI16(record, 22)),
                                   reinterpret_cast<const char*>(record + 32))
                     ? 1
                     : 0;
        break;
      case 10:
        // id; i16 FreqType at 20.
        result = IsHistDataTypeAdded(FreqType(ReadI16(record, 20))) ? 1 : 0;
        break;
      case 24: {
        // id; i16 page at 20; the page's change text from 22.
        const int page = ReadI16(record, 20);
        const int r = UpdateFixPage(page, CString(reinterpret_cast<const char*>(record + 22)));
        result = r == page ? IsFixPageUpdated(page) : 0;
        break;
      }
      default:
        break;
    }
  }
  if (m_pOtherKey && !m_bCloseMonthKey) result = (result || other) ? 1 : 0;
  return result;
}
