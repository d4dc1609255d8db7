#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"

#include <memory>

namespace Vorlane {
class SpriteBatch;
}

namespace Cascadoria {

// A swaying strand of seaweed: a chain of points standing up from a pinned root, lifted by
// buoyancy, swayed sideways, held together by length constraints, pushed by the pointer and
// drawn as one textured triangle strip.
class SeaweedStrand {
public:
    SeaweedStrand();
    ~SeaweedStrand();
    SeaweedStrand(const SeaweedStrand&) = delete;
    SeaweedStrand& operator=(const SeaweedStrand&) = delete;

    // Fewer than 2 segments is logged and made 2: the sway pushes points 1 and 2. Each call
    // scales the buoyancy by the screen's resolution factor again.
    void init(float width, float length, int segments, const Vorlane::Vector2& bottom, float mass, float phase);
    void setTexture(Vorlane::SharedPtr<Vorlane::Texture> texture) { mTexture = texture; }
    void setBottomPosition(const Vorlane::Vector2& position);

    void update(float dt);
    // Draws at once with GL, not through the batch; the caller's blending applies.
    void draw(Vorlane::SpriteBatch* batch);
    void handleTouchMoved(const Vorlane::Vector2& current, const Vorlane::Vector2& previous, float scale);

    int getNumSegments() const { return mNumSegments; }
    float getSegmentLength() const { return mSegmentLength; }
    float getBuoyancy() const { return mBuoyancy; }
    float getSwayTime() const { return mSwayTime; }
    int getNumVertices() const { return mNumVertices; }
    const Vorlane::PositionTextureColorVert* getVertices() const { return mVertices.get(); }
    const Vorlane::ParticleSet& getPoints() const { return mPoints; }
    Vorlane::Vector2 getPointPosition(int index) const { return mPoints.getParticle(index).position; }

private:
    void _applySpringForces();
    void _applyPositionConstraints();
    void _fillVertices();

    float mWidth;
    int mNumSegments;
    float mSegmentLength;
    float mSwayStrength;
    float mSwayTime;
    Vorlane::Vector2 mBottomPosition;
    Vorlane::ParticleSet mPoints;
    float mBuoyancy;
    float mDriftFactor;
    float mDamping;
    Vorlane::SharedPtr<Vorlane::Texture> mTexture;
    int mConstraintIterations;
    int mSubSteps;
    float mStiffness;
    int mNumVertices;
    std::unique_ptr<Vorlane::PositionTextureColorVert[]> mVertices;
};

}  // namespace Cascadoria
