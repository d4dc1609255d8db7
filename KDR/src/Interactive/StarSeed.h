#pragma once

#include "GameConstants.h"
#include "GameState.h"
#include "Interactive/InteractiveObject.h"

#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <string>
#include <vector>

namespace Vorlane {
class Curve;
class SoundEffectInstance;
class Sprite;
class SpriteBatch;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

// A duck: a secondary goal that fills with its allowed fluid, one particle per absorb
// period, and is lost to any fluid it neither takes nor ignores. The platinum kinds stay
// hidden until the play screen starts their intro; the teleporting kind follows a ring of
// waypoints. Its sprites have fixed roles: 0 the spinning halo, 1 a second part, 2 the
// body (whose frame masks the fill), 3 the face.
class StarSeed : public InteractiveObject {
public:
    // 1 to 3 are the platinum kinds.
    enum StarType : int { ST_Normal = 0, ST_Mega = 1, ST_Baby = 2, ST_Teleport = 3 };

    // States; 2 to 9 are never entered.
    enum State : int {
        STATE_WAITING = 0,
        STATE_HIDDEN = 1,
        STATE_FULL = 10,
        STATE_LOST = 11,
        STATE_MEGA_LIGHT_INTRO = 12,
        STATE_MEGA_INTRO = 13,
        STATE_TELEPORT_LIGHT_INTRO = 14,
        STATE_TELEPORT_INTRO = 15,
        STATE_BABY_LIGHT_INTRO = 16,
        STATE_BABY_INTRO = 17
    };

    // Why the duck reports; a glug and a shrinking destination hole carry the current state.
    enum Reason : int {
        REASON_JUMP = 2,
        REASON_MOVE = 3,
        REASON_BURST = 4,
        REASON_TRAIL_STAR = 5,
        REASON_WARNING_STAR = 6,
        REASON_SHOCKWAVE_STAR = 7,
        REASON_SPIRAL_DONE = 8,
        REASON_POOF = 9,
        REASON_FULL = 10,
        REASON_LOST = 11,
        REASON_EXPLOSION = 13
    };

    // What the state-change callback receives.
    struct SeedCallbackParameters {
        StarSeed* seed = nullptr;
        int reason = 0;
        Vorlane::Vector2 position;
        bool splash = false;
        float radius = 0.0f;
        float power = 0.0f;
        bool cutsRock = false;
        float scale = 0.0f;
        float angle = 0.0f;
        Vorlane::Vector2 secondPosition;
        float pitch = 1.0f;
    };

    // What the duck hands its game-state callback when it is filled or lost.
    typedef GameState::StarChangeParameters StarChangeCallbackParameters;

    // One place on a teleporting duck's ring.
    struct TeleportWaypoint {
        Vorlane::Vector2 position;
        // Seconds the duck stays there.
        float waitTime = 0.0f;
        // Seconds of the glide from the previous waypoint; 0 or less jumps.
        float moveTime = 0.0f;
        MoveEase ease = ME_Linear;
        bool burst = false;
        bool cutsRock = false;
    };

    static constexpr float EXIT_TIME = 0.25f;
    static constexpr int MEGADUCK_MIN_GLUGS = 3;
    static constexpr float MEGADUCK_ENTRANCE_TIME = 0.75f;
    static constexpr float MEGADUCK_LIGHTINTRO_TIME = 1.0f;
    static constexpr float TELEPORT_LIGHTINTRO_TIME = 0.5f;
    static constexpr float BABYDUCK_ENTRANCE_TIME = 0.175f;
    static constexpr float TELEPORT_CIRCLE_CLEAR_TIME = 0.3f;
    static constexpr float TELEPORT_CIRCLE_NEWCLEAR_THRESHOLD = 0.25f;
    static constexpr int TELEPORT_WARNING_STARS = 60;
    static constexpr float TELEPORT_WARNING_TIME = 2.5f;
    static constexpr float TELEPORT_MOVESTARS_PER_SECOND = 60.0f;
    static constexpr float TELEPORT_SHAKE_TIME = 2.0f;
    static constexpr float TELEPORT_SHAKE_FACTOR = 60.0f;
    static constexpr float TELEPORT_WINDUP_APEX = 0.75f;
    static constexpr float TELEPORT_WINDUP_AMOUNT = 1.0f;
    static constexpr int SHOCKWAVE_STARS_PER_STEP = 40;
    static constexpr float SHOCKWAVE_RADIUS = 100.0f;
    static constexpr float TSI_TOTAL_SPIRAL_TIME = 8.0f;
    static constexpr float TSI_FADE_TIME = 2.0f;
    static constexpr float TSI_FADE_AMOUNT = 0.5f;
    static constexpr float TSI_SPAWN_RADIUS = 100.0f;
    static constexpr int TSI_TOTAL_STREAK_PARTICLES = 15;
    static constexpr float TSI_STREAK_PARTICLE_DIST = 5.0f;
    static constexpr int TSI_NUM_STREAKS = 24;
    static constexpr float TSI_SPIRAL_PER_RADIUS = 5.0f;
    static constexpr float TSI_ROTATION_SPEED = -30.0f;
    static constexpr float TSI_TAIL_LAG = 0.2f;
    static constexpr float TSI_TAIL_CONCAT = 6.0f;
    static constexpr float TSI_PARTICLE_SIZE = 0.4f;
    static constexpr float TSI_TOTAL_DISTANCE = 170.0f;
    static constexpr float TSI_TOTAL_LIGHTINTRO_TIME = 0.5f;
    static constexpr float TSI_SHOCK_DUCKSIZE = 1.5f;
    static constexpr float TSI_SHOCK_DUCKSIZE_TIME = 0.25f;
    static constexpr float TSI_FLASH_TIME = 0.5f;
    static constexpr float TSI_FLASH_AMOUNT = 1.0f;
    static constexpr float TSI_TOTAL_SHOCKWAVE_TIME = 2.5f;
    static constexpr float TSI_MAX_SHOCKWAVE_RADIUS = 125.0f;
    static constexpr float TSI_SHOCKWAVE_THICKNESS = 50.0f;
    static constexpr int TSI_SHOCKWAVE_RESOLUTION = 64;
    static constexpr float TSI_SHOCK_WOBBLE_AMP = 7.0f;
    static constexpr int TSI_SHOCK_WOBBLES = 10;
    static constexpr float TSI_SHOCK_WOBBLE_SPEED = 50.0f;
    // Set on every intro step and while full, so that the teleport intro shockwave is not drawn.
    static constexpr float INTRO_TIMER_DONE = 3.5f;

    static constexpr int WARNING_SOUND_GROUP = 284;
    static constexpr int VANISH_SOUND_GROUP = 283;
    static constexpr int WINDUP_SOUND_GROUP = 287;

    StarSeed(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);
    ~StarSeed() override;

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void drawForeground(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;
    using InteractiveObject::draw;
    using InteractiveObject::drawForeground;

    // Lost from outside (a bomb, a hazard): reported, and removed without the fade.
    void killMe();
    // Turns the duck toward the device tilt.
    void setTilt(const Vorlane::Vector2& gravity);
    // Divides every step's time; values of 0 or less are refused.
    void setTimeStretch(float stretch);
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }
    void setGameStateCallback(const Vorlane::CallbackPtr& callback) { mGameStateCallback = callback; }
    const Vorlane::CallbackPtr& getGameStateCallback() const { return mGameStateCallback; }

    // Platinum intros; each acts only on a hidden duck.
    void triggerPlatinumIntro();
    void triggerPlatinumLightIntro(float pitch);

    // Teleport path.
    void addTeleport(const Vorlane::Vector2& position, float waitTime, float moveTime, MoveEase ease, bool burst,
                     bool cutsRock);
    const std::vector<TeleportWaypoint>& getTeleports() const { return mTeleportWaypoints; }
    // The duck's own position while the path is empty.
    Vorlane::Vector2 getCurrentTeleportPos() const;
    Vorlane::Vector2 getPreviousTeleportPos() const;
    Vorlane::Vector2 getNextTeleportPos() const;
    // A default waypoint at the duck while the path is empty.
    TeleportWaypoint getNextTeleport() const;
    bool isSmoothTeleporting() const;
    bool isCuttingRock() const;
    int getTeleportIndex() const { return mTeleportIndex; }
    float getTeleportTimer() const { return mTeleportTimer; }

    StarType getStarType() const { return mStarType; }
    int getState() const { return mState; }
    int getAllowedFluid() const { return mAllowedFluid; }
    int getIgnoreFluid() const { return mIgnoreFluid; }
    float getCutRadius() const { return mCutRadius; }
    int getTeleportID() const { return mTeleportID; }
    int getParticlesToHatch() const { return mParticlesToHatch; }
    int getParticlesReceived() const { return mParticlesReceived; }
    bool isSponge() const { return mIsSponge; }
    bool isVisible() const { return mVisible; }
    int getFillDirection() const { return mFillDirection; }
    float getFillLevel() const { return mFillLevel; }
    // Where the fill picture is heading: the share received, or drained out once full.
    float getFillTarget() const;
    float getTimeStretch() const { return mTimeStretch; }
    float getShockwaveTimer() const { return mShockwaveTimer; }
    float getIntroTimer() const { return mIntroTimer; }
    int getIntroPhase() const { return mIntroPhase; }
    const Vorlane::Color& getColor() const { return mColor; }
    const Vorlane::Vector2& getBodyScale() const { return mBodyScale; }
    bool isPlatinumIntroTriggered() const { return mState != STATE_HIDDEN; }
    float getAbsorbPeriod() const;
    // 5, 6, 7 for the mega, baby and teleporting kinds; otherwise the allowed fluid.
    int getDuckType() const;

    static bool isTypePlatinum(StarType type) { return type >= ST_Mega && type <= ST_Teleport; }
    // Lower-cased: "mega", "baby", "teleport", anything else normal.
    static StarType strToStarType(const std::string& text);

    // Receives the sprite events of the body.
    void _spriteEventCallback(void* parameters);

protected:
    void _initFinished() override;
    void _curveLoadCallback(void* parameters);
    void _gotSE(void* parameters);

    // ---- Reports (StarSeed.cpp) -------------------------------------------------------------

    // A report at the duck's world position with the defaults of the teleport reasons.
    SeedCallbackParameters _report(int reason);
    // A glug, full or lost report: no radius, the duck's own cuts-rock flag, and a splash.
    SeedCallbackParameters _splashReport(int reason);
    void _send(SeedCallbackParameters& report);
    void _tellGameState(bool succeeded, bool failed);
    void _makePoof(const Vorlane::Vector2& offset, float scale);
    void _becomeFull();
    void _becomeLost();

    // ---- Step (StarSeedUpdate.cpp) ----------------------------------------------------------

    void _updateFading(bool full);
    void _updateNormal();
    void _updateCommonEnd(float s);
    void _updateSponge();
    void _setBodyAndFaceScale(const Vorlane::Vector2& scale);
    // Every sprite's colour: mColor, with red, green and blue taken down by its alpha.
    void _applyPremultipliedColor();
    void _setSpritePositions(const Vorlane::Vector2& position);
    void _playOn(int spriteIndex, const char* animation);

    // ---- Platinum kinds (StarSeedPlatinum.cpp) ----------------------------------------------

    void _updateIntroPoof();
    void _updatePlatinumIntro();
    void _updateTeleportSpiralIntro(float s);
    void _updateMegaShockwave(float s);
    void _updateTeleportingDuck(float s);
    void _updateTeleportGlide(float s, const TeleportWaypoint& cur);
    void _updateTeleportWarning(const TeleportWaypoint& cur, const TeleportWaypoint& next);
    void _updateTeleportWindUp(float s, const TeleportWaypoint& cur, const TeleportWaypoint& next);
    void _advanceTeleport();
    void _setTeleportMarkers();

    // ---- Drawing (StarSeedDrawing.cpp) ------------------------------------------------------

    // Sprites 0 and 1, the fill and the face.
    void _drawDuck(Vorlane::SpriteBatch* batch);
    void _drawTeleportShockwaveIntro(Vorlane::SpriteBatch* batch);
    void _drawTeleportSpiralIntro(Vorlane::SpriteBatch* batch);

    Vorlane::Sprite* _sprite(int index) const { return mSprites[index].sprite; }
    // False for a duck whose object file gave fewer than four sprites: it does nothing.
    bool _hasSprites() const { return mSprites.size() >= 4; }

    int mState;
    StarType mStarType;
    float mCutRadius;
    int mParticlesToHatch;
    int mParticlesReceived;
    Vorlane::CallbackPtr mStateChangeCallback;
    Vorlane::CallbackPtr mGameStateCallback;
    float mStateTimer;
    Vorlane::SharedPtr<Vorlane::Curve> mBobCurve;
    Vorlane::SharedPtr<Vorlane::Curve> mStarScaleCurve;
    float mSpinSpeed;
    Vorlane::Color mColor;
    float mBobPhase;
    int mIntroPhase;
    float mTimeStretch;
    Vorlane::Vector2 mSpawnPosition;
    float mIntroTimer;
    float mShockwaveTimer;
    Vorlane::Vector2 mBodyScale;
    Vorlane::Vector2 mSecondSpriteScale;
    bool mTiltSet;
    float mTiltAngle;
    int mAllowedFluid;
    int mIgnoreFluid;
    float mBlastPower;
    float mBlastRadius;
    bool mVisible;
    Vorlane::SharedPtr<Vorlane::Texture> mFillTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mEmptyHudTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mGreenStarTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mYellowStarTexture;
    int mFillDirection;
    float mFillScroll;
    float mFillScrollSpeed;
    float mFillLevel;
    Vorlane::Vector2 mBodyPosition;
    bool mPoofDone;
    int mTeleportID;
    std::vector<TeleportWaypoint> mTeleportWaypoints;
    float mTeleportWaitTime;
    float mTeleportTimer;
    int mTeleportIndex;
    float mLastCutRadius;
    float mTeleportMoveTime;
    MoveEase mTeleportMoveEase;
    bool mBurst;
    Vorlane::Vector2 mSegmentStart;
    bool mCutsRock;
    bool mArrived;
    bool mBurstDone;
    float mWarningCountdown;
    float mTrailAccumulator;
    Vorlane::Vector2 mPreviousPosition;
    Vorlane::SharedPtr<Vorlane::SoundEffectInstance> mWarningSound;
    bool mWarningSoundPlayed;
    bool mIsSponge;
    bool mAbsorbedThisStep;
    int mGlugs;
    bool mMoveSoundPlayed;
    // The duck's callbacks, kept so that a curve or sound answering late finds them gone.
    Vorlane::CallbackPtr mCurveLoaded;
    Vorlane::CallbackPtr mSoundLoaded;
};

}  // namespace Cascadoria
