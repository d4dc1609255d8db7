/*
 * Pins the exact behaviour of the random generator: seeded state, raw output, and how draws become
 * floats, integers and shapes. Several tests copy the generator, or seed two alike, and draw from
 * both in step, so one predicts what the other must return. Since each draw advances the state,
 * those checks also fix how many draws a call uses and in which order.
 */
#include "Runtime/Math/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RandomTest, SeedSetsTheState) {
    Random one(1);
    EXPECT_EQ(1u, one.GetX());
    EXPECT_EQ(1812433254u, one.GetY());
    // Each state word is the previous one times 1812433253 plus 1, modulo 2^32. Seed 0 therefore
    // runs one step behind seed 1: its Z equals this test's Y.
    EXPECT_EQ(1812433254u * 1812433253u + 1u, one.GetZ());
    EXPECT_EQ(3690981084u, one.GetW());

    Random zero(0);
    EXPECT_EQ(0u, zero.GetX());
    EXPECT_EQ(1u, zero.GetY());
    EXPECT_EQ(1812433254u, zero.GetZ());
    EXPECT_EQ(1900727103u, zero.GetW());
}

TEST(RandomTest, FixedSequenceFromAFixedSeed) {
    const struct {
        uint32_t seed;
        uint32_t values[6];
    } cases[] = {
        {1, {3690984874u, 2346916618u, 2899782266u, 2285563962u, 2890667570u, 1071936506u}},
        {0, {1900725526u, 1900725046u, 559298752u, 107093222u, 556206921u, 106114856u}},
        {12345, {692788716u, 3673367756u, 558115199u, 1391799970u, 589364589u, 1622567041u}},
    };
    for (const auto& c : cases) {
        Random random(c.seed);
        for (uint32_t expected : c.values) EXPECT_EQ(expected, random.Get()) << c.seed;
        // Seeding again repeats the sequence.
        random.SetSeed(c.seed);
        EXPECT_EQ(c.values[0], random.Get());
    }
}

TEST(RandomTest, GetValueUsesTheLow23Bits) {
    // The first draw after this seed has all 23 low bits set.
    Random random(7597963u);
    // The copy must be taken before any draw; it then yields the same bits that GetValue is about
    // to use.
    Random copy = random;
    EXPECT_EQ(0x7FFFFFu, copy.Get() & 0x7FFFFFu);
    EXPECT_EQ(1.0f, random.GetValue());

    for (uint32_t seed = 0; seed < 1000; ++seed) {
        random.SetSeed(seed);
        Random copy = random;
        uint32_t bits = copy.Get() & 0x7FFFFFu;
        float value = random.GetValue();
        EXPECT_EQ(static_cast<float>(bits) * 1.192093e-7f, value);
        // This bound holds for the first draw of these seeds. The result can be exactly 1, as the
        // seed above shows.
        EXPECT_LT(value, 1.0f);
    }
}

TEST(RandomTest, Ranges) {
    Random random(42);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(0, random.RangeInt(0, 1));
        // The second argument is the excluded one even when the bounds are reversed, so this
        // yields 3 down to -1.
        int down = random.RangeInt(3, -2);
        EXPECT_GT(down, -2);
        EXPECT_LE(down, 3);
        int up = random.RangeInt(-5, 5);
        EXPECT_GE(up, -5);
        EXPECT_LT(up, 5);
        float value = random.Range(-1.5f, 2.5f);
        EXPECT_GE(value, -1.5f);
        EXPECT_LE(value, 2.5f);
        EXPECT_EQ(2.0f, random.Range(2.0f, 2.0f));
    }

    // Equal bounds draw nothing.
    Random a(3), b(3);
    EXPECT_EQ(5, a.RangeInt(5, 5));
    // Had RangeInt used up a draw, a would be one step ahead of b and the values would differ.
    EXPECT_EQ(a.Get(), b.Get());

    // The whole int range does not overflow, either way round, and each draw stays inside it.
    Random wide(4);
    for (int i = 0; i < 100; ++i) {
        EXPECT_LT(wide.RangeInt(INT32_MIN, INT32_MAX), INT32_MAX);
        EXPECT_GT(wide.RangeInt(INT32_MAX, INT32_MIN), INT32_MIN);
        // The span from -2 to INT32_MAX is 2147483649, too large for an int.
        int near = wide.RangeInt(-2, INT32_MAX);
        EXPECT_GE(near, -2);
    }
}

TEST(RandomTest, RangeReachesItsFirstArgumentAtOne) {
    Random random(8);
    Random copy = random;
    float t = copy.GetValue();
    // The weight t belongs to the first argument: t = 1 gives 20 and t = 0 gives 10.
    EXPECT_FLOAT_EQ((1.0f - t) * 10.0f + t * 20.0f, random.Range(20.0f, 10.0f));
}

TEST(RandomTest, ShapesLieOnAndInsideTheUnitSphereAndCircle) {
    Random random(17);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_NEAR(1.0f, Magnitude(RandomUnitVector(random)), 1e-5f);
        EXPECT_NEAR(1.0f, Magnitude(RandomUnitCircle(random)), 1e-5f);
        EXPECT_LE(Magnitude(RandomPointInsideUnitSphere(random)), 1.0f + 1e-5f);
        EXPECT_LE(Magnitude(RandomPointInsideUnitCircle(random)), 1.0f + 1e-5f);
    }
}

TEST(RandomTest, UnitVectorDrawsZFirst) {
    Random random(6), copy(6);
    float z = copy.Range(-1.0f, 1.0f);
    float angle = copy.Range(0.0f, 6.2831855f);
    Vector3f v = RandomUnitVector(random);
    EXPECT_EQ(z, v.z);
    float radius = std::sqrt(1.0f - z * z);
    EXPECT_FLOAT_EQ(radius * std::cos(angle), v.x);
    // Matching next draws show that RandomUnitVector used as many draws as the two Range calls.
    EXPECT_EQ(random.Get(), copy.Get());
}

}  // namespace
