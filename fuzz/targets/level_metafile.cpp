// Level metafiles (objects, rooms, regions, level properties), loaded with the image of a
// staged level and the staged object files.

#include "LevelFuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LevelFuzzing::setUp();
    LevelFuzzing::stagedLevel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Levels/input.xml", data, size);
    LevelFuzzing::loadObjects("/Levels/input.xml");
    return 0;
}
