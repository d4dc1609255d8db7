/*
 * Drives the animation test screen with the staged characters, which need the KDR_STAGED_CONTENT
 * folder. The fixture lays its own layout folder over the staged content and has the screen flow
 * build a probe for id 16. Tests press buttons through the event handler and read back the
 * character index, the loaded actor, the label and the two room pictures. Managers and the screen
 * resolution are shared state, so TearDown clears or restores them once the screens are gone.
 */
#include "Screens/Screen_AnimationTest.h"

#include "Support/ScreenFlow.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_AnimationTest;

namespace {

// Exposes the current character and the widgets. The actor pointer stays owned by the screen, and
// changing character replaces the object behind it, so a test must fetch it again after such a
// press.
class AnimationTestProbe : public Screen_AnimationTest {
public:
    int actorIndex() const { return mActorIndex; }
    SkeletonActor* actor() const { return mActor.get(); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    // A missing widget counts as no toggle, so an id that the layout lacks gives a plain failure
    // and not a crash.
    bool isToggle(int id) const {
        Widget* widget = mWidgetManager->getWidget(id);
        return widget && widget->getWidgetType() == WT_TOGGLE;
    }
    void press(int id) { handleEvent(id, Widget::WidgetActionRet(), mWidgetManager->getWidget(id)); }
};

// The buttons, toggles and label of the screen, the room behind the character and its overlay
// in front, for 1280 x 720.
const char* const kAnimationTestLayout =
    "<Widgets>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 1200 100\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 1100 100\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2\" pos=\"0 0 80 60\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_TOGGLE\" id=\"3\" pos=\"0 0 1200 200\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_TOGGLE\" id=\"4\" pos=\"0 0 1100 200\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_LABEL\" id=\"5\" pos=\"0 0 640 40\" size=\"0 0 600 60\" layer=\"20\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"6\" pos=\"0 0 1000 100\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"7\" pos=\"0 0 80 660\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"8\" pos=\"0 0 1200 660\" size=\"0 0 80 60\" layer=\"20\"/>"
    "<Widget type=\"WT_LABEL\" id=\"502\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"1\"/>"
    "<Widget type=\"WT_LABEL\" id=\"999\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"12\"/>"
    "</Widgets>";

// The staged characters, their skeletons and animation lists, under a folder of the test's
// own layouts.
class AnimationTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        const char* staged = std::getenv("KDR_STAGED_CONTENT");
        // Without the staged folder there are no skeletons to load, so the setup stops here and
        // the test body does not run.
        ASSERT_TRUE(staged);
        delete FileManager::getInstancePtr();
        // The test's folder is searched ahead of the staged one, so a layout written there hides
        // the staged file of the same name, and deleting it brings the staged one back.
        FileManager::getInstancePtr()->addBasePath(overrides.path(), 0);
        FileManager::getInstancePtr()->addBasePath(staged, 1);
        // Kept for TearDown because the resolution is global and other tests may count on the old
        // one.
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        overrides.write("Data/SN_AnimationTest.xml", kAnimationTestLayout);
        flow.place(3);
    }

    void TearDown() override {
        // Open screens still use textures, curves and files, so they are shut down before any of
        // those managers is cleared or deleted.
        ScreenManager::shutdown();
        ScreenCoord::setScreenResolution(savedResolution);
        TextureManager::getManager()->clearCache();
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
    }

    AnimationTestProbe& openScreen(const PropertyList& properties = PropertyList()) {
        ScreenManager::pushScreen(16, properties);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        return *static_cast<AnimationTestProbe*>(ScreenManager::peekTop());
    }

    // Gives three kinds of answer: "hidden" for an invisible label, "none" for a visible one
    // without a picture, and otherwise the picture's file name. The label itself must exist.
    static std::string roomOf(const AnimationTestProbe& screen, int id) {
        Widget_Label* room = screen.label(id);
        if (!room->isVisible()) {
            return "hidden";
        }
        return room->getBGTexture() ? room->getBGTexture()->getFileName() : "none";
    }

    static bool endsWith(const std::string& text, const std::string& end) {
        // The length is compared first because the subtraction is unsigned and would wrap around
        // for a text shorter than the ending.
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    TestSupport::TempDir overrides;
    // Screen 16 is built as the probe, which the cast in openScreen() relies on.
    KDRTest::ScreenFlow flow{{{16, [] { return new AnimationTestProbe(); }}}};
    Vector2 savedResolution;
};

// Previous from the first character wraps to the duck, which has no room; next wraps back.
TEST_F(AnimationTestTest, TheActorListWraps) {
    AnimationTestProbe& screen = openScreen();
    // Each row starts from where the one before it ended. There are three characters: 7 steps
    // back, so the first row goes from 0 to 2, and 8 steps forward, so the second goes from 2 to
    // 0.
    const struct {
        int button;
        int actor;
        const char* skeleton;
        const char* room;
        const char* overlay;
    } steps[] = {
        {7, 2, "mystery_duck", "hidden", "hidden"},
        {8, 0, "Armature_51", "/Textures/room.png", "/Textures/room_overlay.png"},
        {8, 1, "bartleNew", "/Textures/Bartle_Room.png", "/Textures/Bartle_Room_Overlay.png"},
        {8, 2, "mystery_duck", "hidden", "hidden"},
        {8, 0, "Armature_51", "/Textures/room.png", "/Textures/room_overlay.png"},
        {7, 2, "mystery_duck", "hidden", "hidden"},
        {7, 1, "bartleNew", "/Textures/Bartle_Room.png", "/Textures/Bartle_Room_Overlay.png"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.button) + " to " + std::to_string(step.actor));
        SkeletonActor* before = screen.actor();
        screen.press(step.button);
        EXPECT_EQ(screen.actorIndex(), step.actor);
        ASSERT_NE(screen.actor(), nullptr);
        EXPECT_NE(screen.actor(), before);
        EXPECT_TRUE(screen.actor()->isLoaded());
        EXPECT_NE(Screen_AnimationTest::SKELETON_ACTORS[step.actor].first.find(step.skeleton), std::string::npos);
        // Only the end of the path is compared, so it does not matter what the file name has in
        // front of it.
        EXPECT_TRUE(endsWith(roomOf(screen, 502), step.room)) << roomOf(screen, 502);
        EXPECT_TRUE(endsWith(roomOf(screen, 999), step.overlay)) << roomOf(screen, 999);
    }
}

// Right after a character is loaded, previous plays the last of its list and next the first;
// the label names what plays. Entering plays the first at once.
TEST_F(AnimationTestTest, AnimationPagingWrapsAroundTheList) {
    AnimationTestProbe& screen = openScreen();
    SkeletonActor* tobble = screen.actor();
    ASSERT_FALSE(tobble->getAnimationNames().empty());
    const std::vector<std::string>& names = tobble->getAnimationNames();
    // These are copies on purpose: the presses of 7 and 8 below replace the actor that owns the
    // list `names` refers to.
    const std::string first = tobble->getArmatureNameForAnimation(names.front());
    const std::string last = tobble->getArmatureNameForAnimation(names.back());
    EXPECT_EQ(screen.label(5)->getText(), first);
    screen.press(1);
    EXPECT_EQ(screen.label(5)->getText(), last);
    screen.press(0);
    EXPECT_EQ(screen.label(5)->getText(), first);
    // The first round looks at character 1 and the second at character 0, yet both are compared
    // with names taken from character 0. The test therefore needs the two lists to begin and end
    // with the same names.
    for (int button : {8, 7}) {
        screen.press(button);
        screen.press(1);
        EXPECT_EQ(screen.label(5)->getText(), last) << "after " << button;
        // Going to the next character and back loads this one afresh, so the press of 0 starts
        // from a newly loaded list and must give the first name, not the one after the last.
        screen.press(8);
        screen.press(7);
        screen.press(0);
        EXPECT_EQ(screen.label(5)->getText(), first) << "after " << button;
    }
    // Button 6 must leave the label as it is.
    screen.press(6);
    EXPECT_EQ(screen.label(5)->getText(), first);
}

// The character stands at the screen's centre plus its offset, both scaled by the camera: on
// 1280 x 720 the menu's height of 96 gives 7.5 pixels a unit, the constructed 24 gives 30.
TEST_F(AnimationTestTest, TheCameraScalesThePlacement) {
    // A height of 96 units over 720 pixels makes 7.5 pixels a unit, so the first character stands
    // at y 360 + 37.5 = 397.5 and the second at x 640 - 24.75 = 615.25.
    PropertyList menuCamera;
    menuCamera.setValueForKey("CameraSize", Property(Vector2(64.0f, 96.0f)));
    menuCamera.setValueForKey("CameraPos", Property(Vector2(0.0f, 0.0f)));
    const struct {
        PropertyList properties;
        float tobbleY;
        float bartleX;
    } cases[] = {{menuCamera, 360.0f + 5.0f * 7.5f, 640.0f - 3.3f * 7.5f},
                 {PropertyList(), 360.0f + 5.0f * 30.0f, 640.0f - 3.3f * 80.0f}};
    for (const auto& item : cases) {
        AnimationTestProbe& screen = openScreen(item.properties);
        EXPECT_NEAR(screen.actor()->getPosition().x, 640.0f, 1e-3);
        EXPECT_NEAR(screen.actor()->getPosition().y, item.tobbleY, 1e-3);
        screen.press(8);
        EXPECT_NEAR(screen.actor()->getPosition().x, item.bartleX, 1e-3);
        // The screen takes its camera from the properties it is opened with, so it is closed and
        // opened again for the next case.
        screen.backKeyPressed();
        flow.settle();
    }
}

// The game's own layout: the room shows behind the first character, and the label and the
// toggles are there to be read.
TEST_F(AnimationTestTest, TheShippedLayoutHoldsItsWidgets) {
    // With the test's own layout deleted, the same name now leads to the staged file.
    std::remove(overrides.file("Data/SN_AnimationTest.xml").c_str());
    AnimationTestProbe& screen = openScreen();
    ASSERT_NE(screen.label(5), nullptr);
    EXPECT_FALSE(screen.label(5)->getText().empty());
    EXPECT_TRUE(endsWith(roomOf(screen, 502), "/Textures/room.png")) << roomOf(screen, 502);
    EXPECT_TRUE(endsWith(roomOf(screen, 999), "/Textures/room_overlay.png")) << roomOf(screen, 999);
    for (int id : {3, 4}) {
        EXPECT_TRUE(screen.isToggle(id)) << "widget " << id;
    }
    // The room has to stay below layer 10 and its overlay at 10 or above, as layers 1 and 12 do in
    // the test's layout.
    EXPECT_LT(screen.label(502)->getLayer(), 10);
    EXPECT_GE(screen.label(999)->getLayer(), 10);
}

// The back key pops the screen once, however often it is pressed.
TEST_F(AnimationTestTest, TheBackKeyLeavesOnce) {
    // A further screen goes between the first one and the tested one. If the two presses popped
    // twice, screen 4 would be missing from the final stack.
    flow.place(4);
    AnimationTestProbe& screen = openScreen();
    screen.press(2);
    screen.backKeyPressed();
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3, 4}));
}

// Without its layout the screen still shows the character and its buttons' actions do not
// fail for the lack of a label or toggles.
TEST_F(AnimationTestTest, WithoutItsLayoutTheCharacterStillLoads) {
    // A broken file is written and not simply removed, because removal would let the staged layout
    // be found instead.
    overrides.write("Data/SN_AnimationTest.xml", "<Widgets");
    AnimationTestProbe& screen = openScreen();
    ASSERT_NE(screen.actor(), nullptr);
    // From character 0, button 7 goes to 2, and the two presses of 8 go to 0 and then 1, the index
    // expected below. The label and animation buttons come first, with no label to write to.
    for (int button : {0, 1, 6, 7, 8, 8}) {
        screen.press(button);
    }
    EXPECT_EQ(screen.actorIndex(), 1);
    // Updating and drawing must also work with a character but no widgets.
    screen.update(0.1f, true);
    screen.draw(1);
    screen.backKeyPressed();
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
}

}  // namespace
