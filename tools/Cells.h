#pragma once
// The cells the program prints: a field of a key's quote or of one record
// of its tick series, as the key's display text.
#include <string>
#include <vector>

#include "zustock/zuStock.h"

namespace zustock::tool {

// How a cell's display text reads in --format csv/json.
enum class CellKind { Number, Text, Time, Date };

struct Column {
  std::string title;
  Field field;
  bool alignLeft;   // texts left, numbers right
  CellKind kind = CellKind::Number;
};

// The board's columns by default.
const std::vector<Column>& DefaultColumns();
// "id,last,change,52": names of DefaultColumns, other names listed by
// FieldNames(), or catalogue ids. False with the error naming the entry.
bool ParseColumns(const std::string& list, std::vector<Column>& out, std::string& error);
std::string FieldNames();

// The display text of a quote field of the key.
std::string CellText(const CStockKey& key, Field field);
// The key's cells of the columns.
std::vector<std::string> RowCells(const CStockKey& key, const std::vector<Column>& columns);
// The display text of field of record index (0-based) of a tick series.
std::string TickCellText(const CStockKey& key, int tickId, int index, Field field);

// Rows of cells laid out in columns, the title line first.
std::string FormatTable(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows);

}  // namespace zustock::tool
