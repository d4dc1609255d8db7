using System;
using OrvexEngine;

public static partial class DrawingScripts
{
    // The lower left half of the window, in the pass of the material.
    public static void Triangle(Material material)
    {
        material.SetPass(0);
        GL.LoadOrtho();
        GL.Begin(GL.TRIANGLES);
        GL.Vertex3(0, 0, 0);
        GL.Vertex3(1, 0, 0);
        GL.Vertex(new Vector3 { x = 0, y = 1, z = 0 });
        GL.End();
    }
    public static void Begin(int mode) { GL.Begin(mode); GL.End(); }

    static Matrix4x4 Translation(float x, float y)
    {
        Matrix4x4 m = new Matrix4x4 { m00 = 1, m11 = 1, m22 = 1, m33 = 1 };
        m.m03 = x;
        m.m13 = y;
        return m;
    }

    // The view translation after each step: fifteen pushes fill a stack, the sixteenth keeps
    // nothing, and the pops give back what the pushes stored.
    public static string FillAndEmptyTheStacks()
    {
        for (int i = 1; i <= 15; i++)
        {
            GL.modelview = Translation(i, 0);
            GL.PushMatrix();
        }
        GL.modelview = Translation(99, 0);
        GL.PushMatrix();
        string popped = "";
        for (int i = 0; i < 15; i++)
        {
            GL.PopMatrix();
            popped += (int)GL.modelview.m03 + " ";
        }
        return popped.Trim();
    }

    public static void PushWorldAndPopAfterIdentity(float worldX)
    {
        GL.MultMatrix(Translation(worldX, 0));
        GL.PushMatrix();
        GL.LoadIdentity();
        GL.PopMatrix();
    }
    public static void PopMatrix() { GL.PopMatrix(); }
    public static void InvalidateState() { GL.InvalidateState(); }

    public static string GpuProjection(bool renderIntoTexture)
    {
        Matrix4x4 m = new Matrix4x4 { m00 = 1, m10 = 2, m20 = 3, m30 = 4, m01 = 5, m11 = 6, m21 = 7, m31 = 8,
                                      m02 = 9, m12 = 10, m22 = 11, m32 = 12, m03 = 13, m13 = 14, m23 = 15, m33 = 16 };
        Matrix4x4 r = GL.GetGPUProjectionMatrix(m, renderIntoTexture);
        float[] values = { r.m00, r.m10, r.m20, r.m30, r.m01, r.m11, r.m21, r.m31, r.m02, r.m12, r.m22, r.m32, r.m03, r.m13, r.m23, r.m33 };
        string text = "";
        // Doubled, so that the halves some devices make stay whole numbers.
        foreach (float v in values) text += (int)(v * 2) + " ";
        return text.Trim();
    }

    public static void Clear(bool clearDepth, bool clearColor)
    {
        GL.Clear(clearDepth, clearColor, new Color { r = 0.25f, g = 0.5f, b = 1, a = 1 });
    }

    public static void SetTarget(RenderBuffer color, RenderBuffer depth) { Graphics.SetRenderTarget(color, depth); }
    public static void SetTargets(RenderBuffer color, int colorCount, RenderBuffer depth)
    {
        RenderBuffer[] colors = new RenderBuffer[colorCount];
        for (int i = 0; i < colorCount; i++) colors[i] = color;
        Graphics.SetRenderTarget(colors, depth);
    }
    public static void SetNoColorTargets(RenderBuffer depth) { Graphics.SetRenderTarget((RenderBuffer[])null, depth); }
    public static RenderBuffer ActiveColorBuffer() { return Graphics.activeColorBuffer; }
    public static RenderBuffer ActiveDepthBuffer() { return Graphics.activeDepthBuffer; }

    public static void DrawMeshForCamera(Mesh mesh, Material material, Camera camera, int layer)
    {
        Graphics.DrawMesh(mesh, Translation(3, 4), material, layer, camera, 0, null, true, false);
    }
    public static void DrawMeshAt(Mesh mesh, Material material, Camera camera, int layer)
    {
        Quaternion identity = new Quaternion { w = 1 };
        Graphics.DrawMesh(mesh, new Vector3 { x = 5, y = 6, z = 7 }, identity, material, layer, camera, 0, null, false, true);
    }
    public static void DrawMeshNow(Mesh mesh) { Graphics.DrawMeshNow(mesh, Translation(0, 0), 0); }
    public static void BlitToScreen(Texture source, Material material)
    {
        if (material == null) Graphics.Blit(source, null);
        else Graphics.Blit(source, null, material, -1);
    }
    public static void DrawTextureOnTheLeftHalf(Texture texture, Material material)
    {
        GL.LoadPixelMatrix(0, 64, 0, 64);
        Graphics.DrawTexture(new Rect { width = 32, height = 64 }, texture, new Rect { width = 1, height = 1 }, 0, 0, 0, 0,
                             new Color32 { r = 0, g = 255, b = 0, a = 255 }, material);
    }
    public static void BlitWithoutMaterial() { Graphics.Blit(null, null, null, -1); }

    public static string ScreenState()
    {
        Resolution current = Screen.currentResolution;
        return Screen.resolutions.Length + " " + current.width + "x" + current.height + "@" + current.refreshRate + " " +
               Screen.width + "x" + Screen.height + " " + Screen.showCursor + " " + Screen.lockCursor + " " + Screen.dpi + " " +
               Screen.sleepTimeout + " " + Screen.orientation;
    }
    public static void SetFullScreen(bool value) { Screen.fullScreen = value; }
    public static void SetResolution(int width, int height, bool fullscreen, int refreshRate)
    {
        Screen.SetResolution(width, height, fullscreen, refreshRate);
    }
    public static string Autorotation(bool portraitUpsideDown, bool landscapeRight)
    {
        Screen.autorotateToPortraitUpsideDown = portraitUpsideDown;
        Screen.autorotateToLandscapeRight = landscapeRight;
        return Screen.autorotateToPortrait + " " + Screen.autorotateToPortraitUpsideDown + " " + Screen.autorotateToLandscapeLeft +
               " " + Screen.autorotateToLandscapeRight;
    }
    public static int SetOrientation(int orientation) { Screen.orientation = orientation; return Screen.orientation; }

    public static void ExtractPlanes(Plane[] planes, Matrix4x4 matrix) { GeometryUtility.ExtractPlanes(planes, matrix); }
    public static Plane[] FrustumPlanesOfIdentity() { return GeometryUtility.CalculateFrustumPlanes(Translation(0, 0)); }
    public static bool BoxInsideIdentityFrustum(float x)
    {
        Bounds box = new Bounds { center = new Vector3 { x = x }, extents = new Vector3 { x = 0.1f, y = 0.1f, z = 0.1f } };
        return GeometryUtility.TestPlanesAABB(FrustumPlanesOfIdentity(), box);
    }
}
