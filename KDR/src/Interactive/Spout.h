#pragma once

#include "GameState.h"
#include "Interactive/InteractiveObject.h"

#include "Utilities/Callback.h"

#include <deque>
#include <string>
#include <vector>

namespace Cascadoria {

class FluidConverter;
class Fluids;

// The input of a Y-junction that a connection feeds.
enum YSwitchPort : int { YSP_Top = 0, YSP_Left = 1, YSP_Right = 2 };

// A spout, touch spout, drain, pipe or Y-junction: where fluid enters and leaves the level
// and the goals.
class Spout : public InteractiveObject {
public:
    enum SpoutType : int { ST_OpenSpout = 0, ST_TouchSpout = 1, ST_Drain = 2, ST_PassThrough = 3, ST_YJunction = 4 };

    // What the spout hands its game-state callback before it takes particles.
    typedef GameState::AddParticleParameters AddParticleCallbackParameters;

    // One output; connections of weight 0 are never chosen.
    struct SpoutConnection {
        Spout* spout;
        float probability;
        YSwitchPort port;
    };

    Spout(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, Fluids* fluids,
          SpoutType type);

    void setProperties(const Vorlane::PropertyList& properties) override;

    SpoutType getSpoutType() const { return mSpoutType; }
    // A touch spout is switched on by the player's touch only.
    void setSpoutType(SpoutType type);
    // The fluid type of the first queued particle; -1 when the queue is empty.
    int nextFluidInQueue() const { return mQueue.empty() ? -1 : mQueue.front(); }
    // It has a converter and has received converted fluid.
    bool hasConvertedLiquid() const { return false; }

    // A touch spout that is fed by another spout pours only what it receives.
    void addConnectedSpout(Spout* output, float probability, YSwitchPort port);
    const std::vector<SpoutConnection>& getConnectedSpouts() const { return mConnectedSpouts; }
    // One never-ending particle of that type, or an empty queue.
    void setInfiniteParticles(int fluidType, bool infinite);

    void setGameStateCallback(const Vorlane::CallbackPtr& callback) { mGameStateCallback = callback; }
    const Vorlane::CallbackPtr& getGameStateCallback() const { return mGameStateCallback; }
    void setFluidConverter(FluidConverter* converter) { mFluidConverter = converter; }
    FluidConverter* getFluidConverter() const { return mFluidConverter; }

    bool isInfinite() const { return mInfinite; }
    bool isGoal() const { return mGoal; }
    std::string getGameStatePreset() const { return mGoalPreset; }
    // The world clears the ground at the mouth once the spout has loaded.
    bool shouldCutHole() const { return mCutHole; }
    // The front of the queue of a touch spout; -1 for other kinds or an empty queue.
    int getTouchSpoutFluidType() const;
    // The front of the queue of an infinite open spout; -1 otherwise.
    int getInfiniteSpoutFluidType() const;

private:
    Fluids* mFluids;
    SpoutType mSpoutType;
    // Fluid types waiting to be poured, the next first.
    std::deque<int> mQueue;
    bool mInfinite;
    bool mCutHole;
    bool mGoal;
    std::string mGoalPreset;
    std::vector<SpoutConnection> mConnectedSpouts;
    Vorlane::CallbackPtr mGameStateCallback;
    // Not owned.
    FluidConverter* mFluidConverter;
};

}  // namespace Cascadoria
