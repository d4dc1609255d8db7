#pragma once

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "World.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "Utilities/Callback.h"
#include "Utilities/PlatformManager.h"

#include <memory>
#include <string>

// Level loading as the game does it: fresh managers, the TV platform, files from the
// scratch folder first and the staged content after it.
namespace LevelFuzzing {

inline void setUp() {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
}

// Loads the level image with its metafile (paths as the game names them) in a new world.
inline void load(const std::string& image, const std::string& metafile) {
    Vorlane::CharacterManager::destroyInstance();
    delete Vorlane::PlatformManager::getInstancePtr();
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
    {
        std::unique_ptr<Cascadoria::World> world(new Cascadoria::World(0.8f, 213));
        world->loadLevel(image, metafile, EngineFuzzing::ignoringCallback());
    }
    Vorlane::CharacterManager::destroyInstance();
    delete Vorlane::CurveManager::getManager();
    Vorlane::TextureManager::getManager()->clearCache();
    delete Vorlane::FileManager::getInstancePtr();
}

}  // namespace LevelFuzzing
