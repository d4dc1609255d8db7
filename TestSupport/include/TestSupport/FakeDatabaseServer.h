#pragma once

// The lightweight database server's side of the kit, in process: tables with a password each,
// answering queries with the table (78), unknown tables with 79 and wrong passwords with 80.
// Runs on either kit back-end.

#include "External/netkit/NetPeer.h"
#include "External/netkit/Plugins/DatabaseRequests.h"

#include <map>

class FakeDatabaseServer {
public:
    explicit FakeDatabaseServer(NetKit::NetPeer& peer) : m_Peer(peer) {}

    void AddTable(const NetKit::DatabaseTable& table, const std::string& password);
    const NetKit::DatabaseTable* FindTable(const std::string& name) const;
    void Process();
    // The version bytes of the last query or update.
    const uint8_t* LastVersion() const { return m_LastVersion; }

private:
    struct Entry {
        NetKit::DatabaseTable table;
        std::string password;
    };

    void Answer(const NetKit::DatabaseRequest& request, const NetKit::SystemAddress& sender);
    void Reply(uint8_t id, const std::string& tableName, const NetKit::SystemAddress& to);
    void UpdateRow(Entry& entry, const NetKit::DatabaseRequest& request);

    NetKit::NetPeer& m_Peer;
    std::map<std::string, Entry> m_Tables;
    uint32_t m_NextRowId = 1;
    uint8_t m_LastVersion[NetKit::kDatabaseVersionBytes] = {0, 0, 0};
};
