#pragma once

#include <GLES2/gl2.h>

#include <functional>
#include <string>

class GpuProgramParamSet;

namespace Lumeloom {
class PropertySheet;
class VertexChannelBinding;
}

// One built-in uniform a GLES program may declare, under its GLSL name and the engine's.
struct GLESBuiltinUniform {
    enum Kind { kFloat = 0, kVec4 = 1, kMat4 = 2, kMat3 = 3 };
    int index;
    std::string glslName;
    std::string engineName;
    int kind;
    int location;
};

enum { kGLESBuiltinUniformCount = 48 };

// The first row whose GLSL or engine name is `name`; null for any other name.
const GLESBuiltinUniform* FindBuiltinUniform(const char* name);

// The text between "#ifdef <name>" and its matching "#endif"; `rest`, when given, becomes
// the text around the section. Empty (rest untouched) when absent or unbalanced.
std::string ExtractShaderSection(const char* name, const std::string& text, std::string* rest);

// Adds fog of the mode to both texts: the programs' mains are renamed and called from new
// ones that add the fog after them, so that every path that writes the colour is fogged.
// False (texts half changed, `reason` saying why) when the texts do not fit.
bool GLSLPatchFogSeparate(std::string& vertexText, std::string& fragmentText, int fogMode,
                          std::string* reason = nullptr);

enum GLSLInfoLogKind { kGLSLVertexLog = 0, kGLSLFragmentLog = 1, kGLSLProgramLog = 2 };
// Prints the object's info log after the source; false when the log is empty.
bool PrintGLSLInfoLog(GLuint object, int kind, const char* source);

bool CompileGLSLShader(GLuint shader, const std::string& source);
// Binds the engine's attribute names that the text uses (and the tangent) into `program`
// and the channel binding, then compiles.
bool CompileGLSLVertexShader(const std::string& text, Lumeloom::VertexChannelBinding& binding, GLuint program,
                             GLuint* shader);
bool CompileGLSLFragmentShader(const std::string& text, GLuint* shader);

// Every engine attribute name at its fixed location, those the shaders lack included.
void BindGLESAttributeLocations(GLuint program);

// Through the device's cached current program when the GLES device is active.
void UseGLSLProgram(GLuint program);

// Each active uniform of a linked program with its reported size and type.
typedef std::function<void(const std::string& name, GLint size, GLenum type)> ActiveUniformVisitor;
void ForEachActiveUniform(GLuint program, const ActiveUniformVisitor& visit);
// A float, vector or matrix uniform as a value parameter; other types are left out.
void AddGLSLValueParameter(GpuProgramParamSet& params, GLenum type, GLint location, const std::string& name);

// Records every uniform of a linked program under the engine's names.
void DiscoverGLSLUniforms(GLuint program, GpuProgramParamSet& params);

// Sends each vector and matrix parameter, in the set's order, its value from the sheet.
void SendGLSLValueParameters(const GpuProgramParamSet& values, const Lumeloom::PropertySheet* sheet);
