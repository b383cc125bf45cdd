#pragma once
// CStaticKey: the attributes of one symbol that the host does not follow
// live. It registers nothing with the engine and gets no notifications; it
// is filled on demand from the engine's attribute queries (the regular
// attributes first, the trading attributes when those have no record).
#include "zustock/Export.h"
#include "zustock/Field.h"
#include "zustock/Records.h"
#include "zustock/StockAttr.h"
#include "zustock/platform/CString.h"

class ZUSTOCK_API CStaticKey : public CStockAttr {
  DECLARE_DYNCREATE(CStaticKey)

 public:
  CStaticKey() = default;
  // Filled for id; empty (m_strID empty) when neither query knows it.
  explicit CStaticKey(const CString& id);
  CStaticKey(const CStaticKey& other) = default;
  CStaticKey& operator=(const CStaticKey& other);
  ~CStaticKey() override;

  // 0 for a null record; else the record is copied and 1 (m_strID stays).
  int Setup(BaseAttr* attr);
  // The trading attributes of id: 1 when the engine has a record for it.
  int SetUpTrade(const CString& id);
  // The display text of field for id's attributes (value-driven fields see
  // the value 0): the text's length; NO_VALUE with text untouched when the
  // engine knows no attributes of id, NO_VALUE for an empty text.
  long GetFieldString(const CString& id, Field field, CString& text, int mode);
  // Field 169: the info-service text as an integer; 170, 171: the text as
  // a decimal scaled by the key's decimal point; NO_VALUE for each when the
  // service has no text. Any other field: the attribute's number.
  long GetFieldValue(Field field);

  // Extended attribute records of id (whatever this object holds): the
  // text of group, trimmed, and its length; NO_VALUE without one.
  long GetExtendAttr(CString id, int group, CString& text);
  // value of name in group's text: 1, or 0 with value empty.
  int GetExtAttrField(CString id, int group, const char* name, CString& value);
  // The same read as a decimal long: 1, or 0 for none or an empty value.
  int GetExtAttrLongField(CString id, int group, const char* name, long& value);

  CString m_strID;  // the id whose attributes are held; empty when none

 protected:
  // The regular attributes of id: 1 at once for the id already held; 0 when
  // the engine has no record or its symbol type is 0.
  int fnInternalInit(const CString& id);
};
