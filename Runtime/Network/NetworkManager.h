#pragma once

// The multiplayer layer's global manager: one kit peer turned into one authoritative server
// and the clients that join it, with the player table, the view lists and the view-id
// allocator. Each frame it drains the kit's packets and dispatches them.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/GUID.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkLimits.h"
#include "Runtime/Network/RPCBufferEntry.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Network/PingQueue.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/LogLimiter.h"
#include "External/netkit/NetPeer.h"
#include "External/netkit/Plugins/PunchthroughClient.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class GameObject;
class NetworkView;

struct PlayerTable {
    NetworkPlayer playerIndex = kUndefinedPlayerIndex;
    int initIndex = 0;
    NetKit::SystemAddress playerAddress;
    uint32_t maySendGroups = 0xFFFFFFFFu;
    uint32_t mayReceiveGroups = 0xFFFFFFFFu;
    bool isDisconnected = false;
    bool relayed = false;
    std::string guid;
};

class NetworkManager : public GlobalGameManager {
public:
    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 149; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Swaps in another kit peer (the in-memory kit of the tests); the old one is released.
    void SetPeer(std::unique_ptr<NetKit::NetPeer> peer);
    NetKit::NetPeer& GetPeer() { return *m_Peer; }

    int InitializeServer(int connections, int listenPort, bool useNat);
    int ConnectToSingleIP(const std::string& ip, int remotePort, int listenPort, const std::string& password = "");
    int ConnectToIPs(const std::vector<std::string>& ips, int remotePort, int listenPort,
                     const std::string& password = "");
    void Disconnect(int timeoutMs, bool resetParameters = true);
    void CloseConnection(NetworkPlayer player, bool sendDisconnectionNotification);
    // Only while the application quits: everything back to its start-up values.
    void ResetState();

    void NetworkUpdate() override;
    void ProcessPacket(NetKit::Packet& packet, uint8_t id);

    void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled);
    void SetSendingSpecific(NetworkPlayer player, int group, bool enabled);
    void SetSendingGlobal(int group, bool enabled);
    // The send-group test before sending RPCs and state to an address.
    bool MaySend(const NetKit::SystemAddress& address, int group);
    bool GetReceivingEnabled(NetworkPlayer player, int group) const;

    int GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    NetworkPlayer GetPlayerID() const { return m_PlayerID; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    void SetMinimumAllocatableViewIDs(int count);
    int GetMaxConnections() const { return m_MaxConnections; }
    void SetMaxConnections(int connections);
    int GetConnectionCount() const { return static_cast<int>(m_Players.size()); }
    // What one client may make the server hold.
    const NetworkLimits& GetLimits() const { return m_Limits; }
    void SetLimits(const NetworkLimits& limits) { m_Limits = limits; }
    const std::vector<PlayerTable>& GetPlayers() const { return m_Players; }
    const NetKit::SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    bool IsConnectByListPending() const { return m_PingConnectPending; }
    uint32_t GetSendingGroupMask() const { return m_SendingEnabled; }

    double GetTime() const;
    int GetLastPing(NetworkPlayer player) const;
    int GetAveragePing(NetworkPlayer player) const;
    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    void InitializeSecurity();

    std::string GetIPAddress(NetworkPlayer player) const;
    int GetPort(NetworkPlayer player) const;
    std::string GetGUID(NetworkPlayer player) const;
    std::string GetExternalIP() const;
    int GetExternalPort() const;
    int GetLocalPort() const;
    std::string GetLocalGUID() const;

    PlayerTable* GetPlayerEntry(NetworkPlayer player);
    const PlayerTable* GetPlayerEntry(NetworkPlayer player) const;
    PlayerTable* GetPlayerEntry(const NetKit::SystemAddress& address);
    NetworkPlayer GetIndexFromSystemAddress(const NetKit::SystemAddress& address) const;
    NetKit::SystemAddress GetSystemAddressFromIndex(NetworkPlayer player) const;

    // View ids.
    NetworkViewID AllocateViewID();
    bool IsViewIDMine(const NetworkViewID& viewID) const { return m_Allocator.FindOwner(viewID) == m_PlayerID; }
    NetworkPlayer GetViewIDOwner(const NetworkViewID& viewID) const { return m_Allocator.FindOwner(viewID); }
    NetworkViewIDAllocator& GetAllocator() { return m_Allocator; }

    // The views' lists: synchronized, not synchronized, and every awake view.
    std::vector<NetworkView*>& GetSynchronizedViews() { return m_Sources; }
    std::vector<NetworkView*>& GetNonSynchronizedViews() { return m_NonSyncSources; }
    std::vector<NetworkView*>& GetAllViews() { return m_AllNetworkViews; }

    // Scope indices: one per connected player in every view's scope and initial-state sets.
    int AllocateScopeIndex();
    bool IsScopeIndexInUse(int index) const;
    size_t GetScopeIndexCount() const { return m_UsedInitIndices.size(); }
    // The send-rate pass: every synchronized view whose group may send.
    void SendViewStates();
    NetworkView* ViewIDToNetworkView(const NetworkViewID& viewID);
    // The lookup without the report of a missing view.
    NetworkView* FindNetworkView(const NetworkViewID& viewID) const;

    // Remote procedure calls, the RPC buffer, instantiation and destruction (NetworkRPC.cpp).
    void SendRPC(const char* name, int mode, const NetKit::BitStream& stream, const NetworkViewID& viewID, int group);
    // A null timestamp sends none.
    void SendRPCToPlayers(const char* name, const NetKit::BitStream& stream, const NetKit::SystemAddress& excluded,
                          const uint64_t* timestamp, int group);
    void SendRPCToTarget(const char* name, const PlayerTable& entry, const NetKit::BitStream& stream, int group);
    // False when a frame it would send passes the packet limit: then nothing is sent or kept,
    // and the caller does not run the call either.
    bool RelayRPC(const char* name, int mode, const NetworkViewID& viewID, int group,
                  const NetKit::SystemAddress& sender, uint64_t timestamp, const NetKit::BitStream& stream);
    void RelayRPCToPlayer(const char* name, const NetKit::BitStream& stream, NetworkPlayer target,
                          const NetKit::SystemAddress& sender);
    // False, with a line for the sender, when the relayed frame (through the proxy when
    // `proxied`) would pass the kit's packet limit.
    bool RelayedCallFits(const char* name, const NetKit::BitStream& stream, const uint64_t* timestamp,
                         const NetKit::SystemAddress& sender, bool proxied);
    void AddRPCToBuffer(const char* name, NetworkPlayer sender, const NetworkViewID& viewID, int group,
                        const NetKit::BitStream& stream);
    void SendBufferedRPCs(const PlayerTable& player);
    void RemoveRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask);
    const std::list<RPCBufferEntry>& GetRPCBuffer() const { return m_RPCBuffer; }
    // The kit handler of every script remote procedure.
    void NetworkRPCReceiver(const NetKit::RpcParameters& call);
    // Every peer registers each script method marked as remote procedure, by name.
    static void RegisterScriptRPC(const char* name);
    // Names that arrived from the loading thread, registered by the frame.
    static void RegisterPendingScriptRPCs();

    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    // `own`: this peer's own instantiate, whose lines are told every time.
    Object* NetworkInstantiateImpl(NetKit::BitStream& stream, const NetKit::SystemAddress& sender, uint64_t timestamp,
                                   bool own = false);
    // Counts the views of a hierarchy (ids null) or hands them the ids in order; remaining ends
    // as the ids left over, or -1 when there were too few.
    static void AssignViewIDs(GameObject& gameObject, const std::vector<NetworkViewID>* ids, int& remaining);
    void CallOnNetworkInstantiate(GameObject& gameObject, const NetKit::SystemAddress& sender, uint64_t timestamp);
    void Destroy(const NetworkViewID& viewID);
    void DestroyPlayerObjects(NetworkPlayer player);

    // Prefabs that Network.Instantiate may create.
    typedef std::map<GUID, PPtr<GameObject> > AssetToPrefab;
    const AssetToPrefab& GetAssetToPrefab() const { return m_AssetToPrefab; }
    void SetAssetToPrefab(const AssetToPrefab& prefabs);
    // The zero GUID for an object that is not a registered prefab.
    GUID GetPrefabGUID(InstanceID prefab) const;
    GameObject* GetPrefab(const GUID& guid) const;

    // Outside services (facilitator, tester, proxy, master server).
    // Attaches the punch-through client to the peer while NAT is on.
    void SetUseNat(bool useNat);
    // Connects through the facilitator to the server of the GUID; 0, or the connect error.
    int ConnectToGuid(const std::string& guid, const std::string& password);
    int GetRelayPort() const { return m_RelayPort; }
    bool GetUseNat() const { return m_UseNat; }
    void SetFacilitatorAddress(const NetKit::SystemAddress& address) { m_FacilitatorID = address; }
    const NetKit::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorID; }
    void SetOldFacilitatorAddress(const NetKit::SystemAddress& address) { m_OldFacilitatorID = address; }
    // The master server's redirect: leave the current facilitator for the new one.
    void ChangeFacilitator(const NetKit::SystemAddress& address);
    // Stores the address and gives it to the tester, which ends any test it runs.
    void SetConnectionTesterAddress(const NetKit::SystemAddress& address);
    int TestConnection(bool forceNATTest, bool forceNewTest);
    // The tester on a peer and address list of the caller's (the in-memory kit of the tests).
    void CreateConnectionTester(std::unique_ptr<NetKit::NetPeer> peer, NetworkSockets& sockets);
    ConnectionTester* GetConnectionTester() { return m_ConnTester.get(); }
    // Takes a reference for the ping worker, which measures the pings one after another.
    void EnqueuePing(Ping& ping) { m_PingQueue.Enqueue(ping); }
    const PingQueue& GetPingQueue() const { return m_PingQueue; }
    const NetKit::SystemAddress& GetConnectionTesterAddress() const { return m_ConnTesterAddress; }
    int GetConnectionTesterStatus() const { return m_ConnStatus; }
    void SetConnectionTesterStatus(int status) { m_ConnStatus = status; }
    void SetProxyAddress(const NetKit::SystemAddress& address) { m_ProxyAddress = address; }
    const NetKit::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    void SetRelayPort(int port) { m_RelayPort = port; }
    // Looked up when the service's address is unset; empty by default, which gives the
    // "Cannot resolve" report.
    void SetFacilitatorHostName(const std::string& host) { m_FacilitatorHostName = host; }
    void SetProxyHostName(const std::string& host) { m_ProxyHostName = host; }
    void SetConnectionTesterHostName(const std::string& host) { m_ConnTesterHostName = host; }
    void SetMasterServerAddress(const NetKit::SystemAddress& address) { m_MasterServerID = address; }
    void SetOldMasterServerAddress(const NetKit::SystemAddress& address) { m_OldMasterServerID = address; }

    // How a line of the limiter is written: an error, a plain log, or a log shown only from the
    // informational or the full debug level on (it then costs nothing below that level).
    enum RemoteLineStyle { kRemoteError, kRemotePlain, kRemoteInfo, kRemoteDetail };
    // The one way a line that a remote system can cause reaches the log, through the kit's
    // limiter: the first of each peer and kind is logged, the repeats are counted and told
    // when the entry logs again or is forgotten, and each kind logs only a few new peers a
    // while. A sender with no connection may be forged: pass the unassigned address, which
    // keys the line by its kind alone. A link that is not a player's is keyed by its host, so
    // a host back on ever new ports is not heard anew. `makeText()` gives the line and runs
    // only when it is written.
    template <typename MakeText, typename = decltype(std::declval<MakeText&>()())>
    void LogRefusal(const NetKit::SystemAddress& peer, const char* kind, MakeText&& makeText,
                    RemoteLineStyle style = kRemoteError) {
        if (!IsRemoteStyleShown(style)) return;
        LogServiceLine(RemoteLineKey(peer), kind, makeText, style);
    }
    // A line of a path that runs both for this peer's own calls and for a remote's (an
    // instantiate, say): the caller says which; `remote` null is our own, told every time. An
    // address is never taken for ours, as a proxy writes whatever address it likes.
    template <typename MakeText, typename = decltype(std::declval<MakeText&>()())>
    void LogCallLine(const NetKit::SystemAddress* remote, const char* kind, MakeText&& makeText,
                     RemoteLineStyle style = kRemoteError) {
        if (remote != nullptr) {
            LogRefusal(*remote, kind, makeText, style);
        } else if (IsRemoteStyleShown(style)) {
            WriteRemoteLines({NetKit::LogLimiter::Line{style, makeText()}});
        }
    }
    // The same for a service this peer chose (the master server): keyed by its own address.
    template <typename MakeText, typename = decltype(std::declval<MakeText&>()())>
    void LogServiceLine(const NetKit::SystemAddress& service, const char* kind, MakeText&& makeText,
                        RemoteLineStyle style = kRemoteError) {
        if (!IsRemoteStyleShown(style)) return;
        std::vector<NetKit::LogLimiter::Line> lines;
        m_RemoteLines.Note(service, kind, style, m_Peer->GetTime(), lines, makeText);
        if (!lines.empty()) WriteRemoteLines(lines);
    }
    void LogRefusal(const NetKit::SystemAddress& peer, const char* kind, const char* line,
                    RemoteLineStyle style = kRemoteError) {
        LogRefusal(
            peer, kind, [line] { return std::string(line); }, style);
    }
    void LogRefusal(const NetKit::SystemAddress& peer, const char* kind, const std::string& line,
                    RemoteLineStyle style = kRemoteError) {
        LogRefusal(
            peer, kind, [&line] { return line; }, style);
    }
    // Tells the counts of a link's lines not logged, and forgets the link; its host's entries
    // stay until shutdown.
    void ReportRefusalCounts(const NetKit::SystemAddress& peer);
    const NetKit::LogLimiter& GetRemoteLines() const { return m_RemoteLines; }
    // Links that have a kit connection but have not joined.
    size_t GetUnjoinedLinkCount() const { return m_UnjoinedLinks.size(); }

    // The manager's three log levels, for lines this peer causes itself: its start-up, its
    // settings and its scripts' calls. Never for what a remote sent (LogRefusal); the source
    // check of the network's handler files holds each use to such a function.
    void LogOwnError(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void LogOwnInfo(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void LogOwnDetail(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // Every active game object hears the message; the int is sent when the message takes one.
    static void SendMessageToEveryone(const class MessageIdentifier& message, int parameter);

    // The id a packet is dispatched by: the byte after a leading timestamp block.
    static uint8_t PacketID(const NetKit::Packet& packet);

    // The connect and join steps, also reached through the relay proxy and NAT punch-through.
    int ClientConnect(const std::string& ip, int remotePort, const std::string& password);
    // relayedAddress: the client's own address as the proxy gives it; null for a direct hello.
    void ClientRequestsInit(const NetKit::Packet& packet, const NetKit::SystemAddress* relayedAddress);
    void ReceiveClientInit(const NetKit::Packet& packet);
    void RemovePlayer(const NetKit::SystemAddress& address);
    void DisconnectedFromServer(int reason);

private:
    bool IsRemoteStyleShown(RemoteLineStyle style) const {
        return (style != kRemoteInfo || m_DebugLevel >= kNetworkLogInformational) &&
               (style != kRemoteDetail || m_DebugLevel >= kNetworkLogFull);
    }
    void WriteRemoteLines(const std::vector<NetKit::LogLimiter::Line>& lines) const;
    void FlushRemoteLines();
    NetKit::SystemAddress RemoteLineKey(const NetKit::SystemAddress& peer);
    void SendClientHello(const NetKit::SystemAddress& server);
    void ProcessDisconnect(const NetKit::Packet& packet, uint8_t id);
    void ProcessPong(const NetKit::Packet& packet);
    void CheckConnectByListTimeout();
    void RegisterRpcs();
    void ResetServiceSettings();
    int64_t WholeSeconds() const;
    // The outside services' side of the dispatch: facilitator, punch-through and relay proxy.
    bool ProcessServiceConnected(const NetKit::Packet& packet);
    void ProcessNatResult(const NetKit::Packet& packet, uint8_t id);
    void ProcessProxyServerHello(const NetKit::Packet& packet);
    void ProcessProxiedRefusal(const NetKit::Packet& packet);
    void ProcessProxyDelivery(const NetKit::Packet& packet);
    bool IsFromActiveProxy(const NetKit::SystemAddress& sender) const;
    // An unset address is looked up from the host name, keeping its port; a failure is reported.
    bool ResolveServiceAddress(NetKit::SystemAddress& address, const std::string& hostName,
                               const char* failure) const;
    bool ResolveFacilitatorAddress();
    bool ResolveProxyAddress();
    ConnectionTesterContext TesterContext() const;
    bool IsProxiedServerQuery(NetworkPlayer player) const;
    NetKit::SystemAddress GetExternalAddress() const;
    bool StartPeer(unsigned maxSystems, int listenPort);
    bool IsFromConnectedSystem(const NetKit::SystemAddress& sender) const;
    void RebuildPrefabLookup();

    // Whether the server may keep one more buffered call of that size for the sender.
    bool MayBufferRPC(NetworkPlayer sender, size_t bytes, const NetKit::SystemAddress& from);
    void ChargeBuffer(NetworkPlayer sender, size_t bytes, int sign);
    // A leaving player's buffered calls stay: their cost goes to its host.
    void MoveBufferUsageToHost(NetworkPlayer player, uint32_t host);
    struct DepartedSender;
    void ReleaseInheritedUsage(const DepartedSender& departed, size_t bytes);
    // A server's links that said hello to the kit but not yet to the engine.
    void AdmitUnjoinedLink(const NetKit::SystemAddress& address);
    // True when the link was one that had not joined.
    bool ForgetUnjoinedLink(const NetKit::SystemAddress& address);
    void ExpireUnjoinedLinks();
    // A client acts only on what its server sends.
    bool IsFromOwnServer(const NetKit::SystemAddress& sender, const char* what);
    // Refuses an unknown prefab, or ids that do not match its network views one to one.
    bool MayInstantiatePrefab(const GUID& guid, uint8_t componentIndex, size_t idCount,
                              const NetKit::SystemAddress& sender);
    // With relays for owners only, a call on another's view is not passed on.
    bool MayRelayFor(const PlayerTable& sender, const NetworkViewID& viewID, const char* name);
    // Refuses ids that are not the sender's or already name a view; true when all may be used.
    bool MayInstantiateWithIDs(const std::vector<NetworkViewID>& viewIDs, const NetKit::SystemAddress& sender);
    // Relayed players take no kit connection, so the kit admits that many fewer directly.
    // The relayed players leave, as each would by its own disconnection.
    void RemoveRelayedPlayers();
    void ApplyIncomingLimit();
    // The kit admits this many links beyond the players: the server's own join check refuses
    // a player past the maximum, and the per-host cap keeps one host from taking them all.
    unsigned UnjoinedLinkPlaces() const;
    // The batches a joining player gets: enough for the minimum of allocatable ids.
    int JoinBatchCount() const;
    bool IsServerFull() const { return static_cast<int>(m_Players.size()) >= m_MaxConnections; }

    void RegisterRemoteProcedures();
    static void RegisterWithLiveManagers(const char* name);
    void ReceiveRemoveRPCs(const NetKit::Packet& packet);
    void RemoveBufferedRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask);
    void ReceiveNetworkInstantiate(const NetKit::RpcParameters& call);
    void ReceiveNetworkDestroy(const NetKit::RpcParameters& call);
    bool SendKitRPC(const char* name, const NetKit::BitStream& stream, const NetKit::SystemAddress& address,
                    const uint64_t* timestamp);
    bool SendProxiedRPC(uint8_t proxyID, const NetKit::SystemAddress& target, const char* name,
                        const NetKit::BitStream& stream, const uint64_t* timestamp);

    void RequestViewIDBatch(const NetKit::RpcParameters& call);
    void ReceiveViewIDBatch(const NetKit::RpcParameters& call);

    // Serialized.
    int m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    AssetToPrefab m_AssetToPrefab;
    std::map<InstanceID, GUID> m_PrefabToAsset;

    // Before the peer, so that the peer never outlives a plug-in it holds.
    NetKit::PunchthroughClient m_NatPunchthrough;
    NetKit::NetGuid m_TargetGuid;
    std::unique_ptr<NetKit::NetPeer> m_Peer;
    int m_PeerType = kDisconnected;
    NetworkPlayer m_PlayerID = kUndefinedPlayerIndex;
    NetworkPlayer m_HighestPlayerID = 0;
    uint32_t m_LevelPrefix = 0;
    bool m_MessageQueueRunning = true;
    double m_LastSendTime = -1.0;
    int m_MinimumAllocatableViewIDs = 100;
    int m_MaxConnections = 0;
    uint32_t m_SendingEnabled = 0;
    NetKit::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<PlayerTable> m_Players;
    std::vector<NetworkView*> m_Sources;
    std::vector<NetworkView*> m_NonSyncSources;
    std::vector<NetworkView*> m_AllNetworkViews;
    std::vector<bool> m_UsedInitIndices;
    NetworkViewIDAllocator m_Allocator;
    std::list<RPCBufferEntry> m_RPCBuffer;
    struct BufferUsage {
        int calls = 0;
        size_t bytes = 0;
    };
    std::map<NetworkPlayer, BufferUsage> m_BufferUsage;
    // What departed players left in the buffer, by host, and the host of each departed sender.
    std::map<uint32_t, BufferUsage> m_DepartedUsage;
    struct DepartedSender {
        uint32_t host = 0;
        int calls = 0;
        // The highest player index when it left: only players after it join into its calls.
        NetworkPlayer leftAt = 0;
    };
    // What a player's host had left behind when the player joined: a rejoin is no fresh room,
    // and players already in are not charged for one who leaves beside them.
    std::map<NetworkPlayer, BufferUsage> m_InheritedUsage;
    std::map<NetworkPlayer, DepartedSender> m_DepartedHosts;
    BufferUsage m_BufferTotal;
    NetworkLimits m_Limits;
    NetKit::LogLimiter m_RemoteLines;
    struct UnjoinedLink {
        NetKit::SystemAddress address;
        uint64_t deadline = 0;
    };
    std::vector<UnjoinedLink> m_UnjoinedLinks;

    bool m_UseNat = false;
    NetKit::SystemAddress m_FacilitatorID;
    NetKit::SystemAddress m_OldFacilitatorID;
    NetKit::SystemAddress m_ConnTesterAddress;
    int m_ConnStatus = -1;
    std::unique_ptr<ConnectionTester> m_ConnTester;
    PingQueue m_PingQueue;
    NetKit::SystemAddress m_ProxyAddress;
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    int m_RelayPort = 0;
    std::string m_FacilitatorHostName;
    std::string m_ProxyHostName;
    std::string m_ConnTesterHostName;
    NetKit::SystemAddress m_MasterServerID;
    NetKit::SystemAddress m_OldMasterServerID;

    bool m_PingConnectPending = false;
    int64_t m_PingConnectTime = 0;
    std::vector<NetKit::SystemAddress> m_PingedAddresses;

    NetKit::BitStream m_Stream;
    NetKit::Packet* m_Packet = nullptr;
};

template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
    if (transfer.IsReading()) {
        RebuildPrefabLookup();
    }
}

NetworkManager* GetNetworkManagerPtr();
NetworkManager& GetNetworkManager();
