/*
 * Plays the database server over a peer. Process drains the waiting packets, and Answer checks the
 * table's name and then its password before it updates a row, removes rows or sends a copy of the
 * table back. Nothing runs by itself: requests wait until the test calls Process. Tables and their
 * rows stay in m_Tables between calls, so an update shows in later queries and through FindTable.
 * In master server mode an update may also create its table, and a new row is acknowledged with
 * its id.
 */
#include "TestSupport/FakeDatabaseServer.h"

#include "External/netkit/KitFrames.h"

#include <algorithm>
#include <utility>

using namespace NetKit;

// A second call with the same name replaces the table's rows and password as well.
void FakeDatabaseServer::AddTable(const DatabaseTable& table, const std::string& password) {
    m_Tables[table.name] = Entry{table, password};
}

// Null for an unknown name; otherwise the pointer leads into m_Tables, so later updates show
// through it.
const DatabaseTable* FakeDatabaseServer::FindTable(const std::string& name) const {
    const auto found = m_Tables.find(name);
    return found == m_Tables.end() ? nullptr : &found->second.table;
}

void FakeDatabaseServer::Process() {
    while (Packet* packet = m_Peer.Receive()) {
        DatabaseRequest request;
        // Packets that do not read as a database request get no answer, but still go back to the
        // peer below.
        if (ReadDatabaseRequest(packet->data, packet->length, request)) {
            Answer(request, packet->systemAddress);
        }
        m_Peer.DeallocatePacket(packet);
    }
}

void FakeDatabaseServer::Reply(uint8_t id, const std::string& tableName, const SystemAddress& to) {
    BitStream reply;
    reply.WriteU8(id);
    reply.WriteU16(static_cast<uint16_t>(tableName.size()));
    reply.WriteBytes(tableName.data(), tableName.size());
    m_Peer.Send(reply, HighPriority, ReliableOrdered, 0, to, false);
}

void FakeDatabaseServer::Answer(const DatabaseRequest& request, const SystemAddress& sender) {
    // Noted before the table and password checks, so a refused query or update counts too; a
    // removal leaves the last version as it was.
    if (request.id != DatabaseRemoveRow) {
        std::copy(request.version, request.version + kDatabaseVersionBytes, m_LastVersion);
    }
    // This has to come before the lookup, so that the first registration finds its own table. Its
    // password becomes the table's, and later requests for that table must match it.
    if (m_MasterServer && request.id == DatabaseUpdateRow && m_Tables.count(request.tableName) == 0) {
        AddTable(HostTable(request.tableName), request.password);
    }
    const auto found = m_Tables.find(request.tableName);
    if (found == m_Tables.end()) {
        Reply(DatabaseUnknownTable, request.tableName, sender);
        return;
    }
    Entry& entry = found->second;
    if (request.password != entry.password) {
        Reply(DatabaseIncorrectPassword, request.tableName, sender);
        return;
    }
    if (request.id == DatabaseUpdateRow) {
        UpdateRow(entry, request, sender);
        return;
    }
    if (request.id == DatabaseRemoveRow) {
        auto& rows = entry.table.rows;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const DatabaseRow& row) { return row.rowId == request.rowId; }),
                   rows.end());
        return;
    }
    // Filtering works on a copy, which leaves the stored rows whole. With rows 1, 2, 3 and rowIds
    // {2, 5} the reply holds row 2 alone, and nothing is said of 5; empty rowIds give all rows.
    DatabaseTable answer = entry.table;
    if (!request.rowIds.empty()) {
        auto& rows = answer.rows;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const DatabaseRow& row) {
                                      return std::find(request.rowIds.begin(), request.rowIds.end(), row.rowId) ==
                                             request.rowIds.end();
                                  }),
                   rows.end());
    }
    BitStream reply;
    reply.WriteU8(DatabaseQueryReply);
    TableSerializer::SerializeTable(answer, reply);
    m_Peer.Send(reply, HighPriority, ReliableOrdered, 0, sender, false);
}

DatabaseTable FakeDatabaseServer::HostTable(const std::string& name) {
    DatabaseTable table;
    table.name = name;
    const std::pair<const char*, CellType> columns[] = {
        {"Row", CellType::Numeric},          {"Last update", CellType::Numeric},
        {"Sender address", CellType::String}, {"Sender port", CellType::Numeric},
        {"NAT", CellType::Numeric},          {"Game name", CellType::String},
        {"Connected players", CellType::Numeric}, {"Player limit", CellType::Numeric},
        {"Password protected", CellType::Numeric}, {"IP address", CellType::Binary},
        {"Port", CellType::Numeric},         {"Comment", CellType::String},
        {"GUID", CellType::String}};
    for (const auto& column : columns) {
        table.columns.push_back({column.first, column.second});
    }
    return table;
}

void FakeDatabaseServer::SendRedirect(const SystemAddress& to, const SystemAddress& masterServer,
                                      const SystemAddress& facilitator) {
    BitStream message;
    message.WriteU8(201);
    WriteAddress(masterServer, message);
    WriteAddress(facilitator, message);
    m_Peer.Send(message, HighPriority, ReliableOrdered, 0, to, false);
}

void FakeDatabaseServer::SendText(const SystemAddress& to, const std::string& text) {
    BitStream message;
    message.WriteU8(202);
    message.WriteU32(static_cast<uint32_t>(text.size()));
    message.WriteBytes(text.data(), text.size());
    m_Peer.Send(message, HighPriority, ReliableOrdered, 0, to, false);
}

void FakeDatabaseServer::UpdateRow(Entry& entry, const DatabaseRequest& request, const SystemAddress& sender) {
    DatabaseTable& table = entry.table;
    auto row = std::find_if(table.rows.begin(), table.rows.end(),
                            [&](const DatabaseRow& candidate) { return request.hasRowId && candidate.rowId == request.rowId; });
    if (row == table.rows.end()) {
        DatabaseRow added;
        // The counter is shared by all tables. An id the request brings is kept as it is and does
        // not advance the counter.
        added.rowId = request.hasRowId ? request.rowId : m_NextRowId++;
        // One cell for each column, so that the column indexes used below are in range.
        added.cells.resize(table.columns.size());
        table.rows.push_back(added);
        // push_back may have moved the rows, so the iterator is taken again.
        row = table.rows.end() - 1;
        if (m_MasterServer) {
            BitStream reply;
            reply.WriteU8(200);
            reply.WriteU32(added.rowId);
            m_Peer.Send(reply, HighPriority, ReliableOrdered, 0, sender, false);
        }
    }
    if (m_MasterServer) {
        // Filled in on every update, from the sender's connection and before the request's cells:
        // a GUID cell in the request would replace it.
        const int guid = table.ColumnIndex("GUID");
        if (guid >= 0) {
            row->cells[static_cast<size_t>(guid)] = DatabaseCell::Text(m_Peer.GetGuidFromSystemAddress(sender).ToString());
        }
    }
    for (const DatabaseCellUpdate& update : request.cells) {
        const int column = table.ColumnIndex(update.columnName);
        // Columns the table does not have are passed over, and the other cells still apply.
        if (column >= 0) {
            row->cells[static_cast<size_t>(column)] = update.cell;
        }
    }
}
