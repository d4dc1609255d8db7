#pragma once

#include "Interactive/InteractiveObject.h"

#include <vector>

namespace Cascadoria {

class Spout;

// A fan that blows, or a vacuum fan that pumps fluid through its tubes into a drain.
class Fan : public InteractiveObject {
public:
    enum FanType : int { FT_Fan = 0, FT_Vacuum = 1 };

    Fan(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;

    FanType getFanType() const { return mFanType; }
    void connectDrain(Spout* drain) { mDrain = drain; }
    Spout* getDrain() const { return mDrain; }
    void connectPump(InteractiveObject* pump) { mPumps.push_back(pump); }
    const std::vector<InteractiveObject*>& getPumps() const { return mPumps; }

private:
    FanType mFanType;
    // Not owned.
    Spout* mDrain;
    std::vector<InteractiveObject*> mPumps;
};

}  // namespace Cascadoria
