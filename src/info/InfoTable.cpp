/*
 * Parses one info document and answers reads of single attributes through a two-level cache, by
 * symbol and then by attribute name. fnBuild comes first; after it, reads change only the cache. A
 * read tries the cache under the read lock, queries the document with no cache lock held, and
 * stores the result under the write lock.
 */
#include "info/InfoTable.h"

#include "engine/ZuLogMgr.h"

// The count starts at 0, so the creator must call AddRef before any Release.
CInfoTable::CInfoTable() : m_nRefCount(0), m_mapCache(10) {}

CInfoTable::~CInfoTable() {
  POSITION pos = m_mapCache.GetStartPosition();
  while (pos) {
    CString symbol;
    void* values = nullptr;
    m_mapCache.GetNextAssoc(pos, symbol, values);
    delete static_cast<CMapStringToString*>(values);
  }
  m_mapCache.RemoveAll();
}

int CInfoTable::fnBuild(CString& text) {
  int end = text.Find("?>");
  if (end >= 0) text.Delete(0, end + 2);
  if (m_xml.fnLoadXML(text)) return 1;
  zustock::detail::WriteLog(64, "CStockInfo", "CInfoTable fnBuild", text.view());
  zustock::detail::WriteLog(64, "CStockInfo", "CInfoTable fnBuild", "LoadXml Fail");
  return 0;
}

int CInfoTable::GetValue(int exchange, const CString& symbol, int column, CString& text) {
  (void)exchange;
  try {
    CString name;
    name.Format("V%d", column);
    {
      CInfoReadGuard read(m_lock);
      void* values = nullptr;
      CString cached;
      if (m_mapCache.Lookup(symbol, values) && static_cast<CMapStringToString*>(values)->Lookup(name, cached)) {
        text = cached;
        return 1;
      }
    }
    // The id is bound as a variable, so that no id can change the query.
    CString xpath;
    xpath.Format("/Result/Symbol/Item[@ID = $id]/@V%d", column);
    CString value = m_xml.fnGetNodeValue(xpath, {{"id", symbol.str()}});
    {
      CInfoWriteGuard write(m_lock);
      void* values = nullptr;
      // Looked up again because another thread may have added this symbol's map since the read
      // lock was released; replacing that map here would leak it.
      if (!m_mapCache.Lookup(symbol, values)) {
        auto* fresh = new CMapStringToString(10);
        try {
          m_mapCache.SetAt(symbol, fresh);
        } catch (...) {
          delete fresh;
          throw;
        }
        values = fresh;
      }
      static_cast<CMapStringToString*>(values)->SetAt(name, value);
    }
    text = value;
    return 1;
  } catch (...) {
    return 0;
  }
}

void CInfoTable::AddRef() { InterlockedIncrement(&m_nRefCount); }

void CInfoTable::Release() {
  if (InterlockedDecrement(&m_nRefCount) == 0) delete this;
}
