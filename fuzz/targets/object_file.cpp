// Interactive object files (shapes, sprites, default properties), each kind of object the
// metafile can place loading the same file, in a staged level.

#include "LevelFuzzing.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// One object of every kind, all naming the fuzzed file.
std::string everyKindMetafile() {
    static const char* const kKinds[] = {"spout",  "bomb",         "switch",      "collectible", "fluidconverter",
                                         "icyhot", "dirtywall",    "floater",     "waterballoon", "algaehider",
                                         "fan",    "yswitch",      "mysterycave", "star",        "plain"};
    std::string xml = "<?xml version=\"1.0\"?>\n<Objects>\n";
    int column = 10;
    for (const char* kind : kKinds) {
        xml += "  <Object name=\"" + std::string(kind) + "_1\">\n    <GridLocation value=\"" + std::to_string(column) +
               ",10\"/>\n    <Properties>\n      <Property name=\"Type\" value=\"" + kind +
               "\"/>\n      <Property name=\"Filename\" value=\"/Objects/input.hs\"/>\n"
               "    </Properties>\n  </Object>\n";
        column += 5;
    }
    return xml + "  <Room>\n    <GridLocation value=\"20,40\"/>\n  </Room>\n</Objects>\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LevelFuzzing::setUp();
    LevelFuzzing::stagedLevel();
    FuzzEnvironment::write("Levels/objects.xml", everyKindMetafile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Objects/input.hs", data, size);
    LevelFuzzing::loadObjects("/Levels/objects.xml");
    return 0;
}
