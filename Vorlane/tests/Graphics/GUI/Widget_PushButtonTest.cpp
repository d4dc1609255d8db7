/*
 * Covers a push button from finger input to reports, caption fitting, texture tiling, labels,
 * drawing and copying. Finger events set the pressed state and queue actions, and update() hands
 * out at most one queued action per call, true for pressed and false for released. reportsFor()
 * plays a whole gesture through a WidgetManager, while the other tests call the button directly
 * with a FingerInfo of their own. Labels are attached by address, and they move with the button
 * and get their caption colour from it when it draws.
 */
#include "../../SceneGraph/VectorExpectations.h"
#include "GuiFontFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Vorlane;
using WidgetTest::RecordingHandler;
using WidgetTest::RecordingWidget;

namespace {

const float kPushButtonFrameSeconds = 0.03125f;
const Color kGrey127(127, 127, 127, 255);

class Widget_PushButtonTest : public WidgetTest::GuiFontFixture {};

// What a finger does to a 100 by 100 button at (100, 100), frame by frame.
enum Gesture { Lifted, SlidOff, Stolen };

// The pressed (true) and released (false) actions the handler received, in order.
std::vector<bool> reportsFor(bool reactOnDown, bool enabled, Gesture gesture, bool& pressedWhileHeld) {
    RecordingHandler handler;
    WidgetManager manager(&handler, Vector2(1280, 720));
    auto* button = new Widget_PushButton(4, Vector2(100, 100), Vector2(100, 100), SharedPtr<Texture>(), reactOnDown);
    button->setEnabled(enabled);
    // The second argument is the priority, and the lower number comes first, so the widget added
    // below with 2 is asked before this button with 5.
    manager.addWidget(button, 5);
    // A widget of higher priority beside the button that takes fingers moving onto it.
    auto* thief = new RecordingWidget(9, Vector2(300, 100), Vector2(100, 100));
    // It refuses fingers that go down, so it can only get one that slides onto it.
    thief->acceptsDown = false;
    manager.addWidget(thief, 2);

    manager.touchDown(0, Vector2(100, 100));
    manager.update(kPushButtonFrameSeconds);
    // Read while the finger is still down, as the pressed look is gone by the end of each gesture.
    pressedWhileHeld = button->isPressed();
    manager.update(kPushButtonFrameSeconds);
    if (gesture == SlidOff) {
        // The button covers 50 to 150 both ways, so y 400 is off it and on no other widget.
        manager.touchMoved(0, Vector2(100, 400), Vector2());
        manager.update(kPushButtonFrameSeconds);
    } else if (gesture == Stolen) {
        manager.touchMoved(0, Vector2(300, 100), Vector2());
        manager.update(kPushButtonFrameSeconds);
    }
    // The position given here lies outside the button, yet the plain lift still counts as a lift
    // over it. Leaving is decided by touchMoved() alone.
    manager.touchUp(0, Vector2());
    manager.update(kPushButtonFrameSeconds);
    // Actions come out one per update, so a second frame picks up one that is still queued.
    manager.update(kPushButtonFrameSeconds);
    // However the finger left, the button must not stay pressed.
    EXPECT_FALSE(button->isPressed());
    std::vector<bool> reports;
    for (const Widget::WidgetActionRet& ret : handler.events) {
        reports.push_back(ret.valBool);
    }
    return reports;
}

TEST_F(Widget_PushButtonTest, ItReportsByItsReactionModeWhetherEnabledAndHowTheFingerLeft) {
    struct Case {
        const char* name;
        bool reactOnDown;
        bool enabled;
        Gesture gesture;
        std::vector<bool> reports;
    };
    const Case cases[] = {
        {"on release: lifted over it", false, true, Lifted, {true}},
        {"on release: slid off first", false, true, SlidOff, {}},
        {"on release: taken by another widget", false, true, Stolen, {}},
        {"on release, disabled", false, false, Lifted, {}},
        {"on down: lifted", true, true, Lifted, {true, false}},
        {"on down: slid off", true, true, SlidOff, {true, false}},
        {"on down: taken by another widget", true, true, Stolen, {true}},
        {"on down, disabled: lifted", true, false, Lifted, {}},
        {"on down, disabled: slid off", true, false, SlidOff, {}},
    };
    // When reacting on down, sliding off still sends the released action, but a finger taken by
    // another widget leaves the handler with the pressed one alone. Code that pairs the two must
    // allow for that.
    for (const Case& c : cases) {
        bool pressed = false;
        EXPECT_EQ(reportsFor(c.reactOnDown, c.enabled, c.gesture, pressed), c.reports) << c.name;
        // Disabling silences the reports but not the pressed look, so this holds for the disabled
        // cases too.
        EXPECT_TRUE(pressed) << c.name << ": the pressed look shows while the finger is down";
    }
}

TEST_F(Widget_PushButtonTest, BothPendingActionsAreReportedOnSuccessiveFramesAndResetDropsThem) {
    Widget_PushButton button(4, Vector2(100, 100), Vector2(100, 100), SharedPtr<Texture>(), true);
    FingerInfo finger;
    EXPECT_TRUE(button.acceptNewFingerDown(0, &finger));
    // Down and up both happen before any update, so two actions are waiting, and neither may
    // overwrite the other.
    button.releaseFingerUp(0, &finger);
    Widget::WidgetActionRet ret;
    ASSERT_TRUE(button.update(kPushButtonFrameSeconds, ret));
    EXPECT_TRUE(ret.valBool);
    ASSERT_TRUE(button.update(kPushButtonFrameSeconds, ret));
    EXPECT_FALSE(ret.valBool);
    EXPECT_FALSE(button.update(kPushButtonFrameSeconds, ret));

    EXPECT_TRUE(button.acceptNewFingerDown(0, &finger));
    EXPECT_TRUE(button.isPressed());
    // The press above has not been reported yet; the reset must drop it along with the pressed
    // state.
    button.reset();
    EXPECT_FALSE(button.isPressed());
    EXPECT_FALSE(button.update(kPushButtonFrameSeconds, ret));
    EXPECT_FALSE(button.acceptNewFingerEntered(1, &finger)) << "a finger must go down on it";

    // Reacting on release, a held button refuses a second finger.
    button.setReactOnDown(false);
    EXPECT_TRUE(button.acceptNewFingerDown(0, &finger));
    EXPECT_FALSE(button.acceptNewFingerDown(1, &finger));
    // False means the button keeps the finger while it moves or rests on it.
    EXPECT_FALSE(button.releaseFingerMoved(0, &finger));
    EXPECT_FALSE(button.releaseFingerStayed(0, &finger));
}

TEST_F(Widget_PushButtonTest, TheCaptionOnlyShrinksToTheRoomLeftByTheEdgePadding) {
    struct Case {
        const char* name;
        Vector2 size;
        const char* caption;  // 10 wide a letter, 20 high a line
        float scale;
    };
    const Case cases[] = {
        {"fits", Vector2(100, 40), "abc", 1.0f},
        {"too wide: width to size.x - 20", Vector2(60, 40), "abcdef", 40.0f / 60.0f},
        {"too high: height to size.y - 5", Vector2(200, 20), "ab", 15.0f / 20.0f},
        {"too wide, but the height is the tighter fit", Vector2(40, 15), "abc", 10.0f / 20.0f},
        {"no room across", Vector2(20, 40), "ab", 0.0f},
        {"less than no room either way", Vector2(10, 3), "ab", 0.0f},
        {"an empty caption", Vector2(10, 3), "", 1.0f},
    };
    // The room is the size less the edge padding of 20 across and 5 down, and the smaller ratio
    // wins. For "abc" on 40 by 15 that is 20 / 30 across and 10 / 20 down, so 0.5. Negative room
    // gives 0, not a negative scale, and an empty caption has no width to divide by and keeps 1.
    for (const Case& c : cases) {
        Widget_PushButton button(1, Vector2(50, 50), c.size, SharedPtr<Texture>(), false, c.caption, "caption");
        EXPECT_FLOAT_EQ(button.getTextScale(), c.scale) << c.name;
    }

    Widget_PushButton button(1, Vector2(50, 50), Vector2(60, 40), SharedPtr<Texture>(), false, "ab", "caption");
    // The requested 3 does not survive the next change of text, which fits the caption anew.
    button.setTextScale(3.0f);
    button.setDisplayText("abcdef");
    EXPECT_FLOAT_EQ(button.getTextScale(), 40.0f / 60.0f) << "the fitted scale, not the requested one";
    button.setLocalScale(Vector2(2, 2));
    // The width is now 60 * 2 - 20 = 100 and the caption needs 60, so it returns to full size but
    // never grows beyond it.
    EXPECT_FLOAT_EQ(button.getTextScale(), 1.0f) << "room of 100 at scale 2";
    button.setEdgePadding(Vector2(80, 5));
    // The padding is not scaled with the button: 120 - 80 leaves 40 for the 60 wide caption.
    EXPECT_FLOAT_EQ(button.getTextScale(), 40.0f / 60.0f);

    Widget_PushButton unknownFont(1, Vector2(50, 50), Vector2(10, 10), SharedPtr<Texture>(), false, "abcdef", "none");
    // Without a font the caption cannot be measured, so the scale stays 1 even though this button
    // has no room.
    EXPECT_EQ(unknownFont.getFont(), nullptr);
    EXPECT_FLOAT_EQ(unknownFont.getTextScale(), 1.0f);
}

TEST_F(Widget_PushButtonTest, TilingRepeatsTheTextureAndItsAnimationShiftsTheCornerEachUpdate) {
    SharedPtr<Texture> texture = makeTexture("tile");
    Widget_PushButton button(1, Vector2(50, 50), Vector2(40, 20), texture, false);
    button.setHilightTexture(makeTexture("tile_hilight"));
    // The tile counts below equal the rectangle sizes only because the whole texture is 1 wide.
    ASSERT_FLOAT_EQ(texture->getTextureRect().size.x, 1.0f);

    button.setTile(Vector2(2, 1));
    EXPECT_VEC_NEAR(Vector2(0, 0), button.getTextureRect().upper_left);
    EXPECT_VEC_NEAR(Vector2(2, 1), button.getTextureRect().size);
    // The highlight face gets the same tiling, so the pattern does not jump when the button is
    // pressed.
    EXPECT_VEC_NEAR(Vector2(2, 1), button.getHilightTextureRect().size);

    button.setTileAnimation(Vector2(0.01f, 0));
    Widget::WidgetActionRet ret;
    // The two updates pass very different times, yet each adds 0.01, which makes 0.02.
    button.update(kPushButtonFrameSeconds, ret);
    button.update(0.5f, ret);
    EXPECT_VEC_NEAR(Vector2(0.02f, 0), button.getTextureRect().upper_left) << "per update, whatever the time";
    EXPECT_VEC_NEAR(Vector2(0.02f, 0), button.getHilightTextureRect().upper_left);
    button.setTile(Vector2(2, 1));
    EXPECT_VEC_NEAR(Vector2(0, 0), button.getTextureRect().upper_left) << "a new tiling resets the corner";

    button.setTileOffset(Vector2(0.5f, 0.25f));
    EXPECT_VEC_NEAR(Vector2(0.5f, 0.25f), button.getHilightTextureRect().upper_left);
    // Square tiles of aspect 1 across a 40 by 20 button: 4 across, 2 down.
    button.setTile(Vector2(4, 1), 1.0f);
    // Four tiles across 40 are 10 wide each, and aspect 1 makes them 10 high, so 20 / 10 = 2 fit
    // down. The 1 given for y is not used.
    EXPECT_VEC_NEAR(Vector2(4, 2), button.getTextureRect().size);
}

TEST_F(Widget_PushButtonTest, LabelsFollowTheButtonAndTakeItsCaptionLookWhenItDraws) {
    Widget_PushButton button(1, Vector2(100, 100), Vector2(40, 20), makeTexture("face"), false);
    button.setTextHilightOffset(Vector2(2, 3));
    button.setTextHilightColor(Color::Red);
    Widget_Label label(2, Vector2(110, 90), Vector2(30, 10));
    button.addLabel(&label);

    // The button moves by (100, 50), and the label is shifted by the same amount, which keeps its
    // distance of (10, -10).
    button.setLocalPosition(Vector2(200, 150));
    EXPECT_VEC_NEAR(Vector2(210, 140), label.getLocalPosition());
    button.applyPositionOffset(Vector2(-10, 10));
    EXPECT_VEC_NEAR(Vector2(200, 150), label.getLocalPosition());

    FingerInfo finger;
    button.acceptNewFingerDown(0, &finger);
    SpriteBatch batch;
    batch.start();
    // The label's colour is set during draw(), so a state change shows on it only after the button
    // has been drawn again.
    button.draw(&batch);
    batch.flush();
    EXPECT_EQ(label.getTextDisplayColor(), Color::Red) << "the pressed caption colour";

    button.releaseFingerUp(0, &finger);
    button.setEnabled(false);
    batch.start();
    button.draw(&batch);
    batch.flush();
    EXPECT_EQ(label.getTextDisplayColor(), kGrey127) << "the disabled caption colour";
}

TEST_F(Widget_PushButtonTest, ItDrawsTheTextureAndTintOfItsStateAndNothingWithoutATexture) {
    struct Case {
        const char* name;
        bool texture;
        bool hilightTexture;
        bool pressed;
        bool enabled;
        Pixel centre;
    };
    // Red normal face, green highlight face; the disabled tint is yellow.
    const Case cases[] = {
        {"normal", true, true, false, true, Pixel{255, 0, 0, 255}},
        {"pressed: highlight face, highlight tint", true, true, true, true, Pixel{0, 127, 0, 255}},
        {"pressed without a highlight face: the highlight tint", true, false, true, true, Pixel{127, 0, 0, 255}},
        {"disabled", true, true, false, false, Pixel{255, 0, 0, 255}},
        {"disabled and held: highlight face, disabled tint", true, true, true, false, Pixel{0, 255, 0, 255}},
        {"no normal face: nothing at all", false, true, true, true, Pixel{0, 0, 0, 0}},
    };
    // Tints multiply the face: the highlight tint turns 255 into 127. Yellow leaves both red and
    // green at 255, so the held, disabled case can show that the disabled tint replaces the
    // highlight tint.
    for (const Case& c : cases) {
        Widget_PushButton button(1, Vector2(32, 32), Vector2(24, 24),
                                 c.texture ? colourTexture("red", 255, 0, 0) : SharedPtr<Texture>(),
                                 c.hilightTexture ? colourTexture("green", 0, 255, 0) : SharedPtr<Texture>(), false,
                                 "a", "caption");
        button.setDisabledColor(Color::Yellow);
        button.setEnabled(c.enabled);
        FingerInfo finger;
        if (c.pressed) {
            button.acceptNewFingerDown(0, &finger);
        }
        drawAlone(button);
        expectPixelNear(24, 32, c.centre, std::string(c.name) + ", beside the caption (x 28 to 36)");
        // The button spans 20 to 44 both ways, so y 45 is the first row clearly outside it.
        EXPECT_EQ(at(32, 45), (Pixel{0, 0, 0, 0})) << c.name << ": below the button";
    }
}

TEST_F(Widget_PushButtonTest, ACopyKeepsTheLookButNeitherTheLabelsNorTheirGroup) {
    Widget_Label label(2, Vector2(110, 90), Vector2(30, 10));
    // Held by pointer so that it can be destroyed while the buttons made from it live on.
    auto source = std::make_unique<Widget_PushButton>(1, Vector2(100, 100), Vector2(40, 20), makeTexture("face"),
                                                      true, "ab", "caption");
    source->addLabel(&label);

    Widget_PushButton copy(*source);
    EXPECT_TRUE(copy.getLabels().empty());
    EXPECT_EQ(copy.getTexture().get(), source->getTexture().get());
    EXPECT_EQ(copy.getDisplayText(), "ab");
    EXPECT_TRUE(copy.getReactOnDown());
    // If the copy shared the source's label group, this move would drag the label along.
    copy.setLocalPosition(Vector2(0, 0));
    EXPECT_VEC_NEAR(Vector2(110, 90), label.getLocalPosition()) << "the label stays with the source";

    // Assigned over, a button lets go of its own labels and frees their group.
    Widget_Label own(3, Vector2(0, 0), Vector2(10, 10));
    Widget_PushButton target(5, Vector2(0, 0), Vector2(10, 10));
    target.addLabel(&own);
    // The target already has a label, so the assignment must release that one as well as not take
    // over the source's.
    target = *source;
    EXPECT_TRUE(target.getLabels().empty());
    EXPECT_EQ(target.getWidgetNameAsInt(), 5) << "the target keeps its id";
    source.reset();
    // With the source destroyed, a leftover link to either label would show here: both must stay
    // where they are. The labels belong to the test and outlive the button they were attached to.
    target.setLocalPosition(Vector2(300, 300));
    EXPECT_VEC_NEAR(Vector2(0, 0), own.getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(110, 90), label.getLocalPosition());
}

}  // namespace
