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
