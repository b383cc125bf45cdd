#pragma once
// Call counting and failure injection shared by every engine function.
namespace vq::detail {

// Counts one call of `function`; false when a test made it fail.
bool Enter(const char* function);
void ResetCalls();

}  // namespace vq::detail
