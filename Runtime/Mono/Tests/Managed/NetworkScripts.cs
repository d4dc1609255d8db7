using OrvexEngine;

// Serializes itself over the network: each call is logged with what the message info said,
// and the stream is kept so that the test can see it cut loose after the call.
public class NetworkSerialized : MonoBehaviour
{
    public static string log = "";
    public static BitStream kept;

    void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
    {
        kept = stream;
        log += (info.timestamp < 0 ? "send" : "receive") + " sender " + info.sender.index + " view " +
               info.networkViewID.b + ";";
    }
}

public class NetworkSilent : MonoBehaviour {}
