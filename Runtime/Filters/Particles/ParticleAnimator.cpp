/*
 * Advances an emitter's particles by one time step. Update is called from within the emitter's
 * step: it handles autodestruction when the array is empty, otherwise runs Animate and then works
 * out the largest size a particle can reach. Animate changes the emitter's array in place, removes
 * dead particles and extends the shared bounds. Autodestruct moves from on to seen once particles
 * exist, so a later empty array is enough to destroy the game object.
 */
#include "Runtime/Filters/Particles/ParticleAnimator.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/MinMaxGradient.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

namespace {

Random& ForceRandom() {
    static Random random(2);
    return random;
}

const uint8_t kDefaultAlpha[ParticleAnimator::kColorKeys] = {10, 180, 255, 180, 10};

}  // namespace

void ParticleAnimator::RegisterClass() {
    RegisterClassOf<ParticleAnimator>(Component::GetClassIDStatic(), "ParticleAnimator", false);
}

// Inside a constructor the call runs this class's own Reset, not an override further down.
ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) { Reset(); }

void ParticleAnimator::Reset() {
    Component::Reset();
    m_DoesAnimateColor = true;
    for (int k = 0; k < kColorKeys; ++k) m_ColorAnimation[k] = ColorRGBAByte(255, 255, 255, kDefaultAlpha[k]);
    m_WorldRotationAxis = m_LocalRotationAxis = m_RndForce = m_Force = Vector3f(0, 0, 0);
    m_SizeGrow = 0.0f;
    m_Damping = 1.0f;
    m_StopSimulation = false;
    m_Autodestruct = 0;
}

void ParticleAnimator::GetColorAnimation(ColorRGBAFloat out[kColorKeys]) const {
    for (int k = 0; k < kColorKeys; ++k) out[k] = ColorRGBAFloat(m_ColorAnimation[k]);
}

void ParticleAnimator::SetColorAnimation(const ColorRGBAFloat colors[kColorKeys]) {
    for (int k = 0; k < kColorKeys; ++k) m_ColorAnimation[k] = ColorRGBAByte::FromColorRGBAFloat(colors[k]);
}

// Before particles have been seen, the emitter must have emitted and be switched off again;
// afterwards the answer is yes at once, so callers check for an empty array themselves.
bool ParticleAnimator::ShouldAutodestruct(const ParticleSharedInfo& info) const {
    // The player always runs its world, so only the flag and the emitter's state decide.
    if (m_Autodestruct == 0) return false;
    if (m_Autodestruct == 2) return true;
    return info.hadEverEmitted && !info.isEmitting;
}

void ParticleAnimator::Update(ParticleEmitter& emitter, float dt) {
    ParticleSharedInfo& info = emitter.GetSharedInfo();
    if (emitter.GetParticleArray().empty()) {
        if (ShouldAutodestruct(info)) DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
        return;
    }
    if (m_Autodestruct == 1) m_Autodestruct = 2;
    // A stopped simulation freezes ageing as well as motion, so no particle dies here.
    if (m_StopSimulation) return;
    Animate(emitter, dt);
    // Compounds the growth over the longest life: size 2, growth 0.5 and energy 2 give 2 * 1.5^2 =
    // 4.5. Negative growth shrinks, so the emitted size is already the largest.
    info.maxParticleSize = m_SizeGrow >= 0.0f
                               ? info.maxEmitterParticleSize * std::pow(1.0f + m_SizeGrow, info.maxEnergy)
                               : info.maxEmitterParticleSize;
}

void ParticleAnimator::Animate(ParticleEmitter& emitter, float dt) {
    ParticleSharedInfo& info = emitter.GetSharedInfo();
    ParticleArray& particles = emitter.GetParticleArray();
    Transform* transform = static_cast<Transform*>(GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    const Quaternionf rotation = transform ? transform->GetRotation() : Quaternionf(0, 0, 0, 1);
    // Both axes are brought into the space the particles live in: world space, or the emitter's
    // own frame.
    Vector3f axis = info.useWorldSpace ? m_WorldRotationAxis + rotation * m_LocalRotationAxis
                                       : Conjugate(rotation) * m_WorldRotationAxis + m_LocalRotationAxis;
    axis = axis * dt;
    // Raising to the power of dt makes the result independent of the frame rate: a damping of 0.5
    // halves the speed in a second, in one step or ten.
    const float damping = std::pow(m_Damping, dt);
    const float grow = std::pow(1.0f + m_SizeGrow, dt);
    const Vector3f box = m_RndForce * dt;
    Random& random = ForceRandom();
    size_t count = particles.size();
    for (size_t i = 0; i < count;) {
        Particle& p = particles[i];
        p.energy -= dt;
        if (p.energy <= 0.0f) {
            // The last live particle fills the gap, so order is not kept. `i` stays put because
            // the moved particle has not been advanced yet.
            p = particles[count - 1];
            --count;
            continue;
        }
        if (m_DoesAnimateColor) {
            // Runs from 4 at birth to 0 at death. Fresh particles can hold more energy than
            // startEnergy, so the cap keeps `k` at 3 and the key index 3 - k from going negative.
            float t = std::min(4.0f * p.energy / p.startEnergy, 3.99999f);
            // Written as a negation so that NaN, which fails every comparison, also becomes 0
            // before the cast.
            if (!(t >= 0.0f)) t = 0.0f;
            const int k = static_cast<int>(t);
            const int w = static_cast<int>((t - static_cast<float>(k)) * 255.0f + 0.5f);
            // With 3.5 of 4 energy left, t is 3.5, k is 3 and w is 128: about halfway between keys
            // 1 and 0.
            p.color = BlendColors(m_ColorAnimation[4 - k], m_ColorAnimation[3 - k], w);
        }
        p.velocity = m_Force * dt + p.velocity * damping;
        p.velocity = p.velocity + Vector3f(random.Range(-box.x, box.x), random.Range(-box.y, box.y),
                                           random.Range(-box.z, box.z));
        // A small turn about the axis, already scaled by dt. The position below uses the velocity
        // after force, damping and turn.
        p.velocity = p.velocity + Cross(axis, p.velocity);
        p.position = p.position + p.velocity * dt;
        p.size *= grow;
        info.bounds.Encapsulate(p.position);
        p.rotation += dt * p.angularVelocity;
        ++i;
    }
    particles.resize_uninitialized(count);
}
