#pragma once

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "World.h"

#include "Utilities/Callback.h"
#include "Utilities/PlatformManager.h"

#include <string>

// Level loading as the game does it: the TV platform, files from the scratch folder first and
// the staged content after it. The managers are made once per process and keep what they
// cached (textures, curves, the character and its animations) as they do from one of the
// game's levels to the next; so does the one world each input's level is loaded into.
namespace LevelFuzzing {

inline void setUp() {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
}

// Loads the level image with its metafile (paths as the game names them) into the process's
// world, over the level the input before left, as the game loads its next level.
// A texture read from the input is the caller's to drop from the cache afterwards.
inline void load(const std::string& image, const std::string& metafile) {
    // Reachable until the process ends, as the game's own managers are.
    static Cascadoria::World* world = new Cascadoria::World(0.8f, 213);
    world->loadLevel(image, metafile, EngineFuzzing::ignoringCallback());
}

// The staged level, built once per process: its ground and meshes cost far more than the
// objects a metafile puts into it. Its room is taken away, so that the input's own Room
// places one (the image's would hide it) and only an input that asks for the character
// pays for its shower.
inline Cascadoria::World& stagedLevel() {
    // Reachable until the process ends, as the game's own managers are.
    static Cascadoria::World* world = [] {
        auto* made = new Cascadoria::World(0.8f, 213);
        made->loadLevel("/Levels/first_dig.png", "/Levels/first_dig.xml", EngineFuzzing::ignoringCallback());
        made->setRoomPosition(Vorlane::Vector2(-1.0f, -1.0f));
        made->clearLevelObjects();
        return made;
    }();
    return *world;
}

// Reads the metafile's objects into the staged level, then takes them away again, with
// what the reads left in the managers' diagnostics: an input frees what it allocates, so
// the fuzzer's leak check, which a growing heap sets off after the input, stays quiet.
inline void loadObjects(const std::string& metafile) {
    Cascadoria::World& world = stagedLevel();
    world.loadLevelObjects(metafile, EngineFuzzing::ignoringCallback());
    world.clearLevelObjects();
    EngineFuzzing::forgetReadDiagnostics();
}

}  // namespace LevelFuzzing
