#pragma once
// A thin object layer over pugixml: a document, nodes, XPath node lists
// and typed attribute reads. Nodes and lists point into their document and
// are valid while it lives and is not reloaded. A query that does not
// compile gives an empty node or list, never an exception.
#include <string>
#include <utility>

#include <pugixml.hpp>

class CPugiXmlNodeList;

class CPugiXmlNode {
 public:
  CPugiXmlNode() = default;
  explicit CPugiXmlNode(pugi::xml_node node) : m_node(node) {}
  ~CPugiXmlNode() = default;

  bool Empty() const { return m_node.empty(); }

  // The first element `xpath` selects from this node (an attribute or a
  // text result gives an empty node).
  CPugiXmlNode SelectSingleNode(const char* xpath, pugi::xpath_variable_set* variables) const;
  // Every node `xpath` selects from this node, in document order.
  CPugiXmlNodeList SelectNodes(const char* xpath, pugi::xpath_variable_set* variables) const;

  pugi::xml_node GetPugiNode() const { return m_node; }

 private:
  pugi::xml_node m_node;
};

class CPugiXmlNodeList {
 public:
  CPugiXmlNodeList() = default;
  explicit CPugiXmlNodeList(pugi::xpath_node_set nodes) : m_nodes(std::move(nodes)) {}
  ~CPugiXmlNodeList() = default;

  bool Empty() const { return m_nodes.empty(); }
  size_t Size() const { return m_nodes.size(); }
  const pugi::xpath_node* Begin() const { return m_nodes.begin(); }
  const pugi::xpath_node* End() const { return m_nodes.end(); }

  // The element an entry of the list holds (empty for null or an attribute).
  static CPugiXmlNode GetNode(const pugi::xpath_node* node);

 private:
  pugi::xpath_node_set m_nodes;
};

class CPugiXmlDocument {
 public:
  CPugiXmlDocument() = default;
  ~CPugiXmlDocument() = default;
  CPugiXmlDocument(const CPugiXmlDocument&) = delete;
  CPugiXmlDocument& operator=(const CPugiXmlDocument&) = delete;

  // Parses `length` bytes of `text` with default options, replacing any
  // earlier document; the result converts to true on success. A null text
  // fails.
  pugi::xml_parse_result LoadXml(const char* text, unsigned int length);

  CPugiXmlNode SelectSingleNode(const char* xpath, pugi::xpath_variable_set* variables) const;
  CPugiXmlNodeList SelectNodes(const char* xpath, pugi::xpath_variable_set* variables) const;

  CPugiXmlNode GetRoot() const { return CPugiXmlNode(m_doc.root()); }

 private:
  pugi::xml_document m_doc;
};

class CPugiXmlUtil {
 public:
  // The attribute `name` of `node` as a decimal int (surrounding blanks
  // and a leading '+' or '-' allowed). `def` when the node or the
  // attribute is absent, or the text is not a whole number within int.
  static int GetAttr_Int(CPugiXmlNode node, const char* name, int def);
  // The attribute's text, or `def` when the node or the attribute is absent.
  static std::string GetAttr_String(CPugiXmlNode node, const char* name, const char* def);
};
