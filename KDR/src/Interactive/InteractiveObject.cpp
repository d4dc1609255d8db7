#include "Interactive/InteractiveObject.h"

#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

InteractiveObject::InteractiveObject(const Vector2& position, float angle, const Vector2& scale, bool active,
                                     bool interactive)
    : mName(),
      mPosition(position),
      mAngle(angle),
      mScale(scale),
      mWorld(nullptr),
      mInteractiveType(IT_Object),
      mKill(false),
      mInteractive(interactive),
      mActive(active),
      mPlatinumType(PLATINUM_TYPE_BOTH) {}

InteractiveObject::~InteractiveObject() {}

void InteractiveObject::setProperties(const PropertyList& properties) {
    const Property* platinumType = properties.getValueForKey("PlatinumType");
    if (platinumType) {
        mPlatinumType = strToPlatinumType(platinumType->asString());
    }
}

void InteractiveObject::update(float) {}

InteractiveObject::PlatinumType InteractiveObject::strToPlatinumType(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "platinum") {
        return PLATINUM_TYPE_PLATINUM;
    }
    if (lower == "normal") {
        return PLATINUM_TYPE_NORMAL;
    }
    return PLATINUM_TYPE_BOTH;
}

}  // namespace Cascadoria
