/*
 * Answers questions about the current run and about which fluids the level has or can still
 * deliver. The fluid queries build on each other: hasOrCanProduce looks at live particles first,
 * then at the spout and converter tables, and last at the balloons. Nothing is cached here, so the
 * answers follow the present state of the tables, objects and particles.
 */
#include "World.h"

#include "Fluids.h"
#include "GameSettings.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"

#include "Utilities/Assert.h"

using namespace CascadoriaConstants;

namespace Cascadoria {

namespace {

// The table must hold FT_Size entries.
bool anyEntry(const bool* table) {
    for (int type = 0; type < FT_Size; ++type) {
        if (table[type]) {
            return true;
        }
    }
    return false;
}

bool isFluidType(int fluidType) { return fluidType >= 0 && fluidType < FT_Size; }

}  // namespace

bool World::isPlatinumRun() const { return mPlatinumRun || GameSettings::currentStoryline == SL_Mystery; }

// The editor cuts holes for every object. In play the object's type is a bit mask, so an object
// with both run bits set gets its hole in either run.
bool World::_shouldCutHoleFor(InteractiveObject* object) const {
    if (mEditorMode) {
        return true;
    }
    const int runBit = isPlatinumRun() ? InteractiveObject::PLATINUM_TYPE_PLATINUM : InteractiveObject::PLATINUM_TYPE_NORMAL;
    return (object->getPlatinumType() & runBit) != 0;
}

bool World::hasConverterFluidType(int fluidType) const {
    VORLANE_ASSERT(isFluidType(fluidType));
    return mConverterFluidTypes[fluidType];
}

// The value -1 asks for any fluid type and must be caught before the table is indexed.
bool World::hasTouchSpoutFluidType(int fluidType) const {
    if (fluidType == -1) {
        return anyEntry(mTouchSpoutFluidTypes.get());
    }
    VORLANE_ASSERT(isFluidType(fluidType));
    return mTouchSpoutFluidTypes[fluidType];
}

bool World::hasSpoutFluidType(int fluidType) const {
    VORLANE_ASSERT(fluidType == -1 || isFluidType(fluidType));
    const bool flagged = fluidType == -1 ? anyEntry(mSpoutFluidTypes.get()) : mSpoutFluidTypes[fluidType];
    if (flagged) {
        return true;
    }
    // The table alone does not settle a no: a spout may still have another fluid waiting. A queue
    // answer of -1 means that nothing is waiting, so it must not count as a match when any type is
    // asked for.
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() != InteractiveObject::IT_Spout) {
            continue;
        }
        const int queued = static_cast<Spout*>(object)->nextFluidInQueue();
        if (queued != -1 && (fluidType == -1 || queued == fluidType)) {
            return true;
        }
    }
    return false;
}

// Accepts only a real fluid type; the -1 of the spout queries is not allowed here.
bool World::hasOrCanProduce(int fluidType) const {
    VORLANE_ASSERT(isFluidType(fluidType));
    if (mFluids && mFluids->getNumLiveParticles(fluidType) > 0) {
        return true;
    }
    if (hasTouchSpoutFluidType(fluidType) || hasSpoutFluidType(fluidType)) {
        return true;
    }
    // A converter makes the type only from fluid that is still in the level.
    if (hasConverterFluidType(fluidType) && mFluids && mFluids->getNumLiveParticlesTotal() > 0) {
        return true;
    }
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() == InteractiveObject::IT_RodurBalloon &&
            static_cast<RodurBalloon*>(object)->containsFluidType(fluidType)) {
            return true;
        }
    }
    return false;
}

}  // namespace Cascadoria
