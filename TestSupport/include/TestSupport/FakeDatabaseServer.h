#pragma once

// The lightweight database server's side of the kit, in process: tables with a password each,
// answering queries with the table (78), unknown tables with 79 and wrong passwords with 80.
// Runs on either kit back-end. As the master server it also keeps one table of hosts per
// game type, made by the first registration, answers each new row with its id (200), fills
// the host's GUID in, and sends redirects (201) and texts (202) on request.

#include "External/netkit/NetPeer.h"
#include "External/netkit/Plugins/DatabaseRequests.h"

#include <map>

class FakeDatabaseServer {
public:
    explicit FakeDatabaseServer(NetKit::NetPeer& peer) : m_Peer(peer) {}

    void AddTable(const NetKit::DatabaseTable& table, const std::string& password);
    const NetKit::DatabaseTable* FindTable(const std::string& name) const;
    void Process();
    void EnableMasterServer() { m_MasterServer = true; }
    void SendRedirect(const NetKit::SystemAddress& to, const NetKit::SystemAddress& masterServer,
                      const NetKit::SystemAddress& facilitator);
    void SendText(const NetKit::SystemAddress& to, const std::string& text);
    // The version bytes of the last query or update.
    const uint8_t* LastVersion() const { return m_LastVersion; }

private:
    struct Entry {
        NetKit::DatabaseTable table;
        std::string password;
    };

    void Answer(const NetKit::DatabaseRequest& request, const NetKit::SystemAddress& sender);
    void Reply(uint8_t id, const std::string& tableName, const NetKit::SystemAddress& to);
    void UpdateRow(Entry& entry, const NetKit::DatabaseRequest& request, const NetKit::SystemAddress& sender);
    static NetKit::DatabaseTable HostTable(const std::string& name);

    NetKit::NetPeer& m_Peer;
    std::map<std::string, Entry> m_Tables;
    uint32_t m_NextRowId = 1;
    bool m_MasterServer = false;
    uint8_t m_LastVersion[NetKit::kDatabaseVersionBytes] = {0, 0, 0};
};
