using System.Collections;
using OrvexEngine;
using M = SampleGameMath;

// The second level of the sample game: a terrain of rolling ground with a few trees, painted
// by height from sand, grass (heather in the west), rock and snow, and a capsule walking a round of waypoints with its
// character controller while the camera follows. The game ends after a few seconds.
public class SampleGameValley : MonoBehaviour
{
    const float SecondsInValley = 5.0f;
    const int Cells = 32;
    const float Size = 40f;
    const float Height = 3f;
    const float Speed = 4f;
    const float StandSeconds = 1.6f;
    // While the view still stands, between two captures: the tall tree's shadow goes.
    const int ShadowsOffFrame = 64;
    // A capsule-shaped tree left of the walker's start, taller than the round ones, whose shadow
    // the sun throws sideways onto open ground in the still view. Its mesh stands 1 above its foot.
    static readonly Vector3 ShadeTreeFoot = M.V(-16f, 0f, -7f);
    const float ShadeTreeTop = 1f;
    const int QualityChangeFrame = 150;
    // The mesh grass's detail cells: terrain-local metres 9.4..15 across and 13.8..17.5 deep,
    // behind the walker's starting point.
    static readonly int[] MeshGrassColumns = { 15, 24 };
    static readonly int[] MeshGrassRows = { 22, 28 };
    static readonly Color MeshGrassColor = new Color(0.25f, 0.85f, 0.75f);
    // A tree crown is a sphere around its foot: it shows this much of its height above it.
    const float CrownTop = 0.5f;
    // Where the player keeps the quality level across runs.
    const string QualityKey = "OrvexGraphicsQuality";

    GameObject walker;
    CharacterController controller;
    Vector3[] path;
    int nextPoint;
    float fall;
    int frames;
    Terrain terrain;
    bool toldNoCamera;
    // Set once Start has made the valley: a Start that failed (its exception reported) leaves
    // nothing for the frames to move, and they do nothing rather than fail every frame.
    bool started;

    public static float HeightAt(float x, float z)
    {
        return Height * (0.5f + 0.25f * M.Sin(0.25f * x) + 0.25f * M.Cos(0.2f * z + 0.3f * M.Sin(0.15f * x)));
    }

    void Start()
    {
        MakeGround();
        walker = GameObject.CreatePrimitive(1);
        walker.name = "Walker";
        ((Renderer)walker.renderer).material.SetColor("_Color", new Color(0.9f, 0.3f, 0.2f));
        // The controller is the capsule's collider.
        Destroy(walker.collider);
        controller = (CharacterController)walker.AddComponent(typeof(CharacterController));
        walker.transform.position = M.V(-8f, HeightAt(-8f, -8f) + 1.5f, -8f);
        path = new Vector3[] { M.V(-8f, 0f, -8f), M.V(8f, 0f, -8f), M.V(8f, 0f, 8f), M.V(-8f, 0f, 8f) };
        nextPoint = 1;
        StartCoroutine(QuitAfter(SecondsInValley));
        Debug.Log("SampleGameValley started, terrain " + Cells + " cells across " + Size + " units");
        started = true;
    }

    // A terrain centred on the origin: its heightmap from HeightAt, painted from its splat
    // layers, walked on through its collider.
    void MakeGround()
    {
        TerrainData data = new TerrainData();
        data.heightmapResolution = Cells + 1;
        data.size = M.V(Size, Height, Size);
        int side = data.heightmapWidth;
        float[,] heights = new float[side, side];
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
                heights[z, x] = HeightAt(Along(x, side), Along(z, side)) / Height;
        data.SetHeights(0, 0, heights);

        // Five layers: the first four are drawn by the first splat pass, snow by the add pass.
        data.splatPrototypes = new SplatPrototype[] {
            Layer(new Color(0.85f, 0.78f, 0.5f), 11), Layer(new Color(0.3f, 0.6f, 0.2f), 23), Layer(new Color(0.5f, 0.45f, 0.42f), 37),
            Layer(new Color(0.55f, 0.3f, 0.6f), 41), Layer(new Color(0.95f, 0.95f, 1f), 53) };
        data.alphamapResolution = 64;
        data.baseMapResolution = 256;
        int paint = data.alphamapWidth;
        float[,,] weights = new float[paint, paint, 5];
        for (int z = 0; z < paint; ++z)
        {
            for (int x = 0; x < paint; ++x)
            {
                float h = HeightAt(Along(x, paint), Along(z, paint)) / Height;
                // Sand in the hollows, grass on the slopes, rock on the tops and snow on the
                // highest, blended; heather instead of grass along the west side.
                float toGrass = Clamp01((h - 0.25f) * 5f);
                float toRock = Clamp01((h - 0.7f) * 5f);
                float toSnow = Clamp01((h - 0.88f) * 10f);
                float heather = Clamp01((-10f - Along(x, paint)) * 0.5f);
                float green = toGrass * (1f - toRock);
                weights[z, x, 0] = 1f - toGrass;
                weights[z, x, 1] = green * (1f - heather);
                weights[z, x, 3] = green * heather;
                weights[z, x, 2] = toGrass * toRock * (1f - toSnow);
                weights[z, x, 4] = toGrass * toRock * toSnow;
            }
        }
        data.SetAlphamaps(0, 0, weights);
        data.RecalculateBasemapIfDirty();

        AddTrees(data);
        AddGrass(data);

        GameObject ground = new GameObject("Ground");
        ground.transform.position = M.V(-0.5f * Size, 0f, -0.5f * Size);
        terrain = (Terrain)ground.AddComponent(typeof(Terrain));
        terrain.terrainData = data;
        // The trees beyond the walk's round are drawn as billboards.
        terrain.treeBillboardDistance = 20f;
        ((TerrainCollider)ground.AddComponent(typeof(TerrainCollider))).terrainData = data;
    }

    // Two dozen round trees and one tall one, each a copy of a green sphere or capsule kept out
    // of sight below the ground.
    void AddTrees(TerrainData data)
    {
        Material leaves = new Material(Shader.Find("Diffuse"));
        leaves.SetColor("_Color", new Color(0.15f, 0.45f, 0.15f));
        data.treePrototypes = new TreePrototype[] { TreeOf(0, "Tree", leaves), TreeOf(1, "Tall Tree", leaves) };
        System.Random place = new System.Random(5);
        for (int i = 0; i < 24; ++i)
        {
            TreeInstance instance = new TreeInstance();
            instance.position = M.V((float)place.NextDouble(), 0f, (float)place.NextDouble());
            instance.widthScale = 1.5f;
            instance.heightScale = 2.5f;
            instance.color = White32();
            instance.lightmapColor = White32();
            data.AddTree(ref instance);
        }
        TreeInstance shade = new TreeInstance();
        shade.position = M.V((ShadeTreeFoot.x + 0.5f * Size) / Size, 0f, (ShadeTreeFoot.z + 0.5f * Size) / Size);
        shade.index = 1;
        shade.widthScale = 1f;
        shade.heightScale = 1f;
        shade.color = White32();
        shade.lightmapColor = White32();
        data.AddTree(ref shade);
    }

    static TreePrototype TreeOf(int primitive, string name, Material leaves)
    {
        GameObject crown = GameObject.CreatePrimitive(primitive);
        crown.name = name;
        Destroy(crown.collider);
        ((Renderer)crown.renderer).material = leaves;
        crown.transform.position = M.V(0f, -100f, 0f);
        TreePrototype tree = new TreePrototype();
        tree.prefab = crown;
        return tree;
    }

    // A patch of billboard grass in front of the camera's first place, swaying in a strong wind.
    void AddGrass(TerrainData data)
    {
        const int size = 16;
        Color[] pixels = new Color[size * size];
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // Three blades narrowing to their tips, clear between them.
                bool blade = (x % 5) < 3 - (3 * y) / size;
                pixels[y * size + x] = new Color(0.9f, 1f, 0.8f, blade ? 1f : 0f);
            }
        Texture2D blades = new Texture2D(size, size);
        blades.SetPixels(pixels);
        blades.Apply();
        DetailPrototype grass = new DetailPrototype();
        grass.prototypeTexture = blades;
        grass.renderMode = 0;
        grass.minWidth = 0.6f;
        grass.maxWidth = 0.9f;
        grass.minHeight = 0.6f;
        grass.maxHeight = 1.0f;
        data.detailPrototypes = new DetailPrototype[] { grass, MeshGrass() };
        data.SetDetailResolution(64, 8);
        data.wavingGrassStrength = 1f;
        data.wavingGrassAmount = 1f;
        int[,] density = new int[64, 64];
        // Terrain-local metres 8..16 across and 6..12 deep: before the walker's starting point.
        for (int z = 10; z < 19; ++z)
            for (int x = 13; x < 26; ++x)
                density[z, x] = 6;
        data.SetDetailLayer(0, 0, 0, density);
        int[,] tufts = new int[64, 64];
        for (int z = MeshGrassRows[0]; z < MeshGrassRows[1]; ++z)
            for (int x = MeshGrassColumns[0]; x < MeshGrassColumns[1]; ++x)
                tufts[z, x] = 3;
        data.SetDetailLayer(0, 0, 1, tufts);
    }

    // Mesh grass, drawn as it is by the waving-grass shader: tufts of three crossed blades,
    // still at their roots (vertex alpha 0) and swaying at their tips, in a mint green of their
    // own so that the run can tell them from the billboard grass.
    static DetailPrototype MeshGrass()
    {
        Vector3[] vertices = new Vector3[12];
        Vector2[] uvs = new Vector2[12];
        Color[] colors = new Color[12];
        Vector3[] normals = new Vector3[12];
        int[] triangles = new int[18];
        for (int blade = 0; blade < 3; ++blade)
        {
            float angle = blade * 60f * M.DegreesToRadians;
            float x = 0.5f * M.Cos(angle), z = 0.5f * M.Sin(angle);
            int v = 4 * blade;
            vertices[v] = M.V(-x, 0f, -z);
            vertices[v + 1] = M.V(-x, 1f, -z);
            vertices[v + 2] = M.V(x, 1f, z);
            vertices[v + 3] = M.V(x, 0f, z);
            for (int i = 0; i < 4; ++i)
            {
                bool tip = i == 1 || i == 2;
                uvs[v + i] = new Vector2(i < 2 ? 0f : 1f, tip ? 1f : 0f);
                colors[v + i] = new Color(1f, 1f, 1f, tip ? 1f : 0f);
                normals[v + i] = M.V(0f, 1f, 0f);
            }
            int[] quad = { v, v + 1, v + 2, v + 2, v + 3, v };
            System.Array.Copy(quad, 0, triangles, 6 * blade, 6);
        }
        Mesh tuft = new Mesh();
        tuft.vertices = vertices;
        tuft.uv = uvs;
        tuft.colors = colors;
        tuft.normals = normals;
        tuft.triangles = triangles;
        tuft.RecalculateBounds();
        GameObject holder = GameObject.CreatePrimitive(3);
        holder.name = "Mesh Grass";
        Destroy(holder.collider);
        ((MeshFilter)holder.GetComponent(typeof(MeshFilter))).sharedMesh = tuft;
        Texture2D white = new Texture2D(4, 4);
        Color[] pixels = new Color[16];
        for (int i = 0; i < pixels.Length; ++i) pixels[i] = new Color(1f, 1f, 1f, 1f);
        white.SetPixels(pixels);
        white.Apply();
        ((Renderer)holder.renderer).material.SetTexture("_MainTex", white);
        holder.transform.position = M.V(0f, -100f, 0f);
        DetailPrototype grass = new DetailPrototype();
        grass.prototype = holder;
        grass.usePrototypeMesh = true;
        grass.renderMode = 2;
        grass.healthyColor = MeshGrassColor;
        grass.dryColor = MeshGrassColor;
        grass.minWidth = 0.5f;
        grass.maxWidth = 0.7f;
        grass.minHeight = 0.6f;
        grass.maxHeight = 0.8f;
        return grass;
    }

    static Color32 White32()
    {
        Color32 white = new Color32();
        white.r = white.g = white.b = white.a = 255;
        return white;
    }

    // The world coordinate of a sample of a map that spans the terrain.
    static float Along(int index, int samples) { return -0.5f * Size + Size * index / (samples - 1); }

    // One splat layer: a small speckled texture of the colour, tiled a few times across.
    static SplatPrototype Layer(Color color, int seed)
    {
        const int size = 16;
        Color[] pixels = new Color[size * size];
        System.Random speckle = new System.Random(seed);
        for (int i = 0; i < pixels.Length; ++i)
        {
            float shade = 0.85f + 0.3f * (float)speckle.NextDouble();
            pixels[i] = new Color(Clamp01(color.r * shade), Clamp01(color.g * shade), Clamp01(color.b * shade));
        }
        Texture2D texture = new Texture2D(size, size);
        texture.SetPixels(pixels);
        texture.Apply();
        SplatPrototype layer = new SplatPrototype();
        layer.texture = texture;
        layer.tileSize = new Vector2(5f, 5f);
        return layer;
    }

    static float Clamp01(float value) { return value < 0f ? 0f : (value > 1f ? 1f : value); }

    IEnumerator QuitAfter(float seconds)
    {
        yield return new WaitForSeconds(seconds);
        Debug.Log("SampleGameValley quitting after " + frames + " frames at " + walker.transform.position.x.ToString("F2") + ", " +
                  walker.transform.position.z.ToString("F2") + " game time " + Time.time.ToString("F3"));
        Application.Quit();
    }

    void Update()
    {
        if (!started) return;
        ++frames;
        if (frames == ShadowsOffFrame) SunShadowsOff();
        // Late in the valley, after the run's other checks have their pictures: the lowest
        // quality level drops texture detail, so every texture is uploaded again.
        if (frames == QualityChangeFrame) DropToTheLowestQuality();
        // The walker gets its bearings before it sets off: the view stays still a moment.
        if (Time.timeSinceLevelLoad < StandSeconds) return;
        if (frames % 60 == 0)
            Debug.Log("SampleGameValley frame " + frames + " walker at " + walker.transform.position.x.ToString("F2") + " " +
                      walker.transform.position.y.ToString("F2") + " " + walker.transform.position.z.ToString("F2"));
        Vector3 at = walker.transform.position;
        Vector3 target = path[nextPoint];
        Vector3 flat = M.V(target.x - at.x, 0f, target.z - at.z);
        float distance = M.Length(flat);
        if (distance < 0.5f)
        {
            nextPoint = (nextPoint + 1) % path.Length;
            return;
        }
        fall = controller.isGrounded ? 0f : fall - 9.8f * Time.deltaTime;
        Vector3 step = M.Scale(flat, Speed * Time.deltaTime / distance);
        step.y = fall * Time.deltaTime;
        controller.Move(step);
    }

    // The lowest level for the valley's last frames only: the choice the player had stored (or
    // none) is given back, so that the next start of the game plays at its own level.
    static void DropToTheLowestQuality()
    {
        bool stored = PlayerPrefs.HasKey(QualityKey);
        int level = PlayerPrefs.GetInt(QualityKey, 0);
        QualitySettings.SetQualityLevel(0, true);
        if (stored) PlayerPrefs.SetInt(QualityKey, level);
        else PlayerPrefs.DeleteKey(QualityKey);
        Debug.Log("SampleGameValley quality set to " + QualitySettings.names[0] + " at frame " + Time.frameCount);
    }

    void LateUpdate()
    {
        if (!started) return;
        Camera view = Camera.main;
        if (view == null)
        {
            // A level read from damaged data can lack its camera: said once, not every frame.
            if (!toldNoCamera) Debug.LogError("SampleGameValley has no main camera to follow the walker with");
            toldNoCamera = true;
            return;
        }
        // Behind and above the walker, looking at it.
        Transform eye = view.transform;
        Vector3 at = walker.transform.position;
        eye.position = M.V(at.x, at.y + 6f, at.z - 10f);
        eye.LookAt(at, M.V(0f, 1f, 0f));
        if (frames == 2)
        {
            TellBillboardTrees(eye.position);
            TellShadedGround();
            TellMeshGrass();
            TellLayers(eye.position);
        }
    }

    static Light Sun()
    {
        GameObject sun = GameObject.Find("Directional Light");
        return sun != null ? sun.light : null;
    }

    void SunShadowsOff()
    {
        Light sun = Sun();
        if (sun == null) return;
        sun.shadows = 0;
        Debug.Log("SampleGameValley turned the trees' shadows off at frame " + Time.frameCount);
    }

    // Where on the screen the ground lies in the tall tree's shadow, and where it lies in the
    // sun beside that shadow, across the light from it, for the run's captures to be checked
    // against. The shaded place is the shadow of a point near the crown's top, which falls
    // clear of the crown's foot.
    void TellShadedGround()
    {
        Light sun = Sun();
        if (sun == null) return;
        Vector3 light = sun.transform.TransformDirection(M.V(0f, 0f, 1f));
        if (light.y > -0.1f) return;
        Vector3 foot = M.V(ShadeTreeFoot.x, HeightAt(ShadeTreeFoot.x, ShadeTreeFoot.z), ShadeTreeFoot.z);
        Vector3 high = M.V(foot.x, foot.y + 0.9f * ShadeTreeTop, foot.z);
        Vector3 shaded = OnGround(high, light);
        // Towards the camera, where the tree hides no ground.
        Vector3 across = M.V(light.z, 0f, -light.x);
        across = M.Scale(across, 1.8f / M.Length(across));
        Vector3 sunlit = OnGround(M.Add(high, across), light);
        Vector3 a = Camera.main.WorldToScreenPoint(shaded);
        Vector3 b = Camera.main.WorldToScreenPoint(sunlit);
        Debug.Log("SampleGameValley tree shadow at " + a.x.ToString("F0") + " " + a.y.ToString("F0") + " sunlit beside at " +
                  b.x.ToString("F0") + " " + b.y.ToString("F0"));
    }

    // Where the ray from a point along the light meets the ground.
    static Vector3 OnGround(Vector3 from, Vector3 light)
    {
        Vector3 at = from;
        for (int i = 0; i < 8; ++i)
        {
            float above = from.y - HeightAt(at.x, at.z);
            at = M.Add(from, M.Scale(light, above / -light.y));
        }
        return at;
    }

    static bool OnScreen(Vector3 place, float margin)
    {
        return place.z > 0f && place.x >= margin && place.y >= margin && place.x < Screen.width - margin &&
               place.y < Screen.height - margin;
    }

    // Where the trees stand on the screen, from the still view before the walker sets off, for
    // the run's captures to be checked against: the round trees beyond the billboard distance and
    // its fade (drawn as billboards), and those well inside it (drawn as meshes), each with the
    // middle of its crown's upper half and the crown's top at the tree's height.
    void TellBillboardTrees(Vector3 eye)
    {
        float beyond = terrain.treeBillboardDistance + terrain.treeCrossFadeLength + 2f;
        float within = terrain.treeBillboardDistance - 4f;
        Vector3 corner = terrain.transform.position;
        foreach (TreeInstance tree in terrain.terrainData.treeInstances)
        {
            if (tree.index != 0) continue;
            Vector3 foot = M.V(corner.x + tree.position.x * Size, corner.y + tree.position.y * Height, corner.z + tree.position.z * Size);
            float dx = foot.x - eye.x, dz = foot.z - eye.z;
            float distance = (float)System.Math.Sqrt(dx * dx + dz * dz);
            string kind = distance > beyond ? "billboard" : (distance < within ? "mesh" : null);
            if (kind == null) continue;
            Vector3 place = Camera.main.WorldToScreenPoint(M.V(foot.x, foot.y + 0.5f * CrownTop * tree.heightScale, foot.z));
            Vector3 top = Camera.main.WorldToScreenPoint(M.V(foot.x, foot.y + CrownTop * tree.heightScale, foot.z));
            if (!OnScreen(place, 0f) || !OnScreen(top, 0f)) continue;
            Debug.Log("SampleGameValley " + kind + " tree at " + place.x.ToString("F0") + " " + place.y.ToString("F0") +
                      " top " + top.x.ToString("F0") + " " + top.y.ToString("F0"));
        }
    }

    // The middle of the mesh grass on the screen.
    void TellMeshGrass()
    {
        float cell = Size / 64f;
        float x = -0.5f * Size + cell * 0.5f * (MeshGrassColumns[0] + MeshGrassColumns[1]);
        float z = -0.5f * Size + cell * 0.5f * (MeshGrassRows[0] + MeshGrassRows[1]);
        Vector3 place = Camera.main.WorldToScreenPoint(M.V(x, HeightAt(x, z) + 0.3f, z));
        Debug.Log("SampleGameValley mesh grass at " + place.x.ToString("F0") + " " + place.y.ToString("F0"));
    }

    // The painted share of each layer at a world place, as MakeGround paints them.
    static float[] LayerWeights(float x, float z)
    {
        float h = HeightAt(x, z) / Height;
        float toGrass = Clamp01((h - 0.25f) * 5f);
        float toRock = Clamp01((h - 0.7f) * 5f);
        float toSnow = Clamp01((h - 0.88f) * 10f);
        float heather = Clamp01((-10f - x) * 0.5f);
        float green = toGrass * (1f - toRock);
        return new float[] { 1f - toGrass, green * (1f - heather), toGrass * toRock * (1f - toSnow), green * heather,
                             toGrass * toRock * toSnow };
    }

    // For each layer, the nearest open place on the screen where it is painted almost alone (rock
    // never quite is: the snow begins before the rock is whole): clear of
    // the grass, the trees and the walker, for the run to find the layer's colour around it.
    void TellLayers(Vector3 eye)
    {
        string[] names = { "sand", "grass", "rock", "heather", "snow" };
        Vector3 corner = terrain.transform.position;
        TreeInstance[] trees = terrain.terrainData.treeInstances;
        for (int layer = 0; layer < names.Length; ++layer)
        {
            float best = float.MaxValue;
            Vector3 bestPlace = M.V(0f, 0f, 0f);
            for (float z = -19f; z <= 19f; z += 0.5f)
            {
                for (float x = -19f; x <= 19f; x += 0.5f)
                {
                    if (!PaintedAround(layer, x, z) || !IsOpen(x, z, corner, trees)) continue;
                    float dx = x - eye.x, dz = z - eye.z;
                    float distance = dx * dx + dz * dz;
                    Vector3 place = Camera.main.WorldToScreenPoint(M.V(x, HeightAt(x, z), z));
                    if (distance >= best || !OnScreen(place, 40f)) continue;
                    best = distance;
                    bestPlace = place;
                }
            }
            if (best < float.MaxValue)
                Debug.Log("SampleGameValley layer " + names[layer] + " at " + bestPlace.x.ToString("F0") + " " + bestPlace.y.ToString("F0"));
        }
    }

    // The layer holds most of the paint at the place and a little way around it. The rock is a
    // narrow ring between the grass and the snow, never alone: its place is on the ring's snowy
    // side, where no grass is mixed in.
    static bool PaintedAround(int layer, float x, float z)
    {
        const float step = 0.5f;
        // The heather's purple blends into whatever lies near the west side.
        if (layer != 3 && x < -8f) return false;
        float[][] around = { LayerWeights(x, z), LayerWeights(x - step, z), LayerWeights(x + step, z),
                             LayerWeights(x, z - step), LayerWeights(x, z + step) };
        if (layer == 2) return around[0][2] >= 0.45f && around[0][1] <= 0.15f;
        foreach (float[] weights in around)
        {
            if (weights[layer] < 0.8f) return false;
        }
        return true;
    }

    bool IsOpen(float x, float z, Vector3 corner, TreeInstance[] trees)
    {
        // The grass patches, with a margin for the blades' height on the screen.
        if (x > -13f && x < -3f && z > -15f && z < -1.5f) return false;
        foreach (TreeInstance tree in trees)
        {
            float dx = x - (corner.x + tree.position.x * Size), dz = z - (corner.z + tree.position.z * Size);
            if (dx * dx + dz * dz < 9f) return false;
        }
        Vector3 at = walker.transform.position;
        return (x - at.x) * (x - at.x) + (z - at.z) * (z - at.z) > 9f;
    }
}
