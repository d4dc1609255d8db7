#pragma once

#include "Interactive/Spout.h"

#include <string>

namespace Cascadoria {

// A Y-shaped pipe junction that the player flips between its two outputs.
class YSwitch : public Spout {
public:
    YSwitch(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    // Lower-cased: "left" 1, "right" 2, anything else the top.
    static YSwitchPort strToYSwitchPort(const std::string& text);
};

}  // namespace Cascadoria
