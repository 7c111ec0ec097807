#include "input/extended_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace vorsk {
namespace {

TEST(ExtendedKeys, ExactlyTheE0KeysOfAPcKeyboard) {
    // Page Up/Down, End, Home, arrows, Insert, Delete, Windows keys, menu key, keypad divide,
    // Num Lock, right Ctrl, right Alt.
    const std::set<int> extended = {33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 91, 92, 93, 111, 144, 163, 165};
    for (int vk = 0; vk < 256; ++vk) EXPECT_EQ(isExtendedKey(vk), extended.count(vk) == 1) << vk;
    // Only the low 8 bits reach the system, so only they decide.
    EXPECT_TRUE(isExtendedKey(0x100 + 39));
    EXPECT_FALSE(isExtendedKey(0x100 + 65));
    EXPECT_TRUE(isExtendedKey(-256 + 163));
}

}  // namespace
}  // namespace vorsk
