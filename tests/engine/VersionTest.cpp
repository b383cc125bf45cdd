#include <gtest/gtest.h>

#include <cstring>

#include "zustock/Version.h"

// The header, the loaded library and the CMake project speak of one version.
TEST(Version, HeaderLibraryAndProjectAgree) {
  EXPECT_STREQ(zuStockVersion(), ZUSTOCK_VERSION_STRING);
  EXPECT_STREQ(ZUSTOCK_VERSION_STRING, ZUSTOCK_PROJECT_VERSION);
  EXPECT_EQ(ZUSTOCK_VERSION,
            ZUSTOCK_VERSION_MAJOR * 10000 + ZUSTOCK_VERSION_MINOR * 100 + ZUSTOCK_VERSION_PATCH);
}
