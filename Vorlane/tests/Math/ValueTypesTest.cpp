/*
 * Checks the small value types, colour, vector, rectangle and bounding box, through their
 * constructors, operators and queries. The colour tests carry most of the edge cases: channels
 * saturate to 0-255, fractions truncate, and not-a-number, oversized or missing input must still
 * give a defined colour. The vector and box tests compare exactly where the arithmetic is exact in
 * a float, and use a tolerance after a division or a fast approximation. Printers defined ahead of
 * the tests make failed comparisons readable.
 */
#include "Math/AABB.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace Vorlane {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of the
// type it prints. The int casts make channels print as numbers, since a byte-sized type would be
// streamed as a character.
void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace Vorlane

using namespace Vorlane;

namespace {

TEST(ColorTest, ConstructorsClip) {
    EXPECT_EQ(Color(255, 0, 128, 255), Color(300, -5, 128, 255));
    // Float arguments select the constructor that scales by 255 and truncates: 0.5 * 255 = 127.5
    // gives 127.
    EXPECT_EQ(Color(255, 127, 0, 255), Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(Color(0, 0, 0, 255), Color());
}

TEST(ColorTest, ArithmeticAndLerp) {
    Color c(200, 100, 50, 255);
    EXPECT_EQ(Color(255, 200, 100, 255), c * 2.0f);
    // Alpha is scaled along with the other channels: 255 * 0.5 = 127.5 gives 127.
    EXPECT_EQ(Color(100, 50, 25, 127), c * 0.5f);
    Color scaled = c;
    scaled *= 0.5f;
    EXPECT_EQ(Color(100, 50, 25, 127), scaled);
    // Channel products are divided by 255, so a full channel leaves the other unchanged: 200 * 128
    // / 255 = 100.4 gives 100, and alpha stays 255.
    EXPECT_EQ(Color(100, 50, 25, 255), c * Color(128, 128, 128, 255));
    EXPECT_EQ(Color(127, 127, 127, 255), Color::Black.lerp(Color::White, 0.5f));
    // The factor is held to 0..1, so overshooting on either side returns an end colour.
    EXPECT_EQ(Color::Black, Color::Black.lerp(Color::White, -1.0f));
    EXPECT_EQ(Color::White, Color::Black.lerp(Color::White, 2.0f));
}

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so the value has to
// be settled before the cast. NaN counts as 0, both as a channel and as a factor: multiplying
// clears all four channels, and lerp stays at its start colour.
TEST(ColorTest, NotANumberFactorsStayDefined) {
    const float nan = std::nanf("");
    EXPECT_EQ(Color(0, 0, 0, 0), Color(200, 100, 50, 255) * nan);
    EXPECT_EQ(Color::Black, Color::Black.lerp(Color::White, nan));
    EXPECT_EQ(Color(0, 0, 0, 0), Color(nan, nan, nan, nan));
    EXPECT_EQ(Color(255, 0, 255, 255), Color(1e20f, -1e20f, 2.0f, 1.0f));
}

TEST(ColorTest, FromHSV) {
    const struct {
        // Hue is in degrees, saturation and value run from 0 to 1. With no saturation the hue
        // drops out, so the row with hue 77 gives plain grey, 0.5 * 255 truncated to 127.
        float h, s, v;
        Color expected;
    } cases[] = {
        {0, 1, 1, Color::Red},
        {120, 1, 1, Color::Green},
        {240, 1, 1, Color::Blue},
        {360, 1, 1, Color(255, 0, 255, 255)},
        {-30, 1, 1, Color(255, 0, 127, 255)},  // negative hues fall in the last sector
        {77, 0, 0.5f, Color(127, 127, 127, 255)},
        {60, 1, 1, Color::Yellow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Color::fromHSV(c.h, c.s, c.v)) << c.h << " " << c.s << " " << c.v;
    }
}

TEST(ColorTest, ClosestColorAndCloseness) {
    // Entries 1 and 2 are duplicates, and entry 4 differs from them by 2 in blue, which sets up
    // the ties below.
    const Color palette[] = {Color(10, 10, 10, 255), Color(0, 0, 0, 255), Color(0, 0, 0, 255),
                             Color(200, 0, 0, 255), Color(0, 0, 2, 255)};
    int index = -1;
    // The query has alpha 0 and still matches an opaque entry at index 1, so alpha plays no part
    // in the distance. Of the two equal entries the first wins.
    EXPECT_EQ(palette[1], Color::getClosestColor(Color(0, 0, 0, 0), index, palette, 5));
    EXPECT_EQ(1, index);
    // Blue 1 lies at squared distance 1 from entry 1 (blue 0) and from entry 4 (blue 2).
    EXPECT_EQ(palette[1], Color::getClosestColor(Color(0, 0, 1, 255), index, palette, 5));  // tie keeps earlier
    EXPECT_EQ(1, index);
    EXPECT_EQ(palette[3], Color::getClosestColor(Color(180, 5, 0, 255), index, palette, 5));
    EXPECT_EQ(3, index);
    // With an empty palette the default colour comes back and the index isn't written, so a caller
    // can't rely on it.
    index = 42;
    EXPECT_EQ(Color(), Color::getClosestColor(Color::Red, index, palette, 0));
    EXPECT_EQ(42, index);

    // Closeness is the sum of squared channel differences, strictly below 75 and without alpha: 8
    // * 8 = 64 passes, 3 * 25 = 75 doesn't.
    EXPECT_TRUE(Color::isCloseEnough(Color(0, 0, 0, 0), Color(8, 0, 0, 255)));    // 64
    EXPECT_FALSE(Color::isCloseEnough(Color(0, 0, 0, 0), Color(5, 5, 5, 255)));   // 75 is not below 75
}

// Missing colour channels read as 0 and a missing alpha as 255, and the three-channel parser
// ignores a fourth number. 4294967301 is 2^32 + 5, so wrapping to 32 bits would give 5 where 255
// is expected. In the last row reading stops at the x, which keeps the 2 but leaves blue at 0.
TEST(ColorTest, ParsingWithAndWithoutAlpha) {
    const struct {
        const char* text;
        bool rgba;
        Color expected;
    } cases[] = {
        {"255 128 0", false, Color(255, 128, 0, 255)},
        {"300 128 0", false, Color(255, 128, 0, 255)},
        {"1 2 3 4", false, Color(1, 2, 3, 255)},
        {"7", false, Color(7, 0, 0, 255)},
        {"", false, Color(0, 0, 0, 255)},
        {"1 2 3 4", true, Color(1, 2, 3, 4)},
        {"1 2", true, Color(1, 2, 0, 255)},
        // Numbers past int's range saturate like any other channel out of 0-255.
        {"4294967301 0 0", false, Color(255, 0, 0, 255)},
        {"-4294967301 5 6", false, Color(0, 5, 6, 255)},
        {"1 2 3 4294967296", true, Color(1, 2, 3, 255)},
        {"99999999999999999999 1 2 3", true, Color(255, 1, 2, 3)},
        {"-7 2x 9", false, Color(0, 2, 0, 255)},
    };
    for (const auto& c : cases) {
        Color parsed = c.rgba ? Color::parseColorFromStringRGBA(c.text) : Color::parseColorFromString(c.text);
        EXPECT_EQ(c.expected, parsed) << c.text;
    }
    // Red sits in the lowest byte: 255 is FF, 128 is 80, then 00 and alpha FF on top.
    EXPECT_EQ(0xFF0080FFu, packColor(Color(255, 128, 0, 255)));
}

TEST(Vector2Test, NormalisingAndProducts) {
    Vector2 zero;
    // normalise returns the length from before the change. A zero vector has no direction, so it
    // must stay zero and not be divided by its length.
    EXPECT_EQ(0.0f, zero.normalise());
    EXPECT_EQ(Vector2(0, 0), zero);
    Vector2 v(3, 4);
    EXPECT_EQ(5.0f, v.normalise());
    EXPECT_NEAR(0.6f, v.x, 1e-6f);
    EXPECT_NEAR(0.8f, v.y, 1e-6f);
    EXPECT_EQ(Vector2(-4, 3), Vector2(3, 4).getPerpendicular());
    EXPECT_EQ(11.0f, Vector2(1, 2).dotProduct(Vector2(3, 4)));
    // The two-dimensional cross product is a single number: 1 * 4 - 2 * 3 = -2.
    EXPECT_EQ(-2.0f, Vector2(1, 2).crossProduct(Vector2(3, 4)));
    EXPECT_EQ(Vector2(3, 8), Vector2(1, 2) * Vector2(3, 4));
    EXPECT_EQ(Vector2(0.5f, 1), Vector2(1, 2) / 2.0f);
    EXPECT_EQ(Vector2(5, 10), Vector2(0, 0).lerp(Vector2(10, 20), 0.5f));
    Vector2 half = Vector2(0, 0).slerp(Vector2(10, 20), 0.5f);
    EXPECT_NEAR(5.0f, half.x, 1e-5f);
    // The fast version is approximate, hence the wider tolerance.
    EXPECT_NEAR(1.0f, Vector2(7, 0).fastNormalisedCopy().x, 0.002f);
}

TEST(RectTest, BottomRight) {
    EXPECT_EQ(Vector2(4, 6), Rect(1, 2, 3, 4).getBottomRight());
    EXPECT_EQ(Vector2(1, 1), Rect::UnitRect.size);
}

TEST(AABBTest, ExpandContainIntersect) {
    AABB box;
    // The first point becomes both corners. Had the box started from the origin, min would end up
    // at (-1, 0), not (-1, 3).
    box.expandToInclude(Vector2(2, 3));
    box.expandToInclude(Vector2(-1, 5));
    EXPECT_EQ(Vector2(-1, 3), box.min);
    EXPECT_EQ(Vector2(2, 5), box.max);
    // Edges belong to the box, for contains as well as for intersects, where two boxes sharing one
    // corner count as overlapping.
    EXPECT_TRUE(box.contains(Vector2(2, 5)));
    EXPECT_FALSE(box.contains(Vector2(2.1f, 5)));
    EXPECT_EQ(Vector2(0.5f, 4), box.getCenter());

    AABB cleared;
    EXPECT_FALSE(cleared.contains(Vector2(0, 0)));
    AABB far(Vector2(10, 10), Vector2(12, 12));
    far.expandToInclude(cleared);
    EXPECT_TRUE(far.contains(Vector2(0, 0)));

    EXPECT_TRUE(AABB(Vector2(0, 0), Vector2(1, 1)).intersects(AABB(Vector2(1, 1), Vector2(2, 2))));
    EXPECT_FALSE(AABB(Vector2(0, 0), Vector2(1, 1)).intersects(AABB(Vector2(1.5f, 0), Vector2(2, 1))));
    box.clear();
    EXPECT_EQ(0, box.valid);
}

}  // namespace
