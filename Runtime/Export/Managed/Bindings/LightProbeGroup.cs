using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public partial class LightProbeGroup : Component
    {
        public extern Vector3[] probePositions { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
