Shader "Fuzz/Glass" {
Properties { _MainTex ("Base", 2D) = "white" {} _Cube ("Reflect", Cube) = "" { TexGen CubeReflect } }
SubShader {
	Tags { "Queue" = "Transparent+5" "IgnoreProjector" = "True" }
	LOD 200
	GrabPass { "_Behind" Name "GRAB" }
	UsePass "Fuzz/Glass/GRAB"
	Pass { Name "Base" Tags { "LightMode" = "ForwardBase" "RequireOptions" = "SoftVegetation" }
		Blend One DstColor BindChannels { Bind "vertex", vertex Bind "texcoord", texcoord }
		SetTexture [_MainTex] { combine texture } SetTexture [_Cube] { combine texture * previous } }
	Pass { Tags { "LightMode" = "ShadowCaster" } Lighting On ColorMaterial AmbientAndDiffuse }
}
SubShader { LOD 100 Pass { Tags { "LightMode" = "Sideways" } } }
Fallback "Fuzz/Glass"
Dependency "Base" = "Diffuse"
}
