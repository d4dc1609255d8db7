/*
 * Cloths are built from small grid meshes and checked through the live NxCloth behind them. Some
 * setters change that cloth in place, while others build a new one, so a kit pointer taken earlier
 * must not be used after such a change. The longer cases attach an edge to a box and simulate
 * until the cloth hangs or tears.
 */
#include "Runtime/Dynamics/Tests/ClothTestScene.h"

namespace {

class InteractiveClothTest : public ClothSceneTest {};

// The component counts from zero and the kit from one, so 0.5 arrives as 1.5. Zero means
// untearable, which also concerns the cooked cloth mesh and cannot be switched on the live cloth
// alone.
TEST_F(InteractiveClothTest, TearFactorsReachTheKitPlusOneAndZeroRebuildsUntearable) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(4)), Vector3f(0, 0, 0), 0.5f);
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getTearFactor(), 1.5f);
    EXPECT_TRUE(kit->getFlags() & NX_CLF_TEARABLE);
    EXPECT_TRUE(kit->getClothMesh()->getFlags() & NX_CLOTH_MESH_TEARABLE);
    // The default attachment tear factor of 0.5 was handed as 1.5.
    EXPECT_EQ(kit->getAttachmentTearFactor(), 1.5f);

    cloth.SetTearFactor(0);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The cloth is fetched again because the rebuild has released the one held in kit.
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & NX_CLF_TEARABLE);
    EXPECT_FALSE(cloth.GetKitCloth()->getClothMesh()->getFlags() & NX_CLOTH_MESH_TEARABLE);
}

// Setting zero changes the stored value but leaves the live cloth at 1 + 1 = 2. Only the next
// creation hands over 0 + 1 = 1.
TEST_F(InteractiveClothTest, AnAttachmentTearFactorOfZeroNeverReachesALiveClothAndCreationHandsOne) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    cloth.SetAttachmentTearFactor(1);
    EXPECT_EQ(cloth.GetKitCloth()->getAttachmentTearFactor(), 2.0f);
    cloth.SetAttachmentTearFactor(0);
    EXPECT_EQ(cloth.GetAttachmentTearFactor(), 0.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getAttachmentTearFactor(), 2.0f);
    cloth.Create();
    EXPECT_EQ(cloth.GetKitCloth()->getAttachmentTearFactor(), 1.0f);
}

TEST_F(InteractiveClothTest, OnlyANewDensityRebuildsTheKitCloth) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    NxCloth* kit = cloth.GetKitCloth();
    // The density is already 1, so the same kit cloth must survive.
    cloth.SetDensity(1);
    EXPECT_EQ(cloth.GetKitCloth(), kit);
    cloth.SetDensity(2);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The density is checked instead of the pointer, since a new cloth may be placed at the
    // address of the old one.
    EXPECT_EQ(cloth.GetKitCloth()->getDensity(), 2.0f);
    cloth.SetDensity(-1);
    EXPECT_TRUE(Reported("value must be greater than 0"));
    // A negative density is reported and then stored as 0, not ignored, so the 2 set before is
    // gone.
    EXPECT_EQ(cloth.GetKitCloth()->getDensity(), 0.0f);
}

TEST_F(InteractiveClothTest, APausedClothIsStaticAndDoesNotCollide) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    const NxU32 paused = NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION;
    cloth.SetEnabled(false);
    // Comparing with the whole mask requires both flags; a plain truth test would pass with one.
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & paused, paused);
    cloth.SetEnabled(true);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & paused, 0u);
}

TEST_F(InteractiveClothTest, AGridAttachedToABoxHangsUnderGravity) {
    GameObject& post = MakeObject("post", Vector3f(0, 0, 0.35f));
    BoxCollider& box = Add<BoxCollider>(post);
    // Thin in x and long in z, so the box covers the whole edge of the grid at x 0: eight
    // vertices, one from each row.
    box.SetSize(Vector3f(0.1f, 0.1f, 2));
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(8)));
    cloth.SetDamping(0.5f);
    cloth.SetThickness(0.02f);
    cloth.AttachToCollider(&box, false, false);
    ASSERT_EQ(cloth.GetKitCloth()->getNbAttachedParticles(), 8u);
    ClothSteps(100);
    // Rows hold eight vertices, so 8 starts the second row on the attached edge and 15 ends it on
    // the free edge.
    const Vector3f held = cloth.GetSimulationVertices()[8];
    const Vector3f free = cloth.GetSimulationVertices()[15];
    EXPECT_NEAR(held.x, 0, 1e-3f);
    EXPECT_NEAR(held.y, 0, 1e-3f);
    EXPECT_LT(free.y, -0.5f);
    EXPECT_EQ(cloth.GetKitCloth()->getNbAttachedParticles(), 8u);
}

// A disabled collider has no shape to attach to, so the call must pass without attaching
// particles.
TEST_F(InteractiveClothTest, AttachToADisabledColliderAttachesNothing) {
    GameObject& post = MakeObject("post", Vector3f(0, 0, 0));
    BoxCollider& box = Add<BoxCollider>(post);
    box.SetEnabled(false);
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    cloth.AttachToCollider(&box, false, false);
    EXPECT_EQ(cloth.GetKitCloth()->getNbAttachedParticles(), 0u);
}

TEST_F(InteractiveClothTest, APulledTearableClothTearsAndItsRenderBuffersGrow) {
    GameObject& post = MakeObject("post", Vector3f(0, 0, 0.35f));
    BoxCollider& box = Add<BoxCollider>(post);
    box.SetSize(Vector3f(0.1f, 0.1f, 2));
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(8)), Vector3f(0, 0, 0), 0.3f);
    cloth.SetUseGravity(false);
    cloth.SetThickness(0.02f);
    cloth.SetPressure(1);
    EXPECT_TRUE(cloth.GetKitCloth()->getFlags() & NX_CLF_PRESSURE);
    cloth.AttachToCollider(&box, false, false);
    // Pulls the middle of the free edge away from the box until the first tear, with 30 steps as a
    // bound so that a cloth that never tears fails the test instead of hanging it.
    for (int i = 0; i < 30 && !cloth.GetIsTeared(); ++i) {
        cloth.AddForceAtPosition(Vector3f(400, 0, 0), Vector3f(0.7f, 0, 0.35f), 0.3f, NX_VELOCITY_CHANGE);
        ClothSteps(1);
    }
    // Brings the render vertices up to date with the tear before they are counted.
    cloth.UpdateRenderBuffers();
    ASSERT_TRUE(cloth.GetIsTeared());
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & NX_CLF_PRESSURE);
    const unsigned count = cloth.GetRenderVertexCount();
    // The grid has 8 * 8 = 64 vertices; tearing splits vertices and appends the copies from index
    // 64 on.
    EXPECT_GT(count, 64u);
    EXPECT_EQ(count, cloth.GetProcessedVertexCount());
    // A torn vertex shows the texture coordinates of the vertex it was split from.
    for (unsigned i = 64; i < count; ++i) {
        const Vector2f uv = cloth.GetUV0()[i];
        bool fromAParent = false;
        for (unsigned j = 0; j < 64; ++j) fromAParent = fromAParent || cloth.GetUV0()[j] == uv;
        EXPECT_TRUE(fromAParent) << i;
    }
    // A torn cloth never inflates again.
    cloth.SetPressure(2);
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & NX_CLF_PRESSURE);
}

// Without an active object the mesh is only remembered. The kit cloth is built from it on
// activation.
TEST_F(InteractiveClothTest, SetMeshOnAnInactiveClothOnlyStoresTheMesh) {
    Mesh& mesh = MakeMesh(ClothMeshSpec::Grid(3));
    GameObject& object = MakeObject("inactive", Vector3f(0, 0, 0), nullptr, false);
    InteractiveCloth& cloth = Add<InteractiveCloth>(object);
    cloth.SetMesh(&mesh);
    EXPECT_EQ(cloth.GetMesh(), PPtr<Mesh>(&mesh));
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    object.Activate();
    EXPECT_NE(cloth.GetKitCloth(), nullptr);
}

}  // namespace
