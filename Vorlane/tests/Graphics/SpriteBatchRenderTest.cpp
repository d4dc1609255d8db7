/*
 * Renders with the sprite batch and the immediate helpers into a real framebuffer and compares
 * single pixels, which covers orientation, colour and coverage together. The fixture clears the
 * target and sets up a projection in pixels, the tests draw, and the probes read back through a y
 * flip. A last test multiplies points by the projection matrices themselves, for the pixel view
 * and for the camera view.
 */
#include "BatchFixture.h"

#include "Graphics/CircleHelper.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"

#include <gtest/gtest.h>

using Vorlane::Color;
using Vorlane::GraphicsGL;
using Vorlane::SpriteBatch;
using Vorlane::Vector2;

namespace {

typedef TestSupport::HeadlessGLContext::Pixel Pixel;

// Equal to the clear colour down to its zero alpha, so a probe expecting it proves that nothing
// was drawn there.
const Pixel kClear = {0, 0, 0, 0};
const Pixel kRed = {255, 0, 0, 255};
const Pixel kGreen = {0, 255, 0, 255};
const Pixel kBlue = {0, 0, 255, 255};
const Pixel kYellow = {255, 255, 0, 255};

// Draws in the batch's default projection (pixels, origin top left, y down) and reads the
// result back in the same coordinates.
class SpriteBatchRenderTest : public VorlaneTest::BatchFixture {
protected:
    // Resolution and viewport share the size kSize, so that one unit drawn is one pixel read. The
    // translation has to follow the projection call, which leaves the modelview matrix current; it
    // then moves the geometry and not the projection.
    void SetUp() override {
        BatchFixture::SetUp();
        Vorlane::ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch::setDefaultProjectionMatrix();
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // GL counts pixel rows from the bottom, while the tests count from the top: y = 0 reads row
    // kSize - 1.
    Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }

    // Top row green, bottom row blue.
    Vorlane::SharedPtr<Vorlane::Texture> twoRowTexture() {
        ContentTools::RgbaImage image(2, 2);
        for (unsigned int x = 0; x < 2; ++x) {
            image.set(x, 0, 0, 255, 0, 255);
            image.set(x, 1, 0, 0, 255, 255);
        }
        return makeTexture("rows", image);
    }
};

TEST_F(SpriteBatchRenderTest, QuadsLandWhereTheyAreDrawnInTheirColours) {
    Vorlane::SharedPtr<Vorlane::Texture> rows = twoRowTexture();
    SpriteBatch batch;
    batch.start();
    batch.drawQuadColored(Vector2(16, 12), 0.0f, Vector2(8, 6), Color::Red);
    batch.drawQuad(rows, Vector2(40, 40), 0.0f, Vector2(16, 16), Color::White, Vorlane::Multiply);
    batch.flush();

    struct Probe {
        int x, y;
        Pixel expected;
    };
    // The red quad covers x from 12 to 20 and y from 9 to 15, so pixel row 14 is inside and row 15
    // is already clear. The textured quad spans 32 to 48 both ways, and its colour probes stay
    // away from y = 40, where the two texture rows meet.
    const Probe probes[] = {
        {16, 12, kRed},   {13, 10, kRed},   {19, 14, kRed},  {11, 12, kClear}, {21, 12, kClear},
        {16, 8, kClear},  {16, 15, kClear},
        // The texture's top row shows at the quad's top.
        {40, 33, kGreen}, {34, 33, kGreen}, {40, 46, kBlue}, {46, 46, kBlue},  {40, 30, kClear},
        {30, 40, kClear},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(at(probe.x, probe.y), probe.expected) << probe.x << ", " << probe.y;
    }
}

TEST_F(SpriteBatchRenderTest, TheHelpersDrawAtOnceWithRenderTexturesUpright) {
    Vorlane::SharedPtr<Vorlane::Texture> rows = twoRowTexture();
    Vorlane::QuadHelper::drawQuadColored(Vector2(48, 12), 0.0f, Vector2(8, 8), Color::Yellow);
    // The helper shows a texture's last row at the top, as render textures store it.
    Vorlane::QuadHelper::drawQuad(rows->getName(), Vector2(16, 48), 0.0f, Vector2(16, 16), Color::White);
    // A quarter slice from straight down (y grows downwards) towards -x.
    Vorlane::CircleHelper::drawFilledCircleSegment(Vector2(48, 44), 0.0f, 12.0f, 90.0f, true, Color::Red);

    EXPECT_EQ(at(48, 12), kYellow);
    EXPECT_EQ(at(53, 12), kClear);
    // The quad spans y from 40 to 56. Blue, the image's last row, comes out at the top, the
    // reverse of what the batch does with the same texture.
    EXPECT_EQ(at(16, 41), kBlue);
    EXPECT_EQ(at(16, 54), kGreen);
    // The point is 4 left of and 4 below the centre, inside the slice. The two clear probes mirror
    // it to the right and upwards, so a slice turned or flipped the wrong way would be caught.
    EXPECT_EQ(at(44, 48), kRed);
    EXPECT_EQ(at(52, 48), kClear);
    EXPECT_EQ(at(44, 40), kClear);
}

TEST_F(SpriteBatchRenderTest, TheProjectionsMapPixelsOrWorldSpaceOntoTheScreen) {
    struct Case {
        const char* name;
        bool camera;
        Vector2 point;
        Vector2 clip;  // where the point lands, -1 to 1
    };
    // The camera view is 40 wide and high, so its edges lie 20 from the centre: (90, 60) is 10 to
    // the left and 10 up, which gives (-0.5, 0.5).
    const Case cases[] = {
        {"pixels: top left", false, {0, 0}, {-1, 1}},
        {"pixels: bottom right", false, {64, 64}, {1, -1}},
        {"camera: its centre", true, {100, 50}, {0, 0}},
        {"camera: y grows upwards", true, {90, 60}, {-0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 centre(100, 50);
        Vector2 size(40, 40);
        if (c.camera) {
            SpriteBatch::setCameraProjectionMatrix(centre, size);
        } else {
            SpriteBatch::setDefaultProjectionMatrix();
        }
        GLfloat projection[16];
        GLfloat modelview[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        EXPECT_FLOAT_EQ(modelview[12], 0.0f);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        // GL stores matrices by column, so x takes elements 0, 4 and 12, and y takes 1, 5 and 13.
        // Leaving out z and the division by w suits a projection without perspective.
        float x = projection[0] * c.point.x + projection[4] * c.point.y + projection[12];
        float y = projection[1] * c.point.x + projection[5] * c.point.y + projection[13];
        EXPECT_NEAR(x, c.clip.x, 1e-5f);
        EXPECT_NEAR(y, c.clip.y, 1e-5f);
    }
}

}  // namespace
