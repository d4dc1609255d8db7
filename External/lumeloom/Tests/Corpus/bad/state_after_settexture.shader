// expect 5: Parse error: syntax error
Shader "Bad/StateAfterSetTexture" {
SubShader { Pass {
	SetTexture [_MainTex] { combine texture }
	Cull Off
} }
}
