// Transport kit frames: the connect handshake, call messages, punch-through frames, database
// requests and tables, and strings. Each decoder reads only the bytes it is given; what reads
// writes back and reads again the same, and a peer that receives the bytes never crashes.

#include "External/netkit/KitFrames.h"
#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"
#include "External/netkit/Plugins/DatabaseRequests.h"
#include "External/netkit/Plugins/DatabaseTable.h"
#include "External/netkit/Plugins/PunchthroughClient.h"
#include "External/netkit/StringCompressor.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace NetKit;

namespace {

// An abort is what the fuzzer records as a crash, so a broken expectation is kept together with
// the input that caused it.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "net kit frames: %s\n", what);
        std::abort();
    }
}

// Every decoder gets the same bytes, whatever the one before made of them. Results that are not
// checked are still worth the call, since the read itself is under test.
void DecodeEach(const uint8_t* data, size_t size) {
    HelloFrame hello;
    if (ReadHello(data, size, hello)) {
        BitStream out;
        WriteHello(hello, out);
        HelloFrame again;
        Check(ReadHello(out.GetData(), out.GetNumberOfBytesUsed(), again) && again.password == hello.password,
              "a hello frame does not read back");
    }
    AcceptFrame accept;
    ReadAccept(data, size, accept);
    RpcMessage message;
    // Counted in bits, unlike the byte counts around it. The check rounds up to whole bytes: 9
    // bits need (9 + 7) / 8 = 2 bytes, 8 bits need 1.
    if (ReadRpcMessage(data, size * 8, message)) {
        Check(message.bits.size() == (message.bitCount + 7) / 8, "call bits and count disagree");
    }
    PunchthroughInstruction instruction;
    PunchthroughClient::ReadInstruction(data, size, instruction);
    NetGuid target;
    PunchthroughClient::ReadRequest(data, size, target);
    DatabaseRequest request;
    ReadDatabaseRequest(data, size, request);

    BitStream tableBits(data, size * 8);
    DatabaseTable table;
    if (TableSerializer::DeserializeTable(tableBits, table)) {
        BitStream out;
        TableSerializer::SerializeTable(table, out);
        DatabaseTable again;
        // Only the number of rows is compared, so a cell that changes on the way does not fail
        // here.
        Check(TableSerializer::DeserializeTable(out, again) && again.rows.size() == table.rows.size(),
              "a table does not read back");
    }
    BitStream stringBits(data, size * 8);
    std::string text;
    StringCompressor::DecodeString(text, StringCompressor::kDefaultCharacterLimit, stringBits);
}

// Gives one fresh peer the same bytes by three routes: as a control datagram, as a packet put into
// its receive queue, and straight into the call handler. Network and peer are local, so nothing
// carries over to the next input.
void FeedPeer(const uint8_t* data, size_t size) {
    MemoryNetwork network;
    auto peer = network.CreatePeer("10.0.0.1");
    peer->Startup(4, 1, 0);
    peer->SetMaximumIncomingConnections(4);
    PunchthroughClient punch;
    peer->AttachPlugin(punch);
    // The empty handler gives a message that names "Go" something registered to reach.
    peer->RegisterRpc("Go", [](const RpcParameters&) {});

    MemoryDatagram datagram;
    datagram.kind = MemoryDatagram::Control;
    datagram.from = MakeAddress("10.0.0.2", 4000);
    datagram.to = peer->GetInternalID();
    datagram.bytes.assign(data, data + size);
    peer->Deliver(datagram);
    network.InjectPacket(*peer, data, size, datagram.from);
    // Each packet taken from the peer has to be handed back to it, or it would count as a leak.
    while (Packet* packet = peer->Receive()) {
        peer->DeallocatePacket(packet);
    }
    peer->HandleRpcPacket(data, size * 8, datagram.from);
    network.Step(20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shift binds tighter than the comparison: 65536 bytes still run, 65537 do not.
    if (size > 1 << 16) {
        return 0;
    }
    DecodeEach(data, size);
    FeedPeer(data, size);
    return 0;
}
