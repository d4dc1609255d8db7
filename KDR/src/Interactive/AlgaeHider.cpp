/*
 * Keeps a bounded list of algae cells and takes them off again when contaminated water or ooze
 * hits the patch. The owner fills the list through addAlgae up to AlgaeCount, so the properties
 * have to be set first. Removals go through _removeLast, which shrinks the list before it reports,
 * so a callback already sees the patch without that dot.
 */
#include "Interactive/AlgaeHider.h"

#include "Fluids.h"
#include "GameConstants.h"

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

AlgaeHider::AlgaeHider(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, false, false), mStateChangeCallback(), mAlgaeCount(0), mAlgaeCells() {
    mInteractiveType = IT_AlgaeHider;
}

void AlgaeHider::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* count = properties.getValueForKey("AlgaeCount")) {
        mAlgaeCount = count->asInt();
    }
}

// With a count of 2 the first call returns true and the second returns false although its cell was
// stored. A count of zero or less stores nothing.
bool AlgaeHider::addAlgae(GridCell cell) {
    const size_t count = mAlgaeCount > 0 ? static_cast<size_t>(mAlgaeCount) : 0;
    if (mAlgaeCells.size() < count) {
        mAlgaeCells.push_back(cell);
    }
    return mAlgaeCells.size() < count;
}

void AlgaeHider::removeAll() {
    while (!mAlgaeCells.empty()) {
        _removeLast(Vector2(0.0f, 0.0f), false);
    }
}

// The list must not be empty, so callers test it before each call.
void AlgaeHider::_removeLast(const Vector2& position, bool multiple) {
    const GridCell cell = mAlgaeCells.back();
    mAlgaeCells.pop_back();
    if (mStateChangeCallback) {
        AlgaeHiderCallbackParameters removed(3, this, position, cell, multiple);
        mStateChangeCallback->invoke(&removed);
    }
}

void AlgaeHider::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int, bool& remove) {
    const bool ooze = particle.mFluidType == FT_Lava;
    if (!ooze && particle.mFluidType != FT_Contaminated) {
        remove = false;
        return;
    }
    remove = true;
    if (mAlgaeCells.empty()) {
        return;
    }
    const Vector2 position =
        fluids ? fluids->getParticlesForFluid(particle.mFluidType)->getParticle(particle.mParticleIndex).position
               : Vector2(0.0f, 0.0f);
    // Five dots hit by ooze give five type 3 reports with multiple set, then one type 4; a single
    // dot is reported with multiple false.
    int eaten = ooze ? static_cast<int>(mAlgaeCells.size()) : 1;
    const bool multiple = eaten > 1;
    for (; eaten > 0 && !mAlgaeCells.empty(); --eaten) {
        _removeLast(position, multiple);
    }
    if (ooze && mStateChangeCallback) {
        AlgaeHiderCallbackParameters burnt(4, this, Vector2(0.0f, 0.0f), GridCell(0, 0), true);
        mStateChangeCallback->invoke(&burnt);
    }
}

}  // namespace Cascadoria
