/*
 * Feeds property lists to the base Transition and reads the outcome back through its getters,
 * without drawing anything. Caption positions are fractions of the global screen resolution, so
 * tests that set up a caption set the resolution before calling setup. The keys are written out as
 * text, which makes a change in their spelling show up here.
 */
#include "Screens/Transition.h"

#include "Graphics/ScreenCoord.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vorlane;

TEST(Transition, TheBaseIsDoneAtOnceAndReadsThePauseAndTheColour) {
    Transition transition;
    EXPECT_TRUE(transition.getInFlag());
    EXPECT_TRUE(transition.getOutFlag());
    EXPECT_EQ(transition.getColor(), Color(0, 0, 0, 255));
    PropertyList properties;
    properties.setValueForKey("pauseLength", Property(0.1f));
    properties.setValueForKey("color", Property(Color(10, 20, 30, 40)));
    transition.setup(0.5f, properties);
    EXPECT_FLOAT_EQ(transition.getPauseLength(), 0.1f);
    EXPECT_EQ(transition.getColor(), Color(10, 20, 30, 40));
    // Phase 4 comes back after 0.025 s of a 0.5 s duration: the base does not wait for its time to
    // pass.
    EXPECT_EQ(transition.update(0.025f), 4u);
}

// The font name is what asks for a caption; a text alone is not even stored.
TEST(Transition, WithoutCaptionKeysThereIsNoCaption) {
    Transition transition;
    PropertyList properties;
    properties.setValueForKey("fontText", Property("LOADING"));
    transition.setup(0.5f, properties);
    EXPECT_EQ(transition.getFont(), nullptr);
    EXPECT_EQ(transition.getFontText(), "");
}

TEST(Transition, TheCaptionKeysPlaceScaleJustifyAndColourIt) {
    ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    struct Case {
        const char* justification;
        SpriteBatch::Justification expected;
    };
    // The null row leaves the key out. Upper and lower case do not matter, and an unknown word
    // falls back to the centre, like a missing key.
    const Case cases[] = {{nullptr, SpriteBatch::Center}, {"LEFT", SpriteBatch::Left}, {"Right", SpriteBatch::Right},
                          {"middle", SpriteBatch::Center}};
    for (const Case& c : cases) {
        PropertyList properties;
        properties.setValueForKey("fontName", Property("nowhere"));
        properties.setValueForKey("fontText", Property("LOADING"));
        properties.setValueForKey("fontPosition", Property(Vector2(0.5f, 0.1f)));
        properties.setValueForKey("fontScale", Property(2.0f));
        properties.setValueForKey("fontColor", Property(Color::Yellow));
        if (c.justification) {
            properties.setValueForKey("fontJustification", Property(c.justification));
        }
        Transition transition;
        transition.setup(0.5f, properties);
        EXPECT_EQ(transition.getFontText(), "LOADING");
        // Half of 1280 is 640 and a tenth of 720 is 72.
        EXPECT_EQ(transition.getFontPosition(), Vector2(640.0f, 72.0f));
        EXPECT_EQ(transition.getFontScale(), 2.0f);
        EXPECT_EQ(transition.getFontJustification(), c.expected) << (c.justification ? c.justification : "none");
        EXPECT_EQ(transition.getFontTargetColor(), Color::Yellow);
        // Setup stores yellow only as the target; the current colour starts fully transparent.
        EXPECT_EQ(transition.getFontColor(), Color(0, 0, 0, 0));
    }
}

TEST(Transition, ACaptionWithoutItsFontOrTextIsLoggedAndNotDrawn) {
    ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    struct Case {
        bool withText;
        const char* logged;
    };
    // The second row lacks the text as well as the font, yet just one error is expected and it
    // names the text.
    const Case cases[] = {{true, "no font [nowhere]"}, {false, "without a text"}};
    for (const Case& c : cases) {
        PropertyList properties;
        properties.setValueForKey("fontName", Property("nowhere"));
        if (c.withText) {
            properties.setValueForKey("fontText", Property("LOADING"));
        }
        // Made anew for each case and before setup, so the count covers that one call.
        VorlaneTest::LogCapture log;
        Transition transition;
        transition.setup(0.5f, properties);
        EXPECT_EQ(transition.getFont(), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_EQ(log.errorCount(), 1u);
    }
}
