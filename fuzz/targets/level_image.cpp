// Level images (the ground, fluids and marks drawn as pixels), loaded as a level with a
// metafile that places a room and nothing else: the metafile is read after the image and
// its objects are another target's, so each input pays for the picture only.

#include "LevelFuzzing.h"

#include "Graphics/Textures/TextureManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char kMetafile[] =
    "<?xml version=\"1.0\"?>\n<Objects>\n  <Room>\n    <GridLocation value=\"20,40\"/>\n"
    "  </Room>\n</Objects>\n";

std::string sInputFolder;
std::string sImagePath;

void removeInputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(sInputFolder, ignored);
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "level_image: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The picture and its metafile go to a folder in memory, read before the scratch folder,
// where the machine has one: rewriting the picture on the disk made every input wait on it.
// Without one they stay in the scratch folder.
void makeInputFolder() {
    char name[] = "/dev/shm/fuzz_level_image-XXXXXX";
    std::error_code failed;
    if (mkdtemp(name) && std::filesystem::create_directories(std::string(name) + "/Levels", failed)) {
        sInputFolder = name;
        std::atexit(&removeInputFolder);
        if (writeFile(sInputFolder + "/Levels/input.xml", kMetafile, sizeof(kMetafile) - 1)) {
            Vorlane::FileManager::getInstancePtr()->addBasePath(sInputFolder, 0);
            sImagePath = sInputFolder + "/Levels/input.png";
            return;
        }
    }
    FuzzEnvironment::write("Levels/input.xml", kMetafile);
    sImagePath = FuzzEnvironment::write("Levels/input.png", nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LevelFuzzing::setUp();
    makeInputFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFile(sImagePath, data, size);
    LevelFuzzing::load("/Levels/input.png", "/Levels/input.xml");
    // The next input is another picture under the same name.
    Vorlane::TextureManager::getManager()->clearTexture("/Levels/input.png");
    return 0;
}
