#pragma once

#include "Utilities/Message.h"

#include <string>

namespace Vorlane {

// Announces an achievement with progress: category 16, id 0.
class Message_AchievementUnlocked : public Message {
public:
    static const std::string kPropAchievementIdentifier;  // text
    static const std::string kPropAchievementPercent;     // float

    Message_AchievementUnlocked(std::string identifier, float percent);
    ~Message_AchievementUnlocked() override;
};

}  // namespace Vorlane
