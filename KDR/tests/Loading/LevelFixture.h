#pragma once

#include "GameState.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/Spout.h"
#include "World.h"

#include "IO/FileManager.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cascadoria {

// What the loading tests read of a loaded world.
struct LevelLoadingAccess {
    static const std::vector<InteractiveObject*>& objects(const World& world) { return world.mObjects; }
    static int pendingLoads(const World& world) { return world.mPendingLoads; }
    static const std::vector<World::RegionInfo>& regions(const World& world) { return world.mRegions; }
    static const std::vector<Spout*>& feeders(const World& world) { return world.mSpouts; }
    static const std::vector<StarSeed*>& ducks(const World& world) { return world.mDucks; }
    static const std::string& goalPreset(const World& world) { return world.mGoalPreset; }
    static bool bonus(const World& world) { return world.mBonusLevel; }
    static bool mystery(const World& world) { return world.mMysteryLevel; }
    static GameState* gameState(const World& world) { return world.mGameState.get(); }
    static size_t icyHots(const World& world) { return world.mIcyHots.size(); }
    static size_t algaeDots(const World& world) { return world.mAlgaeDots.size(); }
    static size_t effectTextures(const World& world) { return world.mEffectTextures.size(); }
    static bool requiresDucks(const World& world, const std::string& ducks) {
        return ducks == "bartle" ? world.mRequireBartleDucks
                                 : ducks == "tobble" ? world.mRequireTobbleDucks : world.mRequireHalloweenDucks;
    }
    static const std::vector<StarSeed*>& platinumDucks(const World& world) { return world.mPlatinumDucks; }
    static const Vorlane::Vector2& babiesPosition(const World& world) { return world.mMysteryDuckPosForBabies; }
    static bool spoutFluid(const World& world, int type) { return world.mSpoutFluidTypes[type]; }
    static int material(const World& world, int x, int y) {
        return world.mMaterialGrid->getValueForGridCell(GridCell(x, y)).material;
    }
    static const Grid& grid(const World& world) { return *world.mGrid; }
    static void buildFromPixels(World& world, int width, int height, int stride, const std::vector<Vorlane::Color>& pixels) {
        world._buildGridFromPixels(width, height, stride, &pixels);
    }
};

}  // namespace Cascadoria

namespace LoadingTest {

// Holds back every read of an object file until released, as an object service that
// answers later would; or, when not holding, only notes the names asked for.
class DeferredObjectFiles : public Vorlane::FileManager::FileHandler {
public:
    explicit DeferredObjectFiles(bool hold = true) : mHold(hold) {}
    void fileExists(const std::string& name, Vorlane::CallbackPtr callback, const Vorlane::PropertyList& userData) override;
    void readFile(const std::string& name, Vorlane::CallbackPtr callback, const Vorlane::PropertyList& userData) override;
    std::string getName() override { return "DEFERRED"; }
    // Hands the held reads on to the next handler, oldest first.
    void releaseAll();
    size_t held() const { return mHeld.size(); }
    const std::vector<std::string>& requested() const { return mRequested; }

private:
    struct Held {
        std::string name;
        Vorlane::CallbackPtr callback;
        Vorlane::PropertyList userData;
    };
    bool mHold;
    std::vector<Held> mHeld;
    std::vector<std::string> mRequested;
};

// A headless GL context, a fresh file manager reading from a folder of the test, and the
// levels and object files the test writes there.
class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "/Levels/<name>.png" and ".xml" from a text map.
    void writeLevel(const std::string& name, const std::string& map);
    // "/Objects/<name>.hs" of the unit square with these default properties ("Key=Value" each).
    void writeObject(const std::string& name, const std::vector<std::string>& defaults);
    // The object files the sample levels' goals need.
    void writeGoalObjects();

    // Loads "/Levels/<name>.png" in a fresh world, configured first when asked.
    std::unique_ptr<Cascadoria::World> load(const std::string& name,
                                            const std::function<void(Cascadoria::World&)>& configure = nullptr);
    std::unique_ptr<Cascadoria::World> loadFile(const std::string& image,
                                                const std::function<void(Cascadoria::World&)>& configure = nullptr);
    int completions() const { return mCompletions; }

    // Grid, room, fluid, objects with their connections, regions, goal and flags, one per line.
    static std::string dump(const Cascadoria::World& world);

    TestSupport::TempDir dir;
    VorlaneTest::LogCapture log;

private:
    void _done(void*) { ++mCompletions; }
    int mCompletions = 0;
};

}  // namespace LoadingTest
