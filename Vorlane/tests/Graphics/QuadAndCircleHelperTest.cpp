/*
 * Checks the immediate drawing helpers for quads, outlines, circle slices and curved arrows by
 * recording the GL draws they issue. The helpers send unit-sized shapes and leave position,
 * rotation and size to the modelview matrix, so the tests read placement from the captured matrix
 * and shape from the captured positions. Some results stay behind in shared state, namely the
 * static arrays of QuadHelper and the GL line width, and the tests read those after the call.
 */
#include "DrawCapture.h"
#include "GLTest.h"

#include "Graphics/CircleHelper.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/QuadHelper.h"
#include "Math/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using Vorlane::CircleHelper;
using Vorlane::Color;
using Vorlane::QuadHelper;
using Vorlane::Rect;
using Vorlane::Vector2;
using VorlaneTest::CapturedDraw;
using VorlaneTest::DrawCapture;

namespace {

class QuadAndCircleHelperTest : public VorlaneTest::GLTest {
protected:
    // The base set-up runs first, and the modelview matrix then starts as identity, so that a
    // captured matrix holds nothing but the helper's own transform.
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

// Gives the unit vector at an angle counted from +y towards -x: 0 degrees is (0, 1) and 90 degrees
// is (-1, 0). The slice and arrow tests use it as their reference for points on the circle.
Vector2 direction(float degrees) {
    float radians = Vorlane::degToRad(degrees);
    return Vector2(-sinf(radians), cosf(radians));
}

TEST_F(QuadAndCircleHelperTest, ARectangleRewritesTheCustomTextureCoordinates) {
    DrawCapture capture;
    QuadHelper::drawQuad(0, Vector2(0, 0), 0.0f, Vector2(1, 1), Rect(0.25f, 0.5f, 0.5f, 0.25f), Color::White);
    // Pairs of u and v in strip order. The rectangle starts at (0.25, 0.5) and measures 0.5 by
    // 0.25, so u runs from 0.25 to 0.75, and v begins at the far edge, 0.5 + 0.25 = 0.75.
    const float expected[8] = {0.25f, 0.75f, 0.75f, 0.75f, 0.25f, 0.5f, 0.75f, 0.5f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(QuadHelper::mCustomTexCoords[i], expected[i]) << i;
    }
    ASSERT_EQ(capture.draws().size(), 1u);
    EXPECT_EQ(capture.draws()[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(capture.draws()[0].count, 4);
    EXPECT_TRUE(capture.draws()[0].textured);
}

TEST_F(QuadAndCircleHelperTest, AQuadIsPlacedByTheMatrixBetweenAPushAndAPop) {
    DrawCapture capture;
    QuadHelper::drawQuadColored(Vector2(5, 7), 90.0f, Vector2(4, 2), Color::Red);
    ASSERT_EQ(capture.draws().size(), 1u);
    const CapturedDraw& draw = capture.draws()[0];
    EXPECT_FALSE(draw.textured);
    // Column-major: translation (5, 7); a quarter turn of the scaled axes.
    EXPECT_NEAR(draw.modelview[12], 5.0f, 1e-5f);
    EXPECT_NEAR(draw.modelview[13], 7.0f, 1e-5f);
    // The first column is the x axis scaled by 4 and turned onto +y, giving (0, 4); the second is
    // the y axis scaled by 2 and turned onto -x, giving (-2, 0).
    EXPECT_NEAR(draw.modelview[0], 0.0f, 1e-5f);
    EXPECT_NEAR(draw.modelview[1], 4.0f, 1e-5f);
    EXPECT_NEAR(draw.modelview[4], -2.0f, 1e-5f);
    ASSERT_EQ(draw.positions.size(), 4u);
    EXPECT_EQ(draw.positions[0], Vector2(-0.5f, -0.5f));
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // The translation is gone again after the call, so a later draw does not inherit this quad's
    // placement.
    EXPECT_FLOAT_EQ(after[12], 0.0f);
    EXPECT_EQ(QuadHelper::mColors[3], Vorlane::packColor(Color::Red));
}

TEST_F(QuadAndCircleHelperTest, AnOutlineIsFourBarsOnTheEdges) {
    DrawCapture capture;
    QuadHelper::drawQuadOutline(Vector2(20, 30), 0.0f, Vector2(10, 6), 2.0f, Color::White);
    struct Bar {
        Vector2 centre;
        Vector2 size;
    };
    // The horizontal bars lie at y = 30 ± 3 and are 10 - 2 = 8 long; the vertical ones lie at x =
    // 20 ± 5 and are 6 + 2 = 8 long. The vertical bars fill the corners, so no two bars overlap,
    // which would show with a translucent colour.
    const Bar bars[4] = {{Vector2(20, 33), Vector2(8, 2)},
                         {Vector2(20, 27), Vector2(8, 2)},
                         {Vector2(15, 30), Vector2(2, 8)},
                         {Vector2(25, 30), Vector2(2, 8)}};
    ASSERT_EQ(capture.draws().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const GLfloat* m = capture.draws()[i].modelview;
        EXPECT_NEAR(m[12], bars[i].centre.x, 1e-4f) << i;
        EXPECT_NEAR(m[13], bars[i].centre.y, 1e-4f) << i;
        EXPECT_NEAR(m[0], bars[i].size.x, 1e-4f) << i;
        EXPECT_NEAR(m[5], bars[i].size.y, 1e-4f) << i;
    }
}

TEST_F(QuadAndCircleHelperTest, ASegmentDrawsWholeTrianglesAndOneEndingAtItsAngle) {
    // A full circle has 32 triangles of 11.25 degrees. A slice of 100 degrees holds 8 whole ones,
    // up to 90 degrees, plus one that ends at 100, so 9; an angle of 0 still draws one triangle
    // without area.
    struct Case {
        float segment;
        int triangles;
    };
    // Out of range, the slice is clamped to a full circle or to nothing.
    const Case cases[] = {{360, 32}, {180, 17}, {0, 1}, {100, 9}, {400, 32}, {-20, 1}, {1e9f, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        DrawCapture capture;
        CircleHelper::drawFilledCircleSegment(Vector2(0, 0), 0.0f, 1.0f, c.segment, true, Color::White);
        ASSERT_EQ(capture.draws().size(), 1u);
        const CapturedDraw& draw = capture.draws()[0];
        EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(draw.count, 3 * c.triangles);
        EXPECT_FALSE(Vorlane::GraphicsGL::isVertexClientStateEnabled());
    }
    DrawCapture capture;
    CircleHelper::drawFilledCircleSegment(Vector2(0, 0), 0.0f, 1.0f, 100.0f, false, Color::White);
    const std::vector<Vector2>& points = capture.draws()[0].positions;
    ASSERT_EQ(points.size(), 27u);
    // Nine triangles make 27 vertices: the last one lies at the slice's own angle, and the one
    // before it at 8 * 11.25 = 90 degrees.
    EXPECT_NEAR(points[26].x, direction(100.0f).x, 1e-5f);
    EXPECT_NEAR(points[26].y, direction(100.0f).y, 1e-5f);
    EXPECT_NEAR(points[25].x, direction(90.0f).x, 1e-5f);
    // A false flag mirrors the slice in y.
    EXPECT_NEAR(capture.draws()[0].modelview[5], -1.0f, 1e-6f);
}

TEST_F(QuadAndCircleHelperTest, ACurvedArrowEndsInBarbsTenDegreesBackFromTheTip) {
    struct Case {
        float arc;
        float barb;
    };
    // Back from the tip means towards the start of the arc, so the barb angle of a negative arc is
    // -80, not -100.
    const Case cases[] = {{90.0f, 80.0f}, {-90.0f, -80.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arc);
        DrawCapture capture;
        CircleHelper::drawCurvedArrow(Vector2(0, 0), 0.0f, 2.0f, c.arc, true, 3.0f, Color::White);
        ASSERT_EQ(capture.draws().size(), 1u);
        const CapturedDraw& draw = capture.draws()[0];
        EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_LINE_STRIP));
        ASSERT_EQ(draw.positions.size(), 36u);
        Vector2 tip = direction(c.arc);
        // Vertices 0 to 32 trace the arc, with 16 halfway. The strip then runs to the outer barb
        // at 1.1 times the radius, to the inner one at 0.85, and back to the tip as vertex 35,
        // which closes the head.
        EXPECT_NEAR(draw.positions[32].x, tip.x, 1e-5f);
        EXPECT_NEAR(draw.positions[35].y, tip.y, 1e-5f);
        EXPECT_NEAR(draw.positions[33].x, direction(c.barb).x * 1.1f, 1e-5f);
        EXPECT_NEAR(draw.positions[34].y, direction(c.barb).y * 0.85f, 1e-5f);
        EXPECT_NEAR(draw.positions[16].x, direction(c.arc / 2).x, 1e-5f);
    }
    // The helper leaves its line width set, so the test puts it back to 1 for whatever draws next.
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 3.0f);
    glLineWidth(1.0f);
}

}  // namespace
