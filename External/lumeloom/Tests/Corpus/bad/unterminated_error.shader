// expect 3: Parse error: #error not terminated
Shader "Bad/Directive" {
#error
}
