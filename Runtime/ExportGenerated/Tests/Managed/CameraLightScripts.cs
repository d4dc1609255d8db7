// Scripts of the camera, light, LOD group and light-probe group binding tests.
using System;
using OrvexEngine;

public static partial class CameraLightScripts
{
    public static Camera Main() { return Camera.main; }
    public static Camera Current() { return Camera.current; }
    public static Camera[] AllCameras() { return Camera.allCameras; }
    public static void SetDepth(Camera camera, float depth) { camera.depth = depth; }
    public static Matrix4x4 ProjectionAtFieldOfView(Camera camera, float fieldOfView)
    {
        camera.fieldOfView = fieldOfView;
        return camera.projectionMatrix;
    }

    // Distances 1..count: a 32-element set is taken, any other length raises.
    public static void SetDistances(Camera camera, int count)
    {
        float[] distances = new float[count];
        for (int i = 0; i < count; ++i) distances[i] = i + 1;
        camera.layerCullDistances = distances;
    }
    public static void SetNullDistances(Camera camera) { camera.layerCullDistances = null; }
    public static float[] Distances(Camera camera) { return camera.layerCullDistances; }

    public static void SetupCurrent(Camera camera) { Camera.SetupCurrent(camera); }
    public static void Render(Camera camera) { camera.Render(); }

    public static string RenderToNullCubemaps(Camera camera)
    {
        bool texture = camera.RenderToCubemap((Cubemap)null);
        bool renderTexture = camera.RenderToCubemap((RenderTexture)null, 63);
        return texture + " " + renderTexture;
    }

    public static void Paint(Camera camera, float r, float g, float b)
    {
        camera.clearFlags = 2;
        Color color;
        color.r = r; color.g = g; color.b = b; color.a = 1;
        camera.backgroundColor = color;
    }

    // The normalized viewport of a pixel rectangle, with the pixel width read back in place of x.
    public static Rect PixelRectAsViewport(Camera camera, float x, float y, float width, float height)
    {
        Rect pixels;
        pixels.x = x; pixels.y = y; pixels.width = width; pixels.height = height;
        camera.pixelRect = pixels;
        Rect viewport = camera.rect;
        viewport.x = camera.pixelWidth;
        return viewport;
    }

    public static Ray ViewportRay(Camera camera, float x, float y)
    {
        return camera.ViewportPointToRay(new Vector3(x, y, 0));
    }

    public static float CopyFromNull(Camera camera)
    {
        camera.CopyFrom(null);
        return camera.fieldOfView;
    }

    public static float SetIntensity(Light light, float value) { light.intensity = value; return light.intensity; }
    public static float SetSpotAngle(Light light, float value) { light.spotAngle = value; return light.spotAngle; }
    public static float SetShadowBias(Light light, float value) { light.shadowBias = value; return light.shadowBias; }
    public static void SetCookie(Light light, Texture cookie) { light.cookie = cookie; }
    public static Texture Cookie(Light light) { return light.cookie; }
    public static int PixelLightCountAfterSetting(int count)
    {
        Light.pixelLightCount = count;
        return Light.pixelLightCount;
    }
    public static int CountLights(int type, int layer) { return Light.GetLights(type, layer).Length; }
    public static Light[] Lights(int type, int layer) { return Light.GetLights(type, layer); }

    public static int LodCount(LODGroup group) { return group.lodCount; }
    // The size and reference point as the group reads them back after setting them.
    public static Vector4 MoveGroup(LODGroup group)
    {
        group.size = 4;
        group.localReferencePoint = new Vector3(1, 2, 3);
        Vector3 point = group.localReferencePoint;
        Vector4 read;
        read.x = point.x; read.y = point.y; read.z = point.z; read.w = group.size;
        return read;
    }

    public static int ProbeCount(LightProbeGroup group)
    {
        group.probePositions = new Vector3[] { new Vector3(1, 2, 3), new Vector3(4, 5, 6) };
        return group.probePositions.Length;
    }
}
