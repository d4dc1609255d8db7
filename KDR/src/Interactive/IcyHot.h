#pragma once

#include "Interactive/InteractiveObject.h"

namespace Cascadoria {

class Fluids;

// A cold or hot object that turns the steam touching it back into water.
class IcyHot : public InteractiveObject {
public:
    IcyHot(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, Fluids* fluids);

    void setProperties(const Vorlane::PropertyList& properties) override;

    // 0 cold, 1 hot.
    int getTempertureType() const { return mTemperatureType; }
    // 0 an icicle; -1 until the object names its shape.
    int getObjectType() const { return mObjectType; }

private:
    // Not owned.
    Fluids* mFluids;
    int mTemperatureType;
    int mObjectType;
};

}  // namespace Cascadoria
