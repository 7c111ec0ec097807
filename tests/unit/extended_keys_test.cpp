#include "input/extended_keys.h"

#include <gtest/gtest.h>

namespace vorsk {
namespace {

TEST(ExtendedKeys, OnlyTheLowEightBitsDecide) {
    // Only the low 8 bits reach the system.
    EXPECT_TRUE(isExtendedKey(0x100 + 39));
    EXPECT_FALSE(isExtendedKey(0x100 + 65));
    EXPECT_TRUE(isExtendedKey(-256 + 163));
}

}  // namespace
}  // namespace vorsk
