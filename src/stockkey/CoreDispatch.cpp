// Notification dispatch: which update a notification starts on this key
// and its companion. Records are read through their layouts in wire/: a
// text ends at its NUL or its room.
#include <string>

#include "stockkey/KeyCore.h"
#include "wire/NotifyRecords.h"
#include "zustock/Codes.h"

namespace zustock::detail {

int KeyCore::DispatchNotify(UINT code, LONG lParam, bool idMatched) {
  int other = 0;
  if (hasCompanion()) {
    other = host.CompanionOnVQSDataNotify(code, lParam);
    if (other && code == NOTIFY_TICK) {
      m_keyGuide.m_nQuoteChanged = 0;
      for (KeyGuideTick& tick : m_keyGuide.m_aTick) tick.m_bUpdated = 0;
    }
  }
  int mine = idMatched && lParam ? 1 : attr.CStockAttr::OnVQSDataNotify(code, lParam);
  // A key that stands for its close-month contract handles that
  // contract's notifications itself.
  if (m_bCloseMonthKey && other) mine = 1;

  int result = mine;
  if (code == NOTIFY_EVERY_KEY_13 || code == NOTIFY_EVERY_KEY_14) {
    result = 1;
  } else if (mine && lParam) {
    switch (code) {
      case NOTIFY_QUOTE:
        result = UpdateQuote();
        break;
      case NOTIFY_QUOTE_ONLY:
      case NOTIFY_QUOTE_TICKS:
        // These read their record themselves.
        result = UpdateQuoteByParam(code, lParam);
        break;
      default: {
        const NotifyView record(code, reinterpret_cast<const void*>(lParam));
        switch (code) {
          case NOTIFY_TICK: {
            const int tickId = int(record.Int(NotifyMember::TickId));
            if (!IsTickIDAdded(tickId)) {
              result = 0;
            } else if (!IsSequenceTickID(tickId)) {
              return UpdateNotsequenceTick(tickId);
            } else {
              ClearTickGd();
              GetTickCurrentIndex(tickId);
              const std::string_view id = record.Text(NotifyMember::SymbolId);
              result = UpdateTick(CString(id.data(), int(id.size())), tickId, int(record.Int(NotifyMember::TickStart)),
                                  int(record.Int(NotifyMember::TickCount)));
            }
            break;
          }
          case NOTIFY_DB_DATA: {
            // The update registers a type not yet registered, so the answer
            // is taken before it.
            const DBType type = DBType(record.Int(NotifyMember::DBType));
            result = IsDBDataTypeAdded(type) ? 1 : 0;
            UpdateDBData(type, CString());
            break;
          }
          case NOTIFY_TA_DATA:
            result = IsTADataTypeAdded(TADataType(record.Int(NotifyMember::TADataType)),
                                       FreqType(record.Int(NotifyMember::FreqType)),
                                       std::string(record.Text(NotifyMember::TAParam)).c_str())
                         ? 1
                         : 0;
            break;
          case NOTIFY_HIST_DATA:
            result = IsHistDataTypeAdded(FreqType(record.Int(NotifyMember::FreqType))) ? 1 : 0;
            break;
          case NOTIFY_FIX_PAGE: {
            const int page = int(record.Int(NotifyMember::Page));
            const std::string_view rows = record.Text(NotifyMember::PageRows);
            const int r = UpdateFixPage(page, CString(rows.data(), int(rows.size())));
            result = r == page ? IsFixPageUpdated(page) : 0;
            break;
          }
          default:
            break;
        }
      }
    }
  }
  if (hasCompanion() && !m_bCloseMonthKey) result = (result || other) ? 1 : 0;
  return result;
}

}  // namespace zustock::detail
