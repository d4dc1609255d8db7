// The update pack's archive description, applied as the game applies a pack that it has
// unpacked into the user's storage: sounds, textures, atlases and tracks taken up again,
// SQL scripts run on a scratch copy of the shipped player database, files deleted.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/ZipUtilities.h"
#include "Sound/SoundManager.h"
#include "Utilities/DatabaseManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace Vorlane;

namespace {

std::string gStore;
std::string gDatabase;

// What a pack's description may name: a script, a texture, an atlas list and files to delete.
void layOutStore() {
    FuzzEnvironment::write("store/pack.sql", "UPDATE Settings SET Value = Value;\n");
    FuzzEnvironment::write("store/old.txt", "old");
    FuzzEnvironment::write("store/old.version", "3");
    FuzzEnvironment::write("store/Textures/list.imagelist", "<ImageList/>");
    FuzzEnvironment::copy(FuzzEnvironment::contentDir() + "/Textures/NO_TEX.png", "store/Textures/NO_TEX.png");
    std::filesystem::copy_file(FuzzEnvironment::contentDir() + "/Data/orig_rodur.db", gDatabase,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    gStore = FuzzEnvironment::scratch() + "/store/";
    gDatabase = FuzzEnvironment::scratch() + "/player.db";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    layOutStore();
    EngineFuzzing::freshFileManager({gStore});
    SoundManager::teardown();
    DatabaseManager::openDatabase(gDatabase);
    const std::string description = FuzzEnvironment::write("store/update.xml", data, size);
    ZipUtilities::LoadArchiveDescription(description, gStore, true);
    DatabaseManager::closeDatabase();
    SoundManager::teardown();
    TextureManager::getManager()->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
