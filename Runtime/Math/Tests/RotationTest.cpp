/*
 * Checks the conversions between quaternions, matrices, axis-angle pairs and Euler angles, mostly
 * by computing one rotation along two routes and comparing the results. Random inputs come from
 * fixed seeds, and special cases such as half turns, poles and zero vectors are written out by
 * hand. Rotations are compared either by what they do to a vector or through the quaternion dot
 * product. Exact equality is kept for results that must come from a special branch or stay
 * untouched.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Tests/TransferRecorder.h"

namespace {

void ExpectNearRotatedVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Compares rotations and not components: q and -q turn vectors alike, and the absolute dot product
// is 1 for both. For unit quaternions the dot is the cosine of half the angle between them, so a
// tolerance of 1e-5 accepts a difference of about 0.009 radians.
void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), tolerance);
}

// The language does not fix which argument draws first, so callers should check properties that
// hold for whatever rotation comes out.
Quaternionf RandomRotation(Random& random) {
    return AxisAngleToQuaternion(RandomUnitVector(random), random.Range(-kPI, kPI));
}

TEST(RotationTest, QuaternionSerializesItsFourFloats) {
    Quaternionf q;
    EXPECT_STREQ("Quaternionf", Quaternionf::GetTypeString());
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"x float 0", "y float 0", "z float 0", "w float 0"}), RecordFields(q));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), q);
}

TEST(RotationTest, AxisAngleRotatesRightHanded) {
    // A quarter turn about z must carry x to y; a left-handed convention would give -y.
    Quaternionf q = AxisAngleToQuaternion(Vector3f(0, 0, 1), kHalfPI);
    ExpectNearRotatedVector(Vector3f(0, 1, 0), q * Vector3f(1, 0, 0));
    Matrix3x3f m;
    AxisAngleToMatrix(Vector3f(0, 0, 1), kHalfPI, &m);
    ExpectNearRotatedVector(Vector3f(0, 1, 0), m * Vector3f(1, 0, 0));
    ExpectNearRotatedVector(Vector3f(-1, 0, 0), m * Vector3f(0, 1, 0));
}

TEST(RotationTest, QuaternionAndMatrixRotationsAgree) {
    Random random(11);
    for (int i = 0; i < 200; ++i) {
        Quaternionf q = RandomRotation(random);
        Vector3f v = RandomUnitVector(random) * 3.0f;

        Matrix3x3f fromQuaternion;
        QuaternionToMatrix(q, fromQuaternion);
        // Rotates v by the product q * v * conjugate(q), with v as a quaternion whose w is 0. This
        // needs a unit q, for which the conjugate is the inverse, and gives a result independent
        // of QuaternionToMatrix.
        Quaternionf conjugated = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
        ExpectNearRotatedVector(Vector3f(conjugated.x, conjugated.y, conjugated.z), fromQuaternion * v, 1e-4f);

        Vector3f axis = RandomUnitVector(random);
        float angle = random.Range(-kPI, kPI);
        Matrix3x3f fromAxisAngle;
        AxisAngleToMatrix(axis, angle, &fromAxisAngle);
        ExpectNearRotatedVector(fromAxisAngle * v, AxisAngleToQuaternion(axis, angle) * v, 1e-4f);

        Quaternionf back;
        MatrixToQuaternion(fromQuaternion, back);
        // The matrix is the same for q and -q, so the sign of the recovered quaternion is left
        // open, while its length is checked separately.
        ExpectSameRotation(q, back);
        EXPECT_NEAR(1.0f, QuaternionMagnitude(back), 1e-6f);
    }
}

TEST(RotationTest, MatrixToQuaternionOnEveryPivot) {
    // Half turns have a zero trace and take the largest-diagonal branch on each axis.
    const Vector3f axes[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Normalize(Vector3f(1, 1, 0))};
    // The last axis turns into a matrix with diagonal 0, 0, -1, so two entries tie for the largest
    // up to rounding.
    for (const Vector3f& axis : axes) {
        Matrix3x3f m;
        AxisAngleToMatrix(axis, kPI, &m);
        Quaternionf q;
        MatrixToQuaternion(m, q);
        ExpectSameRotation(AxisAngleToQuaternion(axis, kPI), q);
    }
}

TEST(RotationTest, EulerAnglesMatchTheirMatrixAndQuaternion) {
    Random random(3);
    for (int i = 0; i < 100; ++i) {
        Vector3f angles(random.Range(-3, 3), random.Range(-3, 3), random.Range(-3, 3));
        Matrix3x3f euler;
        EulerToMatrix(angles, euler);
        // z applied first, then x, then y.
        Quaternionf composed = AxisAngleToQuaternion(Vector3f(0, 1, 0), angles.y) *
                               AxisAngleToQuaternion(Vector3f(1, 0, 0), angles.x) *
                               AxisAngleToQuaternion(Vector3f(0, 0, 1), angles.z);
        // In a quaternion product the right factor acts first, which is why z stands last in
        // composed.
        ExpectSameRotation(composed, EulerToQuaternion(angles));
        Vector3f v(0.3f, -1.0f, 2.0f);
        ExpectNearRotatedVector(composed * v, euler * v, 1e-4f);
    }
}

TEST(RotationTest, EulerAnglesRoundTripAwayFromTheSingularity) {
    Random random(5);
    for (int i = 0; i < 500; ++i) {
        // x stays inside ±1.5, short of the pole at pi/2 (about 1.5708), where y and z turn about
        // the same axis and can't be told apart.
        Vector3f angles(random.Range(-1.5f, 1.5f), random.Range(-3.1f, 3.1f), random.Range(-3.1f, 3.1f));
        Vector3f back = QuaternionToEuler(EulerToQuaternion(angles));
        // The angles come back wrapped, so the input is wrapped too: -0.5 is expected as about
        // 5.783.
        ExpectNearRotatedVector(WrapEulerAngles(angles), back, 2e-4f);
    }
}

TEST(RotationTest, MatrixToEulerAtTheSingularity) {
    Vector3f angles;
    EXPECT_TRUE(MatrixToEuler(Matrix3x3f::identity, angles));
    EXPECT_EQ(Vector3f(0, 0, 0), angles);

    Matrix3x3f down;
    EulerToMatrix(Vector3f(-kHalfPI, 0.4f, 0.0f), down);
    // Setting the entry to exactly 1 makes the matrix hit the pole whatever rounding EulerToMatrix
    // left behind.
    down.Get(1, 2) = 1.0f;
    // A false result still fills in the angles: x is -pi/2 wrapped to 3pi/2, y carries the whole
    // heading and z is 0.
    EXPECT_FALSE(MatrixToEuler(down, angles));
    EXPECT_FLOAT_EQ(4.712389f, angles.x);
    EXPECT_NEAR(0.4f, angles.y, 1e-5f);
    EXPECT_EQ(0.0f, angles.z);

    Matrix3x3f up;
    EulerToMatrix(Vector3f(kHalfPI, 0.4f, 0.0f), up);
    up.Get(1, 2) = -1.0f;
    EXPECT_FALSE(MatrixToEuler(up, angles));
    EXPECT_FLOAT_EQ(kHalfPI, angles.x);
    EXPECT_NEAR(0.4f, angles.y, 1e-5f);
}

TEST(RotationTest, WrapEulerAnglesTakesOneStep) {
    // One turn is added or subtracted: -0.5 becomes about 5.783 and 7 becomes about 0.717. A tiny
    // negative such as -0.00005 stays as it is and does not jump to almost a full turn.
    Vector3f wrapped = WrapEulerAngles(Vector3f(-0.5f, 7.0f, -0.00005f));
    EXPECT_FLOAT_EQ(-0.5f + kTwoPI, wrapped.x);
    EXPECT_FLOAT_EQ(7.0f - kTwoPI, wrapped.y);
    EXPECT_EQ(-0.00005f, wrapped.z);
    // A single step leaves -20 at about -13.717, so input more than a turn out of range stays out
    // of range.
    EXPECT_FLOAT_EQ(-20.0f + kTwoPI, WrapEulerAngles(Vector3f(-20.0f, 0, 0)).x);
}

TEST(RotationTest, DirectEulerFormsRoundTrip) {
    Random random(9);
    for (int i = 0; i < 200; ++i) {
        // b is the middle angle of this order, so it is the one kept away from pi/2.
        float a = random.Range(-3.0f, 3.0f), b = random.Range(-1.4f, 1.4f), c = random.Range(-3.0f, 3.0f);
        Quaternionf q = EulerToQuaternionDirect(a, b, c);
        Quaternionf composed = AxisAngleToQuaternion(Vector3f(0, 1, 0), a) *
                               AxisAngleToQuaternion(Vector3f(0, 0, 1), b) *
                               AxisAngleToQuaternion(Vector3f(1, 0, 0), c);
        ExpectSameRotation(composed, q);
        // Unlike QuaternionToEuler, this form gives negative angles back as they were, without
        // wrapping.
        ExpectNearRotatedVector(Vector3f(a, b, c), QuaternionToEulerDirect(q), 2e-4f);
    }
    Vector3f pole = QuaternionToEulerDirect(EulerToQuaternionDirect(0.5f, kHalfPI, 0.0f));
    EXPECT_NEAR(0.5f, pole.x, 1e-5f);
    // At the pole the angle is a fixed constant just under pi/2, hence the exact comparison. The
    // third angle is exactly 0 and the first takes the remaining turn.
    EXPECT_EQ(1.5707960f, pole.y);
    EXPECT_EQ(0.0f, pole.z);
}

TEST(RotationTest, SlerpAndNLerp) {
    Quaternionf a = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.0f);
    Quaternionf b = AxisAngleToQuaternion(Vector3f(0, 0, 1), 2.0f);
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.0f), Slerp(a, b, 0.5f));
    // A quarter of the way through 2 radians must be 0.5 radians, so the angle grows evenly with
    // t.
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f), Slerp(a, b, 0.25f));

    // q and -q are the same rotation: the blend stays at q.
    Quaternionf q = AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 1.0f);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        Quaternionf blended = Slerp(q, -q, t);
        // Components are compared here because ExpectSameRotation would also accept -q.
        EXPECT_NEAR(q.x, blended.x, 1e-6f);
        EXPECT_NEAR(q.w, blended.w, 1e-6f);
    }
    // The shorter arc is taken.
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.0f), QuaternionNLerp(a, -b, 0.5f));
    // The dot product of a and b is cos(1), about 0.54, and twice its arccosine is the full angle
    // of 2. Negating b must not change that.
    EXPECT_NEAR(2.0f, AngleBetween(a, b), 1e-5f);
    EXPECT_NEAR(2.0f, AngleBetween(a, -b), 1e-5f);
}

TEST(RotationTest, NormalizeSafeQuaternion) {
    // A length of 1e-6 counts as zero and gives the identity instead of a blown-up direction.
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), NormalizeSafeQuaternion(Quaternionf(0, 0, 0.000001f, 0)));
    EXPECT_EQ(Quaternionf(0, 0, 0.6f, 0.8f), NormalizeSafeQuaternion(Quaternionf(0, 0, 3, 4)));
}

TEST(RotationTest, FromToRotation) {
    Matrix3x3f m;
    FromToRotation(Vector3f(0, 1, 0), Vector3f(0, 1, 0), &m);
    EXPECT_TRUE(m.IsIdentity());

    // Opposite vectors have no unique axis. The expected result is the half turn about y, which
    // negates x and z and leaves y alone.
    FromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), &m);
    EXPECT_EQ(Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1).GetColumn(0), m.GetColumn(0));
    EXPECT_EQ(Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1).GetColumn(1), m.GetColumn(1));
    EXPECT_EQ(Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1).GetColumn(2), m.GetColumn(2));

    Random random(13);
    for (int i = 0; i < 100; ++i) {
        Vector3f from = RandomUnitVector(random);
        Vector3f to = RandomUnitVector(random);
        FromToRotation(from, to, &m);
        ExpectNearRotatedVector(to, m * from, 1e-4f);
        // A determinant of 1 rules out a reflection, which could also carry from onto to.
        EXPECT_NEAR(1.0f, m.GetDeterminant(), 1e-4f);
        // The quaternion form is given vectors of length 2 and 0.5; the rotated vector is still
        // the unit one, so the result can be compared with to.
        ExpectNearRotatedVector(to, FromToRotationQuaternion(from * 2.0f, to * 0.5f) * from, 1e-4f);
    }
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), FromToRotationQuaternion(Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
}

TEST(RotationTest, LookRotation) {
    Matrix3x3f m;
    // The view vector need not be unit length. ASSERT stops the test here, since m is meaningful
    // only after success.
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 5), Vector3f(0, 1, 0), &m));
    EXPECT_TRUE(m.IsIdentity());

    ASSERT_TRUE(LookRotationToMatrix(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &m));
    ExpectNearRotatedVector(Vector3f(1, 0, 0), m * Vector3f(0, 0, 1));
    ExpectNearRotatedVector(Vector3f(0, 1, 0), m * Vector3f(0, 1, 0));

    // The diagonal of 2 marks the output, so a failed call that wrote to it would show. Failure is
    // expected for a view parallel to up and for a zero view.
    Matrix3x3f untouched(2, 0, 0, 0, 2, 0, 0, 0, 2);
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 3, 0), Vector3f(0, 1, 0), &untouched));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &untouched));
    EXPECT_EQ(2.0f, untouched.Get(0, 0));

    Quaternionf q(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, -1, 0), Vector3f(0, 1, 0), &q));
    EXPECT_EQ(Quaternionf(0.1f, 0.2f, 0.3f, 0.4f), q);
    EXPECT_TRUE(LookRotationToQuaternion(Vector3f(-1, 0, 0), Vector3f(0, 1, 0), &q));
    ExpectNearRotatedVector(Vector3f(-1, 0, 0), q * Vector3f(0, 0, 1));
}

}  // namespace
