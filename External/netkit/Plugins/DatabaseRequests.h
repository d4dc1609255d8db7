#pragma once

// The lightweight database's requests: query (75), update row (76) and remove row (77).
// Query and update carry the client's version bytes after the id; remove row does not.

#include "External/netkit/Plugins/DatabaseTable.h"

#include <string>
#include <vector>

namespace NetKit {

constexpr size_t kDatabaseVersionBytes = 3;

struct DatabaseCellUpdate {
    std::string columnName;
    DatabaseCell cell;
};

struct DatabaseRequest {
    uint8_t id = 0;
    uint8_t version[kDatabaseVersionBytes] = {0, 0, 0};
    std::string tableName;
    std::string password;
    // Query: the columns asked for (none: all) and the rows asked for (none: all).
    std::vector<std::string> columnNames;
    std::vector<uint32_t> rowIds;
    // Update row: mode 1 updates the row or adds it; the row id when one is known.
    uint8_t updateMode = 1;
    bool hasRowId = false;
    uint32_t rowId = 0;
    std::vector<DatabaseCellUpdate> cells;
};

void WriteDatabaseRequest(const DatabaseRequest& request, BitStream& out);
// False when the message is no request, or any count or length exceeds the bytes left.
bool ReadDatabaseRequest(const uint8_t* data, size_t size, DatabaseRequest& request);

}  // namespace NetKit
