/*
 * Checks the two roles of MysteryCave: a spawner that asks for particles at a fixed interval, and
 * a cave that announces itself, reports fluid and collapses. The tests collect the callback
 * records in a Reports object, advance time with run() or update(), and count the records by type.
 * triggerDeath() ends the normal reports in both roles and starts the fade that getDeathFade()
 * returns.
 */
#include "KindsFixture.h"

#include "Interactive/MysteryCave.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace KDRTest;
using Vorlane::Vector2;

namespace {

// Equal to the default step of run(); the collapse test needs it by name because it looks at the
// cave between steps.
const float kMysteryCaveStep = 1.0f / 60.0f;

typedef Reports<MysteryCave::MysteryCaveCallbackParameters> CaveReports;

size_t countOf(const CaveReports& reports, MysteryCave::MysteryCaveCallbackType type) {
    size_t count = 0;
    for (const auto& report : reports.seen) {
        count += report.type == type ? 1 : 0;
    }
    return count;
}

TEST(MysteryCaveTest, ASpawnerAsksForOneParticleEvery015SecondsAlongItsAngleUntilCavesCollapse) {
    MysteryCave spawner(Vector2(1.0f, 2.0f), 0.7f, Vector2(1.0f, 1.0f));
    Vorlane::PropertyList properties;
    properties["ParticleSpawner"] = "1";
    spawner.setProperties(properties);
    CaveReports reports;
    spawner.setStateChangeCallback(reports.callback());
    // 0.6 seconds hold four intervals of 0.15.
    run(spawner, 0.6f);
    EXPECT_EQ(reports.seen.size(), 4u);
    for (const auto& report : reports.seen) {
        EXPECT_EQ(report.type, MysteryCave::MCCT_SpawnParticle);
        EXPECT_EQ(report.cave, &spawner);
        EXPECT_NEAR(report.angle, 0.7f, 1e-6f);
        expectNear(report.position, Vector2(1.0f, 2.0f));
    }
    // A long step spawns once and keeps the rest for the steps after.
    reports.seen.clear();
    // 0.4 seconds hold two intervals, yet one spawn is sent. The 0.25 left over plus the next 0.01
    // is still above 0.15, so the short step spawns again.
    spawner.update(0.4f);
    EXPECT_EQ(reports.seen.size(), 1u);
    spawner.update(0.01f);
    EXPECT_EQ(reports.seen.size(), 2u);
    // From here on the total must stay at 2, so a collapsed spawner sends neither spawns nor dust
    // puffs nor fluid reports.
    spawner.triggerDeath();
    run(spawner, 1.0f);
    EXPECT_EQ(reports.seen.size(), 2u);
    bool remove = false;
    spawner.particleHasCollided(nullptr, ParticleDescription(FT_Rodur, 0, 1), 0, remove);
    EXPECT_FALSE(remove);
    EXPECT_EQ(reports.seen.size(), 2u);
}

TEST(MysteryCaveTest, ACaveAnnouncesItselfOnceAndReportsFluidUntilItCollapses) {
    MysteryCave cave(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    CaveReports reports;
    cave.setStateChangeCallback(reports.callback());
    // Thirty steps pass, but the ready report comes once.
    run(cave, 0.5f);
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].type, MysteryCave::MCCT_CaveReady);
    EXPECT_EQ(reports.seen[0].cave, &cave);
    bool remove = false;
    cave.particleHasCollided(nullptr, ParticleDescription(FT_Rodur, 0, 1), 0, remove);
    cave.particleHasCollided(nullptr, ParticleDescription(FT_Rodur, 0, 1), 0, remove);
    EXPECT_FALSE(remove);
    EXPECT_EQ(countOf(reports, MysteryCave::MCCT_FluidTouched), 2u);
    // A fluid report carries no cave, unlike the ready and spawn reports, so a receiver cannot
    // rely on that pointer.
    EXPECT_EQ(reports.seen.back().cave, nullptr);
    cave.triggerDeath();
    cave.particleHasCollided(nullptr, ParticleDescription(FT_Rodur, 0, 1), 0, remove);
    EXPECT_EQ(countOf(reports, MysteryCave::MCCT_FluidTouched), 2u);
}

TEST(MysteryCaveTest, ACollapseFadesLinearlyInOneSecondWithEightPuffsAtMostOneAStep) {
    MysteryCave cave(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    CaveReports reports;
    cave.setStateChangeCallback(reports.callback());
    // Lets the ready report out before the collapse. Otherwise it could fall into the same step as
    // a puff and upset the limit of one record per step below.
    cave.update(kMysteryCaveStep);
    cave.triggerDeath();
    // 90 steps are 1.5 seconds. The expected fade is i / 60, so 0.5 at step 30, and it holds at 1
    // from step 60 on.
    for (int i = 1; i <= 90; ++i) {
        const size_t before = reports.seen.size();
        cave.update(kMysteryCaveStep);
        EXPECT_LE(reports.seen.size() - before, 1u);
        EXPECT_NEAR(cave.getDeathFade(), std::min(1.0f, i * kMysteryCaveStep), 1e-4f);
    }
    EXPECT_EQ(countOf(reports, MysteryCave::MCCT_DustPuff), 8u);
    // Even a single long step spreads them.
    MysteryCave quick(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    CaveReports quickReports;
    quick.setStateChangeCallback(quickReports.callback());
    quick.triggerDeath();
    // This step is longer than the whole fade and still sends one puff. The other seven follow
    // within the 12 steps of the next run(), so puffs can come after the fade is complete.
    quick.update(2.0f);
    EXPECT_EQ(countOf(quickReports, MysteryCave::MCCT_DustPuff), 1u);
    run(quick, 0.2f);
    EXPECT_EQ(countOf(quickReports, MysteryCave::MCCT_DustPuff), 8u);
}

TEST(MysteryCaveTest, ACaveWithoutACallbackNeverReportsAndStillFades) {
    MysteryCave cave(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    cave.triggerDeath();
    run(cave, 1.5f);
    // An exact comparison works because the fade is held at 1 once the second is over.
    EXPECT_EQ(cave.getDeathFade(), 1.0f);
}

TEST(MysteryCaveTest, PropertiesSetTheMaterialAndTheRole) {
    MysteryCave cave(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    EXPECT_EQ(cave.getMaterial(), 0);
    EXPECT_FALSE(cave.isParticleSpawner());
    Vorlane::PropertyList properties;
    properties["MaterialType"] = "-1";
    // The value 1 makes a spawner in the first test, but 2 does not, so being nonzero is not
    // enough.
    properties["ParticleSpawner"] = "2";
    cave.setProperties(properties);
    EXPECT_EQ(cave.getMaterial(), -1);
    EXPECT_FALSE(cave.isParticleSpawner());
}

}  // namespace
