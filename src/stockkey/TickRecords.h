#pragma once
// What a read of one field of a tick record knows of a key: its attributes
// (record types, sizes, display rules), its record buffers and the
// companion's reads, which only the face knows. The key's face builds one
// for each read.
#include "zustock/Field.h"
#include "zustock/KeyGuide.h"
#include "zustock/StockAttr.h"

namespace zustock::detail {

class TickRecords {
 public:
  const CStockAttr& attr;
  const KeyGuide& guide;
  bool hasCompanion;

  TickRecords(const CStockAttr& a, const KeyGuide& g, bool companion) : attr(a), guide(g), hasCompanion(companion) {}
  TickRecords(const TickRecords&) = delete;
  TickRecords& operator=(const TickRecords&) = delete;

  // CStockKey's reads of the same names.
  long GetTickField(int tickId, int index, Field f) const;
  long GetTickFieldAdv(int tickId, int index, Field f) const;
  double GetDoubleTickField(int tickId, int index, Field f) const;

 protected:
  ~TickRecords() = default;
  // The companion's reads of a series this key has no slot for.
  virtual long CompanionTickField(int tickId, int index, Field f) const = 0;
  virtual double CompanionDoubleTickField(int tickId, int index, Field f) const = 0;
};

}  // namespace zustock::detail
