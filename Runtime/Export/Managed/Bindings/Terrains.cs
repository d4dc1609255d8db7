using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The records exchanged with the terrain asset, laid out as the bindings read and write them.
    [StructLayout(LayoutKind.Sequential)]
    public partial class SplatPrototype
    {
        internal Texture2D m_Texture;
        internal Vector2 m_TileSize = new Vector2(15, 15);
        internal Vector2 m_TileOffset = new Vector2(0, 0);
        public Texture2D texture { get { return m_Texture; } set { m_Texture = value; } }
        public Vector2 tileSize { get { return m_TileSize; } set { m_TileSize = value; } }
        public Vector2 tileOffset { get { return m_TileOffset; } set { m_TileOffset = value; } }
    }

    [StructLayout(LayoutKind.Sequential)]
    public partial class TreePrototype
    {
        internal GameObject m_Prefab;
        internal float m_BendFactor = 1;
        public GameObject prefab { get { return m_Prefab; } set { m_Prefab = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
    }

    [StructLayout(LayoutKind.Sequential)]
    public partial class DetailPrototype
    {
        internal GameObject m_Prototype;
        internal Texture2D m_PrototypeTexture;
        internal Color m_HealthyColor = NewColor(67 / 255f, 249 / 255f, 42 / 255f);
        internal Color m_DryColor = NewColor(205 / 255f, 188 / 255f, 26 / 255f);
        internal float m_MinWidth = 1, m_MaxWidth = 2, m_MinHeight = 1, m_MaxHeight = 2;
        internal float m_NoiseSpread = 0.1f, m_BendFactor = 0.1f;
        internal int m_RenderMode = 2;
        internal int m_UsePrototypeMesh;

        static Color NewColor(float r, float g, float b) { Color c; c.r = r; c.g = g; c.b = b; c.a = 1; return c; }

        public GameObject prototype { get { return m_Prototype; } set { m_Prototype = value; } }
        public Texture2D prototypeTexture { get { return m_PrototypeTexture; } set { m_PrototypeTexture = value; } }
        public Color healthyColor { get { return m_HealthyColor; } set { m_HealthyColor = value; } }
        public Color dryColor { get { return m_DryColor; } set { m_DryColor = value; } }
        public float minWidth { get { return m_MinWidth; } set { m_MinWidth = value; } }
        public float maxWidth { get { return m_MaxWidth; } set { m_MaxWidth = value; } }
        public float minHeight { get { return m_MinHeight; } set { m_MinHeight = value; } }
        public float maxHeight { get { return m_MaxHeight; } set { m_MaxHeight = value; } }
        public float noiseSpread { get { return m_NoiseSpread; } set { m_NoiseSpread = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
        public int renderMode { get { return m_RenderMode; } set { m_RenderMode = value; } }
        public bool usePrototypeMesh { get { return m_UsePrototypeMesh != 0; } set { m_UsePrototypeMesh = value ? 1 : 0; } }
    }

    // A copy of the engine's tree record, word for word.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct TreeInstance
    {
        public Vector3 position;
        public float widthScale;
        public float heightScale;
        public Color32 color;
        public Color32 lightmapColor;
        public int index;
        internal float temporaryDistance;
    }

    public sealed partial class TerrainData : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern TerrainData();

        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool HasUser(GameObject user);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void AddUser(GameObject user);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RemoveUser(GameObject user);

        public extern int heightmapWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int heightmapHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int heightmapResolution { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Vector3 heightmapScale { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public Vector3 size { get { Vector3 v; INTERNAL_get_size(out v); return v; } set { INTERNAL_set_size(ref value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_size(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_size(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern float GetHeight(int x, int y);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern float GetInterpolatedHeight(float x, float y);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern float[,] GetHeights(int xBase, int yBase, int width, int height);
        public void SetHeights(int xBase, int yBase, float[,] heights)
        {
            if (heights == null) throw new NullReferenceException();
            Internal_SetHeights(xBase, yBase, heights.GetLength(1), heights.GetLength(0), heights);
        }
        public void SetHeightsDelayLOD(int xBase, int yBase, float[,] heights)
        {
            if (heights == null) throw new NullReferenceException();
            Internal_SetHeightsDelayLOD(xBase, yBase, heights.GetLength(1), heights.GetLength(0), heights);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_SetHeights(int xBase, int yBase, int width, int height, float[,] heights);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_SetHeightsDelayLOD(int xBase, int yBase, int width, int height, float[,] heights);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int[] ComputeDelayedLod();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern float GetSteepness(float x, float y);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Vector3 GetInterpolatedNormal(float x, float y);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetAdjustedSize(int size);

        public extern float wavingGrassStrength { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float wavingGrassAmount { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float wavingGrassSpeed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public Color wavingGrassTint { get { Color c; INTERNAL_get_wavingGrassTint(out c); return c; } set { INTERNAL_set_wavingGrassTint(ref value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_wavingGrassTint(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_wavingGrassTint(ref Color value);

        public extern int detailWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int detailHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetDetailResolution(int detailResolution, int resolutionPerPatch);
        public extern int detailResolution { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int detailResolutionPerPatch { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void ResetDirtyDetails();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RefreshPrototypes();
        public extern DetailPrototype[] detailPrototypes { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int[] GetSupportedLayers(int xBase, int yBase, int totalWidth, int totalHeight);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int[,] GetDetailLayer(int xBase, int yBase, int width, int height, int layer);
        public void SetDetailLayer(int xBase, int yBase, int layer, int[,] details)
        {
            if (details == null) throw new NullReferenceException();
            Internal_SetDetailLayer(xBase, yBase, details.GetLength(1), details.GetLength(0), layer, details);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_SetDetailLayer(int xBase, int yBase, int totalWidth, int totalHeight, int layer, int[,] details);

        public extern TreeInstance[] treeInstances { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern TreePrototype[] treePrototypes { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RemoveTreePrototype(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RecalculateTreePositions();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RemoveDetailPrototype(int index);

        public extern int alphamapLayers { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern float[,,] GetAlphamaps(int x, int y, int width, int height);
        public extern int alphamapResolution { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int alphamapWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int alphamapHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int baseMapResolution { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public void SetAlphamaps(int x, int y, float[,,] map)
        {
            if (map == null) throw new NullReferenceException();
            Internal_SetAlphamaps(x, y, map.GetLength(1), map.GetLength(0), map);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_SetAlphamaps(int x, int y, int width, int height, float[,,] map);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RecalculateBasemapIfDirty();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetBasemapDirty(bool dirty);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Texture2D GetAlphamapTexture(int index);
        public extern int alphamapTextureCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern SplatPrototype[] splatPrototypes { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool HasTreeInstances();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void AddTree(ref TreeInstance tree);
        public int RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            Vector3 at = new Vector3(position.x, 0, position.y);
            return INTERNAL_CALL_RemoveTrees(ref at, radius, prototypeIndex);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern int INTERNAL_CALL_RemoveTrees(ref Vector3 position, float radius, int prototypeIndex);
    }

    // The renderers are native objects of the terrain component, held in the first field.
    public partial class TerrainRenderer : IDisposable
    {
        internal IntPtr m_Ptr;

        public TerrainRenderer(int instanceID, TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TerrainRenderer(this, instanceID, terrainData, ref position, lightmapIndex);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_TerrainRenderer(TerrainRenderer self, int instanceID, TerrainData terrainData, ref Vector3 position, int lightmapIndex);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Dispose();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void ReloadPrecomputedError();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void ReloadBounds();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void ReloadAll();
        public void RenderStep1(Camera camera, int maxLodLevel, float tau, float splatDistance)
        {
            Internal_RenderStep1(camera, maxLodLevel, tau, splatDistance, 0);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_RenderStep1(Camera camera, int maxLodLevel, float tau, float splatDistance, int unused);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RenderStep2();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RenderStep3(Camera camera, int layer, bool castShadows);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetNeighbors(TerrainRenderer left, TerrainRenderer top, TerrainRenderer right, TerrainRenderer bottom);
        public extern TerrainData terrainData { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int lightmapIndex { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetLightmapSize(int size);
        public bool isDisposed { get { return m_Ptr == IntPtr.Zero; } }
    }

    public partial class DetailRenderer : IDisposable
    {
        internal IntPtr m_Ptr;

        public DetailRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_DetailRenderer(this, terrainData, ref position, lightmapIndex);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DetailRenderer(DetailRenderer self, TerrainData terrainData, ref Vector3 position, int lightmapIndex);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Dispose();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Render(Camera camera, float viewDistance, int layer, float detailDensity);
        public extern int lightmapIndex { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void ReloadAllDetails();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void ReloadDirtyDetails();
        public bool isDisposed { get { return m_Ptr == IntPtr.Zero; } }
    }

    public partial class TreeRenderer
    {
        internal IntPtr m_Ptr;

        // The argument record of Render, read by the binding in this order.
        [StructLayout(LayoutKind.Sequential)]
        struct RenderArguments
        {
            public Camera camera;
            public Light[] lights;
            public float meshTreeDistance;
            public float treeDistance;
            public float crossFadeLength;
            public int maximumMeshTrees;
            public int layer;
        }

        public TreeRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TreeRenderer(this, terrainData, ref position, lightmapIndex);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_TreeRenderer(TreeRenderer self, TerrainData terrainData, ref Vector3 position, int lightmapIndex);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void ReloadTrees();
        public void Render(Camera camera, Light[] lights, float meshTreeDistance, float treeDistance, float crossFadeLength, int maximumMeshTrees, int layer)
        {
            RenderArguments arguments;
            arguments.camera = camera;
            arguments.lights = lights;
            arguments.meshTreeDistance = meshTreeDistance;
            arguments.treeDistance = treeDistance;
            arguments.crossFadeLength = crossFadeLength;
            arguments.maximumMeshTrees = maximumMeshTrees;
            arguments.layer = layer;
            Render(ref arguments);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Render(ref RenderArguments arguments);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RenderShadowCasters(Light light, Camera camera, float shadowDistance, int maximumMeshTrees, int layer);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Cleanup();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void InjectTree(ref TreeInstance tree);
        public void RemoveTrees(Vector3 position, float radius, int prototypeIndex) { INTERNAL_CALL_RemoveTrees(ref position, radius, prototypeIndex); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_CALL_RemoveTrees(ref Vector3 position, float radius, int prototypeIndex);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void InvalidateImposters();
        public extern int lightmapIndex { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public bool isDisposed { get { return m_Ptr == IntPtr.Zero; } }
    }

    public sealed partial class WindZone : Component
    {
        public extern int mode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float radius { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float windMain { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float windTurbulence { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float windPulseMagnitude { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float windPulseFrequency { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }

    public sealed partial class Tree : Component
    {
        public extern Object data { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }

    public sealed partial class TerrainCollider : Collider
    {
        public extern TerrainData terrainData { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
