/*
 * Builds the two blur shaders for screen-space shadows from shared pieces and registers them with
 * the script mapper. Each text is a name, the common beginning, a piece that declares the matrix
 * "turn" and the common end that uses it, completed by OnePassShaderText. The texts are built on
 * first use and kept.
 */
#include "Runtime/Camera/RenderLoops/BuiltinShadowShaders.h"

#include "Runtime/Camera/RenderLoops/HiddenShader.h"

#include <string>

namespace {

// The two blurs differ only in their name and in how they turn the taps.
const char kBlurShaderAfterName[] = R"( {
Properties { _MainTex ("Base", 2D) = "white" {} }
SubShader {
	Pass {
		ZTest Always Cull Off ZWrite Off
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES
varying highp vec2 uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 orvex_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
highp vec2 sum;
highp float depth;
void tap(mat2 turn, highp vec4 offset) {
  lowp vec4 s = texture2D(_MainTex, uv + turn * offset.xy);
  highp float w = clamp(1.0 - abs(s.a - depth) / max(orvex_ShadowBlurParams.y, 1e-4), 0.0, 1.0);
  sum += vec2(s.r * w, w);
}
void main() {
  lowp vec4 centre = texture2D(_MainTex, uv);
  depth = centre.a;
  sum = vec2(centre.r, 1.0);
)";

// The centre pixel enters the sum with weight 1, so the division is defined even when all eight
// taps weigh nothing. A tap's weight falls linearly with its depth difference: half of
// orvex_ShadowBlurParams.y gives 0.5. Alpha passes on the pixel's own depth unchanged.
const char kBlurShaderAfterTurn[] = R"(  tap(turn, _BlurOffsets0); tap(turn, _BlurOffsets1); tap(turn, _BlurOffsets2); tap(turn, _BlurOffsets3);
  tap(turn, _BlurOffsets4); tap(turn, _BlurOffsets5); tap(turn, _BlurOffsets6); tap(turn, _BlurOffsets7);
  highp float shadow = sum.x / sum.y;
  gl_FragColor = vec4(shadow, shadow, shadow, centre.a);
}
#endif)";

// The identity matrix leaves the offsets as they are. The name "turn" has to match the one used in
// the tap calls.
const char kStraightTurn[] = R"(  mat2 turn = mat2(1.0, 0.0, 0.0, 1.0);
)";

// A per-pixel angle from the pixel's position.
const char kRotatedTurn[] =
    R"(  highp float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
  highp vec2 cs = vec2(cos(angle), sin(angle));
  mat2 turn = mat2(cs.x, cs.y, -cs.y, cs.x);
)";

std::string BlurShaderText(const char* name, const char* turn) {
    // The order matters: the turn piece is inserted inside main(), after the centre has been
    // sampled and before the taps that use the matrix.
    return OnePassShaderText(std::string("Shader \"") + name + "\"" + kBlurShaderAfterName + turn +
                             kBlurShaderAfterTurn);
}

const std::string& BlurText() {
    // The string is static because the getter returns a pointer into it.
    static const std::string text = BlurShaderText("Hidden/Shadow-ScreenBlur", kStraightTurn);
    return text;
}

const std::string& RotatedBlurText() {
    static const std::string text = BlurShaderText("Hidden/Shadow-ScreenBlurRotated", kRotatedTurn);
    return text;
}

}  // namespace

const char* GetShadowScreenBlurShaderText() { return BlurText().c_str(); }
const char* GetShadowScreenBlurRotatedShaderText() { return RotatedBlurText().c_str(); }

void AddBuiltinShadowShaders(ScriptMapper& mapper) {
    // The names must equal those passed to BlurShaderText above.
    AddHiddenShader(mapper, "Hidden/Shadow-ScreenBlur", BlurText());
    AddHiddenShader(mapper, "Hidden/Shadow-ScreenBlurRotated", RotatedBlurText());
}
