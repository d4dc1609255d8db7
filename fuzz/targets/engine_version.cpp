// Engine version texts as the player compares them ("3.5.5f2").

#include "Runtime/Utilities/EngineVersion.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GetNumericVersion(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
