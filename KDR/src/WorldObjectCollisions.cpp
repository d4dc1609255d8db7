#include "World.h"

#include "Fluids.h"
#include "Interactive/InteractiveObject.h"

#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

void World::_resolveObjectCollisions() {
    if (!mFluids) {
        return;
    }
    std::vector<ParticleDescription>& removals = mObjectCollisionRemovals;
    removals.clear();
    for (InteractiveObject* object : mObjects) {
        if (object->getFluidsCollide()) {
            _offerFluidToObject(object, removals);
        }
    }
    _removeListedParticles(removals);
}

// A particle inside two objects is offered to both, and listed twice when both take it.
void World::_offerFluidToObject(InteractiveObject* object, std::vector<ParticleDescription>& removals) {
    const AABB& box = object->getAABB();
    GridCell minCell;
    GridCell maxCell;
    mFluids->getBoundaryFluidCellsForAABB(box, minCell, maxCell);
    for (int y = minCell.yDiv; y <= maxCell.yDiv; ++y) {
        for (int x = minCell.xDiv; x <= maxCell.xDiv; ++x) {
            const std::vector<ParticleDescription>& listed = mFluids->getParticleListForFluidCell(GridCell(x, y));
            // The object's answer may change the lists, so they are walked by index.
            for (size_t i = 0; i < listed.size(); ++i) {
                const ParticleDescription particle = listed[i];
                const FluidParticle& p = mFluids->getParticlesForFluid(particle.mFluidType)
                                             ->getParticle(particle.mParticleIndex);
                int shapeIndex = -1;
                if (!p.alive || !box.contains(p.position) || !object->contains(p.position, shapeIndex)) {
                    continue;
                }
                bool remove = false;
                object->particleHasCollided(mFluids.get(), particle, shapeIndex, remove);
                if (remove) {
                    removals.push_back(particle);
                }
            }
        }
    }
}

void World::_removeListedParticles(std::vector<ParticleDescription>& removals) {
    while (!removals.empty()) {
        mFluids->removeParticle(removals.back());
        removals.pop_back();
    }
}

}  // namespace Cascadoria
