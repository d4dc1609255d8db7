/*
 * Compares two vectors one component at a time, so a failure names the axis that is off.
 */
#pragma once

#include "Math/Vector2.h"

#include <gtest/gtest.h>

namespace ParticleTest {

inline void expectNear(const Vorlane::Vector2& expected, const Vorlane::Vector2& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

}  // namespace ParticleTest
