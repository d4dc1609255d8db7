/*
 * Checks vector constants, serialized layout and the geometric helpers, with the weight on
 * degenerate input: zero, tiny, huge, parallel and opposite vectors. Exact equality is used where
 * a fallback or simple arithmetic fixes the result, and ExpectVectorNear where roots or
 * trigonometry bring rounding. Orthogonal is tested on its own and then serves as the expected
 * axis in other tests, so a change to its choice of direction shows up in several places.
 */
#include "Runtime/Math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/Random.h"
#include "Runtime/Math/Tests/TransferRecorder.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

namespace {

void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(VectorTest, Constants) {
    EXPECT_EQ(Vector3f(0, 0, 0), Vector3f::zero);
    EXPECT_EQ(Vector3f(1, 1, 1), Vector3f::one);
    EXPECT_EQ(Vector3f(1, 0, 0), Vector3f::xAxis);
    EXPECT_EQ(Vector3f(0, 1, 0), Vector3f::yAxis);
    EXPECT_EQ(Vector3f(0, 0, 1), Vector3f::zAxis);
    EXPECT_TRUE(std::isinf(Vector3f::infinity.x) && Vector3f::infinity.x > 0);
    EXPECT_EQ(Vector2f(1, 0), Vector2f::xAxis);
    EXPECT_EQ(Vector2f(0, 1), Vector2f::yAxis);
    EXPECT_TRUE(std::isinf(Vector2f::infinity.y));
}

TEST(VectorTest, SerializedFields) {
    Vector2f v2;
    Vector3f v3;
    Vector4f v4;
    EXPECT_STREQ("Vector2f", Vector2f::GetTypeString());
    EXPECT_STREQ("Vector3f", Vector3f::GetTypeString());
    EXPECT_STREQ("Vector4f", Vector4f::GetTypeString());
    // Each entry is the field's name, type and flags. Renaming or reordering the fields changes
    // the serialized layout and fails here.
    EXPECT_EQ((std::vector<std::string>{"x float 0", "y float 0"}), RecordFields(v2));
    EXPECT_EQ((std::vector<std::string>{"x float 0", "y float 0", "z float 0"}), RecordFields(v3));
    EXPECT_EQ((std::vector<std::string>{"x float 0", "y float 0", "z float 0", "w float 0"}), RecordFields(v4));
}

TEST(VectorTest, Normalisations) {
    // A length of 1e-6 is below the cutoff and yields zero, not a unit vector made from noise.
    EXPECT_EQ(Vector3f(0, 0, 0), NormalizeSafe(Vector3f(0.000001f, 0, 0)));
    EXPECT_EQ(Vector3f(0, 0.6f, 0.8f), NormalizeSafe(Vector3f(0, 3, 4)));
    EXPECT_EQ(Vector3f(0, 0, 0), NormalizeOrZero(Vector3f(0, 0, 0)));
    ExpectVectorNear(Vector3f(0, 0.6f, 0.8f), NormalizeOrZero(Vector3f(0, 3, 4)));
    // Plain Normalize does not handle zero length, so callers must rule it out or use one of the
    // other two.
    EXPECT_TRUE(std::isnan(Normalize(Vector3f(0, 0, 0)).x));
}

TEST(VectorTest, NormalizeRobust) {
    const struct {
        Vector3f in;
        Vector3f out;
        float invOriginalLength;
    } cases[] = {
        {Vector3f(0.000001f, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(1e-4f, 0, 0), Vector3f(1, 0, 0), 1e4f},
        {Vector3f(1e30f, 1e30f, 0), Vector3f(0.7071068f, 0.7071068f, 0), 7.071068e-31f},
        {Vector3f(0, -5, 0), Vector3f(0, -1, 0), 0.2f},
        {Vector3f(0, 3, -4), Vector3f(0, 0.6f, -0.8f), 0.2f},
        {Vector3f(2, 2, 2), Vector3f(0.57735026f, 0.57735026f, 0.57735026f), 0.28867513f},
    };
    // The first case falls below the 1e-5 component cutoff and takes the default direction; the
    // second is just large enough to survive. The third would overflow a float if its components
    // were squared directly, since 1e60 is far beyond the float range.
    for (const auto& c : cases) {
        // Starting from -1 exposes a call that leaves the output unset, even where 0 is expected.
        float invOriginalLength = -1.0f;
        Vector3f result = NormalizeRobust(c.in, invOriginalLength);
        ExpectVectorNear(c.out, result);
        // The tolerance scales with the expected value, which runs from about 7e-31 to 1e4. For an
        // expected 0 it is 0, so that case must match exactly.
        EXPECT_NEAR(c.invOriginalLength, invOriginalLength, std::fabs(c.invOriginalLength) * 1e-5f) << c.in.x;
    }
    float k, largest;
    NormalizeRobust(Vector3f(0, 0, 0), k, largest);
    // With 0 and 1 the quotient k / largest is 0 rather than 0 / 0.
    EXPECT_EQ(0.0f, k);
    EXPECT_EQ(1.0f, largest);
}

TEST(VectorTest, OrthogonalIsAPerpendicularUnitVector) {
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        Vector3f v = RandomUnitVector(random) * random.Range(0.1f, 10.0f);
        Vector3f o = Orthogonal(v);
        EXPECT_NEAR(1.0f, Magnitude(o), 1e-5f);
        EXPECT_NEAR(0.0f, Dot(o, v), 1e-4f);
    }
    // These two inputs take the two branches of Orthogonal and pin the sign of each result, which
    // the turns between opposite vectors depend on.
    EXPECT_EQ(Vector3f(0, -1, 0), Orthogonal(Vector3f(0, 0, 1)));
    EXPECT_EQ(Vector3f(0, 1, 0), Orthogonal(Vector3f(1, 0, 0)));
}

TEST(VectorTest, OrthoNormalize) {
    Vector3f normal(0, 0, 0), tangent(0, 1, 0);
    // A zero normal is replaced by the x axis; the tangent is already perpendicular to it and
    // stays.
    OrthoNormalize(&normal, &tangent);
    EXPECT_EQ(Vector3f(1, 0, 0), normal);
    EXPECT_EQ(Vector3f(0, 1, 0), tangent);

    normal = Vector3f(0, 0, 2);
    tangent = Vector3f(0, 0, 5);
    // The tangent is parallel to the normal, so nothing remains after the projection is removed
    // and Orthogonal supplies it.
    OrthoNormalize(&normal, &tangent);
    EXPECT_EQ(Vector3f(0, 0, 1), normal);
    EXPECT_EQ(Orthogonal(normal), tangent);

    normal = Vector3f(0, 2, 0);
    tangent = Vector3f(1, 1, 0);
    Vector3f binormal(1, 1, 1);
    // The tangent loses its y part and the binormal its x and y parts, leaving +z. Cross(normal,
    // tangent) would be -z, so a usable binormal keeps its own side.
    OrthoNormalize(&normal, &tangent, &binormal);
    ExpectVectorNear(Vector3f(0, 1, 0), normal);
    ExpectVectorNear(Vector3f(1, 0, 0), tangent);
    ExpectVectorNear(Vector3f(0, 0, 1), binormal);

    // A binormal in the plane of the other two becomes their cross product.
    normal = Vector3f(0, 1, 0);
    tangent = Vector3f(1, 0, 0);
    binormal = Vector3f(1, 1, 0);
    OrthoNormalize(&normal, &tangent, &binormal);
    EXPECT_EQ(Cross(normal, tangent), binormal);
}

TEST(VectorTest, MoveTowards) {
    EXPECT_EQ(1.5f, MoveTowards(1.0f, 3.0f, 0.5f));
    EXPECT_EQ(3.0f, MoveTowards(1.0f, 3.0f, 5.0f));
    EXPECT_EQ(0.5f, MoveTowards(1.0f, -3.0f, 0.5f));
    EXPECT_EQ(-3.0f, MoveTowards(1.0f, -3.0f, 10.0f));

    EXPECT_EQ(Vector3f(1, 0, 0), MoveTowards(Vector3f(0, 0, 0), Vector3f(4, 0, 0), 1.0f));
    // A step equal to the distance lands exactly on the target.
    EXPECT_EQ(Vector3f(4, 0, 0), MoveTowards(Vector3f(0, 0, 0), Vector3f(4, 0, 0), 4.0f));
    EXPECT_EQ(Vector3f(0, 3, 0), MoveTowards(Vector3f(0, 3, 0), Vector3f(0, 3, 0), 0.0f));
}

TEST(VectorTest, RotateTowards) {
    // The quarter turn is cut to 0.1 radians, and a length change of 0 keeps the vector at unit
    // length.
    Vector3f rotated = RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 1, 0), 0.1f, 0.0f);
    ExpectVectorNear(Vector3f(std::cos(0.1f), std::sin(0.1f), 0), rotated);

    // Never overshoots and changes the length by at most the given amount.
    rotated = RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 3, 0), 10.0f, 0.5f);
    ExpectVectorNear(Vector3f(0, 1.5f, 0), rotated);

    // Opposite vectors turn about Orthogonal of the start.
    Vector3f start(0, 0, 1);
    rotated = RotateTowards(start, -start, kHalfPI, 0.0f);
    ExpectVectorNear(Vector3f(-1, 0, 0), rotated);
    EXPECT_NEAR(0.0f, Dot(rotated, Orthogonal(start)), 1e-6f);

    // Zero vectors only move.
    EXPECT_EQ(Vector3f(0, 0.5f, 0), RotateTowards(Vector3f(0, 0, 0), Vector3f(0, 2, 0), 1.0f, 0.5f));
}

TEST(VectorTest, Slerp) {
    // Half of a quarter turn is 45 degrees, where both components are the root of one half.
    ExpectVectorNear(Vector3f(std::sqrt(0.5f), std::sqrt(0.5f), 0), Slerp(Vector3f(1, 0, 0), Vector3f(0, 1, 0), 0.5f));
    // Length blends linearly, direction spherically.
    ExpectVectorNear(Vector3f(2 * std::sqrt(0.5f), 2 * std::sqrt(0.5f), 0),
                     Slerp(Vector3f(1, 0, 0), Vector3f(0, 3, 0), 0.5f));
    // Opposite vectors: a half turn about Orthogonal of the start, scaled by t.
    ExpectVectorNear(Vector3f(-1, 0, 0), Slerp(Vector3f(0, 0, 1), Vector3f(0, 0, -1), 0.5f));
    // A zero end makes it a linear blend.
    EXPECT_EQ(Vector3f(0.5f, 0, 0), Slerp(Vector3f(1, 0, 0), Vector3f(0, 0, 0), 0.5f));
    // t is not clamped.
    ExpectVectorNear(Vector3f(-1, 0, 0), Slerp(Vector3f(1, 0, 0), Vector3f(0, 1, 0), 2.0f));
}

TEST(VectorTest, LerpAndTriangleNormal) {
    EXPECT_EQ(Vector3f(2, 4, 6), Lerp(Vector3f(0, 0, 0), Vector3f(4, 8, 12), 0.5f));
    // The normal is not unit length: the edges (2, 0, 0) and (0, 1, 0) cross to length 2, twice
    // the triangle's area.
    EXPECT_EQ(Vector3f(0, 0, 2), CalculateTriangleNormal(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 1, 0)));
    EXPECT_EQ(Vector3f(1, 2, 3), Abs(Vector3f(-1, 2, -3)));
    // Zeros of opposite sign count as equal, so the comparison is by value and not by bits.
    EXPECT_TRUE(Equals(Vector3f(0.0f, 1, 2), Vector3f(-0.0f, 1, 2)));
}

}  // namespace
