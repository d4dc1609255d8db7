/*
 * Checks how World answers the reports its interactive objects send: bombs, switches, fans, caves,
 * food, ducks and collected items. A test builds a world from a map of letters, places square
 * objects on it, fills in a callback record by hand and passes it through Access straight to the
 * handler, so no object has to run its own animation or physics first. The result is read back
 * from the ground map, the world's lists and timers, the sound state and the particle counts. The
 * cave picture test also needs a GL context, because it renders. Sounds are listed before the
 * world is made.
 */
#include "../Support/GroundTestAccess.h"
#include "../Support/ObjectEventsTestAccess.h"
#include "../Support/SoundListFixture.h"
#include "../Support/WorldTestAccess.h"

#include "GameState.h"
#include "Interactive/AlgaeHider.h"
#include "Interactive/Bomb.h"
#include "Interactive/Collectible.h"
#include "Interactive/Fan.h"
#include "Interactive/IcyHot.h"
#include "Interactive/MysteryCave.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"
#include "World.h"

#include "Animation/Animation.h"
#include "SceneGraph/Sprite.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "TestSupport/HeadlessGLContext.h"
#include "Utilities/PlatformManager.h"
#include "Sound/SoundEffectInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using Access = Cascadoria::ObjectEventsTestAccess;
using Vorlane::Vector2;

namespace {

// A square object of the given half size made in code; the world owns it once added.
template <class Kind, class... Args>
Kind* squareObject(World& world, const Vector2& at, float half, Args... args) {
    // The extra arguments go to the constructor after position, 0 and scale, so one helper serves
    // kinds with different constructors. The raw pointer stays usable only while the world keeps
    // the object.
    Kind* object = new Kind(at, 0.0f, Vector2(1.0f, 1.0f), args...);
    // The corners run round the square in order, in the object's own coordinates. On this ground a
    // half size of 1 reaches one cell beyond the centre cell on each side, which is why later
    // checks expect a block of 3 by 3 cells.
    object->addShape({Vector2(-half, -half), Vector2(half, -half), Vector2(half, half), Vector2(-half, half)});
    object->updateShapes();
    object->setWorld(&world);
    WorldTestAccess::addObject(world, object);
    return object;
}

// Positions come out of cell arithmetic in floats, so each component is compared with a small
// tolerance instead of exactly.
void expectVector(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// The outer index is the row and the inner one the column: ground[10][21] is the cell that
// material(21, 10) reads. The letters used are '.' for empty, 'd' dirt, 'r' rock, 'a' algae and
// 'x' solid.
std::vector<std::string> rows(int width, int height, char fill) {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill));
}

class ObjectEventsTest : public KDRTest::SoundListFixture {
protected:
    // May be called more than once in a test. Each call destroys the previous world, so object
    // pointers taken from that one must not be used afterwards. The effect sets are given here
    // because many tests count particles in them.
    void make(const std::vector<std::string>& ground) {
        world.reset(new World(0.8f, 213));
        GroundTestAccess::giveGround(*world, ground);
        Access::giveEffectSets(*world);
    }
    Vector2 centre(int x, int y) const { return GroundTestAccess::cellCentre(*world, x, y); }
    int material(int x, int y) { return GroundTestAccess::material(*world, x, y); }
    std::unique_ptr<World> world;
};

// The shape covers columns 4 to 6 of rows 4 to 6. Without overwriting, the dirt in the middle
// survives and eight cells turn solid; the second call, with overwriting, takes the ninth as well.
TEST_F(ObjectEventsTest, AnObjectFillsTheEmptyCellsUnderItsShapeOrEveryCellWhenItOverwrites) {
    std::vector<std::string> ground = rows(10, 10, '.');
    ground[5][5] = 'd';
    make(ground);
    InteractiveObject* block = squareObject<InteractiveObject>(*world, centre(5, 5), 1.0f, false, false);
    // Only the dot record is planted; the ground at (4, 4) stays empty. The fill therefore treats
    // the cell as free, and must also drop the dot recorded there.
    GroundTestAccess::algaeDots(*world)[GridCell(4, 4)] = World::AlgaeDot();
    Access::fillUnder(*world, block, MT_Solid, false);
    std::vector<std::string> expected = rows(10, 10, '.');
    for (int y = 4; y <= 6; ++y) {
        expected[y].replace(4, 3, "xxx");
    }
    expected[5][5] = 'd';
    EXPECT_EQ(GroundTestAccess::map(*world), expected);
    EXPECT_TRUE(GroundTestAccess::algaeDots(*world).empty());
    Access::fillUnder(*world, block, MT_Solid, true);
    expected[5][5] = 'x';
    EXPECT_EQ(GroundTestAccess::map(*world), expected);
}

// Nine cells lie under the food. A count of 3 fits inside them, while 12 fills all nine and finds
// the other three outside.
TEST_F(ObjectEventsTest, TheFoodTakesItsAlgaeFromTheCellsUnderItFirstThenTheNearestFreeCells) {
    make(rows(12, 12, '.'));
    struct Case {
        int count;
        size_t inside;
        size_t placed;
    };
    for (const Case& c : {Case{3, 3, 3}, Case{12, 9, 12}}) {
        // A fresh world for each count, since algae placed for the first case would occupy cells
        // that the second one expects to be free.
        make(rows(12, 12, '.'));
        AlgaeHider* food = squareObject<AlgaeHider>(*world, centre(6, 6), 1.0f);
        Vorlane::PropertyList properties;
        properties["AlgaeCount"] = std::to_string(c.count);
        food->setProperties(properties);
        Access::placeAlgae(*world, food);
        ASSERT_EQ(food->getAlgaeCells().size(), c.placed) << c.count;
        EXPECT_EQ(GroundTestAccess::algaeDots(*world).size(), c.placed);
        size_t inside = 0;
        for (const GridCell& cell : food->getAlgaeCells()) {
            EXPECT_EQ(material(cell.xDiv, cell.yDiv), MT_Algae);
            // Inside means at most one cell from (6, 6) in both directions. The conditional binds
            // more loosely than &&, so the whole test picks the 1 or 0 that is added.
            inside += std::abs(cell.xDiv - 6) <= 1 && std::abs(cell.yDiv - 6) <= 1 ? 1 : 0;
        }
        EXPECT_EQ(inside, c.inside);
    }
    // Three of the nine, in the scan order: one row of the box, left to right.
    make(rows(12, 12, '.'));
    AlgaeHider* food = squareObject<AlgaeHider>(*world, centre(6, 6), 1.0f);
    Vorlane::PropertyList properties;
    properties["AlgaeCount"] = "3";
    food->setProperties(properties);
    Access::placeAlgae(*world, food);
    // The order of the list matters here: the first three entries must be columns 5, 6 and 7 of a
    // single row. Which row is left open.
    const std::vector<GridCell>& cells = food->getAlgaeCells();
    EXPECT_EQ(cells[0].yDiv, cells[2].yDiv);
    EXPECT_EQ(cells[0].xDiv, 5);
    EXPECT_EQ(cells[2].xDiv, 7);
}

// With a blast radius of 3, the bomb 4.5 away is set off and the one 6.5 away is not, so bombs
// pass the blast on farther than the radius itself. Icy hots break at a distance of 2 but not at
// 4.
TEST_F(ObjectEventsTest, ABlastClearsDirtAndRockButNotAlgaeSetsOffNearBombsAndBreaksNearIcyHots) {
    std::vector<std::string> ground = rows(40, 20, 'd');
    ground[10][21] = 'a';
    ground[10][22] = 'r';
    make(ground);
    const Vector2 at = centre(20, 10);
    Bomb* source = squareObject<Bomb>(*world, at, 0.4f);
    Bomb* near = squareObject<Bomb>(*world, at + Vector2(4.5f, 0.0f), 0.4f);
    Bomb* far = squareObject<Bomb>(*world, at + Vector2(-6.5f, 0.0f), 0.4f);
    // Arming a bomb makes it report its new state, and that report is what puts it in the world's
    // list of bombs. The source gets no callback because its own reports are delivered by hand
    // below.
    near->setStateChangeCallback(Access::bombCallback(*world));
    far->setStateChangeCallback(Access::bombCallback(*world));
    IcyHot* inside = squareObject<IcyHot>(*world, at + Vector2(0.0f, 2.0f), 0.4f, nullptr);
    IcyHot* outside = squareObject<IcyHot>(*world, at + Vector2(0.0f, -4.0f), 0.4f, nullptr);
    // The list is filled directly so that the blast has both candidates to look through; the
    // broken one must be taken out of it again.
    Access::icyHots(*world) = {inside, outside};
    // State 2 enters the source in the list of bombs, and state 3, sent further down, is the
    // explosion.
    Bomb::BombCallbackParameters lit{source, 2, at, 3.0f, 4000.0f};
    Access::bomb(*world, &lit);
    EXPECT_EQ(Access::bombs(*world), std::vector<Bomb*>{source});

    // The radius is set on the bomb as well as in the record, so both hold the same value.
    source->setBlastRadius(3.0f);
    Bomb::BombCallbackParameters exploded{source, 3, at, 3.0f, 4000.0f};
    Access::bomb(*world, &exploded);
    // Dirt at the centre and rock two columns away are gone, while the algae between them stays.
    // The dirt six rows off is out of reach.
    EXPECT_EQ(material(20, 10), MT_Empty);
    EXPECT_EQ(material(22, 10), MT_Empty);
    EXPECT_EQ(material(21, 10), MT_Algae);
    EXPECT_EQ(material(20, 16), MT_Dirt);
    EXPECT_EQ(near->getState(), Bomb::BS_Armed);
    EXPECT_EQ(far->getState(), Bomb::BS_Idle);
    // The source has left the list and the near bomb has entered it during the same call, so the
    // handler has to cope with the list changing while it works.
    EXPECT_EQ(Access::bombs(*world), std::vector<Bomb*>{near});
    EXPECT_TRUE(inside->getKill());
    EXPECT_FALSE(outside->getKill());
    EXPECT_EQ(Access::icyHots(*world), std::vector<IcyHot*>{outside});
    // Five blasts, and whatever debris the cleared ground threw.
    EXPECT_GE(Access::effects(*world).getNumLiveParticles(), 5u);
}

// The two squares overlap, with centres only 0.1 apart. A handler that went by contact, or added
// some fixed reach to the radius, would arm the neighbour.
TEST_F(ObjectEventsTest, AZeroBlastRadiusSetsOffNoOtherBomb) {
    make(rows(20, 20, '.'));
    const Vector2 at = centre(10, 10);
    Bomb* source = squareObject<Bomb>(*world, at, 0.4f);
    Bomb* touching = squareObject<Bomb>(*world, at + Vector2(0.1f, 0.0f), 0.4f);
    source->setBlastRadius(0.0f);
    Bomb::BombCallbackParameters exploded{source, 3, at, 0.0f, 4000.0f};
    Access::bomb(*world, &exploded);
    EXPECT_EQ(touching->getState(), Bomb::BS_Idle);
}

// State 0 reports a press and state 1 a release. One sound serves all the switches: it runs while
// the list of pressed ones has an entry, and pauses when the last one leaves.
TEST_F(ObjectEventsTest, TheSwitchSoundPlaysWhileAnySwitchIsPressedAndFlipSwitchesRestartTheirPulses) {
    startMedia();
    sound(113);
    make(rows(10, 10, '.'));
    // This switch keeps the default type, which gets a pulse on each press. The other is made
    // momentary and must get none.
    Switch* flip = squareObject<Switch>(*world, centre(2, 2), 0.4f);
    Switch* momentary = squareObject<Switch>(*world, centre(6, 6), 0.4f);
    Vorlane::PropertyList properties;
    properties["SwitchType"] = "momentary";
    momentary->setProperties(properties);
    auto report = [&](Switch* which, int state) {
        Switch::SwitchCallbackParameters change{which, state};
        Access::switched(*world, &change);
    };
    auto state = [&]() { return Access::switchSound(*world)->getState(); };
    // Comes before the first call of state(), which would otherwise dereference an empty pointer
    // if the sound had not been made.
    ASSERT_TRUE(Access::switchSound(*world));

    report(flip, 0);
    report(momentary, 0);
    EXPECT_EQ(state(), Vorlane::SoundEffectInstance::PLAYING);
    EXPECT_EQ(Access::switches(*world), (std::vector<Switch*>{flip, momentary}));
    EXPECT_EQ(Access::pulses(*world).count(momentary), 0u);
    ASSERT_EQ(Access::pulses(*world).count(flip), 1u);
    // Puts the pulse in mid course so that a restart can be seen. The second press must set both
    // values back to zero without listing the switch twice.
    Access::pulses(*world)[flip].elapsed = 0.4f;
    Access::pulses(*world)[flip].stepsDone = 2;
    report(flip, 0);
    EXPECT_EQ(Access::pulses(*world)[flip].elapsed, 0.0f);
    EXPECT_EQ(Access::pulses(*world)[flip].stepsDone, 0);
    EXPECT_EQ(Access::switches(*world).size(), 2u);

    // The momentary switch is still pressed, so the sound goes on. The repeated release after this
    // finds the switch already gone from the list and must change nothing.
    report(flip, 1);
    EXPECT_EQ(state(), Vorlane::SoundEffectInstance::PLAYING);
    report(flip, 1);
    EXPECT_EQ(Access::switches(*world), std::vector<Switch*>{momentary});
    report(momentary, 1);
    EXPECT_EQ(state(), Vorlane::SoundEffectInstance::PAUSED);
    report(momentary, 0);
    EXPECT_EQ(state(), Vorlane::SoundEffectInstance::PLAYING);
}

// The flake appears at the exact height of the catch but up to 0.5 to either side, and with one of
// three textures, so those two are checked as ranges.
TEST_F(ObjectEventsTest, CaughtSteamMakesAFallingFrostFlakeWhereItWas) {
    make(rows(10, 10, '.'));
    IcyHot::IcyHotCallbackParameters caught{1, Vector2(1.0f, 2.0f)};
    Access::icyHot(*world, &caught);
    const Vorlane::ParticleSet& frost = Access::secondary(*world);
    ASSERT_EQ(frost.getNumLiveParticles(), 1u);
    const Vorlane::Particle& flake = frost.getParticle(0);
    EXPECT_NEAR(flake.position.y, 2.0f, 1e-5f);
    EXPECT_LE(std::fabs(flake.position.x - 1.0f), 0.5f);
    // Motion is held as the difference between the old and the current position. An old y above
    // the current one means that the flake is moving down.
    EXPECT_GT(flake.oldPosition.y, flake.position.y);
    EXPECT_GE(flake.textureIndex, 46);
    EXPECT_LE(flake.textureIndex, 48);
    // The report must also be harmless when there is no secondary set. The references frost and
    // flake belong to the dropped set, so nothing reads them after this.
    Access::dropSecondary(*world);
    Access::icyHot(*world, &caught);
}

// Row 3 holds algae in columns 2 to 5, and three of them are eaten in turn. A single bite adds two
// particles and sets the sound time to 0.25; the next one raises the pitch from 1 to 1.001.
TEST_F(ObjectEventsTest, EatenAlgaeRingsItsKillSoundAtARisingPitchUnlessManyGoAtOnce) {
    for (int group : {30, 31, 32}) {
        sound(group);
    }
    std::vector<std::string> ground = rows(10, 10, '.');
    ground[3].replace(2, 4, "aaaa");
    make(ground);
    // Guards the reads of index 1 in the checks that follow.
    ASSERT_GE(Access::algaeSoundTimes(*world).size(), 2u);
    // This food never joins the world. It lives on the stack and is only pointed to by the
    // records.
    AlgaeHider food(centre(3, 3), 0.0f, Vector2(1.0f, 1.0f));
    auto eat = [&](int x, bool many) {
        AlgaeHider::AlgaeHiderCallbackParameters eaten(3, &food, Vector2(0.0f, 0.0f), GridCell(x, 3), many);
        Access::algae(*world, &eaten);
    };
    eat(2, false);
    EXPECT_EQ(material(2, 3), MT_Empty);
    EXPECT_EQ(Access::algaeSoundPitches(*world)[1], 1.0f);
    EXPECT_EQ(Access::algaeSoundTimes(*world)[1], 0.25f);
    EXPECT_EQ(Access::effects(*world).getNumLiveParticles(), 2u);
    eat(3, false);
    EXPECT_NEAR(Access::algaeSoundPitches(*world)[1], 1.001f, 1e-6f);
    // Cleared so that the next bite would show if it started the sound. With many set, the cell is
    // still emptied, but the time stays at 0 and the particle count stays at 4.
    Access::algaeSoundTimes(*world)[1] = 0.0f;
    eat(4, true);
    EXPECT_EQ(material(4, 3), MT_Empty);
    EXPECT_EQ(Access::algaeSoundTimes(*world)[1], 0.0f);
    EXPECT_EQ(Access::effects(*world).getNumLiveParticles(), 4u);
}

// The box reaches two cells out from (8, 8). Cell (10, 8) is two cells from the centre and turns
// to rock; the corner (6, 6) is about 2.8 cells away and only loses its algae. Cells four and five
// away keep theirs.
TEST_F(ObjectEventsTest, BurntAlgaeLeavesARoundPatchOfRockInAnEmptyBox) {
    make(rows(16, 16, 'a'));
    AlgaeHider* food = squareObject<AlgaeHider>(*world, centre(8, 8), 2.0f);
    // The patch is placed by the food itself: the record names cell (0, 0), yet the rock appears
    // around (8, 8).
    AlgaeHider::AlgaeHiderCallbackParameters burnt(4, food, Vector2(0.0f, 0.0f), GridCell(0, 0), true);
    Access::algae(*world, &burnt);
    EXPECT_EQ(material(8, 8), MT_Rock);
    EXPECT_EQ(material(10, 8), MT_Rock);
    // A corner of the box lies beyond half its side from the centre.
    EXPECT_EQ(material(6, 6), MT_Empty);
    EXPECT_EQ(material(8, 12), MT_Algae);
    EXPECT_EQ(material(3, 8), MT_Algae);
}

// Each sound counts its users. Two reports of a fan going on need two reports of one going off
// before the time and mode return to zero.
TEST_F(ObjectEventsTest, AFanSoundFadesInFromIdleAndStaysOnUntilEveryFanUsingItIsOff) {
    sound(250);
    sound(260);
    make(rows(10, 10, '.'));
    ASSERT_EQ(Access::fanSoundTimes(*world).size(), 2u);
    auto change = [&](int fromDrain, bool on) {
        // The record carries no fan, so the count can rest only on the reports, and the second
        // field alone picks which of the two sounds is meant.
        FanCallbackParameters record{nullptr, fromDrain, on};
        Access::fan(*world, &record);
    };
    change(0, true);
    EXPECT_EQ(Access::fanSoundTimes(*world)[0], FAN_ACTIVATE_LENGTH);
    EXPECT_EQ(Access::fanSoundModes(*world)[0], 1);
    // A value partway through the fade, so that a restart would show. Neither the second fan going
    // on nor the first one going off may touch it.
    Access::fanSoundTimes(*world)[0] = 0.7f;
    change(0, true);
    EXPECT_EQ(Access::fanSoundTimes(*world)[0], 0.7f);
    change(0, false);
    EXPECT_EQ(Access::fanSoundTimes(*world)[0], 0.7f);
    change(0, false);
    EXPECT_EQ(Access::fanSoundTimes(*world)[0], 0.0f);
    EXPECT_EQ(Access::fanSoundModes(*world)[0], 0);
    change(1, true);
    EXPECT_EQ(Access::fanSoundModes(*world)[1], 1);
}

// Plays the part of the screen that listens for found items. It copies each record out of the
// untyped pointer, so the contents can be checked after the callback has returned.
struct CollectibleFound {
    void onFound(void* parameters) { found.push_back(*static_cast<World::CollectibleCallbackParameters*>(parameters)); }
    std::vector<World::CollectibleCallbackParameters> found;
};

TEST_F(ObjectEventsTest, ACollectedItemShowsItsBurstAndTellsThePlayScreen) {
    make(rows(10, 10, '.'));
    CollectibleFound screen;
    world->setCollectibleCallback(Vorlane::makeMemberCallback(&screen, &CollectibleFound::onFound));
    Collectible* item = squareObject<Collectible>(*world, centre(4, 4), 0.4f);
    // Done before the report, because the ghost flag passed on to the screen is expected to be
    // true. The id of -1 checked below belongs to an item that was never given one.
    item->turnToGhost();
    Collectible::CollectedCallbackParameters collected{item};
    Access::collected(*world, &collected);
    EXPECT_EQ(Access::burstDelay(*world), 2);
    expectVector(Access::burstPosition(*world), centre(4, 4));
    ASSERT_EQ(screen.found.size(), 1u);
    EXPECT_EQ(screen.found[0].collectibleId, -1);
    EXPECT_TRUE(screen.found[0].ghost);
    EXPECT_FALSE(screen.found[0].bartleMode);
}

// A material of 1 stamps dirt over the nine cells under the cave, and -1 stamps nothing. The count
// runs over the whole map, so dirt spilling outside the shape would fail as well.
TEST_F(ObjectEventsTest, AReadyCaveStampsItsMaterialAndTheFirstTouchCollapsesEveryCave) {
    make(rows(12, 12, '.'));
    MysteryCave* first = squareObject<MysteryCave>(*world, centre(3, 3), 1.0f);
    MysteryCave* second = squareObject<MysteryCave>(*world, centre(8, 8), 1.0f);
    Vorlane::PropertyList dirt;
    dirt["MaterialType"] = "1";
    first->setProperties(dirt);
    MysteryCave::MysteryCaveCallbackParameters ready(MysteryCave::MCCT_CaveReady, centre(3, 3), first, 0.0f);
    Access::cave(*world, &ready);
    int dirtCells = 0;
    for (const std::string& row : GroundTestAccess::map(*world)) {
        dirtCells += static_cast<int>(std::count(row.begin(), row.end(), 'd'));
    }
    EXPECT_EQ(dirtCells, 9);
    EXPECT_EQ(material(3, 3), MT_Dirt);
    Vorlane::PropertyList none;
    none["MaterialType"] = "-1";
    second->setProperties(none);
    MysteryCave::MysteryCaveCallbackParameters secondReady(MysteryCave::MCCT_CaveReady, centre(8, 8), second, 0.0f);
    Access::cave(*world, &secondReady);
    EXPECT_EQ(material(8, 8), MT_Empty);

    // The touch names no cave, and both must start to collapse.
    MysteryCave::MysteryCaveCallbackParameters touched(MysteryCave::MCCT_FluidTouched, centre(8, 8), nullptr, 0.0f);
    Access::cave(*world, &touched);
    EXPECT_TRUE(first->isDying());
    EXPECT_TRUE(second->isDying());

    MysteryCave::MysteryCaveCallbackParameters glow(MysteryCave::MCCT_SpawnParticle, centre(8, 8), second, 0.5f);
    // With a record, Access::cave delivers the report; with the world alone, it returns the caves'
    // own particle set. The glow goes to that set and the dust puff to the general effects.
    Access::cave(*world, &glow);
    EXPECT_EQ(Access::cave(*world).getNumLiveParticles(), 1u);
    MysteryCave::MysteryCaveCallbackParameters puff(MysteryCave::MCCT_DustPuff, centre(8, 8), nullptr, 0.0f);
    Access::cave(*world, &puff);
    EXPECT_EQ(Access::effects(*world).getNumLiveParticles(), 1u);
}

// The food is referred to from several places: the object list, the meal pointer, a touch owner
// and its child's parent link. The bite has to clear them all, or one would be left pointing at a
// removed object.
TEST_F(ObjectEventsTest, TheMealMarkerTakesTheFirstFoodOutOfTheWorldEverywhere) {
    make(rows(10, 10, '.'));
    AlgaeHider* food = squareObject<AlgaeHider>(*world, centre(3, 3), 0.4f);
    AlgaeHider* other = squareObject<AlgaeHider>(*world, centre(6, 6), 0.4f);
    InteractiveObject* rider = squareObject<InteractiveObject>(*world, centre(3, 4), 0.4f, false, false);
    food->addChild(rider);
    // A sprite among the children: the removal must leave the food able to delete it.
    food->addSprite(new Vorlane::Sprite("part", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0), Vector2(0.0f, 0.0f),
                    0.0f, Vector2(1.0f, 1.0f), true, "show");
    Access::setBartleFood(*world, food);
    World::TouchOwner owner;
    owner.ownerKind = 1;
    owner.object = food;
    GroundTestAccess::touchOwners(*world)[7] = owner;

    // Two events that must be ignored: one of the wrong type with number 0, and a marker with
    // number 1. Only a marker numbered 0 counts as the bite.
    Vorlane::AnimationEventCallbackParameters notMarker{nullptr, 0, Vorlane::AET_END_REACHED};
    Access::chomp(*world, &notMarker);
    Vorlane::AnimationEventCallbackParameters otherMarker{nullptr, 1, Vorlane::AET_MARKER};
    Access::chomp(*world, &otherMarker);
    EXPECT_EQ(world->getInteractiveObjectList().size(), 3u);

    Vorlane::AnimationEventCallbackParameters bite{nullptr, 0, Vorlane::AET_MARKER};
    Access::chomp(*world, &bite);
    // The rider stays in the world although its parent is gone, and the others keep their order.
    // The food itself is not touched again after the bite.
    EXPECT_EQ(world->getInteractiveObjectList(), (std::vector<InteractiveObject*>{other, rider}));
    EXPECT_EQ(Access::bartleFood(*world), nullptr);
    EXPECT_EQ(GroundTestAccess::touchOwners(*world)[7].object, nullptr);
    EXPECT_EQ(GroundTestAccess::touchOwners(*world)[7].ownerKind, 0);
    EXPECT_EQ(rider->getParent(), nullptr);
    EXPECT_EQ(Access::effects(*world).getNumLiveParticles(), 5u);
}

// An argument of 2 puts the puffs 7 units from the centre. Each moves 0.3 in a step, and the
// positive dot product shows that the motion points away from the centre and not towards it.
TEST_F(ObjectEventsTest, AMysteryPoofPlacesEightPuffsOnACircleMovingOutward) {
    make(rows(10, 10, '.'));
    world->makeMysteryPoof(Vector2(1.0f, 1.0f), 2.0f);
    const Vorlane::ParticleSet& puffs = Access::secondary(*world);
    ASSERT_EQ(puffs.getNumLiveParticles(), 8u);
    for (int i = 0; i < 8; ++i) {
        const Vorlane::Particle& puff = puffs.getParticle(i);
        EXPECT_NEAR((puff.position - Vector2(1.0f, 1.0f)).length(), 7.0f, 1e-4f);
        const Vector2 motion = puff.position - puff.oldPosition;
        EXPECT_NEAR(motion.length(), 0.3f, 1e-4f);
        EXPECT_GT(motion.dotProduct(puff.position - Vector2(1.0f, 1.0f)), 0.0f);
    }
    world->makeMysteryBabySplash(Vector2(0.0f, 0.0f));
    // The splash adds 40 particles to the same set, on top of the 8 puffs already there.
    EXPECT_EQ(puffs.getNumLiveParticles(), 48u);
}

// Caves far apart share one picture of the ground around them all, rendered at the first
// cave's first step into a power-of-two texture whose used part is sampled; it goes with
// the last cave of the level.
TEST_F(ObjectEventsTest, CavesShareOnePictureThatLastsUntilTheLastCaveGoes) {
    TestSupport::HeadlessGLContext& gl = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    ASSERT_TRUE(gl.valid()) << gl.error();
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    // The width of the picture in pixels follows from this resolution, and the check on the
    // sampled part below uses the same 1280.
    Vorlane::ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    make(rows(40, 20, '.'));
    // Makes the protected setup step callable from the test and inherits the constructors, so
    // squareObject can build it like any other kind.
    struct Cave : MysteryCave {
        using MysteryCave::MysteryCave;
        using MysteryCave::_initFinished;
    };
    Cave* left = squareObject<Cave>(*world, centre(5, 10), 1.6f);
    Cave* right = squareObject<Cave>(*world, centre(30, 4), 1.6f);
    // Both caves finish their setup before either is updated, so the area already spans the two
    // when the picture is rendered. It runs from two cells before one centre to two cells past the
    // other: 30 - 5 + 4 = 29 cells wide.
    left->_initFinished();
    right->_initFinished();
    const Vector2 cell = world->getMaterialCellSize();
    const Vorlane::Rect area = MysteryCave::getPictureArea();
    EXPECT_NEAR(area.upper_left.x, centre(5, 10).x - 2.0f * cell.x, 1e-3f);
    EXPECT_NEAR(area.size.x, centre(30, 4).x - centre(5, 10).x + 4.0f * cell.x, 1e-3f);
    EXPECT_NEAR(area.size.y, centre(30, 4).y - centre(5, 10).y + 4.0f * cell.y, 1e-3f);
    EXPECT_FALSE(MysteryCave::isPictureRendered());

    left->update(1.0f / 60.0f);
    ASSERT_TRUE(MysteryCave::isPictureRendered());
    ASSERT_TRUE(MysteryCave::getPicture());
    const unsigned int width = static_cast<unsigned int>(MysteryCave::getPicture()->getTextureSize().x);
    const unsigned int height = static_cast<unsigned int>(MysteryCave::getPicture()->getTextureSize().y);
    // A power of two has a single bit set, so clearing the lowest bit with width - 1 leaves zero.
    EXPECT_EQ(width & (width - 1), 0u);
    EXPECT_EQ(height & (height - 1), 0u);
    const Vorlane::Rect uvs = MysteryCave::getPictureUVs();
    // More than half the width must be in use, otherwise a texture of half the size would have
    // done. A picture 600 pixels wide, for example, needs 1024 and uses about 0.59 of it.
    EXPECT_GT(uvs.size.x, 0.5f);
    EXPECT_LE(uvs.size.x, 1.0f);
    EXPECT_NEAR(uvs.size.x * static_cast<float>(width),
                std::floor(area.size.x / world->getBounds().getSize().x * 1280.0f), 1.0f);

    // Nothing is asserted about the pixels; both ways of drawing from the shared picture just have
    // to run through.
    Vorlane::SpriteBatch batch;
    batch.start();
    left->draw(&batch, false, 1.0f);
    left->drawBackground(&batch, false, 1.0f);
    batch.flush();

    // The picture belongs to the class and not to the cave that rendered it, so it must outlive
    // the first cave. Only the second removal drops it and empties the area.
    Access::removeObject(*world, left);
    EXPECT_TRUE(MysteryCave::isPictureRendered());
    Access::removeObject(*world, right);
    EXPECT_FALSE(MysteryCave::isPictureRendered());
    EXPECT_FALSE(MysteryCave::getPicture());
    EXPECT_EQ(MysteryCave::getPictureArea().size.x, 0.0f);
}

TEST_F(ObjectEventsTest, ADucksRingAndSoundFollowItsProgressFillingAndSpoiling) {
    for (int group : {10, 11, 12, 14}) {
        sound(group);
    }
    make(rows(10, 10, '.'));
    // A step length of 0 means that the motion is not checked. A sound group of -1 matches none of
    // the listed groups, so the baby duck is expected to load no sound.
    struct Case {
        int reason;
        const char* starType;
        size_t effects;
        float stepLength;
        int soundGroup;
    };
    const Case cases[] = {
        {1, "normal", 3, 0.5f, 12},
        {10, "normal", 10, 0.8f, 10},
        {11, "normal", 6, 0.0f, 11},
        {1, "baby", 3, 0.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case expects its own sound group and no other to be loaded, so the fixture is set
        // up again, the sounds listed anew and the world rebuilt.
        SetUp();
        for (int group : {10, 11, 12, 14}) {
            sound(group);
        }
        make(rows(10, 10, '.'));
        StarSeed* duck = squareObject<StarSeed>(*world, centre(4, 4), 0.4f);
        Vorlane::PropertyList properties;
        properties["StarType"] = c.starType;
        duck->setProperties(properties);
        // The duck starts out among the poisoned ones. Reasons 10 and 11 must take it off that
        // list, while reason 1 leaves it there.
        Access::poisonDucks(*world).push_back(duck);
        StarSeed::SeedCallbackParameters report;
        report.seed = duck;
        report.reason = c.reason;
        report.position = Vector2(1.0f, 2.0f);
        report.splash = true;
        Access::duck(*world, &report);
        const Vorlane::ParticleSet& effects = Access::effects(*world);
        EXPECT_EQ(effects.getNumLiveParticles(), c.effects);
        if (c.stepLength > 0.0f) {
            const Vorlane::Particle& first = effects.getParticle(0);
            EXPECT_NEAR((first.position - first.oldPosition).length(), c.stepLength, 1e-4f);
        }
        for (int group : {10, 11, 12, 14}) {
            EXPECT_EQ(loaded(group), group == c.soundGroup) << group;
        }
        EXPECT_EQ(Access::poisonDucks(*world).empty(), c.reason >= 10);
    }
}

// Only a dot after the last slash starts an extension, and of several dots the last one counts:
// "a.b.jpeg" is split before ".jpeg", while the dot in "Levels.old" is passed over. An empty name
// becomes the bare mark.
TEST(MysteryLevelNameTest, TheMarkGoesBeforeTheExtensionOrAtTheEnd) {
    const char* const cases[][2] = {
        {"/Levels/abc.png", "/Levels/abc__m.png"},
        {"/Levels/abc", "/Levels/abc__m"},
        {"/Levels/a.b.jpeg", "/Levels/a.b__m.jpeg"},
        {"x.p", "x__m.p"},
        {"/Levels.old/abc", "/Levels.old/abc__m"},
        {"", "__m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(World::mysteryLevelName(c[0]), c[1]);
    }
}

}  // namespace
