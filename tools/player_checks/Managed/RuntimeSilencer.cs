using OrvexEngine;

// At frame 5 gives its game object a filter script that silences what passes through it.
public class RuntimeSilencer : MonoBehaviour
{
    void Update()
    {
        if (Time.frameCount != 5) return;
        gameObject.AddComponent(typeof(SilencingFilter));
        System.Console.WriteLine("RuntimeSilencer added the filter at frame " + Time.frameCount);
    }
}

public class SilencingFilter : MonoBehaviour
{
    volatile bool told;

    void OnAudioFilterRead(float[] data, int channels)
    {
        for (int i = 0; i < data.Length; ++i) data[i] = 0.0f;
        told = true;
    }

    void Update()
    {
        if (!told) return;
        told = false;
        System.Console.WriteLine("SilencingFilter heard the mix");
    }
}
