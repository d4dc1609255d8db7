// expect 4: Parse error: syntax error
Shader "Bad/Properties" { Properties {
	_MainTex ("Base", 2D) = "white"
	_Color ("Main Color", Color) = (1,1,1,1)
} }
