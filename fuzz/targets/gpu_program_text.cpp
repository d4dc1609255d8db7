// Program texts of a shader as the device sorts them by kind, splits a "!!GLES" text into
// its stages and patches fog into them; nothing reaches GL.

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramFactory.h"
#include "Runtime/GfxDevice/opengles20/GLSLUtilitiesGLES20.h"
#include "Runtime/Shaders/ShaderErrorList.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

GpuProgram* SplitAndPatch(Lumeloom::SubProgram*, const char* text) {
    std::string rest = text;
    std::string vertex = ExtractShaderSection("VERTEX", rest, &rest);
    std::string fragment = ExtractShaderSection("FRAGMENT", rest, &rest);
    for (int fogMode = 1; fogMode <= 3; ++fogMode) {
        std::string vertexText = rest + vertex;
        std::string fragmentText = rest + fragment;
        GLSLPatchFogSeparate(vertexText, fragmentText, fogMode);
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetGlslGpuProgramFactory(SplitAndPatch);
    std::string text(reinterpret_cast<const char*>(data), size);
    ShaderErrorList errors;
    IsGpuProgramTextUsable(text.c_str());
    delete CreateGpuProgramFromText(8, nullptr, text, errors);
    return 0;
}
