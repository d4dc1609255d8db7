#pragma once

// The NAT type server's side of the kit, in process: answers every detection request with
// 108 and the type byte it is given. Runs on either kit back-end.

#include "External/netkit/NetPeer.h"

class FakeNatTypeServer {
public:
    FakeNatTypeServer(NetKit::NetPeer& peer, uint8_t natType) : m_Peer(peer), m_NatType(natType) {}
    void Process();

private:
    NetKit::NetPeer& m_Peer;
    uint8_t m_NatType;
};
