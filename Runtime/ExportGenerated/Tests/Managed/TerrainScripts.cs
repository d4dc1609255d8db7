// Scripts of the terrain binding tests.
using System;
using System.Reflection;
using OrvexEngine;

public static partial class BindingScripts
{
    static string Outcome(Action action)
    {
        try { action(); return "ok"; }
        catch (Exception e) { return e.GetType().FullName + ": " + e.Message; }
    }

    static float[,] Filled(int rows, int columns, float value)
    {
        float[,] values = new float[rows, columns];
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) values[r, c] = value;
        return values;
    }

    public static TerrainData NewTerrainData() { return new TerrainData(); }

    public static string TerrainDefaults(TerrainData data)
    {
        Vector3 size = data.size;
        return data.heightmapResolution + " " + size.x + " " + size.y + " " + size.z + " " + data.alphamapResolution;
    }

    public static string TerrainGetHeights(TerrainData data, int x, int y, int width, int height)
    {
        float[,] heights = null;
        string outcome = Outcome(() => heights = data.GetHeights(x, y, width, height));
        return heights != null ? outcome + " " + heights.GetLength(0) + "x" + heights.GetLength(1) : outcome;
    }

    // Through the internal entries directly, so that the rectangle and the array may disagree.
    static string CallInternal(TerrainData data, string name, params object[] arguments)
    {
        MethodInfo method = typeof(TerrainData).GetMethod(name, BindingFlags.Instance | BindingFlags.NonPublic);
        try { method.Invoke(data, arguments); return "ok"; }
        catch (TargetInvocationException e) { return e.InnerException.GetType().FullName + ": " + e.InnerException.Message; }
    }

    public static string TerrainSetHeightsRaw(TerrainData data, int x, int y, int width, int height, int rows, int columns, float value)
    {
        return CallInternal(data, "Internal_SetHeights", x, y, width, height, Filled(rows, columns, value));
    }

    public static string TerrainSetHeights(TerrainData data, float value, bool delayed)
    {
        float[,] heights = Filled(data.heightmapHeight, data.heightmapWidth, value);
        return Outcome(() => { if (delayed) data.SetHeightsDelayLOD(0, 0, heights); else data.SetHeights(0, 0, heights); });
    }

    public static void TerrainAddTree(TerrainData data, float x, float z)
    {
        TreePrototype prototype = new TreePrototype();
        data.treePrototypes = new TreePrototype[] { prototype };
        TreeInstance tree = new TreeInstance();
        tree.position = new Vector3(x, 0, z);
        tree.widthScale = 1; tree.heightScale = 1;
        data.AddTree(ref tree);
    }

    public static float TerrainFirstTreeHeight(TerrainData data) { return data.treeInstances[0].position.y; }

    public static string TerrainSetSplats(TerrainData data, int count, bool withNull)
    {
        SplatPrototype[] splats = new SplatPrototype[count];
        for (int i = 0; i < count; ++i) splats[i] = (withNull && i == count - 1) ? null : new SplatPrototype();
        return Outcome(() => data.splatPrototypes = splats);
    }

    public static string TerrainSplatSummary(TerrainData data)
    {
        SplatPrototype[] splats = data.splatPrototypes;
        string text = splats.Length.ToString();
        foreach (SplatPrototype splat in splats) text += " " + splat.tileSize.x;
        return text + " textures " + data.alphamapTextureCount;
    }

    public static string TerrainGetAlphamaps(TerrainData data, int x, int y, int width, int height)
    {
        float[,,] maps = null;
        string outcome = Outcome(() => maps = data.GetAlphamaps(x, y, width, height));
        return maps != null ? outcome + " " + maps.GetLength(0) + "x" + maps.GetLength(1) + "x" + maps.GetLength(2) : outcome;
    }

    public static string TerrainSetAlphamapsRaw(TerrainData data, int x, int y, int width, int height, int rows, int columns, int layers)
    {
        return CallInternal(data, "Internal_SetAlphamaps", x, y, width, height, new float[rows, columns, layers]);
    }

    public static string TerrainAlphamapTexture(TerrainData data, int index)
    {
        Texture2D texture = null;
        string outcome = Outcome(() => texture = data.GetAlphamapTexture(index));
        return outcome + (texture != null ? " texture" : "");
    }

    public static void TerrainRoundTripDetailPrototypes(TerrainData data) { data.detailPrototypes = data.detailPrototypes; }

    public static void TerrainOneDetailLayer(TerrainData data, int resolution, int perPatch)
    {
        data.SetDetailResolution(resolution, perPatch);
        data.detailPrototypes = new DetailPrototype[] { new DetailPrototype() };
    }

    public static string TerrainSetDetails(TerrainData data, int x, int y, int width, int height, int value)
    {
        int[,] details = new int[height, width];
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) details[r, c] = value;
        return Outcome(() => data.SetDetailLayer(x, y, 0, details));
    }

    public static string TerrainDetailSum(TerrainData data, int x, int y, int width, int height)
    {
        int[,] details = data.GetDetailLayer(x, y, width, height, 0);
        int sum = 0;
        foreach (int value in details) sum += value;
        return details.GetLength(0) + "x" + details.GetLength(1) + " " + sum;
    }

    public static string TerrainRendererDisposals(TerrainData data)
    {
        TerrainRenderer terrain = new TerrainRenderer(0, data, new Vector3(0, 0, 0), -1);
        DetailRenderer details = new DetailRenderer(data, new Vector3(0, 0, 0), -1);
        TreeRenderer trees = new TreeRenderer(data, new Vector3(0, 0, 0), -1);
        string first = terrain.isDisposed + " " + details.isDisposed + " " + trees.isDisposed;
        terrain.Dispose(); terrain.Dispose();
        details.Dispose(); details.Dispose();
        trees.Cleanup(); trees.Cleanup();
        string second = terrain.isDisposed + " " + details.isDisposed + " " + trees.isDisposed;
        return first + " | " + second + " | " + Outcome(() => terrain.ReloadAll()) + " | " +
               Outcome(() => details.ReloadAllDetails()) + " | " + Outcome(() => trees.ReloadTrees());
    }

    public static string TerrainRendererCalls(TerrainData data)
    {
        TerrainRenderer terrain = new TerrainRenderer(0, data, new Vector3(0, 0, 0), -1);
        DetailRenderer details = new DetailRenderer(data, new Vector3(0, 0, 0), -1);
        details.lightmapIndex = 300;
        string text = details.lightmapIndex + " | " + Outcome(() => details.Render(null, 80, 0, 1)) + " | " +
                      Outcome(() => terrain.RenderStep1(null, 0, 5, 1000)) + " | " +
                      (terrain.terrainData == data) + " | " + Outcome(() => new TreeRenderer(null, new Vector3(0, 0, 0), -1));
        terrain.Dispose();
        details.Dispose();
        return text;
    }

    public static string TerrainComponents(GameObject holder)
    {
        Tree tree = (Tree)holder.AddComponent(typeof(Tree));
        tree.data = holder;
        WindZone zone = (WindZone)holder.AddComponent(typeof(WindZone));
        zone.mode = 1; zone.radius = 7; zone.windMain = 2; zone.windTurbulence = 3;
        zone.windPulseMagnitude = 4; zone.windPulseFrequency = 5;
        return (tree.data == null) + " " + zone.mode + " " + zone.radius + " " + zone.windMain + " " + zone.windTurbulence +
               " " + zone.windPulseMagnitude + " " + zone.windPulseFrequency;
    }

    public static void TerrainDestroy(OrvexEngine.Object data) { OrvexEngine.Object.DestroyImmediate(data); }
}

public static partial class TerrainComponentScripts
{
    static Texture2D Plain() { return new Texture2D(4, 4); }

    // A 129 x 129 terrain of gentle hills, 100 m wide, with two texture layers, one grass
    // layer everywhere and a few trees, drawn by a terrain component on the holder.
    public static Terrain Build(GameObject holder) { return Build(holder, new Material(Shader.Find("Test/Blue Tree"))); }

    // A tree shader of the game's own that draws in the colour of the first tree light, as
    // bright as that light shines from above.
    const string TreeLightsShader = @"Shader ""Test/Tree Lights"" { SubShader { Pass { Cull Off
Program ""vp"" { SubProgram ""gles "" { Bind ""vertex"" Vertex ""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform vec4 _TerrainTreeLightColors0;
uniform vec4 _TerrainTreeLightDirections0;
void main() { gl_FragColor = vec4(_TerrainTreeLightColors0.rgb * max(_TerrainTreeLightDirections0.y, 0.0), 1.0); }
#endif
"" } }
Program ""fp"" { SubProgram ""gles "" { ""!!GLES"" } }
} } Dependency ""BillboardShader"" = ""Hidden/TerrainEngine/BillboardTree"" }";

    // The terrain with its trees in the tree-lights shader, and a sun above them on the lamp.
    public static Terrain BuildUnderTreeLights(GameObject holder, GameObject lamp)
    {
        Light sun = (Light)lamp.AddComponent(typeof(Light));
        sun.type = 1;
        sun.color = new Color(0.5f, 0.25f, 0.75f, 1);
        sun.intensity = 1.2f;
        lamp.transform.localEulerAngles = new Vector3(90, 0, 0);
        return Build(holder, new Material(TreeLightsShader));
    }

    // A terrain on its own layer and place, its trees in the tree-lights shader, under a sun of
    // its own colour that reaches only that layer.
    public static Terrain BuildOnLayerUnderItsOwnSun(GameObject holder, GameObject lamp, int layer, float north,
                                                     float r, float g, float b)
    {
        Light sun = (Light)lamp.AddComponent(typeof(Light));
        sun.type = 1;
        sun.color = new Color(r, g, b, 1);
        sun.cullingMask = 1 << layer;
        lamp.transform.localEulerAngles = new Vector3(90, 0, 0);
        holder.layer = layer;
        holder.transform.position = new Vector3(0, 0, north);
        return Build(holder, new Material(TreeLightsShader));
    }

    public static void SetLightCullingMask(GameObject lamp, int mask) { ((Light)lamp.GetComponent(typeof(Light))).cullingMask = mask; }

    static Terrain Build(GameObject holder, Material treeMaterial)
    {
        TerrainData data = new TerrainData();
        data.heightmapResolution = 129;
        data.size = new Vector3(100, 10, 100);
        float[,] heights = new float[129, 129];
        for (int y = 0; y < 129; ++y)
            for (int x = 0; x < 129; ++x) heights[y, x] = 0.3f + 0.1f * (float)Math.Sin(x * 0.1) * (float)Math.Cos(y * 0.1);
        data.SetHeights(0, 0, heights);
        data.alphamapResolution = 16;
        data.baseMapResolution = 16;
        SplatPrototype rock = new SplatPrototype(); rock.texture = Plain();
        SplatPrototype sand = new SplatPrototype(); sand.texture = Plain();
        data.splatPrototypes = new SplatPrototype[] { rock, sand };
        data.SetDetailResolution(32, 8);
        DetailPrototype grass = new DetailPrototype();
        grass.prototypeTexture = Plain();
        grass.renderMode = 0;
        data.detailPrototypes = new DetailPrototype[] { grass };
        int[,] details = new int[32, 32];
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) details[y, x] = 2;
        data.SetDetailLayer(0, 0, 0, details);
        TreePrototype tree = new TreePrototype();
        tree.prefab = TreePrefab(treeMaterial);
        data.treePrototypes = new TreePrototype[] { tree };
        for (int i = 0; i < 4; ++i)
        {
            TreeInstance instance = new TreeInstance();
            instance.position = new Vector3(0.2f + 0.2f * i, 0, 0.5f);
            instance.widthScale = 1; instance.heightScale = 1;
            data.AddTree(ref instance);
        }
        Terrain terrain = (Terrain)holder.AddComponent(typeof(Terrain));
        terrain.terrainData = data;
        // Every tree in view is near enough to be drawn as its mesh.
        terrain.treeBillboardDistance = 500;
        return terrain;
    }

    // Two crossed quads, 4 m wide and 10 m tall, in the given material.
    static GameObject TreePrefab(Material material)
    {
        GameObject prefab = new GameObject("tree prefab");
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] {
            new Vector3(-2, 0, 0), new Vector3(-2, 10, 0), new Vector3(2, 10, 0), new Vector3(2, 0, 0),
            new Vector3(0, 0, -2), new Vector3(0, 10, -2), new Vector3(0, 10, 2), new Vector3(0, 0, 2) };
        mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 };
        ((MeshFilter)prefab.AddComponent(typeof(MeshFilter))).sharedMesh = mesh;
        ((Renderer)prefab.AddComponent("MeshRenderer")).sharedMaterial = material;
        return prefab;
    }

    public static void SetEnabled(Terrain terrain, bool enabled) { terrain.enabled = enabled; }
    public static void Render(Camera camera) { camera.Render(); }
    public static int ActiveCount() { return Terrain.activeTerrains.Length; }
    public static void Destroy(Terrain terrain)
    {
        TerrainData data = terrain.terrainData;
        GameObject prefab = data.treePrototypes[0].prefab;
        Mesh mesh = ((MeshFilter)prefab.GetComponent(typeof(MeshFilter))).sharedMesh;
        Material material = ((Renderer)prefab.GetComponent("MeshRenderer")).sharedMaterial;
        OrvexEngine.Object.DestroyImmediate(terrain);
        OrvexEngine.Object.DestroyImmediate(data);
        OrvexEngine.Object.DestroyImmediate(prefab);
        OrvexEngine.Object.DestroyImmediate(mesh);
        OrvexEngine.Object.DestroyImmediate(material);
    }
}

public static partial class BindingScripts
{
    public static void TerrainSetColliderData(TerrainCollider collider, TerrainData data) { collider.terrainData = data; }
    public static bool TerrainColliderHolds(TerrainCollider collider, TerrainData data) { return collider.terrainData == data; }
}

public static partial class TerrainComponentScripts
{
    // One frame of a bare terrain renderer: levels chosen for the camera, drawn for the one given.
    public static TerrainRenderer RenderStepsFor(TerrainData data, Camera selecting, Camera drawing)
    {
        TerrainRenderer renderer = new TerrainRenderer(0, data, new Vector3(0, 0, 0), -1);
        renderer.RenderStep1(selecting, 0, 5, 1000);
        renderer.RenderStep2();
        renderer.RenderStep3(drawing, 0, false);
        return renderer;
    }
    public static void Dispose(TerrainRenderer renderer) { renderer.Dispose(); }
}
