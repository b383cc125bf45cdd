#pragma once
// The process-wide tick-size table's count of loads and frees: a key's
// remembered entry of the table is stale once it moves. Starts at 1, so
// that a key's memo of generation 0 was never looked up.

namespace zustock::detail {

inline unsigned g_spreadTableGeneration = 1;

}  // namespace zustock::detail
