/*
 * Checks how the two legal text screens scroll, close and announce themselves. The fixture writes
 * a small layout per form and a factory that builds probe versions of the screens, so a test opens
 * a form by its id and reads block positions from the live screen. Wheel steps and back presses go
 * through ScreenManager's shared stack, so screens are closed or cleared before the next form is
 * opened.
 */
#include "Screens/LegalTextScreen.h"

#include "ScreenTypes.h"
#include "Support/PopupScreenFixture.h"

#include "Graphics/GUI/Widget.h"
#include "Screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::LegalTextScreen;
using Cascadoria::Screen_Privacy;
using Cascadoria::Screen_TermsOfService;
using Cascadoria::ST_Credits;
using Cascadoria::ST_Privacy;
using Cascadoria::ST_TermsOfService;
using KDRTest::SentMessage;

namespace {

// The base depends on the template parameter, so the inherited mWidgetManager has to be reached
// through this. The id must exist in the loaded layout, as the lookup result is used directly.
template <typename Screen>
class Probe : public Screen {
public:
    Vector2 blockAt(int id) const { return this->mWidgetManager->getWidget(id)->getLocalPosition(); }
    float heightOf(int id) const { return this->mWidgetManager->getWidget(id)->getSize().y; }
};

typedef Probe<Screen_Privacy> PrivacyProbe;
typedef Probe<Screen_TermsOfService> TermsProbe;

// Blocks of different heights with gaps between them, the first 100 pixels from the top.
std::string layoutWithBlocks(int lastBlock) {
    std::string layout =
        "<Widgets>"
        "<Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 50 50\" size=\"0 0 60 60\" layer=\"3\"/>";
    // Block 2 sits at y 100 and is 60 high, block 3 at 250 and 70 high: 150 between centres, where
    // edge to edge needs only 30 + 35 = 65.
    for (int id = 2; id <= lastBlock; ++id) {
        layout += "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(id) + "\" pos=\"0 0 300 " +
                  std::to_string(100 + 150 * (id - 2)) + "\" size=\"0 0 400 " + std::to_string(40 + 10 * id) +
                  "\" layer=\"3\"/>";
    }
    return layout + "</Widgets>";
}

class LegalTextScreenTest : public KDRTest::PopupScreenFixture {
protected:
    void SetUp() override {
        PopupScreenFixture::SetUp();
        content.write("Data/SN_Privacy.xml", layoutWithBlocks(6));
        content.write("Data/SN_TermsOfService.xml", layoutWithBlocks(8));
        make = [](unsigned int id) -> GameScreen* {
            if (id == ST_Privacy) {
                return new PrivacyProbe();
            }
            return id == ST_TermsOfService ? new TermsProbe() : nullptr;
        };
    }

    template <typename P>
    static P& top() {
        // The cast is unchecked: P must be a type the top screen really has, and the stack must
        // not be empty.
        return *static_cast<P*>(ScreenManager::peekTop());
    }

    // Each block below the first sits edge to edge under the one before, all at its x.
    template <typename P>
    static void expectStacked(const P& screen, int lastBlock) {
        // Positions are block centres, so neighbours lie half of each height apart. Block 2 is the
        // anchor; with it at 100, block 3 belongs at 100 + 30 + 35 = 165.
        for (int id = 3; id <= lastBlock; ++id) {
            const float expected = screen.blockAt(id - 1).y + screen.heightOf(id - 1) / 2 + screen.heightOf(id) / 2;
            EXPECT_FLOAT_EQ(screen.blockAt(id).y, expected) << "block " << id;
            EXPECT_FLOAT_EQ(screen.blockAt(id).x, screen.blockAt(2).x) << "block " << id;
        }
    }


    template <typename P>
    void checkWheel(unsigned int id, int lastBlock, float range) {
        // P has to be the probe the factory makes for id; range is the distance in pixels the
        // first block may travel.
        open(id, PropertyList());
        auto& screen = top<P>();
        const float layoutTop = screen.blockAt(2).y;
        EXPECT_FLOAT_EQ(screen.getScrollTop(), layoutTop);
        const float gapBefore = screen.blockAt(3).y - screen.blockAt(2).y;

        // At the top the first block stays; the first step closes the layout's gaps.
        ScreenManager::scrollWheelUp();
        EXPECT_FLOAT_EQ(screen.blockAt(2).y, layoutTop);
        EXPECT_LT(screen.blockAt(3).y - screen.blockAt(2).y, gapBefore);
        expectStacked(screen, lastBlock);

        // A step is 72 pixels: from 100 the block goes to 28, -44 and -116, and the step back up
        // returns it to -44.
        for (int step = 1; step <= 3; ++step) {
            ScreenManager::scrollWheelDown();
            EXPECT_FLOAT_EQ(screen.blockAt(2).y, layoutTop - 72.0f * step);
        }
        expectStacked(screen, lastBlock);
        ScreenManager::scrollWheelUp();
        EXPECT_FLOAT_EQ(screen.blockAt(2).y, layoutTop - 144.0f);

        // Far more steps than the text has: it stops at its range, whatever its real length.
        for (int step = 0; step < 200; ++step) {
            ScreenManager::scrollWheelDown();
        }
        EXPECT_FLOAT_EQ(screen.blockAt(2).y, layoutTop - range);
        expectStacked(screen, lastBlock);
        for (int step = 0; step < 200; ++step) {
            ScreenManager::scrollWheelUp();
        }
        EXPECT_FLOAT_EQ(screen.blockAt(2).y, layoutTop);
        closeTop();
    }
};

TEST_F(LegalTextScreenTest, TheWheelMovesTheFirstBlockWithinTheTextsRangeAndStacksTheRest) {
    {
        SCOPED_TRACE("privacy");
        checkWheel<PrivacyProbe>(ST_Privacy, 6, 4608.0f);
    }
    {
        SCOPED_TRACE("terms of service");
        checkWheel<TermsProbe>(ST_TermsOfService, 8, 6656.0f);
    }
}

TEST_F(LegalTextScreenTest, WithoutItsFirstBlockTheWheelDoesNothing) {
    // Replaces the fixture's layout before the screen loads it. Without block 2 there is no
    // anchor, so the scroll top stays 0 and block 3 keeps its 200.
    content.write("Data/SN_Privacy.xml",
                  "<Widgets><Widget type=\"WT_LABEL\" id=\"3\" pos=\"0 0 300 200\" size=\"0 0 400 50\"/></Widgets>");
    open(ST_Privacy, PropertyList());
    auto& screen = top<PrivacyProbe>();
    ScreenManager::scrollWheelDown();
    ScreenManager::scrollWheelUp();
    EXPECT_FLOAT_EQ(screen.getScrollTop(), 0.0f);
    EXPECT_FLOAT_EQ(screen.blockAt(3).y, 200.0f);
}

TEST_F(LegalTextScreenTest, BackReturnsToTheCreditsWhenAloneAndOtherwiseOnlyPops) {
    for (bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "alone" : "over another screen");
        // The first pass ends with the credits on the stack; clearing them leaves screen 3 alone
        // under the text in the second.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        if (!alone) {
            flow.place(3);
        }
        open(ST_TermsOfService, PropertyList());
        flow.opened.clear();
        // The point lies on button 1. This tap and the remote's back button together must still
        // count as one return: the credits open once, or screen 3 stays in place.
        tap(Vector2(50.0f, 50.0f));
        ScreenManager::backButtonOnRemotePressed();
        flow.settle();
        EXPECT_EQ(flow.stack(), alone ? std::vector<unsigned int>{ST_Credits} : std::vector<unsigned int>{3});
        EXPECT_EQ(flow.opened.size(), alone ? 1u : 0u);
    }
}

TEST_F(LegalTextScreenTest, EnteringAnnouncesEachTextByItsClassName) {
    const struct {
        unsigned int id;
        const char* className;
    } forms[] = {{ST_Privacy, "Screen_Privacy"}, {ST_TermsOfService, "Screen_TermsOfService"}};
    for (const auto& form : forms) {
        flow.messages.clear();
        open(form.id, PropertyList());
        EXPECT_EQ(flow.messages, (std::vector<SentMessage>{{11, {"Event=s:ScreenEvent", std::string("ScreenEnter=s:") +
                                                                                             form.className}},
                                                           {15, {}},
                                                           {17, {}}}));
        Message answer(MC_GAME, 12);
        answer.mProperties.setValueForKey("ID", Property(2));
        EXPECT_EQ(top<LegalTextScreen>().messageRx(answer), 1);
        EXPECT_EQ(top<LegalTextScreen>().messageRx(Message(MC_GAME, 13)), 0);
        closeTop();
    }
}

}  // namespace
