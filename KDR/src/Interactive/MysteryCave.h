#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

// A hidden cave in the ground of a mystery level.
class MysteryCave : public InteractiveObject {
public:
    MysteryCave(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale)
        : InteractiveObject(position, angle, scale, true, false) {
        mInteractiveType = IT_MysteryCave;
    }
};

}  // namespace Cascadoria
