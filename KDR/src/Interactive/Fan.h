#pragma once

#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <vector>

namespace Cascadoria {

class Spout;

// Shows and reports the work of a vacuum: its own, or its drain's when it has one. While
// that vacuum runs it turns its gears, a plain fan winds its blades up and down, a vacuum
// fan shakes and pumps its tubes, and every step it asks the world for wind streaks.
class Fan : public InteractiveObject {
public:
    enum FanType : int { FT_Fan = 0, FT_Vacuum = 1 };

    // A tube that the vacuum fan squashes and stretches; the pump is not owned.
    struct PumpInfo {
        InteractiveObject* pump;
        Vorlane::Vector2 rootInFanSpace;
        // Tube world angle minus fan world angle at connection, radians.
        float angleOffset;
        Vorlane::Vector2 rootInPumpSpace;
        Vorlane::Vector2 restScale;
    };

    Fan(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;

    FanType getFanType() const { return mFanType; }
    bool isFanOn() const { return mFanOn; }
    void connectDrain(Spout* drain) { mDrain = drain; }
    Spout* getDrain() const { return mDrain; }
    void connectPump(InteractiveObject* pump);
    const std::vector<PumpInfo>& getPumps() const { return mPumps; }
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }
    void setParticleCallback(const Vorlane::CallbackPtr& callback) { mParticleCallback = callback; }

protected:
    void _initFinished() override;

private:
    // The drain when connected, else the fan.
    InteractiveObject* _source() const;
    void _setState(bool on);
    void _turnGears(float dt);
    void _pumpTubes();
    void _shake();
    void _windBlades();
    // Null when the index names no sprite of that list.
    static Vorlane::Sprite* _spriteAt(const std::vector<SpriteInfo>& sprites, int index);
    void _logMissingSprites(const std::vector<int>& indices, const std::vector<SpriteInfo>& sprites,
                            const char* what) const;

    bool mFanOn;
    FanType mFanType;
    // Indices into the front sprites.
    std::vector<int> mGears;
    // Indices into the background sprites.
    std::vector<int> mFans;
    Vorlane::CallbackPtr mStateChangeCallback;
    Vorlane::CallbackPtr mParticleCallback;
    // Not owned.
    Spout* mDrain;
    std::vector<PumpInfo> mPumps;
    std::vector<Vorlane::Vector2> mSpriteRestPositions;
    std::vector<float> mSpriteRestAngles;
};

// What the fan's state-change callback receives.
struct FanCallbackParameters {
    // The drain when one is connected, else the fan.
    InteractiveObject* object;
    // 1 when the object is the drain.
    int fromDrain;
    bool on;
};

// What the fan's particle callback receives.
struct FanParticleCallbackParameters {
    InteractiveObject* object;
    int fromDrain;
};

}  // namespace Cascadoria
