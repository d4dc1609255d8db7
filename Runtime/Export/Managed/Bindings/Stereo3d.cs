using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public sealed partial class Stereo3d
    {
        public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern int mode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern int guiDepth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern float cursorDepth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern float maxSeparation { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern float maxGUISeparation { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern float targetOffset { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern float targetTightness { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern Transform target { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetCameraMaxSeparation(Camera camera, float value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GetCameraMaxSeparation(Camera camera);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool IsCameraMaxSeparationOverridden(Camera camera);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ResetCameraMaxSeparation(Camera camera);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ResetAllCameraMaxSeparation();
    }
}
