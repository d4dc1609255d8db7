#include "LevelView/LevelViewer.h"

#include "World.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Platform/OESExtensions.h"

#include "ContentTools/PngFile.h"
#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <string>

namespace {

const int kWidth = 640;
const int kHeight = 360;
// Long enough for the pool to settle.
const int kFrames = 90;
const char* const kLevel = "first_dig";

struct Rgb {
    int r, g, b;
};

Rgb pixelOf(const ContentTools::RgbaImage& image, int x, int y) {
    const unsigned char* p = &image.pixels[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4];
    return Rgb{p[0], p[1], p[2]};
}

class LevelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        LevelView::Options options;
        options.contentFolder = STAGED_CONTENT;
        options.level = kLevel;
        options.width = kWidth;
        options.height = kHeight;
        viewer.reset(new LevelView::LevelViewer(options));
        ASSERT_TRUE(viewer->load());
        viewer->step(kFrames);
        viewer->draw();
        image = viewer->capture();
    }

    // The picture's pixel at the centre of a cell of the level image.
    Rgb cell(int column, int row) const {
        const Vorlane::AABB bounds = viewer->getWorld()->getBounds();
        const Vorlane::Vector2 cellSize = viewer->getWorld()->getMaterialCellSize();
        const Vorlane::Vector2 world(bounds.min.x + (column + 0.5f) * cellSize.x,
                                     bounds.max.y - (row + 0.5f) * cellSize.y);
        const Vorlane::Vector2 relative = (world - viewer->getCameraPosition()) / viewer->getCameraSize();
        const int x = static_cast<int>((relative.x + 0.5f) * kWidth);
        const int y = static_cast<int>((0.5f - relative.y) * kHeight);
        return pixelOf(image, x, y);
    }

    std::unique_ptr<LevelView::LevelViewer> viewer;
    ContentTools::RgbaImage image;
};

// The map's pool of water sits in a rock basin in the dirt: its lower rows stay water.
TEST_F(LevelViewTest, TheLevelShowsItsDirtRockAndWater) {
    const struct {
        const char* what;
        int column, row;
        bool (*looks)(const Rgb&);
    } cells[] = {
        {"dirt", 50, 30, [](const Rgb& c) { return c.r > c.b + 40 && c.r > 100; }},
        {"dirt", 10, 50, [](const Rgb& c) { return c.r > c.b + 40 && c.r > 100; }},
        {"rock", 0, 30, [](const Rgb& c) { return c.b > c.r + 15 && c.b > 90 && c.g < 170; }},
        {"rock", 20, 0, [](const Rgb& c) { return c.b > c.r + 15 && c.b > 90 && c.g < 170; }},
        {"water", 16, 14, [](const Rgb& c) { return c.g > 150 && c.b > 150 && c.r < 120; }},
        {"water", 24, 15, [](const Rgb& c) { return c.g > 150 && c.b > 150 && c.r < 120; }},
    };
    for (const auto& c : cells) {
        const Rgb seen = cell(c.column, c.row);
        EXPECT_TRUE(c.looks(seen)) << c.what << " at cell (" << c.column << ", " << c.row << ") shows (" << seen.r
                                   << ", " << seen.g << ", " << seen.b << ")";
    }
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
