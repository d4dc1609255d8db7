#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionTextGLES20.h"
#include "Runtime/GfxDevice/opengles20/GLSLUtilitiesGLES20.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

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
    GLuint shader = glCreateShader(type);
    CompileGLSLShader(shader, type == GL_FRAGMENT_SHADER ? "precision mediump float;\n" + text : text);
    return shader;
}

}  // namespace

FixedFunctionProgramGLES20::FixedFunctionProgramGLES20(GLuint vertexShader, GLuint fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader) {
    if (!GetDeviceCaps().hasGLSLPrograms) {
        return;
    }
    m_Program = glCreateProgram();
    BindGLESAttributeLocations(m_Program);
    glAttachShader(m_Program, vertexShader);
    glAttachShader(m_Program, fragmentShader);
    glLinkProgram(m_Program);
    GLint status = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &status);
    if (status == 0) {
        PrintGLSLInfoLog(m_Program, kGLSLProgramLog, nullptr);
        glDeleteProgram(m_Program);
        m_Program = 0;
        m_NotSupported = true;
        return;
    }
    UseGLSLProgram(m_Program);
    for (int unit = 0; unit < 8; ++unit) {
        char name[16];
        std::snprintf(name, sizeof(name), "u_sampler%d", unit);
        GLint location = glGetUniformLocation(m_Program, name);
        if (location != -1) {
            glUniform1i(location, unit);
        }
    }
    GLint count = 0;
    glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<char> buffer(1024, '\0');
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_Program, static_cast<GLuint>(index), static_cast<GLsizei>(buffer.size()), &length, &size,
                           &type, buffer.data());
        std::string uniformName(buffer.data(), static_cast<size_t>(length));
        GLint location = glGetUniformLocation(m_Program, uniformName.c_str());
        const GLESBuiltinUniform* row = FindBuiltinUniform(uniformName.c_str());
        const char* name = row != nullptr ? row->engineName.c_str() : uniformName.c_str();
        switch (type) {
            case GL_FLOAT:
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4:
                m_Params.AddVectorParam(location, type == GL_FLOAT ? 1 : static_cast<int>(type - GL_FLOAT_VEC2) + 2,
                                        name);
                break;
            case GL_FLOAT_MAT3:
                m_Params.AddMatrixParam(location, name, 3, 3);
                break;
            case GL_FLOAT_MAT4:
                m_Params.AddMatrixParam(location, name, 4, 4);
                break;
            default:
                break;
        }
    }
}

FixedFunctionProgramGLES20::~FixedFunctionProgramGLES20() {
    if (m_Program != 0) {
        glDeleteProgram(m_Program);
    }
}

void FixedFunctionProgramGLES20::ApplyGpuProgram(const Lumeloom::PropertySheet& sheet) {
    UseGLSLProgram(m_Program);
    SendGLSLValueParameters(m_Params.GetValues(), &sheet);
}

FixedFunctionProgramGLES20* GetFixedFunctionProgram(const FixedFunctionStateGLES20& state) {
    auto found = Programs().find(state);
    if (found != Programs().end()) {
        return found->second;
    }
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
    Programs().insert(std::make_pair(state, program));
    return program;
}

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
