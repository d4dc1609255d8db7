#pragma once

// Publishes a running server on the master server and fetches the servers of a game type.
// Registration and its updates go over the game's own peer; host-list queries use a peer of
// the interface's own, connected on demand and shut down when idle.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/HostData.h"

#include "External/netkit/NetPeer.h"
#include "External/netkit/Plugins/LightweightDatabaseClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum MasterServerEvent {
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4,
};

constexpr uint16_t kDefaultMasterServerPort = 23466;

class MasterServerInterface : public GlobalGameManager {
public:
    static constexpr int kQueryIdleSeconds = 20;

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 155; }
    static void RegisterClass();

    // Swaps in another query peer (the in-memory kit of the tests); the old one is released.
    void SetQueryPeer(std::unique_ptr<NetKit::NetPeer> peer);
    NetKit::NetPeer& GetQueryPeer() { return *m_QueryPeer; }

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void UnregisterHost();
    // `cause`: the master server whose message started it (a redirect, a lost link), whose
    // lines then go through the limiter; null for this peer's own call.
    void UpdateHost(const NetKit::SystemAddress* cause = nullptr);
    void QueryHostList(const std::string& gameType, const NetKit::SystemAddress* cause = nullptr);
    void ClearHostList() { m_HostList.clear(); }
    const std::vector<HostData>& PollHostList() const { return m_HostList; }

    void NetworkUpdate() override;
    void ProcessPacket(const NetKit::Packet& packet, bool fromQueryPeer = false);
    // The game's peer disconnects: the row goes and the query peer stops.
    void NetworkDisconnected();
    // Only while the application quits: everything back to its start-up values.
    void ResetState();

    // The address as dotted text; an empty or unreadable text leaves it unset.
    void SetMasterServerAddress(const std::string& address);
    std::string GetMasterServerAddress() const;
    const NetKit::SystemAddress& GetMasterServerID() const { return m_MasterServerID; }
    void SetMasterServerPort(int port);
    int GetMasterServerPort() const { return m_MasterServerID.port; }
    // The host looked up while no address is set; empty by default.
    void SetDefaultHostName(const std::string& host) { m_DefaultHostName = host; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_IsDedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_IsDedicatedServer = dedicated; }

    bool IsRegistered() const { return m_Registered; }
    bool IsConnecting() const { return m_PendingRegister; }
    bool IsQueryPending() const { return m_PendingQuery; }
    int GetRowID() const { return m_RowID; }

private:
    int64_t WholeSeconds() const;
    bool ResolveMasterServerAddress(const NetKit::SystemAddress* cause = nullptr);
    // True when the game peer can send to the master server now; otherwise starts its connect.
    bool EnsureGamePeerConnected(const NetKit::SystemAddress* cause = nullptr);
    // Sends the host's row as a new registration; cause is the master server when its link's
    // loss started it, null for our own call.
    void SendRegistration(const NetKit::SystemAddress* cause);
    bool RebuildHostRow();
    void SendHostRow();
    void ShutdownQueryPeer(unsigned blockMs);
    void ReceiveHostList(const NetKit::Packet& packet);
    void Redirect(const NetKit::Packet& packet);
    void AttachRegistrationClient(NetKit::NetPeer& gamePeer);
    void DetachRegistrationClient();

    std::unique_ptr<NetKit::NetPeer> m_QueryPeer;
    NetKit::LightweightDatabaseClient m_QueryClient;
    NetKit::LightweightDatabaseClient m_RegistrationClient;
    NetKit::NetPeer* m_RegistrationPeer = nullptr;

    NetKit::SystemAddress m_MasterServerID;
    std::string m_DefaultHostName;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    int m_RowID = -1;
    bool m_Registered = false;
    bool m_PendingRegister = false;
    // The pending registration was started by the loss of the master server's link.
    bool m_ReconnectRegister = false;
    bool m_PendingQuery = false;
    int64_t m_LastRegistration = INT64_MIN / 2;
    int64_t m_LastQuery = INT64_MIN / 2;
    int m_UpdateRate = 10;
    bool m_IsDedicatedServer = false;
    std::vector<NetKit::DatabaseCellUpdate> m_HostRow;
    std::vector<HostData> m_HostList;
};

MasterServerInterface* GetMasterServerInterfacePtr();
