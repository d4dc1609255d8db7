#include "Runtime/Network/MasterServerInterface.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "External/netkit/NetKit.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/MasterServerMessages.h"
#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {

constexpr unsigned kConnectAttempts = 12;
constexpr unsigned kConnectIntervalMs = 500;
constexpr uint8_t kVersion[3] = {2, 0, 0};
constexpr uint8_t kKitConnectionBanned = 22;
// A host row takes some 50 bytes: the default packet bound of 1 MiB would drop a list of
// 20,000 hosts unread, this one holds some 300,000.
constexpr size_t kHostListPacketBytes = 16 * 1024 * 1024;

bool IsSet(const NetKit::SystemAddress& address) { return address.binaryAddress != 0xFFFFFFFFu; }

// Lines of this peer's own calls (registration, queries); what the master server sends goes
// through RemoteLine.
void OwnInfo(const std::string& text) {
    if (NetworkManager* manager = GetNetworkManagerPtr()) manager->LogOwnInfo("%s", text.c_str());
}

void OwnDetail(const std::string& text) {
    if (NetworkManager* manager = GetNetworkManagerPtr()) manager->LogOwnDetail("%s", text.c_str());
}

void OwnError(const std::string& text) {
    if (NetworkManager* manager = GetNetworkManagerPtr()) {
        manager->LogOwnError("%s", text.c_str());
    } else {
        ErrorString(text);
    }
}

// What the master server sends is its own to repeat: through the network manager's limiter.
template <typename Text>
void RemoteLine(const NetKit::SystemAddress& sender, const char* kind, const Text& text,
                NetworkManager::RemoteLineStyle style = NetworkManager::kRemoteError) {
    if (NetworkManager* manager = GetNetworkManagerPtr()) {
        if constexpr (std::is_invocable_v<const Text&>) {
            manager->LogServiceLine(sender, kind, text, style);
        } else {
            manager->LogServiceLine(
                sender, kind, [&] { return std::string(text); }, style);
        }
        return;
    }
    // No limiter without a manager; the text is still the sender's, so it is escaped.
    std::string line;
    if constexpr (std::is_invocable_v<const Text&>) {
        line = NetKit::EscapeRemoteText(text());
    } else {
        line = NetKit::EscapeRemoteText(text);
    }
    if (style == NetworkManager::kRemoteError) {
        ErrorString(line);
    } else if (style == NetworkManager::kRemotePlain) {
        LogString(line);
    }
}

// A line of a step our own call or a master server's message may start: the caller says
// which, and the master server's goes through the limiter.
void StepLine(const NetKit::SystemAddress* cause, const char* kind, const std::string& text,
              NetworkManager::RemoteLineStyle style) {
    if (cause != nullptr) {
        RemoteLine(*cause, kind, text, style);
    } else if (style == NetworkManager::kRemoteError) {
        OwnError(text);
    } else if (style == NetworkManager::kRemoteInfo) {
        OwnInfo(text);
    } else {
        OwnDetail(text);
    }
}

void SendEvent(const MessageIdentifier& message, int value) { NetworkManager::SendMessageToEveryone(message, value); }

NetKit::DatabaseCellUpdate Cell(const char* column, const NetKit::DatabaseCell& cell) {
    NetKit::DatabaseCellUpdate update;
    update.columnName = column;
    update.cell = cell;
    return update;
}

bool SameCell(const NetKit::DatabaseCell& a, const NetKit::DatabaseCell& b) {
    return a.isEmpty == b.isEmpty && a.type == b.type && a.numeric == b.numeric && a.text == b.text &&
           a.binary == b.binary;
}

}  // namespace

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_QueryPeer(NetKit::CreatePeer(kHostListPacketBytes)) {
    m_MasterServerID.port = kDefaultMasterServerPort;
    m_QueryClient.SetVersion(kVersion[0], kVersion[1], kVersion[2]);
    m_RegistrationClient.SetVersion(kVersion[0], kVersion[1], kVersion[2]);
}

MasterServerInterface::~MasterServerInterface() {
    DetachRegistrationClient();
    m_QueryPeer->DetachPlugin(m_QueryClient);
    m_QueryPeer->Shutdown(0);
}

void MasterServerInterface::RegisterClass() {
    RegisterClassOf<MasterServerInterface>(GlobalGameManager::GetClassIDStatic(), "MasterServerInterface", false);
}

void MasterServerInterface::SetQueryPeer(std::unique_ptr<NetKit::NetPeer> peer) {
    m_QueryPeer->DetachPlugin(m_QueryClient);
    m_QueryPeer->Shutdown(0);
    m_QueryPeer = std::move(peer);
}

// Timers count whole seconds of the query peer's monotonic clock, so a wall clock that is
// set back neither stalls the updates nor the idle shutdown.
int64_t MasterServerInterface::WholeSeconds() const {
    return static_cast<int64_t>(m_QueryPeer->GetTime() / 1000);
}

void MasterServerInterface::SetMasterServerAddress(const std::string& address) {
    const uint16_t port = m_MasterServerID.port;
    NetKit::SystemAddress parsed = NetKit::MakeAddress(address, port);
    if (parsed.IsUnassigned()) {
        OwnError(FormatString("Invalid master server address '%s'", address.c_str()));
        parsed.port = port;
    }
    m_MasterServerID = parsed;
}

std::string MasterServerInterface::GetMasterServerAddress() const {
    return IsSet(m_MasterServerID) ? m_MasterServerID.ToString(false) : std::string();
}

void MasterServerInterface::SetMasterServerPort(int port) {
    if (port < 0 || port > 65535) {
        OwnError(FormatString("Invalid master server port %d", port));
        return;
    }
    m_MasterServerID.port = static_cast<uint16_t>(port);
}

bool MasterServerInterface::ResolveMasterServerAddress(const NetKit::SystemAddress* cause) {
    if (IsSet(m_MasterServerID)) {
        return true;
    }
    const std::string resolved = m_DefaultHostName.empty() ? std::string() : NetKit::LookupHostAddress(m_DefaultHostName);
    const NetKit::SystemAddress address = NetKit::MakeAddress(resolved, m_MasterServerID.port);
    if (resolved.empty() || address.IsUnassigned()) {
        StepLine(cause, "master server: unresolved",
                 "Cannot resolve master server address, you must be connected to the internet before using it or "
                 "set the address to something accessible to you.",
                 NetworkManager::kRemoteError);
        return false;
    }
    m_MasterServerID = address;
    return true;
}

void MasterServerInterface::AttachRegistrationClient(NetKit::NetPeer& gamePeer) {
    if (m_RegistrationPeer == &gamePeer) {
        return;
    }
    DetachRegistrationClient();
    gamePeer.AttachPlugin(m_RegistrationClient);
    m_RegistrationPeer = &gamePeer;
}

void MasterServerInterface::DetachRegistrationClient() {
    if (m_RegistrationPeer == nullptr) {
        return;
    }
    // The game peer goes with its manager; detach only from the one still there.
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr && &manager->GetPeer() == m_RegistrationPeer) {
        m_RegistrationPeer->DetachPlugin(m_RegistrationClient);
    }
    m_RegistrationPeer = nullptr;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment) {
    const int64_t now = WholeSeconds();
    if (m_PendingRegister || m_LastRegistration >= now - 1) {
        return;
    }
    NetworkManager* manager = GetNetworkManagerPtr();
    if (gameType.empty()) {
        OwnError("Empty game type given during host registration, aborting");
        SendEvent(kMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty()) {
        OwnError("Empty game name given during host registration, aborting");
        SendEvent(kMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (manager == nullptr || manager->GetLocalPort() == 0) {
        OwnError("It's not possible to register a host until it is running.");
        SendEvent(kMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_ReconnectRegister = false;
    SendRegistration(nullptr);
}

void MasterServerInterface::SendRegistration(const NetKit::SystemAddress* cause) {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr) {
        return;
    }
    AttachRegistrationClient(manager->GetPeer());
    if (!EnsureGamePeerConnected(cause)) {
        return;
    }
    RebuildHostRow();
    m_LastRegistration = WholeSeconds();
    m_RegistrationClient.UpdateRow(m_GameType, "", 1, false, 0, m_HostRow, m_MasterServerID);
    const bool passworded = m_HostRow[4].cell.numeric != 0;
    StepLine(cause, "master server: registration",
             FormatString("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", "
                          "%d, %d, %s, \"%s\"",
                          manager->GetUseNat() ? "" : "non-", m_GameName.c_str(),
                          static_cast<int>(m_HostRow[2].cell.numeric), static_cast<int>(m_HostRow[3].cell.numeric),
                          passworded ? "password protected" : "not password protected", m_Comment.c_str()),
             NetworkManager::kRemoteDetail);
    m_Registered = true;
}

bool MasterServerInterface::EnsureGamePeerConnected(const NetKit::SystemAddress* cause) {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || !ResolveMasterServerAddress(cause)) {
        return false;
    }
    NetKit::NetPeer& peer = manager->GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerID)) {
        return true;
    }
    if (!peer.Connect(m_MasterServerID.ToString(false), m_MasterServerID.port, nullptr, 0, kConnectAttempts,
                      kConnectIntervalMs)) {
        StepLine(cause, "master server: connect", "Internal error while attempting to connect to master server",
                 NetworkManager::kRemoteError);
        SendEvent(kFailedToConnectToMasterServer, -5);
        return false;
    }
    StepLine(cause, "master server: connecting",
             FormatString("Attempting to connect to master server at %s:%d", m_MasterServerID.ToString(false).c_str(),
                          m_MasterServerID.port),
             NetworkManager::kRemoteInfo);
    m_PendingRegister = true;
    return false;
}

bool MasterServerInterface::RebuildHostRow() {
    NetworkManager& manager = GetNetworkManager();
    const int self = m_IsDedicatedServer ? 0 : 1;
    int passwordLength = 0;
    manager.GetPeer().GetIncomingPassword(nullptr, &passwordLength);

    char addressBuffer[kLocalAddressBufferSize];
    const int addressCount = GetLocalIPAddresses(addressBuffer);
    if (addressCount == 0) {
        OwnError("Could not retrieve internal IP address. Host registration failed.");
    }
    const std::vector<uint8_t> addresses(addressBuffer, addressBuffer + addressCount * kLocalAddressSlotSize);

    std::vector<NetKit::DatabaseCellUpdate> row;
    row.push_back(Cell("NAT", NetKit::DatabaseCell::Number(manager.GetUseNat() ? 1 : 0)));
    row.push_back(Cell("Game name", NetKit::DatabaseCell::Text(m_GameName)));
    row.push_back(Cell("Connected players", NetKit::DatabaseCell::Number(manager.GetConnectionCount() + self)));
    row.push_back(Cell("Player limit", NetKit::DatabaseCell::Number(manager.GetMaxConnections() + self)));
    row.push_back(Cell("Password protected", NetKit::DatabaseCell::Number(passwordLength > 0 ? 1 : 0)));
    row.push_back(Cell("IP address", NetKit::DatabaseCell::Bytes(addresses)));
    row.push_back(Cell("Port", NetKit::DatabaseCell::Number(manager.GetLocalPort())));
    row.push_back(Cell("Comment", NetKit::DatabaseCell::Text(m_Comment)));

    bool changed = row.size() != m_HostRow.size();
    for (size_t i = 0; !changed && i < row.size(); ++i) {
        changed = !SameCell(row[i].cell, m_HostRow[i].cell);
    }
    if (changed) {
        m_HostRow = row;
    }
    return changed;
}

void MasterServerInterface::UpdateHost(const NetKit::SystemAddress* cause) {
    if (!EnsureGamePeerConnected(cause)) {
        return;
    }
    if (!RebuildHostRow()) {
        return;
    }
    m_LastRegistration = WholeSeconds();
    if (GetNetworkManagerPtr() != nullptr) {
        AttachRegistrationClient(GetNetworkManager().GetPeer());
    }
    if (m_RowID < 0) {
        m_RegistrationClient.UpdateRow(m_GameType, "", 1, false, 0, m_HostRow, m_MasterServerID);
        StepLine(cause, "master server: host update", "Sent new host update to master server",
                 NetworkManager::kRemoteInfo);
    } else {
        m_RegistrationClient.UpdateRow(m_GameType, "", 1, true, static_cast<uint32_t>(m_RowID), m_HostRow,
                                       m_MasterServerID);
        StepLine(cause, "master server: host update",
                 FormatString("Sent host update to master server with identifier %d", m_RowID),
                 NetworkManager::kRemoteInfo);
    }
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost() {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr) {
        NetKit::NetPeer& peer = manager->GetPeer();
        if (IsSet(m_MasterServerID) && peer.IsConnected(m_MasterServerID) && m_RowID >= 0) {
            AttachRegistrationClient(peer);
            m_RegistrationClient.RemoveRow(m_GameType, "", static_cast<uint32_t>(m_RowID), m_MasterServerID);
        }
        if (manager->IsServer()) {
            DetachRegistrationClient();
        }
    }
    m_RowID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::QueryHostList(const std::string& gameType, const NetKit::SystemAddress* cause) {
    m_LastQuery = WholeSeconds();
    if (m_PendingQuery) {
        return;
    }
    if (gameType.empty()) {
        StepLine(cause, "master server: query game type", "Empty game type given in QueryHostList(), aborting query.",
                 NetworkManager::kRemoteError);
        return;
    }
    m_GameType = gameType;
    if (!ResolveMasterServerAddress(cause)) {
        return;
    }
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerID)) {
        m_QueryClient.QueryTable(m_GameType, "", {}, {}, m_MasterServerID, NetKit::HighPriority);
        return;
    }
    if (!m_QueryPeer->Startup(1, 30, 0)) {
        SendEvent(kFailedToConnectToMasterServer, -2);
        return;
    }
    m_QueryPeer->AttachPlugin(m_QueryClient);
    if (!m_QueryPeer->Connect(m_MasterServerID.ToString(false), m_MasterServerID.port, nullptr, 0, kConnectAttempts,
                              kConnectIntervalMs)) {
        if (m_QueryPeer->IsConnected(m_MasterServerID)) {
            StepLine(cause, "master server: query connect",
                     "Internal error while connecting to master server. Too many connected peers.",
                     NetworkManager::kRemoteError);
        } else {
            StepLine(cause, "master server: query connect", "Internal error while attempting to connect to master server.",
                     NetworkManager::kRemoteError);
            SendEvent(kFailedToConnectToMasterServer, -3);
        }
        return;
    }
    m_PendingQuery = true;
}

void MasterServerInterface::ShutdownQueryPeer(unsigned blockMs) {
    m_QueryPeer->Shutdown(blockMs);
    m_QueryPeer->DetachPlugin(m_QueryClient);
}

void MasterServerInterface::NetworkUpdate() {
    if (!m_QueryPeer) {
        return;
    }
    const int64_t now = WholeSeconds();
    if (m_UpdateRate > 0 && m_Registered && now - m_LastRegistration > m_UpdateRate && !m_GameName.empty() &&
        !m_PendingRegister) {
        UpdateHost();
    }
    if (!m_QueryPeer->IsActive()) {
        return;
    }
    if (!m_Registered && !m_PendingRegister && now - m_LastQuery > kQueryIdleSeconds) {
        ShutdownQueryPeer(50);
    }
    while (NetKit::Packet* packet = m_QueryPeer->Receive()) {
        ProcessPacket(*packet, true);
        m_QueryPeer->DeallocatePacket(packet);
    }
}

void MasterServerInterface::ProcessPacket(const NetKit::Packet& packet, bool fromQueryPeer) {
    const uint8_t id = NetworkManager::PacketID(packet);
    const std::string sender = packet.systemAddress.ToString();
    NetworkManager* manager = GetNetworkManagerPtr();
    switch (id) {
        case NetKit::ConnectionRequestAccepted:
            RemoteLine(
                packet.systemAddress, "master server: connected",
                [&] { return FormatString("Connected to master server at %s", sender.c_str()); },
                NetworkManager::kRemoteInfo);
            // Both resumptions stop at their own pending test unless it is cleared first.
            if (!fromQueryPeer && m_PendingRegister) {
                m_PendingRegister = false;
                if (m_Registered) {
                    UpdateHost(&packet.systemAddress);
                } else {
                    // After a loss the master server's own link started this: its line is limited.
                    const bool reconnect = m_ReconnectRegister;
                    m_ReconnectRegister = false;
                    SendRegistration(reconnect ? &packet.systemAddress : nullptr);
                }
            }
            if (fromQueryPeer && m_PendingQuery) {
                m_PendingQuery = false;
                QueryHostList(m_GameType, &packet.systemAddress);
            }
            return;
        case NetKit::ConnectionAttemptFailed:
            RemoteLine(packet.systemAddress, "master server: connect failed",
                       [&] { return FormatString("Failed to connect to master server at %s", sender.c_str()); });
            SendEvent(kFailedToConnectToMasterServer, NetKit::ConnectionAttemptFailed);
            m_PendingRegister = false;
            m_Registered = false;
            m_PendingQuery = false;
            return;
        case NetKit::AlreadyConnected:
            RemoteLine(packet.systemAddress, "master server: already connected",
                       "Already connected to the master server, the server probably hasn't cleaned up because of an "
                       "abrupt disconnection.");
            SendEvent(kFailedToConnectToMasterServer, NetKit::AlreadyConnected);
            m_PendingQuery = false;
            return;
        case NetKit::DisconnectionNotification:
            if (manager != nullptr) manager->ReportRefusalCounts(packet.systemAddress);
            RemoteLine(packet.systemAddress, "master server: disconnected", "Disconnected from master server",
                       NetworkManager::kRemoteInfo);
            SendEvent(kDisconnectedFromMasterServer, NetKit::DisconnectionNotification);
            m_PendingQuery = false;
            return;
        case NetKit::ConnectionLost:
            if (manager != nullptr) manager->ReportRefusalCounts(packet.systemAddress);
            if (!fromQueryPeer && manager != nullptr && manager->IsServer()) {
                RemoteLine(packet.systemAddress, "master server: lost",
                           "Lost connection to master server, reconnecting and resending host info",
                           NetworkManager::kRemoteInfo);
                m_PendingRegister = false;
                m_Registered = false;
                m_ReconnectRegister = true;
                m_HostRow.clear();
                UpdateHost(&packet.systemAddress);
                return;
            }
            RemoteLine(packet.systemAddress, "master server: lost", "Connection with master server lost");
            SendEvent(kDisconnectedFromMasterServer, NetKit::ConnectionLost);
            m_PendingQuery = false;
            return;
        case kKitConnectionBanned:
            RemoteLine(packet.systemAddress, "master server: banned", "Temporarily banned from the master server");
            SendEvent(kFailedToConnectToMasterServer, kKitConnectionBanned);
            return;
        case NetKit::DatabaseQueryReply:
            ReceiveHostList(packet);
            return;
        case NetKit::DatabaseUnknownTable:
            RemoteLine(packet.systemAddress, "master server: unknown game type", "Unkown game type");
            return;
        case NetKit::DatabaseIncorrectPassword:
            RemoteLine(packet.systemAddress, "master server: password", "Incorrect master server password");
            return;
        case NetMsg::MasterRowId: {
            uint32_t rowId = 0;
            if (!ReadMasterRowId(packet.data, packet.length, rowId) || rowId > 0x7FFFFFFFu) {
                RemoteLine(packet.systemAddress, "master server: row identifier", [&] {
                    return FormatString("Malformed row identifier from master server %s", sender.c_str());
                });
                return;
            }
            RemoteLine(
                packet.systemAddress, "master server: row identifier received",
                [&] { return FormatString("Received identifier %u from master server", rowId); },
                NetworkManager::kRemoteInfo);
            SendEvent(kMasterServerEvent, kRegistrationSucceeded);
            m_RowID = static_cast<int>(rowId);
            return;
        }
        case NetMsg::MasterRedirect:
            Redirect(packet);
            return;
        case NetMsg::MasterText: {
            std::string text;
            if (!ReadMasterText(packet.data, packet.length, text)) {
                RemoteLine(packet.systemAddress, "master server: malformed text",
                           [&] { return FormatString("Malformed message from master server %s", sender.c_str()); });
                return;
            }
            if (!text.empty()) {
                RemoteLine(
                    packet.systemAddress, "master server: text",
                    [&] { return FormatString("Message from master server: %s", text.c_str()); },
                    NetworkManager::kRemotePlain);
            }
            return;
        }
        default:
            RemoteLine(packet.systemAddress, "master server: unknown message",
                       [&] { return FormatString("Unknown message from master server (%s) %d", sender.c_str(), id); });
            return;
    }
}

void MasterServerInterface::ReceiveHostList(const NetKit::Packet& packet) {
    RemoteLine(packet.systemAddress, "master server: host list",
               "Incoming host list query response from master server.", NetworkManager::kRemoteInfo);
    HostListFaults faults;
    if (!ReadHostList(packet.data, packet.length, m_GameType, m_HostList, faults)) {
        if (!faults.tableRefusal.empty())
            RemoteLine(packet.systemAddress, "master server: host list size", faults.tableRefusal);
        m_HostList.clear();
        SendEvent(kMasterServerEvent, kHostListReceived);
        return;
    }
    // A line a kind for the whole reply, and the replies themselves through the limiter.
    const NetKit::SystemAddress& from = packet.systemAddress;
    if (faults.malformedRows > 0) {
        RemoteLine(from, "master server: host list rows",
                   "Received malformed data in the host list from the master server\n");
        if (faults.malformedRows > 1) {
            RemoteLine(
                from, "master server: host list row count",
                [&] {
                    return FormatString("%d rows of the host list from the master server were malformed",
                                        faults.malformedRows);
                },
                NetworkManager::kRemotePlain);
        }
    }
    if (faults.badAddressRows > 0) {
        RemoteLine(from, "master server: host list addresses", [&] {
            return FormatString("Malformed data inside IP information packet. Size was %f",
                                static_cast<double>(faults.firstBadAddressSize));
        });
        if (faults.badAddressRows > 1) {
            RemoteLine(
                from, "master server: host list address count",
                [&] {
                    return FormatString("%d rows of the host list from the master server had malformed IP information",
                                        faults.badAddressRows);
                },
                NetworkManager::kRemotePlain);
        }
    }
    for (size_t i = 0; i < m_HostList.size(); ++i) {
        SendEvent(kMasterServerEvent, kHostListReceived);
    }
}

void MasterServerInterface::Redirect(const NetKit::Packet& packet) {
    NetKit::SystemAddress masterServer;
    NetKit::SystemAddress facilitator;
    if (!ReadMasterRedirect(packet.data, packet.length, masterServer, facilitator)) {
        RemoteLine(packet.systemAddress, "master server: redirect", [&] {
            return FormatString("Malformed redirect from master server %s", packet.systemAddress.ToString().c_str());
        });
        return;
    }
    NetworkManager* manager = GetNetworkManagerPtr();
    const NetKit::SystemAddress previous = m_MasterServerID;
    if (manager != nullptr) {
        manager->ChangeFacilitator(facilitator);
        manager->SetOldMasterServerAddress(previous);
    }
    m_MasterServerID = masterServer;
    m_PendingRegister = false;
    m_Registered = false;
    if (manager != nullptr && manager->IsServer()) {
        manager->GetPeer().CloseConnection(previous, true);
        RemoteLine(
            packet.systemAddress, "master server: redirect taken",
            [&] {
                return FormatString("Redirecting master server host updates to %s", masterServer.ToString().c_str());
            },
            NetworkManager::kRemoteInfo);
        RemoteLine(
            packet.systemAddress, "master server: facilitator moved",
            [&] { return FormatString("Changing facilitator location to %s", facilitator.ToString().c_str()); },
            NetworkManager::kRemoteInfo);
        m_ReconnectRegister = true;
        m_HostRow.clear();
        UpdateHost(&packet.systemAddress);
        return;
    }
    RemoteLine(
        packet.systemAddress, "master server: redirect taken",
        [&] {
            return FormatString("Redirecting master server host list queries to %s", masterServer.ToString().c_str());
        },
        NetworkManager::kRemoteInfo);
    RemoteLine(
        packet.systemAddress, "master server: facilitator moved",
        [&] { return FormatString("Changing facilitator location to %s", facilitator.ToString().c_str()); },
        NetworkManager::kRemoteInfo);
    ShutdownQueryPeer(200);
    // The query to the new address must not wait for a connect to the old one.
    m_PendingQuery = false;
    QueryHostList(m_GameType, &packet.systemAddress);
}

void MasterServerInterface::NetworkDisconnected() {
    UnregisterHost();
    ShutdownQueryPeer(0);
}

void MasterServerInterface::ResetState() {
    ShutdownQueryPeer(100);
    m_HostList.clear();
    m_MasterServerID = NetKit::SystemAddress();
    m_MasterServerID.port = kDefaultMasterServerPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegister = false;
    m_Registered = false;
    m_ReconnectRegister = false;
    m_PendingQuery = false;
    m_RowID = -1;
    m_UpdateRate = 10;
    m_IsDedicatedServer = false;
    m_HostRow.clear();
}

MasterServerInterface* GetMasterServerInterfacePtr() {
    Object* manager = GetGlobalManager(kMasterServerInterface);
    return manager && manager->IsDerivedFrom(MasterServerInterface::GetClassIDStatic())
               ? static_cast<MasterServerInterface*>(manager)
               : nullptr;
}
