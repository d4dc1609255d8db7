#pragma once

#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorlane {
class BaseParticle;
class ParticleSet;
class SpriteAnimation;
}

namespace Cascadoria {

// A soft body that floats in the fluid. Its outline is a ring of point masses, one per
// corner of its first shape, held by edge springs, optional internal springs and a pull
// towards the rigid outline; gravity, buoyancy from the fluid it touches and the pushes of
// entering particles move the points, and the object's pose follows them. It draws its
// first sprite stretched over the points. Loop thread only.
class Floater : public InteractiveObject {
public:
    struct InternalSpring {
        int32_t firstPoint;
        int32_t secondPoint;
        // -1 until first computed.
        float initialRestLength;
        float restLength;
        float stiffness;
        float damping;
    };

    Floater(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);
    ~Floater() override;

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    using InteractiveObject::draw;
    using InteractiveObject::drawBackground;
    void drawBackground(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    // The particle is pushed out and never removed; a floater flagged for removal lets it pass.
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;

    // The world tests its contacts with other objects only where this answers true.
    virtual bool shouldCollideWithInteractiveObject(InteractiveObject* other);

    // Null before the build and for an object without a shape.
    Vorlane::ParticleSet* getPointParticles() const { return mPointParticles.get(); }
    // After the world moved points.
    void manualUpdateGlobalShape() { _updateGlobalShape(false); }
    float getCollisionFrictionWorld() const { return mCollisionFrictionWorld; }
    float getCollisionElasticityWorld() const { return mCollisionElasticityWorld; }

    // A point depth inside the edge from a to b (t along it, outward normal): both sides are
    // pushed apart by their masses and, unless the point is already leaving, trade an impulse
    // through their previous positions. Fluid particles and other floaters' points alike.
    static void resolveEdgeContact(Vorlane::BaseParticle& point, Vorlane::BaseParticle& a, Vorlane::BaseParticle& b,
                                   const Vorlane::Vector2& normal, float depth, float t, float elasticity,
                                   float friction);

protected:
    // Reads the draw strip: UVs/UV@pos and VertIndices/Vert@index.
    void _initFromXML(_xmlDoc* doc, _xmlNode* root) override;
    // Builds the point ring and its edge springs.
    void _initFinished() override;
    // With the ring built, the first shape, the pose and the goals follow the points.
    void _updateGlobalShape(bool reset) override;

    virtual void _draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth);
    // One sprite's current frame stretched over the points; nothing for an index outside the
    // front sprites.
    void _drawSprite(Vorlane::SpriteBatch* batch, int spriteIndex, int layer);
    // The sprite's current animation and its frame's texture rectangle; false when there is
    // nothing to draw (no sprite, or an animation without frames or texture).
    static bool _drawableFrame(const Vorlane::Sprite* sprite, Vorlane::SharedPtr<Vorlane::SpriteAnimation>& animation,
                               Vorlane::Rect& frame);

    // Space-separated words of a property value; runs of spaces make no empty words.
    static std::vector<std::string> _splitWords(const std::string& text);

    void _handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex);
    void _updateSpringDs();
    void _derivePositionAndAngle();
    // The points stand for the corners of the first shape.
    bool _hasPointRing() const;

    std::unique_ptr<Vorlane::ParticleSet> mPointParticles;
    float mPointMass;
    // The internal springs, then one edge spring per outline edge.
    std::vector<InternalSpring> mSprings;
    std::vector<Vorlane::Vector2> mGoalPositions;
    std::vector<Vorlane::Vector2> mUVs;
    float mEdgeSpringK;
    float mEdgeSpringDamping;
    float mShapeMatchingK;
    // Passed on to the pull, whose damping term is always zero.
    float mShapeMatchingDamping;
    std::vector<uint32_t> mVertIndices;
    // Scratch of the draw strip, one entry per vertex-list entry, sized once.
    std::vector<Vorlane::Vector2> mDrawPositions;
    std::vector<Vorlane::Vector2> mDrawUVs;
    // The fluid contacts of the current step.
    float mSubmersion;
    float mBuoyancyScalar;
    float mBuoyancyFactorMin;
    bool mDrawInBackground;
    float mCollisionFrictionFluid;
    float mCollisionElasticityFluid;
    float mCollisionFrictionWorld;
    float mCollisionElasticityWorld;

private:
    // Springs naming a point outside the ring are logged and dropped.
    void _dropSpringsOutsideRing(size_t firstSpring);
};

}  // namespace Cascadoria
