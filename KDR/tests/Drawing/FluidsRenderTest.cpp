/*
 * Runs a Fluids object through whole frames on a real GL context and checks both its counters and
 * the pixels that reach the screen. A test picks a GPU quality first, because makeFluids builds
 * the render targets for the quality then in force, and drawFrame repeats the screen, camera and
 * offscreen steps of play. Vertices pass through a pair of buffers, uploaded in one frame and
 * drawn in the next, so a test that looks for water has to draw at least twice. Other tests swap
 * the buffer mapping functions, record the offscreen callbacks, or count GL names while the
 * graphics objects are rebuilt.
 */
#include "DrawingFixture.h"

#include "Fluids.h"
#include "GameConstants.h"

#include "Graphics/SpriteBatch.h"
#include "Utilities/Callback.h"

#include <memory>
#include <vector>

using namespace DrawingTest;
using Cascadoria::Fluids;
using Vorlane::Color;
using Vorlane::PlatformManager;
using Vorlane::Vector2;

namespace {

const Color kBackground(60, 30, 20, 255);
// The colour expected on screen where FT_Rodur particles lie, compared with a tolerance that
// depends on the quality.
const Color kWaterLow(40, 252, 255, 255);

// The bounds, 40 x 20 units around the origin, reach well past the 16 x 9 view, so particles
// placed anywhere on screen lie inside them.
std::unique_ptr<Fluids> makeFluids() {
    const Vorlane::AABB bounds(Vector2(-20.0f, -10.0f), Vector2(20.0f, 10.0f));
    return std::unique_ptr<Fluids>(new Fluids(CascadoriaConstants::NUM_PARTICLES, bounds));
}

// Lays particles out in rows of three, 0.3 apart. With a count of 9 they form a square centred on
// the given point: index 0 sits at (-0.3, -0.3), index 4 on the centre and index 8 at (0.3, 0.3).
// A negative result from addParticle fails the test, but the assertion leaves only this helper,
// not its caller.
void addParticles(Fluids& fluids, int type, const Vector2& centre, int count) {
    const CascadoriaConstants::FluidDescription& d = CascadoriaConstants::FluidDescriptions[type];
    for (int i = 0; i < count; ++i) {
        const Vector2 offset(0.3f * static_cast<float>(i % 3) - 0.3f, 0.3f * static_cast<float>(i / 3) - 0.3f);
        ASSERT_GE(fluids.addParticle(type, d.particleMass, centre + offset, d.initialTemperature), 0);
    }
}

// One frame as the play screen draws the fluid: the offscreen pass above quality 64, then
// the fluid layer of the world.
void drawFrame(Fluids& fluids, Vorlane::SpriteBatch& batch) {
    const Vector2 centre(0.0f, 0.0f);
    clearScreen(kBackground);
    setCameraView(centre, kCameraSize);
    if (PlatformManager::getInstancePtr()->getGPUQuality() > PlatformManager::GPU_QUALITY_LOW) {
        int viewport[4];
        // Viewport and framebuffer are read before the offscreen pass and put back after it, so
        // that the fluid layer goes to the screen whatever the pass left bound.
        Vorlane::GraphicsGL::getViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        const int framebuffer = Vorlane::GraphicsGL::getBoundFramebuffer();
        fluids.renderOffscreenTargets(batch, centre, kCameraSize);
        Vorlane::GraphicsGL::bindFramebuffer(framebuffer);
        Vorlane::GraphicsGL::setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        // The camera matrices are set again as well, because draw relies on the projection of the
        // level camera and the pass may have loaded its own.
        setCameraView(centre, kCameraSize);
    }
    fluids.draw(batch, centre, kCameraSize);
}

class FluidsRenderTest : public DrawingFixture {};

TEST_F(FluidsRenderTest, RenderTargetsFollowTheGpuQualityOnTheTvScreen) {
    // Replaces the 128 x 72 resolution from SetUp. It has to come before makeFluids, since the
    // target sizes follow from it: quality 128 halves 1280 x 720 for the large target and halves
    // it again for the small one.
    Vorlane::ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    const struct {
        int quality;
        int largeWidth, largeHeight;
        int smallWidth, smallHeight;
    } cases[] = {
        {64, 0, 0, 0, 0},
        {128, 640, 360, 320, 180},
        {256, 640, 360, 320, 180},
        {512, 1280, 720, 640, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        setQuality(c.quality);
        std::unique_ptr<Fluids> fluids = makeFluids();
        const Fluids::RenderTarget& large = fluids->getLargeTarget();
        const Fluids::RenderTarget& small = fluids->getSmallTarget();
        EXPECT_EQ(large.width, c.largeWidth);
        EXPECT_EQ(large.height, c.largeHeight);
        EXPECT_EQ(small.width, c.smallWidth);
        EXPECT_EQ(small.height, c.smallHeight);
        EXPECT_EQ(Vorlane::GraphicsGL::getBoundFramebuffer(), 0);
        // Width 0 stands for no target at all. The completeness check below is skipped then, as
        // framebuffer 0 is the default one and would say nothing about a target.
        if (c.largeWidth == 0) {
            EXPECT_EQ(large.framebuffer, 0u);
            EXPECT_EQ(small.framebuffer, 0u);
            continue;
        }
        // Every size here fills 0.625 x 0.703125 of its power-of-two texture.
        EXPECT_FLOAT_EQ(large.uvExtent.x, 0.625f);
        // The extent is the used part of the texture: 640 of 1024 and 360 of 512 give 0.625 and
        // 0.703125, and so do 1280 of 2048 and 720 of 1024.
        EXPECT_FLOAT_EQ(large.uvExtent.y, 0.703125f);
        EXPECT_FLOAT_EQ(small.uvExtent.x, 0.625f);
        EXPECT_FLOAT_EQ(small.uvExtent.y, 0.703125f);
        for (const Fluids::RenderTarget* target : {&large, &small}) {
            glBindFramebufferOES(GL_FRAMEBUFFER_OES, target->framebuffer);
            EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), (GLenum)GL_FRAMEBUFFER_COMPLETE_OES);
        }
        // The loop bound the targets directly through GL, so the binding goes back to 0 to agree
        // with what GraphicsGL reported above.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    }
}

TEST_F(FluidsRenderTest, TheRefractionGridIsOneStripOf816VerticesOverTheView) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    Vorlane::SpriteBatch batch;
    drawFrame(*fluids, batch);
    const std::vector<Vorlane::PositionTextureColorVert>& grid = fluids->getRefractionVertices();
    // 24 rows of 34 vertices make 816. This must be an assertion that stops the test, because the
    // fixed indices and back() below would otherwise read past a shorter grid.
    ASSERT_EQ(grid.size(), 816u);
    // Rows of 34: the first and the last vertex twice, joining the rows.
    EXPECT_FLOAT_EQ(grid[0].x, -8.0f);
    EXPECT_FLOAT_EQ(grid[0].y, 4.5f);
    // The doubled vertices are compared exactly, being copies; computed positions get the float
    // comparison.
    EXPECT_EQ(grid[0].x, grid[1].x);
    EXPECT_EQ(grid[0].y, grid[1].y);
    // A row is 9 / 24 = 0.375 high, so the lower edge of the first one lies at 4.125, and 24 such
    // steps from 4.5 end at -4.5.
    EXPECT_FLOAT_EQ(grid[2].y, 4.5f - 9.0f / 24.0f);
    EXPECT_FLOAT_EQ(grid[32].x, 8.0f);
    EXPECT_EQ(grid[32].y, grid[33].y);
    EXPECT_FLOAT_EQ(grid.back().x, 8.0f);
    EXPECT_FLOAT_EQ(grid.back().y, -4.5f);
    for (const Vorlane::PositionTextureColorVert& vertex : grid) {
        ASSERT_EQ(vertex.color, Vorlane::packColor(150, 150, 150, 0));
    }
}

// drawFrame leaves out the offscreen pass at this quality, so an empty grid shows that neither the
// constructor nor draw builds one on its own.
TEST_F(FluidsRenderTest, WithoutRenderTargetsNoRefractionGridIsBuilt) {
    setQuality(PlatformManager::GPU_QUALITY_LOW);
    std::unique_ptr<Fluids> fluids = makeFluids();
    Vorlane::SpriteBatch batch;
    drawFrame(*fluids, batch);
    EXPECT_TRUE(fluids->getRefractionVertices().empty());
}

TEST_F(FluidsRenderTest, DrawPassOneKeepsEveryFourthParticleForItsSecondSprites) {
    // Nine particles at indices 0 to 8: 1, 2, 3, 5, 6, 7 main, and 0, 4, 8 second sprites.
    const struct {
        int type;
        int mainVertices;
        int secondVertices;
    } cases[] = {
        {CascadoriaConstants::FT_Steam, 60, 30},
        {CascadoriaConstants::FT_Rodur, 90, 0},
        {CascadoriaConstants::FT_Mud, 90, 0},
    };
    // A particle makes ten vertices: six main ones give 60 and three second sprites 30. The two
    // types without second sprites keep all nine particles in the main pass, hence 90.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<Fluids> fluids = makeFluids();
        addParticles(*fluids, c.type, Vector2(0.0f, 0.0f), 9);
        Vorlane::SpriteBatch batch;
        drawFrame(*fluids, batch);
        // One frame has filled buffer 0 and moved writing on to buffer 1, which is why the counts
        // are asked of buffer 0.
        EXPECT_EQ(fluids->getWriteBuffer(), 1);
        EXPECT_EQ(fluids->getMainCount(0, c.type), c.mainVertices);
        EXPECT_EQ(fluids->getSecondCount(0, c.type), c.secondVertices);
        for (int other = 0; other < CascadoriaConstants::FT_Size; ++other) {
            if (other != c.type) {
                EXPECT_EQ(fluids->getMainCount(0, other), 0);
            }
        }
    }
}

TEST_F(FluidsRenderTest, WaterShowsInItsColourWhereItsParticlesAreAtEveryQuality) {
    const struct {
        int quality;
        int targetFramerate;
        int tolerance;
    } cases[] = {
        {64, 1, 4},
        {128, 1, 6},
        // 4 bits a channel in the large target.
        {128, 0, 20},
        {512, 1, 6},
    };
    // Off centre, so that the mirrored point (4, 0) can serve as a background sample. The pool
    // falls on pixel (32, 36) and its mirror image on (96, 36).
    const Vector2 pool(-4.0f, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quality " << c.quality << ", frame-rate flag " << c.targetFramerate);
        // Set before makeFluids so that the targets are created under this flag; TearDown restores
        // the old value. Four bits a channel give 16 levels 17 apart, and the tolerance of 20
        // covers one such step.
        Cascadoria::GameSettings::TargetFramerate = c.targetFramerate;
        setQuality(c.quality);
        std::unique_ptr<Fluids> fluids = makeFluids();
        addParticles(*fluids, CascadoriaConstants::FT_Rodur, pool, 9);
        Vorlane::SpriteBatch batch;
        // Each pass draws what the frame before uploaded.
        drawFrame(*fluids, batch);
        drawFrame(*fluids, batch);
        EXPECT_TRUE(pixelNear(pixelAt(pool), kWaterLow, c.tolerance));
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(4.0f, 0.0f)), kBackground, 2));
        EXPECT_TRUE(pixelNear(pixelAt(pool + Vector2(0.0f, 3.0f)), kBackground, 2));
    }
}

TEST_F(FluidsRenderTest, TheFirstFrameDrawsNothingAndTheSecondWhatTheFirstUploaded) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    addParticles(*fluids, CascadoriaConstants::FT_Rodur, Vector2(0.0f, 0.0f), 9);
    Vorlane::SpriteBatch batch;
    drawFrame(*fluids, batch);
    // The first frame can only draw from a buffer that nothing was uploaded to yet, so the
    // background stays.
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), kBackground, 2));
    EXPECT_EQ(fluids->getDrawBuffer(), 0);
    drawFrame(*fluids, batch);
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), kWaterLow, 6));
    // Draw and write buffers have swapped roles: the second frame filled buffer 1, which the third
    // would draw, and buffer 0 is free for writing again.
    EXPECT_EQ(fluids->getDrawBuffer(), 1);
    EXPECT_EQ(fluids->getWriteBuffer(), 0);
}

// Mapping that GL refuses, and an unmap that reports the contents lost.
PFNGLMAPBUFFEROESPROC realMap = nullptr;
// Set by MappedUploadTest::SetUp, which must run before loseContents is installed, since that
// function calls through this pointer.
PFNGLUNMAPBUFFEROESPROC realUnmap = nullptr;
void* GL_APIENTRY refuseMapping(GLenum, GLenum) { return nullptr; }
// Really unmaps first, as a buffer left mapped could not be drawn from or mapped again. Only the
// answer is changed, to the GL_FALSE with which GL reports damaged contents.
GLboolean GL_APIENTRY loseContents(GLenum target) {
    realUnmap(target);
    return GL_FALSE;
}

// Saves the mapping entry points, which are shared by the whole program, and puts them back after
// each test so that a replacement cannot leak into the next one.
class MappedUploadTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        ASSERT_TRUE(Vorlane::GraphicsGL::getExtensions().hasMapBuffer) << "GL offers no mapped buffers";
        // Read after the base SetUp, which fetches the entry points; earlier they might not be
        // loaded.
        realMap = pfnMapBuffer;
        realUnmap = pfnUnMapBuffer;
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at its assertion. The pointers may then never have
        // been saved, and writing null over the entry points would break later tests.
        if (realMap) {
            pfnMapBuffer = realMap;
            pfnUnMapBuffer = realUnmap;
        }
        DrawingFixture::TearDown();
    }
};

TEST_F(MappedUploadTest, ABufferThatCannotBeMappedIsFilledFromMemory) {
    setQuality(PlatformManager::GPU_QUALITY_LOW);
    // Installed before the fluid exists, so no mapping succeeds at any time in this test.
    pfnMapBuffer = refuseMapping;
    std::unique_ptr<Fluids> fluids = makeFluids();
    addParticles(*fluids, CascadoriaConstants::FT_Rodur, Vector2(0.0f, 0.0f), 9);
    Vorlane::SpriteBatch batch;
    drawFrame(*fluids, batch);
    drawFrame(*fluids, batch);
    // Buffer 0 was filled in the first frame and the second wrote to buffer 1, so the nine
    // particles still count as 90 vertices here.
    EXPECT_EQ(fluids->getMainCount(0, CascadoriaConstants::FT_Rodur), 90);
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), kWaterLow, 4));
}

TEST_F(MappedUploadTest, LostContentsAreNotDrawn) {
    setQuality(PlatformManager::GPU_QUALITY_LOW);
    std::unique_ptr<Fluids> fluids = makeFluids();
    addParticles(*fluids, CascadoriaConstants::FT_Rodur, Vector2(0.0f, 0.0f), 9);
    Vorlane::SpriteBatch batch;
    pfnUnMapBuffer = loseContents;
    drawFrame(*fluids, batch);
    // The count drops to zero although the particles are still there, which keeps the next frame
    // from drawing undefined vertices.
    EXPECT_EQ(fluids->getMainCount(0, CascadoriaConstants::FT_Rodur), 0);
    pfnUnMapBuffer = realUnmap;
    // This frame draws the emptied buffer 0 and uploads buffer 1 normally, so water returns one
    // frame later.
    drawFrame(*fluids, batch);
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), kBackground, 2));
    // The frame after uploads afresh.
    drawFrame(*fluids, batch);
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), kWaterLow, 4));
}

TEST_F(FluidsRenderTest, TheOffscreenPassAsksTheWorldForWhatLiesBehindTheWater) {
    // Notes the callbacks in the order they come. The camera size and batch flag are overwritten
    // by each call, so after a frame they describe the last one.
    struct Recorder {
        std::vector<std::string> calls;
        Vector2 cameraSize;
        bool batchStarted = false;
        void record(const char* name, void* parameters) {
            // All three callbacks are handed the same parameter type behind the void pointer.
            auto* record = static_cast<Fluids::DrawBackgroundCallbackParameters*>(parameters);
            calls.push_back(name);
            cameraSize = record->cameraSize;
            batchStarted = record->spriteBatch->getBatchMode() == Vorlane::SpriteBatch::OptimalLayered;
        }
        void background(void* p) { record("background", p); }
        void colour(void* p) { record("colour", p); }
        void alpha(void* p) { record("alpha", p); }
    };
    const struct {
        int quality;
        std::vector<std::string> calls;
    } cases[] = {
        {64, {}},
        {128, {"background", "colour", "alpha"}},
        {512, {"background", "colour", "alpha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        setQuality(c.quality);
        std::unique_ptr<Fluids> fluids = makeFluids();
        Recorder recorder;
        fluids->setDrawBackgroundCallback(Vorlane::makeMemberCallback(&recorder, &Recorder::background));
        fluids->setDrawRefractionColorCallback(Vorlane::makeMemberCallback(&recorder, &Recorder::colour));
        fluids->setDrawRefractionAlphaCallback(Vorlane::makeMemberCallback(&recorder, &Recorder::alpha));
        Vorlane::SpriteBatch batch;
        drawFrame(*fluids, batch);
        EXPECT_EQ(recorder.calls, c.calls);
        if (!c.calls.empty()) {
            EXPECT_EQ(recorder.cameraSize, kCameraSize);
            EXPECT_TRUE(recorder.batchStarted);
        }
        // The caller never started this batch; the frame did, and must leave it at mode 0 when it
        // is done.
        EXPECT_EQ(batch.getBatchMode(), 0);
    }
}

TEST_F(FluidsRenderTest, ChangingTheQualityTenTimesLeaksNoGLNames) {
    // Counted before the fluid is made, so that the differences below belong to it alone.
    const LiveNames before = liveNames();
    {
        std::unique_ptr<Fluids> fluids = makeFluids();
        addParticles(*fluids, CascadoriaConstants::FT_Rodur, Vector2(0.0f, 0.0f), 9);
        Vorlane::SpriteBatch batch;
        // The order covers gaining targets, losing them and changing their size, such as 64 to
        // 512, 512 to 128 and 128 to 64.
        const int qualities[] = {64, 512, 128, 64, 256, 512, 64, 128, 512, 128};
        for (int quality : qualities) {
            SCOPED_TRACE(quality);
            setQuality(quality);
            fluids->recreateGraphicsContext();
            // The rebuilt vertex buffers are empty, so counts kept from the frame before would
            // make the next draw read vertices that were never uploaded.
            for (int buffer = 0; buffer < 2; ++buffer) {
                for (int type = 0; type < CascadoriaConstants::FT_Size; ++type) {
                    EXPECT_EQ(fluids->getMainCount(buffer, type), 0);
                    EXPECT_EQ(fluids->getSecondCount(buffer, type), 0);
                }
            }
            drawFrame(*fluids, batch);
            // Above 64 the large and small targets own one texture and one framebuffer each. The
            // two vertex buffers exist at every quality.
            const int targets = quality > 64 ? 2 : 0;
            const LiveNames live = liveNames();
            EXPECT_EQ(live.textures - before.textures, targets);
            EXPECT_EQ(live.framebuffers - before.framebuffers, targets);
            EXPECT_EQ(live.buffers - before.buffers, 2);
        }
        // Made at 128, destroyed at 64: its targets go too.
        setQuality(64);
    }
    const LiveNames after = liveNames();
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(after.buffers, before.buffers);
}

TEST_F(FluidsRenderTest, AfterALostContextTheOldNamesAreLeftAlone) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    // Copies, not references: the getters would show the new targets once the context is
    // recreated.
    const Fluids::RenderTarget large = fluids->getLargeTarget();
    const Fluids::RenderTarget small = fluids->getSmallTarget();
    const GLuint buffers[2] = {fluids->getVertexBuffer(0), fluids->getVertexBuffer(1)};
    ASSERT_NE(buffers[0], 0u);
    ASSERT_NE(large.texture, 0u);
    // Invalidating first makes the fluid forget its names without deleting them. Without this step
    // recreateGraphicsContext releases the old objects, as the leak test above relies on.
    fluids->invalidateGraphicsContext();
    fluids->recreateGraphicsContext();
    // In a real loss they went with the context; here they show that nothing deleted them.
    EXPECT_TRUE(glIsBuffer(buffers[0]));
    EXPECT_TRUE(glIsBuffer(buffers[1]));
    EXPECT_TRUE(glIsTexture(large.texture));
    EXPECT_TRUE(glIsTexture(small.texture));
    // The old buffers still exist, so GL cannot hand out their names again and the new ones must
    // differ.
    EXPECT_NE(fluids->getVertexBuffer(0), buffers[0]);
    EXPECT_NE(fluids->getLargeTarget().framebuffer, 0u);
    EXPECT_NE(fluids->getLargeTarget().framebuffer, large.framebuffer);

    // Nobody else holds these names any more, and the context outlives the test, so they are
    // deleted by hand.
    glDeleteBuffers(2, buffers);
    const GLuint textures[2] = {large.texture, small.texture};
    glDeleteTextures(2, textures);
    const GLuint framebuffers[2] = {large.framebuffer, small.framebuffer};
    glDeleteFramebuffersOES(2, framebuffers);
}

}  // namespace
