using OrvexEngine;

// The checks' materials, made from shader text at run time.
public static class CheckMaterials
{
    // One colour from "_Color", no lighting; a property block's colour replaces it per renderer.
    const string FlatShader = @"Shader ""Checks/Flat"" {
  Properties { _Color (""Color"", Color) = (1,1,1,1) }
  SubShader {
    Pass {
      Cull Off ZWrite Off
Program ""vp"" {
SubProgram ""gles "" {
Bind ""vertex"" Vertex
""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif""
}
}
Program ""fp"" { SubProgram ""gles "" { ""!!GLES"" } }
    }
  }
}";

    // The source picture with each colour channel turned over.
    const string InvertShader = @"Shader ""Checks/Invert"" {
  Properties { _MainTex (""Picture"", 2D) = ""white"" {} }
  SubShader {
    Pass {
      ZTest Always Cull Off ZWrite Off
Program ""vp"" {
SubProgram ""gles "" {
Bind ""vertex"" Vertex
Bind ""texcoord"" TexCoord0
""!!GLES
varying highp vec2 uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
void main() { gl_FragColor = vec4(1.0 - texture2D(_MainTex, uv).rgb, 1.0); }
#endif""
}
}
Program ""fp"" { SubProgram ""gles "" { ""!!GLES"" } }
    }
  }
}";

    public static Material Flat(float r, float g, float b)
    {
        Material material = new Material(FlatShader);
        material.SetColor("_Color", Colour(r, g, b));
        return material;
    }

    public static Material Invert() { return new Material(InvertShader); }

    public static Color Colour(float r, float g, float b)
    {
        Color colour;
        colour.r = r;
        colour.g = g;
        colour.b = b;
        colour.a = 1.0f;
        return colour;
    }
}
