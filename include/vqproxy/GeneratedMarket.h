#pragma once
// A generated market for tests and benchmarks at the scale of a whole
// exchange: symbols of the shapes the bundled day has (ids, attributes,
// quote records), made up rather than recorded.
#include <string>
#include <vector>

#include "vqproxy/Replay.h"

namespace vq {

// `count` symbols of one exchange, each with the bundled data's record
// shapes: exchange 2 alternates futures (symbol type 8, no decimals) and
// option series (type 24, one decimal), quote header type 12 of 123 bytes;
// exchange 1 makes securities (type 1, two decimals, sub-exchange T),
// header type 21 of 311 bytes. Every symbol has tick slot 1 (tick type 1,
// 29 bytes, carried in the quote), the exchange's trading sections, a
// reference price and `trades` trades of its own one second apart from
// 09:00:00. Ids are "G<exchange><index, 6 digits>.TF" (".TW" for exchange 1).
VQPROXY_API std::vector<ReplaySymbol> GenerateSymbols(int count, int exchId, int trades = 1);

// The id GenerateSymbols gives the symbol of `index`.
VQPROXY_API std::string GeneratedId(int index, int exchId);

}  // namespace vq
