// expect 3: Parse error: syntax error
Shader "Bad/NoPass" {
SubShader { }
}
