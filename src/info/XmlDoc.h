#pragma once
// CXmlDoc: the info data's XML document over pugixml. Load a text, select
// a single element by XPath, read an element's attribute as text. Nodes
// point into the document and are valid while it lives and is not
// reloaded. Nothing here throws.
#include <cstddef>

#include <pugixml.hpp>

#include "zustock/platform/CString.h"

class CXmlDoc {
 public:
  CXmlDoc() = default;
  CXmlDoc(const CXmlDoc&) = delete;
  CXmlDoc& operator=(const CXmlDoc&) = delete;

  // Parses `length` bytes of `text`, replacing any earlier document. False
  // (the document then empty) when the text is null or does not parse.
  bool LoadXml(const char* text, size_t length);

  // The first element `xpath` selects, in document order; an empty node
  // when nothing, or no element, matched or the query does not compile.
  pugi::xml_node SelectSingleNode(const char* xpath) const;

  // The text of attribute `name` of `element`; false (value untouched)
  // when the element or the attribute is absent.
  static bool GetAttribute(pugi::xml_node element, const char* name, CString& value);

 private:
  pugi::xml_document m_doc;
};
