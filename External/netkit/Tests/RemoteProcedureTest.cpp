/*
 * Tests remote calls from the bytes of a call message to the handler that runs. The first test
 * sends a timestamped call over a real connection on both kits; the others compare written layouts
 * byte for byte or hand messages directly to a peer. Handlers run while the receiving peer is
 * drained, and a shared recorder notes what they were given. Parameters are counted in bits, so an
 * 11-bit sample is used throughout to expose any rounding to whole bytes.
 */
#include "External/netkit/StringCompressor.h"
#include "External/netkit/Tests/KitHarness.h"

#include <gtest/gtest.h>

using namespace NetKit;
using namespace NetKitTest;

namespace {

// What a handler was given, copied out so that it can be checked after the call has ended. The
// bits fill whole bytes, and bitCount tells how many of them count.
struct Call {
    std::string name;
    std::vector<uint8_t> bits;
    uint32_t bitCount = 0;
    SystemAddress sender;
    uint64_t time = 0;
    int count = 0;
};

// The handler keeps a reference, so the Call must live for as long as the peer may still run the
// handler.
RpcHandler Recorder(Call& call) {
    return [&call](const RpcParameters& parameters) {
        call.name = parameters.name;
        call.bitCount = parameters.numberOfBitsOfData;
        // Rounds up to whole bytes: 11 bits give (11 + 7) / 8 = 2 bytes.
        call.bits.assign(parameters.input, parameters.input + (parameters.numberOfBitsOfData + 7) / 8);
        call.sender = parameters.sender;
        call.time = parameters.remoteTimestamp;
        ++call.count;
    };
}

// Bits are packed from the most significant end, so 1, 0, 1 after the first byte become 1010 0000,
// and the two bytes are A7 A0.
BitStream ElevenBitParameters() {
    BitStream parameters;
    parameters.WriteU8(0xA7);
    parameters.WriteBit(true);
    parameters.WriteBit(false);
    parameters.WriteBit(true);
    return parameters;
}

// Holds nothing; it only lets the tests run once per kit, and a test makes its own kit from
// TypeParam.
template <typename Kit>
class RemoteProcedureTest : public ::testing::Test {};

using Kits = ::testing::Types<MemoryKit, EnetKit>;
TYPED_TEST_SUITE(RemoteProcedureTest, Kits);

TYPED_TEST(RemoteProcedureTest, ATimestampedCallReachesItsHandlerWithItsBitsSenderAndTime) {
    TypeParam kit;
    std::vector<Received> log;
    auto server = kit.NewPeer();
    auto client = kit.NewPeer();
    ASSERT_TRUE(server->Startup(4, 1, 0));
    server->SetMaximumIncomingConnections(4);
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    ASSERT_TRUE(WaitFor(kit, *client, ConnectionRequestAccepted, 3000, log));
    ASSERT_TRUE(WaitFor(kit, *server, NewIncomingConnection, 3000, log));

    Call call;
    // Registered before the call is sent, so the name is known when the message arrives.
    server->RegisterRpc("__RPCNetworkInstantiate", Recorder(call));
    const BitStream parameters = ElevenBitParameters();
    const uint64_t sentAt = client->GetTime();
    ASSERT_TRUE(client->Rpc("__RPCNetworkInstantiate", parameters, HighPriority, ReliableOrdered, 0,
                            MakeAddress("127.0.0.1", PortOf(*server)), false, &sentAt));
    // The call itself does not come out of Receive, so there is no packet to wait for. This marker
    // follows it on the same ordered channel; once it arrives, the call before it has been
    // handled.
    const BitStream marker = [] {
        BitStream stream;
        stream.WriteU8(220);
        return stream;
    }();
    ASSERT_TRUE(client->Send(marker, HighPriority, ReliableOrdered, 0, MakeAddress("127.0.0.1", PortOf(*server)),
                             false));
    ASSERT_TRUE(WaitFor(kit, *server, 220, 3000, log));

    ASSERT_EQ(call.count, 1);
    EXPECT_EQ(call.name, "__RPCNetworkInstantiate");
    EXPECT_EQ(call.bitCount, 11u);
    EXPECT_EQ(call.bits, (std::vector<uint8_t>{0xA7, 0xA0}));
    EXPECT_EQ(call.sender.port, PortOf(*client));
    // On the receiver's clock the call is not from the future and not older than the wait.
    EXPECT_LE(call.time, server->GetTime());
    // Adding to the call's time avoids server->GetTime() - 3000, which would wrap around as long
    // as the clock stands below 3000.
    EXPECT_GE(call.time + 3000, server->GetTime());
    for (const Received& entry : log) {
        // Neither the call nor its timestamp wrapper may reach the game as a packet: the peer
        // consumes both while it is drained.
        EXPECT_NE(entry.id, RpcCall);
        EXPECT_NE(entry.id, Timestamp);
    }
}

std::vector<uint8_t> WrittenBytes(const BitStream& stream) {
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

TEST(ProxyCallTest, LayoutsMatchByteForByte) {
    const SystemAddress target = MakeAddress("10.0.0.5", 0x1234);
    const BitStream parameters = ElevenBitParameters();
    const uint64_t time = 0x0102030405060708ull;

    BitStream call;
    WriteRpcMessage("Go", parameters.GetData(), 11, nullptr, call);
    // [11][u16 2]["Go"][u32 11][11 bits]
    const std::vector<uint8_t> callBytes = {11, 0, 2, 'G', 'o', 0, 0, 0, 11, 0xA7, 0xA0};
    EXPECT_EQ(WrittenBytes(call), callBytes);

    // The block is one id byte and the eight bytes of the time, most significant first.
    const std::vector<uint8_t> timestampBlock = {27, 1, 2, 3, 4, 5, 6, 7, 8};
    // The complement of 10.0.0.5 in memory order, then the port most significant byte first.
    const std::vector<uint8_t> targetBytes = {0xF5, 0xFF, 0xFF, 0xFA, 0x12, 0x34};

    // The expected message is the parts joined in order, which keeps the place of each block
    // visible in the table below.
    struct Case {
        uint8_t id;
        SystemAddress target;
        bool timestamped;
        std::vector<std::vector<uint8_t>> parts;
    };
    // With id 134 the target stands between the id and the timestamp block, giving 1 + 6 + 9 + 11
    // = 27 bytes. With id 133 the target is not written; it only decides whether the id is. An
    // unassigned target leaves a plain call message without the id.
    const Case cases[] = {
        {133, target, true, {{133}, timestampBlock, callBytes}},
        {133, target, false, {{133}, callBytes}},
        {134, target, true, {{134}, targetBytes, timestampBlock, callBytes}},
        {134, UNASSIGNED_SYSTEM_ADDRESS, true, {timestampBlock, callBytes}},
        {133, UNASSIGNED_SYSTEM_ADDRESS, false, {callBytes}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> expected;
        for (const auto& part : c.parts) {
            expected.insert(expected.end(), part.begin(), part.end());
        }
        BitStream out;
        NetPeer::WriteProxyCall(c.id, c.target, "Go", parameters, c.timestamped ? &time : nullptr, out);
        EXPECT_EQ(WrittenBytes(out), expected) << int(c.id) << " " << c.target.ToString();
    }
}

TEST(RpcDispatcherTest, RunsAHandedInCallAndNamesAnUnknownOne) {
    MemoryKit kit;
    auto peer = kit.NewPeer();
    ASSERT_TRUE(peer->Startup(2, 1, 0));
    Call call;
    peer->RegisterRpc("__RPCReceiveViewIDBatch", Recorder(call));
    const BitStream parameters = ElevenBitParameters();
    const SystemAddress client = MakeAddress("10.0.0.9", 777);

    BitStream known;
    const uint64_t time = 1234;
    WriteRpcMessage("__RPCReceiveViewIDBatch", parameters.GetData(), 11, &time, known);
    // No connection is needed: the sender is whatever address the caller passes in, and the time
    // reaches the handler as written. An empty result means the call ran.
    EXPECT_EQ(peer->HandleRpcPacket(known.GetData(), known.GetNumberOfBitsUsed(), client), "");
    ASSERT_EQ(call.count, 1);
    EXPECT_EQ(call.sender, client);
    EXPECT_EQ(call.time, 1234u);
    EXPECT_EQ(call.bitCount, 11u);

    BitStream unknown;
    WriteRpcMessage("NoSuchCall", parameters.GetData(), 11, nullptr, unknown);
    const std::string error = peer->HandleRpcPacket(unknown.GetData(), unknown.GetNumberOfBitsUsed(), client);
    // The returned error has to contain the unknown name so that the caller can report it. The
    // count stays at 1, as no other handler may run in its place.
    EXPECT_NE(error.find("NoSuchCall"), std::string::npos) << error;
    EXPECT_EQ(call.count, 1);
}

TEST(RpcDispatcherTest, MalformedCallMessagesAreDroppedAndCounted) {
    MemoryKit kit;
    auto peer = kit.NewPeer();
    ASSERT_TRUE(peer->Startup(2, 1, 0));
    Call call;
    peer->RegisterRpc("Go", Recorder(call));
    const std::vector<std::vector<uint8_t>> messages = {
        {},
        {11},
        {11, 0, 2, 'G'},                             // name cut short
        {11, 0, 2, 'G', 'o', 0, 0},                  // bit count cut short
        {11, 0, 2, 'G', 'o', 0, 0, 0, 200, 0xFF},    // 200 bits claimed, 8 left
        {11, 0xFF, 0xFF, 'G', 'o'},                  // name longer than its limit
        {27, 1, 2, 3},                               // timestamp block cut short
        {27, 0, 0, 0, 0, 0, 0, 0, 1, 12},            // not a call after the timestamp
    };
    for (const auto& message : messages) {
        // The registered name is "Go", so the message that claims 200 bits names a real handler.
        // Its length must be checked before the handler runs, or the handler would read 25 bytes
        // where one is left.
        EXPECT_NE(peer->HandleRpcPacket(message.data(), message.size() * 8, MakeAddress("10.0.0.9", 1)), "");
    }
    // Each of the eight messages counts once, the empty one too, and none of them reaches the
    // handler.
    EXPECT_EQ(peer->GetDroppedFrameCount(), messages.size());
    EXPECT_EQ(call.count, 0);
}

}  // namespace
