/*
 * Holds the one installed set of info-service callbacks, which SetInfoSource swaps and the other
 * functions call if present. FinishLibrary deletes the log manager before dropping the tables and
 * swallows exceptions.
 */
#include "attr/InfoSource.h"

#include "engine/ZuLogMgr.h"

namespace zustock::detail {
namespace {

// Written before main, read afterwards.
InfoSource g_source;

}  // namespace

InfoSource SetInfoSource(const InfoSource& source) {
  const InfoSource previous = g_source;
  g_source = source;
  return previous;
}

int InfoFieldString(Field field, int exchange, const CString& symbol, CString& text) {
  return g_source.fieldString != nullptr ? g_source.fieldString(field, exchange, symbol, text) : 0;
}

void FinishLibrary() {
  try {
    DeleteLogMgr();
    if (g_source.dropTables != nullptr) g_source.dropTables();
  } catch (...) {
  }
}

}  // namespace zustock::detail
