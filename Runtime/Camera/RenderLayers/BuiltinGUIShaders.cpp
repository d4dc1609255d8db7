/*
 * Holds the shader text for GUI textures and for GUI text; both switch off depth testing and depth
 * writes and blend by alpha, so draw order alone decides what covers what.
 */
#include "Runtime/Camera/RenderLayers/BuiltinGUIShaders.h"

// DOUBLE applies to alpha as well: vertex alpha 0.5 keeps the texture's own alpha.
const char* const kGUITextureShaderSource =
    "Shader \"Hidden/Internal-GUITexture\" {\n"
    "  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }\n"
    "    Blend SrcAlpha OneMinusSrcAlpha\n"
    "    BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord }\n"
    "    Pass { SetTexture [_MainTex] { combine primary * texture DOUBLE, primary * texture DOUBLE } }\n"
    "  }\n"
    "}\n";

// The colour is _Color alone; the texture adds only alpha, so coverage 0.5 with a _Color alpha of
// 0.5 blends at 0.25.
const char* const kFontShaderSource =
    "Shader \"GUI/Text Shader\" {\n"
    "  Properties { _MainTex (\"Font Texture\", 2D) = \"white\" {} _Color (\"Text Color\", Color) = (1,1,1,1) }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
    "    Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }\n"
    "    Blend SrcAlpha OneMinusSrcAlpha\n"
    "    Pass { Color [_Color] SetTexture [_MainTex] { combine primary, texture * primary } }\n"
    "  }\n"
    "}\n";
