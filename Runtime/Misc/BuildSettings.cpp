/*
 * Holds the player's build information and answers lookups of levels by index or name and of class
 * hashes by class id. WakeAfterLoad derives the level file names and the numeric version from the
 * loaded data, so it must run before those are asked for. Class hash lookups need the order made
 * by SortClassHashes.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/EngineVersion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

namespace {

const char* const kDefaultVersion = "1.6.0";

bool ClassIDLess(const BuildSettings::ClassHash& a, const BuildSettings::ClassHash& b) { return a.first < b.first; }

// Strips folder and extension: "Assets/Scenes/Intro.scene" becomes "Intro".
std::string SceneNameOfPath(const std::string& path) { return RemovePathExtension(GetFileNameFromPath(path)); }

}  // namespace

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_IgnoredSwitches(),
      m_EnableDynamicBatching(true),
      m_IsDebugBuild(true),
      m_LogToSharedFolder(false),
      m_Version(kDefaultVersion),
      m_NumericVersion(::GetNumericVersion(kDefaultVersion)) {}

void BuildSettings::RegisterClass() {
    RegisterClassOf<BuildSettings>(GlobalGameManager::GetClassIDStatic(), "BuildSettings", false);
}

void BuildSettings::WakeAfterLoad(int mode) {
    (void)mode;
    // Index 0 must exist because it stands for "mainData", so an empty list gains a nameless first
    // level.
    if (m_Levels.empty()) {
        m_Levels.push_back(std::string());
    }
    m_LevelFileNames.assign(1, "mainData");
    for (size_t i = 1; i < m_Levels.size(); ++i) {
        // File numbers lag the index by one: three levels give "mainData", "level0" and "level1".
        m_LevelFileNames.push_back("level" + std::to_string(i - 1));
    }
    m_NumericVersion = ::GetNumericVersion(m_Version);
}

void BuildSettings::SortClassHashes() {
    // Stable, so that a duplicated class id keeps answering with its first stored hash.
    std::stable_sort(m_RuntimeClassHashes.begin(), m_RuntimeClassHashes.end(), ClassIDLess);
}

std::string BuildSettings::GetLevelFileName(int index) const {
    if (index < 0 || index >= static_cast<int>(m_LevelFileNames.size())) {
        return std::string();
    }
    return m_LevelFileNames[index];
}

std::string BuildSettings::GetLevelName(int index) const {
    if (index < 0 || index >= GetLevelCount()) {
        return std::string();
    }
    return SceneNameOfPath(m_Levels[index]);
}

// Compares without regard to case and returns the first match, so a later scene of the same name
// in another folder is not reachable by name.
int BuildSettings::FindLevelByName(const std::string& name) const {
    for (int i = 0; i < GetLevelCount(); ++i) {
        if (StrICmp(SceneNameOfPath(m_Levels[i]).c_str(), name.c_str()) == 0) {
            return i;
        }
    }
    return -1;
}

// Binary search by id; the 0 in the key is ignored by ClassIDLess. An unknown id gives 0.
uint32_t BuildSettings::GetClassHash(int classID) const {
    std::vector<ClassHash>::const_iterator found = std::lower_bound(
        m_RuntimeClassHashes.begin(), m_RuntimeClassHashes.end(), ClassHash(classID, 0), ClassIDLess);
    return found != m_RuntimeClassHashes.end() && found->first == classID ? found->second : 0;
}

BuildSettings* GetBuildSettingsPtr() { return GetGlobalManagerTyped<BuildSettings>(kBuildSettings); }

BuildSettings& GetBuildSettings() {
    BuildSettings* settings = GetBuildSettingsPtr();
    AssertMsg(settings != nullptr, "The build settings are used before the global managers are loaded");
    return *settings;
}
