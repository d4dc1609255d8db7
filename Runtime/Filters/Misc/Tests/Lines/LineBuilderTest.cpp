/*
 * Checks the geometry and colours that BuildLineStrip makes from a list of points: two vertices
 * per point, spread across the line in camera space. Colours come either from a start and an end
 * colour or from a table of five entries, which InterpolateColorTable reads in fixed point. The
 * Build helper supplies the output storage and runs the builder, so point i is found at vertices
 * 2i and 2i + 1.
 */
#include "Runtime/Filters/Misc/LineBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The camera at the origin looks along -z; the view matrix is the identity.
std::vector<LineVertex> Build(LineParameters parameters, const std::vector<Vector3f>& points) {
    // The builder writes through a raw pointer, so the vector gets its full size first. The
    // parameters are a copy, and the caller's own never point at this storage.
    std::vector<LineVertex> vertices(points.size() * 2);
    parameters.outVertices = vertices.data();
    BuildLineStrip(parameters, points.data(), static_cast<int>(points.size()));
    return vertices;
}

ColorRGBAByte Unpack(uint32_t packed) {
    ColorRGBAByte color;
    color.SetUInt32(packed);
    return color;
}

}  // namespace

// Three points put the middle at half way: its width is 1 + (3 - 1) * 0.5 = 2, so its half width
// is 1. Even vertices lie below the line with v = 1, odd ones above it with v = 0.
TEST(LineBuilderTest, HalfWidthRunsFromStartToEndWidth) {
    LineParameters parameters;
    parameters.startWidth = 1.0f;
    parameters.endWidth = 3.0f;
    const std::vector<LineVertex> vertices =
        Build(parameters, {Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5)});
    const float expected[3] = {0.5f, 1.0f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        const LineVertex& below = vertices[2 * i];
        const LineVertex& above = vertices[2 * i + 1];
        EXPECT_FLOAT_EQ(expected[i], (above.position.y - below.position.y) * 0.5f) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(i), below.position.x) << i;
        EXPECT_FLOAT_EQ(-5.0f, below.position.z) << i;
        EXPECT_FLOAT_EQ(i * 0.5f, below.uv.x) << i;
        EXPECT_FLOAT_EQ(1.0f, below.uv.y) << i;
        EXPECT_FLOAT_EQ(0.0f, above.uv.y) << i;
    }
}

// Seen end on, the segment has no direction across the screen to be widened along, and normalizing
// a zero vector would give NaN. Both vertices of a point fall together instead, and the
// comparisons with 0 would fail on NaN too.
TEST(LineBuilderTest, PointsAlongTheViewAxisGiveADegenerateRibbon) {
    const std::vector<LineVertex> vertices = Build(LineParameters(), {Vector3f(0, 0, -2), Vector3f(0, 0, -5)});
    for (const LineVertex& vertex : vertices) {
        EXPECT_EQ(0.0f, vertex.position.x);
        EXPECT_EQ(0.0f, vertex.position.y);
        EXPECT_FALSE(std::isnan(vertex.position.z));
    }
    EXPECT_EQ(-5.0f, vertices[2].position.z);
}

TEST(LineBuilderTest, TheViewMatrixBringsPointsIntoCameraSpace) {
    LineParameters parameters;
    parameters.viewMatrix.SetTranslate(Vector3f(0, 0, -10));
    const std::vector<LineVertex> vertices = Build(parameters, {Vector3f(0, 0, 0), Vector3f(1, 0, 0)});
    EXPECT_FLOAT_EQ(-10.0f, vertices[0].position.z);
    EXPECT_FLOAT_EQ(1.0f, vertices[2].position.x);
}

// The box is in the space of the input points: its z runs from 0 to 5, although the view matrix
// moves the vertices by -10.
TEST(LineBuilderTest, BoundsHoldEveryInputPoint) {
    LineParameters parameters;
    parameters.viewMatrix.SetTranslate(Vector3f(0, 0, -10));
    MinMaxAABB bounds;
    parameters.bounds = &bounds;
    Build(parameters, {Vector3f(-1, 2, 0), Vector3f(3, -4, 1), Vector3f(0, 0, 5)});
    EXPECT_EQ(Vector3f(-1, -4, 0), bounds.GetMin());
    EXPECT_EQ(Vector3f(3, 2, 5), bounds.GetMax());
}

// The middle of 0 and 255 is 127.5 and rounds to 128 whether the channel rises or falls. The table
// path, in contrast, cuts fractions off.
TEST(LineBuilderTest, TwoColoursInterpolateAsFloats) {
    LineParameters parameters;
    parameters.m_StartColor = ColorRGBAByte(0, 255, 0, 0);
    parameters.m_EndColor = ColorRGBAByte(255, 0, 100, 255);
    const std::vector<LineVertex> vertices =
        Build(parameters, {Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5)});
    EXPECT_EQ(ColorRGBAByte(0, 255, 0, 0), Unpack(vertices[0].color));
    EXPECT_EQ(ColorRGBAByte(128, 128, 50, 128), Unpack(vertices[2].color));
    EXPECT_EQ(vertices[2].color, vertices[3].color);
    EXPECT_EQ(ColorRGBAByte(255, 0, 100, 255), Unpack(vertices[4].color));
}

TEST(LineBuilderTest, ColourTableSteps) {
    const ColorRGBAByte white(255, 255, 255, 255);
    const ColorRGBAByte faded[5] = {white, white, white, white, ColorRGBAByte(255, 255, 255, 0)};
    // Entry 1 black and entry 2 a rising red: 0x1FFFF at t = 0.5 is span 1 at factor 255.
    const ColorRGBAByte rising[5] = {white, ColorRGBAByte(0, 0, 0, 0), ColorRGBAByte(200, 10, 0, 255), white,
                                     white};
    // At factor 255 of 256 a rising channel just misses its end: 200 * 255 / 256 = 199.2 becomes
    // 199, and 10 becomes 9. Falling channels do reach theirs, so the alpha of the faded table is
    // 0 at t = 1.
    const struct {
        const ColorRGBAByte* table;
        float t;
        ColorRGBAByte expected;
    } cases[] = {
        {faded, 0.0f, white},
        {faded, 0.5f, white},
        {faded, 1.0f, ColorRGBAByte(255, 255, 255, 0)},
        {rising, 0.5f, ColorRGBAByte(199, 9, 0, 254)},
        {rising, 0.25f, ColorRGBAByte(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Unpack(InterpolateColorTable(c.table, c.t))) << c.t;
    }
}

// Entries 0 to 3 are equal, so the middle point gives the same colour whichever span it falls in.
// At the tail, red is 10 + 80 * 255 / 256 = 89.7, cut to 89.
TEST(LineBuilderTest, ColourTableFeedsBothVerticesOfAPoint) {
    const ColorRGBAByte table[5] = {ColorRGBAByte(10, 0, 0, 255), ColorRGBAByte(10, 0, 0, 255),
                                    ColorRGBAByte(10, 0, 0, 255), ColorRGBAByte(10, 0, 0, 255),
                                    ColorRGBAByte(90, 0, 0, 0)};
    LineParameters parameters;
    parameters.colorTable = table;
    const std::vector<LineVertex> vertices =
        Build(parameters, {Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5)});
    EXPECT_EQ(table[2], Unpack(vertices[2].color));
    EXPECT_EQ(vertices[2].color, vertices[3].color);
    // The tail is span 3 at factor 255: a rising channel stops one short of entry 4.
    EXPECT_EQ(ColorRGBAByte(89, 0, 0, 0), Unpack(vertices[5].color));
}

// 165 is the last count that fits on the stack. The heap block must still be aligned to 16 bytes
// and hold all 166 points, so its last element is written and read back.
TEST(LineBuilderTest, ScratchPointsStayOnTheStackUpTo165) {
    LinePointBuffer small(165);
    EXPECT_FALSE(small.IsOnHeap());
    LinePointBuffer large(166);
    EXPECT_TRUE(large.IsOnHeap());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(large.Points()) % 16);
    large.Points()[165] = Vector3f(1, 2, 3);
    EXPECT_EQ(Vector3f(1, 2, 3), large.Points()[165]);
}
