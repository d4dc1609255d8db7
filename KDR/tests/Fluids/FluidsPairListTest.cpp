#include "Fluids/FluidsFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::ParticleDescription;
using Vorlane::FluidParticle;
using Vorlane::FluidParticleSet;
using Vorlane::Vector2;

namespace {

struct Walk {
    std::vector<std::pair<ParticleDescription, ParticleDescription>> pairs;
    bool full = false;
};

// The pairs of the step just taken, found the plain way: every live filed particle in
// (type, index) order scans the cells of its neighbour list in order and each cell's
// handles in filing order. Nothing in these scenes boils or leaves during a step, so the
// lists after the step are those the step scanned, and each particle's previous position
// is where it stood.
Walk referenceWalk(Fluids& fluids) {
    Walk walk;
    const int columns = fluids.getGrid().getNumDivWidth();
    for (int type = 0; type < FT_Size; ++type) {
        const FluidParticleSet& set = *fluids.getParticlesForFluid(type);
        if (fluids.getNumLiveParticles(type) == 0) {
            continue;
        }
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            const FluidParticle& p = set.getParticle(i);
            if (!p.alive || p.gridCell == Fluids::UNFILED) {
                continue;
            }
            const Fluids::NeighborList& neighbors = fluids.getNeighborGrid().getValueForIndex(p.gridCell);
            for (unsigned int n = 0; n < neighbors.count; ++n) {
                const int cell = static_cast<int>(neighbors.cells[n]);
                for (const ParticleDescription& o :
                     fluids.getParticleListForFluidCell(GridCell(cell % columns, cell / columns))) {
                    if (o.mFluidType < type || (o.mFluidType == type && o.mParticleIndex <= i)) {
                        continue;
                    }
                    const FluidParticle& other =
                        fluids.getParticlesForFluid(o.mFluidType)->getParticle(o.mParticleIndex);
                    const Vector2 d = other.oldPosition - p.oldPosition;
                    if (!(d.lengthSquared() < fluids.getFluidDescription(type).kernelRadiusSqr)) {
                        continue;
                    }
                    if (walk.pairs.size() == Fluids::PAIR_BUFFER_SIZE) {
                        walk.full = true;
                        return walk;
                    }
                    if (type != FT_Steam || o.mFluidType == FT_Steam) {
                        walk.pairs.emplace_back(ParticleDescription(type, i, 0), o);
                    }
                }
            }
        }
    }
    return walk;
}

struct PairListScene {
    const char* name;
    unsigned int seed;
    // Particles strewn over the level, of every type.
    int strewn;
    // Heaps of particles inside one cell each, which overfill it.
    int heaps;
    int perHeap;
    // Whether the pair buffer fills in some step.
    bool capped;
};

class FluidsPairListTest : public ::testing::TestWithParam<PairListScene> {};

TEST_P(FluidsPairListTest, TheStepFindsThePairsOfAPlainWalkInItsOrder) {
    const PairListScene scene = GetParam();
    std::mt19937 random(scene.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> anyType(0, FT_Size - 1);
    std::unique_ptr<Fluids> fluids = FluidsTest::makeFluids();
    // One temperature for all, so that nothing boils or trades heat.
    auto add = [&](const Vector2& position) {
        const int type = anyType(random);
        const int index = fluids->addParticle(type, FluidDescriptions[type].particleMass, position, 60.0f);
        return ParticleDescription(type, index, 1);
    };
    for (int i = 0; i < scene.strewn; ++i) {
        add(Vector2(-19.0f + 38.0f * unit(random), -9.0f + 18.0f * unit(random)));
    }
    for (int h = 0; h < scene.heaps; ++h) {
        const Vector2 corner(-17.5f + 2.5f * static_cast<float>(h % 14), -7.5f + 2.5f * static_cast<float>(h / 14 % 6));
        for (int i = 0; i < scene.perHeap; ++i) {
            add(corner + Vector2(0.1f + 2.3f * unit(random), 0.1f + 2.3f * unit(random)));
        }
    }

    bool sawFull = false;
    for (int step = 0; step < 6; ++step) {
        fluids->update(PhysicsUpdateRate);
        const Walk walk = referenceWalk(*fluids);
        ASSERT_EQ(walk.pairs.size(), fluids->getPairCount()) << scene.name << " step " << step;
        for (unsigned int i = 0; i < fluids->getPairCount(); ++i) {
            ASSERT_EQ(walk.pairs[i].first, fluids->getPair(i).first) << scene.name << " step " << step << " pair " << i;
            ASSERT_EQ(walk.pairs[i].second, fluids->getPair(i).second) << scene.name << " step " << step << " pair " << i;
        }
        EXPECT_EQ(walk.full, fluids->getPairBufferFull()) << scene.name << " step " << step;
        sawFull = sawFull || walk.full;

        // Between steps the lists change as the world changes them: particles leave, new
        // ones wait to be filed, clones go to the front of their cell.
        for (int n = 0; n < 3; ++n) {
            const int type = anyType(random);
            const FluidParticleSet& set = *fluids->getParticlesForFluid(type);
            const int index = static_cast<int>(unit(random) * static_cast<float>(set.getHighestLiveIndex() + 1));
            if (index > set.getHighestLiveIndex() || !set.getParticle(index).alive) {
                continue;
            }
            const ParticleDescription particle(type, index, 1);
            if (n == 0) {
                fluids->removeParticle(particle);
            } else {
                fluids->addCloneParticleToFluidWithDamping(anyType(random), particle, 0.5f);
            }
        }
        add(Vector2(-19.0f + 38.0f * unit(random), -9.0f + 18.0f * unit(random)));
    }
    EXPECT_EQ(scene.capped, sawFull) << scene.name;
}

INSTANTIATE_TEST_SUITE_P(RandomScenes, FluidsPairListTest,
                         ::testing::Values(PairListScene{"sparse", 11, 250, 0, 0, false},
                                           PairListScene{"crowded cells", 12, 300, 6, 20, false},
                                           PairListScene{"overfull cells", 13, 100, 3, 40, false},
                                           PairListScene{"at the cap", 14, 400, 8, 110, true}),
                         [](const ::testing::TestParamInfo<PairListScene>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
