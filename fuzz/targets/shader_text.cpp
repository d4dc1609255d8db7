// Shader description texts as the shader asset hands them to the parse entry.

#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/Shaders/ShaderErrorList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShaderErrorList errors;
    Lumeloom::ParseShaderText(reinterpret_cast<const char*>(data), size, Lumeloom::kRendererGLES, errors);
    // The tag map would grow with every new tag text; property names and keywords are kept,
    // as they are across the shaders of one run.
    Lumeloom::ClearShaderTags();
    return 0;
}
