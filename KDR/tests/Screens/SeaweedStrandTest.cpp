#include "Screens/SeaweedStrand.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Platform/OESExtensions.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>

using namespace Vorlane;
using Cascadoria::SeaweedStrand;

namespace {

const float kSeaweedStrandFrame = 1.0f / 60.0f;
const Vector2 kBottom(100.0f, 400.0f);

// Design and screen resolution equal: the buoyancy is the strand's own -300.
class SeaweedStrandTest : public ::testing::Test {
protected:
    void SetUp() override { setScreen(Vector2(320.0f, 480.0f)); }
    void TearDown() override { setScreen(Vector2(1280.0f, 720.0f)); }

    // The resolution factor is taken when the design resolution is set.
    static void setScreen(const Vector2& resolution) {
        ScreenCoord::setScreenResolution(resolution);
        ScreenCoord::setDesignResolution(Vector2(320.0f, 480.0f));
    }

    // Width 20, length 100, 5 segments, mass 4, phase 0, standing on kBottom.
    static void make(SeaweedStrand& strand, int segments = 5, float length = 100.0f) {
        strand.init(20.0f, length, segments, kBottom, 4.0f, 0.0f);
    }
};

TEST_F(SeaweedStrandTest, InitStandsTheStrandStraightUpFromItsRoot) {
    SeaweedStrand strand;
    make(strand);
    EXPECT_FLOAT_EQ(strand.getSegmentLength(), 20.0f);
    EXPECT_EQ(strand.getNumVertices(), 14);
    for (int i = 0; i <= 5; ++i) {
        const Particle& point = strand.getPoints().getParticle(i);
        EXPECT_FLOAT_EQ(point.position.x, kBottom.x) << i;
        EXPECT_FLOAT_EQ(point.position.y, kBottom.y - 20.0f * i) << i;
        EXPECT_EQ(point.oldPosition.x, point.position.x) << i;
        EXPECT_EQ(point.oldPosition.y, point.position.y) << i;
        EXPECT_FLOAT_EQ(point.mass, i == 0 ? 0.0f : 4.0f) << i;
    }
}

// Pushes, buoyancy and sway bend the strand; the root never leaves its place, and over a
// long run no segment stretches or shrinks without bound.
TEST_F(SeaweedStrandTest, TheRootStaysPinnedAndSegmentsStayBoundedOverALongRun) {
    SeaweedStrand strand;
    strand.init(20.0f, 100.0f, 5, kBottom, 4.0f, degToRad(40.0f));
    float shortest = 1e9f;
    float longest = 0.0f;
    for (int step = 0; step < 10000; ++step) {
        if (step % 97 == 0) {
            const Vector2 at = strand.getPointPosition(3);
            strand.handleTouchMoved(at, at - Vector2(step % 2 ? 60.0f : -60.0f, 5.0f), 1.0f);
        }
        strand.update(kSeaweedStrandFrame);
        const Vector2 root = strand.getPointPosition(0);
        ASSERT_EQ(root.x, kBottom.x) << "step " << step;
        ASSERT_EQ(root.y, kBottom.y) << "step " << step;
        for (int i = 0; i < 5; ++i) {
            const float length = (strand.getPointPosition(i + 1) - strand.getPointPosition(i)).length();
            ASSERT_TRUE(std::isfinite(length)) << "step " << step;
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
    }
    EXPECT_GT(shortest, 0.5f * 20.0f);
    EXPECT_LT(longest, 2.0f * 20.0f);
    // Buoyancy lifts it: the tip stays above the root.
    EXPECT_LT(strand.getPointPosition(5).y, kBottom.y);
}

// Only points within two segment lengths of the pointer are pushed: a move far from the
// strand, or one that only passes the root, leaves it exactly as its twin.
TEST_F(SeaweedStrandTest, APointerFarFromEveryPointButTheRootChangesNothing) {
    const struct {
        const char* what;
        Vector2 current;
        Vector2 previous;
    } cases[] = {
        {"far to the side", kBottom + Vector2(300.0f, -50.0f), kBottom + Vector2(-300.0f, -50.0f)},
        {"just below the root", kBottom + Vector2(0.0f, 25.0f), kBottom + Vector2(-200.0f, 25.0f)},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        SeaweedStrand pushed;
        SeaweedStrand twin;
        make(pushed);
        make(twin);
        pushed.handleTouchMoved(item.current, item.previous, 1.0f);
        for (int i = 0; i <= 5; ++i) {
            EXPECT_EQ(pushed.getPoints().getParticle(i).oldPosition.x, twin.getPoints().getParticle(i).oldPosition.x);
            EXPECT_EQ(pushed.getPoints().getParticle(i).oldPosition.y, twin.getPoints().getParticle(i).oldPosition.y);
        }
    }
}

// A push at the tip gives it 12 % of the move at full falloff; the screen's back strands get
// half of what the front ones get.
TEST_F(SeaweedStrandTest, APushAtTheTipMovesItByItsShareOfThePointerMove) {
    const struct {
        float scale;
        float expectedStep;
    } cases[] = {{1.0f, 0.12f * 50.0f}, {0.5f, 0.12f * 25.0f}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.scale);
        SeaweedStrand strand;
        make(strand);
        const Vector2 tip = strand.getPointPosition(5);
        strand.handleTouchMoved(tip, tip - Vector2(50.0f, 0.0f), item.scale);
        const Particle& point = strand.getPoints().getParticle(5);
        EXPECT_NEAR(point.position.x - point.oldPosition.x, item.expectedStep, 1e-4f);
        // Point 4 is one segment away: falloff 0.5 and its own share.
        const Particle& below = strand.getPoints().getParticle(4);
        EXPECT_NEAR(below.position.x - below.oldPosition.x,
                    item.scale * 50.0f * (0.01f + 0.11f * 0.8f) * 0.5f, 1e-4f);
    }
}

// A strand of no length has every point on its root: no segment has a direction, and no
// correction turns into a division by zero; only the sway moves the points apart.
TEST_F(SeaweedStrandTest, CoincidingPointsGetNoCorrection) {
    SeaweedStrand strand;
    make(strand, 5, 0.0f);
    strand.update(kSeaweedStrandFrame);
    for (int i = 0; i <= 5; ++i) {
        const Vector2 position = strand.getPointPosition(i);
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y)) << i;
        EXPECT_NEAR(position.x, kBottom.x, 0.01f) << i;
    }
}

TEST_F(SeaweedStrandTest, ASecondInitScalesBuoyancyAgainAndKeepsOrRenewsItsVertices) {
    setScreen(Vector2(640.0f, 960.0f));
    SeaweedStrand strand;
    make(strand);
    EXPECT_FLOAT_EQ(strand.getBuoyancy(), -600.0f);
    const PositionTextureColorVert* first = strand.getVertices();
    make(strand);
    EXPECT_FLOAT_EQ(strand.getBuoyancy(), -1200.0f);
    EXPECT_EQ(strand.getVertices(), first);
    make(strand, 8);
    EXPECT_EQ(strand.getNumVertices(), 20);
    EXPECT_EQ(strand.getNumSegments(), 8);
    EXPECT_EQ(strand.getPoints().getNumParticles(), 9u);
}

// The sway pushes points 1 and 2, so a shorter strand is made with two segments.
TEST_F(SeaweedStrandTest, FewerThanTwoSegmentsAreLoggedAndMadeTwo) {
    for (int segments : {1, 0, -3}) {
        SCOPED_TRACE(segments);
        VorlaneTest::LogCapture log;
        SeaweedStrand strand;
        make(strand, segments);
        EXPECT_EQ(log.errorCount(), 1u);
        EXPECT_EQ(strand.getNumSegments(), 2);
        EXPECT_FLOAT_EQ(strand.getSegmentLength(), 50.0f);
        EXPECT_EQ(strand.getNumVertices(), 8);
        strand.update(kSeaweedStrandFrame);
        EXPECT_TRUE(std::isfinite(strand.getPointPosition(2).x));
    }
}

// Drawn on a real context: the ribbon covers the strand's width around its points, the root
// gets the bottom of the texture and the tip its top, and the strip's ends are doubled.
TEST_F(SeaweedStrandTest, TheRibbonIsDrawnAroundThePointsWithTheTextureRootToTip) {
    const int size = 64;
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, size, size);
    ASSERT_TRUE(context.valid()) << context.error();
    fetchOESEntryPoints();
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    GraphicsGL::getState() = GraphicsGL::State();
    GraphicsGL::setViewport(0, 0, size, size);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(0.0f, size, size, 0.0f, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    GraphicsGL::setAlphaBlending(false, GL_ONE, GL_ZERO);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    TestSupport::TempDir dir;
    SharedPtr<Texture> green = VorlaneTest::makeTestTexture(dir, "strand", VorlaneTest::filledImage(4, 4, 0, 200, 0, 255));
    ASSERT_TRUE(green);
    SeaweedStrand strand;
    strand.init(10.0f, 40.0f, 4, Vector2(32.0f, 52.0f), 4.0f, 0.0f);
    strand.setTexture(green);
    strand.draw(nullptr);

    const auto at = [&](int x, int y) { return context.pixel(x, size - 1 - y); };
    EXPECT_EQ(at(32, 30)[1], 200);
    EXPECT_EQ(at(32, 30)[0], 0);
    EXPECT_EQ(at(29, 45)[1], 200);
    EXPECT_EQ(at(20, 30)[0], 255) << "outside the ribbon's width";
    EXPECT_EQ(at(32, 8)[0], 255) << "above the tip";

    const PositionTextureColorVert* vertices = strand.getVertices();
    const Rect rect = green->getTextureRect();
    EXPECT_EQ(vertices[0].x, vertices[1].x);
    EXPECT_EQ(vertices[10].x, vertices[11].x);
    EXPECT_FLOAT_EQ(vertices[0].v, rect.upper_left.y + rect.size.y);
    EXPECT_FLOAT_EQ(vertices[11].v, rect.upper_left.y);
    EXPECT_FLOAT_EQ(vertices[0].x, 32.0f + 5.0f);
    EXPECT_FLOAT_EQ(vertices[2].x, 32.0f - 5.0f);
    EXPECT_FLOAT_EQ(vertices[2].u, rect.upper_left.x + rect.size.x);
    TextureManager::getManager()->clearCache();
}

}  // namespace
