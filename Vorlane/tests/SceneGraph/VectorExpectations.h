/*
 * Compares two vectors within a tolerance and, on a mismatch, prints both of them in the test's
 * failure message.
 */
#pragma once

#include "Math/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SceneGraphTest {

// Each axis is checked on its own, and a NaN component fails because its comparison is false.
inline ::testing::AssertionResult vectorsNear(const Vorlane::Vector2& expected, const Vorlane::Vector2& actual,
                                              float tolerance) {
    if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got ("
                                         << actual.x << ", " << actual.y << ")";
}

}  // namespace SceneGraphTest

#define EXPECT_VEC_NEAR(expected, actual) EXPECT_TRUE(SceneGraphTest::vectorsNear((expected), (actual), 1e-4f))
