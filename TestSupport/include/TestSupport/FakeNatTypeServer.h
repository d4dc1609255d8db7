#pragma once

// The NAT type server's side of the kit, in process: answers every detection request with
// 108 and the type byte it is given. As the connection tester it also answers a public
// address probe (253 with the game's port): it connects to that port when the address is
// reachable, or sends 254 when the port is blocked. Runs on either kit back-end.

#include "External/netkit/NetPeer.h"

class FakeNatTypeServer {
public:
    FakeNatTypeServer(NetKit::NetPeer& peer, uint8_t natType) : m_Peer(peer), m_NatType(natType) {}
    void Process();

    void SetPortReachable(bool reachable) { m_PortReachable = reachable; }
    // The port of the last probe, 0 before one.
    uint32_t LastProbedPort() const { return m_LastProbedPort; }

private:
    void AnswerProbe(const NetKit::Packet& packet);

    NetKit::NetPeer& m_Peer;
    uint8_t m_NatType;
    bool m_PortReachable = true;
    uint32_t m_LastProbedPort = 0;
};
