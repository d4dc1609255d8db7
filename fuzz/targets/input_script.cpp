// The TV stand-in's event scripts (KORA_INPUT), parsed as the stand-in parses them at start.

#include "InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    KoraInternal::parseInputScript(std::string(reinterpret_cast<const char*>(data), size), errors);
    return 0;
}
