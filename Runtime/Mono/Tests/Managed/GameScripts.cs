// Test scripts of a game assembly: one class per rule of the message tables, plus the
// helpers the managed-call tests run.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using OrvexEngine;

public class PlainStart : MonoBehaviour
{
    void Start() {}
    void Update() {}
}

public class CoroutineStart : MonoBehaviour
{
    IEnumerator Start() { yield return null; }
}

public class CoroutineUpdate : MonoBehaviour
{
    IEnumerator Update() { yield return null; }
}

public class UpdateWithParameter : MonoBehaviour
{
    void Update(int frame) {}
}

public class NetworkOneParameter : MonoBehaviour
{
    void OnSerializeNetworkView(BitStream stream) {}
    void OnNetworkInstantiate(NetworkMessageInfo info) {}
}

public class NetworkThreeParameters : MonoBehaviour
{
    void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info, int extra) {}
}

public class AudioFilter : MonoBehaviour
{
    void OnAudioFilterRead(float[] data, int channels) {}
    void OnRenderImage(RenderTexture source, RenderTexture destination) {}
}

// Halves every block; throws once when asked to.
public class AudioHalver : MonoBehaviour
{
    public static int calls;
    public static int lastLength;
    public static int lastChannels;
    public static bool throwNext;

    void OnAudioFilterRead(float[] data, int channels)
    {
        calls++;
        lastLength = data.Length;
        lastChannels = channels;
        if (throwNext)
        {
            throwNext = false;
            throw new System.InvalidOperationException("the filter failed");
        }
        for (int i = 0; i < data.Length; ++i) data[i] *= 0.5f;
    }
}

// Makes a sound of its own: a quarter in every sample.
public class AudioConstant : MonoBehaviour
{
    void OnAudioFilterRead(float[] data, int channels)
    {
        for (int i = 0; i < data.Length; ++i) data[i] = 0.25f;
    }
}

public class AudioFilterOfDoubles : MonoBehaviour
{
    void OnAudioFilterRead(double[] data, int channels) {}
}

public class BaseUpdate : MonoBehaviour
{
    public static string lastUpdate = "";
    void Update() { lastUpdate = "base"; }
}

public class DerivedUpdate : BaseUpdate
{
    void Update() { lastUpdate = "derived"; }
}

public class Messages : MonoBehaviour
{
    void OnTriggerEnter(Component other) {}
    void OnCollisionEnter(System.Object anything) {}
    void OnBecameVisible(int wrong) {}
    void OnLevelWasLoaded(string wrong) {}
    void OnApplicationPause(bool paused, int extra) {}
}

public class SettingsAsset : ScriptableObject {}

public class NeitherBehaviourNorAsset {}

public abstract class AbstractBehaviour : MonoBehaviour {}

public interface BehaviourContract {}

public class GenericBehaviour<T> : MonoBehaviour {}

public class Player : MonoBehaviour {}

namespace Game
{
    public class Player : MonoBehaviour {}
}

public sealed class RunAtLoad : Attribute {}

public static class AttributedMethods
{
    public static string calls = "";

    [RunAtLoad] static void First() { calls += "First;"; }
    [RunAtLoad] static void Throws() { calls += "Throws;"; throw new InvalidOperationException("attributed"); }
    [RunAtLoad] static void WithParameter(int value) { calls += "WithParameter;"; }
    [RunAtLoad] static void Last() { calls += "Last;"; }
}

public class AttributedInstance
{
    [RunAtLoad] void NotStatic() { AttributedMethods.calls += "NotStatic;"; }
}

public static class Calls
{
    public static string record = "";

    public static void NoArguments() { record = "none"; }
    public static void TakesDouble(double value) { record = value == 0.5 ? "double half" : value == 7.0 ? "double seven" : "double other"; }
    public static void TakesInt(int value) { record = "int " + value; }
    public static void TakesComponent(Component value) { record = "component"; }
    public static void TakesTwo(int a, int b) { record = "two"; }
    public static int Throw() { throw new InvalidOperationException("thrown by a script"); }
    public static void Nested() { NestedInner(); }
    static void NestedInner() { throw new ArgumentException("nested"); }
    public static void FailWhileExtracting() { throw new Exception("fail while extracting"); }
    public static string Echo(string text) { return text; }
}

// The core library's formatting reaches the runtime's native helpers through its dll maps.
public static class Formatting
{
    public static string[] Results()
    {
        var invariant = System.Globalization.CultureInfo.InvariantCulture;
        return new string[] {
            1.5f.ToString(),
            string.Format("{0:F2}", 3.14159),
            string.Format("{0} of {1:N0}", 7, 12345),
            (-0.25).ToString("0.00", invariant),
            new DateTime(2026, 3, 9, 14, 5, 0).ToString("yyyy-MM-dd HH:mm", invariant),
            TimeSpan.FromSeconds(75.5).ToString(),
        };
    }
}

public static class NativeCalls
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int RaiseFromNative(string message);

    public static string CallRaise()
    {
        try
        {
            RaiseFromNative("raised by a binding");
            return "returned";
        }
        catch (ArgumentException e)
        {
            return "caught " + e.Message;
        }
    }
}

public static class PluginCalls
{
    [DllImport("testplugin")]
    static extern int orvex_test_plugin_answer();

    public static int Answer() { return orvex_test_plugin_answer(); }
}

// What the script-component tests' scripts did, in order; Hooks.Native lets a test act from
// inside a script call.
public static class Record
{
    public static string calls = "";
    public static void Add(string call) { calls += call + ";"; }
}

// Stands between the native GUI frame and the engine's GUI calls once a test points the
// frame at it, so that the tests of the call protocol see every call with its arguments.
public static class GUICalls
{
    public static string calls = "";
    public static void SetBeginGUIArguments(Event evt, int skin, int instanceID, int useLayout, IDList idList)
    {
        calls += "SetBeginGUIArguments(" + skin + "," + useLayout + "," + (instanceID != 0 ? "id" : "0") + "," + (idList != null && idList.m_Ptr != IntPtr.Zero ? "list" : "none") + ");";
        GUIUtility.SetBeginGUIArguments(evt, skin, instanceID, useLayout, idList);
    }
    public static void BeginGUI() { calls += "BeginGUI;"; GUIUtility.BeginGUI(); }
    public static void EndGUI(int layoutType, int lastInPass, IDList idList)
    {
        calls += "EndGUI(" + layoutType + "," + lastInPass + ");";
        GUIUtility.EndGUI(layoutType, lastInPass, idList);
    }
    public static void EndTabControlSearch(int direction)
    {
        calls += "EndTabControlSearch(" + direction + ");";
        GUIUtility.EndTabControlSearch(direction);
    }
    public static void Internal_SetKeyboardControl(int control)
    {
        calls += "SetKeyboardControl(" + control + ");";
        GUIUtility.Internal_SetKeyboardControl(control);
    }
    public static void BeginWindows(int skinMode, IDList idList, int forceRect)
    {
        calls += "BeginWindows;";
        GUI.BeginWindows(skinMode, idList, forceRect);
    }
}

public static class Hooks
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Native(string what);
}

public class LifeCycle : MonoBehaviour
{
    void Awake() { Record.Add("Awake"); Hooks.Native("Awake"); }
    void OnEnable() { Record.Add("OnEnable"); }
    void Start() { Record.Add("Start"); }
    void Update() { Record.Add("Update"); }
    void LateUpdate() { Record.Add("LateUpdate"); }
    void OnDisable() { Record.Add("OnDisable"); }
    void OnDestroy() { Record.Add("OnDestroy"); }
}

public class AwakeOnly : MonoBehaviour
{
    void Awake() { Record.Add("AwakeOnly.Awake"); }
    void Start() { Record.Add("AwakeOnly.Start"); }
}

public class Receiver : MonoBehaviour
{
    void NoArguments() { Record.Add("none"); }
    void TakesInt(int value) { Record.Add("int " + value); }
    void TakesFloat(float value) { Record.Add(value == 3.0f ? "float 3" : "float other"); }
    void TakesDouble(double value) { Record.Add(value == 2.5 ? "double 2.5" : "double other"); }
    void TakesString(string value) { Record.Add("string " + value); }
    void TakesTwo(int a, int b) { Record.Add("two"); }
    void Hit() { Record.Add(label + " hit"); Hooks.Native("Hit"); }
    void OnBecameVisible() { Record.Add("OnBecameVisible"); }
    void OnWillRenderObject() { Record.Add("OnWillRenderObject"); }
    void OnLevelWasLoaded(int level) { Record.Add("level " + level); }
    void Counted() { Record.Add("Counted"); }
    public string label = "";
}

// Network messages declared as scripts write them: the player as its engine type, as a
// plain int, as an object, or not at all.
public class PlayerAsStruct : MonoBehaviour
{
    void OnServerInitialized(NetworkPlayer player) { Record.Add("struct initialized " + player.index); }
    void OnPlayerConnected(NetworkPlayer player) { Record.Add("struct connected " + player); }
    void OnPlayerDisconnected(NetworkPlayer player) { Record.Add("struct disconnected " + player.index); }
}

public class PlayerAsInt : MonoBehaviour
{
    void OnPlayerConnected(int player) { Record.Add("int connected " + player); }
}

public class PlayerAsObject : MonoBehaviour
{
    void OnPlayerConnected(object player) { Record.Add("object connected " + player.GetType().Name + " " + player); }
}

public class PlayerUnnamed : MonoBehaviour
{
    void OnPlayerConnected() { Record.Add("unnamed connected"); }
}

public class OtherReceiver : MonoBehaviour
{
    void Hit() { Record.Add("other hit"); }
}

public class DerivedReceiver : Receiver {}

public class GUIScript : MonoBehaviour
{
    void OnGUI() { Record.Add("OnGUI"); }
}

public class GUIExits : MonoBehaviour
{
    void OnGUI() { throw new ExitGUIException(); }
}

public class GUIThrows : MonoBehaviour
{
    void OnGUI() { throw new InvalidOperationException("gui failed"); }
}

public class GUIWithParameter : MonoBehaviour
{
    void OnGUI(int unexpected) {}
}

[RequireComponent(typeof(Receiver))]
public class NeedsReceiver : MonoBehaviour {}

// Script field serialization: every field kind, and the fields that never take part.
public enum ByteKind : byte { A = 1, B = 200 }
public enum IntKind { X = 5, Y = 70000 }
public enum ShortKind : short { S = 3 }

[Serializable]
public class Inner { public int value = 7; public string note; }

public class PlainInner { public int value; }

public class FieldBase : MonoBehaviour
{
    public int baseValue;
    private int basePrivate;
    [SerializeField] private int baseMarked;
    public int BasePrivate { get { return basePrivate; } set { basePrivate = value; } }
    public int BaseMarked { get { return baseMarked; } set { baseMarked = value; } }
}

[SerializePrivateVariables]
public class AllFields : FieldBase
{
    public bool flag;
    public byte small;
    public int number;
    public float ratio;
    public double precise;
    public string text;
    public Vector2 v2;
    public Vector3 v3;
    public Vector4 v4;
    public Rect rect;
    public Quaternion rotation;
    public Matrix4x4 matrix;
    public Bounds bounds;
    public Color color;
    public Color32 color32;
    public LayerMask mask;
    public ByteKind byteKind;
    public IntKind intKind;
    public ShortKind shortKind;
    public Transform target;
    public AllFields peer;
    public Inner inner;
    public PlainInner plainInner;
    public GUIStyle style;
    private int privateValue;
    public static int staticValue;
    public const int constant = 1;
    public readonly int readOnly = 0;
    [NonSerialized] public int notSerialized;
    public sbyte signedByte;
    public short shortValue;
    public uint unsignedValue;
    public long longValue;
    public char character;
    public object anything;
    public int[,] grid;
    public int[] numbers;
    public List<int> list = new List<int>(4) { 1, 2 };
    public bool[] flags;
    public byte[] bytes;
    public string[] names;
    public Vector3[] points;
    public Color32[] colors;
    public IntKind[] kinds;
    public Inner[] inners;
    public List<Inner> innerList;
    public Transform[] targets;
    public double[] doubles;
    public Bounds[] boundsArray;
    public int[][] jagged;
    public List<List<int>> lists;
    public Dictionary<int, int> table;
    public int PrivateValue { get { return privateValue; } set { privateValue = value; } }
}

// The private fields are there for the serializer to see or skip; no script reads them.
#pragma warning disable 169
public class AccessFields : MonoBehaviour
{
    private int hidden;
    [SerializeField] private int shown;
    protected int family;
    internal int assembly;
    protected internal int familyOrAssembly;
    public int visible;
}
#pragma warning restore 169

[Serializable]
public class ChainA { public int before; public ChainB b; public int after; }
[Serializable]
public class ChainB { public int x; public ChainA a; }
[Serializable]
public class SelfNested { public int x; public SelfNested self; public SelfNested[] children; }

public class ChainFields : MonoBehaviour { public ChainA a; public SelfNested self; }

public class OnlyInners : MonoBehaviour { public Inner[] inners; }
public class OnlyList : MonoBehaviour { public List<int> list; }

// Coroutines: each step appends to a log that the tests read.
public class CoroutineLog { public static string log = ""; }

public class Waits : MonoBehaviour
{
    IEnumerator Start()
    {
        CoroutineLog.log += "a;";
        yield return null;
        CoroutineLog.log += "b;";
        yield return new WaitForSeconds(1.0f);
        CoroutineLog.log += "c;";
        yield return new WaitForFixedUpdate();
        CoroutineLog.log += "d;";
        yield return new WaitForEndOfFrame();
        CoroutineLog.log += "e;";
        yield return 5;
        CoroutineLog.log += "f;";
        yield return new WaitForSeconds(float.NaN);
        CoroutineLog.log += "g;";
    }
}

public class NestedWaits : MonoBehaviour
{
    IEnumerator Start()
    {
        CoroutineLog.log += "outer;";
        Coroutine inner = StartCoroutine_Auto(Inner());
        yield return inner;
        CoroutineLog.log += "after;";
        yield return null;
        yield return inner;
        CoroutineLog.log += "finished at once;";
    }
    IEnumerator Inner()
    {
        CoroutineLog.log += "inner;";
        yield return null;
        CoroutineLog.log += "inner done;";
    }
}

public class Ticker : MonoBehaviour
{
    void Start() { StartCoroutine("Tick", null); }
    public IEnumerator Tick()
    {
        while (true)
        {
            CoroutineLog.log += "tick;";
            yield return null;
        }
    }
    public void StopTicking() { StopCoroutine("Tick"); }
}

public class Instant : MonoBehaviour
{
    IEnumerator Start() { CoroutineLog.log += "instant;"; yield break; }
}

// Animation event receivers: each records what its method received in EventLog.calls.
public static class EventLog
{
    public static string calls = "";
    public static AnimationEvent kept;
    public static void Clear() { calls = ""; kept = null; }
    // What the event kept from a call reads now.
    public static string KeptFunctionName()
    {
        try { return kept.functionName; }
        catch (NullReferenceException) { return "detached"; }
    }
}

public enum EventKind { None, First, Second }

public class EventNoArgument : MonoBehaviour { void Fire() { EventLog.calls += "none;"; } }
public class EventFloat : MonoBehaviour
{
    // Tenths as an integer: formatting a float needs native parts the test runtime lacks.
    void Fire(float value) { EventLog.calls += "float tenths " + (int)(value * 10) + ";"; }
}
public class EventInt : MonoBehaviour { void Fire(int value) { EventLog.calls += "int " + value + ";"; } }
public class EventString : MonoBehaviour { void Fire(string value) { EventLog.calls += "string " + value + ";"; } }
public class EventEnum : MonoBehaviour { void Fire(EventKind value) { EventLog.calls += "enum " + value + ";"; } }
public class EventDouble : MonoBehaviour { void Fire(double value) { EventLog.calls += "double;"; } }
public class EventTwo : MonoBehaviour { void Fire(int a, int b) { EventLog.calls += "two;"; } }
public class EventSilent : MonoBehaviour { void Other() { EventLog.calls += "other;"; } }
public class EventThrows : MonoBehaviour { void Fire() { EventLog.calls += "throws;"; throw new InvalidOperationException("event failed"); } }
public class EventObject : MonoBehaviour
{
    void Fire(OrvexEngine.Object value) { EventLog.calls += "object " + (value == null ? "null" : "set") + ";"; }
}
public class EventRecord : MonoBehaviour
{
    void Fire(AnimationEvent e)
    {
        EventLog.kept = e;
        EventLog.calls += "event " + e.functionName + " " + e.data + " " + e.intParameter + " " + (e.animationState != null ? "state" : "nostate") + ";";
    }
}
public class EventCoroutine : MonoBehaviour
{
    IEnumerator Fire() { EventLog.calls += "coroutine;"; yield return null; EventLog.calls += "resumed;"; }
}
// Calls back into the test, which destroys a component or adds an event to the clip.
public class EventMeddler : MonoBehaviour
{
    [MethodImpl(MethodImplOptions.InternalCall)] static extern void Meddle();
    void Fire() { EventLog.calls += "meddle;"; Meddle(); }
}

// Drives the clip and event bindings the way a game script would.
public static class ClipScripting
{
    public static string Run()
    {
        AnimationClip clip = new AnimationClip();
        AnimationEvent e = new AnimationEvent();
        e.time = 3;
        e.functionName = "Late";
        e.stringParameter = "text";
        e.intParameter = 4;
        e.messageOptions = 1;
        string made = e.data + " " + e.intParameter + " " + (int)e.time + " " + e.functionName + " " + e.messageOptions + " " + (e.objectReferenceParameter == null ? "none" : "object");
        clip.AddEvent(e);
        clip.wrapMode = 2;
        Bounds bounds = new Bounds();
        bounds.extents.y = 2;
        clip.localBounds = bounds;
        clip.SetCurve("", typeof(GameObject), "m_IsActive", null);
        clip.SetCurve("", typeof(EventNoArgument), "speed", null);
        clip.SetCurve("Arm", typeof(Transform), "localScale.x", null);
        return made + "|" + (int)clip.length + " " + (int)clip.frameRate + " " + clip.wrapMode + " " + (int)clip.localBounds.extents.y + "|" + clip.m_InstanceID;
    }

    // The events Run made hold native data until their finalizers have run.
    public static void ReleaseEvents()
    {
        GC.Collect();
        GC.WaitForPendingFinalizers();
    }
}

// Drives an animation component and its states through the bindings.
public static class AnimationScripting
{
    public static string Run(Animation animation)
    {
        string text = animation.GetStateCount() + " " + animation.GetClipCount();
        AnimationState walk = animation.GetState("walk");
        walk.layer = 2;
        walk.speed = 2;
        animation.Play("walk", 0);
        text += " " + animation.isPlaying + " " + animation.IsPlaying("walk") + " " + walk.enabled + " " + walk.name + " " + walk.layer + " " + (int)walk.speed + " " + (int)walk.length;
        AnimationState clone = animation.PlayQueued("walk", 0, 0);
        text += " " + clone.name + " " + animation.GetStateCount() + " " + (animation.GetStateAtIndex(0) == walk);
        animation.Stop("walk");
        text += " " + animation.isPlaying;
        try { animation.GetStateAtIndex(99); } catch (OrvexException e) { text += " " + e.Message; }
        try { animation.GetStateAtIndex(-1); } catch (OrvexException e) { text += " " + e.Message; }
        return text;
    }
}

// What a script learns of its collisions: the other collider, the first normal and whether
// the first point names this side's collider first.
public class CollisionLog : MonoBehaviour
{
    public static string log = "";
    void OnCollisionEnter(Collision collision)
    {
        ContactPoint[] contacts = collision.contacts;
        log += (collision.collider == null ? "none" : "other");
        log += contacts.Length == 0 ? " nopoints" : (contacts[0].normal.y > 0 ? " up" : " down");
        if (contacts.Length > 0) log += contacts[0].thisCollider == collision.collider ? " swapped" : " own";
        log += collision.rigidbody == null ? " static;" : " body;";
    }
}

// What a script learns of the obstacles its character controller touches.
public class ControllerHitLog : MonoBehaviour
{
    public static string log = "";
    void OnControllerColliderHit(ControllerColliderHit hit)
    {
        log += hit.controller == null ? "nocontroller" : "controller";
        log += hit.collider == null ? " none" : " collider";
        log += hit.normal.y > 0.5f ? " up" : " side";
        log += hit.moveDirection.y < 0 && hit.moveLength > 0 ? " down;" : " other;";
    }
}

// The GUI depth a script sets, handed to the native GUI manager by the tests.
public static class GUIDepthHook
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetDepth(int depth);
}

// GUI dispatch: each records its label and the event type it saw, sets its depth and, when
// asked, uses every event other than layout and repaint; `hook` is handed to the native side.
public class GUIDepthScript : MonoBehaviour
{
    public string label = "";
    public int depth = 1;
    public bool useEvents;
    public string hook = "";
    void OnGUI()
    {
        GUIDepthHook.SetDepth(depth);
        Record.Add(label + ":" + GUIUtility.Current.type);
        GUICalls.calls += label + ":" + GUIUtility.Current.type + ";";
        if (hook.Length > 0)
            Hooks.Native(hook);
        int type = GUIUtility.Current.type;
        if (useEvents && type != 7 && type != 8)
            GUIUtility.Current.type = 12;
    }
}

// Stands in for a script-made audio clip's managed object: fills every read with a half,
// and throws once when asked to.
public class ClipFeeder : OrvexEngine.Object
{
    public static int reads;
    public static int lastLength;
    public static int lastPosition;
    public static bool throwNext;

    // The next read calls the test's native hook with this, from the reading thread.
    public static string hookOnRead;

    void InvokePCMReaderCallback_Internal(float[] data)
    {
        reads++;
        lastLength = data.Length;
        if (hookOnRead != null)
        {
            string what = hookOnRead;
            hookOnRead = null;
            Hooks.Native(what);
        }
        if (throwNext)
        {
            throwNext = false;
            throw new System.InvalidOperationException("the reader failed");
        }
        for (int i = 0; i < data.Length; ++i) data[i] = 0.5f;
    }

    void InvokePCMSetPositionCallback_Internal(int position)
    {
        lastPosition = position;
    }
}

public static class AnimationCulling
{
    public static string Run(Animation animation)
    {
        string text = animation.cullingType + " " + animation.animateOnlyIfVisible;
        animation.animateOnlyIfVisible = true;
        text += " " + animation.cullingType + " " + animation.animateOnlyIfVisible;
        Bounds box = new Bounds();
        box.center.x = 1;
        box.extents.y = 2;
        animation.localBounds = box;
        Bounds back = animation.localBounds;
        text += " " + animation.cullingType + " " + animation.animateOnlyIfVisible + " " + (int)back.center.x + " " + (int)back.extents.y;
        animation.animateOnlyIfVisible = false;
        text += " " + animation.cullingType;
        return text;
    }
}

// Image effects of a camera: one after everything, one after the opaque objects.
public class ImageEffectLast : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination) { Record.Add("last"); }
}

public class ImageEffectOpaqueOnly : MonoBehaviour
{
    [ImageEffectOpaque]
    [ImageEffectTransformsToLDR]
    void OnRenderImage(RenderTexture source, RenderTexture destination) { Record.Add("opaque"); }
}

// Coroutines that wait for a download and for an asynchronous operation the tests provide.
public class WaitsForDownload : MonoBehaviour
{
    public static string url;
    static WWW last;
    IEnumerator Start()
    {
        CoroutineLog.log += "waiting;";
        WWW www = new WWW(url);
        last = www;
        yield return www;
        CoroutineLog.log += www.isDone ? "resumed done;" : "resumed early;";
    }

    // Joins the download's thread now rather than at a collection that may not come before
    // the program ends.
    public static void DisposeLast()
    {
        if (last != null) last.Dispose();
        last = null;
    }
}

public class WaitsForOperation : MonoBehaviour
{
    public static AsyncOperation operation;
    IEnumerator Start()
    {
        CoroutineLog.log += "waiting;";
        yield return operation;
        CoroutineLog.log += "resumed;";
    }
}

// A curve field stored with the script.
public class CurveField : MonoBehaviour
{
    public AnimationCurve curve;
}
