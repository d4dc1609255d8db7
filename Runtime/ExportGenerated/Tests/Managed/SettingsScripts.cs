// Scripts of the settings and small rendering components' binding tests.
using System;
using Object = OrvexEngine.Object;
using OrvexEngine;

public static partial class SettingsScripts
{
    public static int ShadowCascadesAfter(int cascades) { QualitySettings.shadowCascades = cascades; return QualitySettings.shadowCascades; }
    public static float ShadowDistanceAfter(float distance) { QualitySettings.shadowDistance = distance; return QualitySettings.shadowDistance; }
    public static int MaxQueuedFramesAfter(int frames) { QualitySettings.maxQueuedFrames = frames; return QualitySettings.maxQueuedFrames; }
    public static int LevelAfterIncrease() { QualitySettings.IncreaseLevel(false); return QualitySettings.GetQualityLevel(); }
    public static int LevelAfterDecrease() { QualitySettings.DecreaseLevel(false); return QualitySettings.currentLevel; }
    public static string Names() { return string.Join(",", QualitySettings.names); }

    public static string FogOffKeepsMode(int mode)
    {
        RenderSettings.fog = true;
        RenderSettings.fogMode = mode;
        RenderSettings.fog = false;
        return RenderSettings.fog + " " + RenderSettings.fogMode;
    }
    public static string SkyboxAfter(Material material) { RenderSettings.skybox = material; return RenderSettings.skybox == null ? "null" : RenderSettings.skybox.name; }

    public static float[] Colors()
    {
        RenderSettings.fogColor = new Color { r = 0.25f, g = 0.5f, b = 0.75f, a = 1 };
        RenderSettings.ambientLight = new Color { r = 0.125f, g = 0.25f, b = 0.5f, a = 0.5f };
        Color fog = RenderSettings.fogColor;
        Color ambient = RenderSettings.ambientLight;
        return new float[] { fog.r, fog.g, fog.b, fog.a, ambient.r, ambient.g, ambient.b, ambient.a };
    }
    // What scripts see before a level has loaded its managers.
    public static string WithoutManagers()
    {
        QualitySettings.shadowCascades = 4;
        QualitySettings.IncreaseLevel(true);
        RenderSettings.fog = true;
        LightmapSettings.lightmapsMode = 2;
        return QualitySettings.names.Length + " " + QualitySettings.GetQualityLevel() + " " + QualitySettings.shadowCascades + " " +
               RenderSettings.fog + " " + (RenderSettings.skybox == null) + " " + LightmapSettings.lightmaps.Length + " " +
               LightmapSettings.lightmapsMode + " " + (LightmapSettings.lightProbes == null);
    }

    public static int BakedColorSpaceAfter(int space) { LightmapSettings.bakedColorSpace = space; return LightmapSettings.bakedColorSpace; }
    static string NameOf(Object target) { return target == null ? "null" : target.name; }
    public static string Lightmaps()
    {
        string text = "";
        foreach (LightmapData data in LightmapSettings.lightmaps)
            text += NameOf(data.lightmapFar) + "/" + NameOf(data.lightmapNear) + ";";
        return text;
    }
    public static string ProbesAfterSetting(LightProbes probes) { LightmapSettings.lightProbes = probes; return NameOf(LightmapSettings.lightProbes); }

    public static float[] Interpolate(LightProbes probes, int length)
    {
        float[] coefficients = new float[length];
        for (int i = 0; i < length; i++)
            coefficients[i] = 7;
        try { probes.GetInterpolatedLightProbe(new Vector3 { x = 1 }, null, coefficients); }
        catch (ArgumentException e) { lastMessage = e.Message; }
        return coefficients;
    }
    public static string lastMessage;
    public static string LastMessage() { string text = lastMessage; lastMessage = null; return text == null ? "none" : text; }
    public static float[] Coefficients(LightProbes probes) { return probes.coefficients; }
    public static void SetCoefficients(LightProbes probes, float[] coefficients) { probes.coefficients = coefficients; }
    public static string Probes(LightProbes probes)
    {
        float[] coefficients = probes.coefficients;
        Vector3[] positions = probes.positions;
        return probes.count + " " + probes.cellCount + " " + positions.Length + " " + coefficients.Length + " " + (coefficients.Length > 26 ? ((int)coefficients[26]).ToString() : "-");
    }
}

public static partial class RenderComponentScripts
{
    // Floats come back as arrays: the test runtime formats no numbers with fractions.
    public static float[] CrossedPlanes(Projector projector)
    {
        projector.farClipPlane = 10;
        projector.nearClipPlane = 50;
        return new float[] { projector.nearClipPlane, projector.farClipPlane };
    }
    // The tests pass other wrappers for the material as well.
    public static string ProjectorMaterial(Projector projector, Material material)
    {
        projector.material = material;
        return projector.material == null ? "null" : projector.material.name;
    }
    public static string Cut(TextMesh text, int anchor, int alignment)
    {
        text.anchor = anchor;
        text.alignment = alignment;
        return text.anchor + " " + text.alignment;
    }
    public static string Text(TextMesh mesh, string text) { mesh.text = text; return "'" + mesh.text + "'"; }
    public static void SetOpen(OcclusionPortal portal, bool open) { portal.open = open; }
    public static bool Open(OcclusionPortal portal) { return portal.open; }
    public static string SkyboxMaterial(Skybox skybox, Material material)
    {
        skybox.material = material;
        return skybox.material == null ? "null" : skybox.material.name;
    }
    public static string FlareName(LensFlare flare, Flare asset) { flare.flare = asset; return flare.flare == null ? "null" : flare.flare.name; }
    public static float[] FlareLook(LensFlare flare)
    {
        flare.brightness = 0.5f;
        flare.color = new Color { r = 1, g = 0.5f, b = 0.25f, a = 0.125f };
        Color color = flare.color;
        return new float[] { flare.brightness, color.r, color.g, color.b, color.a };
    }
    public static float[] LocalBounds(SkinnedMeshRenderer renderer)
    {
        renderer.localBounds = new Bounds { center = new Vector3 { x = 1, y = 2, z = 3 }, extents = new Vector3 { x = 4, y = 5, z = 6 } };
        Bounds bounds = renderer.localBounds;
        return new float[] { bounds.center.x, bounds.center.y, bounds.center.z, bounds.extents.x, bounds.extents.y, bounds.extents.z };
    }
    public static string Bones(SkinnedMeshRenderer renderer)
    {
        string text = "";
        foreach (Transform bone in renderer.bones)
            text += (bone == null ? "null" : bone.name) + ";";
        return text;
    }
    public static float[] Area(OcclusionArea area)
    {
        area.center = new Vector3 { x = 1, y = 2, z = 3 };
        area.size = new Vector3 { x = 4, y = 5, z = 6 };
        return new float[] { area.center.z, area.size.x };
    }
}
