#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

namespace {

bool (*gSupportsLinearColorSpace)() = nullptr;

}  // namespace

const PlayerSettings::NameConversion PlayerSettings::kNameConversions[kNameConversionCount] = {
    {"defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"defaultWebScreenHeight", "defaultScreenHeightWeb"},
};

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

void PlayerSettings::RegisterClass() {
    RegisterClassOf<PlayerSettings>(GlobalGameManager::GetClassIDStatic(), "PlayerSettings", false);
}

void PlayerSettings::InitializeClass() {
    for (const NameConversion& conversion : kNameConversions) {
        TransferNameConversions::Register("PlayerSettings", conversion.oldName, conversion.newName);
    }
}

void PlayerSettings::CheckConsistency() {
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

void PlayerSettings::SetLinearColorSpaceSupportQuery(bool (*supportsLinear)()) {
    gSupportsLinearColorSpace = supportsLinear;
}

int PlayerSettings::GetDesiredColorSpace() const {
    bool linearSupported = gSupportsLinearColorSpace != nullptr && gSupportsLinearColorSpace();
    return linearSupported ? m_ActiveColorSpace : 0;
}

bool PlayerSettings::SetRunInBackground(bool run) {
    bool leavesPause = run && !runInBackground;
    runInBackground = run;
    return leavesPause;
}

PlayerSettings* GetPlayerSettingsPtr() { return GetGlobalManagerTyped<PlayerSettings>(kPlayerSettings); }

PlayerSettings& GetPlayerSettings() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    AssertMsg(settings != nullptr, "The player settings are used before the global managers are loaded");
    return *settings;
}
