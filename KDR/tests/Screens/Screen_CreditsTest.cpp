/*
 * Opens the credits screen on small hand-written content, steps it frame by frame and compares
 * positions, sizes, messages and pixels with worked values. One walk time drives both the
 * character and the car, so most motion checks compute the expected x from it. The fixture writes
 * layout, curve and skeleton files first, because the screen reads them when a test opens it. What
 * a test wants different, such as another layout or the installed message, has to be set before
 * that open. Shared managers and the global version string are reset after each test.
 */
#include "Screens/Screen_Credits.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Support/PopupScreenFixture.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "ContentTools/JpegFile.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "Screens/ScreenManager.h"

#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_Credits;
using Cascadoria::ST_Credits;
using Cascadoria::ST_Privacy;
using Cascadoria::ST_Settings;
using Cascadoria::ST_TermsOfService;
using KDRTest::SentMessage;

namespace {

// The credits with their widgets in reach.
class CreditsProbe : public Screen_Credits {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    std::string versionLine() const { return _getLabel(WI_VERSION)->getText(); }
};

// The car's button is 100 x 60 on the road at y 380; a version template stands in widget 4.
std::string creditsLayout(const std::string& versionTemplate) {
    // The template goes into the XML attribute as it stands, so it must not hold quotes,
    // ampersands or angle brackets. Button 99 starts hidden: a test that finds it visible knows
    // the screen itself showed it.
    return "<Widgets>"
           "<Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 50 50\" size=\"0 0 60 60\" layer=\"3\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"2\" pos=\"0 0 150 50\" size=\"0 0 60 60\" layer=\"3\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" pos=\"0 0 250 50\" size=\"0 0 60 60\" layer=\"3\"/>"
           "<Widget type=\"WT_LABEL\" id=\"4\" pos=\"0 0 400 50\" size=\"0 0 200 30\" font=\"normal\" textNT=\"" +
           versionTemplate +
           "\" layer=\"3\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"5\" pos=\"0 0 350 50\" size=\"0 0 60 60\" layer=\"3\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"99\" pos=\"0 0 0 380\" size=\"0 0 100 60\" visible=\"false\" "
           "layer=\"3\"/>"
           "</Widgets>";
}

// A push button reports true when pressed and false when released.
Widget::WidgetActionRet pressed(bool value) {
    Widget::WidgetActionRet ret;
    ret.valBool = value;
    return ret;
}

class CreditsTest : public KDRTest::PopupScreenFixture {
protected:
    void SetUp() override {
        PopupScreenFixture::SetUp();
        content.write("Data/SN_Credits.xml", creditsLayout("v%s"));
        // A linear "bounce": the size follows the animation's progress.
        content.write("Curves/zero_to_one_with_bounce.xml",
                      "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop>"
                      "<PostLoop>Constant</PostLoop><Keys>0 0 1 1 Linear 0.5 1 1 1 Linear</Keys></Asset></XnaContent>");
        content.write("Skeletons/Armature_5.skeleton", "<Skeleton name=\"Skidbox\"><Bone name=\"root\"/></Skeleton>");
        // Runs when a screen is opened, so it sees the value installedBeforeEnter has at that
        // moment. The message is handed over before the screen is returned, and thus before it can
        // enter. Zero is a real value here ("not installed"); only a negative one sends nothing.
        make = [this](unsigned int id) -> GameScreen* {
            if (id != ST_Credits) {
                return nullptr;
            }
            auto* screen = new CreditsProbe();
            if (installedBeforeEnter >= 0) {
                Message installed(MC_GAME, 16);
                installed.mProperties.setValueForKey("installed", Property(installedBeforeEnter));
                screen->messageRx(installed);
            }
            return screen;
        };
        GameSettings::versionNumberString = "1.2.3";
    }

    // The character manager, the texture cache and the version string outlive a test, so they are
    // emptied here, or actors and pictures of one test could turn up in the next.
    void TearDown() override {
        CharacterManager::destroyInstance();
        TextureManager::getManager()->clearCache();
        GameSettings::versionNumberString.clear();
        PopupScreenFixture::TearDown();
    }

    // The cast is unchecked: call this only while the credits are the top screen, not after
    // closeTop().
    static CreditsProbe& top() { return *static_cast<CreditsProbe*>(ScreenManager::peekTop()); }

    // -1: no message before the screen enters.
    int installedBeforeEnter = -1;
};

TEST_F(CreditsTest, TheCharacterWalksAcrossInTwentyFiveSecondsAndStartsAgain) {
    SkeletonActor* character = CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
    open(ST_Credits, PropertyList());
    CreditsProbe& screen = top();
    // Opening the screen already ran one frame. The 831 updates here make 832 in all, which at 32
    // a second is 26 s.
    for (int frame = 1; frame < 32 * 26; ++frame) {
        ScreenManager::update(kFrame);
        if (frame == 32 * 10 || frame == 32 * 26 - 1) {
            const float t = screen.getWalkTime();
            // The walk goes from right to left, both ends off screen: at time 0 x is 1.35 widths,
            // at 25 it is 1.35 - 2 = -0.65 widths.
            const float x = (1.35f - 2.0f * t / Screen_Credits::WalkCycle) * kWidth;
            EXPECT_NEAR(character->getPosition().x, x, 0.01f) << "walk time " << t;
            EXPECT_NEAR(character->getPosition().y, 0.875f * kHeight, 0.01f);
        }
    }
    // 26 seconds in: one second into the second walk.
    EXPECT_NEAR(screen.getWalkTime(), 1.0f, 1e-3f);
}

TEST_F(CreditsTest, TheCarRunsTwoSecondsBehindOnTheRoad) {
    CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
    open(ST_Credits, PropertyList());
    CreditsProbe& screen = top();
    ASSERT_NE(screen.getCarSkeleton(), nullptr);
    EXPECT_TRUE(screen.widget(Screen_Credits::WI_CAR)->isVisible());
    // With the frame that opened the screen this makes 32, exactly one second.
    frames(31);
    ASSERT_FLOAT_EQ(screen.getWalkTime(), 1.0f);
    // Walk time 1 puts the car at the end of its previous cycle.
    EXPECT_FLOAT_EQ(screen.getCarTime(), 24.0f);
    // The car uses the character's path with its own time, 1 - 2 + 25 = 24. That gives 1.35 - 1.92
    // = -0.57 widths, or -437.76 on a 768 wide screen, while the character is just entering from
    // the right.
    const float x = (1.35f - 2.0f * 24.0f / 25.0f) * kWidth;
    EXPECT_NEAR(screen.getCarSkeleton()->getLocalPosition().x, x, 0.01f);
    EXPECT_NEAR(screen.getCarSkeleton()->getLocalPosition().y, 380.0f, 0.01f);
    // The button has to travel with the skeleton, as it is what receives the taps.
    EXPECT_NEAR(screen.widget(Screen_Credits::WI_CAR)->getLocalPosition().x, x, 0.01f);
}

TEST_F(CreditsTest, ATapGrowsTheCarWithABounceAndTheNextShrinksIt) {
    CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
    open(ST_Credits, PropertyList());
    CreditsProbe& screen = top();
    Widget* button = screen.widget(Screen_Credits::WI_CAR);
    const Vector2 small = button->getBaseSize();
    ASSERT_FLOAT_EQ(small.x, 100.0f);

    screen.handleEvent(Screen_Credits::WI_CAR, pressed(false), button);
    EXPECT_FALSE(screen.isCarResizing()) << "a release is no tap";
    screen.handleEvent(Screen_Credits::WI_CAR, pressed(true), button);
    // A quarter of a second, half of the resize, so the size must lie between the two ends.
    frames(8);
    EXPECT_TRUE(screen.isCarResizing());
    const float halfway = button->getBaseSize().x;
    EXPECT_GT(halfway, small.x);
    // Taps while the size animates are ignored.
    screen.handleEvent(Screen_Credits::WI_CAR, pressed(true), button);
    // If the second tap had counted, the resize would have restarted or turned back, and the car
    // would not be big and at rest after these 16 frames.
    frames(8);
    EXPECT_FALSE(screen.isCarResizing());
    EXPECT_TRUE(screen.isCarBig());
    // At exactly double size the button is 200 x 120 with its centre at y 350; its bottom is then
    // 350 + 60 = 410, the same as the small car's 380 + 30.
    EXPECT_GT(button->getBaseSize().x, 1.9f * small.x);
    // A bigger car rises by half its extra height: its bottom stays on the road.
    EXPECT_NEAR(button->getLocalPosition().y + button->getSize().y / 2, 380.0f + small.y / 2, 0.01f);
    // Screen y grows downwards and the skeleton is mirrored in y to match; resizing must keep the
    // negative sign.
    EXPECT_LT(screen.getCarSkeleton()->getLocalScale().y, 0.0f);

    screen.handleEvent(Screen_Credits::WI_CAR, pressed(true), button);
    frames(16);
    EXPECT_FALSE(screen.isCarBig());
    EXPECT_LT(button->getBaseSize().x, 1.1f * small.x);
}

// The text is not treated as a full format string: other placeholders, and a second %s, stay as
// they are. The shown line is cut to 127 characters, so in the last case the placeholder after 200
// letters is never reached.
TEST_F(CreditsTest, TheVersionLineFillsOnlyTheTemplatesFirstPlaceholder) {
    const struct {
        std::string layoutTemplate;
        std::string shown;
    } cases[] = {
        {"v%s", "v1.2.3"},
        {"Version", "Version"},
        {"%d %s %s %n", "%d 1.2.3 %s %n"},
        {std::string(200, 'x') + "%s", std::string(127, 'x')},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.layoutTemplate);
        // The layout is read on opening, so it is replaced before each open, and closeTop() makes
        // the next case build a new screen.
        content.write("Data/SN_Credits.xml", creditsLayout(item.layoutTemplate));
        open(ST_Credits, PropertyList());
        EXPECT_EQ(top().versionLine(), item.shown);
        closeTop();
    }
}

TEST_F(CreditsTest, WithoutTheInstalledGameTheCarIsLeftOut) {
    installedBeforeEnter = 0;
    open(ST_Credits, PropertyList());
    EXPECT_EQ(top().getCarSkeleton(), nullptr);
    EXPECT_FALSE(top().widget(Screen_Credits::WI_CAR)->isVisible());
    closeTop();

    // Told later, the car stops where it is but stays.
    installedBeforeEnter = -1;
    CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
    open(ST_Credits, PropertyList());
    CreditsProbe& screen = top();
    frames(10);
    Message installed(MC_GAME, 16);
    installed.mProperties.setValueForKey("installed", Property(0));
    EXPECT_EQ(screen.messageRx(installed), 1);
    // Ten more frames would carry a moving car 10 / 32 * 2 / 25 * 768 = 19.2 to the left, so an
    // equal position proves it has stopped.
    const Vector2 stopped = screen.getCarSkeleton()->getLocalPosition();
    frames(10);
    ASSERT_NE(screen.getCarSkeleton(), nullptr);
    EXPECT_EQ(screen.getCarSkeleton()->getLocalPosition(), stopped);
}

TEST_F(CreditsTest, TheSecondDialoguesFirstAnswerStartsTheHiddenLevelOnTheThirdUpdate) {
    open(ST_Credits, PropertyList());
    CreditsProbe& screen = top();
    // The ID tells which dialogue was answered. For 1 the screen returns 0, leaving the message
    // unhandled, and no countdown starts.
    Message other(MC_GAME, 12);
    other.mProperties.setValueForKey("ID", Property(1));
    EXPECT_EQ(screen.messageRx(other), 0);
    EXPECT_EQ(screen.getLevelCountdown(), 0);

    Message answer(MC_GAME, 12);
    answer.mProperties.setValueForKey("ID", Property(2));
    EXPECT_EQ(screen.messageRx(answer), 1);
    VorlaneTest::LogCapture log;
    frames(2);
    EXPECT_FALSE(log.contains("/Levels/sb3"));
    frames(1);
    // No level database here: the start is refused by name, which shows it was asked for.
    EXPECT_TRUE(log.contains("/Levels/sb3"));
    // Back at zero, the countdown does not ask for the level again.
    EXPECT_EQ(screen.getLevelCountdown(), 0);
}

TEST_F(CreditsTest, ButtonsLeaveForTheTextsTheSettingsOrAPage) {
    const struct {
        const char* name;
        int widget;
        bool alone;
        std::vector<unsigned int> stack;
    } cases[] = {
        {"terms", Screen_Credits::WI_TERMS, false, {ST_TermsOfService}},
        {"privacy", Screen_Credits::WI_PRIVACY, false, {ST_Privacy}},
        {"back, alone", Screen_Credits::WI_BACK, true, {ST_Settings}},
        {"back, over another", Screen_Credits::WI_BACK, false, {3}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Empties the stack left by the previous case, since what lies below the credits decides
        // where back leads: to the settings when there is nothing, else to the screen underneath.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        if (!item.alone) {
            flow.place(3);
        }
        open(ST_Credits, PropertyList());
        top().handleEvent(item.widget, pressed(true), top().widget(item.widget));
        flow.settle();
        EXPECT_EQ(flow.stack(), item.stack);
    }

    open(ST_Credits, PropertyList());
    // Drops whatever was sent while opening, so that the list holds just the button's message.
    flow.messages.clear();
    top().handleEvent(Screen_Credits::WI_WEB_PAGE, pressed(true), top().widget(Screen_Credits::WI_WEB_PAGE));
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{{30, {"URLName=i:6"}}}));
}

TEST_F(CreditsTest, TheEndCapShowsItsUpperPartAlongTheBottomEdge) {
    // Fully transparent, so the lighting picture leaves the colours under test alone.
    VorlaneTest::makeTestTexture(content, "Textures/credits_lighting", VorlaneTest::filledImage(8, 8, 0, 0, 0, 0));
    // Twice as wide as high, which sets the cap's height on screen. JPEG does not keep colours
    // exactly, hence the loose limits below.
    ASSERT_TRUE(ContentTools::writeJpeg(content.file("Textures/Endcap-01.jpg"),
                                        VorlaneTest::filledImage(64, 32, 255, 0, 0, 255)));
    TextureManager::getManager()->clearCache();
    open(ST_Credits, PropertyList());
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDisable(GL_DEPTH_TEST);
    // The first band draws with the blend the frame had before it.
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GraphicsGL::setViewport(0, 0, 64, 64);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    top().draw(0);
    top().draw(1);
    // The cap is the screen's width across and half that high (its picture's shape); three
    // tenths of it, from y 316.8 of 432, show: rows 47 and down of a 64-row frame.
    const TestSupport::HeadlessGLContext& frame = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    for (int row : {50, 58, 63}) {
        // GL counts rows from the bottom, so row 50 from the top is read at 13.
        const auto pixel = frame.pixel(32, 63 - row);
        EXPECT_GT(pixel[0], 200) << "row " << row;
        EXPECT_LT(pixel[1], 60) << "row " << row;
    }
    for (int row : {10, 40, 45}) {
        const auto pixel = frame.pixel(32, 63 - row);
        // Green tells the two apart: the white background has it in full, the red cap has almost
        // none.
        EXPECT_GT(pixel[1], 200) << "row " << row;
    }
}

}  // namespace
