#include "Runtime/Camera/RenderLoops/BuiltinShadowShaders.h"

#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ScriptMapper.h"

namespace {

const char kBlurShader[] = R"(Shader "Hidden/Shadow-ScreenBlur" {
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
  mat2 turn = mat2(1.0, 0.0, 0.0, 1.0);
  tap(turn, _BlurOffsets0); tap(turn, _BlurOffsets1); tap(turn, _BlurOffsets2); tap(turn, _BlurOffsets3);
  tap(turn, _BlurOffsets4); tap(turn, _BlurOffsets5); tap(turn, _BlurOffsets6); tap(turn, _BlurOffsets7);
  highp float shadow = sum.x / sum.y;
  gl_FragColor = vec4(shadow, shadow, shadow, centre.a);
}
#endif"
}
}
Program "fp" {
SubProgram "gles " {
"!!GLES"
}
}
	}
}
FallBack Off
}
)";

const char kRotatedBlurShader[] = R"(Shader "Hidden/Shadow-ScreenBlurRotated" {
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
  highp float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
  highp vec2 cs = vec2(cos(angle), sin(angle));
  mat2 turn = mat2(cs.x, cs.y, -cs.y, cs.x);
  tap(turn, _BlurOffsets0); tap(turn, _BlurOffsets1); tap(turn, _BlurOffsets2); tap(turn, _BlurOffsets3);
  tap(turn, _BlurOffsets4); tap(turn, _BlurOffsets5); tap(turn, _BlurOffsets6); tap(turn, _BlurOffsets7);
  highp float shadow = sum.x / sum.y;
  gl_FragColor = vec4(shadow, shadow, shadow, centre.a);
}
#endif"
}
}
Program "fp" {
SubProgram "gles " {
"!!GLES"
}
}
	}
}
FallBack Off
}
)";

void AddShader(ScriptMapper& mapper, const char* name, const char* text) {
    if (mapper.LookupShader(name) != nullptr) return;
    Shader* shader = CreateObjectAtRuntime<Shader>();
    shader->SetHideFlags(13);
    shader->SetScript(text);
    mapper.AddShader(shader, name);
}

}  // namespace

const char* GetShadowScreenBlurShaderText() { return kBlurShader; }
const char* GetShadowScreenBlurRotatedShaderText() { return kRotatedBlurShader; }

void AddBuiltinShadowShaders(ScriptMapper& mapper) {
    AddShader(mapper, "Hidden/Shadow-ScreenBlur", kBlurShader);
    AddShader(mapper, "Hidden/Shadow-ScreenBlurRotated", kRotatedBlurShader);
}
