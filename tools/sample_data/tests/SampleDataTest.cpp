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
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PersistentLevelServices.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerEngineHooks.h"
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
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The player program's data hooks, without its platform layer.
class DataHooks : public PlayerEngineHooks {
public:
    Object* LoadStoredObject(const std::string& file, int pathID) override {
        return PersistentLevelServices::LoadStoredObject(file, pathID);
    }
    bool LoadFirstLevel() override { return PersistentLevelServices::LoadFirstLevel(); }
    void StopLoadingThread() override { StopPreloadManager(); }
    void UnloadLoadedScene() override { PersistentLevelServices::UnloadLoadedLevel(); }
};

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
    DataHooks hooks;
    SetPlayerEngineHooks(&hooks);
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

    // The built-in resources are read from beside mainData.
    EXPECT_EQ(Font::GetClassIDStatic(),
              GetPersistentManager()->GetSerializedClassID(PersistentManager::kBuiltinResourcesPath, kBuiltinFontID));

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

    PlayerCleanup(true, false);
    QualitySettings::SetServices(QualitySettingsServices());
    device.Stop();
    SetPlayerEngineHooks(nullptr);
    SetPlayerRunning(false);
}
