#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The game as it was built: scenes in build order (which fix the level files), the engine
// version that wrote the data, a serialization hash per class and the build's switches.
class BuildSettings : public GlobalGameManager {
public:
    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 141; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Derives the level file names from the scenes.
    void WakeAfterLoad(int mode) override;

    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    // The scenes in build order, as a data tool writes them; the file names follow at wake-up.
    void SetLevels(const std::vector<std::string>& levels) { m_Levels = levels; }
    // Empty for an index outside the list.
    std::string GetLevelFileName(int index) const;
    std::string GetLevelName(int index) const;
    // The first index whose scene name matches, ASCII case ignored; -1 when none does.
    int FindLevelByName(const std::string& name) const;
    // 0 for a class without a stored hash.
    uint32_t GetClassHash(int classID) const;
    uint32_t GetNumericVersion() const { return m_NumericVersion; }
    const std::string& GetVersion() const { return m_Version; }
    void SetVersion(const std::string& version) { m_Version = version; }
    bool GetEnableDynamicBatching() const { return m_EnableDynamicBatching; }
    void SetEnableDynamicBatching(bool enable) { m_EnableDynamicBatching = enable; }
    bool GetIsDebugBuild() const { return m_IsDebugBuild; }
    bool GetLogToSharedFolder() const { return m_LogToSharedFolder; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    typedef std::pair<int, uint32_t> ClassHash;

private:
    static constexpr int kIgnoredSwitchCount = 9;

    // The hash search trusts the order; stored data is not trusted to keep it.
    void SortClassHashes();

    std::vector<std::string> m_Levels;
    std::vector<std::string> m_LevelFileNames;
    bool m_IgnoredSwitches[kIgnoredSwitchCount];
    bool m_EnableDynamicBatching;
    bool m_IsDebugBuild;
    bool m_LogToSharedFolder;
    std::string m_Version;
    std::string m_IgnoredText;
    std::vector<ClassHash> m_RuntimeClassHashes;
    uint32_t m_NumericVersion;
};

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    static const char* const kSwitchNames[kIgnoredSwitchCount] = {
        "buildSwitch0", "buildSwitch1", "buildSwitch2", "buildSwitch3", "buildSwitch4",
        "buildSwitch5", "buildSwitch6", "buildSwitch7", "buildSwitch8"};
    transfer.Transfer(m_Levels, "levels");
    for (int i = 0; i < 8; ++i) {
        transfer.Transfer(m_IgnoredSwitches[i], kSwitchNames[i]);
    }
    transfer.Transfer(m_EnableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(m_IsDebugBuild, "isDebugBuild");
    transfer.Transfer(m_LogToSharedFolder, "logToSharedFolder");
    transfer.Transfer(m_IgnoredSwitches[8], kSwitchNames[8]);
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_IgnoredText, "buildTag");
    transfer.Transfer(m_RuntimeClassHashes, "runtimeClassHashes");
    if (transfer.IsReading()) {
        SortClassHashes();
    }
}

BuildSettings* GetBuildSettingsPtr();
BuildSettings& GetBuildSettings();
