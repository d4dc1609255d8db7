#include "Runtime/GfxDevice/opengles20/FixedFunctionTextGLES20.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>

namespace {

enum { kTexGenObject = 2, kTexGenCubeReflect = 4 };
enum { kChannelAll = 0, kChannelColor = 1, kChannelAlpha = 2 };

struct Combiner {
    int sourceA, operandA, sourceB, operandB, sourceC, operandC;
    int operation;  // 0..7, or 100 + a three-source function
    int scale;
};

Combiner Decode(uint32_t word) {
    Combiner c;
    c.sourceB = static_cast<int>(word & 3u);
    c.operandB = static_cast<int>((word >> 2) & 0x3Fu);
    uint32_t operation = (word >> 8) & 0xFFu;
    c.sourceA = static_cast<int>((word >> 16) & 3u);
    c.operandA = static_cast<int>((word >> 18) & 0x3Fu);
    c.scale = static_cast<int>(word >> 24);
    c.sourceC = 0;
    c.operandC = 1;
    c.operation = static_cast<int>(operation);
    if ((operation & 0x80u) != 0) {
        c.sourceC = static_cast<int>(operation & 3u);
        c.operandC = static_cast<int>((operation >> 2) & 7u) | 1;
        int function = static_cast<int>((operation >> 5) & 3u);
        if (function == 2) {
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            function = 0;
        }
        c.operation = function == 0 ? 5 : 100 + function;
    }
    return c;
}

std::string Argument(int unit, int source, int operand, int channel) {
    std::string text = "(";
    if (operand == 2 || operand == 3) {
        text += "vec4(1.0) - ";
    }
    switch (source) {
        case 0:
            text += "prev";
            break;
        case 1:
            text += "texture";
            break;
        case 2:
            text += "_glesTextureEnvColor" + std::to_string(unit);
            break;
        case 3:
            text += "v_color";
            break;
        default:
            ConsolePrintf("Error: Unsupported combiner source %d\n", source);
            text += "vec4(1.0)";
            break;
    }
    text += ")";
    bool alphaOperand = operand == 1 || operand == 3;
    static const char* const kColorSwizzle[] = {".rgba", ".rgb", ".a"};
    static const char* const kAlphaSwizzle[] = {".aaaa", ".aaa", ".a"};
    text += alphaOperand ? kAlphaSwizzle[channel] : kColorSwizzle[channel];
    return text;
}

void DeclareTextureInputs(std::ostringstream& out, const FixedFunctionStateGLES20& state, int unit) {
    if (state.texUnitCube[unit]) {
        out << "varying highp vec3 v_texCoord" << unit << ";\n";
    } else if (state.texUnitGen[unit] == kTexGenObject) {
        out << "varying highp vec4 v_texGenObjCoord" << unit << ";\n";
    } else {
        out << "varying highp vec2 v_texCoord" << unit << ";\n";
    }
}

int UnitsInUse(const FixedFunctionStateGLES20& state) {
    return std::max(0, std::min<int>(state.texUnitCount, FixedFunctionStateGLES20::kMaxUnits));
}

void AppendLightingFunctions(std::ostringstream& out, const std::string& diffuse, bool specular) {
    out << "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
           "    vec4 atten;\n};\n";
    out << "uniform vec4 glstate_lightmodel_ambient;\n";
    for (int j = 0; j < 4; ++j) {
        out << "uniform vec4 orvex_LightColor" << j << ";\n" << "uniform vec4 orvex_LightPosition" << j << ";\n"
            << "uniform vec4 glstate_light" << j << "_spotDirection;\n" << "uniform vec4 orvex_LightAtten" << j
            << ";\n";
    }
    out << "uniform mat3 _glesNormalMatrix;\n";
    out << "\nvec3 direction (vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n";
    out << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
        << "    vec3 color = NdotL * " << diffuse << ".rgb * light.diffuse.rgb;\n";
    if (specular) {
        out << "    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
               "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
               "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
               "light.diffuse.rgb;\n    }\n";
    }
    out << "    return color;\n}\n";
    out << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
           "    vec3 dirToLight = light.position.xyz;\n"
           "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
    out << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n    vec3 dirToLight = direction(eyePosition, light.position);\n"
           "    float distSqr = dot(dirToLight, dirToLight);\n"
           "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
           "    dirToLight *= inversesqrt(distSqr);\n"
           "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
           "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
           "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
           "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
           "}\n";
}

}  // namespace

std::string GenerateVertexProgramText(const FixedFunctionStateGLES20& state) {
    int units = UnitsInUse(state);
    bool eyePosition = (state.lightingEnabled && state.lights > 0 && !state.onlyDirectionalLights) ||
                       state.fogMode > 0;
    for (int unit = 0; unit < units; ++unit) {
        eyePosition = eyePosition || state.texUnitGen[unit] == kTexGenCubeReflect;
    }
    std::ostringstream out;
    out << "uniform highp mat4 glstate_matrix_mvp;\n";
    if (eyePosition) {
        out << "uniform highp mat4 glstate_matrix_modelview0;\n";
    }
    out << "attribute highp vec4 _glesVertex;\n" << "attribute mediump vec3 _glesNormal;\n";
    out << (state.useUniformInsteadOfVertexColor ? "uniform lowp vec4 _glesFFColor;\n"
                                                 : "attribute lowp vec4 _glesColor;\n");
    out << "varying lowp vec4 v_color;\n";
    if (state.fogMode > 0) {
        out << "uniform highp vec4 _glesFogParams;\n" << "varying lowp float _glesFogFactor;\n";
    }
    for (int j = 0; j < units; ++j) {
        out << "attribute highp vec4 _glesMultiTexCoord" << j << ";\n";
        DeclareTextureInputs(out, state, j);
        out << "uniform highp mat4 glstate_matrix_texture" << j << ";\n";
    }
    std::string emission = state.useVertexColorAsEmission ? "vertexColor" : "_glesFrontMaterial.emission";
    std::string ambient = state.useVertexColorAsAmbientAndDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    std::string diffuse = state.useVertexColorAsAmbientAndDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    if (state.lightingEnabled) {
        out << "struct LightModelParameters {\n    vec4 ambient;\n};\n"
               "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n"
               "    vec4 specular;\n    float shininess;\n};\n"
               "uniform LightModelParameters _glesLightModel;\n"
               "uniform MaterialParameters _glesFrontMaterial;\n";
        if (state.lights > 0) {
            AppendLightingFunctions(out, diffuse, state.specularEnabled);
        }
    }
    out << "\nvoid main()\n{\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    out << (state.useUniformInsteadOfVertexColor ? "    vec4 vertexColor = _glesFFColor;\n"
                                                 : "    vec4 vertexColor = _glesColor;\n");
    if (eyePosition) {
        out << "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n";
    }
    for (int j = 0; j < units; ++j) {
        if (state.texUnitCube[j]) {
            out << "    v_texCoord" << j << " = vec3(glstate_matrix_texture" << j << " * _glesMultiTexCoord" << j
                << ");\n";
            if (state.texUnitGen[j] == kTexGenCubeReflect) {
                out << "{\n    vec3 n = v_texCoord" << j << ".xyz;\n    v_texCoord" << j
                    << " = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n";
            }
        } else if (state.texUnitGen[j] == kTexGenObject) {
            out << "    v_texGenObjCoord" << j << " = (glstate_matrix_texture" << j << " * _glesMultiTexCoord" << j
                << ").xyzw;\n";
        } else {
            out << "    vec4 tmpTexCoord" << j << " = (glstate_matrix_texture" << j << " * _glesMultiTexCoord" << j
                << ").xyzw;\n    v_texCoord" << j << " = tmpTexCoord" << j << ".xy / tmpTexCoord" << j << ".w;\n";
        }
    }
    if (state.fogMode == 1) {
        out << "\tfloat fogFragCoord = length(eyePosition.xyz);\n"
               "\t_glesFogFactor = clamp(_glesFogParams.z * fogFragCoord + _glesFogParams.w, 0.0, 1.0);\n";
    } else if (state.fogMode == 2) {
        out << "\tfloat fogFragCoord = length(eyePosition.xyz);\n\tfloat _fogArg = _glesFogParams.y * fogFragCoord;\n"
               "\t_glesFogFactor = clamp(exp2(-_fogArg), 0.0, 1.0);\n";
    } else if (state.fogMode == 3) {
        out << "\tfloat fogFragCoord = length(eyePosition.xyz);\n\tfloat _fogArg = _glesFogParams.x * fogFragCoord;\n"
               "\t_glesFogFactor = clamp(exp2(-_fogArg*_fogArg), 0.0, 1.0);\n";
    }
    if (state.lightingEnabled) {
        out << "    vec3 color        = " << emission << ".rgb + " << ambient
            << (state.lights > 0 ? ".rgb * glstate_lightmodel_ambient.rgb;\n"
                                 : ".rgb * _glesLightModel.ambient.rgb;\n");
        if (state.lights > 0) {
            out << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int j = 0; j < std::min<int>(state.lights, 4); ++j) {
                out << "    LightSourceParameters light" << j << ";\n    light" << j << ".diffuse = orvex_LightColor"
                    << j << ";\n    light" << j << ".position = orvex_LightPosition" << j << ";\n    light" << j
                    << ".spotDirection = glstate_light" << j << "_spotDirection.xyz;\n    light" << j
                    << ".atten = orvex_LightAtten" << j << ";\n";
                if (state.onlyDirectionalLights) {
                    out << "    color += computeDirLight(light" << j << ", eyeNormal, vertexColor);\n";
                } else {
                    out << "    color += computeSpotLight(light" << j << ", eyePosition, eyeNormal, vertexColor);\n";
                }
            }
        }
        out << "    float alpha = " << diffuse << ".a;\n    v_color = vec4(color, alpha);\n";
    } else {
        out << "    v_color = vertexColor;\n";
    }
    out << "}\n";
    return out.str();
}

std::string GenerateFragmentProgramText(const FixedFunctionStateGLES20& state) {
    static const char* const kDiscardWhen[] = {"", "", ">=", "!=", ">", "<=", "==", "<"};
    int units = UnitsInUse(state);
    bool alphaTest = state.alphaTest != 0 && state.alphaTest != 8;
    std::ostringstream out;
    out << "varying lowp vec4 v_color;\n";
    if (alphaTest) {
        out << "uniform lowp float _glesAlphaTestReference;\n";
    }
    if (state.fogMode > 0) {
        out << "uniform lowp vec4 _glesFogColor;\n" << "varying lowp float _glesFogFactor;\n";
    }
    for (int i = 0; i < units; ++i) {
        DeclareTextureInputs(out, state, i);
        out << (state.texUnitCube[i] ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") << i
            << ";\n";
        out << "uniform mediump vec4 _glesTextureEnvColor" << i << ";\n";
    }
    out << "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    for (int j = 0; j < units; ++j) {
        if (!state.texUnitCube[j] && state.texUnitGen[j] == kTexGenObject) {
            out << "\thighp vec2 v_texCoord" << j << " = v_texGenObjCoord" << j << ".xy / v_texGenObjCoord" << j
                << ".w;\n";
        }
    }
    for (int k = 0; k < units; ++k) {
        out << "    {\n        /* Combiner " << k << " */\n";
        out << "        lowp vec4 texture = " << (state.texUnitCube[k] ? "textureCube" : "texture2D") << "(u_sampler"
            << k << ", v_texCoord" << k << ");\n";
        out << "        lowp vec4 prev = " << (k == 0 ? "v_color" : "color") << ";\n";
        if (state.texUnitColorCombiner[k] != state.texUnitAlphaCombiner[k]) {
            GenerateCombinerLine(out, k, state.texUnitColorCombiner[k], kChannelColor);
            GenerateCombinerLine(out, k, state.texUnitAlphaCombiner[k], kChannelAlpha);
        } else {
            GenerateCombinerLine(out, k, state.texUnitAlphaCombiner[k], kChannelAll);
        }
        out << "    }\n";
    }
    out << (state.fogMode > 0
                ? "    gl_FragColor = vec4 (mix(_glesFogColor.rgb, color.rgb, _glesFogFactor), color.a);\n"
                : "    gl_FragColor = color;\n");
    if (alphaTest) {
        const char* discardWhen = state.alphaTest > 0 && state.alphaTest < 8 ? kDiscardWhen[state.alphaTest] : "";
        out << "    if (color.a " << discardWhen << "_glesAlphaTestReference)\n        discard;\n";
    }
    out << "}\n";
    return out.str();
}

void GenerateCombinerLine(std::ostringstream& out, int unit, uint32_t word, int channel) {
    Combiner c = Decode(word);
    bool dot3 = c.operation == 6 || c.operation == 7;
    if (dot3 && channel == kChannelAlpha) {
        return;
    }
    if (dot3) {
        channel = kChannelAll;
    }
    static const char* const kDestination[] = {"", ".rgb", ".a"};
    static const char* const kType[] = {"vec4", "vec3", "float"};
    std::string type = kType[channel];
    std::string a = Argument(unit, c.sourceA, c.operandA, channel);
    std::string b = Argument(unit, c.sourceB, c.operandB, channel);
    out << "        color" << kDestination[channel] << " = ";
    switch (c.operation) {
        case 0:
            out << a;
            break;
        case 1:
            out << a << " * " << b;
            break;
        case 2:
            out << "(" << a << " + " << b << ")";
            break;
        case 3:
            out << "(" << a << " + " << b << " - " << type << "(0.5))";
            break;
        case 4:
            out << "(" << a << " - " << b << ")";
            break;
        case 5:
            out << "mix(" << b << ", " << a << ", " << Argument(unit, c.sourceC, c.operandC, kChannelAlpha) << ")";
            break;
        case 6:
            out << "vec4(vec3(4.0 * dot(" << Argument(unit, c.sourceA, c.operandA, kChannelColor) << " - vec3(0.5), "
                << Argument(unit, c.sourceB, c.operandB, kChannelColor) << " - vec3(0.5))), "
                << Argument(unit, c.sourceA, c.operandA, kChannelAlpha) << ")";
            break;
        case 7:
            out << "vec4(4.0 * dot(" << Argument(unit, c.sourceA, c.operandA, kChannelColor) << " - vec3(0.5), "
                << Argument(unit, c.sourceB, c.operandB, kChannelColor) << " - vec3(0.5)))";
            break;
        case 101:
            out << "(" << a << " * " << Argument(unit, c.sourceC, c.operandC, channel) << " + " << b << ")";
            break;
        case 103:
            out << "(" << a << " * " << Argument(unit, c.sourceC, c.operandC, channel) << " - " << b << ")";
            break;
        default: {
            char message[64];
            std::snprintf(message, sizeof(message), "Error: Unsupported combiner operation %d\n", c.operation);
            ErrorString(message);
            out << type << "(1.0)";
            break;
        }
    }
    if (c.scale != 1) {
        out << " * float(" << c.scale << ".0)";
    }
    out << ";\n";
}
