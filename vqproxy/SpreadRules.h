#pragma once
// Engine-side tick-size table.
namespace vq::detail {

// Forgets the table (called by Market::Reset): VQGetSpreadRule fails again.
void ResetSpreadRules();

}  // namespace vq::detail
