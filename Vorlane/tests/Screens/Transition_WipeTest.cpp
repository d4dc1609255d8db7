/*
 * Checks where a wipe starts, rests and ends, and how it gets there over time. A wipe is set up
 * from a length and optional properties, then driven by update, whose return value is the phase it
 * is in. Positions are pixels, so they depend on the screen resolution that the fixture sets
 * before setup runs.
 */
#include "Screens/Transition_Wipe.h"

#include "Graphics/ScreenCoord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;

namespace {

// The name points at a static key of Transition, so the table copies no strings. The value is
// wrapped in a Property when the case runs.
struct Key {
    const std::string* name;
    int value;
};

class TransitionWipeTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f)); }
};

}  // namespace

TEST_F(TransitionWipeTest, TheDirectionKeysPlaceTheStartAndTheEnd) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Vector2 start;
        Vector2 end;
    };
    // Directions 0 to 3 put the quad one whole screen from the centre: 640 + 1280 = 1920 or 640 -
    // 1280 = -640 across, 360 + 720 = 1080 or 360 - 720 = -360 down. The end without a direction
    // is two screen heights up, 360 - 1440 = -1080. Values outside 0 to 3 give the same places as
    // no key.
    const Case cases[] = {
        {"no keys: up from below, on a screen and a half", {}, Vector2(640, 1080), Vector2(640, -1080)},
        {"right to left", {{&Transition::tk_wipeDirection, 0}}, Vector2(1920, 360), Vector2(-640, 360)},
        {"left to right", {{&Transition::tk_wipeDirection, 1}}, Vector2(-640, 360), Vector2(1920, 360)},
        {"bottom to top", {{&Transition::tk_wipeDirection, 2}}, Vector2(640, 1080), Vector2(640, -360)},
        {"top to bottom", {{&Transition::tk_wipeDirection, 3}}, Vector2(640, -360), Vector2(640, 1080)},
        {"no direction", {{&Transition::tk_wipeDirection, 4}}, Vector2(640, 1080), Vector2(640, -1080)},
        {"from the left, out upwards",
         {{&Transition::tk_wipeDirection, 1}, {&Transition::tk_wipeDirectionOut, 2}},
         Vector2(-640, 360),
         Vector2(640, -360)},
        {"in from the top only", {{&Transition::tk_wipeDirectionIn, 3}}, Vector2(640, -360), Vector2(640, -1080)},
        {"in and out override both halves",
         {{&Transition::tk_wipeDirection, 0}, {&Transition::tk_wipeDirectionIn, 2}, {&Transition::tk_wipeDirectionOut, 3}},
         Vector2(640, 1080),
         Vector2(640, 1080)},
        {"unknown in and out", {{&Transition::tk_wipeDirectionIn, -1}, {&Transition::tk_wipeDirectionOut, 9}},
         Vector2(640, 1080), Vector2(640, -1080)},
    };
    for (const Case& c : cases) {
        PropertyList properties;
        for (const Key& key : c.keys) {
            properties.setValueForKey(*key.name, Property(key.value));
        }
        // A new wipe for each case, so no direction carries over from the previous one.
        Transition_Wipe wipe;
        wipe.setup(0.5f, properties);
        EXPECT_EQ(wipe.getStartPosition(), c.start) << c.what;
        EXPECT_EQ(wipe.getMiddlePosition(), Vector2(640, 360)) << c.what;
        EXPECT_EQ(wipe.getEndPosition(), c.end) << c.what;
    }
}

TEST_F(TransitionWipeTest, TheQuadEasesToTheCentreAndOnOut) {
    Transition_Wipe wipe;
    PropertyList properties;
    properties.setValueForKey(Transition::tk_wipeDirection, Property(1));
    properties.setValueForKey(Transition::tk_pauseLength, Property(0.25f));
    wipe.setup(1.0f, properties);
    struct Step {
        float dt;
        unsigned int phase;
        Vector2 position;
    };
    // Halves of 0.5 s: the ease is halfway at a quarter second into each half.
    const Step steps[] = {
        {0.25f, 1, Vector2(0, 360)},   {0.25f, 1, Vector2(640, 360)}, {0.125f, 2, Vector2(640, 360)},
        {0.125f, 3, Vector2(640, 360)}, {0.25f, 3, Vector2(1280, 360)}, {0.25f, 4, Vector2(1920, 360)},
    };
    // The update that reaches the centre still reports phase 1; the pause shows up in the next
    // one. The steps add up to 1.25 s, the length of 1 s plus the pause of 0.25 s.
    for (const Step& step : steps) {
        EXPECT_EQ(wipe.update(step.dt), step.phase);
        EXPECT_NEAR(wipe.getCurrentPosition().x, step.position.x, 0.01f) << "after " << wipe.getElapsedTime();
        EXPECT_NEAR(wipe.getCurrentPosition().y, step.position.y, 0.01f) << "after " << wipe.getElapsedTime();
    }
}

TEST_F(TransitionWipeTest, WithoutKeysItLeavesTwiceAsFarAsItCame) {
    Transition_Wipe wipe;
    wipe.setup(0.5f);
    wipe.update(0.25f);
    // An update of zero length after the first half has to leave the quad on the centre.
    wipe.update(0.0f);
    EXPECT_EQ(wipe.getCurrentPosition(), Vector2(640, 360));
    wipe.update(0.125f);
    // Halfway out: 1440 pixels above the centre, the start was 720 below it.
    EXPECT_NEAR(wipe.getCurrentPosition().y, -360.0f, 0.01f);
    EXPECT_EQ(wipe.update(0.125f), 4u);
    EXPECT_EQ(wipe.getCurrentPosition(), Vector2(640, -1080));
}
