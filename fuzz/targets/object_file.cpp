// Interactive object files (shapes, sprites, default properties), loaded by one kind of
// object the metafile can place, in a staged level. The input's bytes pick the kind, so that
// every kind reads every file in the end while each input pays for one object only.

#include "LevelFuzzing.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char* const kKinds[] = {"spout",  "bomb",      "switch",  "collectible", "fluidconverter",
                              "icyhot", "dirtywall", "floater", "waterballoon", "algaehider",
                              "fan",    "yswitch",   "mysterycave", "star",    "plain"};
const size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

std::string metafileName(size_t kind) { return "/Levels/objects_" + std::to_string(kind) + ".xml"; }

// One object of the kind, naming the fuzzed file, and no room: the character's shower is
// not what the input reads.
std::string oneKindMetafile(const char* kind) {
    return std::string("<?xml version=\"1.0\"?>\n<Objects>\n  <Object name=\"") + kind +
           "_1\">\n    <GridLocation value=\"10,10\"/>\n    <Properties>\n      <Property name=\"Type\" value=\"" +
           kind +
           "\"/>\n      <Property name=\"Filename\" value=\"/Objects/input.hs\"/>\n"
           "    </Properties>\n  </Object>\n</Objects>\n";
}

// A hash of every byte, not one byte of the file: the file stays as the game reads it and a
// kept input picks the same kind when replayed.
size_t kindFor(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    return hash % kKindCount;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LevelFuzzing::setUp();
    LevelFuzzing::stagedLevel();
    for (size_t kind = 0; kind < kKindCount; ++kind) {
        FuzzEnvironment::write(metafileName(kind).substr(1), oneKindMetafile(kKinds[kind]));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Objects/input.hs", data, size);
    LevelFuzzing::loadObjects(metafileName(kindFor(data, size)));
    return 0;
}
