/*
 * Checks the debug outlines of an interactive object by drawing them alone on a black screen and
 * reading pixels back. A small subclass supplies a known square, and the fixture's drawn wraps
 * each drawing call in the same camera, blending and batch. Where a line's exact place is not
 * fixed by the test, a range of pixels or the whole screen is searched instead of one point.
 */
#include "DrawingFixture.h"

#include "Interactive/InteractiveObject.h"

#include "Graphics/SpriteBatch.h"

#include <gtest/gtest.h>

#include <vector>

using Cascadoria::InteractiveObject;
using Cascadoria::World;
using Vorlane::Color;
using Vorlane::PropertyList;
using Vorlane::SpriteBatch;
using Vorlane::Vector2;

namespace DrawingTest {

namespace {

// An object with a known shape; the using-declaration below lets the tests call _buildVaccuum
// directly.
class OutlinedObject : public InteractiveObject {
public:
    OutlinedObject() : InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false) {
        // A 4 x 4 square around the origin.
        addShape({Vector2(-2.0f, -2.0f), Vector2(2.0f, -2.0f), Vector2(2.0f, 2.0f), Vector2(-2.0f, 2.0f)});
        updateShapes();
    }
    using InteractiveObject::_buildVaccuum;
};

class ObjectDebugDrawingTest : public DrawingFixture {
protected:
    // Takes any callable that accepts a SpriteBatch. The screen is cleared on each call, so a
    // second drawing in one test is judged without the first. The flush sends the queued quads to
    // GL before pixels are read.
    template <typename Draw>
    void drawn(Draw draw) {
        clearScreen(Color::Black);
        setCameraView(Vector2(0.0f, 0.0f), kCameraSize);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        SpriteBatch batch;
        batch.start(SpriteBatch::OptimalLayered);
        draw(batch);
        batch.flush();
        glFinish();
    }
};

TEST_F(ObjectDebugDrawingTest, ShapesAndTheBoxOutlineTheObject) {
    OutlinedObject object;
    drawn([&object](SpriteBatch& batch) { object.debugDrawShapes(&batch, Color::Red, 0.5f); });
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(2.0f, 0.5f)), Color::Red, 8));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.5f, -2.0f)), Color::Red, 8));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.5f, 0.5f)), Color::Black, 8));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(3.5f, 0.5f)), Color::Black, 8));

    drawn([&object](SpriteBatch& batch) { object.debugDrawAABB(&batch, Color::Cyan, 0.5f); });
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.5f, 0.5f)), Color::Black, 8));
    // The box stands a margin outside the shape, on every side.
    int lit = 0;
    // A pixel is 16 / 128 = 0.125 units wide and the step is 0.1, so no column between the ends is
    // skipped. One cyan hit is enough, whatever the margin is.
    for (float x = 1.6f; x < 3.4f; x += 0.1f) {
        lit += pixelNear(pixelAt(Vector2(x, 0.5f)), Color::Cyan, 8) ? 1 : 0;
    }
    EXPECT_GT(lit, 0);
}

TEST_F(ObjectDebugDrawingTest, APathConstraintDrawsItsSegmentsInGreen) {
    OutlinedObject object;
    object.constrainToPath({Vector2(-6.0f, 3.0f), Vector2(6.0f, 3.0f)});
    drawn([&object](SpriteBatch& batch) { object.debugDrawConstraints(&batch, 0.5f); });
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-4.5f, 3.0f)), Color::Green, 8));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(4.5f, 3.0f)), Color::Green, 8));
    // The mirrored side of the screen stays black, so the line is not drawn at the wrong height.
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.5f, -3.0f)), Color::Black, 8));
}

// In a world in editor mode the background pass outlines the vacuum's volume, which the
// object's own shape does not reach; in play it draws nothing of it.
TEST_F(ObjectDebugDrawingTest, TheVacuumVolumeIsOutlinedOnlyInEditorMode) {
    for (bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor" : "play");
        World world(0.8f, 213);
        world.setEditorMode(editor);
        OutlinedObject object;
        // The world is declared before the object and so outlives it, as the object is given its
        // address.
        object.setWorld(&world);
        PropertyList vacuum;
        vacuum["VacuumMinAngle"] = "-10";
        vacuum["VacuumMaxAngle"] = "10";
        vacuum["VacuumMaxD"] = "5";
        vacuum["VacuumCenterOffsetA"] = "0 0";
        vacuum["VacuumCenterOffsetB"] = "0 0";
        object.setProperties(vacuum);
        // The volume is built from the properties set just before, and the shapes are updated
        // after it.
        object._buildVaccuum();
        object.updateShapes();
        // Without a vacuum the play case would pass for the wrong reason, since nothing red could
        // appear.
        ASSERT_TRUE(object.hasVacuum());
        drawn([&object](SpriteBatch& batch) { object.drawBackground(&batch, false, 0.5f); });
        int red = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const auto pixel = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight).pixel(x, y);
                red += pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60 ? 1 : 0;
            }
        }
        // One comparison serves both rounds: some red pixel is required in the editor and none in
        // play.
        EXPECT_EQ(red > 0, editor);
    }
}

}  // namespace

}  // namespace DrawingTest
