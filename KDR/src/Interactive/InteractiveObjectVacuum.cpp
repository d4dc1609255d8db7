/*
 * Builds a vacuum's fan-shaped volume, shortens its rays where something blocks them, and pulls or
 * pushes particles. _buildVaccuum turns a request into one more shape, with one or two source
 * corners first and the ray ends after them; the other methods rely on that layout. When the
 * countdown runs out, _updateVacuum has _occludeVacuum rewrite the ray ends in world space, while
 * the local shape keeps the full reach. The same countdown tells _updateGlobalShape when to leave
 * the shortened rays alone.
 */
#include "Interactive/InteractiveObject.h"

#include "GameConstants.h"
#include "World.h"

#include "Graphics/Particles/BaseParticle.h"
#include "Math/VectorTools.h"
#include "Utilities/Logger.h"

#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Degrees of fan per ray beyond the least number of rays.
const float kDegreesPerRay = 5.0f;
// The strip needs a first and a last ray; beyond the most, a level's typo would eat memory.
const int kMinVacuumRays = 2;
const int kMaxVacuumRays = 512;
// Ends closer than this are one source point.
const float kSourceLineMin = 0.01f;
const float kRayMinDistance = 2.0f;

const std::vector<MaterialType>& raysPassThrough() {
    static const std::vector<MaterialType> algae = {MT_Algae};
    return algae;
}

}  // namespace

void InteractiveObject::_buildVaccuum() {
    if (mVolumeShapeIndex == VACUUM_REQUESTED) {
        // Cleared before the checks, so a refused vacuum is reported once and leaves no volume
        // index behind.
        mVolumeShapeIndex = -1;
        const float fan = (mVacuumMaxAngle - mVacuumMinAngle) / kDegreesPerRay;
        if (!(mVacuumMaxD > 0.0f) || !std::isfinite(fan)) {
            Logger::printf("KDR", Logger::ERROR, "Object %s: vacuum of reach %g over %g to %g degrees is refused\n",
                           getNameText(), static_cast<double>(mVacuumMaxD), static_cast<double>(mVacuumMinAngle),
                           static_cast<double>(mVacuumMaxAngle));
            return;
        }
        const float limit = static_cast<float>(kMaxVacuumRays);
        // Clamped before the cast, since converting a float outside the range of int is undefined.
        // A fan of 60 degrees with 8 raycasts asks for 12, and 14 rays are built.
        const int wanted = maxi(static_cast<int>(clampf(fan, -limit, limit)), mVacuumNumRaycasts);
        if (wanted + 2 < kMinVacuumRays || wanted > kMaxVacuumRays - 2) {
            Logger::printf("KDR", Logger::ERROR,
                           "Object %s: vacuum of %d raycasts over %g degrees is refused (%d to %d rays)\n",
                           getNameText(), mVacuumNumRaycasts, static_cast<double>(mVacuumMaxAngle - mVacuumMinAngle),
                           kMinVacuumRays, kMaxVacuumRays);
            return;
        }
        const int rays = wanted + 2;
        const Vector2 a = VectorTools::rotateVector(mVacuumCenterOffsetA, degToRad(mVacuumBaseAngle));
        Vector2 b = a;
        std::vector<Vector2> corners(1, a);
        // The same test on the unturned offsets decides in the other methods whether volume[1] is
        // a second source corner or the first ray, so these tests have to agree.
        if ((mVacuumCenterOffsetB - mVacuumCenterOffsetA).length() > kSourceLineMin) {
            b = VectorTools::rotateVector(mVacuumCenterOffsetB, degToRad(mVacuumBaseAngle));
            corners.push_back(b);
        }
        for (int i = 0; i < rays; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(rays - 1);
            // Rays run from b at the maximum angle to a at the minimum, so the outline goes a, b,
            // round the fan and back to a.
            const Vector2 centre = b + (a - b) * f;
            const float angle = mVacuumMaxAngle + (mVacuumMinAngle - mVacuumMaxAngle) * f;
            corners.push_back(centre +
                              VectorTools::rotateVector(Vector2(mVacuumMaxD, 0.0f), degToRad(mVacuumBaseAngle + angle)));
        }
        addShape(corners);
        mVolumeShapeIndex = static_cast<int>(mLocalShapes.size()) - 1;
        // Forced, because the call inside addShape can return early for an object that has not
        // moved.
        _updateGlobalShape(true);
        mVacuumCountdown = sCounterOffset;
        // Each new vacuum starts at another count, which spreads the raycasts over the updates.
        sCounterOffset = sCounterOffset >= VACUUM_UPDATES_PER_OCCLUSION_UPDATE ? 0 : sCounterOffset + 1;
    }
    if (!hasVacuum()) {
        return;
    }
    mVacuumCenterCount = (mVacuumCenterOffsetB - mVacuumCenterOffsetA).length() <= kSourceLineMin ? 1 : 2;
    mVacuumRayCount = static_cast<int>(mGlobalShapes[static_cast<size_t>(mVolumeShapeIndex)].size()) -
                      mVacuumCenterCount;
    const size_t entries = static_cast<size_t>(2 * mVacuumRayCount);
    mWindPositions.assign(entries, Vector2());
    mWindTexCoords.assign(entries, Vector2());
    mWindColors.assign(entries, Color(0, 0, 0, 0));
    if (!mVacuumFilter) {
        mVacuumFilter = makeMemberCallback(this, &InteractiveObject::vacuumRaycastFilterCallback);
    }
}

void InteractiveObject::_updateVacuum() {
    // Called on a change only, as each call restarts the timer and switching on zeroes the
    // countdown.
    if (!mTimers.empty() && mVacuumOn != mTimers[static_cast<size_t>(mTimerIndex)].on) {
        setVacuumOnOff(mTimers[static_cast<size_t>(mTimerIndex)].on);
    }
    if (!hasVacuum() || !mVacuumOn) {
        return;
    }
    if (mVacuumCountdown > 0) {
        --mVacuumCountdown;
        return;
    }
    // With a value of N, the next N calls only count down and the one after them casts.
    mVacuumCountdown = VACUUM_UPDATES_PER_OCCLUSION_UPDATE;
    _occludeVacuum();
}

void InteractiveObject::_occludeVacuum() {
    std::vector<Vector2>& volume = mGlobalShapes[static_cast<size_t>(mVolumeShapeIndex)];
    const Vector2 a = volume[0];
    Vector2 b = volume[1];
    size_t firstRay = 2;
    if ((mVacuumCenterOffsetB - mVacuumCenterOffsetA).length() <= kSourceLineMin) {
        b = a;
        firstRay = 1;
    }
    const size_t corners = volume.size();
    for (size_t i = firstRay; i < corners; ++i) {
        const float f = static_cast<float>(i - firstRay) / static_cast<float>(corners - firstRay);
        Vector2 start = b + (a - b) * f;
        const Vector2 direction = (volume[i] - start).normalisedCopy();
        // Each pass casts at full length again; only the direction is kept.
        const float maxLength = (direction * mVacuumMaxD * getLocalScale()).length();
        Vector2 end = start + direction * maxLength;
        start = start + (end - start) * (mVacuumRaycastOffset / mVacuumMaxD);
        World::RaycastResults hit;
        if (mWorld && mWorld->raycast(start, end, kRayMinDistance, mVacuumFilter, raysPassThrough(), hit)) {
            // A hit at 30 puts the end at 32; without a hit the ray keeps its full length.
            const float length = clampf(hit.distance + kRayMinDistance, kRayMinDistance, maxLength);
            end = start + direction * length;
        }
        volume[i] = end;
    }
}

// Lets rays pass the object itself, its parent, star seeds and whatever pops balloons; other
// candidates keep the flag they came with.
void InteractiveObject::vacuumRaycastFilterCallback(void* parameters) {
    World::RaycastFilterParameters& candidate = *static_cast<World::RaycastFilterParameters*>(parameters);
    const InteractiveObject* object = candidate.object;
    if (object == this || object == getParent() || object->getInteractiveType() == IT_StarSeed ||
        object->getPopsBalloons()) {
        candidate.ignore = true;
    }
}

void InteractiveObject::applyVacuumForce(BaseParticle* particle) {
    if (!hasVacuum()) {
        return;
    }
    const std::vector<Vector2>& volume = mGlobalShapes[static_cast<size_t>(mVolumeShapeIndex)];
    const Vector2 a = volume[0];
    const Vector2 b = (mVacuumCenterOffsetB - mVacuumCenterOffsetA).length() > kSourceLineMin ? volume[1] : a;
    float t = 0.0f;
    const Vector2 source = VectorTools::closestPointOnLineSegment(a, b, particle->position, t);
    Vector2 pull = source - particle->position;
    const float distance = clampf(pull.normalise(), 0.01f, mVacuumMaxD);
    const float r = distance / mVacuumMaxD;
    // Falls to nothing at full reach: at half the reach r is 0.5 and the force is 3 times
    // mVacuumForce, before the cap. The lower limit on distance keeps the division away from zero.
    const float force = clampf((1.0f / (r * r) - 1.0f) * mVacuumForce, 0.0f, mVacuumMaxForce);
    particle->force += pull * (force * (mVacuumBlows ? -1.0f : 1.0f));
    if (mVacuumFriction > 0.0f) {
        const Vector2 side = pull.getPerpendicular();
        // Moving oldPosition along takes away sideways motion: with a friction of 0.25, a sideways
        // step of 4 becomes 3.
        particle->oldPosition += side * (side.dotProduct(particle->position - particle->oldPosition) * mVacuumFriction);
    }
}

void InteractiveObject::setVacuumOnOff(bool on) {
    mVacuumOn = on;
    if (on) {
        // The next _updateVacuum casts at once instead of waiting out an old count.
        mVacuumCountdown = 0;
    }
    mVacuumTimer = 0.0f;
}

}  // namespace Cascadoria
