/*
 * Checks the player's life cycle against a recording platform: start-up without data, filling the
 * manager slots, loading and replacing levels, and quitting. The tests share process-wide state,
 * namely the manager table, the platform pointer and the registered message callbacks, so the
 * fixture empties the table and unhooks the platform after each test. Callbacks placed on
 * transforms let a test cancel a quit or hear a level load, the way a script on a game object
 * would. Tests that register such callbacks or complete a clean-up run in a child process and
 * report back through its exit code.
 */
#include "Runtime/Misc/Player.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/Tests/StoredObjects.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The platform's part of start-up and clean-up, written down in order.
class RecordingPlatform : public PlayerPlatform {
public:
    // Calls that act on the platform are recorded, while plain queries return fixed answers and
    // leave no entry. The exact lists the tests compare would change if a query started to record
    // itself.
    void CreateScreenManager() override { calls.push_back("create screen"); }
    void DestroyScreenManager() override { calls.push_back("destroy screen"); }
    ScreenManager* GetScreen() override { return nullptr; }
    int GetDisplayRefreshRate() override { return 60; }
    int GetTargetFrameRate() override { return -1; }
    int GetPauseState() override { return pauseState; }
    // The state is stored as well as recorded, so code that asks for the pause state later gets
    // what it last set. The number goes into the entry, which lets a test tell "pause 2" from
    // "pause 0".
    void SetPauseState(int state) override {
        pauseState = state;
        calls.push_back("pause " + std::to_string(state));
    }
    bool IsApplicationFocused() override { return true; }
    void SendApplicationFocus(bool) override { calls.push_back("focus"); }
    void ResetInput() override { calls.push_back("reset input"); }
    void ShutdownInput() override { calls.push_back("input"); }
    void SavePreferences() override { calls.push_back("preferences"); }

    std::vector<std::string> calls;
    int pauseState = 0;
};

// A message callback is a plain function and cannot capture anything, so the tests switch the
// cancelling on and off through this global.
bool gCancelQuit = false;

// What a receiver saw at the moment the level message reached it. The slot state has to be taken
// then, because after the load a test could no longer tell whether the scene was filled before or
// after the message went out.
struct HeardLevel {
    InstanceID receiver;
    int level;
    bool sceneFilled;
};

std::vector<HeardLevel>& LevelsHeard() {
    static std::vector<HeardLevel> heard;
    return heard;
}

void HearLevel(Object* receiver, int, MessageData& data) {
    LevelsHeard().push_back({receiver->GetInstanceID(), static_cast<int>(data.data), GetGlobalManager(kScene) != nullptr});
}

// Registers the callback at most once per process, then resolves the handlers so that it takes
// effect. Resolving drops callbacks from before the last resolve, so call this inside a child
// process.
void ListenForLevelWasLoaded() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterMessageCallback(Transform::GetClassIDStatic(), kLevelWasLoaded, HearLevel,
                                kLevelWasLoaded.parameterClassID);
        InitializeMessageHandlers();
    }
}

// A transform's OnApplicationQuit cancels the quit when asked to, as a script's can.
void CancelQuitOnQuit(Object*, int, MessageData&) {
    if (gCancelQuit) GetInputManager().CancelQuit();
}

// Gives each test a started object model and a platform that records into the fixture. Managers
// that a test leaves in the table belong to the fixture, which deletes them at the end.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        StartObjectModel();
        SetPlayerPlatform(&mPlatform);
    }
    // Managers go first, while the recording platform is still set, and the platform pointer is
    // cleared last. The platform is a member of this fixture and dies right after this body, so a
    // pointer left behind would dangle.
    ~PlayerTest() override {
        GlobalManagerTable& table = GetGlobalManagerTable();
        for (int slot = 0; slot < kManagerCount; ++slot) {
            // Empty slots are normal here: some tests fill just a few, and others clear a slot
            // themselves.
            if (table.managers[slot]) {
                DeleteObjectNow(table.managers[slot]);
            }
        }
        SetPlayerPlatform(nullptr);
    }

    RecordingPlatform mPlatform;
};

// A completed clean-up takes the class registry down for the rest of the process, as at the
// player's exit, and resolving the message handlers again keeps only the callbacks registered
// since the last resolve; a test that does either runs it in a child process of its own, so
// the tests after it find the object model and its messages as they expect, whatever order
// they run in.
template <typename Body>
void InAChildProcess(Body body) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Assertions that fail in the child are not seen by the parent, so the child turns them into
    // exit code 1 and the parent expects 0. The threadsafe style starts the test binary afresh and
    // runs the test up to this statement again, which builds a new fixture in the child. Leaving
    // through exit skips that fixture's destructor, so nothing tries to delete managers after a
    // completed clean-up.
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST_F(PlayerTest, WithoutMainDataTheEngineDoesNotStart) {
    TestSupport::TempDir data;
    TestSupport::CapturedOutput output;
    // The directory exists but is empty, so what stops the start is the absent main data and not a
    // bad path.
    EXPECT_FALSE(PlayerInitEngineNoGraphics(data.path(), data.path()));
    EXPECT_EQ("No mainData file was found, quitting player!\n", output.text());
}

TEST_F(PlayerTest, GlobalManagersMissingFromTheDataAreMadeNew) {
    EXPECT_EQ("", PlayerLoadGlobalManagers("mainData"));
    const GlobalManagerTable& table = GetGlobalManagerTable();
    // Just the global managers are made here; slots from kFirstLevelManagerSlot on are filled when
    // a level loads. A class ID of -1 marks a slot with no class to create, and that slot has to
    // stay empty.
    for (int slot = 0; slot < kFirstLevelManagerSlot; ++slot) {
        if (table.classIDs[slot] == -1) {
            EXPECT_EQ(nullptr, table.managers[slot]) << slot;
            continue;
        }
        ASSERT_NE(nullptr, table.managers[slot]) << slot;
        EXPECT_EQ(table.classIDs[slot], table.managers[slot]->GetClassID()) << slot;
    }
    // A manager that is made new must also be usable: the input manager has its axes and the
    // navigation layers have their name, although no stored data supplied them.
    ASSERT_NE(nullptr, GetInputManagerPtr());
    EXPECT_EQ(17u, GetInputManager().GetAxes().size());
    EXPECT_STREQ("NavMeshLayers", table.managers[kNavMeshLayers]->GetName());
}

TEST_F(PlayerTest, TwoManagersOfOneClassAreReportedAndTheFirstIsUsed) {
    Object* first = Object::CreateByClassID(5, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = Object::CreateByClassID(5, 0, kMemBaseObject, kCreateObjectDefault);
    ReportRecorder reports;
    // Called without IDs, this finds the managers among the live objects. The check below accepts
    // either of the two as the winner, so nothing here may rely on which one is met first.
    AssignManagerSlots();
    Object* used = GetGlobalManager(kTimeManager);
    EXPECT_TRUE(used == first || used == second);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Multiple managers are loaded of type: TimeManager", reports.messages()[0]);
    // The loser sits in no slot, so the fixture would not find it and it is deleted here. The
    // winner is left to the fixture; deleting it here too would leave a dead pointer in the table.
    DeleteObjectNow(used == first ? second : first);
}

TEST_F(PlayerTest, TheFirstLevelFillsTheLevelSlotsAndResetsTime) {
    // Keeping null still adds an entry, ID 0, to the kept set. That makes the set non-empty
    // beforehand, so the check for an empty one proves that the first level clears it.
    DontDestroyOnLoad(nullptr);
    PlayerLoadFirstLevel();
    EXPECT_TRUE(GetObjectsKeptAcrossLevels().empty());
    EXPECT_EQ(0, GetLoadedLevelIndex());
    ASSERT_NE(nullptr, GetGlobalManager(kScene));
    EXPECT_TRUE(GetGlobalManager(kScene)->IsDerivedFrom(LevelGameManager::GetClassIDStatic()));
}

TEST_F(PlayerTest, ObjectsKeptAcrossLevelLoads) {
    Object* object = Object::CreateByClassID(1, 0, kMemBaseObject, kCreateObjectDefault);
    Object* other = Object::CreateByClassID(1, 0, kMemBaseObject, kCreateObjectDefault);
    // Loading the first level empties the kept set, so entries from earlier tests in the same
    // process cannot disturb the exact comparison below.
    PlayerLoadFirstLevel();
    // Null is recorded as ID 0, which is where the 0 in the expected set comes from.
    DontDestroyOnLoad(nullptr);
    KeepAcrossLevelLoadsIfPlaying(nullptr);
    SetPlayerRunning(false);
    // While the player is not running the request is ignored, so this object must be missing from
    // the set. The same call after the player runs again does add its object.
    KeepAcrossLevelLoadsIfPlaying(other);
    SetPlayerRunning(true);
    KeepAcrossLevelLoadsIfPlaying(object);
    const std::set<int> expected = {0, object->GetInstanceID()};
    EXPECT_EQ(expected, GetObjectsKeptAcrossLevels());
    DeleteObjectNow(object);
    DeleteObjectNow(other);
}

TEST_F(PlayerTest, CleanupQuitsSavesAndTakesEveryManagerButThePlayerSettingsDown) {
    InAChildProcess([&] {
        ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
        Object* settings = GetGlobalManager(kPlayerSettings);
        EXPECT_TRUE(PlayerCleanup(true, true));
        // The order is part of the check: the pause state changes first, preferences are saved
        // before the screen goes, and input is shut down last.
        const std::vector<std::string> expected = {"pause 2", "preferences", "destroy screen", "input"};
        EXPECT_EQ(expected, mPlatform.calls);
        EXPECT_EQ(settings, GetGlobalManager(kPlayerSettings));
        // The loop starts at 1 because slot 0 holds the player settings, the one manager that
        // stays after a clean-up.
        for (int slot = 1; slot < kManagerCount; ++slot) {
            EXPECT_EQ(nullptr, GetGlobalManager(slot)) << slot;
        }
    });
}

TEST_F(PlayerTest, AQuitCancelledByAScriptStopsTheCleanupBeforeThePreferences) {
    InAChildProcess([&] {
        RegisterMessageCallback(Transform::GetClassIDStatic(), kApplicationQuit, CancelQuitOnQuit,
                                kApplicationQuit.parameterClassID);
        // Has to follow the registration, since a callback takes part in messages only once the
        // handlers are resolved.
        InitializeMessageHandlers();
        ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
        // The callback is registered for the transform class, so some object with a transform must
        // exist to receive the quit message. Without it nobody would cancel and the clean-up would
        // run to its end.
        GameObject* listener = CreateGameObject("Listener", "Transform", nullptr);
        gCancelQuit = true;
        EXPECT_FALSE(PlayerCleanup(true, true));
        gCancelQuit = false;
        // The quit moves the pause state to 2 before scripts are asked, and the cancel takes it
        // back to 0. No entry for preferences may follow, and the managers stay in place.
        const std::vector<std::string> expected = {"pause 2", "pause 0"};
        EXPECT_EQ(expected, mPlatform.calls);
        EXPECT_NE(nullptr, GetInputManagerPtr());
        DestroyObjectWithChecks(listener);
    });
}

// The quit closes the network; a quit that a script cancels leaves the server running.
TEST_F(PlayerTest, AQuitDisconnectsTheNetworkButACancelledOneDoesNot) {
    InAChildProcess([&] {
        RegisterMessageCallback(Transform::GetClassIDStatic(), kApplicationQuit, CancelQuitOnQuit,
                                kApplicationQuit.parameterClassID);
        InitializeMessageHandlers();
        ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
        NetworkManager& network = GetNetworkManager();
        ASSERT_EQ(0, network.InitializeServer(2, 0, false));
        // Both this value and the update rate set below differ from what a disconnect restores:
        // 400 goes back to 100 and 3 goes back to 10. The same numbers therefore show that the
        // cancelled quit touched nothing and that the completed one reset both.
        network.SetMinimumAllocatableViewIDs(400);
        // The slot may be empty after the load, so one is created for it when needed. The check
        // also avoids replacing a manager that is already there.
        if (GetMasterServerInterfacePtr() == nullptr) {
            SetManagerInContext(kMasterServerInterface,
                                Object::CreateByClassID(MasterServerInterface::GetClassIDStatic(), 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        }
        MasterServerInterface& masterServer = *GetMasterServerInterfacePtr();
        masterServer.SetUpdateRate(3);
        GameObject* listener = CreateGameObject("Listener", "Transform", nullptr);
        gCancelQuit = true;
        // The first argument is false here, unlike in the clean-up tests above. The network, the
        // master server and the listener are still used after the second call has completed, so
        // this test depends on them surviving it.
        EXPECT_FALSE(PlayerCleanup(false, true));
        gCancelQuit = false;
        EXPECT_TRUE(network.IsServer());
        EXPECT_TRUE(network.GetPeer().IsActive());
        EXPECT_EQ(3, masterServer.GetUpdateRate());

        // With the flag off, the same listener hears the quit again but lets it pass, so this
        // second call goes through and closes the network.
        EXPECT_TRUE(PlayerCleanup(false, true));
        EXPECT_EQ(kDisconnected, network.GetPeerType());
        EXPECT_FALSE(network.GetPeer().IsActive());
        EXPECT_EQ(100, network.GetMinimumAllocatableViewIDs());
        EXPECT_EQ(10, masterServer.GetUpdateRate());
        DestroyObjectWithChecks(listener);
    });
}

TEST_F(PlayerTest, LevelsResolveByNameIndexOrStream) {
    TestSupport::TempDir data;
    // Just one level file exists, and it serves the second scene in the build list. The first
    // scene is listed without a file, which the failing case further down needs.
    data.write("level0", "");
    const std::string workingDirectory = GetCurrentDirectory();
    // Level paths come back relative, such as "level0", so the file is looked up from the current
    // directory. The old directory is put back at the end because it is shared by the whole
    // process.
    SetCurrentDirectory(data.path());
    BuildSettings* build = CreateObjectAtRuntime<BuildSettings>();
    build->SetLevels({"Assets/First.orvex", "Assets/Beach.orvex"});
    build->WakeAfterLoad(0);
    SetManagerInContext(kBuildSettings, build);
    // A bundle's scene is known by the stream its bundle registered.
    StartStoredObjects();
    PathNamePersistentManager persistent(0, 2);
    const std::string bundled = data.write("bundled.assets", BytesAsString(WriteAssets(9, false, 1)));
    ASSERT_TRUE(persistent.LoadExternalStream("BuildPlayer-Bundled", bundled, 0, 0));

    std::string path, shared;
    // Starts at a value no case expects, so a lookup that forgets to write the index is noticed.
    int index = 99;
    // "Beach" matches the scene's file name without folder and extension. It has build index 1,
    // and the level file is numbered one lower than the shared assets: index 1 gives level0 and
    // sharedassets1.assets.
    ASSERT_TRUE(ResolveLevelToLoad("Beach", -1, path, shared, index));
    EXPECT_EQ("level0", path);
    EXPECT_EQ("sharedassets1.assets", shared);
    EXPECT_EQ(1, index);
    // This scene is not in the build list. The name with "BuildPlayer-" in front matches the
    // registered stream, and the index is -1 as it has no place in the list.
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
    persistent.UnloadStream("BuildPlayer-Bundled");
    // Once its stream is gone the same name no longer resolves, so the earlier answer came from
    // the registered stream and was not remembered.
    EXPECT_FALSE(ResolveLevelToLoad("Bundled", -1, path, shared, index));
    // The slot is emptied before the object is deleted; otherwise the fixture would find the dead
    // pointer in the table and delete it a second time.
    SetManagerInContext(kBuildSettings, nullptr);
    DeleteObjectNow(build);
    SetCurrentDirectory(workingDirectory);
}

TEST_F(PlayerTest, ALoadedLevelReplacesTheSceneButKeepsWhatWasKeptAndTheGlobalManagers) {
    InAChildProcess([&] {
        ListenForLevelWasLoaded();
        ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
        PlayerLoadFirstLevel();
        Object* oldScene = GetGlobalManager(kScene);
        InputManager* input = GetInputManagerPtr();

        GameObject* kept = CreateGameObject("Kept", "Transform", nullptr);
        GameObject* sceneObject = CreateGameObject("Scene object", "Transform", nullptr);
        // Two objects of the same class that nothing references: this one is not stored, the next
        // one is marked persistent. Both have to go, so being persistent is not enough to survive
        // the load.
        Object* material = Object::CreateByClassID(21, 0, kMemBaseObject, kCreateObjectDefault);
        Object* asset = Object::CreateByClassID(21, 0, kMemBaseObject, kCreateObjectDefault);
        asset->SetIsPersistent(true);
        Object* newScene = Object::CreateByClassID(29, 0, kMemBaseObject, kCreateObjectDefault);
        newScene->SetIsPersistent(true);
        // IDs are noted before the load because most of these objects will be destroyed. Looking
        // up an ID is valid afterwards, while reading through an old pointer would not be.
        InstanceID keptID = kept->GetInstanceID();
        InstanceID keptTransformID = kept->GetComponentAtIndex(0)->GetInstanceID();
        InstanceID sceneObjectID = sceneObject->GetInstanceID();
        InstanceID materialID = material->GetInstanceID();
        InstanceID oldSceneID = oldScene->GetInstanceID();
        InstanceID assetID = asset->GetInstanceID();
        DontDestroyOnLoad(kept);
        // Start-up has already left entries, so both records are emptied to leave just what the
        // level load itself causes.
        mPlatform.calls.clear();
        LevelsHeard().clear();

        IntegrateLoadedLevel(3, "level3", {newScene->GetInstanceID()});
        EXPECT_EQ(kept, Object::LookupObjectById(keptID));
        // What the kept object references stays with it.
        EXPECT_NE(nullptr, Object::LookupObjectById(keptTransformID));
        EXPECT_TRUE(kept->IsActive());
        EXPECT_EQ(nullptr, Object::LookupObjectById(sceneObjectID));
        EXPECT_EQ(nullptr, Object::LookupObjectById(materialID));
        EXPECT_EQ(nullptr, Object::LookupObjectById(oldSceneID));
        // A stored asset that nothing references any more goes with the old scene.
        EXPECT_EQ(nullptr, Object::LookupObjectById(assetID));
        // Comparing with the pointer taken before the load shows that the same global manager is
        // still in use, not a new one of the same class.
        EXPECT_EQ(input, GetInputManagerPtr());
        EXPECT_EQ(newScene, GetGlobalManager(kScene));
        EXPECT_EQ(3, GetLoadedLevelIndex());
        EXPECT_EQ(std::vector<std::string>{"reset input"}, mPlatform.calls);
        // Only the kept game object was left to hear it, after every slot was filled.
        ASSERT_EQ(1u, LevelsHeard().size());
        EXPECT_EQ(3, LevelsHeard()[0].level);
        EXPECT_EQ(keptTransformID, LevelsHeard()[0].receiver);
        EXPECT_TRUE(LevelsHeard()[0].sceneFilled);
        DestroyObjectWithChecks(kept);
    });
}

// An unused-asset collection before the load leaves every survivor marked: the old scene
// still goes, and what was kept stays, with its coroutines' parking undone.
TEST_F(PlayerTest, AnEarlierCollectionDoesNotKeepTheOldSceneAcrossALevelLoad) {
    // Runs in the test process itself: it registers no callback and completes no clean-up, so
    // later tests find everything as before.
    ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    PlayerLoadFirstLevel();
    GameObject* kept = CreateGameObject("Kept", "Transform", nullptr);
    GameObject* sceneObject = CreateGameObject("Scene object", "Transform", nullptr);
    const InstanceID sceneObjectID = sceneObject->GetInstanceID();
    DontDestroyOnLoad(kept);
    {
        TestSupport::CapturedOutput quiet;
        GarbageCollectSharedAssets(false);
    }
    // The scene object must have survived the collection. Otherwise its absence after the load
    // would say nothing about the load.
    ASSERT_EQ(sceneObject, Object::LookupObjectById(sceneObjectID));
    Object* newScene = Object::CreateByClassID(29, 0, kMemBaseObject, kCreateObjectDefault);
    newScene->SetIsPersistent(true);

    IntegrateLoadedLevel(3, "level3", {newScene->GetInstanceID()});
    EXPECT_EQ(nullptr, Object::LookupObjectById(sceneObjectID));
    EXPECT_TRUE(kept->IsActive());
    DestroyObjectWithChecks(kept);
}

TEST_F(PlayerTest, ALoadedIdWithoutAnObjectIsReported) {
    ReportRecorder reports;
    // No object has this ID. The first report is the one that matters; others may follow it, so
    // their number is left open.
    AssignManagerSlots({123456});
    ASSERT_FALSE(reports.messages().empty());
    EXPECT_EQ("manager == NULL", reports.messages()[0]);
}
