using OrvexEngine;

// Plays a looping 440 Hz tone at a quarter of full scale, made at run time, through a 2D
// source on the camera.
public class TonePlayer : MonoBehaviour
{
    const int Frequency = 44100;

    void Start()
    {
        float[] samples = new float[Frequency];
        for (int i = 0; i < samples.Length; ++i)
            samples[i] = 0.25f * (float)System.Math.Sin(2.0 * System.Math.PI * 440.0 * i / Frequency);
        AudioClip tone = AudioClip.Create("Tone", samples.Length, 1, Frequency, false, false, null, null);
        tone.SetData(samples, 0);
        AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        source.clip = tone;
        source.loop = true;
        source.Play();
        System.Console.WriteLine("TonePlayer playing");
    }
}
