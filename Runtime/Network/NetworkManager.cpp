/*
 * Runs the game's peer as server or client and keeps the table of players that the rest of the
 * layer looks up. NetworkUpdate drains the packet queue and ProcessPacket routes each message to
 * its handler. A client sends a hello once connected; the server answers in ClientRequestsInit
 * with an index and view-id batches, and ReceiveClientInit then turns the peer into a client.
 * Links that have not joined, buffered-call usage and log lines about remote peers have their own
 * bookkeeping, which Disconnect clears.
 */
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include "External/netkit/KitFrames.h"
#include "External/netkit/NetKit.h"

#include <algorithm>
#include <cstdarg>
#include <climits>

IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

namespace {

// The peers call each other by these names, so both ends must register the same text. A client
// asks with the first and the server answers with the second.
const char* const kRequestViewIDBatch = "__RPCRequestViewIDBatch";
const char* const kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
constexpr int kServerBatchSize = 50;
constexpr unsigned kConnectAttempts = 12;
constexpr unsigned kConnectIntervalMs = 500;
constexpr int64_t kConnectByListGiveUpSeconds = 5;
// Kit notices this layer reports but the kit itself never raises.
constexpr uint8_t kKitPublicKeyMismatch = 21;
constexpr uint8_t kKitConnectionBanned = 22;
constexpr uint8_t kKitModifiedPacket = 26;

// A service address that was never given: the port may be set, the host is not.
bool IsSet(const NetKit::SystemAddress& address) { return address.binaryAddress != 0xFFFFFFFFu; }

NetKit::SystemAddress UnsetAddress(uint16_t port) {
    NetKit::SystemAddress address;
    address.port = port;
    return address;
}

// Callers test the int before casting it to 16 bits, where 65616 would silently become 80. Port 0
// passes.
bool IsValidPort(int port) { return port >= 0 && port <= 65535; }

// Groups outside 0..31 have no bit; shifting past bit 31 is undefined.
uint32_t GroupBit(int group) {
    // Only the low 8 bits name the group: 5 gives 32, 259 means group 3 and gives 8, and 40 gives
    // 0, which sets or clears nothing.
    const int bit = group & 0xFF;
    return bit < 32 ? 1u << bit : 0u;
}

bool IsGroupInRange(int group) { return (group & 0xFF) < 32; }

// A host name or dotted text with a port; unassigned when it does not resolve.
NetKit::SystemAddress ResolveAddress(const std::string& host, int port) {
    NetKit::SystemAddress address = NetKit::MakeAddress(host, static_cast<uint16_t>(port));
    if (address.IsUnassigned()) {
        address = NetKit::MakeAddress(NetKit::LookupHostAddress(host), static_cast<uint16_t>(port));
    }
    return address;
}

std::string VFormat(const char* format, va_list arguments) { return FormatStringV(format, arguments); }

}  // namespace

// RegisterRpcs needs the peer made in the initializer list. The closing Disconnect puts the
// session fields into the state they have between games, so that state is defined in one place.
NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(NetKit::CreatePeer()) {
    RegisterRpcs();
    m_Peer->SetOccasionalPing(true);
    ResetServiceSettings();
    Disconnect(0, true);
}

NetworkManager::~NetworkManager() {
    FlushRemoteLines();
    if (m_Peer) m_Peer->Shutdown(0);
}

void NetworkManager::RegisterClass() {
    RegisterClassOf<NetworkManager>(GlobalGameManager::GetClassIDStatic(), "NetworkManager", false);
}

// The handlers live in the peer, so each new peer needs this call again, as SetPeer does. They
// capture this manager by pointer, so the peer must not run them after the manager is gone.
void NetworkManager::RegisterRpcs() {
    m_Peer->RegisterRpc(kRequestViewIDBatch, [this](const NetKit::RpcParameters& call) { RequestViewIDBatch(call); });
    m_Peer->RegisterRpc(kReceiveViewIDBatch, [this](const NetKit::RpcParameters& call) { ReceiveViewIDBatch(call); });
    RegisterRemoteProcedures();
}

// Takes ownership of a peer that must not be null. The NAT plugin is a member of the manager and
// outlives the old peer, so it is detached before that peer is shut down, and attached again only
// when NAT is in use. Handlers and the ping setting do not carry over and are set anew. Role,
// players and the other session fields are left as they were.
void NetworkManager::SetPeer(std::unique_ptr<NetKit::NetPeer> peer) {
    Assert(peer != nullptr);
    m_Peer->DetachPlugin(m_NatPunchthrough);
    m_Peer->Shutdown(0);
    m_Peer = std::move(peer);
    if (m_UseNat) m_Peer->AttachPlugin(m_NatPunchthrough);
    RegisterRpcs();
    m_Peer->SetOccasionalPing(true);
}

// Puts the outside services back to their default ports with no host, which IsSet reads as not
// given. A tester status of -1 means no result, so the next TestConnection starts a new test.
void NetworkManager::ResetServiceSettings() {
    SetUseNat(false);
    m_FacilitatorID = UnsetAddress(kDefaultFacilitatorPort);
    m_ConnTesterAddress = UnsetAddress(kDefaultConnectionTesterPort);
    m_ConnStatus = -1;
    m_ProxyAddress = UnsetAddress(kDefaultProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

// Errors are written even with logging off, since only a level below 0 stops them. LogOwnInfo and
// LogOwnDetail work the same way but need level 1 and level 2.
void NetworkManager::LogOwnError(const char* format, ...) const {
    if (m_DebugLevel < kNetworkLogOff) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = VFormat(format, arguments);
    va_end(arguments);
    ErrorString(text);
}

void NetworkManager::LogOwnInfo(const char* format, ...) const {
    if (m_DebugLevel < kNetworkLogInformational) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = VFormat(format, arguments);
    va_end(arguments);
    LogString(text);
}

void NetworkManager::LogOwnDetail(const char* format, ...) const {
    if (m_DebugLevel < kNetworkLogFull) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = VFormat(format, arguments);
    va_end(arguments);
    LogString(text);
}

// The parameter reaches scripts only when the message is declared with an int; for other messages
// it is dropped, so callers may pass 0.
void NetworkManager::SendMessageToEveryone(const MessageIdentifier& message, int parameter) {
    MessageData data;
    if (message.parameterClassID == MessageIdentifier::kIntParameter) {
        data.type = MessageIdentifier::kIntParameter;
        data.data = parameter;
    }
    SendMessageToAllGameObjects(message, data);
}

bool NetworkManager::StartPeer(unsigned maxSystems, int listenPort) {
    if (!IsValidPort(listenPort)) {
        LogOwnError("Invalid listen port %d", listenPort);
        return false;
    }
    return m_Peer->Startup(maxSystems, 1, static_cast<uint16_t>(listenPort));
}

// Ends the old session, starts the peer, gives the server index 0 and its first batch of view ids,
// then connects to the optional services. A failed facilitator or proxy connect is logged yet
// still returns kNoError, because the server itself is running. Without a proxy,
// OnServerInitialized goes out before the return; with one, it is not sent from here.
int NetworkManager::InitializeServer(int connections, int listenPort, bool useNat) {
    // False keeps the incoming password and the security layer, which have to be set before the
    // server starts.
    Disconnect(200, false);
    if (connections < 0) {
        LogOwnError("Invalid connection count %d, using 0", connections);
        connections = 0;
    }
    // Stored now because ApplyIncomingLimit later takes the players' places from it. With 32
    // connections and the default 8 unjoined places, the peer is opened for 32 + 2 + 8 = 42
    // systems.
    m_MaxConnections = connections;
    SetUseNat(useNat);
    // Links that have not joined yet take places of their own, so that those which never join
    // hold no player's place.
    if (!StartPeer(static_cast<unsigned>(connections) + 2 + UnjoinedLinkPlaces(), listenPort)) {
        LogOwnError("Failed to initialize network interface. Is the listen port already in use?");
        return kCreateSocketOrThreadFailure;
    }
    m_PlayerID = 0;
    m_SendingEnabled = 0xFFFFFFFFu;
    m_HighestPlayerID = 0;

    m_Allocator.Initialize(kServerBatchSize, m_MinimumAllocatableViewIDs, 0, kUndefinedPlayerIndex);
    m_Allocator.AddAvailableBatch(m_Allocator.AllocateBatch(0));
    m_PeerType = kServer;
    // The role has to be set before this, since ApplyIncomingLimit gives a peer that is not a
    // server no places at all.
    ApplyIncomingLimit();
    LogOwnInfo("Running as server. Player ID is 0.");

    if (useNat && ResolveFacilitatorAddress() && !m_Peer->IsConnected(m_FacilitatorID)) {
        if (!m_Peer->Connect(m_FacilitatorID.ToString(false), m_FacilitatorID.port, nullptr, 0, kConnectAttempts,
                             kConnectIntervalMs)) {
            LogOwnError("Failed to connect to NAT facilitator\n");
        }
    }
    if (!m_UseProxy) {
        SendMessageToEveryone(kServerInitialized, 0);
        return kNoError;
    }
    // The server stays up; without a proxy reply scripts hear no "OnServerInitialized".
    if (!ResolveProxyAddress()) return kNoError;
    if (!m_Peer->Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, m_ProxyPassword.data(),
                         static_cast<int>(m_ProxyPassword.size()), kConnectAttempts, kConnectIntervalMs)) {
        LogOwnError("Failed to connect to proxy server at %s.", m_ProxyAddress.ToString().c_str());
    }
    return kNoError;
}

// Starts from a fully reset peer, with security and incoming password dropped too. Two systems are
// enough for a client, and success means only that the request went out: scripts hear the outcome
// later as a message.
int NetworkManager::ConnectToSingleIP(const std::string& ip, int remotePort, int listenPort,
                                      const std::string& password) {
    Disconnect(200, true);
    if (!StartPeer(2, listenPort)) {
        LogOwnError("Failed to initialize network connection before connecting.");
        return kCreateSocketOrThreadFailure;
    }
    return ClientConnect(ip, remotePort, password);
}

// Sends the connect request on a peer that is already started, for a single address or for
// whichever listed address answered a ping. The role stays disconnected until ReceiveClientInit
// accepts the server's answer.
int NetworkManager::ClientConnect(const std::string& ip, int remotePort, const std::string& password) {
    SetUseNat(false);
    if (!IsValidPort(remotePort)) {
        LogOwnError("Invalid remote port %d", remotePort);
        return kIncorrectParameters;
    }
    // Through a proxy, the kit's connection goes to the proxy with the proxy's own password. The
    // game server's address and password are only stored here, for after the proxy link is up.
    if (m_UseProxy) {
        if (!ResolveProxyAddress()) return kCreateSocketOrThreadFailure;
        if (!m_Peer->Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, m_ProxyPassword.data(),
                             static_cast<int>(m_ProxyPassword.size()), kConnectAttempts, kConnectIntervalMs)) {
            LogOwnError("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return kCreateSocketOrThreadFailure;
        }
        LogOwnInfo("Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        m_ServerAddress = ResolveAddress(ip, remotePort);
        if (!password.empty()) m_ServerPassword = password;
    } else if (!m_Peer->Connect(ip, static_cast<uint16_t>(remotePort), password.data(),
                                static_cast<int>(password.size()), kConnectAttempts, kConnectIntervalMs)) {
        LogOwnError(
            "Failed to connect. This is caused by an incorrect parameters, internal error or too many "
            "existing connections.");
        return kIncorrectParameters;
    }
    LogOwnInfo("Running as client. No player ID set yet.");
    return kNoError;
}

// With several addresses, pings them all and lets ProcessPong connect to the first that answers;
// CheckConnectByListTimeout gives up if none does. The results here cover only the start, so
// kNoError does not mean that any address was reached.
int NetworkManager::ConnectToIPs(const std::vector<std::string>& ips, int remotePort, int listenPort,
                                 const std::string& password) {
    if (ips.empty()) {
        LogOwnError("Empty host IP list given in Connect\n");
        return kEmptyConnectTarget;
    }
    if (ips.size() == 1) {
        // Its failures are reported by the call itself.
        ConnectToSingleIP(ips[0], remotePort, listenPort, password);
        return kNoError;
    }
    if (!IsValidPort(remotePort)) {
        LogOwnError("Invalid remote port %d", remotePort);
        return kIncorrectParameters;
    }
    if (!password.empty()) m_ServerPassword = password;
    m_PingedAddresses.clear();
    for (const std::string& ip : ips) {
        if (ip.empty()) continue;
        if (!m_Peer->IsActive() && !StartPeer(2, listenPort)) {
            LogOwnError("Failed to initialize network connection before connecting.");
            return kCreateSocketOrThreadFailure;
        }
        if (m_Peer->Ping(ip, static_cast<uint16_t>(remotePort))) {
            // ProcessPong compares packets with these resolved addresses, so a host name must be
            // stored in the numeric form its answer will carry.
            m_PingedAddresses.push_back(ResolveAddress(ip, remotePort));
        }
    }
    if (!m_PingedAddresses.empty()) {
        m_PingConnectPending = true;
        m_PingConnectTime = WholeSeconds();
    }
    return kNoError;
}

int64_t NetworkManager::WholeSeconds() const {
    // The kit's clock is monotonic: a wall clock set back would keep the list pending.
    return static_cast<int64_t>(m_Peer->GetTime() / 1000);
}

void NetworkManager::CheckConnectByListTimeout() {
    // Whole seconds are compared with <=, so the wait is between 5 and 6 seconds: a start at 10.9
    // s is stored as 10 and gives up at 16.0, after 5.1 s.
    if (!m_PingConnectPending || WholeSeconds() - m_PingConnectTime <= kConnectByListGiveUpSeconds) return;
    m_PingConnectPending = false;
    m_PingedAddresses.clear();
    LogOwnError("Unable to connect internally to NAT target(s), no response.");
    SendMessageToEveryone(kFailedToConnect, kInternalDirectConnectFailed);
}

void NetworkManager::ProcessPong(const NetKit::Packet& packet) {
    const std::string senderText = packet.systemAddress.ToString();
    // Only an address that was pinged may steer the join, because the stored password is sent
    // along with it.
    const bool pinged = m_PingConnectPending &&
                        std::find(m_PingedAddresses.begin(), m_PingedAddresses.end(), packet.systemAddress) !=
                            m_PingedAddresses.end();
    if (!pinged) {
        // A pong needs no connection and its source can be forged: once for the kind, whoever sent it.
        LogRefusal(NetKit::UNASSIGNED_SYSTEM_ADDRESS, "unasked pong",
                   [&] { return FormatString("Received pong from %s, which was not pinged", senderText.c_str()); });
        return;
    }
    LogRefusal(
        packet.systemAddress, "pong", [&] { return FormatString("Received pong from %s", senderText.c_str()); },
        kRemotePlain);
    // The first answer wins. The state is cleared before connecting, so pongs from slower
    // addresses find nothing pending and are only logged.
    m_PingConnectPending = false;
    m_PingedAddresses.clear();
    ClientConnect(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ServerPassword);
}

// Brings the peer and its session fields back to the state between games; starting a server, a
// single connect and ResetState all pass through it. With resetParameters the security layer and
// the incoming password go as well.
void NetworkManager::Disconnect(int timeoutMs, bool resetParameters) {
    // The row is removed while the game peer can still send it.
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr()) masterServer->NetworkDisconnected();
    m_Peer->Shutdown(static_cast<unsigned>(std::max(0, timeoutMs)));
    // A peer that served and then joins as a client must accept no links.
    m_Peer->SetMaximumIncomingConnections(0);
    // A peer that never finished joining has neither role, so scripts hear of a disconnect only
    // after a real session. The message goes out before the role and players are cleared, so
    // handlers can still read them.
    if (m_PeerType == kServer || m_PeerType == kClient) {
        SendMessageToEveryone(kDisconnectedFromServer, kDisconnectedByNotice);
    }
    if (resetParameters) {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    // A queue that a script had paused must not stay paused, or the next session's packets would
    // not be received.
    m_MessageQueueRunning = true;
    m_PeerType = kDisconnected;
    m_SendingEnabled = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = NetKit::UNASSIGNED_SYSTEM_ADDRESS;
    m_ServerPassword.clear();
    m_PlayerID = kUndefinedPlayerIndex;
    m_HighestPlayerID = 0;
    m_PingConnectPending = false;
    m_PingedAddresses.clear();
    m_LastSendTime = -1.0;
    m_UsedInitIndices.clear();
    // The buffer and its usage records go together: the counts stand for calls in the buffer, and
    // leftovers would be charged to the next session's players.
    m_RPCBuffer.clear();
    m_BufferUsage.clear();
    m_DepartedUsage.clear();
    m_DepartedHosts.clear();
    m_InheritedUsage.clear();
    m_BufferTotal = BufferUsage();
    FlushRemoteLines();
    m_UnjoinedLinks.clear();
    for (NetworkView* view : m_AllNetworkViews) view->ClearConnectionState();
}

// Moves to a new facilitator while remembering the old address, so that ProcessDisconnect can tell
// the old one's late goodbye from a player leaving. If there was no connection to the old one,
// only the addresses change.
void NetworkManager::ChangeFacilitator(const NetKit::SystemAddress& address) {
    // Only a peer that used the old facilitator moves to the new one; the close may already
    // have dropped the connection, so ask first.
    const bool wasConnected = IsSet(m_FacilitatorID) && m_Peer->IsConnected(m_FacilitatorID);
    if (IsSet(m_FacilitatorID)) m_Peer->CloseConnection(m_FacilitatorID, true);
    m_OldFacilitatorID = m_FacilitatorID;
    m_FacilitatorID = address;
    if (!wasConnected) return;
    if (!m_Peer->Connect(address.ToString(false), address.port, nullptr, 0, kConnectAttempts, kConnectIntervalMs)) {
        LogRefusal(address, "facilitator connect", "Internal problem connecting to new facilitator address");
    }
}

ConnectionTesterContext NetworkManager::TesterContext() const {
    ConnectionTesterContext context;
    context.isServer = IsServer();
    context.gamePeerPort = static_cast<uint16_t>(GetLocalPort());
    context.logLevel = m_DebugLevel;
    return context;
}

void NetworkManager::SetConnectionTesterAddress(const NetKit::SystemAddress& address) {
    m_ConnTesterAddress = address;
    if (!m_ConnTester) m_ConnTester = std::make_unique<ConnectionTester>(NetKit::CreatePeer(), address);
    m_ConnTester->SetAddress(address);
    m_ConnStatus = -1;
}

void NetworkManager::CreateConnectionTester(std::unique_ptr<NetKit::NetPeer> peer, NetworkSockets& sockets) {
    m_ConnTester = std::make_unique<ConnectionTester>(std::move(peer), m_ConnTesterAddress, sockets);
}

// Returns the last status when there is one; -1 stands for none, and forceNewTest skips the
// shortcut. A new test runs across frames: Start gives the first status and NetworkUpdate keeps
// m_ConnStatus current. -2 means that the address did not resolve; it is returned without being
// stored, so the next call tries again.
int NetworkManager::TestConnection(bool forceNATTest, bool forceNewTest) {
    if (!forceNewTest && m_ConnStatus != -1) return m_ConnStatus;
    const bool wasSet = IsSet(m_ConnTesterAddress);
    if (!ResolveServiceAddress(m_ConnTesterAddress, m_ConnTesterHostName,
                               "Cannot resolve connection tester address, you must be connected to the internet "
                               "before performing this or set the address to something accessible to you.")) {
        return -2;
    }
    if (!m_ConnTester) {
        m_ConnTester = std::make_unique<ConnectionTester>(NetKit::CreatePeer(), m_ConnTesterAddress);
    } else if (!wasSet) {
        // A tester made before the lookup still holds the unset address.
        m_ConnTester->SetAddress(m_ConnTesterAddress);
    }
    m_ConnStatus = m_ConnTester->Start(forceNATTest, TesterContext());
    return m_ConnStatus;
}

// For a client whose server is gone. Scripts hear of it while the role and player table are still
// in place; the rest of the session state stays until Disconnect.
void NetworkManager::DisconnectedFromServer(int reason) {
    SendMessageToEveryone(kDisconnectedFromServer, reason);
    m_PeerType = kDisconnected;
    m_Players.clear();
}

void NetworkManager::CloseConnection(NetworkPlayer player, bool sendDisconnectionNotification) {
    const PlayerTable* entry = GetPlayerEntry(player);
    if (entry == nullptr) {
        LogOwnError("Couldn't close connection because the player is not connected.");
        return;
    }
    // Copied out because entry points into m_Players, and RemovePlayer below erases from that
    // table.
    const NetKit::SystemAddress address = entry->playerAddress;
    m_Peer->CloseConnection(address, sendDisconnectionNotification);
    // The kit tells only the other side; without this the closed player would stay in the table.
    if (IsServer()) {
        RemovePlayer(address);
    } else if (IsClient()) {
        DisconnectedFromServer(kDisconnectedByNotice);
    }
}

// Does its work only when the application is quitting; at other times, and without an input
// manager, the session is left running.
void NetworkManager::ResetState() {
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->ShouldQuit()) return;
    Disconnect(100, true);
    SetMinimumAllocatableViewIDs(100);
    m_ConnTester.reset();
    ResetServiceSettings();
    m_MaxConnections = 0;
}

// One frame of networking: register the handlers scripts have added, advance the tester, read
// packets, expire links that did not join, then send view states. Registration comes first so that
// a call arriving in this frame can find its handler.
void NetworkManager::NetworkUpdate() {
    RegisterPendingScriptRPCs();
    m_PingQueue.Update();
    if (m_ConnTester) m_ConnStatus = m_ConnTester->Update(TesterContext());
    // While the queue is paused, no packet is taken from the peer. The flag is tested again after
    // each packet because a handler may pause the queue.
    m_Packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    CheckConnectByListTimeout();
    while (m_Packet != nullptr) {
        MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
        // Traffic from the master server is handled apart and does not reach ProcessPacket's
        // switch. The IsSet test keeps an address that was never given from matching.
        if (masterServer != nullptr && IsSet(masterServer->GetMasterServerID()) &&
            m_Packet->systemAddress == masterServer->GetMasterServerID()) {
            masterServer->ProcessPacket(*m_Packet);
        } else {
            ProcessPacket(*m_Packet, PacketID(*m_Packet));
        }
        // The packet goes back to the peer that made it, so handlers must copy what they want to
        // keep beyond their call.
        m_Peer->DeallocatePacket(m_Packet);
        m_Packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    }
    // Only once the queue is read: a join that came in time but waits behind a slow frame, or
    // behind a paused queue, is not taken for a link that never joins.
    if (IsServer() && m_MessageQueueRunning) ExpireUnjoinedLinks();
    if (!m_Peer->IsActive()) return;
    const double now = GetTimeManagerPtr() ? GetTimeManagerPtr()->GetRealtime() : 0.0;
    // At a rate of 20, a send at 3.00 s allows the next after 3.05 s. A rate of 0 or less turns
    // state sending off, and testing it first avoids a division by zero.
    if (m_Sendrate > 0.0f && now > 1.0 / m_Sendrate + m_LastSendTime && !m_Players.empty()) {
        SendViewStates();
        m_LastSendTime = now;
    }
    NetKit::Sleep(0);
}

// A timestamped message starts with one marker byte and 8 bytes of time, so its real id is at
// index 9. One too short to hold it is judged by its first byte, and an empty packet reads as id
// 0.
uint8_t NetworkManager::PacketID(const NetKit::Packet& packet) {
    if (packet.length == 0) return 0;
    if (packet.data[0] == NetKit::Timestamp && packet.length > 9) return packet.data[9];
    return packet.data[0];
}

// Routes a packet by the given id, and each case returns by itself. Failures to connect become a
// log line plus a code for OnFailedToConnect, while the layer's own messages go to the handler
// that checks and parses them.
void NetworkManager::ProcessPacket(NetKit::Packet& packet, uint8_t id) {
    const NetKit::SystemAddress& sender = packet.systemAddress;
    const std::string senderText = sender.ToString();
    switch (id) {
        case NetKit::UnconnectedPing:
            return;
        case NetKit::RpcCall: {
            const std::string error = m_Peer->HandleRpcPacket(packet.data, packet.bitSize, sender);
            if (!error.empty()) LogRefusal(sender, "call", error);
            return;
        }
        case NetKit::ConnectionRequestAccepted:
            // Links to this peer's services are accepted with the same notice as one to a game
            // server. When this call reports the link as a service's, no hello is sent.
            if (ProcessServiceConnected(packet)) return;
            SendClientHello(sender);
            return;
        case NetKit::ConnectionAttemptFailed:
            LogRefusal(sender, "connect failed", [&] {
                return FormatString("The connection request to %s failed. Are you sure the server can be connected to?",
                                    senderText.c_str());
            });
            SendMessageToEveryone(kFailedToConnect, kConnectionFailed);
            return;
        case NetKit::AlreadyConnected:
            LogRefusal(sender, "already connected", [&] {
                return FormatString(
                    "Failed to connect to %s because this system is already connected. This can occur when "
                    "the network connection is disconnected too quickly for the remote system to receive the "
                    "disconnect notification, for example when using Network.Disconnect(0).",
                    senderText.c_str());
            });
            SendMessageToEveryone(kFailedToConnect, kAlreadyConnectedToServer);
            return;
        case NetKit::NewIncomingConnection:
            // A link from the connection tester is a test result, not a player, so it must not be
            // put on the join deadline.
            if (IsSet(m_ConnTesterAddress) && sender == m_ConnTesterAddress) {
                m_ConnStatus = 2;
                if (m_ConnTester) m_ConnTester->ReportIncomingConnection();
            } else if (IsServer()) {
                LogRefusal(
                    sender, "new connection",
                    [&] { return FormatString("New connection established (%s)", senderText.c_str()); }, kRemoteInfo);
                // The link is only a connection so far; the player entry is made when its hello
                // arrives in ClientRequestsInit.
                AdmitUnjoinedLink(sender);
            } else {
                m_Peer->CloseConnection(sender, true);
                // Port 0 groups the lines by host, so a host that keeps trying from new ports does
                // not get a fresh entry for each.
                LogRefusal(NetKit::SystemAddress{sender.binaryAddress, 0}, "incoming to a client",
                           "New incoming connection but not a server.");
            }
            return;
        case NetKit::NoFreeIncomingConnections:
            LogRefusal(sender, "not accepting",
                       "The system we attempted to connect to is not accepting new connections.");
            SendMessageToEveryone(kFailedToConnect, kTooManyConnectedPlayers);
            return;
        case NetKit::DisconnectionNotification:
        case NetKit::ConnectionLost:
            ProcessDisconnect(packet, id);
            return;
        case kKitPublicKeyMismatch:
            LogRefusal(sender, "public key mismatch",
                       "We preset an RSA public key which does not match what the system we connected to is "
                       "using.");
            SendMessageToEveryone(kFailedToConnect, kRSAPublicKeyMismatch);
            return;
        case kKitConnectionBanned:
            LogRefusal(sender, "banned", "We are banned from the system we attempted to connect to.");
            SendMessageToEveryone(kFailedToConnect, kConnectionBanned);
            return;
        case NetKit::InvalidPassword:
            if (IsSet(m_ProxyAddress) && sender == m_ProxyAddress) {
                LogRefusal(sender, "wrong password",
                           "The proxy server is using a password and has refused our connection because we did "
                           "not set it correctly.");
            } else {
                LogRefusal(sender, "wrong password",
                           "The remote system is using a password and has refused our connection because we did "
                           "not set the correct password.");
            }
            SendMessageToEveryone(kFailedToConnect, kInvalidPassword);
            return;
        case kKitModifiedPacket:
            LogRefusal(sender, "tampered packet", "A packet has been tampered with in transit.");
            return;
        case NetKit::UnconnectedPong:
            ProcessPong(packet);
            return;
        case NetMsg::StateUpdate:
        case NetMsg::StateInitial: {
            NetKit::BitStream stream(packet.data, packet.bitSize);
            NetworkView::ReceiveStateMessage(*this, stream, sender);
            return;
        }
        case NetMsg::ClientInit:
            ReceiveClientInit(packet);
            return;
        case NetMsg::RemoveRPCs:
            ReceiveRemoveRPCs(packet);
            return;
        case NetKit::NatTargetNotConnected:
        case NetKit::NatConnectionToTargetLost:
        case NetKit::NatPunchthroughFailed:
        case NetKit::NatPunchthroughSucceeded:
            ProcessNatResult(packet, id);
            return;
        case NetMsg::ProxyServerHello:
            ProcessProxyServerHello(packet);
            return;
        case NetMsg::ProxyDelivery:
            ProcessProxyDelivery(packet);
            return;
        case NetMsg::ClientHello:
            ClientRequestsInit(packet, nullptr);
            return;
        case NetMsg::ProxiedRefusal:
            ProcessProxiedRefusal(packet);
            return;
        default:
            static const NetKit::ByteKinds kUnhandled("unhandled message");
            LogRefusal(sender, kUnhandled[id],
                       [&] { return FormatString("Unhandled message %d from %s", id, senderText.c_str()); });
            return;
    }
}

// A relayed join is refused by a 2-byte message: the id and the reason. Only the reason for a full
// server (18) is accepted, and the proxy link is then closed, as it leads to no server.
void NetworkManager::ProcessProxiedRefusal(const NetKit::Packet& packet) {
    // Only a client joining through its proxy hears it, and only before it joined.
    if (!m_UseProxy || IsClient() || IsServer() || packet.systemAddress != m_ProxyAddress || packet.length != 2 ||
        packet.data[1] != static_cast<uint8_t>(kTooManyConnectedPlayers)) {
        LogRefusal(packet.systemAddress, "proxied refusal",
                   FormatString("Network: ignored a refusal from %s that is not its proxy's for a join",
                                packet.systemAddress.ToString().c_str()));
        return;
    }
    LogRefusal(packet.systemAddress, "proxied full",
               "The system we attempted to connect to is not accepting new connections.");
    m_Peer->CloseConnection(m_ProxyAddress, true);
    SendMessageToEveryone(kFailedToConnect, kTooManyConnectedPlayers);
}

// Sorts out whose link has ended, since players, services and a client's server all end with the
// same two packets. The order of the tests matters: services are ruled out before the last cases,
// which treat the sender as a player or as the game server.
void NetworkManager::ProcessDisconnect(const NetKit::Packet& packet, uint8_t id) {
    const NetKit::SystemAddress& sender = packet.systemAddress;
    const bool unjoined = ForgetUnjoinedLink(sender);
    // Written before the early return, because a link that never joined can have held-back log
    // counts too.
    ReportRefusalCounts(sender);
    // A link that never joined was no player: the kit closes such links by the score, unlogged.
    if (unjoined) return;
    // A service this server has moved away from may say goodbye late. It is no player, and
    // RemovePlayer would report an unknown client.
    const bool fromOldService =
        IsServer() && ((IsSet(m_OldMasterServerID) && sender == m_OldMasterServerID) ||
                       (IsSet(m_OldFacilitatorID) && sender == m_OldFacilitatorID));
    if (fromOldService || (IsSet(m_ConnTesterAddress) && sender == m_ConnTesterAddress)) return;
    if (IsServer() && IsSet(m_FacilitatorID) && sender == m_FacilitatorID) {
        if (m_Peer->Connect(m_FacilitatorID.ToString(false), m_FacilitatorID.port, nullptr, 0, kConnectAttempts,
                            kConnectIntervalMs)) {
            LogRefusal(sender, "facilitator lost", "Connection lost to NAT facilitator, reconnecting.\n", kRemotePlain);
        } else {
            LogRefusal(sender, "facilitator reconnect", [&] {
                return FormatString("Failed to reconnect to NAT facilitator at %s\n",
                                    m_FacilitatorID.ToString().c_str());
            });
        }
        return;
    }
    if (IsSet(m_ProxyAddress) && sender == m_ProxyAddress) {
        LogRefusal(
            sender, "proxy lost",
            [&] { return FormatString("Lost connection to proxy server at %s", sender.ToString().c_str()); },
            kRemoteDetail);
        // Without its proxy a client has no server left: it must not stay a client.
        if (IsClient()) DisconnectedFromServer(id);
        // A server's relayed players came only through it: they are gone with it, or every
        // update to them would fail again each frame.
        if (IsServer()) RemoveRelayedPlayers();
        return;
    }
    if (IsServer()) {
        LogRefusal(
            sender, "player left",
            [&] {
                return FormatString("A client has disconnected from this server. Player ID %d, IP %s",
                                    GetIndexFromSystemAddress(sender), sender.ToString().c_str());
            },
            kRemoteInfo);
        RemovePlayer(sender);
        return;
    }
    LogRefusal(sender, "server left",
               "The server has disconnected from the client. Most likely the server has shut down.", kRemotePlain);
    DisconnectedFromServer(id);
}

// Asks the server for a place once the kit link stands. Five bytes go out: the id and the 32-bit
// protocol version. The stream is shared by several of the manager's messages, so each of them
// starts with Reset.
void NetworkManager::SendClientHello(const NetKit::SystemAddress& server) {
    m_Stream.Reset();
    m_Stream.WriteU8(NetMsg::ClientHello);
    m_Stream.WriteU32(kNetworkProtocolVersion);
    if (!m_Peer->Send(m_Stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0, server, false)) {
        LogRefusal(server, "hello send",
                   [&] { return FormatString("Failed to send the connect request to %s", server.ToString().c_str()); });
    }
    // From here on IsFromConnectedSystem knows the server, and ReceiveClientInit can accept its
    // answer.
    m_ServerAddress = server;
    LogRefusal(
        server, "connected", [&] { return FormatString("Connected to %s\n", server.ToString().c_str()); }, kRemoteInfo);
}

// Admits a player. The tests come first, so a refused hello uses up no index, batch or table
// entry; then the player is entered in the table, the answer with its ids is sent, buffered calls
// are replayed and scripts hear of the join. relayedAddress is given for a player behind the
// proxy: it names the player, while packet.systemAddress is then the proxy that replies must go
// through.
void NetworkManager::ClientRequestsInit(const NetKit::Packet& packet, const NetKit::SystemAddress* relayedAddress) {
    const NetKit::SystemAddress& address = relayedAddress ? *relayedAddress : packet.systemAddress;
    // A hello to a client would turn it into a half server; a second one would leave an entry behind.
    if (!IsServer()) {
        LogRefusal(packet.systemAddress, "hello to a client", [&] {
            return FormatString("Ignoring a connect request from %s: this peer is not a server",
                                address.ToString().c_str());
        });
        return;
    }
    if (const PlayerTable* existing = GetPlayerEntry(address)) {
        LogRefusal(packet.systemAddress, "second hello", [&] {
            return FormatString("Ignoring a second connect request from %s, already connected as player %d",
                                address.ToString().c_str(), existing->playerIndex);
        });
        return;
    }
    NetKit::BitStream in(packet.data, packet.bitSize);
    uint32_t version = 0;
    if (!in.IgnoreBits(8) || !in.ReadU32(version)) {
        LogRefusal(packet.systemAddress, "malformed hello",
                   [&] { return FormatString("Malformed connect request from %s", address.ToString().c_str()); });
        // The kit counts a link that sent a join as a player's: one that cannot join goes, and
        // its player hears that the connect failed, not that a server it never joined left.
        if (relayedAddress == nullptr) {
            // Dropped from the waiting list first, or ExpireUnjoinedLinks would later refuse the
            // same address again.
            ForgetUnjoinedLink(address);
            m_Peer->RefuseConnection(address, NetKit::ConnectionAttemptFailed);
            ReportRefusalCounts(address);
        }
        return;
    }
    // A well-formed hello ends the wait, whether the player is then admitted or refused as full.
    if (relayedAddress == nullptr) ForgetUnjoinedLink(address);
    // Relayed players take no kit connection: the table counts both kinds against the maximum.
    if (IsServerFull()) {
        if (relayedAddress != nullptr) {
            LogRefusal(packet.systemAddress, "full", "Network: refused a relayed player: the server is full");
            // It has no kit link of its own to hear the refusal on: the proxy carries it.
            m_Stream.Reset();
            // The outer id and the address tell the proxy whom to deliver to; the inner message
            // after them is meant for the player.
            m_Stream.WriteU8(NetMsg::ProxyToClient);
            NetKit::WriteAddress(address, m_Stream);
            m_Stream.WriteU8(NetMsg::ProxiedRefusal);
            m_Stream.WriteU8(static_cast<uint8_t>(kTooManyConnectedPlayers));
            m_Peer->Send(m_Stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0, packet.systemAddress, false);
            return;
        }
        LogRefusal(address, "full", [&] {
            return FormatString("Network: refused a player from %s: the server is full", address.ToString().c_str());
        });
        // It hears a full server (18), as when the kit refuses its hello.
        m_Peer->RefuseConnection(address);
        return;
    }
    // Indices only count up within a session, so one left by a departed player is not given to
    // another, and records keyed by it cannot be confused.
    const NetworkPlayer index = ++m_HighestPlayerID;
    LogRefusal(
        address, "protocol version",
        [&] { return FormatString("Network protocol version %d connected", static_cast<int>(version)); },
        kRemoteDetail);
    // Calls still buffered from departed players of this host count against the newcomer. It gets
    // a copy, which ReleaseInheritedUsage reduces as those calls go.
    const auto departed = m_DepartedUsage.find(address.binaryAddress);
    if (departed != m_DepartedUsage.end() && departed->second.calls > 0) m_InheritedUsage[index] = departed->second;

    PlayerTable entry;
    entry.playerIndex = index;
    entry.initIndex = AllocateScopeIndex();
    entry.guid = packet.guid.ToString();
    entry.playerAddress = address;
    entry.relayed = relayedAddress != nullptr;
    if (entry.relayed)
        LogRefusal(
            address, "proxied client",
            [&] { return FormatString("Registering new proxied client %s", address.ToString().c_str()); }, kRemoteInfo);
    m_Players.push_back(entry);
    if (entry.relayed) ApplyIncomingLimit();

    m_Stream.Reset();
    if (entry.relayed) {
        m_Stream.WriteU8(NetMsg::ProxyToClient);
        NetKit::WriteAddress(address, m_Stream);
    }
    const int batchSize = m_Allocator.GetBatchSize();
    std::vector<int> batches;
    // Batches are gathered before the message body is written, because their count precedes them
    // and running out of ids may cut the loop short.
    for (int i = 0; i < JoinBatchCount(); ++i) {
        const int batch = m_Allocator.AllocateBatch(index);
        if (batch < 0) {
            LogRefusal(address, "view id batches", [&] {
                return FormatString("Network: gave player %d %d view id batches: more would pass view id %u", index, i,
                                    NetworkViewIDAllocator::kMaximumAllocatedID);
            });
            break;
        }
        batches.push_back(batch);
    }
    const int batchCount = static_cast<int>(batches.size());
    // The field order here must match the reads in ReceiveClientInit: version, server index, the
    // player's index, batch size, batch count and then the batches.
    m_Stream.WriteU8(NetMsg::ClientInit);
    m_Stream.WriteU32(kNetworkProtocolVersion);
    m_Stream.WriteU32(static_cast<uint32_t>(m_PlayerID));
    m_Stream.WriteU32(static_cast<uint32_t>(index));
    m_Stream.WriteU32(static_cast<uint32_t>(batchSize));
    m_Stream.WriteU32(static_cast<uint32_t>(batchCount));
    for (int batch : batches) m_Stream.WriteU32(static_cast<uint32_t>(batch));
    LogRefusal(
        address, "join batches",
        [&] { return FormatString("Allocated %d batches of size %d for player %d", batchCount, batchSize, index); },
        kRemoteDetail);
    if (m_Peer->Send(m_Stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0, packet.systemAddress, false)) {
        LogRefusal(
            address, "join sent", [&] { return FormatString("Sent initalization to player %d", index); }, kRemoteInfo);
    } else {
        LogRefusal(address, "join send", "Failed to send initialization message to new client");
    }
    // Comes after the join message because the client needs its index and role before replayed
    // calls mean anything to it. Scripts are told last, so calls they make in response come after
    // the buffered ones.
    SendBufferedRPCs(entry);
    SendMessageToEveryone(kPlayerConnected, index);
}

bool NetworkManager::IsFromConnectedSystem(const NetKit::SystemAddress& sender) const {
    // With a proxy in use only the proxy counts, even though m_ServerAddress holds the real
    // server's address until the join is done. Without one, nobody matches until m_ServerAddress
    // has been assigned.
    if (m_UseProxy && IsSet(m_ProxyAddress)) return sender == m_ProxyAddress;
    return !m_ServerAddress.IsUnassigned() && sender == m_ServerAddress;
}

// Turns this peer into a client. The checks, including those on the batches, run before the
// allocator, table or role is changed, so a refused message leaves the peer as it was and a good
// one can still follow.
void NetworkManager::ReceiveClientInit(const NetKit::Packet& packet) {
    const std::string senderText = packet.systemAddress.ToString();
    // Only the system this peer asked to join may make it a client, and only once.
    if (m_PeerType != kDisconnected) {
        LogRefusal(packet.systemAddress, "client init", [&] {
            return FormatString("Ignoring client initialization from %s: this peer is already a %s", senderText.c_str(),
                                IsServer() ? "server" : "client");
        });
        return;
    }
    if (!IsFromConnectedSystem(packet.systemAddress)) {
        LogRefusal(packet.systemAddress, "client init", [&] {
            return FormatString(
                "Ignoring client initialization from %s, which is not the server this peer connected to",
                senderText.c_str());
        });
        return;
    }
    NetKit::BitStream in(packet.data, packet.bitSize);
    uint32_t version = 0, serverIndex = 0, ownIndex = 0, batchSize = 0, batchCount = 0;
    if (!in.IgnoreBits(8) || !in.ReadU32(version) || !in.ReadU32(serverIndex) || !in.ReadU32(ownIndex) ||
        !in.ReadU32(batchSize) || !in.ReadU32(batchCount)) {
        LogRefusal(packet.systemAddress, "client init",
                   [&] { return FormatString("Malformed client initialization from %s", senderText.c_str()); });
        return;
    }
    if (batchSize == 0 || batchSize > static_cast<uint32_t>(INT_MAX)) {
        LogRefusal(packet.systemAddress, "client init", [&] {
            return FormatString("Refusing client initialization from %s: batch size %u", senderText.c_str(), batchSize);
        });
        return;
    }
    // Widened to 64 bits because the product can pass 32: a count of 134217728 times 32 is
    // 4294967296, which would wrap to 0 and pass. Tested before the vector is sized from the
    // count.
    if (static_cast<uint64_t>(batchCount) * 32 > in.GetNumberOfUnreadBits()) {
        LogRefusal(packet.systemAddress, "client init", [&] {
            return FormatString("Refusing client initialization from %s: %u batches do not fit the message",
                                senderText.c_str(), batchCount);
        });
        return;
    }
    std::vector<uint32_t> batches(batchCount);
    // The result need not be tested, as the size check above has shown that the bits are there.
    for (uint32_t& batch : batches) in.ReadU32(batch);
    // Ids past the wire's range could never be sent, so views named by them would go unheard.
    for (uint32_t batch : batches) {
        if (!NetworkViewIDAllocator::IsBatchInWireRange(batch, batchSize)) {
            LogRefusal(packet.systemAddress, "client init", [&] {
                return FormatString(
                    "Network: refused the initialization from %s: batch %u of size %u holds view ids past %u",
                    senderText.c_str(), batch, batchSize, NetworkViewIDAllocator::kMaximumAllocatedID);
            });
            return;
        }
    }
    m_Allocator.Initialize(static_cast<int>(batchSize), m_MinimumAllocatableViewIDs,
                           static_cast<NetworkPlayer>(serverIndex), static_cast<NetworkPlayer>(ownIndex));
    for (uint32_t batch : batches) m_Allocator.FeedAvailableBatch(static_cast<int>(batch));
    m_PlayerID = static_cast<NetworkPlayer>(ownIndex);

    PlayerTable server;
    server.playerIndex = static_cast<NetworkPlayer>(serverIndex);
    server.initIndex = 0;
    server.playerAddress = packet.systemAddress;
    server.guid = packet.guid.ToString();
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendingEnabled = 0xFFFFFFFFu;
    // Joined through a proxy, the client swaps the real server's address for the proxy's: state
    // updates, batch requests and sender checks use m_ServerAddress from now on and must reach or
    // match the proxy.
    if (m_UseProxy) m_ServerAddress = m_ProxyAddress;
    SendMessageToEveryone(kConnectedToServer, 0);
    LogRefusal(
        packet.systemAddress, "player id", [&] { return FormatString("Set player ID to %d\n", m_PlayerID); },
        kRemoteInfo);
}

// Gives the lowest free slot: with slots 0 and 2 taken it returns 1, and with no gap the list
// grows by one. Reuse keeps these indices small, while player indices keep climbing.
int NetworkManager::AllocateScopeIndex() {
    size_t index = 0;
    while (index < m_UsedInitIndices.size() && m_UsedInitIndices[index]) ++index;
    if (index == m_UsedInitIndices.size())
        m_UsedInitIndices.push_back(true);
    else
        m_UsedInitIndices[index] = true;
    // A reused index belonged to a player who left: the new one gets every view's full state.
    for (NetworkView* view : m_AllNetworkViews) view->ResetScopeIndex(static_cast<int>(index));
    return static_cast<int>(index);
}

void NetworkManager::SendViewStates() {
    const NetKit::SystemAddress own = m_Peer->GetInternalID();
    // A copy: a script's serializer may add or remove views.
    const std::vector<NetworkView*> views = m_Sources;
    for (NetworkView* view : views) {
        if ((m_SendingEnabled & (1u << view->GetGroup())) == 0) continue;
        // A client sends just the views it owns, which it finds by its own internal address; a
        // server sends its views to everyone but their owners.
        if (IsServer()) {
            view->SendToAllButOwner();
        } else if (IsClient() && view->GetOwnerAddress() == own) {
            view->SendState(m_ServerAddress, false);
        }
    }
}

NetworkView* NetworkManager::ViewIDToNetworkView(const NetworkViewID& viewID) {
    if (NetworkView* view = FindNetworkView(viewID)) return view;
    LogRefusal(NetKit::UNASSIGNED_SYSTEM_ADDRESS, "view id lookup", [&] {
        return FormatString("View ID %s not found during lookup. Strange behaviour may occur",
                            viewID.GetString().c_str());
    });
    return nullptr;
}

bool NetworkManager::IsScopeIndexInUse(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_UsedInitIndices.size() && m_UsedInitIndices[index];
}

// Takes a departed player out of the table and settles what it held: scope slot, buffered-call
// usage and allocator records. Scripts hear first, with the entry still present but marked as
// disconnected, so they can still look the player up.
void NetworkManager::RemovePlayer(const NetKit::SystemAddress& address) {
    auto found = std::find_if(m_Players.begin(), m_Players.end(),
                              [&](const PlayerTable& entry) { return entry.playerAddress == address; });
    if (found == m_Players.end()) {
        LogRefusal(address, "unknown leave", "A client which was not in the connected player list disconnected. ???");
        return;
    }
    found->isDisconnected = true;
    // Copied before scripts run, because their handlers may change m_Players and leave found
    // pointing at nothing valid.
    const bool relayed = found->relayed;
    const NetworkPlayer index = found->playerIndex;
    const int scope = found->initIndex;
    SendMessageToEveryone(kPlayerDisconnected, index);
    if (scope >= 0 && static_cast<size_t>(scope) < m_UsedInitIndices.size()) m_UsedInitIndices[scope] = false;
    MoveBufferUsageToHost(index, address.binaryAddress);
    m_Allocator.ForgetPlayer(index);
    // A script may have changed the table while it heard of the leave.
    found = std::find_if(m_Players.begin(), m_Players.end(),
                         [&](const PlayerTable& entry) { return entry.playerIndex == index; });
    if (found != m_Players.end()) m_Players.erase(found);
    if (relayed && IsServer()) ApplyIncomingLimit();
}

void NetworkManager::RemoveRelayedPlayers() {
    // Addresses are collected first because RemovePlayer erases from m_Players, which would break
    // a loop over it.
    std::vector<NetKit::SystemAddress> relayed;
    for (const PlayerTable& entry : m_Players) {
        if (entry.relayed) relayed.push_back(entry.playerAddress);
    }
    for (const NetKit::SystemAddress& address : relayed) RemovePlayer(address);
}

unsigned NetworkManager::UnjoinedLinkPlaces() const {
    // At least one place is kept even if the setting is 0 or negative, since a direct player
    // starts as an unjoined link and needs such a place to connect.
    return static_cast<unsigned>(std::max(1, m_Limits.unjoinedLinkPlaces));
}

void NetworkManager::ApplyIncomingLimit() {
    // Only a server takes links.
    if (!IsServer()) {
        m_Peer->SetMaximumIncomingConnections(0);
        m_Peer->SetMaximumIdleLinksPerHost(0);
        m_Peer->SetJoinAdmission(0, 0);
        return;
    }
    // The kit takes hellos by the join rule as they arrive: this peer's frame may come too late
    // for a player whose hello finds the places taken, and a full server must refuse the hello
    // itself (18) rather than accept a link it then drops.
    m_Peer->SetMaximumIdleLinksPerHost(static_cast<unsigned>(std::max(1, m_Limits.unjoinedLinksPerHost)));
    m_Peer->SetJoinAdmission(NetMsg::ClientHello, UnjoinedLinkPlaces());
    // With a maximum of 32 and 3 relayed players the kit may take 29 direct ones. The max keeps a
    // lowered maximum from turning negative and becoming huge as an unsigned.
    const int relayed = static_cast<int>(std::count_if(m_Players.begin(), m_Players.end(),
                                                       [](const PlayerTable& entry) { return entry.relayed; }));
    m_Peer->SetMaximumIncomingConnections(static_cast<unsigned>(std::max(0, m_MaxConnections - relayed)));
}

int NetworkManager::JoinBatchCount() const {
    // Rounds up: 100 ids in batches of 50 need 99 / 50 + 1 = 2 batches, and 101 need 3. The outer
    // max keeps a negative minimum from giving a negative count.
    const int batchSize = std::max(1, m_Allocator.GetBatchSize());
    return std::max(0, (m_MinimumAllocatableViewIDs - 1) / batchSize + 1);
}

void NetworkManager::WriteRemoteLines(const std::vector<NetKit::LogLimiter::Line>& lines) const {
    for (const NetKit::LogLimiter::Line& line : lines) {
        if (line.style == kRemoteError) {
            if (m_DebugLevel >= kNetworkLogOff) ErrorString(line.text);
        } else {
            LogString(line.text);
        }
    }
}

// Chooses the address under which log lines about a peer are counted. A stable peer keeps its own
// address and port; for others the port becomes 0, so that the ports of one host share a count and
// a sender cannot get a fresh one by changing its port.
NetKit::SystemAddress NetworkManager::RemoteLineKey(const NetKit::SystemAddress& peer) {
    if (peer == NetKit::UNASSIGNED_SYSTEM_ADDRESS || peer.port == 0) return peer;
    // A player's link and this peer's own services are their own; the port of a link that has
    // not joined, or has gone, is the sender's to change.
    if (GetPlayerEntry(peer) != nullptr) return peer;
    const bool unjoined = std::any_of(m_UnjoinedLinks.begin(), m_UnjoinedLinks.end(),
                                      [&](const UnjoinedLink& link) { return link.address == peer; });
    if (!unjoined && m_Peer->IsConnected(peer)) return peer;
    for (const NetKit::SystemAddress* service : {&m_MasterServerID, &m_OldMasterServerID, &m_FacilitatorID,
                                                 &m_OldFacilitatorID, &m_ProxyAddress, &m_ServerAddress}) {
        if (peer == *service) return peer;
    }
    return {peer.binaryAddress, 0};
}

void NetworkManager::FlushRemoteLines() {
    std::vector<NetKit::LogLimiter::Line> untold;
    m_RemoteLines.ForgetAll(untold);
    WriteRemoteLines(untold);
}

// Called when a peer's link has ended, so that its held-back counts are reported and its record
// does not linger.
void NetworkManager::ReportRefusalCounts(const NetKit::SystemAddress& peer) {
    std::vector<NetKit::LogLimiter::Line> lines;
    m_RemoteLines.Forget(peer, lines);
    WriteRemoteLines(lines);
}

// Decides whether one more call may be kept for later joiners, without counting it; ChargeBuffer
// does that. A refusal concerns only the buffering, and the first limit reached names the reason.
bool NetworkManager::MayBufferRPC(NetworkPlayer sender, size_t bytes, const NetKit::SystemAddress& from) {
    // The server's own calls are the game's, not a client's cost.
    if (sender == m_PlayerID) return true;
    const auto found = m_BufferUsage.find(sender);
    BufferUsage usage = found != m_BufferUsage.end() ? found->second : BufferUsage();
    // What players from the same host had left behind when this one joined counts as its own.
    const auto inherited = m_InheritedUsage.find(sender);
    if (inherited != m_InheritedUsage.end()) {
        usage.calls += inherited->second.calls;
        usage.bytes += inherited->second.bytes;
    }
    const char* kind = nullptr;
    std::string reason;
    // Calls are compared with >= because the new one comes on top: at the default of 1024, 1000
    // own and 24 inherited calls leave no room. Bytes are compared with > after adding the new
    // ones, so reaching the limit exactly is allowed.
    if (usage.calls >= m_Limits.bufferedCallsPerPlayer) {
        kind = "buffer calls";
        reason = FormatString("it has %d buffered calls, the most one player may", usage.calls);
    } else if (usage.bytes + bytes > m_Limits.bufferedBytesPerPlayer) {
        kind = "buffer bytes";
        reason = FormatString("%zu more bytes would pass the %zu one player may have buffered", bytes,
                              m_Limits.bufferedBytesPerPlayer);
    } else if (m_BufferTotal.calls >= m_Limits.bufferedCallsTotal ||
               m_BufferTotal.bytes + bytes > m_Limits.bufferedBytesTotal) {
        kind = "buffer full";
        reason = FormatString("the buffer holds %d calls of %zu bytes, the most it may", m_BufferTotal.calls,
                              m_BufferTotal.bytes);
    }
    if (kind == nullptr) return true;
    LogRefusal(from, kind, [&] {
        return FormatString("Network: did not buffer a call from player %d for later joiners: %s", sender,
                            reason.c_str());
    });
    return false;
}

// Counts a call into the buffer with sign 1 and out of it with -1. A call of a player who left
// with calls still buffered is booked on its host, since its own usage record has been moved
// there; the grand total changes in either case.
void NetworkManager::ChargeBuffer(NetworkPlayer sender, size_t bytes, int sign) {
    BufferUsage* usage = nullptr;
    const auto departed = m_DepartedHosts.find(sender);
    if (departed != m_DepartedHosts.end()) {
        usage = &m_DepartedUsage[departed->second.host];
        // Runs before the record may be erased below, as it reads the host and leftAt from it.
        if (sign < 0) ReleaseInheritedUsage(departed->second, bytes);
        departed->second.calls += sign;
        if (departed->second.calls <= 0) m_DepartedHosts.erase(departed);
    } else {
        usage = &m_BufferUsage[sender];
    }
    for (BufferUsage* counted : {usage, &m_BufferTotal}) {
        if (sign > 0) {
            ++counted->calls;
            counted->bytes += bytes;
        } else {
            // Both counts stop at 0. bytes is unsigned, so taking away more than it holds would
            // wrap to a huge value and make the limit seem passed.
            counted->calls = std::max(0, counted->calls - 1);
            counted->bytes -= std::min(counted->bytes, bytes);
        }
    }
}

void NetworkManager::ReleaseInheritedUsage(const DepartedSender& departed, size_t bytes) {
    // Those who joined after it were charged for its call; the call is gone for them too.
    for (const PlayerTable& entry : m_Players) {
        // leftAt is the highest index given out when the sender left. If that was 5, players up to
        // 5 were already there and inherited nothing from it, while a player 6 from the same host
        // did.
        if (entry.playerAddress.binaryAddress != departed.host || entry.playerIndex <= departed.leftAt) continue;
        const auto inherited = m_InheritedUsage.find(entry.playerIndex);
        if (inherited == m_InheritedUsage.end()) continue;
        inherited->second.calls = std::max(0, inherited->second.calls - 1);
        inherited->second.bytes -= std::min(inherited->second.bytes, bytes);
    }
}

// Called as a player leaves. Its inherited share is simply dropped, because the calls behind it
// are already in the host's usage; adding it would count them twice. Only its own calls are moved
// over, and the record of where they went lets ChargeBuffer find the host later.
void NetworkManager::MoveBufferUsageToHost(NetworkPlayer player, uint32_t host) {
    m_InheritedUsage.erase(player);
    const auto found = m_BufferUsage.find(player);
    if (found == m_BufferUsage.end()) return;
    if (found->second.calls > 0) {
        BufferUsage& left = m_DepartedUsage[host];
        left.calls += found->second.calls;
        left.bytes += found->second.bytes;
        m_DepartedHosts[player] = {host, found->second.calls, m_HighestPlayerID};
    }
    m_BufferUsage.erase(found);
}

void NetworkManager::AdmitUnjoinedLink(const NetKit::SystemAddress& address) {
    // Drops an earlier entry for the same address, so one link has one deadline.
    ForgetUnjoinedLink(address);
    // The kit has capped them already (its join rule): this only keeps the join deadline.
    m_UnjoinedLinks.push_back({address, m_Peer->GetTime() + m_Limits.joinTimeoutMs});
}

bool NetworkManager::ForgetUnjoinedLink(const NetKit::SystemAddress& address) {
    const auto gone = std::remove_if(m_UnjoinedLinks.begin(), m_UnjoinedLinks.end(),
                                     [&](const UnjoinedLink& link) { return link.address == address; });
    const bool found = gone != m_UnjoinedLinks.end();
    m_UnjoinedLinks.erase(gone, m_UnjoinedLinks.end());
    return found;
}

void NetworkManager::ExpireUnjoinedLinks() {
    const uint64_t now = m_Peer->GetTime();
    // The expired addresses are gathered first, since ForgetUnjoinedLink erases from the list
    // being read.
    std::vector<NetKit::SystemAddress> expired;
    for (const UnjoinedLink& link : m_UnjoinedLinks) {
        if (now >= link.deadline) expired.push_back(link.address);
    }
    for (const NetKit::SystemAddress& address : expired) {
        ForgetUnjoinedLink(address);
        LogRefusal(NetKit::SystemAddress{address.binaryAddress, 0}, "join timeout", [&] {
            return FormatString("Network: closed the link from %s: it did not join within %g s",
                                address.ToString().c_str(), static_cast<double>(m_Limits.joinTimeoutMs) / 1000.0);
        });
        // It never joined: a refusal, as for any link closed before its join.
        m_Peer->RefuseConnection(address, NetKit::ConnectionAttemptFailed);
        ReportRefusalCounts(address);
    }
}

bool NetworkManager::IsFromOwnServer(const NetKit::SystemAddress& sender, const char* what) {
    if (IsServer() || IsFromConnectedSystem(sender)) return true;
    LogRefusal(sender, what, [&] {
        return FormatString("Network: ignored %s from %s, which is not this peer's server", what,
                            sender.ToString().c_str());
    });
    return false;
}

// Views are kept in two lists and an id may be in either, so both are searched. Null means no such
// view; unlike ViewIDToNetworkView, this logs nothing.
NetworkView* NetworkManager::FindNetworkView(const NetworkViewID& viewID) const {
    for (const std::vector<NetworkView*>* list : {&m_Sources, &m_NonSyncSources}) {
        for (NetworkView* view : *list)
            if (view->GetViewID() == viewID) return view;
    }
    return nullptr;
}

// The pointer leads into m_Players and is valid only until an entry is added or removed.
PlayerTable* NetworkManager::GetPlayerEntry(NetworkPlayer player) {
    for (PlayerTable& entry : m_Players) {
        if (entry.playerIndex == player) return &entry;
    }
    return nullptr;
}

const PlayerTable* NetworkManager::GetPlayerEntry(NetworkPlayer player) const {
    // The cast is sound because the lookup it calls only reads the table; the result is handed
    // back as const.
    return const_cast<NetworkManager*>(this)->GetPlayerEntry(player);
}

PlayerTable* NetworkManager::GetPlayerEntry(const NetKit::SystemAddress& address) {
    for (PlayerTable& entry : m_Players) {
        if (entry.playerAddress == address) return &entry;
    }
    return nullptr;
}

NetworkPlayer NetworkManager::GetIndexFromSystemAddress(const NetKit::SystemAddress& address) const {
    for (const PlayerTable& entry : m_Players) {
        if (entry.playerAddress == address) return entry.playerIndex;
    }
    return kUndefinedPlayerIndex;
}

NetKit::SystemAddress NetworkManager::GetSystemAddressFromIndex(NetworkPlayer player) const {
    const PlayerTable* entry = GetPlayerEntry(player);
    return entry ? entry->playerAddress : NetKit::UNASSIGNED_SYSTEM_ADDRESS;
}

void NetworkManager::SetReceivingEnabled(NetworkPlayer player, int group, bool enabled) {
    PlayerTable* entry = GetPlayerEntry(player);
    if (entry == nullptr) {
        LogOwnError("SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    if (!IsGroupInRange(group)) return;
    if (enabled) {
        entry->mayReceiveGroups |= GroupBit(group);
    } else {
        entry->mayReceiveGroups &= ~GroupBit(group);
    }
}

// MaySend reads the mask changed here. It acts for one player, whereas SetSendingGlobal changes
// the mask that SendViewStates tests for a view before it looks at any player.
void NetworkManager::SetSendingSpecific(NetworkPlayer player, int group, bool enabled) {
    PlayerTable* entry = GetPlayerEntry(player);
    if (entry == nullptr) {
        LogOwnError("SetSendingEnabled failed because the player is not connected.");
        return;
    }
    if (!IsGroupInRange(group)) return;
    if (enabled) {
        LogOwnInfo("Enabling sending group %d for player %d", group, player);
        entry->maySendGroups |= GroupBit(group);
    } else {
        LogOwnInfo("Disabling sending group %d for player %d", group, player);
        entry->maySendGroups &= ~GroupBit(group);
    }
}

void NetworkManager::SetSendingGlobal(int group, bool enabled) {
    if (!IsGroupInRange(group)) return;
    if (enabled) {
        m_SendingEnabled |= GroupBit(group);
    } else {
        m_SendingEnabled &= ~GroupBit(group);
    }
}

bool NetworkManager::MaySend(const NetKit::SystemAddress& address, int group) {
    const PlayerTable* entry = GetPlayerEntry(address);
    if (entry == nullptr) {
        LogOwnInfo("NetworkPlayer instance not found for address %s, probably not connected",
                   address.ToString().c_str());
        return false;
    }
    return IsGroupInRange(group) && (entry->maySendGroups & GroupBit(group)) != 0;
}

bool NetworkManager::GetReceivingEnabled(NetworkPlayer player, int group) const {
    const PlayerTable* entry = GetPlayerEntry(player);
    return entry != nullptr && IsGroupInRange(group) && (entry->mayReceiveGroups & GroupBit(group)) != 0;
}

// Stored twice: the allocator works from its copy at once, and the member is used when a new
// session initializes the allocator and when JoinBatchCount sizes a join.
void NetworkManager::SetMinimumAllocatableViewIDs(int count) {
    m_MinimumAllocatableViewIDs = count;
    m_Allocator.SetMinimumAvailable(count);
}

void NetworkManager::SetMaxConnections(int connections) {
    if (connections < -1) {
        LogOwnError("Invalid maximum connection count %d", connections);
        return;
    }
    // -1 freezes the server at its present number of connections, so nobody new gets in until a
    // place falls free.
    m_MaxConnections = connections == -1 ? GetConnectionCount() : connections;
    ApplyIncomingLimit();
}

double NetworkManager::GetTime() const { return static_cast<double>(m_Peer->GetTime()) / 1000.0; }

int NetworkManager::GetAveragePing(NetworkPlayer player) const {
    const PlayerTable* entry = GetPlayerEntry(player);
    return entry ? m_Peer->GetAveragePing(entry->playerAddress) : -1;
}

int NetworkManager::GetLastPing(NetworkPlayer player) const { return GetAveragePing(player); }

void NetworkManager::SetIncomingPassword(const std::string& password) {
    if (password.empty()) {
        m_Peer->SetIncomingPassword(nullptr, 0);
    } else {
        m_Peer->SetIncomingPassword(password.data(), static_cast<int>(password.size()));
    }
}

std::string NetworkManager::GetIncomingPassword() const {
    int length = 0;
    // Asked twice: the first call, with no buffer, only yields the length, and the second fills a
    // string of that size.
    m_Peer->GetIncomingPassword(nullptr, &length);
    if (length <= 0) return std::string();
    std::string password(static_cast<size_t>(length), '\0');
    m_Peer->GetIncomingPassword(&password[0], &length);
    password.resize(static_cast<size_t>(std::max(0, length)));
    return password;
}

void NetworkManager::InitializeSecurity() {
    // Security has to be set up before the peer is started, so on a running peer the call is
    // refused.
    if (m_Peer->IsActive()) {
        LogOwnError("You may not be connected when initializing security layer.");
        return;
    }
    m_Peer->InitializeSecurity();
}

bool NetworkManager::IsProxiedServerQuery(NetworkPlayer player) const {
    // Scripts on a proxied server may ask for player -2 to learn the proxy's address and the relay
    // port, by which clients reach it.
    return player == kProxiedServerPlayer && IsServer() && m_UseProxy;
}

std::string NetworkManager::GetIPAddress(NetworkPlayer player) const {
    if (IsProxiedServerQuery(player)) return m_ProxyAddress.ToString(false);
    const PlayerTable* entry = GetPlayerEntry(player);
    return entry ? entry->playerAddress.ToString(false) : std::string();
}

int NetworkManager::GetPort(NetworkPlayer player) const {
    if (IsProxiedServerQuery(player)) return m_RelayPort;
    const PlayerTable* entry = GetPlayerEntry(player);
    return entry ? entry->playerAddress.port : 0;
}

std::string NetworkManager::GetGUID(NetworkPlayer player) const {
    if (IsProxiedServerQuery(player)) return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    const PlayerTable* entry = GetPlayerEntry(player);
    return entry ? entry->guid : std::string("0");
}

NetKit::SystemAddress NetworkManager::GetExternalAddress() const {
    // The kit knows how one connected system sees this peer: the server, or the first client.
    const NetKit::SystemAddress target =
        !m_ServerAddress.IsUnassigned() ? m_ServerAddress
                                        : (m_Players.empty() ? NetKit::UNASSIGNED_SYSTEM_ADDRESS : m_Players[0].playerAddress);
    return m_Peer->GetExternalID(target);
}

std::string NetworkManager::GetExternalIP() const { return GetExternalAddress().ToString(false); }

int NetworkManager::GetExternalPort() const { return GetExternalAddress().port; }

int NetworkManager::GetLocalPort() const { return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0; }

std::string NetworkManager::GetLocalGUID() const { return m_Peer->GetMyGUID().ToString(); }

// Tops up the batches when they run low, then takes an id from what is there. The server adds
// batches on the spot. A client's requests are answered later through ReceiveViewIDBatch, so this
// call has to be served from ids the client already holds.
NetworkViewID NetworkManager::AllocateViewID() {
    const int needed = m_Allocator.BatchesNeeded();
    if (needed > 0 && IsServer()) {
        for (int i = 0; i < needed; ++i) m_Allocator.AddAvailableBatch(m_Allocator.AllocateBatch(m_PlayerID));
    } else if (needed > 0 && IsClient()) {
        // Recorded as pending first, so that the next call does not ask for the same batches
        // again.
        m_Allocator.AddPendingBatchRequests(needed);
        const NetKit::BitStream noArguments;
        for (int i = 0; i < needed; ++i) {
            // Behind the relay proxy the server is reached only through it.
            const bool sent = m_UseProxy ? SendProxiedRPC(NetMsg::ProxyToServer, m_ServerAddress, kRequestViewIDBatch,
                                                          noArguments, nullptr)
                                         : m_Peer->Rpc(kRequestViewIDBatch, noArguments, NetKit::HighPriority,
                                                       NetKit::ReliableOrdered, 0, m_ServerAddress, false, nullptr);
            if (!sent) {
                LogOwnError("Failed to request view id batch");
            }
        }
    }
    const NetworkViewID id = m_Allocator.AllocateViewID();
    // The unassigned id is still returned after the error, so callers have to test for it.
    if (id.IsUnassigned()) {
        LogOwnError(
            "Failed to allocate view id because no NetworkView's were available to allocate from. You "
            "should increase the minimum client NetworkViewID count.");
    }
    LogOwnInfo("Allocating view ID %s.\n", id.GetString().c_str());
    return id;
}

// Runs on the server when a client asks for a batch. The reply is wrapped for the proxy if the
// player is relayed, and otherwise goes straight to the caller.
void NetworkManager::RequestViewIDBatch(const NetKit::RpcParameters& call) {
    const PlayerTable* entry = IsServer() ? GetPlayerEntry(call.sender) : nullptr;
    if (entry == nullptr) {
        LogRefusal(call.sender, "batch request", "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const NetworkPlayer player = entry->playerIndex;
    // A client asks again only once its ids run low; more than that is hoarding.
    const int unused = m_Allocator.UnusedBatchCount(player);
    // With batches of 50, a minimum of 100 and 4 spare ones allowed, a join gives 2 batches, so a
    // player holding 6 unused batches is refused a seventh.
    if (unused >= JoinBatchCount() + m_Limits.spareViewIDBatchesPerPlayer) {
        LogRefusal(call.sender, "batch unused", [&] {
            return FormatString("Network: refused a view id batch for player %d: %d of its batches are still unused",
                                player, unused);
        });
        return;
    }
    const int batch = m_Allocator.AllocateBatch(player);
    if (batch < 0) {
        LogRefusal(call.sender, "batch range", [&] {
            return FormatString("Network: refused a view id batch for player %d: its ids would pass %u", player,
                                NetworkViewIDAllocator::kMaximumAllocatedID);
        });
        return;
    }
    NetKit::BitStream arguments;
    arguments.WriteU32(static_cast<uint32_t>(batch));
    const bool sent = entry->relayed ? SendProxiedRPC(NetMsg::ProxyToClient, entry->playerAddress, kReceiveViewIDBatch,
                                                      arguments, nullptr)
                                     : m_Peer->Rpc(kReceiveViewIDBatch, arguments, NetKit::HighPriority,
                                                   NetKit::ReliableOrdered, 0, call.sender, false, nullptr);
    if (sent) {
        LogRefusal(
            call.sender, "batch sent",
            [&] { return FormatString("Sent batch %d of size %d to %d\n", batch, m_Allocator.GetBatchSize(), player); },
            kRemoteDetail);
    } else {
        LogRefusal(call.sender, "batch send", "Failed to send RPC batch to client!");
    }
}

void NetworkManager::ReceiveViewIDBatch(const NetKit::RpcParameters& call) {
    NetKit::BitStream in(call.input, call.numberOfBitsOfData);
    uint32_t batch = 0;
    // Only the server may hand out ids: a batch from elsewhere could overlap one in use. An
    // unassigned server address is ruled out first, so that it cannot match an unassigned sender.
    if (!in.ReadU32(batch) || m_ServerAddress.IsUnassigned() || call.sender != m_ServerAddress ||
        !NetworkViewIDAllocator::IsBatchInWireRange(batch, static_cast<uint32_t>(m_Allocator.GetBatchSize()))) {
        LogRefusal(call.sender, "batch", "Failed receiving RPC batch index");
        return;
    }
    m_Allocator.FeedAvailableBatch(static_cast<int>(batch));
    // Settles one of the pending requests that AllocateViewID recorded, so that it may ask again
    // when ids run low.
    m_Allocator.ReceivedRequestedBatch();
}

void NetworkManager::SetAssetToPrefab(const AssetToPrefab& prefabs) {
    m_AssetToPrefab = prefabs;
    RebuildPrefabLookup();
}

void NetworkManager::RebuildPrefabLookup() {
    m_PrefabToAsset.clear();
    for (const auto& pair : m_AssetToPrefab) {
        m_PrefabToAsset[pair.second.GetInstanceID()] = pair.first;
    }
}

GUID NetworkManager::GetPrefabGUID(InstanceID prefab) const {
    const auto found = m_PrefabToAsset.find(prefab);
    // A prefab not in the set gives a default GUID, so callers have to test for that.
    return found != m_PrefabToAsset.end() ? found->second : GUID();
}

GameObject* NetworkManager::GetPrefab(const GUID& guid) const {
    const auto found = m_AssetToPrefab.find(guid);
    return found != m_AssetToPrefab.end() ? found->second.Resolve() : nullptr;
}

NetworkManager* GetNetworkManagerPtr() {
    Object* manager = GetGlobalManager(kNetworkManager);
    // The type is checked before the cast, and null is returned while the manager is not there, so
    // this form suits code that may run before the managers are loaded.
    return manager && manager->IsDerivedFrom(NetworkManager::GetClassIDStatic()) ? static_cast<NetworkManager*>(manager)
                                                                                 : nullptr;
}

NetworkManager& GetNetworkManager() {
    NetworkManager* manager = GetNetworkManagerPtr();
    AssertMsg(manager != nullptr, "The network manager is used before the global managers are loaded");
    return *manager;
}
