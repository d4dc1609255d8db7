#pragma once

#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <set>
#include <vector>

namespace Cascadoria {

// A switch that fluid turns on; while it is on, its connected objects run their motors and
// vacuums. A flip switch stays on and swallows the particle that turned it on; a momentary
// switch has push buttons, each contact presses the nearest and restarts a timeout, and the
// switch turns off when the timeout runs out.
class Switch : public InteractiveObject {
public:
    enum SwitchType : int { ST_Flip = 0, ST_Momentary = 1 };

    // State 0 the switch turned on (running), 1 it turned off (stopped).
    struct SwitchCallbackParameters {
        Switch* object;
        int state;
    };

    Switch(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;

    // Only a real change of state signals the objects and the callback.
    void setOn(bool on) { _setState(on); }
    bool isOn() const { return mOn; }
    SwitchType getSwitchType() const { return mSwitchType; }
    // A second connection of the same object changes nothing.
    void connectObject(InteractiveObject* object) { mConnectedObjects.insert(object); }
    void disconnectObject(InteractiveObject* object) { mConnectedObjects.erase(object); }
    const std::set<InteractiveObject*>& getConnectedObjects() const { return mConnectedObjects; }
    // A floater touched the switch.
    void triggerMomentary(const Vorlane::Vector2& worldPoint);
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }

    float getMomentaryTimer() const { return mMomentaryTimer; }
    const std::vector<int>& getButtons() const { return mButtons; }
    bool isButtonPressed(size_t button) const { return mButtonPressed.at(button); }

    // The sprite event handler.
    void _animationEvent(void* parameters);

protected:
    void _initFinished() override;

private:
    void _setState(bool on);
    void _triggerMomentary(const Vorlane::Vector2& worldPoint);
    // Whether a contact on that shape at that place turns the switch.
    bool _triggers(Fluids* fluids, const ParticleDescription& particle, int shapeIndex) const;
    // Null when the entry names no front sprite.
    Vorlane::Sprite* _buttonSprite(size_t button) const;
    void _playOnAllSprites(const char* animation);
    void _report(int state);

    SwitchType mSwitchType;
    bool mOn;
    float mMomentaryTimer;
    float mMomentaryTimeout;
    // Not owned.
    std::set<InteractiveObject*> mConnectedObjects;
    // Indices into the front sprites.
    std::vector<int> mButtons;
    std::vector<bool> mButtonPressed;
    float mButtonIn;
    float mButtonOut;
    int mSpoutCollisionIndex;
    Vorlane::CallbackPtr mStateChangeCallback;
};

}  // namespace Cascadoria
