#pragma once

#include "Fluids.h"
#include "GameConstants.h"

#include <memory>

namespace FluidsTest {

// A level 40 wide and 20 high centred on the origin: 16 x 8 neighbour cells of 2.5.
inline Vorlane::AABB levelBounds() {
    return Vorlane::AABB(Vorlane::Vector2(-20.0f, -10.0f), Vorlane::Vector2(20.0f, 10.0f));
}

inline std::unique_ptr<Cascadoria::Fluids> makeFluids(int capacity = CascadoriaConstants::NUM_PARTICLES) {
    return std::unique_ptr<Cascadoria::Fluids>(new Cascadoria::Fluids(capacity, levelBounds()));
}

// A particle of the type as the level loader makes it: the type's mass and temperature.
inline Cascadoria::ParticleDescription addFluid(Cascadoria::Fluids& fluids, int type,
                                               const Vorlane::Vector2& position) {
    const CascadoriaConstants::FluidDescription& d = CascadoriaConstants::FluidDescriptions[type];
    const int index = fluids.addParticle(type, d.particleMass, position, d.initialTemperature);
    return Cascadoria::ParticleDescription(type, index, index >= 0 ? 1 : 0);
}

inline Vorlane::FluidParticle& particleOf(Cascadoria::Fluids& fluids, const Cascadoria::ParticleDescription& d) {
    return fluids.getParticlesForFluid(d.mFluidType)->getParticle(d.mParticleIndex);
}

// Files the particle in the list of the cell that holds it, as the step's filing does.
inline Cascadoria::GridCell fileParticle(Cascadoria::Fluids& fluids, const Cascadoria::ParticleDescription& d) {
    Vorlane::FluidParticle& particle = particleOf(fluids, d);
    const Cascadoria::GridCell cell = fluids.getGrid().getCellForPos(particle.position);
    particle.gridCell = fluids.getNeighborGrid().getIndexForGridCell(cell);
    fluids.getParticleListForFluidCell(cell).push_back(
        Cascadoria::ParticleDescription(d.mFluidType, d.mParticleIndex, 1));
    return cell;
}

}  // namespace FluidsTest
