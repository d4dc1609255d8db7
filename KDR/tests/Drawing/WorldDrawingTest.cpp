/*
 * Draws a World and reads pixels back to check which layer, texture or colour reached each spot;
 * one test checks the background window's arithmetic instead. The fixture makes a new World for
 * each test, which is filled through WorldDrawingTestAccess or replaced by a loaded level. The
 * materials, sky and water have colours of their own, so a pixel tells where it came from. The
 * order is fixed: clear, set the camera view, start the batch, draw, flush, and only then read, as
 * sprites may wait in the batch until the flush.
 */
#include "DrawingFixture.h"

#include "../Support/WorldDrawingTestAccess.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "GameSettings.h"
#include "Interactive/InteractiveObject.h"
#include "World.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/SpriteBatch.h"
#include "SceneGraph/Sprite.h"

#include <memory>
#include <vector>

using namespace DrawingTest;
using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::World;
using Cascadoria::WorldDrawingTestAccess;
using Vorlane::Color;
using Vorlane::PlatformManager;
using Vorlane::PositionColorVert;
using Vorlane::PositionTextureVert;
using Vorlane::Vector2;

namespace {

// None of the things drawn below has this colour, so a pixel that still shows it proves that
// nothing was drawn there.
const Color kWorldClear(20, 20, 30, 255);
const Color kDirt(150, 90, 40, 255);
const Color kDirtRim(240, 177, 121, 255);
const Color kRock(70, 70, 140, 255);
const Color kSky(30, 160, 60, 255);
const Color kWorldWaterLow(40, 252, 255, 255);

// One rectangle as the mesh builder chains them: its ends repeated.
std::vector<PositionTextureVert> fillRectangle(const Vector2& topLeft, const Vector2& bottomRight) {
    // The strip goes top left, bottom left, top right, bottom right. Repeating the first and last
    // corner makes triangles of no area, so rectangles can follow one another in one strip without
    // a visible join.
    const Vector2 corners[6] = {topLeft,
                                topLeft,
                                Vector2(topLeft.x, bottomRight.y),
                                Vector2(bottomRight.x, topLeft.y),
                                bottomRight,
                                bottomRight};
    std::vector<PositionTextureVert> vertices(6);
    for (int i = 0; i < 6; ++i) {
        vertices[i].setPos(corners[i]);
        vertices[i].setUV(Vector2(0.5f, 0.5f));
    }
    return vertices;
}

// Same corner order as the fill, but four vertices without repeats. Each vertex carries the colour
// itself and has no texture coordinates.
std::vector<PositionColorVert> outlineRectangle(const Vector2& topLeft, const Vector2& bottomRight,
                                                const Color& colour) {
    const unsigned int packed = Vorlane::packColor(colour);
    return {PositionColorVert(topLeft, packed), PositionColorVert(Vector2(topLeft.x, bottomRight.y), packed),
            PositionColorVert(Vector2(bottomRight.x, topLeft.y), packed), PositionColorVert(bottomRight, packed)};
}

// The world is held by pointer so that a test can swap it, as the algae and pool tests do.
class WorldDrawingTest : public DrawingFixture {
protected:
    void SetUp() override {
        // The base runs first here and last in TearDown, so the world is made and destroyed while
        // the base's graphics set-up stands.
        DrawingFixture::SetUp();
        world.reset(new World(0.8f, 213));
    }
    void TearDown() override {
        world.reset();
        DrawingFixture::TearDown();
    }

    // Two vis blocks side by side filling the view: dirt over the left one's lower half with
    // its rim along the top, rock over the right one's right half.
    void giveGround() {
        // World y grows upwards. The blocks are 8 wide and 9 high and meet at x = 0. The dirt fill
        // starts at y = -0.5, where its rim ends, so the two don't overlap.
        WorldDrawingTestAccess::giveVisBlocks(*world, Vector2(-8.0f, 4.5f), Vector2(8.0f, 9.0f), 2, 1);
        WorldDrawingTestAccess::setFill(*world, GridCell(0, 0), CascadoriaConstants::MT_Dirt,
                                        fillRectangle(Vector2(-8.0f, -0.5f), Vector2(0.0f, -4.5f)));
        WorldDrawingTestAccess::setOutline(*world, GridCell(0, 0), CascadoriaConstants::MT_Dirt,
                                           outlineRectangle(Vector2(-8.0f, 0.0f), Vector2(0.0f, -0.5f), kDirtRim));
        WorldDrawingTestAccess::setFill(*world, GridCell(1, 0), CascadoriaConstants::MT_Rock,
                                        fillRectangle(Vector2(4.0f, 4.5f), Vector2(8.0f, -4.5f)));
    }

    void giveMaterialTextures() {
        // Order matters: dirt goes in first and rock second, and a material finds its texture by
        // that place.
        world->addMaterialTexture(solidTexture(kDirt));
        world->addMaterialTexture(solidTexture(kRock));
    }

    void drawWorld(int layers) {
        const Vector2 centre(0.0f, 0.0f);
        clearScreen(kWorldClear);
        setCameraView(centre, kCameraSize);
        batch.start(Vorlane::SpriteBatch::OptimalLayered);
        world->draw(&batch, centre, kCameraSize, layers);
        // Whatever modes the world's passes use, the caller must get its batch back in the mode it
        // was started with.
        EXPECT_EQ(batch.getBatchMode(), Vorlane::SpriteBatch::OptimalLayered);
        batch.flush();
    }

    std::unique_ptr<World> world;
    Vorlane::SpriteBatch batch;
};

TEST_F(WorldDrawingTest, GroundMeshesShowTheirMaterialTexturesAndRims) {
    giveGround();
    giveMaterialTextures();
    drawWorld(World::DL_Ground);
    // The samples are the middle of the dirt, the rim between y = 0 and -0.5, the empty space
    // above it, the empty left half of the right block, and the rock, which starts at x = 4.
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-4.0f, -2.5f)), kDirt, 2));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-4.0f, -0.25f)), kDirtRim, 2));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-4.0f, 2.0f)), kWorldClear, 2));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(2.0f, 0.0f)), kWorldClear, 2));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(6.0f, 0.0f)), kRock, 2));
}

TEST_F(WorldDrawingTest, AMaterialWithoutItsTextureIsNotDrawn) {
    giveGround();
    // The rock mesh has no texture now. The dirt must still be drawn, so a missing texture skips
    // one mesh and not the whole ground.
    world->addMaterialTexture(solidTexture(kDirt));
    drawWorld(World::DL_Ground);
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(-4.0f, -2.5f)), kDirt, 2));
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(6.0f, 0.0f)), kWorldClear, 2));
}

TEST_F(WorldDrawingTest, EachLayerBitDrawsItsOwnPartAndTheGroundStaysInFrontOfTheBackground) {
    giveGround();
    giveMaterialTextures();
    world->setBGTexture(solidTexture(kSky), solidTexture(kSky));
    WorldDrawingTestAccess::setBackgroundScale(*world, 0.0116f);
    // open is sampled at (2, 0), where no mesh lies, and ground inside the dirt. Scenery alone
    // gives sky at both; adding the ground turns the second to dirt, so the meshes are drawn over
    // the background. The last row has neither bit and leaves both points clear.
    const struct {
        int layers;
        Color open;
        Color ground;
    } cases[] = {
        {World::DL_Ground, kWorldClear, kDirt},
        {World::DL_Scenery, kSky, kSky},
        {World::DL_Ground | World::DL_Scenery, kSky, kDirt},
        {World::DL_All, kSky, kDirt},
        {World::DL_Fluid | World::DL_Objects | World::DL_Character, kWorldClear, kWorldClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers);
        drawWorld(c.layers);
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(2.0f, 0.0f)), c.open, 2));
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(-4.0f, -2.5f)), c.ground, 2));
    }
}

TEST_F(WorldDrawingTest, ObjectsDrawTheirBackgroundAndFrontSpritesOnlyWithTheirLayer) {
    const Color front(230, 200, 20, 255);
    const Color back(200, 40, 200, 255);
    // The sprites are 2 units wide and 3 apart, covering x from -1 to 1 and from 2 to 4, so each
    // sample can see only one. The flag after the scale sorts them: true for front, false for
    // background.
    Cascadoria::InteractiveObject* object =
        new Cascadoria::InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false);
    object->addSprite(new Vorlane::Sprite("front", solidTexture(front), Vector2(0.0f, 0.0f), Vector2(2.0f, 2.0f),
                                          0.0f, "still", 0),
                      Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, "");
    object->addSprite(new Vorlane::Sprite("back", solidTexture(back), Vector2(0.0f, 0.0f), Vector2(2.0f, 2.0f), 0.0f,
                                          "still", 0),
                      Vector2(3.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), false, "");
    WorldDrawingTestAccess::addObject(*world, object);
    // The front sprites come with the scenery's sprite passes, so they need both bits.
    const struct {
        int layers;
        bool frontDrawn;
        bool backDrawn;
    } cases[] = {
        {World::DL_All, true, true},
        {World::DL_All & ~World::DL_Objects, false, false},
        {World::DL_Objects, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers);
        drawWorld(c.layers);
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), c.frontDrawn ? front : kWorldClear, 2));
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(3.0f, 0.0f)), c.backDrawn ? back : kWorldClear, 2));
    }
}

TEST_F(WorldDrawingTest, TheBackgroundMovesAtSevenTenthsOfTheCamera) {
    const Vorlane::SharedPtr<Vorlane::Texture> sky = solidTexture(kSky);
    WorldDrawingTestAccess::setBackgroundScale(*world, 0.0116f);
    const Vorlane::Rect home = WorldDrawingTestAccess::backgroundWindow(*world, sky, Vector2(0.0f, 0.0f), kCameraSize);
    EXPECT_FLOAT_EQ(home.size.x, kCameraSize.x * 0.0116f);
    EXPECT_FLOAT_EQ(home.size.y, kCameraSize.y * 0.0116f);
    // Moves of one screen along each axis and both.
    const Vector2 screens[] = {Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(-1.0f, -1.0f)};
    // The range is evaluated before the loop variable comes into scope, so it names the array,
    // while in the body the same name is one move counted in screens. For (1, 0) the window shifts
    // by 0.7 of its own width and not at all in y.
    for (const Vector2& screens : screens) {
        const Vorlane::Rect moved =
            WorldDrawingTestAccess::backgroundWindow(*world, sky, screens * kCameraSize, kCameraSize);
        EXPECT_NEAR(moved.upper_left.x - home.upper_left.x, 0.7f * screens.x * home.size.x, 1e-6f);
        EXPECT_NEAR(moved.upper_left.y - home.upper_left.y, 0.7f * screens.y * home.size.y, 1e-6f);
        EXPECT_EQ(moved.size, home.size);
    }
}

TEST_F(WorldDrawingTest, CoalGlowFadesWithItsTimerAndIsDarkOnTheMoon) {
    std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& effects = WorldDrawingTestAccess::effectTextures(*world);
    // Slot 49 alone gets a texture and the others stay null, so the glow's colour can come from no
    // other slot.
    effects.assign(50, Vorlane::SharedPtr<Vorlane::Texture>());
    effects[49] = solidTexture(Color::White);
    // The pack name is global and outlives the test, so it is put back at the end. The checks in
    // between are EXPECTs, which don't leave the function when they fail, so the restore is
    // reached.
    const std::string pack = Cascadoria::GameSettings::currentLevelPackName;
    // Over black, the glow's colour as it is: (255, 167, 0, a) or black, 0.9 of the way to (a, a, a, a).
    const struct {
        // With a near 39 at time 0, red is 0.1 * 255 + 0.9 * 39, about 61, green 0.1 * 167 + 35,
        // about 52, and blue 35. The moon's glow starts from black, which leaves 35 in all three.
        // At 2.5, a has fallen to about 13.
        float timer;
        const char* pack;
        Color seen;
    } cases[] = {
        {0.0f, "LP_1", Color(61, 52, 35, 255)},
        {2.5f, "LP_1", Color(37, 29, 11, 255)},
        {0.0f, "LP_MOON", Color(35, 35, 35, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        SCOPED_TRACE(c.pack);
        Cascadoria::GameSettings::currentLevelPackName = c.pack;
        World::CoalDot dot = World::CoalDot();
        // The dot spans y from 0.5 to 2.5. Its glow is centred on 1.5 - 0.75 * 2 = 0 and spans -3
        // to 3. So the sample at the origin sees the glow without the dot, and the one at y = 3.5
        // lies past both.
        dot.position = Vector2(0.0f, 1.5f);
        dot.size = Vector2(2.0f, 2.0f);
        dot.color = Color::White;
        dot.glowPhase = c.timer;
        dot.hasGlow = true;
        WorldDrawingTestAccess::coalDots(*world)[GridCell(3, 3)] = dot;
        clearScreen(Color(0, 0, 0, 255));
        setCameraView(Vector2(0.0f, 0.0f), kCameraSize);
        batch.start(Vorlane::SpriteBatch::OptimalLayered);
        world->draw(&batch, Vector2(0.0f, 0.0f), kCameraSize, World::DL_Scenery);
        batch.flush();
        // The glow sits 0.75 of the dot's height below it, three times its size.
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), c.seen, 1));
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 3.5f)), Color(0, 0, 0, 255), 1));
    }
    Cascadoria::GameSettings::currentLevelPackName = pack;
}

TEST_F(WorldDrawingTest, AnAlgaeDotWhoseTextureIsNotLoadedIsSkipped) {
    const Color algae(20, 200, 90, 255);
    const struct {
        // An index is good from 0 to one less than the number of textures: 1 is drawn with two
        // loaded and skipped with one. A negative index and an empty list are skipped too.
        int imageIndex;
        int textures;
        bool drawn;
    } cases[] = {
        {0, 1, true}, {1, 2, true}, {1, 1, false}, {-1, 1, false}, {0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << c.imageIndex << " of " << c.textures);
        // Each case takes a new world, or the textures added by earlier rows would still count.
        world.reset(new World(0.8f, 213));
        for (int i = 0; i < c.textures; ++i) {
            world->addAlgaeTexture(solidTexture(algae));
        }
        World::AlgaeDot dot = World::AlgaeDot();
        dot.position = Vector2(0.0f, 0.0f);
        dot.imageIndex = c.imageIndex;
        dot.size = Vector2(2.0f, 2.0f);
        WorldDrawingTestAccess::algaeDots(*world)[GridCell(1, 1)] = dot;
        drawWorld(World::DL_Scenery);
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), c.drawn ? algae : kWorldClear, 2));
    }
}

TEST_F(WorldDrawingTest, TheWaterRefractsTheWaterBackground) {
    // The second texture is the water's background. Seeing rock below proves that the pass takes
    // this one and not the sky.
    world->setBGTexture(solidTexture(kSky), solidTexture(kRock));
    WorldDrawingTestAccess::setBackgroundScale(*world, 0.0116f);
    clearScreen(kWorldClear);
    setCameraView(Vector2(0.0f, 0.0f), kCameraSize);
    Fluids::DrawBackgroundCallbackParameters view;
    view.spriteBatch = &batch;
    view.cameraPosition = Vector2(0.0f, 0.0f);
    view.cameraSize = kCameraSize;
    batch.start(Vorlane::SpriteBatch::OptimalLayered);
    world->_drawRodurBG(&view);
    batch.flush();
    EXPECT_TRUE(pixelNear(pixelAt(Vector2(3.0f, -2.0f)), kRock, 2));
}

TEST_F(WorldDrawingTest, TheHazeOfGlowParticlesGoesIntoTheRefractionLarger) {
    ContentTools::RgbaImage white(8, 8);
    for (unsigned int y = 0; y < 8; ++y) {
        for (unsigned int x = 0; x < 8; ++x) {
            white.set(x, y, 255, 255, 255, 255);
        }
    }
    writePicture("/Textures/coal_haze.png", white);
    int index = -1;
    ASSERT_TRUE(WorldDrawingTestAccess::giveGlowParticles(*world).addParticle(1.0f, Vector2(0.0f, 0.0f), 0.0f,
                                                                               Vector2(1.0f, 1.0f), index));
    // The colour pass at twice the particle's size in white, the alpha pass at its size.
    const struct {
        // A member pointer lets one loop run both passes on the same particle. That is 1 wide, so
        // the colour pass covers x from -1 to 1 and the alpha pass -0.5 to 0.5: the sample at 0.75
        // is lit by the first only, the one at 1.5 by neither.
        void (World::*pass)(void*);
        Color centre;
        Color beyondHalf;
    } cases[] = {
        {&World::_drawFluidRefractionColor, Color::White, Color::White},
        {&World::_drawFluidRefractionAlpha, Color(10, 10, 10, 255), Color(0, 0, 0, 255)},
    };
    for (const auto& c : cases) {
        clearScreen(Color(0, 0, 0, 255));
        setCameraView(Vector2(0.0f, 0.0f), kCameraSize);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Fluids::DrawBackgroundCallbackParameters view;
        view.spriteBatch = &batch;
        view.cameraSize = kCameraSize;
        batch.start(Vorlane::SpriteBatch::OptimalLayered);
        (world.get()->*c.pass)(&view);
        batch.flush();
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.0f, 0.0f)), c.centre, 2));
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(0.75f, 0.0f)), c.beyondHalf, 2));
        EXPECT_TRUE(pixelNear(pixelAt(Vector2(1.5f, 0.0f)), Color(0, 0, 0, 255), 2));
    }
}

// One frame as the play screen draws a level: the fluid's offscreen pass, then every layer.
void drawLevelFrame(World& world, Vorlane::SpriteBatch& batch) {
    const Vector2 centre(0.0f, 0.0f);
    clearScreen(kWorldClear);
    setCameraView(centre, kCameraSize);
    // Above low quality the fluid is first rendered to targets of its own. Framebuffer 0 and the
    // camera view are then set again, or the layers could land in the fluid's target instead of on
    // the screen.
    if (PlatformManager::getInstancePtr()->getGPUQuality() > PlatformManager::GPU_QUALITY_LOW) {
        world.getFluids()->renderOffscreenTargets(batch, centre, kCameraSize);
        Vorlane::GraphicsGL::bindFramebuffer(0);
        setCameraView(centre, kCameraSize);
    }
    batch.start(Vorlane::SpriteBatch::OptimalLayered);
    world.draw(&batch, centre, kCameraSize, World::DL_All);
    batch.flush();
}

// The centre of a cell of kPoolLevel, which is centred on the origin.
Vector2 poolCell(int column, int row) { return Vector2(-8.0f + (column + 0.5f) * 0.8f, 4.4f - (row + 0.5f) * 0.8f); }

TEST_F(WorldDrawingTest, AGeneratedPoolShowsItsWaterOnItsDirtInItsRockBoxAtEveryQuality) {
    // The graphics context tests expect no offscreen targets at 64 and two above it, so the water
    // is drawn both ways here.
    for (int quality : {64, 128, 512}) {
        SCOPED_TRACE(quality);
        setQuality(quality);
        world = loadLevel("pool", kPoolLevel, [this](World& level) {
            level.addMaterialTexture(solidTexture(kDirt));
            level.addMaterialTexture(solidTexture(kRock));
        });
        ASSERT_TRUE(world->getFluids());
        // Without live particles the loop below would check nothing and still pass.
        ASSERT_GT(world->getFluids()->getNumLiveParticles(CascadoriaConstants::FT_Rodur), 0);
        drawLevelFrame(*world, batch);
        drawLevelFrame(*world, batch);
        // Every particle shows in the water's colour where it is.
        const Vorlane::FluidParticleSet& water = *world->getFluids()->getParticlesForFluid(CascadoriaConstants::FT_Rodur);
        // The highest live index is itself a slot to check, hence <=. Slots below it can be dead,
        // hence the test of alive.
        for (int i = 0; i <= water.getHighestLiveIndex(); ++i) {
            if (water.getParticle(i).alive) {
                EXPECT_TRUE(pixelNear(pixelAt(water.getParticle(i).position), kWorldWaterLow, 8)) << "particle " << i;
            }
        }
        // Cell (10, 8) is centred on (-8 + 10.5 * 0.8, 4.4 - 8.5 * 0.8) = (0.4, -2.4), cell (0, 5)
        // on (-7.6, 0) and cell (16, 2) on (5.2, 2.4).
        EXPECT_TRUE(pixelNear(pixelAt(poolCell(10, 8)), kDirt, 2));
        EXPECT_TRUE(pixelNear(pixelAt(poolCell(0, 5)), kRock, 2));
        EXPECT_TRUE(pixelNear(pixelAt(poolCell(16, 2)), kWorldClear, 2));
    }
}

}  // namespace
