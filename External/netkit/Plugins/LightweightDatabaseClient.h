#pragma once

// The lightweight database client: sends query, update-row and remove-row requests to a
// connected database server. The replies (78 table, 79 unknown table, 80 wrong password)
// reach the application; TableSerializer reads the table of a 78 from byte 1.

#include "External/netkit/NetPeer.h"
#include "External/netkit/NetPlugin.h"
#include "External/netkit/Plugins/DatabaseRequests.h"

namespace NetKit {

class LightweightDatabaseClient final : public NetPlugin {
public:
    // The version bytes written after the id of queries and updates.
    void SetVersion(uint8_t major, uint8_t minor, uint8_t patch);

    bool QueryTable(const std::string& tableName, const std::string& password,
                    const std::vector<std::string>& columnNames, const std::vector<uint32_t>& rowIds,
                    const SystemAddress& server, PacketPriority priority = HighPriority);
    // Mode 1 updates the row or adds it; without a row id the server gives the row a new one.
    bool UpdateRow(const std::string& tableName, const std::string& password, uint8_t updateMode, bool hasRowId,
                   uint32_t rowId, const std::vector<DatabaseCellUpdate>& cells, const SystemAddress& server,
                   PacketPriority priority = HighPriority);
    bool RemoveRow(const std::string& tableName, const std::string& password, uint32_t rowId,
                   const SystemAddress& server, PacketPriority priority = HighPriority);

    bool OnReceive(Packet&) override { return false; }

private:
    bool SendRequest(const DatabaseRequest& request, const SystemAddress& server, PacketPriority priority);

    uint8_t m_Version[kDatabaseVersionBytes] = {0, 0, 0};
};

}  // namespace NetKit
