#include "Support/GroundTestAccess.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include "Graphics/Particles/FluidParticleSet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::World;

namespace {

const int WARM_UP_FRAMES = 120;

double secondsSince(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A rock box 28 cells wide inside, two cells of rock around it, and a one-cell rock shelf
// across its middle with a gap at each end: one vis block.
std::vector<std::string> boxMap() {
    const std::string rim(32, 'r');
    const std::string open = "rr" + std::string(28, '.') + "rr";
    const std::string shelf = "rr...." + std::string(20, 'r') + "....rr";
    std::vector<std::string> rows{rim, rim};
    for (int y = 0; y < 26; ++y) {
        rows.push_back(y == 12 ? shelf : open);
    }
    rows.push_back(rim);
    rows.push_back(rim);
    return rows;
}

// Times the world's two ground collision passes of a step (and the note of where the step
// began, when the passes follow each particle's path) over water settling in the box; the
// fluid step and the constraints run around them untimed, as the world runs them.
void runPool(benchmark::State& state, bool followPaths) {
    World world(0.8f, 213);
    GroundTestAccess::giveGround(world, boxMap());
    GroundTestAccess::resetColStatus(world, GridCell(0, 0));
    GroundTestAccess::createCollision(world, GridCell(0, 0));
    GroundTestAccess::closestEdgeCells(world, GridCell(0, 0));
    Fluids& fluids = GroundTestAccess::giveFluids(world);
    const int count = static_cast<int>(state.range(0));
    const float mass = CascadoriaConstants::FluidDescriptions[CascadoriaConstants::FT_Rodur].particleMass;
    for (int i = 0; i < count; ++i) {
        // Rows of 20 from just under the top, a unit apart: they fall onto the shelf and past it.
        const Vorlane::Vector2 at(-10.0f + static_cast<float>(i % 20), 10.0f - static_cast<float>(i / 20));
        fluids.addParticle(CascadoriaConstants::FT_Rodur, mass, at, 60.0f);
    }
    const Cascadoria::Grid& grid = GroundTestAccess::grid(world);
    Vorlane::FluidParticleSet& water = *fluids.getParticlesForFluid(CascadoriaConstants::FT_Rodur);
    std::vector<GridCell> cells(static_cast<size_t>(fluids.getCapacity()));
    double crossings = 0.0;
    const auto frame = [&]() {
        for (int i = 0; i <= water.getHighestLiveIndex(); ++i) {
            cells[static_cast<size_t>(i)] = grid.getCellForPos(water.getParticle(i).position);
        }
        fluids.updatePerFrame();
        const auto start = std::chrono::steady_clock::now();
        if (followPaths) {
            GroundTestAccess::notePathStarts(world);
        }
        double seconds = secondsSince(start);
        fluids.update(CascadoriaConstants::PhysicsUpdateRate);
        for (int pass = 0; pass < 2; ++pass) {
            fluids.applyParticleConstraints();
            const auto collisions = std::chrono::steady_clock::now();
            GroundTestAccess::resolveParticleCollisions(world);
            seconds += secondsSince(collisions);
        }
        for (int i = 0; i <= water.getHighestLiveIndex(); ++i) {
            crossings += water.getParticle(i).alive &&
                         grid.getCellForPos(water.getParticle(i).position) != cells[static_cast<size_t>(i)];
        }
        return seconds;
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        frame();
    }
    double live = 0.0;
    crossings = 0.0;
    for (auto _ : state) {
        state.SetIterationTime(frame());
        live += fluids.getNumLiveParticlesTotal();
    }
    state.counters["live"] = benchmark::Counter(live, benchmark::Counter::kAvgIterations);
    // Particles per step that end the step in another cell than they began it.
    state.counters["moved_cells"] = benchmark::Counter(crossings, benchmark::Counter::kAvgIterations);
}

// The passes as they run in the world: every move followed through the cells it crosses.
void BM_GroundCollisionsFollowingPaths(benchmark::State& state) { runPool(state, true); }
// The same passes resolving each particle from its last cell alone.
void BM_GroundCollisionsLastCellOnly(benchmark::State& state) { runPool(state, false); }

BENCHMARK(BM_GroundCollisionsFollowingPaths)->Arg(100)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundCollisionsLastCellOnly)->Arg(100)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
