using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class Coroutine : YieldInstruction
    {
        public IntPtr m_Ptr;
        [MethodImpl(MethodImplOptions.InternalCall)] extern void ReleaseCoroutine();
        ~Coroutine() { ReleaseCoroutine(); }
    }

    public class ScriptableObject : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern ScriptableObject();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern ScriptableObject CreateInstance(string className);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern ScriptableObject CreateInstanceFromType(Type type);
        public void SetDirty() { INTERNAL_CALL_SetDirty(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetDirty(ScriptableObject self);
    }
}
