// The terrain component: draws its TerrainData through one renderer of each kind, for every
// camera that culls while it is enabled. The engine calls the two static culling entries.
using System.Collections.Generic;

namespace OrvexEngine
{
    public sealed partial class Terrain : MonoBehaviour
    {
        public TerrainData terrainData;
        public float heightmapPixelError = 5;
        public int heightmapMaximumLOD = 0;
        public float basemapDistance = 1000;
        public int lightmapIndex = -1;
        public bool castShadows = true;
        public float treeDistance = 5000;
        public float treeBillboardDistance = 50;
        public float treeCrossFadeLength = 5;
        public int treeMaximumFullLODCount = 50;
        public float detailObjectDistance = 80;
        public float detailObjectDensity = 1;

        static readonly List<Terrain> s_ActiveTerrains = new List<Terrain>();

        TerrainRenderer m_TerrainRenderer;
        DetailRenderer m_DetailRenderer;
        TreeRenderer m_TreeRenderer;
        TerrainData m_RenderedData;
        Vector3 m_RenderedPosition;

        public static Terrain[] activeTerrains { get { return s_ActiveTerrains.ToArray(); } }

        void OnEnable()
        {
            if (!s_ActiveTerrains.Contains(this)) s_ActiveTerrains.Add(this);
            if (terrainData != null) terrainData.AddUser(gameObject);
        }

        void OnDisable()
        {
            s_ActiveTerrains.Remove(this);
            if (terrainData != null) terrainData.RemoveUser(gameObject);
            Cleanup();
        }

        void OnDestroy() { OnDisable(); }

        // Flags: 1 heights, 2 tree instances, 4 delayed heights, 8 everything, 16 details, 256 destroyed.
        void OnTerrainChanged(int flags)
        {
            if ((flags & 256) != 0) { Cleanup(); return; }
            if (m_TerrainRenderer == null) return;
            if ((flags & 8) != 0) { Cleanup(); return; }
            if ((flags & 1) != 0) { m_TerrainRenderer.ReloadAll(); m_DetailRenderer.ReloadAllDetails(); }
            if ((flags & 4) != 0) m_TerrainRenderer.ReloadPrecomputedError();
            if ((flags & 2) != 0) m_TreeRenderer.ReloadTrees();
            if ((flags & 16) != 0) m_DetailRenderer.ReloadDirtyDetails();
        }

        void Cleanup()
        {
            if (m_TerrainRenderer != null) m_TerrainRenderer.Dispose();
            if (m_DetailRenderer != null) m_DetailRenderer.Dispose();
            if (m_TreeRenderer != null) m_TreeRenderer.Cleanup();
            m_TerrainRenderer = null;
            m_DetailRenderer = null;
            m_TreeRenderer = null;
            m_RenderedData = null;
        }

        // Renderers follow the data and the position; a change of either builds them again.
        bool PrepareRenderers()
        {
            if (terrainData == null) { Cleanup(); return false; }
            Vector3 position = transform.position;
            bool moved = position.x != m_RenderedPosition.x || position.y != m_RenderedPosition.y || position.z != m_RenderedPosition.z;
            if (m_TerrainRenderer != null && m_RenderedData == terrainData && !moved) return true;
            Cleanup();
            if (!terrainData.HasUser(gameObject)) terrainData.AddUser(gameObject);
            m_TerrainRenderer = new TerrainRenderer(GetInstanceID(), terrainData, position, lightmapIndex);
            m_DetailRenderer = new DetailRenderer(terrainData, position, lightmapIndex);
            m_TreeRenderer = new TreeRenderer(terrainData, position, lightmapIndex);
            m_RenderedData = terrainData;
            m_RenderedPosition = position;
            return true;
        }

        bool IsCulledBy(int cullingMask) { return (cullingMask & (1 << gameObject.layer)) != 0; }

        // This terrain's tree lights, refilled in place each frame. The renderer puts them into
        // its trees' draws: every terrain queues its trees before any of them draws, so global
        // lights read at draw time would be the last terrain's.
        readonly Light[] m_TreeLights = new Light[4];

        // Level selection of every terrain first, then balancing across neighbours, then drawing.
        public static void CullAllTerrains(int cullingMask)
        {
            Camera camera = Camera.current;
            if (camera == null) return;
            List<Terrain> drawn = new List<Terrain>();
            foreach (Terrain terrain in s_ActiveTerrains.ToArray())
            {
                if (terrain == null || !terrain.IsCulledBy(cullingMask) || !terrain.PrepareRenderers()) continue;
                terrain.m_TerrainRenderer.RenderStep1(camera, terrain.heightmapMaximumLOD, terrain.heightmapPixelError, terrain.basemapDistance);
                drawn.Add(terrain);
            }
            foreach (Terrain terrain in drawn) terrain.m_TerrainRenderer.RenderStep2();
            foreach (Terrain terrain in drawn)
            {
                int layer = terrain.gameObject.layer;
                terrain.m_TerrainRenderer.RenderStep3(camera, layer, terrain.castShadows);
                terrain.m_DetailRenderer.Render(camera, terrain.detailObjectDistance, layer, terrain.detailObjectDensity);
                // The directional lights that reach the terrain's layer light its trees (the
                // renderer takes four).
                Light.Internal_FillLights(1, layer, terrain.m_TreeLights);
                terrain.m_TreeRenderer.Render(camera, terrain.m_TreeLights, terrain.treeBillboardDistance, terrain.treeDistance,
                                              terrain.treeCrossFadeLength, terrain.treeMaximumFullLODCount, layer);
            }
        }

        public static void CullAllTerrainsShadowCaster(Light light)
        {
            Camera camera = Camera.current;
            if (camera == null || light == null) return;
            foreach (Terrain terrain in s_ActiveTerrains.ToArray())
            {
                if (terrain == null || !terrain.castShadows || terrain.m_TreeRenderer == null) continue;
                terrain.m_TreeRenderer.RenderShadowCasters(light, camera, QualitySettings.shadowDistance,
                                                           terrain.treeMaximumFullLODCount, terrain.gameObject.layer);
            }
        }
    }
}
