/*
 * Runs the client plugins for the database, NAT type detection and punchthrough against fake
 * servers, on both the in-memory and the ENet kit, and then tests table serialization alone. A
 * plugin sends its request through the peer it is attached to, the fake server answers when its
 * Process is called, and the answer comes out of the client's Receive as a packet. Nothing else
 * drives the fake servers, so waits go through a loop that alternates serving and receiving.
 */
#include "External/netkit/Plugins/LightweightDatabaseClient.h"
#include "External/netkit/Plugins/NatTypeDetectionClient.h"
#include "External/netkit/Plugins/PunchthroughClient.h"
#include "External/netkit/Tests/KitHarness.h"
#include "TestSupport/FakeDatabaseServer.h"
#include "TestSupport/FakeNatFacilitator.h"
#include "TestSupport/FakeNatTypeServer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NetKit;
using namespace NetKitTest;

namespace {

// Counted in kit time: stepped time for the memory kit, real time for ENet. At 5 ms a round it
// allows 600 rounds, and it must outlast the slowest case, a punchthrough that gives up after
// unanswered pings.
constexpr unsigned kPluginWaitBudgetMs = 3000;

// Shared set-up for both kits. The kit belongs to the fixture while the peers are locals of each
// test, so the peers are gone before the kit is.
template <typename Kit>
class PluginTest : public ::testing::Test {
protected:
    std::unique_ptr<NetPeer> Service() {
        auto service = kit.NewPeer();
        EXPECT_TRUE(service->Startup(8, 1, 0));
        service->SetMaximumIncomingConnections(8);
        return service;
    }
    // A client connected to the service, which the given step keeps serving while it waits.
    std::unique_ptr<NetPeer> ConnectedClient(NetPeer& service, const std::function<void()>& serve) {
        auto client = kit.NewPeer();
        EXPECT_TRUE(client->Startup(4, 1, 0));
        // Clients accept connections as well as open them, since in the punchthrough tests one
        // client is the target of another.
        client->SetMaximumIncomingConnections(4);
        EXPECT_TRUE(client->Connect("127.0.0.1", PortOf(service), nullptr, 0));
        // Waits with serving and not with WaitFor alone, so the fake server keeps up with its own
        // queue while the client connects.
        EXPECT_TRUE(WaitServing(*client, ConnectionRequestAccepted, serve));
        return client;
    }
    // Each round serves once and then waits up to 5 ms for the id. Packets with other ids drained
    // on the way go to the log and will not be found by a later wait, so a test has to wait for
    // its packets in the order they arrive.
    bool WaitServing(NetPeer& peer, uint8_t id, const std::function<void()>& serve, Received* found = nullptr) {
        for (unsigned waited = 0; waited < kPluginWaitBudgetMs; waited += 5) {
            serve();
            if (WaitFor(kit, peer, id, 5, log, found)) {
                return true;
            }
        }
        return false;
    }
    SystemAddress AddressOf(const NetPeer& peer) { return MakeAddress("127.0.0.1", PortOf(peer)); }

    Kit kit;
    std::vector<Received> log;
};

using Kits = ::testing::Types<MemoryKit, EnetKit>;
// Each TYPED_TEST below is built once per kit. The fixture is then a base class that depends on
// the kit type, which is why its members are reached through this->.
TYPED_TEST_SUITE(PluginTest, Kits);

// One column of each cell type, so a row of this table takes every kind of value through the wire
// format. Cells are matched to columns by position.
DatabaseTable HostTable() {
    DatabaseTable table;
    table.name = "tidewell-race";
    table.columns = {{"Game name", CellType::String}, {"Port", CellType::Numeric}, {"IP address", CellType::Binary}};
    return table;
}

TYPED_TEST(PluginTest, DatabaseUpdateThenQueryAnswersWithTheTable) {
    auto service = this->Service();
    FakeDatabaseServer database(*service);
    database.AddTable(HostTable(), "");
    const auto serve = [&] { database.Process(); };
    auto client = this->ConnectedClient(*service, serve);
    LightweightDatabaseClient databaseClient;
    client->AttachPlugin(databaseClient);
    databaseClient.SetVersion(2, 0, 0);

    // Sixteen equal bytes, enough to check that a binary cell keeps both its length and its
    // content.
    const std::vector<uint8_t> addresses(16, 7);
    ASSERT_TRUE(databaseClient.UpdateRow("tidewell-race", "", 1, false, 0,
                                         {{"Game name", DatabaseCell::Text("Harbour run")},
                                          {"Port", DatabaseCell::Number(25000)},
                                          {"IP address", DatabaseCell::Bytes(addresses)}},
                                         this->AddressOf(*service)));
    // Sent right after the update, without waiting for it. The test relies on the server handling
    // the two in the order they were sent, or the reply would have no row.
    ASSERT_TRUE(databaseClient.QueryTable("tidewell-race", "", {}, {}, this->AddressOf(*service)));
    Received reply;
    ASSERT_TRUE(this->WaitServing(*client, DatabaseQueryReply, serve, &reply));
    EXPECT_EQ(database.LastVersion()[0], 2);

    BitStream in(reply.bytes.data(), reply.bytes.size() * 8);
    // The first byte of the packet is its id; the serialized table starts right after it.
    in.IgnoreBits(8);
    DatabaseTable table;
    ASSERT_TRUE(TableSerializer::DeserializeTable(in, table));
    EXPECT_EQ(table.name, "tidewell-race");
    ASSERT_EQ(table.rows.size(), 1u);
    // The query named no columns or filters, and the row comes back with all three of its cells.
    ASSERT_EQ(table.rows[0].cells.size(), 3u);
    EXPECT_EQ(table.rows[0].cells[0].text, "Harbour run");
    EXPECT_EQ(table.rows[0].cells[1].numeric, 25000);
    EXPECT_EQ(table.rows[0].cells[2].binary, addresses);

    // The row id was chosen on the server's side and is known here only from the reply.
    ASSERT_TRUE(databaseClient.RemoveRow("tidewell-race", "", table.rows[0].rowId, this->AddressOf(*service)));
    ASSERT_TRUE(databaseClient.QueryTable("tidewell-race", "", {}, {}, this->AddressOf(*service)));
    // The second reply matters as a signal: the removal was sent before the query, so once the
    // reply is here the removal has been handled and the server's table can be looked at directly.
    ASSERT_TRUE(this->WaitServing(*client, DatabaseQueryReply, serve, &reply));
    EXPECT_TRUE(database.FindTable("tidewell-race")->rows.empty());
}

TYPED_TEST(PluginTest, DatabaseAnswersAnUnknownTableAndAWrongPassword) {
    auto service = this->Service();
    FakeDatabaseServer database(*service);
    database.AddTable(HostTable(), "harbour");
    const auto serve = [&] { database.Process(); };
    auto client = this->ConnectedClient(*service, serve);
    LightweightDatabaseClient databaseClient;
    client->AttachPlugin(databaseClient);

    // The two refusals have different ids, so a caller can tell a missing table from a wrong
    // password.
    ASSERT_TRUE(databaseClient.QueryTable("no-such-game", "", {}, {}, this->AddressOf(*service)));
    EXPECT_TRUE(this->WaitServing(*client, DatabaseUnknownTable, serve));
    ASSERT_TRUE(databaseClient.QueryTable("tidewell-race", "wrong", {}, {}, this->AddressOf(*service)));
    EXPECT_TRUE(this->WaitServing(*client, DatabaseIncorrectPassword, serve));
}

TYPED_TEST(PluginTest, NatTypeDetectionGetsTheServersAnswer) {
    auto service = this->Service();
    // The 3 is the answer the fake server is told to give. It must come back unchanged as the byte
    // after the packet id.
    FakeNatTypeServer natServer(*service, 3);
    const auto serve = [&] { natServer.Process(); };
    auto client = this->ConnectedClient(*service, serve);
    NatTypeDetectionClient detection;
    client->AttachPlugin(detection);
    ASSERT_TRUE(detection.DetectNATType(this->AddressOf(*service)));
    Received result;
    ASSERT_TRUE(this->WaitServing(*client, NatTypeDetectionResult, serve, &result));
    EXPECT_EQ(result.bytes, (std::vector<uint8_t>{NatTypeDetectionResult, 3}));
}

TYPED_TEST(PluginTest, PunchthroughSucceedsOnBothSidesOrNamesAnAbsentTarget) {
    auto facilitatorPeer = this->Service();
    FakeNatFacilitator facilitator(*facilitatorPeer);
    const auto serve = [&] { facilitator.Process(); };
    auto server = this->ConnectedClient(*facilitatorPeer, serve);
    auto client = this->ConnectedClient(*facilitatorPeer, serve);
    PunchthroughClient serverPunch;
    PunchthroughClient clientPunch;
    // The target needs the plugin too, although it never calls OpenNAT: its side has to take part
    // before either side can report success.
    server->AttachPlugin(serverPunch);
    client->AttachPlugin(clientPunch);

    ASSERT_TRUE(clientPunch.OpenNAT(server->GetMyGUID(), this->AddressOf(*facilitatorPeer)));
    Received initiated;
    ASSERT_TRUE(this->WaitServing(*client, NatPunchthroughSucceeded, serve, &initiated));
    // The byte after the id tells the roles apart: 1 on the side that asked, 0 on the side that
    // was asked. The sender of each notice is the other peer's address and not the facilitator's,
    // so the game can connect to it directly.
    EXPECT_EQ(initiated.bytes, (std::vector<uint8_t>{NatPunchthroughSucceeded, 1}));
    EXPECT_EQ(initiated.sender, this->AddressOf(*server));
    Received accepted;
    ASSERT_TRUE(this->WaitServing(*server, NatPunchthroughSucceeded, serve, &accepted));
    EXPECT_EQ(accepted.bytes, (std::vector<uint8_t>{NatPunchthroughSucceeded, 0}));
    EXPECT_EQ(accepted.sender, this->AddressOf(*client));

    NetGuid absent;
    absent.g = 4242;
    ASSERT_TRUE(clientPunch.OpenNAT(absent, this->AddressOf(*facilitatorPeer)));
    Received missing;
    ASSERT_TRUE(this->WaitServing(*client, NatTargetNotConnected, serve, &missing));
    BitStream in(missing.bytes.data(), missing.bytes.size() * 8);
    in.IgnoreBits(8);
    uint64_t guid = 0;
    // The refusal carries the guid that was asked for, which lets a caller with several attempts
    // running tell which one failed.
    ASSERT_TRUE(in.ReadU64(guid));
    EXPECT_EQ(guid, 4242u);
}

TYPED_TEST(PluginTest, UnansweredPunchthroughPingsGive73WithTheInitiatorBit) {
    auto facilitatorPeer = this->Service();
    FakeNatFacilitator facilitator(*facilitatorPeer);
    const auto serve = [&] { facilitator.Process(); };
    auto server = this->ConnectedClient(*facilitatorPeer, serve);
    auto client = this->ConnectedClient(*facilitatorPeer, serve);
    PunchthroughClient clientPunch;
    client->AttachPlugin(clientPunch);
    // Read before the kill, while the peer is still running.
    const NetGuid target = server->GetMyGUID();
    // The target's host dies; the facilitator has not noticed yet and still sends its address.
    this->kit.Kill(*server);
    ASSERT_TRUE(clientPunch.OpenNAT(target, this->AddressOf(*facilitatorPeer)));
    Received failed;
    ASSERT_TRUE(this->WaitServing(*client, NatPunchthroughFailed, serve, &failed));
    ASSERT_EQ(failed.bytes.size(), 2u);
    // Only the top bit is checked, as the remaining bits of this byte are not part of what the
    // test promises. The packet's guid names the target, though the target never answered.
    EXPECT_EQ(failed.bytes[1] & 0x80, 0x80);
    EXPECT_EQ(failed.guid, target);
}

TEST(TableSerializerTest, TablesRoundTripAndBadCountsDoNotRead) {
    DatabaseTable table = HostTable();
    // The last cell is empty although its column is Binary: an empty cell is allowed in a column
    // of any type and must come back as empty.
    table.rows.push_back({9, {DatabaseCell::Text("a"), DatabaseCell::Number(1.5), DatabaseCell{}}});
    BitStream out;
    TableSerializer::SerializeTable(table, out);
    DatabaseTable read;
    ASSERT_TRUE(TableSerializer::DeserializeTable(out, read));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].rowId, 9u);
    EXPECT_TRUE(read.rows[0].cells[2].isEmpty);

    const std::vector<uint8_t> whole(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    // Every cut of the table fails to read.
    for (size_t size = 0; size < whole.size(); ++size) {
        // Besides failing, a cut table must leave the output as it was, so the reader may fill the
        // caller's table only once everything has been read.
        BitStream cut(whole.data(), size * 8);
        DatabaseTable partial;
        partial.name = "untouched";
        EXPECT_FALSE(TableSerializer::DeserializeTable(cut, partial)) << size;
        EXPECT_EQ(partial.name, "untouched");
    }
    // A row count of four billion with a few bytes behind it.
    BitStream huge;
    huge.WriteU16(0);
    huge.WriteU16(0);
    huge.WriteU32(0xFFFFFFFFu);
    // Only these four bytes follow the row count. The count has to be checked against what is left
    // before memory is set aside for the rows.
    huge.WriteU32(1);
    EXPECT_FALSE(TableSerializer::DeserializeTable(huge, read));
    // A binary cell that claims more than is left.
    BitStream binary;
    binary.WriteU8(static_cast<uint8_t>(CellType::Binary));
    binary.WriteU32(1000);
    DatabaseCell cell;
    // Nothing at all follows the claimed length of 1000 bytes.
    EXPECT_FALSE(TableSerializer::DeserializeCell(binary, cell));
}

// A table of rows of one shape, serialized.
BitStream TableOf(size_t columns, size_t rows, const DatabaseCell& cell) {
    // Every cell is a copy of the one given, so the size on the wire and in memory follow directly
    // from the two counts.
    DatabaseTable table;
    table.name = "tidewell-race";
    table.columns.resize(columns);
    table.rows.resize(rows);
    for (DatabaseRow& row : table.rows) {
        row.cells.assign(columns, cell);
    }
    BitStream out;
    TableSerializer::SerializeTable(table, out);
    return out;
}

TEST(TableSerializerTest, AReplyMayCostOnlyAFewTimesItsBytesInMemory) {
    // 2 MiB of empty cells, one byte each on the wire: read, they would cost 72 times that.
    BitStream empty = TableOf(256, 2 * 1024 * 1024 / 260, DatabaseCell{});
    DatabaseTable read;
    // Why is handed to the caller, whose limiter logs it as the sender's.
    std::string refusal;
    EXPECT_FALSE(TableSerializer::DeserializeTable(empty, read, &refusal));
    EXPECT_TRUE(read.rows.empty());
    EXPECT_NE(refusal.find("refused a table of 8065 rows of 256 cells"), std::string::npos) << refusal;

    // A small table of empty cells, and a large list of filled host rows, still read.
    BitStream few = TableOf(256, 3, DatabaseCell{});
    // These rows have the same shape as the refused ones, so the limit cannot rest on the ratio of
    // memory to bytes alone; a small table has to pass.
    EXPECT_TRUE(TableSerializer::DeserializeTable(few, read));
    EXPECT_EQ(read.rows.size(), 3u);
    BitStream hosts = TableOf(13, 5000, DatabaseCell::Number(25000));
    ASSERT_TRUE(TableSerializer::DeserializeTable(hosts, read));
    // The same output table held 3 rows before, so reading replaces its rows and does not add to
    // them.
    EXPECT_EQ(read.rows.size(), 5000u);
    EXPECT_EQ(read.rows.back().cells[12].numeric, 25000);
}

}  // namespace
