// Remote procedure calls between peers: the sending and routing of script calls, the server's
// relaying and buffering, and Network.Instantiate and Network.Destroy built on the same calls.

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkRPCPacking.h"
#include "Runtime/Network/NetworkView.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include "External/netkit/KitFrames.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Carries named calls between peers and builds object creation and destruction on them. A script
// call holds a view id, three mode bits, for a targeted call a relay bit and perhaps a player,
// then its arguments. Clients send to the server, which checks a call, passes it to the other
// players, may keep it in m_RPCBuffer for later joiners and then runs it. That order matters: a
// call refused at the relay must not run on the server either. Instantiate and Destroy have
// handlers and layouts of their own but share the sending paths, the player table and its group
// masks.
const char* const kNetworkInstantiate = "__RPCNetworkInstantiate";
// Both built-in names are bound to their own handlers in RegisterRemoteProcedures, and their
// streams carry no mode bits.
const char* const kNetworkDestroy = "__RPCNetworkDestroy";

// The target is the low two bits of a mode. Mode 6 is binary 110: 6 & 3 gives kTargetAll, and the
// remaining bit is kRPCBuffered.
enum RPCTarget { kTargetServer = 0, kTargetOthers = 1, kTargetAll = 2, kTargetPlayer = 3 };
// A flag added to a target, not a target itself: 4 is the server buffered, 5 others buffered, 6
// all buffered.
constexpr int kRPCBuffered = 4;
// Sent in place of a component index when the prefab was given as a game object, which leaves 0 to
// 254 for real components.
constexpr uint8_t kWholeGameObject = 255;
// Groups are bits of a 32-bit mask, so 31 is the highest that fits.
constexpr int kMaximumGroup = 31;

// Names are kept for managers made later: script classes are set up before and after them,
// and also on the loading thread, whose names wait for the main thread's next frame.
std::mutex gScriptRPCMutex;
// Every script name seen so far. It gives new managers their registrations and also filters out
// duplicates. Guarded by gScriptRPCMutex.
std::set<std::string> gScriptRPCNames;
// Names first seen off the main thread, waiting for RegisterPendingScriptRPCs. Guarded by the same
// mutex.
std::vector<std::string> gPendingScriptRPCNames;
// Lets the main thread find out without taking the lock that nothing is waiting.
std::atomic<bool> gScriptRPCsPending{false};

// A group outside 0..31 has no bit and is never allowed.
bool GroupAllowed(uint32_t mask, int group) {
    // The range is tested before the shift, since shifting by a negative count or by 32 or more is
    // undefined. Mask 5, binary 101, allows groups 0 and 2.
    return group >= 0 && group <= kMaximumGroup && (mask & (1u << group)) != 0;
}

// Writes the highest bit first, so mode 6 goes out as 1, 1, 0. ReadMode must take the bits in the
// same order.
void WriteMode(NetKit::BitStream& stream, int mode) {
    stream.WriteBit((mode & 4) != 0);
    stream.WriteBit((mode & 2) != 0);
    stream.WriteBit((mode & 1) != 0);
}

// Rebuilds the mode by shifting: the bits 1, 1, 0 give 1, then 3, then 6. On false the mode is
// only partly read and must not be used.
bool ReadMode(NetKit::BitStream& stream, int& mode) {
    mode = 0;
    for (int i = 0; i < 3; ++i) {
        bool bit = false;
        if (!stream.ReadBit(bit)) return false;
        mode = (mode << 1) | (bit ? 1 : 0);
    }
    return true;
}

// What a buffered call costs the server: the name and the stream it keeps.
size_t BufferedBytes(const char* name, const NetKit::BitStream& stream) {
    // RemoveBufferedRPCs gives back the name's length plus the kept bytes, so this sum must stay
    // the same or a player's charge would drift. "Fire" with a 10-byte stream costs 14.
    return std::strlen(name) + stream.GetNumberOfBytesUsed();
}

// The bits of stream from its read position on, appended to out.
void CopyUnreadBits(NetKit::BitStream& stream, NetKit::BitStream& out) {
    // Copied by bits, since the arguments rarely start on a byte boundary after the mode bits. 13
    // unread bits need (13 + 7) / 8 = 2 bytes of scratch. The read position of stream moves to the
    // end.
    const size_t bits = stream.GetNumberOfUnreadBits();
    std::vector<uint8_t> bytes((bits + 7) / 8);
    if (bits > 0 && stream.ReadBits(bytes.data(), bits)) out.WriteBits(bytes.data(), bits);
}

// The decoded form of a Network.Instantiate message. The wire order is that of the fields, with a
// 32-bit count before the ids, and must match what Instantiate writes.
struct InstantiateMessage {
    uint32_t group = 0;
    GUID guid;
    uint8_t componentIndex = kWholeGameObject;
    Vector3f position;
    Quaternionf rotation;
    std::vector<NetworkViewID> viewIDs;
};

// The two failures are kept apart because NetworkInstantiateImpl reports them with different
// messages.
enum InstantiateRead { kInstantiateRead, kInstantiateTruncated, kInstantiateTooManyIDs };

// Reads from the current position, so a caller that wants to read the message again has to rewind
// first. On failure the message is only partly filled.
InstantiateRead ReadInstantiateMessage(NetKit::BitStream& stream, InstantiateMessage& message) {
    uint32_t count = 0;
    // Once a read fails, ok short-circuits the rest, so a single test after the chain covers all
    // the fixed fields.
    bool ok = stream.ReadU32(message.group);
    for (uint32_t& word : message.guid.data) ok = ok && stream.ReadU32(word);
    ok = ok && stream.ReadU8(message.componentIndex) && stream.ReadFloat(message.position.x) &&
         stream.ReadFloat(message.position.y) && stream.ReadFloat(message.position.z) &&
         stream.ReadFloat(message.rotation.x) && stream.ReadFloat(message.rotation.y) &&
         stream.ReadFloat(message.rotation.z) && stream.ReadFloat(message.rotation.w) && stream.ReadU32(count);
    if (!ok) return kInstantiateTruncated;
    // The count comes from the wire: every id takes at least 16 bits, so check before reserving.
    if (count > stream.GetNumberOfUnreadBits() / 16) return kInstantiateTooManyIDs;
    // The check above bounds this allocation: with 64 unread bits, at most 4 ids are made room
    // for, whatever count the sender claimed.
    message.viewIDs.resize(count);
    for (NetworkViewID& id : message.viewIDs) {
        // An id can take more than 16 bits, so a count that passed the check may still run out of
        // data here.
        if (!id.Read(stream)) return kInstantiateTooManyIDs;
    }
    return kInstantiateRead;
}

// The result can be null, which the hierarchy walk below tests for.
Transform* TransformOf(GameObject& gameObject) {
    return static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::GetClassIDStatic()));
}

// Depth first: the game object's components in order, then each child's hierarchy.
template <class Visit>
void ForEachComponentInHierarchy(GameObject& gameObject, Visit& visit) {
    // When visit returns false, this object's remaining components and its children are skipped,
    // but the caller still goes on to the siblings. A visitor that wants to stop must therefore
    // cope with being called again.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (!visit(*gameObject.GetComponentAtIndex(i))) return;
    }
    Transform* transform = TransformOf(gameObject);
    for (int i = 0; transform != nullptr && i < transform->GetChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        if (child != nullptr) ForEachComponentInHierarchy(child->GetGameObject(), visit);
    }
}

}  // namespace

// Registration of script remote procedures.

void NetworkManager::RegisterScriptRPC(const char* name) {
    {
        std::lock_guard<std::mutex> lock(gScriptRPCMutex);
        // A name already in the set is registered or queued already, so a class set up again costs
        // nothing more.
        if (!gScriptRPCNames.insert(name).second) return;
        // Off the main thread the live managers are not touched; the name is queued for the main
        // thread to register.
        if (!CurrentThreadIsMainThread()) {
            gPendingScriptRPCNames.push_back(name);
            // Raised after the name is in the list and still under the lock, so a raised flag
            // means the name can be found.
            gScriptRPCsPending = true;
            return;
        }
    }
    // Runs after the lock is released, so the mutex is not held while managers are searched and
    // peers are called.
    RegisterWithLiveManagers(name);
}

// Registers on the main thread what other threads queued. With nothing waiting, it costs one
// atomic exchange.
void NetworkManager::RegisterPendingScriptRPCs() {
    // The flag is cleared before the list is taken. A name queued in between is either taken now,
    // leaving an empty pass for next time, or keeps the flag raised; clearing afterwards could
    // lose it.
    if (!gScriptRPCsPending.exchange(false)) return;
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(gScriptRPCMutex);
        // The swap keeps the lock short: registration then works on a private list while other
        // threads may queue more.
        names.swap(gPendingScriptRPCNames);
    }
    for (const std::string& name : names) RegisterWithLiveManagers(name.c_str());
}

// Reaches the managers that exist now. Those made later pick the name up from gScriptRPCNames in
// RegisterRemoteProcedures.
void NetworkManager::RegisterWithLiveManagers(const char* name) {
    std::vector<Object*> managers;
    Object::FindObjectsOfType(GetClassIDStatic(), &managers, false);
    for (Object* object : managers) {
        NetworkManager* manager = static_cast<NetworkManager*>(object);
        // Script names share one receiver, which learns from the call which method is meant. The
        // lambda holds a plain pointer to the manager whose own peer stores it.
        manager->m_Peer->RegisterRpc(name, [manager](const NetKit::RpcParameters& call) {
            manager->NetworkRPCReceiver(call);
        });
    }
}

// Gives this manager's peer the two built-in calls and the script names known so far, which covers
// classes that were set up before the manager.
void NetworkManager::RegisterRemoteProcedures() {
    m_Peer->RegisterRpc(kNetworkInstantiate,
                        [this](const NetKit::RpcParameters& call) { ReceiveNetworkInstantiate(call); });
    m_Peer->RegisterRpc(kNetworkDestroy, [this](const NetKit::RpcParameters& call) { ReceiveNetworkDestroy(call); });
    // Held for the whole loop, because the loading thread may be inserting into the set at the
    // same time.
    std::lock_guard<std::mutex> lock(gScriptRPCMutex);
    for (const std::string& name : gScriptRPCNames) {
        m_Peer->RegisterRpc(name, [this](const NetKit::RpcParameters& call) { NetworkRPCReceiver(call); });
    }
}

// Sending.

bool NetworkManager::SendKitRPC(const char* name, const NetKit::BitStream& stream,
                                const NetKit::SystemAddress& address, const uint64_t* timestamp) {
    // Script calls, instantiates and destroys share these reliable, ordered settings, so a call
    // sent after an instantiate does not overtake the message that creates its view. The timestamp
    // may be null, as it is for destroys.
    return m_Peer->Rpc(name, stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0, address, false, timestamp);
}

// Addresses two parties: the frame goes to m_ProxyAddress, while target is the player or server it
// is finally meant for. proxyID gives the direction, ProxyToServer or ProxyToClient.
bool NetworkManager::SendProxiedRPC(uint8_t proxyID, const NetKit::SystemAddress& target, const char* name,
                                    const NetKit::BitStream& stream, const uint64_t* timestamp) {
    return m_Peer->RpcViaProxy(proxyID, target, name, stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                               m_ProxyAddress, false, timestamp);
}

// Sends a script call by mode. The header and arguments are packed once, and that stream serves
// both the local run and the network. When packing fails, neither happens.
void NetworkView::RPC(const char* name, int mode, MonoArray* arguments) {
    NetworkManager& manager = GetNetworkManager();
    if (manager.GetPeerType() == kDisconnected) {
        manager.LogOwnError("Can't send RPC function since no connection was started.");
        return;
    }
    // This is the peer's own sending mask. The masks of the individual players are tested later,
    // as the call is sent.
    if (!GroupAllowed(manager.GetSendingGroupMask(), m_Group)) {
        manager.LogOwnInfo("RPC %s is ignored since the group of its network view is disabled.", name);
        return;
    }
    // Target 3 needs the relay bit that only the targeted call writes; the receiver would
    // read the arguments out of step.
    if ((mode & 3) == kTargetPlayer || mode < 0 || mode > 7) {
        manager.LogOwnError("RPC %s was not sent because %d is not an RPC mode", name, mode);
        return;
    }
    // Locals: a script run by the local call may destroy this view.
    const NetworkViewID viewID = m_ViewID;
    // The group is used after the local run too, when m_Group may no longer exist.
    const int group = m_Group;
    GameObject& gameObject = GetGameObject();
    NetKit::BitStream stream;
    if (!viewID.Write(stream)) return;
    WriteMode(stream, mode);
    // Marks where the arguments begin, so that the local run can skip the view id and mode.
    const size_t headerBits = stream.GetNumberOfBitsUsed();
    if (!PackRPC(gameObject, name, stream, arguments)) return;
    // The relay leaves out the sender, so a call to all would not come back; it runs here, before
    // it is sent.
    if ((mode & 3) == kTargetAll) {
        stream.SetReadOffset(headerBits);
        NetworkMessageInfo info;
        // Peer time is in milliseconds and scripts get seconds: 2500 becomes 2.5.
        info.timestamp = static_cast<double>(manager.GetPeer().GetTime()) / 1000.0;
        info.sender = manager.GetIndexFromSystemAddress(manager.GetPeer().GetInternalID());
        info.viewID = viewID;
        InvokeRPC(gameObject, name, stream, info);
    }
    manager.SendRPC(name, mode, stream, viewID, group);
}

// Sends a call to one player. A relay bit follows the mode: false when this peer can send to the
// target itself, true with the target's number when the server has to pass the call on.
void NetworkView::RPCToTarget(const char* name, NetworkPlayer target, MonoArray* arguments) {
    NetworkManager& manager = GetNetworkManager();
    if (manager.GetPeerType() == kDisconnected) {
        manager.LogOwnError("Can't send RPC function since no connection was started.");
        return;
    }
    if (!GroupAllowed(manager.GetSendingGroupMask(), m_Group)) {
        manager.LogOwnInfo("RPC %s is ignored since the group of its network view is disabled.", name);
        return;
    }
    NetKit::BitStream stream;
    if (!m_ViewID.Write(stream)) return;
    WriteMode(stream, kTargetPlayer);
    // A target in this peer's own table needs no forwarding, which on a client means the server.
    const PlayerTable* entry = manager.GetPlayerEntry(target);
    if (entry != nullptr) {
        stream.WriteBit(false);
    } else if (manager.IsClient() && !manager.GetPlayers().empty()) {
        // Clients only reach the server, which forwards the call.
        stream.WriteBit(true);
        // The receiver reads this word only when the relay bit is set, so the two must be written
        // together and in this order.
        stream.WriteU32(static_cast<uint32_t>(target));
        // A client's first table entry is its server. The frame goes there, although the call is
        // meant for someone else.
        entry = &manager.GetPlayers().front();
    } else {
        manager.LogOwnError("Can't send RPC function because the target is not connected to the server.");
        return;
    }
    // A copy, so that sending does not depend on the table entry staying in place while the
    // arguments are packed.
    const PlayerTable destination = *entry;
    if (PackRPC(GetGameObject(), name, stream, arguments)) manager.SendRPCToTarget(name, destination, stream, m_Group);
}

// Routes a packed call by role. A client sends one frame to the server, which reads the mode and
// does the spreading; a server sends to its players itself. A peer that is neither sends nothing.
void NetworkManager::SendRPC(const char* name, int mode, const NetKit::BitStream& stream,
                             const NetworkViewID& viewID, int group) {
    // Taken once, so that every receiver of the call gets the same time.
    const uint64_t now = m_Peer->GetTime();
    if (IsClient()) {
        const PlayerTable* server = m_Players.empty() ? nullptr : &m_Players.front();
        if (m_UseProxy && server != nullptr && GroupAllowed(server->maySendGroups, group)) {
            LogOwnDetail("Performing proxied RPC '%s' to server %s", name, m_ServerAddress.ToString().c_str());
            if (!SendProxiedRPC(NetMsg::ProxyToServer, m_ServerAddress, name, stream, &now)) {
                LogOwnError("Couldn't send proxied RPC function '%s' to proxy server\n", name);
            }
        } else if (!SendKitRPC(name, stream, m_ServerAddress, &now)) {
            LogOwnError("Couldn't send RPC function '%s' to server\n", name);
        }
    } else if (IsServer()) {
        // The server sends to every client whatever the target: it is the only other peer
        // a client's view hears from.
        SendRPCToPlayers(name, stream, NetKit::UNASSIGNED_SYSTEM_ADDRESS, &now, group);
        LogOwnInfo("Sent RPC call '%s' to all connected clients\n", name);
        // Kept even when nobody is connected, since it is for those who join later. The stored
        // stream includes the header, so a joiner reads it like a live call.
        if (mode & kRPCBuffered) AddRPCToBuffer(name, m_PlayerID, viewID, group, stream);
    }
}

// Sends to the joined players whose mask allows the group, leaving out one address. The unassigned
// address leaves out nobody; a relay passes the original sender. A failed send is logged and the
// loop goes on.
void NetworkManager::SendRPCToPlayers(const char* name, const NetKit::BitStream& stream,
                                      const NetKit::SystemAddress& excluded, const uint64_t* timestamp, int group) {
    for (const PlayerTable& entry : m_Players) {
        if (entry.playerAddress == excluded || !GroupAllowed(entry.maySendGroups, group) || entry.isDisconnected) {
            continue;
        }
        if (entry.relayed) {
            // The player's own address travels inside the frame so that the proxy knows whom it is
            // for.
            if (!SendProxiedRPC(NetMsg::ProxyToClient, entry.playerAddress, name, stream, timestamp)) {
                LogRefusal(entry.playerAddress, "send call through proxy",
                           [&] { return FormatString("Couldn't send RPC function '%s' through proxy", name); });
            }
        } else if (!SendKitRPC(name, stream, entry.playerAddress, timestamp)) {
            // Relayed calls fail as often as a peer sends them: one line a player a while.
            LogRefusal(entry.playerAddress, "send call",
                       [&] { return FormatString("Couldn't send RPC function '%s'", name); });
        }
    }
}

// Sends to one table entry, by the proxy or directly. A group disabled for that player drops the
// call without a log line.
void NetworkManager::SendRPCToTarget(const char* name, const PlayerTable& entry, const NetKit::BitStream& stream,
                                     int group) {
    if (!GroupAllowed(entry.maySendGroups, group)) return;
    const uint64_t now = m_Peer->GetTime();
    const std::string address = entry.playerAddress.ToString();
    bool sent = false;
    // On a client the entry is its server's, so the direction is ProxyToServer; a server reaches a
    // relayed player with ProxyToClient.
    if (IsClient() && m_UseProxy) {
        LogOwnDetail("Client sending specific target RPC '%s' to %s", name, address.c_str());
        sent = SendProxiedRPC(NetMsg::ProxyToServer, entry.playerAddress, name, stream, &now);
    } else if (IsServer() && entry.relayed) {
        LogOwnDetail("Server sending specific target RPC '%s' to %s", name, address.c_str());
        sent = SendProxiedRPC(NetMsg::ProxyToClient, entry.playerAddress, name, stream, &now);
    } else {
        sent = SendKitRPC(name, stream, entry.playerAddress, &now);
    }
    if (!sent) {
        LogRefusal(entry.playerAddress, "send call",
                   [&] { return FormatString("Couldn't send RPC function '%s'", name); });
    }
}

// Receiving and relaying.

void NetworkManager::NetworkRPCReceiver(const NetKit::RpcParameters& call) {
    // A missing name becomes an empty string, because it goes on into %s formats and the lookups
    // by name.
    const char* name = call.name != nullptr ? call.name : "";
    const std::string senderText = call.sender.ToString(true);
    // Checked before anything is parsed. It has to hold on the server as well, where calls from
    // clients go on through the branches below.
    if (!IsFromOwnServer(call.sender, "a call")) return;
    NetKit::BitStream stream(call.input, call.numberOfBitsOfData);
    NetworkViewID viewID;
    int mode = 0;
    // These two fields open every script call; what follows them depends on the mode.
    if (!viewID.Read(stream) || !ReadMode(stream, mode)) {
        LogRefusal(call.sender, "call header", [&] {
            return FormatString("Received RPC '%s' from %s with a truncated header", name, senderText.c_str());
        });
        return;
    }
    LogRefusal(
        call.sender, "received call",
        [&] { return FormatString("Received RPC '%s'- mode %d - sender %s", name, mode & 3, senderText.c_str()); },
        kRemoteDetail);
    if ((mode & 3) == kTargetPlayer) {
        bool relay = false;
        uint32_t target = 0;
        // The target word exists only when the relay bit is set, so a targeted call without it
        // goes straight on to its arguments.
        if (!stream.ReadBit(relay) || (relay && !stream.ReadU32(target))) {
            LogRefusal(call.sender, "call header", [&] {
                return FormatString("Received RPC '%s' from %s with a truncated header", name, senderText.c_str());
            });
            return;
        }
        if (relay) {
            // Only the server forwards; a client handing a call on would bounce it back.
            if (!IsServer()) {
                LogRefusal(call.sender, "relay to a client", [&] {
                    return FormatString("Dropping RPC '%s' from %s: only the server relays calls", name,
                                        senderText.c_str());
                });
                return;
            }
            // A peer that never joined must not reach the players through the server.
            const PlayerTable* sender = GetPlayerEntry(call.sender);
            if (sender == nullptr) {
                LogRefusal(call.sender, "relay", [&] {
                    return FormatString("Network: refused to relay a call from %s: not a joined player",
                                        senderText.c_str());
                });
                return;
            }
            // Tested here as well as in RelayRPCToPlayer, so that no copy is built for a player
            // who is not there.
            if (GetPlayerEntry(static_cast<NetworkPlayer>(target)) == nullptr) {
                LogRefusal(call.sender, "relay target", [&] {
                    return FormatString("Couldn't relay RPC call '%s' because the player %d is not connected", name,
                                        static_cast<NetworkPlayer>(target));
                });
                return;
            }
            // MayRelayFor logs its own refusal.
            if (!MayRelayFor(*sender, viewID, name)) return;
            // The header is rebuilt with the relay bit cleared and the target word dropped, so the
            // receiver runs the call instead of trying to pass it on. The arguments then start 32
            // bits earlier, which is why they are copied bit by bit.
            NetKit::BitStream forward;
            viewID.Write(forward);
            WriteMode(forward, mode);
            forward.WriteBit(false);
            CopyUnreadBits(stream, forward);
            RelayRPCToPlayer(name, forward, static_cast<NetworkPlayer>(target), call.sender);
            return;
        }
    }
    // The arguments start here: right after the mode, or after the relay bit in a targeted call.
    const size_t headerBits = stream.GetReadOffset();
    // Looked up before the group test because the group is not sent; it is taken from this peer's
    // own view.
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr) {
        LogRefusal(call.sender, "call unknown view: lookup", [&] {
            return FormatString("View ID %s not found during lookup. Strange behaviour may occur",
                                viewID.GetString().c_str());
        });
        LogRefusal(call.sender, "call unknown view", [&] {
            return FormatString("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                                viewID.GetString().c_str());
        });
        return;
    }
    const PlayerTable* entry = GetPlayerEntry(call.sender);
    const int group = view->GetGroup();
    // A sender without an entry has not joined and has no mask, so it is refused along with those
    // whose group is disabled.
    if (entry == nullptr || !GroupAllowed(entry->mayReceiveGroups, group)) {
        LogRefusal(
            call.sender, "call of a disabled group",
            [&] { return FormatString("RPC %s is ignored since the group of the network view is disabled.", name); },
            kRemoteInfo);
        return;
    }
    // A call the server will not keep still runs and reaches the players present, so that
    // they agree with its sender; only later joiners miss it.
    if (IsServer() && (mode & kRPCBuffered) != 0 &&
        !MayBufferRPC(entry->playerIndex, BufferedBytes(name, stream), call.sender)) {
        // Clears only the buffered bit: mode 6 becomes 2 and still reaches everyone present.
        mode &= ~kRPCBuffered;
    }
    // A call on a view that MayRelayFor turns down still runs on the server but goes no further.
    // kTargetServer is 0, so this clears the buffered bit too: mode 6 becomes 0, and the call is
    // not kept.
    if (IsServer() && (mode & 3) != kTargetServer && !MayRelayFor(*entry, viewID, name)) mode = kTargetServer;
    // A call refused at the relay is refused here too: the server agrees with its players.
    if (!RelayRPC(name, mode, viewID, group, call.sender, call.remoteTimestamp, stream)) return;
    // Puts the read position back at the arguments, since InvokeRPC unpacks from there.
    stream.SetReadOffset(headerBits);
    NetworkMessageInfo info;
    // The sender's time as delivered with the call, turned from milliseconds into seconds.
    info.timestamp = static_cast<double>(call.remoteTimestamp) / 1000.0;
    info.sender = GetIndexFromSystemAddress(call.sender);
    info.viewID = viewID;
    InvokeRPC(view->GetGameObject(), name, stream, info, &call.sender);
}

// On the server, passes a call to the other players and keeps it if it is buffered. The result
// tells the caller whether to run the call itself; false comes only from a call too large for a
// link that has to carry it. On any other peer it does nothing and returns true.
bool NetworkManager::RelayRPC(const char* name, int mode, const NetworkViewID& viewID, int group,
                              const NetKit::SystemAddress& sender, uint64_t timestamp,
                              const NetKit::BitStream& stream) {
    LogRefusal(
        sender, "relayed call",
        [&] {
            return FormatString("Relay RPC - name: %s - mode %d - sender %s", name, mode, sender.ToString().c_str());
        },
        kRemoteDetail);
    if (!IsServer()) return true;
    const int target = mode & 3;
    const bool toPlayers = target == kTargetOthers || target == kTargetAll;
    const bool buffered = (mode & kRPCBuffered) != 0;
    // A call for the server alone that is not buffered has no other receiver, so its size is not
    // measured either.
    if (!toPlayers && !buffered) return true;
    // Each frame is measured for the receivers it goes to: the proxy's only when one of them is
    // relayed. A kept call is measured as the proxy carries it only while a relayed player is
    // here; a relayed joiner it would not fit is refused it when it joins.
    bool direct = buffered;
    // Whether the call must also fit the larger frame with the proxy's wrapping. Its counterpart
    // for direct frames starts true for a buffered call, because a later joiner may be direct.
    bool proxied = false;
    if (buffered && m_UseProxy) {
        for (const PlayerTable& entry : m_Players) {
            // Looks for a relayed player other than the sender. Groups are not considered here,
            // since the call is being measured for keeping.
            proxied = proxied || (entry.relayed && !entry.isDisconnected && entry.playerAddress != sender);
        }
    }
    // Adds the links that the call is about to use. With one direct and one relayed receiver both
    // flags are set and both frames must fit; with relayed receivers alone and no buffering, only
    // the proxied frame is measured.
    if (toPlayers) {
        for (const PlayerTable& entry : m_Players) {
            if (entry.playerAddress == sender || !GroupAllowed(entry.maySendGroups, group) || entry.isDisconnected) {
                continue;
            }
            (entry.relayed ? proxied : direct) = true;
        }
    }
    // What a receiver's link would not take is neither sent nor kept for later joiners.
    if (direct && !RelayedCallFits(name, stream, &timestamp, sender, false)) return false;
    // Both sizes are settled before the first send, so an oversized call reaches none of the
    // players rather than some.
    if (proxied && !RelayedCallFits(name, stream, &timestamp, sender, true)) return false;
    if (toPlayers) SendRPCToPlayers(name, stream, sender, &timestamp, group);
    // Kept under the index of the player who sent it, so that the charge and a later RemoveRPCs
    // find the right owner.
    if (buffered) AddRPCToBuffer(name, GetIndexFromSystemAddress(sender), viewID, group, stream);
    return true;
}

// Tells whether a call fits into one frame and logs it when it does not. The log goes under the
// original sender, whose call it is.
bool NetworkManager::RelayedCallFits(const char* name, const NetKit::BitStream& stream, const uint64_t* timestamp,
                                     const NetKit::SystemAddress& sender, bool proxied) {
    const size_t limit = m_Peer->GetMaximumFrameBytes();
    // The proxy's wrapping (its id and the player's address) is the same size whoever it is for.
    const size_t bytes = NetKit::NetPeer::ProxyCallBytes(
        NetMsg::ProxyToClient, proxied ? sender : NetKit::UNASSIGNED_SYSTEM_ADDRESS, name, stream, timestamp);
    // A frame of exactly the limit still fits.
    if (bytes <= limit) return true;
    LogRefusal(sender, "relay oversize", [&] {
        return FormatString(
            "Network: refused to relay the call '%s' from %s: its %zu bytes would pass the packet "
            "limit of %zu",
            name, sender.ToString().c_str(), bytes, limit);
    });
    return false;
}

// Forwards a targeted call that NetworkRPCReceiver has already rebuilt. It carries the server's
// current time, not the time of the original sender.
void NetworkManager::RelayRPCToPlayer(const char* name, const NetKit::BitStream& stream, NetworkPlayer target,
                                      const NetKit::SystemAddress& sender) {
    const PlayerTable* entry = GetPlayerEntry(target);
    if (entry == nullptr) {
        LogRefusal(sender, "relay to a missing player", [&] {
            return FormatString("Couldn't relay RPC call '%s' because the player %d is not connected", name, target);
        });
        return;
    }
    const uint64_t now = m_Peer->GetTime();
    // Measured for this player's route alone: a relayed player's frame also carries the proxy's
    // wrapping and so runs out of room sooner.
    if (!RelayedCallFits(name, stream, &now, sender, entry->relayed)) return;
    bool sent = false;
    if (entry->relayed) {
        LogRefusal(
            sender, "relayed call to a proxied player",
            [&] {
                return FormatString("Server sending proxied relay specific target RPC '%s' to %s", name,
                                    entry->playerAddress.ToString().c_str());
            },
            kRemoteDetail);
        sent = SendProxiedRPC(NetMsg::ProxyToClient, entry->playerAddress, name, stream, &now);
    } else {
        sent = SendKitRPC(name, stream, entry->playerAddress, &now);
    }
    if (!sent) {
        // Logged under the receiver's address, since it is that link which did not take the call.
        LogRefusal(entry->playerAddress, "relay call",
                   [&] { return FormatString("Couldn't relay RPC call '%s'", name); });
    }
}

// The buffer.

void NetworkManager::AddRPCToBuffer(const char* name, NetworkPlayer sender, const NetworkViewID& viewID, int group,
                                    const NetKit::BitStream& stream) {
    RPCBufferEntry entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.sender = sender;
    entry.group = group;
    // Stored as whole bytes, so the exact bit length is not kept: 13 bits become 2 bytes and are
    // sent later as 16 bits, the last three being padding.
    entry.stream.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    // Charged to the sender with 1 here and with -1 when the entry is removed. An entry taken out
    // by another route must give its bytes back as well.
    ChargeBuffer(sender, BufferedBytes(name, stream), 1);
    // Appended, so the buffer stays in the order of the calls. A joiner then gets an instantiate
    // before the calls made on its views.
    m_RPCBuffer.push_back(std::move(entry));
    LogRefusal(
        GetSystemAddressFromIndex(sender), "buffered call",
        [&] { return FormatString("Added RPC '%s' to buffer.", name); }, kRemoteInfo);
}

// Replays the kept calls to one player, oldest first. A failed send is logged and the rest are
// still tried.
void NetworkManager::SendBufferedRPCs(const PlayerTable& player) {
    // Replayed calls carry the time of sending, because the buffer does not keep the original one.
    const uint64_t now = m_Peer->GetTime();
    for (const RPCBufferEntry& entry : m_RPCBuffer) {
        // Rebuilds the stream from the kept bytes; its length is given in bits, hence the 8.
        const NetKit::BitStream stream(entry.stream.data(), entry.stream.size() * 8);
        if (player.relayed) {
            // Measured again for this player because, when the call was kept, the proxied size was
            // checked only if another relayed player was present.
            const size_t bytes = NetKit::NetPeer::ProxyCallBytes(NetMsg::ProxyToClient, player.playerAddress,
                                                                 entry.name.c_str(), stream, &now);
            if (bytes > m_Peer->GetMaximumFrameBytes()) {
                // Only this call is left out: the joiner's others still come, in order.
                LogRefusal(player.playerAddress, "buffered call oversize", [&] {
                    return FormatString("Network: did not send the kept call '%s' to the relayed player %s: its %zu "
                                        "bytes would pass the packet limit of %zu",
                                        entry.name.c_str(), player.playerAddress.ToString().c_str(), bytes,
                                        m_Peer->GetMaximumFrameBytes());
                });
                continue;
            }
            if (!SendProxiedRPC(NetMsg::ProxyToClient, player.playerAddress, entry.name.c_str(), stream, &now)) {
                LogRefusal(player.playerAddress, "buffered calls send",
                           "Couldn't send buffered RPCs to proxied client");
            }
        } else if (!SendKitRPC(entry.name.c_str(), stream, player.playerAddress, &now)) {
            LogRefusal(player.playerAddress, "buffered calls send", "Couldn't send buffered RPCs to client");
        }
    }
}

// Removes kept calls that match a player, a view and a group mask. The buffer that matters is the
// server's, so a client sends a request instead; any other peer works on its own buffer at once.
void NetworkManager::RemoveRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask) {
    if (!IsClient()) {
        RemoveBufferedRPCs(player, viewID, groupMask);
        return;
    }
    // Id, player, view id, mask: ReceiveRemoveRPCs reads them back in this order.
    m_Stream.Reset();
    m_Stream.WriteU8(NetMsg::RemoveRPCs);
    m_Stream.WriteU32(static_cast<uint32_t>(player));
    viewID.Write(m_Stream);
    m_Stream.WriteU32(groupMask);
    if (m_Peer->Send(m_Stream, NetKit::HighPriority, NetKit::ReliableOrdered, 0, m_ServerAddress, false)) {
        LogOwnInfo("Sent remove RPCs player command to server");
    } else {
        LogOwnError("Failed to send remove RPCs command to network");
    }
}

// An entry goes only if it passes all three filters. An unassigned view id and
// kUndefinedPlayerIndex match anything, while the mask always applies. Mask 4 with an unassigned
// view and player 3 removes the calls of player 3 in group 2, whatever their view.
void NetworkManager::RemoveBufferedRPCs(NetworkPlayer player, const NetworkViewID& viewID, uint32_t groupMask) {
    int removed = 0;
    // The loop header does not advance: a kept entry is stepped over, and a removed one is
    // replaced by the iterator that erase returns.
    for (auto entry = m_RPCBuffer.begin(); entry != m_RPCBuffer.end();) {
        const bool matches = GroupAllowed(groupMask, entry->group) &&
                             (viewID.IsUnassigned() || entry->viewID == viewID) &&
                             (player == kUndefinedPlayerIndex || entry->sender == player);
        if (!matches) {
            ++entry;
            continue;
        }
        // Logged while the entry still exists, because the text is made from its name, view and
        // sender.
        LogRefusal(
            NetKit::UNASSIGNED_SYSTEM_ADDRESS, "buffered call removed",
            [&] {
                return FormatString("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.",
                                    entry->name.c_str(), entry->viewID.GetString().c_str(), entry->sender,
                                    entry->group);
            },
            kRemoteInfo);
        // The same sum that AddRPCToBuffer charged: the length of the name plus the stored bytes.
        ChargeBuffer(entry->sender, entry->name.size() + entry->stream.size(), -1);
        entry = m_RPCBuffer.erase(entry);
        ++removed;
    }
    LogRefusal(
        NetKit::UNASSIGNED_SYSTEM_ADDRESS, "buffered calls removed",
        [&] { return FormatString("%d RPC function were removed with RemoveRPC", removed); }, kRemoteInfo);
}

// Carries out a client's request to remove kept calls, with the request narrowed to that client's
// own.
void NetworkManager::ReceiveRemoveRPCs(const NetKit::Packet& packet) {
    const std::string senderText = packet.systemAddress.ToString();
    if (!IsServer()) {
        LogRefusal(packet.systemAddress, "remove calls", [&] {
            return FormatString("Ignoring a remove RPCs command from %s: this peer is not the server",
                                senderText.c_str());
        });
        return;
    }
    NetKit::BitStream stream(packet.data, packet.bitSize);
    uint8_t id = 0;
    uint64_t time = 0;
    uint32_t player = 0, groupMask = 0;
    NetworkViewID viewID;
    bool ok = stream.ReadU8(id);
    // The message may be wrapped in a timestamp: the first byte is then the Timestamp id, followed
    // by 64 bits of time and the real id.
    if (ok && id == NetKit::Timestamp) ok = stream.ReadU64(time) && stream.ReadU8(id);
    if (!ok || !stream.ReadU32(player) || !viewID.Read(stream) || !stream.ReadU32(groupMask)) {
        LogRefusal(packet.systemAddress, "remove calls",
                   [&] { return FormatString("Malformed remove RPCs command from %s", senderText.c_str()); });
        return;
    }
    // A client may only remove what it sent itself.
    const NetworkPlayer sender = GetIndexFromSystemAddress(packet.systemAddress);
    const NetworkPlayer requested = static_cast<NetworkPlayer>(player);
    // A sender without a player index is refused. Naming no player is allowed and means the
    // sender's own calls: player 2 may ask for 2 or for undefined, but not for 3.
    if (sender == kUndefinedPlayerIndex || (requested != kUndefinedPlayerIndex && requested != sender)) {
        LogRefusal(packet.systemAddress, "remove calls", [&] {
            return FormatString("Ignoring a remove RPCs command from %s for player %d", senderText.c_str(), requested);
        });
        return;
    }
    // Passes the sender, not the requested player. With an undefined player the filter would match
    // everybody's calls.
    RemoveBufferedRPCs(sender, viewID, groupMask);
}

// Instantiation.

Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation,
                                    int group) {
    if (m_PeerType == kDisconnected) {
        LogOwnError("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    // The prefab may be given as a game object or as one of its components; exactly one of the two
    // pointers is set past the next check.
    GameObject* gameObject = DynamicCastToGameObject(&prefab);
    Component* component = gameObject == nullptr ? DynamicCastToComponent(&prefab) : nullptr;
    if (gameObject == nullptr && component == nullptr) {
        LogOwnError("The prefab '%s' reference must be a component or game object.", prefab.GetName());
        return nullptr;
    }
    if (component != nullptr) gameObject = &component->GetGameObject();
    // Peers do not share instance ids, so the prefab travels as its GUID and is looked up in each
    // receiver's m_AssetToPrefab.
    const GUID guid = GetPrefabGUID(gameObject->GetInstanceID());
    if (!guid.IsValid()) {
        LogOwnError("The object %s must be a prefab in the project view.", gameObject->GetName());
        return nullptr;
    }
    const int componentIndex = component != nullptr ? gameObject->GetComponentIndex(component) : kWholeGameObject;
    // 255 stands for the game object, so a component cannot have that index.
    if (component != nullptr && (componentIndex < 0 || componentIndex >= kWholeGameObject)) {
        LogOwnError("Network.Instantiate component index is out of bounds.");
        return nullptr;
    }
    int count = 0;
    // Without a list of ids this only counts the network views in the prefab; nothing is changed.
    AssignViewIDs(*gameObject, nullptr, count);
    std::vector<NetworkViewID> viewIDs;
    // One id for each view, in the order of the hierarchy walk. Receivers walk their own prefab
    // the same way, so the ids fall on the same views without being labelled.
    for (int i = 0; i < count; ++i) viewIDs.push_back(AllocateViewID());

    NetKit::BitStream stream;
    // From here to the ids, the order and widths must match ReadInstantiateMessage. There is no
    // view id or mode in front, as a script call would have.
    stream.WriteU32(static_cast<uint32_t>(group));
    for (uint32_t word : guid.data) stream.WriteU32(word);
    stream.WriteU8(static_cast<uint8_t>(componentIndex));
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteFloat(position.z);
    stream.WriteFloat(rotation.x);
    stream.WriteFloat(rotation.y);
    stream.WriteFloat(rotation.z);
    stream.WriteFloat(rotation.w);
    stream.WriteU32(static_cast<uint32_t>(viewIDs.size()));
    for (const NetworkViewID& id : viewIDs) id.Write(stream);
    // Sent before the local copy is made: its scripts may send calls on the new views as they
    // wake, and those must arrive after the message that creates them. The first view id labels
    // the entry in the server's buffer.
    SendRPC(kNetworkInstantiate, kTargetAll | kRPCBuffered, stream,
            viewIDs.empty() ? NetworkViewID::GetUnassigned() : viewIDs.front(), group);
    // The local copy is made by reading the same stream from its start, so it goes through the
    // same steps as a remote one.
    stream.SetReadOffset(0);
    return NetworkInstantiateImpl(stream, m_Peer->GetInternalID(), m_Peer->GetTime(), true);
}

// Checks a remote instantiate completely, relays it and only then makes the object. The message is
// read once for the checks and again by NetworkInstantiateImpl, hence the rewinds.
void NetworkManager::ReceiveNetworkInstantiate(const NetKit::RpcParameters& call) {
    if (!IsFromOwnServer(call.sender, "a Network.Instantiate")) return;
    NetKit::BitStream stream(call.input, call.numberOfBitsOfData);
    InstantiateMessage message;
    const InstantiateRead read = ReadInstantiateMessage(stream, message);
    // Bad data is reported once here and neither relayed nor buffered.
    if (read != kInstantiateRead) {
        stream.SetReadOffset(0);
        // This reading fails at the same place and logs the reason; no object comes of it.
        NetworkInstantiateImpl(stream, call.sender, call.remoteTimestamp);
        return;
    }
    const PlayerTable* entry = GetPlayerEntry(call.sender);
    const int group = static_cast<int>(message.group);
    // Compared as unsigned before group is used, so 40 or a value too large for an int is refused
    // here.
    if (message.group > static_cast<uint32_t>(kMaximumGroup) || entry == nullptr ||
        !GroupAllowed(entry->mayReceiveGroups, group)) {
        LogRefusal(call.sender, "instantiate of a disabled group",
                   "Network.Instantiate was ignored since the group of the network view is disabled.", kRemoteInfo);
        return;
    }
    // The server checks what it makes, passes on and keeps; a client takes its server's word.
    if (!MayInstantiatePrefab(message.guid, message.componentIndex, message.viewIDs.size(), call.sender)) return;
    // Logs the reason itself and refuses the whole message for one bad id.
    if (!MayInstantiateWithIDs(message.viewIDs, call.sender)) return;
    // On the server, a refusal to buffer costs only the keeping: the object is still made and
    // relayed to the players present. On a client, RelayRPC returns before it looks at the flag.
    const bool keep =
        !IsServer() || MayBufferRPC(entry->playerIndex, BufferedBytes(kNetworkInstantiate, stream), call.sender);
    // Refused at the relay, it is made nowhere, the server included.
    stream.SetReadOffset(0);
    // The mode is not in the message, so the server sets it here: always to all, and buffered when
    // there is room for it.
    if (!RelayRPC(kNetworkInstantiate, kTargetAll | (keep ? kRPCBuffered : 0), NetworkViewID::GetUnassigned(), group,
                  call.sender, call.remoteTimestamp, stream)) {
        return;
    }
    stream.SetReadOffset(0);
    NetworkInstantiateImpl(stream, call.sender, call.remoteTimestamp);
}

// Asks ahead of the relay what would otherwise come out in NetworkInstantiateImpl, after the
// message had gone to the other players. Each refusal is logged here.
bool NetworkManager::MayInstantiatePrefab(const GUID& guid, uint8_t componentIndex, size_t idCount,
                                          const NetKit::SystemAddress& sender) {
    const auto found = m_AssetToPrefab.find(guid);
    // Null covers two cases, a GUID that is not in the table and an entry that no longer resolves
    // to a game object; the log text tells them apart.
    GameObject* prefab = found != m_AssetToPrefab.end() ? found->second.Resolve() : nullptr;
    if (prefab == nullptr) {
        LogRefusal(sender, "instantiate asset",
                   found == m_AssetToPrefab.end()
                       ? "Network.Instantiate on the receiving client failed because the asset couldn't be found in "
                         "the project"
                       : "Network.Instantiate sent component but found asset is not a prefab.");
        return false;
    }
    // Nothing is made from it, so the same ids could come again at once: refused, not relayed.
    if (componentIndex != kWholeGameObject && componentIndex >= prefab->GetComponentCount()) {
        LogRefusal(sender, "instantiate component index", "Network.Instantiate component index is out of bounds.");
        return false;
    }
    // A client takes its server's word for the ids.
    if (!IsServer()) return true;
    // Views past the ids would keep the prefab's own ids, ids past the views name nothing.
    int views = 0;
    // Counts on the prefab itself, with the walk that will later hand out the ids.
    AssignViewIDs(*prefab, nullptr, views);
    // The counts must be equal: a prefab with 2 network views needs exactly 2 ids, and 1 or 3 are
    // refused.
    if (static_cast<size_t>(views) == idCount) return true;
    LogRefusal(sender, "instantiate id count", [&] {
        return FormatString(
            "Network: refused to instantiate '%s' for %s: %zu view ids for a prefab of %d network "
            "views",
            prefab->GetName(), sender.ToString().c_str(), idCount, views);
    });
    return false;
}

// Decides whether the server passes a player's call on a view to others. With relayOnlyOwnViews
// off everything passes; otherwise the view's id must come from a batch that the allocator gave to
// that player.
bool NetworkManager::MayRelayFor(const PlayerTable& sender, const NetworkViewID& viewID, const char* name) {
    if (!m_Limits.relayOnlyOwnViews || m_Allocator.FindOwner(viewID) == sender.playerIndex) return true;
    LogRefusal(sender.playerAddress, "relay not owner", [&] {
        return FormatString("Network: did not relay call '%s' from player %d: view %s is not theirs", name,
                            sender.playerIndex, viewID.GetString().c_str());
    });
    return false;
}

// Checks the ids that a remote instantiate wants to use. The first bad one refuses the message, so
// an object is never made with part of its ids.
bool NetworkManager::MayInstantiateWithIDs(const std::vector<NetworkViewID>& viewIDs,
                                           const NetKit::SystemAddress& sender) {
    const NetworkPlayer player = GetIndexFromSystemAddress(sender);
    // Catches an id listed twice in one message, which FindNetworkView cannot see because neither
    // view exists yet.
    std::set<NetworkViewID> seen;
    for (const NetworkViewID& viewID : viewIDs) {
        const char* reason = nullptr;
        const char* kind = nullptr;
        // Only the server knows whose batch an id is in; a client takes the server's word.
        if (IsServer() && (viewID.IsSceneID() || m_Allocator.FindOwner(viewID) != player)) {
            reason = "not in the player's view id batches";
            kind = "instantiate not in batches";
        } else if (!seen.insert(viewID).second || FindNetworkView(viewID) != nullptr) {
            reason = "already in use";
            kind = "instantiate already in use";
        }
        if (reason == nullptr) continue;
        LogRefusal(sender, kind, [&] {
            return FormatString("Network: refused to instantiate for player %d with view id %s: %s", player,
                                viewID.GetString().c_str(), reason);
        });
        return false;
    }
    return true;
}

// Makes the object from a message, for this peer's own Instantiate as well as for received ones.
// Returns the clone, or null if the message was bad or a script destroyed the clone at once.
Object* NetworkManager::NetworkInstantiateImpl(NetKit::BitStream& stream, const NetKit::SystemAddress& sender,
                                               uint64_t timestamp, bool own) {
    // A peer's message may fail as often as it sends it; this peer's own reports every time.
    const auto refuse = [&](const char* kind, auto makeText) { LogCallLine(own ? nullptr : &sender, kind, makeText); };
    InstantiateMessage message;
    switch (ReadInstantiateMessage(stream, message)) {
        case kInstantiateTruncated:
            refuse("instantiate: truncated", [&] {
                return FormatString("Network.Instantiate received a truncated message from %s",
                                    sender.ToString().c_str());
            });
            return nullptr;
        case kInstantiateTooManyIDs:
            refuse("instantiate: id count", [] {
                return std::string(
                    "Network.Instantiate received non-matching number of view id's as contained in prefab");
            });
            return nullptr;
        case kInstantiateRead:
            break;
    }
    // Checked here too, because this peer's own Instantiate does not pass through
    // MayInstantiatePrefab.
    const auto found = m_AssetToPrefab.find(message.guid);
    if (found == m_AssetToPrefab.end()) {
        refuse("instantiate: asset", [] {
            return std::string(
                "Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                "project");
        });
        return nullptr;
    }
    GameObject* prefab = found->second.Resolve();
    if (prefab == nullptr) {
        refuse("instantiate: not a prefab",
               [] { return std::string("Network.Instantiate sent component but found asset is not a prefab."); });
        return nullptr;
    }
    Object* source = prefab;
    if (message.componentIndex != kWholeGameObject) {
        // Guards the lookup below: the index is a byte from the message, and this prefab may have
        // fewer components.
        if (message.componentIndex >= prefab->GetComponentCount()) {
            refuse("instantiate: component index",
                   [] { return std::string("Network.Instantiate component index is out of bounds."); });
            return nullptr;
        }
        source = prefab->GetComponentAtIndex(message.componentIndex);
    }
    // Collects the copies made from the prefab, so that they can be woken together once their ids
    // are set.
    TempRemapTable copies;
    // The copy stays asleep at first. Its views still hold the prefab's ids, and scripts that ran
    // now would see those.
    Object* clone = InstantiateObjectNoWake(*source, message.position, message.rotation, copies);
    if (clone == nullptr) return nullptr;
    GameObject* cloneObject = DynamicCastToGameObject(clone);
    // Cloning a component gives back the component, so the ids and the callback go by way of its
    // game object.
    if (cloneObject == nullptr) cloneObject = &static_cast<Component*>(clone)->GetGameObject();
    // Counts down as ids are handed out. 0 at the end is an exact match, a positive number means
    // ids left over, and -1 means more views than ids.
    int remaining = static_cast<int>(message.viewIDs.size());
    AssignViewIDs(*cloneObject, &message.viewIDs, remaining);
    // A mismatch is reported but does not undo the clone, which is still woken and returned.
    if (remaining != 0) {
        refuse("instantiate: id count", [] {
            return std::string("Network.Instantiate received non-matching number of view id's as contained in prefab");
        });
    }
    WakeAndActivateCopies(copies);
    const InstanceID cloneID = clone->GetInstanceID();
    CallOnNetworkInstantiate(*cloneObject, sender, timestamp);
    // A script's OnNetworkInstantiate may have destroyed the clone.
    return Object::LookupObjectById(cloneID);
}

// Walks the hierarchy in one of two ways. Without ids, it adds the number of network views to
// remaining. With ids, remaining must start as their number, and each view found takes the next
// one.
void NetworkManager::AssignViewIDs(GameObject& gameObject, const std::vector<NetworkViewID>* ids, int& remaining) {
    const size_t total = ids != nullptr ? ids->size() : 0;
    auto visit = [&](Component& component) {
        if (component.GetClassID() != NetworkView::GetClassIDStatic()) return true;
        if (ids == nullptr) {
            ++remaining;
            return true;
        }
        if (remaining <= 0) {
            // More views than ids. The walk may still reach siblings after the false, but each
            // view found there ends up here again, so -1 stands.
            remaining = -1;
            return false;
        }
        // With 3 ids, remaining runs 3, 2, 1 and the index 0, 1, 2.
        static_cast<NetworkView&>(component).SetViewID((*ids)[total - remaining]);
        --remaining;
        return true;
    };
    ForEachComponentInHierarchy(gameObject, visit);
}

// Calls OnNetworkInstantiate on each script in the new hierarchy that has it, with the sender and
// time of the message.
void NetworkManager::CallOnNetworkInstantiate(GameObject& gameObject, const NetKit::SystemAddress& sender,
                                              uint64_t timestamp) {
    // Ids first: a script may destroy parts of the hierarchy while it is called.
    std::vector<InstanceID> behaviours;
    auto collect = [&](Component& component) {
        if (component.GetClassID() == MonoBehaviour::GetClassIDStatic()) behaviours.push_back(component.GetInstanceID());
        return true;
    };
    // The visitor always returns true, so the whole hierarchy is collected before the first script
    // runs.
    ForEachComponentInHierarchy(gameObject, collect);
    NetworkMessageInfo info;
    info.timestamp = static_cast<double>(timestamp) / 1000.0;
    info.sender = GetIndexFromSystemAddress(sender);
    // The callback concerns the whole object, which may have several network views or none.
    info.viewID = NetworkViewID::GetUnassigned();
    for (InstanceID id : behaviours) {
        // Null when an earlier callback destroyed this behaviour; it is skipped.
        MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(Object::LookupObjectById(id));
        if (behaviour == nullptr) continue;
        // Without a script instance there is nothing to call; the missing script is logged and the
        // others still get their turn.
        if (behaviour->GetInstance() == nullptr) {
            const std::string line = FormatString("Network instantiated object, %s, has a missing script component "
                                                  "attached",
                                                  behaviour->GetGameObject().GetName());
            LogRefusal(sender, "instantiate: missing script", line);
            continue;
        }
        MonoScript* script = behaviour->GetScriptPtr();
        MonoMethod* method = script != nullptr ? script->FindMethod("OnNetworkInstantiate") : nullptr;
        if (method == nullptr) continue;
        // The callback has no arguments from the wire, so it is given an empty stream beside the
        // message info.
        NetKit::BitStream nothing;
        UnpackAndInvokeRPC(*behaviour, method, nothing, info);
    }
}

// Destruction.

void NetworkManager::Destroy(const NetworkViewID& viewID) {
    LogOwnInfo("Destroying object with view ID '%s'", viewID.GetString().c_str());
    NetworkView* view = ViewIDToNetworkView(viewID);
    if (view == nullptr) {
        LogOwnError("Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read before the destruction, since the view goes with its game object and the sends below
    // need the group.
    const int group = view->GetGroup();
    ScriptingDestroyObject(&view->GetGameObject(), 0.0f);
    m_Stream.Reset();
    // viewID is read after the object was given up for destruction, so a caller should pass a copy
    // and not a reference into the view. DestroyPlayerObjects does so.
    viewID.Write(m_Stream);
    if (IsClient() && !m_Players.empty()) {
        const PlayerTable server = m_Players.front();
        // A client tells only its server, which passes the destroy on in ReceiveNetworkDestroy.
        SendRPCToTarget(kNetworkDestroy, server, m_Stream, group);
    } else if (IsServer()) {
        SendRPCToPlayers(kNetworkDestroy, m_Stream, NetKit::UNASSIGNED_SYSTEM_ADDRESS, nullptr, group);
    }
}

// Destroys a view's object on request from another peer. On the server, the sender's right to the
// view is settled first, and the request is then passed on to the other players.
void NetworkManager::ReceiveNetworkDestroy(const NetKit::RpcParameters& call) {
    if (!IsFromOwnServer(call.sender, "a Network.Destroy")) return;
    NetKit::BitStream stream(call.input, call.numberOfBitsOfData);
    NetworkViewID viewID;
    if (!viewID.Read(stream)) {
        LogRefusal(call.sender, "destroy malformed", [&] {
            return FormatString("Received a truncated Network.Destroy from %s", call.sender.ToString().c_str());
        });
        return;
    }
    LogRefusal(
        call.sender, "destroy",
        [&] { return FormatString("Network destroying view ID '%s'", viewID.GetString().c_str()); }, kRemoteDetail);
    if (IsServer()) {
        // A client destroys only its own views, and the scene's, which the game lets anyone take.
        const NetworkPlayer player = GetIndexFromSystemAddress(call.sender);
        // The player test covers both alternatives: a sender that has not joined cannot take scene
        // views either, nor match an id whose owner is likewise undefined.
        const bool theirs = player != kUndefinedPlayerIndex &&
                            (viewID.IsSceneID() || m_Allocator.FindOwner(viewID) == player);
        if (!theirs) {
            LogRefusal(call.sender, "destroy", [&] {
                return FormatString("Network: refused to destroy view %s for player %d: not their view",
                                    viewID.GetString().c_str(), player);
            });
            return;
        }
    }
    // Stays 0 when the view is not found here. The server still forwards the destroy then, to the
    // players who have group 0 enabled.
    int group = 0;
    if (NetworkView* view = FindNetworkView(viewID)) {
        // As in Destroy, the group has to be taken before the object goes.
        group = view->GetGroup();
        ScriptingDestroyObject(&view->GetGameObject(), 0.0f);
    } else {
        LogRefusal(call.sender, "destroy unknown view: lookup", [&] {
            return FormatString("View ID %s not found during lookup. Strange behaviour may occur",
                                viewID.GetString().c_str());
        });
        LogRefusal(call.sender, "destroy unknown view", [&] {
            return FormatString(
                "Couldn't perform remote Network.Destroy because the network view '%s' could not be "
                "located.",
                viewID.GetString().c_str());
        });
    }
    // The sender is left out because it has already destroyed its copy. Destroys are not buffered,
    // so players who join later get nothing from this.
    if (IsServer()) SendRPCToPlayers(kNetworkDestroy, stream, call.sender, nullptr, group);
}

// Destroys the objects whose view ids were given to one player. A client may do this only for
// itself; a server may do it for any player.
void NetworkManager::DestroyPlayerObjects(NetworkPlayer player) {
    if (IsClient() && player != m_PlayerID) {
        LogOwnError("A client can only destroy his own player objects, %d is a remote player", player);
        return;
    }
    LogOwnInfo("Destroying objects belonging to player %d", player);
    // Ids first: each destruction takes its view out of the lists.
    std::vector<NetworkViewID> owned;
    // A view can be in either list, depending on whether it synchronizes, so both are searched.
    for (std::vector<NetworkView*>* list : {&m_Sources, &m_NonSyncSources}) {
        for (NetworkView* view : *list) {
            // Ownership comes from the allocator's record of the id. The id is copied, so it stays
            // good after its view is destroyed.
            if (m_Allocator.FindOwner(view->GetViewID()) == player) owned.push_back(view->GetViewID());
        }
    }
    // Goes through Destroy, so the other peers are told about each view as well.
    for (const NetworkViewID& viewID : owned) Destroy(viewID);
    if (owned.empty()) LogOwnInfo("No objects for the given player ID were deleted %d", player);
}
