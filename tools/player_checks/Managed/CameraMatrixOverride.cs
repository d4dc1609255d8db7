using OrvexEngine;

// A white 2 x 2 cube at the origin. From frame 30 the camera's matrices are the script's: its
// own view moved 2 units right, and an orthographic projection of half the height (half
// height 2.5, the screen's aspect), so the cube is drawn twice as large, 2 of its new units
// right of the centre.
public class CameraMatrixOverride : MonoBehaviour
{
    void Start()
    {
        GameObject cube = GameObject.CreatePrimitive(3);
        cube.transform.localScale = new Vector3(2, 2, 2);
        ((Renderer)cube.renderer).sharedMaterial = CheckMaterials.Flat(1, 1, 1);
    }

    void Update()
    {
        if (Time.frameCount != 30) return;
        Camera eye = camera;
        Matrix4x4 view = eye.worldToCameraMatrix;
        view.m03 += 2.0f;
        eye.worldToCameraMatrix = view;
        float halfWidth = 2.5f * eye.aspect;
        eye.projectionMatrix = Matrix4x4.Ortho(-halfWidth, halfWidth, -2.5f, 2.5f, 0.3f, 1000.0f);
        System.Console.WriteLine("CameraMatrixOverride set the matrices at frame " + Time.frameCount);
    }
}
