#include "Runtime/GUI/GUIShaders.h"

// Texture times vertex colour, masked by the clip. Not doubled as the GUI texture shader
// is: the immediate-mode GUI tints with white by default, where a GUITexture's tint is grey.
const char* const kGUITextureClipShaderSource =
    "Shader \"Hidden/Internal-GUITextureClip\" {\n"
    "  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }\n"
    "    Blend SrcAlpha OneMinusSrcAlpha\n"
    "    BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord }\n"
    "    Pass {\n"
    "      SetTexture [_MainTex] { combine primary * texture, primary * texture }\n"
    "      SetTexture [_GUIClipTexture] { combine previous, previous * texture }\n"
    "    }\n"
    "  }\n"
    "}\n";

// The texture's own alpha is ignored: opaque inside the clip, transparent outside.
const char* const kGUITextureBlitShaderSource =
    "Shader \"Hidden/Internal-GUITextureBlit\" {\n"
    "  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }\n"
    "    Blend SrcAlpha OneMinusSrcAlpha\n"
    "    BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord }\n"
    "    Pass {\n"
    "      SetTexture [_MainTex] { combine primary * texture, primary }\n"
    "      SetTexture [_GUIClipTexture] { combine previous, texture }\n"
    "    }\n"
    "  }\n"
    "}\n";

// Glyph coverage as alpha, in the text colour, masked by the clip.
const char* const kGUITextureClipTextShaderSource =
    "Shader \"Hidden/Internal-GUITextureClipText\" {\n"
    "  Properties { _MainTex (\"Font Texture\", 2D) = \"white\" {} _Color (\"Text Color\", Color) = (1,1,1,1) }\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }\n"
    "    Blend SrcAlpha OneMinusSrcAlpha\n"
    "    BindChannels { Bind \"vertex\", vertex Bind \"TexCoord\", texcoord }\n"
    "    Pass {\n"
    "      Color [_Color]\n"
    "      SetTexture [_MainTex] { combine primary, texture * primary }\n"
    "      SetTexture [_GUIClipTexture] { combine previous, previous * texture }\n"
    "    }\n"
    "  }\n"
    "}\n";
