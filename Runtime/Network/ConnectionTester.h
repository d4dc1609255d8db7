#pragma once

// Asks the connection tester service whether this machine's public address can be reached
// and, when it has none, what kind of address translation it sits behind. The tester's own
// kit peer runs only during a test; the result stays until a forced new test.

#include "Runtime/Network/NetworkSockets.h"

#include "External/netkit/NetPeer.h"
#include "External/netkit/Plugins/NatTypeDetectionClient.h"

#include <cstdint>
#include <memory>

enum ConnectionTesterStatus {
    kTesterError = -2,
    kTesterUndetermined = -1,
    kTesterPublicIPIsConnectable = 2,
    kTesterPublicIPPortBlocked = 3,
    kTesterPublicIPNoServerStarted = 4,
    kTesterLimitedNATPunchthroughPortRestricted = 5,
    kTesterLimitedNATPunchthroughSymmetric = 6,
    kTesterNATPunchthroughFullCone = 7,
    kTesterNATPunchthroughAddressRestricted = 8,
};

// What the tester needs of the game's own peer for one call.
struct ConnectionTesterContext {
    bool isServer = false;
    uint16_t gamePeerPort = 0;
    int logLevel = 0;
};

class ConnectionTester {
public:
    enum Phase { kIdle = 0, kNATTypeTest = 1, kPublicAddressTest = 2 };
    static constexpr int64_t kTestTimeoutSeconds = 60;

    ConnectionTester(std::unique_ptr<NetKit::NetPeer> peer, const NetKit::SystemAddress& address,
                     NetworkSockets& sockets = NetworkSockets::System());
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // A new tester address ends any running test as undetermined.
    void SetAddress(const NetKit::SystemAddress& address);
    const NetKit::SystemAddress& GetAddress() const { return m_Address; }

    int Start(bool forceNAT, const ConnectionTesterContext& context);
    // Per frame: the result the manager shows for this frame.
    int Update(const ConnectionTesterContext& context);
    // The tester reached the game peer: its public address can be connected to.
    void ReportIncomingConnection();

    int GetStatus() const { return m_Status; }
    int GetPhase() const { return m_Phase; }
    NetKit::NetPeer& GetPeer() { return *m_Peer; }

    // The status a NAT type result (108) gives; kTesterError for an unknown type.
    static int StatusFromNATType(uint8_t natType);

private:
    int64_t WholeSeconds() const;
    void Finish(int status);
    void HandlePacket(const NetKit::Packet& packet, const ConnectionTesterContext& context);
    void BeginTest(const ConnectionTesterContext& context);

    std::unique_ptr<NetKit::NetPeer> m_Peer;
    NetKit::NatTypeDetectionClient m_Detection;
    NetworkSockets& m_Sockets;
    NetKit::SystemAddress m_Address;
    int m_Status = kTesterUndetermined;
    int m_Phase = kIdle;
    int64_t m_StartTime = 0;
};
