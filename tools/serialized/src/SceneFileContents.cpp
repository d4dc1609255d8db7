/*
 * Collects the objects of one scene or data file and writes them out with SerializedFileWriter.
 * The Add methods record an instance id and a path id for each object, and Write and the
 * destructor look the objects up again by instance id. StartObjectModelForWriting must run before
 * objects are made. Write leaves the objects as they are; the destructor deletes them.
 */
#include "SerializedTools/SceneFileContents.h"

#include "SerializedTools/BuiltinShaderMap.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Threads/Thread.h"

#include <algorithm>

// The order matters: classes are registered before the manager ids, class initialization and
// message handlers that build on them.
void StartObjectModelForWriting() {
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    SetPlayerRunning(false);
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
}

SceneFileContents::~SceneFileContents() {
    // Goes backwards, so components are deleted before the game object recorded ahead of them. The
    // lookup skips an object that has already been deleted.
    for (auto i = m_Objects.rbegin(); i != m_Objects.rend(); ++i) {
        if (Object* object = Object::LookupObjectById(i->first)) DeleteObjectNow(object);
    }
}

GameObject* SceneFileContents::AddGameObject(const char* name, const Vector3f& position, const Vector3f& angles,
                                             const char* component1, const char* component2) {
    GameObject* gameObject = AddMadeGameObject(
        CreateFlaggedGameObject(name, false, 0, "Transform", component1, component2, static_cast<char*>(nullptr)));
    ComponentOf<Transform>(*gameObject).SetLocalPosition(position);
    ComponentOf<Transform>(*gameObject).SetLocalEulerAngles(angles);
    return gameObject;
}

GameObject* SceneFileContents::AddMadeGameObject(GameObject* gameObject) {
    // Stored active so that the level's objects wake active.
    gameObject->SetActiveFlag(true);
    // The game object takes the next scene id and its components the ones after it: with 1000 next
    // and two components, the ids are 1000, 1001 and 1002. A component attached later is not
    // recorded here.
    AddNext(gameObject);
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) AddNext(gameObject->GetComponentAtIndex(i));
    return gameObject;
}

bool SceneFileContents::AddScript(GameObject& gameObject, const char* className, const char* assembly,
                                  int32_t scriptPathID, std::string& error) {
    // The script object is recorded before the attachment is tried, so after a failure it is still
    // part of the contents. The component takes the next scene id, not scriptPathID.
    MonoScript* script = Add(CreateObjectAtRuntime<MonoScript>(), scriptPathID);
    script->InitWithNames("", className, "", assembly, false);
    script->SetName(className);
    std::string attachError;
    Component* component = ProduceAndAttachComponent(gameObject, MonoBehaviour::GetClassIDStatic(), script, &attachError);
    if (component == nullptr) {
        error = std::string("cannot attach the script ") + className + ": " + attachError;
        return false;
    }
    AddNext(component);
    return true;
}

bool SceneFileContents::Write(const std::string& path) const {
    // Sorts a copy, because Write is const and the destructor relies on the order in which objects
    // were added.
    std::vector<std::pair<InstanceID, int32_t> > sorted = m_Objects;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::pair<InstanceID, int32_t>& a, const std::pair<InstanceID, int32_t>& b) {
                  return a.second < b.second;
              });
    SerializedFileWriter writer(9, false);
    // The map's entry comes first in the object table, although its path id is 5, and the built-in
    // file becomes file id 1. The scene's own objects use file id 0.
    if (m_HoldsGlobalManagers) AddBuiltinShaderMap(writer);
    // A separate pass, so that an object can refer to one with a higher path id.
    for (const auto& entry : sorted) writer.SetReference(entry.first, 0, entry.second);
    std::vector<int> typed;
    for (const auto& entry : sorted) {
        // Every recorded object must still exist here, as the result of the lookup is used
        // directly.
        Object* object = Object::LookupObjectById(entry.first);
        const int classID = object->GetClassID();
        const bool first = std::find(typed.begin(), typed.end(), classID) == typed.end();
        if (first) typed.push_back(classID);
        writer.AddObject(entry.second, *object, classID, first);
    }
    return writer.WriteToFile(path);
}
