/*
 * Checks the settings page by calling its handlers and comparing button faces, stored rows, sent
 * messages and the screen stack. openSettings opens a SettingsProbe with chosen properties; a test
 * presses a widget through handleEvent, steps frames and reads the result from the probe, from
 * flow or from the sound, platform and text managers. Those managers and the static GameSettings
 * fields outlive a test, so SetUp sets the volumes, TearDown resets the graphics class and the
 * developer modes, and the language test puts its language back. A slide takes 0.25 s, eight
 * frames of 1/32 s.
 */
#include "Screens/Screen_Settings.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Support/SettingsScreenFixture.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/PlatformManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using namespace Cascadoria;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

// The settings page with its widgets in reach.
class SettingsProbe : public Screen_Settings {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
    Vector2 tileOffset() const { return _backgroundTileOffset(); }
};

// The panel's widgets each at a place of its own, x 100 + 10 id.
std::string settingsLayout() {
    std::string layout = "<Widgets><Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
                         "<Widget type=\"WT_PUSH_BUTTON\" id=\"10\" pos=\"0 0 40 40\" size=\"0 0 40 40\"/>";
    // Ids 20 to 28 stand 10 pixels apart, so a button's x tells which one it is: music, id 20,
    // stands at 300, the number the slide tests use. Only 25 starts hidden, so at least one of the
    // two developer buttons that the first test finds hidden was hidden by the page itself. The
    // shared text lets a test see whether the page has changed a face.
    for (int id = 20; id <= 28; ++id) {
        layout += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(id) + "\" pos=\"0 0 " +
                  std::to_string(100 + 10 * id) + " 200\" size=\"0 0 30 30\" textNT=\"as laid out\"" +
                  (id == 25 ? " visible=\"false\"" : "") + "/>";
    }
    return layout + "</Widgets>";
}

Widget::WidgetActionRet press() {
    Widget::WidgetActionRet ret;
    ret.valBool = true;
    return ret;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size check comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending. Comparing endings leaves out whatever path leads a texture's file
    // name.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class SettingsTest : public KDRTest::SettingsScreenFixture {
protected:
    void SetUp() override {
        SettingsScreenFixture::SetUp();
        dir.write("Data/SN_Settings.xml", settingsLayout());
        loadTexts("LANGUAGE_NAME\tEnglish\tNihongo\t\nGFX_1\tLow\tLow\t\nGFX_2\tMedium\tMedium\t\n"
                  "GFX_4\tVery high\tVery high\t\n");
        make = [](unsigned int id) -> GameScreen* { return id == ST_Settings ? new SettingsProbe() : nullptr; };
        // The volume decides whether a press turns a switch on or off, so each test starts from
        // full volume.
        SoundManager::getInstancePtr()->setMusicVolume(1.0f);
        SoundManager::getInstancePtr()->setSoundVolume(1.0f);
    }

    void TearDown() override {
        PlatformManager* platform = PlatformManager::getInstancePtr();
        // setPlatform takes the five values together, so the other four are read back and passed
        // on unchanged.
        platform->setPlatform(platform->getPlatformType(), platform->getDisplayType(), platform->getFormFactor(),
                              platform->getCPUQuality(), PlatformManager::GPU_QUALITY_MEDIUM);
        GameSettings::marketingMode = false;
        GameSettings::duckLockMode = 0;
        SettingsScreenFixture::TearDown();
    }

    SettingsProbe& openSettings(const PropertyList& properties = PropertyList()) {
        return openAlone<SettingsProbe>(ST_Settings, properties);
    }

    static std::string face(SettingsProbe& screen, int id) { return screen.button(id)->getTexture()->getFileName(); }
};

TEST_F(SettingsTest, EnteringAnnouncesTheScreenThenTheLayoutReports) {
    flow->messages.clear();
    SettingsProbe& screen = openSettings();
    // Stops here if fewer came, before the index accesses below; more messages may follow the
    // three.
    ASSERT_GE(flow->messages.size(), 3u);
    EXPECT_EQ(flow->messages[0], (SentMessage{11, {"Event=s:ScreenEvent", "ScreenEnter=s:Screen_Settings"}}));
    EXPECT_EQ(flow->messages[1], (SentMessage{7, {}}));
    EXPECT_EQ(flow->messages[2], (SentMessage{42, {}}));
    EXPECT_TRUE(screen.widget(Screen_Settings::WI_TUTORIAL)->isVisible());
    EXPECT_FALSE(screen.widget(Screen_Settings::WI_MARKETING)->isVisible());
    EXPECT_FALSE(screen.widget(Screen_Settings::WI_DUCK_LOCK)->isVisible());
    // The face is a three-byte UTF-8 sign, a space and the LANGUAGE_NAME text of the current
    // language.
    EXPECT_EQ(screen.button(Screen_Settings::WI_LANGUAGE)->getDisplayText(), "\xE2\x9C\x88 English");
    EXPECT_EQ(screen.messageRx(Message(MC_GAME, 12)), 0);
}

// Each switch follows the volume, whatever the stored row says, and stores what it chose.
TEST_F(SettingsTest, MusicAndSoundFollowTheVolumeAndAreStored) {
    SettingsProbe& screen = openSettings();
    SoundManager* sound = SoundManager::getInstancePtr();
    EXPECT_TRUE(endsWith(face(screen, Screen_Settings::WI_MUSIC), "/Textures/button_music_on.png"));

    // Turning music off sets the volume to 0 and stops playback, and the choice goes to both the
    // static flag and the stored MusicOn row.
    screen.handleEvent(Screen_Settings::WI_MUSIC, press(), nullptr);
    EXPECT_EQ(sound->getMusicVolume(), 0.0f);
    EXPECT_FALSE(sound->isMusicPlaying());
    EXPECT_FALSE(GameSettings::musicOn);
    EXPECT_EQ(setting("MusicOn"), 0);
    EXPECT_TRUE(endsWith(face(screen, Screen_Settings::WI_MUSIC), "/Textures/button_music_off.png"));

    // Raised elsewhere: the next press turns music off again, though the row says off.
    sound->setMusicVolume(0.5f);
    screen.handleEvent(Screen_Settings::WI_MUSIC, press(), nullptr);
    EXPECT_EQ(sound->getMusicVolume(), 0.0f);
    // From silence the switch goes to full volume, not back to the 0.5 set above.
    screen.handleEvent(Screen_Settings::WI_MUSIC, press(), nullptr);
    EXPECT_EQ(sound->getMusicVolume(), 1.0f);
    EXPECT_TRUE(GameSettings::musicOn);
    EXPECT_EQ(setting("MusicOn"), 1);

    screen.handleEvent(Screen_Settings::WI_SOUND, press(), nullptr);
    EXPECT_EQ(sound->getSoundVolume(), 0.0f);
    EXPECT_EQ(setting("AudioOn"), 0);
    // This file name has no underscore before off, unlike the music button's off picture.
    EXPECT_TRUE(endsWith(face(screen, Screen_Settings::WI_SOUND), "/Textures/button_sfxoff.png"));
    screen.handleEvent(Screen_Settings::WI_SOUND, press(), nullptr);
    EXPECT_EQ(sound->getSoundVolume(), 1.0f);
    EXPECT_EQ(setting("AudioOn"), 1);
    EXPECT_TRUE(endsWith(face(screen, Screen_Settings::WI_SOUND), "/Textures/button_sfx_on.png"));
}

TEST_F(SettingsTest, TheGraphicsClassCyclesWithItsMessageAndText) {
    // A press moves low to medium, medium to highest and highest to low; high, which none of these
    // steps produces, also goes to low. Message 71 goes out with percent 1 for the step to medium
    // and 0.75 for a step to low, and not at all for the step to highest. No step ends in high,
    // hence no GFX_3 text is loaded.
    const struct {
        PlatformManager::PlatformGPUQuality from;
        PlatformManager::PlatformGPUQuality to;
        std::vector<SentMessage> messages;
        const char* text;
    } cases[] = {
        {PlatformManager::GPU_QUALITY_LOW, PlatformManager::GPU_QUALITY_MEDIUM, {{71, {"percent=f:1"}}}, "Medium"},
        {PlatformManager::GPU_QUALITY_MEDIUM, PlatformManager::GPU_QUALITY_HIGHEST, {}, "Very high"},
        {PlatformManager::GPU_QUALITY_HIGHEST, PlatformManager::GPU_QUALITY_LOW, {{71, {"percent=f:0.75"}}}, "Low"},
        {PlatformManager::GPU_QUALITY_HIGH, PlatformManager::GPU_QUALITY_LOW, {{71, {"percent=f:0.75"}}}, "Low"},
    };
    PlatformManager* platform = PlatformManager::getInstancePtr();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.from);
        platform->setPlatform(platform->getPlatformType(), platform->getDisplayType(), platform->getFormFactor(),
                              platform->getCPUQuality(), item.from);
        SettingsProbe& screen = openSettings();
        EXPECT_EQ(screen.button(Screen_Settings::WI_GRAPHICS)->getDisplayText(), "as laid out");
        // Drops the entry messages so that the comparison sees the press alone.
        flow->messages.clear();
        screen.handleEvent(Screen_Settings::WI_GRAPHICS, press(), nullptr);
        EXPECT_EQ(platform->getGPUQuality(), item.to);
        EXPECT_EQ(flow->messages, item.messages);
        EXPECT_EQ(screen.button(Screen_Settings::WI_GRAPHICS)->getDisplayText(), item.text);
    }
}

TEST_F(SettingsTest, EachWayOutReplacesTheStack) {
    const struct {
        const char* name;
        int widget;
        std::vector<unsigned int> stack;
        int firstActivation;
    } cases[] = {
        {"back", Screen_Settings::WI_BACK, {ST_MainMenu}, 1},
        {"credits", Screen_Settings::WI_CREDITS, {ST_Credits}, 1},
        {"tutorial", Screen_Settings::WI_TUTORIAL, {ST_Tutorial}, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        open(kSettingsRows);
        // Another screen lies below the page, so an expected stack of one entry shows that the way
        // out removed that one too instead of popping the page alone.
        flow->place(3);
        PropertyList none;
        ScreenManager::pushScreen(ST_Settings, none);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        auto& screen = *static_cast<SettingsProbe*>(ScreenManager::peekTop());
        flow->opened.clear();
        screen.handleEvent(item.widget, press(), nullptr);
        // The page is still there while the fade runs, so the repeat reaches a screen that is
        // already leaving.
        screen.handleEvent(item.widget, press(), nullptr);
        EXPECT_TRUE(ScreenManager::isTransitioning()) << "behind the standard fade";
        flow->settle();
        EXPECT_EQ(flow->stack(), item.stack);
        if (item.widget == Screen_Settings::WI_BACK) {
            EXPECT_EQ(flow->opened.size(), 1u) << "a second back does nothing";
        }
        // Going to the tutorial sets the stored FirstActivation to 0; back and credits leave it at
        // 1.
        EXPECT_EQ(setting("FirstActivation"), item.firstActivation);
    }
}

TEST_F(SettingsTest, TheProfileButtonSlidesThePanelOutThenOpensTheProfile) {
    SettingsProbe& screen = openSettings();
    const float laidOut = screen.widget(Screen_Settings::WI_MUSIC)->getLocalPosition().x;
    flow->opened.clear();
    screen.handleEvent(Screen_Settings::WI_PROFILE, press(), nullptr);
    frames(4);
    // Pressed again half-way: the 0.25 s start again.
    screen.handleEvent(Screen_Settings::WI_PROFILE, press(), nullptr);
    // Seven frames after the restart are eleven after the first press: nothing may have opened
    // yet, though a slide that was not restarted would have ended at the eighth.
    frames(7);
    EXPECT_TRUE(flow->opened.empty());
    // Read before the eighth frame: the profile must receive exactly this offset, so the reading
    // cannot move below the next update.
    const Vector2 before = screen.tileOffset();
    // The eighth frame ends the slide; the profile is pushed in the update after it.
    ScreenManager::update(kFrame);
    // Off the screen to the left (the restart slid it one width further from where it was).
    EXPECT_LE(screen.widget(Screen_Settings::WI_MUSIC)->getLocalPosition().x, laidOut - kWidth);
    ScreenManager::update(kFrame);
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0].name, static_cast<unsigned int>(ST_SettingsProfile));
    EXPECT_EQ(flow->opened[0].properties,
              (std::vector<std::string>{"TileOffset=v:" + Property(before).asString()}));
    EXPECT_EQ(flow->stack(), (std::vector<unsigned int>{ST_SettingsProfile}));
}

TEST_F(SettingsTest, ThePanelSlidesInOnlyWhenToldAndFromTheSideItIsTold) {
    // The slide needs the SkipIntro key to be present and 0; leaving the key out has the same
    // effect as 1. ReverseIntro changes the side. One frame uses up an eighth of the slide, so the
    // panel is still 0.875 of a screen width away, right of its 300 normally and left of it when
    // reversed.
    const struct {
        const char* name;
        bool skipIntroKey;
        int skipIntro;
        bool reverse;
        float firstFrameShift;  // in screen widths, after the first frame
    } cases[] = {
        {"no keys", false, 0, false, 0.0f},
        {"skip", true, 1, false, 0.0f},
        {"slide from the right", true, 0, false, 0.875f},
        {"slide from the left", true, 0, true, -0.875f},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        PropertyList properties;
        if (item.skipIntroKey) {
            properties.setValueForKey("SkipIntro", Property(item.skipIntro));
        }
        if (item.reverse) {
            properties.setValueForKey("ReverseIntro", Property(1));
        }
        SettingsProbe& screen = openSettings(properties);
        EXPECT_NEAR(screen.widget(Screen_Settings::WI_MUSIC)->getLocalPosition().x,
                    300.0f + item.firstFrameShift * kWidth, 1e-3f);
        frames(8);
        EXPECT_NEAR(screen.widget(Screen_Settings::WI_MUSIC)->getLocalPosition().x, 300.0f, 1e-3f);
        EXPECT_NEAR(screen.widget(Screen_Settings::WI_BACK)->getLocalPosition().x, 40.0f, 1e-3f) << "not in the panel";
    }
}

// The new language's page replaces the stack at once, with no slide, and its background
// runs on from where the old one was.
TEST_F(SettingsTest, TheLanguageSwitchRebuildsThePageWithoutASlide) {
    SettingsProbe& first = openSettings();
    const Language before = TextManager::getCurrentLanguage();
    // A few frames move the background off its start, so a new page that began again at the start
    // would be noticed.
    frames(3);
    // Copied now because the update below replaces first, which must not be used after it.
    const Vector2 offset = first.tileOffset();
    first.handleEvent(Screen_Settings::WI_LANGUAGE, press(), nullptr);
    ScreenManager::update(kFrame);
    EXPECT_FALSE(ScreenManager::isTransitioning());
    ASSERT_EQ(flow->stack(), (std::vector<unsigned int>{ST_Settings}));
    auto& second = *static_cast<SettingsProbe*>(ScreenManager::peekTop());
    EXPECT_NE(TextManager::getCurrentLanguage(), before);
    // Handed on, one step on at load, one step for the frame it has had.
    const Vector2 expected = offset + CascadoriaConstants::TILE_SPEED * 2.0f;
    EXPECT_NEAR(second.tileOffset().x, expected.x, 1e-5f);
    EXPECT_NEAR(second.tileOffset().y, expected.y, 1e-5f);
    // No part of a screen width is left in x, so the new page began at rest.
    EXPECT_NEAR(second.widget(Screen_Settings::WI_MUSIC)->getLocalPosition().x, 300.0f, 1e-3f);
    TextManager::setCurrentLanguage(before);
}

TEST_F(SettingsTest, TheDeveloperTogglesStepTheirModes) {
    SettingsProbe& screen = openSettings();
    // The developer buttons are hidden here, but handleEvent reaches their handlers anyway.
    screen.handleEvent(Screen_Settings::WI_MARKETING, press(), nullptr);
    EXPECT_TRUE(GameSettings::marketingMode);
    EXPECT_EQ(screen.button(Screen_Settings::WI_MARKETING)->getDisplayText(), "Marketing ON!");
    screen.handleEvent(Screen_Settings::WI_MARKETING, press(), nullptr);
    EXPECT_EQ(screen.button(Screen_Settings::WI_MARKETING)->getDisplayText(), "Marketing OFF");
    // The mode wraps: the third press shows Normal mode and leaves duckLockMode at 0, where it
    // began.
    const char* const modes[] = {"Regular duck lock", "Platinum duck lock", "Normal mode"};
    for (const char* mode : modes) {
        screen.handleEvent(Screen_Settings::WI_DUCK_LOCK, press(), nullptr);
        EXPECT_EQ(screen.button(Screen_Settings::WI_DUCK_LOCK)->getDisplayText(), mode);
    }
    EXPECT_EQ(GameSettings::duckLockMode, 0);
}

TEST_F(SettingsTest, ALayoutWithoutItsRequiredWidgetsIsLoggedAndSkipped) {
    // Button 23 is the one widget left. The required ids that are absent are logged as one list,
    // and the page still opens.
    dir.write("Data/SN_Settings.xml", "<Widgets><Widget type=\"WT_PUSH_BUTTON\" id=\"23\" pos=\"0 0 9 9\"/></Widgets>");
    VorlaneTest::LogCapture log;
    SettingsProbe& screen = openSettings();
    EXPECT_TRUE(log.contains("lacks the widgets 0 20 21 22"));
    // With the music button absent, its handler and the frame updates have to get by without a
    // face to change.
    screen.handleEvent(Screen_Settings::WI_GRAPHICS, press(), nullptr);
    screen.handleEvent(Screen_Settings::WI_MUSIC, press(), nullptr);
    frames(2);
}

}  // namespace
