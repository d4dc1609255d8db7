#include "Interactive/InteractiveObject.h"

#include "Math/MathHelpers.h"
#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

InteractiveObject::InteractiveObject(const Vector2& position, float angle, const Vector2& scale, bool active,
                                     bool interactive)
    : DrawableNode(),
      mFilename(),
      mParentName(),
      mWorld(nullptr),
      mProperties(),
      mInteractiveType(IT_Object),
      mKill(false),
      mInteractive(interactive),
      mActive(active),
      mClearMaterialGrid(false),
      mAABB(),
      mPlatinumType(PLATINUM_TYPE_BOTH),
      mInitCallback(),
      mFileRequest() {
    setLocalPosition(position);
    setLocalAngle(angle);
    setLocalScale(scale);
    _resetAABB();
}

InteractiveObject::~InteractiveObject() {
    if (mFileRequest) {
        mFileRequest->forget();
    }
    if (getParent()) {
        getParent()->removeChild(this);
    }
    removeChildren();
}

void InteractiveObject::setProperties(const PropertyList& properties) {
    for (const auto& entry : properties) {
        mProperties.setValueForKey(entry.first, entry.second);
    }
    if (const Property* parent = properties.getValueForKey("Parent")) {
        mParentName = parent->asString();
    }
    if (const Property* interactive = properties.getValueForKey("Interactive")) {
        mInteractive = interactive->asInt() != 0;
    }
    if (const Property* clear = properties.getValueForKey("ClearMaterialGrid")) {
        mClearMaterialGrid = clear->asInt() != 0;
    }
    if (const Property* platinumType = properties.getValueForKey("PlatinumType")) {
        mPlatinumType = strToPlatinumType(platinumType->asString());
    }
}

void InteractiveObject::update(float) {}

void InteractiveObject::_resetAABB() {
    const Vector2 scale = getWorldScale();
    const Vector2 half(absf(scale.x) * 0.5f, absf(scale.y) * 0.5f);
    const Vector2 centre = getWorldPosition();
    mAABB = AABB(centre - half, centre + half);
}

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

InteractiveObject::MoveEase InteractiveObject::strToMoveEase(const std::string& text) {
    if (text == "in") {
        return ME_In;
    }
    if (text == "out") {
        return ME_Out;
    }
    if (text == "both") {
        return ME_Both;
    }
    return ME_Linear;
}

}  // namespace Cascadoria
