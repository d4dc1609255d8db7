// The structural check every image file passes before the decoder sees it.

#include "Graphics/Textures/ImageFileCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Vorlane::ImageFileCheck::findProblem(data, size);
    return 0;
}
