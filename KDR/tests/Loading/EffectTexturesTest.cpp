#include "LevelFixture.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Cascadoria::LevelLoadingAccess;
using Cascadoria::World;

namespace LoadingTest {

namespace {

const char* const kMissingTexture = "FAILED TO FIND TEXTURE: ";

// Every level image of the staged content, the mystery versions included, by name.
std::vector<std::string> stagedLevels(const std::string& content) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(content + "/Levels")) {
        if (entry.path().extension() == ".png") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One frame as the play screen draws a level, so that the pictures fetched while drawing are
// asked for too.
void drawFrame(World& world, Vorlane::SpriteBatch& batch) {
    const Vorlane::Vector2 centre(0.0f, 0.0f);
    const Vorlane::Vector2 cameraSize(64.0f, 36.0f);
    world.getFluids()->renderOffscreenTargets(batch, centre, cameraSize);
    Vorlane::GraphicsGL::bindFramebuffer(0);
    batch.start(Vorlane::SpriteBatch::OptimalLayered);
    world.draw(&batch, centre, cameraSize, World::DL_All);
    batch.flush();
}

void step(World& world, int steps) {
    const float frameTime = 1.0f / 60.0f;
    for (int i = 0; i < steps; ++i) {
        world.preUpdate(frameTime);
        world.update(CascadoriaConstants::PhysicsUpdateRate);
        world.postUpdate(frameTime);
    }
}

// The shipped levels over the staged content, with the texture loader's debug notes kept.
class EffectTexturesTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The fluid's offscreen targets need the framebuffer entry points and a screen; with
        // them the frame also draws the refraction haze.
        fetchOESEntryPoints();
        mScreen = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(16.0f, 16.0f));
        mSeverity = Vorlane::Logger::getMinimalSeverityToLog();
        Vorlane::Logger::setMinimalSeverityToLog(Vorlane::Logger::DEBUG);
        const char* staged = std::getenv("KDR_STAGED_CONTENT");
        ASSERT_TRUE(staged);
        content = staged;
        Vorlane::FileManager::getInstancePtr()->addBasePath(content, 0);
        std::filesystem::copy_file(content + "/Data/orig_rodur.db", database.file("rodur.db"));
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(database.file("rodur.db")));
        // Every food unlocked, so that each level of the second character draws one.
        ASSERT_TRUE(Vorlane::DatabaseManager::updateEntry("FoodInfo", "Unlocked = 1", ""));
    }
    void TearDown() override {
        Vorlane::DatabaseManager::closeDatabase();
        Vorlane::Logger::setMinimalSeverityToLog(mSeverity);
        Vorlane::ScreenCoord::setScreenResolution(mScreen);
        LevelFixture::TearDown();
    }

    std::set<std::string> missingTextures() const {
        std::set<std::string> paths;
        for (const auto& entry : log.entries()) {
            const size_t at = entry.message.find(kMissingTexture);
            if (at == std::string::npos) {
                continue;
            }
            std::string path = entry.message.substr(at + std::string(kMissingTexture).size());
            path.erase(path.find_last_not_of("\r\n") + 1);
            paths.insert(path);
        }
        return paths;
    }

    std::string content;
    TestSupport::TempDir database;

private:
    Vorlane::Logger::Severity mSeverity = Vorlane::Logger::VERBOSE;
    Vorlane::Vector2 mScreen;
};

TEST_F(EffectTexturesTest, EveryShippedLevelFindsEveryTextureItAsksFor) {
    const std::vector<std::string> levels = stagedLevels(content);
    ASSERT_GE(levels.size(), 30u);
    // Each missing path with the first level that asked for it.
    std::map<std::string, std::string> missing;
    Vorlane::SpriteBatch batch;
    for (const std::string& level : levels) {
        log.clear();
        std::unique_ptr<World> world = load(level);
        ASSERT_EQ(completions(), 1) << level;
        ASSERT_EQ(LevelLoadingAccess::effectTextures(*world), 60u) << level;
        // Two seconds of play: the fluid reaches the spouts and the first effects go off.
        step(*world, 180);
        drawFrame(*world, batch);
        world.reset();
        for (const std::string& path : missingTextures()) {
            missing.emplace(path, level);
        }
    }
    std::string listed;
    for (const auto& [path, level] : missing) {
        listed += "\n  " + path + " (" + level + ")";
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " textures not found:" << listed;
}

}  // namespace

}  // namespace LoadingTest
