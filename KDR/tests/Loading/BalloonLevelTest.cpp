/*
 * Loads a small walled level with one balloon in it and checks what a finger tap does in two
 * cases. A free balloon releases its stored fluid, is marked for removal and leaves the world at
 * the next update. One hanging from a pipe is merely detached and keeps its fluid. Both tests
 * write the level first, load it, then tap the balloon's world position.
 */
#include "LevelFixture.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace LoadingTest;

namespace {

class BalloonLevelTest : public LevelFixture {
protected:
    // A rock box with room above a floor; the balloon floats in the middle, the pipe above it.
    void writeBalloonLevel(const std::string& name, const std::string& balloonOptions) {
        // These 12 and 3 particles add up to the 15 stored ones that both tests expect.
        writeObject("balloon", {"Interactive=1", "InitialParticles=rodur 12 steam 3", "GravityScale=0"});
        writeObject("pipe", {"SpoutType=drain"});
        // The options end up on the balloon's own object line, before the newline, so they apply
        // to the balloon and not to the pipe.
        std::string map = "object P pipe spout pipe\nobject B B waterballoon balloon " + balloonOptions + "\nmap\n";
        map += std::string(30, 'r') + "\n";
        for (int y = 0; y < 14; ++y) {
            std::string row = "r" + std::string(28, '.') + "r";
            if (y == 3) {
                row[15] = 'P';
            } else if (y == 8) {
                row[15] = 'B';
            }
            map += row + "\n";
        }
        map += std::string(30, 'r') + "\n";
        writeLevel(name, map);
    }
    RodurBalloon* balloonOf(const World& world) {
        for (InteractiveObject* object : LevelLoadingAccess::objects(world)) {
            if (object->getInteractiveType() == InteractiveObject::IT_RodurBalloon) {
                return static_cast<RodurBalloon*>(object);
            }
        }
        return nullptr;
    }
    // A short press of the finger, as the play screen hands it on.
    static void tap(World& world, const Vorlane::Vector2& at) {
        // Only preUpdate runs after each touch event, never update, so a caller can look at the
        // balloon before the world removes it.
        world.handleTouchDown(0, at);
        world.preUpdate(PhysicsUpdateRate);
        world.handleTouchUp(0, at);
        world.preUpdate(PhysicsUpdateRate);
    }
};

TEST_F(BalloonLevelTest, ATappedBalloonGivesItsFluidBackWhereItWasAndTheStepTakesItOut) {
    writeBalloonLevel("tapped", "");
    // The lambda captures this string by reference and runs inside load, before the level is read,
    // so the rule is already set when loading starts.
    std::string requirements = "nofingerpop:B";
    std::unique_ptr<World> world = load("tapped", [&](World& w) { w.setLevelRequirements(requirements); });
    ASSERT_EQ(completions(), 1);
    RodurBalloon* balloon = balloonOf(*world);
    ASSERT_NE(balloon, nullptr);
    ASSERT_EQ(balloon->getStoredParticles().size(), 15u);
    const Fluids& fluids = *world->getFluids();
    ASSERT_EQ(fluids.getNumLiveParticlesTotal(), 0);
    // Copied before the tap, so the released particles are compared with the place the intact
    // balloon took up.
    const Vorlane::AABB box = balloon->getAABB();

    tap(*world, balloon->getWorldPosition());
    EXPECT_EQ(fluids.getNumLiveParticles(FT_Rodur), 12);
    EXPECT_EQ(fluids.getNumLiveParticles(FT_Steam), 3);
    for (int type : {FT_Rodur, FT_Steam}) {
        const Vorlane::FluidParticleSet& set = *world->getFluids()->getParticlesForFluid(type);
        // The highest live index is inclusive, and slots below it may be dead, hence the alive
        // check.
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            if (set.getParticle(i).alive) {
                EXPECT_TRUE(box.contains(set.getParticle(i).position));
            }
        }
    }
    EXPECT_TRUE(balloon->getKill());
    EXPECT_TRUE(world->isGameOver());
    EXPECT_EQ(world->getGameOverCase(), 2);

    // The killed balloon leaves the object list in this update, so the old pointer must not be
    // used from here on.
    world->update(PhysicsUpdateRate);
    EXPECT_EQ(balloonOf(*world), nullptr);
    for (int i = 0; i < 120; ++i) {
        world->update(PhysicsUpdateRate);
    }
    EXPECT_EQ(world->getFluids()->getNumLiveParticles(FT_Rodur), 12);
}

TEST_F(BalloonLevelTest, ATapLetsAHangingBalloonGoInsteadOfPoppingIt) {
    writeBalloonLevel("hanging", "ConnectedSpout=pipe");
    std::unique_ptr<World> world = load("hanging");
    RodurBalloon* balloon = balloonOf(*world);
    ASSERT_NE(balloon, nullptr);
    ASSERT_NE(balloon->getAttachedSpout(), nullptr);
    EXPECT_EQ(balloon->getAttachedSpout()->getName(), std::string("pipe"));
    tap(*world, balloon->getWorldPosition());
    EXPECT_EQ(balloon->getAttachedSpout(), nullptr);
    EXPECT_FALSE(balloon->getKill());
    EXPECT_EQ(balloon->getStoredParticles().size(), 15u);
}

}  // namespace
