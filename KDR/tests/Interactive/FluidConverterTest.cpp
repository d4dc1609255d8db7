/*
 * Checks how a fluid converter reads its list of output fluids, runs its lever and wheel through a
 * pull, picks and slides its icons, and draws itself. A touch on a dynamic converter starts the
 * pull, and updates of kStep carry it through wind-up and spin back to idle, where the next fluid
 * in the list becomes current. Properties therefore have to be set before the touch, and sprites
 * have to be added before _initFinished, which logs those it cannot find. The touch and update
 * tests need no sprites, as the cycle runs without them.
 */
#include "SpoutFixture.h"

#include "Interactive/FluidConverter.h"

#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/Rect.h"
#include "Math/VectorTools.h"
#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace CascadoriaConstants;
using Cascadoria::FluidConverter;
using KDRTest::kStep;
using KDRTest::properties;
using Vorlane::Vector2;

namespace {

// Radians in one degree: the lever's speeds are reckoned in degrees here, while the angles read
// back are in radians.
const float kDegree = Vorlane::PI_OVER_ONE_EIGHTY;

class TestConverter : public FluidConverter {
public:
    TestConverter() : FluidConverter(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)) {}

    using FluidConverter::_initFinished;

    // The sprite is passed on to the converter and not deleted here; the returned pointer only
    // lets a test read where the converter has moved it.
    Vorlane::Sprite* giveSprite(const Vector2& position) {
        Vorlane::Sprite* sprite = new Vorlane::Sprite("sprite", position, 0.0f, Vector2(1.0f, 1.0f), 0);
        addSprite(sprite, position, 0.0f, Vector2(1.0f, 1.0f), true, "");
        return sprite;
    }
};

class FluidConverterTest : public KDRTest::InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        // Group 170 is loaded when the pull starts and 171 when it ends, so both must be
        // registered before a touch.
        for (int group : {170, 171}) {
            sound(group);
        }
    }

    // Steps until the converter is idle again; the number of steps taken.
    int runCycle(FluidConverter& converter) {
        int steps = 0;
        // Updates at least once, so calling it on an idle converter shows that nothing changes
        // without a touch. The cap of 1000 steps turns a cycle that never ends into a failed
        // expectation instead of a hang.
        do {
            converter.update(kStep);
            ++steps;
        } while (converter.getCycleState() != FluidConverter::CS_Idle && steps < 1000);
        return steps;
    }
};

TEST_F(FluidConverterTest, TheOutputListComesFromTheFluidKeys) {
    // No key at all gives rodur. FluidType counts only when there is no numbered key, and the
    // numbered ones end at the first gap, so FluidType3 is not read when 2 is missing. Both kinds
    // of mud are FT_Mud and differ in dryness, so the starting fluid is matched on both: wetmud
    // picks entry 1 behind drymud. A starting fluid that is not in the list leaves the index at 0.
    const struct {
        Vorlane::PropertyList keys;
        std::vector<FluidConverter::FluidEntry> list;
        int index;
    } cases[] = {
        {properties({}), {{FT_Rodur, 0.0f}}, 0},
        {properties({{"FluidType", "drymud"}}), {{FT_Mud, 1.0f}}, 0},
        {properties(
             {{"FluidType", "steam"}, {"FluidType0", "ooze"}, {"FluidType1", "wetmud"}, {"FluidType3", "steam"}}),
         {{FT_Lava, 0.0f}, {FT_Mud, 0.0f}},
         0},
        {properties({{"FluidType0", "drymud"}, {"FluidType1", "mud"}, {"StartingFluidType", "wetmud"}}),
         {{FT_Mud, 1.0f}, {FT_Mud, 0.0f}},
         1},
        {properties({{"FluidType0", "steam"}, {"FluidType1", "contaminatedwater"}, {"StartingFluidType", "ooze"}}),
         {{FT_Steam, 0.0f}, {FT_Contaminated, 0.0f}},
         0},
    };
    for (const auto& c : cases) {
        TestConverter converter;
        converter.setProperties(c.keys);
        EXPECT_EQ(converter.getFluidTypes(), c.list);
        EXPECT_EQ(converter.getFluidIndex(), c.index);
        EXPECT_EQ(converter.getFluidType(), c.list[static_cast<size_t>(c.index)].first);
        EXPECT_EQ(converter.getFluidDryness(), c.list[static_cast<size_t>(c.index)].second);
        // At rest the wheel stands exactly on the index of the current fluid.
        EXPECT_EQ(converter.getWheelPosition(), static_cast<float>(c.index));
    }
}

TEST_F(FluidConverterTest, ANewListReplacesTheListKeysTheObjectKept) {
    TestConverter converter;
    converter.setProperties(properties({{"FluidType0", "steam"}, {"FluidType1", "ooze"}, {"FluidType2", "mud"}}));
    // The new list is shorter on purpose. If FluidType2 stayed among the kept properties, reading
    // them again would bring mud back as a third output.
    converter.setProperties(properties({{"FluidType0", "rodur"}, {"FluidType1", "drymud"}}));
    const Vorlane::PropertyList kept = converter.getProperties();
    EXPECT_EQ(kept.getValueForKey("FluidType0")->asString(), "rodur");
    EXPECT_EQ(kept.getValueForKey("FluidType1")->asString(), "drymud");
    EXPECT_FALSE(kept.keyExists("FluidType2"));
    EXPECT_EQ(converter.getFluidTypes().size(), 2u);
    // The question is about the fluid alone, so drymud is enough for FT_Mud.
    EXPECT_TRUE(converter.canCreateFluidType(FT_Mud));
    EXPECT_FALSE(converter.canCreateFluidType(FT_Steam));
}

TEST_F(FluidConverterTest, SettingOneFluidMakesItCurrent) {
    TestConverter converter;
    converter.setProperties(properties(
        {{"FluidType0", "steam"}, {"FluidType1", "ooze"}, {"FluidType2", "mud"}, {"StartingFluidType", "mud"}}));
    ASSERT_EQ(converter.getFluidIndex(), 2);
    // The index has to leave 2 for 0, where the new fluid stands; left alone, it would no longer
    // point at the current fluid.
    converter.setFluidType(FT_Contaminated, 0.0f);
    EXPECT_EQ(converter.getFluidIndex(), 0);
    EXPECT_EQ(converter.getFluidType(), FT_Contaminated);
    // Adding a fluid, unlike setting one, leaves the current output alone.
    converter.addFluidType(FT_Mud, 1.0f);
    EXPECT_TRUE(converter.canCreateFluidType(FT_Mud));
    EXPECT_EQ(converter.getFluidType(), FT_Contaminated);
}

TEST_F(FluidConverterTest, IconsFollowTheFluidAndTheMudsDryness) {
    // Dryness matters for mud only: rodur at 1 keeps its one icon. Mud at 0.5 already shows the
    // dry icon.
    const struct {
        int fluid;
        float dryness;
        int icon;
    } cases[] = {{FT_Steam, 0.0f, 0}, {FT_Rodur, 1.0f, 1},        {FT_Mud, 0.0f, 2}, {FT_Mud, 1.0f, 3},
                 {FT_Mud, 0.5f, 3},   {FT_Contaminated, 0.0f, 4}, {FT_Lava, 0.0f, 5}};
    TestConverter converter;
    for (const auto& c : cases) {
        EXPECT_EQ(FluidConverter::iconIndexFor(c.fluid, c.dryness), c.icon) << c.fluid << " " << c.dryness;
    }
    EXPECT_NE(converter._fluidTypeAndDrynessToTexturePtr(FT_Mud, 1.0f).get(), nullptr);
    // Wet and dry mud must have textures of their own, not one shared picture.
    EXPECT_NE(converter._fluidTypeAndDrynessToTexturePtr(FT_Mud, 1.0f).get(),
              converter._fluidTypeAndDrynessToTexturePtr(FT_Mud, 0.0f).get());
}

TEST_F(FluidConverterTest, APullTakesHalfASecondAndTheOutputChangesPointEightFiveSecondsLater) {
    TestConverter converter;
    // Off the centre, so that a turn of the lever shows in the sprite's position as well as in its
    // angle.
    Vorlane::Sprite* handle = converter.giveSprite(Vector2(0.0f, 2.0f));
    converter.setProperties(properties(
        {{"ConverterType", "Dynamic"}, {"FluidType0", "rodur"}, {"FluidType1", "ooze"}, {"FluidType2", "steam"}}));
    // Comes after the sprite and the properties, since it looks up the sprites that the properties
    // name.
    converter._initFinished();
    EXPECT_TRUE(converter.isInteractive());
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    EXPECT_TRUE(loaded(170));
    ASSERT_EQ(converter.getCycleState(), FluidConverter::CS_Pulled);

    int steps = 0;
    while (converter.getCycleState() == FluidConverter::CS_Pulled) {
        converter.update(kStep);
        ++steps;
    }
    // 2.5 degrees a step reach -75 after 30 steps (31 when the sum rounds short).
    EXPECT_NEAR(steps, 30, 1);
    EXPECT_TRUE(loaded(171));
    // The lever springs back 5 degrees in the step that ends the pull.
    const float pulled = (-2.5f * static_cast<float>(steps) + 5.0f) * kDegree;
    EXPECT_NEAR(converter.getHandleAngle(), pulled, 1e-4f);
    KDRTest::expectNear(handle->getLocalPosition(), Vorlane::VectorTools::rotateVector(Vector2(0.0f, 2.0f), pulled));
    EXPECT_NEAR(handle->getLocalAngle(), pulled, 1e-4f);
    // A touch during the cycle is ignored; it neither restarts the pull nor queues another one.
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    EXPECT_EQ(converter.getCycleState(), FluidConverter::CS_WindUp);

    int spinning = 0;
    while (converter.getCycleState() != FluidConverter::CS_Idle) {
        // Checked before each update, so the old fluid must last through wind-up and spin and
        // change only in the update that returns to idle.
        EXPECT_EQ(converter.getFluidType(), FT_Rodur);
        converter.update(kStep);
        ++spinning;
    }
    EXPECT_NEAR(spinning * kStep, 0.85f, 2.5f * kStep);
    EXPECT_EQ(converter.getFluidType(), FT_Lava);
    EXPECT_EQ(converter.getWheelPosition(), 1.0f);
    KDRTest::expectNear(converter.getIconScale(), Vector2(1.0f, 1.0f));
    // At 300 degrees a second the lever was back long before.
    EXPECT_EQ(converter.getHandleAngle(), 0.0f);

    // No touch came before this, so its single update must leave the fluid as it is.
    runCycle(converter);
    EXPECT_EQ(converter.getFluidType(), FT_Lava);
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    runCycle(converter);
    EXPECT_EQ(converter.getFluidType(), FT_Steam);
    // The third pull starts from the last entry and wraps round to the first.
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    runCycle(converter);
    EXPECT_EQ(converter.getFluidType(), FT_Rodur);
}

TEST_F(FluidConverterTest, AOneFluidConverterRunsTheWholeSpinAndKeepsItsFluid) {
    TestConverter converter;
    converter.setProperties(properties({{"ConverterType", "dynamic"}, {"FluidType", "mud"}}));
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    const int steps = runCycle(converter);
    // The half second of the pull plus the 0.85 of the spin, with three steps of slack for
    // rounding. The next entry after the only one is the same entry again, so the index ends at 0.
    EXPECT_NEAR(steps * kStep, 0.5f + 0.85f, 3.0f * kStep);
    EXPECT_EQ(converter.getFluidType(), FT_Mud);
    EXPECT_EQ(converter.getFluidIndex(), 0);
}

TEST_F(FluidConverterTest, AStaticConverterIgnoresTouches) {
    TestConverter converter;
    converter.setProperties(
        properties({{"ConverterType", "whatever"}, {"FluidType0", "rodur"}, {"FluidType1", "ooze"}}));
    // An unknown type falls back to static rather than failing.
    EXPECT_EQ(converter.getConverterType(), FluidConverter::CT_Static);
    EXPECT_FALSE(converter.isInteractive());
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    converter.update(kStep);
    EXPECT_EQ(converter.getCycleState(), FluidConverter::CS_Idle);
    EXPECT_EQ(converter.getFluidType(), FT_Rodur);
}

TEST_F(FluidConverterTest, TheIconWindowSlidesWithTheWheel) {
    TestConverter converter;
    converter.setProperties(
        properties({{"ConverterType", "dynamic"}, {"FluidType0", "rodur"}, {"FluidType1", "ooze"}}));
    const Vorlane::Rect rest = converter._iconWindow();
    // The window is centred with equal margins: 0.046875 + 0.90625 + 0.046875 = 1.
    EXPECT_FLOAT_EQ(rest.upper_left.x, 0.046875f);
    EXPECT_FLOAT_EQ(rest.upper_left.y, 0.046875f);
    EXPECT_FLOAT_EQ(rest.size.x, 0.90625f);
    EXPECT_EQ(converter._shownEntry(), 0);

    // Into the spin the wheel passes half a step: the next icon shows, sliding in from above.
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    // Proves that the loop really reached the second half of the spin; without it the checks
    // inside could be skipped unnoticed.
    bool sawNext = false;
    while (converter.getCycleState() != FluidConverter::CS_Idle) {
        converter.update(kStep);
        // The index changes only at the end of the cycle, so this is how far the wheel has gone
        // towards the next entry, from 0 to 1.
        const float f = converter.getWheelPosition() - static_cast<float>(converter.getFluidIndex());
        if (converter.getCycleState() == FluidConverter::CS_Spin && f >= 0.5f) {
            sawNext = true;
            EXPECT_EQ(converter._shownEntry(), 1);
            const Vorlane::Rect window = converter._iconWindow();
            const Vector2 scale = converter.getIconScale();
            EXPECT_NEAR(window.size.y, 0.90625f / scale.y, 1e-5f);
            // The scale works about the middle, 0.5, and the last term is the slide. At f = 0.5 it
            // is a whole window height, 0.90625, at 0.75 half of that, and at 1 it is gone, so the
            // icon arrives exactly in place.
            EXPECT_NEAR(window.upper_left.y, (0.046875f - 0.5f) / scale.y + 0.5f - 2.0f * (f - 1.0f) * 0.90625f, 1e-4f);
        }
    }
    EXPECT_TRUE(sawNext);
}

TEST_F(FluidConverterTest, ADynamicConverterWithoutItsSpritesIsLogged) {
    VorlaneTest::LogCapture log;
    TestConverter converter;
    converter.setProperties(properties({{"ConverterType", "dynamic"}, {"HandleSpriteIndex", "2"}}));
    converter._initFinished();
    // Three sprites are looked for, the lever, the mask and the outline, and the converter has
    // none at all, so index 2 finds nothing either.
    EXPECT_EQ(log.errorCount(), 3u);
    converter.handleTouchDown(Vector2(0.0f, 0.0f));
    // Missing sprites do not stop the cycle; it ends on rodur, the only entry in the default list.
    runCycle(converter);
    EXPECT_EQ(converter.getFluidType(), FT_Rodur);
}

TEST_F(FluidConverterTest, ADynamicConverterDrawsItsLeverThenTheIconWindowInLayeredMode) {
    // Flushing the batch makes GL calls, so a current context has to exist before anything is
    // drawn.
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
    ASSERT_TRUE(context.valid()) << context.error();
    const struct {
        const char* type;
        Vorlane::SpriteBatch::BatchMode after;
    } cases[] = {{"static", Vorlane::SpriteBatch::Optimal}, {"dynamic", Vorlane::SpriteBatch::OptimalLayered}};
    for (const auto& c : cases) {
        TestConverter converter;
        for (int i = 0; i < 3; ++i) {
            converter.giveSprite(Vector2(0.0f, 0.0f));
        }
        // Both cases get the same sprites and keys, so only the type can account for the different
        // batch mode.
        converter.setProperties(properties({{"ConverterType", c.type},
                                            {"FluidType0", "drymud"},
                                            {"FluidType1", "steam"},
                                            {"HandleSpriteIndex", "0"},
                                            {"MaskSpriteIndex", "1"},
                                            {"OutlineSpriteIndex", "2"}}));
        converter._initFinished();
        Vorlane::SpriteBatch batch;
        batch.start(Vorlane::SpriteBatch::Optimal);
        converter.draw(&batch, true, 0.2f);
        // The static converter leaves the batch in the mode it was started with; the dynamic one
        // switches it and leaves it layered for whatever is drawn next.
        EXPECT_EQ(batch.getBatchMode(), c.after) << c.type;
        batch.flush();
    }
}

}  // namespace
