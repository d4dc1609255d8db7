/*
 * Composes the source texts of the built-in shaders and returns them with their local identifiers
 * and file names. Tables of feature bits and blend states describe the surface and particle
 * families, and small functions turn each row into properties, states, fixed-function passes and
 * GLES programs. The lit programs are assembled in pieces: defines, a shared vertex part, an
 * albedo part that opens the fragment main, and a shared lighting part that closes it. Shaders
 * refer to one another by name through fallbacks, so a shader's name is also the key by which
 * others reach it. MakeBuiltinShaderSources joins the generated texts with the fixed ones and with
 * those taken from the runtime headers.
 */
#include "BuiltinResources/BuiltinShaderSources.h"

#include "Runtime/Camera/BuiltinEffectShaders.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/BuiltinDepthShaders.h"
#include "Runtime/Camera/RenderLoops/BuiltinShadowShaders.h"
#include "Runtime/Camera/RenderLayers/BuiltinGUIShaders.h"
#include "Runtime/GUI/GUIShaders.h"

namespace {

// What a lit surface shader declares and how its vertex-lit pass combines them. Normal and
// height maps are declared so that materials keep them, but the fixed-function pass lights
// per vertex and does not read them.
enum SurfaceFeature {
    // Adds the highlight colour and shininess to the properties, the specular terms to the
    // vertex-lit pass and LIT_SPECULAR to the forward programs.
    kSpecular = 1 << 0,
    // Changes the text by the _BumpMap property alone, so a bumped shader is lit exactly like its
    // plain counterpart.
    kBumpMap = 1 << 1,
    // Likewise adds only properties, the height and its map.
    kParallax = 1 << 2,
    // Multiplies a second texture over the first and doubles the result, so a mid-grey detail of
    // 0.5 leaves the colour as it was.
    kDetail = 1 << 3,
    // Makes part of the surface shine by itself, as much as the alpha of _Illum says.
    kIllumin = 1 << 4,
    // Adds a cube map scaled by _ReflectColor on top of the lit colour.
    kReflect = 1 << 5,
    // Blends by alpha instead of writing depth. It is tested before kCutout where tags and states
    // are chosen, so it would win if a row set both; no row does.
    kTransparent = 1 << 6,
    // Drops pixels whose alpha is not above _Cutoff, through the alpha test in the fixed-function
    // pass and a discard in the programs.
    kCutout = 1 << 7,
    // Besides adding _Emission, this bit marks the vertex-lit shaders: HasForwardPass takes it as
    // the sign to leave the per-pixel sub-shader out.
    kEmissionColor = 1 << 8,
    // Replaces lighting by the main colour in the fixed-function pass and also rules out a forward
    // sub-shader.
    kUnlit = 1 << 9,
};

struct SurfaceShader {
    // Written into the file as the object's identifier, so it must be unique among all the
    // sources. HasForwardPass also singles out the value 1.
    int localIdentifier;
    // The writer names the shader object after this, without directory and extension.
    const char* fileName;
    // Other rows name this text as their fallback, and SurfaceShaderText compares it with
    // "VertexLit", "Transparent/Cutout/VertexLit" and "Diffuse" to add their extra parts. A rename
    // has to follow in all those places.
    const char* shaderName;
    // SurfaceFeature bits joined by or; 0 is a plain opaque diffuse surface.
    unsigned features;
    // The simpler shader of the family that draws instead where this one cannot run; null
    // for the families' plainest.
    const char* fallback;
};

// The usual bit groups of the rows below. Joining one with a bit it already holds changes nothing,
// so kBumpMap | kVertexLit or kIllumin | kBumpSpec need no care about overlaps.
const unsigned kVertexLit = kSpecular | kEmissionColor;
const unsigned kBumpSpec = kBumpMap | kSpecular;
const unsigned kParallaxDiffuse = kBumpMap | kParallax;
const unsigned kParallaxSpec = kBumpMap | kParallax | kSpecular;

// Each fallback is the name of another row, and the chains get simpler step by step: "Parallax
// Specular" goes to "Bumped Specular", "Specular" and then "VertexLit". The opaque, self-lit and
// reflective families all end there and so reach its shadow passes. The transparent family ends at
// its own vertex-lit shader, which has none, and the cut-out family ends at one with clipping
// shadow passes.
const SurfaceShader kSurfaceShaders[] = {
    {1, "Normal-DiffuseFast.shader", "Legacy Shaders/Diffuse Fast", 0, "VertexLit"},
    {2, "Normal-Bumped.shader", "Bumped Diffuse", kBumpMap, "Diffuse"},
    {3, "Normal-Glossy.shader", "Specular", kSpecular, "VertexLit"},
    {4, "Normal-BumpSpec.shader", "Bumped Specular", kBumpSpec, "Specular"},
    {5, "Normal-DiffuseDetail.shader", "Diffuse Detail", kDetail, "Diffuse"},
    {6, "Normal-VertexLit.shader", "VertexLit", kVertexLit, nullptr},
    {7, "Normal-Diffuse.shader", "Diffuse", 0, "VertexLit"},
    {8, "Normal-Parallax.shader", "Parallax Diffuse", kParallaxDiffuse, "Bumped Diffuse"},
    {9, "Normal-ParallaxSpec.shader", "Parallax Specular", kParallaxSpec, "Bumped Specular"},
    {10, "Illumin-Diffuse.shader", "Self-Illumin/Diffuse", kIllumin, "Self-Illumin/VertexLit"},
    {11, "Illumin-Bumped.shader", "Self-Illumin/Bumped Diffuse", kIllumin | kBumpMap, "Self-Illumin/Diffuse"},
    {12, "Illumin-Glossy.shader", "Self-Illumin/Specular", kIllumin | kSpecular, "Self-Illumin/VertexLit"},
    {13, "Illumin-BumpSpec.shader", "Self-Illumin/Bumped Specular", kIllumin | kBumpSpec, "Self-Illumin/Specular"},
    {14, "Illumin-VertexLit.shader", "Self-Illumin/VertexLit", kIllumin | kVertexLit, "VertexLit"},
    {15, "Illumin-Parallax.shader", "Self-Illumin/Parallax Diffuse", kIllumin | kParallaxDiffuse, "Self-Illumin/Bumped Diffuse"},
    {16, "Illumin-ParallaxSpec.shader", "Self-Illumin/Parallax Specular", kIllumin | kParallaxSpec, "Self-Illumin/Bumped Specular"},
    {20, "Reflect-Diffuse.shader", "Reflective/Diffuse", kReflect, "Reflective/VertexLit"},
    {21, "Reflect-Bumped.shader", "Reflective/Bumped Diffuse", kReflect | kBumpMap, "Reflective/Bumped VertexLit"},
    {22, "Reflect-Glossy.shader", "Reflective/Specular", kReflect | kSpecular, "Reflective/VertexLit"},
    {23, "Reflect-BumpSpec.shader", "Reflective/Bumped Specular", kReflect | kBumpSpec, "Reflective/Bumped Diffuse"},
    {24, "Reflect-VertexLit.shader", "Reflective/VertexLit", kReflect | kVertexLit, "VertexLit"},
    {25, "Reflect-BumpNolight.shader", "Reflective/Bumped Unlit", kReflect | kBumpMap | kUnlit, "Reflective/VertexLit"},
    {26, "Reflect-BumpVertexLit.shader", "Reflective/Bumped VertexLit", kReflect | kBumpMap | kVertexLit, "Reflective/VertexLit"},
    {27, "Reflect-Parallax.shader", "Reflective/Parallax Diffuse", kReflect | kParallaxDiffuse, "Reflective/Bumped Diffuse"},
    {28, "Reflect-ParallaxSpec.shader", "Reflective/Parallax Specular", kReflect | kParallaxSpec, "Reflective/Bumped Specular"},
    {30, "Alpha-Diffuse.shader", "Transparent/Diffuse", kTransparent, "Transparent/VertexLit"},
    {31, "Alpha-Bumped.shader", "Transparent/Bumped Diffuse", kTransparent | kBumpMap, "Transparent/Diffuse"},
    {32, "Alpha-Glossy.shader", "Transparent/Specular", kTransparent | kSpecular, "Transparent/VertexLit"},
    {33, "Alpha-BumpSpec.shader", "Transparent/Bumped Specular", kTransparent | kBumpSpec, "Transparent/Specular"},
    {34, "Alpha-VertexLit.shader", "Transparent/VertexLit", kTransparent | kVertexLit, nullptr},
    {35, "Alpha-Parallax.shader", "Transparent/Parallax Diffuse", kTransparent | kParallaxDiffuse, "Transparent/Bumped Diffuse"},
    {36, "Alpha-ParallaxSpec.shader", "Transparent/Parallax Specular", kTransparent | kParallaxSpec, "Transparent/Bumped Specular"},
    {50, "AlphaTest-VertexLit.shader", "Transparent/Cutout/VertexLit", kCutout | kVertexLit, nullptr},
    {51, "AlphaTest-Diffuse.shader", "Transparent/Cutout/Diffuse", kCutout, "Transparent/Cutout/VertexLit"},
    {52, "AlphaTest-Bumped.shader", "Transparent/Cutout/Bumped Diffuse", kCutout | kBumpMap, "Transparent/Cutout/Diffuse"},
    {53, "AlphaTest-Glossy.shader", "Transparent/Cutout/Specular", kCutout | kSpecular, "Transparent/Cutout/VertexLit"},
    {54, "AlphaTest-BumpSpec.shader", "Transparent/Cutout/Bumped Specular", kCutout | kBumpSpec, "Transparent/Cutout/Specular"},
};

// True when any of the given bits is set, so it should be asked about one feature at a time: a
// group such as kParallaxSpec would already match on kSpecular alone.
bool Has(unsigned features, unsigned feature) { return (features & feature) != 0; }

// Writes the property block. The names here are the ones the texture stages, the bracketed states
// and the program uniforms read, so a name changed here must change in all of them.
std::string SurfaceProperties(unsigned f) {
    std::string text = "  Properties {\n    _Color (\"Main Color\", Color) = (1,1,1,1)\n";
    // The forward program multiplies the shininess by 128 to get its exponent, so the default
    // 0.078125 means a power of 10 and the upper end of the range a power of 128.
    if (Has(f, kSpecular)) {
        text += "    _SpecColor (\"Specular Color\", Color) = (0.5,0.5,0.5,1)\n"
                "    _Shininess (\"Shininess\", Range (0.01, 1)) = 0.078125\n";
    }
    // Black by default, so a vertex-lit material gives off no light until it is set.
    if (Has(f, kEmissionColor)) text += "    _Emission (\"Emissive Color\", Color) = (0,0,0,0)\n";
    if (Has(f, kReflect)) text += "    _ReflectColor (\"Reflection Color\", Color) = (1,1,1,0.5)\n";
    // The condition as a whole selects between the two lines, since || binds tighter than ?:. Only
    // the label shown for the texture differs; the property is the same.
    text += Has(f, kTransparent) || Has(f, kCutout) ? "    _MainTex (\"Base (RGB) Trans (A)\", 2D) = \"white\" {}\n"
                                                     : "    _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n";
    // Grey is the neutral default, because the detail is doubled after the multiplication.
    if (Has(f, kDetail)) text += "    _Detail (\"Detail (RGB)\", 2D) = \"gray\" {}\n";
    if (Has(f, kIllumin)) {
        text += "    _Illum (\"Illumin (A)\", 2D) = \"white\" {}\n"
                "    _EmissionLM (\"Emission (Lightmapper)\", Float) = 0\n";
    }
    // TexGen supplies the reflection coordinates to the fixed-function stage; the forward program
    // works out its own reflection vector from the normal and the view.
    if (Has(f, kReflect)) text += "    _Cube (\"Reflection Cubemap\", Cube) = \"_Skybox\" { TexGen CubeReflect }\n";
    if (Has(f, kBumpMap)) text += "    _BumpMap (\"Normalmap\", 2D) = \"bump\" {}\n";
    if (Has(f, kParallax)) {
        text += "    _Parallax (\"Height\", Range (0.005, 0.08)) = 0.02\n"
                "    _ParallaxMap (\"Heightmap (A)\", 2D) = \"black\" {}\n";
    }
    // Serves the AlphaTest state, the forward programs and the cut-out shadow passes alike, so the
    // shape that is drawn and the shape that casts a shadow agree.
    if (Has(f, kCutout)) text += "    _Cutoff (\"Alpha cutoff\", Range (0,1)) = 0.5\n";
    return text + "  }\n";
}

// Tags and states of the fixed-function sub-shader. ForwardSubShaderText spells out the same tags
// for the per-pixel one, so a change of queue or render type belongs in both.
std::string SurfaceTagsAndStates(unsigned f) {
    // Depth is not written, so a transparent surface does not hide another one that is drawn after
    // it and lies behind it.
    if (Has(f, kTransparent)) {
        return "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
               "    ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n";
    }
    // Greater rejects a pixel whose alpha equals the cutoff, which matches the programs, where the
    // discard tests for less or equal.
    if (Has(f, kCutout)) {
        return "    Tags { \"Queue\" = \"AlphaTest\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"TransparentCutout\" }\n"
               "    AlphaTest Greater [_Cutoff]\n";
    }
    return "    Tags { \"RenderType\" = \"Opaque\" }\n";
}

// Lit fixed-function passes are vertex-lit passes: the forward path draws them with the
// lights set up per vertex, where an untagged pass would get none.
const char kVertexLightModeTag[] = "      Tags { \"LightMode\" = \"Vertex\" }\n";

// Writes the one fixed-function pass. The texture stages run in the order they are added and each
// works on the result of the one before, so lighting and main texture come first, then the detail,
// then the reflection.
std::string SurfacePass(unsigned f) {
    std::string text = "    Pass {\n";
    // The unlit pass takes neither the light mode tag nor a material: its colour is just the
    // texture times _Color.
    if (Has(f, kUnlit)) {
        text += "      Lighting Off\n      SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }\n";
    } else {
        text += kVertexLightModeTag;
        text += "      Material { Diffuse [_Color] Ambient [_Color]";
        // These go inside the Material braces opened above, which are closed only after the
        // optional parts.
        if (Has(f, kSpecular)) text += " Specular [_SpecColor] Shininess [_Shininess]";
        if (Has(f, kEmissionColor)) text += " Emission [_Emission]";
        text += " }\n      Lighting On\n";
        // Keeps the highlight apart from the diffuse light and adds it after texturing, so a dark
        // texture does not darken it.
        if (Has(f, kSpecular)) text += "      SeparateSpecular On\n";
        // The self-lit part takes the main colour where the illumination map's alpha says.
        if (Has(f, kIllumin)) {
            // The first stage mixes by the map's alpha: with alpha 0.25, a main colour of 1 and a
            // vertex light of 0.2 it gives 0.25 * 1 + 0.75 * 0.2 = 0.4. The second stage
            // multiplies that by the texture and doubles it; the alpha is not doubled.
            text += "      SetTexture [_Illum] { constantColor [_Color] combine constant lerp (texture) primary }\n"
                    "      SetTexture [_MainTex] { combine texture * previous DOUBLE, texture * primary }\n";
        } else {
            // Because of the doubling a vertex light of 0.5 shows the texture at its full colour.
            // The forward programs carry the same factor of 2 for their lights, which keeps both
            // paths comparable in brightness. The part after the comma leaves alpha undoubled.
            text += "      SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary }\n";
        }
    }
    // The part after the comma passes the alpha through, so a detail texture cannot alter blending
    // or the alpha test.
    if (Has(f, kDetail)) text += "      SetTexture [_Detail] { combine previous * texture DOUBLE, previous }\n";
    // Comes last so that the reflection is added to the finished colour and not multiplied by the
    // detail texture.
    if (Has(f, kReflect)) {
        text += "      SetTexture [_Cube] { constantColor [_ReflectColor] combine texture * constant + previous, previous }\n";
    }
    return text + "    }\n";
}

// One program pair in the form the device takes: a vertex program holding both stages and
// an empty fragment program. Each keyword set becomes a variant with those keywords defined.
std::string ProgramText(const char* binds, const std::vector<std::vector<std::string>>& variants,
                        const std::string& body) {
    // A single empty keyword set gives one sub-program without a Keywords line. The set SPOT,
    // SHADOWS_DEPTH gives one that lists both words and starts its source with a define for each.
    // Several sets repeat the whole body, once per variant.
    std::string text = "Program \"vp\" {\n";
    for (const std::vector<std::string>& keywords : variants) {
        text += "SubProgram \"gles \" {\n";
        // The variant without keywords gets no Keywords line at all.
        if (!keywords.empty()) {
            text += "Keywords {";
            for (const std::string& keyword : keywords) text += " \"" + keyword + "\"";
            text += " }\n";
        }
        text += binds;
        // Opens the quoted program source, which ends at the next double quote; the body must
        // therefore contain none.
        text += "\"!!GLES\n";
        // The defines stand before the body because its #ifdef lines test them. They are set to 1,
        // so both #ifdef and defined() see them.
        for (const std::string& keyword : keywords) text += "#define " + keyword + " 1\n";
        text += body + "\"\n}\n";
    }
    // The fragment program is a mere stub, since the text under "vp" already holds the VERTEX and
    // the FRAGMENT part.
    return text + "}\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } }\n";
}

// The caster writes depth, and for point lights the distance to the light over its range into
// the cube map's colour. A cut-out caster leaves its holes out of the map.
const char kShadowCasterBody[] = R"(varying highp vec3 world;
#ifdef LIT_CUTOUT
varying highp vec2 uv;
#endif
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
#ifdef LIT_CUTOUT
attribute vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
#endif
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  world = (_Object2World * _glesVertex).xyz;
#ifdef LIT_CUTOUT
  uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
#ifdef LIT_CUTOUT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
#endif
void main() {
#ifdef LIT_CUTOUT
  if (texture2D(_MainTex, uv).a * _Color.a <= _Cutoff) discard;
#endif
  gl_FragColor = vec4(length(world - _LightPositionRange.xyz) * _LightPositionRange.w);
}
#endif)";

// The collector picks the cascade by the split spheres when they are set, else by view depth,
// and writes the shadow term with the view depth over the far plane in alpha for the blur.
const char kShadowCollectorBody[] = R"(varying highp vec4 world;
varying highp float viewDepth;
#ifdef LIT_CUTOUT
varying highp vec2 uv;
#endif
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 _Object2World;
#ifdef LIT_CUTOUT
attribute vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
#endif
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  world = _Object2World * _glesVertex;
  viewDepth = -(glstate_matrix_modelview0 * _glesVertex).z;
#ifdef LIT_CUTOUT
  uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 orvex_ShadowSplitSpheres0;
uniform highp vec4 orvex_ShadowSplitSpheres1;
uniform highp vec4 orvex_ShadowSplitSpheres2;
uniform highp vec4 orvex_ShadowSplitSpheres3;
uniform highp vec4 orvex_ShadowSplitSqRadii;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _ShadowMapTexture;
#ifdef LIT_CUTOUT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
#endif
void main() {
#ifdef LIT_CUTOUT
  if (texture2D(_MainTex, uv).a * _Color.a <= _Cutoff) discard;
#endif
  highp vec4 weights;
  if (orvex_ShadowSplitSqRadii.x > 0.0) {
    highp vec3 p = world.xyz;
    highp vec4 d = vec4(dot(p - orvex_ShadowSplitSpheres0.xyz, p - orvex_ShadowSplitSpheres0.xyz),
                        dot(p - orvex_ShadowSplitSpheres1.xyz, p - orvex_ShadowSplitSpheres1.xyz),
                        dot(p - orvex_ShadowSplitSpheres2.xyz, p - orvex_ShadowSplitSpheres2.xyz),
                        dot(p - orvex_ShadowSplitSpheres3.xyz, p - orvex_ShadowSplitSpheres3.xyz));
    weights = vec4(lessThan(d, orvex_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
  } else {
    weights = vec4(greaterThanEqual(vec4(viewDepth), _LightSplitsNear)) * vec4(lessThan(vec4(viewDepth), _LightSplitsFar));
  }
  highp vec4 coord = (_World2Shadow * world) * weights.x + (_World2Shadow1 * world) * weights.y +
                     (_World2Shadow2 * world) * weights.z + (_World2Shadow3 * world) * weights.w;
  highp float stored = texture2D(_ShadowMapTexture, coord.xy).r;
  highp float shadow = stored < coord.z - 0.005 ? _LightShadowData.x : 1.0;
  gl_FragColor = vec4(shadow, shadow, shadow, viewDepth * _ProjectionParams.w);
}
#endif)";

// What the shadow loops look up by light mode; the lit families reach them through their
// fallbacks, which end at "VertexLit" or, for the cut-out family, at its vertex-lit shader,
// whose passes clip by the main texture's alpha.
std::string ShadowPassesText(bool cutout) {
    // Only the cut-out variant reads texture coordinates, to look up the alpha it clips by, so
    // only it binds them.
    const char* binds = cutout ? "Bind \"vertex\" Vertex\nBind \"texcoord\" TexCoord0\n" : "Bind \"vertex\" Vertex\n";
    // A define in the source and not a keyword: clipping is fixed for the shader and needs no
    // variant chosen at draw time.
    const std::string prefix = cutout ? "#define LIT_CUTOUT 1\n" : "";
    // Fog is off in both passes because their colours carry distances and shadow terms, which fog
    // would falsify. In the collector a point inside all four split spheres first gets the weights
    // (1,1,1,1); taking each neighbour off leaves (1,0,0,0), so only the nearest cascade's matrix
    // counts. A point outside the first sphere but inside the others ends with (0,1,0,0).
    return std::string("    Pass {\n      Tags { \"LightMode\" = \"ShadowCaster\" }\n      Fog { Mode Off }\n") +
           ProgramText(binds, {{}}, prefix + kShadowCasterBody) +
           "    }\n    Pass {\n      Tags { \"LightMode\" = \"ShadowCollector\" }\n      Fog { Mode Off }\n" +
           ProgramText(binds, {{}}, prefix + kShadowCollectorBody) + "    }\n";
}

// The forward lighting. The base pass lights by the main directional light per pixel,
// darkened by the collected screen shadow where there is one, over the ambient and the four
// vertex lights, and adds the surface's own light; the add pass (FORWARD_ADD) adds one more
// light, directional or not, with its attenuation, its cookie and its shadow map. The
// surface's colour comes from the albedo declarations and statements it is given; a glossy
// surface adds the light's highlight, as strong as its albedo's alpha.
const char kForwardLitVertex[] = R"(varying lowp vec3 light;
varying mediump vec3 normal;
varying highp vec2 uv;
varying highp vec3 worldPos;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
#ifndef FORWARD_ADD
uniform vec4 orvex_SHAr;
uniform vec4 orvex_SHAg;
uniform vec4 orvex_SHAb;
uniform vec4 orvex_SHBr;
uniform vec4 orvex_SHBg;
uniform vec4 orvex_SHBb;
uniform vec4 orvex_SHC;
#endif
#ifdef VERTEXLIGHT_ON
uniform vec4 orvex_4LightPosX0;
uniform vec4 orvex_4LightPosY0;
uniform vec4 orvex_4LightPosZ0;
uniform vec4 orvex_4LightAtten0;
uniform vec4 orvex_LightColor0;
uniform vec4 orvex_LightColor1;
uniform vec4 orvex_LightColor2;
uniform vec4 orvex_LightColor3;
#endif
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  vec3 world = (_Object2World * _glesVertex).xyz;
  vec3 n = normalize(mat3(_Object2World) * _glesNormal);
#ifdef FORWARD_ADD
  light = vec3(0.0);
#else
  vec4 n1 = vec4(n, 1.0);
  vec4 n2 = n.xyzz * n.yzzx;
  vec3 ambient = vec3(dot(orvex_SHAr, n1), dot(orvex_SHAg, n1), dot(orvex_SHAb, n1)) +
                 vec3(dot(orvex_SHBr, n2), dot(orvex_SHBg, n2), dot(orvex_SHBb, n2)) +
                 orvex_SHC.rgb * (n.x * n.x - n.y * n.y);
#ifdef VERTEXLIGHT_ON
  vec4 dx = orvex_4LightPosX0 - world.x;
  vec4 dy = orvex_4LightPosY0 - world.y;
  vec4 dz = orvex_4LightPosZ0 - world.z;
  vec4 lengthSq = max(dx * dx + dy * dy + dz * dz, vec4(1e-6));
  vec4 facing = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(lengthSq));
  vec4 diffuse = facing / (1.0 + lengthSq * orvex_4LightAtten0);
  ambient += orvex_LightColor0.rgb * diffuse.x + orvex_LightColor1.rgb * diffuse.y +
             orvex_LightColor2.rgb * diffuse.z + orvex_LightColor3.rgb * diffuse.w;
#endif
  light = ambient;
#endif
  normal = n;
  uv = _glesMultiTexCoord0.xy;
  worldPos = world;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined(LIT_SPECULAR) || defined(LIT_REFLECT)
uniform highp vec4 _WorldSpaceCameraPos;
#endif
#ifdef LIT_SPECULAR
uniform lowp vec4 _SpecColor;
uniform mediump float _Shininess;
#endif
#if defined(POINT) || defined(SPOT) || defined(POINT_COOKIE) || defined(DIRECTIONAL_COOKIE)
uniform highp mat4 _LightMatrix0;
#endif
#if defined(POINT) || defined(SPOT) || defined(DIRECTIONAL_COOKIE)
uniform sampler2D _LightTexture0;
#endif
#ifdef POINT_COOKIE
uniform samplerCube _LightTexture0;
#endif
#ifdef SHADOWS_SCREEN
uniform highp vec4 _ScreenParams;
uniform sampler2D _ShadowMapTexture;
#endif
#ifdef SHADOWS_DEPTH
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
#ifdef SHADOWS_SOFT
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
#endif
highp float ShadowTap(highp vec3 at, highp vec2 offset) {
  return texture2D(_ShadowMapTexture, at.xy + offset).r < at.z - 0.002 ? _LightShadowData.x : 1.0;
}
#endif
#ifdef SHADOWS_CUBE
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#ifdef SHADOWS_SOFT
uniform highp vec4 _ShadowOffsets0;
#endif
highp float CubeTap(highp vec3 fromLight, highp float distance) {
  return textureCube(_ShadowMapTexture, fromLight).r < distance ? _LightShadowData.x : 1.0;
}
#endif
// The falloff of a light over its range, by the squared distance over the squared range.
highp float Falloff(highp float d2) {
  return clamp((1.0 - d2) / 0.36, 0.0, 1.0) / (1.0 + 25.0 * d2);
}
)";

// Continues a main that the albedo text has opened, and closes it along with the FRAGMENT block
// begun in kForwardLitVertex. That text must leave albedo and emission declared, and texel too
// when LIT_REFLECT is set. SHADOWS_CUBE reads the lightCoord that only the POINT and POINT_COOKIE
// branches declare, so it may appear only beside one of them. Ambient light, vertex lights,
// emission and reflection are added only without FORWARD_ADD; otherwise each further light would
// add them again.
const char kForwardLitFragment[] = R"(  mediump vec3 n = normalize(normal);
#if defined(POINT) || defined(SPOT) || defined(POINT_COOKIE)
  mediump vec3 lightDir = normalize(_WorldSpaceLightPos0.xyz - worldPos);
#else
  mediump vec3 lightDir = _WorldSpaceLightPos0.xyz;
#endif
  highp float attenuation = 1.0;
#ifdef POINT
  highp vec3 lightCoord = (_LightMatrix0 * vec4(worldPos, 1.0)).xyz;
  attenuation = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord), 0.5)).a;
#endif
#ifdef POINT_COOKIE
  highp vec3 lightCoord = (_LightMatrix0 * vec4(worldPos, 1.0)).xyz;
  attenuation = textureCube(_LightTexture0, lightCoord).a * Falloff(dot(lightCoord, lightCoord));
#endif
#ifdef SPOT
  highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
  if (lightCoord.z > 0.0) {
    attenuation = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a *
                  Falloff(dot(lightCoord.xyz, lightCoord.xyz));
  } else {
    attenuation = 0.0;
  }
#endif
#ifdef DIRECTIONAL_COOKIE
  attenuation = texture2D(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xy).a;
#endif
  lowp float shadow = 1.0;
#ifdef SHADOWS_SCREEN
  shadow = texture2D(_ShadowMapTexture, gl_FragCoord.xy / _ScreenParams.xy).r;
#endif
#ifdef SHADOWS_DEPTH
  highp vec4 shadowCoord = _World2Shadow * vec4(worldPos, 1.0);
  highp vec3 shadowPoint = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_SOFT
  shadow = 0.25 * (ShadowTap(shadowPoint, _ShadowOffsets0.xy) + ShadowTap(shadowPoint, _ShadowOffsets1.xy) +
                   ShadowTap(shadowPoint, _ShadowOffsets2.xy) + ShadowTap(shadowPoint, _ShadowOffsets3.xy));
#else
  shadow = ShadowTap(shadowPoint, vec2(0.0));
#endif
#endif
#ifdef SHADOWS_CUBE
  highp vec3 fromLight = worldPos - _WorldSpaceLightPos0.xyz;
  highp float distance = length(lightCoord) - 0.03;
#ifdef SHADOWS_SOFT
  // Four taps about half a texel of the map's faces apart, as a spot's map is sampled.
  highp float spread = length(fromLight) * abs(_ShadowOffsets0.x);
  highp float further = distance - 0.05;
  shadow = 0.25 * (CubeTap(fromLight + spread * vec3(1.0, 1.0, 1.0), further) +
                   CubeTap(fromLight + spread * vec3(-1.0, -1.0, 1.0), further) +
                   CubeTap(fromLight + spread * vec3(-1.0, 1.0, -1.0), further) +
                   CubeTap(fromLight + spread * vec3(1.0, -1.0, -1.0), further));
#else
  shadow = CubeTap(fromLight, distance);
#endif
#endif
  lowp vec3 lit = albedo.rgb * max(0.0, dot(n, lightDir));
#if defined(LIT_SPECULAR) || defined(LIT_REFLECT)
  mediump vec3 viewDir = normalize(_WorldSpaceCameraPos.xyz - worldPos);
#endif
#ifdef LIT_SPECULAR
  mediump vec3 halfway = normalize(lightDir + viewDir);
  lit += _SpecColor.rgb * (pow(max(0.0, dot(n, halfway)), _Shininess * 128.0) * albedo.a);
#endif
  lowp vec3 colour = lit * _LightColor0.rgb * (2.0 * shadow * attenuation);
#ifndef FORWARD_ADD
#ifdef LIT_REFLECT
  emission += textureCube(_Cube, reflect(-viewDir, n)).rgb * _ReflectColor.rgb * texel.a;
#endif
  colour += albedo.rgb * light + emission;
#endif
  gl_FragColor = vec4(colour, albedo.a);
}
#endif)";

// The add pass's variants: one per light keyword, each with and without the shadow its light
// type casts (screen-space for directional lights, a depth map for spots, a cube for points;
// the maps softened by four taps where soft shadows are on).
const std::vector<std::vector<std::string>> kForwardAddVariants = {
    {"POINT"}, {"POINT", "SHADOWS_CUBE"}, {"POINT", "SHADOWS_CUBE", "SHADOWS_SOFT"}, {"SPOT"},
    {"SPOT", "SHADOWS_DEPTH"}, {"SPOT", "SHADOWS_DEPTH", "SHADOWS_SOFT"}, {"DIRECTIONAL"},
    {"DIRECTIONAL", "SHADOWS_SCREEN"}, {"POINT_COOKIE"}, {"POINT_COOKIE", "SHADOWS_CUBE"},
    {"POINT_COOKIE", "SHADOWS_CUBE", "SHADOWS_SOFT"}, {"DIRECTIONAL_COOKIE"}, {"DIRECTIONAL_COOKIE", "SHADOWS_SCREEN"},
};

// The three inputs match the attributes declared in kForwardLitVertex; a new attribute there needs
// its bind here.
const char kForwardLitBinds[] = "Bind \"vertex\" Vertex\nBind \"normal\" Normal\nBind \"texcoord\" TexCoord0\n";

// A ForwardBase pass with the given states, whose albedo the defines, declarations and
// statements make.
std::string ForwardBasePassText(const char* states, const std::string& defines, const std::string& albedo) {
    // Four variants cover the base pass: with and without vertex lights, each with and without the
    // collected screen shadow. The order of the joined text is fixed: the defines steer every
    // later part, the vertex part declares the varyings and helper functions, the albedo part
    // opens main and the lighting part finishes it.
    return std::string("    Pass {\n      Tags { \"LightMode\" = \"ForwardBase\" }\n      ") + states + "\n" +
           ProgramText(kForwardLitBinds,
                       {{}, {"VERTEXLIGHT_ON"}, {"SHADOWS_SCREEN"}, {"VERTEXLIGHT_ON", "SHADOWS_SCREEN"}},
                       defines + kForwardLitVertex + albedo + kForwardLitFragment) +
           "    }\n";
}

// Its ForwardAdd pass: the same surface, adding one light over what the base pass drew, the
// fog taking the added light away.
std::string ForwardAddPassText(const char* blend, const std::string& defines, const std::string& albedo) {
    // Depth stays as the base pass left it, and the black fog fades the added light to nothing
    // instead of adding the fog's colour a second time. Spots and point lights with a cookie fade
    // by Falloff, whose argument is the squared distance over the squared range: 0.25 gives 1 /
    // 7.25, about 0.14; from 0.64 on a linear ramp pulls it down, to exactly 0 at 1.
    return std::string("    Pass {\n      Tags { \"LightMode\" = \"ForwardAdd\" }\n      ZWrite Off ") + blend +
           " Fog { Color (0,0,0,0) }\n" +
           ProgramText(kForwardLitBinds, kForwardAddVariants,
                       "#define FORWARD_ADD 1\n" + defines + kForwardLitVertex + albedo + kForwardLitFragment) +
           "    }\n";
}

// The surfaces' albedo: the main texture in the main colour, with the detail texture, the
// self-lit part, the reflection and the cut-out where the surface has them.
const char kSurfaceAlbedo[] = R"(uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 _Color;
#ifdef LIT_DETAIL
uniform sampler2D _Detail;
uniform highp vec4 _Detail_ST;
#endif
#ifdef LIT_ILLUM
uniform sampler2D _Illum;
#endif
#ifdef LIT_REFLECT
uniform samplerCube _Cube;
uniform lowp vec4 _ReflectColor;
#endif
#ifdef LIT_CUTOUT
uniform lowp float _Cutoff;
#endif
void main() {
  lowp vec4 texel = texture2D(_MainTex, uv * _MainTex_ST.xy + _MainTex_ST.zw);
  lowp vec4 albedo = texel * _Color;
#ifdef LIT_CUTOUT
  if (albedo.a <= _Cutoff) discard;
#endif
#ifdef LIT_DETAIL
  albedo.rgb *= texture2D(_Detail, uv * _Detail_ST.xy + _Detail_ST.zw).rgb * 2.0;
#endif
  lowp vec3 emission = vec3(0.0);
#ifdef LIT_ILLUM
  emission = albedo.rgb * texture2D(_Illum, uv).a;
#endif
)";

// Turns the feature bits that change the per-pixel programs into defines. The normal and height
// maps have none because the programs do not read them, and transparency has none because it lies
// entirely in the blend states. Being plain text, the defines do not multiply the number of
// keyword variants.
std::string SurfaceDefines(unsigned f) {
    std::string defines;
    if (Has(f, kSpecular)) defines += "#define LIT_SPECULAR 1\n";
    if (Has(f, kDetail)) defines += "#define LIT_DETAIL 1\n";
    if (Has(f, kIllumin)) defines += "#define LIT_ILLUM 1\n";
    if (Has(f, kReflect)) defines += "#define LIT_REFLECT 1\n";
    if (Has(f, kCutout)) defines += "#define LIT_CUTOUT 1\n";
    return defines;
}

// Every lit surface but the vertex-lit ones is drawn per pixel in the forward path and takes
// the shadows of its lights there. Normal and height maps are kept but not read, as in the
// vertex-lit passes. The plainest diffuse shader stays vertex-lit: tree imposters are drawn by
// its one pass.
bool HasForwardPass(const SurfaceShader& shader) {
    // The identifier has to be tested because shader 1 has the same empty feature set as
    // "Diffuse", number 7, which does get a forward sub-shader.
    return !Has(shader.features, kUnlit) && !Has(shader.features, kEmissionColor) && shader.localIdentifier != 1;
}

// Builds the per-pixel sub-shader from a base pass and an add pass that share the same defines and
// albedo text, so that each light sees the same surface.
std::string ForwardSubShaderText(unsigned f) {
    const std::string defines = SurfaceDefines(f);
    // The add pass weights its light by the surface's alpha: at alpha 0.25 a further light adds a
    // quarter of its strength, in step with the share the base pass blended in.
    if (Has(f, kTransparent)) {
        return "  SubShader {\n"
               "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n" +
               ForwardBasePassText("ZWrite Off Blend SrcAlpha OneMinusSrcAlpha", defines, kSurfaceAlbedo) +
               ForwardAddPassText("Blend SrcAlpha One", defines, kSurfaceAlbedo) + "  }\n";
    }
    // No AlphaTest state is needed here for the cut-out surfaces; LIT_CUTOUT makes the program
    // discard those pixels in both passes.
    const char* tags =
        Has(f, kCutout)
            ? "    Tags { \"Queue\" = \"AlphaTest\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"TransparentCutout\" }\n"
            : "    Tags { \"RenderType\" = \"Opaque\" }\n";
    // The empty state string keeps the defaults, so the base pass writes the depth that the add
    // pass, with its own writing off, is tested against.
    return std::string("  SubShader {\n") + tags + ForwardBasePassText("", defines, kSurfaceAlbedo) +
           ForwardAddPassText("Blend One One", defines, kSurfaceAlbedo) + "  }\n";
}

// Four splat layers weighted by the control map's channels, each tiled by its own scale.
const char kSplatAlbedo[] = R"(uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
void main() {
  lowp vec4 control = texture2D(_Control, uv);
  lowp vec4 albedo = control.r * texture2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw) +
                     control.g * texture2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw) +
                     control.b * texture2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw) +
                     control.a * texture2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw);
  albedo.a = 1.0;
  lowp vec3 emission = vec3(0.0);
)";

std::string FallbackLine(const char* fallback) {
    // Null gives an empty string, so callers can join the result without a check of their own.
    return fallback != nullptr ? std::string("  Fallback \"") + fallback + "\"\n" : std::string();
}

// Assembles a whole surface shader. The per-pixel sub-shader stands ahead of the fixed-function
// one, which is left for devices and paths that cannot use the first.
std::string SurfaceShaderText(const SurfaceShader& shader) {
    const std::string name = shader.shaderName;
    const std::string forward = HasForwardPass(shader) ? ForwardSubShaderText(shader.features) : std::string();
    // The two shaders that carry shadow passes are vertex-lit and so have no forward sub-shader:
    // the passes land in their only sub-shader. Other surface shaders come to them through their
    // fallbacks.
    const std::string shadows = name == "VertexLit"                      ? ShadowPassesText(false)
                                : name == "Transparent/Cutout/VertexLit" ? ShadowPassesText(true)
                                                                         : std::string();
    // A diffuse tree's imposters are drawn in its own colour by the one vertex-lit pass of the
    // plainest diffuse shader, whose first sub-shader has no shadow passes to draw over it.
    const std::string billboard =
        name == "Diffuse" ? "  Dependency \"BillboardShader\" = \"Legacy Shaders/Diffuse Fast\"\n" : "";
    // For "Diffuse" this gives the properties, the forward sub-shader, the vertex-lit sub-shader,
    // the fallback to "VertexLit" and the billboard dependency, in that order. Parts that do not
    // apply are empty strings and leave no trace.
    return "Shader \"" + name + "\" {\n" + SurfaceProperties(shader.features) + forward + "  SubShader {\n" +
           SurfaceTagsAndStates(shader.features) + SurfacePass(shader.features) + shadows + "  }\n" +
           FallbackLine(shader.fallback) + billboard + "}\n";
}

// A text with a fallback line added before its closing brace.
std::string WithFallback(const std::string& text, const char* fallback) {
    // The last closing brace is taken as the end of the shader, so nothing after it may contain
    // another. A text ending in "  }\n}\n" gets the line between the two braces; a text without
    // any brace comes back unchanged.
    const size_t end = text.rfind('}');
    return end == std::string::npos ? text : text.substr(0, end) + FallbackLine(fallback) + text.substr(end);
}

// Particles draw with their vertex colour and the tint; the blend is the shader's own.
struct ParticleShader {
    // Must not collide with an identifier of the surface table or of the single entries in
    // MakeBuiltinShaderSources.
    int localIdentifier;
    const char* fileName;
    const char* shaderName;
    // A complete Blend command, placed among the states of the sub-shader.
    const char* blend;
    // The complete SetTexture lines of the pass. They have to produce a colour that suits the
    // blend, so the two fields are changed together.
    const char* stages;
};

// The result is doubled so that the default tint of 0.5 is neutral: 0.5 * 1 * 1 * 2 = 1 for a
// white particle on a white texture.
const char kTintedStages[] =
    "      SetTexture [_MainTex] { constantColor [_TintColor] combine constant * primary }\n"
    "      SetTexture [_MainTex] { combine texture * previous DOUBLE }\n";

// The multiplying shaders fade towards the colour that leaves the screen unchanged. With "Blend
// Zero SrcColor" that is white, since screen * 1 stays as it is. With "Blend DstColor SrcColor"
// the result is twice the product, so it is 0.5. At alpha 0 the last stage yields exactly that
// colour. The soft additive one gives source + screen * (1 - source): 0.5 over 0.5 makes 0.75, so
// it brightens without passing 1.
const ParticleShader kParticleShaders[] = {
    {200, "Particle Add.shader", "Particles/Additive", "Blend SrcAlpha One", kTintedStages},
    {201, "Particle AddMultiply.shader", "Particles/~Additive-Multiply", "Blend One OneMinusSrcAlpha",
     "      SetTexture [_MainTex] { combine texture * primary, texture * primary }\n"
     "      SetTexture [_MainTex] { constantColor [_TintColor] combine previous * constant DOUBLE, previous }\n"},
    {202, "Particle AddSmooth.shader", "Particles/Additive (Soft)", "Blend One OneMinusSrcColor",
     "      SetTexture [_MainTex] { combine texture * primary }\n"
     "      SetTexture [_MainTex] { combine previous * previous alpha, previous }\n"},
    {203, "Particle Alpha Blend.shader", "Particles/Alpha Blended", "Blend SrcAlpha OneMinusSrcAlpha", kTintedStages},
    {205, "Particle Multiply.shader", "Particles/Multiply", "Blend Zero SrcColor",
     "      SetTexture [_MainTex] { combine texture * primary }\n"
     "      SetTexture [_MainTex] { constantColor (1,1,1,1) combine previous lerp (previous) constant }\n"},
    {206, "Particle MultiplyDouble.shader", "Particles/Multiply (Double)", "Blend DstColor SrcColor",
     "      SetTexture [_MainTex] { combine texture * primary }\n"
     "      SetTexture [_MainTex] { constantColor (0.5,0.5,0.5,0.5) combine previous lerp (previous) constant }\n"},
    {207, "Particle Premultiply Blend.shader", "Particles/Alpha Blended Premultiply", "Blend One OneMinusSrcAlpha",
     "      SetTexture [_MainTex] { combine texture * primary, texture * primary }\n"},
};

// Wraps a row's blend and stages in what the particle shaders share. _TintColor is declared for
// all of them, also for those whose stages take no tint. Neighbouring literals are joined before
// the plus signs apply, so the leading std::string is what turns the rest into string additions.
std::string ParticleShaderText(const ParticleShader& shader) {
    return std::string("Shader \"") + shader.shaderName +
           "\" {\n"
           "  Properties {\n"
           "    _TintColor (\"Tint Color\", Color) = (0.5,0.5,0.5,0.5)\n"
           "    _MainTex (\"Particle Texture\", 2D) = \"white\" {}\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
           "    " + shader.blend + "\n"
           "    AlphaTest Greater 0.01 ColorMask RGB Cull Off Lighting Off ZWrite Off Fog { Color (0,0,0,0) }\n"
           "    BindChannels { Bind \"Color\", color Bind \"Vertex\", vertex Bind \"TexCoord\", texcoord }\n"
           "    Pass {\n" + shader.stages + "    }\n"
           "  }\n"
           "}\n";
}

// A full-screen pass over a texture, for the post-processing shaders of a device without
// depth or float targets.
std::string ScreenPassText(const char* name, const char* texture) {
    // The texture argument is a property name and is used twice, for the declaration and for the
    // stage that reads it. Depth test, depth writing, culling and fog are all off so that the pass
    // touches every pixel it covers and copies the texture unaltered.
    return std::string("Shader \"") + name + "\" {\n  Properties { " + texture +
           " (\"Base\", 2D) = \"white\" {} }\n"
           "  SubShader {\n"
           "    Pass {\n"
           "      ZTest Always Cull Off ZWrite Off Fog { Mode Off }\n"
           "      SetTexture [" + texture + "] { combine texture }\n"
           "    }\n"
           "  }\n"
           "}\n";
}

// A flat colour where depth or lighting would be encoded; the fixed-function device has no
// way to write a depth value into colour.
std::string ConstantPassText(const char* name, const char* tags, const char* states, const char* colour) {
    // The arguments are pasted in as they are: tags without braces, states as complete commands
    // and the colour with its parentheses. What the colour means depends on the states beside it;
    // black under "Blend One One", for example, leaves the target as it was.
    return std::string("Shader \"") + name + "\" {\n  SubShader {\n    Tags { " + tags + " }\n    Pass {\n      " + states +
           "\n      Fog { Mode Off } Color " + colour + "\n    }\n  }\n}\n";
}

// The decal is laid over the base by its own alpha first, and the light is multiplied in only by
// the last stage, so the decal is lit along with the surface. That stage names _MainTex again but
// combines only the previous result with the vertex light.
const char kDecal[] =
    "Shader \"Decal\" {\n"
    "  Properties {\n"
    "    _Color (\"Main Color\", Color) = (1,1,1,1)\n"
    "    _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n"
    "    _DecalTex (\"Decal (RGBA)\", 2D) = \"black\" {}\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"RenderType\" = \"Opaque\" }\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"Vertex\" }\n"
    "      Material { Diffuse [_Color] Ambient [_Color] }\n"
    "      Lighting On\n"
    "      SetTexture [_MainTex] { combine texture }\n"
    "      SetTexture [_DecalTex] { combine texture lerp (texture) previous }\n"
    "      SetTexture [_MainTex] { combine previous * primary DOUBLE, primary }\n"
    "    }\n"
    "  }\n"
    "}\n";

// Adds the texture times the vertex colour to the screen. Black adds nothing, so with the default
// texture a flare stays invisible.
const char kFlare[] =
    "Shader \"FX/Flare\" {\n"
    "  Properties { _MainTex (\"Particle Texture\", 2D) = \"black\" {} }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
    "    Cull Off Lighting Off ZWrite Off ColorMask RGB Blend One One Fog { Mode Off }\n"
    "    BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"texcoord\", texcoord }\n"
    "    Pass { SetTexture [_MainTex] { combine texture * primary, texture } }\n"
    "  }\n"
    "}\n";

// Drawn in the background queue without writing depth, so whatever follows covers it. The tint is
// neutral at its default, as 0.5 is doubled.
const char kSkyboxCubed[] =
    "Shader \"RenderFX/Skybox Cubed\" {\n"
    "  Properties {\n"
    "    _Tint (\"Tint Color\", Color) = (0.5,0.5,0.5,0.5)\n"
    "    _Tex (\"Cubemap\", Cube) = \"white\" {}\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Background\" \"RenderType\" = \"Background\" }\n"
    "    Cull Off ZWrite Off Fog { Mode Off }\n"
    "    Pass { SetTexture [_Tex] { constantColor [_Tint] combine texture * constant DOUBLE, texture } }\n"
    "  }\n"
    "}\n";

// Generates the six-sided sky from one list of faces, so that the properties and the passes cannot
// drift apart.
std::string SkyboxText() {
    // The passes come out in this order, from _FrontTex as the first to _DownTex as the last;
    // reordering the list would move each face to another pass.
    const char* const faces[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
    std::string text =
        "Shader \"RenderFX/Skybox\" {\n"
        "  Properties {\n"
        "    _Tint (\"Tint Color\", Color) = (0.5,0.5,0.5,0.5)\n";
    // Adding 1 to the pointer skips the underscore, so the property _FrontTex is labelled
    // "FrontTex".
    for (const char* face : faces) text += std::string("    ") + face + " (\"" + (face + 1) + "\", 2D) = \"white\" {}\n";
    text +=
        "  }\n"
        "  SubShader {\n"
        "    Tags { \"Queue\" = \"Background\" \"RenderType\" = \"Background\" }\n"
        "    Cull Off ZWrite Off Fog { Mode Off }\n";
    // Each face has a pass of its own, since each one needs a different texture bound.
    for (const char* face : faces) {
        text += std::string("    Pass { SetTexture [") + face + "] { constantColor [_Tint] combine texture * constant DOUBLE } }\n";
    }
    return text + "  }\n}\n";
}

// Terrain detail and tree shaders: lit by the vertex colour the terrain engine writes.
std::string TerrainVertexLitText(const char* name, const char* tags, const char* states, bool waving) {
    // Also provides the fixed-function half of WavingGrassText, which searches the result for the
    // line that opens the sub-shader; its exact spelling matters there.
    std::string text = std::string("Shader \"") + name + "\" {\n  Properties {\n";
    // The states of the waving form refer to [_Cutoff], which is declared only here. States that
    // use it therefore go together with waving set to true.
    if (waving) {
        text += "    _WavingTint (\"Fade Color\", Color) = (0.7,0.6,0.5,0)\n"
                "    _WaveAndDistance (\"Wave and distance\", Vector) = (12,3.6,1,1)\n"
                "    _Cutoff (\"Cutoff\", Float) = 0.5\n";
    }
    text += "    _MainTex (\"Base (RGB) Alpha (A)\", 2D) = \"white\" {}\n  }\n  SubShader {\n    Tags { ";
    // Goes inside the braces of the Tags block, so the argument is a bare list of pairs.
    text += tags;
    text += " }\n    ";
    text += states;
    // ColorMaterial puts the vertex colour in place of the material's ambient and diffuse white.
    // The texture's alpha is passed on alone, so the vertex alpha does not take part in the alpha
    // test.
    text += "\n    Pass {\n"
            "      Material { Diffuse (1,1,1,1) Ambient (1,1,1,1) }\n"
            "      Lighting On ColorMaterial AmbientAndDiffuse\n"
            "      SetTexture [_MainTex] { combine texture * primary DOUBLE, texture }\n"
            "    }\n  }\n}\n";
    return text;
}

// Mesh grass sways by its vertex colour's alpha (0 at the roots) with the wave time, fades
// towards the detail distance, and is lit per vertex by the ambient and the main light through
// its terrain normal, as the forward base pass lights a diffuse surface.
const char kWavingGrassBody[] = R"(varying lowp vec4 tint;
varying mediump vec2 uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 orvex_SHAr;
uniform vec4 orvex_SHAg;
uniform vec4 orvex_SHAb;
uniform vec4 orvex_SHBr;
uniform vec4 orvex_SHBg;
uniform vec4 orvex_SHBb;
uniform vec4 orvex_SHC;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 _CameraPosition;
uniform vec4 _WaveAndDistance;
void main() {
  vec4 position = _glesVertex;
  float phase = _WaveAndDistance.x * 40.0 + dot(position.xz, vec2(0.9, 0.6));
  position.xz += vec2(sin(phase), 0.5 * cos(0.8 * phase)) * (_glesColor.a * _WaveAndDistance.z * 0.02);
  gl_Position = glstate_matrix_mvp * position;
  vec3 fromCamera = position.xyz - _CameraPosition.xyz;
  float fade = clamp(2.0 * (1.0 - dot(fromCamera, fromCamera) * _CameraPosition.w), 0.0, 1.0);
  vec3 n = normalize(mat3(_Object2World) * _glesNormal);
  vec4 n1 = vec4(n, 1.0);
  vec4 n2 = n.xyzz * n.yzzx;
  vec3 light = vec3(dot(orvex_SHAr, n1), dot(orvex_SHAg, n1), dot(orvex_SHAb, n1)) +
               vec3(dot(orvex_SHBr, n2), dot(orvex_SHBg, n2), dot(orvex_SHBb, n2)) +
               orvex_SHC.rgb * (n.x * n.x - n.y * n.y) +
               _LightColor0.rgb * (2.0 * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
  tint = vec4(_glesColor.rgb * light, fade);
  uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
void main() {
  lowp vec4 texel = texture2D(_MainTex, uv);
  if (texel.a * tint.a <= _Cutoff) discard;
  gl_FragColor = vec4(texel.rgb * tint.rgb, texel.a);
}
#endif)";

// Tree billboards arrive as four corners on the tree's foot: uv1 holds the corner's offset
// across and up, uv0 the imposter strip's u and the tree's half size, signed below/above. The
// vertex program opens them towards the imposter camera, so there is no fixed-function form.
// Beyond the tree distance the corners stay shut.
const char kBillboardTree[] = R"SHADER(Shader "Hidden/TerrainEngine/BillboardTree" {
  Properties {
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
  }
  SubShader {
    Tags { "Queue" = "Transparent-100" "IgnoreProjector" = "True" "RenderType" = "TreeBillboard" }
    Cull Off ColorMask RGB
    Pass {
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Bind "texcoord1" TexCoord1
"!!GLES
varying lowp vec4 tint;
varying mediump vec2 uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform mat4 glstate_matrix_mvp;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _TreeBillboardCameraRight;
uniform vec4 _TreeBillboardCameraUp;
uniform vec4 _TreeBillboardCameraFront;
uniform vec4 _TreeBillboardCameraPos;
uniform vec4 _TreeBillboardDistances;
void main() {
  vec3 foot = _glesVertex.xyz;
  vec2 offset = _glesMultiTexCoord1.xy;
  float size = _glesMultiTexCoord0.y;
  vec3 fromCamera = foot - _TreeBillboardCameraPos.xyz;
  if (dot(fromCamera, fromCamera) > _TreeBillboardDistances.x) {
    offset = vec2(0.0);
    size = 0.0;
  }
  // Seen from above, a tree's width stands in for its height; lifted towards the camera so
  // the ground does not cut it.
  vec3 corner = foot + _TreeBillboardCameraRight.xyz * offset.x +
                _TreeBillboardCameraUp.xyz * mix(offset.y, size, _TreeBillboardCameraPos.w) +
                _TreeBillboardCameraFront.xyz * abs(size) * _TreeBillboardCameraUp.w;
  gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
  tint = _glesColor;
  uv = vec2(_glesMultiTexCoord0.x, step(0.0, _glesMultiTexCoord0.y));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
void main() {
  lowp vec4 texel = texture2D(_MainTex, uv);
  if (texel.a <= 0.5) discard;
  gl_FragColor = vec4(texel.rgb * tint.rgb, texel.a);
}
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
    }
  }
}
)SHADER";

std::string WavingGrassText() {
    // The finished fixed-function shader is made first and then split, so both sub-shaders share
    // one property block.
    const std::string fixedFunction =
        TerrainVertexLitText("Hidden/TerrainEngine/Details/WavingDoublePass",
                             "\"Queue\" = \"Geometry+200\" \"RenderType\" = \"Grass\"",
                             "Cull Off ColorMask RGB AlphaTest Greater [_Cutoff]", true);
    // The text must contain this line with exactly these two leading spaces. Without a match the
    // later substr, starting at npos, would throw.
    const size_t subShader = fixedFunction.find("  SubShader {");
    // The program sub-shader is put ahead of the fixed-function one. It has no AlphaTest, as its
    // fragment part discards by texture alpha times fade. The fade is 2 * (1 - d), with d the
    // squared distance times _CameraPosition.w, held between 0 and 1: it stays 1 up to d 0.5 and
    // is 0.5 at d 0.75, where with a cutoff of 0.5 even a fully opaque texel is dropped.
    return fixedFunction.substr(0, subShader) +
           "  SubShader {\n    Tags { \"Queue\" = \"Geometry+200\" \"RenderType\" = \"Grass\" }\n"
           "    Cull Off ColorMask RGB\n    Pass {\n      Tags { \"LightMode\" = \"ForwardBase\" }\n" +
           ProgramText("Bind \"vertex\" Vertex\nBind \"normal\" Normal\nBind \"color\" Color\n"
                       "Bind \"texcoord\" TexCoord0\n",
                       {{}}, kWavingGrassBody) +
           "    }\n  }\n" + fixedFunction.substr(subShader);
}

// Billboard grass quads arrive with their four corners on one point and the corner offsets in
// the tangent: only a vertex program can open them towards the camera, so there is no
// fixed-function form, and a device without programs skips billboard grass. The top corners
// sway with a wave that runs over the ground as the wave time goes on, and blades fade out
// towards the detail distance.
const char kBillboardGrass[] = R"SHADER(Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
  Properties {
    _WavingTint ("Fade Color", Color) = (0.7,0.6,0.5,0)
    _WaveAndDistance ("Wave and distance", Vector) = (12,3.6,1,1)
    _Cutoff ("Cutoff", Float) = 0.5
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
  }
  SubShader {
    Tags { "Queue" = "Geometry+200" "RenderType" = "GrassBillboard" }
    Cull Off ColorMask RGB
    Pass {
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
"!!GLES
varying lowp vec4 tint;
varying mediump vec2 uv;
#ifdef VERTEX
#define TANGENT _glesTANGENT
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 TANGENT;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _CameraRight;
uniform vec4 _CameraUp;
uniform vec4 _CameraPosition;
uniform vec4 _WaveAndDistance;
void main() {
  vec3 corner = _glesVertex.xyz + _CameraRight.xyz * TANGENT.x + _CameraUp.xyz * TANGENT.y;
  float phase = _WaveAndDistance.x * 40.0 + dot(_glesVertex.xz, vec2(0.9, 0.6));
  float sway = step(0.001, TANGENT.y) * _WaveAndDistance.z * 0.02;
  corner.xz += vec2(sin(phase), 0.5 * cos(0.8 * phase)) * sway;
  gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
  vec3 fromCamera = corner - _CameraPosition.xyz;
  float fade = clamp(2.0 * (1.0 - dot(fromCamera, fromCamera) * _CameraPosition.w), 0.0, 1.0);
  tint = vec4(_glesColor.rgb, fade);
  uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
void main() {
  lowp vec4 texel = texture2D(_MainTex, uv);
  if (texel.a * tint.a <= _Cutoff) discard;
  gl_FragColor = vec4(texel.rgb * tint.rgb, texel.a);
}
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
    }
  }
}
)SHADER";

// Each pass blends four layers by its control map and lights them in the forward path, each
// further pixel light in its add pass; the add-pass shader, drawn for each further four
// layers, adds its share over the first pass. A device without programs lights the first
// layer alone and adds nothing for the others.
std::string SplatText(const char* name, bool firstPass) {
    // The control map defaults to red, which puts the full weight on layer 0 and none on the
    // others. With a control value of (0.75, 0.25, 0, 0) the programs mix three quarters of layer
    // 0 with one quarter of layer 1.
    std::string text = std::string("Shader \"") + name + "\" {\n  Properties {\n"
                                                          "    _Control (\"Control (RGBA)\", 2D) = \"red\" {}\n";
    // Declares _Splat3 first and _Splat0 last; the programs find the layers by name, so the order
    // affects only the property list.
    for (int layer = 3; layer >= 0; --layer) {
        text += "    _Splat" + std::to_string(layer) + " (\"Layer " + std::to_string(layer) + "\", 2D) = \"white\" {}\n";
    }
    // Declared only for the first pass, whose fallback "Diffuse" reads exactly these two
    // properties.
    if (firstPass) {
        text += "    _MainTex (\"BaseMap (RGB)\", 2D) = \"white\" {}\n    _Color (\"Main Color\", Color) = (1,1,1,1)\n";
    }
    text += "  }\n";
    // The add pass sits one queue step later, at -99 after -100, so the layers it adds to are
    // already on the screen.
    const std::string tags =
        firstPass ? "    Tags { \"SplatCount\" = \"4\" \"Queue\" = \"Geometry-100\" \"RenderType\" = \"Opaque\" }\n"
                  : "    Tags { \"SplatCount\" = \"4\" \"Queue\" = \"Geometry-99\" \"IgnoreProjector\" = \"True\" "
                    "\"RenderType\" = \"Opaque\" }\n";
    // The base pass of the add-pass shader adds its colour too and leaves depth alone, because the
    // first pass has drawn the same ground. No defines are given, so the programs contain neither
    // highlight nor reflection, and kSplatAlbedo need not declare texel.
    text += "  SubShader {\n" + tags +
            ForwardBasePassText(firstPass ? "" : "ZWrite Off Blend One One Fog { Color (0,0,0,0) }", "", kSplatAlbedo) +
            ForwardAddPassText("Blend One One", "", kSplatAlbedo) +
            "  }\n  SubShader {\n" + tags;
    // Only _Splat0 is read here, so the terrain appears in a single texture whatever the control
    // map holds.
    if (firstPass) {
        text += "    Pass {\n"
                "      Material { Diffuse (1,1,1,1) Ambient (1,1,1,1) }\n"
                "      Lighting On\n"
                "      SetTexture [_Splat0] { combine texture * primary DOUBLE }\n"
                "    }\n";
    } else {
        // Adds black to the screen, which changes nothing. The pass still has to be there so that
        // the shader has something valid to draw with.
        text += "    Pass { ZWrite Off Blend One One Fog { Color (0,0,0,0) } Color (0,0,0,0) }\n";
    }
    return text + "  }\n}\n";
}

// The first pass draws the pixels above the cutoff as solid and writes their depth. The second
// takes exactly the rest, at or below the cutoff, and blends them without writing depth; ZTest
// Less keeps them from showing behind the solid part. With a cutoff of 0.5 a pixel of alpha 0.8 is
// drawn fully, and one of alpha 0.3 covers 30 percent of what lies behind it.
const char kSoftEdgeUnlit[] =
    "Shader \"Transparent/Cutout/Soft Edge Unlit\" {\n"
    "  Properties {\n"
    "    _Color (\"Main Color\", Color) = (1,1,1,1)\n"
    "    _MainTex (\"Base (RGB) Alpha (A)\", 2D) = \"white\" {}\n"
    "    _Cutoff (\"Base Alpha cutoff\", Range (0,0.9)) = 0.5\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"AlphaTest\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"TransparentCutout\" }\n"
    "    Lighting Off Cull Off\n"
    "    Pass {\n"
    "      AlphaTest Greater [_Cutoff]\n"
    "      SetTexture [_MainTex] { constantColor [_Color] combine texture * constant, texture * constant }\n"
    "    }\n"
    "    Pass {\n"
    "      ZWrite Off ZTest Less AlphaTest LEqual [_Cutoff] Blend SrcAlpha OneMinusSrcAlpha\n"
    "      SetTexture [_MainTex] { constantColor [_Color] combine texture * constant, texture * constant }\n"
    "    }\n"
    "  }\n"
    "}\n";

// The pass carries the vertex light mode for the reason given at kVertexLightModeTag.
// ColorMaterial lets each particle's vertex colour act as its ambient and diffuse colour, while
// _EmisColor adds a glow independent of the lights. The texture stage is not doubled here.
const char kParticleVertexLit[] =
    "Shader \"Particles/VertexLit Blended\" {\n"
    "  Properties {\n"
    "    _EmisColor (\"Emissive Color\", Color) = (0.2,0.2,0.2,0)\n"
    "    _MainTex (\"Particle Texture\", 2D) = \"white\" {}\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
    "    Blend SrcAlpha OneMinusSrcAlpha AlphaTest Greater 0.001 Cull Off ZWrite Off\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"Vertex\" }\n"
    "      Material { Emission [_EmisColor] }\n"
    "      ColorMaterial AmbientAndDiffuse\n"
    "      Lighting On\n"
    "      SetTexture [_MainTex] { combine primary * texture }\n"
    "    }\n"
    "  }\n"
    "}\n";

}  // namespace

// Returns a new list on each call, with the surface shaders first, then the particles, then the
// single ones. Callers tell the entries apart by identifier, so a new one needs a number that no
// other entry has.
std::vector<BuiltinShaderSource> MakeBuiltinShaderSources() {
    std::vector<BuiltinShaderSource> sources;
    for (const SurfaceShader& shader : kSurfaceShaders) {
        sources.push_back({shader.localIdentifier, shader.fileName, SurfaceShaderText(shader)});
    }
    for (const ParticleShader& shader : kParticleShaders) {
        sources.push_back({shader.localIdentifier, shader.fileName, ParticleShaderText(shader)});
    }
    const char* const kScreenStates = "ZTest Always Cull Off ZWrite Off";
    const char* const kOpaque = "\"RenderType\" = \"Opaque\"";
    // The engine's own depth and blur programs: once the shader-name map finds these by
    // name, the render code uses them instead of making its own.
    sources.push_back({60, "Shadow-ScreenBlur.shader", GetShadowScreenBlurShaderText()});
    sources.push_back({61, "Camera-DepthTexture.shader", GetCameraDepthShaderText()});
    sources.push_back({62, "Camera-DepthNormalTexture.shader", GetCameraDepthNormalShaderText()});
    // Black added over the target, so this pass contributes no light.
    sources.push_back({63, "Internal-PrePassLighting.shader",
                       ConstantPassText("Hidden/Internal-PrePassLighting", "\"LightMode\" = \"Always\"",
                                        "ZTest Always Cull Off ZWrite Off Blend One One", "(0,0,0,0)")});
    // White stands for no shadow, as in the collector program, where 1.0 is the term of a lit
    // point.
    sources.push_back({64, "Internal-PrePassCollectShadows.shader",
                       ConstantPassText("Hidden/Internal-PrePassCollectShadows", "\"LightMode\" = \"Always\"",
                                        kScreenStates, "(1,1,1,1)")});
    sources.push_back({65, "Internal-CombineDepthNormals.shader",
                       ScreenPassText("Hidden/Internal-CombineDepthNormals", "_CameraNormalsTexture")});
    sources.push_back({66, "Internal-BlitCopy.shader", GetBlitCopyShaderText()});
    sources.push_back({67, "Shadow-ScreenBlurRotated.shader", GetShadowScreenBlurRotatedShaderText()});
    // The decal text has no shadow passes of its own; through "Diffuse" it reaches those of
    // "VertexLit".
    sources.push_back({100, "Decal.shader", WithFallback(kDecal, "Diffuse")});
    sources.push_back({101, "Flare.shader", kFlare});
    sources.push_back({102, "Internal-Flare.shader", GetFlareShaderText()});
    sources.push_back({103, "skybox cubed.shader", kSkyboxCubed});
    sources.push_back({104, "skybox.shader", SkyboxText()});
    sources.push_back({105, "Internal-Halo.shader", GetHaloShaderText()});
    // The fallback names a row of the particle table, so the two names must stay equal.
    sources.push_back(
        {208, "Particle VertexLit Blended.shader", WithFallback(kParticleVertexLit, "Particles/Alpha Blended")});
    sources.push_back({9000, "Internal-GUITextureClip.shader", kGUITextureClipShaderSource});
    sources.push_back({9001, "Internal-GUITextureClipText.shader", kGUITextureClipTextShaderSource});
    sources.push_back({9002, "Internal-GUITexture.shader", kGUITextureShaderSource});
    sources.push_back({9003, "Internal-GUITextureBlit.shader", kGUITextureBlitShaderSource});
    sources.push_back({10101, "Font.shader", kFontShaderSource});
    // Takes no extra states and no waving, so neither an alpha test nor a cutoff property is
    // written.
    sources.push_back({10500, "TerrainShaders/Details/VertexLit.shader",
                       TerrainVertexLitText("Hidden/TerrainEngine/Details/Vertexlit", kOpaque, "", false)});
    sources.push_back({10501, "TerrainShaders/Details/WavingGrass.shader", WavingGrassText()});
    sources.push_back({10502, "TerrainShaders/Details/WavingGrassBillboard.shader",
                       kBillboardGrass});
    // Left without a fallback, unlike the first pass: an opaque shader in its place would cover
    // the layers already drawn.
    sources.push_back({10503, "TerrainShaders/Splats/AddPass.shader",
                       SplatText("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", false)});
    // The name and the flag belong together: true selects the opaque first pass, false the one
    // that adds to it.
    sources.push_back({10505, "TerrainShaders/Splats/FirstPass.shader",
                       WithFallback(SplatText("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", true), "Diffuse")});
    sources.push_back({10507, "TerrainShaders/Trees/BillboardTree.shader", kBillboardTree});
    // The fallback supplies the shadow passes that clip by the main texture's alpha, using the
    // same _MainTex, _Color and _Cutoff that this shader declares.
    sources.push_back(
        {10512, "AlphaTest-SoftEdgeUnlit.shader", WithFallback(kSoftEdgeUnlit, "Transparent/Cutout/VertexLit")});
    return sources;
}
