#include "info/InfoRows.h"

#include <climits>
#include <cstdio>

#include "info/XmlDoc.h"

namespace zustock::detail {
namespace {

// The number of values of one element, or -1 beyond the limit.
int ValueCount(pugi::xml_node element) {
  CString count;
  if (CXmlDoc::GetAttribute(element, "Count", count)) {
    int n = DecimalValue(count);
    if (n > kMaxInfoValuesPerElement) return -1;
    return n < 0 ? 0 : n;
  }
  char name[16];
  for (int k = 100; k >= 0; --k) {
    std::snprintf(name, sizeof name, "V%d", k);
    if (element.attribute(name)) return k;
  }
  return 0;
}

// Appends the values of `element` to `out`; false beyond the limit.
bool AppendValues(pugi::xml_node element, CStringArray& out) {
  int n = ValueCount(element);
  if (n < 0) return false;
  char name[16];
  for (int k = 1; k <= n; ++k) {
    std::snprintf(name, sizeof name, "V%d", k);
    CString value;
    CXmlDoc::GetAttribute(element, name, value);
    out.Add(value);
  }
  return true;
}

pugi::xml_node FirstChildElement(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) return child;
  return {};
}

pugi::xml_node NextSiblingElement(pugi::xml_node node) {
  for (pugi::xml_node next = node.next_sibling(); next; next = next.next_sibling())
    if (next.type() == pugi::node_element) return next;
  return {};
}

// Walks the elements below `data` without recursion, so that a deeply
// nested document cannot exhaust the stack. `prefix` holds the values of
// the open ancestors; `marks` where each ancestor's values begin.
bool BuildRows(pugi::xml_node data, InfoRowList& out) {
  CStringArray prefix;
  std::vector<int> marks;
  pugi::xml_node node = FirstChildElement(data);
  while (node) {
    pugi::xml_node child = FirstChildElement(node);
    if (child) {
      marks.push_back(prefix.GetSize());
      if (!AppendValues(node, prefix)) return false;
      node = child;
      continue;
    }
    auto row = std::make_unique<CStringArray>();
    row->Copy(prefix);
    if (!AppendValues(node, *row)) return false;
    out.push_back(std::move(row));
    // Up until an ancestor has a next sibling.
    while (node != data) {
      pugi::xml_node next = NextSiblingElement(node);
      if (next) {
        node = next;
        break;
      }
      node = node.parent();
      if (node != data) {
        prefix.SetSize(marks.back());
        marks.pop_back();
      }
    }
    if (node == data) break;
  }
  return true;
}

}  // namespace

int DecimalValue(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > (long long)INT_MAX + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

bool BuildInfoRows(const char* text, size_t length, int type, InfoRowList& rows) {
  try {
    CXmlDoc doc;
    if (!doc.LoadXml(text, length)) return false;
    pugi::xml_node data = doc.SelectSingleNode("//Data");
    if (!data) return false;
    CString infoType;
    if (!CXmlDoc::GetAttribute(data, "InfoType", infoType) || DecimalValue(infoType) != type) return false;
    InfoRowList built;
    if (!BuildRows(data, built)) return false;
    rows = std::move(built);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace zustock::detail
