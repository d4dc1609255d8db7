#include "Interactive/Fan.h"

#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

Fan::Fan(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false), mFanType(FT_Fan), mDrain(nullptr), mPumps() {
    mInteractiveType = IT_Fan;
}

void Fan::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* type = properties.getValueForKey("FanType")) {
        mFanType = StringHelper::toLower(type->asString()) == "vacuum" ? FT_Vacuum : FT_Fan;
    }
}

}  // namespace Cascadoria
