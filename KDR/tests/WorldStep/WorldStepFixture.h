#pragma once

#include "../Support/SoundListFixture.h"
#include "../Support/WorldStepTestAccess.h"
#include "../Support/WorldTestAccess.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace WorldStepTest {

// A play world with an empty level and fluid 40 x 20 around the origin, the mixing sounds of the
// three mixing fluids, and a seeded random source. Tests that need other sounds list them
// in soundGroups() before the world is made.
class WorldFixture : public KDRTest::SoundListFixture {
protected:
    void SetUp() override {
        SoundListFixture::SetUp();
        for (int group : soundGroups()) {
            longSound(group);
        }
        makeWorld();
    }

    void TearDown() override {
        fluids = nullptr;
        world.reset();
        SoundListFixture::TearDown();
    }

    virtual std::vector<int> soundGroups() const { return {42, 43, 44}; }

    // A sound of two seconds, so that it is still playing when a test looks.
    void longSound(int group) {
        const std::string file = "Audio/long_" + std::to_string(group) + ".wav";
        dir.write(file, TestSupport::toneWavOfSeconds(2.0, 8000));
        manager->addSound(group, "/" + file, false, 1.0f, false, false, false);
    }

    // A fresh world on the same sound list.
    void makeWorld() {
        std::srand(21);
        world.reset();
        world.reset(new Cascadoria::World(0.8f, 213));
        fluids = &Cascadoria::WorldTestAccess::giveFluids(*world);
        Cascadoria::WorldStepTestAccess::giveEmptyLevel(*world);
    }

    // A particle of the type's mass and temperature at the position.
    Cascadoria::ParticleDescription add(int type, const Vorlane::Vector2& position) {
        const CascadoriaConstants::FluidDescription& d = CascadoriaConstants::FluidDescriptions[type];
        const int index = fluids->addParticle(type, d.particleMass, position, d.initialTemperature);
        EXPECT_GE(index, 0);
        return Cascadoria::ParticleDescription(type, index, 1);
    }

    Vorlane::FluidParticle& particle(const Cascadoria::ParticleDescription& d) {
        return fluids->getParticlesForFluid(d.mFluidType)->getParticle(d.mParticleIndex);
    }
    bool alive(const Cascadoria::ParticleDescription& d) { return particle(d).alive; }
    int live(int type) { return fluids->getNumLiveParticles(type); }

    // A contact record as the fluid files it: the midpoint of the two particles.
    Cascadoria::Fluids::FluidCollisionRecord contact(const Cascadoria::ParticleDescription& a,
                                                     const Cascadoria::ParticleDescription& b) {
        Cascadoria::Fluids::FluidCollisionRecord record;
        record.first = a;
        record.second = b;
        record.position = particle(a).position + (particle(b).position - particle(a).position) * 0.5f;
        return record;
    }

    std::unique_ptr<Cascadoria::World> world;
    Cascadoria::Fluids* fluids = nullptr;
};

}  // namespace WorldStepTest
