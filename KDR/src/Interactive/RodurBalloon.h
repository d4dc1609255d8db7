#pragma once

#include "GameConstants.h"
#include "Interactive/Floater.h"

#include "Containers/SharedPtr.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <cstdint>
#include <vector>

namespace Cascadoria {

class Spout;

// A water balloon: a floater that stores the fluid poured into it, grows from its minimum
// to its maximum scale as it fills, rises when steam fills it, may hang from a spout, and
// pops when stretched, tapped, touched by ooze or popped by the world, giving its fluid
// back on a grid over its area. Every change goes to one callback. Loop thread only.
class RodurBalloon : public Floater {
public:
    // 3, 4 and 5 are no pops.
    enum RodurBalloonCallbackReason : int32_t {
        RBCR_PoppedByTouch = 0,
        RBCR_PoppedByStretching = 1,
        RBCR_PoppedByOoze = 2,
        RBCR_TookInParticles = 3,
        RBCR_TookInParticlesOnSpout = 4,
        RBCR_DetachedFromSpout = 5,
        RBCR_PoppedByExplosion = 6,
        RBCR_PoppedByCoal = 7,
        RBCR_PoppedByObject = 8
    };
    static bool isPopReason(int reason);

    struct RodurBalloonStoredParticle {
        CascadoriaConstants::FluidType fluidType;
        // 0 wet to 1 dry.
        float dryness;
    };

    // Lives on the sender's stack for the duration of the call.
    struct RodurBalloonCallbackParameters {
        RodurBalloon* balloon;
        RodurBalloonCallbackReason reason;
        // The stored particles with a pop, the added ones with 3 and 4, none with 5.
        std::vector<RodurBalloonStoredParticle> particles;
        // Only with reasons 3 and 4.
        CascadoriaConstants::FluidType fluidType;
    };

    RodurBalloon(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);
    // Lets go of its spout without a report, so that the spout keeps no link to it.
    ~RodurBalloon() override;

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    using Floater::draw;
    using Floater::drawBackground;
    void drawBackground(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;
    void handleTouchDown(const Vorlane::Vector2& position) override;
    void handleTouchMoved(const Vorlane::Vector2& position, const Vorlane::Vector2& previous) override;
    void handleTouchUp(const Vorlane::Vector2& position) override;
    bool handleLostTouch() override;
    float getTouchRadiusSlop() override;

    void setCallback(const Vorlane::CallbackPtr& callback) { mCallback = callback; }
    // Hangs from at most one spout: a second one takes the place of the first; null lets go.
    void attachToSpout(Spout* spout);
    Spout* getAttachedSpout() const { return mAttachedSpout; }
    // The spout is being deleted: the balloon hangs free without a report, as the world that
    // would hear it may be going away too.
    void forgetSpout(Spout* spout);

    void addFluidParticles(CascadoriaConstants::FluidType fluid, float dryness, unsigned int count);
    // Gives the stored particles back to the fluid system, laid on a grid over the balloon.
    void pop(Fluids* fluids);
    // Reports the pop and flags the balloon for removal.
    void doPop(RodurBalloonCallbackReason reason);

    bool containsFluidType(int fluidType) const;
    int numParticlesOfFluidType(int fluidType) const;
    // 0 at or below the minimum fill, 1 at the maximum.
    float getCapacityInterpVal() const;

    const std::vector<RodurBalloonStoredParticle>& getStoredParticles() const { return mStoredParticles; }

protected:
    void _initFinished() override;

    void _updateScale();
    void _updateMass();
    void _detachFromSpout();
    void _letGoOfSpout(bool report);
    // The neck from the balloon to its spout's mouth.
    void _drawAttachMouth(Vorlane::SpriteBatch* batch);
    // The mouth sprite, or null when its index names no front sprite.
    Vorlane::Sprite* _mouthSprite() const;
    // The attach point, or -1 when it names no point of the ring.
    int _attachPoint() const;
    // Reports a pop once and flags the balloon for removal.
    void _popWith(RodurBalloonCallbackReason reason);
    void _send(RodurBalloonCallbackReason reason, const std::vector<RodurBalloonStoredParticle>& particles,
               CascadoriaConstants::FluidType fluidType);
    void _readInitialParticles(const std::string& text);

    std::vector<RodurBalloonStoredParticle> mStoredParticles;
    int32_t mMinParticles;
    int32_t mMaxParticles;
    float mParticleDryness;
    Vorlane::Vector2 mMinScale;
    Vorlane::Vector2 mMaxScale;
    float mMassAtMinFill;
    float mMassAtMaxFill;
    // Not owned.
    Spout* mAttachedSpout;
    int32_t mAttachVertIndex;
    int32_t mMouthSpriteIndex;
    Vorlane::Vector2 mMouthBaseScale;
    float mMouthSpriteAttachScaleFactor;
    // Radians.
    float mMouthBaseAngle;
    // From the centre to the attach vertex at the current scale.
    float mStretchReference;
    float mStretchPopThresholdMin;
    float mStretchPopThresholdMax;
    float mStretchPopThreshold;
    int32_t mStretchPopVertThreshold;
    // The gravity scale before steam lightens the balloon.
    float mBaseGravityScale;
    int32_t mContaminatedSpriteIndex;
    int32_t mSteamSpriteIndex;
    int32_t mMudSpriteIndex;
    bool mTouchActive;
    // Seconds since the touch began; -1 without one.
    float mTouchTime;
    Vorlane::CallbackPtr mCallback;
};

}  // namespace Cascadoria
