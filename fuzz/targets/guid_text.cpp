// GUID texts: a text that reads as a GUID writes back as the same text.

#include "Runtime/Math/GUID.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GUID guid = StringToGUID(text);
    if (guid.IsValid() && GUIDToString(guid) != text) {
        std::fprintf(stderr, "GUID text %s reads back as %s\n", text.c_str(), GUIDToString(guid).c_str());
        std::abort();
    }
    return 0;
}
