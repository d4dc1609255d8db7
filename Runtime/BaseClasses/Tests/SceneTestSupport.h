#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <functional>
#include <string>
#include <vector>

// What the recording class heard, one line a message: "<game object> <message> <data>".
inline std::vector<std::string>& SceneMessages() {
    static std::vector<std::string> messages;
    return messages;
}

// Run after each recorded message, so that a test can act from inside a receiver.
inline std::function<void()>& AfterSceneMessage() {
    static std::function<void()> action;
    return action;
}

// MeshFilter stands in for a component that listens to the scene messages.
constexpr int kListeningClassID = 33;

inline void RecordSceneMessage(Object* receiver, int messageIndex, MessageData& data) {
    Component* component = static_cast<Component*>(receiver);
    std::string line = std::string(component->GetName()) + " " + GetMessageHandler().GetMessageName(messageIndex);
    if (data.type == MessageIdentifier::kIntParameter) {
        line += " " + std::to_string(data.data);
    } else if (data.type == Component::GetClassIDStatic()) {
        line += std::string(" ") + reinterpret_cast<Component*>(data.data)->GetClassName();
    } else if (data.type == GameObject::GetClassIDStatic()) {
        line += std::string(" ") + reinterpret_cast<GameObject*>(data.data)->GetName();
    }
    SceneMessages().push_back(line);
    if (AfterSceneMessage()) {
        AfterSceneMessage()();
    }
}

// The object model with every class initialised and the listening class's callbacks in
// the message handler, once per test program.
inline void StartSceneModel() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    StartObjectModel();
    Object::InitializeAllClasses();
    RegisterMessageCallback(kListeningClassID, kTransformChanged, RecordSceneMessage, MessageIdentifier::kIntParameter);
    RegisterMessageCallback(kListeningClassID, kDidAddComponent, RecordSceneMessage, Component::GetClassIDStatic());
    RegisterMessageCallback(kListeningClassID, kLayersChanged, RecordSceneMessage, 0);
    RegisterMessageCallback(kListeningClassID, kParticleCollisionEvent, RecordSceneMessage,
                            GameObject::GetClassIDStatic());
    // Every listened message is registered here: resolving the handlers again keeps only the
    // callbacks registered since the last time, so no other start may resolve them.
    for (const MessageIdentifier* message :
         {&kMasterServerEvent, &kFailedToConnectToMasterServer, &kDisconnectedFromMasterServer, &kServerInitialized,
          &kFailedToConnect, &kPlayerConnected, &kPlayerDisconnected, &kDisconnectedFromServer}) {
        RegisterMessageCallback(kListeningClassID, *message, RecordSceneMessage, MessageIdentifier::kIntParameter);
    }
    RegisterMessageCallback(kListeningClassID, kConnectedToServer, RecordSceneMessage, 0);
    InitializeMessageHandlers();
}

// A named, woken game object made by code, active unless asked otherwise, with a transform.
inline GameObject* MakeGameObject(const char* name, bool active = true) {
    GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
    gameObject->SetName(name);
    ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
    if (active) {
        gameObject->Activate();
    }
    return gameObject;
}

inline Transform& TransformOf(GameObject& gameObject) {
    return *static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::GetClassIDStatic()));
}

inline std::vector<std::string> ComponentClassNames(GameObject& gameObject) {
    std::vector<std::string> names;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        names.push_back(Object::ClassIDToString(gameObject.GetComponentClassIDAtIndex(i)));
    }
    return names;
}
