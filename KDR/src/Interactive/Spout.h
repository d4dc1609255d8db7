#pragma once

#include "GameState.h"
#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

class Fluids;

// A spout, touch spout, drain, pipe or Y-junction: where fluid enters and leaves the level
// and the goals.
class Spout : public InteractiveObject {
public:
    enum SpoutType : int { ST_OpenSpout = 0, ST_TouchSpout = 1, ST_Drain = 2, ST_PassThrough = 3, ST_YJunction = 4 };

    // What the spout hands its game-state callback before it takes particles.
    typedef GameState::AddParticleParameters AddParticleCallbackParameters;

    Spout(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, Fluids* fluids,
          SpoutType type);

    SpoutType getSpoutType() const { return mSpoutType; }
    // The fluid type of the first queued particle; -1 when the queue is empty.
    int nextFluidInQueue() const { return -1; }
    // It has a converter and has received converted fluid.
    bool hasConvertedLiquid() const { return false; }

private:
    Fluids* mFluids;
    SpoutType mSpoutType;
};

}  // namespace Cascadoria
