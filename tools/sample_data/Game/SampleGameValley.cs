using System.Collections;
using OrvexEngine;
using M = SampleGameMath;

// The second level of the sample game: rolling ground made from a heightmap, painted by
// height and slope from grass, rock and sand, and a capsule walking a round of waypoints
// with its character controller while the camera follows. The game ends after a few
// seconds.
public class SampleGameValley : MonoBehaviour
{
    const float SecondsInValley = 5.0f;
    const int Cells = 32;
    const float Size = 40f;
    const float Height = 3f;
    const float Speed = 4f;

    GameObject walker;
    CharacterController controller;
    Vector3[] path;
    int nextPoint;
    float fall;
    int frames;

    public static float HeightAt(float x, float z)
    {
        return Height * (0.5f + 0.25f * M.Sin(0.25f * x) + 0.25f * M.Cos(0.2f * z + 0.3f * M.Sin(0.15f * x)));
    }

    void Start()
    {
        walker = GameObject.CreatePrimitive(1);
        walker.name = "Walker";
        Renderer look = (Renderer)walker.renderer;
        // The ground is drawn lit with the primitives' own shader.
        MakeGround(look.sharedMaterial.shader);
        look.material.SetColor("_Color", new Color(0.9f, 0.3f, 0.2f));
        // The controller is the capsule's collider.
        Destroy(walker.collider);
        controller = (CharacterController)walker.AddComponent(typeof(CharacterController));
        walker.transform.position = M.V(-8f, HeightAt(-8f, -8f) + 1.5f, -8f);
        path = new Vector3[] { M.V(-8f, 0f, -8f), M.V(8f, 0f, -8f), M.V(8f, 0f, 8f), M.V(-8f, 0f, 8f) };
        nextPoint = 1;
        StartCoroutine(QuitAfter(SecondsInValley));
        Debug.Log("SampleGameValley started, ground " + Cells + " cells across " + Size + " units");
    }

    void MakeGround(Shader diffuse)
    {
        int side = Cells + 1;
        Vector3[] vertices = new Vector3[side * side];
        Vector2[] uv = new Vector2[side * side];
        for (int z = 0; z < side; ++z)
        {
            for (int x = 0; x < side; ++x)
            {
                float wx = -0.5f * Size + Size * x / Cells;
                float wz = -0.5f * Size + Size * z / Cells;
                vertices[z * side + x] = M.V(wx, HeightAt(wx, wz), wz);
                uv[z * side + x] = new Vector2((float)x / Cells, (float)z / Cells);
            }
        }
        int[] triangles = new int[Cells * Cells * 6];
        int t = 0;
        for (int z = 0; z < Cells; ++z)
        {
            for (int x = 0; x < Cells; ++x)
            {
                int corner = z * side + x;
                triangles[t++] = corner;
                triangles[t++] = corner + side;
                triangles[t++] = corner + 1;
                triangles[t++] = corner + 1;
                triangles[t++] = corner + side;
                triangles[t++] = corner + side + 1;
            }
        }
        Mesh mesh = new Mesh();
        mesh.name = "Valley";
        mesh.vertices = vertices;
        mesh.uv = uv;
        mesh.triangles = triangles;
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();

        GameObject ground = new GameObject("Ground");
        ((MeshFilter)ground.AddComponent(typeof(MeshFilter))).sharedMesh = mesh;
        ground.AddComponent("MeshRenderer");
        Renderer look = (Renderer)ground.renderer;
        Material material = new Material(diffuse);
        material.SetTexture("_MainTex", Splat(64));
        look.material = material;
        ((MeshCollider)ground.AddComponent(typeof(MeshCollider))).sharedMesh = mesh;
    }

    // Sand in the hollows, grass on the slopes, rock on the tops, blended.
    static Texture2D Splat(int size)
    {
        Color sand = new Color(0.85f, 0.78f, 0.5f);
        Color grass = new Color(0.3f, 0.6f, 0.2f);
        Color rock = new Color(0.5f, 0.45f, 0.42f);
        Color[] pixels = new Color[size * size];
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                float wx = -0.5f * Size + Size * x / (size - 1);
                float wz = -0.5f * Size + Size * y / (size - 1);
                float h = HeightAt(wx, wz) / Height;
                float toGrass = Clamp01((h - 0.25f) * 5f);
                float toRock = Clamp01((h - 0.7f) * 5f);
                pixels[y * size + x] = Mix(Mix(sand, grass, toGrass), rock, toRock);
            }
        }
        Texture2D texture = new Texture2D(size, size);
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    static float Clamp01(float value) { return value < 0f ? 0f : (value > 1f ? 1f : value); }

    static Color Mix(Color a, Color b, float t)
    {
        return new Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
    }

    IEnumerator QuitAfter(float seconds)
    {
        yield return new WaitForSeconds(seconds);
        Debug.Log("SampleGameValley quitting after " + frames + " frames at " + walker.transform.position.x.ToString("F2") + ", " +
                  walker.transform.position.z.ToString("F2"));
        Application.Quit();
    }

    void Update()
    {
        ++frames;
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

    void LateUpdate()
    {
        // Behind and above the walker, looking at it.
        Transform eye = Camera.main.transform;
        Vector3 at = walker.transform.position;
        eye.position = M.V(at.x, at.y + 6f, at.z - 10f);
        eye.LookAt(at, M.V(0f, 1f, 0f));
    }
}
