using OrvexEngine;
using M = SampleGameMath;

// On the room's camera: after the camera has drawn the room, a flat cyan box is drawn at a
// place on the back wall with Graphics.DrawMeshNow, and the place's spot on the screen is
// reported once, so that the run can check that the box is where the camera sees that place.
public class SampleGameMarker : MonoBehaviour
{
    public static readonly Vector3 Place = M.V(-5f, 3.3f, 5f);

    Mesh box;
    Material flat;
    bool reported;

    void Start()
    {
        GameObject cube = GameObject.CreatePrimitive(3);
        cube.name = "Marker Mesh";
        box = ((MeshFilter)cube.GetComponent(typeof(MeshFilter))).sharedMesh;
        cube.active = false;
        flat = new Material("Shader \"SampleGame/Flat Cyan\" { SubShader { Pass { Lighting Off Color (0,1,1,1) } } }");
    }

    void OnPostRender()
    {
        if (box == null) return;
        // Whatever view earlier immediate drawing left, a mesh drawn now sits in the camera's.
        GL.LoadIdentity();
        if (flat.SetPass(0)) Graphics.DrawMeshNow(box, Place, new Quaternion(0f, 0f, 0f, 1f));
        if (reported) return;
        reported = true;
        GL.IssuePluginEvent(1);
        Vector3 spot = camera.WorldToScreenPoint(Place);
        Debug.Log("SampleGameMarker drawn at " + spot.x.ToString("F0") + " " + spot.y.ToString("F0"));
    }
}
