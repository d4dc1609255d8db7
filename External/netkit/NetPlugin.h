#pragma once

// A plug-in attached to a peer: it sees every received packet first and may take it.

namespace NetKit {

class NetPeer;
struct Packet;

class NetPlugin {
public:
    virtual ~NetPlugin() = default;
    virtual void OnAttach(NetPeer& peer) { m_Peer = &peer; }
    virtual void OnDetach() { m_Peer = nullptr; }
    // True when the plug-in consumed the packet; false hands it on to the application.
    virtual bool OnReceive(Packet& packet) = 0;
    // Runs at each Receive of the peer, before any packet is handed on: the plug-in's timers.
    virtual void Update() {}

protected:
    NetPeer* m_Peer = nullptr;
};

}  // namespace NetKit
