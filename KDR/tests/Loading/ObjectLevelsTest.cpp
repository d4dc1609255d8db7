#include "LevelFixture.h"

#include "Interactive/InteractiveObject.h"
#include "World.h"

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "IO/FileManager.h"
#include "Utilities/DatabaseManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace Cascadoria;
using namespace LoadingTest;

namespace {

size_t countOfType(const World& world, int type) {
    const auto& objects = LevelLoadingAccess::objects(world);
    return static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [type](const InteractiveObject* object) {
        return object->getInteractiveType() == type;
    }));
}

// The shipped levels over the staged content and a copy of the shipped player database.
class ObjectLevelsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        const char* content = std::getenv("KDR_STAGED_CONTENT");
        ASSERT_TRUE(content);
        Vorlane::FileManager::getInstancePtr()->addBasePath(content, 0);
        std::filesystem::copy_file(std::string(content) + "/Data/orig_rodur.db", database.file("rodur.db"));
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(database.file("rodur.db")));
        // Every food unlocked, so that each level of the second character draws one.
        ASSERT_TRUE(Vorlane::DatabaseManager::updateEntry("FoodInfo", "Unlocked = 1", ""));
    }
    void TearDown() override {
        Vorlane::DatabaseManager::closeDatabase();
        LevelFixture::TearDown();
    }
    TestSupport::TempDir database;
};

TEST_F(ObjectLevelsTest, TheSecondCharactersChompEatsTheFoodAndIsSilentOnceTheLevelIsGone) {
    std::unique_ptr<World> world = load("bartle_first_bite");
    ASSERT_EQ(countOfType(*world, InteractiveObject::IT_AlgaeHider), 1u);
    Vorlane::SkeletonActor* bartle = world->getTobble();
    ASSERT_TRUE(bartle && bartle->getSkeleton());
    Vorlane::Animation* eating = bartle->getSkeleton()->getAnimationManager()->getAnimation("win_eat");
    ASSERT_TRUE(eating);
    eating->addMarker(0.05f, 0);
    auto chew = [&]() {
        bartle->playAnimation("WinChew", Vorlane::SkeletonActor::ASS_SOUNDS_OFF, 0.0f, Vorlane::APM_ONCE, 1, false);
        for (int i = 0; i < 20; ++i) {
            bartle->update(1.0f / 60.0f);
        }
    };
    chew();
    EXPECT_EQ(countOfType(*world, InteractiveObject::IT_AlgaeHider), 0u);
    world.reset();
    // The actor outlives the level; its chomps must not reach the deleted world.
    chew();
}

}  // namespace
