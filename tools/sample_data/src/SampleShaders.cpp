#include "SampleShaders.h"

// Per-pixel lit in the forward path (the main light in the base pass with a little ambient,
// each further light added with a linear fall-off over the sample point light's range of 8);
// lit by the fixed-function lights in the vertex-lit path. Its shadow caster pass is the
// built-in one that its fallback holds.
const char* const kSampleLitShaderSource = R"(Shader "Sample/Lit Diffuse" {
  Properties { _Color ("Main Color", Color) = (1,1,1,1) }
  SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass {
      Tags { "LightMode" = "ForwardBase" }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
varying lowp vec3 lit;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 _Color;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  vec3 normal = normalize(mat3(_Object2World) * _glesNormal);
  lit = _Color.rgb * (0.2 + _LightColor0.rgb * max(0.0, dot(normal, _WorldSpaceLightPos0.xyz)));
}
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(lit, 1.0); }
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
    }
    Pass {
      Tags { "LightMode" = "ForwardAdd" }
      Blend One One ZWrite Off ZTest LEqual
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
varying highp vec3 worldPos;
varying mediump vec3 worldNormal;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  worldPos = (_Object2World * _glesVertex).xyz;
  worldNormal = mat3(_Object2World) * _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 _Color;
void main() {
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - worldPos;
  highp float atten = clamp(1.0 - length(toLight) / 8.0, 0.0, 1.0);
  mediump float facing = max(0.0, dot(normalize(worldNormal), normalize(toLight)));
  gl_FragColor = vec4(_Color.rgb * _LightColor0.rgb * atten * facing, 0.0);
}
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
    }
  }
  SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass {
      Tags { "LightMode" = "Vertex" }
      Material { Diffuse [_Color] Ambient [_Color] }
      Lighting On
    }
  }
  Fallback "VertexLit"
}
)";

// Faces in the sky cube's order: +z, -z, +x, -x, +y (zenith), -y (ground).
const char* const kSampleSkyShaderSource =
    "Shader \"Sample/Sky\" {\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Background\" \"RenderType\" = \"Background\" }\n"
    "    Cull Off ZWrite Off Lighting Off Fog { Mode Off }\n"
    "    Pass { Color (0.55,0.70,0.90,1) }\n"
    "    Pass { Color (0.55,0.70,0.90,1) }\n"
    "    Pass { Color (0.55,0.70,0.90,1) }\n"
    "    Pass { Color (0.55,0.70,0.90,1) }\n"
    "    Pass { Color (0.30,0.50,0.85,1) }\n"
    "    Pass { Color (0.35,0.32,0.28,1) }\n"
    "  }\n"
    "}\n";
