// State messages (127 and 128) as a peer receives them: a client and its server on the
// in-memory kit, with views in both synchronization modes. The bytes arrive once as a whole
// packet and once behind a well-formed header naming one of the views, at the client from
// the server and at the server from the client, whose views they are not.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Threads/Thread.h"

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One pair serves every input, so what one input changes in the views or managers is still there
// for the next.
struct Peers {
    NetKit::MemoryNetwork network;
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    // Three ids allocated by the server, then one allocated by the client, at index 3. The input
    // picks its view by this index.
    std::vector<NetworkViewID> ids;
};

// Both managers live in one process, but the context holds a single current one. Each step for a
// peer goes through here first, or it would run with the other peer's manager as the current one.
// The last one chosen stays current.
NetworkManager& Use(NetworkManager* manager) {
    SetManagerInContext(kNetworkManager, manager);
    return *manager;
}

NetworkManager* MakeManager(NetKit::MemoryNetwork& network, const char* host) {
    auto* manager = static_cast<NetworkManager*>(
        Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->SetPeer(network.CreatePeer(host));
    return manager;
}

// The manager is made current before the view is created, so that the new component finds the
// right one. Callers add the same id and mode once per manager, which gives each peer its own
// object for a shared view.
void AddView(NetworkManager* manager, const NetworkViewID& id, int mode) {
    Use(manager);
    GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
    ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
    gameObject->Activate();
    auto* view = static_cast<NetworkView*>(AddComponent(*gameObject, NetworkView::GetClassIDStatic(), nullptr, nullptr));
    view->SetStateSynchronization(mode);
    view->SetViewID(id);
}

// Later calls return at once with the pair built by the first. The object system is registered
// before the managers, since those are created by class id.
Peers& Start() {
    static Peers* peers = nullptr;
    if (peers != nullptr) return *peers;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    peers = new Peers();
    peers->server = MakeManager(peers->network, "10.0.0.1");
    peers->client = MakeManager(peers->network, "10.0.0.2");
    Use(peers->server).InitializeServer(2, 25000, false);
    Use(peers->client).ConnectToSingleIP("10.0.0.1", 25000, 0);
    // The join needs several exchanges, so both managers and the network take turns, for at most
    // 200 rounds of 10 each. The loop ends early once the client has joined.
    for (int frame = 0; frame < 200 && !peers->client->IsClient(); ++frame) {
        Use(peers->server).NetworkUpdate();
        Use(peers->client).NetworkUpdate();
        peers->network.Step(10);
    }
    if (!peers->client->IsClient()) {
        std::fprintf(stderr, "net state: the client did not join\n");
        std::abort();
    }
    // Server views in both modes and one without synchronization, then one of the client's own.
    const int modes[] = {NetworkView::kReliableDeltaCompressed, NetworkView::kUnreliableBruteForce,
                         NetworkView::kNoStateSynch};
    for (int mode : modes) {
        NetworkViewID id = Use(peers->server).AllocateViewID();
        AddView(peers->server, id, mode);
        AddView(peers->client, id, mode);
        peers->ids.push_back(id);
    }
    NetworkViewID own = Use(peers->client).AllocateViewID();
    AddView(peers->client, own, NetworkView::kReliableDeltaCompressed);
    AddView(peers->server, own, NetworkView::kReliableDeltaCompressed);
    peers->ids.push_back(own);
    return *peers;
}

// Injecting only queues the packet, with the other manager's address as its sender. The update
// that follows makes the receiver read and handle it, so each delivery is finished before the next
// begins.
void Deliver(Peers& peers, NetworkManager* to, NetworkManager* from, const uint8_t* data, size_t size) {
    auto& peer = static_cast<NetKit::MemoryPeer&>(to->GetPeer());
    peers.network.InjectPacket(peer, data, size, from->GetPeer().GetInternalID());
    Use(to).NetworkUpdate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no first byte to choose with, and size - 1 below would wrap to a huge
    // length.
    if (size == 0 || size > 1 << 14) return 0;
    Peers& peers = Start();
    Deliver(peers, peers.client, peers.server, data, size);

    NetKit::BitStream message;
    message.WriteU8(NetKit::Timestamp);
    message.WriteU64(1000);
    // Bit 0 of the first byte picks the message and the bits above it the view. A first byte of 7
    // gives StateUpdate and 7 >> 1 = 3, 3 % 4 = 3, the client's own view; 8 gives StateInitial and
    // 4 % 4 = 0, the server's first.
    message.WriteU8((data[0] & 1) != 0 ? NetMsg::StateUpdate : NetMsg::StateInitial);
    peers.ids[(data[0] >> 1) % peers.ids.size()].Write(message);
    // The first byte is already spent on the choice. An input of one byte leaves no payload, so
    // the header arrives alone.
    message.WriteBytes(data + 1, size - 1);
    std::vector<uint8_t> bytes(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
    // The same message goes both ways, so for any view one delivery comes from the peer that
    // allocated its id and the other from the peer that did not.
    Deliver(peers, peers.client, peers.server, bytes.data(), bytes.size());
    Deliver(peers, peers.server, peers.client, bytes.data(), bytes.size());
    return 0;
}
