/*
 * Runs one collision pass over the world's objects, fluid first and solids after. Particles found
 * inside objects that collide with fluid are offered to them, and those taken are gathered in a
 * shared removal list and deleted together. Spouts then fill the same list again for a second
 * deletion. Only afterwards are floaters tested against the level, and floaters and teleporting
 * ducks against the other objects.
 */
#include "World.h"

#include "Fluids.h"
#include "Interactive/Bomb.h"
#include "Interactive/Floater.h"
#include "Interactive/IcyHot.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"

#include <algorithm>
#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

void World::_resolveObjectCollisions() {
    // Without fluids the whole pass is skipped, including the tests that involve no particles.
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
    // Emptying the list here means the spouts start with none of the particles already removed.
    _removeListedParticles(removals);
    // The spouts choose, from what entered them, the particles they pour again.
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() == InteractiveObject::IT_Spout) {
            static_cast<Spout*>(object)->pickFinalParticles(mFluids.get(), &removals);
        }
    }
    _removeListedParticles(removals);

    // Indexed: a floater's pop or a bomb's report runs inside the pass.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (InteractiveObject::isFloater(mObjects[i])) {
            _resolveFloaterVsLevel(static_cast<Floater*>(mObjects[i]));
        }
    }
    _resolveObjectVsObjectCollisions();
}

void World::_resolveObjectVsObjectCollisions() {
    for (size_t i = 0; i < mObjects.size(); ++i) {
        InteractiveObject* object = mObjects[i];
        if (InteractiveObject::isFloater(object)) {
            _resolveFloaterVsObjects(i);
        } else if (object->getInteractiveType() == InteractiveObject::IT_StarSeed &&
                   static_cast<StarSeed*>(object)->getStarType() == StarSeed::ST_Teleport) {
            _resolveTeleportDuckCollisions(static_cast<StarSeed*>(object));
        }
    }
}

// A teleporting duck sets off every bomb it meets at once; gliding on its path through
// rock, it also breaks the icy objects it meets.
void World::_resolveTeleportDuckCollisions(StarSeed* duck) {
    // Both conditions must hold for ice to break; bombs are set off whatever this value is.
    const bool breaksIce = duck->isSmoothTeleporting() && duck->isCuttingRock();
    for (size_t j = 0; j < mObjects.size(); ++j) {
        InteractiveObject* object = mObjects[j];
        if (object == duck) {
            continue;
        }
        const int type = object->getInteractiveType();
        if (type == InteractiveObject::IT_Bomb) {
            if (duck->intersects(object)) {
                static_cast<Bomb*>(object)->setToExplode(true);
            }
            continue;
        }
        if (type != InteractiveObject::IT_IcyHot || !breaksIce || !duck->intersects(object)) {
            continue;
        }
        if (!object->getKill()) {
            object->setKill(true);
        }
        // The object leaves only this list and stays in mObjects, so the index loop above remains
        // valid. If it was already taken out, the erase does nothing.
        mIcyHots.erase(std::remove(mIcyHots.begin(), mIcyHots.end(), object), mIcyHots.end());
    }
}

// A particle inside two objects is offered to both, and listed twice when both take it.
void World::_offerFluidToObject(InteractiveObject* object, std::vector<ParticleDescription>& removals) {
    const AABB& box = object->getAABB();
    GridCell minCell;
    GridCell maxCell;
    mFluids->getBoundaryFluidCellsForAABB(box, minCell, maxCell);
    // Both bounds are inclusive: cells from (2, 3) to (4, 3) give three visits, x = 2, 3 and 4 on
    // row 3.
    for (int y = minCell.yDiv; y <= maxCell.yDiv; ++y) {
        for (int x = minCell.xDiv; x <= maxCell.xDiv; ++x) {
            const std::vector<ParticleDescription>& listed = mFluids->getParticleListForFluidCell(GridCell(x, y));
            // The object's answer may change the lists, so they are walked by index.
            for (size_t i = 0; i < listed.size(); ++i) {
                // Copied, because the object's answer may change the list while the description is
                // still needed for the removal entry.
                const ParticleDescription particle = listed[i];
                const FluidParticle& p = mFluids->getParticlesForFluid(particle.mFluidType)
                                             ->getParticle(particle.mParticleIndex);
                int shapeIndex = -1;
                // The cheap box test comes before the exact shape test, since a boundary cell can
                // also hold particles outside the box. The shape test supplies the index passed on
                // below.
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

// Works from the back and always leaves the list empty, which the caller relies on to reuse it.
void World::_removeListedParticles(std::vector<ParticleDescription>& removals) {
    while (!removals.empty()) {
        mFluids->removeParticle(removals.back());
        removals.pop_back();
    }
}

}  // namespace Cascadoria
