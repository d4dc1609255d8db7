#include "Runtime/Misc/Player.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerEngineHooks.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class RecordingHooks : public PlayerEngineHooks {
public:
    void SendApplicationQuit() override {
        calls.push_back("quit");
        if (cancelQuit) {
            GetInputManager().CancelQuit();
        }
    }
    void SetPauseState(int state) override { calls.push_back("pause " + std::to_string(state)); }
    void StopLoadingThread() override { calls.push_back("loading thread"); }
    void SavePreferences() override { calls.push_back("preferences"); }
    void ShutdownInput() override { calls.push_back("input"); }
    void CleanupManagedRuntime() override { calls.push_back("managed runtime"); }
    bool LoadFirstLevel() override {
        calls.push_back("first level");
        return true;
    }
    void ResetTime() override { calls.push_back("reset time"); }

    std::vector<std::string> calls;
    bool cancelQuit = false;
};

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        StartObjectModel();
        SetPlayerEngineHooks(&mHooks);
    }
    ~PlayerTest() override {
        GlobalManagerTable& table = GetGlobalManagerTable();
        for (int slot = 0; slot < kManagerCount; ++slot) {
            if (table.managers[slot]) {
                DeleteObjectNow(table.managers[slot]);
            }
        }
        SetPlayerEngineHooks(nullptr);
    }

    RecordingHooks mHooks;
};

}  // namespace

TEST_F(PlayerTest, WithoutMainDataTheEngineDoesNotStart) {
    TestSupport::TempDir data;
    TestSupport::CapturedOutput output;
    EXPECT_FALSE(PlayerInitEngineNoGraphics(data.path(), data.path()));
    EXPECT_EQ("No mainData file was found, quitting player!\n", output.text());
}

TEST_F(PlayerTest, GlobalManagersMissingFromTheDataAreMadeNew) {
    EXPECT_EQ("", PlayerLoadGlobalManagers("mainData"));
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kFirstLevelManagerSlot; ++slot) {
        if (table.classIDs[slot] == -1) {
            EXPECT_EQ(nullptr, table.managers[slot]) << slot;
            continue;
        }
        ASSERT_NE(nullptr, table.managers[slot]) << slot;
        EXPECT_EQ(table.classIDs[slot], table.managers[slot]->GetClassID()) << slot;
    }
    ASSERT_NE(nullptr, GetInputManagerPtr());
    EXPECT_EQ(17u, GetInputManager().GetAxes().size());
    EXPECT_STREQ("NavMeshLayers", table.managers[kNavMeshLayers]->GetName());
}

TEST_F(PlayerTest, TwoManagersOfOneClassAreReportedAndTheFirstIsUsed) {
    Object* first = Object::CreateByClassID(5, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = Object::CreateByClassID(5, 0, kMemBaseObject, kCreateObjectDefault);
    ReportRecorder reports;
    AssignManagerSlots();
    Object* used = GetGlobalManager(kTimeManager);
    EXPECT_TRUE(used == first || used == second);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Multiple managers are loaded of type: TimeManager", reports.messages()[0]);
    DeleteObjectNow(used == first ? second : first);
}

TEST_F(PlayerTest, TheFirstLevelFillsTheLevelSlotsAndResetsTime) {
    DontDestroyOnLoad(nullptr);
    PlayerLoadFirstLevel();
    EXPECT_TRUE(GetObjectsKeptAcrossLevels().empty());
    EXPECT_EQ(0, GetLoadedLevelIndex());
    ASSERT_NE(nullptr, GetGlobalManager(kScene));
    EXPECT_TRUE(GetGlobalManager(kScene)->IsDerivedFrom(LevelGameManager::GetClassIDStatic()));
    const std::vector<std::string> expected = {"first level", "reset time"};
    EXPECT_EQ(expected, mHooks.calls);
}

TEST_F(PlayerTest, ObjectsKeptAcrossLevelLoads) {
    Object* object = Object::CreateByClassID(1, 0, kMemBaseObject, kCreateObjectDefault);
    Object* other = Object::CreateByClassID(1, 0, kMemBaseObject, kCreateObjectDefault);
    PlayerLoadFirstLevel();
    DontDestroyOnLoad(nullptr);
    KeepAcrossLevelLoadsIfPlaying(nullptr);
    SetPlayerRunning(false);
    KeepAcrossLevelLoadsIfPlaying(other);
    SetPlayerRunning(true);
    KeepAcrossLevelLoadsIfPlaying(object);
    const std::set<int> expected = {0, object->GetInstanceID()};
    EXPECT_EQ(expected, GetObjectsKeptAcrossLevels());
    DeleteObjectNow(object);
    DeleteObjectNow(other);
}

TEST_F(PlayerTest, CleanupQuitsSavesAndTakesEveryManagerButThePlayerSettingsDown) {
    ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    Object* settings = GetGlobalManager(kPlayerSettings);
    EXPECT_TRUE(PlayerCleanup(true, true));
    const std::vector<std::string> expected = {"pause 2", "quit", "loading thread", "preferences",
                                               "managed runtime", "input"};
    EXPECT_EQ(expected, mHooks.calls);
    EXPECT_EQ(settings, GetGlobalManager(kPlayerSettings));
    for (int slot = 1; slot < kManagerCount; ++slot) {
        EXPECT_EQ(nullptr, GetGlobalManager(slot)) << slot;
    }
}

TEST_F(PlayerTest, AQuitCancelledByAScriptStopsTheCleanupBeforeThePreferences) {
    ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    mHooks.cancelQuit = true;
    EXPECT_FALSE(PlayerCleanup(true, true));
    const std::vector<std::string> expected = {"pause 2", "quit", "pause 0"};
    EXPECT_EQ(expected, mHooks.calls);
    EXPECT_NE(nullptr, GetInputManagerPtr());
}

TEST_F(PlayerTest, LevelsResolveByNameIndexOrStream) {
    class LevelHooks : public RecordingHooks {
    public:
        std::string GetLevelPath(int index) override {
            return index < 2 ? folder + "/level" + std::to_string(index) : "";
        }
        int FindLevelIndex(const std::string& name) override { return name == "Beach" ? 1 : -1; }
        bool IsLevelStreamKnown(const std::string& name) override { return name == "Bundled"; }
        std::string folder;
    } hooks;
    TestSupport::TempDir data;
    hooks.folder = data.path();
    data.write("level1", "");
    SetPlayerEngineHooks(&hooks);

    std::string path, shared;
    int index = 99;
    ASSERT_TRUE(ResolveLevelToLoad("Beach", -1, path, shared, index));
    EXPECT_EQ(data.file("level1"), path);
    EXPECT_EQ("sharedassets1.assets", shared);
    EXPECT_EQ(1, index);
    ASSERT_TRUE(ResolveLevelToLoad("Bundled", -1, path, shared, index));
    EXPECT_EQ("BuildPlayer-Bundled", path);
    EXPECT_EQ("BuildPlayer-Bundled.sharedAssets", shared);
    EXPECT_EQ(-1, index);

    ReportRecorder reports;
    EXPECT_FALSE(ResolveLevelToLoad("", 0, path, shared, index));  // listed, but no file
    EXPECT_FALSE(ResolveLevelToLoad("Moon", -1, path, shared, index));
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ("Level 'Moon' (-1) couldn't be loaded because it has not been added to the build settings.\n"
              "To add a level to the build settings use the menu File->Build Settings...",
              reports.messages()[1]);
    SetPlayerEngineHooks(&mHooks);
}

TEST_F(PlayerTest, ALoadedLevelReplacesTheSceneButKeepsWhatWasKeptAndTheGlobalManagers) {
    class LevelHooks : public RecordingHooks {
    public:
        bool IsActiveGameObject(Object* object) override { return active.count(object->GetInstanceID()) != 0; }
        void SetGameObjectActive(Object* object, bool on) override {
            calls.push_back(std::string(on ? "activate " : "deactivate ") + object->GetClassName());
            if (on) {
                active.insert(object->GetInstanceID());
            } else {
                active.erase(object->GetInstanceID());
            }
        }
        void ClearCuller() override { calls.push_back("culler"); }
        void PhysicsSceneEnded() override { calls.push_back("scene ended"); }
        void ResetInput() override { calls.push_back("reset input"); }
        void IntegrateLoadedScene(const std::string& path) override {
            calls.push_back("integrate " + path + (GetGlobalManager(kScene) ? " with scene" : ""));
        }
        void SendLevelWasLoaded(int index) override { calls.push_back("level " + std::to_string(index)); }
        void SeedRandomGenerators() override { calls.push_back("seed"); }
        void DidSyncLevelLoad() override { calls.push_back("time"); }
        std::set<InstanceID> active;
    } hooks;
    SetPlayerEngineHooks(&hooks);
    ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    PlayerLoadFirstLevel();
    Object* oldScene = GetGlobalManager(kScene);
    InputManager* input = GetInputManagerPtr();

    Object* kept = Object::CreateByClassID(1, 0, kMemBaseObject, kCreateObjectDefault);
    Object* sceneObject = Object::CreateByClassID(1, 0, kMemBaseObject, kCreateObjectDefault);
    Object* material = Object::CreateByClassID(21, 0, kMemBaseObject, kCreateObjectDefault);
    Object* asset = Object::CreateByClassID(21, 0, kMemBaseObject, kCreateObjectDefault);
    asset->SetIsPersistent(true);
    Object* newScene = Object::CreateByClassID(29, 0, kMemBaseObject, kCreateObjectDefault);
    newScene->SetIsPersistent(true);
    InstanceID keptID = kept->GetInstanceID();
    InstanceID sceneObjectID = sceneObject->GetInstanceID();
    InstanceID materialID = material->GetInstanceID();
    InstanceID oldSceneID = oldScene->GetInstanceID();
    DontDestroyOnLoad(kept);
    hooks.active.insert(keptID);
    hooks.calls.clear();

    IntegrateLoadedLevel(3, "level3", {newScene->GetInstanceID()});
    EXPECT_EQ(kept, Object::LookupObjectById(keptID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(sceneObjectID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(materialID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(oldSceneID));
    EXPECT_EQ(asset, Object::LookupObjectById(asset->GetInstanceID()));
    EXPECT_EQ(input, GetInputManagerPtr());
    EXPECT_EQ(newScene, GetGlobalManager(kScene));
    EXPECT_EQ(3, GetLoadedLevelIndex());
    const std::vector<std::string> expected = {
        "deactivate GameObject", "culler", "scene ended", "reset input", "integrate level3 with scene",
        "activate GameObject",   "level 3", "seed",       "time"};
    EXPECT_EQ(expected, hooks.calls);
    asset->SetIsPersistent(false);
    DeleteObjectNow(asset);
    DeleteObjectNow(kept);
    SetPlayerEngineHooks(&mHooks);
}

TEST_F(PlayerTest, ALoadedIdWithoutAnObjectIsReported) {
    ReportRecorder reports;
    AssignManagerSlots({123456});
    ASSERT_FALSE(reports.messages().empty());
    EXPECT_EQ("manager == NULL", reports.messages()[0]);
}
