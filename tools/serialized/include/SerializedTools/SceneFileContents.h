#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Starts the object model as the data writers need it: classes registered, messages and
// manager ids known, nothing played (script components are stored without instances).
void StartObjectModelForWriting();

// The component of exactly the class on a game object the writer made with it.
template <class T>
T& ComponentOf(GameObject& gameObject) {
    Component* component = gameObject.FindComponentOfExactClass(T::GetClassIDStatic());
    Assert(component != nullptr);
    return *static_cast<T*>(component);
}

// The objects of one scene or data file with their path ids, written in path-id order with
// one type tree per class; every object is deleted with the contents.
class SceneFileContents {
public:
    explicit SceneFileContents(int32_t firstSceneID = 1000) : m_NextSceneID(firstSceneID) {}
    ~SceneFileContents();
    SceneFileContents(const SceneFileContents&) = delete;
    SceneFileContents& operator=(const SceneFileContents&) = delete;

    template <class T>
    T* Add(T* object, int32_t pathID) {
        m_Objects.emplace_back(object->GetInstanceID(), pathID);
        return object;
    }
    template <class T>
    T* AddNext(T* object) {
        return Add(object, m_NextSceneID++);
    }
    int32_t NextSceneID() { return m_NextSceneID++; }

    // A stored-active game object with its transform and up to two more components, all
    // in the file.
    GameObject* AddGameObject(const char* name, const Vector3f& position, const Vector3f& angles,
                              const char* component1 = nullptr, const char* component2 = nullptr);
    // A game object made elsewhere, stored active, with all its components.
    GameObject* AddMadeGameObject(GameObject* gameObject);
    // A script component of the class in the assembly on the game object; its script
    // object goes in at scriptPathID. False with the reason in `error`.
    bool AddScript(GameObject& gameObject, const char* className, const char* assembly, int32_t scriptPathID,
                   std::string& error);

    // The file holds the global managers: the built-in shaders' name map is written with them.
    void SetHoldsGlobalManagers() { m_HoldsGlobalManagers = true; }

    bool Write(const std::string& path) const;

private:
    std::vector<std::pair<InstanceID, int32_t> > m_Objects;
    int32_t m_NextSceneID;
    bool m_HoldsGlobalManagers = false;
};
