using OrvexEngine;

// The cube a client network-instantiates. Its owner moves it from side to side, calls the
// server every two seconds (the server answers that player alone) and leaves one buffered
// mark, which every player runs, those that join later too.
public class NetCube : MonoBehaviour
{
    const float CallEvery = 2f;

    bool isCopy;
    string id = "";
    float nextCall;
    int calls;
    float lastReport = -10f;

    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        isCopy = true;
        id = networkView.viewID.ToString();
        NetGame.Log("cube " + id + " instantiated by player " + info.sender);
        nextCall = Time.time + 1f;
    }

    void Update()
    {
        if (!isCopy) return;
        if (!networkView.viewID.isMine)
        {
            if (Time.time - lastReport >= 1f)
            {
                lastReport = Time.time;
                NetGame.Log("cube " + id + " at x " + transform.position.x);
            }
            return;
        }
        transform.position = new Vector3(3f * (float)System.Math.Sin(Time.time * 1.5), 1f, 0f);
        if (Time.time < nextCall) return;
        nextCall = Time.time + CallEvery;
        ++calls;
        networkView.RPC("FromClient", RPCMode.Server, "call " + calls);
        if (calls == 1) networkView.RPC("Mark", RPCMode.AllBuffered, "mark of player " + Network.player);
    }

    [RPC]
    void FromClient(string text, NetworkMessageInfo info)
    {
        NetGame.Log("FromClient '" + text + "' from player " + info.sender);
        networkView.RPC("FromServer", info.sender, "answer to " + text);
    }

    [RPC]
    void FromServer(string text, NetworkMessageInfo info)
    {
        NetGame.Log("FromServer '" + text + "' from player " + info.sender);
    }

    [RPC]
    void Mark(string text)
    {
        NetGame.Log("Mark '" + text + "'");
    }

    void OnDestroy()
    {
        if (isCopy) NetGame.Log("cube " + id + " gone");
    }
}
