#include "SampleData/SampleDataWriter.h"

#include "BuiltinResources/BuiltinResourcesWriter.h"

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Screenshot.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PersistentLevelServices.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <TestSupport/CapturedOutput.h>

#include <TestSupport/TempDir.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

int gCallsAfterLoading = 0;

template <class T>
std::vector<T*> LiveObjects() {
    std::vector<Object*> found;
    Object::FindObjectsOfType(T::GetClassIDStatic(), &found, false);
    std::vector<T*> typed;
    for (Object* object : found) typed.push_back(static_cast<T*>(object));
    return typed;
}

std::set<std::string> GameObjectNames() {
    std::set<std::string> names;
    for (GameObject* gameObject : LiveObjects<GameObject>()) names.insert(gameObject->GetName());
    return names;
}

}  // namespace

// The written folder goes through the player's own start-up and first-level load; its level's
// objects are live and a frame of its cameras renders on the headless context.
TEST(SampleDataTest, TheFirstLevelLoadsThroughThePlayerAndRenders) {
    SetPlayerRunning(true);
    GLES20DeviceScope device;
    ASSERT_TRUE(device.Start());
    QualitySettingsServices quality;
    quality.setLODBias = [](float bias) { GetLODManager().SetLODBias(bias); };
    QualitySettings::SetServices(quality);
    std::string log;
    {
        TestSupport::CapturedOutput output;
        ASSERT_TRUE(PlayerInitEngineNoGraphics(SAMPLE_DATA_DIR, SAMPLE_DATA_DIR));
        ASSERT_TRUE(PlayerInitEngineGraphics());
        // The first level's completion runs the calls waiting for it and applies the quality
        // level again.
        GetLODManager().SetLODBias(7.0f);
        GetDelayedCallManager().CallDelayed([](Object*, void*) { ++gCallsAfterLoading; }, GetBuildSettingsPtr(),
                                            0.0f, nullptr, 0.0f, nullptr, DelayedCallManager::kAfterLoadingCompleted);
        PlayerLoadFirstLevel();
        log = output.text();
    }
    EXPECT_FLOAT_EQ(1.0f, GetLODManager().GetLODBias());
    EXPECT_EQ(1, gCallsAfterLoading);
    // Bundles find their files through the persistent manager the start-up made.
    EXPECT_NE(nullptr, AssetBundleLoader::GetServices().registerMemoryFile);
    ASSERT_NE(nullptr, GetPlayerSettingsPtr());
    EXPECT_EQ(kSampleProductName, GetPlayerSettingsPtr()->GetProductName());

    // The stored axis list is the game's: the defaults and its own axis.
    ASSERT_NE(nullptr, GetInputManagerPtr());
    ASSERT_EQ(18u, GetInputManagerPtr()->GetAxes().size());
    EXPECT_EQ("Spin", GetInputManagerPtr()->GetAxes().back().name);
    EXPECT_EQ("page up", KeyCodeToString(GetInputManagerPtr()->GetAxes().back().positiveButton));

    // The built-in resources are read from beside mainData, and found by name.
    EXPECT_EQ(Font::GetClassIDStatic(),
              GetPersistentManager()->GetSerializedClassID(PersistentManager::kBuiltinResourcesPath, kBuiltinFontID));
    Font* arial = GetBuiltinResource<Font>("Arial.ttf");
    ASSERT_NE(nullptr, arial);
    EXPECT_NE(nullptr, arial->GetMaterial());

    // The start-up registered the built-in tags and layers.
    EXPECT_EQ(5, StringToTag("MainCamera"));
    EXPECT_EQ("Ignore Raycast", LayerToString(2));

    // Objects read from the files and objects made at run time draw their ids from ranges
    // apart: stored ones above 0, new ones from -10000 down.
    for (GameObject* gameObject : LiveObjects<GameObject>()) {
        EXPECT_GT(gameObject->GetInstanceID(), 0) << gameObject->GetName();
    }
    GameObject* made = CreateObjectAtRuntime<GameObject>();
    EXPECT_LE(made->GetInstanceID(), -10000);
    DestroyObjectWithChecks(made);

    BuildSettings* build = GetBuildSettingsPtr();
    ASSERT_NE(nullptr, build);
    EXPECT_EQ(1, build->GetLevelCount());
    EXPECT_EQ("mainData", build->GetLevelFileName(0));

    const std::set<std::string> expectedNames = {"Main Camera", "Directional Light", "Point Light", "Ground",
                                                 "Red Cube",    "Blue Cube",         "Sphere",      "Tone",
                                                 "Bundle Fetcher"};
    EXPECT_EQ(expectedNames, GameObjectNames());
    ASSERT_EQ(1u, LiveObjects<Camera>().size());
    EXPECT_TRUE(LiveObjects<Camera>()[0]->GetGameObjectPtr()->IsActive());
    std::multiset<int> lightTypes;
    for (Light* light : LiveObjects<Light>()) lightTypes.insert(light->GetType());
    EXPECT_EQ((std::multiset<int>{Light::kDirectional, Light::kPoint}), lightTypes);
    ASSERT_EQ(4u, LiveObjects<MeshRenderer>().size());
    for (MeshRenderer* renderer : LiveObjects<MeshRenderer>()) {
        EXPECT_NE(nullptr, renderer->GetMaterial(0).Resolve()) << renderer->GetGameObjectPtr()->GetName();
    }
    ASSERT_NE(nullptr, GetRenderSettingsPtr());
    EXPECT_NE(nullptr, GetRenderSettings().GetSkyboxMaterial());
    ASSERT_EQ(1u, LiveObjects<AudioSource>().size());
    AudioSource& tone = *LiveObjects<AudioSource>()[0];
    EXPECT_TRUE(tone.GetLoop());
    EXPECT_TRUE(tone.IsPlaying());

    // The red cube's script names its class in the game assembly; the managed-runtime manager
    // lists that assembly beside the engine's, both in "Managed/".
    MonoManager* scripting = GetMonoManagerPtr();
    ASSERT_NE(nullptr, scripting);
    ASSERT_EQ(3, scripting->GetAssemblyCount());
    EXPECT_EQ(JoinPath("Managed", kSampleScriptAssembly), scripting->GetAssemblyPath(MonoManager::kFirstGameAssembly));
    for (int index : {int(MonoManager::kEngineAssembly), int(MonoManager::kFirstGameAssembly)}) {
        EXPECT_TRUE(IsRegularFile(JoinPath(SAMPLE_DATA_DIR, scripting->GetAssemblyPath(index)))) << index;
    }
    EXPECT_TRUE(IsRegularFile(JoinPath(SAMPLE_DATA_DIR, "Managed/mscorlib.dll")));
    // The red cube's spinner and the bundle fetcher, whose bundles lie in "Bundles/".
    ASSERT_EQ(2u, LiveObjects<MonoBehaviour>().size());
    MonoBehaviour* found = nullptr;
    for (MonoBehaviour* behaviour : LiveObjects<MonoBehaviour>()) {
        if (std::string("Red Cube") == behaviour->GetGameObjectPtr()->GetName()) found = behaviour;
    }
    ASSERT_NE(nullptr, found);
    MonoBehaviour& spinner = *found;
    for (const char* bundle : {kSampleRawBundle, kSampleLzmaBundle}) {
        EXPECT_TRUE(IsRegularFile(JoinPath(SAMPLE_DATA_DIR, std::string("Bundles/") + bundle + ".orvex3d"))) << bundle;
    }
    MonoScript* script = spinner.GetScriptPtr();
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(kSampleSpinnerClass, script->GetScriptClassName());
    EXPECT_EQ("", script->GetNameSpace());
    EXPECT_EQ(kSampleScriptAssembly, script->GetAssemblyName());

    {
        TestSupport::CapturedOutput output;
        GetRenderManager().RenderCameras();
        log += output.text();
    }
    EXPECT_EQ(std::string::npos, log.find("rror")) << log;

    // A frame of the player's loop takes the screenshot a script asked for, as a PNG.
    TestSupport::TempDir shots;
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    RequestScreenshot(shots.file("shot.png"), 1);
    PlayerLoop();
    WaitForScreenshotWriter();
    const std::string png = TestSupport::readFile(shots.file("shot.png"));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string("\x89PNG", 4), png.substr(0, 4));

    // The level's unload takes each loaded game object with its components, one added at run
    // time too, so that no renderer waits for the next refresh with a freed game object.
    std::vector<InstanceID> unloaded;
    for (MeshRenderer* renderer : LiveObjects<MeshRenderer>()) {
        renderer->SetInChangedList(true);
        unloaded.push_back(renderer->GetInstanceID());
        unloaded.push_back(renderer->GetGameObjectPtr()->GetInstanceID());
    }
    Component* added = AddComponentByName(*spinner.GetGameObjectPtr(), "Light", nullptr);
    ASSERT_NE(nullptr, added);
    unloaded.push_back(added->GetInstanceID());
    PersistentLevelServices::UnloadLoadedLevel();
    for (InstanceID id : unloaded) EXPECT_EQ(nullptr, Object::LookupObjectById(id)) << id;
    EXPECT_TRUE(GameObjectNames().empty());
    Renderer::RefreshChangedRenderers();

    PlayerCleanup(true, false);
    QualitySettings::SetServices(QualitySettingsServices());
    device.Stop();
    SetPlayerRunning(false);
}
