/*
 * Builds the showcase's objects in memory and writes them to one file, "mainData". The global
 * managers go into a SceneFileContents first, then the render settings, the camera, the light and
 * the script with its host object, each under a path ID. Nothing reaches the disk but the folder
 * until the single Write at the end, so an earlier failure returns with only the reason in
 * `error`.
 */
#include "BuiltinShowcase/BuiltinShowcaseWriter.h"

#include "SerializedTools/SceneFileContents.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The global managers read from "mainData"; the player makes the others.
const int kStoredManagerSlots[] = {kPlayerSettings, kInputManager, kTagManager,   kAudioManager, kRenderManager,
                                   kTimeManager,    kPhysicsManager, kBuildSettings, kQualitySettings,
                                   kMonoManager};
// Fixed IDs for the two objects that are neither managers nor part of the scene; both stay below
// 1000, where the scene objects' own numbers begin.
const int32_t kRenderSettingsPathID = 100;
const int32_t kScriptPathID = 200;
const int32_t kFirstSceneObjectPathID = 1000;

// Makes an axis from key names. Without a negative key it only runs from 0 to 1, which is enough
// for a button.
InputAxis KeyAxis(const char* name, const char* positive, const char* negative) {
    InputAxis axis(name);
    axis.positiveButton = StringToKeyCode(positive);
    axis.negativeButton = negative != nullptr ? StringToKeyCode(negative) : kKeyNone;
    // Fast enough that one frame of a held key reaches the end of the axis.
    axis.gravity = axis.sensitivity = 1000.0f;
    // Pressing the opposite key starts again from zero instead of passing through the old value.
    axis.snap = true;
    return axis;
}

void StoreAxes(InputManager& input) {
    std::vector<InputAxis>& axes = input.GetAxes();
    // The stored list replaces the defaults, so whatever the manager already holds must go before
    // the three axes are added.
    axes.clear();
    axes.push_back(KeyAxis(kShowcaseSteerAxis, "up", "down"));
    // The remote's enter key is the first mouse button while its pointer is the mouse.
    axes.push_back(KeyAxis(kShowcaseFireAxis, "mouse 0", nullptr));
    InputAxis tilt(kShowcaseTiltAxis);
    tilt.type = InputAxis::kJoystickAxis;
    tilt.axis = 1;
    // A stick pushed fully to its positive end, 1.0, reads as -1.0.
    tilt.invert = true;
    tilt.sensitivity = 1.0f;
    // Stick values within 0.2 of the centre read as zero, so a stick at rest does not drift.
    tilt.dead = 0.2f;
    axes.push_back(tilt);
}

void AddGlobalManagers(SceneFileContents& contents) {
    contents.SetHoldsGlobalManagers();
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kStoredManagerSlots) {
        Object* manager = Object::CreateByClassID(table.classIDs[slot], 0, kMemBaseObject, kCreateObjectDefault);
        // Reset comes before the setters below, so that it cannot overwrite the showcase's own
        // values with defaults.
        manager->Reset();
        if (slot == kBuildSettings) static_cast<BuildSettings*>(manager)->SetLevels({"Assets/Showcase.orvex"});
        if (slot == kMonoManager) {
            static_cast<MonoManager*>(manager)->SetAssemblyNames({"OrvexEngine.dll", "", kShowcaseScriptAssembly});
        }
        if (slot == kInputManager) StoreAxes(*static_cast<InputManager*>(manager));
        if (slot == kPlayerSettings) {
            static_cast<PlayerSettings*>(manager)->SetCompanyName("Orvex");
            static_cast<PlayerSettings*>(manager)->SetProductName("Orvex Showcase");
        }
        // The ID follows the manager's slot, not its place in the list above: slot 0 is stored as
        // 1, slot 4 as 5. Reordering the list leaves the IDs alone.
        contents.Add(manager, slot + 1);
    }
}

}  // namespace

bool WriteBuiltinShowcase(const std::string& folder, std::string& error) {
    if (!CreateFolderRecursive(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    SceneFileContents contents(kFirstSceneObjectPathID);
    AddGlobalManagers(contents);

    RenderSettings* settings = contents.Add(CreateObjectAtRuntime<RenderSettings>(), kRenderSettingsPathID);
    settings->Reset();
    settings->SetAmbientLight(ColorRGBAFloat(0.3f, 0.3f, 0.3f));

    // Ten units back on z and unrotated, the camera looks along +z at the origin, where the
    // script's host stands.
    GameObject* cameraObject = contents.AddGameObject("Main Camera", Vector3f(0, 0, -10), Vector3f(0, 0, 0), "Camera", "GUILayer");
    Camera& camera = ComponentOf<Camera>(*cameraObject);
    camera.SetClearFlags(1);
    camera.SetBackgroundColor(ColorRGBAFloat(kShowcaseBackground[0], kShowcaseBackground[1], kShowcaseBackground[2]));

    Light& sun = ComponentOf<Light>(
        *contents.AddGameObject("Directional Light", Vector3f(0, 5, -5), Vector3f(30, 20, 0), "Light"));
    sun.SetType(Light::kDirectional);
    sun.SetColor(ColorRGBAFloat(1, 1, 1));
    sun.SetIntensity(0.8f);
    sun.SetLightmapping(Light::kRealtimeOnly);

    MonoScript* script = contents.Add(CreateObjectAtRuntime<MonoScript>(), kScriptPathID);
    // The assembly name must be one of those given to the MonoManager above; both use the same
    // constant, so they stay in step.
    script->InitWithNames("", kShowcaseScriptClass, "", kShowcaseScriptAssembly, false);
    script->SetName(kShowcaseScriptClass);
    GameObject* host = contents.AddGameObject("Showcase", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    std::string attachError;
    // Attached separately because the behaviour needs its script object, which the component names
    // taken by AddGameObject cannot carry.
    Component* behaviour = ProduceAndAttachComponent(*host, MonoBehaviour::GetClassIDStatic(), script, &attachError);
    if (behaviour == nullptr) {
        error = "cannot attach the showcase script: " + attachError;
        return false;
    }
    // The behaviour was made outside AddGameObject, so it is added to the contents here, under the
    // next free scene ID.
    contents.Add(behaviour, contents.NextSceneID());

    const std::string path = JoinPath(folder, "mainData");
    if (!contents.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
