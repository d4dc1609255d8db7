// Writes the two-level data folder of the level-change run.
// Usage: make_level_change_data <data folder>
// Level 0 ("mainData"): the global managers, a camera drawing red on the left half above
// everything and the LevelChangeFirst script. Level 1 ("level0", as the levels after the
// first are numbered from 0): a camera drawing blue on the whole screen, the
// LevelChangeSecond script, the LevelChangeBundles script (the run puts the sample bundles
// beside the levels) and a GUI picture of a texture that nothing else uses.
// The bundle-scene run's folder "BundleScene": a first level ("mainData") drawing red with the
// BundleSceneLoader script, and the container "Scenes.orvex3d" that the run serves, holding
// the scenes "Meadow" (green) and "Lagoon" (blue), each with a BundleSceneListener.

#include "SerializedTools/SceneFileContents.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "WebStreamWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kGameAssembly = "Assembly-CSharp.dll";

// A stored-active game object with its transform and the given component.
GameObject* AddGameObject(SceneFileContents& file, const char* name, const char* component) {
    return file.AddGameObject(name, Vector3f(0, 0, 0), Vector3f(0, 0, 0), component);
}

bool AddScript(SceneFileContents& file, const char* gameObjectName, const char* className) {
    // The script object goes before its game object, as the levels have always been written.
    const int32_t scriptID = file.NextSceneID();
    GameObject* gameObject = AddGameObject(file, gameObjectName, nullptr);
    std::string error;
    if (!file.AddScript(*gameObject, className, kGameAssembly, scriptID, error)) {
        std::fprintf(stderr, "make_level_change_data: %s\n", error.c_str());
        return false;
    }
    return true;
}

void AddCamera(SceneFileContents& file, const char* name, const Rectf& rect, float depth, const ColorRGBAFloat& background) {
    Camera& camera = ComponentOf<Camera>(*AddGameObject(file, name, "Camera"));
    camera.SetClearFlags(1);
    camera.SetBackgroundColor(background);
    camera.SetNormalizedViewportRect(rect);
    camera.SetDepth(depth);
}

void AddRenderSettings(SceneFileContents& file) {
    RenderSettings* settings = file.Add(CreateObjectAtRuntime<RenderSettings>(), 100);
    settings->Reset();
}

// The global managers the player reads; the other slots get new managers.
void AddGlobalManagers(SceneFileContents& file, const std::vector<std::string>& levels) {
    file.SetHoldsGlobalManagers();
    const int kStoredSlots[] = {kPlayerSettings, kInputManager, kTagManager,   kAudioManager,    kRenderManager,
                                kTimeManager,    kPhysicsManager, kBuildSettings, kQualitySettings, kMonoManager};
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kStoredSlots) {
        Object* manager = Object::CreateByClassID(table.classIDs[slot], 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        if (slot == kBuildSettings) {
            static_cast<BuildSettings*>(manager)->SetLevels(levels);
        }
        if (slot == kMonoManager) static_cast<MonoManager*>(manager)->SetAssemblyNames({"OrvexEngine.dll", "", kGameAssembly});
        file.Add(manager, slot + 1);
    }
}

bool WriteFirstLevel(const std::string& path) {
    SceneFileContents file;
    AddGlobalManagers(file, {"Assets/First.orvex", "Assets/Second.orvex"});
    AddRenderSettings(file);
    AddCamera(file, "First Camera", Rectf(0.0f, 0.0f, 0.5f, 1.0f), 1.0f, ColorRGBAFloat(0.9f, 0.1f, 0.1f, 1.0f));
    return AddScript(file, "First Script", "LevelChangeFirst") && file.Write(path);
}

bool WriteSecondLevel(const std::string& path) {
    SceneFileContents file;
    AddRenderSettings(file);
    AddCamera(file, "Second Camera", Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, ColorRGBAFloat(0.1f, 0.2f, 0.9f, 1.0f));
    Texture2D* texture = file.AddNext(CreateObjectAtRuntime<Texture2D>());
    texture->SetName("Doomed");
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0);
    std::vector<ColorRGBAByte> pixels(16, ColorRGBAByte(255, 255, 0, 255));
    texture->SetPixels32(pixels.data(), 0);
    ComponentOf<GUITexture>(*AddGameObject(file, "Picture", "GUITexture")).SetTexture(texture);
    return AddScript(file, "Second Script", "LevelChangeSecond") && AddScript(file, "Bundle Script", "LevelChangeBundles") &&
           file.Write(path);
}

bool WriteBundleSceneStart(const std::string& path) {
    SceneFileContents file;
    AddGlobalManagers(file, {"Assets/Start.orvex"});
    AddRenderSettings(file);
    AddCamera(file, "Start Camera", Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, ColorRGBAFloat(0.9f, 0.1f, 0.1f, 1.0f));
    return AddScript(file, "Loader", "BundleSceneLoader") && file.Write(path);
}

bool WriteBundledScene(const std::string& path, const std::string& name, const ColorRGBAFloat& background) {
    SceneFileContents file;
    AddRenderSettings(file);
    AddCamera(file, (name + " Camera").c_str(), Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, background);
    return AddScript(file, name.c_str(), "BundleSceneListener") && file.Write(path);
}

// The scenes are written as level files first, then packed as the bundle's streamed scenes.
bool WriteSceneBundle(const std::string& folder) {
    const struct {
        const char* name;
        ColorRGBAFloat background;
    } scenes[] = {{"Meadow", ColorRGBAFloat(0.1f, 0.8f, 0.2f, 1.0f)}, {"Lagoon", ColorRGBAFloat(0.1f, 0.2f, 0.9f, 1.0f)}};
    std::vector<WebStreamFile> files;
    for (const auto& scene : scenes) {
        const std::string path = JoinPath(folder, scene.name);
        std::string bytes;
        if (!WriteBundledScene(path, scene.name, scene.background) || !ReadWholeFileToString(bytes, path)) {
            return false;
        }
        std::remove(path.c_str());
        files.push_back({std::string("BuildPlayer-") + scene.name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    const std::vector<uint8_t> container = WriteWebStream(files, WebStreamLayout());
    FILE* out = std::fopen(JoinPath(folder, "Scenes.orvex3d").c_str(), "wb");
    const bool written = out != nullptr && std::fwrite(container.data(), 1, container.size(), out) == container.size();
    return (out == nullptr || std::fclose(out) == 0) && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_level_change_data <data folder>\n");
        return 2;
    }
    StartObjectModelForWriting();
    NullGfxDevice device;
    SetGfxDevice(&device);
    const std::string folder = argv[1];
    const bool written = CreateFolderRecursive(folder) && WriteFirstLevel(JoinPath(folder, "mainData")) &&
                         WriteSecondLevel(JoinPath(folder, "level0")) &&
                         CreateFolderRecursive(JoinPath(folder, "BundleScene")) &&
                         WriteBundleSceneStart(JoinPath(folder, "BundleScene/mainData")) &&
                         WriteSceneBundle(JoinPath(folder, "BundleScene"));
    SetGfxDevice(nullptr);
    if (!written) {
        std::fprintf(stderr, "make_level_change_data: cannot write the levels into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
