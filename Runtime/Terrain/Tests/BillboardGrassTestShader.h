#pragma once

// The billboard grass shader as the tests register it. Grass quads are built with their four
// corners on one point: only a vertex program that opens them along the camera's right and up
// vectors by their corner offsets gives them area. Drawn plain green, so grass pixels count.
inline constexpr char kBillboardGrass[] = R"(Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
Properties { _MainTex ("B", 2D) = "white" {} _Cutoff ("C", Float) = 0.5 }
SubShader { Tags { "RenderType"="Opaque" }
	Pass { Cull Off
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
#define TANGENT _glesTANGENT
attribute vec4 _glesVertex;
attribute vec4 TANGENT;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _CameraRight;
uniform vec4 _CameraUp;
void main() {
  vec3 corner = _glesVertex.xyz + _CameraRight.xyz * TANGENT.x + _CameraUp.xyz * TANGENT.y;
  gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
}
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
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
}
)";
