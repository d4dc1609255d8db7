/*
 * Renders a hilly terrain in white over a red clear colour and counts the red pixels left where
 * only ground should be visible. The fixture's Frame submits the patches as intermediate
 * renderers; the test copies them into Visible, and a render loop hook hands that list to the
 * camera in place of its own. The picture is then read back from the device and examined pixel by
 * pixel.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Terrain/Tests/TerrainRenderFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace TerrainRenderTest;


// The terrain drawn by the camera on the headless GLES 2.0 context, read back.
class TerrainPictureTest : public TerrainRenderFixture {
protected:
    // SetUp passes this flag to StartRendering, so it has to be set by the constructor.
    TerrainPictureTest() { realDevice = true; }
    void TearDown() override {
        // The list is static and outlives the test, while the base TearDown deletes the renderers
        // it points to.
        Visible().clear();
        GetRenderLoopHooks() = RenderLoopHooks();
        TerrainRenderFixture::TearDown();
    }
    static dynamic_array<VisibleRenderer>& Visible() {
        static dynamic_array<VisibleRenderer> visible;
        return visible;
    }
};

TEST_F(TerrainPictureTest, AHillyTerrainSeenFromAboveShowsNoCrackOfTheClearColour) {
    GetCameraRenderSteps() = CameraRenderSteps();
    GetRenderLoopHooks().visibleRenderers = [](Camera&) -> const dynamic_array<VisibleRenderer>* { return &Visible(); };
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAFloat(1, 0, 0, 1));
    // From 80 m up, looking 60 degrees down: below its top rows (where the far border shows)
    // the view's middle columns see only terrain, and a crack between patches of two levels
    // would open toward the camera.
    Transform& eye = TransformOf(*camera);
    eye.SetPosition(Vector3f(40, 80, 20));
    eye.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.0471976f));
    TerrainRenderer& renderer = Renderer(Terrain(Hills), Vector3f());
    // The hills peak at 36 m, 44 m below the eye, and the farthest corner is about 161 m away, so
    // the two distances lie on either side of all the ground.
    for (float basemapDistance : {20.0f, 1000.0f}) {
        Frame(-1, 2, basemapDistance);
        std::map<int, int> levels;
        for (const Patch* patch : Drawn(renderer)) levels[patch->level] += 1;
        // With a single level there would be no border that could crack, and the test would prove
        // nothing.
        ASSERT_GT(levels.size(), 1u) << "the view should mix patch levels: " << levels.begin()->first;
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
        int background = 0;
        for (int y = 0; y < 56; ++y) {
            for (int x = 16; x < 48; ++x) {
                const uint8_t* p = &pixels[static_cast<size_t>(y * 64 + x) * 4];
                // Terrain white also has red 255; only green tells it from the clear colour.
                background += p[0] == 255 && p[1] == 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(0, background) << "base-map distance " << basemapDistance;
        // A picture left black would have no red pixels either, so the centre must really be
        // white.
        EXPECT_EQ(255, pixels[(32 * 64 + 32) * 4 + 1]);
    }
}

}  // namespace
