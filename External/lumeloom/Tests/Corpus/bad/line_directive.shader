// expect 40: Parse error: syntax error
Shader "Bad/Line" {
#line 40
Blend One
}
