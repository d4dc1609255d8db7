/*
 * Opens the full-screen alert as screen 22 over a small written layout and checks how it animates,
 * lays out its text and pictures, and closes. Properties choose between two forms: a text panel,
 * or with ImageFullScreen a picture filling the screen under a title. Tests advance time by
 * counted frames, because sizes, positions and colours move until the opening animation has ended.
 * Those that open several alerts in a loop close one before opening the next.
 */
#include "Screens/Screen_FullScreenAlert.h"

#include "Support/PopupScreenFixture.h"

#include "Graphics/GUI/Widget_Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_FullScreenAlert;
using KDRTest::SentMessage;

namespace {

// Gives the tests the protected widget lookups. The fixture creates this type for screen 22, which
// is what makes the cast in openAlert valid.
class AlertProbe : public Screen_FullScreenAlert {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
};

// For a 768 x 432 screen: the background 0, the text panel 100 (400 x 200, padding a tenth of
// its size on every side) and the close button 200.
const char* const kFullScreenAlertLayout =
    "<Widgets texturePath=\"/Textures/\">\n"
    "<Widget type=\"WT_LABEL\" id=\"0\" pos=\"0 0 384 216\" size=\"0 0 768 432\" texBGName=\"layout_bg.png\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"100\" pos=\"0 0 384 200\" size=\"0 0 400 200\" textPadding=\"0.1\""
    " textColorRGB=\"10 20 30\" texBGName=\"layout_panel.png\"/>\n"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"200\" pos=\"0 0 384 380\" size=\"0 0 100 40\" layer=\"3\"/>\n"
    "</Widgets>\n";

// The number of frames the tests allow for the alert to open or to close.
const int kHalfSecond = 16;

class FullScreenAlertTest : public KDRTest::PopupScreenFixture {
protected:
    void SetUp() override {
        PopupScreenFixture::SetUp();
        content.write("Data/SN_FullScreenAlert.xml", kFullScreenAlertLayout);
        // All four pictures have the same size and colour, so the tests tell them apart by file
        // name through pictureOf.
        for (const char* name : {"layout_bg", "layout_panel", "picture", "background"}) {
            VorlaneTest::makeTestTexture(content, std::string("Textures/") + name,
                                         VorlaneTest::filledImage(4, 4, 0, 255, 0, 255));
        }
        // The base fixture calls this to create screens; ids other than 22 get null.
        make = [](unsigned int id) -> GameScreen* { return id == 22 ? new AlertProbe() : nullptr; };
    }

    AlertProbe& openAlert(const PropertyList& properties) {
        open(22, properties);
        return *static_cast<AlertProbe*>(ScreenManager::peekTop());
    }

    // Cuts the folders off, so /Textures/picture.png becomes picture.png. A name without a slash
    // is returned whole, since npos + 1 wraps to 0. The label must have a background texture.
    static std::string pictureOf(Widget_Label* label) {
        const std::string file = label->getBGTexture()->getFileName();
        return file.substr(file.rfind('/') + 1);
    }
};

// The close button and the back key share one flag: whichever comes first closes the alert,
// once, and nothing is sent; the screen below stays.
TEST_F(FullScreenAlertTest, TheAlertClosesOnceAndSendsNothing) {
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "button first" : "back key first");
        PropertyList properties;
        properties.setValueForKey("Text", Property("Not yet"));
        AlertProbe& alert = openAlert(properties);
        // The opening animation is run to its end first, so that the frames counted below belong
        // to closing alone.
        ScreenManager::update(kFrame);
        frames(kHalfSecond);
        // Forgets messages from opening, leaving only what closing might send.
        flow.messages.clear();
        if (buttonFirst) {
            tap(alert.widget(200)->getWorldPosition());
            ScreenManager::backButtonOnRemotePressed();
        } else {
            ScreenManager::backButtonOnRemotePressed();
            ScreenManager::update(kFrame);
            tap(alert.widget(200)->getWorldPosition());
        }
        int count = 0;
        // The limit of 40 keeps an alert that does not close from looping forever; the count then
        // fails the check below.
        while (ScreenManager::getScreenCount() > 1 && count < 40) {
            ScreenManager::update(kFrame);
            ++count;
        }
        // 16 frames of closing, of which the press sequence ran 1 or 3, and the pop's update.
        EXPECT_EQ(count, buttonFirst ? kHalfSecond : kHalfSecond - 2);
        // Runs on for twice the closing time, so a late second pop would remove screen 3 and a
        // late message would be caught.
        frames(kHalfSecond * 2);
        EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
        EXPECT_EQ(flow.messages, std::vector<SentMessage>());
    }
}

TEST_F(FullScreenAlertTest, ThePanelFormWrapsTheTextToThePanel) {
    PropertyList properties;
    // Three words and two spaces take 3 * 84 + 2 * 10.5 = 273, which fits in 320. A fourth word
    // would need 367.5, so it moves to the next line. Every word keeps a space after it, even the
    // last.
    properties.setValueForKey("Text", Property("aaaa bbbb cccc dddd"));
    properties.setValueForKey("Text1", Property("ignored"));
    properties.setValueForKey("Text2", Property("ignored too"));
    AlertProbe& alert = openAlert(properties);
    frames(kHalfSecond);
    // 2.1 on this screen: words of 84, spaces of 10.5, in the 320 inside the padding.
    EXPECT_EQ(alert.label(100)->getText(), "aaaa bbbb cccc \ndddd ");
    EXPECT_FLOAT_EQ(alert.label(100)->getTextScale(), 2.1f);
    // The panel form keeps the colour from the layout, unlike the full-screen form, which sets its
    // own.
    EXPECT_EQ(alert.label(100)->getTextDisplayColor(), Color(10, 20, 30, 255));
    // Label 101 is the title, which belongs to the full-screen form.
    EXPECT_EQ(alert.widget(101), nullptr);
}

TEST_F(FullScreenAlertTest, TheFullScreenFormFillsTheScreenUnderATitle) {
    const struct {
        const char* name;
        float aspect;
        Vector2 size;
    } cases[] = {{"screen's shape", -1.0f, Vector2(1.01f * kWidth, 1.01f * kHeight)},
                 {"aspect 1.5", 1.5f, Vector2(1.5f * 1.01f * kHeight, 1.01f * kHeight)}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        PropertyList properties;
        properties.setValueForKey("ImageFullScreen", Property(1));
        if (item.aspect > 0.0f) {
            properties.setValueForKey("ImageAspectRatio", Property(item.aspect));
        }
        properties.setValueForKey("Text", Property("Title"));
        properties.setValueForKey("Text1", Property("aa"));
        properties.setValueForKey("Text2", Property("bb"));
        AlertProbe& alert = openAlert(properties);
        frames(kHalfSecond);
        Widget_Label* panel = alert.label(100);
        EXPECT_NEAR(panel->getBaseSize().x, item.size.x, 1e-3);
        EXPECT_NEAR(panel->getBaseSize().y, item.size.y, 1e-3);
        EXPECT_EQ(panel->getLocalPosition(), Vector2(384.0f, 216.0f));
        EXPECT_FLOAT_EQ(panel->getLocalAngle(), 0.0f);
        EXPECT_EQ(panel->getTextDisplayColor(), Color(36, 17, 31, 255));
        EXPECT_EQ(panel->getHAlignment(), Widget_Label::HA_LEFT);
        // Text1 and Text2 fill the panel with a line holding one space between them, while Text
        // goes to the title.
        EXPECT_EQ(panel->getText(), "aa\n \nbb");
        EXPECT_FLOAT_EQ(panel->getTextScale(), 2.1f);
        // The layout has the close button at x 384; this form moves it to 537.6.
        EXPECT_FLOAT_EQ(alert.widget(200)->getLocalPosition().x, 0.7f * kWidth);
        Widget_Label* title = alert.label(101);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getText(), "Title");
        EXPECT_EQ(title->getTextDisplayColor(), Color(26, 77, 43, 255));
        EXPECT_NEAR(title->getLocalPosition().y, 0.07f * kHeight, 1e-3);
        // The same layer as the close button has in the layout.
        EXPECT_EQ(title->getLayer(), 3);
        closeTop();
    }
}

TEST_F(FullScreenAlertTest, ThePanelPictureWinsOverTheBackgroundPicture) {
    // A null entry means the property is not set. In the first case both are given, and the
    // background keeps its layout picture although BGImage names another.
    const struct {
        const char* image;
        const char* background;
        const char* panelShows;
        const char* backgroundShows;
    } cases[] = {{"picture.png", "background.png", "picture.png", "layout_bg.png"},
                 {nullptr, "background.png", "layout_panel.png", "background.png"},
                 {nullptr, nullptr, "layout_panel.png", "layout_bg.png"}};
    for (const auto& item : cases) {
        PropertyList properties;
        if (item.image) {
            properties.setValueForKey("Image", Property(item.image));
        }
        if (item.background) {
            properties.setValueForKey("BGImage", Property(item.background));
        }
        AlertProbe& alert = openAlert(properties);
        EXPECT_EQ(pictureOf(alert.label(100)), item.panelShows);
        EXPECT_EQ(pictureOf(alert.label(0)), item.backgroundShows);
        closeTop();
    }
}

// Halfway in (a linear curve: eased progress one half), the labels are half faded in, the
// panel turns from 0.3 radians short and grows from half size, the close button and the title
// slide in from off screen; the title keeps its colour.
TEST_F(FullScreenAlertTest, HalfwayInEverythingIsHalfway) {
    PropertyList properties;
    properties.setValueForKey("ImageFullScreen", Property(1));
    properties.setValueForKey("Text", Property("Title"));
    AlertProbe& alert = openAlert(properties);
    // Seven frames, one fewer than half of the sixteen, bring the progress to exactly one half;
    // another frame would shift the values below.
    frames(kHalfSecond / 2 - 1);
    Widget_Label* panel = alert.label(100);
    // Half of the 0.3 radians is still to turn, and the scale is halfway from 0.5 to 1, which is
    // 0.75. The text scale follows it, 0.75 * 2.1 = 1.575.
    EXPECT_NEAR(panel->getLocalAngle(), -0.15f, 1e-5);
    EXPECT_NEAR(panel->getLocalScale().x, 0.75f, 1e-5);
    EXPECT_NEAR(panel->getTextScale(), 0.75f * 2.1f, 1e-4);
    EXPECT_EQ(panel->getBGColorBlend(), Color(127, 127, 127, 127));
    // The final colour 36, 17, 31, 255 is halved and cut to whole numbers: 17 gives 8 and 255
    // gives 127.
    EXPECT_EQ(panel->getTextDisplayColor(), Color(18, 8, 15, 127));
    EXPECT_EQ(alert.label(0)->getBGColorBlend(), Color(127, 127, 127, 127));
    // The button starts at x 1152, beyond the right edge, and ends at 537.6, so it is now at
    // 844.8. The title comes from y -86.4 down to 30.24 and is now at -28.08.
    EXPECT_NEAR(alert.widget(200)->getLocalPosition().x, (1.5f * kWidth + 0.7f * kWidth) / 2.0f, 1e-3);
    EXPECT_NEAR(alert.widget(101)->getLocalPosition().y, (-0.2f * kHeight + 0.07f * kHeight) / 2.0f, 1e-3);
    EXPECT_EQ(alert.label(101)->getTextDisplayColor(), Color(26, 77, 43, 255));
}

}  // namespace
