// Shader description texts as the shader asset hands them to the parse entry.

#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShaderErrorList errors;
    Lumeloom::ParseShaderText(reinterpret_cast<const char*>(data), size, Lumeloom::kRendererGLES, errors);
    // Every input starts from empty registries, as the first shader of a run does.
    Lumeloom::ShaderPropertyName::Cleanup();
    ShaderKeywordMap::Cleanup();
    Lumeloom::ClearShaderTags();
    return 0;
}
