#pragma once

#include "External/physicskit/Recording/RecordingPhysicsKit.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/PrototypeMeshLookup.h"
#include "Runtime/Terrain/TerrainColliderLink.h"
#include "Runtime/Terrain/TerrainData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A component of the tests' own that stands in for the terrain component: it hears
// "OnTerrainChanged".
constexpr int kTerrainListenerClassID = 214;

class TerrainListener : public Component {
public:
    TerrainListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return kTerrainListenerClassID; }
    static void RegisterClass() {
        RegisterClassOf<TerrainListener>(Component::GetClassIDStatic(), "TerrainListener", false);
    }
};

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

// Resolving the message handlers again (as other fixtures' start-ups do) forgets the
// listener, so fixtures that share a program with those call this after them.
inline void ListenToTerrainChanges() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        Object::AddClassRegistration(kTerrainListenerClassID, TerrainListener::RegisterClass, nullptr, nullptr);
        Object::RunClassRegistration();
    }
    Object::InitializeAllClasses();
    RegisterMessageCallback(kTerrainListenerClassID, kTerrainChanged, RecordTerrainMessage,
                            MessageIdentifier::kIntParameter);
    InitializeMessageHandlers();
}

inline void StartTerrainModel() {
    static bool started = false;
    if (started) return;
    started = true;
    StartObjectModel();
    ListenToTerrainChanges();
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

// Prefab meshes the mesh filter would answer, by game object, for the scope.
class PrefabMeshes {
public:
    PrefabMeshes() {
        Table().clear();
        SetPrototypeMeshLookup(Lookup);
    }
    ~PrefabMeshes() {
        SetPrototypeMeshLookup(nullptr);
        for (auto& entry : Table()) DeleteObjectNow(entry.second);
        Table().clear();
    }
    // A mesh of the points with uvs and one triangle a three, given to the game object.
    Mesh* Give(GameObject& gameObject, const std::vector<Vector3f>& points) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        mesh->SetVertices(points.data(), static_cast<int>(points.size()));
        std::vector<Vector2f> uvs(points.size(), Vector2f(0.5f, 0.5f));
        mesh->SetUv(0, uvs.data(), static_cast<int>(uvs.size()));
        std::vector<uint32_t> triangles;
        for (uint32_t i = 0; i + 2 < points.size(); i += 3) triangles.insert(triangles.end(), {i, i + 1, i + 2});
        mesh->SetSubMeshIndices(triangles.data(), static_cast<int>(triangles.size()), 0, 0);
        mesh->RecalculateBounds();
        Table()[&gameObject] = mesh;
        return mesh;
    }

private:
    static std::map<GameObject*, Mesh*>& Table() {
        static std::map<GameObject*, Mesh*> table;
        return table;
    }
    static Mesh* Lookup(GameObject& gameObject) {
        auto found = Table().find(&gameObject);
        return found == Table().end() ? nullptr : found->second;
    }
};

// A prefab with a renderer (the mesh renderer class) holding the materials; null entries
// stay missing.
inline GameObject* MakePrefab(const char* name, const std::vector<Material*>& materials) {
    GameObject* prefab = MakeGameObject(name);
    ProduceAndAttachComponent(*prefab, 23, nullptr, nullptr);
    Renderer* renderer = static_cast<Renderer*>(prefab->FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
    renderer->SetMaterialCount(static_cast<int>(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i) renderer->SetMaterial(PPtr<Material>(materials[i]), static_cast<int>(i));
    return prefab;
}
