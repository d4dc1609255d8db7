using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public partial struct Ray
    {
        public Vector3 m_Origin, m_Direction;
        public Vector3 origin { get { return m_Origin; } set { m_Origin = value; } }
        public Vector3 direction { get { return m_Direction; } set { m_Direction = value; } }
    }

    public partial struct Vector3
    {
        public Vector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
        public static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return INTERNAL_CALL_Slerp(ref a, ref b, t); }
        public static void OrthoNormalize(ref Vector3 normal, ref Vector3 tangent) { INTERNAL_CALL_Internal_OrthoNormalize2(ref normal, ref tangent); }
        public static void OrthoNormalize(ref Vector3 normal, ref Vector3 tangent, ref Vector3 binormal) { INTERNAL_CALL_Internal_OrthoNormalize3(ref normal, ref tangent, ref binormal); }
        public static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) { return INTERNAL_CALL_RotateTowards(ref current, ref target, maxRadiansDelta, maxMagnitudeDelta); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Vector3 INTERNAL_CALL_Slerp(ref Vector3 a, ref Vector3 b, float t);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_OrthoNormalize2(ref Vector3 normal, ref Vector3 tangent);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_OrthoNormalize3(ref Vector3 normal, ref Vector3 tangent, ref Vector3 binormal);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Vector3 INTERNAL_CALL_RotateTowards(ref Vector3 current, ref Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    }

    public partial struct Quaternion
    {
        public Quaternion(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; }
        public static Quaternion AngleAxis(float angle, Vector3 axis) { return INTERNAL_CALL_AngleAxis(angle, ref axis); }
        public static Quaternion AxisAngle(Vector3 axis, float angle) { return INTERNAL_CALL_AxisAngle(ref axis, angle); }
        public static Quaternion FromToRotation(Vector3 from, Vector3 to) { return INTERNAL_CALL_FromToRotation(ref from, ref to); }
        public static Quaternion LookRotation(Vector3 forward, Vector3 up) { return INTERNAL_CALL_LookRotation(ref forward, ref up); }
        public static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return INTERNAL_CALL_Slerp(ref a, ref b, t); }
        public static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return INTERNAL_CALL_Lerp(ref a, ref b, t); }
        public static Quaternion UnclampedSlerp(Quaternion a, Quaternion b, float t) { return INTERNAL_CALL_UnclampedSlerp(ref a, ref b, t); }
        public static Quaternion Inverse(Quaternion q) { return INTERNAL_CALL_Inverse(ref q); }
        public static Vector3 ToEulerRad(Quaternion q) { return INTERNAL_CALL_Internal_ToEulerRad(ref q); }
        public static Quaternion FromEulerRad(Vector3 euler) { return INTERNAL_CALL_Internal_FromEulerRad(ref euler); }
        public void ToAxisAngleRad(out Vector3 axis, out float angle) { Quaternion q = this; INTERNAL_CALL_Internal_ToAxisAngleRad(ref q, out axis, out angle); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_FromToRotation(ref Vector3 from, ref Vector3 to);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 up);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_Slerp(ref Quaternion a, ref Quaternion b, float t);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_Lerp(ref Quaternion a, ref Quaternion b, float t);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_UnclampedSlerp(ref Quaternion a, ref Quaternion b, float t);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_Inverse(ref Quaternion q);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Vector3 INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion q);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_ToAxisAngleRad(ref Quaternion q, out Vector3 axis, out float angle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Quaternion INTERNAL_CALL_AxisAngle(ref Vector3 axis, float angle);
    }

    public partial struct Matrix4x4
    {
        public static Matrix4x4 Inverse(Matrix4x4 m) { return INTERNAL_CALL_Inverse(ref m); }
        public static Matrix4x4 Transpose(Matrix4x4 m) { return INTERNAL_CALL_Transpose(ref m); }
        public static bool Invert(Matrix4x4 source, out Matrix4x4 result) { return INTERNAL_CALL_Invert(ref source, out result); }
        public static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) { return INTERNAL_CALL_TRS(ref position, ref rotation, ref scale); }
        public extern bool isIdentity { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Matrix4x4 INTERNAL_CALL_Inverse(ref Matrix4x4 m);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Matrix4x4 INTERNAL_CALL_Transpose(ref Matrix4x4 m);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_Invert(ref Matrix4x4 source, out Matrix4x4 result);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Matrix4x4 INTERNAL_CALL_TRS(ref Vector3 position, ref Quaternion rotation, ref Vector3 scale);
    }

    public partial struct Bounds
    {
        public bool Contains(Vector3 point) { Bounds b = this; return INTERNAL_CALL_Internal_Contains(ref b, ref point); }
        public float SqrDistance(Vector3 point) { Bounds b = this; return INTERNAL_CALL_Internal_SqrDistance(ref b, ref point); }
        public bool IntersectRay(Ray ray, out float distance) { Bounds b = this; return INTERNAL_CALL_Internal_IntersectRay(ref b, ref ray, out distance); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_Internal_Contains(ref Bounds bounds, ref Vector3 point);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern float INTERNAL_CALL_Internal_SqrDistance(ref Bounds bounds, ref Vector3 point);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_Internal_IntersectRay(ref Bounds bounds, ref Ray ray, out float distance);
    }

    public sealed partial class Mathf
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ClosestPowerOfTwo(int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GammaToLinearSpace(float value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float LinearToGammaSpace(float value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool IsPowerOfTwo(int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int NextPowerOfTwo(int value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float PerlinNoise(float x, float y);
    }
}
