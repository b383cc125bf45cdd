// The reference engine's tick-size table. Tests feed it while hosts may
// read it from other threads, so one mutex guards it; each answer is a
// fresh copy made with the array new, which the caller frees with the
// array delete.
#include "SpreadRules.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "Calls.h"
#include "vqproxy/Market.h"

namespace vq::detail {
namespace {

struct SpreadRuleState {
  std::mutex mutex;
  bool fed = false;  // a table never fed makes VQGetSpreadRule fail
  std::vector<SpreadInfo> rows;
};

SpreadRuleState& SpreadRules() {
  static SpreadRuleState state;
  return state;
}

}  // namespace

void ResetSpreadRules() {
  std::lock_guard lock(SpreadRules().mutex);
  SpreadRules().fed = false;
  SpreadRules().rows.clear();
}

}  // namespace vq::detail

namespace vq {

// Rows are served as given: an open top band stays -1, as the engine writes it.
void Market::SetSpreadRules(const std::vector<SpreadInfo>& rows) {
  std::lock_guard lock(detail::SpreadRules().mutex);
  detail::SpreadRules().fed = true;
  detail::SpreadRules().rows = rows;
}

}  // namespace vq

// A fed but empty table succeeds with no array and a count of 0.
extern "C" VQPROXY_API int VQGetSpreadRule(SpreadInfo** table, int* count) {
  if (!vq::detail::Enter("VQGetSpreadRule")) return 0;
  if (table) *table = nullptr;
  if (count) *count = 0;
  if (!table || !count) return 0;
  std::lock_guard lock(vq::detail::SpreadRules().mutex);
  const std::vector<SpreadInfo>& rows = vq::detail::SpreadRules().rows;
  if (!vq::detail::SpreadRules().fed) return 0;
  if (rows.empty()) return 1;
  auto* copy = new (std::nothrow) SpreadInfo[rows.size()];
  if (!copy) return 0;
  std::memcpy(copy, rows.data(), rows.size() * sizeof(SpreadInfo));
  *table = copy;
  *count = int(rows.size());
  return 1;
}
