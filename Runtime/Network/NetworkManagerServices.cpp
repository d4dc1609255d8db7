// The network manager's side of the outside services: the NAT facilitator and its
// punch-through, and the relay proxy for servers and for the clients it carries.

#include "Runtime/Network/NetworkManager.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/ProxyMessages.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/NetKit.h"

namespace {

// Handles the game's dealings with two outside hosts: a facilitator that helps two peers behind
// NAT reach each other, and a proxy that relays traffic for a server. The work is driven by
// packets. ConnectToGuid only sends the facilitator a connect request, ProcessServiceConnected
// asks for the punch-through once that link is up, and ProcessNatResult connects to the address
// that came out of it. On the proxy side, ProcessServiceConnected also sends the opening request,
// and later replies and relayed messages are taken only from the proxy in use. The target GUID,
// server address and password are members because they must last from one packet to the next.
constexpr unsigned kConnectAttempts = 12;
// Passed with the 12 attempts to every Connect here: 12 tries 500 ms apart come to about 6
// seconds.
constexpr unsigned kConnectIntervalMs = 500;

// The all-ones address marks "not set". The port is not looked at, so an address can carry a
// configured port while its host is still unresolved; ResolveServiceAddress depends on that.
bool IsAddressSet(const NetKit::SystemAddress& address) { return address.binaryAddress != 0xFFFFFFFFu; }

const char* const kCannotResolveFacilitator =
    "Cannot resolve facilitator address, make sure you are connected to the internet before connecting to a "
    "server with NAT punchthrough enabled";
const char* const kCannotResolveProxy =
    "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.";

}  // namespace

// Keeps the plugin's attachment in step with m_UseNat. The early return stops a repeated call from
// attaching or detaching the plugin twice.
void NetworkManager::SetUseNat(bool useNat) {
    if (useNat == m_UseNat) return;
    m_UseNat = useNat;
    if (useNat) {
        m_Peer->AttachPlugin(m_NatPunchthrough);
    } else {
        m_Peer->DetachPlugin(m_NatPunchthrough);
    }
}

// Starts the connection and returns before it exists: kNoError means that the request to the
// facilitator went out, not that the target was reached. Later failures are reported from
// ProcessNatResult as kFailedToConnect.
int NetworkManager::ConnectToGuid(const std::string& guidText, const std::string& password) {
    NetKit::NetGuid guid;
    // Parsed before anything is torn down, so a mistyped GUID leaves the current connection as it
    // was.
    if (!guid.FromString(guidText)) {
        LogOwnError("Invalid GUID '%s' given to connect to", guidText.c_str());
        return kIncorrectParameters;
    }
    // ProcessServiceConnected asks for the punch-through only while this flag is set, and the
    // plugin has to be attached for it.
    SetUseNat(true);
    Disconnect(200, true);
    if (!StartPeer(2, 0)) {
        LogOwnError("Failed to initialize network connection before connecting.");
        return kCreateSocketOrThreadFailure;
    }
    // The resolver logs its own failure, so nothing is added here.
    if (!ResolveFacilitatorAddress()) return kCreateSocketOrThreadFailure;
    const std::string facilitator = m_FacilitatorID.ToString();
    // The facilitator gets no password. The one given by the caller is for the game server and is
    // used once the punch-through succeeds.
    if (!m_Peer->Connect(m_FacilitatorID.ToString(false), m_FacilitatorID.port, nullptr, 0, kConnectAttempts,
                         kConnectIntervalMs)) {
        LogOwnError("Failed to connect to NAT facilitator at %s\n", facilitator.c_str());
        return kCreateSocketOrThreadFailure;
    }
    LogOwnInfo("Sent connect request to facilitator at %s\n", facilitator.c_str());
    // An empty password does not overwrite m_ServerPassword; whatever it holds at this point goes
    // to the server.
    if (!password.empty()) m_ServerPassword = password;
    // Kept for ProcessServiceConnected, which names this target to the facilitator when the
    // connection comes up.
    m_TargetGuid = guid;
    return kNoError;
}

// Fills the address in place and tells whether it can be used. An address that is already set is
// not looked up again; one that fails stays unset, so the next call tries afresh.
bool NetworkManager::ResolveServiceAddress(NetKit::SystemAddress& address, const std::string& hostName,
                                           const char* failure) const {
    if (IsAddressSet(address)) return true;
    // An empty host name skips the lookup and ends in the same failure as a name that does not
    // resolve.
    const std::string resolved = hostName.empty() ? std::string() : NetKit::LookupHostAddress(hostName);
    // The port comes from the address being filled, so it must be set beforehand: an unset address
    // with port 5000 becomes the resolved host with port 5000.
    const NetKit::SystemAddress found = NetKit::MakeAddress(resolved, address.port);
    if (resolved.empty() || !IsAddressSet(found)) {
        LogOwnError("%s", failure);
        return false;
    }
    address = found;
    return true;
}

bool NetworkManager::ResolveFacilitatorAddress() {
    return ResolveServiceAddress(m_FacilitatorID, m_FacilitatorHostName, kCannotResolveFacilitator);
}

bool NetworkManager::ResolveProxyAddress() {
    return ResolveServiceAddress(m_ProxyAddress, m_ProxyHostName, kCannotResolveProxy);
}

// The check for a set address matters: without it, a sender with the unset address would equal a
// proxy that was never resolved.
bool NetworkManager::IsFromActiveProxy(const NetKit::SystemAddress& sender) const {
    return m_UseProxy && IsAddressSet(m_ProxyAddress) && sender == m_ProxyAddress;
}

// Returns true when the new connection is to the facilitator or the proxy, even if the follow-up
// failed or there was none. False leaves the packet to the caller as one from some other peer.
bool NetworkManager::ProcessServiceConnected(const NetKit::Packet& packet) {
    const NetKit::SystemAddress& sender = packet.systemAddress;
    if (IsAddressSet(m_FacilitatorID) && sender == m_FacilitatorID) {
        const std::string facilitator = sender.ToString();
        if (IsServer()) {
            // LogRefusal serves for plain news as well as refusals; the last argument sets the
            // level. What a remote host can repeat goes through it to be limited.
            LogRefusal(
                sender, "facilitator connected",
                [&] { return FormatString("Connected to facilitator at %s\n", facilitator.c_str()); }, kRemoteInfo);
        } else if (m_UseNat) {
            LogRefusal(
                sender, "facilitator connected",
                [&] { return FormatString("Connected to facilitator at %s\n", facilitator.c_str()); }, kRemoteInfo);
            LogRefusal(
                sender, "punch-through start",
                [&] {
                    return FormatString("Doing NAT punch through to %s using %s\n", m_TargetGuid.ToString().c_str(),
                                        facilitator.c_str());
                },
                kRemoteInfo);
            // Only starts the attempt; the outcome comes back as a packet to ProcessNatResult.
            m_NatPunchthrough.OpenNAT(m_TargetGuid, m_FacilitatorID);
        }
        return true;
    }
    if (!IsAddressSet(m_ProxyAddress) || sender != m_ProxyAddress) return false;
    // m_Stream is a shared scratch buffer, so what an earlier message left must be cleared before
    // writing.
    m_Stream.Reset();
    if (IsServer()) {
        if (!m_UseProxy) {
            LogRefusal(sender, "proxy not enabled", "Connected to proxy server but proxy support not enabled.");
            return true;
        }
        WriteProxyServerInit(m_Stream);
        if (m_Peer->Send(m_Stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0, sender, false)) {
            LogRefusal(
                sender, "proxy init sent",
                [&] { return FormatString("Sending init req. to proxy server at %s", sender.ToString().c_str()); },
                kRemoteInfo);
        } else {
            LogRefusal(sender, "proxy init send", "Failed to send server init to proxy server.");
        }
        return true;
    }
    if (m_UseProxy) {
        // The frame goes to the proxy, but the address inside is the game server's, with the
        // password that server expects.
        WriteProxyClientInit(m_ServerAddress, m_ServerPassword, m_UseNat, m_Stream);
        if (m_Peer->Send(m_Stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0, sender, false)) {
            LogRefusal(
                sender, "proxy client init sent",
                [&] {
                    return FormatString("Sending init req. to %s, relayed through proxy",
                                        m_ServerAddress.ToString().c_str());
                },
                kRemoteInfo);
        } else {
            LogRefusal(sender, "proxy client init send", "Failed to send client init to server.");
        }
    }
    return true;
}

// Handles the end of a punch-through attempt. The failures have cases of their own, and any other
// id passed in is treated as success.
void NetworkManager::ProcessNatResult(const NetKit::Packet& packet, uint8_t id) {
    NetKit::BitStream in(packet.data, packet.bitSize);
    // Steps over the message id, which the caller has already read into id.
    in.IgnoreBits(8);
    const std::string facilitator = m_FacilitatorID.ToString();
    switch (id) {
        case NetKit::NatTargetNotConnected:
        case NetKit::NatConnectionToTargetLost: {
            NetKit::NetGuid target;
            // A packet too short for the GUID still counts as a failure: the unassigned GUID is
            // logged and kFailedToConnect is sent all the same.
            if (!in.ReadU64(target.g)) target = NetKit::UNASSIGNED_NET_GUID;
            // The facilitator may say it again at will: through the limiter.
            if (id == NetKit::NatTargetNotConnected) {
                LogRefusal(packet.systemAddress, "nat target not connected", [&] {
                    return FormatString("NAT target %s not connected to NAT facilitator %s\n",
                                        target.ToString().c_str(), facilitator.c_str());
                });
            } else {
                LogRefusal(packet.systemAddress, "nat target lost",
                           [&] { return FormatString("Connection to target %s lost\n", target.ToString().c_str()); });
            }
            SendMessageToEveryone(kFailedToConnect, id);
            return;
        }
        case NetKit::NatPunchthroughFailed: {
            bool initiated = false;
            // If the bit is missing, initiated stays false and the packet is taken as the
            // receiving side's, which is logged without a message to the game.
            in.ReadBit(initiated);
            if (initiated) {
                LogRefusal(packet.systemAddress, "nat initiating failed", [&] {
                    return FormatString("Initiating NAT punchthrough attempt to target %s failed\n",
                                        packet.guid.ToString().c_str());
                });
                // Only the initiating side was trying to connect, so only it reports a failed
                // connection.
                SendMessageToEveryone(kFailedToConnect, kNATPunchthroughFailed);
            } else {
                LogRefusal(packet.systemAddress, "nat receiving failed", [&] {
                    return FormatString("Receiving NAT punchthrough attempt from target %s failed\n",
                                        packet.guid.ToString().c_str());
                });
            }
            return;
        }
        default: {
            const std::string target = packet.systemAddress.ToString();
            // The byte after the id tells the sides apart. A one-byte packet, or a zero there,
            // means the other peer began the attempt and will connect to us; a nonzero byte means
            // we connect. The length is tested first so that data[1] is not read past the end.
            if (packet.length < 2 || packet.data[1] == 0) {
                LogRefusal(
                    packet.systemAddress, "punch-through accepted",
                    [&] {
                        return FormatString("Successfully accepted NAT punchthrough connection from %s\n",
                                            target.c_str());
                    },
                    kRemoteInfo);
                return;
            }
            LogRefusal(
                packet.systemAddress, "punch-through done",
                [&] { return FormatString("Successfully performed NAT punchthrough to %s\n", target.c_str()); },
                kRemoteInfo);
            // From here on the punched address is the server's: the connect below and later client
            // calls use it.
            m_ServerAddress = packet.systemAddress;
            if (!m_Peer->Connect(m_ServerAddress.ToString(false), m_ServerAddress.port, m_ServerPassword.data(),
                                 static_cast<int>(m_ServerPassword.size()), kConnectAttempts, kConnectIntervalMs)) {
                LogRefusal(packet.systemAddress, "punch-through connect",
                           "Failed to connect. This is caused by an incorrect parameters, internal error or too "
                           "many existing connections.");
            }
            return;
        }
    }
}

// Handles the proxy's answer to the server's init request. Both outcomes end in
// kServerInitialized; the argument tells them apart, kProxiedServerPlayer with a relay port and
// kUndefinedPlayerIndex without one.
void NetworkManager::ProcessProxyServerHello(const NetKit::Packet& packet) {
    // Only the proxy this server registered with may hand it a relay port.
    if (!IsServer() || !IsFromActiveProxy(packet.systemAddress)) {
        LogRefusal(packet.systemAddress, "proxy reply", [&] {
            return FormatString("Ignoring a proxy reply from %s, which is not this server's proxy",
                                packet.systemAddress.ToString().c_str());
        });
        return;
    }
    uint32_t version = 0;
    uint16_t relayPort = 0;
    if (!ReadProxyServerHello(packet.data, packet.length, version, relayPort)) {
        LogRefusal(packet.systemAddress, "proxy reply", [&] {
            return FormatString("Malformed proxy reply from %s", packet.systemAddress.ToString().c_str());
        });
        return;
    }
    // The version is only logged; no choice here depends on it.
    LogRefusal(
        packet.systemAddress, "proxy version",
        [&] { return FormatString("Proxy version %d", static_cast<int>(version)); }, kRemoteDetail);
    // Port 0 means that the proxy had none to give. m_RelayPort is then left alone, and the server
    // is still announced as initialized.
    if (relayPort > 0) {
        m_RelayPort = relayPort;
        LogRefusal(
            packet.systemAddress, "relay port",
            [&] {
                return FormatString("Successfully initialized relay service from proxy server. Using port %u.",
                                    static_cast<unsigned>(relayPort));
            },
            kRemoteDetail);
        SendMessageToEveryone(kServerInitialized, kProxiedServerPlayer);
        return;
    }
    LogRefusal(packet.systemAddress, "relay port",
               "Failed to initialize relay service from proxy server. No available ports reported.", kRemoteDetail);
    SendMessageToEveryone(kServerInitialized, kUndefinedPlayerIndex);
}

// Unwraps a client's message that came through the proxy and handles it under the client's own
// address. The checks run from the outside in: the proxy, the wrapping, the player, then the
// message id.
void NetworkManager::ProcessProxyDelivery(const NetKit::Packet& packet) {
    // Anyone else could inject players and calls under any address.
    if (!IsServer() || !IsFromActiveProxy(packet.systemAddress)) {
        LogRefusal(packet.systemAddress, "relayed", [&] {
            return FormatString("Ignoring a relayed message from %s, which is not this server's proxy",
                                packet.systemAddress.ToString().c_str());
        });
        return;
    }
    ProxyDelivery delivery;
    if (!ReadProxyDelivery(packet.data, packet.length, delivery)) {
        LogRefusal(packet.systemAddress, "relayed too short", [&] {
            return FormatString("Dropped a relayed message from %s too short for its message id",
                                packet.systemAddress.ToString().c_str());
        });
        return;
    }
    const std::string client = delivery.client.ToString();
    // The proxy speaks only for the players it brought: a direct player's calls, state and
    // leave come over its own connection.
    const PlayerTable* player = GetPlayerEntry(delivery.client);
    // A hello is let through without an entry because it is what asks for one. For other ids, an
    // address missing from the table is refused just like a direct player's.
    if (delivery.id != NetMsg::ClientHello && (player == nullptr || !player->relayed)) {
        LogRefusal(packet.systemAddress, "proxy delivery", [&] {
            return FormatString("Network: refused a proxy delivery for player %d: not relayed by that proxy",
                                player != nullptr ? player->playerIndex : kUndefinedPlayerIndex);
        });
        return;
    }
    switch (delivery.id) {
        // The call is handed on with the client as its sender. The size is in bits: a 40-byte
        // packet with the message at offset 10 gives 30 * 8 = 240. This relies on messageOffset
        // lying within the packet.
        case NetKit::RpcCall: {
            const std::string error =
                m_Peer->HandleRpcPacket(packet.data + delivery.messageOffset,
                                        (packet.length - delivery.messageOffset) * 8, delivery.client);
            if (!error.empty())
                LogRefusal(packet.systemAddress, "relayed call",
                           [&] { return FormatString("Error receiving proxy RPC: %s", error.c_str()); });
            return;
        }
        case NetKit::DisconnectionNotification:
            // Logged before RemovePlayer, because the index is looked up from the entry that is
            // about to go.
            LogRefusal(
                packet.systemAddress, "relayed player left",
                [&] {
                    return FormatString("A proxied client has disconnected from this server. Player ID %d, IP %s",
                                        GetIndexFromSystemAddress(delivery.client), client.c_str());
                },
                kRemoteInfo);
            RemovePlayer(delivery.client);
            return;
        case NetMsg::StateUpdate:
        case NetMsg::StateInitial: {
            LogRefusal(
                packet.systemAddress, "relayed state",
                [&] { return FormatString("State update from client %s, through proxy", client.c_str()); },
                kRemoteDetail);
            // The client's own address stands for it in the player table.
            NetKit::BitStream stream(packet.data + delivery.messageOffset,
                                     (packet.length - delivery.messageOffset) * 8);
            NetworkView::ReceiveStateMessage(*this, stream, delivery.client);
            return;
        }
        case NetMsg::ClientHello: {
            NetKit::Packet hello;
            // Copied from idOffset rather than messageOffset, because the handler expects the
            // message id as its first byte.
            hello.Assign(packet.data + delivery.idOffset, packet.length - delivery.idOffset);
            // The hello keeps the proxy as the address it came from; the client's own address goes
            // separately to ClientRequestsInit.
            hello.systemAddress = packet.systemAddress;
            hello.guid = packet.guid;
            // One id byte and four version bytes, highest first: 0, 0, 1, 2 reads as 258. A
            // shorter hello skips this log line but is still passed on.
            if (hello.length >= 5) {
                const uint32_t version = static_cast<uint32_t>(hello.data[1]) << 24 |
                                         static_cast<uint32_t>(hello.data[2]) << 16 |
                                         static_cast<uint32_t>(hello.data[3]) << 8 | hello.data[4];
                LogRefusal(
                    packet.systemAddress, "proxy version",
                    [&] { return FormatString("Proxy version %d", static_cast<int>(version)); }, kRemoteDetail);
            }
            ClientRequestsInit(hello, &delivery.client);
            return;
        }
        default:
            LogRefusal(packet.systemAddress, "relayed unhandled", [&] {
                return FormatString("Unhandled relayed message %d from %s", delivery.id, client.c_str());
            });
            return;
    }
}
