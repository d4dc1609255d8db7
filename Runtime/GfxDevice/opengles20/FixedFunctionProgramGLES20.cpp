/*
 * Builds and caches GLSL programs that stand in for fixed-function state. GetFixedFunctionProgram
 * looks for a finished program, and on a miss fetches or compiles the two shaders, links them and
 * stores the result. The three caches have the same key type but different orderings, so programs
 * that differ in one stage can share the shader of the other. The caches own everything in them
 * until PurgeFixedFunctionCaches empties them.
 */
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionTextGLES20.h"
#include "Runtime/GfxDevice/opengles20/GLSLUtilitiesGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Two states that neither precede nor follow each other in this ordering are one key to the map,
// and so share one vertex shader. The other two orderings work the same way for their maps.
struct VertexLess {
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const {
        return VertexStateLess(a, b);
    }
};
struct FragmentLess {
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const {
        return FragmentStateLess(a, b);
    }
};
struct ProgramLess {
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const {
        return ProgramStateLess(a, b);
    }
};

// Each cache is a function-local static, so it is constructed on first use and does not depend on
// initialisation order between source files.
std::map<FixedFunctionStateGLES20, GLuint, VertexLess>& VertexShaders() {
    static std::map<FixedFunctionStateGLES20, GLuint, VertexLess> cache;
    return cache;
}
std::map<FixedFunctionStateGLES20, GLuint, FragmentLess>& FragmentShaders() {
    static std::map<FixedFunctionStateGLES20, GLuint, FragmentLess> cache;
    return cache;
}
std::map<FixedFunctionStateGLES20, FixedFunctionProgramGLES20*, ProgramLess>& Programs() {
    static std::map<FixedFunctionStateGLES20, FixedFunctionProgramGLES20*, ProgramLess> cache;
    return cache;
}

// Shaders that fail to compile stay cached: the program made of them fails to link.
GLuint CompiledShader(GLenum type, const std::string& text) {
    // Fragment shaders in GLSL ES have no default float precision, so one is put in front of the
    // text; vertex shaders have one already.
    GLuint shader = glCreateShader(type);
    CompileGLSLShader(shader, type == GL_FRAGMENT_SHADER ? "precision mediump float;\n" + text : text);
    return shader;
}

}  // namespace

FixedFunctionProgramGLES20::FixedFunctionProgramGLES20(GLuint vertexShader, GLuint fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader) {
    // Without GLSL support the object is still created and cached, but no GL program is made.
    if (!GetDeviceCaps().hasGLSLPrograms) {
        return;
    }
    m_Program = glCreateProgram();
    // Attribute locations take effect at link time, so they have to be set before glLinkProgram.
    BindGLESAttributeLocations(m_Program);
    glAttachShader(m_Program, vertexShader);
    glAttachShader(m_Program, fragmentShader);
    glLinkProgram(m_Program);
    // Starts at 0 so that a query that writes nothing counts as a failed link.
    GLint status = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &status);
    if (status == 0) {
        PrintGLSLInfoLog(m_Program, kGLSLProgramLog, nullptr);
        glDeleteProgram(m_Program);
        m_Program = 0;
        m_NotSupported = true;
        return;
    }
    // glUniform1i acts on the program in use, so this one must be current before its samplers are
    // set. It stays current afterwards.
    UseGLSLProgram(m_Program);
    for (int unit = 0; unit < 8; ++unit) {
        char name[16];
        std::snprintf(name, sizeof(name), "u_sampler%d", unit);
        GLint location = glGetUniformLocation(m_Program, name);
        // Location -1 means the linked program has no such active sampler. The others are tied to
        // the unit in their name, u_sampler3 to unit 3, which needs doing once because uniform
        // values stay with the program.
        if (location != -1) {
            glUniform1i(location, unit);
        }
    }
    GLuint program = m_Program;
    GpuProgramParamSet& params = m_Params;
    ForEachActiveUniform(program, [program, &params](const std::string& uniformName, GLint, GLenum type) {
        // A uniform found in the built-in table is registered under its engine name, any other
        // under its own GLSL name. The location is always looked up by the GLSL name.
        const GLESBuiltinUniform* row = FindBuiltinUniform(uniformName.c_str());
        AddGLSLValueParameter(params, type, glGetUniformLocation(program, uniformName.c_str()),
                              row != nullptr ? row->engineName : uniformName);
    });
}

// Deletes the program alone: the shaders belong to the caches and may be in use by other programs.
FixedFunctionProgramGLES20::~FixedFunctionProgramGLES20() {
    if (m_Program != 0) {
        glDeleteProgram(m_Program);
    }
}

// The program is made current before the values are sent, since plain uniform calls go to the
// program in use.
void FixedFunctionProgramGLES20::ApplyGpuProgram(const Lumeloom::PropertySheet& sheet) {
    UseGLSLProgram(m_Program);
    SendGLSLValueParameters(m_Params.GetValues(), &sheet);
}

// The returned pointer belongs to the cache and is valid until the next purge; callers must not
// delete it.
FixedFunctionProgramGLES20* GetFixedFunctionProgram(const FixedFunctionStateGLES20& state) {
    auto found = Programs().find(state);
    if (found != Programs().end()) {
        return found->second;
    }
    // Reached only when the whole combination is new, yet either shader may already exist from
    // another state, in which case just the link is repeated.
    auto vertex = VertexShaders().find(state);
    if (vertex == VertexShaders().end()) {
        vertex = VertexShaders()
                     .insert(std::make_pair(state, CompiledShader(GL_VERTEX_SHADER, GenerateVertexProgramText(state))))
                     .first;
    }
    auto fragment = FragmentShaders().find(state);
    if (fragment == FragmentShaders().end()) {
        fragment = FragmentShaders()
                       .insert(std::make_pair(state, CompiledShader(GL_FRAGMENT_SHADER,
                                                                    GenerateFragmentProgramText(state))))
                       .first;
    }
    FixedFunctionProgramGLES20* program = new FixedFunctionProgramGLES20(vertex->second, fragment->second);
    // Which state could not be emulated, once: the failed program stays cached.
    if (GetDeviceCaps().hasGLSLPrograms && program->GetGLProgram() == 0) ConsolePrintf("%s", state.ToString().c_str());
    // Stored even when linking failed, so that a state that cannot work is not compiled and
    // reported again on every request.
    Programs().insert(std::make_pair(state, program));
    return program;
}

// Invalidates every pointer GetFixedFunctionProgram has returned. The maps are cleared only after
// their objects are deleted, as they hold the sole record of the names; later requests then
// compile afresh.
void PurgeFixedFunctionCaches() {
    for (auto& entry : Programs()) {
        delete entry.second;
    }
    for (auto& entry : VertexShaders()) {
        glDeleteShader(entry.second);
    }
    for (auto& entry : FragmentShaders()) {
        glDeleteShader(entry.second);
    }
    Programs().clear();
    VertexShaders().clear();
    FragmentShaders().clear();
}
