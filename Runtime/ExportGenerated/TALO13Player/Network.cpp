/*
 * Exposes multiplayer to scripts: player addresses, view ids, pings, network views, the session
 * itself, the per-call serializer and the master server. Most functions fetch the network manager
 * through Manager() or the master server through MasterServer() and forward one call; these raise
 * a managed exception when the object is not loaded. Settings made of several parts, such as
 * addresses and limits, are read, changed and written back whole. Only pings own native memory
 * here, held in a field of the managed object. The tables at the end tie it all to managed names
 * by position.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/BitStream.h"
#include "Runtime/Network/HostData.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Ping.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MainThreadReleases.h"
#include "Runtime/Utilities/StringUtility.h"

#include <climits>
#include <string>
#include <vector>

// The multiplayer scripts: players, view ids, views, the manager, the per-call serializer,
// the master server and pings.

namespace {

// Short form used for each string that comes in from a script; the result is an independent
// std::string, so it can outlive the managed one.
std::string Text(MonoString* text) { return ManagedStringToStdString(text); }

// Raises when the managed view has no native view behind it, so the NetworkView functions need no
// check of their own.
NetworkView& SelfView(MonoObject* self) { return ScriptingObjectToNativeOrRaise<NetworkView>(self); }

// The serializer lives only during the OnSerializeNetworkView call that made the object.
BitStream& SelfStream(MonoObject* self) { return *static_cast<BitStream*>(ScriptingWrapperPointerOrRaise(self)); }

// Returns the field itself by reference: the constructor stores through it and DestroyPing passes
// its address on. Unlike SelfStream it does not raise for an empty field, so readers must test the
// pointer.
Ping*& PingField(MonoObject* self) {
    return *reinterpret_cast<Ping**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

// Data without these managers must not take the player down: the script gets the error.
NetworkManager& Manager() {
    NetworkManager* manager = GetNetworkManagerPtr();
    // The dereference below depends on the raise leaving the function; with a helper that
    // returned, it would go through null.
    if (manager == nullptr) RaiseNullException("The network manager is not loaded.");
    return *manager;
}

// Same contract as Manager(), but for a separate object: the network manager can be loaded while
// this one is not, and the other way round.
MasterServerInterface& MasterServer() {
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (master == nullptr) RaiseNullException("The master server interface is not loaded.");
    return *master;
}

// ---- NetworkPlayer

MonoString* NetworkPlayer_Internal_GetIPAddress(int index) {
    // The player index is passed on unchecked, so an index without a player is for the manager to
    // answer.
    return NewManagedString(Manager().GetIPAddress(index));
}
int NetworkPlayer_Internal_GetPort(int index) { return Manager().GetPort(index); }
// Takes no index: the external address is that of this machine, as the manager knows it.
MonoString* NetworkPlayer_Internal_GetExternalIP() { return NewManagedString(Manager().GetExternalIP()); }
int NetworkPlayer_Internal_GetExternalPort() { return Manager().GetExternalPort(); }
// Comes from a free function rather than the manager, so it works without a loaded network
// manager, whereas the local port in the next function needs one.
MonoString* NetworkPlayer_Internal_GetLocalIP() { return NewManagedString(GetLocalIP()); }
int NetworkPlayer_Internal_GetLocalPort() { return Manager().GetLocalPort(); }
// The same value that Network.Internal_GetPlayer returns.
int NetworkPlayer_Internal_GetPlayerIndex() { return Manager().GetPlayerID(); }
// GUIDs come in two forms: by player index here, and for this machine in the function below.
MonoString* NetworkPlayer_Internal_GetGUID(int index) { return NewManagedString(Manager().GetGUID(index)); }
MonoString* NetworkPlayer_Internal_GetLocalGUID() { return NewManagedString(Manager().GetLocalGUID()); }

// ---- NetworkViewID

NetworkViewID NetworkViewID_get_unassigned() { return NetworkViewID::GetUnassigned(); }
// The id arrives by pointer because it is a struct. Ownership is decided by the manager and not by
// the id alone, so this raises when no manager is loaded.
MonoBoolean NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_IsMine(NetworkViewID* id) {
    return Manager().IsViewIDMine(*id);
}
void NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetOwner(NetworkViewID* id, NetworkPlayer* player) {
    *player = Manager().GetViewIDOwner(*id);
}
MonoString* NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetString(NetworkViewID* id) {
    // Formatted by the id itself, so neither this nor Compare needs the manager.
    return NewManagedString(id->GetString());
}
MonoBoolean NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_Compare(NetworkViewID* a, NetworkViewID* b) {
    // Compares the two ids by value; where the structs are stored does not matter.
    return *a == *b;
}

// ---- Ping

void Ping_CUSTOM_ctor(MonoObject* self, MonoString* ip) {
    Ping* ping = new Ping(Text(ip));
    // Stored before the manager is asked for. If Manager() raises in the next statement, the
    // managed object already holds the ping and DestroyPing can still release it; with the order
    // reversed the ping would leak.
    PingField(self) = ping;
    // The manager receives the same ping object that the script holds, which is why both sides
    // must agree on its lifetime.
    Manager().EnqueuePing(*ping);
}
// Gives up the script's hold with Release instead of delete, because the manager was handed the
// same ping and may still be using it.
void ReleasePing(void* ping) { static_cast<Ping*>(ping)->Release(); }
// Goes through ReleaseOnMainThread with the field's address, in the same way as NavMeshPath; the
// callback gets the stored ping, not the managed object.
void Ping_DestroyPing(MonoObject* self) { ReleaseOnMainThread(ReleasePing, reinterpret_cast<void**>(&PingField(self))); }
MonoBoolean Ping_get_isDone(MonoObject* self) {
    Ping* ping = PingField(self);
    // An empty field answers false, so a script polling isDone on a destroyed ping gets no
    // exception, but it also waits in vain.
    return ping != nullptr && ping->IsDone();
}
// A destroyed ping reads as one never measured.
int Ping_get_time(MonoObject* self) {
    Ping* ping = PingField(self);
    // -1 cannot be mistaken for a measured time, while 0 could be a very fast reply.
    return ping != nullptr ? ping->GetTime() : -1;
}
MonoString* Ping_get_ip(MonoObject* self) {
    Ping* ping = PingField(self);
    // Gives an empty string, not null, when the ping is gone, so scripts can use the result
    // directly.
    return NewManagedString(ping != nullptr ? ping->GetIP() : std::string());
}

// ---- NetworkView

void NetworkView_Internal_RPC(MonoObject* self, MonoString* name, int mode, MonoArray* args) {
    // The name is a temporary that lasts for this statement, so RPC must not keep the pointer. The
    // mode crosses as a bare number and the arguments as the managed array, unconverted.
    SelfView(self).RPC(Text(name).c_str(), mode, args);
}
void NetworkView_Internal_RPC_Target(MonoObject* self, MonoString* name, NetworkPlayer target, MonoArray* args) {
    // Here the target is one player, passed by value, in place of the mode number that
    // Internal_RPC takes.
    SelfView(self).RPCToTarget(Text(name).c_str(), target, args);
}
MonoObject* NetworkView_get_observed(MonoObject* self) { return GetScriptingObject(SelfView(self).GetObserved()); }
void NetworkView_set_observed(MonoObject* self, MonoObject* component) {
    // Self must exist, but the component goes through the conversion that is not the raising one,
    // so this function does not itself insist on a live component.
    SelfView(self).SetObserved(ScriptingObjectToNative<Component>(component));
}
int NetworkView_get_stateSynchronization(MonoObject* self) { return SelfView(self).GetStateSynchronization(); }
// The mode is not compared with the known ones here; an unknown number reaches the view as it is.
void NetworkView_set_stateSynchronization(MonoObject* self, int mode) { SelfView(self).SetStateSynchronization(mode); }
// The id is written to the caller's storage after the view has been resolved, so a raise leaves
// that storage untouched.
void NetworkView_CUSTOM_Internal_GetViewID(MonoObject* self, NetworkViewID* id) { *id = SelfView(self).GetViewID(); }
void NetworkView_CUSTOM_INTERNAL_CALL_Internal_SetViewID(MonoObject* self, NetworkViewID* id) {
    SelfView(self).SetViewID(*id);
}
int NetworkView_get_group(MonoObject* self) { return SelfView(self).GetGroup(); }
// No range check on the group here. Elsewhere groups are also used as a bit mask (see RemoveRPCs),
// so scripts and native code must agree on the range.
void NetworkView_set_group(MonoObject* self, int group) { SelfView(self).SetGroup(group); }
MonoBoolean NetworkView_SetScope(MonoObject* self, NetworkPlayer player, MonoBoolean relevant) {
    // The result is the view's own answer, handed back so the script can see whether the scope was
    // set.
    return SelfView(self).SetScope(player, ManagedBool(relevant));
}
MonoObject* NetworkView_CUSTOM_INTERNAL_CALL_Find(NetworkViewID* id) {
    // Turns an id back into its view through the manager's lookup, then wraps the view for the
    // script.
    return GetScriptingObject(Manager().ViewIDToNetworkView(*id));
}

// ---- Network

int Network_InitializeServer(int connections, int listenPort, MonoBoolean useNat) {
    // The manager's number goes back to the script unchanged instead of being turned into an
    // exception, as with the connect functions below.
    return Manager().InitializeServer(connections, listenPort, ManagedBool(useNat));
}
int Network_Internal_InitializeServerDeprecated(int connections, int listenPort) {
    // The older form without a NAT argument: InitializeServer(32, 25000) behaves as the full call
    // with useNat false, whatever Network.useNat holds.
    return Manager().InitializeServer(connections, listenPort, false);
}
MonoString* Network_get_incomingPassword() { return NewManagedString(Manager().GetIncomingPassword()); }
// Text makes a copy, so the manager does not depend on the managed string afterwards.
void Network_set_incomingPassword(MonoString* text) { Manager().SetIncomingPassword(Text(text)); }
// Scripts call it the log level, the manager the debug level; it is one and the same number.
int Network_get_logLevel() { return Manager().GetDebugLevel(); }
void Network_set_logLevel(int level) { Manager().SetDebugLevel(level); }
// A separate step with no result; nothing in InitializeServer or the connect functions here calls
// it for the script.
void Network_InitializeSecurity() { Manager().InitializeSecurity(); }
int Network_Internal_ConnectToSingleIP(MonoString* ip, int remotePort, int localPort, MonoString* password) {
    // Both ports are ints and the remote one comes first; swapping them would compile without a
    // warning.
    return Manager().ConnectToSingleIP(Text(ip), remotePort, localPort, Text(password));
}
int Network_Internal_ConnectToGuid(MonoString* guid, MonoString* password) {
    // Connecting by GUID takes no ports or address, so the manager has to find the route itself.
    return Manager().ConnectToGuid(Text(guid), Text(password));
}
int Network_Internal_ConnectToIPs(MonoArray* ips, int remotePort, int localPort, MonoString* password) {
    std::vector<std::string> addresses;
    // The whole list is copied into native strings before the manager is asked for, so
    // ConnectToIPs works on plain C++ data and gets all candidate addresses in one call.
    ManagedStringArrayToVector(ips, addresses);
    return Manager().ConnectToIPs(addresses, remotePort, localPort, Text(password));
}
// Scripts choose just the timeout; the second argument is fixed to true here.
void Network_Disconnect(int timeout) { Manager().Disconnect(timeout, true); }
void Network_CloseConnection(NetworkPlayer player, MonoBoolean sendDisconnectionNotification) {
    // Unlike Disconnect, this ends the link to one player and lets the script decide whether that
    // player is told.
    Manager().CloseConnection(player, ManagedBool(sendDisconnectionNotification));
}
MonoArray* Network_get_connections() {
    std::vector<NetworkPlayer> players;
    // Picks the player handle out of each table entry; the addresses and other data in the table
    // are not passed to scripts. With no connections the loop adds nothing and the array has
    // length 0.
    for (const PlayerTable& entry : Manager().GetPlayers()) players.push_back(entry.playerIndex);
    // The elements are handed over as raw memory, sizeof(NetworkPlayer) bytes each, so the managed
    // struct must have the same layout as the native one.
    return CreateScriptingArray(players.data(), static_cast<int>(players.size()), sizeof(NetworkPlayer),
                                GetMonoManager().GetCommonClasses().networkPlayer);
}
int Network_Internal_GetPlayer() { return Manager().GetPlayerID(); }
// Takes a new id from the manager with each call, so calling it merely to look would use ids up.
void Network_CUSTOM_Internal_AllocateViewID(NetworkViewID* id) { *id = Manager().AllocateViewID(); }
MonoObject* Network_CUSTOM_INTERNAL_CALL_Instantiate(MonoObject* prefab, Vector3f* position, Quaternionf* rotation,
                                                     int group) {
    // The prefab is resolved before the manager is fetched, so a null or destroyed prefab is the
    // error reported when both are missing.
    Object& native = ScriptingObjectToNativeOrRaise<Object>(prefab);
    // Position and rotation are read straight through the pointers; the group is passed on without
    // a range check.
    return GetScriptingObject(Manager().Instantiate(native, *position, *rotation, group));
}
// Destroys by view id, not by object reference; the function below does it for everything of one
// player.
void Network_CUSTOM_INTERNAL_CALL_Destroy(NetworkViewID* id) { Manager().Destroy(*id); }
void Network_DestroyPlayerObjects(NetworkPlayer player) { Manager().DestroyPlayerObjects(player); }
void Network_CUSTOM_INTERNAL_CALL_Internal_RemoveRPCs(NetworkPlayer player, NetworkViewID* id, uint32_t groupMask) {
    // All three arguments together select the calls to remove: the player, the view and a bit mask
    // of groups. The mask is unsigned, so a managed -1 arrives as 0xFFFFFFFF with every group bit
    // set.
    Manager().RemoveRPCs(player, *id, groupMask);
}
// Peer type 2 is the client and 1 the server. Any other value makes both isClient and isServer
// false, so "not a client" does not mean "server".
MonoBoolean Network_get_isClient() { return Manager().GetPeerType() == 2; }
MonoBoolean Network_get_isServer() { return Manager().GetPeerType() == 1; }
int Network_get_peerType() { return Manager().GetPeerType(); }
// The manager wants an unsigned prefix, so a negative one wraps: -1 becomes 4294967295.
void Network_SetLevelPrefix(int prefix) { Manager().SetLevelPrefix(static_cast<uint32_t>(prefix)); }
// Gives the latest value, while GetAveragePing asks for the mean. Both need a player known to the
// manager; this layer does not check it.
int Network_GetLastPing(NetworkPlayer player) { return Manager().GetLastPing(player); }
int Network_GetAveragePing(NetworkPlayer player) { return Manager().GetAveragePing(player); }
float Network_get_sendRate() { return Manager().GetSendRate(); }
// A float that goes through unchecked, zero and negative rates included.
void Network_set_sendRate(float rate) { Manager().SetSendRate(rate); }
MonoBoolean Network_get_isMessageQueueRunning() { return Manager().GetMessageQueueRunning(); }
// Switches the processing of messages on or off in the manager; the flag lives there, so it
// outlasts the script that set it.
void Network_set_isMessageQueueRunning(MonoBoolean on) { Manager().SetMessageQueueRunning(ManagedBool(on)); }
void Network_SetReceivingEnabled(NetworkPlayer player, int group, MonoBoolean enabled) {
    // Receiving is set for a player and group together; sending has two forms below, one for all
    // players and one for a single player.
    Manager().SetReceivingEnabled(player, group, ManagedBool(enabled));
}
void Network_Internal_SetSendingGlobal(int group, MonoBoolean enabled) {
    // Applies to the group as a whole, with no player named. How it combines with the per-player
    // switch is settled in the manager.
    Manager().SetSendingGlobal(group, ManagedBool(enabled));
}
void Network_Internal_SetSendingSpecific(NetworkPlayer player, int group, MonoBoolean enabled) {
    Manager().SetSendingSpecific(player, group, ManagedBool(enabled));
}
// Returned through a pointer as a double; a float would lose fine steps once the time grows large.
void Network_CUSTOM_Internal_GetTime(double* time) { *time = Manager().GetTime(); }
int Network_get_minimumAllocatableViewIDs() { return Manager().GetMinimumAllocatableViewIDs(); }
// The count is not checked here, unlike the buffer bounds further down, which refuse negative
// numbers.
void Network_set_minimumAllocatableViewIDs(int count) { Manager().SetMinimumAllocatableViewIDs(count); }
MonoBoolean Network_get_useNat() { return Manager().GetUseNat(); }
// Sets the manager's stored flag; InitializeServer above takes its own useNat argument instead of
// reading this one here.
void Network_set_useNat(MonoBoolean on) { Manager().SetUseNat(ManagedBool(on)); }
MonoString* Network_get_natFacilitatorIP() {
    // Passes true to ToString, where the tester and proxy getters pass false, so keep the
    // difference if these are ever merged.
    return NewManagedString(Manager().GetFacilitatorAddress().ToString(true));
}
void Network_set_natFacilitatorIP(MonoString* text) {
    // Works on a copy of the current address. Anything FromString leaves alone keeps its value,
    // and the stored address changes just when the text could be parsed.
    NetKit::SystemAddress address = Manager().GetFacilitatorAddress();
    // A bad text is logged and dropped without an exception, so the script continues with the old
    // address still in force.
    if (!address.FromString(Text(text))) ErrorString("Network.natFacilitatorIP: not an address: " + Text(text));
    else Manager().SetFacilitatorAddress(address);
}
int Network_get_natFacilitatorPort() { return Manager().GetFacilitatorAddress().port; }
void Network_set_natFacilitatorPort(int port) {
    // The port alone is replaced: the current address is read first so that the IP survives the
    // write-back.
    NetKit::SystemAddress address = Manager().GetFacilitatorAddress();
    // Cut to 16 bits without a check: 65537 becomes 1 and -1 becomes 65535. The tester and proxy
    // ports do the same.
    address.port = static_cast<uint16_t>(port);
    Manager().SetFacilitatorAddress(address);
}
// This and TestConnectionNAT share one native call; the fixed first argument is what tells them
// apart, false here and true there.
int Network_TestConnection(MonoBoolean forceTest) { return Manager().TestConnection(false, ManagedBool(forceTest)); }
int Network_TestConnectionNAT(MonoBoolean forceTest) {
    return Manager().TestConnection(true, ManagedBool(forceTest));
}
MonoString* Network_get_connectionTesterIP() {
    return NewManagedString(Manager().GetConnectionTesterAddress().ToString(false));
}
void Network_set_connectionTesterIP(MonoString* text) {
    // Same pattern as natFacilitatorIP: parse into a copy, and store it only if the text is an
    // address.
    NetKit::SystemAddress address = Manager().GetConnectionTesterAddress();
    if (!address.FromString(Text(text))) ErrorString("Network.connectionTesterIP: not an address: " + Text(text));
    else Manager().SetConnectionTesterAddress(address);
}
int Network_get_connectionTesterPort() { return Manager().GetConnectionTesterAddress().port; }
void Network_set_connectionTesterPort(int port) {
    // Read, change and write back, so setting the port does not disturb the tester's IP.
    NetKit::SystemAddress address = Manager().GetConnectionTesterAddress();
    address.port = static_cast<uint16_t>(port);
    Manager().SetConnectionTesterAddress(address);
}
// A free function answers this, so it needs no loaded network manager.
MonoBoolean Network_HavePublicAddress() { return HavePublicAddress(); }
int Network_get_maxConnections() { return Manager().GetMaxConnections(); }
// Changes the limit in the manager; the connection count given to InitializeServer is a separate
// argument.
void Network_set_maxConnections(int count) { Manager().SetMaxConnections(count); }
// What a server keeps for later joiners, and whether it relays calls on views the sender does
// not own; a game raises the bounds on its server.
template <class Edit>
void EditLimits(Edit edit) {
    // Takes all limits, lets the caller change one and stores the whole set, so a setter cannot
    // reset the limits it does not mention. A new limit needs just another lambda.
    NetworkLimits limits = Manager().GetLimits();
    edit(limits);
    Manager().SetLimits(limits);
}
// For byte counts kept as size_t: 3000000000 is reported as 2147483647, where a plain cast would
// typically turn it negative.
int ClampedInt(size_t value) { return value > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(value); }
bool IsBound(int value, const char* name) {
    // Zero is accepted as a bound; only negative values are refused.
    if (value >= 0) return true;
    // Logs the property name and the value, and the setters then return early, so a refused bound
    // leaves the limits as they were and raises nothing.
    ErrorString(FormatString("Network.%s: a bound cannot be negative (%d)", name, value));
    return false;
}
// The call counts are ints on both sides and need no clamping, unlike the byte counts.
int Network_get_maxBufferedCallsPerPlayer() { return Manager().GetLimits().bufferedCallsPerPlayer; }
void Network_set_maxBufferedCallsPerPlayer(int count) {
    if (!IsBound(count, "maxBufferedCallsPerPlayer")) return;
    // The lambda captures by reference, which is fine because EditLimits runs it before returning.
    EditLimits([&](NetworkLimits& limits) { limits.bufferedCallsPerPlayer = count; });
}
// Clamped because native code may hold a larger bound than a managed int can show. Values set by
// the setter below fit and read back exactly.
int Network_get_maxBufferedBytesPerPlayer() { return ClampedInt(Manager().GetLimits().bufferedBytesPerPlayer); }
void Network_set_maxBufferedBytesPerPlayer(int bytes) {
    if (!IsBound(bytes, "maxBufferedBytesPerPlayer")) return;
    // The check above must come first: without it, -1 would turn into the largest size_t and lift
    // the bound altogether.
    EditLimits([&](NetworkLimits& limits) { limits.bufferedBytesPerPlayer = static_cast<size_t>(bytes); });
}
// The total over all players, kept apart from the per-player bound; setting one does not adjust
// the other here.
int Network_get_maxBufferedCalls() { return Manager().GetLimits().bufferedCallsTotal; }
void Network_set_maxBufferedCalls(int count) {
    if (!IsBound(count, "maxBufferedCalls")) return;
    EditLimits([&](NetworkLimits& limits) { limits.bufferedCallsTotal = count; });
}
int Network_get_maxBufferedBytes() { return ClampedInt(Manager().GetLimits().bufferedBytesTotal); }
void Network_set_maxBufferedBytes(int bytes) {
    if (!IsBound(bytes, "maxBufferedBytes")) return;
    // As with the per-player byte bound, the cast relies on IsBound having refused negatives.
    EditLimits([&](NetworkLimits& limits) { limits.bufferedBytesTotal = static_cast<size_t>(bytes); });
}
MonoBoolean Network_get_relayOnlyOwnViews() { return Manager().GetLimits().relayOnlyOwnViews; }
void Network_set_relayOnlyOwnViews(MonoBoolean on) {
    // A flag, so there is no bound to check, but it goes through EditLimits because it is stored
    // in the same struct.
    EditLimits([&](NetworkLimits& limits) { limits.relayOnlyOwnViews = ManagedBool(on); });
}
MonoString* Network_get_proxyIP() { return NewManagedString(Manager().GetProxyAddress().ToString(false)); }
void Network_set_proxyIP(MonoString* text) {
    // Same parse-into-a-copy pattern as the facilitator; a rejected text leaves the proxy address
    // unchanged.
    NetKit::SystemAddress address = Manager().GetProxyAddress();
    if (!address.FromString(Text(text))) ErrorString("Network.proxyIP: not an address: " + Text(text));
    else Manager().SetProxyAddress(address);
}
int Network_get_proxyPort() { return Manager().GetProxyAddress().port; }
void Network_set_proxyPort(int port) {
    // Keeps the proxy's IP, as a port setter that built a new address would lose it.
    NetKit::SystemAddress address = Manager().GetProxyAddress();
    address.port = static_cast<uint16_t>(port);
    Manager().SetProxyAddress(address);
}
MonoBoolean Network_get_useProxy() { return Manager().GetUseProxy(); }
// Separate from the address: setting proxyIP or proxyPort does not turn the proxy on here.
void Network_set_useProxy(MonoBoolean on) { Manager().SetUseProxy(ManagedBool(on)); }
MonoString* Network_get_proxyPassword() { return NewManagedString(Manager().GetProxyPassword()); }
void Network_set_proxyPassword(MonoString* text) { Manager().SetProxyPassword(Text(text)); }

// ---- BitStream

void BitStream_Serializeb(MonoObject* self, int* value) {
    // The bool crosses as an int, and the value is normalised in both directions: a script that
    // writes 5 sends true and finds 1 in its variable afterwards.
    bool on = *value != 0;
    SelfStream(self).SerializeBool(on);
    *value = on ? 1 : 0;
}
// The managed char is UTF-16; the stream carries one byte of it.
void BitStream_Serializec(MonoObject* self, mono_unichar2* value) {
    // Just the low byte is kept: U+0041 goes through intact, while U+0141 is sent as 0x41 and
    // comes back as 'A'. The write-back below goes through unsigned char so that 0xE9 returns as
    // 0x00E9 and is not sign-extended to 0xFFE9.
    char byte = static_cast<char>(*value);
    SelfStream(self).SerializeChar(byte);
    *value = static_cast<mono_unichar2>(static_cast<unsigned char>(byte));
}
// One call serves both directions: the value is passed by reference, so a writing stream takes it
// and a reading stream replaces it. The int, float, vector, quaternion and view id versions work
// the same way.
void BitStream_Serializes(MonoObject* self, short* value) { SelfStream(self).SerializeShort(*value); }
void BitStream_Serializei(MonoObject* self, int* value) { SelfStream(self).SerializeInt(*value); }
void BitStream_Serializef(MonoObject* self, float* value, float maxDelta) {
    // maxDelta is handed to the stream with the value; the bool, char, short, int and view id
    // versions have no such argument.
    SelfStream(self).SerializeFloat(*value, maxDelta);
}
void BitStream_CUSTOM_INTERNAL_CALL_Serializeq(MonoObject* self, Quaternionf* value, float maxDelta) {
    SelfStream(self).SerializeQuaternion(*value, maxDelta);
}
void BitStream_CUSTOM_INTERNAL_CALL_Serializev(MonoObject* self, Vector3f* value, float maxDelta) {
    SelfStream(self).SerializeVector3(*value, maxDelta);
}
void BitStream_CUSTOM_INTERNAL_CALL_Serializen(MonoObject* self, NetworkViewID* value) {
    // The id is dereferenced in place, so when reading, the script's own struct receives the new
    // id.
    SelfStream(self).SerializeNetworkViewID(*value);
}
// Lets one OnSerializeNetworkView method serve both sides: the script asks this to know whether to
// fill its variables or use them.
MonoBoolean BitStream_get_isReading(MonoObject* self) { return SelfStream(self).IsReading(); }
MonoBoolean BitStream_get_isWriting(MonoObject* self) { return SelfStream(self).IsWriting(); }
void BitStream_Serialize(MonoObject* self, MonoString** value) {
    BitStream& stream = SelfStream(self);
    // When reading, the script's old string is not converted, since it is about to be replaced and
    // the stream starts from an empty one.
    std::string text = stream.IsReading() ? std::string() : Text(*value);
    stream.SerializeString(text);
    // Must follow SerializeString, which fills the text. When writing, the script's reference is
    // left alone and no new string is allocated.
    if (stream.IsReading()) *value = NewManagedString(text);
}

// ---- MasterServer

MonoString* MasterServer_get_ipAddress() { return NewManagedString(MasterServer().GetMasterServerAddress()); }
// Address and port are set separately here, whereas the Network addresses are edited as one
// struct.
void MasterServer_set_ipAddress(MonoString* text) { MasterServer().SetMasterServerAddress(Text(text)); }
int MasterServer_get_port() { return MasterServer().GetMasterServerPort(); }
void MasterServer_set_port(int port) { MasterServer().SetMasterServerPort(port); }
// Returns nothing: the request is started here, and the hosts are picked up with PollHostList.
void MasterServer_RequestHostList(MonoString* gameType) { MasterServer().QueryHostList(Text(gameType)); }

void SetField(MonoObject* object, const char* name, void* value) {
    // Looks the field up by name at each call, so renaming a HostData field in the managed class
    // breaks the link without a compile error.
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
    if (field == nullptr) {
        // A missing field is logged and skipped; the other fields are still filled.
        ErrorString(std::string("HostData has no field ") + name);
        return;
    }
    // Mono expects the address of the data for value types but the object pointer itself for
    // references, so callers pass &port for an int and the string directly.
    mono_field_set_value(object, field, value);
}

MonoObject* NewHostData(const HostData& host) {
    MonoDomain* domain = mono_domain_get();
    // Allocates without running the managed constructor, so a field that is not set below stays
    // zero or null.
    MonoObject* object = mono_object_new(domain, GetMonoManager().GetCommonClasses().hostData);
    // Copied into locals of the managed field types because their addresses are handed to Mono,
    // which copies as many bytes as the field has.
    MonoBoolean useNat = host.useNat;
    MonoBoolean passwordProtected = host.passwordProtected;
    int connectedPlayers = host.connectedPlayers;
    int playerLimit = host.playerLimit;
    int port = host.port;
    MonoArray* ips = NewManagedArray(mono_get_string_class(), static_cast<int>(host.IP.size()));
    // Setting elements through setref tells the garbage collector about the stored reference. A
    // host without addresses gets an empty array, not null.
    for (size_t i = 0; i < host.IP.size(); ++i) mono_array_setref(ips, i, NewManagedString(host.IP[i]));
    // The names must match the managed class exactly, and each value must have the field's type;
    // neither is checked by the compiler.
    SetField(object, "m_Nat", &useNat);
    SetField(object, "m_GameType", NewManagedString(host.gameType));
    SetField(object, "m_GameName", NewManagedString(host.gameName));
    SetField(object, "m_ConnectedPlayers", &connectedPlayers);
    SetField(object, "m_PlayerLimit", &playerLimit);
    SetField(object, "m_IP", ips);
    SetField(object, "m_Port", &port);
    SetField(object, "m_PasswordProtected", &passwordProtected);
    SetField(object, "m_Comment", NewManagedString(host.comment));
    SetField(object, "m_GUID", NewManagedString(host.guid));
    return object;
}

MonoArray* MasterServer_PollHostList() {
    // A reference to the interface's own list, not a copy, so nothing in the loop below may change
    // that list.
    const std::vector<HostData>& hosts = MasterServer().PollHostList();
    MonoArray* list = NewManagedArray(GetMonoManager().GetCommonClasses().hostData, static_cast<int>(hosts.size()));
    // Makes new managed objects on each poll, so changing a returned HostData does not affect the
    // native list, and two polls never share elements.
    for (size_t i = 0; i < hosts.size(); ++i) mono_array_setref(list, i, NewHostData(hosts[i]));
    return list;
}
void MasterServer_RegisterHost(MonoString* gameType, MonoString* gameName, MonoString* comment) {
    // Gives only the descriptive texts; ports and player counts are not parameters, so they cannot
    // be set through this call.
    MasterServer().RegisterHost(Text(gameType), Text(gameName), Text(comment));
}
void MasterServer_UnregisterHost() { MasterServer().UnregisterHost(); }
// Clears the collected hosts, while UnregisterHost concerns this machine's own entry.
void MasterServer_ClearHostList() { MasterServer().ClearHostList(); }
int MasterServer_get_updateRate() { return MasterServer().GetUpdateRate(); }
// The rate is an int in seconds, unlike sendRate above, which is a float.
void MasterServer_set_updateRate(int seconds) { MasterServer().SetUpdateRate(seconds); }
MonoBoolean MasterServer_get_dedicatedServer() { return MasterServer().GetDedicatedServer(); }
void MasterServer_set_dedicatedServer(MonoBoolean on) { MasterServer().SetDedicatedServer(ManagedBool(on)); }

// A constant null that needs neither the manager nor a view.
MonoObject* NetworkMessageInfo_NullNetworkView() { return nullptr; }

// The managed names lack the CUSTOM_ part that some C++ names carry, so
// NetworkView::INTERNAL_CALL_Find belongs to NetworkView_CUSTOM_INTERNAL_CALL_Find. Match entries
// by position with kFunctions, not by searching for the same text.
const char* const kNames[] = {
    "OrvexEngine.NetworkPlayer::Internal_GetIPAddress",
    "OrvexEngine.NetworkPlayer::Internal_GetPort",
    "OrvexEngine.NetworkPlayer::Internal_GetExternalIP",
    "OrvexEngine.NetworkPlayer::Internal_GetExternalPort",
    "OrvexEngine.NetworkPlayer::Internal_GetLocalIP",
    "OrvexEngine.NetworkPlayer::Internal_GetLocalPort",
    "OrvexEngine.NetworkPlayer::Internal_GetPlayerIndex",
    "OrvexEngine.NetworkPlayer::Internal_GetGUID",
    "OrvexEngine.NetworkPlayer::Internal_GetLocalGUID",
    "OrvexEngine.NetworkViewID::get_unassigned",
    "OrvexEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine",
    "OrvexEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner",
    "OrvexEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString",
    "OrvexEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare",
    "OrvexEngine.Ping::.ctor",
    "OrvexEngine.Ping::DestroyPing",
    "OrvexEngine.Ping::get_isDone",
    "OrvexEngine.Ping::get_time",
    "OrvexEngine.Ping::get_ip",
    "OrvexEngine.NetworkView::Internal_RPC",
    "OrvexEngine.NetworkView::Internal_RPC_Target",
    "OrvexEngine.NetworkView::get_observed",
    "OrvexEngine.NetworkView::set_observed",
    "OrvexEngine.NetworkView::get_stateSynchronization",
    "OrvexEngine.NetworkView::set_stateSynchronization",
    "OrvexEngine.NetworkView::Internal_GetViewID",
    "OrvexEngine.NetworkView::INTERNAL_CALL_Internal_SetViewID",
    "OrvexEngine.NetworkView::get_group",
    "OrvexEngine.NetworkView::set_group",
    "OrvexEngine.NetworkView::SetScope",
    "OrvexEngine.NetworkView::INTERNAL_CALL_Find",
    "OrvexEngine.Network::InitializeServer",
    "OrvexEngine.Network::Internal_InitializeServerDeprecated",
    "OrvexEngine.Network::get_incomingPassword",
    "OrvexEngine.Network::set_incomingPassword",
    "OrvexEngine.Network::get_logLevel",
    "OrvexEngine.Network::set_logLevel",
    "OrvexEngine.Network::InitializeSecurity",
    "OrvexEngine.Network::Internal_ConnectToSingleIP",
    "OrvexEngine.Network::Internal_ConnectToGuid",
    "OrvexEngine.Network::Internal_ConnectToIPs",
    "OrvexEngine.Network::Disconnect",
    "OrvexEngine.Network::CloseConnection",
    "OrvexEngine.Network::get_connections",
    "OrvexEngine.Network::Internal_GetPlayer",
    "OrvexEngine.Network::Internal_AllocateViewID",
    "OrvexEngine.Network::INTERNAL_CALL_Instantiate",
    "OrvexEngine.Network::INTERNAL_CALL_Destroy",
    "OrvexEngine.Network::DestroyPlayerObjects",
    "OrvexEngine.Network::INTERNAL_CALL_Internal_RemoveRPCs",
    "OrvexEngine.Network::get_isClient",
    "OrvexEngine.Network::get_isServer",
    "OrvexEngine.Network::get_peerType",
    "OrvexEngine.Network::SetLevelPrefix",
    "OrvexEngine.Network::GetLastPing",
    "OrvexEngine.Network::GetAveragePing",
    "OrvexEngine.Network::get_sendRate",
    "OrvexEngine.Network::set_sendRate",
    "OrvexEngine.Network::get_isMessageQueueRunning",
    "OrvexEngine.Network::set_isMessageQueueRunning",
    "OrvexEngine.Network::SetReceivingEnabled",
    "OrvexEngine.Network::Internal_SetSendingGlobal",
    "OrvexEngine.Network::Internal_SetSendingSpecific",
    "OrvexEngine.Network::Internal_GetTime",
    "OrvexEngine.Network::get_minimumAllocatableViewIDs",
    "OrvexEngine.Network::set_minimumAllocatableViewIDs",
    "OrvexEngine.Network::get_useNat",
    "OrvexEngine.Network::set_useNat",
    "OrvexEngine.Network::get_natFacilitatorIP",
    "OrvexEngine.Network::set_natFacilitatorIP",
    "OrvexEngine.Network::get_natFacilitatorPort",
    "OrvexEngine.Network::set_natFacilitatorPort",
    "OrvexEngine.Network::TestConnection",
    "OrvexEngine.Network::TestConnectionNAT",
    "OrvexEngine.Network::get_connectionTesterIP",
    "OrvexEngine.Network::set_connectionTesterIP",
    "OrvexEngine.Network::get_connectionTesterPort",
    "OrvexEngine.Network::set_connectionTesterPort",
    "OrvexEngine.Network::HavePublicAddress",
    "OrvexEngine.Network::get_maxConnections",
    "OrvexEngine.Network::set_maxConnections",
    "OrvexEngine.Network::get_maxBufferedCallsPerPlayer",
    "OrvexEngine.Network::set_maxBufferedCallsPerPlayer",
    "OrvexEngine.Network::get_maxBufferedBytesPerPlayer",
    "OrvexEngine.Network::set_maxBufferedBytesPerPlayer",
    "OrvexEngine.Network::get_maxBufferedCalls",
    "OrvexEngine.Network::set_maxBufferedCalls",
    "OrvexEngine.Network::get_maxBufferedBytes",
    "OrvexEngine.Network::set_maxBufferedBytes",
    "OrvexEngine.Network::get_relayOnlyOwnViews",
    "OrvexEngine.Network::set_relayOnlyOwnViews",
    "OrvexEngine.Network::get_proxyIP",
    "OrvexEngine.Network::set_proxyIP",
    "OrvexEngine.Network::get_proxyPort",
    "OrvexEngine.Network::set_proxyPort",
    "OrvexEngine.Network::get_useProxy",
    "OrvexEngine.Network::set_useProxy",
    "OrvexEngine.Network::get_proxyPassword",
    "OrvexEngine.Network::set_proxyPassword",
    "OrvexEngine.BitStream::Serializeb",
    "OrvexEngine.BitStream::Serializec",
    "OrvexEngine.BitStream::Serializes",
    "OrvexEngine.BitStream::Serializei",
    "OrvexEngine.BitStream::Serializef",
    "OrvexEngine.BitStream::INTERNAL_CALL_Serializeq",
    "OrvexEngine.BitStream::INTERNAL_CALL_Serializev",
    "OrvexEngine.BitStream::INTERNAL_CALL_Serializen",
    "OrvexEngine.BitStream::get_isReading",
    "OrvexEngine.BitStream::get_isWriting",
    "OrvexEngine.BitStream::Serialize",
    "OrvexEngine.MasterServer::get_ipAddress",
    "OrvexEngine.MasterServer::set_ipAddress",
    "OrvexEngine.MasterServer::get_port",
    "OrvexEngine.MasterServer::set_port",
    "OrvexEngine.MasterServer::RequestHostList",
    "OrvexEngine.MasterServer::PollHostList",
    "OrvexEngine.MasterServer::RegisterHost",
    "OrvexEngine.MasterServer::UnregisterHost",
    "OrvexEngine.MasterServer::ClearHostList",
    "OrvexEngine.MasterServer::get_updateRate",
    "OrvexEngine.MasterServer::set_updateRate",
    "OrvexEngine.MasterServer::get_dedicatedServer",
    "OrvexEngine.MasterServer::set_dedicatedServer",
    "OrvexEngine.NetworkMessageInfo::NullNetworkView",
    nullptr,
};

// Keeps the order of kNames class by class, from NetworkPlayer to NetworkMessageInfo. The entries
// carry no signature, so a swapped pair would compile and then fail when a script calls it.
const void* const kFunctions[] = {
    ORVEX_BINDING(NetworkPlayer_Internal_GetIPAddress),
    ORVEX_BINDING(NetworkPlayer_Internal_GetPort),
    ORVEX_BINDING(NetworkPlayer_Internal_GetExternalIP),
    ORVEX_BINDING(NetworkPlayer_Internal_GetExternalPort),
    ORVEX_BINDING(NetworkPlayer_Internal_GetLocalIP),
    ORVEX_BINDING(NetworkPlayer_Internal_GetLocalPort),
    ORVEX_BINDING(NetworkPlayer_Internal_GetPlayerIndex),
    ORVEX_BINDING(NetworkPlayer_Internal_GetGUID),
    ORVEX_BINDING(NetworkPlayer_Internal_GetLocalGUID),
    ORVEX_BINDING(NetworkViewID_get_unassigned),
    ORVEX_BINDING(NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_IsMine),
    ORVEX_BINDING(NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetOwner),
    ORVEX_BINDING(NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetString),
    ORVEX_BINDING(NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_Compare),
    ORVEX_BINDING(Ping_CUSTOM_ctor),
    ORVEX_BINDING(Ping_DestroyPing),
    ORVEX_BINDING(Ping_get_isDone),
    ORVEX_BINDING(Ping_get_time),
    ORVEX_BINDING(Ping_get_ip),
    ORVEX_BINDING(NetworkView_Internal_RPC),
    ORVEX_BINDING(NetworkView_Internal_RPC_Target),
    ORVEX_BINDING(NetworkView_get_observed),
    ORVEX_BINDING(NetworkView_set_observed),
    ORVEX_BINDING(NetworkView_get_stateSynchronization),
    ORVEX_BINDING(NetworkView_set_stateSynchronization),
    ORVEX_BINDING(NetworkView_CUSTOM_Internal_GetViewID),
    ORVEX_BINDING(NetworkView_CUSTOM_INTERNAL_CALL_Internal_SetViewID),
    ORVEX_BINDING(NetworkView_get_group),
    ORVEX_BINDING(NetworkView_set_group),
    ORVEX_BINDING(NetworkView_SetScope),
    ORVEX_BINDING(NetworkView_CUSTOM_INTERNAL_CALL_Find),
    ORVEX_BINDING(Network_InitializeServer),
    ORVEX_BINDING(Network_Internal_InitializeServerDeprecated),
    ORVEX_BINDING(Network_get_incomingPassword),
    ORVEX_BINDING(Network_set_incomingPassword),
    ORVEX_BINDING(Network_get_logLevel),
    ORVEX_BINDING(Network_set_logLevel),
    ORVEX_BINDING(Network_InitializeSecurity),
    ORVEX_BINDING(Network_Internal_ConnectToSingleIP),
    ORVEX_BINDING(Network_Internal_ConnectToGuid),
    ORVEX_BINDING(Network_Internal_ConnectToIPs),
    ORVEX_BINDING(Network_Disconnect),
    ORVEX_BINDING(Network_CloseConnection),
    ORVEX_BINDING(Network_get_connections),
    ORVEX_BINDING(Network_Internal_GetPlayer),
    ORVEX_BINDING(Network_CUSTOM_Internal_AllocateViewID),
    ORVEX_BINDING(Network_CUSTOM_INTERNAL_CALL_Instantiate),
    ORVEX_BINDING(Network_CUSTOM_INTERNAL_CALL_Destroy),
    ORVEX_BINDING(Network_DestroyPlayerObjects),
    ORVEX_BINDING(Network_CUSTOM_INTERNAL_CALL_Internal_RemoveRPCs),
    ORVEX_BINDING(Network_get_isClient),
    ORVEX_BINDING(Network_get_isServer),
    ORVEX_BINDING(Network_get_peerType),
    ORVEX_BINDING(Network_SetLevelPrefix),
    ORVEX_BINDING(Network_GetLastPing),
    ORVEX_BINDING(Network_GetAveragePing),
    ORVEX_BINDING(Network_get_sendRate),
    ORVEX_BINDING(Network_set_sendRate),
    ORVEX_BINDING(Network_get_isMessageQueueRunning),
    ORVEX_BINDING(Network_set_isMessageQueueRunning),
    ORVEX_BINDING(Network_SetReceivingEnabled),
    ORVEX_BINDING(Network_Internal_SetSendingGlobal),
    ORVEX_BINDING(Network_Internal_SetSendingSpecific),
    ORVEX_BINDING(Network_CUSTOM_Internal_GetTime),
    ORVEX_BINDING(Network_get_minimumAllocatableViewIDs),
    ORVEX_BINDING(Network_set_minimumAllocatableViewIDs),
    ORVEX_BINDING(Network_get_useNat),
    ORVEX_BINDING(Network_set_useNat),
    ORVEX_BINDING(Network_get_natFacilitatorIP),
    ORVEX_BINDING(Network_set_natFacilitatorIP),
    ORVEX_BINDING(Network_get_natFacilitatorPort),
    ORVEX_BINDING(Network_set_natFacilitatorPort),
    ORVEX_BINDING(Network_TestConnection),
    ORVEX_BINDING(Network_TestConnectionNAT),
    ORVEX_BINDING(Network_get_connectionTesterIP),
    ORVEX_BINDING(Network_set_connectionTesterIP),
    ORVEX_BINDING(Network_get_connectionTesterPort),
    ORVEX_BINDING(Network_set_connectionTesterPort),
    ORVEX_BINDING(Network_HavePublicAddress),
    ORVEX_BINDING(Network_get_maxConnections),
    ORVEX_BINDING(Network_set_maxConnections),
    ORVEX_BINDING(Network_get_maxBufferedCallsPerPlayer),
    ORVEX_BINDING(Network_set_maxBufferedCallsPerPlayer),
    ORVEX_BINDING(Network_get_maxBufferedBytesPerPlayer),
    ORVEX_BINDING(Network_set_maxBufferedBytesPerPlayer),
    ORVEX_BINDING(Network_get_maxBufferedCalls),
    ORVEX_BINDING(Network_set_maxBufferedCalls),
    ORVEX_BINDING(Network_get_maxBufferedBytes),
    ORVEX_BINDING(Network_set_maxBufferedBytes),
    ORVEX_BINDING(Network_get_relayOnlyOwnViews),
    ORVEX_BINDING(Network_set_relayOnlyOwnViews),
    ORVEX_BINDING(Network_get_proxyIP),
    ORVEX_BINDING(Network_set_proxyIP),
    ORVEX_BINDING(Network_get_proxyPort),
    ORVEX_BINDING(Network_set_proxyPort),
    ORVEX_BINDING(Network_get_useProxy),
    ORVEX_BINDING(Network_set_useProxy),
    ORVEX_BINDING(Network_get_proxyPassword),
    ORVEX_BINDING(Network_set_proxyPassword),
    ORVEX_BINDING(BitStream_Serializeb),
    ORVEX_BINDING(BitStream_Serializec),
    ORVEX_BINDING(BitStream_Serializes),
    ORVEX_BINDING(BitStream_Serializei),
    ORVEX_BINDING(BitStream_Serializef),
    ORVEX_BINDING(BitStream_CUSTOM_INTERNAL_CALL_Serializeq),
    ORVEX_BINDING(BitStream_CUSTOM_INTERNAL_CALL_Serializev),
    ORVEX_BINDING(BitStream_CUSTOM_INTERNAL_CALL_Serializen),
    ORVEX_BINDING(BitStream_get_isReading),
    ORVEX_BINDING(BitStream_get_isWriting),
    ORVEX_BINDING(BitStream_Serialize),
    ORVEX_BINDING(MasterServer_get_ipAddress),
    ORVEX_BINDING(MasterServer_set_ipAddress),
    ORVEX_BINDING(MasterServer_get_port),
    ORVEX_BINDING(MasterServer_set_port),
    ORVEX_BINDING(MasterServer_RequestHostList),
    ORVEX_BINDING(MasterServer_PollHostList),
    ORVEX_BINDING(MasterServer_RegisterHost),
    ORVEX_BINDING(MasterServer_UnregisterHost),
    ORVEX_BINDING(MasterServer_ClearHostList),
    ORVEX_BINDING(MasterServer_get_updateRate),
    ORVEX_BINDING(MasterServer_set_updateRate),
    ORVEX_BINDING(MasterServer_get_dedicatedServer),
    ORVEX_BINDING(MasterServer_set_dedicatedServer),
    ORVEX_BINDING(NetworkMessageInfo_NullNetworkView),
};

}  // namespace

ORVEX_BINDING_UNIT(NetworkBindings, "Network", kNames, kFunctions)
