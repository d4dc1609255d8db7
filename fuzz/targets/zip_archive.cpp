// Zip archives: the entry index built when an archive is opened, and every entry read whole
// through the archive's file handler, as the file manager reads content out of a package.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "IO/FileManager.h"
#include "IO/ZipArchiveReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Vorlane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzEnvironment::write("archive.zip", data, size);
    FileManager* manager = EngineFuzzing::freshFileManager({});
    FileManager::FH_ZipFileSystem archive(path, "assets/");
    manager->addFileHandler(0, &archive);
    ZipArchiveReader reader(path);
    const std::vector<std::string> names = reader.getFilenames();
    for (size_t i = 0; i < names.size() && i < 32; ++i) {
        manager->fileExists("/" + names[i], EngineFuzzing::ignoringCallback(), PropertyList(),
                            FileManager::PP_EXACT);
        manager->readFile("/" + names[i], EngineFuzzing::freeingCallback(), PropertyList(), FileManager::PP_EXACT);
    }
    manager->readFile("/missing.txt", EngineFuzzing::freeingCallback(), PropertyList(), FileManager::PP_EXACT);
    manager->removeFileHandler(&archive);
    delete FileManager::getInstancePtr();
    return 0;
}
