#pragma once
// Engine-side reference tables and info documents.
namespace vq::detail {

// Forgets every table and document (called by Market::Reset).
void ResetReferenceTables();

}  // namespace vq::detail
