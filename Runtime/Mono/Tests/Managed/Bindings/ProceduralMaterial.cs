using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    public class ProceduralMaterial : Material
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void StopRebuilds();
    }
}
