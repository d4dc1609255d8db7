#pragma once

#include "Graphics/Particles/Particle.h"
#include "Graphics/Particles/ParticleSlots.h"
#include "Graphics/Particles/VerletIntegrator.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Utilities/Callback.h"

#include <vector>

namespace Vorlane {

class SpriteBatch;

// A fixed number of particles that move by Verlet integration, expire with their life and
// draw as quads whose size and colour follow their age. The owner creates the particles,
// writes forces into them between updates and calls update and draw once per frame.
class ParticleSet {
public:
    struct PostUpdateParameters {
        ParticleSet* particleSet;
    };

    ParticleSet();
    explicit ParticleSet(unsigned int capacity);
    ParticleSet(const ParticleSet&) = delete;
    ParticleSet& operator=(const ParticleSet&) = delete;

    // n fresh free slots, whatever the set held before.
    void initParticles(unsigned int n);

    // A particle at rest that never expires. False, with index -1, when the set is full.
    bool addParticle(float mass, const Vector2& position, float angle, const Vector2& size, int& index);
    bool addParticle(float mass, const Vector2& position, const Vector2& oldPosition, float angle,
                     const Vector2& size, const Vector2& velocity, const Vector2& force, float life, float omega,
                     int textureIndex, int& index);
    void removeParticle(int index);
    void removeAllParticles();

    void updateParticles(float dt);

    // Each live particle as a quad between the batch's start and flush: particles with a
    // finite life at their size and colour over life, the others at their own size in the
    // given colour.
    // Each particle with the texture at its texture index, which must lie in the list.
    void drawParticles(SpriteBatch& batch, const std::vector<SharedPtr<Texture> >& textures, const Color& colour,
                       int layer);
    void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colour, int layer);
    // Sizes scaled; without fade the colour stays as given.
    void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colour, int layer,
                       float sizeScale, bool fade);

    // Size and colour at the particle's current age.
    Vector2 getParticleSize(int index) const;
    Color _getParticleColor(const Particle* particle, const Color& colour) const;

    Particle& getParticle(int index) { return mParticles.at(index); }
    const Particle& getParticle(int index) const { return mParticles.at(index); }

    unsigned int getNumLiveParticles() const { return mParticles.getNumLiveParticles(); }
    // The capacity.
    unsigned int getNumParticles() const { return mParticles.getNumParticles(); }
    int getHighestLiveIndex() const { return mParticles.getHighestLiveIndex(); }
    unsigned int getNumFreeSlots() const { return mParticles.getNumFreeSlots(); }

    void setParticleDamping(float damping) { mIntegrator.setDamping(damping); }
    const VerletIntegrator& getIntegrator() const { return mIntegrator; }
    // Multiplies every angular velocity once per update.
    void setAngularDamping(float damping) { mAngularDamping = damping; }
    float getAngularDamping() const { return mAngularDamping; }
    // Invoked with a PostUpdateParameters after every update.
    void setPostUpdateCallback(const CallbackPtr& callback) { mPostUpdateCallback = callback; }

    void setParticleUseGravity(int index, bool useGravity);
    void setParticleEndSize(int index, Vector2 endSize);
    void setParticleFadeLength(int index, float fadeLength);
    void setParticleSizeApex(int index, float start, float end);
    void setParticleSizeApex(int index, float t);
    void setParticleSizeSlerp(int index, bool grow, bool shrink);

private:
    // With byIndex each particle picks its texture from the list, else textures[0] draws all.
    void _drawAll(SpriteBatch& batch, const SharedPtr<Texture>* textures, size_t textureCount, bool byIndex,
                  const Color& colour, int layer, float sizeScale, bool fade);

    ParticleSlots<Particle> mParticles;
    float mAngularDamping;
    VerletIntegrator mIntegrator;
    CallbackPtr mPostUpdateCallback;
};

}  // namespace Vorlane
