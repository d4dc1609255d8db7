/*
 * Builds the sample level and the sample bundles as live engine objects, then turns them into
 * files. WriteSampleData collects everything in one SceneFileContents, in the order managers,
 * assets, scene objects, and touches "mainData" only at the end. WriteSampleBundles makes a
 * separate set of objects for each bundle, serializes them to bytes in memory, deletes them and
 * then writes the container. Both share the lit shader's source and the "_Color" property lookup,
 * and both stop at the first failure with the reason in `error`.
 */
#include "SampleData/SampleDataWriter.h"
#include "SampleData/SampleShaderParsing.h"

#include "SampleMeshes.h"
#include "SampleShaders.h"
#include "SerializedTools/AssetBundleWriter.h"
#include "SerializedTools/SceneFileContents.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The global managers the player reads from "mainData"; the other slots get new managers.
const int kStoredManagerSlots[] = {kPlayerSettings, kInputManager, kTagManager,   kAudioManager, kRenderManager,
                                   kTimeManager,    kPhysicsManager, kBuildSettings, kQualitySettings,
                                   kMonoManager};

// The id is looked up on the first call and kept in the static, so later calls skip the name
// lookup.
int32_t ColorPropertyID() {
    static int32_t id = Lumeloom::ShaderPropertyName::kNotInitialized;
    if (id == Lumeloom::ShaderPropertyName::kNotInitialized) Lumeloom::ShaderPropertyName::Init(id, "_Color");
    return id;
}

// One second of the tone at 16 bits, a whole number of periods so that the loop is seamless.
std::vector<uint8_t> TonePcm() {
    // 44100 x 1.0 gives 44100 frames, which hold exactly 440 periods at 440 Hz. A pitch of 440.5
    // would end half a period in, and the loop would jump there.
    const int frames = static_cast<int>(kSampleToneFrequency * kSampleToneSeconds);
    std::vector<uint8_t> pcm;
    pcm.reserve(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double phase = 2.0 * 3.14159265358979 * kSampleTonePitch * i / kSampleToneFrequency;
        // A quarter of full scale: 0.25 x 32767 rounds to a peak of 8192, well inside 16 bits.
        const int16_t sample = static_cast<int16_t>(std::lround(0.25 * 32767.0 * std::sin(phase)));
        // Low byte first, the order in which a WAV file holds its samples.
        pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
        pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
    return pcm;
}

// Each stored manager is created from its slot's class, reset to its defaults and only then given
// the sample's own values; a Reset after the setters could undo them. A slot missing from
// kStoredManagerSlots gets nothing in the file.
void AddGlobalManagers(SceneFileContents& scene) {
    scene.SetHoldsGlobalManagers();
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot : kStoredManagerSlots) {
        Object* manager = Object::CreateByClassID(table.classIDs[slot], 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        if (slot == kBuildSettings) static_cast<BuildSettings*>(manager)->SetLevels({"Assets/Sample.orvex"});
        // The engine assembly, no editor assembly, the sample's scripts; all in "Managed/".
        if (slot == kMonoManager) {
            static_cast<MonoManager*>(manager)->SetAssemblyNames(
                {"OrvexEngine.dll", "", kSampleScriptAssembly});
        }
        // A game's own axis beside the defaults, so that the stored list is the game's.
        if (slot == kInputManager) {
            InputAxis spin("Spin");
            spin.positiveButton = StringToKeyCode("page up");
            spin.negativeButton = StringToKeyCode("page down");
            spin.gravity = spin.sensitivity = 3.0f;
            static_cast<InputManager*>(manager)->GetAxes().push_back(spin);
        }
        if (slot == kPlayerSettings) {
            // The names give the preferences file its name and the caches their folder.
            static_cast<PlayerSettings*>(manager)->SetCompanyName(kSampleCompanyName);
            static_cast<PlayerSettings*>(manager)->SetProductName(kSampleProductName);
        }
        // The path id follows from the slot, not from the order of the list, so reordering
        // kStoredManagerSlots moves no manager to another id.
        scene.Add(manager, slot + 1);
    }
}

// The materials made here share the one shader passed in and differ by name and colour. The caller
// picks the path id, which must not be in use yet.
Material* AddLitMaterial(SceneFileContents& scene, Shader* shader, const char* name, const ColorRGBAFloat& color,
                         int32_t pathID) {
    Material* material = scene.Add(Material::CreateForShader(shader, 0), pathID);
    material->SetName(name);
    material->SetColor(ColorPropertyID(), color);
    return material;
}

// The mesh and the material are referenced, not made, here: the red and the blue cube use the same
// mesh with different materials. Size comes from the transform's scale alone.
GameObject* AddRenderer(SceneFileContents& scene, const char* name, Mesh* mesh, Material* material,
                        const Vector3f& position, const Vector3f& angles, const Vector3f& scale) {
    GameObject* gameObject = scene.AddGameObject(name, position, angles, "MeshFilter", "MeshRenderer");
    ComponentOf<Transform>(*gameObject).SetLocalScale(scale);
    ComponentOf<MeshFilter>(*gameObject).SetSharedMesh(PPtr<Mesh>(mesh));
    ComponentOf<MeshRenderer>(*gameObject).SetMaterial(PPtr<Material>(material), 0);
    return gameObject;
}

// A bundle whose main asset is a lit cube prefab of the bundle's name, with its own mesh in
// the bundle's file and its shader and material in a second file of the container, which an
// empty file stands before (one holding nothing must not hold back the files after it), in
// the container form asked for.
bool WriteSampleBundle(const std::string& path, const char* name, const ColorRGBAFloat& color, bool compressed) {
    // Each bundle gets its own shader, material and mesh, because all of them are deleted before
    // this function returns.
    Shader* shader = MakeSampleShader("Sample/Lit Diffuse", kSampleLitShaderSource);
    Material* material = Material::CreateForShader(shader, 0);
    material->SetName(name);
    material->SetColor(ColorPropertyID(), color);
    Mesh* cube = MakeCubeMesh();
    GameObject* prefab = CreateFlaggedGameObject(name, false, 0, "Transform", "MeshFilter", "MeshRenderer",
                                                 static_cast<char*>(nullptr));
    // The prefab is created with the flag false and switched on here, so that it is stored as
    // active.
    prefab->SetActiveFlag(true);
    ComponentOf<MeshFilter>(*prefab).SetSharedMesh(PPtr<Mesh>(cube));
    ComponentOf<MeshRenderer>(*prefab).SetMaterial(PPtr<Material>(material), 0);
    // The objects of the bundle's main file: the prefab, its three components and the mesh, five
    // in all.
    std::vector<Object*> objects = {prefab};
    for (int i = 0; i < prefab->GetComponentCount(); ++i) objects.push_back(prefab->GetComponentAtIndex(i));
    objects.push_back(cube);
    // These two go into the second file. The same list is given to WriteAssetBundleFile and to
    // WriteObjectsFile below, so that both see the same objects in the same order.
    const std::vector<Object*> elsewhere = {material, shader};
    BundleAsset asset;
    // The asset's path is in lower case: "RawCube" is stored as "rawcube".
    asset.path = ToLower(std::string(name));
    asset.asset = prefab;
    asset.preload = objects;
    // The preload list spans both files, the five objects of the main one and then the material
    // and the shader, since the prefab cannot be drawn without them.
    asset.preload.insert(asset.preload.end(), elsewhere.begin(), elsewhere.end());
    const std::string fileName = std::string("CustomAssetBundle-") + name;
    // The main file refers to the second one by this name, so the container entry below has to
    // carry exactly the same string.
    const std::string materialFile = fileName + "-Material";
    const std::vector<uint8_t> file = WriteAssetBundleFile({asset}, objects, materialFile, elsewhere);
    // For "RawCube" the container holds "CustomAssetBundle-RawCube", then
    // "CustomAssetBundle-RawCube-Empty" with no bytes, then "CustomAssetBundle-RawCube-Material".
    const std::vector<uint8_t> container = WriteAssetBundleContainer(
        {{fileName, file}, {fileName + "-Empty", {}}, {materialFile, WriteObjectsFile(elsewhere)}}, compressed);
    // Everything is in the container's bytes by now, so the objects can go. They are deleted in
    // reverse: the mesh, the components from last to first, then the game object that owned them.
    // The material goes before the shader it was made for.
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) DeleteObjectNow(*object);
    DeleteObjectNow(material);
    DeleteObjectNow(shader);
    return WriteBufferToFile(container.data(), container.size(), path);
}

}  // namespace

// Bundles are written one after the other; when the second fails, the first stays in the folder.
bool WriteSampleBundles(const std::string& folder, std::string& error) {
    if (!CreateFolderRecursive(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    const struct {
        const char* name;
        ColorRGBAFloat color;
        bool compressed;
    } bundles[] = {
        {kSampleRawBundle, ColorRGBAFloat(0.1f, 0.85f, 0.2f), false},
        {kSampleLzmaBundle, ColorRGBAFloat(0.95f, 0.85f, 0.1f), true},
    };
    for (const auto& bundle : bundles) {
        const std::string path = JoinPath(folder, std::string(bundle.name) + ".orvex3d");
        if (!WriteSampleBundle(path, bundle.name, bundle.color, bundle.compressed)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

bool WriteSampleData(const std::string& folder, std::string& error) {
    if (!CreateFolderRecursive(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }
    // Scene objects are numbered from 1000, while assets count up from 200 and the render settings
    // sit at 100. The assets must stay below 1000 to keep the ranges apart.
    SceneFileContents scene(kSampleFirstSceneObjectID);
    AddGlobalManagers(scene);

    // Assets take their path ids in the order of the lines below: the lit shader is 200, the sky
    // shader 201, the sky material 202, and so on to the tone at 211 and the fetcher's script at
    // 212. An asset inserted between them shifts the ids of those after it.
    int32_t assetID = kSampleFirstAssetID;
    Shader* lit = scene.Add(MakeSampleShader("Sample/Lit Diffuse", kSampleLitShaderSource), assetID++);
    Shader* sky = scene.Add(MakeSampleShader("Sample/Sky", kSampleSkyShaderSource), assetID++);
    Material* skyMaterial = scene.Add(Material::CreateForShader(sky, 0), assetID++);
    skyMaterial->SetName("Sky");
    Material* ground = AddLitMaterial(scene, lit, "Ground", ColorRGBAFloat(0.6f, 0.6f, 0.55f), assetID++);
    Material* red = AddLitMaterial(scene, lit, "Red", ColorRGBAFloat(0.85f, 0.2f, 0.15f), assetID++);
    Material* blue = AddLitMaterial(scene, lit, "Blue", ColorRGBAFloat(0.2f, 0.35f, 0.9f), assetID++);
    Material* white = AddLitMaterial(scene, lit, "White", ColorRGBAFloat(0.95f, 0.95f, 0.95f), assetID++);
    MonoScript* spinner = scene.Add(CreateObjectAtRuntime<MonoScript>(), assetID++);
    // The assembly named here has to be one that the managed-runtime manager lists, as
    // AddGlobalManagers does for the game assembly.
    spinner->InitWithNames("", kSampleSpinnerClass, "", kSampleScriptAssembly, false);
    spinner->SetName(kSampleSpinnerClass);
    Mesh* plane = scene.Add(MakePlaneMesh(10.0f), assetID++);
    Mesh* cube = scene.Add(MakeCubeMesh(), assetID++);
    Mesh* sphere = scene.Add(MakeSphereMesh(24, 16), assetID++);
    AudioClip* tone = scene.Add(CreateObjectAtRuntime<AudioClip>(), assetID++);
    tone->SetName("Tone");
    // One channel, the sample rate and 16 bits must match what TonePcm produces, since the raw
    // samples carry no format of their own.
    tone->SetAudioData(AudioClip::WrapInWav(TonePcm(), 1, kSampleToneFrequency, 16), FMOD_SOUND_TYPE_WAV,
                       FMOD_SOUND_FORMAT_PCM16, AudioClip::kDecompressOnLoad, false);

    // The id is fixed rather than counted, so that a test can look the settings up by it. Reset
    // runs before the setters for the same reason as with the managers.
    RenderSettings* settings = scene.Add(CreateObjectAtRuntime<RenderSettings>(), kSampleRenderSettingsID);
    settings->Reset();
    settings->SetSkyboxMaterial(skyMaterial);
    settings->SetAmbientLight(ColorRGBAFloat(0.25f, 0.25f, 0.3f));

    GameObject* cameraObject =
        scene.AddGameObject("Main Camera", Vector3f(0, 3, -8), Vector3f(15, 0, 0), "Camera", "AudioListener");
    Camera& camera = ComponentOf<Camera>(*cameraObject);
    camera.SetClearFlags(1);
    camera.SetBackgroundColor(ColorRGBAFloat(0.2f, 0.2f, 0.25f));

    Light& sun =
        ComponentOf<Light>(*scene.AddGameObject("Directional Light", Vector3f(0, 5, 0), Vector3f(50, -30, 0), "Light"));
    sun.SetType(Light::kDirectional);
    sun.SetColor(ColorRGBAFloat(1.0f, 0.96f, 0.88f));
    sun.SetIntensity(0.7f);
    // The sample has no lightmaps: both lights light it in real time.
    sun.SetLightmapping(Light::kRealtimeOnly);
    Light& lamp =
        ComponentOf<Light>(*scene.AddGameObject("Point Light", Vector3f(1.5f, 2.0f, -1.5f), Vector3f(0, 0, 0), "Light"));
    lamp.SetType(Light::kPoint);
    lamp.SetColor(ColorRGBAFloat(1.0f, 0.7f, 0.4f));
    lamp.SetRange(8.0f);
    lamp.SetLightmapping(Light::kRealtimeOnly);

    const Vector3f none(0, 0, 0);
    // Each solid's height is half its scale: 0.5 for the red cube at 1, 0.75 for the blue one at
    // 1.5, 1 for the sphere at 2. Change the two together to keep them level with the ground at 0.
    AddRenderer(scene, "Ground", plane, ground, none, none, Vector3f(1, 1, 1));
    GameObject* redCube =
        AddRenderer(scene, "Red Cube", cube, red, Vector3f(-2, 0.5f, 0), Vector3f(0, 30, 0), Vector3f(1, 1, 1));
    AddRenderer(scene, "Blue Cube", cube, blue, Vector3f(2, 0.75f, 1), Vector3f(0, -20, 0), Vector3f(1.5f, 1.5f, 1.5f));
    AddRenderer(scene, "Sphere", sphere, white, Vector3f(0, 1, -1), none, Vector3f(2, 2, 2));

    AudioSource& source = ComponentOf<AudioSource>(*scene.AddGameObject("Tone", Vector3f(0, 1, 0), none, "AudioSource"));
    source.SetClip(tone);
    source.SetLoop(true);
    source.SetPlayOnAwake(true);

    // The red cube turns through its script.
    std::string attachError;
    // The script component is attached after AddRenderer has already added the cube to the scene,
    // so it has to be added to the scene separately below. A null result ends the whole write,
    // with the cause appended to `error`.
    Component* spinning = ProduceAndAttachComponent(*redCube, MonoBehaviour::GetClassIDStatic(), spinner, &attachError);
    if (spinning == nullptr) {
        error = "cannot give the red cube its script: " + attachError;
        return false;
    }
    scene.Add(spinning, scene.NextSceneID());

    // Fetches the sample bundles when the run gives their address.
    MonoScript* fetcherScript = scene.Add(CreateObjectAtRuntime<MonoScript>(), assetID++);
    fetcherScript->InitWithNames("", kSampleBundleFetcherClass, "", kSampleScriptAssembly, false);
    fetcherScript->SetName(kSampleBundleFetcherClass);
    GameObject* fetcher = scene.AddGameObject("Bundle Fetcher", none, none);
    // Attached and then added in two steps, like the red cube's script; attachError is reused, as
    // a failure there has already returned.
    Component* fetching = ProduceAndAttachComponent(*fetcher, MonoBehaviour::GetClassIDStatic(), fetcherScript, &attachError);
    if (fetching == nullptr) {
        error = "cannot give the bundle fetcher its script: " + attachError;
        return false;
    }
    scene.Add(fetching, scene.NextSceneID());

    const std::string path = JoinPath(folder, "mainData");
    // The first write to "mainData": the failures above return before it, leaving an existing file
    // as it was.
    if (!scene.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
