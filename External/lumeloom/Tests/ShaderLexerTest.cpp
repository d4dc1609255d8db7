/*
 * Feeds short shader texts to the static ShaderLexer interface and checks what comes out: the
 * tokens, the line counter and the error list. ScanText does the work for nearly every test: it
 * installs an error list and an input, pulls tokens until one has kind 0, and returns everything
 * as a Scan. Describe turns each token into a word, so an expected stream is one readable string.
 * The lexer switches state on certain words, so the same word can give different tokens depending
 * on what came before it in the text.
 */
#include "External/lumeloom/Library/ShaderLexer.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "ShaderGrammar.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Built once, on the first call, and shared by later ones. A kind that is neither listed here nor
// handled directly by Describe shows up as "?" in the token string.
const std::map<int, const char*>& TokenNames() {
    static const std::map<int, const char*> names = {
        {TOK_SHADER, "SHADER"}, {TOK_PROPERTIES, "PROPERTIES"}, {TOK_SUBSHADER, "SUBSHADER"},
        {TOK_CATEGORY, "CATEGORY"}, {TOK_FALLBACK, "FALLBACK"}, {TOK_DEPENDENCY, "DEPENDENCY"},
        {TOK_TAGS, "TAGS"}, {TOK_LOD, "LOD"}, {TOK_NAME, "NAME"}, {TOK_PASS, "PASS"},
        {TOK_USEPASS, "USEPASS"}, {TOK_GRABPASS, "GRABPASS"}, {TOK_PROGRAM, "PROGRAM"},
        {TOK_SUBPROGRAM, "SUBPROGRAM"}, {TOK_RANGE, "RANGE"}, {TOK_FLOAT, "FLOAT"}, {TOK_VECTOR, "VECTOR"},
        {TOK_MATRIX, "MATRIX"}, {TOK_KEYWORDS, "KEYWORDS"}, {TOK_CONSTBUFFER, "CONSTBUFFER"},
        {TOK_BINDCB, "BINDCB"}, {TOK_BINDCHANNELS, "BINDCHANNELS"}, {TOK_BIND, "BIND"}, {TOK_COLOR, "COLOR"},
        {TOK_ON, "ON"}, {TOK_OFF, "OFF"}, {TOK_ZWRITE, "ZWRITE"}, {TOK_LIGHTING, "LIGHTING"},
        {TOK_ALPHATOMASK, "ALPHATOMASK"}, {TOK_SEPARATESPECULAR, "SEPARATESPECULAR"}, {TOK_CULL, "CULL"},
        {TOK_OFFSET, "OFFSET"}, {TOK_MATERIAL, "MATERIAL"}, {TOK_AMBIENT, "AMBIENT"}, {TOK_DIFFUSE, "DIFFUSE"},
        {TOK_SPECULAR, "SPECULAR"}, {TOK_EMISSION, "EMISSION"}, {TOK_SHININESS, "SHININESS"},
        {TOK_BLEND, "BLEND"}, {TOK_BLENDOP, "BLENDOP"}, {TOK_ZTEST, "ZTEST"}, {TOK_ALPHATEST, "ALPHATEST"},
        {TOK_FOG, "FOG"}, {TOK_COLORMASK, "COLORMASK"}, {TOK_COLORMATERIAL, "COLORMATERIAL"},
        {TOK_SETTEXTURE, "SETTEXTURE"}, {TOK_CONSTANTCOLOR, "CONSTANTCOLOR"}, {TOK_COMBINE, "COMBINE"},
        {TOK_ONE, "ONE"}, {TOK_QUAD, "QUAD"}, {TOK_DOUBLE, "DOUBLE"}, {TOK_LERP, "LERP"}, {TOK_DOT3, "DOT3"},
        {TOK_DOT3RGBA, "DOT3RGBA"}, {TOK_LIGHTMAPMODE, "LIGHTMAPMODE"}, {TOK_TEXGEN, "TEXGEN"},
        {TOK_MODE, "MODE"}, {TOK_DENSITY, "DENSITY"}, {TOK_DIMENSION, "DIMENSION"},
        {TOK_CULL_MODE, "CULL_MODE"}, {TOK_BLEND_FACTOR, "BLEND_FACTOR"}, {TOK_BLEND_OP, "BLEND_OP"},
        {TOK_COMPARISON, "COMPARISON"}, {TOK_COLOR_MASK, "COLOR_MASK"}, {TOK_COMBINER_SOURCE, "COMBINER_SOURCE"},
        {TOK_FOG_MODE, "FOG_MODE"}, {TOK_COLORMATERIAL_MODE, "COLORMATERIAL_MODE"},
        {TOK_TEXGEN_MODE, "TEXGEN_MODE"}, {TOK_CHANNEL, "CHANNEL"},
    };
    return names;
}

// Kinds whose intValue Describe prints. A kind left out of this list would appear by name alone,
// and a wrong value in its tokens would go unnoticed by the comparisons.
bool CarriesValue(int kind) {
    switch (kind) {
    case TOK_DIMENSION: case TOK_CULL_MODE: case TOK_BLEND_FACTOR: case TOK_BLEND_OP: case TOK_COMPARISON:
    case TOK_COLOR_MASK: case TOK_COMBINER_SOURCE: case TOK_FOG_MODE: case TOK_COLORMATERIAL_MODE:
    case TOK_TEXGEN_MODE: case TOK_CHANNEL:
        return true;
    default:
        return false;
    }
}

// One token as "KIND", "KIND=value", "KIND:text" or 'c' for a single character.
std::string Describe(const ShaderLexer::Token& token) {
    // Numbers, identifiers, strings and property references are handled first because their
    // payload is not intValue. Kinds 1 to 255 are the character itself, so '{' needs no entry in
    // the name table. Numbers use the stream's default format, which is why "00.5" is expected as
    // NUMBER=0.5.
    std::ostringstream out;
    if (token.kind == TOK_NUMBER) {
        out << "NUMBER=" << token.floatValue;
    } else if (token.kind == TOK_IDENTIFIER) {
        out << "ID:" << token.text;
    } else if (token.kind == TOK_STRING) {
        out << "STRING:" << token.text;
    } else if (token.kind == TOK_PROPERTY_REF) {
        out << "REF:" << token.text;
    } else if (token.kind > 0 && token.kind < 256) {
        out << "'" << static_cast<char>(token.kind) << "'";
    } else {
        auto name = TokenNames().find(token.kind);
        out << (name != TokenNames().end() ? name->second : "?");
        if (CarriesValue(token.kind)) {
            out << "=" << token.intValue;
        }
    }
    return out.str();
}

struct Scan {
    std::string tokens;     // described, blank-separated
    std::vector<int> lines;  // the line counter after each token
    ShaderErrorList errors;
};

Scan ScanText(const std::string& text) {
    Scan scan;
    // The lexer is static and is given addresses of a local list and of the caller's text, so both
    // are detached again before this function returns. The list has to be set before scanning
    // starts, since directives and scan stops report into it.
    ShaderLexer::SetErrorList(&scan.errors);
    ShaderLexer::SetInput(text.data(), text.size());
    // Kind 0 covers the normal end, a NUL byte and a scan stopped by an error; only the error list
    // tells the last case apart.
    for (ShaderLexer::Token token = ShaderLexer::Next(); token.kind != 0; token = ShaderLexer::Next()) {
        scan.tokens += (scan.tokens.empty() ? "" : " ") + Describe(token);
        // Read after the token is complete, so a string that spans line breaks records the line on
        // which it ends.
        scan.lines.push_back(ShaderLexer::GetLine());
    }
    ShaderLexer::ReleaseInput();
    ShaderLexer::SetErrorList(nullptr);
    return scan;
}

struct TokenCase {
    const char* text;
    const char* tokens;
};

// Each text starts in the main state, and a change of state lasts into the following words of the
// same text. "Pass" after "Fog" is therefore ID:Pass, while "Pass" after "ZTest Off" is PASS
// again. Values follow from the tables: TexCoord0 to TexCoord7 give 5 to 12 and Attr0 to Attr15
// give 13 to 28, so Attr16 drops back to an identifier. "ColorMask rbR0" gives 10, the value of R
// and B together; the repeated R and the 0 change nothing.
const TokenCase kTokenCases[] = {
    // Main state: words in any case, identifiers that merely start like a word.
    {"subshader SUBSHADER SubShader SubShaders", "SUBSHADER SUBSHADER SUBSHADER ID:SubShaders"},
    {"Pass Pass1 UsePass GrabPass", "PASS ID:Pass1 USEPASS GRABPASS"},
    {"Shader Properties Category Fallback Dependency Tags LOD Name Program SubProgram",
     "SHADER PROPERTIES CATEGORY FALLBACK DEPENDENCY TAGS LOD NAME PROGRAM SUBPROGRAM"},
    {"Range Float Vector Matrix Keywords ConstBuffer BindCB BindChannels Color",
     "RANGE FLOAT VECTOR MATRIX KEYWORDS CONSTBUFFER BINDCB BINDCHANNELS COLOR"},
    {"On True Off False", "ON ON OFF OFF"},
    {"ZWrite Lighting AlphaToMask SeparateSpecular Cull Offset Material Ambient Diffuse Specular Emission "
     "Shininess Blend BlendOp",
     "ZWRITE LIGHTING ALPHATOMASK SEPARATESPECULAR CULL OFFSET MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION "
     "SHININESS BLEND BLENDOP"},
    {"Front Back", "CULL_MODE=1 CULL_MODE=2"},
    {"Zero One DstColor SrcColor OneMinusDstColor SrcAlpha OneMinusSrcColor DstAlpha OneMinusDstAlpha "
     "SrcAlphaSaturate OneMinusSrcAlpha",
     "BLEND_FACTOR=0 BLEND_FACTOR=1 BLEND_FACTOR=2 BLEND_FACTOR=3 BLEND_FACTOR=4 BLEND_FACTOR=5 BLEND_FACTOR=6 "
     "BLEND_FACTOR=7 BLEND_FACTOR=8 BLEND_FACTOR=9 BLEND_FACTOR=10"},
    {"ConstantColor OneMinusConstantColor ConstantAlpha OneMinusConstantAlpha",
     "BLEND_FACTOR=1 BLEND_FACTOR=0 BLEND_FACTOR=1 BLEND_FACTOR=0"},
    {"Add Sub RevSub Min Max", "BLEND_OP=0 BLEND_OP=1 BLEND_OP=2 BLEND_OP=3 BLEND_OP=4"},
    {"2D", "DIMENSION=2"},
    {"Cube Rect Any 3D", "DIMENSION=4 DIMENSION=2 DIMENSION=5 DIMENSION=3"},
    // Literals.
    {"1. -1.5 -.5 00.5 42", "NUMBER=1 NUMBER=-1.5 NUMBER=-0.5 NUMBER=0.5 NUMBER=42"},
    {". - +1 1e5", "'.' '-' '+' NUMBER=1 NUMBER=1 ID:e5"},
    {"- 1", "'-' NUMBER=1"},
    {"[#x] [_Color] [1] [] [a b]", "REF:#x REF:_Color '[' NUMBER=1 ']' '[' ']' '[' ID:a ID:b ']'"},
    {"#line5 #lines _a#b", "ID:#line5 ID:#lines ID:_a#b"},
    {"#warningX #errors", "ID:#warningX ID:#errors"},
    {"\"a\\b\" \"\"", "STRING:a\\b STRING:"},
    {"\"open", "'\"' ID:open"},
    {"{ } ( ) , = * + -", "'{' '}' '(' ')' ',' '=' '*' '+' '-'"},
    // Comments.
    {"// note\nShader /* a /* b */ c */ Pass", "SHADER PASS"},
    {"/***/ x", "ID:x"},
    {"/* a */* b", "'*' ID:b"},
    {"/* /* a */* b */ */ x", "ID:x"},
    // Comparison state.
    {"ZTest Never ZTest Less ZTest Equal ZTest LEqual ZTest Greater",
     "ZTEST COMPARISON=1 ZTEST COMPARISON=2 ZTEST COMPARISON=3 ZTEST COMPARISON=4 ZTEST COMPARISON=5"},
    {"AlphaTest NotEqual AlphaTest GEqual AlphaTest Always ZTest True",
     "ALPHATEST COMPARISON=6 ALPHATEST COMPARISON=7 ALPHATEST COMPARISON=8 ZTEST COMPARISON=4"},
    {"ZTest Off ZTest False Pass", "ZTEST OFF ZTEST OFF PASS"},
    {"ZTest On", "ZTEST ID:On"},
    // Colour-mask state.
    {"ColorMask RGBA Pass", "COLORMASK COLOR_MASK=15 PASS"},
    {"ColorMask 0", "COLORMASK COLOR_MASK=0"},
    {"ColorMask rbR0", "COLORMASK COLOR_MASK=10"},
    {"ColorMask Red", "COLORMASK ID:Red"},
    {"ColorMask Off", "COLORMASK ID:Off"},
    // Texture-stage state.
    {"SetTexture Previous Texture Constant Primary",
     "SETTEXTURE COMBINER_SOURCE=0 COMBINER_SOURCE=1 COMBINER_SOURCE=2 COMBINER_SOURCE=3"},
    {"SetTexture Previous Alpha Texture Alpha Constant Alpha primary alpha",
     "SETTEXTURE COMBINER_SOURCE=4 COMBINER_SOURCE=5 COMBINER_SOURCE=6 COMBINER_SOURCE=7"},
    {"SetTexture Previous  Alpha", "SETTEXTURE COMBINER_SOURCE=0 ID:Alpha"},
    {"SetTexture ConstantColor Combine One Quad Double Lerp Dot3 Dot3RGBA LightmapMode",
     "SETTEXTURE CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE"},
    {"SetTexture Bind SetTexture 2D Float Vector Matrix Keywords ConstBuffer BindCB",
     "SETTEXTURE BIND SETTEXTURE DIMENSION=2 FLOAT VECTOR MATRIX KEYWORDS CONSTBUFFER BINDCB"},
    {"SetTexture Color Pass } Color", "SETTEXTURE ID:Color ID:Pass '}' COLOR"},
    {"Cube Combine", "DIMENSION=4 COMBINE"},
    // Texgen state: the main words without the texture and parameter words, and the modes.
    {"SetTexture TexGen SphereMap ObjectLinear", "SETTEXTURE TEXGEN TEXGEN_MODE=1 ID:ObjectLinear"},
    {"SetTexture TexGen Pass Color SetTexture 2D Float EyeLinear Combine",
     "SETTEXTURE TEXGEN PASS COLOR ID:SetTexture NUMBER=2 ID:D ID:Float TEXGEN_MODE=3 COMBINE"},
    {"SetTexture TexGen ObjectLinear TexGen CubeReflect TexGen CubeNormal",
     "SETTEXTURE TEXGEN TEXGEN_MODE=2 TEXGEN TEXGEN_MODE=4 TEXGEN TEXGEN_MODE=5"},
    // Fog state.
    {"Fog { Color Mode Density Range Off Linear Exp Exp2 Global } Off",
     "FOG '{' COLOR MODE DENSITY RANGE FOG_MODE=0 FOG_MODE=1 FOG_MODE=2 FOG_MODE=3 FOG_MODE=-1 '}' OFF"},
    {"Fog Pass", "FOG ID:Pass"},
    // Colour-material state skips everything up to its mode.
    {"ColorMaterial xyz [a] \"s\" 1 Emission Pass", "COLORMATERIAL COLORMATERIAL_MODE=1 PASS"},
    {"ColorMaterial AmbientAndDiffuse", "COLORMATERIAL COLORMATERIAL_MODE=2"},
    // Bind-channel state.
    {"Bind Vertex Bind Color Bind Color0 Bind Normal Bind TexCoord",
     "BIND CHANNEL=1 BIND CHANNEL=2 BIND CHANNEL=2 BIND CHANNEL=3 BIND CHANNEL=4"},
    {"Bind TexCoord0 Bind TexCoord7 Bind Attr0 Bind Attr5 Bind Attr15",
     "BIND CHANNEL=5 BIND CHANNEL=12 BIND CHANNEL=13 BIND CHANNEL=18 BIND CHANNEL=28"},
    {"Bind Attr16", "BIND ID:Attr16"},
    {"Bind SetTexture Float Bind Pass Vertex Color", "BIND ID:SetTexture ID:Float BIND PASS CHANNEL=1 COLOR"},
    {"Bind \"texcoord\", texcoord1", "BIND STRING:texcoord ',' CHANNEL=6"},
};

TEST(ShaderLexerTest, TokensOfEveryState) {
    for (const TokenCase& tokenCase : kTokenCases) {
        EXPECT_EQ(tokenCase.tokens, ScanText(tokenCase.text).tokens) << "text: " << tokenCase.text;
    }
}

TEST(ShaderLexerTest, TextureDefaultWithoutBracesStaysInTextureStageState) {
    // The word 2D moves the lexer into the texture-stage state, where Color is a plain identifier.
    // Only the closing brace leads back to the main state, so the second text, with its {}, gets
    // the COLOR token.
    EXPECT_EQ("ID:_A '(' STRING:a ',' DIMENSION=2 ')' '=' STRING:white ID:_C '(' STRING:c ',' ID:Color ')'",
              ScanText("_A (\"a\", 2D) = \"white\" _C (\"c\", Color)").tokens);
    EXPECT_EQ("ID:_A '(' STRING:a ',' DIMENSION=2 ')' '=' STRING:white '{' '}' ID:_C '(' STRING:c ',' COLOR ')'",
              ScanText("_A (\"a\", 2D) = \"white\" {} _C (\"c\", Color)").tokens);
}

TEST(ShaderLexerTest, EndOfInputInEveryState) {
    // Apart from the empty text, these end right after a word that switches state, so each state
    // meets the end of input with nothing else to read.
    const char* texts[] = {"", "ZTest", "ColorMask", "SetTexture", "Fog", "ColorMaterial", "SetTexture TexGen", "Bind"};
    for (const char* text : texts) {
        Scan scan = ScanText(text);
        EXPECT_TRUE(scan.errors.Empty()) << text;
    }
}

TEST(ShaderLexerTest, NulByteEndsTheTokens) {
    // The explicit length, 4 + 1 + 6 = 11, keeps the bytes after the NUL in the string; built from
    // the literal alone, it would stop at "Pass" and prove nothing.
    const std::string text("Pass\0Shader", 11);
    EXPECT_EQ("PASS", ScanText(text).tokens);
}

struct LineCase {
    const char* text;
    std::vector<int> lines;
};

TEST(ShaderLexerTest, LineBreaksCountOnceWhereverTheyStand) {
    const LineCase cases[] = {
        {"a\nb\r\nc\rd\n\re\n\nf", {1, 2, 3, 4, 5, 7}},
        {"\"x\ny\r\nz\" w", {3, 3}},
        {"/* a\n /* b\r\n */ \r */ z", {4}},
        {"ColorMaterial\n\nx Emission z", {1, 3, 3}},
        {"// c\r\nz", {2}},
    };
    for (const LineCase& lineCase : cases) {
        EXPECT_EQ(lineCase.lines, ScanText(lineCase.text).lines) << lineCase.text;
    }
}

TEST(ShaderLexerTest, LineDirectiveSetsTheNextLine) {
    const LineCase cases[] = {
        {"#line 10\nz", {10}},
        {"#line 10\r\nz", {10}},
        {"a #line\t1 0\nz\nw", {1, 10, 11}},
        {"#line\nz", {0}},
        {"#line 7x z", {7}},
        {"#line 3\n\rz", {4}},
        {"#line 5", {}},
    };
    for (const LineCase& lineCase : cases) {
        EXPECT_EQ(lineCase.lines, ScanText(lineCase.text).lines) << lineCase.text;
    }
    // The x that ends the number is swallowed with the directive and does not become a token.
    EXPECT_EQ("ID:z", ScanText("#line 7x z").tokens);
}

TEST(ShaderLexerTest, LineNumberTooLargeForTheCounterSaturates) {
    // The two breaks before w must not push the counter past INT_MAX, as signed overflow is
    // undefined.
    Scan scan = ScanText("#line 99999999999999999999\nz\n\nw");
    EXPECT_EQ((std::vector<int>{INT_MAX, INT_MAX}), scan.lines);

    // The 256th digit ends the directive; the digits after it are scanned as a number.
    std::string text = "#line " + std::string(255, '0') + "12 z";
    Scan longDirective = ScanText(text);
    EXPECT_EQ("NUMBER=2 ID:z", longDirective.tokens);
    EXPECT_EQ(0, longDirective.lines.front());
}

TEST(ShaderLexerTest, WarningAndErrorDirectivesGoIntoTheList) {
    // Blanks before the message are skipped, those after it are kept. The directives yield no
    // tokens, and each entry carries the directive's own line.
    Scan scan = ScanText("a\n#warning  take care \n#error broken\nz");
    EXPECT_EQ("ID:a ID:z", scan.tokens);
    ASSERT_EQ(2u, scan.errors.Size());
    auto entry = scan.errors.GetErrors().begin();
    EXPECT_EQ("take care ", entry->message);
    EXPECT_EQ(2, entry->line);
    EXPECT_TRUE(entry->warning);
    ++entry;
    EXPECT_EQ("broken", entry->message);
    EXPECT_EQ(3, entry->line);
    EXPECT_FALSE(entry->warning);
    EXPECT_EQ(4, scan.lines.back());
}

TEST(ShaderLexerTest, ScanStopsWithAReportedError) {
    const struct {
        const char* text;
        const char* message;
        int line;
    } cases[] = {
        {"a #warning\nz", "Parse error: #warning not terminated", 1},
        {"a\n#warning runs to the end", "Parse error: #warning not terminated", 2},
        {"#error", "Parse error: #error not terminated", 1},
        {"a /* never\n closed", "Parse error: Block comment not closed (EOF in comment)", 2},
        {"/* a /* b */", "Parse error: Block comment not closed (EOF in comment)", 1},
    };
    for (const auto& stopCase : cases) {
        Scan scan = ScanText(stopCase.text);
        ASSERT_EQ(1u, scan.errors.Size()) << stopCase.text;
        EXPECT_EQ(stopCase.message, scan.errors.GetErrors().begin()->message);
        EXPECT_EQ(stopCase.line, scan.errors.GetErrors().begin()->line);
        EXPECT_TRUE(scan.errors.HasErrors());
    }
}

TEST(ShaderLexerTest, EachInputStartsAtLineOneInTheMainState) {
    // Called only for what it could leave behind: the comparison state, in which a word such as On
    // is just an identifier, and an advanced line counter.
    ScanText("ZTest\n\n");
    EXPECT_EQ("PASS", ScanText("Pass").tokens);
    EXPECT_EQ(std::vector<int>{1}, ScanText("Pass").lines);
}

}  // namespace
