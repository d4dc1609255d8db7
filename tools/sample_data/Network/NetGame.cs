using System.IO;
using OrvexEngine;

// One player of the two-player sample: the server, the client that plays, a client that
// joins late, one that brings a wrong password, one that serves first and then joins
// ("served"), or one that only asks a master server for its host list twice ("lister"), as
// netgame.txt in its working folder says; a server may use a relay proxy or a NAT facilitator.
// Whoever runs the players steers them with files put beside them: "destroy" makes the
// client take its cube away, "quit" ends the player. With "loading 1" a player holds its
// message queue from its start, as a level load does, until a "resume" file is there; a
// server with "raise N" takes N players, raised after it started; "informational 1" shows the
// engine's informational network lines (a client's accept among them).
public class NetGame : MonoBehaviour
{
    public static string role = "";
    int port;
    int proxyPort;
    int servePort;
    int masterPort;
    int facilitatorPort;
    // The players a server takes.
    int connections = 4;
    bool joinNext;
    int listEvents;
    int listsTold;
    string password = "";
    GameObject prefab;
    GameObject cube;
    bool destroyAsked;
    bool loading;
    int raise;

    public static void Log(string text) { Debug.Log("NetGame " + role + ": " + text); }

    void Awake()
    {
        prefab = GameObject.Find("Net Cube Prefab");
        if (prefab == null) Debug.LogError("NetGame: the level has no cube prefab: no cube can be made");
        if (!File.Exists("netgame.txt"))
        {
            Debug.LogError("NetGame has no netgame.txt in its working folder: it neither serves nor joins");
            return;
        }
        foreach (string line in File.ReadAllLines("netgame.txt"))
        {
            int space = line.IndexOf(' ');
            if (space < 0) continue;
            string key = line.Substring(0, space);
            string value = line.Substring(space + 1).Trim();
            if (key == "role") role = value;
            else if (key == "port" && !int.TryParse(value, out port)) Debug.LogError("NetGame: the port '" + value + "' is no number");
            else if (key == "proxy" && !int.TryParse(value, out proxyPort)) Debug.LogError("NetGame: the proxy port '" + value + "' is no number");
            else if (key == "serve" && !int.TryParse(value, out servePort)) Debug.LogError("NetGame: the serve port '" + value + "' is no number");
            else if (key == "master" && !int.TryParse(value, out masterPort)) Debug.LogError("NetGame: the master server port '" + value + "' is no number");
            else if (key == "facilitator" && !int.TryParse(value, out facilitatorPort)) Debug.LogError("NetGame: the facilitator port '" + value + "' is no number");
            else if (key == "connections" && !int.TryParse(value, out connections)) Debug.LogError("NetGame: the connections '" + value + "' is no number");
            else if (key == "loading") loading = value == "1";
            else if (key == "informational" && value == "1") Network.logLevel = NetworkLogLevel.Informational;
            else if (key == "raise" && !int.TryParse(value, out raise)) Debug.LogError("NetGame: the raised maximum '" + value + "' is no number");
            else if (key == "password") password = value;
        }
    }

    void Start()
    {
        if (role == "server")
        {
            Network.incomingPassword = password;
            if (proxyPort > 0)
            {
                Network.useProxy = true;
                Network.proxyIP = "127.0.0.1";
                Network.proxyPort = proxyPort;
            }
            if (facilitatorPort > 0)
            {
                Network.natFacilitatorIP = "127.0.0.1";
                Network.natFacilitatorPort = facilitatorPort;
            }
            int served = Network.InitializeServer(connections, port, facilitatorPort > 0);
            Log("serving on port " + port + " result " + served);
            // A server that did not start has no maximum to raise.
            if (raise > 0 && served == 0)
            {
                Network.maxConnections = raise;
                Log("raised the maximum connections to " + Network.maxConnections);
            }
            if (masterPort > 0)
            {
                MasterServer.ipAddress = "127.0.0.1";
                MasterServer.port = masterPort;
                MasterServer.RegisterHost("netcube", "siege");
                Log("registering with the master server on port " + masterPort);
            }
        }
        else if (role == "served")
        {
            Log("serving first on port " + servePort + " result " + Network.InitializeServer(4, servePort, false));
            joinNext = true;
        }
        else if (role == "lister")
        {
            MasterServer.ipAddress = "127.0.0.1";
            MasterServer.port = masterPort;
            MasterServer.RequestHostList("netcube");
            Log("asked the master server on port " + masterPort + " for its hosts");
        }
        else if (role == "client" || role == "late" || role == "refused")
        {
            Log("connecting to port " + port + " result " + Network.Connect("127.0.0.1", port, password));
        }
        else
        {
            Debug.LogError("NetGame: the role '" + role + "' is none of server, client, late, refused, served and lister");
            Application.Quit();
        }
        // Held before a frame reads anything: the server's links and this client's accept wait.
        if (loading)
        {
            Network.isMessageQueueRunning = false;
            Log("message queue held");
        }
    }

    void OnServerInitialized(NetworkPlayer player) { Log("OnServerInitialized " + player); }
    void OnPlayerConnected(NetworkPlayer player) { Log("OnPlayerConnected " + player + " from " + player.ipAddress + " port " + player.port); }
    void OnPlayerDisconnected(NetworkPlayer player) { Log("OnPlayerDisconnected " + player.index); }
    void OnDisconnectedFromServer(int reason) { Log("OnDisconnectedFromServer " + reason); }
    void OnFailedToConnectToMasterServer(int error) { Log("OnFailedToConnectToMasterServer " + error); }

    void OnMasterServerEvent(int masterEvent)
    {
        // One event per listed host: counted, and told once the list is in.
        if (masterEvent == 4) ++listEvents;
        else Log("OnMasterServerEvent " + masterEvent);
    }

    void OnConnectedToServer()
    {
        Log("OnConnectedToServer as player " + Network.player);
        if (role != "client") return;
        cube = Network.Instantiate(prefab, new Vector3(-3f, 1f, 0f), new Quaternion(0f, 0f, 0f, 1f), 0) as GameObject;
        if (cube == null) Debug.LogError("NetGame: the cube was not instantiated");
    }

    void OnFailedToConnect(int error)
    {
        Log("OnFailedToConnect " + error);
        // A client that cannot join has nothing left to do.
        if (role != "server") Application.Quit();
    }

    void Update()
    {
        if (File.Exists("quit"))
        {
            File.Delete("quit");
            Log("quitting");
            // Said goodbye to, the others need not wait for the link to time out.
            Network.Disconnect();
            Application.Quit();
            enabled = false;
            return;
        }
        if (loading && File.Exists("resume"))
        {
            loading = false;
            Network.isMessageQueueRunning = true;
            Log("message queue running");
        }
        if (joinNext)
        {
            // Served first: a client now, which must take links from no one but its server.
            joinNext = false;
            Network.Disconnect();
            Log("connecting to port " + port + " result " + Network.Connect("127.0.0.1", port, password));
        }
        if (listEvents > 0)
        {
            ++listsTold;
            Log("host list " + listsTold + ": " + MasterServer.PollHostList().Length + " hosts in " + listEvents + " events");
            listEvents = 0;
            if (listsTold == 1) MasterServer.RequestHostList("netcube");
        }
        if (cube != null && !destroyAsked && File.Exists("destroy"))
        {
            destroyAsked = true;
            Log("destroying the cube");
            Network.Destroy(cube);
        }
    }
}
