#pragma once
// Codes of the market-data domain. DO NOT CHANGE THESE VALUES: they are
// embedded in the engine's notification records, its attribute records
// (BaseAttr::m_nSymbolType, m_nExchID) and quote records (FIELD_STATUS), and
// in the host's interface. A name says what this library does with the
// code; the engine's own tables (SymbolTypeInfo, ExchInfo) describe them.
// Codes the library gives no rule of its own are not listed.
#include <cstdint>

// Notification codes, as the engine posts them and the host forwards them
// to OnVQSDataNotify. Every record but those of NOTIFY_EXCHANGE and
// NOTIFY_SYMBOL_LIST begins with the symbol id, NUL-terminated, in 20
// bytes; the layouts of the records live with the engine's record formats.
enum NotifyCode : unsigned {
  NOTIFY_EXCHANGE = 1,  // i16 exchange id: a renewal of one exchange
  NOTIFY_SYMBOL_LIST = 2,  // up to 10 symbol ids of one exchange
  NOTIFY_QUOTE = 3,  // the symbol's quote and carried ticks changed
  NOTIFY_QUOTE_ONLY = 4,  // the symbol's quote changed, no tick series
  NOTIFY_QUOTE_TICKS = 5,  // the quote and the listed tick series changed
  NOTIFY_TICK = 6,  // new records of one tick series
  NOTIFY_NO_KEY = 7,  // concerns no key
  NOTIFY_DB_DATA = 8,  // a database block changed
  NOTIFY_TA_DATA = 9,  // a TA series changed
  NOTIFY_HIST_DATA = 10,  // a history frequency changed
  NOTIFY_EVERY_KEY_13 = 13,  // every key that is not passive answers 1
  NOTIFY_EVERY_KEY_14 = 14,  // every key that is not passive answers 1
  NOTIFY_SYMBOL_21 = 21,  // the symbol only (relevance)
  NOTIFY_SYMBOL_22 = 22,  // the symbol only (relevance)
  NOTIFY_FIX_PAGE = 24,  // a fixed page changed
  NOTIFY_TRADE_INFO = 31,  // i16 exchange id: its trade-info table is renewed
  NOTIFY_EXTEND_DATA = 33,  // i16 exchange id: its extend-data table is renewed
  NOTIFY_SYMBOL_42 = 42,  // the symbol only (relevance)
  NOTIFY_SYMBOL_46 = 46,  // the symbol only (relevance)
};

// Symbol types (BaseAttr::m_nSymbolType, field 68). 0 means the key has no
// attributes yet.
enum SymbolType : int16_t {
  SYMBOL_TYPE_NONE = 0,
  SYMBOL_TYPE_SECURITY = 1,  // stocks and ETFs; subtype 2 is a warrant
  SYMBOL_TYPE_VALUE_AS_VOLUME_2 = 2,  // the traded value shows the volume (as 3, 4, 8, 11, 15, 26)
  SYMBOL_TYPE_FUND_FLOW_3 = 3,  // companion: the market index of its sub-exchange
  SYMBOL_TYPE_FUND_FLOW_4 = 4,  // companion: the market index of its sub-exchange
  SYMBOL_TYPE_EXCHANGE_FUTURES = 6,  // the exchange's own futures; subtype 1 is a spread
  SYMBOL_TYPE_OPTION_7 = 7,
  SYMBOL_TYPE_FUTURES = 8,  // futures read as their records are
  SYMBOL_TYPE_EXCHANGE_OPTION = 9,  // the exchange's own options
  SYMBOL_TYPE_OPTION_10 = 10,
  SYMBOL_TYPE_VALUE_AS_VOLUME_11 = 11,  // the traded value shows the volume
  SYMBOL_TYPE_EMERGING = 12,  // board lots and odd lots; subtype 602 in whole lots
  SYMBOL_TYPE_FUTURES_13 = 13,
  SYMBOL_TYPE_OPTION_14 = 14,
  SYMBOL_TYPE_SUB_EXCHANGE_BOOK = 15,  // depth shown only on sub-exchanges "H" and "S"
  SYMBOL_TYPE_UNIT_BOOK = 16,  // depth counted in units on exchange 12; subtype 204
  SYMBOL_TYPE_BID_QUOTED = 17,  // the last price is the best bid
  SYMBOL_TYPE_FUTURES_18 = 18,
  SYMBOL_TYPE_OPTION_19 = 19,
  SYMBOL_TYPE_21 = 21,  // carries the 16-byte text of field 108
  SYMBOL_TYPE_FUTURES_23 = 23,
  SYMBOL_TYPE_OPTION = 24,  // options read as their records are
  SYMBOL_TYPE_VALUE_AS_VOLUME_26 = 26,  // the traded value shows the volume
  SYMBOL_TYPE_NO_CHANGE = 27,  // no computed change
};

// Subtypes (BaseAttr::m_nSubType) that rules test, by symbol type.
enum SymbolSubType : int16_t {
  SUBTYPE_SPREAD = 1,  // of SYMBOL_TYPE_EXCHANGE_FUTURES
  SUBTYPE_UNIT_BOOK_HUNDREDS = 1,  // of SYMBOL_TYPE_UNIT_BOOK: the traded value is price x 100 x volume
  SUBTYPE_WARRANT = 2,  // of SYMBOL_TYPE_SECURITY
  SUBTYPE_UNIT_BOOK_WARRANT = 204,  // of SYMBOL_TYPE_UNIT_BOOK
  SUBTYPE_EMERGING_WHOLE_LOTS = 602,  // of SYMBOL_TYPE_EMERGING
};

// A spread: its prices may be zero or negative, and -999999999 in its
// records stands for no value.
constexpr bool IsSpreadSymbol(int symbolType, int subType) {
  return symbolType == SYMBOL_TYPE_EXCHANGE_FUTURES && subType == SUBTYPE_SPREAD;
}

// Exchange ids (BaseAttr::m_nExchID, the records of NOTIFY_EXCHANGE).
enum ExchangeId : int16_t {
  EXCHANGE_STOCKS = 1,  // the stock exchange; its trade info is renewed at once
  EXCHANGE_FUTURES = 2,  // the futures exchange
  EXCHANGE_TIME_125_3 = 3,  // the quote time is header field 125 when it holds one
  EXCHANGE_TIME_125_4 = 4,  // the quote time is header field 125 when it holds one
  EXCHANGE_NO_END_DATE = 6,  // history has no end date
  EXCHANGE_SECOND_BOOK = 7,  // status in field 532; the book goes on in fields 236..; tick id 9 kept as 29
  EXCHANGE_8 = 8,  // field 130 reads the server's field 314, as on 7, 9 and 12
  EXCHANGE_9 = 9,  // field 130 reads the server's field 314, as on 7, 8 and 12
  EXCHANGE_UNIT_BOOK = 12,  // depth in units; trailing zeros of prices are stripped
};

// Status characters of a quote record (FIELD_STATUS) that field rules test.
enum QuoteStatus : char {
  QUOTE_STATUS_4 = '4',  // the last price is shown, the day's volume hidden
  QUOTE_STATUS_5 = '5',  // the last price is shown, the day's volume hidden
};
