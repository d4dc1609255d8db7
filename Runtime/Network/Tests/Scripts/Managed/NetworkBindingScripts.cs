using OrvexEngine;

// Drives the network through the script API, as a game would.
public static class NetScript
{
    public static int Serve() { return Network.InitializeServer(4, 0, false); }
    public static int Join(int port) { return Network.Connect("127.0.0.1", port); }
    public static int JoinList(int port) { return Network.Connect(new string[] { "127.0.0.1" }, port); }
    public static int LocalPort() { return Network.player.port; }
    public static string State()
    {
        return Network.peerType + " " + Network.isServer + " " + Network.isClient + " " + Network.connections.Length;
    }
    public static void CallEverything(NetworkView view)
    {
        view.RPC("Everything", RPCMode.Server, RPCTarget.EverythingArguments());
    }
    public static string SetGroup(NetworkView view, int group)
    {
        view.group = group;
        return view.group.ToString();
    }
    // A game that buffers more raises the server's bounds; a negative one is refused.
    public static string RaiseBufferBounds()
    {
        Network.maxBufferedCallsPerPlayer = 5000;
        Network.maxBufferedBytesPerPlayer = 4 << 20;
        Network.maxBufferedCalls = 20000;
        Network.maxBufferedBytes = -1;
        Network.relayOnlyOwnViews = true;
        return Network.maxBufferedCallsPerPlayer + " " + Network.maxBufferedBytesPerPlayer + " " +
               Network.maxBufferedCalls + " " + Network.maxBufferedBytes + " " + Network.relayOnlyOwnViews;
    }
    public static string PingAfterDestroy()
    {
        Ping ping = new Ping("127.0.0.1");
        ping.DestroyPing();
        return ping.isDone + " " + ping.time + " [" + ping.ip + "]";
    }
    // A stream with no serializer behind it, as one kept past its OnSerializeNetworkView call.
    public static string UseLooseStream()
    {
        BitStream stream = new BitStream();
        try
        {
            int value = 1;
            stream.Serialize(ref value);
            return "no exception";
        }
        catch (System.NullReferenceException e)
        {
            return "NullReferenceException [" + e.Message + "]";
        }
    }
}

// Writes one value of every serializable kind; the reading side logs what arrived and keeps
// the stream past the call.
public class SerializeAll : MonoBehaviour
{
    public static BitStream kept;

    void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
    {
        kept = stream;
        bool flag = true;
        char letter = 'Z';
        short small = -1234;
        int number = 123456;
        float real = 2.5f;
        Quaternion rotation = new Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
        Vector3 position = new Vector3(1, 2, 3);
        NetworkPlayer player = new NetworkPlayer();
        player.index = 3;
        NetworkViewID id = new NetworkViewID();
        id.b = 42;
        string text = "h\u00e9llo";
        if (stream.isReading)
        {
            flag = false; letter = ' '; small = 0; number = 0; real = 0; rotation = new Quaternion(0, 0, 0, 0);
            position = new Vector3(0, 0, 0); player.index = 0; id.b = 0; text = "";
        }
        stream.Serialize(ref flag);
        stream.Serialize(ref letter);
        stream.Serialize(ref small);
        stream.Serialize(ref number);
        stream.Serialize(ref real);
        stream.Serialize(ref rotation);
        stream.Serialize(ref position);
        stream.Serialize(ref player);
        stream.Serialize(ref id);
        stream.Serialize(ref text);
        if (stream.isReading)
        {
            RPCLog.Add("read " + flag + " " + letter + " " + small + " " + number + " " + RPCLog.F(real) + " " +
                       RPCLog.F(rotation.x) + "," + RPCLog.F(rotation.w) + " " + RPCLog.F(position.x) + "," +
                       RPCLog.F(position.y) + "," + RPCLog.F(position.z) + " " + player.index + " " + id.a + "/" + id.b +
                       "/" + id.c + " " + text + " writing " + stream.isWriting);
        }
    }
}

public static class NetObjects
{
    public static GameObject Spawn(Object prefab)
    {
        return (GameObject)Network.Instantiate(prefab, new Vector3(1, 2, 3), new Quaternion(0, 0, 0, 1), 0);
    }
    public static int ViewIndex(GameObject gameObject) { return gameObject.networkView.viewID.b; }
    public static void Remove(GameObject gameObject) { Network.Destroy(gameObject); }
    public static void Observe(NetworkView view, Component component) { view.observed = component; }
    public static string UseKeptStream()
    {
        try
        {
            bool flag = SerializeAll.kept.isReading;
            return "no exception " + flag;
        }
        catch (System.NullReferenceException e)
        {
            return "NullReferenceException [" + e.Message + "]";
        }
    }
}

public static class NetMaster
{
    public static void Publish(int port)
    {
        MasterServer.ipAddress = "127.0.0.1";
        MasterServer.port = port;
        MasterServer.RegisterHost("kart", "Race", "fun");
    }
    public static void Ask() { MasterServer.RequestHostList("kart"); }
    public static int Count() { return MasterServer.PollHostList().Length; }
    public static string CountOrError()
    {
        try { return Count().ToString(); }
        catch (System.NullReferenceException e) { return "NullReferenceException [" + e.Message + "]"; }
    }
    public static string First()
    {
        HostData host = MasterServer.PollHostList()[0];
        return host.gameType + " " + host.gameName + " " + host.comment + " " + host.connectedPlayers + "/" +
               host.playerLimit + " port " + host.port + " ips " + host.ip.Length + " nat " + host.useNat +
               " password " + host.passwordProtected + " guid " + (host.guid.Length > 0);
    }
}
