/*
 * Drives the profile settings page through a test fixture and checks which rows it shows, where
 * they stand and what it sends. A test opens the page, feeds it service answers through messageRx
 * or button presses through handleEvent, lets frames run, then reads the widgets. The fixture's
 * flow records outgoing messages and opened screens, so tests clear the relevant list just before
 * the action they measure. GameSettings holds the stored choices that the page both reads and
 * changes.
 */
#include "Screens/Screen_SettingsProfile.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Support/SettingsScreenFixture.h"

#include "Graphics/GUI/Widget_PushButton.h"
#include "Screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using namespace Cascadoria;
using KDRTest::SentMessage;

namespace {

// Opens the page's inherited widget lookups to the tests. It overrides nothing, so the behaviour
// under test is that of Screen_SettingsProfile itself.
class ProfileProbe : public Screen_SettingsProfile {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
};

// Rows 60 pixels apart from (300, 100) down, as the layout stacks them; the immediate reset in
// a corner of its own.
std::string profileLayout() {
    std::string layout = "<Widgets><Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
                         "<Widget type=\"WT_PUSH_BUTTON\" id=\"10\" pos=\"0 0 40 40\" size=\"0 0 40 40\"/>"
                         "<Widget type=\"WT_PUSH_BUTTON\" id=\"25\" pos=\"0 0 700 400\" size=\"0 0 40 40\"/>";
    // Row n, counted from 0, gets y = 100 + 60n: id 20 stands at 100, 21 at 160 and 26 at 400. Id
    // 25 is left out of the loop because it has its fixed place above. The tests' expected heights
    // come from these numbers, so a new start or step must be carried over to them.
    int y = 100;
    for (int id : {20, 21, 22, 23, 24, 26}) {
        layout += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(id) + "\" pos=\"0 0 300 " +
                  std::to_string(y) + "\" size=\"0 0 200 40\"/>";
        y += 60;
    }
    return layout + "</Widgets>";
}

// The event payload of a button press, with valBool set. Tests hand it straight to handleEvent, so
// no touch position is involved and even a hidden row can be pressed.
Widget::WidgetActionRet profileButtonPress() {
    Widget::WidgetActionRet ret;
    ret.valBool = true;
    return ret;
}

// Builds a service's reply: a game message whose single property is an integer flag, 1 for yes and
// 0 for no.
Message answer(unsigned int id, const char* flag, int value) {
    Message message(MC_GAME, id);
    message.mProperties.setValueForKey(flag, Property(value));
    return message;
}

class SettingsProfileTest : public KDRTest::SettingsScreenFixture {
protected:
    void SetUp() override {
        SettingsScreenFixture::SetUp();
        // The layout and texts must be in place before a test opens the page, since its widgets
        // and button captions come from them.
        dir.write("Data/SN_SettingsProfile.xml", profileLayout());
        loadTexts("WHISPERSYNC_ON\tSync on\tSync on\t\nWHISPERSYNC_OFF\tSync off\tSync off\t\n"
                  "FB_POST_ON\tPosts on\tPosts on\t\nFB_POST_OFF\tPosts off\tPosts off\t\n");
        // Creates the probe in place of the plain page, which is what lets openAlone be asked for
        // a ProfileProbe. Any other screen id yields null.
        make = [](unsigned int id) -> GameScreen* {
            return id == ST_SettingsProfile ? new ProfileProbe() : nullptr;
        };
    }

    // The page after its entry slide.
    ProfileProbe& openResting() {
        // Presses are ignored while the page slides in, so tests that need working buttons start
        // here; eight frames are enough for the slide to end.
        ProfileProbe& screen = openAlone<ProfileProbe>(ST_SettingsProfile);
        frames(8);
        return screen;
    }

    static float rowY(ProfileProbe& screen, int id) { return screen.widget(id)->getLocalPosition().y; }
};

TEST_F(SettingsProfileTest, WithNoServiceAnsweringOnlyTheResetRowShows) {
    // Cleared before opening, because the requests under test are sent as the page comes up.
    flow->messages.clear();
    ProfileProbe& screen = openResting();
    std::vector<unsigned int> sent;
    for (const SentMessage& message : flow->messages) {
        sent.push_back(message.id);
    }
    // The whole vector is compared, so an extra, missing or reordered request fails the test.
    EXPECT_EQ(sent, (std::vector<unsigned int>{11, 87, 66, 59, 7}));
    EXPECT_TRUE(screen.widget(Screen_SettingsProfile::WI_RESET_PAGE)->isVisible());
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_RESET_PAGE), 100.0f);
    for (int id : {21, 22, 23, 24, 26}) {
        EXPECT_FALSE(screen.widget(id)->isVisible()) << "row " << id;
    }
    EXPECT_FLOAT_EQ(screen.widget(Screen_SettingsProfile::WI_RESET_NOW)->getLocalPosition().y, 400.0f);
    // The caption is set even though the sync row is still hidden.
    EXPECT_EQ(screen.button(Screen_SettingsProfile::WI_CLOUD_SYNC)->getDisplayText(), "Sync off");
}

// Rows shown by the services stand one step apart in id order, whatever order they came in;
// answers that say no change nothing, and every one of the four is taken.
TEST_F(SettingsProfileTest, ServiceAnswersShowTheirRowsInIdOrder) {
    ProfileProbe& screen = openResting();
    EXPECT_EQ(screen.messageRx(answer(60, "isLoggedInTwitter", 1)), 1);
    EXPECT_EQ(screen.messageRx(answer(88, "iCloudAvailable", 0)), 1);
    EXPECT_EQ(screen.messageRx(answer(8, "loggedIn", 1)), 1);
    EXPECT_EQ(screen.messageRx(Message(MC_GAME, 88)), 1) << "without its flag";
    // The same flag under id 61 is refused with 0: the message id decides whether an answer is
    // taken, not the property it carries.
    EXPECT_EQ(screen.messageRx(answer(61, "isLoggedInTwitter", 1)), 0);
    // Positions are read only after a frame has run.
    frames(1);
    EXPECT_FALSE(screen.widget(Screen_SettingsProfile::WI_CLOUD_SYNC)->isVisible());
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_TWITTER_LOG_OUT), 160.0f);
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_ACCOUNT_LOG_OUT), 220.0f);

    // The posting permission comes with the Facebook row only once a choice is stored.
    EXPECT_EQ(screen.messageRx(answer(67, "isLoggedIn", 1)), 1);
    frames(1);
    EXPECT_FALSE(screen.widget(Screen_SettingsProfile::WI_FACEBOOK_POSTS)->isVisible());
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_FACEBOOK_LOG_OUT), 160.0f);
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_TWITTER_LOG_OUT), 220.0f);
    // The setting alone does not bring the row up; the login answer is sent again so that the page
    // looks at the stored choice.
    GameSettings::setAllowFacebookPublishing(1);
    screen.messageRx(answer(67, "isLoggedIn", 1));
    frames(1);
    EXPECT_TRUE(screen.widget(Screen_SettingsProfile::WI_FACEBOOK_POSTS)->isVisible());
    // Five rows now show: reset 100, Facebook 160, Twitter 220, account 280, posts 340. Posts
    // comes last because its id, 26, is the highest.
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_FACEBOOK_POSTS), 340.0f);
    EXPECT_EQ(screen.button(Screen_SettingsProfile::WI_FACEBOOK_POSTS)->getDisplayText(), "Posts on");
}

// A row that goes fades in its place for half a second, then closes its room for half a
// second; shown again, it has its colours back.
TEST_F(SettingsProfileTest, ALogOutFadesTheRowThenClosesItsGap) {
    ProfileProbe& screen = openResting();
    // A stored 0 is a choice too, so the posts row appears as well, below Twitter at 220.
    GameSettings::setAllowFacebookPublishing(0);
    screen.messageRx(answer(67, "isLoggedIn", 1));
    screen.messageRx(answer(60, "isLoggedInTwitter", 1));
    frames(1);
    ASSERT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_TWITTER_LOG_OUT), 220.0f);

    flow->messages.clear();
    screen.handleEvent(Screen_SettingsProfile::WI_FACEBOOK_LOG_OUT, profileButtonPress(), nullptr);
    EXPECT_EQ(flow->messages, (std::vector<SentMessage>{{69, {}}}));
    // Logging out puts the permission back to -1, no choice stored, which is why the posts row
    // leaves along with the Facebook row.
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), -1);
    // The counts add up to 8, 18 and 34 frames after the press: within the fade, while the gap
    // closes, and after both are over.
    frames(8);
    Widget_PushButton* facebook = screen.button(Screen_SettingsProfile::WI_FACEBOOK_LOG_OUT);
    EXPECT_LT(facebook->getTextureColor().a, 255);
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_TWITTER_LOG_OUT), 220.0f) << "still in its place";
    frames(10);
    EXPECT_LT(rowY(screen, Screen_SettingsProfile::WI_TWITTER_LOG_OUT), 220.0f) << "closing up";
    frames(16);
    EXPECT_FALSE(facebook->isVisible());
    EXPECT_FALSE(screen.widget(Screen_SettingsProfile::WI_FACEBOOK_POSTS)->isVisible());
    EXPECT_FLOAT_EQ(rowY(screen, Screen_SettingsProfile::WI_TWITTER_LOG_OUT), 160.0f);

    // No frame runs before the checks below, so the answer itself must restore visibility and both
    // colours.
    screen.messageRx(answer(67, "isLoggedIn", 1));
    EXPECT_TRUE(facebook->isVisible());
    EXPECT_EQ(facebook->getTextureColor(), Color::White);
    EXPECT_EQ(facebook->getTextDisplayColor(), Color::White);
}

TEST_F(SettingsProfileTest, ButtonsWaitForTheSlidesAndTheBackKeyTurnsTheEntryIntoTheExit) {
    ProfileProbe& screen = openAlone<ProfileProbe>(ST_SettingsProfile);
    screen.handleEvent(Screen_SettingsProfile::WI_RESET_NOW, profileButtonPress(), nullptr);
    screen.handleEvent(Screen_SettingsProfile::WI_RESET_PAGE, profileButtonPress(), nullptr);
    EXPECT_FALSE(screen.isLeaving()) << "ignored during the entry slide";
    flow->messages.clear();
    flow->opened.clear();
    // The second press must not open a second screen; exactly one is expected once the slide out
    // has ended.
    screen.backKeyPressed();
    screen.backKeyPressed();
    frames(9);
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0].name, static_cast<unsigned int>(ST_Settings));
    const std::vector<std::string>& keys = flow->opened[0].properties;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "ReverseIntro=i:1");
    EXPECT_EQ(keys[1], "SkipIntro=i:0");
    // rfind with position 0 is a starts-with test: the offset must be passed on, whatever its
    // value.
    EXPECT_EQ(keys[2].rfind("TileOffset=v:", 0), 0u);
    EXPECT_TRUE(flow->messages.empty()) << "no button acted";
}

TEST_F(SettingsProfileTest, TheResetRowSlidesOnToTheResetPage) {
    ProfileProbe& screen = openResting();
    flow->opened.clear();
    screen.handleEvent(Screen_SettingsProfile::WI_RESET_PAGE, profileButtonPress(), nullptr);
    frames(5);
    // Halfway through, the row has moved left of its resting x of 300 without dropping a full
    // pixel; the next screen opens only after the later frames.
    EXPECT_LT(rowY(screen, Screen_SettingsProfile::WI_RESET_PAGE), 101.0f);
    EXPECT_LT(screen.widget(Screen_SettingsProfile::WI_RESET_PAGE)->getLocalPosition().x, 300.0f);
    frames(4);
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0].name, static_cast<unsigned int>(ST_SettingsReset));
}

TEST_F(SettingsProfileTest, TheImmediateResetAndThePermissionSwitch) {
    ProfileProbe& screen = openResting();
    flow->messages.clear();
    screen.handleEvent(Screen_SettingsProfile::WI_RESET_NOW, profileButtonPress(), nullptr);
    // Both messages go out at the press, 29 before 99, with no properties and no frame in between.
    EXPECT_EQ(flow->messages, (std::vector<SentMessage>{{29, {}}, {99, {}}}));

    const struct {
        int stored;
        int after;
    } permissions[] = {{1, 0}, {0, 1}, {-1, -1}};
    for (const auto& item : permissions) {
        GameSettings::setAllowFacebookPublishing(item.stored);
        screen.handleEvent(Screen_SettingsProfile::WI_FACEBOOK_POSTS, profileButtonPress(), nullptr);
        EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), item.after) << "stored " << item.stored;
    }
    // Starting from a known off state makes the single press below turn sync on, in both the
    // setting and the caption.
    GameSettings::setCloudSyncSetting(false);
    screen.handleEvent(Screen_SettingsProfile::WI_CLOUD_SYNC, profileButtonPress(), nullptr);
    EXPECT_TRUE(GameSettings::getCloudSyncSetting());
    EXPECT_EQ(screen.button(Screen_SettingsProfile::WI_CLOUD_SYNC)->getDisplayText(), "Sync on");
    // Left while cloud sync is on, the page asks for a sync.
    flow->messages.clear();
    screen.exit();
    EXPECT_EQ(flow->messages, (std::vector<SentMessage>{{86, {}}}));
}

}  // namespace
