#pragma once

#include <initializer_list>
#include <string>

namespace Cascadoria {

// Pieces of query text for the player database. Columns come from the column-name tables
// of the constants; values never enter the text, they are bound to the "?" placeholders.
namespace PlayerDatabase {

inline constexpr const char* LevelInfoTable = "LevelInfo";
inline constexpr const char* LevelPackInfoTable = "LevelPackInfo";
inline constexpr const char* SettingsTable = "Settings";
inline constexpr const char* AchievementsTable = "Achievements";
inline constexpr const char* CollectibleInfoTable = "CollectibleInfo";
inline constexpr const char* FoodInfoTable = "FoodInfo";
inline constexpr const char* BartleChallengeInfoTable = "BartleChallengeInfo";
inline constexpr const char* MysteryChallengeInfoTable = "MysteryChallengeInfo";

// "column = ?"
inline std::string isParameter(const std::string& column) { return column + " = ?"; }

// "Table.column", for queries over two tables.
inline std::string qualified(const std::string& table, const std::string& column) { return table + "." + column; }

// The names joined by ", ": column lists, and the two tables of a pairing query.
inline std::string commaList(std::initializer_list<const char*> columns) {
    std::string list;
    for (const char* column : columns) {
        if (!list.empty()) {
            list += ", ";
        }
        list += column;
    }
    return list;
}

}  // namespace PlayerDatabase
}  // namespace Cascadoria
