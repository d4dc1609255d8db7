#pragma once

// The NAT facilitator's side of the kit, in process: keeps the GUIDs of its connections and
// coordinates a punch-through between two of them. Runs on either kit back-end.

#include "External/netkit/NetPeer.h"

#include <map>

class FakeNatFacilitator {
public:
    explicit FakeNatFacilitator(NetKit::NetPeer& peer) : m_Peer(peer) {}
    // Handles every packet that has arrived.
    void Process();

private:
    NetKit::NetPeer& m_Peer;
    std::map<NetKit::SystemAddress, NetKit::NetGuid> m_Connected;
};
