/*
 * Keeps an object's observed component in step between peers. SendState sorts the players into
 * those due an update and those due a first full state, and PackState writes the message;
 * ReceiveStateMessage checks an arriving one before ReceiveState applies it. Sending and receiving
 * share the same Serialize functions, so their field order is the wire format. With delta
 * compression each side keeps the last state as the baseline for the next, which is why an initial
 * state must come first. The manager's lists hold plain pointers to views, so a view must leave
 * them before it goes.
 */
#include "Runtime/Network/NetworkView.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Network/BitStream.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include "External/netkit/KitFrames.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

namespace {

constexpr float kPositionDelta = 0.00001f;
constexpr float kRotationDelta = 0.0001f;
constexpr float kAnimationDelta = 0.01f;

bool IsFinite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const Quaternionf& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The readers return false for a state they refused: a NaN or infinity would reach the
// transform hierarchy and the physics world.
bool SerializeTransform(Transform& transform, BitStream& stream) {
    // The current values are loaded first in either direction: a writing stream sends them, and a
    // reading one replaces them.
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    stream.SerializeVector3(position, kPositionDelta);
    stream.SerializeQuaternion(rotation, kRotationDelta);
    stream.SerializeVector3(scale, kPositionDelta);
    if (!stream.IsReading()) return true;
    // All three values are read and tested before the transform is touched, so a refused state
    // leaves it as it was and the stream stands past the whole state.
    if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale)) return false;
    transform.SetLocalTRS(position, rotation, scale);
    return true;
}

// Follows SerializeTransform, with the velocities in place of the scale. The setters come after
// the last test, so a body never takes a position from a state whose velocity was refused.
bool SerializeRigidbody(Rigidbody& body, BitStream& stream) {
    Vector3f position = body.GetPosition();
    Quaternionf rotation = body.GetRotation();
    Vector3f velocity = body.GetVelocity();
    Vector3f angularVelocity = body.GetAngularVelocity();
    stream.SerializeVector3(position, kPositionDelta);
    stream.SerializeQuaternion(rotation, kRotationDelta);
    stream.SerializeVector3(velocity, kPositionDelta);
    stream.SerializeVector3(angularVelocity, kPositionDelta);
    if (!stream.IsReading()) return true;
    if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(velocity) || !IsFinite(angularVelocity)) return false;
    body.SetPosition(position);
    body.SetRotation(rotation);
    body.SetVelocity(velocity);
    body.SetAngularVelocity(angularVelocity);
    return true;
}

bool SerializeAnimation(Animation& animation, BitStream& stream) {
    // The states are made on first use; both ends must count the same ones.
    animation.BuildStateList();
    // Neither a count nor a name is written: a state is matched by its index alone. Ends whose
    // lists differ in length or order would apply values to the wrong states.
    for (int i = 0; i < animation.GetStateCount(); ++i) {
        AnimationState* state = animation.GetStateAtIndex(i);
        bool enabled = state->IsEnabled();
        float weight = state->GetWeight();
        float time = static_cast<float>(state->GetTime());
        stream.SerializeBool(enabled);
        stream.SerializeFloat(weight, kAnimationDelta);
        stream.SerializeFloat(time, kAnimationDelta);
        if (!stream.IsReading()) continue;
        if (!std::isfinite(weight) || !std::isfinite(time)) return false;
        state->SetEnabled(enabled);
        state->SetWeight(weight);
        state->SetTime(time);
    }
    return true;
}

// The managed BitStream points at the serializer only during the call: a script that keeps
// it finds a null pointer afterwards.
void SerializeScript(MonoBehaviour& script, BitStream& stream, const NetworkMessageInfo& info) {
    MonoMethod* method = script.GetMethod(MonoScript::kSerializeNetView);
    MonoObject* instance = script.GetInstance();
    ScriptingManager* scripting = GetScriptingManagerPtr();
    // A script that cannot be called adds nothing to the stream, and no error is logged.
    if (!script.IsAddedToManager() || method == nullptr || instance == nullptr || scripting == nullptr) return;
    MonoClass* streamClass = scripting->GetCommonClasses().bitStream;
    if (streamClass == nullptr) return;
    MonoObject* managedStream = mono_object_new(mono_domain_get(), streamClass);
    // The native pointer sits directly behind the object header, so it must be the first field of
    // the managed class.
    void** pointer = reinterpret_cast<void**>(reinterpret_cast<char*>(managedStream) + sizeof(MonoObject));
    *pointer = &stream;
    // The runtime takes a pointer that is not const, so the method is given a local copy.
    NetworkMessageInfo managedInfo = info;
    void* arguments[2] = {managedStream, &managedInfo};
    // Collecting the exception makes the invoke return normally, so the pointer is cleared even
    // when the script throws.
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, instance, arguments, &exception);
    *pointer = nullptr;
    if (exception != nullptr) LogManagedException(exception, script.GetInstanceID());
}

// [134][player address][message bytes]: the relay proxy forwards the message to the player.
void WriteRelayed(NetKit::BitStream& out, const NetKit::SystemAddress& player, const NetKit::BitStream& message) {
    out.WriteU8(NetMsg::ProxyToClient);
    NetKit::WriteAddress(player, out);
    out.WriteBytes(message.GetData(), message.GetNumberOfBytesUsed());
}

// Removes each occurrence and keeps the others in order. A list that does not hold the view is
// left unchanged, so callers need not know which list it is in.
void Unlink(std::vector<NetworkView*>& list, NetworkView* view) {
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
}

}  // namespace

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// Clears the lists directly, whether or not the view was still enabled. Any entry left behind
// would be a dangling pointer for loops such as the one in SetupSceneViewID.
NetworkView::~NetworkView() {
    if (NetworkManager* manager = GetNetworkManagerPtr()) {
        Unlink(manager->GetSynchronizedViews(), this);
        Unlink(manager->GetNonSynchronizedViews(), this);
        Unlink(manager->GetAllViews(), this);
    }
}

void NetworkView::RegisterClass() {
    RegisterClassOf<NetworkView>(Behaviour::GetClassIDStatic(), "NetworkView", false);
    SetRegisterRPCFunction(NetworkManager::RegisterScriptRPC);
}

void NetworkView::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    // This can run more than once for a view, and the flag keeps it from being listed twice.
    if (manager != nullptr && !m_InAllViews) {
        manager->GetAllViews().push_back(this);
        m_InAllViews = true;
    }
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive()) SetupSceneViewID();
    // Comes after SetupSceneViewID, so a scene ID allotted there gets the level prefix as well.
    if ((mode & 1) != 0 && m_ViewID.IsSceneID() && manager != nullptr)
        m_ViewID.SetLevelPrefix(manager->GetLevelPrefix());
}

void NetworkView::Reset() {
    Behaviour::Reset();
    // An observed component that is already chosen is kept; the object's transform is just the
    // default.
    if (GetObserved() == nullptr) {
        if (GameObject* gameObject = GetGameObjectPtr())
            m_Observed = gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic());
    }
}

// The list is picked by the synchronization mode at this moment, so a later change of mode has to
// go through SetStateSynchronization to move the view.
void NetworkView::AddToManager() {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr) return;
    if (m_StateSynchronization != kNoStateSynch)
        manager->GetSynchronizedViews().push_back(this);
    else
        manager->GetNonSynchronizedViews().push_back(this);
}

// Takes the view out of both lists because the mode may have changed since it was added:
// SetStateSynchronization stores the new mode before it calls this.
void NetworkView::RemoveFromManager() {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr) return;
    Unlink(manager->GetSynchronizedViews(), this);
    Unlink(manager->GetNonSynchronizedViews(), this);
}

void NetworkView::SetStateSynchronization(int mode) {
    m_StateSynchronization = mode;
    if (IsAddedToManager()) {
        RemoveFromManager();
        AddToManager();
    }
}

// Gives the view a scene ID that no listed view shares. It does nothing while the player runs, so
// IDs do not change under a running game.
void NetworkView::SetupSceneViewID() {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || IsPlayerRunning()) return;
    // One above the largest index in use: 1, 4 and 7 give 8, and gaps are not filled. With no
    // scene views the result is 1, so index 0 is never handed out, which fits the validity test
    // below.
    auto nextSceneID = [manager] {
        uint32_t largest = 0;
        for (NetworkView* view : manager->GetAllViews())
            if (view->m_ViewID.IsSceneID()) largest = std::max(largest, view->m_ViewID.GetIndex());
        return NetworkViewID::SceneID(largest + 1);
    };
    if (m_ViewID.IsUnassigned()) {
        manager->LogOwnInfo("Allocating scene view ID to new object");
        m_ViewID = nextSceneID();
        return;
    }
    bool valid = m_ViewID.IsSceneID() && m_ViewID.GetIndex() != 0;
    // Compares with the views in the manager's two synchronization lists and skips this one, which
    // would otherwise clash with itself.
    for (std::vector<NetworkView*>* list : {&manager->GetSynchronizedViews(), &manager->GetNonSynchronizedViews()})
        for (NetworkView* view : *list)
            if (view != this && view->m_ViewID == m_ViewID) valid = false;
    if (valid) return;
    LogString(FormatString("Fixing invalid scene view ID %s", m_ViewID.GetString().c_str()));
    m_ViewID = nextSceneID();
}

// Stores the ID and works out what depends on it: who owns the view, how many scope entries it
// needs, and that the ID is in use. Without a manager the ID alone is stored.
void NetworkView::SetViewID(const NetworkViewID& viewID) {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr) {
        m_ViewID = viewID;
        return;
    }
    manager->LogRefusal(
        NetKit::UNASSIGNED_SYSTEM_ADDRESS, "view id assigned",
        [&] {
            return FormatString("Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                                m_ViewID.GetString().c_str(), viewID.GetString().c_str());
        },
        NetworkManager::kRemoteDetail);
    // The owner address has two readers. SendToAllButOwner leaves that address out, and
    // ReceiveStateMessage on a client takes an assigned address to mean that the view is its own.
    // A client therefore leaves it unassigned for a view owned by someone else.
    NetworkPlayer owner = manager->GetViewIDOwner(viewID);
    if (owner == manager->GetPlayerID()) {
        m_OwnerAddress = manager->GetPeer().GetInternalID();
    } else if (manager->IsServer()) {
        m_OwnerAddress = manager->GetSystemAddressFromIndex(owner);
    } else {
        m_OwnerAddress = NetKit::UNASSIGNED_SYSTEM_ADDRESS;
    }
    // Makes entries for all scope indices handed out so far, so the new view starts in scope for
    // those players.
    GrowScope(manager->GetScopeIndexCount());
    // The server hands a player new batches only while its earlier ones are being used.
    manager->GetAllocator().MarkUsed(viewID);
    m_ViewID = viewID;
}

void NetworkView::SetGroup(int group) {
    // SendState uses the group as a bit position in a 32-bit mask, so a value outside the range
    // could not be shifted. A refused group leaves the old one in place.
    if (group < 0 || group > kMaximumGroup) {
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->LogOwnError("Groups must be between 0 and 31.");
        else
            ErrorString("Groups must be between 0 and 31.");
        return;
    }
    m_Group = group;
}

Component* NetworkView::GetObserved() const { return m_Observed; }

void NetworkView::SetObserved(Component* component) { m_Observed = component; }

// Keeps the two arrays parallel and never shrinks them. New entries start in scope with no initial
// state sent: growing from 2 to 4 makes players 2 and 3 receive a full state on the next
// SendState.
void NetworkView::GrowScope(size_t count) {
    if (m_Scope.size() < count) m_Scope.resize(count, true);
    if (m_InitialStateSent.size() < m_Scope.size()) m_InitialStateSent.resize(m_Scope.size(), false);
}

bool NetworkView::GetScope(int scopeIndex) const {
    // An index beyond the array counts as in scope, the same answer GrowScope would give a new
    // entry.
    return scopeIndex < 0 || static_cast<size_t>(scopeIndex) >= m_Scope.size() || m_Scope[scopeIndex];
}

bool NetworkView::IsInitialStateSent(int scopeIndex) const {
    // Here an unknown index gives false, since nothing can have been sent to it yet.
    return scopeIndex >= 0 && static_cast<size_t>(scopeIndex) < m_InitialStateSent.size() &&
           m_InitialStateSent[scopeIndex];
}

bool NetworkView::SetScope(NetworkPlayer player, bool relevant) {
    NetworkManager* manager = GetNetworkManagerPtr();
    PlayerTable* entry = manager != nullptr ? manager->GetPlayerEntry(player) : nullptr;
    // The arrays are indexed by initIndex and not by the player number. A player whose initIndex
    // is -1 has no entry to set.
    if (entry == nullptr || entry->initIndex == -1) {
        std::string text = FormatString("Player index %d not found when setting scope in network view %s", player,
                                        m_ViewID.GetString().c_str());
        if (manager != nullptr)
            manager->LogOwnError("%s", text.c_str());
        else
            ErrorString(text);
        return false;
    }
    size_t index = static_cast<size_t>(entry->initIndex);
    // Noted before the arrays grow, because afterwards the index always fits. It chooses the
    // wording of the log line and nothing else.
    bool grew = index >= m_Scope.size();
    GrowScope(index + 1);
    m_Scope[index] = relevant;
    manager->LogOwnInfo(grew ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
                        entry->initIndex, relevant ? "in" : "out of", m_ViewID.GetString().c_str());
    return true;
}

// Puts one entry back to its starting values, so whoever holds this index is in scope again and
// gets an initial state next. A negative index is ignored.
void NetworkView::ResetScopeIndex(int scopeIndex) {
    if (scopeIndex < 0) return;
    GrowScope(static_cast<size_t>(scopeIndex) + 1);
    m_Scope[scopeIndex] = true;
    m_InitialStateSent[scopeIndex] = false;
}

// The scope choices and array sizes stay. With the sent flags cleared, each player in scope starts
// again with an initial state, and the owner is unknown until SetViewID runs again.
void NetworkView::ClearConnectionState() {
    std::fill(m_InitialStateSent.begin(), m_InitialStateSent.end(), false);
    m_OwnerAddress = NetKit::UNASSIGNED_SYSTEM_ADDRESS;
}

// Our own send of a view whose observed class has no state packing: written every time.
static void ReportUnsupportedState(const Component& observed) {
    GetNetworkManager().LogCallLine(nullptr, "state: unsupported class", [&] {
        return FormatString(
            "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
            observed.GetClassName());
    });
}

// reportUnsupported also tells the direction: PackState passes true and ReceiveState passes false.
// When sending, an unsupported class is this peer's own mistake; when receiving, the line is
// logged against the sender. The result says whether the state changed, which ReceiveState does
// not use.
bool NetworkView::SerializeObserved(BitStream& serializer, const NetworkMessageInfo& info, bool reportUnsupported) {
    Component* observed = m_Observed;
    if (observed == nullptr) {
        if (!reportUnsupported) {
            NetworkManager& manager = GetNetworkManager();
            manager.LogRefusal(manager.GetSystemAddressFromIndex(info.sender), "state: observed object gone",
                               "Receiving state for an object whose network view exists but the observed object no "
                               "longer exists",
                               NetworkManager::kRemotePlain);
        }
        return false;
    }
    bool accepted = true;
    if (observed->IsDerivedFrom(Rigidbody::GetClassIDStatic())) {
        accepted = SerializeRigidbody(*static_cast<Rigidbody*>(observed), serializer);
    } else if (observed->IsDerivedFrom(Transform::GetClassIDStatic())) {
        accepted = SerializeTransform(*static_cast<Transform*>(observed), serializer);
    } else if (observed->IsDerivedFrom(Animation::GetClassIDStatic())) {
        accepted = SerializeAnimation(*static_cast<Animation*>(observed), serializer);
    } else if (observed->IsDerivedFrom(MonoBehaviour::GetClassIDStatic())) {
        SerializeScript(*static_cast<MonoBehaviour*>(observed), serializer, info);
    } else if (reportUnsupported) {
        ReportUnsupportedState(*observed);
        return false;
    } else {
        NetworkManager& manager = GetNetworkManager();
        manager.LogRefusal(manager.GetSystemAddressFromIndex(info.sender), "state: unsupported class",
                           "Network View synchronization error. Received packet but the observed class is not "
                           "supported as a synchronization type");
        return false;
    }
    // Happens for a reading stream alone, because the writers return true before their tests, so
    // info.sender is the player the state came from.
    if (!accepted) {
        NetworkManager& manager = GetNetworkManager();
        const NetKit::SystemAddress sender = manager.GetSystemAddressFromIndex(info.sender);
        manager.LogRefusal(sender, "non-finite state", [&] {
            return FormatString(
                "Network: refused a state for view %s from player %d: it holds a value that "
                "is not a finite number",
                m_ViewID.GetString().c_str(), info.sender);
        });
    }
    return serializer.HasChanged();
}

// Writes the header in the order in which ReceiveStateMessage reads it: timestamp mark, time,
// message ID, view ID, then the state. A client behind the proxy puts the relay byte in front.
// serializer must have been built over this same out, because the state has to follow the header
// in it.
bool NetworkView::PackState(NetKit::BitStream& out, uint8_t messageID, BitStream& serializer) {
    NetworkManager& manager = GetNetworkManager();
    if (manager.IsClient() && manager.GetUseProxy()) out.WriteU8(NetMsg::ProxyToServer);
    out.WriteU8(NetKit::Timestamp);
    out.WriteU64(manager.GetPeer().GetTime());
    out.WriteU8(messageID);
    m_ViewID.Write(out);
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    return SerializeObserved(serializer, info, true);
}

void NetworkView::SendToReceivers(const NetKit::BitStream& message, const std::vector<NetKit::SystemAddress>& direct,
                                  const std::vector<NetKit::SystemAddress>& relayed, bool initial, bool broadcast) {
    NetworkManager& manager = GetNetworkManager();
    NetKit::NetPeer& peer = manager.GetPeer();
    // An initial state goes reliably even for an unreliable view, since it is marked as sent and
    // not repeated on the next pass. Delta updates need reliable, ordered delivery because each
    // builds on the one before. For the rest a lost update is replaced by the next.
    NetKit::PacketReliability reliability =
        initial || m_StateSynchronization == kReliableDeltaCompressed ? NetKit::ReliableOrdered
                                                                      : NetKit::UnreliableSequenced;
    for (const NetKit::SystemAddress& address : direct) {
        manager.LogOwnDetail(initial ? "Sending generic initial state update, broadcast %s, view ID '%s'\n"
                                     : "Sending generic state update, broadcast %s, view ID '%s'\n",
                             broadcast ? "on" : "off", m_ViewID.GetString().c_str());
        // A receiver whose link is full fails every frame: one line a receiver a while.
        if (!peer.Send(message, NetKit::HighPriority, reliability, 0, address, false))
            manager.LogRefusal(address, "send state",
                               initial ? "Failed to send initial update" : "Failed to send state update");
    }
    // These players are reached through the proxy, so the packet goes to the proxy's address while
    // the log names the player. Each one needs its own wrapper because the destination is written
    // inside it.
    for (const NetKit::SystemAddress& address : relayed) {
        manager.LogOwnDetail(initial ? "Sending initial state relay message through proxy, destination is %s"
                                     : "Sending state update relay message through proxy, destination is %s",
                             address.ToString().c_str());
        NetKit::BitStream wrapped;
        WriteRelayed(wrapped, address, message);
        if (!peer.Send(wrapped, NetKit::HighPriority, reliability, 0, manager.GetProxyAddress(), false))
            manager.LogRefusal(
                address, "send relayed state",
                initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
    }
}

// With broadcast set, address is the one player left out; otherwise it is the one player served. A
// client skips this choice and the group test, and goes by its own player table. Say A already has
// the initial state and B does not: this pass packs an update for A and a full state for B, and
// the next pass treats both alike.
void NetworkView::SendState(const NetKit::SystemAddress& address, bool broadcast) {
    NetworkManager& manager = GetNetworkManager();
    const std::vector<PlayerTable> players = manager.GetPlayers();
    bool client = manager.IsClient();
    std::vector<NetKit::SystemAddress> updates, updatesRelayed, initials, initialsRelayed;
    for (const PlayerTable& player : players) {
        if (player.isDisconnected) continue;
        if (!client) {
            bool matches = broadcast ? player.playerAddress != address : player.playerAddress == address;
            // maySendGroups holds one bit for each group: group 3 is tested with 0x8.
            if (!matches || (player.maySendGroups & (1u << m_Group)) == 0) continue;
        }
        // A player without an index has no scope entry, and a negative value must not reach the
        // arrays.
        if (player.initIndex < 0) continue;
        size_t index = static_cast<size_t>(player.initIndex);
        GrowScope(index + 1);
        if (!m_Scope[index]) continue;
        if (m_InitialStateSent[index]) {
            (player.relayed ? updatesRelayed : updates).push_back(player.playerAddress);
        } else {
            (player.relayed ? initialsRelayed : initials).push_back(player.playerAddress);
            m_InitialStateSent[index] = true;
        }
    }
    bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    // The update is packed once and shared by all its receivers, so there is one baseline for the
    // view and not one for each player.
    if (!updates.empty() || !updatesRelayed.empty()) {
        NetKit::BitStream message;
        std::vector<uint8_t> newState;
        // Sets aside memory for a state of about the same size; newState is still empty.
        newState.reserve(m_LastSentState.size());
        bool changed = false;
        if (delta) {
            // Compares with the last sent state and collects the new one in newState, which then
            // becomes the baseline.
            BitStream serializer(message, m_LastSentState.data(), m_LastSentState.size(), newState, false);
            changed = PackState(message, NetMsg::StateUpdate, serializer);
        } else {
            BitStream serializer(message, false);
            changed = PackState(message, NetMsg::StateUpdate, serializer);
        }
        // An unchanged view costs no traffic. PackState has to run all the same, since the
        // comparison happens while it packs.
        if (changed) SendToReceivers(message, updates, updatesRelayed, false, broadcast);
        m_LastSentState.swap(newState);
    }
    if (!initials.empty() || !initialsRelayed.empty()) {
        NetKit::BitStream message;
        std::vector<uint8_t> newState;
        if (delta) {
            // No baseline is given, so the whole state goes out and can be read by a player who
            // holds nothing yet.
            BitStream serializer(message, nullptr, 0, newState, false);
            // The result is left unused: a first state must be sent whether or not anything
            // changed.
            PackState(message, NetMsg::StateInitial, serializer);
        } else {
            BitStream serializer(message, false);
            PackState(message, NetMsg::StateInitial, serializer);
        }
        SendToReceivers(message, initials, initialsRelayed, true, broadcast);
        // The baseline is now the state the new players were given, so the next update builds on
        // what they hold.
        m_LastSentState.swap(newState);
    }
}

// The owner is where the state comes from and does not need it back. If the owner address is
// unassigned, no player matches it and nobody is left out.
void NetworkView::SendToAllButOwner() { SendState(m_OwnerAddress, true); }

void NetworkView::ReceiveState(NetKit::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID) {
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr) return;
    bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    // Clearing the baseline mirrors the sender, who packs an initial state against none. A second
    // initial state is fine and starts the sequence again.
    if (messageID == NetMsg::StateInitial) {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    } else if (delta && !m_InitialStateReceived) {
        // Without a baseline a delta cannot be resolved, so the update is dropped before anything
        // is read.
        manager->LogRefusal(manager->GetSystemAddressFromIndex(info.sender), "state: no initial state", [&] {
            return FormatString(
                "Received state update for view ID %s but no initial state has ever been sent. Ignoring "
                "message.\n",
                m_ViewID.GetString().c_str());
        });
        return;
    }
    std::vector<uint8_t> newState;
    if (delta) {
        newState.reserve(m_LastReceivedState.size());
        BitStream serializer(stream, m_LastReceivedState.data(), m_LastReceivedState.size(), newState, true);
        SerializeObserved(serializer, info, false);
    } else {
        BitStream serializer(stream, true);
        SerializeObserved(serializer, info, false);
    }
    manager->LogRefusal(
        manager->GetSystemAddressFromIndex(info.sender), "received state",
        [&] { return FormatString("Received state update for view ID %s\n", m_ViewID.GetString().c_str()); },
        NetworkManager::kRemoteDetail);
    // The new state becomes the baseline even when SerializeObserved refused its values, because
    // the sender has already moved on to it. Without delta compression newState is empty, and so
    // is the baseline.
    m_LastReceivedState.swap(newState);
}

// Reads the header, then tests the sender, the view, the group and the right to send this state,
// in that order. The view's component is not touched until all tests have passed, and a refused
// message is dropped with its state unread.
void NetworkView::ReceiveStateMessage(NetworkManager& manager, NetKit::BitStream& stream,
                                      const NetKit::SystemAddress& sender) {
    // What was still under way when this peer left is no one's business any more.
    if (manager.GetPeerType() == kDisconnected) {
        manager.LogRefusal(
            sender, "state while disconnected",
            [&] {
                return FormatString("Dropped a state update from %s: this peer is not connected",
                                    sender.ToString().c_str());
            },
            NetworkManager::kRemoteDetail);
        return;
    }
    uint8_t messageID = 0;
    NetworkMessageInfo info;
    if (!stream.ReadU8(messageID)) return;
    // The time is optional. Without the mark this first byte is already the message ID, and info
    // keeps its default timestamp.
    if (messageID == NetKit::Timestamp) {
        uint64_t time = 0;
        if (!stream.ReadU64(time) || !stream.ReadU8(messageID)) {
            manager.LogRefusal(sender, "state header", [&] {
                return FormatString("Received a state update too short for its header from %s",
                                    sender.ToString().c_str());
            });
            return;
        }
        // The time is sent in milliseconds and scripts get seconds: 12500 becomes 12.5.
        info.timestamp = static_cast<double>(time) / 1000.0;
    }
    NetworkViewID viewID;
    if (!viewID.Read(stream)) {
        manager.LogRefusal(sender, "state header", [&] {
            return FormatString("Received a state update without a readable view ID from %s",
                                sender.ToString().c_str());
        });
        return;
    }
    info.viewID = viewID;
    info.sender = manager.GetIndexFromSystemAddress(sender);

    // The server must know the sender as a player, since the owner test below compares player
    // indices. A client goes on with an unknown index and tests the sender's address instead.
    if (manager.IsServer() && info.sender == kUndefinedPlayerIndex) {
        manager.LogRefusal(sender, "state stranger", [&] {
            return FormatString(
                "Received state update for view '%s' from %s, which is not a connected "
                "player. Packet was ignored.",
                viewID.GetString().c_str(), sender.ToString().c_str());
        });
        return;
    }
    NetworkView* view = manager.FindNetworkView(viewID);
    if (view == nullptr) {
        manager.LogRefusal(sender, "state unknown view: lookup", [&] {
            return FormatString("View ID %s not found during lookup. Strange behaviour may occur",
                                viewID.GetString().c_str());
        });
        manager.LogRefusal(sender, "state unknown view", [&] {
            return FormatString("Received state update for view id' %s' but the NetworkView doesn't exist",
                                viewID.GetString().c_str());
        });
        return;
    }
    // Groups are switched for each player, so a sender without an index has no setting to look up.
    if (info.sender != kUndefinedPlayerIndex && !manager.GetReceivingEnabled(info.sender, view->m_Group)) {
        manager.LogRefusal(
            sender, "state of a disabled group",
            [&] {
                return FormatString(
                    "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                    viewID.GetString().c_str(), view->m_Group);
            },
            NetworkManager::kRemoteInfo);
        return;
    }
    if (manager.IsClient()) {
        // SetViewID on a client assigns this address for its own views alone. A state sent back to
        // the owner would overwrite the newer local one.
        if (!view->m_OwnerAddress.IsUnassigned()) {
            manager.LogRefusal(sender, "state own view",
                               "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        // Behind a proxy the server's messages arrive from the proxy's address, so that is the
        // address to expect.
        NetKit::SystemAddress server = manager.GetUseProxy() ? manager.GetProxyAddress() : manager.GetServerAddress();
        if (sender != server) {
            manager.LogRefusal(sender, "state not server", [&] {
                return FormatString(
                    "State update was received from someone else than the server. Packet was "
                    "ignored. Sender was %s",
                    sender.ToString().c_str());
            });
            return;
        }
    } else if (manager.IsServer() && manager.GetViewIDOwner(viewID) != info.sender) {
        // Only the owner may move its objects; anyone else could drive every player's views.
        manager.LogRefusal(sender, "state not owner", [&] {
            return FormatString(
                "State update for view ID %s was received from player %d, who does not own "
                "it. Packet was ignored.",
                viewID.GetString().c_str(), info.sender);
        });
        return;
    }
    // ReceiveState makes this test too. Here the line is logged under the address the packet came
    // from, while ReceiveState looks one up from the player index.
    if (messageID == NetMsg::StateUpdate && view->m_StateSynchronization == kReliableDeltaCompressed &&
        !view->m_InitialStateReceived) {
        manager.LogRefusal(sender, "state before initial", [&] {
            return FormatString(
                "Received state update for view ID %s but no initial state has ever been "
                "sent. Ignoring message.\n",
                viewID.GetString().c_str());
        });
        return;
    }
    view->ReceiveState(stream, info, messageID);
}
