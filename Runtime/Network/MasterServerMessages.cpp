/*
 * Turns packets from the master server into values the engine can use, refusing what does not fit
 * instead of guessing. The packet readers first skip the 8-bit message id, then take their fields
 * from a bit stream. ReadHostList has the kit unpack a table, passes its rows through ReadHostRow
 * and keeps the good ones, while ReadHostAddresses splits a row's packed address cell. No state is
 * kept between calls, so results and faults go back through the reference parameters.
 */
#include "Runtime/Network/MasterServerMessages.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/KitFrames.h"
#include "External/netkit/Plugins/DatabaseTable.h"

#include <cstring>

namespace {

using NetKit::CellType;
using NetKit::DatabaseCell;

bool Holds(const DatabaseCell& cell, CellType type) {
    return !cell.isEmpty && cell.type == type;
}

// Numbers the row may leave empty read as 0; a cell of another type makes the row unreadable.
bool NumberOrEmpty(const DatabaseCell& cell, double& value) {
    value = 0;
    if (cell.isEmpty) {
        return true;
    }
    if (cell.type != CellType::Numeric) {
        return false;
    }
    value = cell.numeric;
    return true;
}

// Cells are doubles from outside: out-of-range values must not reach an int conversion.
int ClampToInt(double value) {
    // NaN is the one value unequal to itself; caught here, it cannot slip through the comparisons
    // below. A count of 3000000000 comes out as 2147483647.
    if (value != value) {
        return 0;
    }
    if (value <= -2147483648.0) {
        // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
        // applied.
        return -2147483647 - 1;
    }
    return value < 2147483647.0 ? static_cast<int>(value) : 2147483647;
}

// A port from a remote list: a whole number from 1 to 65535; anything else (NaN too) is none.
bool IsPort(double value) {
    // The range tests come first and stop the evaluation, so the cast sees only values an int can
    // hold. 80.5 casts to 80, which differs from 80.5, and is refused.
    return value >= 1 && value <= 65535 && value == static_cast<double>(static_cast<int>(value));
}

// badAddresses is set when the row's address cell is not whole slots (the row is still listed).
bool ReadHostRow(const NetKit::DatabaseRow& row, const std::string& gameType, HostData& host, bool& badAddresses) {
    const std::vector<DatabaseCell>& cells = row.cells;
    // Checked before any cell is indexed: the GUID sits at index 12, so a row needs at least 13
    // cells. Longer rows are accepted and their extra cells ignored.
    if (cells.size() < kHostRowCellCount) {
        return false;
    }
    double useNat = 0, players = 0, limit = 0, password = 0, port = 0;
    if (!Holds(cells[kHostCellGameName], CellType::String) || !Holds(cells[kHostCellIPAddresses], CellType::Binary) ||
        !Holds(cells[kHostCellGUID], CellType::String) || !NumberOrEmpty(cells[kHostCellUseNat], useNat) ||
        !NumberOrEmpty(cells[kHostCellConnectedPlayers], players) ||
        !NumberOrEmpty(cells[kHostCellPlayerLimit], limit) ||
        !NumberOrEmpty(cells[kHostCellPasswordProtected], password) || !NumberOrEmpty(cells[kHostCellPort], port) ||
        !IsPort(port)) {
        return false;
    }
    const DatabaseCell& comment = cells[kHostCellComment];
    if (!comment.isEmpty && comment.type != CellType::String) {
        return false;
    }
    host = HostData();
    host.useNat = useNat != 0;
    host.gameType = gameType;
    host.gameName = cells[kHostCellGameName].text;
    host.connectedPlayers = ClampToInt(players);
    host.playerLimit = ClampToInt(limit);
    host.passwordProtected = password != 0;
    host.guid = cells[kHostCellGUID].text;
    host.port = ClampToInt(port);
    host.comment = comment.isEmpty ? std::string() : comment.text;
    badAddresses = !ReadHostAddresses(cells[kHostCellIPAddresses].binary, host.IP);
    return true;
}

}  // namespace

bool ReadHostAddresses(const std::vector<uint8_t>& cell, std::vector<std::string>& addresses) {
    addresses.clear();
    // A cell of 40 bytes leaves 8 over and is refused, while an empty cell passes as a list of no
    // addresses.
    if (cell.size() % kHostAddressSlotSize != 0) {
        return false;
    }
    for (size_t offset = 0; offset < cell.size() && cell[offset] != 0; offset += kHostAddressSlotSize) {
        const char* slot = reinterpret_cast<const char*>(cell.data() + offset);
        // A slot that fills all 16 bytes has no terminator: never read into the next one.
        addresses.emplace_back(slot, strnlen(slot, kHostAddressSlotSize));
    }
    return true;
}

bool ReadHostList(const uint8_t* data, size_t size, const std::string& gameType, std::vector<HostData>& hosts,
                  HostListFaults& faults) {
    hosts.clear();
    faults = HostListFaults();
    if (data == nullptr || size < 1) {
        return false;
    }
    NetKit::BitStream in(data, size * 8);
    in.IgnoreBits(8);
    NetKit::DatabaseTable table;
    if (!NetKit::TableSerializer::DeserializeTable(in, table, &faults.tableRefusal)) {
        return false;
    }
    for (const NetKit::DatabaseRow& row : table.rows) {
        HostData host;
        bool badAddresses = false;
        if (!ReadHostRow(row, gameType, host, badAddresses)) {
            ++faults.malformedRows;
            continue;
        }
        // The post-increment counts each such row but yields 0 only for the first, whose cell size
        // is the one kept.
        if (badAddresses && faults.badAddressRows++ == 0) {
            faults.firstBadAddressSize = row.cells[kHostCellIPAddresses].binary.size();
        }
        hosts.push_back(host);
    }
    return true;
}

bool ReadMasterRowId(const uint8_t* data, size_t size, uint32_t& rowId) {
    NetKit::BitStream in(data, size * 8);
    return in.IgnoreBits(8) && in.ReadU32(rowId);
}

bool ReadMasterRedirect(const uint8_t* data, size_t size, NetKit::SystemAddress& masterServer,
                        NetKit::SystemAddress& facilitator) {
    NetKit::BitStream in(data, size * 8);
    return in.IgnoreBits(8) && NetKit::ReadAddress(in, masterServer) && NetKit::ReadAddress(in, facilitator);
}

bool ReadMasterText(const uint8_t* data, size_t size, std::string& text) {
    text.clear();
    NetKit::BitStream in(data, size * 8);
    uint32_t length = 0;
    if (!in.IgnoreBits(8) || !in.ReadU32(length)) {
        return false;
    }
    // Tested before the resize, so a false length cannot claim up to 4 GB of memory. In a 13-byte
    // packet, 1 byte of id and 4 of length leave 8: a length of 9 is refused.
    if (length > in.GetNumberOfUnreadBits() / 8) {
        return false;
    }
    text.resize(length);
    return in.ReadBytes(&text[0], length);
}
