#pragma once

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include "Graphics/Particles/ParticleSet.h"

#include <set>
#include <vector>

namespace Cascadoria {

// Reaches the world's step, reactions, pools and collision passes and the state they act on.
struct WorldStepTestAccess {
    typedef Fluids::FluidCollisionCallbackParameters Batch;

    // The reactions a level registers, on the world's fluid.
    static void setupFluidCollisions(World& world) { world._setupFluidCollisions(); }

    static void atoB(World& world, Batch& batch) { world._fluidCollisionCallback_AtoB(&batch); }
    static void btoA(World& world, Batch& batch) { world._fluidCollisionCallback_BtoA(&batch); }
    static void rodurVsLava(World& world, Batch& batch) { world._fluidCollisionCallbackRodurVsLava(&batch); }
    static void contaminatedVsLava(World& world, Batch& batch) {
        world._fluidCollisionCallbackContaminatedVsLava(&batch);
    }
    static void mudVsMud(World& world, Batch& batch) { world._fluidCollisionCallbackMudVsMud(&batch); }
    static void rodurVsMud(World& world, Batch& batch) { world._fluidCollisionCallbackRodurVsMud(&batch); }
    static void moisten(World& world, Batch& batch) { world._fluidCollisionCallbackMoisten(&batch); }
    static void applyBombForce(World& world, const Vorlane::Vector2& centre, float radius, float force) {
        world._applyBombForce(centre, radius, force);
    }

    static void findFluidPool(World& world, const ParticleDescription& seed, float factor,
                              std::set<unsigned int>& pool) {
        world._findFluidPool<ConsiderPoolAny>(seed, factor, pool);
    }
    static void killFluidPool(World& world, const ParticleDescription& seed, float factor) {
        world._killFluidPool(seed, factor);
    }
    static void convertPool(World& world, const ParticleDescription& seed, std::set<unsigned int>& pool,
                            CascadoriaConstants::FluidType type) {
        world._convertPoolToFluidType(seed, pool, type);
    }
    static void findMaterialPool(World& world, const GridCell& cell, CascadoriaConstants::MaterialType material,
                                 std::set<GridCell>& pool) {
        world._findMaterialPool(cell, material, pool);
    }

    // A material grid of the size, every cell empty, with cells of 0.8 from (0, 0) downward.
    static void giveMaterialGrid(World& world, int columns, int rows) {
        world.mGrid.reset(new Grid(Vorlane::Vector2(0.0f, 0.0f), 0.8f * static_cast<float>(columns),
                                   -0.8f * static_cast<float>(rows), columns, rows));
        world.mMaterialGrid.reset(new IndexGrid<World::MaterialInfo>(columns, rows));
        for (int i = 0; i < columns * rows; ++i) {
            World::MaterialInfo& info = world.mMaterialGrid->getValueForIndex(static_cast<unsigned int>(i));
            info = World::MaterialInfo();
            info.closestEdgeIndex = -1;
            info.material = 0;
            info.hitCount = 0;
            info.collisionStatus = 0;
            info.collisionLayer = 0;
            info.edgeSmoothing = info.edgeOutline = info.edgeCollision = 0;
        }
    }
    static World::MaterialInfo& cell(World& world, int x, int y) {
        return world.mMaterialGrid->getValueForGridCell(GridCell(x, y));
    }

    static Vorlane::ParticleSet& giveEffectParticles(World& world, unsigned int capacity = 500) {
        world.mEffectParticles.reset(new Vorlane::ParticleSet(capacity));
        return *world.mEffectParticles;
    }
    static std::vector<float>& mixSoundTimes(World& world) { return world.mMixSoundTimes; }
    static void setLevelHasLostRodur(World& world, bool lost) { world.mLevelHasLostRodur = lost; }
};

}  // namespace Cascadoria
