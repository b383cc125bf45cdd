#pragma once
// The process-wide tick-size table's count of loads and frees: a key's
// remembered entry of the table is stale once it moves.

namespace zustock::detail {

unsigned SpreadTableGeneration();

}  // namespace zustock::detail
