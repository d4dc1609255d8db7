/*
 * Holds the logic that the transports share, above their PopReceived, SendFrame and
 * RemoteClockOffset. Receive updates the plug-ins, hands up pushed notices first, then draws
 * frames from the back end and filters them: plug-ins, forged notices and remote calls each may
 * use a frame up before the application sees it. Outgoing calls are written into a BitStream and
 * leave through Send, which checks the size limit. AdmitHello decides which links make room for a
 * new one, but leaves the closing to its caller. Lines that a remote can cause go through one
 * LogLimiter.
 */
#include "External/netkit/NetPeer.h"

#include <algorithm>
#include <random>

#include "External/netkit/NetPlugin.h"

namespace NetKit {

namespace {

// Reads big-endian, most significant byte first: bytes ending in 01 02 after six zeros give 258.
// The caller must have checked that eight bytes are there.
uint64_t ReadU64At(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// The inverse of ReadU64At: it fills from the last byte backwards, so that the lowest eight bits
// land at bytes[7].
void WriteU64At(uint8_t* bytes, uint64_t value) {
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

// The id that the application dispatches by: after a leading timestamp block when there is one.
uint8_t LeadingId(const Packet& packet) {
    if (packet.length == 0) {
        return 0;
    }
    // A timestamp block is one id byte and eight time bytes, so the inner id sits at index 9 and
    // needs a length of at least 10. A frame of exactly 9 bytes has nothing behind the block and
    // yields Timestamp itself.
    return packet.length > 9 && packet.data[0] == Timestamp ? packet.data[9] : packet.data[0];
}

}  // namespace

// FlushRemoteLines makes no virtual call, which matters here because the back end's part of the
// object is already gone. Packets still in m_Pushed belong to this class; plug-ins do not and are
// left alone.
NetPeer::~NetPeer() {
    FlushRemoteLines();
    for (Packet* packet : m_Pushed) {
        delete packet;
    }
}

void NetPeer::DropQueued(std::deque<Packet*>& queue, const SystemAddress* from, bool keepNotices) {
    for (auto it = queue.begin(); it != queue.end();) {
        // Either test alone spares a packet: another sender's address, or a kit notice when
        // notices are kept. With a null from and keepNotices set, the notices of all addresses
        // stay.
        if ((from != nullptr && (*it)->systemAddress != *from) || (keepNotices && (*it)->kitNotice)) {
            ++it;
            continue;
        }
        // The deque holds bare owning pointers, so the packet is deleted before its entry is
        // erased; erase returns the next entry to look at.
        delete *it;
        it = queue.erase(it);
    }
}

void NetPeer::DropLinkQueued(std::deque<Packet*>& queue, uint64_t link) {
    // 0 means that a packet came over no link. Without this return, a call with 0 would delete all
    // such packets in the queue.
    if (link == 0) {
        return;
    }
    for (auto it = queue.begin(); it != queue.end();) {
        if ((*it)->link == link) {
            delete *it;
            it = queue.erase(it);
            continue;
        }
        ++it;
    }
}

// The packet is owned by m_Pushed until Receive hands it out, after which the application gives it
// back through DeallocatePacket.
void NetPeer::PushPacket(const uint8_t* data, size_t size, const SystemAddress& sender, const NetGuid& guid) {
    auto* packet = new Packet;
    packet->Assign(data, size);
    packet->systemAddress = sender;
    packet->guid = guid;
    packet->kitNotice = true;
    m_Pushed.push_back(packet);
}

bool NetPeer::IsKitNoticeId(uint8_t id) {
    // The range tests rely on the order of the enum: an id added between the two ends of a range
    // becomes a kit notice, and Receive then drops peers' frames that start with it.
    return (id >= ConnectionRequestAccepted && id <= InvalidPassword) || id == ModifiedPacket ||
           id == UnconnectedPong || (id >= NatTargetNotConnected && id <= NatPunchthroughSucceeded);
}

void NetPeer::WriteRemoteLines(const std::vector<LogLimiter::Line>& lines) {
    for (const LogLimiter::Line& line : lines) {
        // The text is passed as an argument, not as the format, because a percent sign in it would
        // otherwise be read as a conversion.
        LogOwnKitError("%s", line.text.c_str());
    }
}

void NetPeer::ForgetRemoteLines(const SystemAddress& from) {
    std::vector<LogLimiter::Line> lines;
    m_RemoteLines.Forget(from, lines);
    WriteRemoteLines(lines);
}

void NetPeer::FlushRemoteLines() {
    std::vector<LogLimiter::Line> lines;
    m_RemoteLines.ForgetAll(lines);
    WriteRemoteLines(lines);
}

bool NetPeer::IsJoinFrame(const uint8_t* data, size_t size) const {
    const uint8_t joinId = m_JoinMessageId.load();
    // Without a join message any frame marks the link as joining, even an empty one. This return
    // must stay ahead of the size test.
    if (joinId == 0) {
        return true;
    }
    if (size == 0) {
        return false;
    }
    const uint8_t id = size > 9 && data[0] == Timestamp ? data[9] : data[0];
    return id == joinId;
}

// Works on a sorted copy of the links and plays the closings through on it until one more link
// fits. The caller closes what is listed in close.
bool NetPeer::AdmitHello(const std::vector<IncomingLink>& links, uint32_t host, unsigned systems,
                         unsigned maxSystems, std::vector<SystemAddress>& close) {
    close.clear();
    const bool joinRule = m_JoinMessageId.load() != 0;
    const unsigned maxIncoming = m_MaxIncoming.load();
    std::vector<IncomingLink> open = links;
    // With the oldest accept first, each find_if below returns the oldest link that meets its
    // test.
    std::sort(open.begin(), open.end(),
              [](const IncomingLink& a, const IncomingLink& b) { return a.acceptOrder < b.acceptOrder; });
    if (joinRule) {
        // Only joins that the application has read count as players. When they fill the limit the
        // hello is refused at once, since closing an unjoined link would not free a player's
        // place.
        const unsigned players = static_cast<unsigned>(
            std::count_if(open.begin(), open.end(), [](const IncomingLink& link) { return link.joined; }));
        if (players >= maxIncoming) {
            return false;
        }
    }
    // With 8 incoming connections and 4 unjoined places, 12 links may be open under the join rule.
    // The loop below runs at 12 and stops at 11, which leaves a place for the new link.
    const unsigned places = joinRule ? maxIncoming + m_UnjoinedPlaces.load() : maxIncoming;
    const unsigned perHost = m_MaxIdlePerHost.load();
    // Each round removes one link or returns false, so the loop ends.
    while (open.size() >= places || systems >= maxSystems) {
        // A host past its cap (the new hello counted) gives way first; then, by the join rule,
        // the oldest link of any host that has not joined.
        std::map<uint32_t, unsigned> unjoined;
        // Counted anew in each round, because the link removed in the round before may have
        // brought its host back under the cap.
        for (const IncomingLink& link : open) {
            unjoined[link.address.binaryAddress] += link.joining ? 0 : 1;
        }
        auto victim = open.end();
        const char* kind = "gave way";
        const char* why = "a new link needed its place and it had not joined";
        if (perHost != 0) {
            victim = std::find_if(open.begin(), open.end(), [&](const IncomingLink& link) {
                const uint32_t of = link.address.binaryAddress;
                // The hello's own host is charged for the new link too. With a cap of 2 and two
                // unjoined links per host, the calling host reaches 3 and loses its oldest, while
                // another host stays at 2 and is spared.
                return !link.joining && unjoined[of] + (of == host ? 1 : 0) > perHost;
            });
            kind = "idle link";
            why = joinRule ? "its host holds too many links that have not joined"
                           : "its host holds too many links that sent nothing";
        }
        // Without the join rule there is no second choice: a link that is silent but within its
        // host's cap keeps its place, and the hello is refused.
        if (victim == open.end() && joinRule) {
            victim = std::find_if(open.begin(), open.end(), [](const IncomingLink& link) { return !link.joining; });
            kind = "gave way";
            why = "a new link needed its place and it had not joined";
        }
        if (victim == open.end()) {
            return false;
        }
        // Logged under port 0, so that one host's links on many ports share an entry. The text
        // reads victim, so this must come before the erase that invalidates it.
        LogRemote({victim->address.binaryAddress, 0}, kind,
                  [&] { return FormatText("closed the link from %s: %s", victim->address.ToString().c_str(), why); });
        close.push_back(victim->address);
        open.erase(victim);
        // Kept at 0 rather than wrapped round, as a huge unsigned count would keep the loop
        // closing links.
        systems -= systems > 0 ? 1 : 0;
    }
    return true;
}

void NetPeer::NewGuid() {
    std::random_device device;
    // random_device gives 32 bits a draw, so two draws fill the 64-bit seed. The loop draws again
    // if the result happens to be the value that stands for no guid.
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    do {
        m_Guid.g = random();
    } while (m_Guid.IsUnassigned());
}

// Frames that are used up on the way are deleted and the loop goes on to the next, so null means
// that the back end's queue is empty, not that a frame was dropped.
Packet* NetPeer::Receive() {
    for (NetPlugin* plugin : m_Plugins) {
        plugin->Update();
    }
    // Pushed packets are the kit's own and skip the plug-ins and the filters below.
    if (!m_Pushed.empty()) {
        Packet* pushed = m_Pushed.front();
        m_Pushed.erase(m_Pushed.begin());
        return pushed;
    }
    while (Packet* packet = PopReceived()) {
        // A leading timestamp block is moved onto this peer's clock, so now minus it is the age.
        if (packet->length >= 9 && packet->data[0] == Timestamp) {
            const int64_t offset = RemoteClockOffset(packet->systemAddress);
            // The offset is remote minus local: a stamp of 5000 with an offset of 1200 becomes
            // 3800. A negative offset works too, since the unsigned subtraction wraps round to an
            // addition. The bytes are changed in place, so plug-ins, calls and the application all
            // read local time.
            WriteU64At(packet->data + 1, ReadU64At(packet->data + 1) - static_cast<uint64_t>(offset));
        }
        bool consumed = false;
        // Plug-ins are asked in the order they were attached, and the first to take the packet
        // ends the search. They come before the filters, so a plug-in can take a punch-through
        // instruction that would be dropped below.
        for (NetPlugin* plugin : m_Plugins) {
            if (plugin->OnReceive(*packet)) {
                consumed = true;
                break;
            }
        }
        const uint8_t id = LeadingId(*packet);
        if (!consumed && !packet->kitNotice && IsKitNoticeId(id)) {
            CountDroppedFrame();
            static const ByteKinds kForgedNotice("forged notice");
            LogRemote(packet->systemAddress, kForgedNotice[id], [&] {
                return FormatText("dropped a frame from %s that starts with the kit's notice id %u",
                                  packet->systemAddress.ToString().c_str(), id);
            });
            consumed = true;
        }
        // With no punch-through client to weigh it, no sender is this peer's facilitator.
        if (!consumed && !packet->kitNotice && packet->length > 0 && packet->data[0] == FramePunchthroughInstruction) {
            CountDroppedFrame();
            LogRemote(packet->systemAddress, "not the facilitator", [&] {
                return FormatText("ignored a punch-through instruction from %s: not the facilitator",
                                  packet->systemAddress.ToString().c_str());
            });
            consumed = true;
        }
        // Runs even when a plug-in has consumed the notice, because the address is gone either
        // way. The kitNotice test keeps a peer from clearing its own log counts with a frame that
        // has the same id.
        if (packet->kitNotice && (id == DisconnectionNotification || id == ConnectionLost)) {
            ForgetRemoteLines(packet->systemAddress);
        }
        const bool isCall = packet->length > 0 && (packet->data[0] == RpcCall ||
                                                   (packet->length > 9 && packet->data[0] == Timestamp &&
                                                    packet->data[9] == RpcCall));
        // A call never reaches the application as a packet, whether it ran, was malformed or named
        // an unknown procedure. Only the malformed one counts as a dropped frame.
        if (!consumed && isCall) {
            RpcMessage message;
            std::string error;
            if (!ReadRpcMessage(packet->data, packet->bitSize, message)) {
                CountDroppedFrame();
                LogRemote(packet->systemAddress, "malformed call", [&] {
                    return FormatText("dropped a malformed call message from %s",
                                      packet->systemAddress.ToString().c_str());
                });
            } else if (!DispatchRpc(message, packet->systemAddress, packet->guid, error)) {
                LogRemote(packet->systemAddress, "unknown call", [&] { return FormatText("%s", error.c_str()); });
            }
            consumed = true;
        }
        if (!consumed) {
            return packet;
        }
        DeallocatePacket(packet);
    }
    return nullptr;
}

void NetPeer::DeallocatePacket(Packet* packet) { delete packet; }

bool NetPeer::Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int channel,
                   const SystemAddress& address, bool broadcast) {
    // Whole bytes are sent and the receiver sets bitSize to length times 8, so a message whose
    // exact bit count matters has to carry that count itself.
    return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, channel, address,
                broadcast);
}

bool NetPeer::Send(const uint8_t* data, size_t size, PacketPriority, PacketReliability reliability, int channel,
                   const SystemAddress& address, bool broadcast) {
    if (size == 0 || !IsActive()) {
        return false;
    }
    // A frame of exactly the limit still goes out.
    if (size > GetMaximumFrameBytes()) {
        // What grew past the limit may be a remote's doing (a call passed on): limited.
        LogRemote(address, "oversize frame", [&] {
            return FormatText("refused to send %zu bytes to %s: past the packet limit of %zu", size,
                              address.ToString().c_str(), GetMaximumFrameBytes());
        });
        return false;
    }
    return SendFrame(data, size, reliability, channel, address, broadcast);
}

bool NetPeer::PasswordMatches(const std::vector<uint8_t>& password) const {
    // The lock is needed because SetIncomingPassword may replace the vector's storage during the
    // comparison. With no password set, only an empty one matches.
    std::lock_guard<std::mutex> lock(m_PasswordMutex);
    return password == m_Password;
}

void NetPeer::SetIncomingPassword(const char* data, int length) {
    std::lock_guard<std::mutex> lock(m_PasswordMutex);
    // The sign is tested before the cast to size_t below, where a negative length would turn into
    // a huge one. What exceeds kMaxPasswordLength is cut off.
    if (data == nullptr || length <= 0) {
        m_Password.clear();
        return;
    }
    const size_t kept = std::min(static_cast<size_t>(length), kMaxPasswordLength);
    m_Password.assign(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + kept);
}

void NetPeer::GetIncomingPassword(char* data, int* length) const {
    if (length == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_PasswordMutex);
    if (data != nullptr) {
        // For a password of 10 bytes and a *length of 4, four bytes are copied and *length becomes
        // 10, which tells the caller that the buffer was short. No terminating zero is written.
        const size_t copied = std::min(static_cast<size_t>(std::max(*length, 0)), m_Password.size());
        std::copy(m_Password.begin(), m_Password.begin() + static_cast<std::ptrdiff_t>(copied), data);
    }
    *length = static_cast<int>(m_Password.size());
}

// A name registered twice keeps the later handler.
void NetPeer::RegisterRpc(const std::string& name, RpcHandler handler) { m_Rpcs[name] = std::move(handler); }

void NetPeer::UnregisterRpc(const std::string& name) { m_Rpcs.erase(name); }

bool NetPeer::Rpc(const std::string& name, const BitStream& parameters, PacketPriority priority,
                  PacketReliability reliability, int channel, const SystemAddress& address, bool broadcast,
                  const uint64_t* timestamp) {
    BitStream message;
    WriteRpcMessage(name, parameters.GetData(), static_cast<uint32_t>(parameters.GetNumberOfBitsUsed()), timestamp,
                    message);
    return Send(message, priority, reliability, channel, address, broadcast);
}

void NetPeer::WriteProxyCall(uint8_t proxyId, const SystemAddress& target, const std::string& name,
                             const BitStream& parameters, const uint64_t* timestamp, BitStream& out) {
    // An unassigned target gives a plain call that Receive dispatches itself. Otherwise the proxy
    // id comes first, and only id 134 is followed by the target's address.
    if (!target.IsUnassigned()) {
        out.WriteU8(proxyId);
        if (proxyId == 134) {
            WriteAddress(target, out);
        }
    }
    WriteRpcMessage(name, parameters.GetData(), static_cast<uint32_t>(parameters.GetNumberOfBitsUsed()), timestamp,
                    out);
}

// Builds the frame with the same writer as RpcViaProxy, so the size cannot drift from what is
// sent.
size_t NetPeer::ProxyCallBytes(uint8_t proxyId, const SystemAddress& target, const std::string& name,
                               const BitStream& parameters, const uint64_t* timestamp) {
    BitStream message;
    WriteProxyCall(proxyId, target, name, parameters, timestamp, message);
    return message.GetNumberOfBytesUsed();
}

bool NetPeer::RpcViaProxy(uint8_t proxyId, const SystemAddress& target, const std::string& name,
                          const BitStream& parameters, PacketPriority priority, PacketReliability reliability,
                          int channel, const SystemAddress& address, bool broadcast, const uint64_t* timestamp) {
    BitStream message;
    WriteProxyCall(proxyId, target, name, parameters, timestamp, message);
    return Send(message, priority, reliability, channel, address, broadcast);
}

std::string NetPeer::HandleRpcPacket(const uint8_t* data, size_t bitLength, const SystemAddress& sender) {
    RpcMessage message;
    if (data == nullptr || !ReadRpcMessage(data, bitLength, message)) {
        CountDroppedFrame();
        return "malformed remote procedure call message";
    }
    if (message.hasTimestamp) {
        // Receive converts only a timestamp at the very start of a frame. A call taken from behind
        // a proxy prefix still has the sender's time, so it is converted here; bytes already
        // converted must not be passed in.
        message.timestamp -= static_cast<uint64_t>(RemoteClockOffset(sender));
    }
    std::string error;
    DispatchRpc(message, sender, GetGuidFromSystemAddress(sender), error);
    return error;
}

bool NetPeer::DispatchRpc(const RpcMessage& message, const SystemAddress& sender, const NetGuid& senderGuid,
                          std::string& error) {
    const auto found = m_Rpcs.find(message.name);
    if (found == m_Rpcs.end()) {
        error = "unknown remote procedure \"" + message.name + "\"";
        return false;
    }
    // The name points into the m_Rpcs key and the input into the message, so a handler that needs
    // the input after it returns must copy it.
    RpcParameters parameters;
    parameters.name = found->first.c_str();
    parameters.input = message.bits.data();
    parameters.numberOfBitsOfData = message.bitCount;
    parameters.sender = sender;
    parameters.senderGuid = senderGuid;
    parameters.remoteTimestamp = message.hasTimestamp ? message.timestamp : 0;
    parameters.recipient = this;
    found->second(parameters);
    return true;
}

void NetPeer::AttachPlugin(NetPlugin& plugin) {
    // Attaching twice does nothing; a second entry would make Receive update the plug-in and offer
    // it each packet twice.
    if (std::find(m_Plugins.begin(), m_Plugins.end(), &plugin) != m_Plugins.end()) {
        return;
    }
    m_Plugins.push_back(&plugin);
    plugin.OnAttach(*this);
}

void NetPeer::DetachPlugin(NetPlugin& plugin) {
    const auto found = std::find(m_Plugins.begin(), m_Plugins.end(), &plugin);
    if (found == m_Plugins.end()) {
        return;
    }
    // The plug-in leaves the list before OnDetach runs, so a Receive made from there would no
    // longer call it.
    m_Plugins.erase(found);
    plugin.OnDetach();
}

}  // namespace NetKit
