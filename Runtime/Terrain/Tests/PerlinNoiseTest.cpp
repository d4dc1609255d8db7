/*
 * Pins the terrain's Perlin noise to known values and to its rules: zero on the lattice, mirrored
 * at the axes, repeating every 256 units and finite for whatever input it is given.
 */
#include "Runtime/Terrain/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PerlinNoiseTest, MatchesTheGradientNoiseAtSamplePoints) {
    // Worked through the lattice by hand (a script of the same steps).
    const struct {
        float x, y, noise;
    } cases[] = {
        {0.5f, 0.5f, 0.125f},        {1.5f, 2.5f, 0.75f},        {3.25f, 7.75f, -0.456279f},
        {10.1f, 0.3f, 0.284600f},    {200.7f, 55.2f, -0.186896f}, {0.3f, 0.0f, -0.136920f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.noise, PerlinNoise(c.x, c.y), 1e-4f) << c.x << ", " << c.y;
}

TEST(PerlinNoiseTest, IsZeroAtEveryIntegerPoint) {
    // The ranges start below 0 and run past 256, so mirrored and repeated lattice points are
    // covered too.
    for (int y = -3; y <= 300; y += 7) {
        for (int x = -3; x <= 300; x += 5) EXPECT_EQ(0.0f, PerlinNoise(float(x), float(y))) << x << ", " << y;
    }
}

TEST(PerlinNoiseTest, IsMirroredAtTheAxesAndRepeatsEvery256Units) {
    for (float x = 0.05f; x < 20; x += 1.37f) {
        for (float y = 0.11f; y < 20; y += 2.29f) {
            const float n = PerlinNoise(x, y);
            // Negating a float is exact, so mirrored values must match exactly. Adding 256 or 512
            // rounds the fraction, hence the tolerance further down.
            EXPECT_EQ(n, PerlinNoise(-x, -y));
            EXPECT_EQ(n, PerlinNoise(-x, y));
            EXPECT_NEAR(n, PerlinNoise(x + 256, y), 1e-4f);
            EXPECT_NEAR(n, PerlinNoise(x, y + 512), 1e-4f);
        }
    }
}

TEST(PerlinNoiseTest, TheNormalizedNoiseShiftsAndScales) {
    for (float x : {0.0f, 0.5f, 3.25f, 17.9f}) {
        const float y = x * 0.7f + 0.2f;
        EXPECT_FLOAT_EQ((PerlinNoise(x, y) + 0.69f) / 1.483f, PerlinNoiseNormalized(x, y));
    }
    // At a lattice point the noise is 0, which leaves the shift alone: 0.69 / 1.483, about 0.465.
    EXPECT_FLOAT_EQ(0.69f / 1.483f, PerlinNoiseNormalized(4, 9));
}

TEST(PerlinNoiseTest, HugeAndNonFiniteCoordinatesGiveFiniteValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float big = std::ldexp(1.0f, 40);
    // Floats this large are whole numbers: lattice points, so the noise is 0 there.
    EXPECT_EQ(PerlinNoise(0, 0.5f), PerlinNoise(big, 0.5f));
    // 2^40 and 2^32 are multiples of 256, so the repeat puts them on the same lattice column as x
    // = 0, and the result depends on y alone.
    EXPECT_EQ(PerlinNoise(0, 0.5f), PerlinNoise(-big, 0.5f));
    EXPECT_EQ(PerlinNoise(0, 0.5f), PerlinNoise(std::ldexp(1.0f, 32), 0.5f));
    // A coordinate that is not a number counts as 0.
    EXPECT_EQ(PerlinNoise(0, 2.5f), PerlinNoise(nan, 2.5f));
    // Infinity is treated like NaN: the coordinate counts as 0.
    EXPECT_EQ(PerlinNoise(1.5f, 0), PerlinNoise(1.5f, -inf));
    for (float c : {nan, inf, -inf, big, -big, std::numeric_limits<float>::max()}) {
        EXPECT_TRUE(std::isfinite(PerlinNoise(c, c)));
        EXPECT_TRUE(std::isfinite(PerlinNoiseNormalized(0.25f, c)));
    }
}

}  // namespace
