#pragma once

#include "Graphics/Particles/ParticleSlots.h"
#include "Graphics/Particles/RibbonParticle.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Particles/VerletIntegrator.h"
#include "Math/Color.h"
#include "Math/VectorTools.h"
#include "Utilities/Callback.h"

namespace Vorlane {

// Particles drawn as textured bands along their trails, as wide as the particle and fading
// out at the end of their life. The owner records each trail after every update.
template <int N>
class RibbonParticleSet {
public:
    // One strip: a pair of vertices per trail point plus a repeated first and last vertex.
    static const int VERTEX_COUNT = 2 * (N + 1);

    struct PostUpdateParameters {
        RibbonParticleSet* particleSet;
    };

    explicit RibbonParticleSet(unsigned int capacity) : mParticles(capacity, 0), mIntegrator(), mPostUpdateCallback() {}
    RibbonParticleSet(const RibbonParticleSet&) = delete;
    RibbonParticleSet& operator=(const RibbonParticleSet&) = delete;

    // False, with index -1, when the set is full. A mass of 0 gives an inverse mass of 0.
    bool addParticle(float mass, const Vector2& position, const Vector2& oldPosition, float angle,
                     const Vector2& size, const Vector2& velocity, const Vector2& force, float life, float omega,
                     int textureIndex, int& index) {
        index = mParticles.take();
        if (index < 0) {
            return false;
        }
        RibbonParticle<N>& p = mParticles.at(index);
        p.mass = mass;
        p.inverseMass = mass == 0.0f ? 0.0f : 1.0f / mass;
        p.angle = angle;
        p.position = position;
        p.oldPosition = oldPosition;
        p.velocity = velocity;
        p.force = force;
        p.size = size;
        p.life = life;
        p.totalLife = life;
        p.omega = omega;
        p.textureIndex = textureIndex;
        for (Vector2& point : p.trail) {
            point = position;
        }
        p.turnAngle = 0.0f;
        p.useGravity = true;
        p.endSize = size;
        p.fadeLength = 0.5f;
        return true;
    }

    void removeParticle(int index) { mParticles.release(index); }

    // Life and Verlet steps; no turning and no trail shift, both are the owner's.
    void updateParticles(float dt) {
        for (int i = 0; i < mParticles.end(); ++i) {
            RibbonParticle<N>& p = mParticles.at(i);
            if (!p.alive) {
                continue;
            }
            if (p.life > 0.0f) {
                p.life -= dt;
                if (p.life <= 0.0f) {
                    removeParticle(i);
                    continue;
                }
            }
            p.force *= p.inverseMass;
            mIntegrator.integrateParticle(p.position, p.oldPosition, p.velocity, p.force, dt);
            p.force = Vector2::Zero;
        }
        if (mPostUpdateCallback) {
            PostUpdateParameters parameters = {this};
            mPostUpdateCallback->invoke(&parameters);
        }
    }

    // Each live particle between the batch's start and flush: one strip of VERTEX_COUNT
    // vertices along its trail, or a plain quad when its life is endless.
    void drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colour, int layer) {
        for (int i = 0; i < mParticles.end(); ++i) {
            const RibbonParticle<N>& p = mParticles.at(i);
            if (!p.alive) {
                continue;
            }
            if (p.life == -1.0f) {
                const float angle = p.angle * PI_OVER_ONE_EIGHTY;
                batch.drawQuad(layer, texture, p.position + VectorTools::rotateVector(p.drawOffset, angle), angle,
                               p.size, colour, Multiply);
                continue;
            }
            _buildRibbonStrip(p, colour);
            // The strip carries its own repeated first and last vertex.
            batch.drawVerts(layer, texture, VERTEX_COUNT, false, mVertexPositions, mVertexUVs, mVertexColors,
                            Multiply);
        }
    }

    RibbonParticle<N>& getParticle(int index) { return mParticles.at(index); }
    const RibbonParticle<N>& getParticle(int index) const { return mParticles.at(index); }

    unsigned int getNumLiveParticles() const { return mParticles.getNumLiveParticles(); }
    unsigned int getNumParticles() const { return mParticles.getNumParticles(); }
    int getHighestLiveIndex() const { return mParticles.getHighestLiveIndex(); }

    void setParticleDamping(float damping) { mIntegrator.setDamping(damping); }
    const VerletIntegrator& getIntegrator() const { return mIntegrator; }
    void setPostUpdateCallback(const CallbackPtr& callback) { mPostUpdateCallback = callback; }

    // Builds the band of one particle with a finite life into the scratch arrays: for each
    // trail point, newest first, a pair across the direction of travel, half the width to
    // either side; the ends reach half the height beyond the newest and the oldest point.
    void _buildRibbonStrip(const RibbonParticle<N>& p, const Color& colour) {
        // Brightens (and clips) until the last fade seconds; a fade of 0 keeps the colour.
        const Color c = p.fadeLength != 0.0f ? colour * (p.life / p.fadeLength) : colour;
        const Vector2 offset = VectorTools::rotateVector(p.drawOffset, p.angle * PI_OVER_ONE_EIGHTY);
        const float halfWidth = p.size.x * 0.5f;
        const float halfHeight = p.size.y * 0.5f;
        int j = 1;
        for (int k = 0; k < N; ++k) {
            const int newer = k < N - 1 ? k : N - 2;
            // A trail that has not moved gives a zero direction and a band without area.
            const Vector2 dir = (p.trail[newer] - p.trail[newer + 1]).fastNormalisedCopy();
            const Vector2 across = dir.getPerpendicular() * halfWidth;
            Vector2 v = p.trail[k] + offset;
            if (k == 0) {
                v += dir * halfHeight;
            } else if (k == N - 1) {
                v -= dir * halfHeight;
            }
            const float along = static_cast<float>(k) / static_cast<float>(N - 1);
            mVertexPositions[j] = v + across;
            mVertexPositions[j + 1] = v - across;
            mVertexUVs[j] = Vector2(1.0f, along);
            mVertexUVs[j + 1] = Vector2(0.0f, along);
            mVertexColors[j] = c;
            mVertexColors[j + 1] = c;
            j += 2;
        }
        mVertexPositions[0] = mVertexPositions[1];
        mVertexUVs[0] = mVertexUVs[1];
        mVertexColors[0] = c;
        mVertexPositions[VERTEX_COUNT - 1] = mVertexPositions[VERTEX_COUNT - 2];
        mVertexUVs[VERTEX_COUNT - 1] = mVertexUVs[VERTEX_COUNT - 2];
        mVertexColors[VERTEX_COUNT - 1] = c;
    }

    int getVertexCount() const { return VERTEX_COUNT; }
    const Vector2* getVertexPositions() const { return mVertexPositions; }
    const Vector2* getVertexUVs() const { return mVertexUVs; }
    const Color* getVertexColors() const { return mVertexColors; }

private:
    ParticleSlots<RibbonParticle<N> > mParticles;
    VerletIntegrator mIntegrator;
    CallbackPtr mPostUpdateCallback;
    // Scratch for the ribbon being drawn, reused for every one.
    Vector2 mVertexPositions[VERTEX_COUNT];
    Vector2 mVertexUVs[VERTEX_COUNT];
    Color mVertexColors[VERTEX_COUNT];
};

}  // namespace Vorlane
