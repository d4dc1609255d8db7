Shader "Mobile/Unlit" {
Properties { _MainTex ("Base (RGB)", 2D) = "white" { TexGen ObjectLinear } }
SubShader {
	Tags { "RenderType"="Opaque" }
	LOD 100
	Pass {
		Name "BASE"
		BindChannels { Bind "vertex", vertex Bind "texcoord", texcoord0 Bind "color", color }
Program "vp" {
SubProgram "gles " {
Keywords { "LIGHTMAP_OFF" "DIRLIGHTMAP_OFF" }
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_MainTex_ST]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif"
}
SubProgram "opengl " { "!!ARBvp1.0 END" }
}
Program "fp" {
SubProgram "gles " {
SetTexture 0 [_MainTex] 2D
"!!GLES"
}
}
	}
	UsePass "Mobile/Other/SHADOWCASTER"
	GrabPass { "_GrabTexture" Name "Grab" }
}
Dependency "BaseMapShader" = "Mobile/Base"
FallBack Off
}
