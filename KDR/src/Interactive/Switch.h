#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

// A switch that turns its connected objects on and off.
class Switch : public InteractiveObject {
public:
    // State 0 pressed (running), 1 released (stopped).
    struct SwitchCallbackParameters {
        Switch* object;
        int state;
    };

    Switch(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale)
        : InteractiveObject(position, angle, scale, false, false) {
        mInteractiveType = IT_Switch;
    }
};

}  // namespace Cascadoria
