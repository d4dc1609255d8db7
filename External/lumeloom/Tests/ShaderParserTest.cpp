/*
 * Parses shader texts with ParseShaderText and checks the resulting tree, the error list and the
 * global LastParsedShaderName. Most tests go through Parse, which pairs the tree with its errors;
 * ParsePassBody wraps a fragment in a minimal shader and PassAt fetches one normal pass from the
 * tree. A null tree means the parse failed, yet a tree can also come with errors, so tests look at
 * both. The expected numbers for modes, blend factors and channels are the token values the lexer
 * delivers. The corpus tests at the end run the same checks on files below LUMELOOM_CORPUS_DIR.
 */
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ShaderParserState.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Lumeloom;

namespace {

// The tree stores property names as integers, so expected values go through the same registry.
// This relies on a name giving the same number each time it is created.
int ID(const char* name) { return ShaderPropertyName::Create(name); }

// Check both members: a null shader comes with at least one error, but a valid shader may have
// entries in errors as well, for instance from an #error directive.
struct Parsed {
    std::unique_ptr<ParserShader> shader;
    ShaderErrorList errors;
};

// Callers often pass a temporary string and read the tree after it is gone, so the tree must own
// its strings and not point into the text. The renderer kind decides which named sub-programs are
// kept.
Parsed Parse(const std::string& text, int rendererKind = kRendererGLES) {
    Parsed parsed;
    parsed.shader = ParseShaderText(text.data(), text.size(), rendererKind, parsed.errors);
    return parsed;
}

// The first entry is the cause of a failure; later ones may only follow from it. An empty list
// gives an empty string, because its begin() must not be dereferenced.
std::string FirstMessage(const ShaderErrorList& errors) {
    return errors.Empty() ? std::string() : errors.GetErrors().begin()->message;
}

const ParserPass& PassAt(const ParserShader& shader, size_t subShader, size_t pass) {
    // Both indices count in text order and at() throws when one is out of range. The static_cast
    // checks nothing itself, so the kind is compared first; UsePass and GrabPass entries need
    // their own casts.
    const ParserBasePass& base = *shader.subShaders.at(subShader)->passes.at(pass);
    EXPECT_EQ(ParserBasePass::kNormal, base.kind);
    return static_cast<const ParserPass&>(base);
}

// One pass holding the given body, parsed; the test fails when it does not parse.
struct PassParse {
    // Owns the tree that pass points into, so pass is valid only as long as this object holds the
    // shader. Moving the object is fine, since the tree itself stays where it is on the heap.
    Parsed parsed;
    const ParserPass* pass = nullptr;
};

PassParse ParsePassBody(const std::string& body) {
    PassParse result;
    result.parsed = Parse("Shader \"t\" { SubShader { Pass { " + body + " } } }");
    // EXPECT is used because ASSERT can only return from void functions. A failed parse leaves
    // pass null, which is why callers assert on it before reading the state.
    EXPECT_NE(nullptr, result.parsed.shader) << body << ": " << FirstMessage(result.parsed.errors);
    if (result.parsed.shader) {
        result.pass = &PassAt(*result.parsed.shader, 0, 0);
    }
    return result;
}

const char kDefaultShaderText[] =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] "
    "{ constantColor (1,0,1,1) combine constant }}}\t \n}";

TEST(ShaderParserTest, DefaultShaderTextGivesItsTree) {
    Parsed parsed = Parse(kDefaultShaderText);
    ASSERT_NE(nullptr, parsed.shader);
    EXPECT_TRUE(parsed.errors.Empty());
    const ParserShader& shader = *parsed.shader;
    EXPECT_EQ("Default", shader.name);
    // The name is also kept in a global that outlives the tree; FailedParseKeepsTheShaderName
    // covers what happens to it when a parse fails.
    EXPECT_EQ("Default", LastParsedShaderName);
    EXPECT_TRUE(shader.properties.empty());
    EXPECT_TRUE(shader.fallback.empty());
    EXPECT_FALSE(shader.fallbackOff);
    EXPECT_TRUE(shader.dependencies.empty());
    ASSERT_EQ(1u, shader.subShaders.size());
    const ParserSubShader& subShader = *shader.subShaders[0];
    // Tag keys and values are both registered numbers, obtained from the same function.
    EXPECT_EQ((ParserTagMap{{GetShaderTagID("ForceSupported"), GetShaderTagID("True")}}), subShader.tags);
    EXPECT_EQ(0, subShader.lod);
    ASSERT_EQ(1u, subShader.passes.size());

    const ParserPass& pass = PassAt(shader, 0, 0);
    ParserShaderState expectedState;
    expectedState.cull = 0;
    expectedState.tags = subShader.tags;
    EXPECT_EQ(0, pass.state.cull);
    // The pass state carries its own set of the sub-shader's tags. Depth test 4 and depth write on
    // are defaults here, since the text sets neither; 4 is the value that LEqual has.
    EXPECT_EQ(subShader.tags, pass.state.tags);
    EXPECT_EQ(4, pass.state.depthTest);
    EXPECT_TRUE(pass.state.depthWrite);
    for (const auto& program : pass.programs) {
        EXPECT_EQ(nullptr, program);
    }
    ASSERT_EQ(1u, pass.stages.size());
    const ParserTextureStage& stage = pass.stages[0];
    EXPECT_EQ(ID("_Dummy"), stage.texture);
    EXPECT_EQ(-1, stage.matrix);
    // Top byte 1 is the scale and the next byte, 2, is the source "constant". Without a comma in
    // the combine line, the alpha word equals the colour word. CombinerEncodings goes through the
    // full layout.
    EXPECT_EQ(0x01020000u, stage.colorCombiner);
    EXPECT_EQ(0x01020000u, stage.alphaCombiner);
    EXPECT_TRUE(stage.hasConstantColor);
    EXPECT_EQ(MakeLiteralVector(1, 0, 1, 1), stage.constantColor);
}

TEST(ShaderParserTest, Properties) {
    Parsed parsed = Parse(
        "Shader \"p\" { Properties {\n"
        "  _Color (\"Main Color\", Color) = (1, 0.5, 0.25)\n"
        "  _Vec (\"V\", Vector) = (1, 2, 3, 4)\n"
        "  _FV (\"FV\", Float) = (5, 6, 7, 8)\n"
        "  _F (\"F\", Float) = 2.5\n"
        "  _R (\"R\", Range(0.01, 1)) = 0.5\n"
        "  _MainTex (\"Base\", 2D) = \"white\" { TexGen SphereMap Matrix [_Rot] LightmapMode Cube }\n"
        "  _Cube (\"C\", CUBE) = \"\" {}\n"
        "  _Vol (\"V3\", 3D) = \"gray\" {}\n"
        "} SubShader { Pass { } } }");
    ASSERT_NE(nullptr, parsed.shader) << FirstMessage(parsed.errors);
    const std::vector<ParserProperty>& properties = parsed.shader->properties;
    ASSERT_EQ(8u, properties.size());
    // The kind follows the default value where the two differ: _FV is declared Float, but its four
    // components make it a vector. A colour with three components gets 1 as the fourth. A range
    // keeps its default first and then its limits, so Range(0.01, 1) = 0.5 becomes {0.5, 0.01, 1,
    // 0}. Textures leave the numbers at 0 and use textureDefault.
    const struct {
        const char* name;
        const char* description;
        int kind;
        float value[4];
    } expected[] = {
        {"_Color", "Main Color", ParserProperty::kColor, {1, 0.5f, 0.25f, 1}},
        {"_Vec", "V", ParserProperty::kVector, {1, 2, 3, 4}},
        {"_FV", "FV", ParserProperty::kVector, {5, 6, 7, 8}},
        {"_F", "F", ParserProperty::kFloat, {2.5f, 0, 0, 0}},
        {"_R", "R", ParserProperty::kRange, {0.5f, 0.01f, 1, 0}},
        {"_MainTex", "Base", ParserProperty::kTexture, {0, 0, 0, 0}},
        {"_Cube", "C", ParserProperty::kTexture, {0, 0, 0, 0}},
        {"_Vol", "V3", ParserProperty::kTexture, {0, 0, 0, 0}},
    };
    // Properties stay in text order, so the same index serves both arrays; the size asserted above
    // keeps it in range.
    for (size_t i = 0; i < properties.size(); ++i) {
        EXPECT_EQ(expected[i].name, properties[i].name);
        EXPECT_EQ(expected[i].description, properties[i].description);
        EXPECT_EQ(expected[i].kind, properties[i].kind) << properties[i].name;
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(expected[i].value[c], properties[i].defaultValue[c]) << properties[i].name << c;
        }
    }
    const ParserTextureDefault& mainTex = properties[5].textureDefault;
    EXPECT_EQ("white", mainTex.defaultTextureName);
    EXPECT_EQ("_Rot", mainTex.matrixName);
    // The dimension comes from the declared 2D, and the word Cube inside the braces does not
    // change it. A property that is not a texture reports kParserTexAny.
    EXPECT_EQ(2, mainTex.dimension);
    EXPECT_EQ(1, mainTex.texGenMode);
    EXPECT_EQ(4, properties[6].textureDefault.dimension);
    EXPECT_EQ(0, properties[6].textureDefault.texGenMode);
    EXPECT_EQ(3, properties[7].textureDefault.dimension);
    EXPECT_EQ(kParserTexAny, properties[0].textureDefault.dimension);
}

TEST(ShaderParserTest, StateCommandsSetThePassState) {
    // One pair of factors sets colour and alpha alike. A second pair after a comma applies to
    // alpha only, as does a second BlendOp.
    PassParse blend = ParsePassBody("Blend SrcAlpha OneMinusSrcAlpha");
    ASSERT_NE(nullptr, blend.pass);
    EXPECT_EQ(5, blend.pass->state.sourceBlend);
    EXPECT_EQ(10, blend.pass->state.destinationBlend);
    EXPECT_EQ(5, blend.pass->state.sourceBlendAlpha);
    EXPECT_EQ(10, blend.pass->state.destinationBlendAlpha);

    PassParse separate = ParsePassBody("Blend One One, Zero One BlendOp Max, RevSub");
    ASSERT_NE(nullptr, separate.pass);
    EXPECT_EQ(1, separate.pass->state.sourceBlend);
    EXPECT_EQ(1, separate.pass->state.destinationBlend);
    EXPECT_EQ(0, separate.pass->state.sourceBlendAlpha);
    EXPECT_EQ(1, separate.pass->state.destinationBlendAlpha);
    EXPECT_EQ(4, separate.pass->state.blendOperation);
    EXPECT_EQ(2, separate.pass->state.blendOperationAlpha);

    // Blend Off is stored as the factors One and Zero, 1 and 0, replacing the pair set just
    // before. A single BlendOp applies to both colour and alpha.
    PassParse off = ParsePassBody("Blend DstColor Zero Blend Off BlendOp Sub");
    ASSERT_NE(nullptr, off.pass);
    EXPECT_EQ(1, off.pass->state.sourceBlend);
    EXPECT_EQ(0, off.pass->state.destinationBlend);
    EXPECT_EQ(1, off.pass->state.blendOperation);
    EXPECT_EQ(1, off.pass->state.blendOperationAlpha);

    const struct {
        const char* body;
        int depthTest;
    } depthCases[] = {{"ZTest Off", 0}, {"ZTest True", 4}, {"ZTest Greater", 5}, {"ztest always", 8}, {"", 4}};
    for (const auto& depthCase : depthCases) {
        PassParse parsed = ParsePassBody(depthCase.body);
        ASSERT_NE(nullptr, parsed.pass);
        EXPECT_EQ(depthCase.depthTest, parsed.pass->state.depthTest) << depthCase.body;
    }

    // One body with nearly every command, so that a command writing into the wrong field shows up.
    // Pass names are stored in upper case and LOD is cut to a whole number, 200.9 to 200.
    PassParse all = ParsePassBody(
        "Name \"base\" LOD 200.9 Cull Front ZWrite Off Lighting On AlphaToMask True SeparateSpecular On "
        "AlphaTest Greater [_Cutoff] ColorMask RB ColorMaterial AmbientAndDiffuse Offset -1, -2.5 "
        "Color (0.5, 0.25, [_G]) "
        "Material { Diffuse [_Color] Ambient (1,1,1,0) Specular (0,0,1) Emission (0,1,0,1) Shininess [_Shininess] } "
        "Fog { Mode Exp2 Color (1,0,0,1) Density 0.1 Range 1, [_FogEnd] }");
    ASSERT_NE(nullptr, all.pass);
    const ParserShaderState& state = all.pass->state;
    EXPECT_EQ("BASE", state.passName);
    EXPECT_EQ(200, state.lod);
    EXPECT_EQ(1, state.cull);
    EXPECT_FALSE(state.depthWrite);
    EXPECT_TRUE(state.lighting);
    EXPECT_TRUE(state.alphaToMask);
    EXPECT_TRUE(state.separateSpecular);
    EXPECT_EQ(5, state.alphaTest);
    EXPECT_EQ(MakePropertyFloat(ID("_Cutoff")), state.alphaReference);
    EXPECT_EQ(10, state.colorMask);
    EXPECT_EQ(2, state.colorMaterial);
    EXPECT_FLOAT_EQ(-1.0f, state.offsetFactor);
    EXPECT_FLOAT_EQ(-2.5f, state.offsetUnits);
    // Components may mix literals and property references. With three given, the fourth becomes
    // literal 1, and the last field is -1 because no single property supplies the whole vector.
    EXPECT_EQ((VectorVal{MakeLiteralFloat(0.5f), MakeLiteralFloat(0.25f), MakePropertyFloat(ID("_G")),
                         MakeLiteralFloat(1.0f), -1}),
              state.color);
    EXPECT_EQ(MakePropertyVector(ID("_Color")), state.materialDiffuse);
    EXPECT_EQ(MakeLiteralVector(1, 1, 1, 0), state.materialAmbient);
    // Three components in the text, so the fourth is filled with 1; the ambient colour keeps its
    // explicit 0.
    EXPECT_EQ(MakeLiteralVector(0, 0, 1, 1), state.materialSpecular);
    EXPECT_EQ(MakeLiteralVector(0, 1, 0, 1), state.materialEmission);
    EXPECT_EQ(MakePropertyFloat(ID("_Shininess")), state.shininess);
    EXPECT_EQ(3, state.fogMode);
    EXPECT_EQ(MakeLiteralVector(1, 0, 0, 1), state.fogColor);
    EXPECT_EQ(MakeLiteralFloat(0.1f), state.fogDensity);
    EXPECT_EQ(MakeLiteralFloat(1.0f), state.fogStart);
    EXPECT_EQ(MakePropertyFloat(ID("_FogEnd")), state.fogEnd);

    // The later command wins for Cull. AlphaTest Off resets only the comparison, so the reference
    // 0.5 from the earlier command stays in the state.
    PassParse cullOff = ParsePassBody("Cull Back Cull Off AlphaTest Less 0.5 AlphaTest Off");
    ASSERT_NE(nullptr, cullOff.pass);
    EXPECT_EQ(0, cullOff.pass->state.cull);
    EXPECT_EQ(0, cullOff.pass->state.alphaTest);
    EXPECT_EQ(MakeLiteralFloat(0.5f), cullOff.pass->state.alphaReference);
}

TEST(ShaderParserTest, CombinerEncodings) {
    // From the top, the bytes are scale, first source, operation and last source. Sources are 0
    // previous, 1 texture, 2 constant and 3 primary; 4 more selects alpha and 8 more marks "one
    // -". So "texture * primary double" is 02 01 01 03, and "one - primary alpha" is 8 + 7 = 0F.
    // Operations with three sources pack the middle one into the operation byte: lerp(texture) is
    // 80 + 1 = 81, and "* constant +" is A0 + 2 = A2.
    const struct {
        const char* combine;
        uint32_t color;
        uint32_t alpha;
    } cases[] = {
        {"combine texture", 0x01010000u, 0x01010000u},
        {"combine texture * primary double", 0x02010103u, 0x02010103u},
        {"combine previous lerp(texture) constant", 0x01008102u, 0x01008102u},
        {"combine constant", 0x01020000u, 0x01020000u},
        {"combine texture + previous quad", 0x04010200u, 0x04010200u},
        {"combine texture +- previous", 0x01010300u, 0x01010300u},
        {"combine texture - previous", 0x01010400u, 0x01010400u},
        {"combine texture dot3 primary", 0x01010603u, 0x01010603u},
        {"combine texture dot3rgba primary", 0x01010703u, 0x01010703u},
        {"combine one - texture", 0x01090000u, 0x01090000u},
        {"combine texture alpha * one - primary alpha", 0x0105010Fu, 0x0105010Fu},
        {"combine texture * constant + previous", 0x0101A200u, 0x0101A200u},
        {"combine texture * constant + - previous double", 0x0201C200u, 0x0201C200u},
        {"combine texture * primary alpha - previous", 0x0101E700u, 0x0101E700u},
        {"combine texture * primary, texture", 0x01010103u, 0x01050004u | 0x01010000u},
        {"combine previous, constant quad", 0x01000000u, 0x04060004u},
        {"", kDefaultColorCombiner, kDefaultAlphaCombiner},
    };
    for (const auto& combinerCase : cases) {
        // After a comma the alpha word is built separately, and plain sources there are read as
        // their alpha form: "constant quad" becomes 04 06 00 04, scale 4 and source 2 + 4. The
        // empty combine string leaves both default words in place.
        PassParse parsed = ParsePassBody(std::string("SetTexture [_T] { ") + combinerCase.combine + " }");
        ASSERT_NE(nullptr, parsed.pass) << combinerCase.combine;
        ASSERT_EQ(1u, parsed.pass->stages.size());
        EXPECT_EQ(combinerCase.color, parsed.pass->stages[0].colorCombiner) << combinerCase.combine;
        EXPECT_EQ(combinerCase.alpha, parsed.pass->stages[0].alphaCombiner) << combinerCase.combine;
    }
}

TEST(ShaderParserTest, TextureStages) {
    PassParse parsed = ParsePassBody(
        "SetTexture [_A] SetTexture [_B] { Matrix [_BMatrix] ConstantColor [_Tint] combine previous } "
        "SetTexture [_C] { }");
    // A stage needs neither a block nor anything inside it. What it does not set keeps its
    // default: the combiner words, matrix -1 and no constant colour. The flag tells a colour that
    // was set apart from the default one.
    ASSERT_NE(nullptr, parsed.pass);
    const std::vector<ParserTextureStage>& stages = parsed.pass->stages;
    ASSERT_EQ(3u, stages.size());
    EXPECT_EQ(ID("_A"), stages[0].texture);
    EXPECT_EQ(kDefaultColorCombiner, stages[0].colorCombiner);
    EXPECT_FALSE(stages[0].hasConstantColor);
    EXPECT_EQ(ID("_B"), stages[1].texture);
    EXPECT_EQ(ID("_BMatrix"), stages[1].matrix);
    EXPECT_EQ(MakePropertyVector(ID("_Tint")), stages[1].constantColor);
    EXPECT_TRUE(stages[1].hasConstantColor);
    EXPECT_EQ(ID("_C"), stages[2].texture);
    EXPECT_EQ(-1, stages[2].matrix);
}

TEST(ShaderParserTest, CategoryStateReachesItsSubShaders) {
    Parsed parsed = Parse(
        "Shader \"c\" { Category { ZWrite Off Tags { \"Queue\" = \"Transparent\" }\n"
        "  SubShader { Pass { } }\n"
        "  SubShader { ZWrite On Tags { \"Queue\" = \"Geometry\" RenderType = Opaque } LOD 100 Pass { } }\n"
        "  Category { Cull Front SubShader { Pass { } } }\n"
        "} SubShader { Pass { } } }");
    ASSERT_NE(nullptr, parsed.shader) << FirstMessage(parsed.errors);
    // Categories do not appear in the tree; their sub-shaders land in one flat list in text order.
    // Index 2 is therefore the sub-shader of the nested category and index 3 the one after the
    // outer category.
    ASSERT_EQ(4u, parsed.shader->subShaders.size());
    EXPECT_FALSE(PassAt(*parsed.shader, 0, 0).state.depthWrite);
    EXPECT_TRUE(PassAt(*parsed.shader, 1, 0).state.depthWrite);
    // Nested categories add up: depth write off comes from the outer one and front culling from
    // the inner one. The ZWrite On of the sibling before it does not leak in.
    EXPECT_FALSE(PassAt(*parsed.shader, 2, 0).state.depthWrite);
    EXPECT_EQ(1, PassAt(*parsed.shader, 2, 0).state.cull);
    // Nothing of a category survives its closing brace.
    EXPECT_TRUE(PassAt(*parsed.shader, 3, 0).state.depthWrite);
    EXPECT_EQ(2, PassAt(*parsed.shader, 3, 0).state.cull);
    EXPECT_TRUE(parsed.shader->subShaders[3]->tags.empty());

    const int queue = GetShaderTagID("Queue");
    const ParserSubShader& second = *parsed.shader->subShaders[1];
    // Commands and tags inherit differently. ZWrite On in the sub-shader replaces the category's
    // setting, but for tags the key set first wins, so Queue stays Transparent.
    EXPECT_EQ(GetShaderTagID("Transparent"), second.tags.at(queue));
    EXPECT_EQ(GetShaderTagID("Opaque"), second.tags.at(GetShaderTagID("RenderType")));
    EXPECT_EQ(100, second.lod);
    // LOD 100 belongs to the second sub-shader alone; the first one keeps the default 0.
    EXPECT_EQ(0, parsed.shader->subShaders[0]->lod);
}

TEST(ShaderParserTest, LaterTagsBlocksKeepEarlierKeys) {
    Parsed parsed = Parse(
        "Shader \"t\" { SubShader { Tags { \"Queue\" = \"Geometry\" } "
        "Tags { \"Queue\" = \"Transparent\" \"A\" = \"1\" \"A\" = \"2\" } Pass { } } }");
    ASSERT_NE(nullptr, parsed.shader);
    const ParserTagMap& tags = parsed.shader->subShaders[0]->tags;
    // Across blocks the first value of a key stays, so Queue remains Geometry. Within one block
    // the last value counts, so A ends up as 2. Inheritance from a category follows the same rule
    // across blocks.
    EXPECT_EQ(GetShaderTagID("Geometry"), tags.at(GetShaderTagID("Queue")));
    EXPECT_EQ(GetShaderTagID("2"), tags.at(GetShaderTagID("A")));
    // Tag names are registered without regard to case, so both spellings share one number.
    EXPECT_EQ(GetShaderTagID("queue"), GetShaderTagID("QUEUE"));
}

TEST(ShaderParserTest, PassKindsAndStateBetweenPasses) {
    Parsed parsed = Parse(
        "Shader \"k\" { SubShader { Cull Front Pass { Name \"first\" } ZTest Always UsePass \"Other/BASE\" "
        "GrabPass { Name \"grab\" \"_GrabTex\" Tags { \"A\" = \"B\" } Tags { \"A\" = \"C\" } } Pass { } } }");
    ASSERT_NE(nullptr, parsed.shader) << FirstMessage(parsed.errors);
    const ParserSubShader& subShader = *parsed.shader->subShaders[0];
    ASSERT_EQ(4u, subShader.passes.size());
    EXPECT_EQ("FIRST", PassAt(*parsed.shader, 0, 0).state.passName);
    EXPECT_EQ(1, PassAt(*parsed.shader, 0, 0).state.cull);
    // A pass takes the state as it stands when it is parsed: ZTest Always comes after this pass
    // and does not reach back into it.
    EXPECT_EQ(4, PassAt(*parsed.shader, 0, 0).state.depthTest);
    // The kind is asserted before each cast, because the derived types hold different members. The
    // name in UsePass keeps its spelling, unlike one set by a Name command.
    ASSERT_EQ(ParserBasePass::kUse, subShader.passes[1]->kind);
    EXPECT_EQ("Other/BASE", static_cast<const ParserUsePass&>(*subShader.passes[1]).name);
    ASSERT_EQ(ParserBasePass::kGrab, subShader.passes[2]->kind);
    const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(*subShader.passes[2]);
    // Inside GrabPass, a Name command sets the pass name in upper case, while a bare string is the
    // texture name and stays as written. Its tags again keep the value of the first block.
    EXPECT_EQ("GRAB", grab.name);
    EXPECT_EQ("_GrabTex", grab.textureName);
    EXPECT_EQ(GetShaderTagID("B"), grab.tags.at(GetShaderTagID("A")));
    // The pass name does not outlive its pass; state commands between passes carry on.
    EXPECT_EQ("", PassAt(*parsed.shader, 0, 3).state.passName);
    EXPECT_EQ(8, PassAt(*parsed.shader, 0, 3).state.depthTest);
    EXPECT_EQ(1, PassAt(*parsed.shader, 0, 3).state.cull);
}

TEST(ShaderParserTest, FallbackAndDependencies) {
    Parsed parsed = Parse(
        "Shader \"f\" { SubShader { Pass { } } Fallback \"VertexLit\" Dependency \"BaseShader\" = \"Diffuse\" "
        "Fallback \"Diffuse\", 1 }");
    ASSERT_NE(nullptr, parsed.shader);
    // The last Fallback wins, and the number after the comma is accepted without becoming part of
    // the name.
    EXPECT_EQ("Diffuse", parsed.shader->fallback);
    EXPECT_FALSE(parsed.shader->fallbackOff);
    ASSERT_EQ(1u, parsed.shader->dependencies.size());
    EXPECT_EQ("BaseShader", parsed.shader->dependencies[0].first);
    EXPECT_EQ("Diffuse", parsed.shader->dependencies[0].second);

    Parsed off = Parse("Shader \"f\" { Fallback Off }");
    ASSERT_NE(nullptr, off.shader);
    // Off is recorded in its own flag, since an empty fallback string alone also describes a
    // shader without any Fallback line. Such a shader may do without sub-shaders.
    EXPECT_TRUE(off.shader->fallbackOff);
    EXPECT_TRUE(off.shader->subShaders.empty());
}

TEST(ShaderParserTest, BindChannelsValidatesEachBinding) {
    PassParse parsed = ParsePassBody(
        "BindChannels { Bind \"Vertex\", vertex Bind \"normal\", normal Bind \"texcoord\", texcoord0 "
        "Bind \"COLOR\", color Bind \"tangent\", attr5 Bind \"unknown\", attr1 Bind \"texcoord\", normal }");
    ASSERT_NE(nullptr, parsed.pass);
    const ParserChannels& channels = parsed.pass->state.channels;
    // The index is the target's channel number and the value is the source's number. Attr5, for
    // example, is target 13 + 5 = 18 and takes source 5, tangent. Source names match in any case.
    EXPECT_EQ(0, channels.source[1]);
    EXPECT_EQ(1, channels.source[3]);
    EXPECT_EQ(3, channels.source[5]);
    EXPECT_EQ(2, channels.source[2]);
    EXPECT_EQ(5, channels.source[18]);
    // An unknown source name is not an error: target 14 counts as bound with source -1, and no bit
    // is added to usedSources.
    EXPECT_EQ(-1, channels.source[14]);
    EXPECT_EQ((1u << 1) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 14) | (1u << 18), channels.boundTargets);
    EXPECT_EQ((1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5), channels.usedSources);
    ASSERT_EQ(1u, parsed.parsed.errors.Size());
    EXPECT_EQ("Invalid channel binding (3 to 3)", FirstMessage(parsed.parsed.errors));
    EXPECT_EQ(0, parsed.parsed.errors.GetErrors().begin()->line);

    // A later block overrides only the targets it binds.
    Parsed layered = Parse(
        "Shader \"b\" { SubShader { BindChannels { Bind \"vertex\", vertex Bind \"color\", color } "
        "Pass { BindChannels { Bind \"normal\", attr0 } } } }");
    ASSERT_NE(nullptr, layered.shader);
    const ParserChannels& inherited = PassAt(*layered.shader, 0, 0).state.channels;
    // Targets 1 and 2 come from the sub-shader's block; the pass adds target 13, Attr0, fed from
    // source 1, normal.
    EXPECT_EQ(0, inherited.source[1]);
    EXPECT_EQ(2, inherited.source[2]);
    EXPECT_EQ(1, inherited.source[13]);
}

// The vertex program offers three sub-programs, for "gles ", for "opengl " and without a name; the
// fragment program offers one for "gles ". The blanks at the end of the names matter for matching.
// The two tests that use this text select different sub-programs from it by renderer kind.
const char kProgramShader[] =
    "Shader \"p\" { SubShader { Pass {\n"
    "Program \"vp\" {\n"
    "  SubProgram \"gles \" {\n"
    "    Keywords { \"LIGHTMAP_ON\" \"SPOT\" }\n"
    "    Bind \"vertex\" Vertex Bind \"texcoord1\" TexCoord1\n"
    "    Float 3 [_Cutoff] Vector 4 [_Color] Matrix 0 [_Object2World] Matrix 8 [_Rot] 3\n"
    "    SetTexture 2 [_MainTex] 2D SetTexture [_Bump] Cube\n"
    "    \"first\" \"program text\"\n"
    "  }\n"
    "  SubProgram \"opengl \" { Keywords { \"NEVER_REGISTERED\" } \"desktop\" }\n"
    "  SubProgram { ConstBuffer \"$Globals\" 64 Vector 16 [_Tint] Matrix 0 [_M] BindCB \"$Globals\" 1 \"any\" }\n"
    "}\n"
    "Program \"fp\" { SubProgram \"gles \" { \"fragment\" } }\n"
    "} } }";

TEST(ShaderParserTest, ProgramsKeepTheSubProgramsOfTheRenderer) {
    // SPOT is registered before counting, so that its use in the kept sub-program cannot raise the
    // count and hide what the skipped one does.
    ShaderKeywordMap::GetOrAddKeyword("SPOT");
    const int keywordsBefore = ShaderKeywordMap::GetKeywordCount();
    Parsed parsed = Parse(kProgramShader, kRendererGLES);
    // The skipped sub-program's keyword list is read but registers nothing.
    EXPECT_EQ(keywordsBefore, ShaderKeywordMap::GetKeywordCount());
    ASSERT_NE(nullptr, parsed.shader) << FirstMessage(parsed.errors);
    EXPECT_TRUE(parsed.errors.Empty());
    const ParserPass& pass = PassAt(*parsed.shader, 0, 0);
    // Programs are stored by slot. A slot no program was parsed for stays null, so tests assert on
    // the pointer before they read its sub-programs.
    EXPECT_EQ(nullptr, pass.programs[kProgramSlotNone]);
    ASSERT_NE(nullptr, pass.programs[kProgramSlotVertex]);
    ASSERT_NE(nullptr, pass.programs[kProgramSlotFragment]);
    // The "gles " and the unnamed sub-program remain, in text order; the "opengl " one between
    // them leaves no gap.
    ASSERT_EQ(2u, pass.programs[kProgramSlotVertex]->subPrograms.size());
    ASSERT_EQ(1u, pass.programs[kProgramSlotFragment]->subPrograms.size());
    EXPECT_EQ("fragment", pass.programs[kProgramSlotFragment]->subPrograms[0]->programText);

    const ParserSubProgram& gles = *pass.programs[kProgramSlotVertex]->subPrograms[0];
    // Of several strings in a sub-program, the last becomes the program text, so "first" is gone.
    EXPECT_EQ("program text", gles.programText);
    // Bit 0 stands for SPOT; the number of the other keyword is looked up rather than assumed.
    EXPECT_EQ((1ull << ShaderKeywordMap::GetOrAddKeyword("LIGHTMAP_ON")) | 1ull, gles.keywords.GetMask());
    EXPECT_EQ(0, gles.channels.source[1]);
    // TexCoord1 is target 6 and the source texcoord1 is 4. Sub-programs hold channel bindings of
    // their own, apart from those in the pass state.
    EXPECT_EQ(4, gles.channels.source[6]);
    ASSERT_EQ(2u, gles.vectorParams.size());
    EXPECT_EQ("_Cutoff", gles.vectorParams[0].name);
    EXPECT_EQ(3, gles.vectorParams[0].index);
    // Float and Vector parameters share one list and differ only in the component count, 1 or 4.
    EXPECT_EQ(1, gles.vectorParams[0].componentCount);
    EXPECT_EQ(4, gles.vectorParams[1].componentCount);
    ASSERT_EQ(2u, gles.matrixParams.size());
    EXPECT_EQ(4, gles.matrixParams[0].rowCount);
    EXPECT_EQ("_Rot", gles.matrixParams[1].name);
    EXPECT_EQ(8, gles.matrixParams[1].index);
    // The number after the property gives the row count; without it a matrix has 4 rows.
    EXPECT_EQ(3, gles.matrixParams[1].rowCount);
    ASSERT_EQ(2u, gles.textureParams.size());
    EXPECT_EQ(2, gles.textureParams[0].unit);
    EXPECT_EQ(2, gles.textureParams[0].dimension);
    EXPECT_EQ("_Bump", gles.textureParams[1].name);
    // No unit is written for _Bump. It gets 1, so numbering does not continue from the explicit 2
    // of the texture before it.
    EXPECT_EQ(1, gles.textureParams[1].unit);
    EXPECT_EQ(4, gles.textureParams[1].dimension);

    const ParserSubProgram& unnamed = *pass.programs[kProgramSlotVertex]->subPrograms[1];
    EXPECT_EQ("any", unnamed.programText);
    // Parameters that follow a ConstBuffer line belong to that buffer, so the sub-program's own
    // lists stay empty. BindCB is recorded separately, as a buffer name with an index.
    EXPECT_TRUE(unnamed.vectorParams.empty());
    EXPECT_TRUE(unnamed.matrixParams.empty());
    ASSERT_EQ(1u, unnamed.constantBuffers.size());
    EXPECT_EQ("$Globals", unnamed.constantBuffers[0].name);
    EXPECT_EQ(64, unnamed.constantBuffers[0].size);
    ASSERT_EQ(1u, unnamed.constantBuffers[0].vectorParams.size());
    EXPECT_EQ(16, unnamed.constantBuffers[0].vectorParams[0].index);
    ASSERT_EQ(1u, unnamed.constantBuffers[0].matrixParams.size());
    ASSERT_EQ(1u, unnamed.bufferBindings.size());
    EXPECT_EQ(1, unnamed.bufferBindings[0].index);
}

TEST(ShaderParserTest, NamedSubProgramsFollowTheRendererKind) {
    // A name matches when it contains the renderer's word with its blank. That blank keeps "gles "
    // from matching "glesdesktop ", and it is also why "gles" on its own fails. One name can list
    // several renderers, as "opengl d3d9 " does.
    EXPECT_TRUE(ParserState::SubProgramMatchesRenderer("gles ", kRendererGLES));
    EXPECT_FALSE(ParserState::SubProgramMatchesRenderer("glesdesktop ", kRendererGLES));
    EXPECT_FALSE(ParserState::SubProgramMatchesRenderer("gles", kRendererGLES));
    EXPECT_TRUE(ParserState::SubProgramMatchesRenderer("glesdesktop ", kRendererGLESDesktop));
    EXPECT_TRUE(ParserState::SubProgramMatchesRenderer("opengl d3d9 ", kRendererD3D9));
    EXPECT_FALSE(ParserState::SubProgramMatchesRenderer("opengl ", kRendererDropNamed));
    // These kinds accept any name, in contrast to kRendererDropNamed above, which refuses "opengl
    // ".
    EXPECT_TRUE(ParserState::SubProgramMatchesRenderer("anything", kRendererNull));
    EXPECT_TRUE(ParserState::SubProgramMatchesRenderer("anything", 7));
    EXPECT_TRUE(ParserState::SubProgramMatchesRenderer("anything", 11));

    Parsed desktop = Parse(kProgramShader, kRendererOpenGL);
    ASSERT_NE(nullptr, desktop.shader);
    const ParserPass& pass = PassAt(*desktop.shader, 0, 0);
    // The sub-program for "opengl " and the unnamed one are left. The fragment program still
    // exists with an empty list, so a non-null program does not promise a sub-program.
    ASSERT_EQ(2u, pass.programs[kProgramSlotVertex]->subPrograms.size());
    EXPECT_EQ("desktop", pass.programs[kProgramSlotVertex]->subPrograms[0]->programText);
    EXPECT_TRUE(pass.programs[kProgramSlotFragment]->subPrograms.empty());

    Parsed dropNamed = Parse(kProgramShader, kRendererDropNamed);
    ASSERT_NE(nullptr, dropNamed.shader);
    // Only the unnamed sub-program is left for this kind.
    ASSERT_EQ(1u, PassAt(*dropNamed.shader, 0, 0).programs[kProgramSlotVertex]->subPrograms.size());
}

TEST(ShaderParserTest, ProgramErrorsLetTheParseGoOn) {
    Parsed parsed = Parse(
        "Shader \"e\" { SubShader { Pass {\n"
        "Program \"xp\" { SubProgram { \"x\" } }\n"
        "Program \"fp\" { SubProgram { \"one\" } }\n"
        "Program \"fp\" { SubProgram { \"two\" } }\n"
        "} } }");
    // Both mistakes are reported and the parse still delivers a tree. A program of an unknown type
    // fills no slot; for a repeated type the later program replaces the earlier one in spite of
    // the error.
    ASSERT_NE(nullptr, parsed.shader);
    ASSERT_EQ(2u, parsed.errors.Size());
    auto entry = parsed.errors.GetErrors().begin();
    EXPECT_EQ("Shader program had errors", entry->message);
    EXPECT_EQ(2, entry->line);
    ++entry;
    EXPECT_EQ("Shader program of type 'fp' already exists", entry->message);
    EXPECT_EQ(4, entry->line);
    const ParserPass& pass = PassAt(*parsed.shader, 0, 0);
    EXPECT_EQ(nullptr, pass.programs[kProgramSlotVertex]);
    EXPECT_EQ("two", pass.programs[kProgramSlotFragment]->subPrograms[0]->programText);
}

TEST(ShaderParserTest, ProgramOutsideAPassIsDropped) {
    Parsed parsed = Parse(
        "Shader \"o\" { SubShader { Program \"vp\" { SubProgram { \"lost\" } } Pass { } } }");
    ASSERT_NE(nullptr, parsed.shader);
    // Programs are not inherited the way state commands are: a program given at sub-shader level
    // does not turn up in the pass after it.
    EXPECT_EQ(nullptr, PassAt(*parsed.shader, 0, 0).programs[kProgramSlotVertex]);
}

TEST(ShaderParserTest, ErrorDirectiveKeepsTheTree) {
    Parsed parsed = Parse("Shader \"d\" {\n#error not for this device\nSubShader { Pass { } } }");
    // HasErrors and a null tree are separate results: the directive adds an error with its own
    // text but does not stop the parse.
    ASSERT_NE(nullptr, parsed.shader);
    EXPECT_TRUE(parsed.errors.HasErrors());
    EXPECT_EQ("not for this device", FirstMessage(parsed.errors));
    EXPECT_EQ(2, parsed.errors.GetErrors().begin()->line);
}

TEST(ShaderParserTest, SyntaxErrorsGiveNoTreeAndTheLine) {
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"Shader \"a\" { SubShader { } }", 1, "Parse error: syntax error"},
        {"Shader \"a\" { SubShader { Pass { } ZWrite Off } }", 1, "Parse error: syntax error"},
        {"Shader \"a\" {\nSubShader { Pass { SetTexture [_T]\n ZWrite Off } } }", 3, "Parse error: syntax error"},
        {"Shader \"a\" { SubShader { Pass { ZTest On } } }", 1, "Parse error: syntax error"},
        {"Shader \"a\" { SubShader { Pass { ColorMask Off } } }", 1, "Parse error: syntax error"},
        {"Shader \"a\" { Properties { _T (\"t\", 2D) = \"white\"\n _C (\"c\", Color) = (1,1,1,1) } }", 2,
         "Parse error: syntax error"},
        {"Shader \"a\" { SubShader { Pass { Program \"vp\" { SubProgram { SetTexture [_T] 2D Bind \"vertex\" "
         "Vertex } } } } }",
         1, "Parse error: syntax error"},
        {"Shader \"a\" { } trailing", 1, "Parse error: syntax error"},
        {"Shader \"a\" {\n\n", 3, "Parse error: syntax error"},
        {"Shader \"a\" { /* open", 1, "Parse error: Block comment not closed (EOF in comment)"},
        {"Shader \"a\" {\n#warning\n}", 2, "Parse error: #warning not terminated"},
        {"", 1, "Parse error: syntax error"},
    };
    for (const auto& errorCase : cases) {
        Parsed parsed = Parse(errorCase.text);
        EXPECT_EQ(nullptr, parsed.shader) << errorCase.text;
        ASSERT_FALSE(parsed.errors.Empty()) << errorCase.text;
        // Only the first entry is compared. For a stopped scan that is the lexer's own message,
        // which is more precise than a syntax error.
        EXPECT_EQ(errorCase.message, FirstMessage(parsed.errors)) << errorCase.text;
        EXPECT_EQ(errorCase.line, parsed.errors.GetErrors().begin()->line) << errorCase.text;
    }
}

TEST(ShaderParserTest, FailedParseKeepsTheShaderName) {
    // A good parse first, so that the global holds a name the next calls have to replace. The name
    // is set as soon as it is read, which lets a failed parse still report its shader; a text
    // without a name clears it.
    Parse(kDefaultShaderText);
    Parsed parsed = Parse("Shader \"Broken/One\" { SubShader { } }");
    EXPECT_EQ(nullptr, parsed.shader);
    EXPECT_EQ("Broken/One", LastParsedShaderName);
    Parse("Pass");
    EXPECT_EQ("", LastParsedShaderName);
}

TEST(ShaderParserTest, CompleteTextBeforeAScanStopStillParses) {
    Parsed parsed = Parse("Shader \"s\" { SubShader { Pass { } } }\n#warning");
    // The scan stops behind the final brace, where the shader is already complete, so the tree
    // survives with the error beside it.
    ASSERT_NE(nullptr, parsed.shader);
    EXPECT_EQ("Parse error: #warning not terminated", FirstMessage(parsed.errors));
}

TEST(ShaderParserTest, DeepNestingExhaustsTheStack) {
    std::string text = "Shader \"n\" { ";
    // Each open category stays on the parser's stack until its brace closes. None is closed here,
    // but the stack runs out long before the end of the text, so the message is not a syntax
    // error.
    for (int i = 0; i < 3000; ++i) {
        text += "Category { ";
    }
    Parsed parsed = Parse(text);
    EXPECT_EQ(nullptr, parsed.shader);
    EXPECT_EQ("Parse error: memory exhausted", FirstMessage(parsed.errors));

    std::string nested = "Shader \"n\" { ";
    // The counterpart to the case above: 300 levels must still fit. The closing loop has to run
    // exactly as often as the opening one.
    for (int i = 0; i < 300; ++i) {
        nested += "Category { ";
    }
    nested += "SubShader { Pass { } }";
    for (int i = 0; i < 300; ++i) {
        nested += " }";
    }
    nested += " }";
    Parsed deep = Parse(nested);
    ASSERT_NE(nullptr, deep.shader) << FirstMessage(deep.errors);
    EXPECT_EQ(1u, deep.shader->subShaders.size());
}

TEST(ShaderParserTest, NumbersAsCountsSaturate) {
    PassParse parsed = ParsePassBody("LOD 99999999999999999999");
    ASSERT_NE(nullptr, parsed.pass);
    // The value is far outside the range of int, and converting such a number directly would be
    // undefined, so it is clamped to the nearest limit.
    EXPECT_EQ(2147483647, parsed.pass->state.lod);
    PassParse negative = ParsePassBody("LOD -99999999999999999999");
    ASSERT_NE(nullptr, negative.pass);
    // Written as a difference because 2147483648 does not fit an int literal.
    EXPECT_EQ(-2147483647 - 1, negative.pass->state.lod);
}

}  // namespace

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> CorpusFiles(const char* folder) {
    std::vector<std::filesystem::path> files;
    // Throws when the folder does not exist. The order of a directory iterator is unspecified, so
    // the paths are sorted to make runs and their output repeatable.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LUMELOOM_CORPUS_DIR) / folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ShaderParserCorpusTest, GoodTextsParseWithoutErrors) {
    std::vector<std::filesystem::path> files = CorpusFiles("good");
    // Without this, an empty folder would let the test pass without having parsed anything.
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        Parsed parsed = Parse(ReadFile(path));
        EXPECT_NE(nullptr, parsed.shader) << path << ": " << FirstMessage(parsed.errors);
        EXPECT_TRUE(parsed.errors.Empty()) << path << ": " << FirstMessage(parsed.errors);
        // The EXPECT above does not leave the loop, so a failed parse has to be kept away from the
        // dereference; the remaining files are still checked.
        if (parsed.shader) {
            EXPECT_FALSE(parsed.shader->name.empty()) << path;
        }
    }
}

// Each bad text says on its first line what it gives: "// expect <line>: <message>".
TEST(ShaderParserCorpusTest, BadTextsGiveTheirErrorAtTheirLine) {
    std::vector<std::filesystem::path> files = CorpusFiles("bad");
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        std::string text = ReadFile(path);
        int line = 0;
        char message[128] = {};
        ASSERT_EQ(2, std::sscanf(text.c_str(), "// expect %d: %127[^\n]", &line, message)) << path;
        Parsed parsed = Parse(text);
        EXPECT_EQ(nullptr, parsed.shader) << path;
        ASSERT_FALSE(parsed.errors.Empty()) << path;
        EXPECT_EQ(message, FirstMessage(parsed.errors)) << path;
        EXPECT_EQ(line, parsed.errors.GetErrors().begin()->line) << path;
    }
}

TEST(ShaderParserCorpusTest, GoodTextsBuildTheirTrees) {
    Parsed vertexLit = Parse(ReadFile(std::filesystem::path(LUMELOOM_CORPUS_DIR) / "good/transparent_vertex_lit.shader"));
    ASSERT_NE(nullptr, vertexLit.shader);
    EXPECT_EQ("Transparent/Diffuse", vertexLit.shader->fallback);
    ASSERT_EQ(1u, vertexLit.shader->subShaders.size());
    const ParserShaderState& state = PassAt(*vertexLit.shader, 0, 0).state;
    EXPECT_FALSE(state.depthWrite);
    EXPECT_EQ(5, state.alphaTest);
    EXPECT_EQ(14, state.colorMask);
    EXPECT_TRUE(state.lighting);
    EXPECT_EQ(MakePropertyVector(ID("_SpecColor")), state.materialSpecular);
    EXPECT_EQ(3u, vertexLit.shader->subShaders[0]->tags.size());
    EXPECT_EQ(0x02010103u, PassAt(*vertexLit.shader, 0, 0).stages[0].colorCombiner);
    // Read byte by byte, this is scale 1, texture alpha, multiply, primary alpha; the colour word
    // has scale 2 and the plain sources. The two differ, so the text gives alpha a part of its
    // own.
    EXPECT_EQ(0x01050107u, PassAt(*vertexLit.shader, 0, 0).stages[0].alphaCombiner);

    Parsed programs = Parse(ReadFile(std::filesystem::path(LUMELOOM_CORPUS_DIR) / "good/programs.shader"));
    ASSERT_NE(nullptr, programs.shader);
    EXPECT_TRUE(programs.shader->fallbackOff);
    ASSERT_EQ(3u, programs.shader->subShaders[0]->passes.size());
    // Texgen mode 2 is ObjectLinear.
    EXPECT_EQ(2, programs.shader->properties[0].textureDefault.texGenMode);
    const ParserPass& pass = PassAt(*programs.shader, 0, 0);
    ASSERT_EQ(1u, pass.programs[kProgramSlotVertex]->subPrograms.size());
    // Searches for one word only, so the check does not depend on the exact program text in the
    // file.
    EXPECT_NE(std::string::npos, pass.programs[kProgramSlotVertex]->subPrograms[0]->programText.find("gl_Position"));
    EXPECT_EQ(100, programs.shader->subShaders[0]->lod);
}

}  // namespace
