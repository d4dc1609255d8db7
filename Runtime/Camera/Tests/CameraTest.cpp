/*
 * Checks the camera's own arithmetic and state: repaired clip planes, viewport and aspect,
 * conversion between world and screen points, clear flags, cached matrices, and loading of current
 * and older serialized layouts. Cameras come from the shared render fixture with a 1280x720
 * window, and the expected numbers follow from that size. The loading tests build a type tree that
 * describes the bytes, then let the tolerant reader match its fields by that tree.
 */
#include "Runtime/Camera/Camera.h"

#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class CameraTest : public RenderTestFixture {
protected:
    // Hides the fixture's function of the same name so that tests here needn't name their cameras.
    Camera& MakeCamera(float depth = 0.0f) { return RenderTestFixture::MakeCamera("Eye", depth); }
};

TEST_F(CameraTest, ConsistencyRepairsNearAndFarPlanes) {
    const struct {
        bool orthographic;
        float nearPlane, farPlane, expectedNear, expectedFar;
    } cases[] = {
        {false, 0.005f, 1000.0f, 0.01f, 1000.0f},
        {true, 0.005f, 1000.0f, 0.005f, 1000.0f},
        {false, 0.3f, 0.2f, 0.3f, 0.31f},
    };
    Camera& camera = MakeCamera();
    // One camera serves every row; each row sets the projection kind and both planes, so nothing
    // carries over.
    for (const auto& c : cases) {
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expectedNear, camera.GetNear());
        EXPECT_FLOAT_EQ(c.expectedFar, camera.GetFar());
    }
}

TEST_F(CameraTest, PixelRectIsTheViewportClippedToTheWindow) {
    Camera& camera = MakeCamera();
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(Rectf(640, 0, 640, 720), camera.GetPixelRect());
    EXPECT_FLOAT_EQ(640.0f / 720.0f, camera.GetAspect());
    camera.SetNormalizedViewportRect(Rectf(0.8f, 0.0f, 0.5f, 1.0f));
    // The rectangle starts at 0.8 x 1280 = 1024 and would be 640 wide; the window ends at 1280,
    // which leaves 256.
    EXPECT_FLOAT_EQ(256.0f, camera.GetPixelRect().width);
}

TEST_F(CameraTest, PointOnTheCameraPlaneProjectsToTheOrigin) {
    Camera& camera = MakeCamera();
    // Starts as true so that the check below proves the call wrote false.
    bool ok = true;
    // Depth 0 can't be divided by in a perspective projection, so the result is a zero point and a
    // failure flag.
    const Vector3f screen = camera.WorldToScreenPoint(Vector3f(3.0f, 1.0f, 0.0f), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(0.0f, screen.x);
    EXPECT_EQ(0.0f, screen.y);
    EXPECT_EQ(0.0f, screen.z);
}

TEST_F(CameraTest, ProjectAndUnprojectRoundTrip) {
    Camera& camera = MakeCamera();
    const Vector3f world(1.0f, -2.0f, 10.0f);
    const Vector3f screen = camera.WorldToScreenPoint(world);
    // The screen point's z is the distance in front of the camera, in world units;
    // ScreenToWorldPoint needs it to find the way back.
    EXPECT_NEAR(10.0f, screen.z, 1e-4f);
    const Vector3f back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(world.x, back.x, 1e-3f);
    EXPECT_NEAR(world.y, back.y, 1e-3f);
    EXPECT_NEAR(world.z, back.z, 1e-3f);
}

TEST_F(CameraTest, OrthographicRaysAreParallelAlongForward) {
    Camera& camera = MakeCamera();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    const Ray a = camera.ScreenPointToRay(Vector3f(10.0f, 10.0f, 0.0f));
    const Ray b = camera.ScreenPointToRay(Vector3f(1000.0f, 600.0f, 0.0f));
    EXPECT_NEAR(1.0f, a.direction.z, 1e-4f);
    EXPECT_NEAR(1.0f, b.direction.z, 1e-4f);
    // Parallel rays differ in where they start, not in where they point.
    EXPECT_GT(std::fabs(a.origin.x - b.origin.x), 1.0f);
}

TEST_F(CameraTest, OldClearFlagsAreUpgraded) {
    const struct {
        unsigned stored;
        int loaded;
    } cases[] = {{0x4100, 2}, {0x100, 3}, {0, 4}, {0x4000, 2}, {77, 1}, {3, 3}};
    Camera& camera = MakeCamera();
    for (const auto& c : cases) {
        camera.SetClearFlags(static_cast<int>(c.stored));
        // The upgrade happens on waking after a load, not in the setter.
        camera.WakeAfterLoad(0);
        EXPECT_EQ(c.loaded, camera.GetClearFlags()) << c.stored;
    }
}

TEST_F(CameraTest, LayerCullDistancesNeedExactly32) {
    Camera& camera = MakeCamera();
    // One element longer than allowed, so the call with 33 still points at real memory.
    float distances[33] = {};
    distances[4] = 50.0f;
    ReportRecorder reports;
    EXPECT_FALSE(camera.SetLayerCullDistances(distances, 31));
    EXPECT_FALSE(camera.SetLayerCullDistances(distances, 33));
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ(Camera::kLayerCullDistancesMessage, reports.messages()[0]);
    EXPECT_TRUE(camera.SetLayerCullDistances(distances, 32));
    EXPECT_EQ(50.0f, camera.GetLayerCullDistances()[4]);
}

TEST_F(CameraTest, CustomProjectionGivesDerivedNearAndFar) {
    Camera& camera = MakeCamera();
    Matrix4x4f custom;
    // Near 2 and far 50 exist only in the matrix, so the getters must recover them from it; after
    // the reset they follow the camera's own planes again.
    custom.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(custom);
    EXPECT_NEAR(2.0f, camera.GetProjectionNear(), 1e-4f);
    EXPECT_NEAR(50.0f, camera.GetProjectionFar(), 1e-3f);
    camera.ResetProjectionMatrix();
    EXPECT_FLOAT_EQ(camera.GetNear(), camera.GetProjectionNear());
}

TEST_F(CameraTest, ClearFlagsMapOntoTheDeviceMask) {
    EXPECT_EQ(7, Camera::ClearFlagsToDeviceMask(1, false));
    // The second argument changes the result for flag 1, from 7 to 6, but not for flag 2.
    EXPECT_EQ(6, Camera::ClearFlagsToDeviceMask(1, true));
    EXPECT_EQ(7, Camera::ClearFlagsToDeviceMask(2, true));
    EXPECT_EQ(6, Camera::ClearFlagsToDeviceMask(3, false));
    EXPECT_EQ(0, Camera::ClearFlagsToDeviceMask(4, false));
}

TEST_F(CameraTest, FrameWithoutTimeGivesZeroVelocity) {
    Camera& camera = MakeCamera();
    TransformOf(camera).SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    // The camera has moved 4 units in 0 seconds; a plain division would give infinity, or NaN on
    // an axis that didn't move.
    camera.UpdateVelocity(0.0f);
    EXPECT_EQ(0.0f, camera.GetVelocity().x);
    EXPECT_FALSE(std::isnan(camera.GetVelocity().x));
}

TEST_F(CameraTest, TransformMoveMarksTheViewDirty) {
    Camera& camera = MakeCamera();
    // This first read makes the camera compute its matrix, so a stale copy would show after the
    // move.
    EXPECT_FLOAT_EQ(0.0f, camera.GetWorldToCameraMatrix().GetPosition().x);
    TransformOf(camera).SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(-2.0f, camera.GetWorldToCameraMatrix().GetPosition().x);
    // View space looks down negative z, hence -1 on the z diagonal of an unrotated camera.
    EXPECT_FLOAT_EQ(-1.0f, camera.GetWorldToCameraMatrix().Get(2, 2));
}

// Rebuilds an older layout from the generated tree, since the order of nodes is the order of the
// bytes. Each stored value is read back through a getter under its present name, which shows that
// the nested viewport record reaches the right fields.
TEST_F(CameraTest, FirstLayoutReadsTheViewportRecordAndTheOldOrthographicName) {
    Camera& camera = MakeCamera();
    TypeTree tree;
    BuildTypeTree(camera, tree, 0);
    // Behaviour fields and m_ClearFlags as generated, then the first layout's order.
    TypeTree::TypeTreeList generated;
    // Empties the tree but keeps the nodes, to be moved back one at a time; those not taken are
    // left out of the old layout.
    generated.swap(tree.m_Children);
    auto take = [&](const char* name) {
        for (auto it = generated.begin(); it != generated.end(); ++it) {
            if (it->m_Name == name) {
                // Moves the node itself to the end of the tree without copying; a name that isn't
                // found changes nothing.
                tree.m_Children.splice(tree.m_Children.end(), generated, it);
                return;
            }
        }
    };
    for (const char* name : {"m_GameObject", "m_Enabled", "m_ClearFlags", "m_NormalizedViewPortRect",
                             "m_BackGroundColor"}) {
        take(name);
    }
    TypeTree& viewport = AddNode(tree, "m_Viewport", "Viewport");
    for (const char* name : {"orthgraphic size", "nearClip", "farClip", "fov", "aspect"}) {
        AddNode(viewport, name, "float", 4);
    }
    AddNode(viewport, "is ortho graphic", "bool", 1, kAlignAfter);
    take("m_Depth");
    take("m_CullingMask");
    // Marks the tree as the first layout; the current one has version 2, as the round-trip test
    // below checks.
    tree.m_Version = 1;
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .Set("m_Enabled", 1)
                                       .Set("m_ClearFlags", 2)
                                       .SetFloat("m_NormalizedViewPortRect.width", 1)
                                       .SetFloat("m_NormalizedViewPortRect.height", 1)
                                       .SetFloat("m_Viewport.orthgraphic size", 7)
                                       .SetFloat("m_Viewport.nearClip", 0.5)
                                       .SetFloat("m_Viewport.farClip", 300)
                                       .SetFloat("m_Viewport.fov", 40)
                                       .SetFloat("m_Viewport.aspect", 3)
                                       .Set("m_Viewport.is ortho graphic", 1)
                                       .SetFloat("m_Depth", 4)
                                       .Set("m_CullingMask.m_Bits", 5)
                                       .Write(tree);
    MemoryCacheReader source(bytes);
    SafeBinaryRead reader;
    reader.InitRead(source, 0, bytes.size(), tree);
    camera.VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_FLOAT_EQ(7.0f, camera.GetOrthographicSize());
    EXPECT_FLOAT_EQ(0.5f, camera.GetNear());
    EXPECT_FLOAT_EQ(300.0f, camera.GetFar());
    EXPECT_FLOAT_EQ(40.0f, camera.GetFov());
    EXPECT_TRUE(camera.GetOrthographic());
    EXPECT_FLOAT_EQ(4.0f, camera.GetDepth());
    EXPECT_EQ(5u, camera.GetCullingMask());
}

TEST_F(CameraTest, CurrentLayoutRoundTripsThroughTheTolerantReader) {
    Camera& source = MakeCamera();
    source.SetFov(35.0f);
    source.SetOrthographic(true);
    source.SetCullingMask(0x30);
    source.SetRenderingPath(0);
    TypeTree tree;
    BuildTypeTree(source, tree, 0);
    dynamic_array<uint8_t> bytes = WriteToBytes(source);
    // A second camera with its start values, so the results can come only from the bytes read.
    Camera& target = MakeCamera();
    MemoryCacheReader input(bytes);
    SafeBinaryRead reader;
    reader.InitRead(input, 0, bytes.size(), tree);
    target.VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_FLOAT_EQ(35.0f, target.GetFov());
    EXPECT_TRUE(target.GetOrthographic());
    EXPECT_EQ(0x30u, target.GetCullingMask());
    EXPECT_EQ(0, target.GetRenderingPath());
    EXPECT_EQ(2, tree.m_Version);
}

TEST_F(CameraTest, CubeFaceViewMatricesLookAlongTheirAxes) {
    // Face order: +x, -x, +y, -y, +z, -z.
    const Vector3f looks[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face) {
        const Matrix4x4f view = Camera::CubeFaceViewMatrix(face, Vector3f(1.0f, 2.0f, 3.0f));
        // The camera looks down negative z of its view space.
        const Vector3f ahead = view.MultiplyPoint3(Vector3f(1.0f, 2.0f, 3.0f) + looks[face]);
        EXPECT_NEAR(-1.0f, ahead.z, 1e-5f) << face;
        EXPECT_NEAR(0.0f, ahead.x, 1e-5f) << face;
        EXPECT_NEAR(0.0f, ahead.y, 1e-5f) << face;
    }
    // The look direction alone leaves the roll open, so the +y face is checked by entries: world z
    // becomes view y, and world y becomes negative view z.
    const Matrix4x4f view = Camera::CubeFaceViewMatrix(2, Vector3f(0, 0, 0));
    EXPECT_EQ(1.0f, view.Get(0, 0));
    EXPECT_EQ(1.0f, view.Get(1, 2));
    EXPECT_EQ(-1.0f, view.Get(2, 1));
}

}  // namespace
