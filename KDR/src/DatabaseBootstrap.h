#pragma once

#include <string>

// Where the player database lives: the shipped one in the content folder, the player's own
// copy in the TV's user-data folder. Both are relative to the working folder.
inline constexpr const char* kShippedDatabasePath = "Data/orig_rodur.db";
inline constexpr const char* kUserDatabasePath = ".vxapp_user_data/rodur.db";

// First run: copies the shipped database to userPath unless a player database is there
// already. The copy is made beside it and renamed into place only once it is whole, so an
// interrupted or failed copy leaves no database and is made again on the next start.
void updateDatabaseAt(std::string userPath, std::string shippedPath);

// Replaces the player database by a fresh copy of the shipped one and reopens it. When no
// whole copy can be made, the player's database is kept as it was.
void resetDatabaseAt(std::string userPath, std::string shippedPath);
