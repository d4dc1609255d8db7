/*
 * Checks the two box forms, centre with extent and minimum with maximum corner, against
 * hand-computed bounds, and the box transforms against each other on random input. Simple cases
 * compare exactly, because their values are small and exact in floats; the transform test allows a
 * tolerance. The tests share only the constant and helper below, so they can run in any order.
 */
#include "Runtime/Geometry/AABB.h"

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Tests/TransferRecorder.h"

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();

// Compares by component, so a failure names the axis that is off.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Pins the serialized field names, their order and the nesting of the vector components; renaming
// or reordering a field fails here.
TEST(AABBTest, SerializesCentreAndExtent) {
    AABB box(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    EXPECT_STREQ("AABB", AABB::GetTypeString());
    EXPECT_EQ((std::vector<std::string>{"m_Center Vector3f 0", "  x float 0", "  y float 0", "  z float 0",
                                        "m_Extent Vector3f 0", "  x float 0", "  y float 0", "  z float 0"}),
              RecordFields(box));
    EXPECT_EQ(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), AABB::zero);
}

// Points exactly on a face or corner count as inside, and 1.0001 against a face at 1 is already
// outside, so no tolerance is applied. Both box forms have to agree on each point.
TEST(AABBTest, ContainsIsClosed) {
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    const struct {
        Vector3f point;
        bool inside;
    } cases[] = {{Vector3f(0, 0, 0), true},   {Vector3f(1, 2, 3), true},   {Vector3f(-1, -2, -3), true},
                 {Vector3f(1.0001f, 0, 0), false}, {Vector3f(0, 0, -3.0001f), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.inside, box.Contains(c.point)) << c.point.x << " " << c.point.z;
        EXPECT_EQ(c.inside, MinMaxAABB(box).Contains(c.point));
    }
}

TEST(AABBTest, EncapsulateAndIsInside) {
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // On x the box grows from -1..1 to -1..3, giving centre 1 and extent 2. The point's y and z
    // already lie within the box, z = -1 being on its face, so those axes stay as they were.
    box.Encapsulate(Vector3f(3, 0, -1));
    EXPECT_EQ(Vector3f(1, 0, 0), box.m_Center);
    EXPECT_EQ(Vector3f(2, 1, 1), box.m_Extent);

    AABB inner(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(inner.IsInside(box));
    // A box is inside itself: shared faces do not count as sticking out.
    EXPECT_TRUE(box.IsInside(box));
    EXPECT_FALSE(box.IsInside(inner));
}

// The two forms number their corners differently, so indices cannot be carried from one to the
// other. In the centre form, index bit 0 picks the x side, bit 1 the y side and bit 2 the z side:
// corner 4 is low x, low y, high z. The min-max form walks round the low z face, then round the
// high z face in the same order.
TEST(AABBTest, CornerOrders) {
    AABB box(Vector3f(10, 20, 30), Vector3f(1, 2, 3));
    Vector3f corners[8];
    box.GetCorners(corners);
    EXPECT_EQ(Vector3f(9, 18, 27), corners[0]);
    EXPECT_EQ(Vector3f(11, 18, 27), corners[1]);
    EXPECT_EQ(Vector3f(9, 22, 27), corners[2]);
    EXPECT_EQ(Vector3f(11, 22, 33), corners[7]);
    EXPECT_EQ(Vector3f(9, 18, 33), corners[4]);

    MinMaxAABB(box).GetCorners(corners);
    const Vector3f expected[8] = {Vector3f(9, 18, 27),  Vector3f(11, 18, 27), Vector3f(11, 22, 27),
                                  Vector3f(9, 22, 27),  Vector3f(9, 18, 33),  Vector3f(11, 18, 33),
                                  Vector3f(11, 22, 33), Vector3f(9, 22, 33)};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], corners[i]) << i;
}

// The empty box starts with its minimum at plus infinity, so the first point encapsulated becomes
// both corners without a special case.
TEST(AABBTest, MinMaxBoxStartsEmpty) {
    MinMaxAABB box;
    EXPECT_FALSE(box.IsValid());
    EXPECT_EQ(Vector3f(kInfinity, kInfinity, kInfinity), box.m_Min);
    box.Encapsulate(Vector3f(1, 2, 3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(Vector3f(1, 2, 3), box.m_Min);
    EXPECT_EQ(Vector3f(1, 2, 3), box.m_Max);

    // NaN coordinates leave their corner as it was.
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Only y is a number here, so only the maximum's y moves, from 3 to 5.
    box.Encapsulate(Vector3f(nan, 5, nan));
    EXPECT_EQ(Vector3f(1, 2, 3), box.m_Min);
    EXPECT_EQ(Vector3f(1, 5, 3), box.m_Max);

    MinMaxAABB fromBox;
    // Centre 1 with extents 1, 2 and 3 spans 0..2, -1..3 and -2..4.
    fromBox.EncapsulateAABB(AABB(Vector3f(1, 1, 1), Vector3f(1, 2, 3)));
    EXPECT_EQ(Vector3f(0, -1, -2), fromBox.m_Min);
    EXPECT_EQ(Vector3f(2, 3, 4), fromBox.m_Max);
}

// An empty operand on either side adds nothing to the union, and two empty ones stay invalid
// rather than turning into a box at the origin.
TEST(AABBTest, Union) {
    MinMaxAABB empty;
    MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    MinMaxAABB b(Vector3f(-1, 2, 0), Vector3f(0, 3, 0.5f));
    EXPECT_FALSE(MinMaxAABB::Union(empty, empty).IsValid());
    MinMaxAABB onlyA = MinMaxAABB::Union(a, empty);
    EXPECT_EQ(a.m_Min, onlyA.m_Min);
    EXPECT_EQ(a.m_Max, onlyA.m_Max);
    MinMaxAABB onlyB = MinMaxAABB::Union(empty, b);
    EXPECT_EQ(b.m_Min, onlyB.m_Min);
    EXPECT_EQ(b.m_Max, onlyB.m_Max);
    MinMaxAABB both = MinMaxAABB::Union(a, b);
    EXPECT_EQ(Vector3f(-1, 0, 0), both.m_Min);
    EXPECT_EQ(Vector3f(1, 3, 1), both.m_Max);
}

// The distance sums the squared overshoot per axis: (-2, 3, 0.5) is 1 beyond the box on x, 2 on y
// and 0 on z, so 1 + 4 = 5. A point inside is its own closest point, at distance 0.
TEST(AABBTest, DistanceAndClosestPoint) {
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const struct {
        Vector3f point;
        float sqrDistance;
        Vector3f closest;
    } cases[] = {
        {Vector3f(0.5f, 0, 0), 0.0f, Vector3f(0.5f, 0, 0)},
        {Vector3f(3, 0, 0), 4.0f, Vector3f(1, 0, 0)},
        {Vector3f(-2, 3, 0.5f), 5.0f, Vector3f(-1, 1, 0.5f)},
        {Vector3f(2, 2, 2), 3.0f, Vector3f(1, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sqrDistance, CalculateSqrDistancePointAABB(c.point, box));
        Vector3f closest;
        // Starts at a value no squared distance can have, so an output left unwritten fails the
        // comparison.
        float sqrDistance = -1;
        CalculateClosestPoint(c.point, box, closest, sqrDistance);
        EXPECT_EQ(c.closest, closest);
        EXPECT_EQ(c.sqrDistance, sqrDistance);
    }
}

TEST(AABBTest, TransformedBoxesHoldTheTransformedCorners) {
    // The fixed seed makes the hundred cases repeat from run to run.
    Random random(31);
    for (int i = 0; i < 100; ++i) {
        AABB box(Vector3f(random.Range(-5, 5), random.Range(-5, 5), random.Range(-5, 5)),
                 Vector3f(random.Range(0, 3), random.Range(0, 3), random.Range(0, 3)));
        Quaternionf rotation = AxisAngleToQuaternion(RandomUnitVector(random), random.Range(-3, 3));
        Vector3f position(random.Range(-5, 5), random.Range(-5, 5), random.Range(-5, 5));
        Matrix4x4f matrix;
        matrix.SetTRS(position, rotation, Vector3f(random.Range(0.5f, 2), random.Range(0.5f, 2), 1));

        AABB fast, slow;
        TransformAABB(box, matrix, fast);
        TransformAABBSlow(box, matrix, slow);
        // For a box the extent formula is exact: both give the same bounds.
        ExpectNear(slow.m_Center, fast.m_Center);
        ExpectNear(slow.m_Extent, fast.m_Extent);

        AABB rotated;
        TransformAABB(box, position, rotation, rotated);
        // The overload taking position and rotation has to match the one given a matrix built from
        // the same two.
        Matrix4x4f tr;
        tr.SetTR(position, rotation);
        AABB viaMatrix;
        TransformAABB(box, tr, viaMatrix);
        ExpectNear(viaMatrix.m_Center, rotated.m_Center);
        ExpectNear(viaMatrix.m_Extent, rotated.m_Extent);

        // The inverse transform undoes the centre and holds the original box.
        AABB back;
        // Boxing a rotated box makes it larger in general, so after the way back only the centre
        // can be expected to match; the extent need only cover the original.
        InverseTransformAABB(rotated, position, rotation, back);
        ExpectNear(box.m_Center, back.m_Center);
        // The small margin absorbs rounding, since IsInside itself allows none.
        AABB grown(back.m_Center, back.m_Extent + Vector3f(1e-3f, 1e-3f, 1e-3f));
        EXPECT_TRUE(box.IsInside(grown));
    }
}

}  // namespace
