/*
 * Holds the two shaders that fill a camera's depth and depth-normals textures and registers them
 * with the script mapper. OnePassShaderText completes each beginning on first use, and the getters
 * and the registration share that one text.
 */
#include "Runtime/Camera/RenderLoops/BuiltinDepthShaders.h"

#include "Runtime/Camera/RenderLoops/HiddenShader.h"

namespace {

// Ends with the quoted program and its braces still open, so it is no valid shader until
// OnePassShaderText has added the rest. The colour is a constant, as only the depth buffer
// matters.
const char kDepthShaderStart[] = R"(Shader "Hidden/Camera-DepthTexture" {
SubShader {
	Tags { "RenderType"="Opaque" }
	Pass {
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0); }
#endif)";

// The normal (0, 0, 1) is encoded as (0.5, 0.5). Depth 0.5 gives fract(127.5) = 0.5 in the low
// part and 0.5 - 0.5 / 255 in the high part; high + low / 255 restores it. The clamp stays below
// 1, where fract would wrap the far plane to 0.
const char kDepthNormalShaderStart[] = R"(Shader "Hidden/Camera-DepthNormalTexture" {
SubShader {
	Tags { "RenderType"="Opaque" }
	Pass {
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
varying highp vec4 depthNormal;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 _ProjectionParams;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  depthNormal.xyz = normalize(mat3(glstate_matrix_invtrans_modelview0) * _glesNormal);
  depthNormal.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
void main() {
  highp vec3 n = normalize(depthNormal.xyz);
  highp vec2 encoded = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
  highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(depthNormal.w, 0.0, 0.99999));
  depth.x -= depth.y / 255.0;
  gl_FragColor = vec4(encoded, depth);
}
#endif)";

const std::string& DepthShaderText() {
    // A static string lives until the program ends, so the pointers handed out by the getters stay
    // valid.
    static const std::string text = OnePassShaderText(kDepthShaderStart);
    return text;
}

const std::string& DepthNormalShaderText() {
    static const std::string text = OnePassShaderText(kDepthNormalShaderStart);
    return text;
}

}  // namespace

const char* GetCameraDepthShaderText() { return DepthShaderText().c_str(); }
const char* GetCameraDepthNormalShaderText() { return DepthNormalShaderText().c_str(); }

void AddBuiltinDepthShaders(ScriptMapper& mapper) {
    // These names repeat the ones inside the shader texts and have to change together with them.
    AddHiddenShader(mapper, "Hidden/Camera-DepthTexture", DepthShaderText());
    AddHiddenShader(mapper, "Hidden/Camera-DepthNormalTexture", DepthNormalShaderText());
}
