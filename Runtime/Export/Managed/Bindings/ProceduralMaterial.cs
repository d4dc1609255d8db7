using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public partial class ProceduralMaterial : Material
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void StopRebuilds();
    }
}
