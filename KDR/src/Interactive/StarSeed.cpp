#include "Interactive/StarSeed.h"

#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

StarSeed::StarSeed(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false),
      mStarType(ST_Normal),
      mAllowedFluid(CascadoriaConstants::FT_Rodur),
      mCutRadius(static_cast<float>(CascadoriaConstants::RUBBER_DUCKY_CUT_RADIUS)),
      mTeleportID(0),
      mTeleports(),
      mGameStateCallback() {
    mInteractiveType = IT_StarSeed;
}

void StarSeed::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    const Property* allowedFluid = properties.getValueForKey("AllowedFluid");
    if (allowedFluid) {
        mAllowedFluid = CascadoriaConstants::stringToFluidType(allowedFluid->asString());
    }
    const Property* starType = properties.getValueForKey("StarType");
    if (starType) {
        mStarType = strToStarType(starType->asString());
    }
    if (const Property* cutRadius = properties.getValueForKey("CutRadius")) {
        mCutRadius = cutRadius->asFloat();
    }
    if (const Property* teleportId = properties.getValueForKey("TeleportID")) {
        mTeleportID = teleportId->asInt();
    }
}

void StarSeed::addTeleport(const Vector2& position, float waitTime, float moveTime, MoveEase ease, bool burst,
                           bool cutsRock) {
    mTeleports.push_back(TeleportStop{position, waitTime, moveTime, ease, burst, cutsRock});
}

int StarSeed::getDuckType() const {
    switch (mStarType) {
        case ST_Mega: return 5;
        case ST_Baby: return 6;
        case ST_Teleport: return 7;
        default: return mAllowedFluid;
    }
}

StarSeed::StarType StarSeed::strToStarType(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "mega") {
        return ST_Mega;
    }
    if (lower == "baby") {
        return ST_Baby;
    }
    if (lower == "teleport") {
        return ST_Teleport;
    }
    return ST_Normal;
}

}  // namespace Cascadoria
