Shader "Hidden/Fog State" {
/*  */
#line 100
SubShader {
	Pass {
		ZTest LEqual Cull Back ZWrite On
		Fog { Mode Linear Color (0.5, 0.5, 0.5, 1) Range 10, 100 Density [_Density] }
		ColorMaterial Emission
		Offset -3, -111111111111111111111111111111111
		BlendOp Add, Max
		AlphaToMask Off
		SetTexture [niMa_Tex] { matrix [_Rotation] combine texture lerp (texture) previous }
		SetTexture [_Detail] { ConstantColor (1, 1, 1, 0.5) combine previous * constant quad, previous + constant }
	}
}
}
