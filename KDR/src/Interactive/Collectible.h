#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

// A hidden item in the ground, collected once it is dug free.
class Collectible : public InteractiveObject {
public:
    Collectible(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale)
        : InteractiveObject(position, angle, scale, false, true), mCollectibleID(-1) {
        mInteractiveType = IT_Collectible;
    }

    // The item's id in the player database; -1 until it is given one.
    int getCollectibleID() const { return mCollectibleID; }

private:
    int mCollectibleID;
};

}  // namespace Cascadoria
