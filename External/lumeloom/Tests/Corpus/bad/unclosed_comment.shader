// expect 5: Parse error: Block comment not closed (EOF in comment)
Shader "Bad/Comment" {
/* outer /* inner */
still inside
