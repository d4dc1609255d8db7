using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public partial class LODGroup : Component
    {
        public Vector3 localReferencePoint { get { Vector3 v; INTERNAL_get_localReferencePoint(out v); return v; } set { INTERNAL_set_localReferencePoint(ref value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localReferencePoint(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localReferencePoint(ref Vector3 value);
        public extern float size { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int lodCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
