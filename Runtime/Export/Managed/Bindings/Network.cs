using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    public enum RPCMode { Server = 0, Others = 1, OthersBuffered = 5, All = 2, AllBuffered = 6 }
    public enum NetworkPeerType { Disconnected = 0, Server = 1, Client = 2, Connecting = 3 }
    public enum NetworkLogLevel { Off = 0, Informational = 1, Full = 3 }
    public enum NetworkStateSynchronization { Off = 0, ReliableDeltaCompressed = 1, Unreliable = 2 }

    public partial struct NetworkPlayer
    {
        [MethodImpl(MethodImplOptions.InternalCall)] extern static string Internal_GetIPAddress(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_GetPort(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static string Internal_GetExternalIP();
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_GetExternalPort();
        [MethodImpl(MethodImplOptions.InternalCall)] extern static string Internal_GetLocalIP();
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_GetLocalPort();
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_GetPlayerIndex();
        [MethodImpl(MethodImplOptions.InternalCall)] extern static string Internal_GetGUID(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static string Internal_GetLocalGUID();

        bool IsSelf { get { return index == Internal_GetPlayerIndex(); } }
        public string ipAddress { get { return IsSelf ? Internal_GetLocalIP() : Internal_GetIPAddress(index); } }
        public int port { get { return IsSelf ? Internal_GetLocalPort() : Internal_GetPort(index); } }
        public string guid { get { return IsSelf ? Internal_GetLocalGUID() : Internal_GetGUID(index); } }
        public string externalIP { get { return Internal_GetExternalIP(); } }
        public int externalPort { get { return Internal_GetExternalPort(); } }
        public override string ToString() { return index.ToString(); }
        public override int GetHashCode() { return index.GetHashCode(); }
        public override bool Equals(object other) { return other is NetworkPlayer && ((NetworkPlayer)other).index == index; }
        public static bool operator ==(NetworkPlayer a, NetworkPlayer b) { return a.index == b.index; }
        public static bool operator !=(NetworkPlayer a, NetworkPlayer b) { return a.index != b.index; }
    }

    public partial struct NetworkViewID
    {
        public static extern NetworkViewID unassigned { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] extern static bool INTERNAL_CALL_Internal_IsMine(ref NetworkViewID value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static void INTERNAL_CALL_Internal_GetOwner(ref NetworkViewID value, out NetworkPlayer player);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static string INTERNAL_CALL_Internal_GetString(ref NetworkViewID value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static bool INTERNAL_CALL_Internal_Compare(ref NetworkViewID lhs, ref NetworkViewID rhs);

        public bool isMine { get { return INTERNAL_CALL_Internal_IsMine(ref this); } }
        public NetworkPlayer owner { get { NetworkPlayer player; INTERNAL_CALL_Internal_GetOwner(ref this, out player); return player; } }
        public override string ToString() { return INTERNAL_CALL_Internal_GetString(ref this); }
        public override int GetHashCode() { return a ^ b ^ c; }
        public override bool Equals(object other)
        {
            if (!(other is NetworkViewID)) return false;
            NetworkViewID rhs = (NetworkViewID)other;
            return INTERNAL_CALL_Internal_Compare(ref this, ref rhs);
        }
        public static bool operator ==(NetworkViewID lhs, NetworkViewID rhs) { return INTERNAL_CALL_Internal_Compare(ref lhs, ref rhs); }
        public static bool operator !=(NetworkViewID lhs, NetworkViewID rhs) { return !INTERNAL_CALL_Internal_Compare(ref lhs, ref rhs); }
    }

    public partial struct NetworkMessageInfo
    {
        [MethodImpl(MethodImplOptions.InternalCall)] extern static NetworkView NullNetworkView();
        public NetworkView networkView
        {
            get
            {
                if (m_ViewID == NetworkViewID.unassigned) return NullNetworkView();
                return NetworkView.Find(m_ViewID);
            }
        }
    }

    // An echo to one host; the native ping lives until DestroyPing or collection.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class Ping
    {
        internal IntPtr m_Ptr;
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Ping(string address);
        ~Ping() { DestroyPing(); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void DestroyPing();
        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int time { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string ip { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public sealed partial class NetworkView : Behaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_RPC(string name, RPCMode mode, object[] args);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_RPC_Target(string name, NetworkPlayer target, object[] args);
        public void RPC(string name, RPCMode mode, params object[] args) { Internal_RPC(name, mode, args); }
        public void RPC(string name, NetworkPlayer target, params object[] args) { Internal_RPC_Target(name, target, args); }
        public extern Component observed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern NetworkStateSynchronization stateSynchronization { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_GetViewID(out NetworkViewID id);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_CALL_Internal_SetViewID(ref NetworkViewID id);
        public NetworkViewID viewID
        {
            get { NetworkViewID id; Internal_GetViewID(out id); return id; }
            set { INTERNAL_CALL_Internal_SetViewID(ref value); }
        }
        public extern int group { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public bool isMine { get { return viewID.isMine; } }
        public NetworkPlayer owner { get { return viewID.owner; } }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool SetScope(NetworkPlayer player, bool relevancy);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static NetworkView INTERNAL_CALL_Find(ref NetworkViewID viewID);
        public static NetworkView Find(NetworkViewID viewID) { return INTERNAL_CALL_Find(ref viewID); }
    }

    public sealed partial class Network
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int InitializeServer(int connections, int listenPort, bool useNat);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_InitializeServerDeprecated(int connections, int listenPort);
        public static int InitializeServer(int connections, int listenPort) { return Internal_InitializeServerDeprecated(connections, listenPort); }
        public extern static string incomingPassword { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static NetworkLogLevel logLevel { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void InitializeSecurity();
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_ConnectToSingleIP(string IP, int remotePort, int localPort, string password);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_ConnectToGuid(string guid, string password);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_ConnectToIPs(string[] IP, int remotePort, int localPort, string password);
        public static int Connect(string IP, int remotePort) { return Internal_ConnectToSingleIP(IP, remotePort, 0, ""); }
        public static int Connect(string IP, int remotePort, string password) { return Internal_ConnectToSingleIP(IP, remotePort, 0, password); }
        public static int Connect(string[] IPs, int remotePort) { return Internal_ConnectToIPs(IPs, remotePort, 0, ""); }
        public static int Connect(string[] IPs, int remotePort, string password) { return Internal_ConnectToIPs(IPs, remotePort, 0, password); }
        public static int Connect(string GUID) { return Internal_ConnectToGuid(GUID, ""); }
        public static int Connect(string GUID, string password, bool byGuid) { return Internal_ConnectToGuid(GUID, password); }
        public static int Connect(HostData hostData) { return Connect(hostData, ""); }
        public static int Connect(HostData hostData, string password)
        {
            if (hostData == null) throw new NullReferenceException();
            if (hostData.guid.Length > 0 && hostData.useNat) return Internal_ConnectToGuid(hostData.guid, password);
            return Internal_ConnectToIPs(hostData.ip, hostData.port, 0, password);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void Disconnect(int timeout);
        public static void Disconnect() { Disconnect(200); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void CloseConnection(NetworkPlayer target, bool sendDisconnectionNotification);
        public extern static NetworkPlayer[] connections { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] extern static int Internal_GetPlayer();
        public static NetworkPlayer player { get { NetworkPlayer p; p.index = Internal_GetPlayer(); return p; } }
        [MethodImpl(MethodImplOptions.InternalCall)] extern static void Internal_AllocateViewID(out NetworkViewID viewID);
        public static NetworkViewID AllocateViewID() { NetworkViewID id; Internal_AllocateViewID(out id); return id; }
        [MethodImpl(MethodImplOptions.InternalCall)] extern static Object INTERNAL_CALL_Instantiate(Object prefab, ref Vector3 position, ref Quaternion rotation, int group);
        public static Object Instantiate(Object prefab, Vector3 position, Quaternion rotation, int group)
        {
            return INTERNAL_CALL_Instantiate(prefab, ref position, ref rotation, group);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern static void INTERNAL_CALL_Destroy(ref NetworkViewID viewID);
        public static void Destroy(NetworkViewID viewID) { INTERNAL_CALL_Destroy(ref viewID); }
        public static void Destroy(GameObject gameObject)
        {
            if (gameObject == null) return;
            NetworkView view = gameObject.networkView;
            if (view != null) Destroy(view.viewID);
            else Debug.LogError("Network.Destroy: the game object has no network view.");
        }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void DestroyPlayerObjects(NetworkPlayer playerID);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static void INTERNAL_CALL_Internal_RemoveRPCs(NetworkPlayer playerID, ref NetworkViewID viewID, uint channelMask);
        public static void RemoveRPCs(NetworkPlayer playerID) { NetworkViewID id = NetworkViewID.unassigned; INTERNAL_CALL_Internal_RemoveRPCs(playerID, ref id, 0xFFFFFFFF); }
        public static void RemoveRPCs(NetworkPlayer playerID, int group) { NetworkViewID id = NetworkViewID.unassigned; INTERNAL_CALL_Internal_RemoveRPCs(playerID, ref id, 1u << group); }
        public static void RemoveRPCs(NetworkViewID viewID) { INTERNAL_CALL_Internal_RemoveRPCs(NoPlayer, ref viewID, 0xFFFFFFFF); }
        public static void RemoveRPCsInGroup(int group) { NetworkViewID id = NetworkViewID.unassigned; INTERNAL_CALL_Internal_RemoveRPCs(NoPlayer, ref id, 1u << group); }
        static NetworkPlayer NoPlayer { get { NetworkPlayer p; p.index = -1; return p; } }
        public extern static bool isClient { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern static bool isServer { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern static NetworkPeerType peerType { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetLevelPrefix(int prefix);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetLastPing(NetworkPlayer player);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int GetAveragePing(NetworkPlayer player);
        public extern static float sendRate { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static bool isMessageQueueRunning { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static void Internal_SetSendingGlobal(int group, bool enabled);
        [MethodImpl(MethodImplOptions.InternalCall)] extern static void Internal_SetSendingSpecific(NetworkPlayer player, int group, bool enabled);
        public static void SetSendingEnabled(int group, bool enabled) { Internal_SetSendingGlobal(group, enabled); }
        public static void SetSendingEnabled(NetworkPlayer player, int group, bool enabled) { Internal_SetSendingSpecific(player, group, enabled); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern static void Internal_GetTime(out double t);
        public static double time { get { double t; Internal_GetTime(out t); return t; } }
        public extern static int minimumAllocatableViewIDs { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static bool useNat { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static string natFacilitatorIP { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int natFacilitatorPort { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int TestConnection(bool forceTest);
        public static int TestConnection() { return TestConnection(false); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static int TestConnectionNAT(bool forceTest);
        public static int TestConnectionNAT() { return TestConnectionNAT(false); }
        public extern static string connectionTesterIP { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int connectionTesterPort { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static bool HavePublicAddress();
        public extern static int maxConnections { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int maxBufferedCallsPerPlayer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int maxBufferedBytesPerPlayer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int maxBufferedCalls { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int maxBufferedBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static bool relayOnlyOwnViews { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static string proxyIP { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int proxyPort { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static bool useProxy { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static string proxyPassword { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }

    public sealed partial class BitStream
    {
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Serializeb(ref int value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Serializec(ref char value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Serializes(ref short value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Serializei(ref int value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Serializef(ref float value, float maxDelta);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_CALL_Serializeq(ref Quaternion value, float maxDelta);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_CALL_Serializev(ref Vector3 value, float maxDelta);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_CALL_Serializen(ref NetworkViewID viewID);
        public extern bool isReading { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isWriting { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Serialize(ref string value);

        public void Serialize(ref bool value) { int v = value ? 1 : 0; Serializeb(ref v); value = v != 0; }
        public void Serialize(ref char value) { Serializec(ref value); }
        public void Serialize(ref short value) { Serializes(ref value); }
        public void Serialize(ref int value) { Serializei(ref value); }
        public void Serialize(ref float value) { Serializef(ref value, 0.00001f); }
        public void Serialize(ref float value, float maxDelta) { Serializef(ref value, maxDelta); }
        public void Serialize(ref Quaternion value) { INTERNAL_CALL_Serializeq(ref value, 0.00001f); }
        public void Serialize(ref Quaternion value, float maxDelta) { INTERNAL_CALL_Serializeq(ref value, maxDelta); }
        public void Serialize(ref Vector3 value) { INTERNAL_CALL_Serializev(ref value, 0.00001f); }
        public void Serialize(ref Vector3 value, float maxDelta) { INTERNAL_CALL_Serializev(ref value, maxDelta); }
        public void Serialize(ref NetworkPlayer value) { int index = value.index; Serializei(ref index); value.index = index; }
        public void Serialize(ref NetworkViewID viewID) { INTERNAL_CALL_Serializen(ref viewID); }
    }

    // One server of the master server's list, filled in by native code.
    public partial class HostData
    {
        internal bool m_Nat;
        internal string m_GameType;
        internal string m_GameName;
        internal int m_ConnectedPlayers;
        internal int m_PlayerLimit;
        internal string[] m_IP;
        internal int m_Port;
        internal bool m_PasswordProtected;
        internal string m_Comment;
        internal string m_GUID;
        public bool useNat { get { return m_Nat; } set { m_Nat = value; } }
        public string gameType { get { return m_GameType; } set { m_GameType = value; } }
        public string gameName { get { return m_GameName; } set { m_GameName = value; } }
        public int connectedPlayers { get { return m_ConnectedPlayers; } set { m_ConnectedPlayers = value; } }
        public int playerLimit { get { return m_PlayerLimit; } set { m_PlayerLimit = value; } }
        public string[] ip { get { return m_IP; } set { m_IP = value; } }
        public int port { get { return m_Port; } set { m_Port = value; } }
        public bool passwordProtected { get { return m_PasswordProtected; } set { m_PasswordProtected = value; } }
        public string comment { get { return m_Comment; } set { m_Comment = value; } }
        public string guid { get { return m_GUID; } set { m_GUID = value; } }
    }

    public sealed partial class MasterServer
    {
        public extern static string ipAddress { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static int port { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void RequestHostList(string gameTypeName);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static HostData[] PollHostList();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void RegisterHost(string gameTypeName, string gameName, string comment);
        public static void RegisterHost(string gameTypeName, string gameName) { RegisterHost(gameTypeName, gameName, ""); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void UnregisterHost();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern static void ClearHostList();
        public extern static int updateRate { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern static bool dedicatedServer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
