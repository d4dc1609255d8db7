using OrvexEngine;

// The declarations the remote procedure fuzz target reads parameter streams for.
public class FuzzRPC : MonoBehaviour
{
    [RPC] void Number(int value) {}
    [RPC] void Mixed(bool flag, float real, string text) {}
    [RPC] void Bytes(byte[] bytes) {}
    [RPC] void Values(NetworkPlayer player, NetworkViewID id, Vector3 position, Quaternion rotation, NetworkMessageInfo info) {}
    [RPC] void Tail(string text, byte[] bytes, int value, NetworkMessageInfo info) {}
    [RPC] void Unsupported(double value) {}
    void OnNetworkInstantiate(NetworkMessageInfo info) {}
}
