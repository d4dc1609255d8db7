/*
 * Builds a GLSL ES program from one text and, at draw time, makes it current with a property
 * sheet's values. Index 0 of the per-variant arrays is the unfogged program that the constructor
 * makes through Build; the other indexes equal fog modes, and PrepareFogVariant fills them on
 * first use from the texts Build kept. ApplyGLSLProgram reads the device's fog, asks for a variant
 * and uses that one index for the program, the parameter set and the fog uniform locations. A fog
 * mode that fails is remembered and falls back to index 0. The GL context must be current, for
 * destruction too.
 */
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/SubProgram.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GLSLUtilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

std::string ShaderSource(GLuint shader) {
    // The reported length counts the terminating null, so a source of five characters gives 6, and
    // 0 means that the shader has no source.
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> source(static_cast<size_t>(length), '\0');
    glGetShaderSource(shader, length, nullptr, source.data());
    return std::string(source.data());
}

FogParams CurrentFog() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    // The cast below holds only for a GLES 2.0 device; with no device or another renderer the
    // caller gets default fog parameters.
    if (device == nullptr || device->GetRenderer() != kGfxRendererOpenGLES20) {
        return FogParams();
    }
    return static_cast<GfxDeviceGLES20*>(device)->GetFog();
}

void SendValues(GpuProgramParamSet& params, const Lumeloom::PropertySheet* sheet) {
    const GpuProgramParamSet& values = params.GetValues();
    SendGLSLValueParameters(values, sheet);
    int source = 0;
    int unit = 0;
    // Texture units follow the order of the list: the first texture goes to unit 0, the next to
    // unit 1.
    for (const GpuTextureParam& texture : values.GetTextureParams()) {
        Lumeloom::TexEnv* env = Lumeloom::GetTexEnvForProperty(sheet, texture.nameID, texture.dimension, &source);
        Lumeloom::TextureStageRecord record;
        env->PrepareStage(texture.nameID, sheet, record);
        Lumeloom::TexEnv::ApplyTextureStage(unit++, record);
    }
}

const char* FogModeName(int fogMode) {
    switch (fogMode) {
        case kFogLinear: return "linear";
        case kFogExp: return "exponential";
        case kFogExp2: return "exponential squared";
        default: return "unknown";
    }
}

// Every pass and keyword variant of a shader is a program of its own, and their fog variants
// fail alike: the first failure per shader and fog mode says it for all of them.
bool FirstFogFailureOfShader(const std::string& shaderName, int fogMode) {
    // The set lasts as long as the process and is shared by all programs; second is true only when
    // the pair was not in it yet.
    static std::set<std::pair<std::string, int>> reported;
    return reported.insert({shaderName, fogMode}).second;
}

}  // namespace

GlslGpuProgramGLES20::GlslGpuProgramGLES20(Lumeloom::SubProgram* owner, const std::string& text)
    : m_Owner(owner), m_ShaderName(Lumeloom::LastParsedShaderName) {
    m_Kind = kKindGLSL;
    if (m_Owner == nullptr) {
        m_OwnOwner.reset(new Lumeloom::SubProgram());
        m_Owner = m_OwnOwner.get();
    }
    m_Owner->SetParameterSetCount(true);
    // An empty text creates no GL objects and does not mark the program as unsupported.
    if (text.empty()) {
        return;
    }
    if (!Build(text)) {
        m_NotSupported = true;
    }
}

// A shader still attached to a program is only flagged by glDeleteShader; GL frees it once the
// program is deleted too.
GlslGpuProgramGLES20::~GlslGpuProgramGLES20() {
    for (int variant = 0; variant < kFogModeCount; ++variant) {
        if (m_VertexShaders[variant] != 0) {
            glDeleteShader(m_VertexShaders[variant]);
        }
        if (m_FragmentShaders[variant] != 0) {
            glDeleteShader(m_FragmentShaders[variant]);
        }
        if (m_Programs[variant] != 0) {
            glDeleteProgram(m_Programs[variant]);
        }
    }
}

bool GlslGpuProgramGLES20::Build(const std::string& text) {
    if (!GetDeviceCaps().hasGLSLPrograms) {
        return false;
    }
    // The program has to exist before the compile, because the vertex shader step takes it as an
    // argument.
    m_Programs[0] = glCreateProgram();
    std::string rest = text;
    std::string vertexSection = ExtractShaderSection("VERTEX", text, &rest);
    // The second extraction starts from what the first one left; starting from the full text would
    // bring the vertex section back into rest. The final remainder goes in front of both sections,
    // so shared declarations reach both shaders.
    std::string fragmentSection = ExtractShaderSection("FRAGMENT", rest, &rest);
    std::string vertexText = rest + vertexSection;
    std::string fragmentText = rest + fragmentSection;
    if (!CompileGLSLVertexShader(vertexText, m_Owner->GetChannels(), m_Programs[0], &m_VertexShaders[0]) ||
        !CompileGLSLFragmentShader(fragmentText, &m_FragmentShaders[0])) {
        return false;
    }
    if (!Link(0)) {
        PrintGLSLInfoLog(m_Programs[0], kGLSLProgramLog, nullptr);
        ConsolePrintf("Vertex Shader:\n%s\n", ShaderSource(m_VertexShaders[0]).c_str());
        ConsolePrintf("Fragment Shader:\n%s\n", ShaderSource(m_FragmentShaders[0]).c_str());
        return false;
    }
    // The texts are kept only after a successful link. PrepareFogVariant takes an empty m_Source
    // as a sign that there is nothing to patch.
    m_VertexText = vertexText;
    m_Source = fragmentText;
    GpuProgramParamSet& params = m_Owner->GetParams(0);
    DiscoverGLSLUniforms(m_Programs[0], params);
    // Too many textures mark the program as unsupported, but the linked program and its parameters
    // stay and Build still succeeds.
    if (static_cast<int>(params.GetTextureParams().size()) > GetDeviceCaps().maxTexUnits) {
        m_NotSupported = true;
    }
    return true;
}

// Attribute locations must be bound before this call, since GL applies such bindings only at link
// time.
bool GlslGpuProgramGLES20::Link(int variant) {
    glAttachShader(m_Programs[variant], m_VertexShaders[variant]);
    glAttachShader(m_Programs[variant], m_FragmentShaders[variant]);
    glLinkProgram(m_Programs[variant]);
    GLint status = 0;
    glGetProgramiv(m_Programs[variant], GL_LINK_STATUS, &status);
    return status != 0;
}

int GlslGpuProgramGLES20::PrepareFogVariant(int fogMode) {
    // Mode 0, modes out of range and modes that failed before end here without GL work; the range
    // test comes before the array lookup.
    if (fogMode <= 0 || fogMode >= kFogModeCount || m_FogVariantFailed[fogMode] || m_Source.empty()) {
        return 0;
    }
    if (m_Programs[fogMode] != 0) {
        return fogMode;
    }
    // The patch changes the texts it is given, so it gets copies and the stored ones stay unfogged
    // for the next mode.
    std::string vertexText = m_VertexText;
    std::string fragmentText = m_Source;
    std::string reason;
    if (!GLSLPatchFogSeparate(vertexText, fragmentText, fogMode, &reason)) {
        FailFogVariant(fogMode, reason);
        return 0;
    }
    GLuint program = glCreateProgram();
    m_Programs[fogMode] = program;
    bool compiled =
        CompileGLSLVertexShader(vertexText, m_Owner->GetChannels(), program, &m_VertexShaders[fogMode]) &&
        CompileGLSLFragmentShader(fragmentText, &m_FragmentShaders[fogMode]);
    bool linked = false;
    if (compiled) {
        GLint attributes = 0;
        // The variant takes over the attribute locations of the unfogged program, so vertex data
        // set up for one fits the other. An attribute's index in this list need not be its
        // location, hence the lookup by name.
        glGetProgramiv(m_Programs[0], GL_ACTIVE_ATTRIBUTES, &attributes);
        for (GLint index = 0; index < attributes; ++index) {
            char name[256] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(m_Programs[0], static_cast<GLuint>(index), sizeof(name), nullptr, &size, &type, name);
            GLint location = glGetAttribLocation(m_Programs[0], name);
            // Built-in inputs can be listed as active but have no location, and they cannot be
            // bound.
            if (location != -1) {
                glBindAttribLocation(program, static_cast<GLuint>(location), name);
            }
        }
        linked = Link(fogMode);
    }
    if (linked) {
        // Uniform locations belong to one linked program, so each variant fills its own parameter
        // set. A fog uniform missing from the program gives -1, which ApplyGLSLProgram skips.
        DiscoverGLSLUniforms(program, m_Owner->GetParams(fogMode));
        m_FogParamsLocations[fogMode] = glGetUniformLocation(program, "_orvex_FogParams");
        m_FogColorLocations[fogMode] = glGetUniformLocation(program, "_orvex_FogColor");
        return fogMode;
    }
    if (compiled) {
        PrintGLSLInfoLog(program, kGLSLProgramLog, nullptr);
        glDeleteShader(m_VertexShaders[fogMode]);
        glDeleteShader(m_FragmentShaders[fogMode]);
        m_VertexShaders[fogMode] = 0;
        m_FragmentShaders[fogMode] = 0;
    }
    glDeleteProgram(program);
    // A name other than 0 counts as a finished variant and would be deleted again by the
    // destructor, so it is cleared along with the program.
    m_Programs[fogMode] = 0;
    FailFogVariant(fogMode, compiled ? "it failed to link" : "it failed to compile");
    return 0;
}

void GlslGpuProgramGLES20::FailFogVariant(int fogMode, const std::string& reason) {
    // Drawn without fog from now on, since the variant is never tried again.
    m_FogVariantFailed[fogMode] = true;
    // Only the message is held back for a repeated failure. Programs without a shader name cannot
    // be grouped, so each of them reports.
    if (!m_ShaderName.empty() && !FirstFogFailureOfShader(m_ShaderName, fogMode)) {
        return;
    }
    const std::string program =
        m_ShaderName.empty() ? std::string("a GLSL program") : "the GLSL program of shader '" + m_ShaderName + "'";
    ErrorString("GLES20: no " + std::string(FogModeName(fogMode)) + " fog for " + program + ": " + reason +
                "; drawn without fog");
}

int GlslGpuProgramGLES20::ApplyGLSLProgram(const Lumeloom::PropertySheet* sheet) {
    if (m_Programs[0] == 0) {
        return 0;
    }
    FogParams fog = CurrentFog();
    int variant = PrepareFogVariant(fog.mode);
    // glUniform calls write to the current program, so it must be in use before any value is sent.
    UseGLSLProgram(m_Programs[variant]);
    SendValues(m_Owner->GetParams(variant), sheet);
    if (variant > 0) {
        if (m_FogColorLocations[variant] >= 0) {
            const float color[4] = {fog.color.r, fog.color.g, fog.color.b, fog.color.a};
            glUniform4fv(m_FogColorLocations[variant], 1, color);
        }
        if (m_FogParamsLocations[variant] >= 0) {
            float z = 0.0f;
            float w = 0.0f;
            if (fog.mode == kFogLinear) {
                float range = fog.end - fog.start;
                // With start 10 and end 110, inverse is 0.01, z is -0.01 and w is 1.1, so distance
                // * z + w runs from 1 at the start to 0 at the end. A range near zero gives 0 for
                // both instead of a division by zero.
                float inverse = std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
                z = -inverse;
                w = fog.end * inverse;
            }
            const float params[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, z, w};
            glUniform4fv(m_FogParamsLocations[variant], 1, params);
        }
    }
    return variant;
}

GpuProgram* CreateGlslGpuProgramGLES20(Lumeloom::SubProgram* owner, const char* text) {
    // The caller owns the new object. The text must not be null, since it is turned into a
    // std::string.
    return new GlslGpuProgramGLES20(owner, text);
}
