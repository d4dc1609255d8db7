using OrvexEngine;

// The little vector arithmetic the game's scripts need, on the engine's plain structs.
public static class SampleGameMath
{
    public const float DegreesToRadians = 0.0174532924f;

    public static float Sin(float radians) { return (float)System.Math.Sin(radians); }
    public static float Cos(float radians) { return (float)System.Math.Cos(radians); }
    public static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }
    public static Vector3 Add(Vector3 a, Vector3 b) { return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
    public static Vector3 Sub(Vector3 a, Vector3 b) { return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
    public static Vector3 Scale(Vector3 a, float s) { return new Vector3(a.x * s, a.y * s, a.z * s); }
    public static float Length(Vector3 a) { return (float)System.Math.Sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
    public static Quaternion Euler(float x, float y, float z)
    {
        return Quaternion.FromEulerRad(new Vector3(x * DegreesToRadians, y * DegreesToRadians, z * DegreesToRadians));
    }
    public static Keyframe Key(float time, float value)
    {
        Keyframe key = new Keyframe();
        key.time = time;
        key.value = value;
        return key;
    }
}
