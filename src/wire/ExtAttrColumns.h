#pragma once
// The library's name for the extended-attribute vocabulary, which hosts
// read from the public header.
#include "zustock/ExtAttrColumns.h"

namespace zustock::detail {
namespace extattr = zustock::extattr;
}  // namespace zustock::detail
