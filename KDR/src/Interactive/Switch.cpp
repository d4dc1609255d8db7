#include "Interactive/Switch.h"

#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

Switch::Switch(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, false, false), mSwitchType(ST_Flip), mConnectedObjects() {
    mInteractiveType = IT_Switch;
}

void Switch::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* type = properties.getValueForKey("SwitchType")) {
        const std::string lower = StringHelper::toLower(type->asString());
        if (lower == "flip") {
            mSwitchType = ST_Flip;
        } else if (lower == "momentary") {
            mSwitchType = ST_Momentary;
        }
    }
}

}  // namespace Cascadoria
