#include "LevelView/LevelViewer.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Platform/OESExtensions.h"

#include "ContentTools/PngFile.h"
#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const int kWidth = 640;
const int kHeight = 360;
const char* const kLevel = "first_dig";
// Long enough for the pool to settle in its basin.
const int kFrames = 120;

struct Rgb {
    int r, g, b;
};

Rgb pixelOf(const ContentTools::RgbaImage& image, int x, int y) {
    const unsigned char* p = &image.pixels[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4];
    return Rgb{p[0], p[1], p[2]};
}

// One frame of the level after kFrames steps, made once for every test of the program.
class LevelViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight);
        if (!context.valid()) {
            return;
        }
        fetchOESEntryPoints();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        LevelView::Options options;
        options.contentFolder = STAGED_CONTENT;
        options.level = kLevel;
        options.width = kWidth;
        options.height = kHeight;
        viewer = new LevelView::LevelViewer(options);
        if (!viewer->load()) {
            return;
        }
        viewer->step(kFrames);
        // The fluid draws what the frame before uploaded.
        viewer->draw();
        viewer->draw();
        image = viewer->capture();
    }

    static void TearDownTestSuite() {
        delete viewer;
        viewer = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight).valid());
        ASSERT_TRUE(viewer && viewer->getWorld());
        ASSERT_EQ(image.width, static_cast<unsigned int>(kWidth));
    }

    // The picture's pixel at the centre of a cell of the level image.
    static Rgb cell(int column, int row) {
        const Vorlane::AABB bounds = viewer->getWorld()->getBounds();
        const Vorlane::Vector2 cellSize = viewer->getWorld()->getMaterialCellSize();
        return at(Vorlane::Vector2(bounds.min.x + (column + 0.5f) * cellSize.x,
                                   bounds.max.y - (row + 0.5f) * cellSize.y));
    }

    static Rgb at(const Vorlane::Vector2& world) {
        const Vorlane::Vector2 relative = (world - viewer->getCameraPosition()) / viewer->getCameraSize();
        const int x = static_cast<int>((relative.x + 0.5f) * kWidth);
        const int y = static_cast<int>((0.5f - relative.y) * kHeight);
        return pixelOf(image, x, y);
    }

    static LevelView::LevelViewer* viewer;
    static ContentTools::RgbaImage image;
};

LevelView::LevelViewer* LevelViewTest::viewer = nullptr;
ContentTools::RgbaImage LevelViewTest::image;

bool looksLikeDirt(const Rgb& c) { return c.r > c.b + 40 && c.r > 100; }
bool looksLikeRock(const Rgb& c) { return c.b > c.r + 15 && c.b > 90 && c.g < 170; }
bool looksLikeWater(const Rgb& c) { return c.g > 150 && c.b > 150 && c.r < 120; }
// The ground lies in front of the fluid, so that water at its edge stays inside.
bool looksLikeGround(const Rgb& c) { return looksLikeDirt(c) || looksLikeRock(c); }

// The map's pool of water sits in a rock basin in the dirt.
TEST_F(LevelViewTest, TheLevelShowsItsDirtRockAndWater) {
    const struct {
        const char* what;
        int column, row;
        bool (*looks)(const Rgb&);
    } cells[] = {
        {"dirt", 50, 30, looksLikeDirt},
        {"dirt", 10, 50, looksLikeDirt},
        {"rock", 0, 30, looksLikeRock},
        {"rock", 20, 0, looksLikeRock},
    };
    for (const auto& c : cells) {
        const Rgb seen = cell(c.column, c.row);
        EXPECT_TRUE(c.looks(seen)) << c.what << " at cell (" << c.column << ", " << c.row << ") shows (" << seen.r
                                   << ", " << seen.g << ", " << seen.b << ")";
    }
    const Vorlane::FluidParticleSet& water =
        *viewer->getWorld()->getFluids()->getParticlesForFluid(CascadoriaConstants::FT_Rodur);
    int particles = 0;
    int shown = 0;
    for (int i = 0; i <= water.getHighestLiveIndex(); ++i) {
        if (!water.getParticle(i).alive) {
            continue;
        }
        ++particles;
        const Rgb seen = at(water.getParticle(i).position);
        shown += looksLikeWater(seen) ? 1 : 0;
        EXPECT_TRUE(looksLikeWater(seen) || looksLikeGround(seen))
            << "water particle " << i << " shows (" << seen.r << ", " << seen.g << ", " << seen.b << ")";
    }
    EXPECT_GT(particles, 50);
    EXPECT_GE(shown, particles / 2) << shown << " of " << particles << " water particles show as water";
}

// The line printed with each frame written: every fluid's live particles, then what left.
TEST_F(LevelViewTest, TheCountsNameEachFluidsLiveParticlesAndWhatLeftTheLevel) {
    const Cascadoria::Fluids& fluids = *viewer->getWorld()->getFluids();
    const std::string expected = "water " + std::to_string(fluids.getNumLiveParticles(CascadoriaConstants::FT_Rodur)) +
                                 " steam 0 mud 0 contaminated 0 ooze 0 lost " +
                                 std::to_string(viewer->getWorld()->getParticlesLeftLevel(-1));
    EXPECT_EQ(viewer->fluidCounts(), expected);
}

// The frame kept as the reference: the same drawing within a small tolerance. Set
// LEVELVIEW_WRITE_REFERENCE to a path to write a new one there.
TEST_F(LevelViewTest, TheFrameMatchesTheReference) {
    if (const char* out = std::getenv("LEVELVIEW_WRITE_REFERENCE")) {
        ASSERT_TRUE(ContentTools::writePng(out, image));
    }
    ContentTools::RgbaImage reference;
    ASSERT_TRUE(ContentTools::readPng(std::string(LEVELVIEW_REFERENCE_DIR) + "/" + kLevel + ".png", reference));
    ASSERT_EQ(reference.width, image.width);
    ASSERT_EQ(reference.height, image.height);
    long total = 0;
    size_t far = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        int worst = 0;
        for (size_t channel = 0; channel < 3; ++channel) {
            const int d = std::abs(static_cast<int>(image.pixels[i + channel]) -
                                   static_cast<int>(reference.pixels[i + channel]));
            total += d;
            worst = std::max(worst, d);
        }
        far += worst > 48 ? 1 : 0;
    }
    const size_t pixels = image.pixels.size() / 4;
    const double meanDifference = static_cast<double>(total) / static_cast<double>(pixels * 3);
    EXPECT_LT(meanDifference, 4.0);
    // The fluid may move a little differently from build to build; the ground may not.
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(pixels), 0.03);
}

}  // namespace
