#pragma once
// CStockAttr: the static description of one symbol (its BaseAttr record),
// the process-wide tick-size table and the display formatting of scaled
// prices. CStockKey and CStaticKey derive from it.
#include "zustock/Codes.h"
#include "zustock/Export.h"
#include "zustock/Field.h"
#include "zustock/Records.h"
#include "zustock/SpreadInfo.h"
#include "zustock/Types.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Object.h"
#include "zustock/platform/WinTypes.h"

namespace zustock::detail {
struct SpreadMemoAccess;
}

class ZUSTOCK_API CStockAttr : public CObject {
  DECLARE_DYNCREATE(CStockAttr)

 public:
  // The record starts zeroed: symbol type 0 = no attributes yet.
  CStockAttr();
  CStockAttr(const CStockAttr& other);
  ~CStockAttr() override;

  CStockAttr& operator=(const BaseAttr& attr);
  CStockAttr& operator=(const CStockAttr& other);

  // 1 when the notification concerns this symbol, else 0; changes nothing.
  // lParam is the address of the notification's record (null gives 0).
  virtual int OnVQSDataNotify(UINT code, LONG lParam);

  // ---- plain reads of the record --------------------------------------------
  int GetExchID() const { return m_baseAttr.m_nExchID; }
  int GetSymbolType() const { return m_baseAttr.m_nSymbolType; }
  int GetSubType() const { return m_baseAttr.m_nSubType; }
  int GetDecimalPt() const { return m_baseAttr.m_nDecimal; }
  int GetSpreadType() const { return m_baseAttr.m_nSpreadType; }
  int GetHeaderType() const { return m_baseAttr.m_nHeaderType; }
  int GetHeaderSize() const { return m_baseAttr.m_nHeaderSize; }
  int GetTickCount() const { return m_baseAttr.m_nTickCount; }
  // Slot values for 0 <= i < 25, else 0.
  int GetTickID(int i) const;
  int GetTickSize(int i) const;
  int GetTickType(int i) const;
  int IsTickInQuote(int i) const;
  // Section values (HHMMhhmm) for 0 <= i <= 3, else 0.
  long GetDefaultTradeTime(int i) const;
  long GetOddTradeTime(int i) const;
  // The raw sub-exchange letter (also returned).
  char GetSubExchange(char& c) const;
  // The letter, right-trimmed: its length, or NO_VALUE when empty.
  long GetSubExchange(CString& text) const;
  // Right-trimmed name (48) or currency (16); the length. A null buffer
  // gets nothing and gives 0; a buffer must hold 49 or 17 bytes.
  int GetName(char* buffer) const;
  int GetName(CString& text) const;
  int GetCurrency(char* buffer) const;
  int GetCurrency(CString& text) const;
  // Fields 111, 172, 176, 182, 183; NO_VALUE for any other.
  long GetFieldValue(Field field) const;

  // ---- symbol ids -----------------------------------------------------------
  // The right-trimmed id; stripExchange != 0 cuts it before its last '.'
  // (an id starting with '.' becomes empty). Returns the length.
  int GetID(CString& out, int stripExchange = 0) const;
  int GetReadID(CString& out, int stripExchange = 0) const;
  int GetSpotID(CString& out, int stripExchange = 0) const;
  // As the CString forms, copied with a NUL into buffer (20 bytes); 0 when
  // the text is empty or buffer is null.
  int GetID(char* buffer, int stripExchange) const;
  int GetReadID(char* buffer, int stripExchange) const;
  int GetNID(CString& out) const;
  // 1 when id equals this symbol's id ignoring case.
  int IsMyID(const char* id) const;

  // Fills qa with the layout of the quote record and offsets[slot] (when
  // not null) with each carried record's offset; returns the record's total
  // length, 0 for a null qa.
  int GetQuoteAttrAndLength(QuoteAttr* qa, int* offsets) const;

  // Extended attribute attrId read from the engine; value = the quoted text
  // after name=. 1 on success, else 0 with value empty.
  int GetExtAttrField(int attrId, const char* name, CString& value) const;
  // Symbol type 9, or a warrant (symbol type 1, subtype 2).
  bool IsSupportInnerValueField() const;

  // ---- tick-size table (process-wide; see SpreadInfo.h) -----------------------
  // Owned here, allocated with the array new. Replaced only while no key
  // reads it (the host loads it at start-up).
  static SpreadInfo* m_pSpreadInfo;
  static int m_nSpreadCount;

  // The engine's table when it has a non-empty one, else the built-in one.
  static void SetSpreadInfo();
  // The built-in table (resource "TEXTFILE" 1001) into an empty table.
  static void LoadDefSpreadInfo();
  static void FreeSpreadInfo();
  // A new NUL-terminated copy of resource ("TEXTFILE", id), or null. The
  // caller frees it with the array delete.
  static char* LoadRes(HINSTANCE module, int id);

  // Tick size at price in the key's scale, never below 1; *decimals (when
  // not null) gets the display decimals.
  long FindSpread(long price, int* decimals) const;
  // As FindSpread; upper and lower get the matching band's bounds in the
  // key's scale (callers set both to NO_VALUE first; both set = a band
  // of a ladder matched).
  long FindSpread1(long price, long& upper, long& lower, int* decimals) const;
  long FindSpread1(long price) const;
  // Next valid price above / below price.
  long FindUpperPrice(long price) const;
  long FindUpperPrice1(long price) const;
  long FindUpperPrice2(long price) const;
  long FindLowerPrice(long price) const;
  long FindLowerPrice1(long price) const;
  long FindLowerPrice2(long price) const;
  // Price rounded down / up onto the grid.
  long CheckUpperPrice(long price) const;
  long CheckLowerPrice(long price) const;
  // The tick-size table's entry of the key's spread type, or null (no
  // attributes, no spread type, empty table, no entry of the type). The
  // entry is remembered until the table is loaded or freed again or the
  // spread type changes.
  const SpreadInfo* GetSpreadEntry() const;

  // ---- arithmetic and formatting -----------------------------------------------
  long CalcPriceDiff(long a, long b) const;
  // a / b in units of 1/10000; 0 for b = 0.
  long CalcPriceRatio(long a, long b) const;
  long CalcVolumeAverage(long a, long b) const;
  long CalcVolumeRatio(long a, long b) const;

  // useMinTick != 0 takes the decimals of the lowest band.
  void GetPriceString(long price, CString& text, int useMinTick = 0) const;
  void GetPriceChangeString(long change, CString& text) const;
  // The change text of price - reference by field 78's rule; NO_VALUE
  // (text untouched) when either is NO_VALUE or 0, else the change.
  long GetPriceChangeString(long price, long reference, CString& text, int mode) const;
  // The change ratio text; NO_VALUE (text untouched) when either is
  // NO_VALUE or 0, else the ratio in units of 1/10000.
  long GetPriceChangeRatioString(long price, long reference, CString& text, int mode) const;
  static void GetBaseDifString(long value, CString& text, int dp, int decimals);
  // The info service's text of field: its length, or NO_VALUE with "--".
  long GetStockInfoString(Field field, CString& text) const;
  // printf format of volume texts of symbol type 12 (empty otherwise).
  CString GetEMGStockFormat(int field, double value) const;
  long GetInnerValueBase() const;
  CString GetInnerValueBaseStr() const;

  // The display text of value as field (text emptied first). Fields of the
  // attributes ignore value; text fields take the address of a record's
  // fixed-width text in value.
  void GetFieldString(Field field, long value, CString& text, int mode) const;
  // Volumes held as doubles: value / divisor with decimals (divisor > 0).
  void GetFieldString(Field field, long divisor, int decimals, double value, CString& text) const;

  BaseAttr m_baseAttr;

 protected:
  // The text of width bytes at address, cut at its first NUL and
  // right-trimmed: its length; NO_VALUE (text untouched) for a null
  // address or width <= 0.
  long GetStringFromLong(long address, CString& text, int width) const;
  // The inner-value step against a companion key (CStockKey's
  // FindInnerValueSpread passes its companion): NO_VALUE without one.
  long FindInnerValueSpreadOf(const CStockAttr* companion, long price, int* decimals,
                              int* stepDecimals) const;

 private:
  // GetSpreadEntry's answer with what it was looked up from (a key is
  // used by one thread at a time).
  struct SpreadEntryMemo {
    const SpreadInfo* table = nullptr;
    int count = 0;
    unsigned generation = 0;  // of the table's loads and frees; 0: none yet
    int spreadType = 0;
    const SpreadInfo* entry = nullptr;
  };
  mutable SpreadEntryMemo m_spreadEntryMemo;

  // The last two bands a price fell in (a board shows prices of one band
  // and changes with the lowest band's decimals): the range of compared
  // prices (price * the entry's scale) that ends in the same band, and
  // the answer there.
  friend struct zustock::detail::SpreadMemoAccess;
  struct SpreadBandMemo {
    const SpreadInfo* entry = nullptr;  // null: an empty slot
    unsigned generation = 0;
    int decimalPt = 0;
    long long low = 0;   // first compared price of the range
    long long high = 0;  // first compared price beyond it
    long step = 1;
    int decimals = 0;
    long upper = 0;  // the band's bounds as the table writes them
    long lower = 0;
  };
  mutable SpreadBandMemo m_aSpreadBandMemo[2];
  mutable int m_nSpreadBandMemoNext = 0;
};
