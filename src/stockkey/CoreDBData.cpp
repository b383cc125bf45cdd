// Database blocks: the engine's XML document of a block type parsed into
// dated rows of text values, and the host's reads of them. Asking for a
// block registers its type with the engine.
#include <cstdio>
#include <memory>
#include <new>

#include <pugixml.hpp>

#include "engine/XmlKit.h"
#include "stockkey/KeyCore.h"

namespace {

constexpr int kLargestDBType = 50;
constexpr int kMostValues = 99;  // attributes V1 .. V99 of a row

bool InBlockRange(DBType t) { return t >= 1 && t <= kLargestDBType; }

// The element's text content: its descendants' text, in document order.
CString TextContent(pugi::xml_node node) {
  static const pugi::xpath_query kStringValue("string(.)");
  return CString(kStringValue.evaluate_string(pugi::xpath_node(node)));
}

}  // namespace

namespace zustock::detail {

ZUDBData* KeyCore::GetDBDataPtr(DBType t, int add, CString param) {
  if (!m_hSymbol || !InBlockRange(t)) return nullptr;
  if (add) AddDBDataType(t, param);
  return &m_aDBData[t - 1];
}

void KeyCore::UpdateDBData(DBType t, CString param) {
  ZUDBData* block = GetDBDataPtr(t, 1, param);
  if (!block) return;
  char* raw = nullptr;
  int length = 0;
  const int read = VQGetSymbolDBData(m_hSymbol, t, &raw, &length, m_strAppID);
  const std::unique_ptr<char[]> text(raw);  // the engine's copy, freed on every path
  if (!read || !text || length <= 0) return;
  try {
    CPugiXmlDocument doc;
    if (!doc.LoadXml(text.get(), unsigned(length))) return;
    const CPugiXmlNode blockText = doc.SelectSingleNode("//BlockData", nullptr);
    if (!blockText.Empty()) block->m_strBlock = TextContent(blockText.GetPugiNode());

    const CPugiXmlNode data = doc.SelectSingleNode("//Data", nullptr);
    if (data.Empty() || CPugiXmlUtil::GetAttr_Int(data, "DBType", 0) != t) return;
    const CPugiXmlNode dateNode = doc.SelectSingleNode("//Data//Date", nullptr);
    long date = 0;
    pugi::xml_node rowsParent = data.GetPugiNode();
    if (!dateNode.Empty()) {
      if (CPugiXmlUtil::GetAttr_String(dateNode, "V", "").empty()) return;
      date = CPugiXmlUtil::GetAttr_Int(dateNode, "V", 0);
      rowsParent = dateNode.GetPugiNode();
    }
    int n = 0;
    for (pugi::xml_node row = rowsParent.first_child(); row; row = row.next_sibling()) ++n;
    if (n < 1) return;
    // Type 1 is not reloaded for a document of the date it holds. A
    // document without a date always loads: the block's "no date" 0 must
    // not pass for that of a block already read.
    if (t == 1 && date != 0 && block->m_nDate == date) return;

    ReleaseDBData(t, CString());
    block->m_arItems.SetSize(n);
    int i = 0;
    for (pugi::xml_node row = rowsParent.first_child(); row; row = row.next_sibling(), ++i) {
      std::unique_ptr<ZUDBItem> item;
      for (int k = 1; k <= kMostValues; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "V%d", k);
        const pugi::xml_attribute value = row.attribute(name);
        if (!value || !*value.value()) break;
        if (!item) item = std::make_unique<ZUDBItem>();
        item->m_arValues.Add(CString(value.value()));  // value k at position k - 1
      }
      if (!item) continue;
      item->m_nDate = dateNode.Empty() ? CPugiXmlUtil::GetAttr_Int(CPugiXmlNode(row), "D", 0) : 0;
      block->m_arItems.SetAt(i, item.release());
    }
    block->m_nDate = int32_t(date);
  } catch (const std::bad_alloc&) {
    // Rows stored so far stay; the date stays 0 as the release left it.
  }
}

int KeyCore::GetDBBlockData(DBType t, CString& out, CString param) {
  const ZUDBData* block = GetDBDataPtr(t, 1, param);
  if (!block || block->m_strBlock.IsEmpty()) return 0;
  out = block->m_strBlock;
  return 1;
}

long KeyCore::GetDBDataDate(DBType t, CString param) {
  const ZUDBData* block = GetDBDataPtr(t, 1, param);
  return block ? block->m_nDate : 0;
}

int KeyCore::GetDBItemCount(DBType t, CString param) {
  const ZUDBData* block = GetDBDataPtr(t, 1, param);
  return block ? block->m_arItems.GetSize() : 0;
}

namespace {

ZUDBItem* ItemAt(ZUDBData* block, int row) {
  if (!block || row < 0 || row >= block->m_arItems.GetSize()) return nullptr;
  return static_cast<ZUDBItem*>(block->m_arItems[row]);
}

}  // namespace

long KeyCore::GetDBItemDateAt(DBType t, int row, CString param) {
  const ZUDBItem* item = ItemAt(GetDBDataPtr(t, 1, param), row);
  return item ? item->m_nDate : 0;
}

CStringArray* KeyCore::GetDBItemStringArrayAt(DBType t, int row, CString param) {
  ZUDBItem* item = ItemAt(GetDBDataPtr(t, 1, param), row);
  return item ? &item->m_arValues : nullptr;
}

void KeyCore::ReleaseDBData(DBType t, CString param) {
  ZUDBData* block = GetDBDataPtr(t, 0, param);
  if (!block) return;
  for (int i = 0; i < block->m_arItems.GetSize(); ++i) delete static_cast<ZUDBItem*>(block->m_arItems[i]);
  block->m_arItems.RemoveAll();
  block->m_nDate = 0;
}

}  // namespace zustock::detail
