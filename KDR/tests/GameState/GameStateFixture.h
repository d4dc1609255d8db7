/*
 * Gives the game state tests a small world and a set of helpers that play the part of the running
 * level. Spouts and ducks are made by the helpers and owned by the test, while the state gets
 * plain pointers to them through init. After that, pour and report call the state's own callbacks,
 * and step runs its update, where win and loss are judged. SetUp and TearDown may be called again
 * inside a test to start a new case with a fresh world.
 */
#pragma once

#include "../Support/SoundListFixture.h"
#include "../Support/WorldTestAccess.h"

#include "GameState.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"
#include "World.h"

#include <memory>
#include <string>
#include <vector>

namespace KDRTest {

// A world with an empty fluid system and the world's own game state, and the objects a
// level would report from; the objects belong to the test.
class GameStateFixture : public SoundListFixture {
protected:
    // The base comes first, then the world, then its fluids. The state is fetched from the world
    // and not created here, so it is the one that the world's own queries use.
    void SetUp() override {
        SoundListFixture::SetUp();
        world.reset(new Cascadoria::World(0.8f, 213));
        Cascadoria::WorldTestAccess::giveFluids(*world);
        state = Cascadoria::WorldTestAccess::gameState(*world);
    }

    // Undoes SetUp in reverse. The state pointer is cleared before the world that owns it goes.
    // The goal stays, because a new case replaces it by assignment.
    void TearDown() override {
        state = nullptr;
        world.reset();
        SoundListFixture::TearDown();
    }

    std::unique_ptr<Cascadoria::Spout> makeSpout(const std::string& name) {
        std::unique_ptr<Cascadoria::Spout> spout(new Cascadoria::Spout(
            Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2(1.0f, 1.0f), nullptr, Cascadoria::Spout::ST_Drain));
        spout->setName(name);
        return spout;
    }

    // A duck as its properties make it.
    std::unique_ptr<Cascadoria::StarSeed> makeDuck(const std::string& fluid, const std::string& starType = "normal",
                                                   const std::string& platinumType = "both") {
        std::unique_ptr<Cascadoria::StarSeed> duck(
            new Cascadoria::StarSeed(Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2(1.0f, 1.0f)));
        Vorlane::PropertyList properties;
        properties["AllowedFluid"] = fluid;
        properties["StarType"] = starType;
        properties["PlatinumType"] = platinumType;
        // The values go in as level properties, so the duck reads the same strings a level would
        // give it.
        duck->setProperties(properties);
        return duck;
    }

    // The result owns nothing, so the ducks must outlive the state's use of them.
    static std::vector<Cascadoria::StarSeed*> pointers(
        const std::vector<std::unique_ptr<Cascadoria::StarSeed>>& ducks) {
        std::vector<Cascadoria::StarSeed*> result;
        for (const auto& duck : ducks) {
            result.push_back(duck.get());
        }
        return result;
    }

    // A main-character level with one goal, and a water particle so that it stays winnable.
    void tobbleLevel() {
        goal = makeSpout("Goal");
        state->init("Tobble", {goal.get()}, {});
        Cascadoria::WorldTestAccess::addFluid(*world, CascadoriaConstants::FT_Rodur);
    }

    // What the spout is told to take.
    int pour(Cascadoria::Spout* spout, int fluid, int count) {
        // The callback rewrites count in place. The returned number may be 0 for a refusal, or
        // larger than what was offered: one drop of a spoiling fluid can come back as 3 or 6.
        Cascadoria::GameState::AddParticleParameters arriving{spout, fluid, count};
        state->_addParticleCallback(&arriving);
        return arriving.count;
    }

    void report(Cascadoria::StarSeed* duck, bool succeeded, bool failed) {
        Cascadoria::StarSeed::StarChangeCallbackParameters change{duck, succeeded, failed};
        state->_starChangeCallback(&change);
    }

    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            state->update(CascadoriaConstants::PhysicsUpdateRate);
        }
    }

    std::unique_ptr<Cascadoria::World> world;
    // Borrowed from the world, so it is valid only between SetUp and TearDown. Fetch it again
    // after a restart.
    Cascadoria::GameState* state = nullptr;
    std::unique_ptr<Cascadoria::Spout> goal;
};

}  // namespace KDRTest
