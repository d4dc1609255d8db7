#include "Runtime/Terrain/DetailRenderer.h"

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Terrain/Tests/BillboardGrassTestShader.h"
#include "Runtime/Terrain/Tests/DetailRenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TerrainRenderTest;

// Details drawn by the camera on the headless GLES 2.0 context, read back.
class DetailPictureTest : public DetailRenderFixture {
protected:
    DetailPictureTest() { realDevice = true; }
    std::string DetailShaderText(int mode) override {
        return mode == 0 ? std::string(kBillboardGrass) : DetailRenderFixture::DetailShaderText(mode);
    }
    void TearDown() override {
        Visible().clear();
        GetRenderLoopHooks() = RenderLoopHooks();
        DetailRenderFixture::TearDown();
    }
    static dynamic_array<VisibleRenderer>& Visible() {
        static dynamic_array<VisibleRenderer> visible;
        return visible;
    }
    // The terrain and its details as the camera sees them: one RGBA byte quadruple a pixel.
    std::vector<uint8_t> Picture(float viewDistance) {
        GetCameraRenderSteps() = CameraRenderSteps();
        GetRenderLoopHooks().visibleRenderers = [](Camera&) -> const dynamic_array<VisibleRenderer>* {
            return &Visible();
        };
        camera->SetClearFlags(Camera::kSolidColor);
        camera->SetBackgroundColor(ColorRGBAFloat(1, 0, 0, 1));
        DetailFrame(viewDistance);
        Visible().clear();
        IntermediateRenderers& submitted = camera->GetIntermediateRenderers();
        for (size_t i = 0; i < submitted.size(); ++i) {
            VisibleRenderer visible;
            visible.renderer = submitted[i];
            visible.transformInfo = submitted[i]->GetCullData();
            visible.lodFade = 0.999f;
            Visible().push_back(visible);
        }
        camera->RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
        std::vector<uint8_t> pixels(64 * 64 * 4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(0, 0, 64, 64, pixels.data());
        return pixels;
    }
    // Pixels of the columns x0..x1 (rows 0..47, below the horizon) of one colour.
    static int Count(const std::vector<uint8_t>& pixels, int x0, int x1, uint8_t r, uint8_t g, uint8_t b) {
        int count = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* p = &pixels[static_cast<size_t>(y * 64 + x) * 4];
                count += p[0] == r && p[1] == g && p[2] == b ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(DetailPictureTest, GrassStandsOnTheLeftHalfAndLitMeshesOnTheRight) {
    // Grass (mode 0) on the patches west of x = 64, lit quads (mode 1) east of it.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) FillPatch(Details(), x, y, x < 4 ? 0 : 1, 3);
    }
    MakeDetails();
    // From 20 m above the ground (20 m high) at the south edge, looking north and 30 degrees down.
    Transform& eye = TransformOf(*camera);
    eye.SetPosition(Vector3f(64, 40, 0));
    eye.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5235988f));
    const std::vector<uint8_t> pixels = Picture(100);
    EXPECT_GT(Count(pixels, 2, 26, 0, 255, 0), 100) << "grass on the left";
    EXPECT_EQ(0, Count(pixels, 2, 26, 0, 0, 255)) << "no lit mesh on the left";
    EXPECT_GT(Count(pixels, 37, 61, 0, 0, 255), 100) << "lit meshes on the right";
    EXPECT_EQ(0, Count(pixels, 37, 61, 0, 255, 0)) << "no grass on the right";
}

TEST_F(DetailPictureTest, DetailsBeyondTheViewDistanceAreNotDrawn) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) FillPatch(Details(), x, y, 0, 3);
    }
    MakeDetails();
    Transform& eye = TransformOf(*camera);
    eye.SetPosition(Vector3f(64, 40, 0));
    eye.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5235988f));
    EXPECT_GT(Count(Picture(100), 0, 63, 0, 255, 0), 200);
    // A view distance of 5 m reaches no patch that the camera, 20 m up, sees.
    EXPECT_EQ(0, Count(Picture(5), 0, 63, 0, 255, 0));
}

}  // namespace
