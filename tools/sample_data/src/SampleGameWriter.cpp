#include "SampleData/SampleGameWriter.h"

#include "SampleData/SampleDataWriter.h"
#include "SampleMeshes.h"
#include "SampleShaders.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const int kStoredManagerSlots[] = {kPlayerSettings, kInputManager, kTagManager,   kAudioManager, kRenderManager,
                                   kTimeManager,    kPhysicsManager, kBuildSettings, kQualitySettings,
                                   kMonoManager};
const int32_t kRenderSettingsID = 100;
// The built-in "MainCamera" tag.
const unsigned kMainCameraTag = 5;
const int32_t kFirstAssetID = 200;

void AddGlobalManagers(SceneFileContents& file) {
    file.SetHoldsGlobalManagers();
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kStoredManagerSlots) {
        Object* manager = Object::CreateByClassID(table.classIDs[slot], 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        if (slot == kBuildSettings) {
            static_cast<BuildSettings*>(manager)->SetLevels({"Assets/CrateRoom.orvex", "Assets/Valley.orvex"});
        }
        if (slot == kMonoManager) {
            static_cast<MonoManager*>(manager)->SetAssemblyNames({"OrvexEngine.dll", "", kSampleScriptAssembly});
        }
        if (slot == kPlayerSettings) {
            static_cast<PlayerSettings*>(manager)->SetCompanyName(kSampleCompanyName);
            static_cast<PlayerSettings*>(manager)->SetProductName("Orvex Sample Game");
        }
        file.Add(manager, slot + 1);
    }
}

// The level's sky and ambient light; each level file has its own sky.
void AddSky(SceneFileContents& file, int32_t& assetID, const ColorRGBAFloat& ambient) {
    Shader* sky = file.Add(CreateObjectAtRuntime<Shader>(), assetID++);
    sky->SetName("Sample/Sky");
    sky->SetScript(kSampleSkyShaderSource);
    Material* skyMaterial = file.Add(Material::CreateForShader(sky, 0), assetID++);
    skyMaterial->SetName("Sky");
    RenderSettings* settings = file.Add(CreateObjectAtRuntime<RenderSettings>(), kRenderSettingsID);
    settings->Reset();
    settings->SetSkyboxMaterial(skyMaterial);
    settings->SetAmbientLight(ambient);
}

Camera& AddCamera(SceneFileContents& file, const Vector3f& position, const Vector3f& angles) {
    GameObject* eye = file.AddGameObject("Main Camera", position, angles, "Camera", "AudioListener");
    // Tagged so that scripts find it as the main camera.
    eye->SetTag(kMainCameraTag);
    Camera& camera = ComponentOf<Camera>(*eye);
    // The sky fills what the level leaves.
    camera.SetClearFlags(1);
    camera.SetBackgroundColor(ColorRGBAFloat(0.2f, 0.25f, 0.35f));
    return camera;
}

Light& AddLight(SceneFileContents& file, const char* name, int type, const Vector3f& position, const Vector3f& angles,
                const ColorRGBAFloat& color, float intensity) {
    Light& light = ComponentOf<Light>(*file.AddGameObject(name, position, angles, "Light"));
    light.SetType(type);
    light.SetColor(color);
    light.SetIntensity(intensity);
    // No lightmaps: every light lights in real time.
    light.SetLightmapping(Light::kRealtimeOnly);
    return light;
}

// A second of two sines a fifth apart, whole periods of both so that the loop is seamless.
std::vector<uint8_t> HumPcm() {
    const int frames = kSampleGameHumFrequency;
    std::vector<uint8_t> pcm;
    pcm.reserve(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleGameHumFrequency;
        const double value = 0.2 * std::sin(2.0 * 3.14159265358979 * 220.0 * t) +
                             0.12 * std::sin(2.0 * 3.14159265358979 * 330.0 * t);
        const int16_t sample = static_cast<int16_t>(std::lround(value * 32767.0));
        pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
        pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
    return pcm;
}

int32_t ColorPropertyID() {
    static int32_t id = Lumeloom::ShaderPropertyName::kNotInitialized;
    if (id == Lumeloom::ShaderPropertyName::kNotInitialized) Lumeloom::ShaderPropertyName::Init(id, "_Color");
    return id;
}

// The crate the room's script copies: an orange lit cube with a box collider, a rigid body and
// the script that counts its landings. The script puts it away before it falls.
bool AddCratePrefab(SceneFileContents& file, int32_t& assetID, std::string& error) {
    Shader* lit = file.Add(CreateObjectAtRuntime<Shader>(), assetID++);
    lit->SetName("Sample/Lit Diffuse");
    lit->SetScript(kSampleLitShaderSource);
    Material* orange = file.Add(Material::CreateForShader(lit, 0), assetID++);
    orange->SetName("Crate");
    orange->SetColor(ColorPropertyID(), ColorRGBAFloat(0.85f, 0.45f, 0.15f));
    Mesh* cube = file.Add(MakeCubeMesh(), assetID++);
    GameObject* crate = file.AddMadeGameObject(CreateFlaggedGameObject(kSampleGameCratePrefab, false, 0, "Transform",
                                                                       "MeshFilter", "MeshRenderer", "BoxCollider",
                                                                       "Rigidbody", static_cast<char*>(nullptr)));
    Transform& transform = ComponentOf<Transform>(*crate);
    transform.SetLocalPosition(Vector3f(0, 20, 0));
    transform.SetLocalScale(Vector3f(0.8f, 0.8f, 0.8f));
    ComponentOf<MeshFilter>(*crate).SetSharedMesh(PPtr<Mesh>(cube));
    // The collider is the cube's: made before the mesh was set, it has no size of its own.
    ComponentOf<BoxCollider>(*crate).SetSize(Vector3f(1, 1, 1));
    ComponentOf<BoxCollider>(*crate).SetCenter(Vector3f(0, 0, 0));
    ComponentOf<MeshRenderer>(*crate).SetMaterial(PPtr<Material>(orange), 0);
    return file.AddScript(*crate, kSampleGameCrateClass, kSampleScriptAssembly, assetID++, error);
}

bool WriteCrateRoom(const std::string& path, std::string& error) {
    SceneFileContents file;
    AddGlobalManagers(file);
    int32_t assetID = kFirstAssetID;
    AddSky(file, assetID, ColorRGBAFloat(0.25f, 0.25f, 0.3f));
    AudioClip* hum = file.Add(CreateObjectAtRuntime<AudioClip>(), assetID++);
    hum->SetName("Hum");
    hum->SetAudioData(AudioClip::WrapInWav(HumPcm(), 1, kSampleGameHumFrequency, 16), FMOD_SOUND_TYPE_WAV,
                      FMOD_SOUND_FORMAT_PCM16, AudioClip::kDecompressOnLoad, true);

    AddCamera(file, Vector3f(0, 4.5f, -9.5f), Vector3f(20, 0, 0));
    Light& sun = AddLight(file, "Directional Light", Light::kDirectional, Vector3f(0, 8, 0), Vector3f(55, -35, 0),
                          ColorRGBAFloat(1.0f, 0.96f, 0.88f), 0.6f);
    // Hard shadows: the crates' fall on the floor. The room's script turns them off near its
    // end, so that a run shows the floor with and without them.
    sun.SetShadows(1);
    Light& lamp = AddLight(file, "Point Light", Light::kPoint, Vector3f(-3, 2.5f, 1), Vector3f(0, 0, 0),
                           ColorRGBAFloat(1.0f, 0.6f, 0.3f), 1.0f);
    lamp.SetRange(7.0f);
    Light& spot = AddLight(file, "Spot Light", Light::kSpot, Vector3f(4, 5, 3.5f), Vector3f(90, 0, 0),
                           ColorRGBAFloat(0.5f, 0.7f, 1.0f), 1.5f);
    spot.SetRange(9.0f);
    spot.SetSpotAngle(50.0f);

    GameObject* drone = file.AddGameObject("Drone", Vector3f(0, 2.5f, 5), Vector3f(0, 0, 0), "AudioSource", "TrailRenderer");
    AudioSource& source = ComponentOf<AudioSource>(*drone);
    source.SetClip(hum);
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    source.SetMinDistance(2.0f);
    source.SetMaxDistance(30.0f);
    ComponentOf<TrailRenderer>(*drone).SetTime(1.0f);

    if (!AddCratePrefab(file, assetID, error)) return false;
    GameObject* game = file.AddGameObject("Game", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (!file.AddScript(*game, kSampleGameRoomClass, kSampleScriptAssembly, assetID++, error)) return false;
    if (!file.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteValley(const std::string& path, std::string& error) {
    SceneFileContents file;
    int32_t assetID = kFirstAssetID;
    AddSky(file, assetID, ColorRGBAFloat(0.35f, 0.35f, 0.4f));
    AddCamera(file, Vector3f(-8, 8, -18), Vector3f(25, 0, 0));
    AddLight(file, "Directional Light", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(50, 30, 0),
             ColorRGBAFloat(1.0f, 0.97f, 0.9f), 0.7f);
    GameObject* game = file.AddGameObject("Game", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (!file.AddScript(*game, kSampleGameValleyClass, kSampleScriptAssembly, assetID++, error)) return false;
    if (!file.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool WriteSampleGame(const std::string& folder, std::string& error) {
    if (!CreateFolderRecursive(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    return WriteCrateRoom(JoinPath(folder, "mainData"), error) && WriteValley(JoinPath(folder, "level0"), error);
}
