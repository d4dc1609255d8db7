/*
 * Runs one reachability test at a time against the tester service and turns its answers into a
 * status. Start picks the test, NAT type or public address, and opens the connection; Update,
 * called per frame, receives packets and sends the actual request once the connection stands. A
 * result goes through Finish, which stores the status, returns to kIdle and shuts the peer down,
 * so the next Start has to bring it up again. Success of the address test arrives from outside
 * through ReportIncomingConnection, because the tester then contacts the game's own peer.
 */
#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/ProxyMessages.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include "External/netkit/BitStream.h"

namespace {

// Twelve attempts 500 ms apart come to about 6 seconds, well within the 60 seconds a whole test
// may take.
constexpr unsigned kConnectAttempts = 12;
constexpr unsigned kConnectIntervalMs = 500;
constexpr unsigned kShutdownMs = 200;

// Lines of this peer's own steps (starting a test, its timeout).
void OwnInfo(const ConnectionTesterContext& context, const std::string& text) {
    if (context.logLevel >= kNetworkLogInformational) {
        LogString(text);
    }
}

// What the tester sends it may send again and again: through the network manager's limiter.
// With no manager there is no network to have brought it.
void TesterLine(const NetKit::SystemAddress& tester, const char* kind, const std::string& text,
                NetworkManager::RemoteLineStyle style = NetworkManager::kRemoteError) {
    if (NetworkManager* manager = GetNetworkManagerPtr()) {
        manager->LogServiceLine(
            tester, kind, [&] { return text; }, style);
    }
}

}  // namespace

ConnectionTester::ConnectionTester(std::unique_ptr<NetKit::NetPeer> peer, const NetKit::SystemAddress& address,
                                   NetworkSockets& sockets)
    : m_Peer(std::move(peer)), m_Sockets(sockets), m_Address(address) {
    m_Peer->AttachPlugin(m_Detection);
}

ConnectionTester::~ConnectionTester() {
    // m_Detection is declared after m_Peer and so is destroyed before it; detaching first keeps
    // the peer from holding a pointer to a dead plugin.
    m_Peer->DetachPlugin(m_Detection);
    m_Peer->Shutdown(0);
}

void ConnectionTester::SetAddress(const NetKit::SystemAddress& address) {
    m_Address = address;
    m_Status = kTesterUndetermined;
    m_Phase = kIdle;
}

// The peer's clock is monotonic; a wall clock set back or forth must not end or stall a test.
int64_t ConnectionTester::WholeSeconds() const {
    // The remainder is dropped, so clock readings of 1999 and 2000 ms already lie one second
    // apart; timeouts are exact only to about a second.
    return static_cast<int64_t>(m_Peer->GetTime() / 1000);
}

// The wire types and the statuses are numbered in different orders (1 gives 7, 3 gives 5), so the
// mapping has to be spelled out.
int ConnectionTester::StatusFromNATType(uint8_t natType) {
    switch (natType) {
        case 0:
            return kTesterPublicIPIsConnectable;
        case 1:
            return kTesterNATPunchthroughFullCone;
        case 2:
            return kTesterNATPunchthroughAddressRestricted;
        case 3:
            return kTesterLimitedNATPunchthroughPortRestricted;
        case 4:
            return kTesterLimitedNATPunchthroughSymmetric;
        default:
            return kTesterError;
    }
}

// Returns kTesterUndetermined while a test is under way and a final status only when the answer is
// known at once. An earlier result other than an error does not prevent a new test.
int ConnectionTester::Start(bool forceNAT, const ConnectionTesterContext& context) {
    if (m_Status == kTesterError) {
        // A stored error is repeated until the time limit has passed since that test began, which
        // stops callers from hammering the service: after a start at second 100, a retry is
        // possible from second 161.
        if (WholeSeconds() - m_StartTime <= kTestTimeoutSeconds) {
            return kTesterError;
        }
        m_Status = kTesterUndetermined;
    }
    // A running test is left alone, so calling Start each frame neither restarts it nor extends
    // its time limit.
    if (m_Status == kTesterUndetermined && m_Phase > kIdle) {
        return kTesterUndetermined;
    }
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 1, 0)) {
        ErrorString("Failed to initialize network connection before NAT test.");
        return kTesterError;
    }
    m_StartTime = WholeSeconds();
    const std::string address = m_Address.ToString();
    // Without a public address only the NAT type is worth asking for; forceNAT asks for it even
    // when there is one.
    if (forceNAT || !HavePublicAddress(m_Sockets)) {
        if (!m_Peer->IsConnected(m_Address)) {
            OwnInfo(context, FormatString("Connecting to connection tester at %s", address.c_str()));
            if (!m_Peer->Connect(m_Address.ToString(false), m_Address.port, nullptr, 0, kConnectAttempts,
                                 kConnectIntervalMs)) {
                ErrorString("Failed to connect to connection tester during NAT test.");
                return kTesterError;
            }
        }
        m_Phase = kNATTypeTest;
        m_Status = kTesterUndetermined;
        return m_Status;
    }
    OwnInfo(context, "Starting public address connection test.");
    // The address test needs a game server for the tester to reach, so without one the answer is
    // given here and the tester is never contacted.
    if (!context.isServer) {
        Finish(kTesterPublicIPNoServerStarted);
        return m_Status;
    }
    if (!m_Peer->Connect(m_Address.ToString(false), m_Address.port, nullptr, 0, kConnectAttempts,
                         kConnectIntervalMs)) {
        ErrorString("Failed to connect the connection tester.");
        return kTesterError;
    }
    // Setting the phase after Connect is early enough, since replies are only taken out of the
    // peer in Update.
    m_Phase = kPublicAddressTest;
    m_Status = kTesterUndetermined;
    return m_Status;
}

int ConnectionTester::Update(const ConnectionTesterContext& context) {
    // Strictly more than the limit: a test begun at second 100 may still finish at 160 and times
    // out at 161. The check comes before the packets, so an answer waiting in that late frame is
    // not read.
    if (m_Phase > kIdle && WholeSeconds() - m_StartTime > kTestTimeoutSeconds) {
        LogString("Timeout during connection test");
        m_Phase = kIdle;
        return kTesterError;
    }
    // With no test running, this keeps returning the last result.
    if (!m_Peer->IsActive() || m_Phase == kIdle) {
        return m_Status;
    }
    while (NetKit::Packet* packet = m_Peer->Receive()) {
        HandlePacket(*packet, context);
        m_Peer->DeallocatePacket(packet);
        // HandlePacket may have ended the test and shut the peer down, after which nothing more
        // may be received. The packet is given back before this check, so the last one is released
        // too.
        if (!m_Peer->IsActive()) {
            break;
        }
    }
    return m_Status;
}

// Called when the tester's connection shows up at the game peer; the opposite outcome, a blocked
// port, arrives here as a packet instead.
void ConnectionTester::ReportIncomingConnection() {
    Finish(kTesterPublicIPIsConnectable);
}

void ConnectionTester::Finish(int status) {
    m_Status = status;
    // Going idle stops the timeout check in Update, so a finished result cannot be replaced by a
    // late timeout.
    m_Phase = kIdle;
    m_Peer->Shutdown(kShutdownMs);
}

// Sends the request that fits the phase chosen in Start. It runs only once a connection exists,
// whether newly accepted or still open from before.
void ConnectionTester::BeginTest(const ConnectionTesterContext& context) {
    if (m_Phase == kNATTypeTest) {
        TesterLine(m_Address, "tester: NAT test", "Starting NAT connection test.", NetworkManager::kRemoteInfo);
        m_Detection.DetectNATType(m_Address);
        return;
    }
    if (m_Phase == kPublicAddressTest) {
        NetKit::BitStream probe;
        // The probe names the game peer's port, as that is the one to be tested and not the port
        // of this tester's own peer.
        WriteTesterProbe(context.gamePeerPort, probe);
        m_Peer->Send(probe, NetKit::HighPriority, NetKit::Reliable, 0, m_Address, false);
        TesterLine(m_Address, "tester: address test",
                   FormatString("Connection Tester requesting test on external IP and port %d",
                                static_cast<int>(context.gamePeerPort)),
                   NetworkManager::kRemoteInfo);
    }
}

void ConnectionTester::HandlePacket(const NetKit::Packet& packet, const ConnectionTesterContext& context) {
    // An empty packet is read as type 0, so no byte outside its data is touched.
    const uint8_t id = packet.length > 0 ? packet.data[0] : 0;
    switch (id) {
        case NetKit::AlreadyConnected:
            TesterLine(packet.systemAddress, "tester: already connected",
                       "Already connected to connection tester, attempting to trigger new test.",
                       NetworkManager::kRemoteInfo);
            // An existing connection brings no acceptance message, so the test has to be started
            // from here.
            BeginTest(context);
            return;
        case NetKit::ConnectionRequestAccepted:
            BeginTest(context);
            return;
        case NetKit::ConnectionAttemptFailed:
            TesterLine(packet.systemAddress, "tester: connect failed",
                       FormatString("Failed to connect to connection tester at %s", m_Address.ToString().c_str()),
                       NetworkManager::kRemoteInfo);
            Finish(kTesterError);
            return;
        case NetKit::NoFreeIncomingConnections:
            TesterLine(packet.systemAddress, "tester: full",
                       "The connection tester is not accepting new connections, test finished.");
            Finish(kTesterError);
            return;
        case NetKit::DisconnectionNotification:
            TesterLine(packet.systemAddress, "tester: disconnected", "Disconnected from connection tester.",
                       NetworkManager::kRemoteInfo);
            Finish(kTesterError);
            return;
        case NetKit::ConnectionLost:
            TesterLine(packet.systemAddress, "tester: lost", "Lost connection to connection tester.");
            Finish(kTesterError);
            return;
        case 22:
            TesterLine(packet.systemAddress, "tester: banned", "The connection tester has banned this connection.",
                       NetworkManager::kRemoteInfo);
            Finish(kTesterError);
            return;
        case NetKit::NatTypeDetectionResult: {
            // The type is the second byte; a packet without it, or a type above 4, ends the test
            // as an error.
            const int status = packet.length > 1 ? StatusFromNATType(packet.data[1]) : kTesterError;
            if (status == kTesterError) {
                TesterLine(packet.systemAddress, "tester: NAT type", "Connection Tester returned invalid NAT type.");
            }
            Finish(status);
            return;
        }
        case NetMsg::TesterPortBlocked:
            Finish(kTesterPublicIPPortBlocked);
            return;
        // An unknown message is only logged and does not end the test, which goes on until a known
        // answer or the timeout.
        default:
            TesterLine(packet.systemAddress, "tester: unknown message",
                       FormatString("Received invalid message type %d from connection tester at %s",
                                    static_cast<int>(id), packet.systemAddress.ToString().c_str()),
                       NetworkManager::kRemoteInfo);
            return;
    }
}
