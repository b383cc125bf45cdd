#pragma once
// The process's reference tables: the engine's exchange, symbol-type and TA
// data rows and the info-table slots. They are CStockKey's exported
// statics, defined with the key's face, which hands their addresses down
// when the library loads (BindReferenceTables); the layers below the face
// read them here. The host loads and frees them while no key reads them,
// so they take no lock.
#include <span>

#include "zustock/Frequency.h"
#include "zustock/InfoData.h"
#include "zustock/ReferenceRecords.h"
#include "zustock/TAData.h"
#include "zustock/platform/Collections.h"

namespace zustock::detail {

// Where the tables live: each table pointer with its row count, and the
// slot array with its length.
struct ReferenceTables {
  ExchInfo** exch = nullptr;
  int* exchCount = nullptr;
  SymbolTypeInfo** symbolTypes = nullptr;
  int* symbolTypeCount = nullptr;
  TADataInfo** taData = nullptr;
  int* taDataCount = nullptr;
  ZUInfoData* infoSlots = nullptr;
  int infoSlotCount = 0;
};

// Called once by the face while the library loads; before it every table
// reads as empty and every load fails.
void BindReferenceTables(const ReferenceTables& tables);

// The held rows; empty before binding, without a table or with a count
// below 1. Valid until the table is loaded again or freed.
std::span<const ExchInfo> ExchRows();
std::span<const SymbolTypeInfo> SymbolTypeRows();
std::span<const TADataInfo> TADataRows();
std::span<ZUInfoData> InfoSlots();

// Read the engine's table: 1 when rows came and replaced the held table
// (freed); 0 keeps the held table (the engine's array is freed).
int LoadExchTable();
int LoadSymbolTypeTable();
int LoadTADataTable();
// Free the table; count 0.
void FreeExchTable();
void FreeSymbolTypeTable();
void FreeTADataTable();
// The held exchange table and its count (CStockKey::GetExchInfo).
int ExchTable(ExchInfo** out);

// 1 when the TA row of type t (1..83) allows symbolType at engine frequency
// ft (1..31); *info (when given) receives the row's value count. 0 out of
// range or without a row.
int TADataSupported(std::span<const TADataInfo> rows, TADataType t, int symbolType, FreqType ft, int* info);

// The slot of an info type, and its rows (CStringArray* each, the slot's);
// null for type 0 or a type no slot holds.
ZUInfoData* InfoSlotOf(std::span<ZUInfoData> slots, InfoType type);
CPtrArray* InfoRowsOf(std::span<ZUInfoData> slots, InfoType type);
// *out = the first row whose column 0 is key and, with a text, whose column
// `column` contains text less its ".suffix" (a column past the row matches
// too); null without one. The row stays the slot's.
void FindInfoRow(const CPtrArray* rows, const char* key, CStringArray** out, const char* text, int column);

}  // namespace zustock::detail
