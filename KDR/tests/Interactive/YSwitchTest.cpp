/*
 * Hands particles to a YSwitch through a chosen port and counts what arrives in the queues of its
 * connected spouts. Two indices split the outputs, in the order they were connected, into a top, a
 * left and a right group, and the switch position closes one of the two branches. The tests also
 * step update() to follow the toggle's turn, the plug's wobble and the spacing of reports. Sprites
 * and properties have to be given before _initFinished(), which applies the sprite indices. The
 * fixture holds the fluids, the spouts and the one particle that is handed over repeatedly.
 */
#include "SpoutFixture.h"

#include "Interactive/FluidConverter.h"

#include "Math/MathHelpers.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::ParticleDescription;
using Cascadoria::Spout;
using Cascadoria::YSP_Left;
using Cascadoria::YSP_Right;
using Cascadoria::YSP_Top;
using Cascadoria::YSwitch;
using KDRTest::kStep;
using KDRTest::properties;
using KDRTest::TestSpout;
using KDRTest::TestYSwitch;
using Vorlane::Vector2;

namespace {

typedef KDRTest::Recorder<YSwitch::YSwitchCallbackParameters> SwitchReports;
// Flips arrive through a callback of their own, apart from the passing and plug reports recorded
// above.
typedef KDRTest::Recorder<YSwitch::YSwitchSwitchedCallbackParameters> Flips;

// Radians in one degree; multiply a number of degrees by it.
const float kYSwitchDegree = Vorlane::PI_OVER_ONE_EIGHTY;

class YSwitchTest : public KDRTest::InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        // Which open output gets a particle is a random choice, so a fixed seed makes the shares
        // repeatable from run to run.
        std::srand(5);
        sound(270);
        // The second call gives group 270 a second sound. The toggle test looks for resources 0
        // and 1 after two flips.
        sound(270);
        particle = FluidsTest::addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.0f));
    }

    // Open spouts that take whatever reaches them.
    TestSpout* output() {
        // The fixture owns the spout, so it outlives a switch declared in a test body that points
        // to it.
        outputs.emplace_back(new TestSpout(fluids.get()));
        return outputs.back().get();
    }

    // Every call offers the same description as one particle, so the number of accepted calls
    // equals the number of queued particles. The result tells whether the switch accepted or
    // refused it.
    int hand(YSwitch& ySwitch, Cascadoria::YSwitchPort port) {
        return ySwitch.addParticles(particle, 1, port, -1, 0.0f);
    }

    std::unique_ptr<Fluids> fluids = FluidsTest::makeFluids(50);
    // Declared after fluids so that the spouts, which hold a pointer to it, are destroyed first.
    std::vector<std::unique_ptr<TestSpout>> outputs;
    ParticleDescription particle;
};

TEST_F(YSwitchTest, ANewSwitchPointsRightAndRefusesTheClosedPort) {
    TestYSwitch ySwitch;
    EXPECT_EQ(ySwitch.getInteractiveType(), Cascadoria::InteractiveObject::IT_YSwitch);
    EXPECT_EQ(ySwitch.getSpoutType(), Spout::ST_YJunction);
    EXPECT_TRUE(ySwitch.isInteractive());
    EXPECT_FALSE(ySwitch.isLowTouchPriority());
    TestSpout* top = output();
    TestSpout* left = output();
    TestSpout* right = output();
    ySwitch.addConnectedSpout(top, 1.0f, YSP_Top);
    ySwitch.addConnectedSpout(left, 1.0f, YSP_Top);
    ySwitch.addConnectedSpout(right, 1.0f, YSP_Top);
    // Output 0 comes before the first left index and so is a top output, 1 is left and 2 is right.
    // The YSP_Top passed when connecting does not pick the branch, as all three outputs were given
    // it.
    ySwitch.setProperties(properties({{"FirstLeftSpout", "1"}, {"FirstRightSpout", "2"}}));
    ASSERT_TRUE(ySwitch.getYSwitchPosition());

    EXPECT_EQ(hand(ySwitch, YSP_Left), Spout::AR_Refused);
    for (int i = 0; i < 200; ++i) {
        // Particles enter by the two open ports in turn. With equal weights each open output
        // should get about 100 of the 200, so the bound of 60 below leaves room for chance.
        ASSERT_EQ(hand(ySwitch, i % 2 ? YSP_Top : YSP_Right), Spout::AR_Accepted);
    }
    EXPECT_EQ(left->getQueueSize(), 0);
    EXPECT_GT(top->getQueueSize(), 60);
    EXPECT_GT(right->getQueueSize(), 60);
    EXPECT_EQ(top->getQueueSize() + right->getQueueSize(), 200);

    // Pointing left swaps the two branches: right now refuses and left accepts.
    ySwitch.setYSwitchPosition(false);
    EXPECT_EQ(hand(ySwitch, YSP_Right), Spout::AR_Refused);
    EXPECT_EQ(hand(ySwitch, YSP_Left), Spout::AR_Accepted);
}

TEST_F(YSwitchTest, TheDefaultRangesMakeOutputZeroTheLeftAndOutputOneTheRight) {
    TestYSwitch ySwitch;
    TestSpout* left = output();
    TestSpout* right = output();
    ySwitch.addConnectedSpout(left, 1.0f, YSP_Top);
    ySwitch.addConnectedSpout(right, 1.0f, YSP_Top);
    for (int i = 0; i < 10; ++i) {
        hand(ySwitch, YSP_Top);
    }
    // No ranges were set and a new switch points right, so all ten go to output 1. That matches a
    // first left index of 0 and a first right index of 1.
    EXPECT_EQ(right->getQueueSize(), 10);
    ySwitch.handleTouchDown(Vector2(0.0f, 0.0f));
    EXPECT_FALSE(ySwitch.getYSwitchPosition());
    for (int i = 0; i < 10; ++i) {
        hand(ySwitch, YSP_Top);
    }
    EXPECT_EQ(left->getQueueSize(), 10);
    // The right queue keeps its earlier ten, which shows that nothing entered the closed branch
    // after the flip.
    EXPECT_EQ(right->getQueueSize(), 10);
}

TEST_F(YSwitchTest, RangesPastTheOutputsAreClampedAndLoggedOnce) {
    const struct {
        const char* firstLeft;
        const char* firstRight;
        bool right;
        // A 5 here marks a random split between both outputs and is not an exact count; the check
        // below then asks just for a total of 10 with neither queue empty.
        int toFirst;
        int toSecond;
        size_t errors;
    } cases[] = {
        {"5", "9", true, 5, 5, 1},   // everything is a top output
        {"1", "7", true, 10, 0, 1},  // the right branch is empty; output 1 is the left branch
        {"1", "7", false, 5, 5, 1},  {"-3", "1", true, 0, 10, 1},  // no top output
        {"1", "0", false, 10, 0, 1},                               // an empty left branch; only the top output
        {"0", "1", true, 0, 10, 0},
    };
    for (const auto& c : cases) {
        VorlaneTest::LogCapture log;
        TestYSwitch ySwitch;
        TestSpout* first = output();
        TestSpout* second = output();
        ySwitch.addConnectedSpout(first, 1.0f, YSP_Top);
        ySwitch.addConnectedSpout(second, 1.0f, YSP_Top);
        ySwitch.setProperties(properties({{"FirstLeftSpout", c.firstLeft},
                                          {"FirstRightSpout", c.firstRight},
                                          {"YSwitchPosition", c.right ? "1" : "0"}}));
        // Seeding again for each case keeps its split independent of how many random numbers
        // earlier cases used.
        std::srand(1);
        for (int i = 0; i < 10; ++i) {
            hand(ySwitch, YSP_Top);
        }
        const int shared = first->getQueueSize() + second->getQueueSize();
        if (c.toFirst == 5) {
            EXPECT_EQ(shared, 10) << c.firstLeft << " " << c.firstRight;
            EXPECT_GT(first->getQueueSize(), 0);
            EXPECT_GT(second->getQueueSize(), 0);
        } else {
            EXPECT_EQ(first->getQueueSize(), c.toFirst) << c.firstLeft << " " << c.firstRight;
            EXPECT_EQ(second->getQueueSize(), c.toSecond) << c.firstLeft << " " << c.firstRight;
        }
        // Two bad indices, as in "5" and "9", still count as one error, and handing over ten
        // particles adds no more.
        EXPECT_EQ(log.errorCount(), c.errors) << c.firstLeft << " " << c.firstRight;
    }
}

TEST_F(YSwitchTest, ASwitchWithNoWayOutRefusesAndWobblesItsPlug) {
    TestYSwitch ySwitch;
    Vorlane::Sprite* plug = ySwitch.giveSprite(Vector2(0.0f, -2.0f), 0.0f);
    ySwitch.setProperties(properties({{"PlugSpriteIndex", "0"}}));
    ySwitch._initFinished();
    SwitchReports reports;
    ySwitch.setStateChangeCallback(reports.callback());

    // With nothing connected there is nowhere to pass the particle, so the refusal also starts the
    // plug's wobble.
    EXPECT_EQ(hand(ySwitch, YSP_Top), Spout::AR_Refused);
    EXPECT_FLOAT_EQ(ySwitch.getPlugWobbleTimer(), YSwitch::PLUG_WOBBLE_TIME);
    // A new wobble only starts once the last one has ended.
    EXPECT_EQ(hand(ySwitch, YSP_Top), Spout::AR_Refused);
    EXPECT_FLOAT_EQ(ySwitch.getPlugWobbleTimer(), YSwitch::PLUG_WOBBLE_TIME);
    ySwitch.update(kStep);
    ASSERT_EQ(reports.records.size(), 1u);
    EXPECT_EQ(reports.records[0].reason, YSwitch::YCR_PlugWobbles);
    // The report is placed 0.4 above the plug's own position: -2 + 0.4 = -1.6.
    KDRTest::expectNear(reports.records[0].position, Vector2(0.0f, -1.6f));
    ySwitch.update(kStep);
    // sin(2 pi (0.175 - 1/60) / 0.175) is about -0.57: the plug leans 3.4 degrees.
    EXPECT_NEAR(plug->getLocalAngle(), 3.4f * kYSwitchDegree, 0.1f * kYSwitchDegree);

    // Wobbling again and again, the plug sprays each time the wobble time passes 0.2 s.
    int sprays = 0;
    for (int i = 0; i < 600; ++i) {
        hand(ySwitch, YSP_Top);
        ySwitch.update(kStep);
        // This reads the newest record after each step, so it relies on every wobbling step
        // sending a report; after a silent step the last spray would be counted again.
        sprays += reports.records.back().reason == YSwitch::YCR_PlugSprays ? 1 : 0;
    }
    // The constant is used as a time between sprays, not a rate: 600 steps are 10 s, and 10 / 0.2
    // gives 50 sprays, give or take 3.
    EXPECT_NEAR(sprays, 600 * kStep / YSwitch::PLUG_PARTICLE_FREQUENCY, 3.0);

    // At rest it goes back to where it was.
    for (int i = 0; i < 20; ++i) {
        ySwitch.update(kStep);
    }
    // Twenty steps are a third of a second, well past the 0.175 s wobble. The angle must be
    // exactly 0, so no remainder can build up over many wobbles.
    EXPECT_EQ(plug->getLocalAngle(), 0.0f);
    KDRTest::expectNear(plug->getLocalPosition(), Vector2(0.0f, -2.0f));
}

TEST_F(YSwitchTest, SwitchesFeedingEachOtherInALoopRefuseSoTheFeederTriesItsOtherOutputs) {
    VorlaneTest::LogCapture log;
    TestYSwitch a;
    TestYSwitch b;
    TestSpout* sink = output();
    // Both ranges begin past the last output, so outputs 0 and 1 of this switch are top outputs
    // and stay open in either position. The single output of b is set up the same way.
    a.setProperties(properties({{"FirstLeftSpout", "2"}, {"FirstRightSpout", "2"}}));
    b.setProperties(properties({{"FirstLeftSpout", "1"}, {"FirstRightSpout", "1"}}));
    // The huge weight makes b the first choice nearly every time. b can only pass the particle
    // back to a, which is still busy with it and refuses, so b refuses too and a falls back on the
    // sink.
    a.addConnectedSpout(&b, 1000000.0f, YSP_Top);
    a.addConnectedSpout(sink, 1.0f, YSP_Top);
    b.addConnectedSpout(&a, 1.0f, YSP_Top);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(hand(a, YSP_Top), Spout::AR_Accepted);
    }
    EXPECT_EQ(sink->getQueueSize(), 20);
    // The loop is met again and again over the twenty particles but logged once.
    EXPECT_EQ(log.errorCount(), 1u);
}

TEST_F(YSwitchTest, FlippingTwiceTurnsTheToggleBackFromWhereItWas) {
    TestYSwitch ySwitch;
    Vorlane::Sprite* toggle = ySwitch.giveSprite(Vector2(1.0f, 0.0f));
    ySwitch.setProperties(properties({{"ToggleSpriteIndex", "0"}}));
    ySwitch._initFinished();
    Flips flips;
    ySwitch.setSwitchedCallback(flips.callback());
    EXPECT_NEAR(toggle->getLocalAngle(), 120.0f * kYSwitchDegree, 1e-5f);

    ySwitch.setYSwitchPosition(false);
    for (int i = 0; i < 6; ++i) {
        ySwitch.update(kStep);
    }
    // Six steps turned the toggle 30 degrees, so it moves 5 degrees a step. A full turn to the
    // left is 120 degrees, or 24 steps, which leaves it far from done here.
    EXPECT_NEAR(ySwitch.getToggleAngle(), 30.0f * kYSwitchDegree, 1e-4f);
    ySwitch.setYSwitchPosition(true);
    // Setting the position it already has is no flip: two flips are recorded at the end, not
    // three.
    ySwitch.setYSwitchPosition(true);
    ySwitch.update(kStep);
    // The way back starts from the 30 degrees reached, not from the full 120: 30 - 5 = 25.
    EXPECT_NEAR(ySwitch.getToggleAngle(), 25.0f * kYSwitchDegree, 1e-4f);
    for (int i = 0; i < 10; ++i) {
        ySwitch.update(kStep);
    }
    // 25 degrees need five steps, so the other five of the ten show that the toggle stops at 0
    // without overshooting.
    EXPECT_EQ(ySwitch.getToggleAngle(), 0.0f);
    EXPECT_EQ(ySwitch.getToggleAnimation(), 0);
    EXPECT_NEAR(toggle->getLocalAngle(), 120.0f * kYSwitchDegree, 1e-5f);
    KDRTest::expectNear(toggle->getLocalPosition(), Vector2(1.0f, 0.0f));
    ASSERT_EQ(flips.records.size(), 2u);
    EXPECT_EQ(flips.records[0].ySwitch, &ySwitch);
    EXPECT_TRUE(static_cast<bool>(resource(270, 0)));
    EXPECT_TRUE(static_cast<bool>(resource(270, 1)));

    // A switch that loads pointing left starts with its toggle turned.
    TestYSwitch leftOne;
    leftOne.setProperties(properties({{"YSwitchPosition", "0"}}));
    leftOne._initFinished();
    // The turn is already complete after loading, with no update needed to play it.
    EXPECT_NEAR(leftOne.getToggleAngle(), 120.0f * kYSwitchDegree, 1e-5f);
}

TEST_F(YSwitchTest, TheWindowKeepsToTheLightAndThePlugMirrorsAwayFromIt) {
    TestYSwitch ySwitch(90.0f * kYSwitchDegree);
    Vorlane::Sprite* window = ySwitch.giveSprite();
    Vorlane::Sprite* plug = ySwitch.giveSprite(Vector2(0.0f, 1.0f), 0.0f);
    ySwitch.setProperties(properties({{"WindowSpriteIndex", "0"}, {"PlugSpriteIndex", "1"}, {"LightDirection", "90"}}));
    ySwitch._initFinished();
    // The local angle cancels the switch's own quarter turn, so in the world the window stands at
    // 0.
    EXPECT_NEAR(window->getLocalAngle(), -90.0f * kYSwitchDegree, 1e-5f);
    // The plug faces 180 degrees in the world, a quarter turn past the light: mirrored.
    EXPECT_EQ(plug->getLocalScale().x, -1.0f);

    TestYSwitch upright;
    Vorlane::Sprite* plainPlug = upright.giveSprite();
    upright.setProperties(properties({{"PlugSpriteIndex", "0"}, {"LightDirection", "135"}}));
    upright._initFinished();
    EXPECT_EQ(plainPlug->getLocalScale().x, 1.0f);
}

TEST_F(YSwitchTest, SpriteIndicesPastTheSpritesAreLoggedAndLeftAlone) {
    VorlaneTest::LogCapture log;
    TestYSwitch ySwitch;
    ySwitch.giveSprite();
    ySwitch.setProperties(
        properties({{"ToggleSpriteIndex", "4"}, {"WindowSpriteIndex", "0"}, {"PlugSpriteIndex", "-2"}}));
    ySwitch._initFinished();
    // 4 and -2 are logged, one error each, while 0 names the only sprite and is accepted.
    EXPECT_EQ(log.errorCount(), 2u);
    // With no outputs this refusal starts a wobble, and the following update has to cope with
    // having no plug sprite to move.
    hand(ySwitch, YSP_Top);
    ySwitch.update(kStep);
}

TEST_F(YSwitchTest, PassingParticlesTakeTheConverterFluidAndReportAtMostEveryTenthOfASecond) {
    Cascadoria::FluidConverter converter(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    converter.setProperties(properties({{"FluidType", "drymud"}}));
    TestYSwitch ySwitch;
    TestSpout* right = output();
    // This first output only fills the left branch, so that the next one is output 1, on the
    // right, where a new switch points.
    ySwitch.addConnectedSpout(output(), 1.0f, YSP_Top);
    ySwitch.addConnectedSpout(right, 1.0f, YSP_Top);
    ySwitch.setFluidConverter(&converter);
    SwitchReports reports;
    ySwitch.setStateChangeCallback(reports.callback());
    for (int i = 0; i < 30; ++i) {
        // Updating before the hand-over lets the report timer advance between particles.
        ySwitch.update(kStep);
        hand(ySwitch, YSP_Top);
    }
    ASSERT_EQ(right->getQueueSize(), 30);
    // The particle goes in as FT_Rodur, so finding dry mud in the queue shows that the converter
    // changed it on the way through.
    EXPECT_EQ(right->getParticleQueue().back().fluidType, FT_Mud);
    EXPECT_FLOAT_EQ(right->getParticleQueue().back().dryness, 1.0f);
    // The timer counts to 0.1 s before a report, then starts again: six or seven steps.
    EXPECT_GE(reports.records.size(), 4u);
    // Thirty particles at one a step, with a report every six or seven steps, give 30 / 7 = 4 or
    // 30 / 6 = 5 reports.
    EXPECT_LE(reports.records.size(), 5u);
    EXPECT_EQ(reports.records[0].reason, YSwitch::YCR_PassedThrough);
    EXPECT_EQ(reports.records[0].fluidConverter, &converter);
}

TEST(YSwitchPortTest, PortsReadAndWriteInAnyCase) {
    const struct {
        const char* text;
        Cascadoria::YSwitchPort port;
        const char* written;
    } cases[] = {
        {"left", YSP_Left, "left"}, {"RIGHT", YSP_Right, "right"}, {"Top", YSP_Top, "top"}, {"", YSP_Top, "top"}};
    for (const auto& c : cases) {
        // Reading ignores case, while writing gives lower case, so "RIGHT" comes back as "right".
        EXPECT_EQ(YSwitch::strToYSwitchPort(c.text), c.port) << c.text;
        EXPECT_EQ(YSwitch::ySwitchPortToStr(c.port), c.written);
    }
}

}  // namespace
