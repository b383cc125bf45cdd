/*
 * Makes up replay symbols, each with filled attributes and a list of trades. GenerateSymbols names
 * them through GeneratedId and derives type, price and trades from the index, so equal arguments
 * give equal symbols.
 */
#include "vqproxy/GeneratedMarket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vq {
namespace {

// Keeps at most room - 1 bytes, so the zero fill leaves a terminator after a cut text.
void CopyText(char* dest, size_t room, const std::string& text) {
  std::memset(dest, 0, room);
  std::memcpy(dest, text.data(), std::min(text.size(), room - 1));
}

}  // namespace

std::string GeneratedId(int index, int exchId) {
  char id[20];
  // Index 3 on exchange 1 gives G1000003.TW.
  std::snprintf(id, sizeof id, "G%d%06d.%s", exchId, index, exchId == 1 ? "TW" : "TF");
  return id;
}

std::vector<ReplaySymbol> GenerateSymbols(int count, int exchId, int trades) {
  std::vector<ReplaySymbol> out;
  // A negative count is raised to 0, since the cast would turn it into a huge size.
  out.reserve(size_t(std::max(count, 0)));
  const bool securities = exchId == 1;
  for (int i = 0; i < count; ++i) {
    ReplaySymbol s;
    BaseAttr& a = s.attr;
    // Off exchange 1, even indexes are futures and odd ones options.
    const bool option = !securities && i % 2 == 1;
    const std::string id = GeneratedId(i, exchId);
    CopyText(a.m_szID, sizeof a.m_szID, id);
    CopyText(a.m_szName, sizeof a.m_szName, (securities ? "STOCK " : option ? "OPT " : "FUT ") + std::to_string(i));
    CopyText(a.m_szCurrency, sizeof a.m_szCurrency, "TWD");
    a.m_nExchID = int16_t(exchId);
    a.m_nAttr172 = int32_t(INT32_MIN);
    if (securities) {
      a.m_nSymbolType = 1;
      a.m_cSubExchange = 'T';
      a.m_nDecimal = 2;
      a.m_nSpreadType = 1;
      a.m_nLotSize = 1000;
      a.m_nHeaderType = 21;
      a.m_nHeaderSize = 311;
      a.m_anTradeTime[0] = 9001330;
    } else {
      a.m_nSymbolType = option ? 24 : 8;
      a.m_nDecimal = option ? 1 : 0;
      a.m_nSpreadType = option ? 9 : 510;
      a.m_nLotSize = 1;
      a.m_nHeaderType = 12;
      a.m_nHeaderSize = 123;
      a.m_anTradeTime[0] = 8451345;
      a.m_anTradeTime[1] = 15000500;
    }
    a.m_anTickID[0] = kReplayTradeTickId;
    a.m_anTickType[0] = 1;
    a.m_anTickSize[0] = 29;
    a.m_abTickInQuote[0] = 1;
    a.m_nTickCount = 1;
    // Prices of the bundled ranges: stocks near 100.00, futures near 17000,
    // option premiums from 1.0 to 500.0.
    const int32_t base = securities ? 10000 + (i % 500) * 5 : option ? 10 + (i * 7) % 4990 : 17000 + i % 400;
    s.refPrice = base;
    s.tradingDate = 20210726;
    for (int k = 0; k < trades; ++k) {
      ReplayEvent e;
      e.date = 20210726;
      // Trades come one second apart from 09:00:00. The fifth (k = 4) is at 32404 with price base
      // + 1 - 1 = base and volume 5.
      e.time = 9 * 3600 + k;
      e.price = base + (k % 3) - 1;
      e.volume = 1 + k % 5;
      e.trade = 1;
      s.events.push_back(e);
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace vq
