/*
 * Plays one host of the in-memory network: it connects by hello and accept frames, numbers and
 * reorders data, and queues packets and notices for the caller to pop. Connect only records a
 * pending attempt; Tick sends its hellos, and Deliver feeds the answers to ReceiveControl, which
 * turns the attempt into a connection or a failure notice. On the other side ReceiveHello checks
 * the password and the free places before it adds a connection. Data is accepted just from
 * addresses in m_Connections. Time is the network's clock, so no datagram arrives without Step.
 */
#include "External/netkit/Memory/MemoryPeer.h"

#include <algorithm>

namespace NetKit {

MemoryPeer::MemoryPeer(MemoryNetwork& network, uint32_t hostAddress)
    : m_Network(network), m_HostAddress(hostAddress) {}

// Shutdown with 0 sends the remotes nothing; they notice by their own timeout. It returns early on
// a peer that is not active, so packets queued before a Kill are still here to delete.
MemoryPeer::~MemoryPeer() {
    Shutdown(0);
    for (Packet* packet : m_Received) {
        delete packet;
    }
    m_Network.Forget(*this);
}

bool MemoryPeer::Startup(unsigned maxSystems, int, uint16_t localPort) {
    // A second start succeeds but keeps the present address, limit and guid.
    if (m_Active) {
        return true;
    }
    // Zero systems are turned down before Bind, so a failed start holds no port.
    if (maxSystems == 0 || !m_Network.Bind(*this, m_HostAddress, localPort, m_Address)) {
        return false;
    }
    m_MaxSystems = maxSystems;
    m_Active = true;
    NewGuid();
    return true;
}

void MemoryPeer::Shutdown(unsigned blockMs) {
    FlushRemoteLines();
    if (!m_Active) {
        return;
    }
    // blockMs only chooses whether the remotes are told; nothing waits. The datagrams are in
    // flight before Unbind and can still arrive, since Step looks up the receiver alone.
    if (blockMs > 0) {
        for (const auto& entry : m_Connections) {
            MemoryDatagram datagram;
            datagram.kind = MemoryDatagram::Disconnect;
            datagram.from = m_Address;
            datagram.to = entry.first;
            m_Network.Transmit(std::move(datagram));
        }
    }
    m_Connections.clear();
    m_Pending.clear();
    DropQueued(m_Received, nullptr);
    m_Active = false;
    m_Network.Unbind(*this);
}

// Unlike Shutdown, it sends nothing and leaves m_Received alone, so packets that came before can
// still be popped. The remotes drop the link once kLostAfterMs has passed.
void MemoryPeer::Kill() {
    m_Connections.clear();
    m_Pending.clear();
    m_Active = false;
    m_Network.Unbind(*this);
}

bool MemoryPeer::Connect(const std::string& host, uint16_t port, const char* password, int passwordLength,
                         unsigned attempts, unsigned intervalMs) {
    const SystemAddress target = MakeAddress(host, port);
    if (!m_Active || target.IsUnassigned() || attempts == 0) {
        return false;
    }
    // The call still succeeds: the caller hears AlreadyConnected from the queue, and an attempt
    // under way keeps its count and password.
    if (m_Connections.count(target) != 0 || m_Pending.count(target) != 0) {
        QueueNotice(AlreadyConnected, target);
        return true;
    }
    PendingConnect pending;
    pending.attemptsLeft = attempts;
    pending.intervalMs = intervalMs;
    // Due at once, so the next Tick sends the first hello. With 3 attempts, an interval of 500 and
    // the clock at 1000, hellos leave at 1001, 1501 and 2001, and the failure is queued at 2501.
    pending.nextAttempt = m_Network.Now();
    if (password != nullptr && passwordLength > 0) {
        pending.password.assign(password, password + passwordLength);
    }
    m_Pending[target] = std::move(pending);
    return true;
}

bool MemoryPeer::IsConnected(const SystemAddress& address) const { return m_Connections.count(address) != 0; }

// A pending attempt ends without a notice. A connected remote is told only when `notify` is set;
// otherwise it finds out by its own timeout.
void MemoryPeer::CloseConnection(const SystemAddress& address, bool notify) {
    m_Pending.erase(address);
    DropQueued(m_Received, &address);
    if (m_Connections.erase(address) == 0 || !notify) {
        return;
    }
    MemoryDatagram datagram;
    datagram.kind = MemoryDatagram::Disconnect;
    datagram.from = m_Address;
    datagram.to = address;
    m_Network.Transmit(std::move(datagram));
}

// Works without a connection. The datagram carries the send time as 8 bytes, which the answering
// peer echoes, so the caller can work out the round trip from the pong.
bool MemoryPeer::Ping(const std::string& host, uint16_t port) {
    const SystemAddress target = MakeAddress(host, port);
    if (!m_Active || target.IsUnassigned()) {
        return false;
    }
    MemoryDatagram datagram;
    datagram.kind = MemoryDatagram::Ping;
    datagram.from = m_Address;
    datagram.to = target;
    BitStream time;
    time.WriteU64(m_Network.Now());
    datagram.bytes.assign(time.GetData(), time.GetData() + time.GetNumberOfBytesUsed());
    m_Network.Transmit(std::move(datagram));
    return true;
}

int MemoryPeer::GetAveragePing(const SystemAddress& address) const {
    // The configured delay there and back, not a measurement: jitter and resends are left out. A
    // delay of 30 gives 60.
    return IsConnected(address) ? static_cast<int>(2 * m_Network.GetDelay()) : -1;
}

SystemAddress MemoryPeer::GetExternalID(const SystemAddress& target) const {
    return IsConnected(target) ? m_Address : UNASSIGNED_SYSTEM_ADDRESS;
}

NetGuid MemoryPeer::GetGuidFromSystemAddress(const SystemAddress& address) const {
    // The unassigned address and the peer's own both mean this peer; a stranger gets the
    // unassigned guid.
    if (address.IsUnassigned() || address == m_Address) {
        return m_Guid;
    }
    const auto found = m_Connections.find(address);
    return found == m_Connections.end() ? UNASSIGNED_NET_GUID : found->second.guid;
}

bool MemoryPeer::IsConnectedOut(const SystemAddress& address) const {
    const auto found = m_Connections.find(address);
    return found != m_Connections.end() && !found->second.incoming;
}

void MemoryPeer::QueuePacket(const uint8_t* data, size_t size, const SystemAddress& sender, bool notice,
                             uint64_t link) {
    auto* packet = new Packet;
    packet->Assign(data, size);
    packet->kitNotice = notice;
    packet->link = link;
    packet->systemAddress = sender;
    // Looked up now, so a connection must be in m_Connections before its arrival is queued, and a
    // notice queued after the erase carries the unassigned guid.
    packet->guid = GetGuidFromSystemAddress(sender);
    m_Received.push_back(packet);
}

void MemoryPeer::QueueNotice(uint8_t notice, const SystemAddress& sender, uint64_t link) {
    QueuePacket(&notice, 1, sender, true, link);
}

Packet* MemoryPeer::PopReceived() {
    if (m_Received.empty()) {
        return nullptr;
    }
    Packet* packet = m_Received.front();
    m_Received.pop_front();
    // `joined` waits until the caller takes the join frame, whereas `joining` is set in
    // ReceiveData as it arrives; ReceiveHello hands both to AdmitHello. Notices are passed over,
    // so one whose bytes look like a join frame marks nothing.
    if (!packet->kitNotice && IsJoinFrame(packet->data, packet->length)) {
        const auto found = m_Connections.find(packet->systemAddress);
        if (found != m_Connections.end() && found->second.incoming) found->second.joined = true;
    }
    return packet;
}

void MemoryPeer::SendControl(const SystemAddress& to, const BitStream& frame) {
    MemoryDatagram datagram;
    datagram.kind = MemoryDatagram::Control;
    datagram.from = m_Address;
    datagram.to = to;
    datagram.bytes.assign(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
    m_Network.Transmit(std::move(datagram));
}

// Two bytes, the frame id and the reason; ReceiveControl drops a refusal of another size.
void MemoryPeer::Refuse(const SystemAddress& to, uint8_t notice) {
    BitStream frame;
    frame.WriteU8(FrameRefuse);
    frame.WriteU8(notice);
    SendControl(to, frame);
}

void MemoryPeer::CloseGivenWay(const SystemAddress& closed) {
    if (m_Connections.erase(closed) == 0) return;
    MemoryDatagram datagram;
    datagram.kind = MemoryDatagram::Disconnect;
    datagram.from = m_Address;
    datagram.to = closed;
    // It never joined: it hears that there was no place for it, not a disconnection.
    datagram.bytes.push_back(NoFreeIncomingConnections);
    m_Network.Transmit(std::move(datagram));
    // Its frames go; its arrival stays queued before the loss.
    DropQueued(m_Received, &closed, true);
    QueueNotice(ConnectionLost, closed);
}

// The remote passes the reason on only if it made the connection and the byte is
// NoFreeIncomingConnections or ConnectionAttemptFailed; with InvalidPassword, say, it hears a
// plain DisconnectionNotification. No notice is queued on this side.
void MemoryPeer::RefuseConnection(const SystemAddress& address, uint8_t notice) {
    DropQueued(m_Received, &address);
    if (m_Connections.erase(address) == 0) return;
    MemoryDatagram datagram;
    datagram.kind = MemoryDatagram::Disconnect;
    datagram.from = m_Address;
    datagram.to = address;
    datagram.bytes.push_back(notice);
    m_Network.Transmit(std::move(datagram));
}

void MemoryPeer::Tick(uint64_t now) {
    if (!m_Active) {
        return;
    }
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        PendingConnect& pending = it->second;
        if (now < pending.nextAttempt) {
            ++it;
            continue;
        }
        // Checked after the interval has run out, so the last hello gets its full time to be
        // answered.
        if (pending.attemptsLeft == 0) {
            QueueNotice(ConnectionAttemptFailed, it->first);
            it = m_Pending.erase(it);
            continue;
        }
        HelloFrame hello;
        hello.guid = m_Guid;
        hello.senderTime = now;
        hello.security = m_Security;
        hello.password = pending.password;
        hello.seenAddress = it->first;
        BitStream frame;
        WriteHello(hello, frame);
        MemoryDatagram datagram;
        datagram.kind = MemoryDatagram::Control;
        datagram.from = m_Address;
        datagram.to = it->first;
        datagram.bytes.assign(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
        // Each attempt is one datagram that may be lost: the attempts are the resends.
        m_Network.Transmit(std::move(datagram));
        --pending.attemptsLeft;
        pending.nextAttempt = now + pending.intervalMs;
        ++it;
    }
    for (auto it = m_Connections.begin(); it != m_Connections.end();) {
        // Stands in for keep-alive traffic: the remote's own table is read directly, so loss and
        // delay do not touch it. lastHeard stops moving once the remote is gone or has dropped
        // this peer.
        const MemoryPeer* remote = m_Network.Find(it->first);
        if (remote != nullptr && remote->IsConnected(m_Address)) {
            it->second.lastHeard = now;
        }
        // lastHeard comes from the same clock and is never ahead of `now`, so the unsigned
        // difference cannot wrap.
        if (now - it->second.lastHeard > kLostAfterMs) {
            // Copied because the erase destroys the key.
            const SystemAddress lost = it->first;
            it = m_Connections.erase(it);
            QueueNotice(ConnectionLost, lost);
            continue;
        }
        ++it;
    }
}

void MemoryPeer::Deliver(const MemoryDatagram& datagram) {
    if (!m_Active) {
        return;
    }
    switch (datagram.kind) {
        case MemoryDatagram::Ping: {
            MemoryDatagram pong;
            pong.kind = MemoryDatagram::Pong;
            pong.from = m_Address;
            pong.to = datagram.from;
            pong.bytes = datagram.bytes;
            m_Network.Transmit(std::move(pong));
            return;
        }
        case MemoryDatagram::Pong: {
            // The check keeps the copy below within the 9-byte packet: one id byte and the 8 bytes
            // of time.
            if (datagram.bytes.size() != 8) {
                CountDroppedFrame();
                return;
            }
            uint8_t packet[9];
            packet[0] = UnconnectedPong;
            std::copy(datagram.bytes.begin(), datagram.bytes.end(), packet + 1);
            QueuePacket(packet, sizeof(packet), datagram.from, true);
            return;
        }
        case MemoryDatagram::Disconnect: {
            const auto found = m_Connections.find(datagram.from);
            if (found == m_Connections.end()) return;
            // Accepted, then refused before it joined: to this side the connect failed.
            const bool refused = !found->second.incoming && datagram.bytes.size() == 1 &&
                                 (datagram.bytes[0] == NoFreeIncomingConnections ||
                                  datagram.bytes[0] == ConnectionAttemptFailed);
            // Read before the erase destroys the connection. Packets queued for this link, its
            // ConnectionRequestAccepted among them, carry this serial, which is how DropLinkQueued
            // is told what to remove when the accept turns into a refusal.
            const uint64_t serial = found->second.serial;
            m_Connections.erase(found);
            if (refused) DropLinkQueued(m_Received, serial);
            QueueNotice(refused ? datagram.bytes[0] : static_cast<uint8_t>(DisconnectionNotification), datagram.from);
            return;
        }
        case MemoryDatagram::Control:
            ReceiveControl(datagram);
            return;
        case MemoryDatagram::Data: {
            const auto found = m_Connections.find(datagram.from);
            if (found != m_Connections.end()) {
                ReceiveData(datagram, found->second);
            }
            return;
        }
    }
}

void MemoryPeer::ReceiveControl(const MemoryDatagram& datagram) {
    if (datagram.bytes.empty()) {
        CountDroppedFrame();
        return;
    }
    const uint8_t id = datagram.bytes[0];
    if (id == FrameHello) {
        ReceiveHello(datagram);
        return;
    }
    // Accept and refuse frames matter only while an attempt to that address is pending; a late or
    // repeated one is ignored.
    const auto pending = m_Pending.find(datagram.from);
    if (id == FrameAccept) {
        AcceptFrame accept;
        if (!ReadAccept(datagram.bytes.data(), datagram.bytes.size(), accept)) {
            CountDroppedFrame();
            return;
        }
        if (pending == m_Pending.end()) {
            return;
        }
        m_Pending.erase(pending);
        Connection& connection = m_Connections[datagram.from];
        // Filled in before the notice is queued, since QueuePacket reads the guid from here. The
        // serial goes up with each accepted connect, which tells a new link to the same address
        // from an earlier one.
        connection.guid = accept.guid;
        connection.serial = ++m_LinkSerials;
        connection.lastHeard = m_Network.Now();
        QueueNotice(ConnectionRequestAccepted, datagram.from, connection.serial);
        return;
    }
    if (id == FrameRefuse) {
        if (datagram.bytes.size() != 2) {
            CountDroppedFrame();
            return;
        }
        if (pending == m_Pending.end()) {
            return;
        }
        const uint8_t reason = datagram.bytes[1];
        // Other reasons become ConnectionAttemptFailed, so a byte from the wire does not surface
        // as an unrelated notice.
        const bool known = reason == AlreadyConnected || reason == NoFreeIncomingConnections ||
                           reason == InvalidPassword;
        m_Pending.erase(pending);
        QueueNotice(known ? reason : static_cast<uint8_t>(ConnectionAttemptFailed), datagram.from);
        return;
    }
    CountDroppedFrame();
}

void MemoryPeer::ReceiveHello(const MemoryDatagram& datagram) {
    HelloFrame hello;
    if (!ReadHello(datagram.bytes.data(), datagram.bytes.size(), hello)) {
        CountDroppedFrame();
        return;
    }
    AcceptFrame accept;
    accept.guid = m_Guid;
    accept.senderTime = m_Network.Now();
    accept.seenAddress = datagram.from;
    BitStream frame;
    WriteAccept(accept, frame);
    const auto existing = m_Connections.find(datagram.from);
    if (existing != m_Connections.end()) {
        // A repeated attempt whose accept was late or lost.
        if (existing->second.guid == hello.guid) {
            SendControl(datagram.from, frame);
        } else {
            // A different guid, as after a restart on the same address: it is refused until the
            // old connection has been closed or has timed out.
            Refuse(datagram.from, AlreadyConnected);
        }
        return;
    }
    // Comes before the places are counted, so a hello with a wrong password closes no other link.
    if (!PasswordMatches(hello.password)) {
        // Keyed by the host alone: a guesser on ever new ports still gets one line.
        LogRemote({datagram.from.binaryAddress, 0}, "wrong password", [&] {
            return FormatText("refused the connection from %s: wrong password", datagram.from.ToString().c_str());
        });
        Refuse(datagram.from, InvalidPassword);
        return;
    }
    // Outgoing connections take no place against m_MaxSystems. The list is a copy, as
    // CloseGivenWay erases from m_Connections.
    std::vector<IncomingLink> links;
    for (const auto& entry : m_Connections) {
        if (entry.second.incoming) {
            links.push_back({entry.first, entry.second.acceptOrder, entry.second.joining, entry.second.joined});
        }
    }
    std::vector<SystemAddress> close;
    const bool admitted = AdmitHello(links, datagram.from.binaryAddress, static_cast<unsigned>(links.size()),
                                     m_MaxSystems, close);
    for (const SystemAddress& closed : close) CloseGivenWay(closed);
    if (!admitted) {
        Refuse(datagram.from, NoFreeIncomingConnections);
        return;
    }
    Connection& connection = m_Connections[datagram.from];
    connection.guid = hello.guid;
    connection.incoming = true;
    connection.acceptOrder = ++m_Accepts;
    connection.lastHeard = m_Network.Now();
    SendControl(datagram.from, frame);
    QueueNotice(NewIncomingConnection, datagram.from);
}

void MemoryPeer::ReceiveData(const MemoryDatagram& datagram, Connection& connection) {
    const SystemAddress& from = datagram.from;
    // Set on arrival, even for an ordered frame that is held back for an earlier one.
    if (!connection.joining && IsJoinFrame(datagram.bytes.data(), datagram.bytes.size())) connection.joining = true;
    switch (datagram.reliability) {
        case UnreliableSequenced:
            // The newest wins: after 5, a late 3 is dropped and 6 passes. Without the flag, a
            // first datagram whose number equals the initial lastUnreliableIn would be taken for a
            // late one.
            if (connection.anyUnreliableIn && datagram.sequence <= connection.lastUnreliableIn) {
                return;
            }
            connection.anyUnreliableIn = true;
            connection.lastUnreliableIn = datagram.sequence;
            QueuePacket(datagram.bytes.data(), datagram.bytes.size(), from, false, connection.serial);
            return;
        // Transmit puts a datagram in flight at most once, however many resends it simulates, so
        // these are queued as they come with no check for duplicates.
        case Reliable:
            QueuePacket(datagram.bytes.data(), datagram.bytes.size(), from, false, connection.serial);
            return;
        case ReliableOrdered:
            if (datagram.sequence < connection.nextOrderedIn) {
                return;
            }
            // Frames that overtook an earlier one wait here. With nextOrderedIn at 2, frame 3 is
            // held; when 2 comes, both are queued in order and nextOrderedIn becomes 4.
            connection.held[datagram.sequence] = datagram.bytes;
            for (auto next = connection.held.find(connection.nextOrderedIn); next != connection.held.end();
                 next = connection.held.find(connection.nextOrderedIn)) {
                QueuePacket(next->second.data(), next->second.size(), from, false, connection.serial);
                connection.held.erase(next);
                ++connection.nextOrderedIn;
            }
            return;
    }
}

void MemoryPeer::SendOne(const SystemAddress& to, Connection& connection, const uint8_t* data, size_t size,
                         PacketReliability reliability, int channel) {
    MemoryDatagram datagram;
    datagram.kind = MemoryDatagram::Data;
    datagram.from = m_Address;
    datagram.to = to;
    datagram.reliability = reliability;
    datagram.channel = channel;
    // The counters belong to the connection, not the channel, so ordered frames on different
    // channels wait for each other. Reliable takes no number, as ReceiveData does not look at it.
    if (reliability == ReliableOrdered) {
        datagram.sequence = connection.nextOrderedOut++;
    } else if (reliability == UnreliableSequenced) {
        datagram.sequence = connection.unreliableOut++;
    }
    datagram.bytes.assign(data, data + size);
    m_Network.Transmit(std::move(datagram));
}

bool MemoryPeer::SendFrame(const uint8_t* data, size_t size, PacketReliability reliability, int channel,
                           const SystemAddress& address, bool broadcast) {
    // ReceiveData handles just these three, so another value would vanish at the receiver.
    if (reliability != UnreliableSequenced && reliability != Reliable && reliability != ReliableOrdered) {
        return false;
    }
    if (!broadcast) {
        const auto found = m_Connections.find(address);
        if (found == m_Connections.end()) {
            return false;
        }
        SendOne(address, found->second, data, size, reliability, channel);
        return true;
    }
    // For a broadcast, `address` is the one left out. The result is true even with no connections,
    // whereas a single send to an unconnected address fails.
    for (auto& entry : m_Connections) {
        if (entry.first != address) {
            SendOne(entry.first, entry.second, data, size, reliability, channel);
        }
    }
    return true;
}

}  // namespace NetKit
