/*
 * Builds a small level out of live engine objects, serializes them into one file and destroys them
 * again. WritePlayerCheckData creates the managers first, then the render settings, the camera and
 * the scripts, handing each to a CheckLevel that assigns its id in the file. Nothing is written
 * until all of them exist, so a script that cannot be attached leaves no new file. The CheckLevel
 * is a local, so its destructor cleans up on success and failure alike.
 */
#include "PlayerChecks/PlayerCheckDataWriter.h"

#include "SerializedTools/BuiltinShaderMap.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Everything the file holds with its path id: the global managers at their slot + 1, the
// level's objects from 100 on. Deleted again once written.
class CheckLevel {
public:
    // Runs backwards, so components go before the game object that holds them. Looking up by
    // instance id, not by a kept pointer, skips an object that is already gone.
    ~CheckLevel() {
        for (auto i = m_Objects.rbegin(); i != m_Objects.rend(); ++i) {
            if (Object* object = Object::LookupObjectById(i->first)) DeleteObjectNow(object);
        }
    }

    // The slot indexes the global manager table and also fixes the file id: slot 0 becomes id 1,
    // so no manager gets id 0.
    Object* AddManager(int slot) {
        Object* manager =
            Object::CreateByClassID(GetGlobalManagerTable().classIDs[slot], 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        m_Objects.emplace_back(manager->GetInstanceID(), slot + 1);
        return manager;
    }

    // Returns its argument so that creating and registering fit in one expression. Ids follow call
    // order: the render settings get 100, the camera's game object 101, then its components.
    template <class T>
    T* Add(T* object) {
        m_Objects.emplace_back(object->GetInstanceID(), m_NextID++);
        return object;
    }

    // The managers were added first, so the list is in path-id order as files keep it.
    bool Write(const std::string& path) const {
        SerializedFileWriter writer(9, false);
        AddBuiltinShaderMap(writer);
        // All ids are registered before the first object is added, because objects refer to others
        // that come later in the list, as the game object does to its components.
        for (const auto& entry : m_Objects) writer.SetReference(entry.first, 0, entry.second);
        std::vector<int> classesWritten;
        for (const auto& entry : m_Objects) {
            Object* object = Object::LookupObjectById(entry.first);
            const int classID = object->GetClassID();
            // True just for the first object of a class in the list. With two scripts, the first
            // MonoScript and the first MonoBehaviour pass true, the second of each false.
            bool firstOfClass = true;
            for (int written : classesWritten) firstOfClass = firstOfClass && written != classID;
            if (firstOfClass) classesWritten.push_back(classID);
            writer.AddObject(entry.second, *object, classID, firstOfClass);
        }
        return writer.WriteToFile(path);
    }

private:
    std::vector<std::pair<InstanceID, int32_t> > m_Objects;
    // Must stay above every manager's slot + 1, or two objects would share an id.
    int32_t m_NextID = 100;
};

}  // namespace

bool WritePlayerCheckData(const std::string& folder, const std::vector<std::string>& scripts, std::string& error) {
    if (!CreateFolderRecursive(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    CheckLevel level;
    // Those the player preloads, and the one naming the assemblies; in slot order, as the file
    // lists them.
    std::vector<int> slots = {kPlayerSettings, kInputManager,   kRenderManager,
                              kMonoManager,    kBuildSettings,  kQualitySettings};
    std::sort(slots.begin(), slots.end());
    for (int slot : slots) {
        Object* manager = level.AddManager(slot);
        if (slot == kMonoManager) {
            static_cast<MonoManager*>(manager)->SetAssemblyNames({"OrvexEngine.dll", "", "Assembly-CSharp.dll"});
        }
        if (slot == kBuildSettings) static_cast<BuildSettings*>(manager)->SetLevels({"Assets/Checks.orvex"});
    }
    level.Add(CreateObjectAtRuntime<RenderSettings>())->Reset();

    // The typed null pointer ends the list of component names.
    GameObject* cameraObject = level.Add(CreateFlaggedGameObject("Check Camera", false, 0, "Transform", "Camera",
                                                                 "AudioListener", static_cast<char*>(nullptr)));
    cameraObject->SetActiveFlag(true);
    // Runs before any script is attached. Script components are registered one by one further
    // down, so running this loop after them would list them twice.
    for (int i = 0; i < cameraObject->GetComponentCount(); ++i) level.Add(cameraObject->GetComponentAtIndex(i));
    // This lookup and the camera's below rely on the component names given at creation.
    static_cast<Transform*>(cameraObject->FindComponentOfExactClass(Transform::GetClassIDStatic()))
        ->SetLocalPosition(Vector3f(0, 0, kPlayerCheckCameraZ));
    Camera& camera = *static_cast<Camera*>(cameraObject->FindComponentOfExactClass(Camera::GetClassIDStatic()));
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(
        ColorRGBAFloat(kPlayerCheckBackground[0], kPlayerCheckBackground[1], kPlayerCheckBackground[2]));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kPlayerCheckOrthographicSize);

    for (const std::string& name : scripts) {
        MonoScript* script = level.Add(CreateObjectAtRuntime<MonoScript>());
        // The assembly name matches the one given to the MonoManager above, and both need changing
        // together.
        script->InitWithNames("", name, "", "Assembly-CSharp.dll", false);
        script->SetName(name.c_str());
        std::string attachError;
        Component* component =
            ProduceAndAttachComponent(*cameraObject, MonoBehaviour::GetClassIDStatic(), script, &attachError);
        if (component == nullptr) {
            error = "cannot give the camera the script " + name + ": " + attachError;
            return false;
        }
        // Each script thus takes two ids in a row, the MonoScript and then the component that uses
        // it.
        level.Add(component);
    }

    const std::string path = JoinPath(folder, "mainData");
    if (!level.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
