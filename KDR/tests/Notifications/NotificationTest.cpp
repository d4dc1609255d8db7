#include "Notifications/Notification.h"

#include "Support/NotificationFixture.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Notification;
using KDRTest::NotificationProbe;

namespace {

class NotificationTest : public KDRTest::NotificationFixture {};

typedef Notification::NotificationState State;

// A quarter-second slide (8 frames), then the duration, then the slide backwards; the state
// changes take effect in the frame after the one that decides them.
TEST_F(NotificationTest, SlidesInShowsAndSlidesOut) {
    NotificationProbe banner;
    banner.buildUI("/Data/one.xml");
    banner.setTransitionIn(slideUpTo(Vector2(384.0f, 300.0f)));
    banner.goNotify("Hello", 0.5f);
    ASSERT_EQ(banner.getState(), Notification::NS_TRANSITION_IN);
    std::vector<State> states;
    std::vector<float> heights;
    for (int frame = 0; frame < 40; ++frame) {
        states.push_back(banner.update(kFrame));
        heights.push_back(banner.root()->getLocalPosition().y - 300.0f);
    }
    std::vector<State> expected(8, Notification::NS_TRANSITION_IN);
    expected.insert(expected.end(), 17, Notification::NS_SHOWING);
    expected.insert(expected.end(), 9, Notification::NS_TRANSITION_OUT);
    expected.insert(expected.end(), 6, Notification::NS_HIDDEN);
    EXPECT_EQ(states, expected);
    // The banner is 50 high: it starts one height below its rest and climbs 50 / 8 a frame.
    const struct {
        int frame;
        float below;
    } poses[] = {{0, 50.0f}, {4, 25.0f}, {8, 0.0f}, {20, 0.0f}, {26, 0.0f}, {27, 6.25f}, {33, 43.75f}};
    for (const auto& pose : poses) {
        EXPECT_NEAR(heights[pose.frame], pose.below, 1e-3) << "frame " << pose.frame;
    }
    EXPECT_EQ(banner.root()->getLocalPosition().x, 384.0f);
}

// The base text scale is 42 over the line height on this screen (0.5 + 0.3 of the way from
// 384 to 768 for Japanese), shrunk to fit the label.
TEST_F(NotificationTest, TheTextIsFittedIntoTheLabel) {
    const struct {
        Language language;
        const char* text;
        float scale;
    } cases[] = {{ENGLISH_NTSC, "Hi", 2.1f}, {JAPANESE, "Hi", 1.68f}};
    for (const auto& item : cases) {
        TextManager::setCurrentLanguage(item.language);
        NotificationProbe banner;
        banner.buildUI("/Data/one.xml");
        banner.goNotify(item.text, 1.0f);
        EXPECT_EQ(banner.getTextLabel()->getText(), item.text);
        EXPECT_NEAR(banner.getTextLabel()->getTextScale(), item.scale, 1e-4);
    }
}

TEST_F(NotificationTest, DurationsDecideWhenItLeaves) {
    const struct {
        const char* name;
        float duration;
        // Updates until the state is no longer showing; -1 for never within 200.
        int showingUpdates;
    } cases[] = {{"half a second", 0.5f, 17}, {"zero", 0.0f, 1}, {"negative", -1.0f, -1}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        NotificationProbe banner;
        banner.buildUI("/Data/one.xml");
        banner.setTransitionIn(restingAt(Vector2(100.0f, 100.0f)));
        banner.goNotify("Hi", item.duration);
        // Without curves the slide takes no time: one update poses it and it is showing.
        EXPECT_EQ(banner.update(kFrame), Notification::NS_SHOWING);
        EXPECT_EQ(banner.root()->getLocalPosition(), Vector2(100.0f, 100.0f));
        int updates = 0;
        while (banner.update(kFrame) == Notification::NS_SHOWING && updates < 200) {
            ++updates;
        }
        EXPECT_EQ(updates == 200 ? -1 : updates + 1, item.showingUpdates);
    }
}

// Sent out half-way in, it jumps to the fully-in pose and slides back over the whole length.
TEST_F(NotificationTest, SentOutEarlyItLeavesFromTheFullyInPose) {
    NotificationProbe banner;
    banner.buildUI("/Data/one.xml");
    banner.setTransitionIn(slideUpTo(Vector2(384.0f, 300.0f)));
    banner.goNotify("Hello", -1.0f);
    for (int frame = 0; frame < 4; ++frame) {
        banner.update(kFrame);
    }
    banner.setState(Notification::NS_TRANSITION_OUT);
    banner.update(kFrame);
    EXPECT_NEAR(banner.root()->getLocalPosition().y, 300.0f, 1e-3);
    int outFrames = 1;
    while (banner.update(kFrame) == Notification::NS_TRANSITION_OUT) {
        ++outFrames;
    }
    EXPECT_EQ(outFrames, 8);
}

// The label named by id is found again in the rebuilt layout, so the banner still shows text.
TEST_F(NotificationTest, ALabelNamedByIdSurvivesARebuild) {
    NotificationProbe banner;
    banner.buildUI("/Data/two.xml");
    banner.setTextLabelWithWidgetID(2);
    ASSERT_EQ(banner.getTextLabel(), banner.widget(2));
    banner.reloadWidgets();
    ASSERT_NE(banner.widget(2), nullptr);
    EXPECT_EQ(banner.getTextLabel(), banner.widget(2));
    banner.goNotify("Again", 1.0f);
    EXPECT_EQ(banner.getState(), Notification::NS_TRANSITION_IN);
    EXPECT_EQ(static_cast<Widget_Label*>(banner.widget(2))->getText(), "Again");
}

// A layout of one widget needs no name; a rebuild finds that one again too.
TEST_F(NotificationTest, TheOnlyWidgetIsTheLabel) {
    NotificationProbe banner;
    banner.buildUI("/Data/one.xml");
    EXPECT_EQ(banner.getTextLabel(), banner.widget(7));
    banner.reloadWidgets();
    EXPECT_EQ(banner.getTextLabel(), banner.widget(7));
}

// Without a label there is nothing to show the text in: the request is logged and dropped.
TEST_F(NotificationTest, WithoutALabelItStaysHidden) {
    const struct {
        const char* name;
        const char* layout;
        int labelId;
    } cases[] = {{"two widgets, none named", "/Data/two.xml", -1},
                 {"named label missing", "/Data/two.xml", 9},
                 {"no layout", "/Data/missing.xml", -1}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        VorlaneTest::LogCapture log;
        NotificationProbe banner;
        banner.buildUI(item.layout);
        if (item.labelId >= 0) {
            banner.setTextLabelWithWidgetID(static_cast<unsigned int>(item.labelId));
            EXPECT_TRUE(log.contains("has no label 9"));
        }
        banner.goNotify("Lost", 1.0f);
        EXPECT_TRUE(log.contains("has no label to show \"Lost\""));
        EXPECT_EQ(banner.getState(), Notification::NS_HIDDEN);
        EXPECT_EQ(banner.update(kFrame), Notification::NS_HIDDEN);
    }
}

TEST_F(NotificationTest, TheSlideLastsAsLongAsItsLongestCurve) {
    Notification::NotificationTransitionBehavior slide = slideUpTo(Vector2());
    EXPECT_FLOAT_EQ(slide.length, 0.25f);
    slide.posYCurve = SharedPtr<Curve>();
    slide.calcTransitionLength();
    EXPECT_FLOAT_EQ(slide.length, 0.0f);
}

}  // namespace
