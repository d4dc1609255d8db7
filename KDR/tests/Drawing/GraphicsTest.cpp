/*
 * Draws the gradient, shockwave and masked sprite helpers into the pbuffer and compares single
 * pixels with colours worked out by hand. SetUp gives each test a black screen, a camera centred
 * on the origin and blending in which an opaque source replaces what is below it. Sample points
 * are therefore world positions, chosen on either side of the edges a shape should have.
 */
#include "DrawingFixture.h"

#include "Graphics.h"

#include "Graphics/SpriteBatch.h"
#include "SceneGraph/Sprite.h"

using namespace DrawingTest;
using Vorlane::Color;
using Vorlane::Vector2;

namespace {

const Color kClear(0, 0, 0, 255);
const Color kVeil(200, 100, 50, 255);

class GraphicsTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        clearScreen(kClear);
        setCameraView(Vector2(0.0f, 0.0f), kCameraSize);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
};

TEST_F(GraphicsTest, TheMiddleGradientIsStrongAtTheSidesAndClearInTheMiddle) {
    Vorlane::SpriteBatch batch;
    batch.start(Vorlane::SpriteBatch::OptimalLayered);
    // Queued before the gradient, so drawn under it.
    batch.drawQuadColored(Vector2(0.0f, 0.0f), 0.0f, Vector2(2.0f, 2.0f), Color(0, 0, 255, 255));
    Cascadoria::drawMiddleGradient(&batch, Vector2(0.0f, 0.0f), Vector2(16.0f, 4.0f), kVeil);
    // The helper must leave the caller's batch running in the mode it was started with.
    EXPECT_EQ(batch.getBatchMode(), Vorlane::SpriteBatch::OptimalLayered);
    batch.flush();
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-7.9f, 0.0f)), kVeil, 8));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(7.9f, 1.5f)), kVeil, 8));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), Color(0, 0, 255, 255), 8));
    // Halfway between the edge at -8 and the centre, half of the veil is left over black: (200,
    // 100, 50) becomes (100, 50, 25). The blue square does not reach this far.
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-4.0f, 0.0f)), Color(100, 50, 25, 255), 8));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 3.0f)), kClear, 1));
}

TEST_F(GraphicsTest, AShockwaveIsARingThatGrowsWithItsProgress) {
    // No wobble: outer radius (4 + 1) x progress, one unit thick, both radii at most 4.
    const struct {
        float progress;
        float inside;
        float onRing;
        float outside;
    } cases[] = {
        {0.5f, 1.0f, 2.0f, 3.0f},
        {0.8f, 2.0f, 3.5f, 4.2f},
    };
    // At progress 0.5 the ring spans 1.5 to 2.5, and at 0.8 it spans 3 to 4, so the samples lie
    // inside, on and outside it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        clearScreen(kClear);
        Cascadoria::drawShockwave(Vector2(0.0f, 0.0f), c.progress, kVeil, 4.0f, 1.0f, 48, false, 0.0f, 3, 1.0f);
        for (const Vector2& direction : {Vector2(1.0f, 0.0f), Vector2(0.0f, -1.0f)}) {
            EXPECT_TRUE(pixelNear(pixelAt(direction * c.inside), kClear, 1));
            EXPECT_TRUE(pixelNear(pixelAt(direction * c.onRing), kVeil, 1));
            EXPECT_TRUE(pixelNear(pixelAt(direction * c.outside), kClear, 1));
        }
    }
}

TEST_F(GraphicsTest, AShockwaveWithAFadingInnerEdgeFadesTowardsTheCentre) {
    // The outer radius is (4 + 2) x 2/3 = 4 and the inner one 2, which puts 2.4 near the faded
    // edge and 3.8 near the strong one.
    Cascadoria::drawShockwave(Vector2(0.0f, 0.0f), 2.0f / 3.0f, kVeil, 4.0f, 2.0f, 48, true, 0.0f, 3, 1.0f);
    const TestSupport::HeadlessGLContext::Pixel inner = pixelAt(Vector2(2.4f, 0.0f));
    const TestSupport::HeadlessGLContext::Pixel outer = pixelAt(Vector2(3.8f, 0.0f));
    EXPECT_LT(inner[0], outer[0]);
    EXPECT_TRUE(pixelNear(outer, kVeil, 30));
}

TEST_F(GraphicsTest, AMaskedSpriteTakesTheMaskColourWhereTheMaskIsOpaque) {
    const Color frame(220, 30, 30, 255);
    const Color mask(30, 30, 220, 255);
    ContentTools::RgbaImage maskImage(8, 8);
    for (unsigned int y = 0; y < 8; ++y) {
        for (unsigned int x = 0; x < 8; ++x) {
            // The mask keeps its colour in both halves and differs only in alpha, so a blue pixel
            // on the right would mean that alpha was ignored.
            maskImage.set(x, y, mask.r, mask.g, mask.b, x < 4 ? 255 : 0);
        }
    }
    // The sprite covers -2 to 2 on both axes: the samples at x = -1 and 1 fall in its two halves,
    // and x = 3 lies outside.
    Vorlane::Sprite sprite("masked", solidTexture(frame), Vector2(0.0f, 0.0f), Vector2(4.0f, 4.0f), 0.0f, "still", 0);
    Cascadoria::drawMasked(&sprite, textureOf(maskImage), Vorlane::Rect(0.0f, 0.0f, 1.0f, 1.0f), Color::White);
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-1.0f, 1.0f)), mask, 2));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(1.0f, -1.0f)), frame, 2));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(3.0f, 0.0f)), kClear, 1));
    // Unit 1 is off again and the blending is as it was.
    bool blending = false;
    unsigned int source = 0;
    unsigned int destination = 0;
    Vorlane::GraphicsGL::getAlphaBlending(blending, source, destination);
    EXPECT_EQ(source, (unsigned int)GL_ONE);
    EXPECT_EQ(Vorlane::GraphicsGL::getActiveTexture(), 0);
    // GL keeps the texture enable for each unit, so unit 1 has to be active for the query; unit 0
    // is then selected again to match the state cache.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace
