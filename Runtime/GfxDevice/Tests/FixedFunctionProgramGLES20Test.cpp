/*
 * Checks the shader text generated for fixed-function states and the programs built from it. The
 * combiner tests feed packed words to GenerateCombinerLine and compare single lines. The larger
 * test describes states, counts chosen lines in the vertex and fragment texts, then links the same
 * state on a real context and expects a second request to return the same program. The last test
 * follows a value from the device's built-in parameters through ApplyGpuProgram to the GL uniform.
 * Linked programs stay in a cache between calls, so the fixture purges it while the device still
 * exists.
 */
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/Tests/GLES20DeviceTestSupport.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionTextGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <TestSupport/TextCount.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using TestSupport::CountOf;

namespace {

// A combiner word from its fields.
uint32_t Word(int sourceA, int operandA, int operation, int sourceB, int operandB, int scale = 1) {
    // Source B is in bits 0 and 1 and its operand from bit 2, the operation in the byte at bit 8,
    // source A at bit 16 with its operand from bit 18, and the scale at bit 24. Word(1, 0, 1, 0,
    // 0) is therefore 0x01010100. A three-source operation fills the same byte, for example 0x86
    // for function 0 with source 2.
    return static_cast<uint32_t>(sourceB) | static_cast<uint32_t>(operandB) << 2 |
           static_cast<uint32_t>(operation) << 8 | static_cast<uint32_t>(sourceA) << 16 |
           static_cast<uint32_t>(operandA) << 18 | static_cast<uint32_t>(scale) << 24;
}

// The operation byte of a three-source function with source C.
int ThreeSource(int function, int sourceC) { return 0x80 | sourceC | 1 << 2 | function << 5; }


// Channel 0 writes the whole colour, 1 the rgb part and 2 the alpha alone.
std::string Line(int unit, uint32_t word, int channel) {
    std::ostringstream out;
    GenerateCombinerLine(out, unit, word, channel);
    return out.str();
}

class FixedFunctionProgramGLES20Test : public GLES20DeviceTest {
protected:
    // The cached programs are GL objects, so they are purged before the base class takes the
    // device down.
    void TearDown() override {
        PurgeFixedFunctionCaches();
        GLES20DeviceTest::TearDown();
    }
};

}  // namespace

TEST(FixedFunctionCombinerTest, EachOperationWritesItsExpression) {
    struct Case {
        uint32_t word;
        int channel;
        const char* line;
    };
    // Sources read as 0 the previous result, 1 the texture, 2 the unit's environment colour and 3
    // the vertex colour. Operand 0 takes the channels as they are, 1 spreads alpha over them and 3
    // takes one minus the source. Operation 6 already assigns all four components in its rgb line,
    // with the texture's alpha last, so its alpha line is empty; operation 7 puts the dot product
    // in alpha too.
    const Case cases[] = {
        {Word(1, 0, 0, 0, 0), 0, "        color = (texture).rgba;\n"},
        {Word(1, 0, 1, 0, 0), 1, "        color.rgb = (texture).rgb * (prev).rgb;\n"},
        {Word(1, 1, 1, 3, 3), 2, "        color.a = (texture).a * (vec4(1.0) - v_color).a;\n"},
        {Word(1, 0, 2, 2, 0), 0, "        color = ((texture).rgba + (_glesTextureEnvColor3).rgba);\n"},
        {Word(1, 0, 3, 0, 0), 1, "        color.rgb = ((texture).rgb + (prev).rgb - vec3(0.5));\n"},
        {Word(1, 0, 4, 0, 1), 0, "        color = ((texture).rgba - (prev).aaaa);\n"},
        {Word(1, 0, 1, 0, 0, 2), 0, "        color = (texture).rgba * (prev).rgba * float(2.0);\n"},
        {Word(1, 0, ThreeSource(0, 2), 0, 0), 0,
         "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor3).a);\n"},
        {Word(1, 0, ThreeSource(1, 3), 0, 0), 1, "        color.rgb = ((texture).rgb * (v_color).aaa + (prev).rgb);\n"},
        {Word(1, 0, ThreeSource(3, 1), 0, 0), 0, "        color = ((texture).rgba * (texture).aaaa - (prev).rgba);\n"},
        {Word(1, 0, 6, 3, 0), 1,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (v_color).rgb - vec3(0.5))), (texture).a);\n"},
        {Word(1, 0, 7, 3, 0), 0,
         "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (v_color).rgb - vec3(0.5)));\n"},
        {Word(1, 0, 6, 3, 0), 2, ""},
    };
    for (const Case& c : cases) {
        // Unit 3 is what makes the environment colour appear as _glesTextureEnvColor3.
        EXPECT_EQ(c.line, Line(3, c.word, c.channel)) << std::hex << c.word;
    }
}

TEST(FixedFunctionCombinerTest, UnsupportedPartsFallBackWithAMessage) {
    // Has to exist before the first line is generated, as it collects the messages both calls
    // cause.
    ReportRecorder reports;
    // Function 2 is written as the interpolation of function 0, with source C's alpha as the
    // weight.
    EXPECT_EQ("        color = mix((prev).rgba, (texture).rgba, (prev).a);\n",
              Line(0, Word(1, 0, ThreeSource(2, 0), 0, 0), 0));
    // Operation 9 becomes the constant one, so the generated shader still compiles.
    EXPECT_EQ("        color.a = float(1.0);\n", Line(0, Word(1, 0, 9, 0, 0), 2));
    EXPECT_EQ((std::vector<std::string>{"Combiner function not supported by OpenGLES, defaulting to LERP!",
                                        "Error: Unsupported combiner operation 9\n"}),
              reports.messages());
}

TEST_F(FixedFunctionProgramGLES20Test, GeneratedProgramsLinkAndCarryTheirLines) {
    struct Case {
        const char* name;
        FixedFunctionStateGLES20 state;
        std::vector<std::pair<std::string, size_t>> vertexLines;    // line, times
        std::vector<std::pair<std::string, size_t>> fragmentLines;  // line, times
    };
    std::vector<Case> cases;
    // The returned reference points into the vector and may dangle after the next add, since
    // growing moves the elements. Fill one case completely before adding another.
    auto add = [&cases](const char* name) -> Case& {
        cases.push_back(Case{name, FixedFunctionStateGLES20(), {}, {}});
        return cases.back();
    };

    // With neither lighting nor fog nothing needs an eye position, so the modelview matrix must
    // not appear at all.
    Case& plain = add("unlit, no textures");
    plain.vertexLines = {{"uniform highp mat4 glstate_matrix_mvp;\n", 1},
                         {"attribute lowp vec4 _glesColor;\n", 1},
                         {"    v_color = vertexColor;\n", 1},
                         {"glstate_matrix_modelview0", 0}};
    plain.fragmentLines = {{"    lowp vec4 color = v_color;\n    gl_FragColor = color;\n}\n", 1}};

    // Lighting with a light count of zero leaves the ambient term, and the lighting functions are
    // left out.
    Case& ambient = add("lit without lights");
    ambient.state.lightingEnabled = true;
    ambient.vertexLines = {{".rgb * _glesLightModel.ambient.rgb;\n", 1}, {"computeLighting", 0}};

    // The call is written out once per light, so two lights give two lines. Directional lights
    // need no eye position, which keeps the modelview matrix out, and the uniform colour takes the
    // place of the vertex attribute.
    Case& directional = add("two directional lights");
    directional.state.lightingEnabled = true;
    directional.state.onlyDirectionalLights = true;
    directional.state.lights = 2;
    directional.state.useUniformInsteadOfVertexColor = true;
    directional.vertexLines = {{"    color += computeDirLight(light", 2},
                               {"computeSpotLight(light", 0},
                               {"uniform lowp vec4 _glesFFColor;\n", 1},
                               {"glstate_matrix_modelview0", 0},
                               {"pow(HdotN", 1}};

    // The state already holds the rounded count, so four calls are expected. Switching specular
    // off must remove the pow term, and alpha comes from the vertex colour because that serves as
    // the diffuse colour.
    Case& point = add("one point light rounded up to four");
    point.state.lightingEnabled = true;
    point.state.specularEnabled = false;
    point.state.lights = 4;
    point.state.useVertexColorAsAmbientAndDiffuse = true;
    point.vertexLines = {{"    color += computeSpotLight(light", 4},
                         {"    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n", 1},
                         {"    float alpha = vertexColor.a;\n", 1},
                         {"pow(HdotN", 0}};

    // Unit 0 has equal colour and alpha words and gets a single rgba line; unit 1 has different
    // words and gets one line for rgb and one for alpha. The previous result is the vertex colour
    // for the first unit and the running colour after it.
    Case& textured = add("modulated texture, separate alpha");
    textured.state.texUnitCount = 2;
    textured.state.texUnitColorCombiner[0] = Word(1, 0, 1, 0, 0);
    textured.state.texUnitAlphaCombiner[0] = Word(1, 0, 1, 0, 0);
    textured.state.texUnitColorCombiner[1] = Word(1, 0, 1, 0, 0);
    textured.state.texUnitAlphaCombiner[1] = Word(1, 1, 0, 0, 0);
    textured.vertexLines = {{"    v_texCoord1 = tmpTexCoord1.xy / tmpTexCoord1.w;\n", 1}};
    textured.fragmentLines = {{"        lowp vec4 prev = v_color;\n", 1},
                              {"        lowp vec4 prev = color;\n", 1},
                              {"        color = (texture).rgba * (prev).rgba;\n", 1},
                              {"        color.rgb = (texture).rgb * (prev).rgb;\n", 1},
                              {"        color.a = (texture).a;\n", 1}};

    // The object-linear unit passes all four components on and divides by w in the fragment
    // program, which keeps projected coordinates right across a triangle. The cube unit passes a
    // reflection vector and samples with textureCube.
    Case& generated = add("object-linear and cube reflection");
    generated.state.texUnitCount = 2;
    generated.state.texUnitGen[0] = 2;
    generated.state.texUnitCube[1] = true;
    generated.state.texUnitGen[1] = 4;
    for (int unit = 0; unit < 2; ++unit) {
        generated.state.texUnitColorCombiner[unit] = generated.state.texUnitAlphaCombiner[unit] = Word(1, 0, 0, 0, 0);
    }
    generated.vertexLines = {{"    v_texGenObjCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n", 1},
                             {"    v_texCoord1 = reflect(eyePosition.xyz * eyePosition.w, n);\n", 1}};
    generated.fragmentLines = {{"uniform samplerCube u_sampler1;\n", 1},
                               {"\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;\n", 1},
                               {"textureCube(u_sampler1, v_texCoord1)", 1}};

    // The two words differ in scale, so the channels are generated apart. The alpha part of
    // operation 6 is empty, hence no alpha line may show up.
    Case& dot3 = add("dot3 colour, no alpha line");
    dot3.state.texUnitCount = 1;
    dot3.state.texUnitColorCombiner[0] = Word(1, 0, 6, 3, 0);
    dot3.state.texUnitAlphaCombiner[0] = Word(1, 0, 6, 3, 0, 2);
    dot3.fragmentLines = {{"        color = vec4(vec3(4.0 * dot(", 1}, {"color.a =", 0}};

    // Fog needs the distance from the eye, so the eye position is computed even though lighting is
    // off.
    Case& fog = add("exponential fog without lights");
    fog.state.fogMode = 2;
    fog.vertexLines = {{"    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n", 1},
                       {"\tfloat _fogArg = _glesFogParams.y * fogFragCoord;\n", 1}};
    fog.fragmentLines = {
        {"    gl_FragColor = vec4 (mix(_glesFogColor.rgb, color.rgb, _glesFogFactor), color.a);\n", 1}};

    // The generated test is the opposite of the comparison: to keep fragments with greater alpha
    // it discards those less than or equal to the reference.
    Case& alpha = add("alpha test greater");
    alpha.state.alphaTest = 5;
    alpha.fragmentLines = {{"uniform lowp float _glesAlphaTestReference;\n", 1},
                           {"    if (color.a <=_glesAlphaTestReference)\n        discard;\n", 1}};

    for (const Case& c : cases) {
        std::string vertex = GenerateVertexProgramText(c.state);
        std::string fragment = GenerateFragmentProgramText(c.state);
        for (const auto& line : c.vertexLines) {
            // A count of zero means that the text must not occur, which is how left-out features
            // are checked.
            EXPECT_EQ(line.second, CountOf(vertex, line.first)) << c.name << ": " << line.first << "\n" << vertex;
        }
        for (const auto& line : c.fragmentLines) {
            EXPECT_EQ(line.second, CountOf(fragment, line.first)) << c.name << ": " << line.first << "\n" << fragment;
        }
        // Holds back the log while linking so that it can be printed with a failing case.
        TestSupport::CapturedOutput output;
        FixedFunctionProgramGLES20* program = GetFixedFunctionProgram(c.state);
        EXPECT_NE(0u, program->GetGLProgram()) << c.name << "\n" << output.text();
        EXPECT_TRUE(program->IsSupported()) << c.name;
        // An equal state must find the cached program instead of linking a second one.
        EXPECT_EQ(program, GetFixedFunctionProgram(c.state)) << c.name;
    }
}

TEST_F(FixedFunctionProgramGLES20Test, UniformsAreFoundUnderEngineNamesAndSent) {
    FixedFunctionStateGLES20 state;
    state.lightingEnabled = true;
    state.onlyDirectionalLights = true;
    state.lights = 1;
    state.texUnitCount = 1;
    // Source 2 as the interpolation weight makes the shader read the environment colour. A linker
    // may drop a uniform that does not affect the output, and the lookups below would then fail.
    state.texUnitColorCombiner[0] = state.texUnitAlphaCombiner[0] = Word(1, 0, ThreeSource(0, 2), 0, 0);
    FixedFunctionProgramGLES20* program = GetFixedFunctionProgram(state);
    ASSERT_NE(0u, program->GetGLProgram());
    GpuProgramParamSet& params = program->GetParams();
    // GL gives -1 as the location of a uniform it does not know, so zero and above mean found.
    EXPECT_GE(params.GetBuiltinMatrixParam(kShaderInstanceMatMVP).location, 0);
    EXPECT_GE(params.GetBuiltinMatrixParam(kShaderInstanceMatNormalMatrix).location, 0);
    EXPECT_GE(params.GetBuiltinMatrixParam(kShaderInstanceMatTexture0).location, 0);
    int32_t envColor = Lumeloom::ShaderPropertyName::Create("_glesTextureEnvColor0");
    ASSERT_NE(nullptr, params.FindVectorParam(envColor));
    ASSERT_NE(nullptr, params.FindVectorParam(Lumeloom::ShaderPropertyName::Create("orvex_LightColor0")));

    device->GetBuiltinParamValues().SetVectorParam(kShaderVecFFTextureEnvColor0, Vector4f(0.5f, 0.25f, 1, 1));
    // The sheet is left empty, so the colour can come just from the device's built-in values set
    // above.
    Lumeloom::PropertySheet sheet;
    program->ApplyGpuProgram(sheet);
    float values[4] = {};
    glGetUniformfv(program->GetGLProgram(), params.FindVectorParam(envColor)->location, values);
    // 0.25 occurs once in the vector, so finding it in the second place also checks the component
    // order.
    EXPECT_EQ(0.25f, values[1]);
    // Starts at -1 so that a query which writes nothing fails the check for unit 0.
    GLint sampler = -1;
    glGetUniformiv(program->GetGLProgram(), glGetUniformLocation(program->GetGLProgram(), "u_sampler0"), &sampler);
    EXPECT_EQ(0, sampler);
}
