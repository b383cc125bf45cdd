/*
 * Wraps pugixml so that parse failures, bad queries and exceptions come back as false or an empty
 * node.
 */
#include "info/XmlDoc.h"

bool CXmlDoc::LoadXml(const char* text, size_t length) {
  m_doc.reset();
  if (!text) return false;
  try {
    if (m_doc.load_buffer(text, length)) return true;
  } catch (...) {
  }
  // A failed parse can leave a partial tree, which later queries must not see.
  m_doc.reset();
  return false;
}

pugi::xml_node CXmlDoc::SelectSingleNode(const char* xpath) const {
  if (!xpath) return {};
  // A query that does not compile throws; a short memory throws too.
  try {
    pugi::xpath_query query(xpath);
    // An expression such as count(//a) yields a number, not nodes.
    if (query.return_type() != pugi::xpath_type_node_set) return {};
    pugi::xml_node node = query.evaluate_node(m_doc).node();
    return node.type() == pugi::node_element ? node : pugi::xml_node();
  } catch (...) {
    return {};
  }
}

bool CXmlDoc::GetAttribute(pugi::xml_node element, const char* name, CString& value) {
  if (!element || !name) return false;
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return false;
  value = attribute.value();
  return true;
}
