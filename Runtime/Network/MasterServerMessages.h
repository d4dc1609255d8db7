#pragma once

// Readers of what the master server sends: the host table of a query reply (78), the row id
// (200), the redirect (201) and its text (202). Each checks every length against the packet
// and reads nothing past it.

#include "Runtime/Network/HostData.h"

#include "External/netkit/NetTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The master server's own cells come first in each row, the host's GUID after the host's.
enum {
    kHostCellUseNat = 4,
    kHostCellGameName = 5,
    kHostCellConnectedPlayers = 6,
    kHostCellPlayerLimit = 7,
    kHostCellPasswordProtected = 8,
    kHostCellIPAddresses = 9,
    kHostCellPort = 10,
    kHostCellComment = 11,
    kHostCellGUID = 12,
    kHostRowCellCount = 13,
};

enum { kHostAddressSlotSize = 16 };

// What a host list held that could not be listed, for the reader to report.
struct HostListFaults {
    int malformedRows = 0;
    int badAddressRows = 0;
    size_t firstBadAddressSize = 0;
    // Why the table itself was refused, when it was too large for its packet.
    std::string tableRefusal;
};

// The rows of a 78 as host entries of the game type, in table order; a malformed row is left
// out and counted in `faults`. False when the table does not read (hosts are left empty).
bool ReadHostList(const uint8_t* data, size_t size, const std::string& gameType, std::vector<HostData>& hosts,
                  HostListFaults& faults);

// The address texts of an IP cell: one per 16-byte slot up to the first slot that starts
// with a zero byte. False, with no address, when the cell is no whole number of slots; the
// caller tells it, through the limiter, as it is the master server's.
bool ReadHostAddresses(const std::vector<uint8_t>& cell, std::vector<std::string>& addresses);

bool ReadMasterRowId(const uint8_t* data, size_t size, uint32_t& rowId);
bool ReadMasterRedirect(const uint8_t* data, size_t size, NetKit::SystemAddress& masterServer,
                        NetKit::SystemAddress& facilitator);
// False when the length claims more bytes than the packet holds.
bool ReadMasterText(const uint8_t* data, size_t size, std::string& text);
