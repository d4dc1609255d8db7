#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

// An object that floats on the fluid.
class Floater : public InteractiveObject {
public:
    Floater(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale)
        : InteractiveObject(position, angle, scale, true, false) {
        mInteractiveType = IT_Floater;
    }
};

}  // namespace Cascadoria
