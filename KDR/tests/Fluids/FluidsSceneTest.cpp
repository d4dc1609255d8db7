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

std::vector<uint64_t> trace(int count, unsigned int seed, int frames, std::unique_ptr<Fluids> earlier = nullptr,
                            long* contacts = nullptr) {
    std::unique_ptr<Scene> scene = FluidScenes::mixedFluids(count, seed, std::move(earlier));
    std::vector<uint64_t> steps;
    for (int frame = 0; frame < frames; ++frame) {
        scene->frame();
        steps.push_back(fingerprint(scene->fluids()));
    }
    EXPECT_GT(scene->contacts(), 0);
    if (contacts) {
        *contacts = scene->contacts();
    }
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

// The next level's system takes the buffers, cell lists and record room of the one before,
// which was stepped in a level of its own (of another size, or the same): it then steps as a
// system made from nothing does, bit for bit.
TEST(FluidsSceneTest, ASystemMadeInTheRoomOfAnEarlierLevelsStepsAsAFreshOne) {
    long freshContacts = 0;
    const std::vector<uint64_t> fresh = trace(1000, 17, 300, nullptr, &freshContacts);
    std::unique_ptr<Scene> earlierLevels[] = {FluidScenes::settlingBlock(900, 5), FluidScenes::mixedFluids(1500, 23)};
    for (std::unique_ptr<Scene>& earlier : earlierLevels) {
        for (int frame = 0; frame < 200; ++frame) {
            earlier->frame();
        }
        long contacts = 0;
        const std::vector<uint64_t> next = trace(1000, 17, 300, earlier->releaseFluids(), &contacts);
        ASSERT_EQ(fresh.size(), next.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            ASSERT_EQ(fresh[i], next[i]) << "first difference in frame " << i;
        }
        EXPECT_EQ(freshContacts, contacts);
    }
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

namespace {

struct TracedScene {
    const char* name;
    bool mixed;
    int count;
    // FNV-1a over the fingerprints of all 600 steps.
    uint64_t expected;
};

// FNV-1a over the fingerprints of 600 steps.
uint64_t traceOf(Scene& scene) {
    uint64_t hash = 1469598103934665603ull;
    for (int frame = 0; frame < 600; ++frame) {
        scene.frame();
        const uint64_t step = fingerprint(scene.fluids());
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ ((step >> (8 * byte)) & 0xFFu)) * 1099511628211ull;
        }
    }
    return hash;
}

void expectTraces() {
    const TracedScene scenes[] = {
        {"settling 100", false, 100, 0x572bcbf032946d26ull},
        {"settling 250", false, 250, 0xba25516182cf9078ull},
        {"settling 500", false, 500, 0xb163552721fc5928ull},
        {"settling 1000", false, 1000, 0xab746ce829177bull},
        {"settling 1500", false, 1500, 0x43a86163b740c33eull},
        {"settling 2000", false, 2000, 0x55498e151a5d6c38ull},
        {"mixed 500", true, 500, 0xd437780aca33bd79ull},
        {"mixed 1000", true, 1000, 0x43bd621facb55cf5ull},
        {"mixed 2000", true, 2000, 0x9f1ce1486f029d0cull},
    };
    for (const TracedScene& traced : scenes) {
        std::unique_ptr<Scene> scene =
            traced.mixed ? FluidScenes::mixedFluids(traced.count, 7) : FluidScenes::settlingBlock(traced.count, 7);
        const uint64_t hash = traceOf(*scene);
        EXPECT_EQ(traced.expected, hash) << traced.name << ": 0x" << std::hex << hash << "ull";
    }
    // Blocks at temperatures from 20 to 200, with the world's reactions: nothing can boil,
    // so the walk takes each particle's contacts after its pairs, and they trade heat and
    // are recorded; the larger block fills the buffer every step.
    const TracedScene warmBlocks[] = {
        {"warm 500", false, 500, 0x95a5ecef4a914a0ull},
        {"warm 2000", false, 2000, 0xf346757a9c70f993ull},
    };
    for (const TracedScene& traced : warmBlocks) {
        std::unique_ptr<Scene> scene = FluidScenes::settlingBlock(traced.count, 7);
        scene->registerReactions();
        for (int type = 0; type < FT_Size; ++type) {
            FluidParticleSet& set = *scene->fluids().getParticlesForFluid(type);
            for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
                set.getParticle(i).heatValue = 20.0f + 30.0f * static_cast<float>((i * 3 + type) % 7);
            }
        }
        const uint64_t hash = traceOf(*scene);
        EXPECT_EQ(traced.expected, hash) << traced.name << ": 0x" << std::hex << hash << "ull";
        EXPECT_GT(scene->contacts(), 0) << traced.name;
    }
}

struct UpdateCount {
    int calls = 0;
    void onUpdate(void*) { ++calls; }
};

// Each step's fingerprint, and the bit patterns of every live particle's size and velocity.
std::vector<uint64_t> settlingSteps(UpdateCount* count) {
    std::unique_ptr<Scene> scene = FluidScenes::settlingBlock(500, 11);
    if (count) {
        scene->fluids().getParticlesForFluid(FT_Rodur)->setPostUpdateCallback(
            Vorlane::makeMemberCallback(count, &UpdateCount::onUpdate));
    }
    std::vector<uint64_t> steps;
    for (int frame = 0; frame < 300; ++frame) {
        scene->frame();
        steps.push_back(fingerprint(scene->fluids()));
        uint64_t motion = 0;
        for (int type = 0; type < FT_Size; ++type) {
            const FluidParticleSet& set = *scene->fluids().getParticlesForFluid(type);
            for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
                const FluidParticle& p = set.getParticle(i);
                uint32_t bits[3];
                std::memcpy(&bits[0], &p.size.x, 4);
                std::memcpy(&bits[1], &p.velocity.x, 4);
                std::memcpy(&bits[2], &p.velocity.y, 4);
                motion = (motion ^ (p.alive ? bits[0] ^ (uint64_t(bits[1]) << 21) ^ (uint64_t(bits[2]) << 42) : 0)) *
                         1099511628211ull;
            }
        }
        steps.push_back(motion);
    }
    return steps;
}

// Where nothing comes between them, the step moves and sizes each particle as it stores its
// values; a set that calls back after its update is moved by that update, after the
// contacts. Both take the same steps bit for bit, and the callback runs once a step.
TEST(FluidsSceneTest, ASetThatCallsBackAfterItsUpdateStepsAsTheOthersDo) {
    UpdateCount count;
    const std::vector<uint64_t> watched = settlingSteps(&count);
    const std::vector<uint64_t> plain = settlingSteps(nullptr);
    EXPECT_EQ(300, count.calls);
    ASSERT_EQ(plain.size(), watched.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i], watched[i]) << "first difference in frame " << i / 2 << (i % 2 ? " (size or velocity)" : "");
    }
}

// Faster layouts of the step must walk the same pairs in the same order: any change in
// which pairs survive the cap, or in the order of a particle's additions, shows here.
TEST(FluidsSceneTest, SeededScenesKeepTheirSixHundredStepTraces) {
    expectTraces();
}

// The narrow kernels, which processors without the wide registers run, trace the same.
TEST(FluidsSceneTest, TheNarrowNeighbourSearchKeepsTheSameTraces) {
    Fluids::allowWideScan(false);
    expectTraces();
    Fluids::allowWideScan(true);
}

}  // namespace
