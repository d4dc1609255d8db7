/*
 * Takes a bomb from idle through lit and exploding to its removal, and checks the animations,
 * sounds and reports along the way. touch offers it a new particle, and finish stands in for the
 * sprite by handing the bomb the end event of an animation. The reported states run 2, 3, 4, and
 * the last comes from update and not from the event, so a test has to step the bomb once more to
 * see it.
 */
#include "KindsFixture.h"

#include "Interactive/Bomb.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace KDRTest;
using Vorlane::Vector2;

namespace {

class BombTest : public InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        sound(60);
        sound(61);
        fluids = makeFluids();
        bomb.reset(new Built<Bomb>(Vector2(2.0f, 3.0f), 0.0f, Vector2(1.0f, 1.0f)));
        bomb->square(1.0f);
        body = bomb->sprite(true, Vector2(0.0f, 0.0f), {"BOMB_IDLE", "BOMB_FLASH", "BOMB_EXPLODE"});
        bomb->setStateChangeCallback(reports.callback());
        // Called after the sprite is added, because this is where the bomb looks for its
        // animations. A bomb without them logs an error here.
        bomb->_initFinished();
    }

    bool touch() { return offer(*bomb, *fluids, addFluid(*fluids, FT_Rodur, Vector2(2.0f, 3.5f))); }
    void finish(const char* animation) {
        Vorlane::SpriteEventCallbackParameters ended = animationEnded(animation);
        bomb->_explosionAnimationFinished(&ended);
    }
    std::vector<int> states() const {
        std::vector<int> seen;
        for (const auto& report : reports.seen) {
            seen.push_back(report.state);
        }
        return seen;
    }

    std::unique_ptr<Fluids> fluids;
    std::unique_ptr<Built<Bomb>> bomb;
    Vorlane::Sprite* body = nullptr;
    Reports<Bomb::BombCallbackParameters> reports;
};

TEST_F(BombTest, AbsorbsNothingInItsFirstTenthOfASecondThenTheFirstParticleLightsIt) {
    EXPECT_EQ(currentAnimation(body), "BOMB_IDLE");
    // Each touch comes before its step, so the refused ones fall at 0 to 4/60 s. The sixth step,
    // after the loop, brings the bomb to 0.1 s, from where it can be lit.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(touch());
        bomb->update(1.0f / 60.0f);
    }
    EXPECT_EQ(bomb->getState(), Bomb::BS_Idle);
    bomb->update(1.0f / 60.0f);
    EXPECT_TRUE(touch());
    EXPECT_EQ(bomb->getState(), Bomb::BS_Armed);
    EXPECT_EQ(currentAnimation(body), "BOMB_FLASH");
    EXPECT_TRUE(loaded(60));
    EXPECT_FALSE(loaded(61));
    // Lit: it only bounces what touches it.
    run(*bomb, 0.5f);
    EXPECT_FALSE(touch());
}

TEST_F(BombTest, ReportsLitExplodedAndFinishedOnceEachWithTheFinishInTheNextStep) {
    // Gets past the first tenth of a second, in which the touch would do nothing.
    run(*bomb, 0.2f);
    touch();
    finish("BOMB_FLASH");
    EXPECT_EQ(currentAnimation(body), "BOMB_EXPLODE");
    EXPECT_TRUE(loaded(61));
    EXPECT_EQ(states(), std::vector<int>{2});
    finish("BOMB_EXPLODE");
    EXPECT_EQ(states(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(bomb->getKill());
    bomb->update(1.0f / 60.0f);
    EXPECT_EQ(states(), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(bomb->getKill());
    // One more step after the finish shows that state 4 is not reported again.
    bomb->update(1.0f / 60.0f);
    EXPECT_EQ(reports.seen.size(), 3u);
    for (const auto& report : reports.seen) {
        EXPECT_EQ(report.bomb, bomb.get());
        expectNear(report.position, Vector2(2.0f, 3.0f));
        // The blast values of a bomb whose properties were never set.
        EXPECT_EQ(report.blastRadius, 15.0f);
        EXPECT_EQ(report.blastPower, 4000.0f);
    }
}

TEST_F(BombTest, AChainReactionSkipsTheFlashAndArmsOnlyOnce) {
    Vorlane::PropertyList properties;
    properties["BlastRadius"] = "4";
    properties["BlastPower"] = "10";
    bomb->setProperties(properties);
    bomb->setToExplode(true);
    // The second call must neither report again nor restart anything: the states below still hold
    // a single 2.
    bomb->setToExplode(true);
    EXPECT_EQ(currentAnimation(body), "BOMB_EXPLODE");
    EXPECT_TRUE(loaded(61));
    // Sound 60 goes with the flash, so a bomb that skips the flash must not load it.
    EXPECT_FALSE(loaded(60));
    ASSERT_EQ(states(), std::vector<int>{2});
    EXPECT_EQ(reports.seen[0].blastRadius, 4.0f);
    EXPECT_EQ(reports.seen[0].blastPower, 10.0f);
}

TEST_F(BombTest, ABombWithoutItsAnimationsExplodesTheStepAfterItIsLit) {
    Built<Bomb> bare(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    Reports<Bomb::BombCallbackParameters> bareReports;
    bare.setStateChangeCallback(bareReports.callback());
    {
        // The capture is limited to this block, so that the single expected error can only come
        // from the set-up.
        VorlaneTest::LogCapture log;
        bare._initFinished();
        EXPECT_EQ(log.errorCount(), 1);
    }
    bare.setToExplode(false);
    // No animation means no end event, so update has to carry the bomb on by itself. Two steps are
    // enough for all three reports.
    bare.update(1.0f / 60.0f);
    bare.update(1.0f / 60.0f);
    ASSERT_EQ(bareReports.seen.size(), 3u);
    EXPECT_EQ(bareReports.seen[2].state, 4);
    EXPECT_TRUE(bare.getKill());
}

}  // namespace
