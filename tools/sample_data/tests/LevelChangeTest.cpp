#include "SampleData/SampleDataWriter.h"
#include "SerializedTools/AssetBundleWriter.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/TempDir.h>
#include <gtest/gtest.h>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int>& LevelsHeard() {
    static std::vector<int> heard;
    return heard;
}

// A transform hears OnLevelWasLoaded as a script on its game object would.
void HearLevel(Object*, int, MessageData& data) { LevelsHeard().push_back(static_cast<int>(data.data)); }

template <class T>
std::vector<T*> LiveObjects() {
    std::vector<Object*> found;
    Object::FindObjectsOfType(T::GetClassIDStatic(), &found, false);
    std::vector<T*> typed;
    for (Object* object : found) typed.push_back(static_cast<T*>(object));
    return typed;
}

std::multiset<std::string> GameObjectNames() {
    std::multiset<std::string> names;
    for (GameObject* gameObject : LiveObjects<GameObject>()) names.insert(gameObject->GetName());
    return names;
}

InstanceID MaterialNamed(const std::string& name) {
    for (Material* material : LiveObjects<Material>()) {
        if (name == material->GetName()) return material->GetInstanceID();
    }
    return 0;
}

// A level file of game objects (each with its transform and one more component, which
// `prepare` may set up) and one asset that nothing in it references. The objects made to write
// it are gone afterwards.
bool WriteLevel(const std::string& path, const std::vector<std::pair<const char*, const char*> >& gameObjects,
                const char* unusedMaterial, void (*prepare)(GameObject&) = nullptr) {
    std::vector<Object*> objects;
    std::vector<GameObject*> made;
    for (const auto& entry : gameObjects) {
        GameObject* gameObject = CreateFlaggedGameObject(entry.first, false, 0, "Transform", entry.second,
                                                         static_cast<char*>(nullptr));
        gameObject->SetActiveFlag(true);
        if (prepare != nullptr) prepare(*gameObject);
        made.push_back(gameObject);
        objects.push_back(gameObject);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i) objects.push_back(gameObject->GetComponentAtIndex(i));
    }
    Material* material = nullptr;
    if (unusedMaterial != nullptr) {
        material = CreateObjectAtRuntime<Material>();
        material->SetName(unusedMaterial);
        objects.push_back(material);
    }
    SerializedFileWriter writer(9, false);
    for (size_t i = 0; i < objects.size(); ++i) writer.SetReference(objects[i]->GetInstanceID(), 0, 1000 + int(i));
    std::set<int> classesWritten;
    for (size_t i = 0; i < objects.size(); ++i) {
        const int classID = objects[i]->GetClassID();
        writer.AddObject(1000 + int(i), *objects[i], classID, classesWritten.insert(classID).second);
    }
    const bool written = writer.WriteToFile(path);
    for (GameObject* gameObject : made) DestroyObjectWithChecks(gameObject);
    if (material != nullptr) DeleteObjectNow(material);
    return written;
}

// The level of the build settings' index, loaded as a script's LoadLevel or
// LoadLevelAdditive does: through the preload manager, waited for.
void LoadLevel(int index, bool additive) {
    std::string path, shared;
    int resolved = -1;
    ASSERT_TRUE(ResolveLevelToLoad("", index, path, shared, resolved));
    PreloadLevelOperation* operation =
        GetPreloadManager().LoadLevelAsync(path, shared, resolved, additive ? kAddLevel : kReplaceLevel, true);
    ASSERT_NE(nullptr, operation);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
}

// The texture's pixels on the device, through a frame buffer it is attached to.
std::vector<uint8_t> DevicePixels(const Texture2D& texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.GetTextureID(), 0);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    CurrentGraphicsDevice()->ForgetCachedState();
    return pixels;
}

// A bundle whose main asset is a 4 x 4 yellow texture that keeps no copy of its pixels once
// uploaded, decoded as a download is.
AssetBundle* YellowTextureBundle() {
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    texture->SetName("Sand");
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0);
    std::vector<ColorRGBAByte> yellow(16, ColorRGBAByte(255, 255, 0, 255));
    texture->SetPixels32(yellow.data(), 0);
    texture->SetIsReadable(false);
    BundleAsset asset;
    asset.path = "sand";
    asset.asset = texture;
    asset.preload = {texture};
    const std::vector<uint8_t> container =
        WriteAssetBundleContainer("CustomAssetBundle-Sand", WriteAssetBundleFile({asset}, {texture}), false);
    DeleteObjectNow(texture);
    OrvexWebStream* stream = new OrvexWebStream(std::string(), 0);
    stream->Retain();
    stream->FeedDownloadData(container.data(), container.size(), true);
    stream->WaitForCompletion();
    const int id = AssetBundleLoader::ExtractFromWebStream(stream, "sand");
    stream->Release();
    return dynamic_cast<AssetBundle*>(Object::LookupObjectById(id));
}

// A warm point light of range 4 that draws a halo.
void PrepareHaloLamp(GameObject& gameObject) {
    Light* light = static_cast<Light*>(gameObject.FindComponentDerivedFrom(Light::GetClassIDStatic()));
    if (light == nullptr) return;
    light->Reset();
    light->SetType(Light::kPoint);
    light->SetColor(ColorRGBAFloat(1.0f, 0.5f, 0.25f, 1.0f));
    light->SetRange(4.0f);
    light->SetDrawHalo(true);
}

}  // namespace

// The sample folder with two more levels: a replacing load destroys the first level's
// objects, wakes the new ones, moves the loaded level and tells the scripts; the first
// level's assets that nothing references any more are unloaded with it. An added level
// joins the scene without another message, and its unreferenced asset goes with the next
// unused-asset collection.
TEST(LevelChange, LevelsReplaceAndJoinTheSceneAndTheirUnusedAssetsAreUnloaded) {
    TestSupport::TempDir data;
    const std::string copy = "cp '" SAMPLE_DATA_DIR "/mainData' '" SAMPLE_DATA_DIR "/orvex default resources' '" +
                             data.path() + "/'";
    ASSERT_EQ(0, std::system(copy.c_str()));
    const std::string workingDirectory = GetCurrentDirectory();
    SetPlayerRunning(true);
    GLES20DeviceScope device;
    ASSERT_TRUE(device.Start());
    {
        TestSupport::CapturedOutput output;
        ASSERT_TRUE(PlayerInitEngineNoGraphics(data.path(), data.path()));
        ASSERT_TRUE(PlayerInitEngineGraphics());
        RegisterMessageCallback(Transform::GetClassIDStatic(), kLevelWasLoaded, HearLevel,
                                kLevelWasLoaded.parameterClassID);
        InitializeMessageHandlers();
        PlayerLoadFirstLevel();
    }
    ASSERT_TRUE(WriteLevel(data.file("level0"), {{"Beach Camera", "Camera"}, {"Palm", "MeshFilter"}}, nullptr));
    ASSERT_TRUE(WriteLevel(data.file("level1"), {{"Added Cube", "MeshFilter"}}, "Unused"));
    BuildSettings& build = *GetBuildSettingsPtr();
    ASSERT_TRUE(WriteLevel(data.file("level2"), {{"Late Cube", "MeshFilter"}}, nullptr));
    ASSERT_TRUE(WriteLevel(data.file("level3"), {{"Lamp", "Light"}}, nullptr, PrepareHaloLamp));
    build.SetLevels({"Assets/Sample.orvex", "Assets/Beach.orvex", "Assets/Added.orvex", "Assets/Late.orvex",
                     "Assets/Lamp.orvex"});
    build.WakeAfterLoad(0);
    const InstanceID red = MaterialNamed("Red");
    ASSERT_NE(0, red);
    ASSERT_NE(nullptr, GetGlobalManager(kRenderSettings));
    const InstanceID firstRenderSettings = GetGlobalManager(kRenderSettings)->GetInstanceID();
    LevelsHeard().clear();

    LoadLevel(1, false);
    EXPECT_EQ((std::multiset<std::string>{"Beach Camera", "Palm"}), GameObjectNames());
    EXPECT_EQ(1, GetLoadedLevelIndex());
    // Each of the new level's game objects heard it once, with the level's index.
    EXPECT_EQ((std::vector<int>{1, 1}), LevelsHeard());
    EXPECT_EQ(nullptr, Object::LookupObjectById(red));
    // The first level's render settings went with it; the new level has its own.
    EXPECT_EQ(nullptr, Object::LookupObjectById(firstRenderSettings));
    EXPECT_NE(nullptr, GetGlobalManager(kRenderSettings));
    ASSERT_EQ(1u, LiveObjects<Camera>().size());
    EXPECT_TRUE(LiveObjects<Camera>()[0]->GetGameObjectPtr()->IsActive());

    LoadLevel(2, true);
    EXPECT_EQ((std::multiset<std::string>{"Beach Camera", "Palm", "Added Cube"}), GameObjectNames());
    EXPECT_EQ(1, GetLoadedLevelIndex());
    EXPECT_EQ((std::vector<int>{1, 1}), LevelsHeard());
    const InstanceID unused = MaterialNamed("Unused");
    ASSERT_NE(0, unused);

    UnloadUnusedAssetsOperation* collection = GetPreloadManager().UnloadUnusedAssetsAsync();
    GetPreloadManager().WaitForAllOperations();
    collection->Release();
    EXPECT_EQ(nullptr, Object::LookupObjectById(unused));
    EXPECT_EQ(3u, GameObjectNames().size());

    // A replacing load takes every level's objects with it, also those a load read from a
    // level file of its own.
    LoadLevel(2, false);
    EXPECT_EQ((std::multiset<std::string>{"Added Cube"}), GameObjectNames());
    EXPECT_EQ(2, GetLoadedLevelIndex());

    // The first level added to the scene and then loaded in place of everything: only its
    // own objects are left, once.
    LoadLevel(0, true);
    EXPECT_EQ(10u, GameObjectNames().size());
    LoadLevel(0, false);
    EXPECT_EQ(9u, GameObjectNames().size());
    EXPECT_EQ(0u, GameObjectNames().count("Added Cube"));

    // A texture without a copy of its pixels gets them back from its file when the device
    // lets go of them: blue drawn over its device copy gives way to the file's yellow.
    AssetBundle* bundle = YellowTextureBundle();
    ASSERT_NE(nullptr, bundle);
    Texture2D* sand = dynamic_cast<Texture2D*>(bundle->LoadMainAsset());
    ASSERT_NE(nullptr, sand);
    Texture2D::UploadPendingTextures();
    EXPECT_EQ(nullptr, sand->GetRawImageData());
    const std::vector<uint8_t> yellow = DevicePixels(*sand);
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 0, 255}), std::vector<uint8_t>(yellow.begin(), yellow.begin() + 4));
    std::vector<uint8_t> blue(4 * 4 * 4, 0);
    for (size_t i = 2; i < blue.size(); i += 4) blue[i] = blue[i + 1] = 255;
    glBindTexture(GL_TEXTURE_2D, sand->GetTextureID());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, blue.data());
    CurrentGraphicsDevice()->ForgetCachedState();
    ASSERT_EQ(blue, DevicePixels(*sand));
    sand->UnloadFromGfxDevice(false);
    Texture2D::UploadPendingTextures();
    EXPECT_EQ(yellow, DevicePixels(*sand));
    UnloadAssetBundle(*bundle, true);

    // Level changes asked for while a level loads on the loading thread, which meets that
    // level's file for the first time and so grows the file list: each forgets the damaged
    // files, a walk of that list.
    std::string latePath, lateShared;
    int lateIndex = -1;
    ASSERT_TRUE(ResolveLevelToLoad("", 3, latePath, lateShared, lateIndex));
    PreloadLevelOperation* late = GetPreloadManager().LoadLevelAsync(latePath, lateShared, lateIndex, kAddLevel, true);
    ASSERT_NE(nullptr, late);
    for (int change = 0; change < 2000; ++change) {
        std::string path, shared;
        int resolved = -1;
        EXPECT_TRUE(ResolveLevelToLoad("", 2, path, shared, resolved));
    }
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(late->IsDone());
    late->Release();
    EXPECT_EQ(1u, GameObjectNames().count("Late Cube"));

    // A level that stores no level manager gets each one made before its objects wake: its
    // lamp's halo is set up, at the new render settings' halo strength (half the range across,
    // half the colour), and the lamp is in the new light manager's list.
    LoadLevel(4, false);
    for (int slot = kFirstLevelManagerSlot; slot < kManagerCount; ++slot) {
        EXPECT_NE(nullptr, GetGlobalManager(slot)) << slot;
    }
    const std::vector<Light*> lights = LiveObjects<Light>();
    ASSERT_EQ(1u, lights.size());
    EXPECT_TRUE(lights[0]->IsInList());
    ASSERT_NE(nullptr, GetHaloManagerPtr());
    const std::vector<HaloManager::HaloRecord>& halos = GetHaloManagerPtr()->GetHalos();
    ASSERT_EQ(1u, halos.size());
    EXPECT_EQ(lights[0]->GetHaloHandle(), halos[0].handle);
    EXPECT_FLOAT_EQ(2.0f, halos[0].size);
    EXPECT_EQ((std::vector<int>{128, 64, 32, 128}),
              (std::vector<int>{halos[0].color.r, halos[0].color.g, halos[0].color.b, halos[0].color.a}));

    PlayerCleanup(true, false);
    device.Stop();
    SetPlayerRunning(false);
    SetCurrentDirectory(workingDirectory);
}
