#include "Runtime/Camera/RenderLoops/BuiltinDepthShaders.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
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

typedef std::vector<uint8_t> Pixel;

dynamic_array<VisibleRenderer>& Visible() {
    static dynamic_array<VisibleRenderer> visible;
    return visible;
}

Pixel ReadPixel(int x, int y) {
    Pixel rgba(4);
    CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
    return rgba;
}

// Pixels of the depth-normals texture, read while the camera renders its image effects.
Pixel gDepthNormalsCentre, gDepthNormalsCorner;

class RenderLoopPictureTest : public RenderTestFixture {
protected:
    void SetUp() override {
        StartRendering(true, 64, 64);
        GetCameraRenderSteps() = CameraRenderSteps();
        GetRenderLoopHooks().visibleRenderers = [](Camera&) -> const dynamic_array<VisibleRenderer>* { return &Visible(); };
        mapper = Keep(CreateObjectAtRuntime<ScriptMapper>());
        SetManagerInContext(kScriptMapper, mapper);
    }
    void TearDown() override {
        Visible().clear();
        RestoreRenderLoopHooks();
        SetManagerInContext(kScriptMapper, nullptr);
        for (const char* name : {"Hidden/Camera-DepthTexture", "Hidden/Camera-DepthNormalTexture"}) {
            if (Shader* shader = mapper->LookupShader(name)) objects.push_back(shader);
        }
        RenderTexture::SetActive(nullptr);
        RenderTestFixture::TearDown();
    }
    Camera& BlackCamera() {
        Camera& camera = MakeCamera("Eye");
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAFloat(0, 0, 0, 1));
        camera.SetNear(1.0f);
        camera.SetFar(20.0f);
        return camera;
    }
    // A quad of half size 1 facing the camera at distance 5, drawn with an opaque shader.
    MeshRenderer& Quad() {
        Mesh* mesh = Keep(CreateObjectAtRuntime<Mesh>(4));
        const Vector3f positions[] = {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}};
        const Vector3f normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetSubMeshIndices(indices, 6, 0, kIndices16Bit);
        GameObject* gameObject = CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(33))->SetSharedMesh(mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(23));
        Material* material =
            MakeMaterial("Shader \"Test/Opaque\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }");
        renderer.SetMaterial(material, 0);
        VisibleRenderer visible;
        visible.renderer = &renderer;
        visible.transformInfo = renderer.GetCullData();
        visible.lodFade = 0.999f;
        Visible().push_back(visible);
        return renderer;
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
