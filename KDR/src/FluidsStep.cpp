#include "Fluids.h"

#include "Utilities/Logger.h"

#include <cmath>
#include <cstdio>

using CascadoriaConstants::FluidDescription;
using CascadoriaConstants::FluidDescriptions;
using CascadoriaConstants::FT_Mud;
using CascadoriaConstants::FT_Size;
using CascadoriaConstants::FT_Steam;
using Vorlane::FluidParticle;
using Vorlane::FluidParticleSet;
using Vorlane::Logger;
using Vorlane::Vector2;

namespace Cascadoria {

namespace {

// Below this a pair's particles sit on top of each other and their direction means nothing.
const float ZERO_DISTANCE = 0.000001f;
// Types whose orphan density exceeds this keep their strays.
const float ORPHAN_SWITCH = 999.0f;

// Clamped to 0..1, with NaN (an empty size density range) at 0.
float unitClamp(float t) {
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    return t < 1.0f ? t : 1.0f;
}

}  // namespace

void Fluids::update(float dt) {
    // A zero or broken step would turn the viscosity's 0.5 / dt into infinite forces.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Logger::printf("KDR", Logger::ERROR, "Fluids: step of %g s skipped; it must be positive\n",
                       static_cast<double>(dt));
        return;
    }
    if (mGridRadius != mH) {
        _rebuildGrids();
    }
    _fileParticles();
    _accumulateDensities();
    _applyPressure();
    _applyViscosity(dt);
    _removeOrphansAndDry(dt);
    _deliverContacts();
    _integrate(dt);
    _applyCustomDamping();
}

void Fluids::_fileParticles() {
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        FluidParticleSet& set = *_fluid(type).particles;
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& p = set.getParticle(i);
            if (!p.alive) {
                continue;
            }
            const int cell = mParticleGrid->getIndexForGridCell(mGrid->getCellForPos(p.position));
            const bool filed = _isFiled(p);
            if (filed && cell == p.gridCell) {
                continue;
            }
            if (filed) {
                _removeHandlesFromCell(p.gridCell, ParticleDescription(type, i, 1));
            }
            p.gridCell = cell;
            _cellList(cell).push_back(ParticleDescription(type, i, 1));
        }
    }
}

void Fluids::_accumulateDensities() {
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        FluidParticleSet& set = *_fluid(type).particles;
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& p = set.getParticle(i);
            p.density = 0.0f;
            p.nearDensity = 0.0f;
        }
    }
    mPairCount = 0;
    mPairBufferFull = false;

    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        FluidParticleSet& set = *_fluid(type).particles;
        // Boiling may convert particles into this type while it is being walked.
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            if (set.getParticle(i).alive && !_scanNeighbours(type, i)) {
                return;
            }
        }
    }
}

bool Fluids::_scanNeighbours(int fluidType, int particleIndex) {
    const FluidDescription& description = _fluid(fluidType).description;
    FluidParticle& p = _fluid(fluidType).particles->getParticle(particleIndex);
    const Vector2 pull = mGravity * -mAccelerometer;
    p.force += pull * p.mass * description.gravityScale;
    if (!_isFiled(p)) {
        return true;
    }

    const ParticleDescription self(fluidType, particleIndex, 0);
    const float kernelRadiusSqr = description.kernelRadiusSqr;
    const bool pairsWithOthers = fluidType != FT_Steam;
    bool collided = false;
    // Boiling may drop the particle from its cell; its neighbourhood stays the one it had.
    const NeighborList& neighbors = mNeighborGrid->getValueForIndex(static_cast<unsigned int>(p.gridCell));
    for (unsigned int n = 0; n < neighbors.count; ++n) {
        const int cell = static_cast<int>(neighbors.cells[n]);
        std::vector<ParticleDescription>& list = _cellList(cell);
        mScan.cell = cell;
        mScan.next = 0;
        mScan.end = list.size();
        while (mScan.next < mScan.end) {
            const ParticleDescription other = list[mScan.next++];
            // Each unordered pair once, from its lower (type, index) side.
            if (other.mFluidType < fluidType ||
                (other.mFluidType == fluidType && other.mParticleIndex <= particleIndex)) {
                continue;
            }
            FluidParticle& o = _particle(other);
            Vector2 d = o.position - p.position;
            if (!(d.lengthSquared() < kernelRadiusSqr)) {
                continue;
            }
            const float r = d.fastNormaliseLength();
            if (r <= ZERO_DISTANCE) {
                std::puts("zero dist!");
            }
            if (mPairCount >= PAIR_BUFFER_SIZE) {
                mPairBufferFull = true;
                mScan = CellScan();
                return false;
            }
            // Steam pushes and drags only steam.
            if (pairsWithOthers || other.mFluidType == FT_Steam) {
                const float q = 1.0f - r / mH;
                FluidPair& pair = mPairs[mPairCount++];
                pair.first = self;
                pair.second = other;
                pair.stiffness = description.stiffness;
                pair.nearStiffness = description.nearStiffness;
                pair.restDensity = description.restDensity;
                pair.distance = r;
                pair.q = q;
                pair.direction = d;
                const float q2 = q * q;
                const float q3 = q2 * q;
                p.density += q2;
                o.density += q2;
                p.nearDensity += q3;
                o.nearDensity += q3;
            }
            _touch(self, p, other, o, d, r, collided);
        }
    }
    mScan = CellScan();
    return true;
}

void Fluids::_touch(const ParticleDescription& self, FluidParticle& p, const ParticleDescription& other,
                    FluidParticle& o, const Vector2& direction, float distance, bool& collided) {
    const int type = self.mFluidType;
    const FluidDescription& selfTable = FluidDescriptions[type];
    const FluidDescription& otherTable = FluidDescriptions[other.mFluidType];
    const bool sameType = other.mFluidType == type;
    const bool withSelf = sameType && selfTable.collidesWithSelf;
    if (sameType && !withSelf) {
        return;
    }
    if (!(distance < mCollisionDistance || selfTable.collidesAtKernelRadius || otherTable.collidesAtKernelRadius)) {
        return;
    }
    // After one recorded contact with another type, only same-type contacts count.
    if (collided && !withSelf) {
        return;
    }

    if (CollisionBehavior* behavior = mCollisionBehaviorTable[static_cast<size_t>(type * FT_Size + other.mFluidType)]) {
        FluidCollisionRecord record;
        record.first = self;
        record.second = other;
        record.position = p.position + direction * distance * 0.5f;
        behavior->getRecords().push_back(record);
        collided = collided || !withSelf;
    }

    // Steam trades heat with mud alone.
    if (type == FT_Steam && other.mFluidType != FT_Mud) {
        return;
    }
    const float rate = (_fluid(type).description.heatConductivity +
                        _fluid(other.mFluidType).description.heatConductivity) * 0.5f;
    const float exchange = rate * (o.heatValue - p.heatValue);
    p.heatValue += exchange;
    o.heatValue -= exchange;
    _boilIfHot(self, p);
    _boilIfHot(other, o);
}

void Fluids::_boilIfHot(const ParticleDescription& particleDesc, const FluidParticle& particle) {
    const FluidDescription& description = _fluid(particleDesc.mFluidType).description;
    if (!(particle.heatValue >= description.boilTemperature)) {
        return;
    }
    if (description.boilFluidType < 0) {
        removeParticle(particleDesc);
    } else {
        changeParticleToFluidType(description.boilFluidType, particleDesc);
    }
}

void Fluids::_applyPressure() {
    for (unsigned int i = 0; i < mPairCount; ++i) {
        const FluidPair& pair = mPairs[i];
        FluidParticle& a = _particle(pair.first);
        FluidParticle& b = _particle(pair.second);
        const float pressure = pair.stiffness * (a.density + b.density - 2.0f * pair.restDensity);
        const float nearPressure = pair.nearStiffness * (a.nearDensity + b.nearDensity);
        const float push = (pressure * pair.q + nearPressure * (pair.q * pair.q)) * 0.5f;
        const Vector2 force = pair.direction * push;
        a.force -= force;
        b.force += force;
    }
}

void Fluids::_applyViscosity(float dt) {
    const float perStep = 0.5f / dt;
    for (unsigned int i = 0; i < mPairCount; ++i) {
        const FluidPair& pair = mPairs[i];
        FluidParticle& a = _particle(pair.first);
        FluidParticle& b = _particle(pair.second);
        // Only particles moving roughly the same way drag each other along.
        if (!(a.velocity.dotProduct(b.velocity) > 0.0f)) {
            continue;
        }
        const Vector2 mean = (a.velocity + b.velocity) * 0.5f;
        const FluidDescription& aTable = FluidDescriptions[pair.first.mFluidType];
        const FluidDescription& bTable = FluidDescriptions[pair.second.mFluidType];
        const float aViscosity = aTable.viscosityWet + (aTable.viscosityDry - aTable.viscosityWet) * a.dryness;
        const float bViscosity = bTable.viscosityWet + (bTable.viscosityDry - bTable.viscosityWet) * b.dryness;
        a.force += (mean - a.velocity) * (pair.q * aViscosity * a.mass) * perStep;
        b.force += (mean - b.velocity) * (pair.q * bViscosity * b.mass) * perStep;
    }
}

void Fluids::_removeOrphansAndDry(float dt) {
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        const FluidDescription& description = _fluid(type).description;
        const bool strays = description.orphanDensityMax <= ORPHAN_SWITCH;
        FluidParticleSet& set = *_fluid(type).particles;
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& p = set.getParticle(i);
            if (!p.alive) {
                continue;
            }
            if (strays) {
                const bool alone = p.density <= description.orphanDensityMax &&
                                   p.velocity.lengthSquared() <= description.orphanSpeedSqrMax;
                // The particle's life serves as its orphan timer.
                p.life = alone ? p.life + dt : 0.0f;
                if (p.life >= description.orphanTime) {
                    removeParticle(ParticleDescription(type, i, 1));
                    continue;
                }
            }
            p.dryness = Vorlane::minf(p.dryness + description.dryingRate * dt, 1.0f);
        }
    }
}

void Fluids::_deliverContacts() {
    // A callback may register further behaviours; they join from the next step.
    const size_t count = mCollisionBehaviors.size();
    for (size_t i = 0; i < count; ++i) {
        CollisionBehavior& behavior = *mCollisionBehaviors[i];
        std::vector<FluidCollisionRecord>& records = behavior.getRecords();
        if (records.empty()) {
            continue;
        }
        // A copy: the callback may replace itself while it runs.
        if (const Vorlane::CallbackPtr callback = behavior.getCollisionCallback()) {
            mContactParameters.records.assign(records.begin(), records.end());
            callback->invoke(&mContactParameters);
        }
        records.clear();
    }
}

void Fluids::_integrate(float dt) {
    const float sizeRange = mSizeDensityMax - mSizeDensityMin;
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticleSet& set = *_fluid(type).particles;
        if (set.getNumLiveParticles() == 0) {
            continue;
        }
        set.updateParticles(dt);
        const FluidDescription& description = _fluid(type).description;
        const float low = description.sizeAtLowDensity;
        const float spread = description.sizeAtHighDensity - low;
        // Dead slots too: they keep the size of their last density.
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& p = set.getParticle(i);
            const float t = unitClamp((p.density - mSizeDensityMin) / sizeRange);
            const float size = low + spread * t;
            p.size = Vector2(size, size);
        }
    }
}

void Fluids::_applyCustomDamping() {
    size_t kept = 0;
    for (size_t i = 0; i < mCustomDampingList.size(); ++i) {
        CustomParticleDamping entry = mCustomDampingList[i];
        FluidParticle& p = _particle(entry.particle);
        const Vector2 motion = (p.position - p.oldPosition) * entry.damping;
        p.oldPosition = p.position - motion;
        if (--entry.frames > 0) {
            mCustomDampingList[kept++] = entry;
        }
    }
    mCustomDampingList.resize(kept);
}

void Fluids::updatePerFrame() {
    for (int type = 0; type < FT_Size; ++type) {
        if (getNumLiveParticles(type) == 0) {
            continue;
        }
        FluidParticleSet& set = *_fluid(type).particles;
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& p = set.getParticle(i);
            p.positionHistory[3] = p.positionHistory[2];
            p.positionHistory[2] = p.positionHistory[1];
            p.positionHistory[1] = p.positionHistory[0];
            p.positionHistory[0] = p.position;
        }
    }
}

void Fluids::applyParticleConstraints() {
    const float resolution = CascadoriaConstants::CONSTRAINT_RESOLUTION_FACTOR;
    for (unsigned int i = 0; i < mPairCount; ++i) {
        const FluidPair& pair = mPairs[i];
        FluidParticle& a = _particle(pair.first);
        FluidParticle& b = _particle(pair.second);
        const Vector2 d = b.position - a.position;
        if (!(d.lengthSquared() < mConstraintDistanceSqr)) {
            continue;
        }
        const float r = d.fastLength();
        const Vector2 n = d / r;
        const float w = (mConstraintDistance - r) * resolution;
        const float mass = a.mass + b.mass;
        // Massless pairs would divide by zero; they share the push evenly.
        const float share = mass > 0.0f ? b.mass / mass : 0.5f;
        a.position -= n * w * share;
        b.position += n * w * (1.0f - share);
    }
}

}  // namespace Cascadoria
