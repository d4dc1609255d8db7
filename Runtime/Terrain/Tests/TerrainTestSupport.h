#pragma once

#include "External/physicskit/Recording/RecordingPhysicsKit.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Terrain/TerrainColliderLink.h"
#include "Runtime/Terrain/TerrainData.h"

#include <memory>
#include <string>
#include <vector>

// The tree component stands in for the terrain component: it hears "OnTerrainChanged".
constexpr int kTerrainListenerClassID = 193;

// "<game object> <flags>", one line a notification.
inline std::vector<std::string>& TerrainMessages() {
    static std::vector<std::string> messages;
    return messages;
}

inline std::function<void()>& AfterTerrainMessage() {
    static std::function<void()> action;
    return action;
}

inline void RecordTerrainMessage(Object* receiver, int, MessageData& data) {
    Component* component = static_cast<Component*>(receiver);
    TerrainMessages().push_back(std::string(component->GetName()) + " " + std::to_string(data.data));
    if (AfterTerrainMessage()) AfterTerrainMessage()();
}

inline void StartTerrainModel() {
    static bool started = false;
    if (started) return;
    started = true;
    StartObjectModel();
    Object::InitializeAllClasses();
    RegisterMessageCallback(kTerrainListenerClassID, kTerrainChanged, RecordTerrainMessage,
                            MessageIdentifier::kIntParameter);
    InitializeMessageHandlers();
}

inline GameObject* MakeTerrainUser(const char* name) {
    GameObject* user = MakeGameObject(name);
    ProduceAndAttachComponent(*user, kTerrainListenerClassID, nullptr, nullptr);
    return user;
}

// The physics manager over the recording kit for the scope.
class RecordingPhysicsScope {
public:
    RecordingPhysicsScope() {
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(&NxRecordingPhysicsKit());
        PhysicsManager::InitializeClass();
        m_Manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        RecordedPhysics().Clear();
    }
    ~RecordingPhysicsScope() {
        m_Manager.reset();
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(nullptr);
    }

private:
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> m_Manager;
};

// A collider that counts its rebuilds and relinks itself at the front, as terrain colliders do.
class CountingCollider : public TerrainColliderLink {
public:
    CountingCollider(Heightmap& heightmap, std::vector<std::string>& log, const char* name)
        : m_Heightmap(heightmap), m_Log(log), m_Name(name) {
        m_Heightmap.AddCollider(*this);
    }
    void RecreateShape() override {
        ++rebuilds;
        m_Log.push_back(m_Name + " rebuilt");
        m_Heightmap.AddCollider(*this);
    }
    void DropShape() override {
        m_Log.push_back(m_Name + " dropped");
        Unlink();
    }
    int rebuilds = 0;

private:
    Heightmap& m_Heightmap;
    std::vector<std::string>& m_Log;
    std::string m_Name;
};
