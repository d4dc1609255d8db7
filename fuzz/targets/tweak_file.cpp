// The stand-in's tweak file of named values (development runs feed it to ValueTweaker).

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Utilities/ValueTweaker.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzEnvironment::write("tweaks.txt", data, size);
    ValueTweaker::loadFromFile(path);
    ValueTweaker::getTweakableValueFloat("GRAVITY");
    ValueTweaker::getTweakableValueColor("TINT");
    ValueTweaker::getTweakableValueString("name");
    return 0;
}
