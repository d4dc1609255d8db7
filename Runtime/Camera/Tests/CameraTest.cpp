#include "Runtime/Camera/Camera.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 1280, 720));
        SetGfxDevice(&device);
    }
    void TearDown() override {
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        SetGfxDevice(nullptr);
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(manager->GetInstanceID());
    }
    Camera& MakeCamera(float depth = 0.0f) {
        GameObject* gameObject = CreateGameObject("Eye", "Transform", "Camera", nullptr);
        gameObjects.push_back(gameObject);
        Camera& camera = *static_cast<Camera*>(gameObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        camera.SetDepth(depth);
        return camera;
    }

    RenderManager* manager = nullptr;
    RecordingGfxDevice device;
    std::vector<GameObject*> gameObjects;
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
    EXPECT_FLOAT_EQ(256.0f, camera.GetPixelRect().width);
}

TEST_F(CameraTest, PointOnTheCameraPlaneProjectsToTheOrigin) {
    Camera& camera = MakeCamera();
    bool ok = true;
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
        camera.WakeAfterLoad(0);
        EXPECT_EQ(c.loaded, camera.GetClearFlags()) << c.stored;
    }
}

TEST_F(CameraTest, LayerCullDistancesNeedExactly32) {
    Camera& camera = MakeCamera();
    float distances[33] = {};
    distances[4] = 50.0f;
    ReportRecorder reports;
    EXPECT_FALSE(camera.SetLayerCullDistances(distances, 31));
    EXPECT_FALSE(camera.SetLayerCullDistances(distances, 33));
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ(Camera::kLayerCullDistancesMessage, reports.messages()[0]);
    EXPECT_TRUE(camera.SetLayerCullDistances(distances, 32));
    EXPECT_EQ(50.0f, camera.GetLayerCullDistances()[4]);
}

TEST_F(CameraTest, CustomProjectionGivesDerivedNearAndFar) {
    Camera& camera = MakeCamera();
    Matrix4x4f custom;
    custom.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(custom);
    EXPECT_NEAR(2.0f, camera.GetProjectionNear(), 1e-4f);
    EXPECT_NEAR(50.0f, camera.GetProjectionFar(), 1e-3f);
    camera.ResetProjectionMatrix();
    EXPECT_FLOAT_EQ(camera.GetNear(), camera.GetProjectionNear());
}

TEST_F(CameraTest, ClearFlagsMapOntoTheDeviceMask) {
    EXPECT_EQ(7, Camera::ClearFlagsToDeviceMask(1, false));
    EXPECT_EQ(6, Camera::ClearFlagsToDeviceMask(1, true));
    EXPECT_EQ(7, Camera::ClearFlagsToDeviceMask(2, true));
    EXPECT_EQ(6, Camera::ClearFlagsToDeviceMask(3, false));
    EXPECT_EQ(0, Camera::ClearFlagsToDeviceMask(4, false));
}

TEST_F(CameraTest, FrameWithoutTimeGivesZeroVelocity) {
    Camera& camera = MakeCamera();
    static_cast<Transform*>(camera.GetGameObjectPtr()->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
        ->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    camera.UpdateVelocity(0.0f);
    EXPECT_EQ(0.0f, camera.GetVelocity().x);
    EXPECT_FALSE(std::isnan(camera.GetVelocity().x));
}

TEST_F(CameraTest, RenderManagerOrdersCamerasByDepth) {
    Camera& a = MakeCamera(0.0f);
    Camera& b = MakeCamera(-1.0f);
    Camera& c = MakeCamera(0.0f);
    Camera& d = MakeCamera(2.0f);
    std::vector<Camera*> expected{&b, &a, &c, &d};
    EXPECT_EQ(expected, manager->GetAllCameras());
    a.SetDepth(5.0f);
    expected = {&b, &c, &d, &a};
    EXPECT_EQ(expected, manager->GetAllCameras());
}

TEST_F(CameraTest, RemovingTheCurrentCameraMakesTheFirstOnScreenCurrent) {
    Camera& a = MakeCamera(0.0f);
    Camera& b = MakeCamera(1.0f);
    manager->SetCurrentCamera(&b);
    manager->RemoveCamera(&b);
    EXPECT_EQ(&a, manager->GetCurrentCamera());
}

TEST_F(CameraTest, SolidColourCameraClearsEverythingOnce) {
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    device.calls.clear();
    manager->RenderCameras();
    EXPECT_EQ(1u, device.CallsOf("Clear").size());
    ASSERT_FALSE(device.CallsOf("Clear").empty());
    EXPECT_EQ(0u, device.CallsOf("Clear")[0].find("Clear 7 "));
}

}  // namespace
