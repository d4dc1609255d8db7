// Shader texts built into runtime shaders as a shader asset builds them, on a device that
// draws nothing: passes, used passes, grab passes, fallbacks, queues and LOD selection.

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ShaderErrorList.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullGfxDevice* device = [] {
        NullGfxDevice* made = new NullGfxDevice();
        SetGfxDevice(made);
        Lumeloom::InitializeRuntime();
        return made;
    }();
    (void)device;
    ShaderErrorList errors;
    std::unique_ptr<Lumeloom::ParserShader> parsed;
    std::unique_ptr<Lumeloom::IntShader> shader(Lumeloom::CreateShaderFromParsed(
        reinterpret_cast<const char*>(data), size, parsed, errors, Lumeloom::kRendererGLES));
    if (shader) {
        shader->ComputeSelection();
        shader->SetMaximumLOD(100);
    }
    // The tag map would grow with every new tag text, as for the parse target.
    shader.reset();
    Lumeloom::ClearShaderTags();
    return 0;
}
