#pragma once
// CInfoTable: one parsed per-exchange info document (trade info or extend
// data) with a per-symbol cache of the values read. Shared by reference
// count: the map of CStockInfo holds one reference and every request in
// progress one more, so a table swapped out mid-request lives until that
// request releases it.
#include "engine/XmlUtilProc.h"
#include "info/InfoRWLock.h"
#include "zustock/platform/Platform.h"

class CInfoTable {
 public:
  CInfoTable();
  virtual ~CInfoTable();
  CInfoTable(const CInfoTable&) = delete;
  CInfoTable& operator=(const CInfoTable&) = delete;

  // Drops the XML declaration (up to and including the first "?>") from
  // `text` and parses the rest. 0 when it does not parse (logged).
  int fnBuild(CString& text);

  // The text of attribute "V<column>" of the document's item whose "ID" is
  // `symbol`; an absent item or attribute gives the empty text, which is
  // cached too. 1 when read, 0 when memory ran short. Any thread, any time.
  int GetValue(int exchange, const CString& symbol, int column, CString& text);

  // Interlocked reference counting; the release that reaches 0 deletes
  // the table.
  void AddRef();
  void Release();

  CInfoRWLock m_lock;        // guards m_mapCache and the maps in it
  CString m_strName;         // "TradeInfo01", "ExtendData02", …
  CXMLUtilProc m_xml;        // read-only once built
  volatile long m_nRefCount;
  CMapStringToPtr m_mapCache;  // symbol id -> CMapStringToString* ("V%d" -> text), owned
};
