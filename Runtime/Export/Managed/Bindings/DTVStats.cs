using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public sealed partial class DTVRuntimeStats
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetProfilerEnabled(bool enabled);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string FormatBytes(long bytes);
    }

    public sealed partial class DTVStats
    {
        public static extern int drawCalls { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int batchedDrawCalls { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int batches { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int triangles { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int vertices { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int shadowCasters { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int renderTextureChanges { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float frameTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern float renderTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int renderTextureCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int renderTextureBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int usedTextureMemorySize { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int usedTextureCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string screenRes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int screenBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int vboTotal { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int vboTotalBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int vboUploads { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int vboUploadBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int ibUploads { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int ibUploadBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int visibleSkinnedMeshes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int visibleAnimations { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
