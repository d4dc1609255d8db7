#include "Runtime/Camera/RenderLoops/BuiltinDepthShaders.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Tests/PictureTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ScriptMapper.h"

#include <gtest/gtest.h>

#include <string>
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

bool DepthTexturesUsable() {
    const DeviceCapabilities& caps = GetDeviceCaps();
    return RenderTexture::IsEnabled() && caps.shaderCaps >= 20 && caps.hasDepthTexture;
}

class RenderLoopPictureTest : public PictureTestFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartPictures());
        mapper = Keep(CreateObjectAtRuntime<ScriptMapper>());
        SetManagerInContext(kScriptMapper, mapper);
    }
    void TearDown() override {
        StopPictures();
        SetManagerInContext(kScriptMapper, nullptr);
        for (const char* name : {"Hidden/Camera-DepthTexture", "Hidden/Camera-DepthNormalTexture"}) {
            if (mapper == nullptr) break;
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

// A replacement shader loaded on the loading thread and not parsed since is parsed for the render.
TEST_F(RenderLoopPictureTest, AReplacementShaderStoredUnparsedIsParsedForTheRender) {
    Camera& camera = BlackCamera();
    Quad();
    Shader* green = Keep(CreateObjectAtRuntime<Shader>());
    green->SetScriptText("Shader \"Test/Green\" { SubShader { Pass { Color (0,1,0,1) } } }", true);
    green->WakeAfterLoadThreaded();
    ASSERT_TRUE(green->NeedsParsing());
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, green, "");
    EXPECT_FALSE(green->NeedsParsing());
    EXPECT_EQ((Pixel{0, 255, 0, 255}), ReadPixel(32, 32));
}

// An object whose own shader was loaded before the device: its tag is read from the shader
// parsed for the render, so the replacement's matching sub-shader draws it.
TEST_F(RenderLoopPictureTest, AnObjectsOwnShaderStoredUnparsedIsParsedForItsTag) {
    Camera& camera = BlackCamera();
    Shader* own = Quad().GetMaterial(0)->GetShader();
    SetGfxDevice(nullptr);
    {
        TestSupport::CapturedOutput loadReport;
        own->SetScript("Shader \"Test/Opaque\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }");
    }
    SetGfxDevice(gles.device.get());
    ASSERT_TRUE(own->NeedsParsing());
    Shader* green = MakeMaterial("Shader \"Test/Green\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } "
                                 "Pass { Color (0,1,0,1) } } }")
                        ->GetShader();
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, green, "RenderType");
    EXPECT_FALSE(own->NeedsParsing());
    EXPECT_EQ((Pixel{0, 255, 0, 255}), ReadPixel(32, 32));
}

// A shader that writes the translation column of _CameraToWorld, or of _WorldToCamera moved
// into 0..1, as its colour.
std::string MatrixColumnShader(const char* colour) {
    return std::string("Shader \"Test/Camera Matrix\" { SubShader { Pass {\n"
                       "Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES\n"
                       "#ifdef VERTEX\n"
                       "attribute vec4 _glesVertex; uniform mat4 glstate_matrix_mvp;\n"
                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "uniform highp mat4 _WorldToCamera; uniform highp mat4 _CameraToWorld;\n"
                       "void main() { gl_FragColor = vec4(") +
           colour +
           ", 1.0); }\n"
           "#endif\" } }\n"
           "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } }";
}

// The camera's matrices reach a shader as the test computes them from its transform: the
// camera stands at (0.25, 0.5, 0.75), so its camera-to-world translation is that point and its
// world-to-camera translation the point's negative (0.5 + half of it: 0.375, 0.25, 0.125).
TEST_F(RenderLoopPictureTest, AShaderSeesTheCamerasWorldToCameraAndCameraToWorld) {
    Camera& camera = BlackCamera();
    Transform& transform = *static_cast<Transform*>(camera.GetGameObjectPtr()->FindComponentDerivedFrom(4));
    transform.SetLocalPosition(Vector3f(0.25f, 0.5f, 0.75f));
    Quad();
    const Matrix4x4f& cameraToWorld = transform.GetLocalToWorldMatrix();
    const Matrix4x4f& worldToCamera = transform.GetWorldToLocalMatrix();
    const struct {
        const char* colour;
        float expected[3];
    } cases[] = {
        {"_CameraToWorld[3].xyz", {cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3)}},
        {"0.5 + 0.5 * _WorldToCamera[3].xyz",
         {0.5f + 0.5f * worldToCamera.Get(0, 3), 0.5f + 0.5f * worldToCamera.Get(1, 3),
          0.5f + 0.5f * worldToCamera.Get(2, 3)}},
    };
    for (const auto& c : cases) {
        Shader* shader = MakeMaterial(MatrixColumnShader(c.colour).c_str())->GetShader();
        camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, shader, "");
        const Pixel pixel = ReadPixel(32, 32);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(c.expected[channel] * 255.0f, pixel[channel], 2.0f) << c.colour << " channel " << channel;
        }
    }
}

// The depth-normals texture of a frame with the quad in it, read while the camera still holds it.
void RenderDepthNormals(RenderManager& manager, Camera& camera) {
    camera.SetDepthTextureMode(2);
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
    manager.RenderCameras();
}

void ExpectDepthNormalsOfTheQuad() {
    ASSERT_EQ(4u, gDepthNormalsCentre.size()) << "no depth-normals texture was rendered";
    // Cleared to (0.5, 0.5, 1, 1) around the quad.
    EXPECT_EQ((Pixel{128, 128, 255, 255}), gDepthNormalsCorner);
    // A normal facing the camera encodes as (0.5, 0.5); depth 5 of far 20 is 0.25 in the high byte.
    EXPECT_NEAR(128, gDepthNormalsCentre[0], 2);
    EXPECT_NEAR(128, gDepthNormalsCentre[1], 2);
    EXPECT_NEAR(64, gDepthNormalsCentre[2], 2);
}

TEST_F(RenderLoopPictureTest, CameraDepthNormalsTextureHoldsTheQuad) {
    ASSERT_TRUE(DepthTexturesUsable()) << "the headless context renders no depth textures";
    AddBuiltinDepthShaders(*mapper);
    Camera& camera = BlackCamera();
    Quad();
    RenderDepthNormals(*manager, camera);
    ASSERT_NE(nullptr, mapper->LookupShader("Hidden/Camera-DepthNormalTexture"));
    ExpectDepthNormalsOfTheQuad();
}

// The built-in resources' depth-normals shader, loaded on the loading thread and not parsed
// since, is parsed on the camera's first use of it.
TEST_F(RenderLoopPictureTest, ADepthShaderStoredUnparsedIsParsedOnFirstUse) {
    ASSERT_TRUE(DepthTexturesUsable()) << "the headless context renders no depth textures";
    Shader* stored = CreateObjectAtRuntime<Shader>();
    stored->SetHideFlags(13);
    stored->SetScriptText(GetCameraDepthNormalShaderText(), true);
    stored->WakeAfterLoadThreaded();
    mapper->AddShader(stored, "Hidden/Camera-DepthNormalTexture");
    ASSERT_TRUE(stored->NeedsParsing());
    Camera& camera = BlackCamera();
    Quad();
    RenderDepthNormals(*manager, camera);
    EXPECT_FALSE(stored->NeedsParsing());
    ASSERT_EQ(stored, mapper->LookupShader("Hidden/Camera-DepthNormalTexture"));
    ExpectDepthNormalsOfTheQuad();
}

}  // namespace
