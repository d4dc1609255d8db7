/*
 * Builds replies byte by byte in memory and checks what the master server message readers make of
 * them, with no network involved. The helpers stack up: Slots packs addresses into one binary
 * cell, HostRow puts that cell in a row, and Reply serializes rows as a table behind a leading
 * byte. The tests then change a cell, the column count, the length or a claimed size, and check
 * whether a row is dropped, an address list comes out empty or the whole read fails.
 */
#include "Runtime/Network/MasterServerMessages.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/KitFrames.h"
#include "External/netkit/Plugins/DatabaseTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using NetKit::DatabaseCell;

// Packs each address into its own fixed-size slot of one zeroed buffer. A short address keeps its
// zero padding, an empty string leaves an all-zero slot, and a longer one is cut at the slot size
// so the copy cannot run into the next slot.
std::vector<uint8_t> Slots(const std::vector<std::string>& addresses) {
    std::vector<uint8_t> bytes(addresses.size() * kHostAddressSlotSize, 0);
    for (size_t i = 0; i < addresses.size(); ++i) {
        std::memcpy(bytes.data() + i * kHostAddressSlotSize, addresses[i].data(),
                    std::min<size_t>(addresses[i].size(), kHostAddressSlotSize));
    }
    return bytes;
}

// A row as the master server stores it: four cells of its own, the host's eight, the GUID.
std::vector<DatabaseCell> HostRow(const std::string& name, const std::vector<uint8_t>& addresses, double port = 25000) {
    std::vector<DatabaseCell> cells(4, DatabaseCell::Number(0));
    // From here the order must match the kHostCell indices: NAT flag, name, 3 players, limit of 8,
    // password flag, addresses, port, comment, GUID. A cell moved here changes which field the
    // reader fills.
    cells.push_back(DatabaseCell::Number(1));
    cells.push_back(DatabaseCell::Text(name));
    cells.push_back(DatabaseCell::Number(3));
    cells.push_back(DatabaseCell::Number(8));
    cells.push_back(DatabaseCell::Number(1));
    cells.push_back(DatabaseCell::Bytes(addresses));
    cells.push_back(DatabaseCell::Number(port));
    cells.push_back(DatabaseCell::Text("a comment"));
    cells.push_back(DatabaseCell::Text("1234567"));
    return cells;
}

// Serializes the rows into a complete reply, as ReadHostList takes it. A column count below
// kHostRowCellCount gives a table that is well formed but too narrow.
std::vector<uint8_t> Reply(const std::vector<std::vector<DatabaseCell>>& rows, size_t columns = kHostRowCellCount) {
    NetKit::DatabaseTable table;
    table.name = "kart";
    const NetKit::CellType types[] = {NetKit::CellType::Numeric, NetKit::CellType::Numeric,
                                      NetKit::CellType::Numeric, NetKit::CellType::Numeric,
                                      NetKit::CellType::Numeric, NetKit::CellType::String,
                                      NetKit::CellType::Numeric, NetKit::CellType::Numeric,
                                      NetKit::CellType::Numeric, NetKit::CellType::Binary,
                                      NetKit::CellType::Numeric, NetKit::CellType::String,
                                      NetKit::CellType::String};
    for (size_t i = 0; i < columns; ++i) {
        // The modulo keeps the index inside the type list if a caller asks for more columns than a
        // host row has.
        table.columns.push_back({"c" + std::to_string(i), types[i % kHostRowCellCount]});
    }
    uint32_t id = 1;
    for (const auto& cells : rows) {
        NetKit::DatabaseRow row;
        row.rowId = id++;
        row.cells = cells;
        // Each row gets as many cells as there are columns, so a narrower table loses its last
        // cells, the GUID first.
        row.cells.resize(columns);
        table.rows.push_back(row);
    }
    NetKit::BitStream out;
    out.WriteU8(78);
    NetKit::TableSerializer::SerializeTable(table, out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

TEST(MasterServerMessages, ValidRowsBecomeHostsInTableOrder) {
    const std::vector<uint8_t> reply =
        Reply({HostRow("first", Slots({"10.0.0.2", "192.168.1.4"})), HostRow("second", Slots({})),
               HostRow("third", Slots({"203.0.113.5", "", "10.0.0.9"}))});
    std::vector<HostData> hosts;
    HostListFaults faults;
    ASSERT_TRUE(ReadHostList(reply.data(), reply.size(), "kart", hosts, faults));
    // ASSERT rather than EXPECT, since the checks below index hosts[0] to hosts[2].
    ASSERT_EQ(hosts.size(), 3u);
    const HostData& host = hosts[0];
    EXPECT_EQ(host.gameName, "first");
    // The game type is not a cell of the row; "kart" is both the table's name and the argument
    // here.
    EXPECT_EQ(host.gameType, "kart");
    EXPECT_TRUE(host.useNat);
    EXPECT_EQ(host.connectedPlayers, 3);
    EXPECT_EQ(host.playerLimit, 8);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.port, 25000);
    EXPECT_EQ(host.comment, "a comment");
    EXPECT_EQ(host.guid, "1234567");
    EXPECT_EQ(host.IP, (std::vector<std::string>{"10.0.0.2", "192.168.1.4"}));
    // An empty address cell is valid: the host is listed, just without addresses.
    EXPECT_TRUE(hosts[1].IP.empty());
    EXPECT_EQ(hosts[2].IP, std::vector<std::string>{"203.0.113.5"}) << "addresses end at the first empty slot";
}

// One bad row costs only itself: nine of the ten rows are dropped, yet the read succeeds and the
// last row is still listed.
TEST(MasterServerMessages, MalformedRowsAreLeftOut) {
    std::vector<DatabaseCell> textPort = HostRow("text port", Slots({"10.0.0.1"}));
    // The digits would make a good port, but the cell's type decides, so text is not converted.
    textPort[kHostCellPort] = DatabaseCell::Text("25000");
    std::vector<DatabaseCell> numericName = HostRow("", Slots({"10.0.0.1"}));
    numericName[kHostCellGameName] = DatabaseCell::Number(5);
    std::vector<DatabaseCell> noGuid = HostRow("no guid", Slots({"10.0.0.1"}));
    noGuid[kHostCellGUID] = DatabaseCell();
    std::vector<DatabaseCell> textAddresses = HostRow("text addresses", {});
    textAddresses[kHostCellIPAddresses] = DatabaseCell::Text("10.0.0.1");
    // Ports that are no port: each would have been listed as port 0, -1 or past 65535.
    const std::vector<uint8_t> reply =
        Reply({HostRow("zero port", Slots({"10.0.0.1"}), 0), HostRow("half port", Slots({"10.0.0.1"}), 0.5),
               HostRow("nan port", Slots({"10.0.0.1"}), std::nan("")),
               HostRow("negative port", Slots({"10.0.0.1"}), -1),
               HostRow("wide port", Slots({"10.0.0.1"}), 65536), textPort, numericName, noGuid, textAddresses,
               HostRow("good", Slots({"10.0.0.1"}), 65535)});
    std::vector<HostData> hosts;
    HostListFaults faults;
    ASSERT_TRUE(ReadHostList(reply.data(), reply.size(), "kart", hosts, faults));
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].gameName, "good");
    // 65535 is the highest port taken; the wide row's 65536 is one past it.
    EXPECT_EQ(hosts[0].port, 65535);
}

TEST(MasterServerMessages, RowsWithTooFewCellsAreLeftOut) {
    const std::vector<uint8_t> reply = Reply({HostRow("short", Slots({"10.0.0.1"}))}, kHostRowCellCount - 1);
    std::vector<HostData> hosts;
    HostListFaults faults;
    ASSERT_TRUE(ReadHostList(reply.data(), reply.size(), "kart", hosts, faults));
    EXPECT_TRUE(hosts.empty());
    EXPECT_EQ(1, faults.malformedRows);
}

// 20 bytes are one slot of 16 and 4 left over. Even the whole first slot is not used, but the host
// stays listed and the odd size is recorded in the faults.
TEST(MasterServerMessages, AddressCellOfNoWholeSlotsGivesNoAddress) {
    std::vector<uint8_t> twenty = Slots({"10.0.0.1"});
    twenty.resize(20, '1');
    const std::vector<uint8_t> reply = Reply({HostRow("odd", twenty)});
    std::vector<HostData> hosts;
    HostListFaults faults;
    ASSERT_TRUE(ReadHostList(reply.data(), reply.size(), "kart", hosts, faults));
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_TRUE(hosts[0].IP.empty());
    EXPECT_EQ(1, faults.badAddressRows);
    EXPECT_EQ(20u, faults.firstBadAddressSize);
}

TEST(MasterServerMessages, FullSlotIsReadAsSixteenBytesAtMost) {
    // No slot holds a zero byte, so only the slot size can end an address: 32 bytes must give two
    // strings of 16, not one of 32.
    std::vector<uint8_t> slots(32, '7');
    std::vector<std::string> addresses;
    ASSERT_TRUE(ReadHostAddresses(slots, addresses));
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(addresses[0], std::string(16, '7'));
}

TEST(MasterServerMessages, UnreadableTablesFail) {
    std::vector<uint8_t> reply = Reply({HostRow("cut", Slots({"10.0.0.1"}))});
    std::vector<HostData> hosts;
    HostListFaults faults;
    // Nothing at all, the leading byte alone, half the table, and all but the last byte.
    for (size_t length : {size_t(0), size_t(1), reply.size() / 2, reply.size() - 1}) {
        // Starts with one host in the list, so the check below proves that a failed read clears
        // it.
        hosts.assign(1, HostData());
        EXPECT_FALSE(ReadHostList(reply.data(), length, "kart", hosts, faults)) << length;
        EXPECT_TRUE(hosts.empty());
    }
}

TEST(MasterServerMessages, RowIdRedirectAndText) {
    NetKit::BitStream out;
    out.WriteU8(200);
    out.WriteU32(77);
    uint32_t rowId = 0;
    ASSERT_TRUE(ReadMasterRowId(out.GetData(), out.GetNumberOfBytesUsed(), rowId));
    EXPECT_EQ(rowId, 77u);
    // The message is 1 + 4 bytes, so a length of 4 cuts off the last byte of the id.
    EXPECT_FALSE(ReadMasterRowId(out.GetData(), 4, rowId));

    NetKit::BitStream redirect;
    redirect.WriteU8(201);
    // Master first, then facilitator. The addresses differ only in port, so a reader that swapped
    // them would fail the checks below.
    NetKit::WriteAddress(NetKit::MakeAddress("127.0.0.1", 23467), redirect);
    NetKit::WriteAddress(NetKit::MakeAddress("127.0.0.1", 50006), redirect);
    NetKit::SystemAddress master, facilitator;
    ASSERT_TRUE(ReadMasterRedirect(redirect.GetData(), redirect.GetNumberOfBytesUsed(), master, facilitator));
    EXPECT_EQ(master, NetKit::MakeAddress("127.0.0.1", 23467));
    EXPECT_EQ(facilitator, NetKit::MakeAddress("127.0.0.1", 50006));
    EXPECT_FALSE(ReadMasterRedirect(redirect.GetData(), redirect.GetNumberOfBytesUsed() - 1, master, facilitator));

    // The claimed length against the bytes that really follow. 6 is one more than "hello" has.
    // With 0xFFFFFFFF, a bounds check adding the 5 header bytes in 32 bits would wrap to 4 and
    // pass.
    const struct {
        uint32_t claimed;
        std::string bytes;
        bool reads;
    } texts[] = {{5, "hello", true}, {0, "", true}, {6, "hello", false}, {0xFFFFFFFFu, "hi", false}};
    for (const auto& c : texts) {
        NetKit::BitStream text;
        text.WriteU8(202);
        text.WriteU32(c.claimed);
        text.WriteBytes(c.bytes.data(), c.bytes.size());
        std::string read;
        EXPECT_EQ(ReadMasterText(text.GetData(), text.GetNumberOfBytesUsed(), read), c.reads) << c.claimed;
        // After a refused read the output string is left unchecked, so callers should not rely on
        // its content.
        if (c.reads) {
            EXPECT_EQ(read, c.bytes);
        }
    }
}

}  // namespace
