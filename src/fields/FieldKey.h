#pragma once
// What the field operations know of a key: its attributes, its quote and
// tick records, its extended attributes, its companion's view, the depth
// count it keeps and the calculators above this layer. The key's face
// (src/key) makes each key's view once; the field operations are members
// of the view, so that one field read through another goes through no face.
#include <cstdint>
#include <map>
#include <vector>

#include "zustock/Field.h"
#include "zustock/KeyGuide.h"
#include "zustock/StockAttr.h"
#include "zustock/Types.h"
#include "zustock/platform/CString.h"

namespace zustock::detail {

// The depth count the key keeps from its extended attributes ("V1" of
// group 8): state -1 not yet read, 0 absent, 1 present with count.
struct DepthCountCache {
  int32_t& state;
  int32_t& count;
};

class FieldKey {
 public:
  // ---- what the key gives its field operations -----------------------------
  const CStockAttr& attr;  // the key's attributes, display rules and tick sizes
  const KeyGuide& guide;   // the quote record and the tick slots
  // Every field read through GetField, also where a road reads a run of
  // the book at once (the general path, to compare the two).
  bool generalReads = false;

  FieldKey(const CStockAttr& a, const KeyGuide& g) : attr(a), guide(g) {}
  FieldKey(const FieldKey&) = delete;
  FieldKey& operator=(const FieldKey&) = delete;

  // The depth count the key keeps.
  virtual DepthCountCache DepthCount() const = 0;
  // A close-month key (its companion's pair gives the basis decimals).
  virtual bool IsCloseMonthKey() const = 0;
  // Width in bytes of each text of the quote record's extension area.
  virtual const std::map<Field, int>& TextWidths() const = 0;
  // The key's tick series, as CStockKey's operations of the same names.
  virtual int GetTickCurrentIndex(int tickId) const = 0;
  virtual long GetTickField(int tickId, int index, Field f) const = 0;
  virtual double GetDoubleTickField(int tickId, int index, Field f) const = 0;
  // The slot of tickId among the attribute record's series, -1 for none.
  virtual int TickSlot(int tickId) const = 0;
  // The key's cached extended attributes, as CStockKey's operations.
  virtual long GetExtendAttr(int id, CString& text) const = 0;
  virtual int GetExtAttrField(int id, const char* name, CString& value) const = 0;
  virtual int GetExtAttrIntField(int id, const char* name, int& v) const = 0;
  // The extended attributes have been read (a depth count read now may be
  // kept).
  virtual bool ExtAttrRead() const = 0;
  // The companion's view, null without a companion; valid for this view's
  // lifetime.
  virtual const FieldKey* GetRelatedStockKey() const = 0;

  // ---- the calculators (above this layer; the face fills them in) ----------
  // Fields 272 and 273: the margin of one contract sold (272) or bought
  // (273) for the key itself; NO_VALUE for a symbol type without a margin
  // or when the schedule has none.
  virtual long MarginOfOneContract(Field f) const = 0;
  // A field string of the warrant (warrant) or option calculator against
  // the companion, as CStockKey::GetWarrantFieldString / GetOptFieldString.
  virtual double CalculatorFieldString(bool warrant, Field f, const std::vector<double>& params, CString& text,
                                       int mode, bool keyData) const = 0;

  // ---- the attributes' reads, as the key gives them -------------------------
  int GetExchID() const { return attr.GetExchID(); }
  int GetSymbolType() const { return attr.GetSymbolType(); }
  int GetSubType() const { return attr.GetSubType(); }
  int GetDecimalPt() const { return attr.GetDecimalPt(); }
  int GetHeaderType() const { return attr.GetHeaderType(); }
  int GetTickCount() const { return attr.GetTickCount(); }
  int GetTickType(int i) const { return attr.GetTickType(i); }
  int IsTickInQuote(int i) const { return attr.IsTickInQuote(i); }
  long GetSubExchange(CString& text) const { return attr.GetSubExchange(text); }
  int GetCurrency(CString& text) const { return attr.GetCurrency(text); }
  int GetID(CString& out, int stripExchange = 0) const { return attr.GetID(out, stripExchange); }
  long GetInnerValueBase() const { return attr.GetInnerValueBase(); }
  long FindSpread(long price, int* decimals) const { return attr.FindSpread(price, decimals); }
  bool IsSupportInnerValueField() const { return attr.IsSupportInnerValueField(); }
  long GetStockInfoString(Field f, CString& text) const { return attr.GetStockInfoString(f, text); }
  long CalcPriceDiff(long a, long b) const { return attr.CalcPriceDiff(a, b); }
  long CalcPriceRatio(long a, long b) const { return attr.CalcPriceRatio(a, b); }
  long CalcVolumeAverage(long a, long b) const { return attr.CalcVolumeAverage(a, b); }
  long CalcVolumeRatio(long a, long b) const { return attr.CalcVolumeRatio(a, b); }
  long GetPriceChangeRatioString(long price, long reference, CString& text, int mode) const {
    return attr.GetPriceChangeRatioString(price, reference, text, mode);
  }

  // ---- the field operations (CStockKey's of the same names) -----------------
  long GetField(Field f) const;
  long GetFieldAdv(Field f) const;
  // GetField of the count fields from first into out, the book's runs read
  // with their shared checks made once.
  void GetPlainFields(int first, int count, long* out) const;
  static int GetFieldAdv_Check(Field f);
  int CheckValidField(Field f) const;
  bool IsSymbolSupportField(Field f) const;
  int CheckTFXBestBidAsk(Field f, long& v) const;
  static int fnCanFindOtherSockkeyKey(Field f);

  long GetFieldString(Field f, CString& text, int mode = 0) const;
  double GetDoubleFieldString(Field f, CString& text) const;
  double GetServerStockInfoString(Field f, CString& text) const;
  int GetStockValue(double& value) const;
  static int IsShowStockValueFieldAsVol(int symbolType);
  static long GetMarketValueString(double value, CString& text);
  long GetCurrencyPriceString(Field first, Field second, CString& text) const;
  CString GetEMGStockTitleUnit() const;
  void GetBAAvgString(long value, CString& text) const;
  void GetBaseDifString(long value, CString& text) const;
  CString FormatBaseDifString(long value) const;
  long GetTickFieldString(int tickID, int index, Field f, CString& text, int mode) const;
  double GetDoubleTickFieldString(int tickID, int index, Field f, CString& text, int mode) const;

  // Derived series against the companion; underlying (when not null)
  // stands in for the companion where the key's operation takes one.
  long GetInnerValueByPreClose() const;
  long GetInnerValueCurrentIndex() const;
  long GetInnerValueCurrentPrice() const;
  long GetInnerValueFieldString(Field f, CString& text, int call, int strike, const FieldKey* underlying) const;
  void GetInnerValueString(long value, CString& text) const;
  long GetInnerValueTickField(int index, Field f) const;
  long GetInnerValueTickFieldString(int index, Field f, CString& text) const;
  long GetTimeValueFieldString(Field f, CString& text, const FieldKey* underlying) const;
  long GetTimeValueSPOTTickField(int index, Field f) const;
  long GetFundFlowTickField(int index) const;
  long GetRatioVolCurrentIndex() const;
  long GetRatioVolCurrentValue() const;
  long GetRatioVolTickField(int index, int field) const;

 protected:
  ~FieldKey() = default;
};

// The built-in widths of the extension area's texts into widths; widths
// already present stay.
void AddExtendTextWidths(std::map<Field, int>& widths);

}  // namespace zustock::detail
