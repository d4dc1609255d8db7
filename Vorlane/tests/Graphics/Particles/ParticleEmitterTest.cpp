/*
 * Configures particle emitters from XML files or through setters, steps them with update, and
 * inspects the particles that result; one test also draws a frame and reads its pixels.
 * writeEmitter puts a file into a temporary folder, load reads it and returns what the callback
 * reported, and loadFixed joins the two for files without random ranges. An emitter needs a
 * texture, capacity, a rate and the active flag before update emits anything. The file manager and
 * the texture cache are shared by the whole program, so the fixture resets both around each test.
 */
#include "Graphics/Particles/ParticleEmitter.h"

#include "../GLTest.h"

#include "ContentTools/PngFile.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "SceneGraph/Node.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include "ParticleExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Vorlane;

namespace {

// An opaque white 8 x 8 picture as the bytes of a PNG file. The string is built from iterators
// because the data may hold zero bytes, at which a C string would end. EXPECT is used since ASSERT
// cannot return from a function that has a result.
std::string whitePng() {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ContentTools::encodePng(VorlaneTest::filledImage(8, 8, 255, 255, 255, 255), bytes));
    return std::string(bytes.begin(), bytes.end());
}

// Keeps one entry for every callback, so comparing with a list of one value checks both the
// outcome and that it was reported exactly once.
struct LoadResult {
    std::vector<bool> loaded;
    void onLoaded(void* parameters) {
        // The untyped argument is the emitter's own parameter struct; its flag is copied, and no
        // pointer to it is kept.
        loaded.push_back(static_cast<ParticleEmitter::ParticleEmitterLoadedParameters*>(parameters)->loaded);
    }
};

using ParticleTest::expectNear;

// Collects the live particles in slot order. The pointers lead into the emitter's own set, so they
// show later updates too and must not be used after the emitter is gone or its set has been given
// new slots.
std::vector<const Particle*> liveParticles(const ParticleEmitter& emitter) {
    std::vector<const Particle*> live;
    const ParticleSet& set = emitter.getParticleSet();
    // The highest live index is itself a valid slot, hence the inclusive bound. Slots below it may
    // be dead and are filtered out.
    for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
        if (set.getParticle(i).alive) {
            live.push_back(&set.getParticle(i));
        }
    }
    return live;
}

// A headless context for the textures, a fresh file manager and texture cache, and a
// folder with one white picture for emitter files to name.
class ParticleEmitterTest : public VorlaneTest::GLTest {
protected:
    void SetUp() override {
        VorlaneTest::GLTest::SetUp();
        // Deleting the instance makes the next user start with a new one; deleting a null pointer
        // does nothing.
        delete FileManager::getInstancePtr();
        // A texture cached by an earlier test could otherwise be returned in place of the one this
        // test writes.
        TextureManager::getManager()->clearCache();
        texturePath = dir.write("dot.png", whitePng());
        // A fixed seed makes std::rand give the same sequence in every run, so a failure can be
        // repeated.
        std::srand(7);
    }

    void TearDown() override {
        TextureManager::getManager()->clearCache();
        delete FileManager::getInstancePtr();
    }

    // An emitter file with the texture, the given attributes of Emitter and its body.
    std::string writeEmitter(const std::string& attributes, const std::string& body,
                             const std::string& name = "test.xml") {
        // The texture path is the one SetUp stored, and the body follows the texture list inside
        // the root element.
        return dir.write(name, "<?xml version=\"1.0\"?>\n<Emitter " + attributes + ">\n<Textures><Texture path=\"" +
                                   texturePath + "\"/></Textures>\n" + body + "</Emitter>\n");
    }

    // The callback holds a pointer to the local result, so it has to arrive before loadFromXML
    // returns. An empty list means that nothing was reported by then.
    std::vector<bool> load(ParticleEmitter& emitter, const std::string& path) {
        LoadResult result;
        emitter.loadFromXML(path, makeMemberCallback(&result, &LoadResult::onLoaded));
        return result.loaded;
    }

    // Loaded from a file of fixed ranges: every emitted value is known.
    void loadFixed(ParticleEmitter& emitter, const std::string& zone, const std::string& particles) {
        // Ranges given by min alone take that value for both ends. Ten emissions a second make an
        // interval of 0.1, and a life of 100 seconds outlasts the updates in these tests.
        const std::string path = writeEmitter(
            "name=\"fixed\" maxParticles=\"64\" active=\"1\"",
            "<EmitterZones>" + zone + "</EmitterZones>\n<Particles>\n" +
                "<ParticlesPerSecond min=\"10\"/><LifeTime min=\"100\"/>" + particles + "</Particles>\n");
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(std::vector<bool>{true}, load(emitter, path));
    }

    TestSupport::TempDir dir;
    std::string texturePath;
};

TEST_F(ParticleEmitterTest, AFileConfiguresTheEmitter) {
    const std::string path = writeEmitter(
        "name=\"sparks\" maxParticles=\"20\" active=\"1\"",
        "<EmitterZones><EmitterZone position=\"1 2\" radius=\"0\" rect=\"0 0\" ringparticles=\"2\" ringradius=\"0\"/>"
        "<Other/><EmitterZone position=\"3 4\"/></EmitterZones>\n"
        "<Gravity force=\"0 -10\"/>\n"
        "<Particles number=\"5\">\n"
        "  <Size min=\"2 3\"/><StartSize min=\"0.5 0.5\"/><GrowToSize min=\"6 7\"/>\n"
        "  <Directions><Direction min=\"90\"/></Directions>\n"
        "  <Speed min=\"2\" max=\"2\"/><ParticlesPerSecond min=\"4\" max=\"4\"/><Mass min=\"2\"/>\n"
        "  <Angle min=\"30\"/><Omega min=\"1.5\"/><LifeTime min=\"3\"/><FadeTime min=\"0.25\"/>\n"
        "  <Apex start=\"0.5\" end=\"1\"/><SizeSlerp start=\"1\" end=\"0\"/>\n"
        "</Particles>\n");
    ParticleEmitter emitter(0);
    EXPECT_EQ(std::vector<bool>{true}, load(emitter, path));
    EXPECT_EQ("sparks", emitter.getName());
    EXPECT_EQ(20u, emitter.getParticleSet().getNumParticles());
    EXPECT_TRUE(emitter.isActive());
    ASSERT_EQ(2u, emitter.getEmitterZones().size());
    EXPECT_EQ(Vector2(1, 2), emitter.getEmitterZones()[0].position);
    EXPECT_EQ(2, emitter.getEmitterZones()[0].ringParticles);
    EXPECT_EQ(Vector2(3, 4), emitter.getEmitterZones()[1].position);
    // The second zone names no ring count and gets the default of 1.
    EXPECT_EQ(1, emitter.getEmitterZones()[1].ringParticles);
    ASSERT_EQ(1u, emitter.getTextures().size());
    EXPECT_TRUE(emitter.getTextures()[0]->isValid());
    // Four particles a second: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, emitter.getEmissionInterval());
    EXPECT_EQ(5, emitter.getNumEmissionsLeft());

    // Exactly one interval, which is enough for the first emission.
    emitter.update(0.25f);
    const std::vector<const Particle*> live = liveParticles(emitter);
    // The zone is not fixed by the file, so the checks below hold for a particle of either one.
    ASSERT_FALSE(live.empty());
    const Particle& p = *live[0];
    EXPECT_EQ(Vector2(2, 3), p.size);
    EXPECT_EQ(Vector2(0.5f, 0.5f), p.startSize);
    EXPECT_EQ(Vector2(6, 7), p.endSize);
    EXPECT_EQ(2.0f, p.mass);
    // Omega is added once per update and not scaled by time: 30 + 1.5 = 31.5, where scaling by the
    // quarter second would give 30.375.
    EXPECT_EQ(31.5f, p.angle);  // turned once by the update
    EXPECT_EQ(1.5f, p.omega);
    EXPECT_EQ(3.0f, p.totalLife);
    EXPECT_EQ(0.25f, p.fadeLength);
    EXPECT_EQ(0.5f, p.apexStart);
    EXPECT_EQ(1.0f, p.apexEnd);
    // The start and end flags of SizeSlerp are separate switches, 1 for growth and 0 for
    // shrinking.
    EXPECT_TRUE(p.easeGrowth);
    EXPECT_FALSE(p.easeShrink);
    EXPECT_TRUE(p.useGravity);
    // It started on one of the zones (no radius, box or ring radius) at speed 2, with
    // gravity waiting in the force for the next update.
    const bool onAZone = p.oldPosition == Vector2(1, 2) || p.oldPosition == Vector2(3, 4);
    EXPECT_TRUE(onAZone);
    // Speed is kept as the gap between old and new position, so it is a distance per update. The
    // factor 0.9999 is the damping of one step.
    EXPECT_NEAR(2.0f * 0.9999f, (p.position - p.oldPosition).length(), 1e-4f);
    EXPECT_EQ(Vector2(0, -10), p.force);
}

TEST_F(ParticleEmitterTest, EmissionEventsFollowTheInterval) {
    ParticleEmitter emitter(0);
    loadFixed(emitter, "", "");
    EXPECT_FLOAT_EQ(0.1f, emitter.getEmissionInterval());
    // Three intervals of 0.1 fit into 0.35, and the remaining 0.05 stays in the timer.
    emitter.update(0.35f);
    EXPECT_EQ(3u, emitter.getParticleSet().getNumLiveParticles());
    EXPECT_NEAR(0.05f, emitter.getEmissionTimer(), 1e-5f);
    // 0.05 + 0.04 = 0.09 is still short of an interval; the next 0.02 brings it to 0.11 and the
    // fourth particle appears.
    emitter.update(0.04f);
    EXPECT_EQ(3u, emitter.getParticleSet().getNumLiveParticles());
    emitter.update(0.02f);
    EXPECT_EQ(4u, emitter.getParticleSet().getNumLiveParticles());
}

TEST_F(ParticleEmitterTest, ANumberOfEmissionsDropsTheRestOfTheFrame) {
    ParticleEmitter emitter(0);
    loadFixed(emitter, "", "");
    // Half a second would hold five emissions, but only two are allowed.
    emitter.setNumParticles(2.0f);
    emitter.update(0.5f);
    EXPECT_EQ(2u, emitter.getParticleSet().getNumLiveParticles());
    EXPECT_EQ(0, emitter.getNumEmissionsLeft());
    // With none left, even a full second adds nothing.
    emitter.update(1.0f);
    EXPECT_EQ(2u, emitter.getParticleSet().getNumLiveParticles());
    // A new number starts emission again: one more event makes three particles.
    emitter.setNumParticles(1.0f);
    emitter.update(0.1f);
    EXPECT_EQ(3u, emitter.getParticleSet().getNumLiveParticles());
}

TEST_F(ParticleEmitterTest, ARingOfEightIsSpreadAt45Degrees) {
    ParticleEmitter emitter(0);
    loadFixed(emitter, "<EmitterZone ringparticles=\"8\" ringradius=\"2\"/>", "<Speed min=\"1\"/>");
    emitter.setLocalPosition(Vector2(10, 20));
    // A single emission fills the whole ring, so eight particles come from one interval.
    emitter.update(0.1f);
    const std::vector<const Particle*> live = liveParticles(emitter);
    ASSERT_EQ(8u, live.size());
    for (int j = 0; j < 8; ++j) {
        // Particle j stands at j * 45 degrees, counted from the +x axis. Slot order follows the
        // ring because the set was empty before.
        const float phi = static_cast<float>(j) * PI_OVER_FOUR;
        const Vector2 outward(std::cos(phi), std::sin(phi));
        // The update has moved each one step outward from its ring point.
        expectNear(Vector2(10, 20) + outward * 2.0f, live[static_cast<size_t>(j)]->oldPosition);
        expectNear(outward * 0.9999f, live[static_cast<size_t>(j)]->position - live[static_cast<size_t>(j)]->oldPosition);
    }
}

TEST_F(ParticleEmitterTest, ASingleRingParticleStartsAlongItsDirection) {
    ParticleEmitter emitter(0);
    loadFixed(emitter, "<EmitterZone ringparticles=\"1\" ringradius=\"2\"/>",
              "<Speed min=\"3\"/><Directions><Direction min=\"90\"/></Directions>");
    // A ring of one has no spread to take its angle from, so the emission direction of 90 degrees
    // places it at (0, 2), not at (2, 0).
    emitter.update(0.1f);
    const std::vector<const Particle*> live = liveParticles(emitter);
    ASSERT_EQ(1u, live.size());
    expectNear(Vector2(0, 2), live[0]->oldPosition);
    // A speed of 3 puts the old position 3 behind: the first update moves 3 x 0.9999.
    expectNear(Vector2(0, 2 + 3 * 0.9999f), live[0]->position);
}

TEST_F(ParticleEmitterTest, ARectangleZoneSpreadsOverItsBox) {
    ParticleEmitter emitter(0);
    loadFixed(emitter, "<EmitterZone rect=\"4 2\"/>", "");
    // 64 intervals, as many as the file's capacity, give a sample large enough to judge the
    // spread.
    emitter.update(6.4f);
    const std::vector<const Particle*> live = liveParticles(emitter);
    ASSERT_EQ(64u, live.size());
    // Starting from far outside the box makes the first particle replace both corners.
    Vector2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
    for (const Particle* p : live) {
        low = Vector2(std::min(low.x, p->position.x), std::min(low.y, p->position.y));
        high = Vector2(std::max(high.x, p->position.x), std::max(high.y, p->position.y));
    }
    // The rectangle is centred on the emitter, so 4 x 2 reaches 2 to either side and 1 up and
    // down.
    EXPECT_GE(low.x, -2.0f);
    EXPECT_LE(high.x, 2.0f);
    EXPECT_GE(low.y, -1.0f);
    EXPECT_LE(high.y, 1.0f);
    // Some particle must also lie in the outer quarter at each side, or a zone that emitted near
    // its centre would pass. With an even spread all 64 miss a given quarter with a chance of
    // about 0.75 to the power 64, or 1 in 100 million.
    EXPECT_LT(low.x, -1.0f);
    EXPECT_GT(high.x, 1.0f);
    EXPECT_LT(low.y, -0.5f);
    EXPECT_GT(high.y, 0.5f);
}

TEST_F(ParticleEmitterTest, AParentsScaleAndTurnReachZonesSizesAndDirections) {
    Node parent;
    // Declared after the parent, the emitter is destroyed first and can detach itself from a
    // parent that still exists.
    ParticleEmitter emitter(0);
    parent.addChild(&emitter);
    parent.setLocalPosition(Vector2(100, 0));
    parent.setLocalScale(Vector2(2, 2));
    parent.setLocalAngle(HALF_PI);
    // Scaled by 2 and turned by 90 degrees, (1, 1) becomes (-2, 2); adding the parent's (100, 0)
    // gives (98, 2). The zone offset adds 3 * 2 = 6 to x.
    emitter.setLocalPosition(Vector2(1, 1));
    loadFixed(emitter, "<EmitterZone position=\"3 0\"/>", "<Speed min=\"1\"/><Size min=\"2 3\"/>");
    emitter.update(0.1f);
    const std::vector<const Particle*> live = liveParticles(emitter);
    ASSERT_EQ(1u, live.size());
    // World position (98, 2); the zone offset is scaled by 2 but not turned.
    expectNear(Vector2(104, 2), live[0]->oldPosition);
    // Sizes take the parent's scale, while the step checked below stays at speed 1.
    EXPECT_EQ(Vector2(4, 6), live[0]->size);
    // Direction 0 turns with the parent onto +y.
    expectNear(Vector2(0, 0.9999f), live[0]->position - live[0]->oldPosition);
}

TEST_F(ParticleEmitterTest, ScreenSpaceTurnsGravityRoundOnce) {
    ParticleEmitter emitter(0);
    emitter.setScreenSpace(true);
    // The second call must not turn the sign back: the flag sets the sign and does not flip it.
    emitter.setScreenSpace(true);
    EXPECT_EQ(-1.0f, emitter.getGravitySign());
    EXPECT_TRUE(emitter.isScreenSpace());
    emitter.setScreenSpace(false);
    EXPECT_EQ(1.0f, emitter.getGravitySign());
}

TEST_F(ParticleEmitterTest, PairsNeedTheirFirstValue) {
    ParticleEmitter emitter(0);
    // The capture begins before the load, because the count below is about the load's own
    // messages.
    VorlaneTest::LogCapture log;
    loadFixed(emitter, "", "<Size min=\"1 1\"/><Speed max=\"5\"/>");
    // A pair with only a max is passed over without an error, so a misspelt or forgotten min
    // changes nothing and says nothing.
    EXPECT_EQ(0u, log.errorCount());
    emitter.update(0.1f);
    const std::vector<const Particle*> live = liveParticles(emitter);
    ASSERT_EQ(1u, live.size());
    EXPECT_EQ(Vector2(1, 1), live[0]->size);
    // Without a size to grow to, the end size follows the size.
    EXPECT_EQ(Vector2(1, 1), live[0]->endSize);
    // The speed stayed 0.
    EXPECT_EQ(live[0]->oldPosition, live[0]->position);
}

TEST_F(ParticleEmitterTest, GravityMovesAParticleFromTheFollowingUpdate) {
    ParticleEmitter emitter(0);
    loadFixed(emitter, "", "");
    emitter.setGravity(Vector2(0, -10), true);
    // One emission keeps the second update from adding another particle.
    emitter.setNumParticles(1.0f);
    emitter.update(0.1f);
    const std::vector<const Particle*> live = liveParticles(emitter);
    ASSERT_EQ(1u, live.size());
    // The emitting update moves the particle before gravity is added, so the force waits for the
    // next step.
    EXPECT_EQ(Vector2(0, 0), live[0]->position);
    EXPECT_EQ(Vector2(0, -10), live[0]->force);
    emitter.update(0.1f);
    // The force has acted for one step: -10 * 0.1 * 0.1 = -0.1. The pointer taken earlier still
    // shows the same slot.
    EXPECT_NEAR(-0.1f, live[0]->position.y, 1e-5f);
}

TEST_F(ParticleEmitterTest, SettersAloneMakeAnEmitterThatEmits) {
    ParticleEmitter emitter(4);
    emitter.addTexture(TextureManager::getManager()->getTexture(texturePath, CallbackPtr(), FileManager::PP_TAGGED,
                                                               false));
    emitter.setParticlesPerSecond(10.0f, 10.0f);
    emitter.setLifeTimeRange(1.0f, 1.0f);
    // A new emitter is inactive, and time passed in that state is not saved up.
    emitter.update(0.5f);
    EXPECT_EQ(0u, emitter.getParticleSet().getNumLiveParticles());
    emitter.setActive(true);
    // Two intervals fit into 0.25. Had the half second before counted, all four slots would be
    // full.
    emitter.update(0.25f);
    EXPECT_EQ(2u, emitter.getParticleSet().getNumLiveParticles());
}

TEST_F(ParticleEmitterTest, AnEmitterWithoutTexturesEmitsNothing) {
    VorlaneTest::LogCapture log;
    ParticleEmitter emitter(4);
    emitter.setParticlesPerSecond(10.0f, 10.0f);
    emitter.setActive(true);
    // Two updates but a single error: the missing texture is reported once, not in every frame.
    emitter.update(0.5f);
    emitter.update(0.5f);
    EXPECT_EQ(0u, emitter.getParticleSet().getNumLiveParticles());
    EXPECT_EQ(1u, log.errorCount());
}

TEST_F(ParticleEmitterTest, ACapacityOfZeroEmitsNothing) {
    // The file names no capacity, so the emitter keeps the 0 from its constructor.
    const std::string path =
        writeEmitter("active=\"1\"", "<Particles><ParticlesPerSecond min=\"10\"/></Particles>\n");
    ParticleEmitter emitter(0);
    load(emitter, path);
    // Capturing after the load leaves only the messages of the update, where the emission is tried
    // and refused.
    VorlaneTest::LogCapture log;
    emitter.update(0.1f);
    EXPECT_EQ(0u, emitter.getParticleSet().getNumLiveParticles());
    EXPECT_TRUE(log.contains("No more free particles!!!\n"));
}

TEST_F(ParticleEmitterTest, AMissingFileReportsNotLoaded) {
    ParticleEmitter emitter(3);
    VorlaneTest::LogCapture log;
    // The callback still comes for a file that cannot be found, with false, so a caller waiting
    // for it is not left hanging.
    EXPECT_EQ(std::vector<bool>{false}, load(emitter, dir.file("nowhere.xml")));
    EXPECT_EQ(1u, log.errorCount());
    // The capacity given to the constructor survives the failed load.
    EXPECT_EQ(3u, emitter.getParticleSet().getNumParticles());
}

TEST_F(ParticleEmitterTest, BrokenFilesAreLoggedAndSkipped) {
    const std::string longName(60, 'n');
    // Each entry breaks one thing and gives no other valid name, capacity or zone, so one set of
    // expectations fits them all.
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"not XML", "this is not <xml"},
        {"another root", "<Sprite name=\"x\"/>"},
        {"empty", ""},
        {"long name", "<Emitter name=\"" + longName + "\"/>"},
        {"negative capacity", "<Emitter maxParticles=\"-5\"/>"},
        {"huge capacity", "<Emitter maxParticles=\"2000000000\"/>"},
        {"capacity text", "<Emitter maxParticles=\"many\"/>"},
        {"huge ring", "<Emitter><EmitterZones><EmitterZone ringparticles=\"100000000\"/></EmitterZones></Emitter>"},
        {"bad position", "<Emitter><EmitterZones><EmitterZone position=\"left\"/></EmitterZones></Emitter>"},
        {"angle beyond 360", "<Emitter><Particles><Angle min=\"10\" max=\"400\"/></Particles></Emitter>"},
        {"direction below 0",
         "<Emitter><Particles><Directions><Direction min=\"-10\"/></Directions></Particles></Emitter>"},
        {"min above max", "<Emitter><Particles><Speed min=\"5\" max=\"1\"/></Particles></Emitter>"},
        {"apex backwards", "<Emitter><Particles><Apex start=\"2\" end=\"1\"/></Particles></Emitter>"},
        {"not a number", "<Emitter><Particles><LifeTime min=\"nan\"/></Particles></Emitter>"},
        {"infinite rate", "<Emitter><Particles><ParticlesPerSecond min=\"inf\"/></Particles></Emitter>"},
        {"bad gravity", "<Emitter><Gravity force=\"down\"/></Emitter>"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("broken.xml", c.contents);
        // A new emitter for every case, so nothing set by one can hide a failure in the next.
        ParticleEmitter emitter(0);
        TestSupport::CapturedOutput output;  // the XML layer's own messages
        VorlaneTest::LogCapture log;
        const std::vector<bool> loaded = load(emitter, path);
        // True means that the file was found and read, not that its contents were good; bad
        // contents show up in the log alone.
        EXPECT_EQ(std::vector<bool>{true}, loaded) << c.what;
        EXPECT_GE(log.errorCount(), 1u) << c.what;
        EXPECT_EQ("defaultNode", emitter.getName()) << c.what;
        EXPECT_EQ(0u, emitter.getParticleSet().getNumParticles()) << c.what;
        // A zone with one bad attribute is dropped whole, not kept with a default in its place.
        EXPECT_TRUE(emitter.getEmitterZones().empty()) << c.what;
        // Updating an emitter after a broken load has to be harmless; the test passes by getting
        // through it.
        emitter.setActive(true);
        emitter.update(0.5f);
    }
}

TEST_F(ParticleEmitterTest, ABrokenElementLeavesTheRestOfTheFile) {
    const std::string path = writeEmitter(
        "maxParticles=\"8\" active=\"1\"",
        "<Particles><Speed min=\"9\" max=\"1\"/><ParticlesPerSecond min=\"10\"/><LifeTime min=\"2\"/></Particles>");
    ParticleEmitter emitter(0);
    VorlaneTest::LogCapture log;
    load(emitter, path);
    // The reversed speed range costs one error, and the rate and life that follow it in the file
    // are still read.
    EXPECT_EQ(1u, log.errorCount());
    emitter.update(0.1f);
    EXPECT_EQ(1u, emitter.getParticleSet().getNumLiveParticles());
}

TEST_F(ParticleEmitterTest, DestroyingAnEmitterDetachesItFromItsParent) {
    Node parent;
    // Made on the heap so that it can be destroyed while its parent lives. The parent must not
    // keep a pointer to it.
    ParticleEmitter* emitter = new ParticleEmitter(1);
    parent.addChild(emitter);
    delete emitter;
    EXPECT_EQ(nullptr, parent.getChild());
}

TEST_F(ParticleEmitterTest, AFrameOfEmittedParticlesIsDrawnWhereTheyAre) {
    std::vector<unsigned char> red;
    ASSERT_TRUE(ContentTools::encodePng(VorlaneTest::filledImage(8, 8, 255, 0, 0, 255), red));
    const std::string redPath = dir.write("red.png", std::string(red.begin(), red.end()));
    // The number of 1 counts emissions, not particles, so the ring still gets its four. Without a
    // speed they stay on their ring points.
    const std::string path = dir.write(
        "ring.xml", "<Emitter maxParticles=\"16\" active=\"1\">"
                    "<EmitterZones><EmitterZone ringparticles=\"4\" ringradius=\"16\"/></EmitterZones>"
                    "<Textures><Texture path=\"" + redPath + "\"/></Textures>"
                    "<Particles number=\"1\"><Size min=\"6 6\"/><ParticlesPerSecond min=\"10\"/>"
                    "<LifeTime min=\"100\"/></Particles></Emitter>");
    ParticleEmitter emitter(0);
    load(emitter, path);
    emitter.setLocalPosition(Vector2(32, 32));
    emitter.update(0.1f);
    ASSERT_EQ(4u, emitter.getParticleSet().getNumLiveParticles());

    // Pixel coordinates, origin top left, as a screen draws.
    ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
    GraphicsGL::setViewport(0, 0, kSize, kSize);
    // Transparent black lets alpha as well as colour tell drawn pixels from untouched ones. Opaque
    // red blended over it stays exactly (255, 0, 0, 255).
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    SpriteBatch::setDefaultProjectionMatrix();
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SpriteBatch batch;
    batch.start();
    emitter.draw(&batch);
    // The vertices have to leave the batch before any pixel is read.
    batch.flush();

    typedef TestSupport::HeadlessGLContext::Pixel Pixel;
    const Pixel redPixel = {255, 0, 0, 255};
    const Pixel clear = {0, 0, 0, 0};
    // A size of 6 reaches 3 pixels from each ring point. So (50, 34), 2 away on both axes, is red,
    // and (52, 32), 4 away, is clear; the centre of the ring stays empty.
    const struct {
        int x, y;
        Pixel expected;
    } probes[] = {
        // The four ring points, 16 from the emitter at 0, 90, 180 and 270 degrees.
        {48, 32, redPixel}, {32, 48, redPixel}, {16, 32, redPixel}, {32, 16, redPixel},
        {50, 34, redPixel}, {14, 30, redPixel},
        {32, 32, clear}, {40, 32, clear}, {52, 32, clear}, {48, 24, clear}, {2, 2, clear},
    };
    for (const auto& probe : probes) {
        // GL counts rows from the bottom and the probes from the top, so row y is read at kSize -
        // 1 - y.
        EXPECT_EQ(probe.expected, context().pixel(probe.x, kSize - 1 - probe.y)) << probe.x << ", " << probe.y;
    }
}

TEST(ParticleEmitterDeathTest, SettersCheckTheirLimits) {
    ParticleEmitter emitter(1);
    // EXPECT_DEATH runs the call in a child process and looks for the failed condition's text in
    // its error output, so the emitter here is unchanged for the next line. The upper limit is
    // exclusive: 360 itself is refused.
    EXPECT_DEATH(emitter.addDirectionRangeDegrees(10.0f, 360.0f), "maxDir >= 0 && maxDir < 360.0f");
    EXPECT_DEATH(emitter.setSpeedRange(2.0f, 1.0f), "minSpeed <= maxSpeed");
    EXPECT_DEATH(emitter.setAngleRange(20.0f, 10.0f), "minAngle <= maxAngle");
    EXPECT_DEATH(emitter.setApexTimeSpan(1.0f, 0.5f), "startApexTime <= endApexTime");
}

}  // namespace
