// Program texts of a shader as the device sorts them by kind before building a program.

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramFactory.h"
#include "Runtime/Shaders/ShaderErrorList.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ShaderErrorList errors;
    IsGpuProgramTextUsable(text.c_str());
    delete CreateGpuProgramFromText(8, nullptr, text, errors);
    return 0;
}
