/*
 * Prepares GLSL text, compiles it, and connects the resulting programs to the engine's channels
 * and parameters. The text helpers cut out conditional sections and wrap a program's main with
 * fog, and so run before compilation. Compiling a vertex shader also requests attribute locations
 * and fills a channel binding, which has to happen before the program is linked. After linking,
 * DiscoverGLSLUniforms walks the active uniforms, translates built-in names through one shared
 * table and fills a parameter set, from which SendGLSLValueParameters uploads property sheet
 * values.
 */
#include "Runtime/GfxDevice/opengles20/GLSLUtilitiesGLES20.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/VertexChannelBinding.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParamSet.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Ties a GLSL attribute name to its GL location, to the channel name looked up as its source, and
// to the binding target it feeds.
struct GLESAttribute {
    const char* name;
    GLuint location;
    const char* semantic;
    int target;
};

// From the texture coordinates on, the location is the target minus 2: _glesMultiTexCoord2 has
// target 7 and location 5. The tangent code in CompileGLSLVertexShader depends on this. The unused
// row's location is the largest GLuint, so it can never be below the device's attribute limit.
const GLESAttribute kGLESAttributeTable[] = {
    {"_glesVertex", 0, "Vertex", 1},
    {"_glesColor", 1, "Color", 2},
    {"_glesNormal", 2, "Normal", 3},
    {"_gles_unused__", 0xFFFFFFFFu, "", 4},
    {"_glesMultiTexCoord0", 3, "TexCoord", 5},
    {"_glesMultiTexCoord1", 4, "TexCoord1", 6},
    {"_glesMultiTexCoord2", 5, "TexCoord2", 7},
    {"_glesMultiTexCoord3", 6, "TexCoord3", 8},
    {"_glesMultiTexCoord4", 7, "TexCoord4", 9},
    {"_glesMultiTexCoord5", 8, "TexCoord5", 10},
    {"_glesMultiTexCoord6", 9, "TexCoord6", 11},
    {"_glesMultiTexCoord7", 10, "TexCoord7", 12},
};

const char kFogParamsName[] = "_orvex_FogParams";
const char kFogColorName[] = "_orvex_FogColor";
const int kMaxUniformArraySize = 99;

// Rows are numbered as they are added, so inserting a line shifts the index of each row after it.
// Six matrices, eight texture matrices, the alpha reference, sixteen light rows, the light model
// ambient, five material rows, two fog rows, _glesFFColor and eight environment colours make 48,
// the value of kGLESBuiltinUniformCount.
std::vector<GLESBuiltinUniform> BuildBuiltinUniformTable() {
    std::vector<GLESBuiltinUniform> rows;
    auto add = [&rows](const std::string& glsl, const std::string& engine, int kind) {
        rows.push_back({static_cast<int>(rows.size()), glsl, engine, kind, -1});
    };
    add("gl_ProjectionMatrix", "glstate_matrix_projection", GLESBuiltinUniform::kMat4);
    add("_glesNormalMatrix", "_glesNormalMatrix", GLESBuiltinUniform::kMat3);
    add("gl_ModelViewProjectionMatrix", "glstate_matrix_mvp", GLESBuiltinUniform::kMat4);
    add("gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0", GLESBuiltinUniform::kMat4);
    add("gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0", GLESBuiltinUniform::kMat4);
    add("gl_ModelViewMatrix", "glstate_matrix_modelview0", GLESBuiltinUniform::kMat4);
    for (int i = 0; i < 8; ++i) {
        add("gl_TextureMatrix" + std::to_string(i), "glstate_matrix_texture" + std::to_string(i),
            GLESBuiltinUniform::kMat4);
    }
    add("_glesAlphaTestReference", "_glesAlphaTestReference", GLESBuiltinUniform::kFloat);
    const char* const lightFields[] = {"diffuse", "position", "spotDirection", "atten"};
    // Rows are grouped by field, then by light. The diffuse rows are 15 to 18, and spotDirection
    // of light 1 is row 15 + 2 * 4 + 1 = 24.
    for (int field = 0; field < 4; ++field) {
        for (int light = 0; light < 4; ++light) {
            std::string number = std::to_string(light);
            const std::string engine[] = {"orvex_LightColor" + number, "orvex_LightPosition" + number,
                                          "glstate_light" + number + "_spotDirection", "orvex_LightAtten" + number};
            add("_glesLightSource[" + number + "]." + lightFields[field], engine[field], GLESBuiltinUniform::kVec4);
        }
    }
    add("_glesLightModel.ambient", "glstate_lightmodel_ambient", GLESBuiltinUniform::kVec4);
    for (const char* field : {"emission", "ambient", "diffuse", "specular"}) {
        std::string name = std::string("_glesFrontMaterial.") + field;
        add(name, name, GLESBuiltinUniform::kVec4);
    }
    add("_glesFrontMaterial.shininess", "_glesFrontMaterial.shininess", GLESBuiltinUniform::kFloat);
    add("_glesFogColor", "_glesFogColor", GLESBuiltinUniform::kVec4);
    add("_glesFogParams", "_glesFogParams", GLESBuiltinUniform::kVec4);
    add("_glesFFColor", "_glesFFColor", GLESBuiltinUniform::kVec4);
    for (int i = 0; i < 8; ++i) {
        std::string name = "_glesTextureEnvColor" + std::to_string(i);
        add(name, name, GLESBuiltinUniform::kVec4);
    }
    return rows;
}

// Built on the first call and never changed afterwards, so the row pointers that
// FindBuiltinUniform returns stay valid while the program runs.
const std::vector<GLESBuiltinUniform>& BuiltinUniformTable() {
    static const std::vector<GLESBuiltinUniform> table = BuildBuiltinUniformTable();
    return table;
}

// Just past the statement that starts at `from` and the line break after it; npos at the end.
bool IsIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Every "main" that a "(" follows (its definition, and a declaration if any, in every
// conditional section) becomes "_patchMain"; false when there is none.
bool RenameMain(std::string& text) {
    bool found = false;
    for (size_t at = text.find("main"); at != std::string::npos; at = text.find("main", at + 1)) {
        // Passes over longer identifiers such as domain or main_light, where another identifier
        // character touches the match.
        if ((at > 0 && IsIdentifierCharacter(text[at - 1])) ||
            (at + 4 < text.size() && IsIdentifierCharacter(text[at + 4]))) {
            continue;
        }
        size_t next = at + 4;
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])) != 0) ++next;
        // Whitespace may stand between the name and its parenthesis. A main without a parenthesis,
        // such as a word in a comment, is left alone.
        if (next >= text.size() || text[next] != '(') continue;
        // The capital M keeps the new name from being found again when the search resumes one
        // character further on.
        text.replace(at, 4, "_patchMain");
        found = true;
    }
    return found;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not expanded again. The searched text must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool EndsWith(const std::string& text, const char* suffix) {
    size_t length = std::strlen(suffix);
    // The length test has to come first: the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

// Bound locations take effect at the next link, so this has to run before it. Attributes at or
// above the device's limit are skipped, because GL rejects such an index.
void BindGLESAttributeLocations(GLuint program) {
    GLuint maxAttributes = static_cast<GLuint>(GetDeviceCaps().maxVertexAttribs);
    for (const GLESAttribute& attribute : kGLESAttributeTable) {
        if (attribute.location < maxAttributes) {
            glBindAttribLocation(program, attribute.location, attribute.name);
        }
    }
}

void UseGLSLProgram(GLuint program) {
    // Going through the device keeps its cached program in step with GL. The direct call is for
    // when no GLES 2.0 device is current.
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device != nullptr && device->GetRenderer() == kGfxRendererOpenGLES20) {
        static_cast<GfxDeviceGLES20*>(device)->UseGLProgram(program);
        return;
    }
    glUseProgram(program);
}

const GLESBuiltinUniform* FindBuiltinUniform(const char* name) {
    // Names are compared whole, with case and any suffix, so gl_TextureMatrix0 is found while
    // gl_TextureMatrix[0] is not.
    for (const GLESBuiltinUniform& row : BuiltinUniformTable()) {
        if (row.glslName == name || row.engineName == name) {
            return &row;
        }
    }
    return nullptr;
}

std::string ExtractShaderSection(const char* name, const std::string& text, std::string* rest) {
    std::string key = std::string("#ifdef ") + name;
    size_t start = text.find(key);
    if (start == std::string::npos) {
        return std::string();
    }
    size_t sectionStart = start + key.size();
    size_t cursor = sectionStart;
    size_t matchingEndif = std::string::npos;
    // Depth counts the conditionals still open. The search for #if also finds #ifdef and #ifndef,
    // so a section holding one nested #if goes 1, 2, 1, 0 and ends at its own #endif, not at the
    // nested one.
    for (int depth = 1; depth > 0;) {
        size_t endif = text.find("#endif", cursor);
        size_t nestedIf = text.find("#if", cursor);
        if (endif == std::string::npos) {
            return std::string();
        }
        // When no further #if exists, nestedIf is npos, the largest size_t, and the #endif branch
        // is taken.
        if (nestedIf < endif) {
            ++depth;
            cursor = nestedIf + 1;
        } else {
            --depth;
            cursor = endif + 1;
            matchingEndif = endif;
        }
    }
    std::string section = text.substr(sectionStart, matchingEndif - sectionStart);
    if (rest != nullptr) {
        // Steps over the six characters of #endif and the one that follows it, so the line break
        // does not stay behind in the remaining text.
        size_t after = matchingEndif + 7;
        *rest = text.substr(0, start) + (after < text.size() ? text.substr(after) : std::string());
    }
    return section;
}

bool GLSLPatchFogSeparate(std::string& vertexText, std::string& fragmentText, int fogMode, std::string* reason) {
    auto refuse = [reason](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    // The declarations go in ahead of the checks, so even the first refusal returns altered texts.
    // A caller that may still want the programs without fog has to keep copies.
    vertexText.insert(0, "uniform highp vec4 _orvex_FogParams;\nvarying lowp float _orvex_FogVar;\n");
    // The stand-in for the output is a global that the program's own main writes on whatever
    // path it takes; the fog is mixed in after it returns.
    fragmentText.insert(0, "uniform lowp vec4 _orvex_FogColor;\nvarying lowp float _orvex_FogVar;\n"
                           "lowp vec4 _patchFragColor;\n");

    if (vertexText.find("gl_Position") == std::string::npos) {
        return refuse("the vertex program writes no gl_Position");
    }
    // The indexed name is tried first. Whichever name is chosen is redirected throughout the
    // fragment text and written once by the new main.
    std::string output = "gl_FragData[0]";
    if (fragmentText.find(output) == std::string::npos) {
        output = "gl_FragColor";
    }
    if (fragmentText.find(output) == std::string::npos) {
        return refuse("the fragment program writes neither gl_FragData[0] nor gl_FragColor");
    }
    // An early return or a second write would pass by code inserted after one statement: the
    // programs' own mains run whole and the fog follows them.
    if (!RenameMain(vertexText)) {
        return refuse("no main function found in the vertex program");
    }
    if (!RenameMain(fragmentText)) {
        return refuse("no main function found in the fragment program");
    }
    const char* fogCode = "";
    // The exponential modes use exp2(-x), which halves with each unit. With _orvex_FogParams.x =
    // 0.5 and a z of 2, the product is 1, its square is 1 and the factor is 0.5.
    if (fogMode == kFogExp2) {
        fogCode =
            "  float _patchFog = _orvex_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"
            "  _orvex_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    } else if (fogMode == kFogExp) {
        fogCode =
            "  float _patchFog = _orvex_FogParams.y * gl_Position.z;\n"
            "  _orvex_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    } else if (fogMode == kFogLinear) {
        // The factor is the share of the program's own colour that is kept. With parameters z =
        // -0.1 and w = 1, a position z of 4 gives 0.6, so the fragment mix takes 60% colour and
        // 40% fog.
        fogCode = "  _orvex_FogVar = clamp (_orvex_FogParams.z * gl_Position.z + _orvex_FogParams.w, 0.0, 1.0);\n";
    }
    // Appended after RenameMain has run, or this main would be renamed too and the program would
    // have no entry point. The fog code reads gl_Position, so it has to follow the call to
    // _patchMain.
    vertexText += std::string("\nvoid main() {\n  _patchMain();\n") + fogCode + "}\n";

    ReplaceAll(fragmentText, output, "_patchFragColor");
    // The mix covers rgb alone, so alpha leaves as the program wrote it.
    fragmentText += "\nvoid main() {\n  _patchMain();\n"
                    "  _patchFragColor.rgb = mix (_orvex_FogColor.rgb, _patchFragColor.rgb, _orvex_FogVar); " +
                    output + " = _patchFragColor;\n}\n";
    return true;
}

bool PrintGLSLInfoLog(GLuint object, int kind, const char* source) {
    // GL cuts a longer log to fit these 4096 bytes, terminator included.
    std::vector<char> log(4096, '\0');
    GLsizei length = 0;
    // Both shader kinds lead to the same query, so CompileGLSLShader can pass the fragment kind
    // for either stage.
    if (kind == kGLSLVertexLog || kind == kGLSLFragmentLog) {
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), &length, log.data());
    } else if (kind == kGLSLProgramLog) {
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), &length, log.data());
    } else {
        ErrorString("Unknown error type");
        return false;
    }
    if (length <= 0 || log[0] == '\0') {
        return false;
    }
    if (source != nullptr) {
        ConsolePrintf("-------- GLSL source: \n");
        const char* line = source;
        while (*line != '\0') {
            // The source is printed with one call per line. A run of line breaks is skipped as a
            // whole, so blank lines vanish and counting printed lines may not lead to the line
            // that the log names.
            size_t lineLength = std::strcspn(line, "\r\n");
            if (lineLength > 0) {
                ConsolePrintf("%s\n", std::string(line, lineLength).c_str());
            }
            line += lineLength;
            line += std::strspn(line, "\r\n");
        }
    }
    ConsolePrintf("-------- GLSL error: %s\n\n", log.data());
    return true;
}

bool CompileGLSLShader(GLuint shader, const std::string& source) {
    const char* text = source.c_str();
    // The null length array tells GL that the string is null-terminated.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // The log is read on failure alone, so warnings from a successful compile are not printed.
    if (status == 0) {
        PrintGLSLInfoLog(shader, kGLSLFragmentLog, text);
        return false;
    }
    return true;
}

// Attributes are found by searching the raw text, so a name inside a comment or an inactive
// section counts as used. The shader object is created before anything can fail, so it is the
// caller's to delete even after a false return.
bool CompileGLSLVertexShader(const std::string& text, Lumeloom::VertexChannelBinding& binding, GLuint program,
                             GLuint* shader) {
    *shader = glCreateShader(GL_VERTEX_SHADER);
    GLuint maxAttributes = static_cast<GLuint>(GetDeviceCaps().maxVertexAttribs);
    for (const GLESAttribute& attribute : kGLESAttributeTable) {
        if (text.find(attribute.name) == std::string::npos) {
            continue;
        }
        if (attribute.location >= maxAttributes) {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        glBindAttribLocation(program, attribute.location, attribute.name);
        // The semantic selects the source channel and the target selects the shader input:
        // _glesNormal pairs the Normal channel with target 3. An unrecognised channel name leaves
        // the location bound without a pairing.
        int source = Lumeloom::GetShaderChannelFromName(attribute.semantic);
        if (source != Lumeloom::kShaderChannelNone) {
            binding.Bind(source, attribute.target);
        }
    }
    // The word has to occur at least twice, as it does with a declaration and a use, before a
    // tangent is bound. The tangent takes the first free target from 7 to 11: if TexCoord2 already
    // holds 7, it gets target 8 and location 6. With all five taken it is not bound.
    size_t tangent = text.find("TANGENT");
    if (tangent != std::string::npos && text.find("TANGENT", tangent + 1) != std::string::npos) {
        for (int target = 7; target <= 11; ++target) {
            if (!binding.IsTargetBound(target)) {
                binding.Bind(Lumeloom::kShaderChannelTangent, target);
                glBindAttribLocation(program, static_cast<GLuint>(target - 2), "_glesTANGENT");
                break;
            }
        }
    }
    if (!CompileGLSLShader(*shader, text)) {
        ConsolePrintf("GLES20: failed to compile vertex shader:\n%s\n", text.c_str());
        return false;
    }
    return true;
}

bool CompileGLSLFragmentShader(const std::string& text, GLuint* shader) {
    *shader = glCreateShader(GL_FRAGMENT_SHADER);
    // GLSL ES gives fragment floats no default precision, so one is declared first; a later
    // precision statement in the text overrides it. The added line makes line numbers in the log
    // one higher than in the text passed in.
    std::string source = "precision mediump float;\n" + text;
    if (!CompileGLSLShader(*shader, source)) {
        ConsolePrintf("GLES20: failed to compile fragment shader:\n%s\n", source.c_str());
        return false;
    }
    return true;
}

void ForEachActiveUniform(GLuint program, const ActiveUniformVisitor& visit) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<char> buffer(1024, '\0');
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(index), static_cast<GLsizei>(buffer.size()), &length, &size,
                           &type, buffer.data());
        // The reported length leaves out the terminator, so the string holds just the name. The
        // buffer is reused for the next uniform, hence the copy.
        visit(std::string(buffer.data(), static_cast<size_t>(length)), size, type);
    }
}

void AddGLSLValueParameter(GpuProgramParamSet& params, GLenum type, GLint location, const std::string& name) {
    switch (type) {
        case GL_FLOAT:
            params.AddVectorParam(location, 1, name.c_str());
            break;
        case GL_FLOAT_VEC2:
            params.AddVectorParam(location, 2, name.c_str());
            break;
        case GL_FLOAT_VEC3:
            params.AddVectorParam(location, 3, name.c_str());
            break;
        case GL_FLOAT_VEC4:
            params.AddVectorParam(location, 4, name.c_str());
            break;
        case GL_FLOAT_MAT3:
            params.AddMatrixParam(location, name.c_str(), 3, 3);
            break;
        case GL_FLOAT_MAT4:
            params.AddMatrixParam(location, name.c_str(), 4, 4);
            break;
        // Integer, boolean and 2x2 matrix uniforms end up here and get no parameter, so
        // SendGLSLValueParameters never sets them.
        default:
            break;
    }
}

void DiscoverGLSLUniforms(GLuint program, GpuProgramParamSet& params) {
    // The glUniform1i call below writes to the current program, so this one has to be made current
    // first.
    UseGLSLProgram(program);
    ForEachActiveUniform(program, [program, &params](const std::string& uniformName, GLint size, GLenum type) {
        // These are the uniforms that GLSLPatchFogSeparate declares. They stay out of the set, so
        // SendGLSLValueParameters does not send them.
        if (uniformName == kFogParamsName || uniformName == kFogColorName) {
            return;
        }
        const GLESBuiltinUniform* row = FindBuiltinUniform(uniformName.c_str());
        std::string name = row != nullptr ? row->engineName : uniformName;
        // Uniforms with the reserved gl_ prefix have no location that can be written through
        // glUniform calls.
        if (uniformName.compare(0, 3, "gl_") == 0) {
            return;
        }
        GLint location = glGetUniformLocation(program, uniformName.c_str());
        // An array may be reported with or without the [0] suffix, so the size is tested as well.
        // A one-element array is recognised by its suffix alone.
        bool isArray = size >= 2 || (uniformName.size() >= 4 && EndsWith(uniformName, "[0]"));
        std::string base = name;
        if (isArray) {
            if (size > kMaxUniformArraySize) {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                size = kMaxUniformArraySize;
            }
            // A uniform _Colors[0] gets the base _Colors and the name _Colors0, the same form that
            // the element loop below produces.
            if (EndsWith(name, "[0]")) {
                base = name.substr(0, name.size() - 3);
                name = base + "0";
            }
        }
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE) {
            // The texture unit is the sampler's position in the parameter list, read before the
            // sampler is added: the first gets unit 0, the second unit 1. Reordering that list
            // later would break the match.
            glUniform1i(location, static_cast<GLint>(params.GetTextureParams().size()));
            params.AddTextureParam(location, name.c_str(), type == GL_SAMPLER_2D ? kTexDim2D : kTexDimCUBE);
            return;
        }
        if (!isArray || size <= 1) {
            AddGLSLValueParameter(params, type, location, name);
            return;
        }
        // GL is queried with the GLSL name while parameters carry the engine's, so the suffix is
        // removed from each separately.
        std::string glslBase =
            EndsWith(uniformName, "[0]") ? uniformName.substr(0, uniformName.size() - 3) : uniformName;
        // Each element becomes a parameter of its own, with its location looked up by name instead
        // of counted up from the first. A _Colors array of size 3 yields _Colors0, _Colors1 and
        // _Colors2.
        for (GLint element = 0; element < size; ++element) {
            std::string number = std::to_string(element);
            GLint elementLocation = glGetUniformLocation(program, (glslBase + "[" + number + "]").c_str());
            AddGLSLValueParameter(params, type, elementLocation, base + number);
        }
    });
}

// The glUniform calls write to whichever program is current, so the program that the set was
// discovered from has to be in use already.
void SendGLSLValueParameters(const GpuProgramParamSet& values, const Lumeloom::PropertySheet* sheet) {
    int source = 0;
    for (const GpuValueParam& param : values.GetValueParams()) {
        // A single row marks a scalar or a vector; anything else is treated as a matrix. Scalars
        // have their own lookup in the sheet.
        if (param.rows == 1) {
            if (param.columns == 1) {
                glUniform1fv(param.location, 1, Lumeloom::GetFloatPropertyValue(sheet, param.nameID, &source));
                continue;
            }
            const float* vector = Lumeloom::GetVectorPropertyValue(sheet, param.nameID, &source);
            if (param.columns == 2) {
                glUniform2fv(param.location, 1, vector);
            } else if (param.columns == 3) {
                glUniform3fv(param.location, 1, vector);
            } else {
                glUniform4fv(param.location, 1, vector);
            }
            continue;
        }
        const float* m = Lumeloom::GetMatrixPropertyValue(sheet, param.nameID, &source)->GetPtr();
        if (param.rows == 3 && param.columns == 3) {
            // The source is a 4x4 matrix with four floats per column, so indices 3, 7 and 11 are
            // the fourth row, which is dropped along with the last column.
            const float upperLeft[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
            glUniformMatrix3fv(param.location, 1, GL_FALSE, upperLeft);
        } else {
            // GLES 2.0 accepts only GL_FALSE for the transpose argument, so the matrix must
            // already be in column order.
            glUniformMatrix4fv(param.location, 1, GL_FALSE, m);
        }
    }
}
