/*
 * Runs MasterServerInterface together with NetworkManager against a fake database server on an
 * in-memory network. The game peer registers the host and the separate query peer fetches the
 * list; Frame moves both and the server forward by 10 ms. Results are read from the "listener
 * OnMasterServerEvent N" scene messages, the fake's tables, the transmission count and the
 * recorded log lines. Some tests skip the network and hand packets straight to ProcessPacket, with
 * false as its second argument when the host's own link is meant. The scene message list is
 * shared, so a test clears it before waiting for an event that may already be in it.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Network/NetworkManager.h"
#include "TestSupport/FakeDatabaseServer.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/KitFrames.h"
#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using NetKit::DatabaseCell;

// Sets up both global managers, a master server on the default port and a game object whose
// component writes each event it receives into SceneMessages. The network is declared first and so
// outlives the peers made from it.
class MasterServerInterfaceTest : public ::testing::Test {
protected:
    MasterServerInterfaceTest() {
        StartSceneModel();
        manager = std::make_unique<ScopedGlobalManager<NetworkManager>>(kNetworkManager);
        masterServer = std::make_unique<ScopedGlobalManager<MasterServerInterface>>(kMasterServerInterface);
        Network().SetPeer(network.CreatePeer("127.0.0.1"));
        Interface().SetQueryPeer(network.CreatePeer("127.0.0.1"));
        masterPeer = network.CreatePeer("127.0.0.1");
        EXPECT_TRUE(masterPeer->Startup(16, 1, kDefaultMasterServerPort));
        masterPeer->SetMaximumIncomingConnections(16);
        database = std::make_unique<FakeDatabaseServer>(*masterPeer);
        database->EnableMasterServer();
        // Only the host is set. The port stays at the interface's default, which is why masterPeer
        // starts on kDefaultMasterServerPort.
        Interface().SetMasterServerAddress("127.0.0.1");
        listener = MakeGameObject("listener");
        ProduceAndAttachComponent(*listener, kListeningClassID, nullptr, nullptr);
        // Drops whatever creating the listener wrote, so tests begin with an empty list.
        SceneMessages().clear();
    }

    ~MasterServerInterfaceTest() override {
        // Takes things down in the reverse of their creation: the listener while both managers
        // still exist, then the interface, which works through the network manager, and that
        // manager last. The final clear keeps messages from reaching the next test.
        DestroyObjectWithChecks(listener);
        masterServer.reset();
        manager.reset();
        SceneMessages().clear();
    }

    NetworkManager& Network() { return **manager; }
    MasterServerInterface& Interface() { return **masterServer; }

    // One frame of 10 ms: the services answer, then the managers step as the loop steps them.
    void Frame(FakeDatabaseServer* extra = nullptr) {
        // The step comes first so that the server finds the packets due in this frame.
        // NetworkManager updates before the interface, in the order of the real loop.
        network.Step(10);
        database->Process();
        if (extra != nullptr) {
            extra->Process();
        }
        Network().NetworkUpdate();
        Interface().NetworkUpdate();
    }

    bool FramesUntil(const std::string& message, int frames = 300, FakeDatabaseServer* extra = nullptr) {
        for (int i = 0; i < frames; ++i) {
            // The list is searched before a frame is run, so a message that is already there ends
            // the wait at once. A caller waiting for a second event of the same number has to
            // clear the list first.
            if (std::find(SceneMessages().begin(), SceneMessages().end(), message) != SceneMessages().end()) {
                return true;
            }
            Frame(extra);
        }
        return false;
    }

    int Count(const std::string& message) const {
        // Compares whole messages, so "Event 3" would not match a longer text that contains it.
        return static_cast<int>(std::count(SceneMessages().begin(), SceneMessages().end(), message));
    }

    // Port 0 leaves the choice of port to the peer, so tests compare with GetLocalPort. A failed
    // ASSERT leaves only this helper; the calling test runs on.
    void StartServer(int connections = 4) { ASSERT_EQ(Network().InitializeServer(connections, 0, false), 0); }

    void Register() {
        StartServer();
        Interface().RegisterHost("kart", "Race", "fun");
        EXPECT_TRUE(Interface().IsConnecting());
        // Event 3 arrives when the master server has sent the row's id, so a test that goes on
        // from here has a complete registration with a valid GetRowID.
        ASSERT_TRUE(FramesUntil("listener OnMasterServerEvent 3"));
        EXPECT_TRUE(Interface().IsRegistered());
        EXPECT_FALSE(Interface().IsConnecting());
    }

    NetKit::Packet PacketFromMaster(const std::vector<uint8_t>& bytes) {
        NetKit::Packet packet;
        packet.Assign(bytes.data(), bytes.size());
        // The sender is set to the current master server, so the interface sees the packet as
        // coming from it.
        packet.systemAddress = Interface().GetMasterServerID();
        return packet;
    }

    NetKit::MemoryNetwork network{11};
    std::unique_ptr<ScopedGlobalManager<NetworkManager>> manager;
    std::unique_ptr<ScopedGlobalManager<MasterServerInterface>> masterServer;
    std::unique_ptr<NetKit::NetPeer> masterPeer;
    std::unique_ptr<FakeDatabaseServer> database;
    GameObject* listener = nullptr;
};

TEST_F(MasterServerInterfaceTest, RefusedRegistrationsNameTheirReason) {
    const struct {
        const char* type;
        const char* name;
        bool serverRunning;
        const char* event;
    } cases[] = {
        {"", "Race", true, "listener OnMasterServerEvent 0"},
        {"kart", "", true, "listener OnMasterServerEvent 1"},
        {"kart", "Race", false, "listener OnMasterServerEvent 2"},
    };
    for (const auto& c : cases) {
        if (c.serverRunning) {
            StartServer();
        } else {
            // The earlier cases leave a server running, so it has to be stopped for the case that
            // needs none.
            Network().Disconnect(0);
        }
        // Cleared after the server is started or stopped, so anything that step wrote is gone and
        // the comparison with a one-element list proves that exactly one event was sent.
        SceneMessages().clear();
        Interface().RegisterHost(c.type, c.name, "");
        EXPECT_EQ(SceneMessages(), std::vector<std::string>{c.event}) << c.type << "/" << c.name;
        EXPECT_FALSE(Interface().IsConnecting());
    }
}

TEST_F(MasterServerInterfaceTest, RegistrationCompletesWithTheRowAndItsId) {
    Register();
    EXPECT_EQ(Interface().GetRowID(), 1);
    const NetKit::DatabaseTable* table = database->FindTable("kart");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows.size(), 1u);
    const std::vector<DatabaseCell>& cells = table->rows[0].cells;
    EXPECT_EQ(cells[5].text, "Race");
    EXPECT_EQ(cells[6].numeric, 1) << "the server counts itself";
    // The limit of 4 connections plus the server itself.
    EXPECT_EQ(cells[7].numeric, 5);
    // Checks only that the cell holds whole 16-byte units; how many there are is left open.
    EXPECT_EQ(cells[9].binary.size() % 16, 0u);
    EXPECT_EQ(cells[10].numeric, Network().GetLocalPort());
    EXPECT_EQ(cells[11].text, "fun");
    const uint8_t* version = database->LastVersion();
    EXPECT_EQ(std::vector<uint8_t>(version, version + 3), (std::vector<uint8_t>{2, 0, 0}));
}

TEST_F(MasterServerInterfaceTest, DedicatedServerDoesNotCountItself) {
    // Set before registering, because the row is filled from this flag. The counts become 0 and 4,
    // where a playing server has 1 and 5.
    Interface().SetDedicatedServer(true);
    Register();
    const std::vector<DatabaseCell>& cells = database->FindTable("kart")->rows[0].cells;
    EXPECT_EQ(cells[6].numeric, 0);
    EXPECT_EQ(cells[7].numeric, 4);
}

TEST_F(MasterServerInterfaceTest, SecondRegistrationWithinASecondDoesNothing) {
    Register();
    // 200 frames are 2 seconds, enough to get past the one-second throttle that the call in
    // Register started. Without them the first call below would be swallowed as well.
    for (int i = 0; i < 200; ++i) {
        Frame();
    }
    const uint64_t before = network.TransmissionCount();
    Interface().RegisterHost("kart", "Race two", "");
    const uint64_t afterFirst = network.TransmissionCount();
    EXPECT_GT(afterFirst, before);
    // No step lies between the two calls, so the clock stands still and this one falls within the
    // throttle.
    Interface().RegisterHost("kart", "Race three", "");
    EXPECT_EQ(network.TransmissionCount(), afterFirst);
}

TEST_F(MasterServerInterfaceTest, PeriodicUpdateSendsOnlyChanges) {
    Register();
    Interface().SetUpdateRate(1);
    const uint32_t rowId = static_cast<uint32_t>(Interface().GetRowID());
    // 300 frames are 3 seconds, so at a rate of 1 several updates come due in each of the two
    // loops.
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    EXPECT_EQ(database->FindTable("kart")->rows.size(), 1u) << "an unchanged row is not sent again";
    Network().SetMaxConnections(9);
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    // Looked up again after the frames, since the server may have changed its tables in between.
    const NetKit::DatabaseTable* table = database->FindTable("kart");
    ASSERT_EQ(table->rows.size(), 1u);
    // The same id in a table that still has one row shows that the row was updated in place, not
    // added anew.
    EXPECT_EQ(table->rows[0].rowId, rowId);
    // The new limit of 9 plus the server itself.
    EXPECT_EQ(table->rows[0].cells[7].numeric, 10);
}

TEST_F(MasterServerInterfaceTest, QueryListsTheRegisteredHost) {
    Register();
    Interface().QueryHostList("kart");
    ASSERT_TRUE(FramesUntil("listener OnMasterServerEvent 4"));
    ASSERT_EQ(Interface().PollHostList().size(), 1u);
    const HostData& host = Interface().PollHostList()[0];
    EXPECT_EQ(host.gameName, "Race");
    EXPECT_EQ(host.gameType, "kart");
    EXPECT_EQ(host.port, Network().GetLocalPort());
    // The guid is listed as text, so it is compared with the string form of the game peer's own.
    EXPECT_EQ(host.guid, Network().GetPeer().GetMyGUID().ToString());
    EXPECT_FALSE(Interface().IsQueryPending());
}

TEST_F(MasterServerInterfaceTest, QueryingEveryFrameConnectsOnce) {
    Interface().QueryHostList("kart");
    EXPECT_TRUE(Interface().IsQueryPending());
    const uint64_t before = network.TransmissionCount();
    for (int i = 0; i < 5; ++i) {
        // While the first query waits for its connection, further calls must not start another
        // connection or send anything.
        Interface().QueryHostList("kart");
    }
    EXPECT_EQ(network.TransmissionCount(), before);
    // The unknown table's reply still arrives once the connect is through.
    for (int i = 0; i < 100 && Interface().IsQueryPending(); ++i) {
        Frame();
        // Queries again after each frame, as a game that asks every frame would. No host is
        // registered, so the server has no such table, and the wait has to end all the same.
        Interface().QueryHostList("kart");
    }
    EXPECT_FALSE(Interface().IsQueryPending());
}

TEST_F(MasterServerInterfaceTest, IdleQueryPeerShutsDownAfterTwentySeconds) {
    Interface().QueryHostList("kart");
    // One second, in which the query goes out and its link comes up; the idle time counts from
    // about here.
    for (int i = 0; i < 100; ++i) {
        Frame();
    }
    ASSERT_TRUE(Interface().GetQueryPeer().IsActive());
    // At most 22 seconds, a little past the 20 after which an unused query peer is closed.
    for (int i = 0; i < 2200 && Interface().GetQueryPeer().IsActive(); ++i) {
        Frame();
    }
    EXPECT_FALSE(Interface().GetQueryPeer().IsActive());
}

// Builds a host list in the column layout the interface reads: 13 columns, with text in 5, 11 and
// 12, binary in 9 and numbers in the rest. Row i gets id i + 1, name "Game i" and port 25000 + i,
// so i = 2 gives id 3, "Game 2" and 25002.
NetKit::DatabaseTable HostTable(int rows) {
    NetKit::DatabaseTable table;
    table.name = "kart";
    for (int column = 0; column < 13; ++column) {
        const NetKit::CellType type = column == 5 || column == 11 || column == 12 ? NetKit::CellType::String
                                      : column == 9                          ? NetKit::CellType::Binary
                                                                             : NetKit::CellType::Numeric;
        table.columns.push_back({"c" + std::to_string(column), type});
    }
    for (int i = 0; i < rows; ++i) {
        NetKit::DatabaseRow row;
        row.rowId = static_cast<uint32_t>(i + 1);
        // Starts with numbers everywhere; the lines below must then replace cells 5, 9, 11 and 12,
        // so that each cell has the type its column declares.
        row.cells.assign(13, DatabaseCell::Number(0));
        row.cells[5] = DatabaseCell::Text("Game " + std::to_string(i));
        row.cells[9] = DatabaseCell::Bytes(std::vector<uint8_t>(16, 0));
        row.cells[10] = DatabaseCell::Number(25000 + i);
        row.cells[11] = DatabaseCell::Text("");
        row.cells[12] = DatabaseCell::Text("42");
        table.rows.push_back(row);
    }
    return table;
}

// Puts the message id byte before the serialized table, as a packet carries it. Only the bytes in
// use are copied out, not the stream's spare room.
std::vector<uint8_t> HostTableReply(int rows) {
    NetKit::BitStream out;
    out.WriteU8(NetKit::DatabaseQueryReply);
    NetKit::TableSerializer::SerializeTable(HostTable(rows), out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

// A list of two hosts, one of them a row too short to list.
std::vector<uint8_t> HostTableReplyWithAMalformedRow() {
    NetKit::DatabaseTable table = HostTable(2);
    // Five cells end just before cell 5, the name, so this row cannot be listed while the second
    // one still can.
    table.rows[0].cells.resize(5);
    NetKit::BitStream out;
    out.WriteU8(NetKit::DatabaseQueryReply);
    NetKit::TableSerializer::SerializeTable(table, out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

TEST_F(MasterServerInterfaceTest, EachListedHostIsOneEvent) {
    std::vector<uint8_t> unreadable = HostTableReply(1);
    // Cutting the reply in half keeps the id byte, so it still reaches the list code and fails
    // only when the table is read.
    unreadable.resize(unreadable.size() / 2);
    const struct {
        std::vector<uint8_t> reply;
        int events;
        size_t hosts;
    } cases[] = {{HostTableReply(3), 3, 3}, {HostTableReply(0), 0, 0}, {unreadable, 1, 0}};
    for (const auto& c : cases) {
        SceneMessages().clear();
        Interface().ProcessPacket(PacketFromMaster(c.reply), true);
        EXPECT_EQ(Count("listener OnMasterServerEvent 4"), c.events);
        EXPECT_EQ(Interface().PollHostList().size(), c.hosts);
    }
}

TEST_F(MasterServerInterfaceTest, RedirectMovesTheQueriesAndTheFacilitator) {
    auto newMasterPeer = network.CreatePeer("127.0.0.1");
    ASSERT_TRUE(newMasterPeer->Startup(16, 1, 23467));
    newMasterPeer->SetMaximumIncomingConnections(16);
    FakeDatabaseServer newDatabase(*newMasterPeer);
    // Only this server has a "kart" table. The first one gets no registration here, so a host list
    // can come from nowhere else.
    newDatabase.AddTable(HostTable(1), "");

    Interface().QueryHostList("kart");
    // Gives the query peer a second to connect, since the redirect is sent over that link.
    for (int i = 0; i < 100; ++i) {
        Frame(&newDatabase);
    }
    const NetKit::SystemAddress queryAddress = Interface().GetQueryPeer().GetInternalID();
    const NetKit::SystemAddress newMaster = NetKit::MakeAddress("127.0.0.1", 23467);
    const NetKit::SystemAddress newFacilitator = NetKit::MakeAddress("127.0.0.1", 50006);
    database->SendRedirect(queryAddress, newMaster, newFacilitator);
    // Makes sure that the event waited for comes after the redirect.
    SceneMessages().clear();
    ASSERT_TRUE(FramesUntil("listener OnMasterServerEvent 4", 300, &newDatabase))
        << "the query goes again, to the new master server";
    EXPECT_EQ(Interface().GetMasterServerID(), newMaster);
    // The redirect carries two addresses: the master server's stays in the interface, the
    // facilitator's is passed on to the network manager.
    EXPECT_EQ(Network().GetFacilitatorAddress(), newFacilitator);
}

TEST_F(MasterServerInterfaceTest, TextIsReadOnlyWithinThePacket) {
    NetKit::BitStream text;
    text.WriteU8(NetMsg::MasterText);
    // The length claims 1000 bytes while only 5 follow, so reading must stop at the end of the
    // packet.
    text.WriteU32(1000);
    text.WriteBytes("short", 5);
    std::vector<uint8_t> bytes(text.GetData(), text.GetData() + text.GetNumberOfBytesUsed());
    Interface().ProcessPacket(PacketFromMaster(bytes), true);
    NetKit::BitStream rowId;
    // The packet ends after its id byte. Without the row id's bytes there must be no event, and
    // the row id has to stay at -1.
    rowId.WriteU8(NetMsg::MasterRowId);
    bytes.assign(rowId.GetData(), rowId.GetData() + rowId.GetNumberOfBytesUsed());
    Interface().ProcessPacket(PacketFromMaster(bytes), true);
    EXPECT_EQ(Count("listener OnMasterServerEvent 3"), 0) << "a row id without its bytes";
    EXPECT_EQ(Interface().GetRowID(), -1);
}

// What a master server may send again and again is logged once a kind, its own text included,
// and the count of the rest follows when the link to it goes.
TEST_F(MasterServerInterfaceTest, EachKindOfRepeatedMessageIsLoggedOnce) {
    NetKit::BitStream text;
    text.WriteU8(NetMsg::MasterText);
    text.WriteU32(5);
    text.WriteBytes("hello", 5);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* line;
    };
    // Each entry pairs a packet with a part of the line it causes. The malformed ones end inside a
    // field: the second, for example, has 2 bytes where a text's length takes 4. The parts are
    // searched for as they stand, so they have to match the logged text letter for letter.
    const std::vector<Case> cases = {
        {std::vector<uint8_t>(text.GetData(), text.GetData() + text.GetNumberOfBytesUsed()),
         "Message from master server: hello"},
        {{NetMsg::MasterText, 0, 0}, "Malformed message from master server"},
        {{NetMsg::MasterRowId}, "Malformed row identifier from master server"},
        {{203}, "Unknown message from master server"},
        {{NetKit::DatabaseUnknownTable}, "Unkown game type"},
        {{NetKit::DatabaseIncorrectPassword}, "Incorrect master server password"},
        {{NetMsg::MasterRedirect, 1, 2}, "Malformed redirect from master server"},
        {HostTableReplyWithAMalformedRow(), "Received malformed data in the host list from the master server"},
    };
    ReportRecorder reports;
    const auto lines = [&](const std::string& part) {
        return std::count_if(reports.messages().begin(), reports.messages().end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    for (const Case& c : cases) {
        // The first of the 1000 packets is logged and the other 999 are only counted.
        for (int i = 0; i < 1000; ++i) Interface().ProcessPacket(PacketFromMaster(c.bytes), true);
        EXPECT_EQ(1, lines(c.line)) << c.line;
    }
    // Losing the link makes the limiter write its counts: each kind gets a second line, which
    // repeats the text and adds the 999 held back. That is why the text is now found twice and the
    // suffix once per case.
    Interface().ProcessPacket(PacketFromMaster({NetKit::ConnectionLost}), true);
    for (const Case& c : cases) EXPECT_EQ(2, lines(c.line)) << c.line;
    EXPECT_EQ(static_cast<long>(cases.size()), lines(" (999 more like it suppressed)"));
}

TEST_F(MasterServerInterfaceTest, ResetStateReturnsToTheStartValues) {
    Register();
    Interface().QueryHostList("kart");
    // Moves the values away from their defaults first, so that the checks below prove a real
    // reset: the rate, for example, has to go from 3 back to 10.
    Interface().SetUpdateRate(3);
    Interface().SetDedicatedServer(true);
    Interface().ResetState();
    EXPECT_EQ(Interface().GetMasterServerAddress(), "");
    EXPECT_EQ(Interface().GetMasterServerPort(), 23466);
    EXPECT_EQ(Interface().GetRowID(), -1);
    EXPECT_EQ(Interface().GetUpdateRate(), 10);
    EXPECT_FALSE(Interface().GetDedicatedServer());
    EXPECT_FALSE(Interface().IsRegistered());
    EXPECT_FALSE(Interface().IsQueryPending());
    EXPECT_FALSE(Interface().GetQueryPeer().IsActive());
    EXPECT_TRUE(Interface().PollHostList().empty());
}

TEST_F(MasterServerInterfaceTest, UnsetAddressWithoutDefaultHostCannotResolve) {
    // The reset empties the address that the fixture had set, so the query has no target. It must
    // then neither stay pending nor start the query peer.
    Interface().ResetState();
    Interface().QueryHostList("kart");
    EXPECT_FALSE(Interface().IsQueryPending());
    EXPECT_FALSE(Interface().GetQueryPeer().IsActive());
}

// A master server that redirects a host again and again starts its host updates again each
// time: what those steps log is the master server's doing, limited like its own messages.
TEST_F(MasterServerInterfaceTest, RepeatedRedirectsLogTheHostUpdatesTheyStartOnceAKind) {
    Register();
    Network().SetDebugLevel(kNetworkLogInformational);
    NetKit::BitStream redirect;
    redirect.WriteU8(NetMsg::MasterRedirect);
    // The redirect names the master server already in use, so each one restarts the host updates
    // against a server that answers, and it can be repeated without a second server.
    NetKit::WriteAddress(Interface().GetMasterServerID(), redirect);
    NetKit::WriteAddress(NetKit::MakeAddress("127.0.0.1", 50006), redirect);
    const std::vector<uint8_t> bytes(redirect.GetData(), redirect.GetData() + redirect.GetNumberOfBytesUsed());
    constexpr int kRedirects = 50;
    ReportRecorder reports;
    for (int i = 0; i < kRedirects; ++i) {
        Interface().ProcessPacket(PacketFromMaster(bytes), false);
        // One frame after each redirect lets the restarted update run, and log, before the next
        // one arrives.
        Frame();
    }
    // Counts the lines of all the steps together. The lower bound shows that the steps are logged
    // at this level at all; without it, a log that stayed empty would pass too.
    const auto steps = std::count_if(reports.messages().begin(), reports.messages().end(), [](const std::string& m) {
        return m.find("connect to master server") != std::string::npos ||
               m.find("host update to master server") != std::string::npos;
    });
    // One line of each step's kind at most: connecting, a failed connect, the update.
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, 3);
}

// A link lost within a second of the registration is registered again once it is back: the
// throttle on our own repeated calls does not hold back the reconnect.
TEST_F(MasterServerInterfaceTest, ALinkLostRightAfterRegisteringRegistersAgain) {
    Register();
    // Drops the link itself, and the packet after it tells the interface. In this order the
    // reconnect does not meet a link that is still open.
    Network().GetPeer().CloseConnection(Interface().GetMasterServerID(), false);
    Interface().ProcessPacket(PacketFromMaster({NetKit::ConnectionLost}), false);
    ASSERT_TRUE(Interface().IsConnecting());
    // No time has passed since Register, so the throttle is still running. Up to 300 frames, or 3
    // seconds, are allowed for the new registration.
    for (int frame = 0; frame < 300 && !Interface().IsRegistered(); ++frame) Frame();
    EXPECT_TRUE(Interface().IsRegistered());
    EXPECT_FALSE(Interface().IsConnecting());
}

// A master server that drops the host's link again and again has it register anew after each
// loss; the registration line each reconnect writes is the master server's doing, limited.
TEST_F(MasterServerInterfaceTest, RegistrationsAfterRepeatedLossesAreLoggedOnceAKind) {
    Register();
    // Raised after Register, and the recorder is created later still, so the first registration is
    // not among the counted lines.
    Network().SetDebugLevel(kNetworkLogFull);
    const NetKit::SystemAddress master = Interface().GetMasterServerID();
    constexpr int kLosses = 10;
    ReportRecorder reports;
    for (int i = 0; i < kLosses; ++i) {
        // Two seconds apart, past the throttle on our own registrations.
        for (int frame = 0; frame < 200; ++frame) Frame();
        // Closed before the loss is reported, as in the test above, so that each round goes
        // through a real reconnect and a new registration.
        Network().GetPeer().CloseConnection(master, false);
        Interface().ProcessPacket(PacketFromMaster({NetKit::ConnectionLost}), false);
        // The round number is printed on failure, which tells a broken first reconnect from one
        // that fails only after several losses.
        ASSERT_TRUE(Interface().IsConnecting()) << i;
        for (int frame = 0; frame < 300 && !Interface().IsRegistered(); ++frame) Frame();
        ASSERT_TRUE(Interface().IsRegistered()) << i;
    }
    const auto registrations =
        std::count_if(reports.messages().begin(), reports.messages().end(), [](const std::string& line) {
            return line.find("Sent host registration to master server") != std::string::npos;
        });
    EXPECT_GE(registrations, 1);
    // Ten losses cause ten registrations, but however many there are, the lines of one kind stay
    // within the limiter's own constant.
    EXPECT_LE(registrations, static_cast<long>(NetKit::LogLimiter::kLinesPerKind));
}

}  // namespace
