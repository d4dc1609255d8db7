// The engine assembly that games compile against and data folders ship as OrvexEngine.dll:
// the classes, members and field layouts native code looks up by name; Bindings/ declares
// the internal calls of each binding unit.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

namespace OrvexEngine
{
    public partial class Camera : Behaviour {}
    public partial class Light : Behaviour {}
    public sealed partial class NetworkView : Behaviour {}
    public partial class Texture : Object {}
    public partial class RenderTexture : Texture {}
    public partial class Texture2D : Texture {}
    public partial class Collider : Component {}
    public partial class BoxCollider : Collider {}
    public partial class Rigidbody : Component {}
    // Points at the native serializer only during the OnSerializeNetworkView call that made it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class BitStream { internal IntPtr m_Ptr; }
    // What a receiving side sees of a contact: filled in by native code.
    [StructLayout(LayoutKind.Sequential)]
    public partial class Collision
    {
        internal Vector3 m_RelativeVelocity;
        internal Rigidbody m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;
        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }
    }
    [StructLayout(LayoutKind.Sequential)]
    public partial struct ContactPoint
    {
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Collider m_ThisCollider;
        internal Collider m_OtherCollider;
        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Collider thisCollider { get { return m_ThisCollider; } }
        public Collider otherCollider { get { return m_OtherCollider; } }
    }
    public partial class CharacterController : Collider {}
    public partial class ControllerColliderHit
    {
        internal CharacterController m_Controller;
        internal Collider m_Collider;
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Vector3 m_MoveDirection;
        internal float m_MoveLength;
        internal object m_Push;
        public CharacterController controller { get { return m_Controller; } }
        public Collider collider { get { return m_Collider; } }
        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Vector3 moveDirection { get { return m_MoveDirection; } }
        public float moveLength { get { return m_MoveLength; } }
    }
    public partial class HostData {}
    public partial class CachedFile {}
    public partial class ExitGUIException : Exception {}
    public partial class AssetBundleRequest : AsyncOperation {}
    public partial class YieldInstruction {}
    public partial class WaitForFixedUpdate : YieldInstruction {}
    public partial class WaitForEndOfFrame : YieldInstruction {}

    [StructLayout(LayoutKind.Sequential)]
    public partial class WaitForSeconds : YieldInstruction { public float m_Seconds; public WaitForSeconds(float seconds) { m_Seconds = seconds; } }

    [StructLayout(LayoutKind.Sequential)]
    public partial class AnimationCurve { public IntPtr m_Ptr; }

    // Owns a native event made by the constructor, or refers to one being delivered.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AnimationEvent
    {
        internal IntPtr m_Ptr;
        int m_OwnsData;

        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationEvent();
        ~AnimationEvent() { if (m_OwnsData == 1) Destroy(); }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Destroy();

        public extern string data { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern string stringParameter { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float floatParameter { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int intParameter { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int messageOptions { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Object objectReferenceParameter { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern string functionName { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float time { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern AnimationState animationState { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    // Refers to a state of an animation component; the state detaches it when it goes.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AnimationState
    {
        internal IntPtr m_Ptr;
        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float weight { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int wrapMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float time { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float normalizedTime { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float speed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float normalizedSpeed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float length { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int layer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern AnimationClip clip { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int blendMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void AddMixingTransform(Transform mix, bool recursive);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RemoveMixingTransform(Transform mix);
    }

    public sealed partial class Animation : Behaviour
    {
        public extern AnimationClip clip { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool playAutomatically { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int wrapMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool animatePhysics { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool isPlaying { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool IsPlaying(string name);
        public void Stop() { INTERNAL_CALL_Stop(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Stop(Animation self);
        public void Stop(string name) { Internal_StopByName(name); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_StopByName(string name);
        public void Rewind() { INTERNAL_CALL_Rewind(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Rewind(Animation self);
        public void Rewind(string name) { Internal_RewindByName(name); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_RewindByName(string name);
        public void Sample() { INTERNAL_CALL_Sample(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Sample(Animation self);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool Play(string animation, int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void CrossFade(string animation, float fadeLength, int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Blend(string animation, float targetWeight, float fadeLength);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationState CrossFadeQueued(string animation, float fadeLength, int queue, int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationState PlayQueued(string animation, int queue, int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void AddClip(AnimationClip clip, string newName, int firstFrame, int lastFrame, bool addLoopFrame);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RemoveClip(AnimationClip clip);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RemoveClip2(string clipName);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetClipCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool PlayDefaultAnimation(int mode);
        public void SyncLayer(int layer) { INTERNAL_CALL_SyncLayer(this, layer); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SyncLayer(Animation self, int layer);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationState GetState(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationState GetStateAtIndex(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetStateCount();
    }

    public sealed partial class AnimationClip : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationClip();

        public extern float length { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern float frameRate { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int wrapMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetCurve(string relativePath, Type type, string propertyName, AnimationCurve curve);
        public void EnsureQuaternionContinuity() { INTERNAL_CALL_EnsureQuaternionContinuity(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_EnsureQuaternionContinuity(AnimationClip self);
        public void ClearCurves() { INTERNAL_CALL_ClearCurves(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_ClearCurves(AnimationClip self);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void AddEvent(AnimationEvent evt);
        public Bounds localBounds { get { Bounds b; INTERNAL_get_localBounds(out b); return b; } set { INTERNAL_set_localBounds(ref value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localBounds(out Bounds value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localBounds(ref Bounds value);
    }

    [StructLayout(LayoutKind.Sequential)]
    public partial class IDList { public IntPtr m_Ptr; }

    public partial struct Vector2 { public float x, y; }
    public partial struct Vector3 { public float x, y, z; }
    public partial struct Vector4 { public float x, y, z, w; }
    public partial struct Quaternion { public float x, y, z, w; }
    public partial struct Rect { public float x, y, width, height; }
    // Column by column, as the engine's matrices lie in memory.
    public partial struct Matrix4x4 { public float m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33; }
    public partial struct Bounds { public Vector3 center, extents; }
    // A render texture's surface as scripts hold it: the texture's wrapper (null for the screen) and the surface.
    public partial struct RenderBuffer { internal RenderTexture m_RenderTexture; internal IntPtr m_BufferPtr; }
    // As the screen manager fills it: the fourth word is always 0 here.
    public partial struct Resolution { public int width, height, refreshRate; internal int m_Reserved; }
    public partial struct Particle { public Vector3 position, velocity; public float size, rotation, angularVelocity, energy, startEnergy; public Color color; }
    public partial struct Color { public float r, g, b, a; }
    public partial struct Color32 { public byte r, g, b, a; }
    public partial struct BoneWeight { public float weight0, weight1, weight2, weight3; public int boneIndex0, boneIndex1, boneIndex2, boneIndex3; }
    public partial struct Keyframe { public float time, value, inTangent, outTangent; }
    // The native hit record's layout, the collider pointer replaced by its object.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct RaycastHit
    {
        public Vector3 point;
        public Vector3 normal;
        public uint faceID;
        public float distance;
        public Vector2 barycentricCoordinate;
        public Collider collider;
    }
    public partial struct NetworkPlayer { public int index; }
    public partial struct NetworkViewID { public int a, b, c; }
    // Filled in by native code: timestamp in seconds, the sender's player index, the view id.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct NetworkMessageInfo
    {
        public double timestamp;
        internal NetworkPlayer m_Sender;
        internal NetworkViewID m_ViewID;
        public NetworkPlayer sender { get { return m_Sender; } }
        public NetworkViewID networkViewID { get { return m_ViewID; } }
    }

    public sealed partial class SerializeField : Attribute {}
    public sealed partial class SerializePrivateVariables : Attribute {}
    public sealed partial class HideInInspector : Attribute {}
    public sealed partial class ImageEffectOpaque : Attribute {}
    public sealed partial class ImageEffectTransformsToLDR : Attribute {}
    public sealed partial class RPC : Attribute {}

    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true, Inherited = true)]
    public sealed partial class RequireComponent : Attribute
    {
        public Type m_Type0;
        public RequireComponent(Type requiredComponent) { m_Type0 = requiredComponent; }
    }

    public partial class OrvexException : Exception
    {
        public OrvexException() {}
        public OrvexException(string message) : base(message) {}
    }

    public static partial class ClassLibraryInitializer
    {
        public static int initCount;
        public static void Init() { initCount++; }
    }

    public static partial class SetupCoroutine
    {
        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] args = variable == null ? null : new object[] { variable };
            return behaviour.GetType().InvokeMember(name, BindingFlags.InvokeMethod | BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Instance, null, behaviour, args, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] args = variable == null ? null : new object[] { variable };
            return klass.InvokeMember(name, BindingFlags.InvokeMethod | BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Static, null, null, args, null, null, null);
        }
    }

    public static partial class AttributeHelperEngine
    {
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = new List<Type>();
            foreach (RequireComponent attribute in klass.GetCustomAttributes(typeof(RequireComponent), true))
                required.Add(attribute.m_Type0);
            return required.Count == 0 ? null : required.ToArray();
        }
        public static bool CheckIsEditorScript(Type klass) { return false; }
    }

    public static partial class StackTraceUtility
    {
        static string projectFolder = "";

        public static void SetProjectFolder(string folder) { projectFolder = folder; }
        public static string ProjectFolder() { return projectFolder; }

        public static string ExtractStackTrace() { return FormatTrace(new StackTrace(1, true)); }

        public static void ExtractStringFromExceptionInternal(object exception, out string message, out string stackTrace)
        {
            Exception e = exception as Exception;
            if (e == null)
                throw new ArgumentException("ExtractStringFromException called with a non-exception object");
            if (e.Message == "fail while extracting")
                throw new InvalidOperationException("extraction failed");
            message = e.GetType().Name + ": " + e.Message;
            stackTrace = FormatTrace(new StackTrace(e, true));
        }

        public static string PostprocessStacktrace(string trace, bool stripEngineInternalInformation)
        {
            return trace.Replace(projectFolder, "");
        }

        static string FormatTrace(StackTrace trace)
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < trace.FrameCount; i++)
            {
                StackFrame frame = trace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                text.Append(method.DeclaringType.FullName).Append(":").Append(method.Name).Append(" ()");
                string file = frame.GetFileName();
                if (file != null)
                    text.Append(" (at ").Append(file.Replace('\\', '/')).Append(":").Append(frame.GetFileLineNumber()).Append(")");
                text.Append("\n");
            }
            return text.ToString();
        }
    }

    // The player's statistics key cycles the views of the statistics overlay. This engine
    // draws no overlay, so the key only selects the view.
    public sealed partial class DTVRuntimeStats
    {
        public static int view { get; private set; }
        public static void ToggleView(int newView) { view = newView; }
    }

    public static partial class GUIUtility
    {
        static Event current;

        public static void SetBeginGUIArguments(Event evt, int skin, int instanceID, int useLayout, IDList idList)
        {
            current = evt;
            currentIDList = idList;
        }
        // The clip stack starts at the screen for every GUI frame.
        public static void BeginGUI()
        {
            // Each pass reads the script's control ids from the start, so a control keeps one
            // id from the press to the release and the list stops growing.
            if (currentIDList != null && currentIDList.m_Ptr != IntPtr.Zero)
                currentIDList.Reset();
            if (current != null)
                GUIClip.Begin(current);
        }
        // A mouse press is used by the frame unless a test turns that off.
        public static bool framesUseMousePress = true;
        public static void EndGUI(int layoutType, int lastInPass, IDList idList)
        {
            GUIClip.End();
            if (current.type == 0 && framesUseMousePress)
                current.type = 12;
        }
        // The event of the running GUI frame, for test scripts that read or use it.
        public static Event Current { get { return current; } }
        public static void EndTabControlSearch(int direction) { }
        public static bool EndGUIFromException(Exception exception)
        {
            GUIClip.EndThroughException();
            return exception is ExitGUIException;
        }

        static int keyboardControl;
        public static int Internal_GetKeyboardControl() { return keyboardControl; }
        public static void Internal_SetKeyboardControl(int control) { keyboardControl = control; }
    }

    // The in-game windows of the GUI frame; a test makes them use every event.
    public static partial class GUI
    {
        public static bool windowsUseEvents;
        public static void BeginWindows(int skinMode, IDList idList, int forceRect)
        {
            if (windowsUseEvents)
                GUIUtility.Current.type = 12;
        }
    }
}
