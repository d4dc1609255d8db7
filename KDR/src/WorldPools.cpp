/*
 * Finds connected regions by flood fill, both among the particles of one fluid and among the cells
 * of the material grid, and converts or removes the fluid pools found. A fluid pool is a set of
 * particle indices that mean something only together with the fluid type of the seed. The pool is
 * gathered completely before any particle is changed, because the search reads the same particles.
 * The asserts expect the fluids or the grids to exist already.
 */
#include "World.h"

#include "Fluids.h"

#include "Utilities/Assert.h"

#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

// The seed joins the pool without being tested; the policy decides only about the neighbours
// reached from it.
template <class Policy>
void World::_findFluidPool(const ParticleDescription& seed, float radiusFactor, std::set<unsigned int>& pool,
                           const Policy& policy) {
    VORLANE_ASSERT(mFluids);
    _addParticleAndNeighbors(seed, radiusFactor, pool, mFluids->getParticlesForFluid(seed.mFluidType), policy);
}

// Depth-first; the depth is bounded by the capacity of one fluid type.
template <class Policy>
void World::_addParticleAndNeighbors(const ParticleDescription& particle, float radiusFactor,
                                     std::set<unsigned int>& pool, FluidParticleSet* particles,
                                     const Policy& policy) {
    // The particle must be in the pool before its neighbours are scanned. Otherwise two close
    // particles would keep calling each other without end.
    pool.insert(static_cast<unsigned int>(particle.mParticleIndex));
    const Vector2 centre = particles->getParticle(particle.mParticleIndex).position;
    const float radius = FluidDescriptions[particle.mFluidType].kernelRadius * radiusFactor;
    // Comparing squares avoids a root for each pair. The limit itself is outside: with a kernel
    // radius of 0.5 and a factor of 2, a particle at distance 1 is not a neighbour.
    const float radiusSqr = radius * radius;
    for (int i = 0; i <= particles->getHighestLiveIndex(); ++i) {
        if (i == particle.mParticleIndex) {
            continue;
        }
        FluidParticle& other = particles->getParticle(i);
        // Slots below the highest live index can be dead, hence the alive test.
        if (!other.alive || (other.position - centre).lengthSquared() >= radiusSqr || !policy(&other) ||
            pool.count(static_cast<unsigned int>(i)) != 0) {
            continue;
        }
        _addParticleAndNeighbors(ParticleDescription(particle.mFluidType, i, 1), radiusFactor, pool, particles,
                                 policy);
    }
}

// The template bodies live in this source file, so other source files can link only to versions
// instantiated here. A new policy used elsewhere needs its own line.
template void World::_findFluidPool<ConsiderPoolAny>(const ParticleDescription&, float, std::set<unsigned int>&,
                                                     const ConsiderPoolAny&);

// The indices are read as particles of the seed's fluid type, so the pool must come from a search
// with a seed of that same type.
void World::_convertPoolToFluidType(const ParticleDescription& seed, std::set<unsigned int>& pool,
                                    FluidType fluidType) {
    VORLANE_ASSERT(mFluids);
    for (unsigned int index : pool) {
        mFluids->changeParticleToFluidType(fluidType,
                                           ParticleDescription(seed.mFluidType, static_cast<int>(index), seed.mIsLive));
    }
}

void World::_killFluidPool(const ParticleDescription& seed, float radiusFactor) {
    std::set<unsigned int> pool;
    _findFluidPool<ConsiderPoolAny>(seed, radiusFactor, pool);
    for (unsigned int index : pool) {
        mFluids->removeParticle(ParticleDescription(seed.mFluidType, static_cast<int>(index), seed.mIsLive));
    }
}

// An explicit stack instead of recursion: a large region would overflow the call stack.
// A neighbour in the last row or column is never entered, also from a seed lying there.
void World::_findMaterialPool(const GridCell& cell, MaterialType material, std::set<GridCell>& pool) {
    VORLANE_ASSERT(mGrid && mMaterialGrid);
    const int columns = mGrid->getNumDivWidth();
    const int rows = mGrid->getNumDivHeight();
    // The start cell enters the pool whatever its material, since only neighbours go through
    // visit.
    std::vector<GridCell> pending(1, cell);
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= columns - 1 || y >= rows - 1) {
            return;
        }
        const GridCell next(x, y);
        if (mMaterialGrid->getValueForGridCell(next).material == material && pool.count(next) == 0) {
            pending.push_back(next);
        }
    };
    while (!pending.empty()) {
        const GridCell c = pending.back();
        pending.pop_back();
        // A cell can be pushed by several neighbours before it is first taken, so duplicates are
        // dropped here.
        if (!pool.insert(c).second) {
            continue;
        }
        // Pushed in reverse so that the cells are taken up, down, left, right.
        visit(c.xDiv + 1, c.yDiv);
        visit(c.xDiv - 1, c.yDiv);
        visit(c.xDiv, c.yDiv + 1);
        visit(c.xDiv, c.yDiv - 1);
    }
}

}  // namespace Cascadoria
