/*
 * Builds worlds without loading a level and checks, through WorldTestAccess, what construction
 * sets up, what the queries answer and what destruction releases. Construction reads the
 * registered sounds, the greyscale setting and the outline tweakables, so a test must set these
 * before it creates its world. The settings and tweakables are shared by the whole process, and
 * tests that change them put them back. Levels, objects and fluids are added by hand where a test
 * needs them, and added objects belong to the world, which deletes them.
 */
#include "../Support/SoundListFixture.h"
#include "../Support/WorldTestAccess.h"

#include "GameSettings.h"
#include "GameState.h"
#include "Interactive/AlgaeHider.h"
#include "Interactive/Collectible.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "World.h"

#include "Sound/SoundEffectInstance.h"
#include "Utilities/ValueTweaker.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::AlgaeHider;
using Cascadoria::Collectible;
using Cascadoria::GameSettings;
using Cascadoria::Grid;
using Cascadoria::GridCell;
using Cascadoria::InteractiveObject;
using Cascadoria::Spout;
using Cascadoria::StarSeed;
using Cascadoria::World;
using Cascadoria::WorldTestAccess;
using Vorlane::Color;
using Vorlane::Vector2;

namespace {

// Cells of 0.8 units and a widest grid of 213 cells, which the texture scale test below relies on.
std::unique_ptr<World> playWorld() { return std::unique_ptr<World>(new World(0.8f, 213)); }

class WorldSoundTest : public KDRTest::SoundListFixture {};

// Groups 32 and 43 hold no sound, so their lists come out one short; 2 is no world group.
TEST_F(WorldSoundTest, ConstructionFilesEverySoundThatArrivesInItsSlotOrList) {
    // Each of these groups has a slot of its own in the world, unlike the groups below, which are
    // collected in lists.
    const int slotGroups[] = {1, 285, 113, 180, 201, 202, 261, 271, 300, 301};
    for (int group : slotGroups) {
        sound(group);
    }
    // By list: 30 and 31 are algae, 42 and 44 the mix, 70 to 74 the spouts, 250 and 260 the fans.
    // Group 2 belongs to none and is there to show that the world leaves it alone.
    for (int group : {30, 31, 42, 44, 70, 71, 72, 73, 74, 250, 260, 2}) {
        sound(group);
    }

    std::unique_ptr<World> world = playWorld();

    for (int group : slotGroups) {
        SCOPED_TRACE(group);
        const WorldTestAccess::SoundPtr* slot = WorldTestAccess::soundSlot(*world, group);
        ASSERT_TRUE(slot && *slot);
        // The slot holds an instance, so the resource behind it is what tells which group it came
        // from.
        EXPECT_EQ((*slot)->getResource().get(), resource(group).get());
    }
    EXPECT_FALSE(loaded(2));

    const auto& algae = WorldTestAccess::algaeSounds(*world);
    // The pitch and time lists run parallel to the sounds, so they too must have two entries and
    // not three.
    ASSERT_EQ(algae.size(), 2u);
    EXPECT_EQ(algae[0]->getResource().get(), resource(30).get());
    EXPECT_EQ(algae[1]->getResource().get(), resource(31).get());
    EXPECT_EQ(WorldTestAccess::algaeSoundPitches(*world), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(WorldTestAccess::algaeSoundTimes(*world), (std::vector<float>{0.0f, 0.0f}));

    // Steam and water keep empty places; the sounds follow in the order they arrived.
    const auto& mix = WorldTestAccess::mixSounds(*world);
    // Two empty places plus two sounds make four, and the time list below counts the empty places
    // as well.
    ASSERT_EQ(mix.size(), 4u);
    EXPECT_FALSE(mix[0]);
    EXPECT_FALSE(mix[1]);
    EXPECT_EQ(mix[2]->getResource().get(), resource(42).get());
    EXPECT_EQ(mix[3]->getResource().get(), resource(44).get());
    EXPECT_EQ(WorldTestAccess::mixSoundTimes(*world), (std::vector<float>(4, 0.0f)));

    const auto& spouts = WorldTestAccess::spoutSounds(*world);
    ASSERT_EQ(spouts.size(), 5u);
    for (int type = 0; type < FT_Size; ++type) {
        // The position in this list is the fluid type: type 3 must hold the sound of group 73. A
        // missing or reordered entry would give a fluid the wrong sound.
        EXPECT_EQ(spouts[type]->getResource().get(), resource(70 + type).get()) << type;
    }
    EXPECT_EQ(WorldTestAccess::spoutSoundTimes(*world), (std::vector<float>(5, 0.0f)));

    const auto& fans = WorldTestAccess::fanSounds(*world);
    ASSERT_EQ(fans.size(), 2u);
    EXPECT_EQ(fans[0]->getResource().get(), resource(250).get());
    EXPECT_EQ(fans[1]->getResource().get(), resource(260).get());
    // Fan times start at -1, while the times of the other lists start at 0.
    EXPECT_EQ(WorldTestAccess::fanSoundTimes(*world), (std::vector<float>{-1.0f, -1.0f}));
    EXPECT_EQ(WorldTestAccess::fanSoundModes(*world), (std::vector<int>{0, 0}));
}

TEST_F(WorldSoundTest, WithoutSoundsEverySlotStaysEmptyAndTheMixListKeepsItsTwoPlaces) {
    // The order of the cases matters. Sounds registered in one pass stay registered for the next,
    // so the case without any must run first.
    const struct {
        const char* name;
        bool listed;
        bool soundsOn;
    } cases[] = {{"no sound list", false, true}, {"sound effects off", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.listed) {
            for (int group : {1, 30, 42, 70, 250, 301}) {
                sound(group);
            }
        }
        // Must precede the construction below, because that is when the world asks for its sounds.
        manager->setSoundsOn(c.soundsOn);
        std::unique_ptr<World> world = playWorld();
        for (int group : {1, 285, 113, 180, 201, 202, 261, 271, 300, 301}) {
            EXPECT_FALSE(*WorldTestAccess::soundSlot(*world, group)) << group;
        }
        EXPECT_TRUE(WorldTestAccess::algaeSounds(*world).empty());
        EXPECT_TRUE(WorldTestAccess::spoutSounds(*world).empty());
        EXPECT_TRUE(WorldTestAccess::fanSounds(*world).empty());
        // The two reserved places exist even when no sound arrives, so code that indexes them
        // finds an entry, though an empty one.
        ASSERT_EQ(WorldTestAccess::mixSounds(*world).size(), 2u);
        EXPECT_EQ(WorldTestAccess::mixSoundTimes(*world).size(), 2u);
    }
}

TEST_F(WorldSoundTest, AnInstanceOfAGroupWithoutASlotChangesNoSlot) {
    sound(1);
    sound(2);
    std::unique_ptr<World> world = playWorld();
    // Remembered as a plain pointer for comparison only; the slot keeps the resource alive.
    const Vorlane::SoundResource* dig = (*WorldTestAccess::soundSlot(*world, 1))->getResource().get();

    // The stray instance has no resource, so filing it in slot 1 by mistake would change the
    // pointer compared below from dig to null.
    Vorlane::SoundEffectInstanceLoadedParameters stray{
        2, 0, Vorlane::SharedPtr<Vorlane::SoundEffectInstance>(new Vorlane::SoundEffectInstance(
                  Vorlane::SharedPtr<Vorlane::SoundResource>(), 1.0f, "", false)),
        Vorlane::PropertyList()};
    // The loading callback is called directly, which gives it a group the world would not request
    // by itself.
    world->_gotOtherSE(&stray);
    EXPECT_EQ((*WorldTestAccess::soundSlot(*world, 1))->getResource().get(), dig);
    for (int group : {285, 113, 180, 201, 202, 261, 271, 300, 301}) {
        EXPECT_FALSE(*WorldTestAccess::soundSlot(*world, group)) << group;
    }

    // A later instance of a slot's group replaces the one held.
    stray.groupId = 1;
    world->_gotOtherSE(&stray);
    // Compares the instances themselves, since the new one has no resource to recognise it by.
    EXPECT_EQ((*WorldTestAccess::soundSlot(*world, 1)).get(), stray.instance.get());
}

TEST(WorldTest, AnEmptyWorldHasNoLevelButItsGameStateAndScratchSpace) {
    std::unique_ptr<World> world = playWorld();
    EXPECT_EQ(world->getFluids(), nullptr);
    EXPECT_TRUE(world->getInteractiveObjectList().empty());
    EXPECT_TRUE(world->getWorldRegions().empty());
    // The game state is created by the constructor, so the verdict queries below already have
    // something to ask.
    EXPECT_NE(WorldTestAccess::gameState(*world), nullptr);
    EXPECT_FALSE(world->isGameWon());
    EXPECT_FALSE(world->isGameOver());
    EXPECT_EQ(world->getGameOverCase(), 0);
    EXPECT_EQ(world->getExtraDropCount(), 0);
    EXPECT_EQ(world->getNumStars(-1), 0);
    EXPECT_EQ(world->getCollectibleID(), -1);
    EXPECT_FALSE(world->getPlatinumDuckAvailable());
    EXPECT_EQ(world->getPlatinumDuckPosition(), Vector2(0.0f, 0.0f));
    EXPECT_FALSE(world->hasConvertedLiquid());
    EXPECT_FALSE(world->levelHasLostRodur());
    EXPECT_EQ(world->getRoomPosition(), Vector2(0.0f, 0.0f));
    // The height is negative because rooms, like the level grids, extend downward from their
    // top-left corner.
    EXPECT_EQ(WorldTestAccess::roomSize(*world), Vector2(27.5f, -27.5f));
    EXPECT_EQ(world->getBGUVScale(), 0.0f);
    EXPECT_EQ(World::getSpoutPlayLength(), 0.5f);
    EXPECT_FALSE(world->isEditorMode());
    EXPECT_FALSE(world->isPlatinumRun());
    EXPECT_FALSE(world->getHasCutDirt());
    for (int type = 0; type < FT_Size; ++type) {
        EXPECT_FALSE(world->hasConverterFluidType(type)) << type;
        EXPECT_FALSE(world->hasTouchSpoutFluidType(type)) << type;
        EXPECT_FALSE(world->hasSpoutFluidType(type)) << type;
        EXPECT_FALSE(world->hasOrCanProduce(type)) << type;
    }
    // A type of -1 is out of range and must be answered with false, not used as an index.
    EXPECT_FALSE(world->hasTouchSpoutFluidType(-1));
    EXPECT_FALSE(world->hasSpoutFluidType(-1));
    EXPECT_EQ(WorldTestAccess::fillVertCount(*world), 1500u);
    EXPECT_EQ(WorldTestAccess::edgeVertCount(*world), 1000u);
    EXPECT_EQ(WorldTestAccess::plopCapacity(*world), 5);
    // Harmless without a fluid system.
    world->setAllowMotionBlur(true);
}

// The expected scale is 1 / (0.4 * width + 1) for cells of 0.8: a width of 213 gives 85.2 + 1 =
// 86.2, and 100 gives 40 + 1 = 41. The added 1 keeps a width of 0 from dividing by zero. The
// vertical scale is the same number negated.
TEST(WorldTest, TheGroundTexturesTileOverTheWidestGrid) {
    const struct {
        int maxGridWidth;
        float u;
    } cases[] = {{213, 1.0f / 86.2f}, {100, 1.0f / 41.0f}, {0, 1.0f}};
    for (const auto& c : cases) {
        World world(0.8f, c.maxGridWidth);
        const Vector2& scale = WorldTestAccess::uvScale(world);
        EXPECT_FLOAT_EQ(scale.x, c.u) << c.maxGridWidth;
        EXPECT_FLOAT_EQ(scale.y, -c.u) << c.maxGridWidth;
    }
    EXPECT_NEAR(WorldTestAccess::uvScale(*playWorld()).x, 0.0116f, 0.0001f);
}

TEST(WorldTest, TheErosionSetHoldsTheSixtyFiveThinGroundMasks) {
    std::unique_ptr<World> world = playWorld();
    const std::set<int>& erosion = WorldTestAccess::contourValues(*world);
    EXPECT_EQ(erosion.size(), 65u);
    // Lone cells, single neighbours and straight one-cell lines erode; filled blocks stay.
    for (int mask : {0, 1, 2, 4, 8, 16, 32, 64, 128, 24, 66, 129, 36}) {
        EXPECT_EQ(erosion.count(mask), 1u) << mask;
    }
    // 11 = 1 + 2 + 8 completes a two by two block with the cell itself, as do 22, 104 and 208 in
    // the other corners. 7 and 224 are a full row beside the cell, 31 and 248 add both side
    // neighbours to such a row, and 255 is solid all around.
    for (int mask : {255, 11, 22, 104, 208, 7, 224, 31, 248}) {
        EXPECT_EQ(erosion.count(mask), 0u) << mask;
    }
    // The weights run row by row over the three by three neighbourhood. The cell itself, in the
    // middle, weighs 0 and so never affects its mask.
    EXPECT_EQ(WorldTestAccess::neighbourWeights(*world), (std::vector<int>{1, 2, 4, 8, 0, 16, 32, 64, 128}));
}

TEST(WorldTest, ForwardOutlineWalksGoClockwiseAroundSolidGround) {
    std::unique_ptr<World> world = playWorld();
    // The first four edge types are the plain sides and share their numbers with the directions. A
    // side facing up has its ground below, so walking clockwise means going right along it; the
    // other sides follow by quarter turns.
    const struct {
        int edgeType;
        World::Direction forward;
        World::Direction backward;
    } sides[] = {{World::DirUp, World::DirRight, World::DirLeft},
                 {World::DirRight, World::DirDown, World::DirUp},
                 {World::DirDown, World::DirLeft, World::DirRight},
                 {World::DirLeft, World::DirUp, World::DirDown}};
    for (const auto& side : sides) {
        const World::EdgeWalkInfo& walk = WorldTestAccess::edgeWalk(*world, side.edgeType);
        EXPECT_EQ(walk.forwardDir, side.forward) << side.edgeType;
        EXPECT_EQ(walk.backwardDir, side.backward) << side.edgeType;
    }
    // The turns do not depend on the edge: all sixteen types turn left going forward and right
    // going backward.
    for (int edgeType = 0; edgeType < 16; ++edgeType) {
        const World::EdgeWalkInfo& walk = WorldTestAccess::edgeWalk(*world, edgeType);
        EXPECT_EQ(walk.forwardTurn, World::TurnLeft) << edgeType;
        EXPECT_EQ(walk.backwardTurn, World::TurnRight) << edgeType;
    }
    // Type 6 begins and ends at the same point, so it is a pure corner with no length of its own.
    const World::EdgeWalkInfo& corner = WorldTestAccess::edgeWalk(*world, 6);
    EXPECT_EQ(corner.startCorner, Vector2(1.0f, -1.0f));
    EXPECT_EQ(corner.endCorner, Vector2(1.0f, -1.0f));
    EXPECT_EQ(corner.forwardRunEdge, 2);
    EXPECT_EQ(corner.backwardRunEdge, -1);
    EXPECT_EQ(corner.auxDirForward, World::DirDown);
    EXPECT_EQ(corner.auxDirBackward, World::DirRight);
}

TEST(WorldTest, OutlineTablesByMaterialTurnGreyInGreyscaleMode) {
    const struct {
        bool greyscale;
        Color dirt;
        Color rock;
    } cases[] = {{false, Color(240, 177, 121, 255), Color(47, 47, 130, 255)},
                 {true, Color(189, 189, 189, 255), Color(56, 56, 56, 255)}};
    for (const auto& c : cases) {
        // The mode is read while the world is built and is switched back at once, so the colours
        // checked below must come from the world's own tables. No failing check can leave the mode
        // on for later tests.
        GameSettings::greyscaleMode = c.greyscale;
        std::unique_ptr<World> world = playWorld();
        GameSettings::greyscaleMode = false;
        SCOPED_TRACE(c.greyscale);
        EXPECT_EQ(WorldTestAccess::outlineColor(*world, MT_Empty), 0u);
        EXPECT_EQ(WorldTestAccess::outlineColor(*world, MT_Dirt), packColor(c.dirt));
        // The highlight and shadow variants share the outline colour of plain rock, though their
        // default thickness below differs from it.
        for (int rock : {MT_Rock, MT_RockHilight, MT_RockShadow}) {
            EXPECT_EQ(WorldTestAccess::outlineColor(*world, rock), packColor(c.rock)) << rock;
        }
        EXPECT_EQ(WorldTestAccess::outlineColor(*world, MT_Algae), 0u);
    }

    std::unique_ptr<World> world = playWorld();
    // Indexed by material number. Only dirt and rock have an outline by default, matching the
    // values WorldTweakTest restores.
    const float thickness[] = {0.0f, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f};
    for (int material = 0; material < 6; ++material) {
        EXPECT_EQ(WorldTestAccess::outlineThickness(*world, material), thickness[material]) << material;
    }
    const int overlaps[] = {0, 5, 1, 1, 1, 5, 1, 2};
    for (int material = 0; material < 8; ++material) {
        EXPECT_EQ(WorldTestAccess::stripOverlap(*world, material), overlaps[material]) << material;
    }
}

// The tweakables outlive each test, so the defaults are set both before and after. Without the
// reset in TearDown, the default thicknesses expected by
// OutlineTablesByMaterialTurnGreyInGreyscaleMode would depend on the order in which tests run.
class WorldTweakTest : public ::testing::Test {
protected:
    void SetUp() override { setAll(0.9f, 0.9f, 0.0f, 0.0f); }
    void TearDown() override { setAll(0.9f, 0.9f, 0.0f, 0.0f); }

    static void setAll(float dirt, float rock, float hilight, float shadow) {
        Vorlane::ValueTweaker::setTweakableValue("OUTLINE_THICKNESS_DIRT", dirt);
        Vorlane::ValueTweaker::setTweakableValue("OUTLINE_THICKNESS_ROCK", rock);
        Vorlane::ValueTweaker::setTweakableValue("OUTLINE_THICKNESS_ROCKHILIGHT", hilight);
        Vorlane::ValueTweaker::setTweakableValue("OUTLINE_THICKNESS_ROCKSHADOW", shadow);
    }
};

TEST_F(WorldTweakTest, TheOutlineThicknessesFollowTheirTweakablesWhileTheWorldLives) {
    // Set before the world exists: construction must take over the current values and not reset
    // them to the defaults.
    setAll(1.5f, 1.25f, 0.5f, 0.25f);
    std::unique_ptr<World> world = playWorld();
    EXPECT_EQ(WorldTestAccess::outlineThickness(*world, MT_Dirt), 1.5f);
    EXPECT_EQ(WorldTestAccess::outlineThickness(*world, MT_Rock), 1.25f);
    EXPECT_EQ(WorldTestAccess::outlineThickness(*world, MT_RockHilight), 0.5f);
    EXPECT_EQ(WorldTestAccess::outlineThickness(*world, MT_RockShadow), 0.25f);

    // Changed while the world lives: its table must follow at once, without rebuilding the world.
    // Materials that have no tweakable stay at 0.
    Vorlane::ValueTweaker::setTweakableValue("OUTLINE_THICKNESS_DIRT", 2.0f);
    EXPECT_EQ(WorldTestAccess::outlineThickness(*world, MT_Dirt), 2.0f);
    EXPECT_EQ(WorldTestAccess::outlineThickness(*world, MT_Empty), 0.0f);
    EXPECT_EQ(WorldTestAccess::outlineThickness(*world, MT_Algae), 0.0f);
}

// A tweak after a world is gone must reach only the worlds that live (AddressSanitizer
// reports a write into the freed world otherwise).
TEST_F(WorldTweakTest, ATweakAfterTheWorldIsGoneReachesOnlyTheLivingWorlds) {
    // Both worlds follow the same four names. Destroying the first must drop only its own links,
    // so the second still has to receive the 3.0 set afterwards.
    std::unique_ptr<World> first = playWorld();
    std::unique_ptr<World> second = playWorld();
    first.reset();
    setAll(3.0f, 3.0f, 3.0f, 3.0f);
    for (int material : {MT_Dirt, MT_Rock, MT_RockHilight, MT_RockShadow}) {
        EXPECT_EQ(WorldTestAccess::outlineThickness(*second, material), 3.0f) << material;
    }
    second.reset();
    setAll(4.0f, 4.0f, 4.0f, 4.0f);
    // With no world left to notify, the tweak must still store its value.
    EXPECT_EQ(Vorlane::ValueTweaker::getTweakableValueFloat("OUTLINE_THICKNESS_DIRT"), 4.0f);
}

// Records the order in which the world deletes its objects.
class CountedObject : public InteractiveObject {
public:
    // Keeps a reference to the list, which therefore has to outlive every object and the world
    // that owns them.
    CountedObject(int id, std::vector<int>& deleted)
        : InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false), mId(id), mDeleted(deleted) {}
    // Runs when the world deletes the object through its base class, so the list grows in the
    // order of deletion.
    ~CountedObject() override { mDeleted.push_back(mId); }

private:
    int mId;
    std::vector<int>& mDeleted;
};

TEST(WorldTest, DestructionDeletesTheObjectsFromTheLastToTheFirst) {
    // Declared outside the inner block because the destructors write to it while the world goes at
    // the end of that block.
    std::vector<int> deleted;
    {
        std::unique_ptr<World> world = playWorld();
        for (int id = 1; id <= 4; ++id) {
            WorldTestAccess::addObject(*world, new CountedObject(id, deleted));
        }
        // A fluid system with one fluid is present as well, so the teardown is exercised with both
        // objects and fluids.
        WorldTestAccess::giveFluids(*world);
        WorldTestAccess::addFluid(*world, FT_Rodur);
        EXPECT_TRUE(deleted.empty());
    }
    EXPECT_EQ(deleted, (std::vector<int>{4, 3, 2, 1}));
}

TEST(WorldTest, DestructionReleasesTheGroundBuffersOfEveryVisBlock) {
    // Buffer calls need a current GL context, so the test stops here if none can be made.
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
    ASSERT_TRUE(context.valid()) << context.error();

    std::vector<GLuint> names(5, 0);
    glGenBuffers(static_cast<GLsizei>(names.size()), names.data());
    {
        std::unique_ptr<World> world = playWorld();
        WorldTestAccess::giveVisBlocks(*world);
        const struct {
            bool fill;
            int block;
            int material;
        } buffers[] = {{true, 0, MT_Dirt}, {true, 0, MT_Rock}, {true, 1, MT_RockShadow}, {false, 0, MT_Dirt},
                       {false, 1, MT_Rock}};
        for (size_t i = 0; i < names.size(); ++i) {
            // glGenBuffers only reserves names. A name becomes a buffer at its first bind, and
            // without that glIsBuffer would answer false even before the world is destroyed.
            glBindBuffer(GL_ARRAY_BUFFER, names[i]);
            glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
            // Taken by reference so that the entries land in the world's own maps. The five
            // buffers spread over both kinds of map and two blocks, so a teardown that misses a
            // map or a block leaves a name alive.
            auto& map = buffers[i].fill ? WorldTestAccess::fillBuffers(*world, buffers[i].block)
                                        : WorldTestAccess::edgeBuffers(*world, buffers[i].block);
            World::VBOData& data = map[buffers[i].material];
            data.bufferId = names[i];
            data.arrays.create(names[i]);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // A block whose material never got its buffer.
        WorldTestAccess::fillBuffers(*world, 1)[MT_Dirt];
        // Confirms that the buffers exist first; otherwise the check after the block would pass
        // without proving a release.
        for (GLuint name : names) {
            EXPECT_TRUE(glIsBuffer(name)) << name;
        }
    }
    for (GLuint name : names) {
        EXPECT_FALSE(glIsBuffer(name)) << name;
    }
    // The entry without a buffer must not have caused a GL error during the teardown either.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(WorldTest, PositionsSnapToTheNearestGridCorner) {
    std::unique_ptr<World> world = playWorld();
    // A level grid: origin at the top-left corner, rows growing downward.
    WorldTestAccess::setGrid(*world, new Grid(Vector2(0.0f, 0.0f), 8.0f, -8.0f, 10, 10));
    // Corners lie at multiples of 0.8. For (2.1, -3.5), 2.1 / 0.8 = 2.6 rounds to 3 and gives 2.4,
    // while 3.5 / 0.8 = 4.4 rounds to 4 and gives -3.2. The first position lies just above the
    // grid and still snaps to its origin.
    const struct {
        Vector2 position;
        Vector2 corner;
    } cases[] = {
        {Vector2(0.1f, 0.1f), Vector2(0.0f, 0.0f)},
        {Vector2(0.1f, -0.1f), Vector2(0.0f, 0.0f)},
        {Vector2(0.5f, -0.5f), Vector2(0.8f, -0.8f)},
        {Vector2(2.1f, -3.5f), Vector2(2.4f, -3.2f)},
    };
    for (const auto& c : cases) {
        const Vector2 corner = world->snapPositionToGridCenters(c.position);
        EXPECT_NEAR(corner.x, c.corner.x, 1e-5f) << c.position.x << ", " << c.position.y;
        EXPECT_NEAR(corner.y, c.corner.y, 1e-5f) << c.position.x << ", " << c.position.y;
    }
    // The sizes are positive although the grid's height is negative.
    EXPECT_EQ(world->getMaterialCellSize(), Vector2(0.8f, 0.8f));
    EXPECT_EQ(world->getGridScale(), Vector2(0.8f, 0.8f));

    std::unique_ptr<World> upright = playWorld();
    // The same rule must hold for a grid whose rows grow upward.
    WorldTestAccess::setGrid(*upright, new Grid(Vector2(0.0f, 0.0f), 8.0f, 8.0f, 10, 10));
    EXPECT_EQ(upright->snapPositionToGridCenters(Vector2(0.1f, 0.1f)), Vector2(0.0f, 0.0f));
}

TEST(WorldTest, ObjectQueriesLookAtTheFirstObjectOfTheirKind) {
    std::unique_ptr<World> world = playWorld();
    // A drain and a collectible that was given no ID must leave both answers below as they are in
    // an empty world.
    WorldTestAccess::addObject(*world, new Spout(Vector2(1.0f, 1.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr,
                                                 Spout::ST_Drain));
    WorldTestAccess::addObject(*world, new Collectible(Vector2(2.0f, 2.0f), 0.0f, Vector2(1.0f, 1.0f)));
    EXPECT_EQ(world->getCollectibleID(), -1);
    EXPECT_FALSE(world->hasConvertedLiquid());

    StarSeed* duck = new StarSeed(Vector2(3.0f, -4.0f), 0.0f, Vector2(1.0f, 1.0f));
    StarSeed* secondDuck = new StarSeed(Vector2(5.0f, 6.0f), 0.0f, Vector2(1.0f, 1.0f));
    WorldTestAccess::addObject(*world, duck);
    WorldTestAccess::addObject(*world, secondDuck);
    // The ducks are listed a second time here. The object list above is the one that owns and
    // deletes them.
    WorldTestAccess::addPlatinumDuck(*world, duck);
    WorldTestAccess::addPlatinumDuck(*world, secondDuck);
    EXPECT_TRUE(world->getPlatinumDuckAvailable());
    // The first duck answers, not the second one at (5, 6).
    EXPECT_EQ(world->getPlatinumDuckPosition(), Vector2(3.0f, -4.0f));
}

// Collects the removal reports of an algae hider. The two lists run parallel: entry i of each
// describes the same report.
struct AlgaeReports {
    void onRemoved(void* parameters) {
        auto* removed = static_cast<AlgaeHider::AlgaeHiderCallbackParameters*>(parameters);
        types.push_back(removed->type);
        cells.push_back(removed->cell);
    }
    std::vector<int> types;
    std::vector<GridCell> cells;
};

TEST(WorldTest, ClearingTheSecondCharactersFoodRemovesItsAlgaeLastFirst) {
    std::unique_ptr<World> world = playWorld();
    // Clearing with no food set must do nothing.
    world->clearBartleAlgaeHider();

    AlgaeHider* food = new AlgaeHider(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    Vorlane::PropertyList properties;
    // Room for two cells. addAlgae answers whether more are wanted: the first cell leaves room,
    // the second is stored but fills the food and so returns false, and the third is refused,
    // which is why (5, 6) is missing from the reports.
    properties["AlgaeCount"] = 2;
    food->setProperties(properties);
    EXPECT_TRUE(food->addAlgae(GridCell(1, 2)));
    EXPECT_FALSE(food->addAlgae(GridCell(3, 4)));
    EXPECT_FALSE(food->addAlgae(GridCell(5, 6)));
    AlgaeReports reports;
    food->setStateChangeCallback(Vorlane::makeMemberCallback(&reports, &AlgaeReports::onRemoved));
    WorldTestAccess::addObject(*world, food);
    WorldTestAccess::setBartleAlgaeHider(*world, food);

    // The cells come back in reverse order of adding: (3, 4) before (1, 2).
    world->clearBartleAlgaeHider();
    EXPECT_EQ(reports.types, (std::vector<int>{3, 3}));
    EXPECT_EQ(reports.cells, (std::vector<GridCell>{GridCell(3, 4), GridCell(1, 2)}));
    // The food is already empty, so a second clearing must not report any cell again.
    world->clearBartleAlgaeHider();
    EXPECT_EQ(reports.types.size(), 2u);
}

TEST(WorldTest, TheVerdictIsNoWithoutAGameState) {
    std::unique_ptr<World> world = playWorld();
    // The queries normally ask the game state, so each must cope with its absence and fall back to
    // false or 0.
    WorldTestAccess::dropGameState(*world);
    EXPECT_FALSE(world->isGameWon());
    EXPECT_FALSE(world->isGameOver());
    EXPECT_EQ(world->getGameOverCase(), 0);
    EXPECT_EQ(world->getExtraDropCount(), 0);
    EXPECT_EQ(world->getNumStars(-1), 0);
    EXPECT_EQ(world->getNumStarSuccesses(-1), 0);
    EXPECT_EQ(world->getNumStarFailures(-1), 0);
}

TEST(WorldTest, TheMysteryStorylineMakesEveryRunAPlatinumRun) {
    std::unique_ptr<World> world = playWorld();
    // Either the flag or the mystery storyline is enough; the last case shows that another special
    // storyline does not count.
    const struct {
        bool flag;
        int storyline;
        bool platinum;
    } cases[] = {{false, SL_Tobble, false}, {true, SL_Tobble, true}, {false, SL_Mystery, true},
                 {false, SL_LostLevels, false}};
    for (const auto& c : cases) {
        world->setPlatinumRun(c.flag);
        // Changed after the world was built, so the storyline has to be looked up at each query
        // and not remembered from construction.
        GameSettings::currentStoryline = c.storyline;
        EXPECT_EQ(world->isPlatinumRun(), c.platinum) << c.flag << " " << c.storyline;
    }
    // The storyline is a process-wide setting and would otherwise carry over into later tests.
    GameSettings::currentStoryline = SL_Tobble;
}

}  // namespace
