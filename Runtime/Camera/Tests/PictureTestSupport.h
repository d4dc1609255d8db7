#pragma once

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include <vector>

namespace PictureTest {

typedef std::vector<uint8_t> Pixel;

inline Pixel ReadPixel(int x, int y) {
    Pixel rgba(4);
    CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
    return rgba;
}

// What the render loop draws in place of the camera's culling output.
inline dynamic_array<VisibleRenderer>& Visible() {
    static dynamic_array<VisibleRenderer> visible;
    return visible;
}

}  // namespace PictureTest

// Render-loop pictures on the 64 x 64 headless context: the camera's own frame steps, a loop
// that draws the test's visible list, and quads facing the camera.
class PictureTestFixture : public RenderTestFixture {
protected:
    void StartPictures() {
        ASSERT_NO_FATAL_FAILURE(StartRendering(true, 64, 64));
        GetCameraRenderSteps() = CameraRenderSteps();
        RestoreRenderLoopHooks();
        GetRenderLoopHooks().visibleRenderers = [](Camera&) -> const dynamic_array<VisibleRenderer>* {
            return &PictureTest::Visible();
        };
    }
    void StopPictures() {
        PictureTest::Visible().clear();
        RestoreRenderLoopHooks();
    }
    // Clears to black and sees from 1 to 20.
    Camera& BlackCamera() {
        Camera& camera = MakeCamera("Eye");
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAFloat(0, 0, 0, 1));
        camera.SetNear(1.0f);
        camera.SetFar(20.0f);
        return camera;
    }
    // A quad of the half size facing the camera at distance 5, with the second uv set spanning
    // it; it joins the visible list.
    MeshRenderer& Quad(float halfSize, const char* shaderText) {
        Mesh* mesh = Keep(CreateObjectAtRuntime<Mesh>(4));
        const float h = halfSize;
        const Vector3f positions[] = {{-h, -h, 5}, {h, -h, 5}, {h, h, 5}, {-h, h, 5}};
        const Vector3f normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const Vector2f uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetUv(1, uvs, 4);
        mesh->SetSubMeshIndices(indices, 6, 0, kIndices16Bit);
        GameObject* gameObject = CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(33))->SetSharedMesh(mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(23));
        renderer.SetMaterial(MakeMaterial(shaderText), 0);
        VisibleRenderer visible;
        visible.renderer = &renderer;
        visible.transformInfo = renderer.GetCullData();
        visible.lodFade = 0.999f;
        PictureTest::Visible().push_back(visible);
        return renderer;
    }
};
