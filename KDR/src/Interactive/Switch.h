#pragma once

#include "Interactive/InteractiveObject.h"

#include <set>

namespace Cascadoria {

// A switch that turns its connected objects on and off.
class Switch : public InteractiveObject {
public:
    enum SwitchType : int { ST_Flip = 0, ST_Momentary = 1 };

    // State 0 pressed (running), 1 released (stopped).
    struct SwitchCallbackParameters {
        Switch* object;
        int state;
    };

    Switch(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;

    SwitchType getSwitchType() const { return mSwitchType; }
    // A second connection of the same object changes nothing.
    void connectObject(InteractiveObject* object) { mConnectedObjects.insert(object); }
    const std::set<InteractiveObject*>& getConnectedObjects() const { return mConnectedObjects; }

private:
    SwitchType mSwitchType;
    // Not owned.
    std::set<InteractiveObject*> mConnectedObjects;
};

}  // namespace Cascadoria
