#include "Interactive/IcyHot.h"

#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

IcyHot::IcyHot(const Vector2& position, float angle, const Vector2& scale, Fluids* fluids)
    : InteractiveObject(position, angle, scale, true, false), mFluids(fluids), mTemperatureType(0), mObjectType(-1) {
    mInteractiveType = IT_IcyHot;
}

void IcyHot::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* temperature = properties.getValueForKey("TemperatureType")) {
        const std::string lower = StringHelper::toLower(temperature->asString());
        if (lower == "hot") {
            mTemperatureType = 1;
        } else if (lower == "cold") {
            mTemperatureType = 0;
        }
    }
    if (const Property* shape = properties.getValueForKey("ObjectType")) {
        if (StringHelper::toLower(shape->asString()) == "icicle") {
            mObjectType = 0;
        }
    }
}

}  // namespace Cascadoria
