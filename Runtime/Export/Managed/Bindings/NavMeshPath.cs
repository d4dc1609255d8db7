using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // A path over the navigation mesh; the native record lives until the object is collected.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class NavMeshPath
    {
        internal IntPtr m_Ptr;
        internal int m_Corners;

        [MethodImpl(MethodImplOptions.InternalCall)] public extern NavMeshPath();
        ~NavMeshPath() { DestroyNavMeshPath(); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void DestroyNavMeshPath();
        [MethodImpl(MethodImplOptions.InternalCall)] extern Vector3[] CalculateCornersInternal();
        public Vector3[] corners { get { return CalculateCornersInternal(); } }
        public extern int status { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
