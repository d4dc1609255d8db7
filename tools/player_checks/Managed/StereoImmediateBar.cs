using OrvexEngine;

// Side-by-side stereo with a separation of 1 and a GUI separation of 16, so that each eye's
// immediate-mode drawing moves 16 units sideways (eye 0 right, eye 1 left); after every eye's
// rendering a white bar from x = 600 to 680 and y = 300 to 420 is drawn in pixel units.
public class StereoImmediateBar : MonoBehaviour
{
    Material white;

    void Start()
    {
        white = CheckMaterials.Flat(1, 1, 1);
        Stereo3d.maxSeparation = 1.0f;
        Stereo3d.maxGUISeparation = 16.0f;
        Stereo3d.mode = 1;
        Stereo3d.enabled = true;
        System.Console.WriteLine("StereoImmediateBar side by side: " + Stereo3d.enabled);
    }

    void OnPostRender()
    {
        white.SetPass(0);
        GL.PushMatrix();
        GL.LoadPixelMatrix();
        GL.Begin(GL.QUADS);
        GL.Vertex3(600, 300, 0);
        GL.Vertex3(680, 300, 0);
        GL.Vertex3(680, 420, 0);
        GL.Vertex3(600, 420, 0);
        GL.End();
        GL.PopMatrix();
    }
}
