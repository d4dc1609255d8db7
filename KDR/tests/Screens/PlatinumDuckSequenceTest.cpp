// The play screen's platinum-duck shows: stages, their lengths and what each stage does.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "Interactive/StarSeed.h"
#include "World.h"

#include "Support/PlayScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Cascadoria {

// Gives the tests their reach into the screen's show state. A show counts its stages in
// mPlatinumDuckStage: 0 before it begins, 1 to 6 while it runs and 7 once it has finished.
struct PlatinumDuckTestAccess {
    static World& world(Screen_RodurTest& s) { return *s.mWorld; }
    static int stage(Screen_RodurTest& s) { return s.mPlatinumDuckStage; }
    static int type(Screen_RodurTest& s) { return s.mPlatinumDuckType; }
    static float stageTime(Screen_RodurTest& s) { return s.mPlatinumStageTime; }
    static float delay(Screen_RodurTest& s) { return s.mPlatinumDelay; }
    static float spin(Screen_RodurTest& s) { return s.mPlatinumSpinTime; }
    static float gameSpeed(Screen_RodurTest& s) { return s.mGameSpeed; }
    static bool running(Screen_RodurTest& s) { return s.mPlatinumSequenceRunning; }
    static bool inputAllowed(Screen_RodurTest& s) { return s.mPlatinumInputAllowed; }
    static bool heavyMode(Screen_RodurTest& s) { return s.mPlatinumHeavyMode; }
    static bool megaShown(Screen_RodurTest& s) { return s.mMegaIntroShown; }
    static bool babyShown(Screen_RodurTest& s) { return s.mBabyIntroShown; }
    static bool teleportShown(Screen_RodurTest& s) { return s.mTeleportIntroShown; }
    // Steps the show alone, not a whole screen frame, so the show's clock moves by exactly the
    // time a test passes in.
    static void update(Screen_RodurTest& s, float elapsed) { s._updatePlatinumDuckPS(elapsed); }
    // The show from its start, as the frame update begins it, whatever the first frame did.
    static void start(Screen_RodurTest& s, bool keepShownFlags = false) {
        // Loading the level may already have run part of a show, so its stage, clocks and speed go
        // back to their idle values; from stage 0 the call at the end enters stage 1. The spin
        // time and the heavy mode are not reset here, so tests compare spin by difference.
        s.mPlatinumDuckStage = 0;
        s.mPlatinumStageTime = 0.0f;
        s.mPlatinumStageLength = 0.0f;
        s.mPlatinumSequenceRunning = false;
        s.mPlatinumInputAllowed = true;
        s.mPlatinumDelay = 0.0f;
        s.mGameSpeed = 1.0f;
        // The shown flags decide whether a heavy intro plays in full. Cleared, the show counts as
        // the first on this screen; kept, a repeated show takes the short timings.
        if (!keepShownFlags) {
            s.mMegaIntroShown = s.mBabyIntroShown = s.mTeleportIntroShown = false;
        }
        // The show's position is set before the first stage is entered. Baby ducks come as a group
        // and have their own position query.
        const bool babies = s.mPlatinumDuckType == StarSeed::ST_Baby;
        s.mPlatinumDuckPos = babies ? s.mWorld->getMysteryDuckPosForBabies() : s.mWorld->getPlatinumDuckPosition();
        s._goNextPlatinumDuckPS();
    }
};

}  // namespace Cascadoria

namespace {

using Cascadoria::PlatinumDuckTestAccess;
using Cascadoria::Screen_RodurTest;
using Cascadoria::StarSeed;
using namespace CascadoriaConstants;

typedef PlatinumDuckTestAccess DuckSequenceAccess;

// A power of two, so that the stage clock adds up without rounding.
const float kStep = 1.0f / 64.0f;
// Put in front of a map, these lines give its level the long intro and a show speed of 0.25, which
// the tests find again as the game speed and as the duck's time stretch.
const char* const kHeavy = "level HeavyIntro 1\nlevel HeavyIntroGameSpeed 0.25\n";

// Room above a dirt floor; the map's letters place the given objects.
std::string duckMap(const std::string& objects, const std::string& duckRow) {
    // The map is 20 by 20 with a border two cells thick. duckRow fills row 8 between the borders
    // and is padded to 16 cells: "...M" gets 12 dots. It may hold at most 16 characters, because
    // the padding is an unsigned subtraction.
    std::string map = objects + "map\n";
    for (int row = 0; row < 20; ++row) {
        if (row < 2 || row > 17) {
            map += std::string(20, 'r');
        } else if (row == 8) {
            map += "rr" + duckRow + std::string(16 - duckRow.size(), '.') + "rr";
        } else {
            map += "rr" + std::string(16, row < 12 ? '.' : '#') + "rr";
        }
        map += "\n";
    }
    return map;
}

// Three baby stars and one teleport star. Only the babies count as platinum ducks here, so the
// list has 3 entries, and that number sets the length of stage 5.
const std::string kBabies =
    "object A baby0 star star StarType=baby\nobject B baby1 star star StarType=baby\n"
    "object C baby2 star star StarType=baby\nobject T babies star star StarType=teleport TeleportID=1\n";

class PlatinumDuckSequenceTest : public KDRTest::PlayScreenFixture {
protected:
    PlatinumDuckSequenceTest()
        : PlayScreenFixture({{Cascadoria::ST_RodurTest, [] { return new Screen_RodurTest(); }}}) {}

    void SetUp() override {
        PlayScreenFixture::SetUp();
        // The two baby levels differ only in the heavy intro lines, so a difference in their
        // timing comes from those lines alone.
        writeLevel("mega", kHeavy + duckMap("object M mega star star StarType=mega\n", "...M"));
        writeLevel("babies", duckMap(kBabies, "..A..B..C...T"));
        writeLevel("heavy_babies", kHeavy + duckMap(kBabies, "..A..B..C...T"));
        writeLevel("teleport", kHeavy + duckMap("object P teleport star star StarType=teleport TeleportID=4\n", "..P"));
    }

    Screen_RodurTest& play(const std::string& level) {
        Screen_RodurTest* screen = pushPlayScreen(levelProperties(level));
        // These are EXPECT checks because gtest's ASSERT macros return without a value, which a
        // function returning a reference cannot do.
        EXPECT_TRUE(screen && screen->finishedLoading());
        EXPECT_FALSE(DuckSequenceAccess::world(*screen).getPlatinumDucks().empty());
        return *screen;
    }

    // Steps the show until it finishes; the time each stage began, from the start.
    static std::vector<float> stageStarts(Screen_RodurTest& screen, float& lateSoundAt) {
        // Indexed by stage number, with entry 0 unused. An entry left at -1 marks a stage that
        // never began. Call this right after start(), when the show is in stage 1 and its clock is
        // at 0.
        std::vector<float> starts(8, -1.0f);
        starts[1] = 0.0f;
        lateSoundAt = -1.0f;
        float clock = 0.0f;
        // The cap of 2000 frames is 31.25 s of show time, far beyond the longest show here, so a
        // show that gets stuck ends in failed expectations and not in an endless loop.
        for (int frame = 0; frame < 2000 && DuckSequenceAccess::stage(screen) != 7; ++frame) {
            const int before = DuckSequenceAccess::stage(screen);
            const bool delayRunning = DuckSequenceAccess::delay(screen) > 0.0f;
            DuckSequenceAccess::update(screen, kStep);
            clock += kStep;
            // One frame can pass several stages, and they all get the same start time. That is
            // right for stages of no length: a short baby show goes from 1 to 5 in its first
            // frame, with 1/64 on both clocks, so each of them starts at 0.
            for (int stage = before + 1; stage <= DuckSequenceAccess::stage(screen); ++stage) {
                // The stage began inside the frame, as far into it as its carried-over time.
                starts[static_cast<size_t>(stage)] = clock - DuckSequenceAccess::stageTime(screen);
            }
            // The late sound is recognised by its countdown running out within this frame. The
            // time noted is the end of the frame, so it can be up to one step late.
            if (delayRunning && DuckSequenceAccess::delay(screen) <= 0.0f) {
                lateSoundAt = clock;
            }
        }
        return starts;
    }
};

TEST_F(PlatinumDuckSequenceTest, TheMegaDuckShowTakesItsSixStagesAndPlaysItsLateSound) {
    Screen_RodurTest& screen = play("mega");
    ASSERT_EQ(DuckSequenceAccess::type(screen), StarSeed::ST_Mega);
    DuckSequenceAccess::start(screen);
    EXPECT_EQ(DuckSequenceAccess::stage(screen), 1);
    EXPECT_TRUE(DuckSequenceAccess::running(screen));
    EXPECT_TRUE(DuckSequenceAccess::megaShown(screen));
    EXPECT_FLOAT_EQ(DuckSequenceAccess::gameSpeed(screen), 0.25f);

    float lateSoundAt = 0.0f;
    const std::vector<float> starts = stageStarts(screen, lateSoundAt);
    // Entry 0 is a filler so that the index is the stage number. The differences are the stage
    // lengths: 1.5, 0.2, 0.2, 2.0, 1.75 and 0.5 s, 6.15 s in all.
    const float expected[] = {0.0f, 0.0f, 1.5f, 1.7f, 1.9f, 3.9f, 5.65f, 6.15f};
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_NEAR(starts[static_cast<size_t>(stage)], expected[stage], 1e-3f);
    }
    // 1.25 s into stage 5, counted from the frame that began the stage.
    EXPECT_NEAR(lateSoundAt, 3.9f + 1.25f, kStep + 1e-3f);
    EXPECT_FALSE(DuckSequenceAccess::running(screen));
    EXPECT_FLOAT_EQ(DuckSequenceAccess::gameSpeed(screen), 1.0f);
    EXPECT_FLOAT_EQ(DuckSequenceAccess::world(screen).getPlatinumDucks().front()->getTimeStretch(), 1.0f);
    EXPECT_TRUE(DuckSequenceAccess::world(screen).getPlatinumDucks().front()->isPlatinumIntroTriggered());
}

TEST_F(PlatinumDuckSequenceTest, ALongFramePassesEveryStageItCoversWithTheirActions) {
    Screen_RodurTest& screen = play("mega");
    DuckSequenceAccess::start(screen);
    StarSeed* duck = DuckSequenceAccess::world(screen).getPlatinumDucks().front();
    // Makes sure that the trigger comes from a later stage of the mega show and not from its
    // start; otherwise the check after the long frame would prove nothing.
    ASSERT_FALSE(duck->isPlatinumIntroTriggered());
    // Stages 1 to 4 take 1.5 + 0.2 + 0.2 + 2.0 = 3.9 s, so 4 s end in stage 5 with 0.1 s carried
    // over. The trigger and the slowed duck show that the skipped stages still did their work.
    DuckSequenceAccess::update(screen, 4.0f);
    EXPECT_EQ(DuckSequenceAccess::stage(screen), 5);
    EXPECT_NEAR(DuckSequenceAccess::stageTime(screen), 0.1f, 1e-4f);
    EXPECT_TRUE(duck->isPlatinumIntroTriggered());
    EXPECT_FLOAT_EQ(duck->getTimeStretch(), 0.25f);
}

TEST_F(PlatinumDuckSequenceTest, ABabyShowWithoutHeavyIntroPassesItsFirstStagesAtOnce) {
    Screen_RodurTest& screen = play("babies");
    ASSERT_EQ(DuckSequenceAccess::type(screen), StarSeed::ST_Baby);
    ASSERT_EQ(DuckSequenceAccess::world(screen).getPlatinumDucks().size(), 3u);
    DuckSequenceAccess::start(screen);
    EXPECT_FALSE(DuckSequenceAccess::inputAllowed(screen));
    EXPECT_FALSE(DuckSequenceAccess::heavyMode(screen));
    DuckSequenceAccess::update(screen, kStep);
    EXPECT_EQ(DuckSequenceAccess::stage(screen), 5);

    float lateSoundAt = 0.0f;
    // The check above has already used up a frame, so the show is started again to be timed from
    // zero.
    DuckSequenceAccess::start(screen);
    const std::vector<float> starts = stageStarts(screen, lateSoundAt);
    for (int stage = 2; stage <= 5; ++stage) {
        EXPECT_FLOAT_EQ(starts[static_cast<size_t>(stage)], 0.0f) << stage;
    }
    // (3 + 1) x 0.15 for the ducks, then 0.3 for the zoom out.
    EXPECT_NEAR(starts[6], 0.6f, 1e-3f);
    EXPECT_NEAR(starts[7], 0.9f, 1e-3f);
    EXPECT_TRUE(DuckSequenceAccess::inputAllowed(screen));
    EXPECT_FLOAT_EQ(DuckSequenceAccess::gameSpeed(screen), 1.0f);
    for (StarSeed* duck : DuckSequenceAccess::world(screen).getPlatinumDucks()) {
        EXPECT_TRUE(duck->isPlatinumIntroTriggered());
    }
}

TEST_F(PlatinumDuckSequenceTest, HeavyBabyDucksLightUpOneAfterAnotherAndOnlyTheFirstShowIsLong) {
    Screen_RodurTest& screen = play("heavy_babies");
    DuckSequenceAccess::start(screen);
    EXPECT_TRUE(DuckSequenceAccess::heavyMode(screen));
    EXPECT_TRUE(DuckSequenceAccess::babyShown(screen));
    const std::vector<StarSeed*> ducks = DuckSequenceAccess::world(screen).getPlatinumDucks();
    // Zoom in 1.5 s and the transform 0.4 s bring the show to stage 5.
    float clock = 0.0f;
    while (DuckSequenceAccess::stage(screen) < 5) {
        DuckSequenceAccess::update(screen, kStep);
        clock += kStep;
    }
    // The stage time is what the last frame carried over. 1.9 s is no whole number of steps: stage
    // 5 is reached after 122 steps, at 1.90625, and taking off the carried 0.00625 gives its true
    // start.
    EXPECT_NEAR(clock - DuckSequenceAccess::stageTime(screen), 1.9f, 1e-3f);
    std::vector<float> lit(ducks.size(), -1.0f);
    while (DuckSequenceAccess::stage(screen) == 5) {
        // The stage time is read before the next step, so a duck is first seen lit at the end of
        // the frame that lit it.
        const float intoStage = DuckSequenceAccess::stageTime(screen);
        for (size_t i = 0; i < ducks.size(); ++i) {
            if (lit[i] < 0.0f && ducks[i]->isPlatinumIntroTriggered()) {
                lit[i] = intoStage;
            }
        }
        DuckSequenceAccess::update(screen, kStep);
    }
    // The ducks light up 0.35 s apart, the first after one full interval. Each may be seen up to
    // one step late, which is why the two bounds differ.
    const float expected[] = {0.35f, 0.70f, 1.05f};
    for (size_t i = 0; i < ducks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(lit[i], expected[i] - 1e-3f);
        EXPECT_LE(lit[i], expected[i] + kStep + 1e-3f);
        EXPECT_EQ(ducks[i]->getState(), StarSeed::STATE_BABY_LIGHT_INTRO);
    }

    // A second show on the same screen takes the short timings.
    DuckSequenceAccess::start(screen, true);
    EXPECT_FALSE(DuckSequenceAccess::heavyMode(screen));
    DuckSequenceAccess::update(screen, kStep);
    EXPECT_EQ(DuckSequenceAccess::stage(screen), 5);
}

TEST_F(PlatinumDuckSequenceTest, TheTeleportShowRunsSlowedAndEndsAfterItsIntro) {
    Screen_RodurTest& screen = play("teleport");
    ASSERT_EQ(DuckSequenceAccess::type(screen), StarSeed::ST_Teleport);
    DuckSequenceAccess::start(screen);
    EXPECT_TRUE(DuckSequenceAccess::running(screen));
    EXPECT_TRUE(DuckSequenceAccess::teleportShown(screen));
    // Unlike the mega duck, the teleport duck is triggered as soon as the show starts, before any
    // update.
    EXPECT_TRUE(DuckSequenceAccess::world(screen).getPlatinumDucks().front()->isPlatinumIntroTriggered());
    float lateSoundAt = 0.0f;
    const std::vector<float> starts = stageStarts(screen, lateSoundAt);
    // Stage 4 follows after the same 1.5 s as the mega zoom, stages 4 and 5 together last 4 s, and
    // stage 6 takes the final 0.5 s.
    EXPECT_NEAR(starts[4], 1.5f, 1e-3f);
    EXPECT_NEAR(starts[6], 5.5f, 1e-3f);
    EXPECT_NEAR(starts[7], 6.0f, 1e-3f);
    EXPECT_FALSE(DuckSequenceAccess::running(screen));
}

TEST_F(PlatinumDuckSequenceTest, AnIdleOrFinishedShowOnlyAdvancesItsSpin) {
    Screen_RodurTest& screen = play("mega");
    DuckSequenceAccess::start(screen);
    // Ten seconds outlast the whole 6.15 s show, so a single call takes it to stage 7, where the
    // stage clock must stand still.
    DuckSequenceAccess::update(screen, 10.0f);
    ASSERT_EQ(DuckSequenceAccess::stage(screen), 7);
    const float spin = DuckSequenceAccess::spin(screen);
    const float time = DuckSequenceAccess::stageTime(screen);
    DuckSequenceAccess::update(screen, 0.5f);
    EXPECT_EQ(DuckSequenceAccess::stage(screen), 7);
    EXPECT_FLOAT_EQ(DuckSequenceAccess::stageTime(screen), time);
    EXPECT_FLOAT_EQ(DuckSequenceAccess::spin(screen), spin + 0.5f);
}

TEST_F(PlatinumDuckSequenceTest, AShowWhoseDuckListEmptiesStopsWhereItIs) {
    Screen_RodurTest& screen = play("mega");
    DuckSequenceAccess::start(screen);
    // The list is returned by reference, so this empties the world's own list. The 3 s that follow
    // are twice the length of stage 1, so the stage is due to end when the ducks are found
    // missing.
    DuckSequenceAccess::world(screen).getPlatinumDucks().clear();
    // Without its ducks the stage cannot advance; the clock must not wait for it to.
    DuckSequenceAccess::update(screen, 3.0f);
    EXPECT_EQ(DuckSequenceAccess::stage(screen), 1);
}

}  // namespace
