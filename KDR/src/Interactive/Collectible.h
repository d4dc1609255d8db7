#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

// A hidden item in the ground, collected once it is dug free.
class Collectible : public InteractiveObject {
public:
    enum ExposedState : int { ES_Hidden = 0, ES_PartlyExposed = 1, ES_Exposed = 2 };

    Collectible(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale)
        : InteractiveObject(position, angle, scale, false, true), mCollectibleID(-1), mExposedState(ES_Hidden) {
        mInteractiveType = IT_Collectible;
    }

    // The item's id in the player database; -1 until it is given one.
    int getCollectibleID() const { return mCollectibleID; }

    // How much of the item the digging has uncovered; the world recomputes it as it digs.
    ExposedState getExposedState() const { return mExposedState; }
    void setExposed(ExposedState state) { mExposedState = state; }

private:
    int mCollectibleID;
    ExposedState mExposedState;
};

}  // namespace Cascadoria
