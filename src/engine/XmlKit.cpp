/*
 * Runs XPath queries and typed attribute reads over pugixml and turns failures into empty results
 * or defaults. The node and document classes share two helpers, which compile the query on each
 * call, check its result type and evaluate it from the given node. What they return is wrapped
 * again, so a failed selection can be queried further and simply stays empty. Attribute reads take
 * such a node and fall back to the caller's default.
 */
#include "engine/XmlKit.h"

#include <charconv>
#include <string_view>

namespace {

pugi::xpath_node_set SelectAll(pugi::xml_node from, const char* xpath, pugi::xpath_variable_set* variables) {
  if (!from || !xpath) return {};
  try {
    pugi::xpath_query query(xpath, variables);
    // evaluate_node_set throws for a query such as "count(//a)", whose result is a number; testing
    // the type first answers it without an exception.
    if (query.return_type() != pugi::xpath_type_node_set) return {};
    return query.evaluate_node_set(from);
  } catch (...) {
    return {};
  }
}

// Separate from SelectAll because evaluate_node yields just the first match in document order. For
// an attribute match, node() is empty, which gives the caller an empty node.
pugi::xml_node SelectFirst(pugi::xml_node from, const char* xpath, pugi::xpath_variable_set* variables) {
  if (!from || !xpath) return {};
  try {
    pugi::xpath_query query(xpath, variables);
    if (query.return_type() != pugi::xpath_type_node_set) return {};
    return query.evaluate_node(from).node();
  } catch (...) {
    return {};
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

CPugiXmlNode CPugiXmlNode::SelectSingleNode(const char* xpath, pugi::xpath_variable_set* variables) const {
  return CPugiXmlNode(SelectFirst(m_node, xpath, variables));
}

CPugiXmlNodeList CPugiXmlNode::SelectNodes(const char* xpath, pugi::xpath_variable_set* variables) const {
  return CPugiXmlNodeList(SelectAll(m_node, xpath, variables));
}

CPugiXmlNode CPugiXmlNodeList::GetNode(const pugi::xpath_node* node) {
  return node ? CPugiXmlNode(node->node()) : CPugiXmlNode();
}

pugi::xml_parse_result CPugiXmlDocument::LoadXml(const char* text, unsigned int length) {
  if (!text) {
    // A null text also drops the earlier document, so nodes taken from it are invalid even though
    // the load failed.
    m_doc.reset();
    pugi::xml_parse_result failed;
    failed.status = pugi::status_io_error;
    return failed;
  }
  try {
    // pugixml keeps what it parsed before an error; a failed load leaves
    // nothing, so that no half document is ever queried.
    pugi::xml_parse_result result = m_doc.load_buffer(text, length);
    if (!result) m_doc.reset();
    return result;
  } catch (...) {
    m_doc.reset();
    pugi::xml_parse_result failed;
    failed.status = pugi::status_out_of_memory;
    return failed;
  }
}

CPugiXmlNode CPugiXmlDocument::SelectSingleNode(const char* xpath, pugi::xpath_variable_set* variables) const {
  return CPugiXmlNode(SelectFirst(m_doc, xpath, variables));
}

CPugiXmlNodeList CPugiXmlDocument::SelectNodes(const char* xpath, pugi::xpath_variable_set* variables) const {
  return CPugiXmlNodeList(SelectAll(m_doc, xpath, variables));
}

// Trims, handles a leading '+', then requires from_chars to consume the entire text. " +42 " gives
// 42, while "12px", "" and "2147483648" give def.
int CPugiXmlUtil::GetAttr_Int(CPugiXmlNode node, const char* name, int def) {
  if (node.Empty() || !name) return def;
  pugi::xml_attribute attribute = node.GetPugiNode().attribute(name);
  if (!attribute) return def;
  std::string_view text = attribute.value();
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars accepts '-' but not '+', so the plus is removed here. The digit test after it
  // rejects "+-5", which would otherwise be read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return def;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return def;
  return value;
}

std::string CPugiXmlUtil::GetAttr_String(CPugiXmlNode node, const char* name, const char* def) {
  // A null def becomes "", since a std::string must not be built from a null pointer. An attribute
  // that is present but empty returns "", not def.
  std::string fallback = def ? def : "";
  if (node.Empty() || !name) return fallback;
  pugi::xml_attribute attribute = node.GetPugiNode().attribute(name);
  return attribute ? std::string(attribute.value()) : fallback;
}
