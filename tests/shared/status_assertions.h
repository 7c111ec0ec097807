// EXPECT_OK / ASSERT_OK: a Status that is not ok fails the test with its code, subject and detail.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "storage/status.h"

namespace vorsk {

// How a test shows a Status (gtest's values, failure messages); the program itself never prints one.
inline std::ostream& operator<<(std::ostream& out, const Status& status) { return out << status.toString(); }

}  // namespace vorsk

namespace vorsk::testing {

inline ::testing::AssertionResult isOk(const char* expression, const Status& status) {
    if (status.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " failed: " << status.toString();
}

}  // namespace vorsk::testing

#define EXPECT_OK(expression) EXPECT_PRED_FORMAT1(::vorsk::testing::isOk, expression)
#define ASSERT_OK(expression) ASSERT_PRED_FORMAT1(::vorsk::testing::isOk, expression)
