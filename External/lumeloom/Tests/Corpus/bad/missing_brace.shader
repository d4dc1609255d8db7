// expect 4: Parse error: syntax error
Shader "Bad/Brace" {
SubShader { Pass { ZTest Less } }
