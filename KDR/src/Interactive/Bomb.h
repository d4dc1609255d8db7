#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

// A bomb that fluid or the player lights and that blasts the ground around it.
class Bomb : public InteractiveObject {
public:
    Bomb(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale)
        : InteractiveObject(position, angle, scale, true, false) {
        mInteractiveType = IT_Bomb;
    }
};

}  // namespace Cascadoria
