/*
 * Checks that descriptors with non-finite, negative or out-of-range values fail isValid(), and
 * that createActor refuses an actor holding such a shape. The first two tests need no SDK, since
 * they only fill descriptors and query them. The last one builds an SDK with its own error counter
 * and expects a null actor plus one reported error.
 */
#include "External/physicskit/NxPhysics.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const NxReal kNaN = std::numeric_limits<NxReal>::quiet_NaN();
const NxReal kInfinity = std::numeric_limits<NxReal>::infinity();

TEST(DescriptionValidityTest, NonFiniteOrNegativeDimensionsMakeADescriptionInvalid) {
    struct Case {
        NxReal value;
        bool valid;
    } cases[] = {{0.5f, true}, {0, true}, {-0.5f, false}, {kNaN, false}, {kInfinity, false}, {-kInfinity, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(1, c.value, 1);
        EXPECT_EQ(box.isValid(), c.valid);
        NxSphereShapeDesc sphere;
        sphere.radius = c.value;
        EXPECT_EQ(sphere.isValid(), c.valid);
        // Two capsules let radius and height fail separately, each with the other field at its
        // default.
        NxCapsuleShapeDesc capsuleRadius, capsuleHeight;
        capsuleRadius.radius = c.value;
        capsuleHeight.height = c.value;
        EXPECT_EQ(capsuleRadius.isValid(), c.valid);
        EXPECT_EQ(capsuleHeight.isValid(), c.valid);
    }
}

TEST(DescriptionValidityTest, PosesGroupsAndMeshesAreCheckedToo) {
    NxBoxShapeDesc box;
    box.localPose.t.x = kNaN;
    EXPECT_FALSE(box.isValid());
    // The pose is made finite again so that group 32 is the only reason left for refusal.
    box.localPose.t.x = 0;
    box.group = 32;
    EXPECT_FALSE(box.isValid());
    NxTriangleMeshShapeDesc mesh;
    EXPECT_FALSE(mesh.isValid());
    NxMaterialDesc material;
    material.restitution = 1.5f;
    EXPECT_FALSE(material.isValid());
}

TEST(DescriptionValidityTest, AnActorWithAnInvalidShapeIsRefusedWithAnError) {
    struct Output : NxUserOutputStream {
        void reportError(NxErrorCode, const char*, const char*, int) override { ++errors; }
        NxAssertResponse reportAssertViolation(const char*, const char*, int) override { return NX_AR_CONTINUE; }
        void print(const char*) override {}
        int errors = 0;
    } output;
    NxSelectPhysicsKit(nullptr);
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, &output);
    ASSERT_NE(sdk, nullptr);
    NxScene* scene = sdk->createScene(NxSceneDesc());
    NxSphereShapeDesc sphere;
    sphere.radius = kInfinity;
    NxActorDesc actor;
    actor.shapes.push_back(&sphere);
    EXPECT_EQ(scene->createActor(actor), nullptr);
    // A count of exactly one also shows that creating the SDK and scene reported nothing. The
    // refused version below comes after this check, so its reports can't alter the result.
    EXPECT_EQ(output.errors, 1);
    EXPECT_EQ(NxCreatePhysicsSDK(0x02070000, nullptr, &output), nullptr);
    sdk->release();
}

}  // namespace
