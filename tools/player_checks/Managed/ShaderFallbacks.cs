using OrvexEngine;

// Two cubes: the left one (x = -3) with a shader whose only sub-shader has programs for
// another device, which falls back to a built-in unlit shader and so draws its blue
// "_Color"; the right one (x = 3) with a built-in lit shader found by name, whose chain of
// fallbacks is loaded with it. Prints what finding built-in shaders by name gives, and
// whether the engine's own GPU programs among them run here.
public class ShaderFallbacks : MonoBehaviour
{
    const string OtherDeviceShader = @"Shader ""Checks/Other Device"" {
  Properties {
    _Color (""Color"", Color) = (1,1,1,1)
    _MainTex (""Picture"", 2D) = ""white"" {}
  }
  SubShader {
    Pass {
Program ""vp"" { SubProgram ""d3d9 "" { ""vs_2_0"" } }
Program ""fp"" { SubProgram ""d3d9 "" { ""ps_2_0"" } }
    }
  }
  Fallback ""Transparent/Cutout/Soft Edge Unlit""
}";

    void Start()
    {
        Material fallingBack = new Material(OtherDeviceShader);
        fallingBack.SetColor("_Color", CheckMaterials.Colour(0, 0, 1));
        Cube(-3, fallingBack);
        Shader lit = Shader.Find("Parallax Specular");
        if (lit != null) Cube(3, new Material(lit));
        string[] names = { "Diffuse", "Parallax Specular", " Glossy", "Particles/Alpha Blended",
                           "Hidden/Internal-GUITexture", "No Such Shader" };
        foreach (string name in names)
        {
            System.Console.WriteLine("Shader.Find(" + name + "): " + (Shader.Find(name) != null ? "found" : "none"));
        }
        // The engine's depth and shadow-blur programs come from the built-in resources.
        foreach (string name in new string[] { "Hidden/Camera-DepthTexture", "Hidden/Shadow-ScreenBlur" })
        {
            Shader hidden = Shader.Find(name);
            System.Console.WriteLine(name + " supported: " + (hidden != null && hidden.isSupported));
        }
        System.Console.WriteLine("ShaderFallbacks made, fallback shader supported: " + fallingBack.shader.isSupported);
    }

    void Cube(float x, Material material)
    {
        GameObject cube = GameObject.CreatePrimitive(3);
        cube.transform.position = new Vector3(x, 0, 0);
        cube.transform.localScale = new Vector3(2, 2, 2);
        ((Renderer)cube.renderer).sharedMaterial = material;
    }
}
