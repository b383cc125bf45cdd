// The process-wide tick-size table: taken from the data engine, or loaded
// from the built-in resource when the engine has none.
#include <cstring>
#include <new>

#include "SpreadTable.h"
#include "engine/XmlKit.h"
#include "zustock/StockAttr.h"
#include "zustock/VQProxy.h"
#include "zustock/platform/Resource.h"

// Keeps one array of tick-size entries for the whole process, held as a static pointer and count.
// SetSpreadInfo takes the engine's array if it gets a filled one, and otherwise drops the current
// table and parses the built-in XML resource. The class owns the array in both cases and releases
// it with delete[]. Pointer, count and generation change together, so that an entry remembered
// from an earlier array can be recognised as stale.
SpreadInfo* CStockAttr::m_pSpreadInfo = nullptr;
int CStockAttr::m_nSpreadCount = 0;

namespace zustock::detail {
namespace {

constexpr int kDefaultSpreadResource = 1001;
constexpr int kMaxBands = 16;
// Written for an open top band by the engine and the built-in table.
constexpr int32_t kOpenMaxAsWritten = -1;

// Takes at most kMaxBands Rule nodes and ignores the rest. Bands without a node keep the zeros
// that the caller's value-initialised array gave them.
void ReadSpreadEntry(const CPugiXmlNode& node, SpreadInfo& entry) {
  entry.Type = uint16_t(CPugiXmlUtil::GetAttr_Int(node, "Type", -1));
  entry.DP = int16_t(CPugiXmlUtil::GetAttr_Int(node, "DP", -1));
  entry.Step = int16_t(CPugiXmlUtil::GetAttr_Int(node, "Step", -1));
  entry.Base = uint16_t(CPugiXmlUtil::GetAttr_Int(node, "Base", -1));
  CPugiXmlNodeList rules = node.SelectNodes("Rule", nullptr);
  int j = 0;
  for (const pugi::xpath_node* it = rules.Begin(); it != rules.End() && j < kMaxBands; ++it, ++j) {
    CPugiXmlNode rule = CPugiXmlNodeList::GetNode(it);
    SpreadRule& band = entry.Rule[j];
    band.Min = CPugiXmlUtil::GetAttr_Int(rule, "Min", -1);
    band.Max = CPugiXmlUtil::GetAttr_Int(rule, "Max", -1);
    band.Step = int16_t(CPugiXmlUtil::GetAttr_Int(rule, "Step", -1));
    if (band.Max == kOpenMaxAsWritten) band.Max = SPREAD_OPEN_MAX;
  }
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

void CStockAttr::SetSpreadInfo() {
  SpreadInfo* table = nullptr;
  int count = 0;
  // The table is accepted only with a success code, a non-null pointer and a non-zero count;
  // anything else leads to the built-in resource.
  int ok = VQGetSpreadRule(&table, &count);
  if (ok != 0 && table != nullptr && count != 0) {
    FreeSpreadInfo();
    m_pSpreadInfo = table;
    m_nSpreadCount = count;
    ++g_spreadTableGeneration;
    for (int i = 0; i < count; ++i) {
      for (SpreadRule& band : table[i].Rule) {
        if (band.Max == kOpenMaxAsWritten) band.Max = SPREAD_OPEN_MAX;
      }
    }
    return;
  }
  // A failed or empty answer may still have handed over an array, so it is released here; delete[]
  // on null does nothing.
  delete[] table;
  FreeSpreadInfo();
  LoadDefSpreadInfo();
}

// Every early return leaves the current table as it was; the new array replaces it only once it is
// completely read.
void CStockAttr::LoadDefSpreadInfo() {
  char* text = LoadRes(ZuGetModuleInstance(), kDefaultSpreadResource);
  if (text == nullptr) return;
  try {
    CPugiXmlDocument doc;
    bool parsed = bool(doc.LoadXml(text, unsigned(std::strlen(text))));
    delete[] text;
    // Nulled because the catch block deletes text too; without this an allocation failure further
    // down would free it twice.
    text = nullptr;
    if (!parsed) return;
    CPugiXmlNode table = doc.SelectSingleNode("/Result/SpreadTable", nullptr);
    if (table.Empty()) return;
    CPugiXmlNodeList spreads = table.SelectNodes("Spread", nullptr);
    if (spreads.Empty()) return;
    int n = int(spreads.Size());
    // The trailing parentheses zero the entries, which covers empty nodes and unused bands.
    auto* entries = new SpreadInfo[size_t(n)]();
    int i = 0;
    for (const pugi::xpath_node* it = spreads.Begin(); it != spreads.End() && i < n; ++it, ++i) {
      CPugiXmlNode node = CPugiXmlNodeList::GetNode(it);
      if (!node.Empty()) ReadSpreadEntry(node, entries[i]);
    }
    // Called directly on a loaded table, the old array is not leaked.
    delete[] m_pSpreadInfo;
    m_pSpreadInfo = entries;
    m_nSpreadCount = n;
    ++g_spreadTableGeneration;
  } catch (const std::bad_alloc&) {
    delete[] text;
  }
}

void CStockAttr::FreeSpreadInfo() {
  delete[] m_pSpreadInfo;
  m_pSpreadInfo = nullptr;
  m_nSpreadCount = 0;
  ++g_spreadTableGeneration;
}

// Returns a NUL-terminated copy that the caller frees with delete[], or null when the resource is
// absent, empty or cannot be copied.
char* CStockAttr::LoadRes(HINSTANCE module, int id) {
  if (module == nullptr) return nullptr;
  const char* data = nullptr;
  size_t size = 0;
  if (!ZuFindResource("TEXTFILE", id, &data, &size) || data == nullptr || size == 0) return nullptr;
  // The nothrow form matters because LoadDefSpreadInfo calls this outside its try block.
  auto* copy = new (std::nothrow) char[size + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, data, size);
  copy[size] = '\0';
  return copy;
}
