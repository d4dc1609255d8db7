// Packets as the network manager receives them, on a server with one joined client and on
// that client. Each input is a run of records: [side and sender][length][bytes]. Bit 0 of the
// first byte picks the client, bit 1 the sender the peer knows (its server or its player)
// rather than a stranger, bit 2 the kit's receive queue rather than a direct dispatch, bit 3
// the server's relay proxy as the sender. Then both managers run frames, so that whatever a
// packet changed is stepped too.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void IgnoreReport(const std::string&, const std::string&, int) {}

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    SetLogMessageCallback(IgnoreReport);
}

NetworkManager* MakeManager(NetKit::MemoryNetwork& network, const char* host) {
    NetworkManager* manager = static_cast<NetworkManager*>(
        Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->SetPeer(network.CreatePeer(host));
    return manager;
}

void Frames(NetKit::MemoryNetwork& network, NetworkManager& server, NetworkManager& client, int count) {
    for (int i = 0; i < count; ++i) {
        network.Step(5);
        server.NetworkUpdate();
        client.NetworkUpdate();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    StartOnce();
    NetKit::MemoryNetwork network;
    NetworkManager* server = MakeManager(network, "10.0.0.1");
    NetworkManager* client = MakeManager(network, "10.0.0.2");
    server->InitializeServer(4, 25000, false);
    client->ConnectToSingleIP("10.0.0.1", 25000, 0);
    Frames(network, *server, *client, 10);
    const NetKit::SystemAddress stranger = NetKit::MakeAddress("10.0.0.9", 4000);
    const NetKit::SystemAddress clientAddress = client->GetPeer().GetInternalID();
    const NetKit::SystemAddress serverAddress = server->GetPeer().GetInternalID();
    // The proxy is named after the join, so the client stays a direct one beside relayed ones.
    const NetKit::SystemAddress proxy = NetKit::MakeAddress("10.0.0.8", 10746);
    server->SetProxyAddress(proxy);
    server->SetUseProxy(true);

    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t flags = data[at];
        const size_t length = data[at + 1];
        at += 2;
        const size_t taken = length < size - at ? length : size - at;
        NetworkManager& target = (flags & 1) ? *client : *server;
        const NetKit::SystemAddress sender = (flags & 8)   ? proxy
                                             : !(flags & 2) ? stranger
                                             : (flags & 1)  ? serverAddress
                                                            : clientAddress;
        if (flags & 4) {
            network.InjectPacket(static_cast<NetKit::MemoryPeer&>(target.GetPeer()), data + at, taken, sender);
            target.NetworkUpdate();
        } else {
            NetKit::Packet packet;
            packet.Assign(data + at, taken);
            packet.systemAddress = sender;
            target.ProcessPacket(packet, NetworkManager::PacketID(packet));
        }
        at += taken;
    }
    Frames(network, *server, *client, 4);
    client->AllocateViewID();
    server->AllocateViewID();
    DeleteObjectNow(client);
    DeleteObjectNow(server);
    return 0;
}
