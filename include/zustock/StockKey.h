#pragma once
// CStockKey: the per-symbol data object a host works with. One thread at a
// time uses a key and everything it owns; the key takes no locks.
#include <cstddef>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "zustock/DBData.h"
#include "zustock/Export.h"
#include "zustock/Frequency.h"
#include "zustock/HistData.h"
#include "zustock/InfoData.h"
#include "zustock/KeyGuide.h"
#include "zustock/MinTick.h"
#include "zustock/ReferenceRecords.h"
#include "zustock/StockAttr.h"
#include "zustock/TAData.h"
#include "zustock/Types.h"
#include "zustock/UndefData.h"
#include "zustock/VQProxy.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"

struct HistDailyData;
struct HistDailyTAData;
namespace zustock::detail {
struct KeyParts;
struct KeyPartsAccess;
}
// The tests' and benchmarks' way to the private history operations;
// defined beside the library's sources, not installed.
struct CStockKeyTestAccess;

// Which tick series a companion key registers (CStockKey::SetupOtherStockKey).
enum class CompanionTicks : int32_t {
  Registered = 0,  // every series its owner registers
  OnRead = 1,      // only the series read through it
};

class ZUSTOCK_API CStockKey : public CStockAttr {
  DECLARE_DYNCREATE(CStockKey)

 public:
  // Buffers the engine fills with merged minute records (zustock/MinTick.h).
  using MinTick_K = ZUMinTickBufK;
  using MinTick_L2 = ZUMinTickBufL2;

  CStockKey();
  ~CStockKey() override;
  CStockKey(const CStockKey&) = delete;
  CStockKey& operator=(const CStockKey&) = delete;

  // ---- lifecycle ----------------------------------------------------------
  // Binds the key to `id` (at most 19 characters), registers the quote when
  // addQuote != 0, reads the attributes (or takes `attr` without binding),
  // loads the per-symbol stores and sets up at most one companion key.
  // 1 on success; any failure leaves the key released and returns 0.
  int Setup(const char* id, int addQuote = 1, BaseAttr* attr = nullptr, const char* appID = "",
            int withSpotKey = 0, bool passive = false);
  // For a key that only reads fixed pages: releases the key, binds it to
  // `id` and reads its attributes; registers no quote, loads no stock file,
  // sets up no companion. 1/0; a failure leaves the key released.
  int SetupFixPage(const char* id, const char* appID);
  // Replaces the companion by a new key set up for `id` (Setup with
  // addQuote and appID); the key owns and deletes it. `id` equal to this
  // key's own id → 1 and no companion. 1/0; a failed companion is deleted.
  // A companion holds its quote (which carries the newest trade) and the
  // tick series registered on it: with CompanionTicks::Registered every
  // series this key registers (AddTickID) is registered on the companion
  // too; with CompanionTicks::OnRead only those read through the companion
  // (GetTickCurrentIndex of an option without the slot, IsTickUpdated, the
  // inner-value and ratio-volume series), so that the derivatives of one
  // underlying hold no copies of its series that nothing reads.
  int SetupOtherStockKey(const char* id, int addQuote, const char* appID,
                         CompanionTicks ticks = CompanionTicks::Registered);
  // Undoes every registration in a fixed order; harmless when repeated.
  void Release();
  // Copies another key's attributes, records and buffers into this fresh
  // key without registering anything (src keeps its own). 0, copying
  // nothing, unless this key is unbound, has no extended-attribute cache,
  // no companion and is no close-month key.
  int fnDupCopy(CStockKey& src);

  CString GetAppID() const { return m_strAppID; }
  char GetExChar() const { return m_baseAttr.m_cSubExchange; }
  // The companion, owned by this key (null without one).
  CStockKey* GetRelatedStockKey() const { return m_pOtherKey; }
  const KeyGuide& GetQuoteMember() const { return m_keyGuide; }
  bool IsPassive() const { return m_bPassive; }
  int IsCloseMonthKey() const { return m_bCloseMonthKey; }
  VQHANDLE GetSymbolHandle() const { return m_hSymbol; }
  // Binds lazily: asks the engine for the handle when there is none.
  // 1 when the key has a handle, else 0.
  int fnGetSymbol() const;

  // ---- registration --------------------------------------------------------
  // One flag per kind, not a count: registering twice calls the engine once,
  // removing once undoes it. The Add operations do not bind lazily, so they
  // fail on a key that Setup has not bound. A failed engine call leaves the
  // flag as it was. Texts passed in (param) are copied; the key keeps none
  // of the caller's pointers.

  // Registers tick series tickId on the companion (result ignored), then on
  // this key: the slot index 0..24, or -1 when unbound, tickId is 0, the
  // attributes list no such series, or the engine refuses.
  int AddTickID(int tickId);
  // The companion's first; 1 when this key had the series registered and
  // now has not, else 0. The series' records stay until Release.
  int RemoveTickID(int tickId);
  // The slot's flag (1/0); 0 when unbound or the series is not listed.
  int IsTickIDAdded(int tickId) const;
  // The slot of tickId among the attribute record's series, -1 for none
  // (tickId < 1 included). bAdd != 0 registers it too (AddTickID, its
  // failure gives -1).
  int GetTickIndexInBaseAttr(int tickId, int bAdd) const;
  // Registers fixed page 0 or 1 → page, -1 when unbound, page out of the
  // symbol's pages or the engine refuses. allocDefault != 0 reads the page
  // into a buffer of its own: -1 when the buffer cannot be made (the page
  // stays registered); a first read the engine refuses still gives page,
  // with the buffer zero until the next refresh.
  int AddFixPage(int page, int allocDefault);
  // 1 for a page of the symbol (registered or not), else 0; the buffer stays.
  int RemoveFixPage(int page);
  // The history frequency f (converted by beta_From): 1 when registered
  // (now or before), 0 when unbound, f has no engine frequency, or the
  // engine refuses.
  int AddHistDataType(FrequencyType f);
  // 1 when f was registered and now is not, else 0.
  int RemoveHistDataType(FrequencyType f);
  // 1/0 for an engine frequency 1..31; 0 when unbound.
  int IsHistDataTypeAdded(FreqType ft) const;
  // The TA series (t, f, param): 1 when registered (now or before), 0 when
  // unbound, out of range, not supported for this symbol type and frequency
  // (IsTADataTypeSupported), or the engine refuses. info as for
  // IsTADataTypeSupported. A null param counts as the empty text.
  int AddTADataType(TADataType t, FrequencyType f, const char* param, int* info);
  // 1 when that series was registered and now is not, else 0.
  int RemoveTADataType(TADataType t, FrequencyType f, const char* param);
  // 1/0 for that series; 0 when unbound, out of range or not supported
  // (1 for every supported series while a removal is under way).
  int IsTADataTypeAdded(TADataType t, FreqType ft, const char* param) const;
  // 1 when the TA data info table allows type t at frequency f for this
  // key's symbol type; *info (when given) receives the row's value. 0 when
  // unbound, out of range, or no table row.
  int IsTADataTypeSupported(TADataType t, FrequencyType f, int* info) const;
  // Database block type t (1..50) with its parameter text: 1 when
  // registered (now or before), 0 when unbound, out of range, or the engine
  // refuses.
  int AddDBDataType(DBType t, CString param);
  // 1 when t was registered and now is not, else 0; the block stays.
  int RemoveDBDataType(DBType t);
  // 1/0; 0 when unbound or out of range.
  int IsDBDataTypeAdded(DBType t) const;

  // Engine housekeeping, the companion's first; binds lazily, nothing when
  // the key cannot bind.
  void ClearBuffer(long n);
  void UpdateData(long n);
  // A passive key refreshes its quote (true); any other key answers false.
  bool PassiveUpdate();
  // The symbol's related id into out: 1, or 0 (out untouched) when the key
  // cannot bind, the engine has not exactly one relation, or its id is empty.
  int GetRelationID(CString& out);

  // ---- extended attributes -------------------------------------------------
  // Records read from the engine once (binding lazily) and cached by the
  // key until Release; a failed read is tried again next time.
  // value of name='...' in text: 1, or 0 with value empty (no such name,
  // only its first occurrence tried; no closing quote; null or empty input).
  static int ParseExtAttr(const char* text, const char* name, CString& value);

  // ---- tick-size steps against the companion -------------------------------
  // The companion's step at `price` in this key's units; NO_VALUE without one.
  long FindInnerValueSpread(long price, int* decimals, int* stepDecimals) const {
    return FindInnerValueSpreadOf(m_pOtherKey, price, decimals, stepDecimals);
  }
  // 1 with *out = the key's cached records (the key's; valid until
  // Release) and their count; 0 (outputs untouched) for a null out, a key
  // that cannot bind or a failed engine read.
  int ReadExtendAttr(ExtendedAttr** out, int& count);
  // The trimmed text of group id and its length; NO_VALUE (text untouched)
  // without one.
  long GetExtendAttr(int id, CString& text) const;
  // value of name in group id's text, as ParseExtAttr; 0 with value empty
  // without the group.
  int GetExtAttrField(int id, const char* name, CString& value) const;
  // The same read as a number (strtol / strtod: leading digits, 0 for
  // none): 1, or 0 (v untouched) for no value or an empty one.
  int GetExtAttrIntField(int id, const char* name, int& v) const;
  int GetExtAttrDblField(int id, const char* name, double& v) const;

  // ---- notifications and quote ---------------------------------------------
  // A notification the host forwards (code: NotifyCode; lParam: the
  // engine's record, read through its layout and never kept). Non-zero
  // when this key or its companion was affected; runs the update the code
  // names. A passive key answers 0 to every code.
  int OnVQSDataNotify(UINT code, LONG lParam) override;
  // The companion's OnVQSDataNotify, 0 without a companion.
  int OnOtherKeyVQSDataNotify(UINT code, LONG lParam);
  // OnVQSDataNotify for a record whose symbol id the caller has read (id:
  // that id, as the pool's fan-out or a host's routing matched it). When
  // it is this key's own id byte for byte, the key does not read and
  // compare the record's id again; otherwise the key compares as
  // OnVQSDataNotify does. The companion compares its own.
  int OnMatchedVQSDataNotify(UINT code, LONG lParam, std::string_view id);
  // Reads the quote record from the engine (the companion's first) and
  // brings the registered carried tick series up to date. Non-zero when the
  // record changed; 0 when unbound, the engine fails or the record's tick
  // count is not the symbol's (the previous record stays).
  int UpdateQuote();
  // Stores a quote record: copyInto copies len bytes into the key's buffer
  // (the caller keeps record); otherwise the key takes record over (an
  // array-new allocation) and frees it. Nothing for a null record or qa.
  void SetQuoteData(BYTE* record, QuoteAttr* qa, int len, bool copyInto);
  int IsQuoteValid() const { return m_keyGuide.m_pQuote != nullptr; }
  // 1 when the last refresh changed the quote here or on the companion.
  int IsQuoteUpdated() const;
  // Codes 4 and 5: the quote, and for 5 the tick series the record lists.
  int UpdateQuoteByParam(UINT code, LONG lParam);
  // Binds lazily and refreshes the companion's quote; 1.
  int UpdateOtherQuote();
  // 1 when the last refresh changed slot 0's series.
  int IsDefaultTickUpdated() const;
  // Looks the slot up with registration (a side effect), then the companion.
  int IsTickUpdated(int tickId);
  // The companion's series 1 (0 without one), and series 22 as IsTickUpdated.
  int IsInnerValueTickUpdated();
  int IsRatioVolTickUpdated();
  // Clears the quote and tick marks, the companion's first; only when bound.
  void ClearTickGd();

  // ---- fixed pages and database blocks (as the dispatcher needs them) ----
  // Empty rows: the whole page; else the rows of its (start row, count)
  // pairs. page when the page got its first buffer or the refresh changed
  // it, else -1 (unchanged, a failed read, a pair outside the page, a page
  // the symbol lacks).
  int UpdateFixPage(int page, const CString& rows);
  // 1 for a page of the symbol whose last refresh changed its bytes.
  int IsFixPageUpdated(int page) const;
  // Registers type t and reloads its rows from the engine's document
  // (type 1: not for the date it holds); the rows stay as they were when
  // the document is missing, unreadable, of another type or has no rows
  // (its block text is taken whenever it parses and has one).
  void UpdateDBData(DBType t, CString param);

  // ---- fixed pages: reads ------------------------------------------------------
  // *out = row `start` of the page the host reads, and the bytes of `count`
  // rows; 0 (out untouched) for rows outside the page or no buffer. The
  // pointer stays valid until the page data is released; refreshes change
  // the bytes it points to in place.
  int ReadFixPageField(int page, int start, int count, unsigned char** out) const;
  // 1 and the page's 12-byte descriptor; 0 for a page the symbol lacks.
  int GetFixPageAttr(int page, FixPageAttr* out) const;
  // The symbol's page count; a count outside 0..2 is reset to 0 first.
  int GetFixPageAttrCount();

  // ---- database blocks: reads (each registers the type it asks for) ------------
  // 1 and out = the block element's text; 0 (out untouched) without one.
  int GetDBBlockData(DBType t, CString& out, CString param);
  // The document's date YYYYMMDD; 0 when unavailable.
  long GetDBDataDate(DBType t, CString param);
  // The rows held; 0 when unavailable.
  int GetDBItemCount(DBType t, CString param);
  // Row `row`'s own date, 0 when unavailable or the row has no values.
  long GetDBItemDateAt(DBType t, int row, CString param);
  // The row's values, valid until the type is reloaded or released; null
  // when unavailable.
  CStringArray* GetDBItemStringArrayAt(DBType t, int row, CString param);
  // Frees the rows of type t and forgets its date (the block text stays).
  void ReleaseDBData(DBType t, CString param);

  // ---- tick series -----------------------------------------------------------
  // Records held of the series (registers it as a side effect); a key of
  // symbol type 9 asks its companion for a series it has no slot for.
  int GetTickCurrentIndex(int tickId) const;
  // The tick id to use: with the user setting "RTVer" = 1, id 9 of exchange
  // 7 is read as 29.
  int ModifyHKTickID(int tickId);
  // Fetches records start..start+count-1 (1-based; the whole series when
  // either is 0) of a sequence series; non-zero when the series changed.
  int UpdateTick(int tickId, int start, int count);
  // Replaces a non-sequence series whole; non-zero when it changed.
  int UpdateNotsequenceTick(int tickId);
  // Asks the engine for older records; they arrive with a tick notification.
  // The engine's answer, passed on as it stands (no lazy binding).
  int UpdatePageupTickData(int a, int b, int c);
  // Field f of record index (0-based) of the series, or NO_VALUE.
  long GetTickField(int tickId, int index, Field f) const;
  // Fields computed from other fields of the same record, or NO_VALUE.
  long GetTickFieldAdv(int tickId, int index, Field f) const;
  // As GetTickField without truncation; NO_VALUE_DOUBLE for no value.
  double GetDoubleTickField(int tickId, int index, Field f) const;
  // Symbol type 6 with sub type 1 takes zero and negative prices.
  static bool IsPriceValid(long price, int symbolType, int subType);

  // ---- field access ----------------------------------------------------------
  // Field f as a long: computed fields first, then the quote header, the
  // ticks carried in the quote record and, for fields 141 and 145, the
  // companion key. NO_VALUE when no source has it; a text field gives the
  // address of its text inside the quote record.
  long GetField(Field f) const;
  // The computed value of f; NO_VALUE when f is not computed or an input
  // is missing.
  long GetFieldAdv(Field f) const;
  // 1 for fields 78-80, 104, 106, 107, 115-120 and 311, else 0.
  int GetFieldAdv_Check(Field f) const;
  // Non-zero when the key's record layouts can produce f at all.
  int CheckValidField(Field f) const;
  // False only for field 208 on a symbol that is neither a warrant, an
  // option nor of symbol type 1.
  bool IsSymbolSupportField(Field f) const;
  // Symbol type 6: 1 with v set when the second-source book decides field
  // 49, 50, 101 or 102; 0 (v untouched) otherwise.
  int CheckTFXBestBidAsk(Field f, long& v) const;
  // 1 for the fields read from the companion key when missing (141, 145).
  int fnCanFindOtherSockkeyKey(Field f) const;

  // ---- display strings -------------------------------------------------------
  // The attribute object's formatting of one value stays callable on a key.
  using CStockAttr::GetBaseDifString;
  using CStockAttr::GetFieldString;
  // The display text of field f on a quote screen and the field's number:
  // the value read or computed, the text's length for many derived texts,
  // NO_VALUE when there is none. Starts from "--"; never fails otherwise.
  long GetFieldString(Field f, CString& text, int mode = 0) const;
  // A double of the quote record with its text; NO_VALUE_DOUBLE without
  // one. The text is not preset.
  double GetDoubleFieldString(Field f, CString& text) const;
  // A server stock-info value of the quote record; text "--" and
  // NO_VALUE_DOUBLE without one.
  double GetServerStockInfoString(Field f, CString& text) const;
  // The traded value; 1 when one was made, else 0 (value NO_VALUE_DOUBLE).
  // Symbol types that show a volume instead always answer 1 with the
  // volume's number, NO_VALUE_DOUBLE when the volume has none.
  int GetStockValue(double& value);
  // value in units of 10^8 with one decimal; its integer part, -1 for a
  // value <= 0 (text "--").
  long GetMarketValueString(double value, CString& text) const;
  // "first/second" with the second cut to its last two characters; the
  // result of the first field's display.
  long GetCurrencyPriceString(Field first, Field second, CString& text) const;
  // Unit title of symbol type 12 volumes (host string 64612 or 64613).
  CString GetEMGStockTitleUnit();
  // Fills m_extendDataStringLen with the built-in widths; widths already
  // present stay. Each key's constructor calls it.
  static void InitExtendDataStringLenMap();
  // Symbol types whose traded-value field shows a volume.
  static int IsShowStockValueFieldAsVol(int symbolType);
  // value shown as field 117 (mode 0).
  void GetBAAvgString(long value, CString& text);
  // The basis difference text against the companion key ("--" without).
  void GetBaseDifString(long value, CString& text) const;
  // One field of record index of tick series tickId as text; the caller's
  // text stays where no rule writes one.
  long GetTickFieldString(int tickID, int index, Field f, CString& text, int mode) const;
  // Field 644 only; NO_VALUE_DOUBLE with the text unchanged otherwise.
  double GetDoubleTickFieldString(int tickID, int index, Field f, CString& text, int mode) const;
  // ---- derived series of warrants and options (against the companion) ----
  // Values of the companion are brought to this key's scale; every
  // operation answers NO_VALUE (index queries 0) without a companion.
  // The intrinsic value at the companion's reference price; NO_VALUE also
  // for a key without the intrinsic-value field or strike, or no price.
  long GetInnerValueByPreClose();
  // The companion's trade count (tick series 1).
  long GetInnerValueCurrentIndex();
  // The companion's last price, in the companion's own scale.
  long GetInnerValueCurrentPrice();
  // Field 47: the companion's time; 48: the intrinsic value of a strike in
  // whole price units against underlying (the companion when null), its
  // text in the underlying's decimals, the result in this key's scale.
  long GetInnerValueFieldString(Field f, CString& text, int call, int strike, CStockKey* underlying) const;
  // value (this key's scale) written with the companion's decimals.
  void GetInnerValueString(long value, CString& text);
  // Field 47 or 48 of the intrinsic value at trade index of the
  // companion's tick series 1.
  // NO_VALUE for a trade without a price or a key without a strike.
  long GetInnerValueTickField(int index, Field f);
  // The same with its text; text untouched for NO_VALUE.
  long GetInnerValueTickFieldString(int index, Field f, CString& text, int unused1, int unused2);
  // Field 48: the time value (price minus intrinsic value) of symbol type
  // 9; field 47 this key's time. underlying (the companion when null)
  // gives the text's decimals. Text "--" for no value of field 48.
  long GetTimeValueFieldString(Field f, CString& text, CStockKey* underlying) const;
  // The companion's trade series 1: its count, and field f of trade index
  // (a price, field 48, in this key's scale).
  long GetTimeValueSPOTCurrentIndex();
  long GetTimeValueSPOTTickField(int index, Field f);
  // The companion's trade count, and the volume (field 52) of trade index.
  long GetFundFlowCurrentIndex();
  long GetFundFlowTickField(int index);
  // Symbol type 9 only: the companion's tick series 22 and its field 145.
  long GetRatioVolCurrentIndex();
  long GetRatioVolCurrentValue();
  long GetRatioVolTickField(int index, int field);

  // ---- warrant and option field strings ---------------------------------------
  // params: [0] volatility, [1] underlying price, [2] years to expiry;
  // keyData chooses the keys' volatility fields over the info tables.
  // Text "--" and NO_VALUE_DOUBLE for a value that cannot be made. A
  // volatility above 1000 read from reference or key data is shown to the
  // user in a message box (the host's, blocking) and still used.
  double GetWarrantFieldString(Field f, CStockKey* underlying, const std::vector<double>& params, CString& text,
                               int mode, bool keyData) const;
  double GetOptFieldString(Field f, CStockKey* underlying, const std::vector<double>& params, CString& text,
                           int mode, bool keyData) const;
  // Symbol type 9: field 47 or 48 of the intrinsic value of strike (whole
  // price units; NO_VALUE takes attribute "V3" of group 3), the side from
  // call or, with fromAttr, from attribute "V4" of group 3.
  long GetOptInnerValueFieldString(Field f, bool call, CStockKey* underlying, CString& text, long strike,
                                   bool fromAttr);
  // Symbol type 9: the last price minus intrinsic (this key's scale), shown
  // with `decimals` (0 when the intrinsic value is 0).
  long GetOptTimeValueFieldString(CString& text, long intrinsic, int decimals);
  // value shown as field 141 (which != 0) or 137; NO_VALUE leaves the text.
  long GetOPTVolatilityString(long value, CString& text, int which, int mode);
  // value shown as field 143.
  void GetTheoryPriceString(long value, CString& text, int mode);

  // Width in bytes of each text of the quote record's extension area.
  // Filled once at start-up; read-only afterwards.
  static std::map<Field, int> m_extendDataStringLen;

  // ---- frequencies ---------------------------------------------------------
  // The host's frequency number to the engine's and back; FREQ_NONE /
  // FREQUENCY_NONE (0) outside 0..32 or without a counterpart.
  static FreqType beta_From(FrequencyType f);
  static FrequencyType beta_From(FreqType ft);
  // Minutes per bar of a minute frequency; 0 for any other.
  static int TransformToMin(FrequencyType f);

  // ---- trading-time sections -------------------------------------------------
  // Default section index (0-3) HHMMhhmm: the live quote's when it has one
  // above 0, else the attributes'; 0 for another index.
  long GetTradeTime(int index) const;
  // Section index as traded on that trading date, derived from the date's
  // bars of f and cached; NO_VALUE past the date's sections; the default
  // when the date has no usable bars; 0 for a negative index.
  long GetTradeTime(FrequencyType f, long date, int index) const;
  // Local dates YYYYMMDD of the quote time (field 3) and of the first and
  // last segment (fields 124, 125); NO_VALUE when not valid.
  unsigned long GetTradingDate() const;
  unsigned long GetStartDate() const;
  unsigned long GetEndDate() const;
  // Calendar date YYYYMMDD of a time of day (seconds) of the trading day.
  long GetSegDate(long seconds) const;
  // One or two segments: start and end seconds and dates (arrays of 2).
  void GetSegDataParam(long* starts, long* ends, long* dates, int& count) const;

  // ---- history -----------------------------------------------------------------
  // Every array handed out through `out` or returned is the caller's
  // (delete[]). Failures give 0 or null and leave *out untouched.
  // Each fetch registers its frequency first (AddHistDataType) and fails
  // when that fails. Prices come in this key's scale (10^decimal point);
  // a price beyond 32 bits reads as NO_VALUE.

  // Records first..end-1 (0-based) of engine frequency ft: the number
  // written (0 for end - first < 1 or none). Fetched bars have high and
  // low widened to cover open and close; ft 1 gives ZUHistTick records.
  int GetNewServerHistData(FreqType ft, int first, int end, ZUHistData** out);
  // Up to count records ending (before) or beginning at the record at
  // (date, time, index), that record itself only with include. A lone
  // anchor record without include gives 0 and *out = null.
  int GetNewServerHistData(FreqType ft, long date, long time, int count, long index, ZUHistData** out, bool before,
                           bool include);
  // The same by FrequencyType (beta_From).
  int GetNewHistData(FrequencyType f, int first, int end, ZUHistData** out);
  int GetNewHistData(FrequencyType f, long date, long time, int count, long index, ZUHistData** out, bool before,
                     bool include);
  // The bars from point (b1, b3 time, b4 index) to point (e1, e3, e4),
  // both included (GetPeriodDataSize of them, fetched back from the end);
  // 0 for an empty range. b2 and e2 are not used.
  int GetNewHistData(FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2, long e3, long e4,
                     ZUHistData** out);
  // Trade ticks (engine frequency 1), as GetNewServerHistData.
  int GetNewTickData(int first, int end, ZUHistTick** out);
  int GetNewTickData(long date, long time, int count, long index, ZUHistTick** out, bool before, bool include);
  // As GetNewHistData, the array returned and count its records; ticks
  // come back as one-price bars (no volume → 0). Null and count 0 when
  // nothing came (also for end == first or requested == 0).
  ZUHistData* GetNewKData(FrequencyType f, int first, int end, int& count);
  ZUHistData* GetNewKData(FrequencyType f, long date, long time, long index, int requested, bool before, bool include,
                          int& count);
  // Ticks to one-price bars; always consumes `ticks` (set to null). 1 and
  // bars = a new array of n (the caller's, delete[]); 0 (bars untouched)
  // for null ticks, n < 1 or no memory.
  int ConvertToZUHistData(ZUHistTick*& ticks, ZUHistData*& bars, int n);
  // Records between the two points, both included; from the first record
  // when the begin point is not found; 0 when the end point is not found
  // or lies before the begin. Registers nothing.
  long GetPeriodDataSize(FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2, long e3,
                         long e4) const;
  // The engine's record count of f (registering f); 0 when it cannot.
  long GetHistDataCount(FrequencyType f) const;
  // The engine's history info before/after a position, into info;
  // the engine's answer. Registers nothing.
  int GetHistDataDate(FrequencyType f, long a, long b, int c, long d, HistInfo* info, int before) const;
  // The engine's acknowledged date of f (registering f); 0 when it cannot.
  long GetHistAckDate(FrequencyType f) const;
  // The engine's lot size for f; 0 when unbound.
  long GetDBLotSize(FrequencyType f) const;
  // Up to count TA records of (t, f, param) before or after date
  // (registering the series): the number written, *out = the records of
  // kind *kind (1-4: TAData_1 .. TAData_4) in a byte array, the caller's
  // (delete[] as uint8_t*). 0 (out and kind untouched) for count <= 0, a failed
  // registration, a kind outside 1-4 or no records.
  int GetNewTAData(TADataType t, FrequencyType f, const char* param, long date, int count, TAData** out, int* kind,
                   int before);
  // Always true.
  bool IsServerSupport(FrequencyType f) const;
  // 1 when the symbol type's info row has adjusted history (symbol type
  // 16: exchanges 7-9 only); 0 when unbound, no table or no row.
  int IsAdjustDataAvailable();
  // Releases the minute caches.
  void ClearMinTickCache();

  // ---- past day ----------------------------------------------------------------
  // The key owns the day's data (freed by Release); nothing is handed out.
  // Registers one past day (engine frequency, date) in place of the
  // previous one (whose registrations go first, also for the same day);
  // true when both its bars and its TA values registered. False on no
  // memory.
  bool AddHistDailyDataRequest(FreqType freq, long date);
  // Empties the day's bars and TA values; the registration stays.
  void ClearHistDailyData();
  // Fetch and unpack the day's bar and TA blobs; false without the day or
  // for a missing or invalid blob. The engine's blob is freed here.
  bool UpdateHistDailyData();
  bool UpdateHistDailyTAData();
  // Day-level values (3, 6-11, 47, 48, 52, 77-79, 128); NO_VALUE when absent.
  // Prices in this key's scale, field 3 the day's local midnight (seconds
  // since 1970), 77 the newest TA value that has one, 128 the key's own.
  long GetHistDailyField(Field f) const;
  long GetHistDailyFieldAdv(Field f) const;
  // text starts as "--" and stays so without a value; returns the value
  // (field 52: the volume in board lots of field 128).
  long GetHistDailyFieldString(Field f, CString& text, int mode) const;
  // Tick id 55: the TA values; any other id: the bars. Counts are 0 and
  // fields NO_VALUE without a day or for an index out of range. Bar times
  // (field 47) are seconds of day; the bar sequence fields count from 1.
  int GetHistDailyTickCurrentIndex(int tickId) const;
  long GetHistDailyTickField(int tickId, int index, Field f) const;
  long GetHistDailyTickFieldAdv(int tickId, int index, Field f) const;
  // As GetHistDailyTickField, with its text ("--" without a value).
  long GetHistDailyTickFieldString(int tickId, int index, Field f, CString& text, int mode) const;
  // Nothing fills the sections or the across-date mark yet: empty, false.
  const std::vector<std::pair<int, int>>& GetHistDailyTimeSection() const;
  bool IsAccrossHistDateData() const;

  // ---- per-symbol stores ---------------------------------------------------
  // The key's two CzuUndefData stores, files under
  // <module folder>/User/Data/StockDat/; every other call answers as that
  // store does (1/0, outputs untouched on 0).
  // Loads the symbol's store; an id that could leave the folder is logged
  // and gives an empty, unbound store. Always 1.
  int fnLoadStockFile(CString id);
  // The same for the symbol type's store "Symbol_<type>.dat". Always 1.
  int fnLoadSymbolFile(int symbolType);
  // Write the store back; 0 when unbound or the write failed.
  int fnUpdateStockFile();
  int fnUpdateSymbolFile();
  int fnStockDataGetInt(const CString& key, int& value);
  int fnStockDataSetInt(const CString& key, int value);
  int fnStockDataRemoveInt(const CString& key);
  int fnStockDataGetSizeOfIntArray(const CString& key);
  int fnStockDataGetIntFromArray(const CString& key, int index, int& value);
  int fnStockDataArrayAddInt(const CString& key, int value);
  int fnStockDataRemoveIntArray(const CString& key);
  int fnStockDataGetSizeOfStringArray(const CString& key);
  int fnStockDataGetStringFromArray(const CString& key, int index, CString& value);
  int fnStockDataArrayAddString(const CString& key, const CString& value);
  int fnStockDataRemoveStringArray(const CString& key);
  int fnSymbolTypeGetInt(const CString& key, int& value);
  int fnSymbolTypeSetInt(const CString& key, int value);
  int fnSymbolTypeRemoveInt(const CString& key);

  // ---- process-wide reference tables ----------------------------------------
  // Loaded and freed by the host while no key reads them.
  static ExchInfo* m_pExchInfo;
  static int m_nExchInfoCount;
  static SymbolTypeInfo* m_pSymbolTypeInfo;
  static int m_nSymbolTypeInfoCount;
  static TADataInfo* m_pTADataInfo;
  static int m_nTADataCount;
  static ZUInfoData m_aryInfoData1[64];
  // Read the engine's table: 1 when rows came and replaced the held table
  // (freed); 0 keeps the held table (the engine's array is freed).
  static int SetExchInfo();
  static int SetSymbolTypeInfo();
  static int SetTADataInfo();
  // Free the table; count 0.
  static void FreeExchInfo();
  static void FreeSymbolTypeInfo();
  static void FreeTADataInfo();
  // The held exchange rows (the library's, until freed or replaced) into
  // *out when out is given; their count.
  static int GetExchInfo(ExchInfo** out);
  // One more user of info table `type`: 1; the first user reads it from
  // the engine into a free slot (taking one frees the slot after it, users
  // or not). 0 for type 0, no free slot, or the engine refusing it.
  static int AddInfoData(InfoType type);
  // One user less; the last frees the rows and tells the engine.
  static void RemoveInfoData(InfoType type);
  // Frees every slot, whatever its users.
  static void FreeInfoData();
  // The slot of type, its rows (CStringArray* each, the slot's); null
  // when the type holds none.
  static ZUInfoData* GetInfoData(InfoType type);
  static CPtrArray* GetInfoArray(InfoType type);
  // Re-reads the slot's rows from the engine; the old rows stay when the
  // read or parse fails. Nothing for a type without a slot.
  static void SetInfoData(InfoType type);
  // *out = the first row whose column 0 is key and, with a text, whose
  // column `column` contains text less its ".suffix" (a column past the
  // row matches too); null without one. The row stays the slot's.
  static void GetInfoStringArray(InfoType type, const char* key, CStringArray** out, const char* text, int column);

  // Member data, in the order of the key's data model. Public like the
  // records the host and the subsystems read directly.
  char m_szSetupID[20];
  mutable VQHANDLE m_hSymbol;
  KeyGuide m_keyGuide;
  int32_t m_abHistAdded[31];
  CMapStringToPtr m_mapTAData;  // "%d,%d,%s" of (type, FreqType, param) -> 0
  int32_t m_bTARemoving;
  int32_t m_abDBAdded[50];
  ZUDBData m_aDBData[50];
  CString m_strAppID;
  CzuUndefData m_stockData;
  CzuUndefData m_symbolTypeData;
  mutable int32_t m_nExtAttrCount;        // -1 = not yet read
  mutable ExtendedAttr* m_pExtAttr;       // owned
  CStockKey* m_pOtherKey;                 // the companion key, owned
  int32_t m_bCloseMonthKey;
  CompanionTicks m_companionTicks;        // which series the companion registers

  // Minute data.
  std::map<FreqType, MinTick_K> m_mapMinTickK;
  std::map<FreqType, MinTick_L2> m_mapMinTickL2;
  long m_nMinTickTickPos;
  std::map<FreqType, std::vector<ZUMinTick>> m_mapMinTick;
  int m_nMinTickCount;
  ZUMinTick* m_pMinTickBuf;
  int m_nMinTickBufSize;

  // Trading sections per (frequency, date), four values each.
  mutable std::map<std::pair<FrequencyType, long>, std::vector<long>> m_mapTradeTime;

  // The past day that is registered, and its owned day and TA objects.
  HistDailyData* m_pHistDailyData;
  HistDailyTAData* m_pHistDailyTAData;
  FreqType m_nHistDailyFreq;
  long m_nHistDailyDate;

  bool m_bPassive;

 protected:
  // ---- ticks, quote and fixed pages ----
  // 1 for series fetched by record range: not 9, 29-31 or 43.
  static int IsSequenceTickID(int tickId);
  // Brings slot's series to total records; record is the newest record as
  // the quote carries it, or null.
  void UpdateOneTick(int slot, int total, unsigned char* record);
  // Stores a quote record allocated by the key's record-buffer allocator.
  void fnSetQuoteData(uint8_t* record, const QuoteAttr& qa, int len, bool copyInto);
  // Steps of a quote refresh after the companion's: marks, read, store.
  // offsets receives each carried slot's record offset.
  int fnReadQuote(int (&offsets)[25]);
  // Lays the rows the engine sends over a copy of the page; the page
  // changes only when every pair fits. 1 when it changed, else 0.
  int UpdatePartialFixPage(int page, const CString& rows);

  // ---- field strings ----
  // Attribute "V1" of group 102 is set.
  int IsMultiWarrant() const;

  // ---- history ----
  ZUHistData* GetNewServerKData(FreqType ft, int first, int end, int& count);
  ZUHistData* GetNewServerKData(FreqType ft, long date, long time, long index, int requested, bool before,
                                bool include, int& count);
  // All bars of one trading date (ticks come back as one-price bars).
  ZUHistData* GetDesignateDateHistKData(FreqType ft, long date, int& count);
  int GetDesignateDateHistKDataSize(FreqType ft, long date) const;
  // Minute bars of one trading section [start, end] (seconds of day; ends
  // may pass 86400) from the ticks of tick slot `slot` from *tickPos on,
  // barSec seconds each; nextStart/nextEnd is the following section, whose
  // first tick ends the walk. `out` holds (end - start) / barSec + 1 bars.
  // Bars written; *tickPos and *lastPrice move on.
  int GetMinTickData(int slot, long barSec, long start, long end, long nextStart, long nextEnd, ZUMinTick* out,
                     int* tickPos, long* lastPrice);

  // ---- lifecycle, buffers and database blocks ----
  // Companions (SetupOtherStockKey), 1/0: the close-month key of the read
  // id, marking this key (1 and no companion without a read id; id is not
  // read); the spot id's key (0 without one); "TSE.TW" or "OTC.TW" for
  // sub-exchange 'T' or 'O' (0 for any other).
  int SetUpCloseMonthStockKey(const char* id, int addQuote, const char* appID);
  int SetUpInnerValueStockKey(int addQuote, const char* appID);
  int SetUpFundFlowStockKey(char subExchange, int addQuote, const char* appID);
  // A zeroed buffer of three page copies, then a full read (its result not
  // counted): 1, or 0 for a page the symbol lacks, one that has a buffer,
  // a broken descriptor or no memory.
  int AllocateDefaultFixPage(int page);
  // 1 when the read changed the page, else 0 (also unbound, no buffer).
  int UpdateFullFixPage(int page);
  // Free one buffer; out-of-range slots and pages are ignored.
  void ReleaseTickData(int slot);
  void ReleaseFixPageData(int page);
  void ReleaseQuoteData();
  // The block of type t (registering it first when add != 0); null unless
  // the key is bound and 1 <= t <= 50.
  ZUDBData* GetDBDataPtr(DBType t, int add, CString param);
  void DeleteHistDaily();
  int FillExtAttrCache() const;
  // The parts (CTAStockKey's operations reach theirs here too).
  zustock::detail::KeyParts& Parts() const;

 private:
  friend struct CStockKeyTestAccess;
  // The library's views reach the key's parts through it.
  friend struct zustock::detail::KeyPartsAccess;

  int UpdateTick(const CString& id, int tickId, int start, int count);
  // The dispatch of OnVQSDataNotify; idMatched: the record names this key.
  int DispatchNotify(UINT code, LONG lParam, bool idMatched);

  CString FormatBaseDifString(long value);

  // ---- history ----
  ZUHistData* fnToKData(FreqType ft, ZUHistData* data, int n, int& count);
  std::vector<std::pair<long, long>> GetTradeTimeRange(FrequencyType f, long date) const;
  int FindTradeTimeIndex(FrequencyType f, long date, long, long time) const;
  long FindTradeTimeBegin(FrequencyType f, long date, long, long time) const;
  long TransferCrossDateSec(FrequencyType f, long date, long, long time) const;
  // Bars of f merged into n-minute bars along the traded sections of each
  // bar's trading date: a new array of maxCount records (the caller's) with
  // the first or, fromEnd, the last min(groups, maxCount) filled, and that
  // number. The input stays the caller's. (null, 0) for no input, n <= 0 or
  // a negative maxCount.
  std::pair<ZUHistData*, int> MergeNMinKData(FrequencyType f, ZUHistData*& data, int count, int n, int maxCount,
                                             long, long, long, bool fromEnd, bool);
  // The engine frequency n-minute bars build from and the factor.
  FreqType GetFreqTypeForBuildNMinKData(int n);
  int GetAmplificationForBuildNMinKData(int n) const;

  // The key's own caches and kept views, which its interface does not give
  // it (defined with the library's sources, which check that they fit):
  // built in place with the key and gone with it, so that they lie beside
  // the members a notification reads and cost no allocation of their own.
  static constexpr size_t kPartsBytes = 448;
  alignas(16) mutable unsigned char m_aParts[kPartsBytes];
};
