using System.Collections;
using OrvexEngine;

// Remote procedures of the network tests: each records what arrived in RPCLog.
public static class RPCLog
{
    public static string calls = "";
    public static void Add(string entry) { calls += entry + ";"; }
    public static void Clear() { calls = ""; }
    public static string F(double value) { return value.ToString(System.Globalization.CultureInfo.InvariantCulture); }
}

public class RPCTarget : MonoBehaviour
{
    [RPC] void TakeInt(int value, NetworkMessageInfo info) { RPCLog.Add("TakeInt " + value + " from " + info.sender.index); }
    [RPC] void IntOnly(int value) { RPCLog.Add("IntOnly " + value); }
    [RPC] void TwoInts(int a, int b) { RPCLog.Add("TwoInts " + a + " " + b); }
    [RPC] void TakeColor(Color color) { RPCLog.Add("TakeColor"); }
    [RPC] void TakeInts(int[] values) { RPCLog.Add("TakeInts"); }
    [RPC] void TakeDouble(double value) { RPCLog.Add("TakeDouble"); }
    [RPC] void TakeString(string text) { RPCLog.Add("TakeString " + (text == null ? "null" : text.Length.ToString())); }
    [RPC] void TakeBytes(byte[] bytes) { RPCLog.Add("TakeBytes " + bytes.Length + (bytes.Length > 0 ? " " + bytes[bytes.Length - 1] : "")); }
    [RPC] void Everything(bool flag, int number, float real, string text, NetworkPlayer player, NetworkViewID id,
                          Vector3 position, Quaternion rotation, byte[] bytes, NetworkMessageInfo info)
    {
        RPCLog.Add("Everything " + flag + " " + number + " " + RPCLog.F(real) + " " + text + " " + player.index + " " +
                   id.a + "/" + id.b + "/" + id.c + " " + RPCLog.F(position.x) + "," + RPCLog.F(position.y) + "," + RPCLog.F(position.z) + " " +
                   RPCLog.F(rotation.x) + "," + RPCLog.F(rotation.y) + "," + RPCLog.F(rotation.z) + "," + RPCLog.F(rotation.w) + " " + bytes.Length + ":" +
                   bytes[0] + " at " + RPCLog.F(info.timestamp) + " from " + info.sender.index + " view " +
                   info.networkViewID.a + "/" + info.networkViewID.b + "/" + info.networkViewID.c);
    }
    [RPC] void Throws(int value) { RPCLog.Add("Throws"); throw new System.InvalidOperationException("thrown by RPC"); }
    [RPC] IEnumerator Later(int value)
    {
        RPCLog.Add("Later started " + value);
        yield return null;
        RPCLog.Add("Later resumed");
    }
    void NotMarked(int value) { RPCLog.Add("NotMarked"); }

    public static object[] EverythingArguments()
    {
        NetworkPlayer player = new NetworkPlayer();
        player.index = 3;
        NetworkViewID id = new NetworkViewID();
        id.a = 0; id.b = 42; id.c = 0;
        return new object[] { true, -7, 2.5f, "héllo", player, id, new Vector3(1, 2, 3), new Quaternion(0.5f, 0.25f, 0.125f, 1),
                              new byte[] { 9, 8, 7 } };
    }
    public static object[] Ints(int a, int b) { return new object[] { a, b }; }
    public static object[] Int(int a) { return new object[] { a }; }
    public static object[] Float(float a) { return new object[] { a }; }
    public static object[] Null() { return new object[] { null }; }
    public static object[] AColor() { return new object[] { new Color(1, 0, 0) }; }
    public static object[] IntArray() { return new object[] { new int[] { 1 } }; }
    public static object[] ADouble() { return new object[] { 1.0 }; }
    public static object[] Text(int length) { return new object[] { new string('a', length) }; }
    public static object[] Bytes(int length) { return new object[] { new byte[length] }; }
}

// A second script with a same-named method, declared as the first.
public class RPCSecond : MonoBehaviour
{
    [RPC] void IntOnly(int value) { RPCLog.Add("Second IntOnly " + value); }
    [RPC] void Throws(int value) { RPCLog.Add("Second Throws " + value); }
}

// The same name with another declaration: the call must fit both.
public class RPCOtherDeclaration : MonoBehaviour
{
    [RPC] void IntOnly(string text) { RPCLog.Add("Other IntOnly"); }
}

// The method takes more than a call holds, so the next script gets the call.
public class RPCGreedy : MonoBehaviour
{
    [RPC] void IntOnly(int a, int b) { RPCLog.Add("Greedy IntOnly"); }
}

// A script on one peer's copy of a view: its entries name the peer.
public class RPCPeer : MonoBehaviour
{
    public string peer = "";
    [RPC] void Hit(int value, NetworkMessageInfo info)
    {
        RPCLog.Add(peer + " Hit " + value + " from " + info.sender.index + " view " + info.networkViewID.b);
    }
    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        RPCLog.Add(peer + " instantiated from " + info.sender.index + " view " + info.networkViewID.b);
    }
    public static object[] Value(int value) { return new object[] { value }; }
}
