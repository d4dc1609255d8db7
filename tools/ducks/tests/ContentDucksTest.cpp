/*
 * Loads the duck objects from the staged game content into a headless GL context and checks that
 * they come up whole. The main test initialises a duck from each object file in both star types,
 * then inspects its sprites, their animations and the log; a smaller one asks for two single
 * pictures directly. The log matters as much as the objects, because a missing picture still
 * yields a texture. The fixture sets up context, platform and content path in that order and tears
 * the managers down after each test.
 */
#include "Interactive/StarSeed.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Sound/SoundManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::StarSeed;

namespace {

struct DuckFile {
    const char* path;
    int allowedFluid;
};

// The animations the duck plays on each sprite, and how long the teleport markers need.
struct SpriteRole {
    std::vector<std::string> animations;
    float longerThan;
};

class ContentDucks : public ::testing::Test {
protected:
    void SetUp() override {
        // The context is shared by the whole process and must exist before the extension entry
        // points are fetched and textures are made. If it is invalid, the fatal assertion skips
        // the test body, but TearDown still runs.
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                       PlatformManager::FORM_FACTOR_HANDSET,
                                                       PlatformManager::CPU_QUALITY_HIGH,
                                                       PlatformManager::GPU_QUALITY_MEDIUM);
        FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        // Comes after setPlatform and addBasePath, so the tags are worked out with this platform
        // and content folder in place.
        FileManager::getInstancePtr()->updatePlatformTags();
    }

    void TearDown() override {
        SoundManager::teardown();
        // Only the cache is emptied here; unlike the curve, file and platform managers, the
        // texture manager is not deleted.
        TextureManager::getManager()->clearCache();
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
        delete PlatformManager::getInstancePtr();
    }
};

TEST_F(ContentDucks, EveryDuckFileLoadsFourSpritesWithTheirAnimationsAndArt) {
    const DuckFile files[] = {
        {"/Objects/star.hs", CascadoriaConstants::FT_Rodur},
        {"/Objects/star_poison.hs", CascadoriaConstants::FT_Contaminated},
        {"/Objects/star_halloween.hs", CascadoriaConstants::FT_Rodur},
    };
    // Indexed by sprite number, so the order must match the order of sprites in the object files.
    // Only the third sprite has to play its appear and disappear for more than 0.125; for the
    // fourth any length above 0 will do.
    const SpriteRole roles[] = {
        {{}, 0.0f},
        {{}, 0.0f},
        {{"DUCK_EMPTY", "DUCK_FULL", "appear", "disappear"}, 0.125f},
        {{"IDLE", "appear", "disappear"}, 0.0f},
    };
    for (const DuckFile& file : files) {
        SCOPED_TRACE(file.path);
        // Declared outside the loop over the kinds, so the check at the end covers the loading of
        // both ducks.
        VorlaneTest::LogCapture log;
        for (const char* kind : {"normal", "teleport"}) {
            SCOPED_TRACE(kind);
            StarSeed duck(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
            PropertyList properties;
            properties["StarType"] = kind;
            duck.init(file.path, properties, CallbackPtr());
            // Everything below looks at finished sprites, so init must have completed its loading
            // before it returned.
            ASSERT_EQ(duck.getPendingLoads(), 0);
            EXPECT_FALSE(duck.getKill());
            EXPECT_EQ(duck.getAllowedFluid(), file.allowedFluid);
            EXPECT_EQ(duck.getShapeCount(), 1);
            // Fatal on purpose: the loop below uses fixed indices 0 to 3 for both the sprites and
            // the roles.
            ASSERT_EQ(duck.getSpriteCount(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                Sprite* sprite = duck.getSpriteInfo(i).sprite;
                const SharedPtr<SpriteAnimation>& shown = sprite->getCurrentAnimation();
                // Checked before anything is read through the pointer. The texture test below is
                // fatal too, so a sprite without art ends the test there.
                ASSERT_TRUE(shown);
                EXPECT_TRUE(shown->isBuilt());
                ASSERT_TRUE(shown->getTexture());
                for (const std::string& name : roles[i].animations) {
                    const SharedPtr<SpriteAnimation> animation = sprite->getAnimation(name);
                    ASSERT_TRUE(animation) << name;
                    EXPECT_TRUE(animation->isBuilt()) << name;
                    if (name == "appear" || name == "disappear") {
                        EXPECT_GT(animation->getDuration(), roles[i].longerThan) << name;
                    }
                }
            }
        }
        EXPECT_EQ(log.errorCount(), 0u) << (log.entries().empty() ? "" : log.entries().front().message);
        // A missing picture quietly becomes the placeholder, under the name it was asked by.
        EXPECT_FALSE(log.contains("FAILED TO FIND TEXTURE"));
    }
}

// A valid texture alone proves nothing here, since the placeholder is valid as well; the log shows
// whether the real picture was found.
TEST_F(ContentDucks, TheDucksOwnPicturesAreThere) {
    for (const char* path : {"/Textures/ducky_rodur_tile.png", "/Textures/ducky_teleport_empty_hud.png"}) {
        SCOPED_TRACE(path);
        VorlaneTest::LogCapture log;
        const SharedPtr<Texture> texture =
            TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
        ASSERT_TRUE(texture);
        EXPECT_TRUE(texture->isValid());
        EXPECT_FALSE(log.contains("FAILED TO FIND TEXTURE"));
    }
}

}  // namespace
