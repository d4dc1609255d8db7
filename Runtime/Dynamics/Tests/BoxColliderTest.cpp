/*
 * Tests a box collider's size, centre, loading of old data and continuous collision skeleton.
 * Tests on the plain fixture read results back from the collider and its kit shape, while those on
 * the recording fixture count calls or inspect the meshes that reached the physics SDK.
 */
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

namespace {

class BoxColliderTest : public PhysicsSceneTest {};
class RecordingBoxColliderTest : public RecordingPhysicsSceneTest {};

// Expects half of size times scale, without the sign: 2 * 1 / 2 = 1, then 4 * -1 / 2 = -2 taken as
// 2, and 6 * 2 / 2 = 6.
TEST_F(BoxColliderTest, HalfExtentsTakeTheAbsoluteScaledSize) {
    GameObject& object = MakeObject("box");
    TransformOf(object).SetLocalScale(Vector3f(1, -1, 2));
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetSize(Vector3f(2, 4, 6));
    EXPECT_EQ(box.GetScaledHalfExtents(), Vector3f(1, 2, 6));
    EXPECT_EQ(box.GetShape()->isBox()->getDimensions(), NxVec3(1, 2, 6));
}

TEST_F(BoxColliderTest, VersionOneExtentsLoadAsTwiceTheSize) {
    GameObject& object = MakeObject("old");
    BoxCollider& box = Add<BoxCollider>(object);
    // The hand-built tree describes the version 1 layout, where m_Extents held half sizes; loading
    // has to double (1, 2, 3) to (2, 4, 6).
    TypeTree tree = MakeRoot("BoxCollider");
    tree.m_Version = 1;
    TypeTree& extents = AddNode(tree, "m_Extents", "Vector3f");
    for (const char* axis : {"x", "y", "z"}) AddNode(extents, axis, "float", 4);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .SetFloat("m_Extents.x", 1)
                                       .SetFloat("m_Extents.y", 2)
                                       .SetFloat("m_Extents.z", 3)
                                       .Write(tree);
    MemoryCacheReader input(bytes);
    SafeBinaryRead reader;
    reader.InitRead(input, 0, bytes.size(), tree);
    box.VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_EQ(box.GetSize(), Vector3f(2, 4, 6));
}

TEST_F(BoxColliderTest, ACentreMovesTheShapeOnItsBodyAndItsStaticActor) {
    GameObject& body = MakeObject("body", Vector3f(0, 1, 0));
    Add<Rigidbody>(body);
    BoxCollider& attached = Add<BoxCollider>(body);
    attached.SetCenter(Vector3f(0, 0, 2));
    // On a body the centre shows up in the shape's local pose. The wall has no body, so its bounds
    // are checked instead: 0 + 3 in y.
    EXPECT_NEAR(attached.GetShape()->getLocalPose().t.z, 2, 1e-5f);
    GameObject& wall = MakeObject("wall", Vector3f(5, 0, 0));
    BoxCollider& standing = Add<BoxCollider>(wall);
    standing.SetCenter(Vector3f(0, 3, 0));
    EXPECT_NEAR(standing.GetBounds().m_Center.y, 3, 1e-4f);
}

TEST_F(RecordingBoxColliderTest, TheSameSizeAgainStillPushesTheDimensionsAndRecomputesTheMass) {
    GameObject& object = MakeObject("box");
    Add<Rigidbody>(object);
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetSize(Vector3f(2, 2, 2));
    // Drops the calls made by the setup, so the counts below belong to the second SetSize alone.
    RecordedPhysics().Clear();
    box.SetSize(Vector3f(2, 2, 2));
    EXPECT_EQ(RecordedPhysics().Count("NxBoxShape::setDimensions"), 1u);
    EXPECT_EQ(RecordedPhysics().Count("NxActor::updateMassFromShapes"), 1u);
}

TEST_F(RecordingBoxColliderTest, TheContinuousCollisionSkeletonIsTheHalfSizedBoxAroundTheCentre) {
    GameObject& object = MakeObject("box");
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetCollisionDetectionMode(1);
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetSize(Vector3f(4, 8, 12));
    box.SetCenter(Vector3f(1, 0, 0));
    auto& sdk = *static_cast<RecordingPhysicsSDK*>(GetPhysicsSDK());
    // The setup may have made skeletons already, so only the growth during RebuildShape is
    // compared.
    size_t before = sdk.skeletonPoints.size();
    box.RebuildShape();
    ASSERT_EQ(sdk.skeletonPoints.size(), before + 1);
    const std::vector<NxReal>& points = sdk.skeletonPoints.back();
    // Eight vertices of three numbers. The size (4, 8, 12) is halved twice to (1, 2, 3) and the
    // centre adds 1 to x, so vertex 0 has x = 1 + 1 = 2 and vertex 7 has x = -1 + 1 = 0.
    ASSERT_EQ(points.size(), 24u);
    // Vertex 0 is (x, -y, -z) and vertex 7 (-x, y, z), half of the half size, plus the centre.
    EXPECT_EQ((std::vector<NxReal>(points.begin(), points.begin() + 3)), (std::vector<NxReal>{2, -2, -3}));
    EXPECT_EQ((std::vector<NxReal>(points.end() - 3, points.end())), (std::vector<NxReal>{0, 2, 3}));
    const std::vector<NxU32>& indices = sdk.skeletonIndices.back();
    // Two triangles on each of six faces, with three indices per triangle.
    ASSERT_EQ(indices.size(), 36u);
    EXPECT_EQ((std::vector<NxU32>(indices.begin(), indices.begin() + 6)), (std::vector<NxU32>{0, 1, 3, 0, 3, 2}));
    const NxSimpleTriangleMesh& mesh = sdk.skeletonMeshes.back();
    EXPECT_EQ(mesh.pointStrideBytes, 12u);
    EXPECT_EQ(mesh.triangleStrideBytes, 12u);
    EXPECT_EQ(mesh.flags, 0u);
}

}  // namespace
