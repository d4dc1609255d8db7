/*
 * Builds a game-category message with id 0 that carries an achievement's identifier and percentage
 * as properties, stored under two shared keys by which receivers can read them back.
 */
#include "Utilities/Message_AchievementUnlocked.h"

namespace Vorlane {

const std::string Message_AchievementUnlocked::kPropAchievementIdentifier = "ach_identifier";
const std::string Message_AchievementUnlocked::kPropAchievementPercent = "ach_percent";

Message_AchievementUnlocked::Message_AchievementUnlocked(std::string identifier, float percent)
    : Message(MC_GAME, 0) {
    mProperties.setValueForKey(kPropAchievementIdentifier, Property(identifier));
    mProperties.setValueForKey(kPropAchievementPercent, Property(percent));
}

Message_AchievementUnlocked::~Message_AchievementUnlocked() {}

}  // namespace Vorlane
