using OrvexEngine;

// Tells its updates and the camera's messages, so that each frame's share can be told apart.
public class CameraMessageLog : MonoBehaviour
{
    void Update() { System.Console.WriteLine("CameraMessageLog Update"); }

    void OnPreCull() { System.Console.WriteLine("CameraMessageLog OnPreCull"); }

    void OnPreRender() { System.Console.WriteLine("CameraMessageLog OnPreRender"); }

    void OnPostRender() { System.Console.WriteLine("CameraMessageLog OnPostRender"); }
}
