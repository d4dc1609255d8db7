// Scripts of the texture binding tests.
using System;
using Object = OrvexEngine.Object;
using OrvexEngine;

public static partial class TextureScripts
{
    public static Texture2D NewTexture(int width, int height, int format, bool mipmap, bool linear)
    {
        return new Texture2D(width, height, format, mipmap, linear);
    }
    public static Cubemap NewCubemap(int size, int format, bool mipmap) { return new Cubemap(size, format, mipmap); }
    public static RenderTexture NewRenderTexture(int width, int height, int depth) { return new RenderTexture(width, height, depth, 0); }

    public static int Pixels32Length(Texture2D texture, int miplevel)
    {
        Color32[] pixels = texture.GetPixels32(miplevel);
        return pixels == null ? -1 : pixels.Length;
    }
    public static int BlockLength(Texture2D texture, int blockWidth, int blockHeight)
    {
        Color[] pixels = texture.GetPixels(0, 0, blockWidth, blockHeight, 0);
        return pixels == null ? -1 : pixels.Length;
    }
    public static void SetPixels32Count(Texture2D texture, int count, int miplevel)
    {
        Color32[] colors = new Color32[count];
        for (int i = 0; i < count; i++) { colors[i].r = 9; colors[i].g = 8; colors[i].b = 7; colors[i].a = 6; }
        texture.SetPixels32(colors, miplevel);
    }
    public static void SetPixels32Null(Texture2D texture) { texture.SetPixels32(null, 0); }

    public static int DepthAfter(RenderTexture texture, int bits)
    {
        texture.depth = bits;
        return texture.depth;
    }

    public static void FillCubeFace(Cubemap cubemap, int face, int miplevel, float red)
    {
        int side = Math.Max(1, cubemap.width >> miplevel);
        Color[] colors = new Color[side * side];
        for (int i = 0; i < colors.Length; i++) { colors[i].r = red; colors[i].a = 1; }
        cubemap.SetPixels(colors, face, miplevel);
    }
    // The length and the first pixel's red in tenths, or "null".
    public static string CubeFace(Cubemap cubemap, int face, int miplevel)
    {
        Color[] pixels = cubemap.GetPixels(face, miplevel);
        return pixels == null ? "null" : pixels.Length + " " + (int)Math.Round(pixels[0].r * 10);
    }

    public static bool ReleaseActive(RenderTexture texture)
    {
        RenderTexture.active = texture;
        bool wasActive = RenderTexture.active == texture;
        texture.Release();
        return wasActive && RenderTexture.active == null;
    }
    public static void SetActive(RenderTexture texture) { RenderTexture.active = texture; }
    // Switched off, render textures are released and the screen stays the target.
    public static string SwitchOff(RenderTexture texture)
    {
        RenderTexture.active = texture;
        string text = texture.IsCreated().ToString();
        RenderTexture.enabled = false;
        text += " " + texture.IsCreated() + " " + (RenderTexture.active == null) + " " + RenderTexture.enabled;
        RenderTexture.active = texture;
        text += " " + (RenderTexture.active == null) + " " + texture.IsCreated();
        RenderTexture.enabled = true;
        return text + " " + RenderTexture.enabled;
    }
    public static void ReadPixels(Texture2D texture, float x, float y, float width, float height, int destX, int destY)
    {
        texture.ReadPixels(new Rect { x = x, y = y, width = width, height = height }, destX, destY, false);
    }

    public static RenderBuffer ColorBuffer(RenderTexture texture) { return texture.colorBuffer; }
    public static RenderBuffer DepthBuffer(RenderTexture texture) { return texture.depthBuffer; }
    public static RenderBuffer ColorBufferOfDestroyed(RenderTexture texture)
    {
        Object.DestroyImmediate(texture);
        return texture.colorBuffer;
    }

    public static RenderTexture Temporary(int width, int height, int depth) { return RenderTexture.GetTemporary(width, height, depth, 0, 0); }
    public static void ReleaseTemporary(RenderTexture texture) { RenderTexture.ReleaseTemporary(texture); }

    // A copy made from the texture's PNG file.
    public static Texture2D ThroughPNG(Texture2D texture)
    {
        byte[] png = texture.EncodeToPNG();
        Texture2D copy = new Texture2D(2, 2, 5, false);
        copy.LoadImage(png);
        return copy;
    }

    public static string Pack(Texture2D atlas, Texture2D first, Texture2D second)
    {
        Rect[] rects = atlas.PackTextures(new Texture2D[] { first, second, null }, 0, 64, false);
        if (rects == null) return "null";
        string text = rects.Length.ToString();
        foreach (Rect r in rects) text += " " + (int)(r.width * 100);
        return text;
    }

    public static void Configure(Texture texture, int filterMode, int anisoLevel, int wrapMode, float mipMapBias)
    {
        texture.filterMode = filterMode;
        texture.anisoLevel = anisoLevel;
        texture.wrapMode = wrapMode;
        texture.mipMapBias = mipMapBias;
    }
    // Size, settings, the bias in tenths and the texel width in thousandths.
    public static string Described(Texture texture)
    {
        return texture.width + " " + texture.height + " " + texture.filterMode + " " + texture.anisoLevel + " " +
               texture.wrapMode + " " + (int)Math.Round(texture.mipMapBias * 10) + " " + (int)(texture.texelSize.x * 1000);
    }
    public static string Refusals(Texture2D texture)
    {
        return (texture.EncodeToPNG() == null) + " " + texture.Resize(2, 2, 12, false);
    }

    // One pixel entry of a texture, by name.
    public static void Touch(Texture2D texture, string entry)
    {
        switch (entry)
        {
            case "SetPixel": texture.SetPixel(0, 0, new Color()); break;
            case "GetPixel": texture.GetPixel(0, 0); break;
            case "GetPixelBilinear": texture.GetPixelBilinear(0, 0); break;
            case "SetPixels": texture.SetPixels(0, 0, 1, 1, new Color[1], 0); break;
            case "SetPixels32": texture.SetPixels32(new Color32[16], 0); break;
            case "GetPixels": texture.GetPixels(0, 0, 1, 1, 0); break;
            case "GetPixels32": texture.GetPixels32(0); break;
            case "Apply": texture.Apply(false, false); break;
            case "Resize": texture.Resize(2, 2); break;
            case "ReadPixels": ReadPixels(texture, 0, 0, 1, 1, 0, 0); break;
            case "EncodeToPNG": texture.EncodeToPNG(); break;
            default: throw new ArgumentException("no entry " + entry);
        }
    }
}
