#pragma once
// CXMLUtilProc: one parsed XML document and attribute reads by XPath.
// After fnLoadXML, any number of threads may call fnGetNodeValue at once
// (each call compiles its own query; nothing is shared but the document).
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "zustock/platform/Platform.h"

class CXMLUtilProc {
 public:
  using StringVariables = std::vector<std::pair<std::string, std::string>>;

  CXMLUtilProc();
  virtual ~CXMLUtilProc();
  CXMLUtilProc(const CXMLUtilProc&) = delete;
  CXMLUtilProc& operator=(const CXMLUtilProc&) = delete;

  // Parses `strText` (default options), replacing any earlier document.
  // Nonzero when it parsed; on failure the document is empty.
  int fnLoadXML(const CString& strText);

  // The text of the first node `strXPath` selects: an attribute's value or
  // an element's text; for a query of another type its string value.
  // Empty when nothing matched or the query does not compile.
  CString fnGetNodeValue(const CString& strXPath) const;

  // As above, with string variables bound by name, so that outside text is
  // only ever a literal of the query: "/Result/Symbol/Item[@ID = $id]/@V3"
  // with {{"id", symbol}}. A name that is not a valid variable name, or a
  // variable the query uses but is not given, gives the empty text.
  CString fnGetNodeValue(const CString& strXPath, const StringVariables& stringVariables) const;

 private:
  pugi::xml_document m_doc;
};
