/*
 * Holds one parsed document and answers XPath queries with text. Both lookups end in Evaluate,
 * which compiles the query, picks the text by result type and turns every exception into an empty
 * string. fnLoadXML has to finish before lookups start, because it replaces the tree they read.
 */
#include "engine/XmlUtilProc.h"

namespace {

CString Evaluate(const pugi::xml_document& doc, const char* xpath, pugi::xpath_variable_set* variables) {
  // A query that does not compile throws xpath_exception; nothing of that
  // may leave the reader.
  try {
    pugi::xpath_query query(xpath, variables);
    // A query such as "count(//Item)" selects no node; its number is returned as text, "3" for
    // three items.
    if (query.return_type() != pugi::xpath_type_node_set) {
      return CString(query.evaluate_string(doc));
    }
    pugi::xpath_node found = query.evaluate_node(doc);
    if (found.attribute()) return CString(found.attribute().value());
    // text() reads the element's own first text child, not its descendants: for <a><b>x</b></a>,
    // "/a" gives "".
    if (found.node()) return CString(found.node().text().get());
    return CString();
  } catch (...) {
    return CString();
  }
}

}  // namespace

CXMLUtilProc::CXMLUtilProc() = default;
CXMLUtilProc::~CXMLUtilProc() = default;

int CXMLUtilProc::fnLoadXML(const CString& strText) {
  try {
    pugi::xml_parse_result result = m_doc.load_buffer(strText.GetString(), size_t(strText.GetLength()));
    if (result) return 1;
    m_doc.reset();
    return 0;
  } catch (...) {
    m_doc.reset();
    return 0;
  }
}

CString CXMLUtilProc::fnGetNodeValue(const CString& strXPath) const {
  return Evaluate(m_doc, strXPath.GetString(), nullptr);
}

CString CXMLUtilProc::fnGetNodeValue(const CString& strXPath, const StringVariables& stringVariables) const {
  try {
    // The query refers to this set while it is evaluated, so the set must outlive the Evaluate
    // call. Being local, it is not shared between threads. A name given twice keeps its last
    // value.
    pugi::xpath_variable_set variables;
    for (const auto& [name, value] : stringVariables) {
      pugi::xpath_variable* variable = variables.add(name.c_str(), pugi::xpath_type_string);
      if (!variable || !variable->set(value.c_str())) return CString();
    }
    return Evaluate(m_doc, strXPath.GetString(), &variables);
  } catch (...) {
    return CString();
  }
}
