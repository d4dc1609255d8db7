using OrvexEngine;

// An image effect on the camera that inverts the picture; it removes itself at frame 40, after
// which the picture is as the camera draws it.
public class InvertingImageEffect : MonoBehaviour
{
    Material invert;

    void Start() { invert = CheckMaterials.Invert(); }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination, invert, 0);
    }

    void Update()
    {
        if (Time.frameCount != 40) return;
        System.Console.WriteLine("InvertingImageEffect removed at frame " + Time.frameCount);
        Destroy(this);
    }
}
