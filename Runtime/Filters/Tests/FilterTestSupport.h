#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Mono/TextAsset.h"

#include <map>
#include <string>
#include <utility>

// The mesh messages received, by receiving object and message name: text assets stand in for
// a mesh's users.
inline std::map<std::pair<InstanceID, std::string>, int>& MeshMessagesReceived() {
    static std::map<std::pair<InstanceID, std::string>, int> received;
    return received;
}

template <const MessageIdentifier* Message>
void CountMeshMessage(Object* receiver, int, MessageData&) {
    ++MeshMessagesReceived()[{receiver->GetInstanceID(), Message->name}];
}

// The object model with every class's messages and name rules, once per test program, and
// every message a filter test listens for: resolving the handlers again keeps only what was
// registered since the last time, so this is the only start of the program that resolves
// them, whichever test comes first.
inline void StartFilterModel() {
    static bool started = false;
    StartObjectModel();
    if (started) return;
    started = true;
    Object::InitializeAllClasses();
    RegisterMessageCallback(TextAsset::GetClassIDStatic(), kDidModifyMesh, CountMeshMessage<&kDidModifyMesh>, 0);
    RegisterMessageCallback(TextAsset::GetClassIDStatic(), kDidModifyBounds, CountMeshMessage<&kDidModifyBounds>, 0);
    RegisterMessageCallback(TextAsset::GetClassIDStatic(), kDidDeleteMesh, CountMeshMessage<&kDidDeleteMesh>, 0);
    // The listening class (the mesh filter) also writes down the particles' collisions.
    RegisterMessageCallback(kListeningClassID, kParticleCollisionEvent, RecordSceneMessage,
                            GameObject::GetClassIDStatic());
    InitializeMessageHandlers();
}
