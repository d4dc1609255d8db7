/*
 * Drives a fade with hand-fed frame times and checks the phase, the quad colour and the caption
 * colour after the updates. The length given to setup is split into two halves with the pause
 * between them, so 0.5 s with a 0.1 s pause ends at 0.6 s. Phase 1 is the covering half, 2 is
 * returned by a single update once cover is reached, 3 runs through the pause and the second half,
 * and 4 means done.
 */
#include "Screens/Transition_Fade.h"

#include "Graphics/ScreenCoord.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vorlane;

namespace {

PropertyList withPause(float pause) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_pauseLength, Property(pause));
    return properties;
}

// The phases of the updates as runs: "1x8 2x1 ...".
std::string phaseRuns(Transition& transition, float dt, int updates) {
    std::string runs;
    unsigned int last = 0;
    int length = 0;
    for (int update = 0; update < updates; ++update) {
        unsigned int phase = transition.update(dt);
        // The length check keeps the starting value 0, which is no phase seen, from being written
        // as a run "0x0".
        if (phase != last && length > 0) {
            runs += std::to_string(last) + "x" + std::to_string(length) + " ";
            length = 0;
        }
        last = phase;
        ++length;
    }
    // The loop writes a run only when the phase changes, so the last run is still open here.
    return runs + std::to_string(last) + "x" + std::to_string(length);
}

class TransitionFadeTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f)); }
};

}  // namespace

TEST_F(TransitionFadeTest, HalfASecondWithATenthPauseReportsItsPhasesInOrder) {
    Transition_Fade fade;
    fade.setup(0.5f, withPause(0.1f));
    // 1/32 s frames: full cover at 0.25 s (the 8th), covered once, the pause and the second
    // half until 0.6 s (the 20th).
    EXPECT_EQ(phaseRuns(fade, 0.03125f, 22), "1x8 2x1 3x10 4x3");
}

TEST_F(TransitionFadeTest, TheQuadBlendsToOpaqueBlackAndBack) {
    Transition_Fade fade;
    fade.setup(0.5f, withPause(0.1f));
    struct Step {
        float dt;
        float elapsed;
        unsigned int phase;
        int alpha;
    };
    const Step steps[] = {
        {0.0625f, 0.0625f, 1, 63},  {0.0625f, 0.125f, 1, 127}, {0.12f, 0.245f, 1, 249}, {0.01f, 0.255f, 1, 255},
        {0.01f, 0.265f, 2, 255},    {0.08f, 0.345f, 3, 255},   {0.13f, 0.475f, 3, 128}, {0.12f, 0.595f, 3, 6},
        {0.01f, 0.605f, 4, 0},      {1.0f, 1.605f, 4, 0},
    };
    // Alpha is the fraction of the half times 255, cut to a whole number: 0.0625 / 0.25 * 255 =
    // 63.75 gives 63. On the way back the cut amount is taken from 255, so halfway is 255 - 127 =
    // 128. At 0.255 s the quad is already opaque, yet that update still returns 1, and 2 follows
    // on the next.
    for (const Step& step : steps) {
        EXPECT_EQ(fade.update(step.dt), step.phase) << "at " << step.elapsed;
        EXPECT_EQ(fade.getCurrentColor(), Color(0, 0, 0, step.alpha)) << "at " << step.elapsed;
    }
}

TEST_F(TransitionFadeTest, AColourDoesNotChangeWhatItFadesTo) {
    Transition_Fade fade;
    PropertyList properties;
    properties.setValueForKey(Transition::tk_color, Property(Color::Red));
    fade.setup(0.5f, properties);
    EXPECT_EQ(fade.getColor(), Color::Red);
    // 0.3 s is past the 0.25 s half, so the quad is at full cover and shows the colour it fades
    // to.
    fade.update(0.3f);
    EXPECT_EQ(fade.getCurrentColor(), Color(0, 0, 0, 255));
}

TEST_F(TransitionFadeTest, ItsInAndOutKeysSetTheFlags) {
    struct Case {
        const char* in;
        const char* out;
        bool inFlag;
        bool outFlag;
    };
    // Without keys both flags are on. The text "1" turns a flag on, while "0" and "2" turn it off.
    // Both pointers are null together, so testing the first is enough.
    const Case cases[] = {{nullptr, nullptr, true, true}, {"0", "1", false, true}, {"1", "2", true, false}};
    for (const Case& c : cases) {
        PropertyList properties;
        if (c.in) {
            properties.setValueForKey(Transition::tk_fadeIn, Property(std::string(c.in)));
            properties.setValueForKey(Transition::tk_fadeOut, Property(std::string(c.out)));
        }
        Transition_Fade fade;
        fade.setup(0.5f, properties);
        EXPECT_EQ(fade.getInFlag(), c.inFlag);
        EXPECT_EQ(fade.getOutFlag(), c.outFlag);
    }
}

TEST_F(TransitionFadeTest, ASecondSetupStartsAgain) {
    Transition_Fade fade;
    fade.setup(0.5f, withPause(0.1f));
    fade.update(0.3f);
    fade.update(0.3f);
    // Without a property list the pause must fall back to 0 and not carry over. The halves are now
    // 0.5 s long, so 0.25 s is halfway and gives alpha 127.
    fade.setup(1.0f);
    EXPECT_EQ(fade.getPauseLength(), 0.0f);
    EXPECT_EQ(fade.getElapsedTime(), 0.0f);
    EXPECT_EQ(fade.update(0.25f), 1u);
    EXPECT_EQ(fade.getCurrentColor(), Color(0, 0, 0, 127));
}

TEST_F(TransitionFadeTest, AZeroLengthFadeStillReportsCoveredOnce) {
    Transition_Fade fade;
    fade.setup(0.0f);
    // Halves of no length are at full cover on the first update, and with no pause either, phase 3
    // does not appear.
    EXPECT_EQ(phaseRuns(fade, 0.03125f, 4), "1x1 2x1 4x2");
}

TEST_F(TransitionFadeTest, ItsCaptionBlendsInAndOutWithTheQuad) {
    Transition_Fade fade;
    PropertyList properties = withPause(0.1f);
    properties.setValueForKey(Transition::tk_fontName, Property("nowhere"));
    properties.setValueForKey(Transition::tk_fontText, Property("LOADING"));
    properties.setValueForKey(Transition::tk_fontColor, Property(Color(255, 255, 0, 255)));
    fade.setup(0.5f, properties);
    const struct {
        float dt;
        Color caption;
    } steps[] = {
        {0.125f, Color(127, 127, 0, 127)}, {0.125f, Color(255, 255, 0, 255)}, {0.0f, Color(255, 255, 0, 255)},
        {0.05f, Color(255, 255, 0, 255)},  {0.175f, Color(128, 128, 0, 128)},
    };
    // The caption's colour channels scale with its alpha. At 0.475 s it is halfway through the
    // second half, which starts at 0.35 s, and so at 128.
    for (const auto& step : steps) {
        fade.update(step.dt);
        EXPECT_EQ(fade.getFontColor(), step.caption) << "after " << fade.getElapsedTime();
    }
}
