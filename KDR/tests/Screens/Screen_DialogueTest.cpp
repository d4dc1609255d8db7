#include "Screens/Screen_Dialogue.h"

#include "Support/PopupScreenFixture.h"

#include "GameSettings.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Platform/OESExtensions.h"
#include "Text/TextManager.h"
#include "VorlaneTest/LogCapture.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_Dialogue;
using KDRTest::SentMessage;

namespace {

// The dialogue with its widgets in reach.
class DialogueProbe : public Screen_Dialogue {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
};

// For a 768 x 432 screen: panel 0, veil 1, header 2, body 3 (200 x 100, padding a tenth of
// its size on every side), pictures 4 to 6, glows 7 to 9, buttons 10 to 14 each in a place of
// its own, and the special pictures' sources 20 to 22; everything but 20 to 22 starts hidden.
const char* const kDialogueLayout =
    "<Widgets texturePath=\"/Textures/\">\n"
    "<Widget type=\"WT_LABEL\" id=\"0\" pos=\"0 0 384 216\" size=\"0 0 600 300\" texBGName=\"panel.png\""
    " visible=\"false\" layer=\"1\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 384 216\" size=\"0 0 768 432\" visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0 0 384 100\" size=\"0 0 500 40\" textColorRGB=\"200 100 50\""
    " visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"3\" pos=\"0 0 384 180\" size=\"0 0 200 100\" textPadding=\"0.1\""
    " visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"4\" pos=\"0 0 150 180\" size=\"0 0 80 80\" visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"5\" pos=\"0 0 250 180\" size=\"0 0 80 80\" visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"6\" pos=\"0 0 618 180\" size=\"0 0 80 80\" visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"7\" pos=\"0 0 250 180\" size=\"0 0 100 100\" visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"8\" pos=\"0 0 250 180\" size=\"0 0 100 100\" visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"9\" pos=\"0 0 250 180\" size=\"0 0 100 100\" visible=\"false\"/>\n"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"10\" pos=\"0 0 264 340\" size=\"0 0 100 50\" visible=\"false\"/>\n"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"11\" pos=\"0 0 504 340\" size=\"0 0 100 50\" visible=\"false\"/>\n"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"12\" pos=\"0 0 384 340\" size=\"0 0 100 50\" visible=\"false\"/>\n"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"13\" pos=\"0 0 504 400\" size=\"0 0 100 50\" visible=\"false\"/>\n"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"14\" pos=\"0 0 624 400\" size=\"0 0 100 50\" visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"20\" pos=\"0 0 50 50\" size=\"0 0 10 10\" texBGName=\"duckling.png\""
    " visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"21\" pos=\"0 0 50 50\" size=\"0 0 10 10\" texBGName=\"mystery.png\""
    " visible=\"false\"/>\n"
    "<Widget type=\"WT_LABEL\" id=\"22\" pos=\"0 0 50 50\" size=\"0 0 10 10\" texBGName=\"mega.png\""
    " visible=\"false\"/>\n"
    "</Widgets>\n";

const int kEntryFrames = 16;  // half a second of 1/32 s frames

class DialogueTest : public KDRTest::PopupScreenFixture {
protected:
    void SetUp() override {
        PopupScreenFixture::SetUp();
        content.write("Data/SN_Dialogue.xml", kDialogueLayout);
        for (const char* name : {"duckling", "mystery", "mega", "picture"}) {
            VorlaneTest::makeTestTexture(content, std::string("Textures/") + name,
                                         VorlaneTest::filledImage(4, 4, 255, 0, 0, 255));
        }
        VorlaneTest::makeTestTexture(content, "Textures/panel", VorlaneTest::filledImage(4, 4, 0, 0, 255, 255));
        make = [](unsigned int id) -> GameScreen* { return id == 12 ? new DialogueProbe() : nullptr; };
    }

    DialogueProbe& openDialogue(const PropertyList& properties) {
        open(12, properties);
        return *static_cast<DialogueProbe*>(ScreenManager::peekTop());
    }

    static PropertyList ofType(int type, int id) {
        PropertyList properties;
        properties.setValueForKey("DialogueType", Property(type));
        properties.setValueForKey("ID", Property(id));
        return properties;
    }

    // Frames until the stack holds only the screen below, at most a second's worth.
    int framesUntilPopped() {
        int count = 0;
        while (ScreenManager::getScreenCount() > 1 && count < 40) {
            ScreenManager::update(kFrame);
            ++count;
        }
        return count;
    }
};

std::vector<int> shownButtons(const DialogueProbe& dialogue) {
    std::vector<int> shown;
    for (int id = 10; id <= 14; ++id) {
        if (dialogue.widget(id)->isVisible()) {
            shown.push_back(id);
        }
    }
    return shown;
}

std::vector<SentMessage> answer(unsigned int id, int dialogueId) {
    return {{id, {"ID=i:" + std::to_string(dialogueId)}}};
}

const int kNone = -1;

const struct TypeCase {
    const char* name;
    int type;
    std::vector<int> shown;
    std::vector<std::pair<int, const char*>> captions;
    // Each button and the message it answers with.
    std::vector<std::pair<int, int>> answers;
    int backAnswer;
} kTypeCases[] = {
    {"OK", Screen_Dialogue::DT_OK, {12}, {{12, "OK"}}, {{12, 14}}, 12},
    {"yes/no", Screen_Dialogue::DT_YesNo, {10, 11}, {{10, "YES"}, {11, "NO"}}, {{10, 12}, {11, 13}}, 13},
    {"yes/no/later", Screen_Dialogue::DT_YesNoLater, {10, 11, 12},
     {{10, "YES"}, {11, "NO"}, {12, "RATE_LATER"}}, {{10, 12}, {11, 13}, {12, 14}}, 14},
    {"share", Screen_Dialogue::DT_Share, {12, 13, 14}, {{12, "OK"}}, {{12, 14}, {13, 63}, {14, kNone}}, kNone},
    {"OK/settings", Screen_Dialogue::DT_OKSettings, {10, 11}, {{10, "OK"}, {11, "SETTINGS"}}, {{10, 12}, {11, 13}},
     kNone},
};

TEST_F(DialogueTest, EachTypeShowsItsButtonsAndAnswersThroughThem) {
    for (const TypeCase& item : kTypeCases) {
        SCOPED_TRACE(item.name);
        for (const auto& pressed : item.answers) {
            SCOPED_TRACE("button " + std::to_string(pressed.first));
            const int id = 40 + item.type;
            DialogueProbe& dialogue = openDialogue(ofType(item.type, id));
            frames(kEntryFrames);
            EXPECT_EQ(shownButtons(dialogue), item.shown);
            for (const auto& caption : item.captions) {
                EXPECT_EQ(dialogue.button(caption.first)->getDisplayText(), TextManager::getString(caption.second));
            }
            flow.messages.clear();
            tap(dialogue.widget(pressed.first)->getWorldPosition());
            EXPECT_EQ(framesUntilPopped(), kEntryFrames);
            std::vector<SentMessage> expected;
            if (pressed.second == 63) {
                expected = {{63, {"ID=i:" + std::to_string(id), "message=s:- #KDR"}}};
            } else if (pressed.second != kNone) {
                expected = answer(pressed.second, id);
            }
            EXPECT_EQ(flow.messages, expected);
            EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
        }
    }
}

// One band of every layer, after the entry: the panel's picture shows where no other widget
// stands (the 768 x 432 screen maps onto the 64 x 64 context); pass 0 draws nothing.
TEST_F(DialogueTest, TheEnteredDialogueDrawsItsPanel) {
    DialogueProbe& dialogue = openDialogue(ofType(Screen_Dialogue::DT_OK, 1));
    frames(kEntryFrames);
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDisable(GL_DEPTH_TEST);
    GraphicsGL::setViewport(0, 0, 64, 64);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Screen (150, 300), inside the panel and clear of the other widgets; GL counts rows from
    // the bottom.
    const int x = 150 * 64 / 768, y = 64 - 1 - 300 * 64 / 432;
    const TestSupport::HeadlessGLContext::Pixel white = {255, 255, 255, 255}, blue = {0, 0, 255, 255};
    dialogue.draw(0);
    EXPECT_EQ(context.pixel(x, y), white);
    dialogue.draw(1);
    EXPECT_EQ(context.pixel(x, y), blue);
}

// The back key answers in the first three types; in the others it does nothing, now or later.
TEST_F(DialogueTest, TheBackKeyAnswersByType) {
    for (const TypeCase& item : kTypeCases) {
        SCOPED_TRACE(item.name);
        openDialogue(ofType(item.type, 9));
        frames(kEntryFrames);
        flow.messages.clear();
        for (int press = 0; press < 2; ++press) {
            ScreenManager::backButtonOnRemotePressed();
            frames(24);
        }
        if (item.backAnswer == kNone) {
            EXPECT_EQ(flow.messages, std::vector<SentMessage>());
            EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3, 12}));
            closeTop();
        } else {
            EXPECT_EQ(flow.messages, answer(item.backAnswer, 9));
            EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
        }
    }
}

TEST_F(DialogueTest, WithoutAnIDTheAnswerCarriesMinusOne) {
    PropertyList properties;
    properties.setValueForKey("DialogueType", Property(Screen_Dialogue::DT_YesNo));
    DialogueProbe& dialogue = openDialogue(properties);
    frames(kEntryFrames);
    tap(dialogue.widget(10)->getWorldPosition());
    framesUntilPopped();
    EXPECT_EQ(flow.messages, answer(12, -1));
}

// The closing ends on the hidden state in the very frame that queues the pop and sends the
// answer; the stack applies the pop in the next update.
TEST_F(DialogueTest, TheAnswerGoesOutInTheFrameTheClosingEndsWithThePop) {
    DialogueProbe& dialogue = openDialogue(ofType(Screen_Dialogue::DT_YesNo, 7));
    frames(kEntryFrames);
    const Vector2 rest = dialogue.widget(10)->getLocalPosition();
    EXPECT_EQ(dialogue.label(0)->getBGColorBlend().a, 255);
    EXPECT_EQ(dialogue.widget(0)->getBaseSize(), Vector2(600.0f, 300.0f));
    flow.messages.clear();
    tap(dialogue.widget(10)->getWorldPosition());
    int closingFrames = 1;
    while (flow.messages.empty() && closingFrames < 40) {
        ScreenManager::update(kFrame);
        ++closingFrames;
    }
    EXPECT_EQ(closingFrames, kEntryFrames);
    EXPECT_EQ(flow.messages, answer(12, 7));
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3, 12}));
    EXPECT_EQ(dialogue.widget(10)->getLocalPosition(), Vector2(-0.5f * kWidth, rest.y));
    EXPECT_EQ(dialogue.label(0)->getBGColorBlend().a, 0);
    EXPECT_EQ(dialogue.widget(0)->getBaseSize(), Vector2(300.0f, 150.0f));
    ScreenManager::update(kFrame);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
    EXPECT_EQ(flow.messages.size(), 1u);
}

// The first answer chosen holds: another press, a press of close or the back key while the
// dialogue closes neither replace it nor restart the closing.
TEST_F(DialogueTest, TheFirstAnswerHoldsWhileClosing) {
    DialogueProbe& dialogue = openDialogue(ofType(Screen_Dialogue::DT_Share, 4));
    frames(kEntryFrames);
    const Vector2 share = dialogue.widget(13)->getWorldPosition();
    const Vector2 close = dialogue.widget(14)->getWorldPosition();
    const Vector2 ok = dialogue.widget(12)->getWorldPosition();
    flow.messages.clear();
    tap(share);
    // Mid-closing the buttons have moved on; press them where they are now.
    tap(dialogue.widget(14)->getWorldPosition());
    tap(dialogue.widget(12)->getWorldPosition());
    ScreenManager::backButtonOnRemotePressed();
    // The share press's closing has run 5 of its 16 frames; one more update applies the pop.
    EXPECT_EQ(framesUntilPopped(), kEntryFrames - 5 + 1);
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{{63, {"ID=i:4", "message=s:- #KDR"}}}));
    EXPECT_NE(share, close);
    EXPECT_NE(close, ok);
}

TEST_F(DialogueTest, TheShareRowIsCentredOnTheOKButtonsPlace) {
    const struct {
        const char* name;
        bool noTwitter;
        float okX, shareX, closeX;
        bool shareShown;
    } cases[] = {{"with share", false, 264.0f, 384.0f, 504.0f, true},
                 {"NoTwitter", true, 324.0f, 444.0f, 444.0f, false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        PropertyList properties = ofType(Screen_Dialogue::DT_Share, 1);
        if (item.noTwitter) {
            properties.setValueForKey("NoTwitter", Property(1));
        }
        DialogueProbe& dialogue = openDialogue(properties);
        frames(kEntryFrames);
        EXPECT_EQ(dialogue.widget(13)->isVisible(), item.shareShown);
        EXPECT_FLOAT_EQ(dialogue.widget(12)->getWorldPosition().x, item.okX);
        EXPECT_FLOAT_EQ(dialogue.widget(13)->getWorldPosition().x, item.shareX);
        EXPECT_FLOAT_EQ(dialogue.widget(14)->getWorldPosition().x, item.closeX);
        closeTop();
    }
}

// The share message carries the header and the body as wrapped for display (the font keeps
// the space after each word): at 2.1 the letters advance 21, so two words of four fill the
// 200 wide body.
TEST_F(DialogueTest, TheShareMessageCarriesTheWrappedBody) {
    PropertyList properties = ofType(Screen_Dialogue::DT_Share, 2);
    properties.setValueForKey("Header", Property("Great"));
    properties.setValueForKey("Body", Property("aaaa bbbb cccc dddd"));
    DialogueProbe& dialogue = openDialogue(properties);
    frames(kEntryFrames);
    EXPECT_EQ(dialogue.label(3)->getText(), "aaaa bbbb \ncccc dddd ");
    flow.messages.clear();
    tap(dialogue.widget(13)->getWorldPosition());
    framesUntilPopped();
    EXPECT_EQ(flow.messages,
              (std::vector<SentMessage>{{63, {"ID=i:2", "message=s:Great-aaaa bbbb \ncccc dddd  #KDR"}}}));
}

// The body starts at 21 / 20 (the desired line height over the font's) times 2 on a screen
// this wide. Beside a picture it is 0.7 of that, 0.9 in Russian, times "TextScale"; an OK
// dialogue without pictures fits its box (the body less its padding) instead.
TEST_F(DialogueTest, TheBodyIsFittedByLineHeight) {
    const struct {
        const char* name;
        int type;
        const char* image;
        Language language;
        float textScale;
        const char* body;
        const char* shown;
        float scale;
    } cases[] = {
        {"OK, short", Screen_Dialogue::DT_OK, nullptr, ENGLISH_NTSC, 1.0f, "Hi", "Hi", 2.1f},
        {"OK, TextScale unused", Screen_Dialogue::DT_OK, nullptr, ENGLISH_NTSC, 1.4f, "Hi", "Hi", 2.1f},
        {"yes/no", Screen_Dialogue::DT_YesNo, nullptr, ENGLISH_NTSC, 1.0f, "aaaa bbbb cccc", "aaaa bbbb \ncccc ", 2.1f},
        {"yes/no, picture", Screen_Dialogue::DT_YesNo, "/Textures/picture.png", ENGLISH_NTSC, 1.0f,
         "aaaa bbbb cccc dddd", "aaaa bbbb cccc \ndddd ", 1.47f},
        {"yes/no, picture, Russian", Screen_Dialogue::DT_YesNo, "/Textures/picture.png", RUSSIAN, 1.0f,
         "aaaa bbbb cccc dddd", "aaaa bbbb \ncccc dddd ", 1.89f},
        {"yes/no, special picture", Screen_Dialogue::DT_YesNo, "MEGA", ENGLISH_NTSC, 1.0f, "aaaa", "aaaa", 1.47f},
        // Narrowed to 145 beside its picture: one word a line.
        {"OK, picture, TextScale", Screen_Dialogue::DT_OK, "/Textures/picture.png", ENGLISH_NTSC, 1.4f,
         "aaaa bbbb cccc", "aaaa \nbbbb \ncccc ", 2.058f},
        {"one trailing line break", Screen_Dialogue::DT_YesNo, nullptr, ENGLISH_NTSC, 1.0f, "Hello\n", "Hello", 2.1f},
        {"two line breaks", Screen_Dialogue::DT_YesNo, nullptr, ENGLISH_NTSC, 1.0f, "Hi\nHo\n", "Hi\nHo\n", 2.1f},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        TextManager::setCurrentLanguage(item.language);
        PropertyList properties = ofType(item.type, 1);
        properties.setValueForKey("Body", Property(item.body));
        properties.setValueForKey("TextScale", Property(item.textScale));
        if (item.image) {
            properties.setValueForKey("Image", Property(item.image));
        }
        DialogueProbe& dialogue = openDialogue(properties);
        EXPECT_TRUE(dialogue.label(3)->isVisible());
        EXPECT_EQ(dialogue.label(3)->getText(), item.shown);
        EXPECT_NEAR(dialogue.label(3)->getTextScale(), item.scale, 1e-4);
        // Only "Body": the header is shown, empty.
        EXPECT_TRUE(dialogue.label(2)->isVisible());
        EXPECT_EQ(dialogue.label(2)->getText(), "");
        closeTop();
    }
}

// Too tall for its box at the start scale, an OK body is shrunk until it fits.
TEST_F(DialogueTest, AnOKBodyShrinksIntoItsBox) {
    PropertyList properties = ofType(Screen_Dialogue::DT_OK, 1);
    properties.setValueForKey("Body", Property("aaaa bbbb cccc dddd eeee ffff"));
    DialogueProbe& dialogue = openDialogue(properties);
    const float scale = dialogue.label(3)->getTextScale();
    EXPECT_LT(scale, 2.1f);
    const Vector2 shown = FontManager::getInstancePtr()->getFont("normal")->measureString(dialogue.label(3)->getText(),
                                                                                            scale);
    EXPECT_LE(shown.y, 80.0f + 5.0f);
    EXPECT_LE(shown.x, 160.0f);
}

TEST_F(DialogueTest, WithoutHeaderOrBodyTheLabelsKeepTheirLayoutState) {
    DialogueProbe& dialogue = openDialogue(ofType(Screen_Dialogue::DT_OK, 1));
    EXPECT_FALSE(dialogue.label(2)->isVisible());
    EXPECT_FALSE(dialogue.label(3)->isVisible());
    EXPECT_TRUE(dialogue.label(0)->isVisible());
    EXPECT_TRUE(dialogue.label(1)->isVisible());
}

// Special pictures show only in a yes/no dialogue, from their source widgets; a texture shows
// as the centre picture of OK and share dialogues and as any picture of a yes/no one.
TEST_F(DialogueTest, PicturesByType) {
    const struct {
        const char* name;
        int type;
        std::vector<std::pair<const char*, const char*>> keys;
        // Picture widget and the texture it shows (its file name's end).
        std::vector<std::pair<int, const char*>> shown;
        int glow;
    } cases[] = {
        {"yes/no, specials", Screen_Dialogue::DT_YesNo,
         {{"ImageLeft", "MEGA"}, {"Image", "MYSTERY"}, {"ImageRight", "DUCKLING"}},
         {{4, "mega.png"}, {5, "mystery.png"}, {6, "duckling.png"}}, 7},
        {"yes/no, texture", Screen_Dialogue::DT_YesNo, {{"Image", "/Textures/picture.png"}}, {{5, "picture.png"}}, -1},
        {"OK, special", Screen_Dialogue::DT_OK, {{"Image", "DUCKLING"}}, {}, -1},
        {"OK, texture", Screen_Dialogue::DT_OK, {{"Image", "/Textures/picture.png"}}, {{5, "picture.png"}}, -1},
        {"share, texture", Screen_Dialogue::DT_Share, {{"ImageLeft", "/Textures/picture.png"},
                                                       {"Image", "/Textures/picture.png"}}, {{5, "picture.png"}}, -1},
        {"yes/no/later, texture", Screen_Dialogue::DT_YesNoLater, {{"Image", "/Textures/picture.png"}}, {}, -1},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        PropertyList properties = ofType(item.type, 1);
        for (const auto& key : item.keys) {
            properties.setValueForKey(key.first, Property(key.second));
        }
        DialogueProbe& dialogue = openDialogue(properties);
        for (int id = 4; id <= 9; ++id) {
            bool expected = id == item.glow;
            for (const auto& picture : item.shown) {
                if (picture.first == id) {
                    expected = true;
                    const std::string file = dialogue.label(id)->getBGTexture()->getFileName();
                    const std::string end = picture.second;
                    EXPECT_EQ(file.substr(file.size() - std::min(file.size(), end.size())), end) << "widget " << id;
                }
            }
            EXPECT_EQ(dialogue.widget(id)->isVisible(), expected) << "widget " << id;
        }
        closeTop();
    }
}

// Beside an OK dialogue's picture the body moves right by a twentieth of the screen and
// narrows, and the header doubles.
TEST_F(DialogueTest, AnOKPictureMakesRoomBesideTheBody) {
    PropertyList properties = ofType(Screen_Dialogue::DT_OK, 1);
    properties.setValueForKey("Image", Property("/Textures/picture.png"));
    DialogueProbe& dialogue = openDialogue(properties);
    EXPECT_FLOAT_EQ(dialogue.widget(3)->getLocalPosition().x, 384.0f + 0.05f * kWidth);
    EXPECT_FLOAT_EQ(dialogue.widget(3)->getBaseSize().x, 145.0f);
    EXPECT_FLOAT_EQ(dialogue.label(2)->getTextScale(), 2.0f);
}

// With three buttons the yes/no row rises by its height and the body makes room.
TEST_F(DialogueTest, TheThirdButtonRaisesTheRow) {
    DialogueProbe& dialogue = openDialogue(ofType(Screen_Dialogue::DT_YesNoLater, 1));
    frames(kEntryFrames);
    const float raise = 0.005f * kHeight;
    EXPECT_FLOAT_EQ(dialogue.widget(10)->getLocalPosition().y, 340.0f - 50.0f * 1.05f - raise);
    EXPECT_FLOAT_EQ(dialogue.widget(11)->getLocalPosition().y, 340.0f - 50.0f * 1.05f - raise);
    EXPECT_FLOAT_EQ(dialogue.widget(12)->getLocalPosition().y, 340.0f - raise);
    EXPECT_FLOAT_EQ(dialogue.widget(3)->getLocalPosition().y, 180.0f - 50.0f * 1.05f / 2.0f);
    EXPECT_FLOAT_EQ(dialogue.widget(3)->getBaseSize().y, 100.0f - 50.0f * 1.05f);
}

TEST_F(DialogueTest, TheCallersButtonTextsAreShownUnchanged) {
    PropertyList properties = ofType(Screen_Dialogue::DT_YesNoLater, 1);
    properties.setValueForKey("YesText", Property("Sure"));
    properties.setValueForKey("NoText", Property("Nope"));
    properties.setValueForKey("LaterText", Property("Soon"));
    DialogueProbe& dialogue = openDialogue(properties);
    EXPECT_EQ(dialogue.button(10)->getDisplayText(), "Sure");
    EXPECT_EQ(dialogue.button(11)->getDisplayText(), "Nope");
    EXPECT_EQ(dialogue.button(12)->getDisplayText(), "Soon");
}

TEST_F(DialogueTest, OnAMysteryLevelTheGlowTurnsADegreeAnUpdate) {
    for (bool mystery : {true, false}) {
        SCOPED_TRACE(mystery);
        Cascadoria::GameSettings::currentLevelIsMyst = mystery;
        PropertyList properties = ofType(Screen_Dialogue::DT_YesNo, 1);
        properties.setValueForKey("Image", Property("MYSTERY"));
        DialogueProbe& dialogue = openDialogue(properties);
        const float start = dialogue.widget(7)->getRotation();
        frames(9);
        EXPECT_NEAR(dialogue.widget(7)->getRotation() - start, mystery ? 9.0f : 0.0f, 1e-3);
        closeTop();
    }
    Cascadoria::GameSettings::currentLevelIsMyst = false;
}

// Without its curve or its layout the dialogue has no buttons: it logs, closes and pops
// without an answer instead of holding the input for good. A missing layout file loads as an
// empty layout.
TEST_F(DialogueTest, ADialogueThatCannotBuildPopsWithoutAnswer) {
    const struct {
        const char* name;
        const char* curve;
        const char* layout;
    } cases[] = {{"no curve", nullptr, kDialogueLayout},
                 {"curve that is no curve", "<Nothing/>", kDialogueLayout},
                 {"layout that is no layout", "", "<Layout/>"},
                 {"no layout", "", nullptr},
                 {"layout without buttons", "", "<Widgets><Widget type=\"WT_LABEL\" id=\"0\"/></Widgets>"}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        delete CurveManager::getManager();
        TestSupport::TempDir folder;
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(folder.path(), 0);
        if (item.curve && !*item.curve) {
            folder.write("Curves/ease_in_out.xml", TestSupport::readFile(content.file("Curves/ease_in_out.xml")));
        } else if (item.curve) {
            folder.write("Curves/ease_in_out.xml", item.curve);
        }
        if (item.layout) {
            folder.write("Data/SN_Dialogue.xml", item.layout);
        }
        VorlaneTest::LogCapture log;
        flow.messages.clear();
        openDialogue(ofType(Screen_Dialogue::DT_OK, 5));
        EXPECT_TRUE(log.contains("Dialogue 5 closes without an answer")) << item.name;
        EXPECT_EQ(framesUntilPopped(), kEntryFrames);
        EXPECT_EQ(flow.messages, std::vector<SentMessage>());
        EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
    }
}

}  // namespace
