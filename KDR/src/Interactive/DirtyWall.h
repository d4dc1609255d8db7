#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

class Fluids;

// A wall of dirt that fluid washes away; it keeps the plain object's interactive type.
class DirtyWall : public InteractiveObject {
public:
    DirtyWall(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, Fluids* fluids)
        : InteractiveObject(position, angle, scale, true, false), mFluids(fluids) {}

private:
    // Not owned.
    Fluids* mFluids;
};

}  // namespace Cascadoria
