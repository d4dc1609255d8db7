#include "External/netkit/Plugins/LightweightDatabaseClient.h"

#include <algorithm>

namespace NetKit {

void LightweightDatabaseClient::SetVersion(uint8_t major, uint8_t minor, uint8_t patch) {
    m_Version[0] = major;
    m_Version[1] = minor;
    m_Version[2] = patch;
}

bool LightweightDatabaseClient::SendRequest(const DatabaseRequest& request, const SystemAddress& server,
                                            PacketPriority priority) {
    if (m_Peer == nullptr) {
        LogOwnKitError("database client used while attached to no peer");
        return false;
    }
    BitStream out;
    WriteDatabaseRequest(request, out);
    return m_Peer->Send(out, priority, ReliableOrdered, 0, server, false);
}

bool LightweightDatabaseClient::QueryTable(const std::string& tableName, const std::string& password,
                                           const std::vector<std::string>& columnNames,
                                           const std::vector<uint32_t>& rowIds, const SystemAddress& server,
                                           PacketPriority priority) {
    DatabaseRequest request;
    request.id = DatabaseQuery;
    std::copy(m_Version, m_Version + kDatabaseVersionBytes, request.version);
    request.tableName = tableName;
    request.password = password;
    request.columnNames = columnNames;
    request.rowIds = rowIds;
    return SendRequest(request, server, priority);
}

bool LightweightDatabaseClient::UpdateRow(const std::string& tableName, const std::string& password,
                                          uint8_t updateMode, bool hasRowId, uint32_t rowId,
                                          const std::vector<DatabaseCellUpdate>& cells, const SystemAddress& server,
                                          PacketPriority priority) {
    DatabaseRequest request;
    request.id = DatabaseUpdateRow;
    std::copy(m_Version, m_Version + kDatabaseVersionBytes, request.version);
    request.tableName = tableName;
    request.password = password;
    request.updateMode = updateMode;
    request.hasRowId = hasRowId;
    request.rowId = rowId;
    request.cells = cells;
    return SendRequest(request, server, priority);
}

bool LightweightDatabaseClient::RemoveRow(const std::string& tableName, const std::string& password, uint32_t rowId,
                                          const SystemAddress& server, PacketPriority priority) {
    DatabaseRequest request;
    request.id = DatabaseRemoveRow;
    request.tableName = tableName;
    request.password = password;
    request.rowId = rowId;
    return SendRequest(request, server, priority);
}

}  // namespace NetKit
