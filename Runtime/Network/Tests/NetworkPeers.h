#pragma once

#include <cstdlib>

// Two or three network managers on the in-memory kit in one process: peer 0 the server, the
// others its clients. The global manager slot holds the peer being worked on, so a test
// switches it (Use) before it touches that peer's views; frames are 10 ms of the kit's
// stepped clock, which is also the time managers' real time.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NetworkPeers {
public:
    static constexpr uint16_t kServerPort = 25000;

    // Over ENet the peers keep the kit's own peers and the real clock.
    explicit NetworkPeers(int count, bool overEnet = false) {
        StartObjectModel();
        if (!overEnet) {
            Clock() = &m_Network;
            TimeSources sources;
            sources.realtime = [] { return static_cast<double>(Clock()->Now()) / 1000.0; };
            TimeManager::SetTimeSources(sources);
        }
        m_Time = std::make_unique<ScopedGlobalManager<TimeManager>>(kTimeManager);
        for (int i = 0; i < count; ++i) {
            auto* manager = static_cast<NetworkManager*>(
                Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            if (!overEnet) manager->SetPeer(m_Network.CreatePeer("10.0.0." + std::to_string(i + 1)));
            m_Managers.push_back(manager);
        }
        Use(0);
    }

    ~NetworkPeers() {
        for (auto& [peer, id] : m_Objects) {
            Use(peer);
            if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
        }
        for (NetworkManager* manager : m_Managers) {
            SetManagerInContext(kNetworkManager, manager);
            DeleteObjectNow(manager);
        }
        SetManagerInContext(kNetworkManager, nullptr);
        m_Time.reset();
        SetManagerInContext(kTimeManager, nullptr);
        TimeManager::SetTimeSources(TimeSources());
        Clock() = nullptr;
    }

    NetworkManager& Use(int peer) {
        SetManagerInContext(kNetworkManager, m_Managers[peer]);
        return *m_Managers[peer];
    }
    NetworkManager& Manager(int peer) { return *m_Managers[peer]; }
    NetKit::MemoryNetwork& Network() { return m_Network; }

    // One frame on every peer, then 10 ms of the network.
    void Frame() {
        for (size_t i = 0; i < m_Managers.size(); ++i) Use(static_cast<int>(i)).NetworkUpdate();
        m_Network.Step(10);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Peer 0 serves; every other peer joins it. False when a client is still not in.
    bool Connect() {
        if (Use(0).InitializeServer(4, kServerPort, false) != 0) return false;
        for (size_t i = 1; i < m_Managers.size(); ++i) {
            if (Use(static_cast<int>(i)).ConnectToSingleIP("10.0.0.1", kServerPort, 0) != 0) return false;
            for (int frame = 0; frame < 100 && !m_Managers[i]->IsClient(); ++frame) Frame();
            if (!m_Managers[i]->IsClient()) return false;
        }
        Frames(2);
        return true;
    }

    GameObject& MakeObject(int peer, const char* name) {
        Use(peer);
        GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
        gameObject->SetName(name);
        ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
        gameObject->Activate();
        m_Objects.emplace_back(peer, gameObject->GetInstanceID());
        return *gameObject;
    }

    template <class T>
    T& Add(int peer, GameObject& gameObject) {
        Use(peer);
        auto* component = static_cast<T*>(AddComponent(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
        EXPECT_NE(component, nullptr);
        return *component;
    }

    // A view on a new object of the peer, with the given id and mode.
    NetworkView& View(int peer, const NetworkViewID& id, int mode = NetworkView::kReliableDeltaCompressed,
                      const char* name = "view") {
        GameObject& gameObject = MakeObject(peer, name);
        NetworkView& view = Add<NetworkView>(peer, gameObject);
        view.SetStateSynchronization(mode);
        view.SetViewID(id);
        return view;
    }

    static Transform& TransformOf(Component& component) {
        return *static_cast<Transform*>(
            component.GetGameObject().FindComponentOfExactClass(Transform::GetClassIDStatic()));
    }

private:
    static NetKit::MemoryNetwork*& Clock() {
        static NetKit::MemoryNetwork* clock = nullptr;
        return clock;
    }

    NetKit::MemoryNetwork m_Network;
    std::unique_ptr<ScopedGlobalManager<TimeManager>> m_Time;
    std::vector<NetworkManager*> m_Managers;
    std::vector<std::pair<int, InstanceID>> m_Objects;
};

// Counts the reports that contain a text, from the recorder's start.
inline int CountReports(const ReportRecorder& recorder, const std::string& text) {
    return static_cast<int>(std::count_if(recorder.messages().begin(), recorder.messages().end(),
                                          [&](const std::string& m) { return m.find(text) != std::string::npos; }));
}

// Counts the lines of a kind that went through the manager's limiter since it was made: the
// reports that contain the text, with the repeats each tells, and the repeats counted since.
class RemoteLineCounter {
public:
    RemoteLineCounter(const NetworkManager& manager, const NetKit::SystemAddress& key, const char* kind,
                      std::string text)
        : m_Manager(manager), m_Key(key), m_Kind(kind), m_Text(std::move(text)), m_Before(Suppressed()) {}

    int Count(const ReportRecorder& recorder) const {
        int total = static_cast<int>(Suppressed() - m_Before);
        for (const std::string& m : recorder.messages()) {
            if (m.find(m_Text) == std::string::npos) continue;
            ++total;
            const size_t more = m.find(" more like it suppressed)");
            if (more != std::string::npos) total += std::atoi(m.c_str() + m.rfind('(', more) + 1);
        }
        return total;
    }

private:
    uint64_t Suppressed() const { return m_Manager.GetRemoteLines().GetSuppressedCount(m_Key, m_Kind); }

    const NetworkManager& m_Manager;
    const NetKit::SystemAddress m_Key;
    const char* m_Kind;
    const std::string m_Text;
    const uint64_t m_Before;
};
