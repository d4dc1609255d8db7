#pragma once

#include "Runtime/GfxDevice/GpuProgramGL.h"

#include <GLES2/gl2.h>

#include <memory>
#include <string>

namespace Lumeloom {
class SubProgram;
}

// A "!!GLES" program: one GLSL text with a vertex and a fragment section, linked with the
// engine's attribute locations, with fog variants patched in on demand.
class GlslGpuProgramGLES20 : public GpuProgramGL {
public:
    GlslGpuProgramGLES20(Lumeloom::SubProgram* owner, const std::string& text);
    ~GlslGpuProgramGLES20() override;

    // The device binds GLSL programs itself, through ApplyGLSLProgram.
    void ApplyGpuProgram(const Lumeloom::PropertySheet&) override {}

    // The variant for a fog mode: 0 (unfogged) when it cannot be made.
    int PrepareFogVariant(int fogMode);
    // Makes the variant for the device's fog current and sends the sheet's values; returns
    // the variant, 0 when the program never built.
    int ApplyGLSLProgram(const Lumeloom::PropertySheet* sheet);

    Lumeloom::SubProgram* GetOwner() const { return m_Owner; }
    const std::string& GetVertexText() const { return m_VertexText; }
    GLint GetFogColorLocation(int variant) const { return m_FogColorLocations[variant]; }
    GLint GetFogParamsLocation(int variant) const { return m_FogParamsLocations[variant]; }

private:
    bool Build(const std::string& text);
    bool Link(int variant);
    void FailFogVariant(int fogMode, const std::string& reason);

    Lumeloom::SubProgram* m_Owner;
    // Stands in as owner when the program is made without one.
    std::unique_ptr<Lumeloom::SubProgram> m_OwnOwner;
    // The shader being parsed when the program was made, for the reports of its fog variants.
    std::string m_ShaderName;
    std::string m_VertexText;
    GLuint m_VertexShaders[kFogModeCount] = {};
    GLuint m_FragmentShaders[kFogModeCount] = {};
    GLint m_FogColorLocations[kFogModeCount] = {-1, -1, -1, -1};
    GLint m_FogParamsLocations[kFogModeCount] = {-1, -1, -1, -1};
    bool m_FogVariantFailed[kFogModeCount] = {};
};

GpuProgram* CreateGlslGpuProgramGLES20(Lumeloom::SubProgram* owner, const char* text);
