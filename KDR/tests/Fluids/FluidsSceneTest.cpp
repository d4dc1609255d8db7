#include "Support/FluidScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::ParticleDescription;
using FluidScenes::Scene;
using Vorlane::FluidParticle;
using Vorlane::FluidParticleSet;

namespace {

// FNV-1a over the bit patterns of every live particle's state and the step's pair count.
uint64_t fingerprint(Fluids& fluids) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, size_t size) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    };
    for (int type = 0; type < FT_Size; ++type) {
        const FluidParticleSet& set = *fluids.getParticlesForFluid(type);
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            const FluidParticle& p = set.getParticle(i);
            if (!p.alive) {
                continue;
            }
            const float values[] = {p.position.x, p.position.y, p.oldPosition.x, p.oldPosition.y,
                                    p.density,    p.nearDensity, p.heatValue,    p.dryness};
            mix(&type, sizeof(type));
            mix(&i, sizeof(i));
            mix(values, sizeof(values));
        }
    }
    const unsigned int pairs = fluids.getPairCount();
    mix(&pairs, sizeof(pairs));
    return hash;
}

std::vector<uint64_t> trace(int count, unsigned int seed, int frames) {
    std::unique_ptr<Scene> scene = FluidScenes::mixedFluids(count, seed);
    std::vector<uint64_t> steps;
    for (int frame = 0; frame < frames; ++frame) {
        scene->frame();
        steps.push_back(fingerprint(scene->fluids()));
    }
    EXPECT_GT(scene->contacts(), 0);
    return steps;
}

TEST(FluidsSceneTest, ASeededSceneTakesTheSameStepsBitForBitOnEveryRun) {
    const std::vector<uint64_t> first = trace(1000, 17, 600);
    // Other work in between moves the heap, so that addresses differ between the runs.
    std::vector<std::unique_ptr<Scene>> others;
    others.push_back(FluidScenes::settlingBlock(300, 5));
    others.back()->frame();
    const std::vector<uint64_t> second = trace(1000, 17, 600);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "first difference in frame " << i;
    }
    // The seed decides the scene from its first step.
    EXPECT_NE(first.front(), trace(1000, 18, 1).front());
}

// Every live particle that a step filed stands once in its cell's list, and the lists
// name live particles filed where they stand.
void expectFilingConsistent(Fluids& fluids, int frame) {
    std::vector<int> listed[FT_Size];
    for (int type = 0; type < FT_Size; ++type) {
        listed[type].assign(static_cast<size_t>(fluids.getCapacity()), 0);
    }
    const int columns = fluids.getGrid().getNumDivWidth();
    for (int y = 0; y < fluids.getGrid().getNumDivHeight(); ++y) {
        for (int x = 0; x < columns; ++x) {
            for (const ParticleDescription& d : fluids.getParticleListForFluidCell(GridCell(x, y))) {
                const FluidParticle& p = fluids.getParticlesForFluid(d.mFluidType)->getParticle(d.mParticleIndex);
                ASSERT_TRUE(p.alive) << frame;
                ASSERT_EQ(x + y * columns, p.gridCell) << frame;
                ++listed[d.mFluidType][static_cast<size_t>(d.mParticleIndex)];
            }
        }
    }
    for (int type = 0; type < FT_Size; ++type) {
        const FluidParticleSet& set = *fluids.getParticlesForFluid(type);
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            const FluidParticle& p = set.getParticle(i);
            if (p.alive && p.gridCell != Fluids::UNFILED) {
                ASSERT_EQ(1, listed[type][static_cast<size_t>(i)]) << frame << " " << type << " " << i;
            }
        }
    }
}

TEST(FluidsSceneTest, TwoThousandParticlesRunSixHundredStepsClean) {
    std::unique_ptr<Scene> scene = FluidScenes::mixedFluids(2000, 3);
    Fluids& fluids = scene->fluids();
    ASSERT_EQ(2000, fluids.getNumLiveParticlesTotal());
    int fullSteps = 0;
    for (int frame = 0; frame < 600; ++frame) {
        scene->frame();
        ASSERT_LE(fluids.getPairCount(), static_cast<unsigned int>(Fluids::PAIR_BUFFER_SIZE));
        fullSteps += fluids.getPairBufferFull() ? 1 : 0;
        for (int type = 0; type < FT_Size; ++type) {
            const FluidParticleSet& set = *fluids.getParticlesForFluid(type);
            for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
                const FluidParticle& p = set.getParticle(i);
                if (p.alive) {
                    ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y)) << frame;
                    ASSERT_TRUE(std::isfinite(p.size.x)) << frame;
                }
            }
        }
        if (frame % 20 == 0) {
            expectFilingConsistent(fluids, frame);
        }
    }
    // The scene is as dense as the levels get: the buffer fills, the fluids react.
    EXPECT_GT(fullSteps, 0);
    EXPECT_GT(scene->contacts(), 0);
    EXPECT_GT(fluids.getNumLiveParticlesTotal(), 1500);
}

}  // namespace
