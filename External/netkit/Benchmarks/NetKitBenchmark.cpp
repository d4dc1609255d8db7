// One frame of 100 small unreliable packets from a client to its server, over ENet on the
// loopback interface and through the in-memory kit: the ratio is what the real transport
// costs over the kit's own work. And the bit-stream writes of 100 view states, the send that
// each of those frames carries.
#include "External/netkit/BitStream.h"
#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"
#include "External/netkit/NetKit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace NetKit;

constexpr int kPackets = 100;
constexpr int kViews = 100;
constexpr uint64_t kFrameGiveUpMs = 200;

// A client joined to a server on either back-end; Pump advances the in-memory clock.
struct Link {
    std::unique_ptr<NetPeer> server;
    std::unique_ptr<NetPeer> client;
    SystemAddress serverAddress;
    MemoryNetwork* network = nullptr;

    void Pump() {
        if (network != nullptr) {
            network->Step(1);
        } else {
            Sleep(0);
        }
    }
    bool WaitFor(NetPeer& peer, uint8_t id) {
        const uint64_t until = peer.GetTime() + 3000;
        while (peer.GetTime() < until) {
            while (Packet* packet = peer.Receive()) {
                const bool found = packet->data[0] == id;
                peer.DeallocatePacket(packet);
                if (found) {
                    return true;
                }
            }
            Pump();
        }
        return false;
    }
    bool Join() {
        server->Startup(2, 0, 0);
        server->SetMaximumIncomingConnections(1);
        client->Startup(1, 0, 0);
        serverAddress = MakeAddress("127.0.0.1", server->GetInternalID().port);
        return client->Connect("127.0.0.1", serverAddress.port, nullptr, 0) &&
               WaitFor(*client, ConnectionRequestAccepted) && WaitFor(*server, NewIncomingConnection);
    }
    // Sends one frame of packets and drains the server until the frame's last one is in.
    int Frame(uint32_t frame) {
        for (int i = 0; i < kPackets; ++i) {
            uint8_t packet[12] = {140};
            packet[1] = static_cast<uint8_t>(i);
            packet[2] = static_cast<uint8_t>(frame);
            client->Send(packet, sizeof(packet), HighPriority, UnreliableSequenced, 0, serverAddress, false);
        }
        int received = 0;
        const uint64_t until = server->GetTime() + kFrameGiveUpMs;
        while (server->GetTime() < until) {
            bool last = false;
            while (Packet* packet = server->Receive()) {
                ++received;
                last = last || (packet->data[1] == kPackets - 1 && packet->data[2] == static_cast<uint8_t>(frame));
                server->DeallocatePacket(packet);
            }
            if (last) {
                break;
            }
            Pump();
        }
        return received;
    }
};

void RunFrames(benchmark::State& state, Link& link) {
    if (!link.Join()) {
        state.SkipWithError("the client could not join");
        return;
    }
    uint32_t frame = 0;
    int64_t received = 0;
    for (auto _ : state) {
        received += link.Frame(frame++);
    }
    state.counters["received"] = benchmark::Counter(static_cast<double>(received) / (static_cast<double>(frame) * kPackets));
}

void BM_EnetLoopbackFrame(benchmark::State& state) {
    Link link;
    link.server = CreatePeer();
    link.client = CreatePeer();
    RunFrames(state, link);
}
BENCHMARK(BM_EnetLoopbackFrame)->Unit(benchmark::kMicrosecond);

void BM_MemoryKitFrame(benchmark::State& state) {
    MemoryNetwork network;
    Link link;
    link.network = &network;
    link.server = network.CreatePeer("127.0.0.1");
    link.client = network.CreatePeer("127.0.0.1");
    RunFrames(state, link);
}
BENCHMARK(BM_MemoryKitFrame)->Unit(benchmark::kMicrosecond);

// A view's state as a frame sends it: the short allocated view id, position, rotation, velocity.
void BM_ViewStateWrites(benchmark::State& state) {
    BitStream stream;
    for (auto _ : state) {
        stream.Reset();
        stream.WriteU8(127);
        for (int view = 0; view < kViews; ++view) {
            stream.WriteBit(false);
            stream.WriteBit(true);
            stream.WriteField(static_cast<uint32_t>(view + 100), 14);
            for (int i = 0; i < 3; ++i) {
                stream.WriteFloat(static_cast<float>(view) * 0.5f + static_cast<float>(i));
            }
            for (int i = 0; i < 4; ++i) {
                stream.WriteFloat(0.5f);
            }
            for (int i = 0; i < 3; ++i) {
                stream.WriteFloat(0.25f * static_cast<float>(i));
            }
        }
        benchmark::DoNotOptimize(stream.GetData());
    }
    state.counters["bytes"] = static_cast<double>(stream.GetNumberOfBytesUsed());
}
BENCHMARK(BM_ViewStateWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
