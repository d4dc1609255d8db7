/*
 * Checks how GLSL shader text becomes GLES 2.0 programs and what those programs receive at draw
 * time. The plain tests run the text helpers alone: cutting out a stage's section, patching fog
 * into a vertex and fragment pair, and looking up builtin uniforms. The fixture tests build whole
 * programs through the device, then compare the parameters registered with the owning sub-program
 * against what GL itself reports. Fog variants are built on demand per fog mode, and a variant
 * that cannot be had falls back to mode 0, the plain program. Several tests depend on global
 * state, such as the current GL program and the last parsed shader name, so the order of their
 * steps matters.
 */
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/SubProgram.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/Tests/GLES20DeviceTestSupport.h"
#include "Runtime/GfxDevice/Tests/GLES2TestDriver.h"
#include "Runtime/GfxDevice/opengles20/GLSLUtilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using Lumeloom::ShaderPropertyName;

namespace {

// One program with a uniform of each kind the tests look up: matrices, a vec4 array, a vector, a
// float and a sampler. Each one feeds into the output, because a GLSL linker may drop a uniform
// that has no effect, and its location would then be -1. Both stages declare the same varyings, as
// linking requires.
const char kLitProgram[] =
    "uniform vec4 _Color;\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec3 _glesNormal;\n"
    "attribute vec4 _glesMultiTexCoord0;\n"
    "#define TANGENT _glesTANGENT\n"
    "attribute vec4 TANGENT;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "uniform mat3 _glesNormalMatrix;\n"
    "uniform vec4 tint[4];\n"
    "varying vec4 colour;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  colour = tint[0] + tint[1] + tint[2] + tint[3] + vec4(_glesNormalMatrix * _glesNormal, 0.0) + TANGENT;\n"
    "  uv = _glesMultiTexCoord0.xy;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "uniform float _Cutoff;\n"
    "varying vec4 colour;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(_MainTex, uv) * _Color * colour * _Cutoff;\n"
    "}\n"
    "#endif\n";

// Builds programs through the device and owns them in a list, so the pointers handed to a test are
// borrowed and end with their list entry. The sub-program that receives the parameters is shared
// by the programs of one test.
class GlslGpuProgramGLES20Test : public GLES20DeviceTest {
protected:
    // Shader objects the context holds, over every name handed out so far and the next ones
    // in case the driver hands freed names out again.
    static int LiveShaders() {
        // The name given to a throwaway shader shows how far the names have got. It is attached to
        // no program, so deleting it frees it at once and it is not counted below.
        const GLuint next = glCreateShader(GL_VERTEX_SHADER);
        glDeleteShader(next);
        int live = 0;
        // Starts at 1 because 0 never names a shader. If the throwaway got name 7, names 1 to 4102
        // are asked.
        for (GLuint name = 1; name < next + 4096; ++name) live += glIsShader(name) ? 1 : 0;
        return live;
    }
    // Made through the device as a shader's sub-program would make it.
    GlslGpuProgramGLES20* Make(const std::string& text, std::string* console = nullptr) {
        // The error list must stay empty even for text that does not compile: such failures show
        // up in the log, on the console and in IsSupported, and the tests for broken programs rely
        // on that.
        ShaderErrorList errors;
        TestSupport::CapturedOutput output;
        // The tag in front selects the GLSL ES kind, which is also what the downcast at the end
        // relies on.
        GpuProgram* program = device->CreateGpuProgram(&owner, "!!GLES" + text, errors);
        // The text is read while the capture is still alive, and holds just what was printed
        // during creation.
        if (console != nullptr) {
            *console = output.text();
        }
        EXPECT_TRUE(errors.Empty());
        programs.emplace_back(program);
        return static_cast<GlslGpuProgramGLES20*>(program);
    }
    // Parameters are looked up by number, so a test turns a name into its ID through the same
    // registry.
    static int32_t Id(const char* name) { return ShaderPropertyName::Create(name); }
    // A fog failure is said once per shader for the whole process, so each run of a test
    // names a shader of its own.
    static std::string FreshShaderName(const char* name) {
        // One counter serves all names, so a repeated run in the same process gets "X 2" after "X
        // 1" and its report is not swallowed as already said.
        static int runs = 0;
        return std::string(name) + " " + std::to_string(++runs);
    }
    // Builds the whole expected line, so a test compares it exactly. For shader S, "linear" and
    // "link" it reads: GLES20: no linear fog for the GLSL program of shader 'S': it failed to
    // link; drawn without fog.
    static std::string FogReport(const std::string& shader, const char* fog, const char* failure) {
        return std::string("GLES20: no ") + fog + " fog for the GLSL program of shader '" + shader + "': it failed to " +
               failure + "; drawn without fog";
    }

    // Declared before the programs so that it is destroyed after them: members go in reverse
    // order, and each program was created with a pointer to this sub-program.
    Lumeloom::SubProgram owner;
    std::vector<std::unique_ptr<GpuProgram>> programs;
};

}  // namespace

// The section returned begins right after the word VERTEX, so it keeps that line's newline, while
// the newline after the closing #endif is dropped from the rest: "common\n" and "tail" join as
// "common\ntail".
TEST(GLSLShaderSectionTest, SectionsAreSplitAtTheirMatchingEndif) {
    struct Case {
        const char* text;
        const char* section;
        const char* rest;
    };
    // In the second text the inner #if opens a level, so the first #endif closes only that and the
    // second one ends the section. In the fourth the single #endif is used up by the inner #if,
    // the section never closes, and nothing is extracted.
    const Case cases[] = {
        {"common\n#ifdef VERTEX\nv\n#endif\ntail", "\nv\n", "common\ntail"},
        {"a#ifdef VERTEX\n#if X\nx\n#endif\nv\n#endif\nb", "\n#if X\nx\n#endif\nv\n", "ab"},
        {"no sections here", "", "untouched"},
        {"#ifdef VERTEX\n#if X\nunbalanced\n#endif\n", "", "untouched"},
        {"#ifdef VERTEX\nv#endif", "\nv", ""},
    };
    for (const Case& c : cases) {
        // A marker value tells "left alone" from "set to nothing": the last case has a section and
        // an empty rest, while texts without a complete section must not write the rest at all.
        std::string rest = "untouched";
        EXPECT_EQ(c.section, ExtractShaderSection("VERTEX", c.text, &rest)) << c.text;
        EXPECT_EQ(c.rest, rest) << c.text;
    }
}

// The patch renames the program's main to _patchMain and adds a new main that calls it. Whatever
// path the old main returns by, control comes back to the wrapper, where the fog is computed or
// mixed.
TEST(GLSLFogPatchTest, FogIsComputedAndMixedAfterTheProgramsOwnMains) {
    struct Case {
        int mode;
        const char* vertexLine;
    };
    // Mode 1 is linear and clamps the factor in one line. Modes 2 and 3 first form an exponent
    // from different components of the parameters, and mode 3 squares it.
    const Case cases[] = {
        {1, "  _orvex_FogVar = clamp (_orvex_FogParams.z * gl_Position.z + _orvex_FogParams.w, 0.0, 1.0);\n"},
        {2, "  float _patchFog = _orvex_FogParams.y * gl_Position.z;\n"},
        {3, "  float _patchFog = _orvex_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"},
    };
    for (const Case& c : cases) {
        std::string vertex = "void main() {\n  gl_Position = p;\n  x = 1;\n}\n";
        // The name domain ends in "main" and must not be taken for the entry point. The real main
        // is written with a space and void, so the match cannot depend on the exact spelling
        // "main()".
        std::string fragment = "void domain();\nvoid main (void) {\n  gl_FragColor = c;\n}\n";
        ASSERT_TRUE(GLSLPatchFogSeparate(vertex, fragment, c.mode));
        // Position 0 means the declarations come before all of the program's text, since GLSL
        // needs them ahead of their use.
        EXPECT_EQ(0u, vertex.find("uniform highp vec4 _orvex_FogParams;\nvarying lowp float _orvex_FogVar;\n"));
        EXPECT_NE(std::string::npos, vertex.find("void _patchMain() {\n  gl_Position = p;\n  x = 1;\n}\n"));
        // The call comes first because the fog line reads gl_Position, which only the program's
        // own main has written.
        EXPECT_NE(std::string::npos, vertex.find(std::string("void main() {\n  _patchMain();\n") + c.vertexLine))
            << c.mode;
        // The colour goes to a global in place of gl_FragColor, and is written out once after
        // mixing. A factor of 1 keeps the program's colour and 0 gives the fog colour. Only rgb is
        // mixed, so alpha passes through.
        EXPECT_EQ("uniform lowp vec4 _orvex_FogColor;\nvarying lowp float _orvex_FogVar;\nlowp vec4 _patchFragColor;\n"
                  "void domain();\nvoid _patchMain (void) {\n  _patchFragColor = c;\n}\n"
                  "\nvoid main() {\n  _patchMain();\n"
                  "  _patchFragColor.rgb = mix (_orvex_FogColor.rgb, _patchFragColor.rgb, _orvex_FogVar); "
                  "gl_FragColor = _patchFragColor;\n}\n",
                  fragment);
    }
}

TEST(GLSLFogPatchTest, TextsThatDoNotFitAreRefusedWithTheReason) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* reason;
    };
    // Each pair has a single fault, so the reason can name only that one. The ENTRY cases are
    // valid GLSL after preprocessing, but the patch works on the text and finds no main spelled
    // out before a parameter list.
    const Case cases[] = {
        {"void main() { gl_Position = p; }", "void main() { }",
         "the fragment program writes neither gl_FragData[0] nor gl_FragColor"},
        {"void main() { }", "void main() { gl_FragColor = c; }", "the vertex program writes no gl_Position"},
        {"void main() { gl_Position = p; }", "#define ENTRY main\nvoid ENTRY() { gl_FragColor = c; }",
         "no main function found in the fragment program"},
        {"#define ENTRY main\nvoid ENTRY() { gl_Position = p; }", "void main() { gl_FragColor = c; }",
         "no main function found in the vertex program"},
    };
    for (const Case& c : cases) {
        std::string vertex = c.vertex;
        std::string fragment = c.fragment;
        std::string reason;
        EXPECT_FALSE(GLSLPatchFogSeparate(vertex, fragment, kFogLinear, &reason)) << c.reason;
        EXPECT_EQ(c.reason, reason);
    }
}

// A row can be reached by its GLSL name or its engine name: gl_ModelViewProjectionMatrix and
// glstate_matrix_mvp both give row 2. A material's own name such as _Color has no row and gives
// null, which marks it as an ordinary parameter.
TEST(GLSLBuiltinUniformTest, EitherNameFindsTheRow) {
    struct Case {
        const char* name;
        int index;
        const char* engineName;
    };
    const Case cases[] = {
        {"gl_ModelViewProjectionMatrix", 2, "glstate_matrix_mvp"},
        {"glstate_matrix_mvp", 2, "glstate_matrix_mvp"},
        {"gl_TextureMatrix3", 9, "glstate_matrix_texture3"},
        {"_glesLightSource[2].position", 21, "orvex_LightPosition2"},
        {"glstate_light3_spotDirection", 26, "glstate_light3_spotDirection"},
        {"_glesFrontMaterial.shininess", 36, "_glesFrontMaterial.shininess"},
        {"_glesTextureEnvColor7", 47, "_glesTextureEnvColor7"},
    };
    for (const Case& c : cases) {
        const GLESBuiltinUniform* row = FindBuiltinUniform(c.name);
        // Stops the test here on a null row, as the next checks read through it.
        ASSERT_NE(nullptr, row) << c.name;
        EXPECT_EQ(c.index, row->index) << c.name;
        EXPECT_EQ(c.engineName, row->engineName) << c.name;
    }
    EXPECT_EQ(nullptr, FindBuiltinUniform("_Color"));
}

TEST_F(GlslGpuProgramGLES20Test, ProgramLinksAndRegistersItsUniformsUnderEngineNames) {
    GlslGpuProgramGLES20* program = Make(kLitProgram);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(GpuProgram::kKindGLSL, program->GetKind());
    EXPECT_NE(0u, program->GetGLProgram(0));
    // One parameter set for the plain program and one for each of the three fog modes, since
    // uniform locations belong to a single linked program.
    EXPECT_EQ(4u, owner.GetParameterSetCount());

    GpuProgramParamSet& params = owner.GetParams(0);
    EXPECT_GE(params.GetBuiltinMatrixParam(kShaderInstanceMatMVP).location, 0);
    EXPECT_EQ(3, params.GetBuiltinMatrixParam(kShaderInstanceMatNormalMatrix).rows);
    // Array elements are registered without brackets: tint[2] becomes tint2, so a material can set
    // it like any other vector.
    for (const char* name : {"tint0", "tint1", "tint2", "tint3", "_Color", "_Cutoff"}) {
        EXPECT_NE(nullptr, params.FindVectorParam(Id(name))) << name;
    }
    // A float is kept as a vector parameter with one column.
    EXPECT_EQ(1, params.FindVectorParam(Id("_Cutoff"))->columns);
    ASSERT_EQ(1u, params.GetTextureParams().size());
    EXPECT_EQ(Id("_MainTex"), params.GetTextureParams()[0].nameID);
    EXPECT_EQ(kTexDim2D, params.GetTextureParams()[0].dimension);

    // Vertex, normal and the first coordinates at their standard targets; the tangent,
    // named twice, at the first free coordinate target 7 and attribute location 5.
    const Lumeloom::VertexChannelBinding& channels = owner.GetChannels();
    EXPECT_EQ(0, channels.GetSource(1));
    EXPECT_EQ(1, channels.GetSource(3));
    EXPECT_EQ(3, channels.GetSource(5));
    EXPECT_EQ(Lumeloom::kShaderChannelTangent, channels.GetSource(7));
    EXPECT_EQ(5, glGetAttribLocation(program->GetGLProgram(0), "_glesTANGENT"));
    EXPECT_EQ(2, glGetAttribLocation(program->GetGLProgram(0), "_glesNormal"));
    // The precision line is put in front of the text handed to the compiler, as the printed source
    // of a failed fragment shader shows, but not into the source the program keeps.
    EXPECT_EQ(std::string::npos, program->GetSource().find("precision"));
}

TEST_F(GlslGpuProgramGLES20Test, UniformArraysRegisterOneParameterPerElement) {
    ReportRecorder reports;
    // The index into big is computed at run time, so the compiler cannot narrow the array down to
    // the elements used. An array of one element is included to show that it still gets a numbered
    // name.
    GlslGpuProgramGLES20* program = Make(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform float big[150];\nuniform vec4 single[1];\n"
        "void main() { gl_Position = _glesVertex * big[int(_glesVertex.w)] + single[0]; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    ASSERT_TRUE(program->IsSupported());
    GpuProgramParamSet& params = owner.GetParams(0);
    // Too long an array is cut, not refused: the program stays supported, one message is logged,
    // and big0 to big98 are registered.
    EXPECT_EQ(std::vector<std::string>{"GLSL: array sizes larger than 99 not supported"}, reports.messages());
    EXPECT_NE(nullptr, params.FindVectorParam(Id("big0")));
    EXPECT_NE(nullptr, params.FindVectorParam(Id("big98")));
    EXPECT_EQ(nullptr, params.FindVectorParam(Id("big99")));
    // The name big7 must carry the location of big[7], so each element can be set on its own.
    EXPECT_EQ(glGetUniformLocation(program->GetGLProgram(0), "big[7]"), params.FindVectorParam(Id("big7"))->location);
    EXPECT_NE(nullptr, params.FindVectorParam(Id("single0")));
    // 99 elements of big and one of single make 100, which rules out an extra entry for the bare
    // array name.
    EXPECT_EQ(100u, params.GetValueParams().size());
}

// The word TANGENT stands here once, in a comment. A real use names it at least twice, in the
// #define and in the declaration, so a single mention must not claim coordinate target 7.
TEST_F(GlslGpuProgramGLES20Test, TangentNamedOnceIsNotBound) {
    GlslGpuProgramGLES20* program = Make(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\n// TANGENT\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    EXPECT_TRUE(program->IsSupported());
    EXPECT_FALSE(owner.GetChannels().IsTargetBound(7));
}

TEST_F(GlslGpuProgramGLES20Test, BrokenProgramsAreNotSupported) {
    struct Case {
        const char* text;
        const char* report;   // in the log
        const char* console;  // printed
    };
    // The first text is turned down for the marker attribute _gles_unused__ and reported in the
    // log. The other two fail in the GL compiler, and their source is printed to the console; the
    // fragment source starts with the added precision line.
    const Case cases[] = {
        {"#ifdef VERTEX\nattribute vec4 _gles_unused__;\nvoid main() { gl_Position = _gles_unused__; }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
         "Shader uses too many vertex attributes for this platform", ""},
        {"#ifdef VERTEX\nvoid main() { gl_Position = undefinedThing; }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
         nullptr, "GLES20: failed to compile vertex shader:\n"},
        {"#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = nope; }\n#endif\n",
         nullptr, "GLES20: failed to compile fragment shader:\nprecision mediump float;\n"},
    };
    for (const Case& c : cases) {
        ReportRecorder reports;
        std::string console;
        GlslGpuProgramGLES20* program = Make(c.text, &console);
        EXPECT_FALSE(program->IsSupported()) << c.text;
        // A null report leaves the log unchecked for that case.
        if (c.report != nullptr) {
            EXPECT_EQ(std::vector<std::string>{c.report}, reports.messages());
        }
        EXPECT_NE(std::string::npos, console.find(c.console)) << console;
    }
    // An empty program counts as supported, and applying it must cope with having no sheet as well
    // as nothing to send.
    GlslGpuProgramGLES20* empty = Make("");
    EXPECT_TRUE(empty->IsSupported());
    EXPECT_EQ(0, empty->ApplyGLSLProgram(nullptr));
}

TEST_F(GlslGpuProgramGLES20Test, FogVariantsBuildOnceAndGetTheirUniforms) {
    GlslGpuProgramGLES20* program = Make(kLitProgram);
    for (int mode = 1; mode <= 3; ++mode) {
        // The return value is the mode that will really be drawn: the mode asked for when its
        // variant exists, 0 when the plain program has to serve.
        EXPECT_EQ(mode, program->PrepareFogVariant(mode)) << mode;
        GLuint variant = program->GetGLProgram(mode);
        EXPECT_NE(0u, variant);
        EXPECT_GE(program->GetFogColorLocation(mode), 0);
        EXPECT_GE(program->GetFogParamsLocation(mode), 0);
        // Asking again gives the same GL program name, so the variant is not built a second time.
        EXPECT_EQ(variant, program->GetGLProgram(program->PrepareFogVariant(mode)));
        EXPECT_NE(nullptr, owner.GetParams(mode).FindVectorParam(Id("_Color"))) << mode;
    }
    EXPECT_EQ(0, program->PrepareFogVariant(0));

    // Valid GLSL that writes no colour gives the patch nothing to mix. The plain program still
    // works, the variant's GL name stays 0 and the mode falls back to 0.
    GlslGpuProgramGLES20* silent = Make(
        "#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { }\n#endif\n");
    ASSERT_TRUE(silent->IsSupported());
    EXPECT_EQ(0, silent->PrepareFogVariant(kFogLinear));
    EXPECT_EQ(0u, silent->GetGLProgram(kFogLinear));
}

// Both stages take their early returns on one half of the screen each: every path is fogged,
// half way at depth 0.5 between start 0 and end 1.
TEST_F(GlslGpuProgramGLES20Test, EveryPathThatWritesTheColourIsFogged) {
    // Both vertex paths end at depth 0.5: the upper half sets it directly, the lower half gets
    // 0.25 + 0.25 * 1 from w = 1. The fragment stage splits left and right at x = 32, so the four
    // quarters cover each pairing of paths.
    GlslGpuProgramGLES20* program = Make(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() {\n"
        "  if (_glesVertex.y > 0.0) { gl_Position = vec4(_glesVertex.xy, 0.5, 1.0); return; }\n"
        "  gl_Position = vec4(_glesVertex.xy, 0.25 + 0.25 * _glesVertex.w, 1.0);\n}\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() {\n"
        "  if (gl_FragCoord.x < 32.0) { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); return; }\n"
        "  gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0);\n}\n#endif\n");
    ASSERT_TRUE(program->IsSupported());
    FogParams fog;
    fog.mode = kFogLinear;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color = ColorRGBAFloat(0.0f, 1.0f, 0.0f, 1.0f);
    device->EnableFog(fog);
    Lumeloom::PropertySheet sheet;
    ReportRecorder reports;
    ASSERT_EQ(kFogLinear, program->ApplyGLSLProgram(&sheet));
    // The fog values are already in the current GL program, so the draw below stays fogged.
    device->DisableFog();
    glViewport(0, 0, 64, 64);
    // Depth test, culling and blending could each drop the quad or change its colour, which would
    // hide what the shader wrote.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const float quad[] = {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f,
                          -1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    // With no buffer bound, the pointer given below is read as an address in client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The position must sit at attribute location 0 for this draw to reach it.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    struct Case {
        int x, y;
        int red, green, blue;
    };
    // The factor is (1 - 0.5) / (1 - 0) = 0.5, so red mixed with the green fog gives about (128,
    // 128, 0) and blue gives (0, 128, 128). The checks allow 3 steps for lowp arithmetic and
    // rounding.
    const Case cases[] = {{8, 56, 128, 128, 0}, {8, 8, 128, 128, 0}, {56, 56, 0, 128, 128}, {56, 8, 0, 128, 128}};
    for (const Case& c : cases) {
        uint8_t pixel[4] = {};
        glReadPixels(c.x, c.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_NEAR(c.red, pixel[0], 3) << c.x << "," << c.y;
        EXPECT_NEAR(c.green, pixel[1], 3) << c.x << "," << c.y;
        EXPECT_NEAR(c.blue, pixel[2], 3) << c.x << "," << c.y;
    }
    EXPECT_TRUE(reports.messages().empty());
}

// A program the patch cannot take is drawn unfogged, and said so once.
TEST_F(GlslGpuProgramGLES20Test, AProgramTheFogPatchRefusesIsReportedOnce) {
    GlslGpuProgramGLES20* program = Make(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\n#define ENTRY main\nvoid ENTRY() { gl_FragColor = vec4(1.0); }\n#endif\n");
    ASSERT_TRUE(program->IsSupported());
    // Recording starts after the plain program is built, so the list holds only what the two fog
    // requests say. The second request must neither try again nor repeat the message.
    ReportRecorder reports;
    EXPECT_EQ(0, program->PrepareFogVariant(kFogExp));
    EXPECT_EQ(0, program->PrepareFogVariant(kFogExp));
    EXPECT_EQ(0u, program->GetGLProgram(kFogExp));
    EXPECT_EQ(std::vector<std::string>{"GLES20: no exponential fog for a GLSL program: no main function found in the "
                                       "fragment program; drawn without fog"},
              reports.messages());
}

// A program that builds whose fog variant does not: its own declarations meet the patch's.
// The variant is given up, said once with the shader's name, and the draw goes on unfogged.
TEST_F(GlslGpuProgramGLES20Test, AFogVariantThatDoesNotBuildIsReportedOnceAndDrawnUnfogged) {
    // A failed link gives the variant's shaders up at once; a failed compile leaves the
    // shader made so far with the program until the program goes.
    const struct {
        const char* text;
        int fogMode;
        const char* fog;
        const char* failure;
        int shadersKept;
    } cases[] = {
        // The fragment program's own uniform of the patch's name is a float; the patched
        // vertex program's is a vec4.
        {"#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
         "#ifdef FRAGMENT\nuniform mediump float _orvex_FogParams;\n"
         "void main() { gl_FragColor = vec4(_orvex_FogParams); }\n#endif\n",
         kFogLinear, "linear", "link", 0},
        // The vertex program declares the patch's varying itself.
        {"#ifdef VERTEX\nattribute vec4 _glesVertex;\nvarying lowp float _orvex_FogVar;\n"
         "void main() { _orvex_FogVar = 1.0; gl_Position = _glesVertex; }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
         kFogExp2, "exponential squared", "compile", 1},
    };
    // The name is a global, so it is saved here and put back at the end. It has to be set before
    // the program is made for the report to carry it.
    const std::string lastParsed = Lumeloom::LastParsedShaderName;
    const std::string shader = FreshShaderName("Test/Fog Clash");
    Lumeloom::LastParsedShaderName = shader;
    for (const auto& c : cases) {
        const std::string report = FogReport(shader, c.fog, c.failure);
        const int liveBefore = LiveShaders();
        GlslGpuProgramGLES20* program = Make(c.text);
        ASSERT_TRUE(program->IsSupported()) << report;
        // Taken once the plain program stands, so that later counts show only what the failed
        // variant leaves behind.
        const int liveBuilt = LiveShaders();
        FogParams fog;
        fog.mode = c.fogMode;
        device->EnableFog(fog);
        ReportRecorder reports;
        {
            // Keeps the driver's compile and link logs out of the test's own output.
            TestSupport::CapturedOutput infoLogs;
            // Applied twice in fogged state: both calls fall back to mode 0, and the second adds
            // no line to the reports.
            EXPECT_EQ(0, program->ApplyGLSLProgram(nullptr)) << report;
            EXPECT_EQ(0, program->ApplyGLSLProgram(nullptr)) << report;
        }
        device->DisableFog();
        EXPECT_EQ(0u, program->GetGLProgram(c.fogMode)) << report;
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        // After the failure the plain program is the one left current, so a draw would still work.
        EXPECT_EQ(program->GetGLProgram(0), static_cast<GLuint>(current)) << report;
        EXPECT_EQ(std::vector<std::string>{report}, reports.messages());
        EXPECT_EQ(liveBuilt + c.shadersKept, LiveShaders()) << report;
        // A current program outlives its deletion, and its shaders with it.
        UseGLSLProgram(0);
        // Destroys the program through its list entry; the count must then be back to where it was
        // before this case.
        programs.pop_back();
        EXPECT_EQ(liveBefore, LiveShaders()) << report;
    }
    Lumeloom::LastParsedShaderName = lastParsed;
}

// Two passes of one shader are two programs whose fog variants fail alike: one line per fog
// mode says it for both.
TEST_F(GlslGpuProgramGLES20Test, AFogVariantFailingInTwoProgramsOfOneShaderIsReportedOncePerFogMode) {
    const char* clash =
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform mediump float _orvex_FogParams;\n"
        "void main() { gl_FragColor = vec4(_orvex_FogParams); }\n#endif\n";
    const std::string lastParsed = Lumeloom::LastParsedShaderName;
    const std::string shader = FreshShaderName("Test/Fog Clash In Two Passes");
    Lumeloom::LastParsedShaderName = shader;
    // Both programs are made while the name is set, and the name is put back before any variant is
    // tried. The reports still show it, so a program keeps the name from its creation.
    GlslGpuProgramGLES20* passes[] = {Make(clash), Make(clash)};
    Lumeloom::LastParsedShaderName = lastParsed;
    ReportRecorder reports;
    {
        TestSupport::CapturedOutput infoLogs;
        // Two modes times two passes are four failures. Only the first pass of each mode speaks,
        // which gives two lines, linear before exponential.
        for (int fogMode : {kFogLinear, kFogExp}) {
            for (GlslGpuProgramGLES20* pass : passes) EXPECT_EQ(0, pass->PrepareFogVariant(fogMode));
        }
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<std::string>{FogReport(shader, "linear", "link"), FogReport(shader, "exponential", "link")}),
              reports.messages());
}

TEST_F(GlslGpuProgramGLES20Test, ApplySendsTheSheetValuesAndTheFogOfTheDevice) {
    GlslGpuProgramGLES20* program = Make(kLitProgram);
    Lumeloom::PropertySheet sheet;
    sheet.SetVector(Id("_Color"), 0.25f, 0.5f, 0.75f, 1.0f);
    sheet.SetFloat(Id("_Cutoff"), 0.125f);
    // Set under the flattened name tint2 and read back below as tint[2], whose third component is
    // 4.
    sheet.SetVector(Id("tint2"), 2, 3, 4, 5);

    EXPECT_EQ(0, program->ApplyGLSLProgram(&sheet));
    GLuint plain = program->GetGLProgram(0);
    float values[4] = {};
    glGetUniformfv(plain, glGetUniformLocation(plain, "_Color"), values);
    EXPECT_EQ(0.5f, values[1]);
    glGetUniformfv(plain, glGetUniformLocation(plain, "_Cutoff"), values);
    EXPECT_EQ(0.125f, values[0]);
    glGetUniformfv(plain, glGetUniformLocation(plain, "tint[2]"), values);
    EXPECT_EQ(4.0f, values[2]);

    // Start and end are equal on purpose: the linear scale would divide by end - start = 0, and z
    // and w must come out as 0 instead.
    FogParams fog;
    fog.mode = kFogLinear;
    fog.start = 10.0f;
    fog.end = 10.0f;
    fog.density = 1.0f;
    fog.color = ColorRGBAFloat(0.5f, 0.25f, 0.125f, 1.0f);
    device->EnableFog(fog);
    ASSERT_EQ(kFogLinear, program->ApplyGLSLProgram(&sheet));
    GLuint fogged = program->GetGLProgram(kFogLinear);
    glGetUniformfv(fogged, program->GetFogParamsLocation(kFogLinear), values);
    // With density 1, x is 1 / sqrt(ln 2) = 1.2011224 and y is 1 / ln 2 = 1.442695. Both are
    // filled in though the mode is linear.
    EXPECT_FLOAT_EQ(1.2011224f, values[0]);
    EXPECT_FLOAT_EQ(1.442695f, values[1]);
    EXPECT_EQ(0.0f, values[2]);
    EXPECT_EQ(0.0f, values[3]);
    glGetUniformfv(fogged, program->GetFogColorLocation(kFogLinear), values);
    EXPECT_EQ(0.25f, values[1]);
    // Uniform values belong to one GL program, so the sheet has to be sent to the variant too.
    glGetUniformfv(fogged, glGetUniformLocation(fogged, "_Color"), values);
    EXPECT_EQ(0.75f, values[2]);

    fog.start = 0.0f;
    fog.end = 4.0f;
    device->EnableFog(fog);
    program->ApplyGLSLProgram(&sheet);
    glGetUniformfv(fogged, program->GetFogParamsLocation(kFogLinear), values);
    // For start 0 and end 4, z is -1 / 4 and w is 4 / 4. The factor z * depth + w is then 1 at
    // depth 0 and 0 at depth 4.
    EXPECT_EQ(-0.25f, values[2]);
    EXPECT_EQ(1.0f, values[3]);
    device->DisableFog();
}

TEST_F(GlslGpuProgramGLES20Test, BoundProgramIsAppliedAndGetsOnlyTheMatricesItHas) {
    GlslGpuProgramGLES20* program = Make(kLitProgram);
    Lumeloom::PropertySheet sheet;
    device->BindGpuProgram(program, &sheet);
    ASSERT_TRUE(device->IsGpuProgramBound());
    // Created after binding, so the calls counted are those made while preparing the draw.
    std::unique_ptr<GLES2TestDriver> driver(new GLES2TestDriver());
    device->PrepareDrawState(false);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLint>(program->GetGLProgram(0)), current);
    // Only the MVP and the normal matrix: no call for the matrices the program lacks.
    EXPECT_EQ(1u, driver->callsStartingWith("UniformMatrix4fv").size());
    EXPECT_EQ(1u, driver->callsStartingWith("UniformMatrix3fv").size());
    driver.reset();
    // Releasing first hands ownership to the device, so the list does not delete the program a
    // second time; the emptied entry is then dropped. Deleting a bound program must also unbind
    // it.
    device->DeleteGpuProgram(programs.back().release());
    programs.pop_back();
    EXPECT_FALSE(device->IsGpuProgramBound());
}

TEST_F(GlslGpuProgramGLES20Test, PerDrawPropertiesOverrideTheSheetForTheNextDrawOnly) {
    GlslGpuProgramGLES20* program = Make(kLitProgram);
    Lumeloom::PropertySheet sheet;
    sheet.SetVector(Id("_Color"), 0.25f, 0.25f, 0.25f, 1.0f);
    sheet.SetFloat(Id("_Cutoff"), 0.5f);
    device->BindGpuProgram(program, &sheet);
    MaterialPropertyBlock block;
    // Overrides the sheet's _Color, while the entries after it try a float and names that no
    // uniform answers to.
    block.AddPropertyVector(Id("_Color"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    // A float given for a vector, and names the program lacks.
    block.AddPropertyFloat(Id("_Cutoff"), 0.75f);
    block.AddPropertyVector(Id("_NotInTheProgram"), Vector4f(9.0f, 9.0f, 9.0f, 9.0f));
    Matrix4x4f matrix;
    block.AddPropertyMatrix(Id("_AlsoMissing"), matrix);
    device->SetPerDrawProperties(block);
    device->PrepareDrawState(false);
    const GLuint gl = program->GetGLProgram(0);
    GLfloat color[4] = {};
    GLfloat cutoff = 0.0f;
    glGetUniformfv(gl, glGetUniformLocation(gl, "_Color"), color);
    glGetUniformfv(gl, glGetUniformLocation(gl, "_Cutoff"), &cutoff);
    EXPECT_EQ(0.1f, color[0]);
    EXPECT_EQ(0.4f, color[3]);
    EXPECT_EQ(0.75f, cutoff);
    // GL raises an error when a value's type does not fit its uniform, so this also covers the
    // float and the unknown names.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());

    // No block is set for this draw, so the sheet's values must be sent again: _Color goes from
    // 0.1 back to 0.25 and _Cutoff from 0.75 to 0.5.
    device->PrepareDrawState(false);
    glGetUniformfv(gl, glGetUniformLocation(gl, "_Color"), color);
    glGetUniformfv(gl, glGetUniformLocation(gl, "_Cutoff"), &cutoff);
    EXPECT_EQ(0.25f, color[0]);
    EXPECT_EQ(0.5f, cutoff);
    // The sheet is a local whose address was given to the device, so it is unbound before it goes.
    device->BindGpuProgram(static_cast<GpuProgram*>(nullptr), nullptr, nullptr);
}
