#pragma once

// Network managers on the in-memory kit, a listening game object that records the scripts'
// connection messages, and the reports made meanwhile.

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Network/NetworkManager.h"

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace networktest {

// The scene model's start registers the connection messages too: a start of its own here
// would resolve the handlers again and drop the scene model's callbacks.
inline void StartNetworkScene() { StartSceneModel(); }

inline void RecordReport(const std::string& message, const std::string&, int) { SceneMessages().push_back(message); }

// Reports and script messages land in one list, in the order they happened.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartNetworkScene();
        listener = CreateGameObject("Listener", "MeshFilter", nullptr);
        SceneMessages().clear();
        SetLogMessageCallback(RecordReport);
    }
    void TearDown() override {
        SetLogMessageCallback(nullptr);
        for (NetworkManager* manager : managers) DeleteObjectNow(manager);
        DestroyGameObjectHierarchy(*listener);
    }

    NetworkManager* NewManager(const std::string& host) {
        NetworkManager* manager = static_cast<NetworkManager*>(
            Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        manager->SetPeer(network.CreatePeer(host));
        managers.push_back(manager);
        return manager;
    }

    NetKit::MemoryPeer& PeerOf(NetworkManager& manager) { return static_cast<NetKit::MemoryPeer&>(manager.GetPeer()); }

    // Steps the clock 5 ms at a time, each step one frame of every manager.
    void Pump(unsigned milliseconds) {
        for (unsigned elapsed = 0; elapsed < milliseconds; elapsed += 5) {
            network.Step(5);
            for (NetworkManager* manager : managers) manager->NetworkUpdate();
        }
    }

    NetworkManager* StartServer(uint16_t port = 25000) {
        NetworkManager* server = NewManager(kServerHost);
        EXPECT_EQ(0, server->InitializeServer(8, port, false));
        return server;
    }

    NetworkManager* JoinClient(const std::string& host, uint16_t port = 25000) {
        NetworkManager* client = NewManager(host);
        EXPECT_EQ(0, client->ConnectToSingleIP(kServerHost, port, 0));
        Pump(50);
        EXPECT_TRUE(client->IsClient());
        return client;
    }

    void Inject(NetworkManager& manager, const std::vector<uint8_t>& bytes, const NetKit::SystemAddress& sender) {
        network.InjectPacket(PeerOf(manager), bytes.data(), bytes.size(), sender);
    }

    static bool Heard(const std::string& line) {
        return std::find(SceneMessages().begin(), SceneMessages().end(), line) != SceneMessages().end();
    }
    static bool HeardStart(const std::string& start) {
        for (const std::string& line : SceneMessages()) {
            if (line.compare(0, start.size(), start) == 0) return true;
        }
        return false;
    }

    static constexpr const char* kServerHost = "10.0.0.1";
    NetKit::MemoryNetwork network{3};
    std::vector<NetworkManager*> managers;
    GameObject* listener = nullptr;
};

inline std::vector<uint8_t> U32(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

inline std::vector<uint8_t> Message(uint8_t id, const std::vector<uint32_t>& words) {
    std::vector<uint8_t> bytes{id};
    for (uint32_t word : words) {
        const std::vector<uint8_t> big = U32(word);
        bytes.insert(bytes.end(), big.begin(), big.end());
    }
    return bytes;
}

}  // namespace networktest
