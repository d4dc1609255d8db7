#pragma once

#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/Particles/FluidParticle.h"
#include "Graphics/Particles/ParticleSlots.h"
#include "Graphics/Particles/VerletIntegrator.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Utilities/Callback.h"

namespace Vorlane {

class SpriteBatch;

// The particles of one fluid type, and the geometry the fluid renderer draws from them:
// every emitted particle becomes a teardrop of 10 vertices, stretched along its recent path
// and coloured by density and dryness (or by the sign of its heat), one piece of a single
// triangle strip. The fluid simulation owns the particles' fluid values and the buffers.
//
// Writer arguments: count is the index of the first free vertex and advances by 10 per
// particle; only particles whose group equals key are emitted; with selection true only
// slots i with i mod n = 0, with false the others, so two calls with the same n split the
// particles into disjoint passes; historyLength (0 to 7) picks the tail from the position
// history; low and high map the density onto 0..1 between the two colours; widen is added
// to every radius. The caller provides room for 10 vertices (200 bytes) per live particle.
class FluidParticleSet {
public:
    static const int VERTICES_PER_PARTICLE = 10;
    static const int BYTES_PER_PARTICLE = VERTICES_PER_PARTICLE * static_cast<int>(sizeof(PositionTextureColorVert));

    struct PostUpdateParameters {
        FluidParticleSet* particleSet;
    };

    // A unit octagon in strip order, and its texture coordinates (0.5 + 0.5 x offset).
    static const Vector2 mTeardropOffsets[8];
    static const Vector2 mTeardropUVs[8];

    FluidParticleSet();

    // n fresh free slots, whatever the set held before.
    void initParticles(unsigned int n);

    // False, with index -1, when the set is full. A mass of 0 gives an inverse mass of 0.
    bool addParticle(float mass, const Vector2& position, const Vector2& size, int& index);
    bool addParticle(float mass, const Vector2& position, const Vector2& oldPosition, const Vector2& size,
                     const Vector2& velocity, const Vector2& force, int& index);
    void removeParticle(int index);

    // Verlet steps only: fluid particles neither age nor turn.
    void updateParticles(float dt);
    // One live particle's step of updateParticles, for an owner that visits the particles
    // anyway and has no callback to wait for its set's last one.
    void integrateParticle(FluidParticle& p, float dt) const {
        mIntegrator.integrateParticle(p.position, p.oldPosition, p.velocity, p.force * p.inverseMass, dt);
        p.force = Vector2::Zero;
    }
    bool hasPostUpdateCallback() const { return static_cast<bool>(mPostUpdateCallback); }

    FluidParticle& getParticle(int index) { return mParticles.at(index); }
    const FluidParticle& getParticle(int index) const { return mParticles.at(index); }

    unsigned int getNumLiveParticles() const { return mParticles.getNumLiveParticles(); }
    unsigned int getNumParticles() const { return mParticles.getNumParticles(); }
    int getHighestLiveIndex() const { return mParticles.getHighestLiveIndex(); }
    unsigned int getNumFreeSlots() const { return mParticles.getNumFreeSlots(); }

    void setParticleDamping(float damping) { mIntegrator.setDamping(damping); }
    const VerletIntegrator& getIntegrator() const { return mIntegrator; }
    void setPostUpdateCallback(const CallbackPtr& callback) { mPostUpdateCallback = callback; }

    // Radius half the particle's width; colour A to B by density, then towards the tint by dryness.
    void drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count, const Color& colourA,
                            const Color& colourB, float low, float high, int n, bool selection, int historyLength,
                            float widen, const Color& tint, int key) const;
    // As above, with the radius going from minRadius to maxRadius with the density.
    void drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count, const Color& colourA,
                            const Color& colourB, float low, float high, float minRadius, float maxRadius, int n,
                            bool selection, int historyLength, float widen, const Color& tint, int key) const;
    // Coloured by the sign of the heat value.
    void drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count, const Color& negativeColour,
                            const Color& zeroColour, const Color& positiveColour, int n, bool selection,
                            int historyLength, float widen, int key) const;
    // One teardrop: head radius r, narrowing towards the middle and the tail as they trail
    // up to 3 r behind.
    void _drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count, unsigned int packedColour,
                             const Vector2& head, const Vector2& middle, const Vector2& tail, float radius,
                             float widen) const;

    // The same three colourings written from the start of a (mapped, write-only) buffer,
    // with a simpler head-and-tail shape and no widening. Returns the bytes written.
    int writeIntoBuffer(void* buffer, const Color& colourA, const Color& colourB, float low, float high, int n,
                        bool selection, int historyLength, const Color& tint, int key) const;
    int writeIntoBuffer(void* buffer, const Color& colourA, const Color& colourB, float low, float high,
                        float minRadius, float maxRadius, int n, bool selection, int historyLength,
                        const Color& tint, int key) const;
    int writeIntoBuffer(void* buffer, const Color& negativeColour, const Color& zeroColour,
                        const Color& positiveColour, int n, bool selection, int historyLength, int key) const;

    // Sprite-batch views of the set, for debugging and simple screens; every live particle,
    // whatever its group. The mask forms skip slots i with (i AND mask) != 0.
    // Quads at angle 0, slow to fast colour by speed.
    void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& slow, const Color& fast,
                       int layer, float minSpeed, float speedRange) const;
    void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& slow, const Color& fast,
                       int layer, float minSpeed, float speedRange, int mask) const;
    // Teardrops towards history entry 1, colour A to B by density; the pointer is not read.
    void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colourA,
                       const Color& colourB, int layer, float* ignored, float low, float high) const;
    void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colourA,
                       const Color& colourB, int layer, float* ignored, float low, float high, float minRadius,
                       float maxRadius, int mask) const;
    void drawParticlesTeardrop(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colour,
                               int layer) const;

private:
    // Calls emit(particle) for every slot the writers' key and selection let through.
    template <typename Emit>
    void _forEachEmitted(int n, bool selection, int key, Emit emit) const;

    ParticleSlots<FluidParticle> mParticles;
    VerletIntegrator mIntegrator;
    CallbackPtr mPostUpdateCallback;
};

}  // namespace Vorlane
