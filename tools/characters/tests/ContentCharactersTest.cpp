/*
 * Loads the characters' staged skeletons into a small headless GL context, plays what the game
 * asks of them, and fails on missing art, a silent draw or a logged error. The first test walks
 * the table from characters(), one fresh actor a row; the second loads the credits car through a
 * callback. The fixture prepares the managers that the tests share as global state and deletes
 * them after each test. A log capture is opened before each load, so that loading errors count as
 * well as later ones.
 */
#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;

namespace {

// The GL context, the viewport, the screen resolution and the read-back share this size, so that
// the actor's coordinates match the pixels that are counted.
const int kSize = 128;

// What the screens and levels load and ask of each character.
struct Character {
    const char* actorName;
    const char* skeleton;
    const char* list;
    // Each scene name is passed to init() in this order, so the last one decides the placement
    // that is drawn.
    std::vector<std::string> scenes;
    // Played by group; the test then asks only that the current animation belongs to the group.
    std::vector<std::string> groups;
    // Played by exact name; each must have a length above zero.
    std::vector<std::string> animations;
};

const std::vector<std::string> kLossGroups = {"LoseNoMoreFluid", "LoseSludge", "LoseRodur", "LoseContaminatedRodur"};

// Takes its own copy of the list and appends the loss groups: Tobble's 5 groups become 9 and
// Bartle's 6 become 10.
std::vector<std::string> withLosses(std::vector<std::string> groups) {
    groups.insert(groups.end(), kLossGroups.begin(), kLossGroups.end());
    return groups;
}

// The table is built on the first call, from a test body, when kLossGroups is already constructed.
const std::vector<Character>& characters() {
    static const std::vector<Character> table = {
        {"TOBBLE", "/Skeletons/Armature_51.skeleton", "/Animations/Tobble.xml",
         {"", "MainMenu", "GeneralLevel", "FirstLevel", "LevelResults"},
         withLosses({"Idle", "Touch", "Win", "BombStart", "BombExplodes"}),
         {"Walk", "TouchChuckleCycle", "BombExplodesStart", "BombExplodesReaction"}},
        {"BARTLE", "/Skeletons/bartleNew.skeleton", "/Animations/BartleNew.xml",
         {"", "GeneralLevel", "BelowTobble", "LevelResults"},
         withLosses({"Idle", "Touch", "Win", "WinChew", "BombStart", "BombExplodes"}),
         {"TouchChuckleCycle", "BombExplodesStart", "BombExplodesReaction"}},
        {"TOBBLE_LS", "/Skeletons/tobble_level.skeleton", "/Animations/Tobble_Level.xml", {""}, {"Idle"}, {}},
        {"BARTLE_LS", "/Skeletons/bartle_level.skeleton", "/Animations/Bartle_Level.xml", {""}, {"Idle"}, {}},
        {"MysteryDuckActor", "/Skeletons/mystery_duck.skeleton", "/Animations/Mystery_Duck.xml", {""}, {},
         {"HopEntrance", "Arrival", "WandIntro", "CurtainIntro", "BoxIntro", "HatIntro"}},
    };
    return table;
}

// Gives the failure message its cause: the earliest entry of ERROR severity or higher, or an empty
// string when there is none.
std::string firstError(const VorlaneTest::LogCapture& log) {
    for (const auto& entry : log.entries()) {
        if (entry.severity >= Logger::ERROR) {
            return entry.message;
        }
    }
    return std::string();
}

class ContentCharacters : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize);
        // A fatal failure here leaves SetUp and skips the test body, so no GL call is made without
        // a context.
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                       PlatformManager::FORM_FACTOR_HANDSET,
                                                       PlatformManager::CPU_QUALITY_HIGH,
                                                       PlatformManager::GPU_QUALITY_MEDIUM);
        FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        FileManager::getInstancePtr()->updatePlatformTags();
        // The resolution is static state that outlives the test, so TearDown puts this value back.
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
    }

    void TearDown() override {
        ScreenCoord::setScreenResolution(savedResolution);
        TextureManager::getManager()->clearCache();
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
        delete PlatformManager::getInstancePtr();
    }

    // Pixels that the actor covers, drawn in the batch's pixel projection.
    static int coveredPixels(SkeletonActor& actor) {
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        // Clearing to alpha 0 makes any nonzero alpha in the read-back the work of the draw below.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch::setDefaultProjectionMatrix();
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        SpriteBatch batch;
        batch.start();
        actor.draw(&batch, true);
        // The batch has to be flushed before the pixels are read, or sprites still queued in it
        // would not be counted.
        batch.flush();
        const std::vector<uint8_t> pixels =
            TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize).readPixels(0, 0, kSize, kSize);
        int covered = 0;
        // Starts at the fourth byte and steps by four to look at alpha alone; 128 by 128 pixels
        // give a count of at most 16384.
        for (size_t i = 3; i < pixels.size(); i += 4) {
            covered += pixels[i] != 0 ? 1 : 0;
        }
        return covered;
    }

    Vector2 savedResolution;
};

}  // namespace

TEST_F(ContentCharacters, EveryCharacterLoadsWithItsArtPlaysWhatItIsAskedAndDraws) {
    for (const Character& character : characters()) {
        SCOPED_TRACE(character.actorName);
        // One capture and one actor a character, so an error is reported under the character that
        // caused it.
        VorlaneTest::LogCapture log;
        SkeletonActor actor;
        actor.loadSkeletonWithAnimationDescriptions(character.actorName, character.skeleton, character.list);
        // These checks are fatal because the lines below dereference the skeleton and loop over
        // its sprites; an empty sprite list would let that loop pass without checking anything.
        ASSERT_TRUE(actor.isLoaded());
        ASSERT_TRUE(actor.getSkeleton());
        ASSERT_FALSE(actor.getSkeleton()->getSprites().empty());
        for (const auto& sprite : actor.getSkeleton()->getSprites()) {
            const SharedPtr<SpriteAnimation>& shown = sprite.second->getCurrentAnimation();
            ASSERT_TRUE(shown) << sprite.first;
            EXPECT_TRUE(shown->isBuilt()) << sprite.first;
            ASSERT_TRUE(shown->getTexture()) << sprite.first;
            // A texture pointer alone does not prove that the art was found: the file name must
            // also be free of the NO_TEX mark.
            EXPECT_EQ(std::string::npos, shown->getTexture()->getFileName().find("NO_TEX")) << sprite.first;
        }

        for (const std::string& scene : character.scenes) {
            // Places the same actor again for each scene, at x 64 and y 120.
            actor.init(Vector2(kSize / 2, kSize - 8), scene, Vector2(0.8f, 0.8f), true);
            EXPECT_TRUE(actor.isPlaced()) << scene;
        }
        for (const std::string& group : character.groups) {
            actor.playAnimationFromGroup(group, SkeletonActor::ASS_SOUNDS_OFF, APM_ONCE, -1, true);
            // Checked before update(), which may move the actor on to another animation.
            EXPECT_TRUE(actor.isCurrentAnimationMemberOfGroup(group)) << group;
            actor.update(0.25f);
        }
        for (const std::string& name : character.animations) {
            EXPECT_GT(actor.getAnimationLength(name), 0.0f) << name;
            actor.playAnimation(name, SkeletonActor::ASS_SOUNDS_OFF, 0.0f, APM_ONCE, 0, false);
            EXPECT_EQ(name, actor.getCurrentAnimationName());
            actor.update(0.25f);
        }
        // Long enough for every animation to end and chain on to what follows it.
        for (int frame = 0; frame < 150; ++frame) {
            // 150 steps of 1/30 second are 5 seconds of play.
            actor.update(1.0f / 30.0f);
        }
        // 200 pixels are a little over 1% of the picture, enough to tell a drawn character from a
        // few stray pixels.
        EXPECT_GT(coveredPixels(actor), 200);
        EXPECT_EQ(0u, log.errorCount()) << firstError(log);
    }
}

TEST_F(ContentCharacters, TheCreditsCarLoadsAndDrives) {
    VorlaneTest::LogCapture log;
    std::vector<Skeleton*> delivered;
    // Adapts the member callback to the test: it receives untyped parameters, casts them back and
    // stores the skeleton pointer in the vector outside.
    struct Catcher {
        std::vector<Skeleton*>* delivered;
        void onLoaded(void* parameters) {
            delivered->push_back(static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(parameters)->skeleton);
        }
    } catcher{&delivered};
    Skeleton::loadSkeletonWithCallback("/Skeletons/Armature_5.skeleton", makeMemberCallback(&catcher, &Catcher::onLoaded),
                                       Vector2(0.0f, 0.0f), 0.0f, Vector2(0.5f, 0.5f), "Skidbox");
    // Checked straight after the call, so the callback must have run exactly once before loading
    // returns; delivered[0] relies on it.
    ASSERT_EQ(1u, delivered.size());
    // The test takes ownership of the delivered skeleton and deletes it at the end.
    std::unique_ptr<Skeleton> car(delivered[0]);
    ASSERT_TRUE(car->getAnimationManager()->getAnimation("drive"));
    car->setScreenSpace(true);
    car->getAnimationManager()->playAnimation("drive", APM_LOOP, -1);
    // Two seconds of play; the animation loops, so it must still be playing afterwards.
    for (int frame = 0; frame < 60; ++frame) {
        car->update(1.0f / 30.0f);
    }
    EXPECT_TRUE(car->getAnimationManager()->isCurrentAnimationPlaying());
    EXPECT_EQ(0u, log.errorCount()) << firstError(log);
}
