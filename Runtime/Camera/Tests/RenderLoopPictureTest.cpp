#include "Runtime/Camera/RenderLoops/BuiltinDepthShaders.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Tests/PictureTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ScriptMapper.h"

#include <gtest/gtest.h>

#include <vector>

// Reaches the camera's depth-normals texture while the camera still holds it.
class CameraTestAccess {
public:
    static RenderTexture* DepthNormals(Camera& camera) { return camera.m_DepthNormalsTexture; }
};

namespace {

using PictureTest::Pixel;
using PictureTest::ReadPixel;

// Pixels of the depth-normals texture, read while the camera renders its image effects.
Pixel gDepthNormalsCentre, gDepthNormalsCorner;

class RenderLoopPictureTest : public PictureTestFixture {
protected:
    void SetUp() override {
        StartPictures();
        mapper = Keep(CreateObjectAtRuntime<ScriptMapper>());
        SetManagerInContext(kScriptMapper, mapper);
    }
    void TearDown() override {
        StopPictures();
        SetManagerInContext(kScriptMapper, nullptr);
        for (const char* name : {"Hidden/Camera-DepthTexture", "Hidden/Camera-DepthNormalTexture"}) {
            if (Shader* shader = mapper->LookupShader(name)) objects.push_back(shader);
        }
        RenderTexture::SetActive(nullptr);
        RenderTestFixture::TearDown();
    }
    // Half size 1, drawn with an opaque shader.
    MeshRenderer& Quad() {
        return PictureTestFixture::Quad(
            1.0f, "Shader \"Test/Opaque\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }");
    }

    ScriptMapper* mapper = nullptr;
};

TEST_F(RenderLoopPictureTest, RenderWithShaderDrawsTheVisibleMeshes) {
    if (!started) return;
    Camera& camera = BlackCamera();
    Quad();
    Shader* green = MakeMaterial("Shader \"Test/Green\" { SubShader { Pass { Color (0,1,0,1) } } }")->GetShader();
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, green, "");
    EXPECT_EQ((Pixel{0, 255, 0, 255}), ReadPixel(32, 32));
    EXPECT_EQ((Pixel{0, 0, 0, 255}), ReadPixel(2, 2));
    // A tag the object's shader lacks draws nothing.
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, green, "Queue");
    EXPECT_EQ((Pixel{0, 0, 0, 255}), ReadPixel(32, 32));
}

TEST_F(RenderLoopPictureTest, CameraDepthNormalsTextureHoldsTheQuad) {
    if (!started) return;
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (!RenderTexture::IsEnabled() || caps.shaderCaps < 20 || !caps.hasDepthTexture) GTEST_SKIP();
    AddBuiltinDepthShaders(*mapper);
    Camera& camera = BlackCamera();
    camera.SetDepthTextureMode(2);
    Quad();
    gDepthNormalsCentre.clear();
    GetCameraRenderSteps().imageEffects = [](Camera& rendered) {
        RenderTexture* texture = CameraTestAccess::DepthNormals(rendered);
        if (texture == nullptr) return;
        RenderTexture* active = RenderTexture::GetActive();
        RenderTexture::SetActive(texture);
        gDepthNormalsCentre = ReadPixel(texture->GetDataWidth() / 2, texture->GetDataHeight() / 2);
        gDepthNormalsCorner = ReadPixel(1, 1);
        RenderTexture::SetActive(active);
    };
    manager->RenderCameras();
    ASSERT_NE(nullptr, mapper->LookupShader("Hidden/Camera-DepthNormalTexture"));
    ASSERT_EQ(4u, gDepthNormalsCentre.size());
    // Cleared to (0.5, 0.5, 1, 1) around the quad.
    EXPECT_EQ((Pixel{128, 128, 255, 255}), gDepthNormalsCorner);
    // A normal facing the camera encodes as (0.5, 0.5); depth 5 of far 20 is 0.25 in the high byte.
    EXPECT_NEAR(128, gDepthNormalsCentre[0], 2);
    EXPECT_NEAR(128, gDepthNormalsCentre[1], 2);
    EXPECT_NEAR(64, gDepthNormalsCentre[2], 2);
}

}  // namespace
