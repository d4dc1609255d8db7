/*
 * Keeps particles in a pool of slots, moves them with a Verlet integrator and hands the live ones
 * to a SpriteBatch as textured quads. addParticle fills a slot and gives back its index, which the
 * setters then take to change size, fade and gravity settings. updateParticles ages, spins and
 * moves the live particles. The draw overloads end in _drawAll, which works out size and colour
 * from the life that remains. A life of -1 marks a particle that does not age and is drawn at its
 * plain size and colour.
 */
#include "Graphics/Particles/ParticleSet.h"

#include "Graphics/SpriteBatch.h"
#include "Math/VectorTools.h"

namespace Vorlane {

namespace {

// How far through a phase of `length` seconds a particle is after `elapsed` of them. A
// phase without length is over at once, instead of dividing by zero.
float phaseFraction(float elapsed, float length) {
    if (length <= 0.0f) {
        return 1.0f;
    }
    return clampf(elapsed / length, 0.0f, 1.0f);
}

// A mass of zero gives 0, so forces on such a particle add no acceleration in updateParticles.
float inverseOf(float mass) { return mass == 0.0f ? 0.0f : 1.0f / mass; }

}  // namespace

ParticleSet::ParticleSet() : ParticleSet(0) {}

// A damping factor of 1 leaves omega unchanged from update to update; a factor below 1 slows the
// spin.
ParticleSet::ParticleSet(unsigned int capacity)
    : mParticles(capacity, -1), mAngularDamping(1.0f), mIntegrator(), mPostUpdateCallback() {}

void ParticleSet::initParticles(unsigned int n) { mParticles.reset(n); }

// The position doubles as the old position, so the integrator finds no displacement to carry on
// and the particle starts at rest.
bool ParticleSet::addParticle(float mass, const Vector2& position, float angle, const Vector2& size, int& index) {
    return addParticle(mass, position, position, angle, size, Vector2::Zero, Vector2::Zero, -1.0f, 0.0f, 0, index);
}

bool ParticleSet::addParticle(float mass, const Vector2& position, const Vector2& oldPosition, float angle,
                              const Vector2& size, const Vector2& velocity, const Vector2& force, float life,
                              float omega, int textureIndex, int& index) {
    // A negative index means that no slot could be taken. The caller receives it together with
    // false and must not hand it to the setters.
    index = mParticles.take();
    if (index < 0) {
        return false;
    }
    Particle& p = mParticles.at(index);
    p.mass = mass;
    p.inverseMass = inverseOf(mass);
    p.angle = angle;
    p.position = position;
    p.oldPosition = oldPosition;
    p.velocity = velocity;
    p.force = force;
    p.size = size;
    // A reused slot would otherwise grow the particle from its last occupant's size.
    p.startSize = size;
    p.life = life;
    p.totalLife = life;
    p.omega = omega;
    p.textureIndex = textureIndex;
    // These defaults can be changed through the setters, which therefore have to run after this
    // method. With endSize equal to size the particle does not shrink.
    p.useGravity = true;
    p.endSize = size;
    p.fadeLength = 0.5f;
    return true;
}

void ParticleSet::removeParticle(int index) { mParticles.release(index); }

void ParticleSet::removeAllParticles() {
    for (int i = 0; i < mParticles.end(); ++i) {
        if (mParticles.at(i).alive) {
            removeParticle(i);
        }
    }
}

void ParticleSet::updateParticles(float dt) {
    for (int i = 0; i < mParticles.end(); ++i) {
        Particle& p = mParticles.at(i);
        if (!p.alive) {
            continue;
        }
        // Only a positive life counts down, and reaching zero removes the particle in the same
        // update. A live particle thus cannot drift down to the -1 that _drawAll tests for
        // exactly.
        if (p.life > 0.0f) {
            p.life -= dt;
            if (p.life <= 0.0f) {
                removeParticle(i);
                continue;
            }
        }
        // omega is in degrees per update: dt plays no part in the spin.
        if (p.omega != 0.0f) {
            p.omega *= mAngularDamping;
            p.angle += p.omega;
        }
        // The summed force becomes an acceleration for the integrator and is cleared after the
        // step, so a lasting force has to be added again before the next update.
        p.force *= p.inverseMass;
        mIntegrator.integrateParticle(p.position, p.oldPosition, p.velocity, p.force, dt);
        p.force = Vector2::Zero;
    }
    if (mPostUpdateCallback) {
        // The callback runs once the particles have moved and the expired ones are gone. The
        // parameters live on the stack, so their address is good only during invoke.
        PostUpdateParameters parameters = {this};
        mPostUpdateCallback->invoke(&parameters);
    }
}

void ParticleSet::drawParticles(SpriteBatch& batch, const std::vector<SharedPtr<Texture> >& textures,
                                const Color& colour, int layer) {
    _drawAll(batch, textures.data(), textures.size(), true, colour, layer, 1.0f, true);
}

void ParticleSet::drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colour,
                                int layer) {
    _drawAll(batch, &texture, 1, false, colour, layer, 1.0f, true);
}

void ParticleSet::drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colour,
                                int layer, float sizeScale, bool fade) {
    _drawAll(batch, &texture, 1, false, colour, layer, sizeScale, fade);
}

void ParticleSet::_drawAll(SpriteBatch& batch, const SharedPtr<Texture>* textures, size_t textureCount,
                           bool byIndex, const Color& colour, int layer, float sizeScale, bool fade) {
    for (int i = 0; i < mParticles.end(); ++i) {
        const Particle& p = mParticles.at(i);
        if (!p.alive) {
            continue;
        }
        // Particle angles are in degrees, while SpriteBatch passes its angles to cosf and sinf.
        // The draw offset turns with the particle.
        const float angle = p.angle * PI_OVER_ONE_EIGHTY;
        const Vector2 centre = p.position + VectorTools::rotateVector(p.drawOffset, angle);
        const bool finite = p.life != -1.0f;
        const Vector2 size = (finite ? getParticleSize(i) : p.size) * sizeScale;
        const Color tint = (finite && fade) ? _getParticleColor(&p, colour) : colour;
        VORLANE_ASSERT(!byIndex || static_cast<size_t>(p.textureIndex) < textureCount);
        const SharedPtr<Texture>& texture = textures[byIndex ? p.textureIndex : 0];
        batch.drawQuad(layer, texture, centre, angle, size, tint, Multiply);
    }
}

// The size goes from startSize to size until apexStart, holds until apexEnd, then goes to endSize
// at the end of life. With a totalLife of 4, an apexStart of 1, an apexEnd of 3 and a life of 0.5,
// the age is 3.5 and t is (3.5 - 3) / (4 - 3) = 0.5, halfway to endSize.
Vector2 ParticleSet::getParticleSize(int index) const {
    const Particle& p = mParticles.at(index);
    const float age = p.totalLife - p.life;
    if (p.apexStart > age) {
        const float t = phaseFraction(age, p.apexStart);
        return p.easeGrowth ? p.startSize.slerpout(p.size, t) : p.startSize.lerp(p.size, t);
    }
    if (p.apexEnd > age) {
        return p.size;
    }
    const float t = phaseFraction(age - p.apexEnd, p.totalLife - p.apexEnd);
    return p.easeShrink ? p.size.slerpin(p.endSize, t) : p.size.lerp(p.endSize, t);
}

// The fade-in comes first, and the fade-out is not looked at until it is complete: at age 0.1 with
// a fadeInTime of 0.4 the colour is scaled by 0.25. A fadeLength of zero turns the fade-out off
// and avoids the division.
Color ParticleSet::_getParticleColor(const Particle* particle, const Color& colour) const {
    const float age = particle->totalLife - particle->life;
    const float fadeIn = particle->fadeInTime > 0.0f ? clampf(age / particle->fadeInTime, 0.0f, 1.0f) : 1.0f;
    if (fadeIn < 1.0f) {
        return colour * fadeIn;
    }
    if (particle->fadeLength != 0.0f) {
        // Not limited to 1: the colour brightens (and clips) until the last fade seconds.
        return colour * (particle->life / particle->fadeLength);
    }
    return colour;
}

void ParticleSet::setParticleUseGravity(int index, bool useGravity) { mParticles.at(index).useGravity = useGravity; }

void ParticleSet::setParticleEndSize(int index, Vector2 endSize) { mParticles.at(index).endSize = endSize; }

void ParticleSet::setParticleFadeLength(int index, float fadeLength) {
    mParticles.at(index).fadeLength = fadeLength;
}

// Both times are ages in seconds. An end at or past totalLife leaves no time for shrinking.
void ParticleSet::setParticleSizeApex(int index, float start, float end) {
    Particle& p = mParticles.at(index);
    p.apexStart = start;
    p.apexEnd = end;
}

// One time for both ends removes the hold: shrinking starts as soon as growth is done.
void ParticleSet::setParticleSizeApex(int index, float t) { setParticleSizeApex(index, t, t); }

void ParticleSet::setParticleSizeSlerp(int index, bool grow, bool shrink) {
    Particle& p = mParticles.at(index);
    p.easeGrowth = grow;
    p.easeShrink = shrink;
}

}  // namespace Vorlane
