// The sound list (groups, music, folder mappings), read as the game reads it at start with
// the staged sounds beside it, then its groups preloaded and played.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Sound/SoundManager.h"
#include "Utilities/PlatformManager.h"

#include "koraopenapi/KoraJournal.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

// Runs once before the first input, so the platform choice is in place for every sound list loaded
// afterwards.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                   PlatformManager::FORM_FACTOR_HANDSET,
                                                   PlatformManager::CPU_QUALITY_HIGH,
                                                   PlatformManager::GPU_QUALITY_MEDIUM);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    FuzzEnvironment::write("Audio/input.xml", data, size);
    // Tearing down before getInstancePtr lets init start from a new manager, not one already
    // holding groups.
    SoundManager::teardown();
    SoundManager* sounds = SoundManager::getInstancePtr();
    sounds->init("/Audio/input.xml", 16000);
    // The group names come from the list just read, so an input that yields no groups plays
    // nothing.
    for (const auto& group : sounds->getSoundGroups()) {
        sounds->preloadSoundGroup(group.first);
        sounds->playSoundFromGroup(group.first, 1.0f, 1.0f);
    }
    // The sounds are torn down while the file manager they were loaded through still exists.
    SoundManager::teardown();
    // Emptied per input so that journal entries do not pile up over a run.
    KoraJournal::clear();
    delete FileManager::getInstancePtr();
    return 0;
}
