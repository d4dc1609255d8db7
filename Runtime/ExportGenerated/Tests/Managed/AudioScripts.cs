// Scripts of the audio binding tests.
using System;
using System.Reflection;
using Object = OrvexEngine.Object;
using OrvexEngine;

public static partial class BindingScripts
{
    // Up to three decimals, trailing zeros dropped; the runtime here formats no floats itself.
    static string Digits(double value)
    {
        long thousandths = (long)Math.Round(Math.Abs(value) * 1000);
        string text = (value < 0 && thousandths != 0 ? "-" : "") + (thousandths / 1000);
        long fraction = thousandths % 1000;
        if (fraction == 0) return text;
        string decimals = (fraction + 1000).ToString().Substring(1).TrimEnd('0');
        return text + "." + decimals;
    }
    static string Shown(object value)
    {
        if (value is float) return Digits((float)value);
        if (value is bool) return (bool)value ? "True" : "False";
        return value.ToString();
    }

    // Sets the property by name to the value (converted to its type) and answers what it reads
    // back, in invariant digits.
    public static string SetAndRead(Object target, string property, double value)
    {
        PropertyInfo info = target.GetType().GetProperty(property);
        object converted = info.PropertyType == typeof(bool) ? (object)(value != 0)
                           : info.PropertyType == typeof(int) ? (object)(int)value : (object)(float)value;
        info.SetValue(target, converted, null);
        return Shown(info.GetValue(target, null));
    }

    public static int OutputSampleRate() { return AudioSettings.outputSampleRate; }
    public static void SetOutputSampleRate(int rate) { AudioSettings.outputSampleRate = rate; }
    public static int SpeakerMode() { return AudioSettings.speakerMode; }
    public static void SetSpeakerMode(int mode) { AudioSettings.speakerMode = mode; }
    public static int DriverCaps() { return AudioSettings.driverCaps; }
    public static void SetDSPBufferSize(int length, int count) { AudioSettings.SetDSPBufferSize(length, count); }
    public static string DSPBufferSize()
    {
        int length, count;
        AudioSettings.GetDSPBufferSize(out length, out count);
        return length + "x" + count;
    }

    public static void Play(AudioSource source, long delay) { source.Play((ulong)delay); }
    public static void Stop(AudioSource source) { source.Stop(); }
    public static void Pause(AudioSource source) { source.Pause(); }
    public static bool IsPlaying(AudioSource source) { return source.isPlaying; }
    public static void PlayOneShot(AudioSource source, AudioClip clip) { source.PlayOneShot(clip, 0.5f); }
    public static AudioClip ClipOf(AudioSource source) { return source.clip; }
    public static void SetClip(AudioSource source, AudioClip clip) { source.clip = clip; }
    public static float MinVolume(AudioSource source) { return source.minVolume; }
    public static void SetMaxVolume(AudioSource source) { source.maxVolume = 0.5f; }
    public static float RolloffFactor(AudioSource source) { return source.rolloffFactor; }

    public static float ListenerVolume(float volume) { AudioListener.volume = volume; return AudioListener.volume; }
    public static bool ListenerPause(bool pause) { AudioListener.pause = pause; return AudioListener.pause; }

    // The first of the values the listener's data call left and the call's result.
    public static string ListenerOutput(int count)
    {
        float[] samples = new float[count];
        int result = AudioListener.GetOutputData(samples, 0);
        return result + " " + Digits(samples[count - 1]);
    }
    public static string ListenerSpectrum(int count)
    {
        float[] samples = new float[count];
        int result = AudioListener.GetSpectrumData(samples, 0, 0);
        float largest = 0;
        foreach (float value in samples) largest = Math.Max(largest, value);
        return result + " " + (largest > 0 ? "heard" : "silent");
    }
    public static float SourceOutput(AudioSource source, int count)
    {
        float[] samples = new float[count];
        for (int i = 0; i < count; ++i) samples[i] = -7;
        source.GetOutputData(samples, 0);
        return samples[count - 1];
    }

    // A script-made clip as scripts make one, and what it says of itself.
    public static AudioClip MakeClip(string name, int samples, int channels, int frequency, bool stream)
    {
        return AudioClip.Create(name, samples, channels, frequency, false, stream, delegate(float[] data) {}, null);
    }
    public static string DescribeClip(AudioClip clip)
    {
        return clip.name + " " + clip.samples + " " + clip.channels + " " + clip.frequency + " " +
               Digits(clip.length) + " " + clip.isReadyToPlay;
    }

    // Writes the values at the offset and reads as many back from it.
    public static string WriteAndRead(AudioClip clip, float[] values, int offset)
    {
        clip.SetData(values, offset);
        float[] read = new float[values.Length];
        clip.GetData(read, offset);
        string text = "";
        foreach (float value in read) text += (text.Length > 0 ? " " : "") + Digits(value);
        return text;
    }
    public static void ReadInto(AudioClip clip, int length) { clip.GetData(new float[length], 0); }
}
