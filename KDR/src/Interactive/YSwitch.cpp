#include "Interactive/YSwitch.h"

#include "Text/StringHelper.h"

using namespace Vorlane;

namespace Cascadoria {

YSwitch::YSwitch(const Vector2& position, float angle, const Vector2& scale)
    : Spout(position, angle, scale, nullptr, ST_YJunction) {
    mInteractiveType = IT_YSwitch;
}

YSwitchPort YSwitch::strToYSwitchPort(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "left") {
        return YSP_Left;
    }
    if (lower == "right") {
        return YSP_Right;
    }
    return YSP_Top;
}

}  // namespace Cascadoria
