#pragma once

#include <string>

// The folders a game can ask for (data, streaming assets, persistent data, temporary
// cache) and the folder-safe forms of the company and product names.

// The running program's path, set once by the player's entry; the folder is the path up to
// its last '/'.
void SetApplicationPath(const std::string& path);
std::string GetApplicationPath();
std::string GetApplicationFolder();

// What the TV layer and the player settings know. They sit above these helpers and hand
// the answers in at start-up; a source left unset answers the empty text.
struct StandardFolderSources {
    std::string (*persistentDataFolder)() = nullptr;
    std::string (*temporaryCachePath)() = nullptr;
    std::string (*companyName)() = nullptr;
    std::string (*productName)() = nullptr;
};
void SetStandardFolderSources(const StandardFolderSources& sources);
// The product name as the player settings give it (empty while unset).
std::string GetProductName();

// Every byte that is neither alphanumeric nor white space becomes '_'.
void ReplaceInvalidPathChars(std::string& name);
// The older rule, looked for first: the byte after each such byte becomes '_' ("A.B" ->
// "A._"); the offending bytes stay.
void ReplaceInvalidPathCharsCompat(std::string& name);
// "<company>/<product>" with either rule applied to both names.
std::string GetCompanyProductFolder(bool compat);

std::string GetDataPath();
std::string GetStreamingAssetsPath();
std::string GetPersistentDataPath();
// "<platform cache>/<company>/<product>", made when missing (the older spelling when that
// folder exists); empty when the platform has no cache folder or it cannot be made.
std::string GetApplicationTemporaryCachePath();
