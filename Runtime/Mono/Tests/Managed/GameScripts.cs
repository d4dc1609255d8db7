// Test scripts of a game assembly: one class per rule of the message tables, plus the
// helpers the managed-call tests run.
using System;
using System.Collections;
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
    // Formatting a double needs the runtime's native helper library, which the tests do without.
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
