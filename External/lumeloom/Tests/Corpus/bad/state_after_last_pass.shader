// expect 4: Parse error: syntax error
Shader "Bad/StateAfterPass" {
SubShader { Pass { }
	ZWrite Off }
}
