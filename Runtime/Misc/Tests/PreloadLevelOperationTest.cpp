/*
 * Tests the operations that the preload manager queues for loading levels, loading bundle assets
 * and unloading unused assets. Work goes in two stages: a loading thread reads the files, then a
 * step on the main thread makes the result live. The manager reaches files and levels through a
 * set of replaceable functions, which here record each call together with the thread it ran on.
 * Comparing that record checks both the order of the steps and the thread each belongs to. The
 * record is static, so the fixture clears it before each test.
 */
#include "Runtime/Misc/PreloadLevelOperation.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/ThreadedLoadProgress.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// A stand-in persistent manager and level loader: the level file and the shared-assets
// file hold what the test puts in them; every object read counts one progress item.
struct FakePreloadFiles {
    // Guards the call list, which both threads append to. The other records are written without
    // it, so read them after the operation has finished.
    static inline std::mutex mutex;
    static inline std::vector<SerializedFileObject> levelObjects;
    static inline int sharedAssetCount = 0;
    static inline PreloadData* preloadData = nullptr;
    static inline std::vector<std::string> calls;
    static inline std::vector<int> readPreloadObjects;
    static inline std::vector<int> readLevelObjects;
    static inline std::vector<float> progressSeen;
    static inline std::vector<int> completedWith;

    // Adds the thread to the text, so one comparison of strings checks what was called, in which
    // order and on which thread.
    static void Call(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call + (CurrentThreadIsMainThread() ? " (main)" : " (loading)"));
    }
    // Leaves preloadData alone, because that pointer owns an object which the fixture deletes.
    // Setting it to null here would lose the object.
    static void Clear() {
        levelObjects.clear();
        sharedAssetCount = 0;
        calls.clear();
        readPreloadObjects.clear();
        readLevelObjects.clear();
        progressSeen.clear();
        completedWith.clear();
    }
};

PreloadManagerServices FakeServices() {
    PreloadManagerServices services;
    services.instanceIDForFileObject = [](const std::string& path, int localIdentifier) {
        FakePreloadFiles::Call("instance id " + path + " " + std::to_string(localIdentifier));
        // An ID of 0 stands for a shared-assets file without preload data, which is the case
        // unless a test calls MakePreloadData.
        return FakePreloadFiles::preloadData ? FakePreloadFiles::preloadData->GetInstanceID() : 0;
    };
    services.listFileObjects = [](const std::string& path, std::vector<SerializedFileObject>& objects) {
        FakePreloadFiles::Call("list " + path);
        objects = FakePreloadFiles::levelObjects;
        // The list is filled even for "missing", so the false result is the one sign of failure.
        // An operation that ignored it would go on to read objects, and the failure test would
        // notice.
        return path != "missing";
    };
    services.readObjectsOnThisThread = [](const std::vector<int>& ids, ThreadedLoadProgress* progress) {
        FakePreloadFiles::Call("read preload objects");
        FakePreloadFiles::readPreloadObjects = ids;
        for (size_t i = 0; i < ids.size(); ++i) progress->ItemProcessed();
        // Sampled after the items are counted, so each entry is the progress at the end of one
        // read.
        FakePreloadFiles::progressSeen.push_back(progress->target->load());
    };
    services.readFileObjectsOnThisThread = [](const std::string& path, const std::vector<int>* localIdentifiers,
                                              std::vector<int>* instanceIDs, bool scene,
                                              ThreadedLoadProgress* progress) {
        FakePreloadFiles::Call("read " + path + (scene ? " as scene" : ""));
        // No list of identifiers means the whole file. Its object count is not known before this
        // read, so the items join the total here, which makes the progress fraction grow more
        // slowly from this point on.
        if (localIdentifiers == nullptr) {
            progress->AddItems(static_cast<float>(FakePreloadFiles::sharedAssetCount));
            for (int i = 0; i < FakePreloadFiles::sharedAssetCount; ++i) progress->ItemProcessed();
        } else {
            FakePreloadFiles::readLevelObjects = *localIdentifiers;
            // IDs are handed out by position in the requested list, from 1000 up, so a test can
            // trace one back: 1002 is the third object asked for. Results are written by index, so
            // the caller must have sized the output to match the list.
            for (size_t i = 0; i < localIdentifiers->size(); ++i) {
                (*instanceIDs)[i] = 1000 + static_cast<int>(i);
                progress->ItemProcessed();
            }
        }
        FakePreloadFiles::progressSeen.push_back(progress->target->load());
    };
    services.waitForThreadedIntegration = []() { FakePreloadFiles::Call("wait for integration"); };
    // Does nothing and records nothing, so texture uploads do not show up in the call lists the
    // tests compare.
    services.uploadPendingTextures = []() {};
    services.completeAdditiveLevel = [](const std::string& path, const std::vector<int>& ids) {
        FakePreloadFiles::Call("add level " + path);
        FakePreloadFiles::completedWith = ids;
    };
    // Just the manager IDs are kept for the tests, whereas an added level above passes on the IDs
    // of all its objects.
    services.completeLevel = [](int index, const std::string& path, const std::vector<int>& managers,
                                const std::vector<int>&) {
        FakePreloadFiles::Call("replace level " + std::to_string(index) + " " + path);
        FakePreloadFiles::completedWith = managers;
    };
    services.completeMainData = [](const std::vector<int>& managers) {
        FakePreloadFiles::Call("main data");
        FakePreloadFiles::completedWith = managers;
    };
    services.dropCursorTextures = []() { FakePreloadFiles::Call("drop cursors"); };
    services.garbageCollectSharedAssets = [](bool managed) {
        FakePreloadFiles::Call(std::string("collect unused assets") + (managed ? " with managed clean-up" : ""));
    };
    return services;
}

class PreloadLevelOperationTest : public ::testing::Test {
protected:
    PreloadLevelOperationTest() {
        StartObjectModel();
        FakePreloadFiles::Clear();
        // The manager is a member and is already built when this runs, so the functions must be in
        // place before the first operation is queued, not before the manager exists.
        PreloadManager::SetServices(FakeServices());
        // Level file: a time manager (global, never loaded), render settings (a level
        // manager), lightmap settings, two plain objects.
        FakePreloadFiles::levelObjects = {{1, 5}, {2, 104}, {3, 1}, {4, 157}, {5, 4}};
        FakePreloadFiles::sharedAssetCount = 4;
    }
    ~PreloadLevelOperationTest() override {
        // The loading thread has to stop first, as it calls the functions that the next line
        // replaces and may read the preload data deleted below.
        manager.StopThread();
        PreloadManager::SetServices(PreloadManagerServices());
        if (FakePreloadFiles::preloadData) {
            DeleteObjectNow(FakePreloadFiles::preloadData);
            // The pointer is static and would still be set in the next test, where it would name a
            // deleted object.
            FakePreloadFiles::preloadData = nullptr;
        }
    }

    // Makes the object that the faked ID lookup returns from then on, so call it before the load
    // is queued. The fixture deletes it.
    void MakePreloadData(std::initializer_list<InstanceID> ids) {
        FakePreloadFiles::preloadData = static_cast<PreloadData*>(
            Object::CreateByClassID(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<PPtr<Object> > assets;
        for (InstanceID id : ids) assets.push_back(PPtr<Object>(id));
        FakePreloadFiles::preloadData->SetAssets(assets);
    }
    // Waits for the loading thread first and then runs the main-thread step, since the second
    // stage needs the first to be over. Reading ends at a progress of 0.9, and the last tenth
    // comes with completion.
    void Finish(AsyncOperation* operation) {
        manager.WaitForAllOperations();
        manager.RunMainThreadStep();
        EXPECT_TRUE(operation->IsDone());
        EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    }

    PreloadManager manager;
};

}  // namespace

TEST_F(PreloadLevelOperationTest, ReplacingALevelLoadsItsManagersAndMakesItLive) {
    MakePreloadData({40, 42});
    PreloadLevelOperation* level = manager.LoadLevelAsync("level1", "sharedassets2.assets", 2, kReplaceLevel, false);
    EXPECT_FALSE(level->ForcesBlockingWait());
    Finish(level);
    EXPECT_EQ((std::vector<std::string>{"instance id sharedassets2.assets 1 (loading)", "list level1 (loading)",
                                        "read preload objects (loading)", "read sharedassets2.assets (loading)",
                                        "wait for integration (loading)", "read level1 as scene (loading)",
                                        "drop cursors (main)", "replace level 2 level1 (main)"}),
              FakePreloadFiles::calls);
    // The IDs are passed on in the order the preload data lists them.
    EXPECT_EQ((std::vector<int>{40, 42}), FakePreloadFiles::readPreloadObjects);
    // Object 1 is the time manager, a global one, so it is left out. The other four get the IDs
    // 1000 to 1003 in this order, which makes the render settings 1000 and the lightmap settings
    // 1002.
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), FakePreloadFiles::readLevelObjects);
    // The level managers are the render settings and the lightmap settings.
    EXPECT_EQ((std::vector<int>{1000, 1002}), FakePreloadFiles::completedWith);
    // 2 preload objects of 6 counted items, then 4 shared assets join the total: 6 of 10,
    // then all 10 at 0.9.
    ASSERT_EQ(3u, FakePreloadFiles::progressSeen.size());
    // Each value is 0.9 times the items done over the items known: 0.9 * 2 / 6 = 0.3, then 0.9 * 6
    // / 10 = 0.54, and 0.9 once all ten are read.
    EXPECT_FLOAT_EQ(0.3f, FakePreloadFiles::progressSeen[0]);
    EXPECT_FLOAT_EQ(0.54f, FakePreloadFiles::progressSeen[1]);
    EXPECT_FLOAT_EQ(0.9f, FakePreloadFiles::progressSeen[2]);
    level->Release();
}

TEST_F(PreloadLevelOperationTest, AnAddedLevelKeepsOnlyTheLightmapSettingsOfItsManagers) {
    PreloadLevelOperation* level = manager.LoadLevelAsync("level3", "", 4, kAddLevel, false);
    Finish(level);
    // The render settings, object 2, are dropped as well, because the running level keeps its own.
    // Positions shift by one, so the lightmap settings, object 4, now get ID 1001.
    EXPECT_EQ((std::vector<int>{3, 4, 5}), FakePreloadFiles::readLevelObjects);
    EXPECT_EQ((std::vector<int>{1001}), level->m_LevelManagerIDs);
    // An added level hands over all its loaded objects, not just its managers.
    EXPECT_EQ((std::vector<int>{1000, 1001, 1002}), FakePreloadFiles::completedWith);
    EXPECT_EQ("add level level3 (main)", FakePreloadFiles::calls.back());
    level->Release();
}

TEST_F(PreloadLevelOperationTest, TheFirstLevelCompletesTheMainDataAndForcesABlockingWait) {
    PreloadLevelOperation* level = manager.LoadLevelAsync("mainData", "sharedassets0.assets", 0, kFirstLevel, true);
    EXPECT_TRUE(level->ForcesBlockingWait());
    // The test does not wait for the loading thread itself. The operation asks for a blocking
    // wait, so these two calls must be enough to finish it.
    manager.UpdateEachFrame();
    manager.RunMainThreadStep();
    EXPECT_TRUE(level->IsDone());
    EXPECT_EQ("main data (main)", FakePreloadFiles::calls.back());
    level->Release();
}

// A file that cannot be read is a failed load: reported with its name, the running level
// kept (no completion replaces or adds to it), the operation over and failed.
TEST_F(PreloadLevelOperationTest, ALevelFileThatCannotBeReadFailsAndLeavesTheRunningLevel) {
    for (int mode : {kReplaceLevel, kAddLevel}) {
        // The fixture clears the records once per test and not once per round, so the second mode
        // would otherwise also see the calls of the first.
        FakePreloadFiles::calls.clear();
        ReportRecorder reports;
        PreloadLevelOperation* level = manager.LoadLevelAsync("missing", "", 1, mode, false);
        // A failed load still counts as done with full progress, so a caller that waits for it is
        // released. Just HasFailed tells it apart from a good one.
        Finish(level);
        EXPECT_TRUE(level->HasFailed()) << mode;
        EXPECT_TRUE(FakePreloadFiles::readLevelObjects.empty());
        // Listing is the last step that happens: no read, no wait and no completion follow, which
        // is what leaves the running level in place.
        EXPECT_EQ((std::vector<std::string>{"list missing (loading)"}), FakePreloadFiles::calls) << mode;
        ASSERT_EQ(1u, reports.messages().size()) << mode;
        EXPECT_NE(std::string::npos, reports.messages()[0].find("'missing'")) << reports.messages()[0];
        level->Release();
    }
}

TEST_F(PreloadLevelOperationTest, BundleAssetsReadTheirPreloadSliceWithoutAMainThreadStep) {
    const std::vector<int> table = {10, 12, 14, 16, 18};
    // The slice starts at entry 1 and takes 3 entries of the table, which gives 12, 14 and 16.
    PreloadLevelOperation* assets = manager.LoadBundleAssetsAsync(table, 1, 3, false);
    EXPECT_FALSE(assets->NeedsMainThreadCompletion());
    Finish(assets);
    EXPECT_EQ((std::vector<int>{12, 14, 16}), FakePreloadFiles::readPreloadObjects);
    // The last call comes from the loading thread, so the main-thread step inside Finish had
    // nothing to do for this operation.
    EXPECT_EQ("wait for integration (loading)", FakePreloadFiles::calls.back());
    assets->Release();
}

TEST_F(PreloadLevelOperationTest, BundleAssetsThatNeedNoLoadingAreFinishedAndNeverQueued) {
    const std::vector<int> table = {10, 12, 14};
    ReportRecorder reports;
    // Assets that are already live and empty slices finish quietly; slices outside the table of 3
    // finish with a report. 2 + 2 runs past the end, and an empty slice may start at 3 but not at
    // 4. In the last row 1 + 2147483647 does not fit an int, so the range check must not depend on
    // that sum.
    const struct {
        int index, size;
        bool live;
        size_t reports;
    } cases[] = {{0, 2, true, 0}, {1, 0, false, 0}, {-1, 2, false, 1}, {1, -1, false, 1}, {2, 2, false, 1},
                 {3, 0, false, 0}, {4, 0, false, 1}, {1, 2147483647, false, 1}};
    size_t expectedReports = 0;
    for (const auto& c : cases) {
        PreloadLevelOperation* assets = manager.LoadBundleAssetsAsync(table, c.index, c.size, c.live);
        EXPECT_TRUE(assets->IsDone()) << c.index << " " << c.size;
        EXPECT_FLOAT_EQ(1.0f, assets->GetProgress());
        // The caller's reference is the only one, so no queue holds the operation and the release
        // below is the last.
        EXPECT_EQ(1, assets->GetReferenceCount());
        expectedReports += c.reports;
        // One recorder covers the whole loop, so the count is compared with the running sum of
        // expected reports.
        EXPECT_EQ(expectedReports, reports.messages().size()) << c.index << " " << c.size;
        assets->Release();
    }
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_TRUE(FakePreloadFiles::calls.empty());
    // The range in the text is the start and the start plus the size: -1 and -1 + 2 = 1.
    EXPECT_EQ("The asset's preload entries -1 to 1 lie outside the asset bundle's preload table of 3 entries",
              reports.messages()[0]);
}

TEST_F(PreloadLevelOperationTest, UnloadingUnusedAssetsCollectsOnTheMainThread) {
    UnloadUnusedAssetsOperation* unload = manager.UnloadUnusedAssetsAsync();
    Finish(unload);
    // Cursor textures are dropped before the collection, and neither call may come from the
    // loading thread.
    EXPECT_EQ((std::vector<std::string>{"drop cursors (main)", "collect unused assets with managed clean-up (main)"}),
              FakePreloadFiles::calls);
    unload->Release();
}
