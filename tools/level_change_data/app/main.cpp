// Writes the two-level data folder of the level-change run.
// Usage: make_level_change_data <data folder>
// Level 0 ("mainData"): the global managers, a camera drawing red on the left half above
// everything and the LevelChangeFirst script. Level 1 ("level0", as the levels after the
// first are numbered from 0): a camera drawing blue on the whole screen, the
// LevelChangeSecond script, the LevelChangeBundles script (the run puts the sample bundles
// beside the levels) and a GUI picture of a texture that nothing else uses.

#include "SerializedTools/SerializedFileWriter.h"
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

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kGameAssembly = "Assembly-CSharp.dll";

// The objects of one file with their path ids, deleted once written.
class LevelFile {
public:
    ~LevelFile() {
        for (auto entry = m_Objects.rbegin(); entry != m_Objects.rend(); ++entry) {
            if (Object* object = Object::LookupObjectById(entry->first)) DeleteObjectNow(object);
        }
    }

    template <class T>
    T* Add(T* object) {
        m_Objects.emplace_back(object->GetInstanceID(), m_NextPathID++);
        return object;
    }
    template <class T>
    T* AddAt(T* object, int32_t pathID) {
        m_Objects.emplace_back(object->GetInstanceID(), pathID);
        return object;
    }

    // A stored-active game object with its transform and the given component.
    GameObject* AddGameObject(const char* name, const char* component) {
        GameObject* gameObject =
            CreateFlaggedGameObject(name, false, 0, "Transform", component, static_cast<char*>(nullptr));
        gameObject->SetActiveFlag(true);
        Add(gameObject);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i) Add(gameObject->GetComponentAtIndex(i));
        return gameObject;
    }

    bool AddScript(const char* gameObjectName, const char* className) {
        MonoScript* script = Add(CreateObjectAtRuntime<MonoScript>());
        script->InitWithNames("", className, "", kGameAssembly, false);
        script->SetName(className);
        GameObject* gameObject = AddGameObject(gameObjectName, nullptr);
        std::string error;
        Component* component =
            ProduceAndAttachComponent(*gameObject, MonoBehaviour::GetClassIDStatic(), script, &error);
        if (component == nullptr) {
            std::fprintf(stderr, "make_level_change_data: cannot attach %s: %s\n", className, error.c_str());
            return false;
        }
        Add(component);
        return true;
    }

    bool Write(const std::string& path) const {
        std::vector<std::pair<InstanceID, int32_t> > sorted = m_Objects;
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::pair<InstanceID, int32_t>& a, const std::pair<InstanceID, int32_t>& b) {
                      return a.second < b.second;
                  });
        SerializedFileWriter writer(9, false);
        for (const auto& entry : sorted) writer.SetReference(entry.first, 0, entry.second);
        std::vector<int> classesWritten;
        for (const auto& entry : sorted) {
            Object* object = Object::LookupObjectById(entry.first);
            const int classID = object->GetClassID();
            const bool firstOfClass =
                std::find(classesWritten.begin(), classesWritten.end(), classID) == classesWritten.end();
            if (firstOfClass) classesWritten.push_back(classID);
            writer.AddObject(entry.second, *object, classID, firstOfClass);
        }
        return writer.WriteToFile(path);
    }

private:
    std::vector<std::pair<InstanceID, int32_t> > m_Objects;
    int32_t m_NextPathID = 1000;
};

template <class T>
T& ComponentOf(GameObject& gameObject) {
    return *static_cast<T*>(gameObject.FindComponentOfExactClass(T::GetClassIDStatic()));
}

void AddCamera(LevelFile& file, const char* name, const Rectf& rect, float depth, const ColorRGBAFloat& background) {
    Camera& camera = ComponentOf<Camera>(*file.AddGameObject(name, "Camera"));
    camera.SetClearFlags(1);
    camera.SetBackgroundColor(background);
    camera.SetNormalizedViewportRect(rect);
    camera.SetDepth(depth);
}

void AddRenderSettings(LevelFile& file) {
    RenderSettings* settings = file.AddAt(CreateObjectAtRuntime<RenderSettings>(), 100);
    settings->Reset();
}

// The global managers the player reads; the other slots get new managers.
void AddGlobalManagers(LevelFile& file) {
    const int kStoredSlots[] = {kPlayerSettings, kInputManager, kTagManager,   kAudioManager,    kRenderManager,
                                kTimeManager,    kPhysicsManager, kBuildSettings, kQualitySettings, kMonoManager};
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kStoredSlots) {
        Object* manager = Object::CreateByClassID(table.classIDs[slot], 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        if (slot == kBuildSettings) {
            static_cast<BuildSettings*>(manager)->SetLevels({"Assets/First.orvex", "Assets/Second.orvex"});
        }
        if (slot == kMonoManager) static_cast<MonoManager*>(manager)->SetAssemblyNames({"OrvexEngine.dll", "", kGameAssembly});
        file.AddAt(manager, slot + 1);
    }
}

bool WriteFirstLevel(const std::string& path) {
    LevelFile file;
    AddGlobalManagers(file);
    AddRenderSettings(file);
    AddCamera(file, "First Camera", Rectf(0.0f, 0.0f, 0.5f, 1.0f), 1.0f, ColorRGBAFloat(0.9f, 0.1f, 0.1f, 1.0f));
    return file.AddScript("First Script", "LevelChangeFirst") && file.Write(path);
}

bool WriteSecondLevel(const std::string& path) {
    LevelFile file;
    AddRenderSettings(file);
    AddCamera(file, "Second Camera", Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, ColorRGBAFloat(0.1f, 0.2f, 0.9f, 1.0f));
    Texture2D* texture = file.Add(CreateObjectAtRuntime<Texture2D>());
    texture->SetName("Doomed");
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0);
    std::vector<ColorRGBAByte> pixels(16, ColorRGBAByte(255, 255, 0, 255));
    texture->SetPixels32(pixels.data(), 0);
    ComponentOf<GUITexture>(*file.AddGameObject("Picture", "GUITexture")).SetTexture(texture);
    return file.AddScript("Second Script", "LevelChangeSecond") && file.AddScript("Bundle Script", "LevelChangeBundles") &&
           file.Write(path);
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
                         WriteSecondLevel(JoinPath(folder, "level0"));
    SetGfxDevice(nullptr);
    if (!written) {
        std::fprintf(stderr, "make_level_change_data: cannot write the levels into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
