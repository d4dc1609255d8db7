/*
 * Steps teleporting StarSeed ducks through their ring of waypoints and checks when and where they
 * warn, vanish, jump or glide. teleporter() builds a duck that is already waiting at its first
 * waypoint with an empty report list, and the tests then advance it in small steps. Positions,
 * timers and sprite animations are read from the duck, while holes, stars, poofs, bursts and cuts
 * are read from the shared reports. Tests clear those reports between phases, so a count covers
 * just the phase since the last clear.
 */
#include "DuckFixture.h"

#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Cascadoria::InteractiveObject;
using Cascadoria::StarSeed;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

// Both points share y = 20, so the way from A to B runs straight along +x: its angle is 0 and a
// glide must leave y unchanged.
const Vector2 kA(10.0f, 20.0f);
const Vector2 kB(30.0f, 20.0f);

class TeleportDuckTest : public KDRTest::DuckFixture {
protected:
    // A teleporting duck at A whose further waypoints the level gave before the duck had
    // loaded, out of hiding and at the start of its path.
    StarSeed* teleporter(PropertyList own, const std::vector<StarSeed::TeleportWaypoint>& waypoints) {
        // The properties are taken by value, so adding the type here does not alter the caller's
        // list.
        own["StarType"] = "teleport";
        ducks.emplace_back(new StarSeed(kA, 0.0f, Vector2(1.0f, 1.0f)));
        // The fixture's list owns the duck; the raw pointer handed back is good for as long as
        // that list keeps it.
        StarSeed* duck = ducks.back().get();
        duck->setStateChangeCallback(reports.world());
        for (const StarSeed::TeleportWaypoint& w : waypoints) {
            duck->addTeleport(w.position, w.waitTime, w.moveTime, w.ease, w.burst, w.cutsRock);
        }
        duck->init(duckFile("teleport", 4), own, recorder.callback());
        duck->triggerPlatinumLightIntro(1.0f);
        // Bringing the duck out of hiding uses up none of its first wait: a duck with a wait of 3
        // s still shows 3 on its teleport timer after this.
        run(duck, 0.6f, 0.1f);
        EXPECT_EQ(duck->getState(), StarSeed::STATE_WAITING);
        reports.clear();
        return duck;
    }

    // A move time of 0 makes the waypoint a jump, and a positive one makes it a glide of that many
    // seconds.
    static StarSeed::TeleportWaypoint waypoint(const Vector2& position, float wait, float move,
                                               InteractiveObject::MoveEase ease = InteractiveObject::ME_Out,
                                               bool burst = true, bool cutsRock = false) {
        StarSeed::TeleportWaypoint w;
        w.position = position;
        w.waitTime = wait;
        w.moveTime = move;
        w.ease = ease;
        w.burst = burst;
        w.cutsRock = cutsRock;
        return w;
    }

    // Steps until the duck has moved off `from` (or the time is up); the time taken.
    static float stepUntilMovedFrom(StarSeed* duck, const Vector2& from, float limit) {
        float t = 0.0f;
        // A duck that stays put ends the loop at the limit, so the returned time is then about the
        // limit itself.
        while (t < limit && (duck->getWorldPosition() - from).length() < 1e-3f) {
            duck->update(kStep);
            t += kStep;
        }
        return t;
    }
};

TEST_F(TeleportDuckTest, OwnWaypointComesFirstWithTheDucksProperties) {
    StarSeed* duck = teleporter(props({{"TeleportWaitTime", "3"}, {"TeleportMoveTime", "1.5"},
                                       {"TeleportMoveEase", "both"}, {"Burst", "0"}, {"CutsRock", "1"}}),
                                {waypoint(kB, 2.0f, 0.0f)});
    const auto& path = duck->getTeleports();
    ASSERT_EQ(path.size(), 2u);
    KDRTest::expectNear(path[0].position, kA);
    EXPECT_FLOAT_EQ(path[0].waitTime, 3.0f);
    EXPECT_FLOAT_EQ(path[0].moveTime, 1.5f);
    EXPECT_EQ(path[0].ease, InteractiveObject::ME_Both);
    EXPECT_FALSE(path[0].burst);
    EXPECT_TRUE(path[0].cutsRock);
    KDRTest::expectNear(path[1].position, kB);
    EXPECT_FLOAT_EQ(duck->getTeleportTimer(), 3.0f);
    KDRTest::expectNear(duck->getCurrentTeleportPos(), kA);
    // The path is a ring. With two waypoints, the one before A and the one after it are both B.
    KDRTest::expectNear(duck->getPreviousTeleportPos(), kB);
    KDRTest::expectNear(duck->getNextTeleportPos(), kB);
    EXPECT_TRUE(duck->isSmoothTeleporting());
    EXPECT_TRUE(duck->isCuttingRock());
}

TEST_F(TeleportDuckTest, TwoJumpWaypointsHoleWarningVanishJumpAppearAndBack) {
    StarSeed* duck = teleporter(PropertyList(), {waypoint(kB, 4.0f, 0.0f, InteractiveObject::ME_Out, true, true)});
    EXPECT_FALSE(duck->isSmoothTeleporting());

    struct Seen {
        float t;
        StarSeed::SeedCallbackParameters report;
    };
    std::vector<Seen> timeline;
    float t = 0.0f;
    float vanishAt = -1.0f;
    // Stopping half a step early keeps float rounding in t from adding or losing a step. At 1/60 s
    // this makes 240 steps, and the jump falls on the update after them.
    while (t < 4.0f - kStep / 2.0f) {
        const size_t before = reports.seen.size();
        duck->update(kStep);
        t += kStep;
        // Reports added by this update alone get its time stamp; older ones were stored on earlier
        // rounds.
        for (size_t i = before; i < reports.seen.size(); ++i) {
            timeline.push_back({t, reports.seen[i]});
        }
        // The negative start value marks "not seen yet", so the first step showing the animation
        // is the one kept.
        if (vanishAt < 0.0f && animationOf(duck, 3) == "disappear") {
            vanishAt = t;
        }
        KDRTest::expectNear(duck->getWorldPosition(), kA);
    }
    // Still at A; the hole at B opened in rings growing by at least 0.25 over the last 0.3 s.
    std::vector<float> holes;
    int warnings = 0;
    for (const Seen& seen : timeline) {
        if (seen.report.reason == 0) {
            EXPECT_GE(seen.t, 4.0f - 0.3f - kStep);
            EXPECT_TRUE(seen.report.cutsRock);
            holes.push_back(seen.report.radius);
        } else if (seen.report.reason == StarSeed::REASON_WARNING_STAR) {
            // The stars may start 2.5 s before the jump, that is 1.5 s into the wait, with one
            // step of slack.
            EXPECT_GE(seen.t, 4.0f - 2.5f - kStep);
            KDRTest::expectNear(seen.report.position, kB);
            ++warnings;
        }
    }
    ASSERT_GE(holes.size(), 5u);
    for (size_t i = 1; i < holes.size(); ++i) {
        EXPECT_GE(holes[i] - holes[i - 1], 0.25f - 1e-4f);
    }
    EXPECT_LE(holes.back(), 4.0f);
    EXPECT_GT(holes.back(), 3.5f);
    // The warning stars gather few at first and ever faster.
    int early = 0;
    for (const Seen& seen : timeline) {
        // 2.75 s is the middle of the stars' span from 1.5 s to 4 s. An even rate would put half
        // of them before it, so asking for less than a quarter proves that they speed up.
        early += seen.report.reason == StarSeed::REASON_WARNING_STAR && seen.t < 2.75f ? 1 : 0;
    }
    EXPECT_LT(early, warnings / 4);
    EXPECT_NEAR(vanishAt, 4.0f - 0.25f, 2 * kStep);
    EXPECT_FALSE(sprite(duck, 1)->isVisible());
    // The vanishing animation's marker made a poof.
    ASSERT_GE(reports.count(StarSeed::REASON_POOF), 1u);

    // The jump: reported at A, the duck is at B and appears there.
    reports.clear();
    duck->update(kStep);
    const auto jumps = reports.withReason(StarSeed::REASON_JUMP);
    ASSERT_EQ(jumps.size(), 1u);
    KDRTest::expectNear(jumps[0].position, kA);
    EXPECT_TRUE(jumps[0].cutsRock);
    // The jump's own step may still release stars, so the total of 60 holds only when both phases
    // are added.
    EXPECT_EQ(warnings + static_cast<int>(reports.count(StarSeed::REASON_WARNING_STAR)), 60);
    const auto poofs = reports.withReason(StarSeed::REASON_POOF);
    ASSERT_EQ(poofs.size(), 1u);
    // The duck has already moved to B, but this poof belongs to the place it left, 1.5 units above
    // A and at half scale.
    KDRTest::expectNear(poofs[0].position, kA + Vector2(0.0f, 1.5f));
    EXPECT_FLOAT_EQ(poofs[0].scale, 0.5f);
    KDRTest::expectNear(duck->getWorldPosition(), kB);
    EXPECT_EQ(duck->getTeleportIndex(), 1);
    EXPECT_EQ(animationOf(duck, 2), "appear");
    EXPECT_EQ(animationOf(duck, 3), "appear");

    // "appear" poofs at its marker and, once over, gives the duck back its idle look.
    reports.clear();
    run(duck, 0.3f);
    const auto appearPoofs = reports.withReason(StarSeed::REASON_POOF);
    ASSERT_EQ(appearPoofs.size(), 1u);
    EXPECT_FLOAT_EQ(appearPoofs[0].scale, 1.0f);
    EXPECT_EQ(animationOf(duck, 2), "DUCK_EMPTY");
    EXPECT_EQ(animationOf(duck, 3), "IDLE");
    // Sprite 1 was hidden during the vanishing and must come back once "appear" is over.
    EXPECT_TRUE(sprite(duck, 1)->isVisible());

    // Back at A 4 s after the first jump.
    const float away = 0.3f + stepUntilMovedFrom(duck, kB, 5.0f);
    // The 0.3 s already run since the jump counts toward the wait. A duck that never left B would
    // give about 5.3 and fail here.
    EXPECT_NEAR(away, 4.0f, 2 * kStep);
    KDRTest::expectNear(duck->getWorldPosition(), kA);
    EXPECT_EQ(duck->getTeleportIndex(), 0);
}

TEST_F(TeleportDuckTest, GlideEasesThereCuttingAndTrailingThenWaits) {
    StarSeed* duck =
        teleporter(props({{"TeleportWaitTime", "1"}}), {waypoint(kB, 1.0f, 2.0f, InteractiveObject::ME_Both, true)});
    // The wind-up before the glide backs away from B and springs back.
    run(duck, 0.5f);
    EXPECT_LT(duck->getWorldPosition().x, kA.x);
    EXPECT_NEAR(duck->getWorldPosition().y, kA.y, 1e-4f);
    // About 30 steps of the one-second wait remain, so 40 leave a margin without risking an
    // endless loop. The index changes as the glide starts, not when it arrives.
    for (int i = 0; i < 40 && duck->getTeleportIndex() == 0; ++i) {
        duck->update(kStep);
    }
    EXPECT_EQ(duck->getTeleportIndex(), 1);
    EXPECT_TRUE(duck->isSmoothTeleporting());
    KDRTest::expectNear(duck->getWorldPosition(), kA, 0.05f);
    reports.clear();

    float t = 0.0f;
    int steps = 0;
    while (t < 1.0f - kStep / 2.0f) {
        duck->update(kStep);
        t += kStep;
        ++steps;
    }
    // The glide takes the first two of the waypoint's three seconds, on the sine ease.
    const float u = 1.0f - (duck->getTeleportTimer() - 1.0f) / 2.0f;
    // The timer covers glide and wait together, 3 s at first. After one second it reads about 2,
    // so u = 1 - (2 - 1) / 2 = 0.5. One step changes u by about 0.008, so the tolerance allows
    // roughly two steps.
    EXPECT_NEAR(u, 0.5f, 0.02f);
    // Using u from the duck's own timer keeps this exact even if the glide began a step before the
    // counting did.
    KDRTest::expectNear(duck->getWorldPosition(), kA.slerp(kB, u), 1e-3f);
    run(duck, 1.0f + kStep);
    // 1 s plus one step is 61 updates; with the 60 before, 121 steps cover the two-second glide.
    steps += 61;
    KDRTest::expectNear(duck->getWorldPosition(), kB, 1e-3f);

    const auto bursts = reports.withReason(StarSeed::REASON_BURST);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].angle, 0.0f, 1e-5f);
    KDRTest::expectNear(bursts[0].secondPosition, kA, 0.05f);
    const size_t trail = reports.count(StarSeed::REASON_TRAIL_STAR);
    // One star a step over 2 s gives about 120, with a little room for the steps at both ends.
    EXPECT_GE(trail, 118u);
    EXPECT_LE(trail, 121u);
    // A cut every step of the glide, each from where the step began to where it ended.
    const auto cuts = reports.withReason(StarSeed::REASON_MOVE);
    EXPECT_GE(cuts.size(), static_cast<size_t>(steps - 2));
    EXPECT_LE(cuts.size(), static_cast<size_t>(steps + 1));
    for (size_t i = 1; i < cuts.size(); ++i) {
        // Each cut must start where the last one ended, or a strip of rock would be left standing
        // between them.
        KDRTest::expectNear(cuts[i].secondPosition, cuts[i - 1].position, 1e-4f);
    }

    // Then it waits at B without cutting.
    reports.clear();
    // Half a second stays inside the one-second wait at B, before the next move is due.
    run(duck, 0.5f);
    EXPECT_EQ(reports.count(StarSeed::REASON_MOVE), 0u);
    EXPECT_EQ(reports.count(StarSeed::REASON_TRAIL_STAR), 0u);
    KDRTest::expectNear(duck->getWorldPosition(), kB, 1e-3f);
}

TEST_F(TeleportDuckTest, SingleJumpWaypointJumpsInPlaceEveryWait) {
    StarSeed* duck = teleporter(props({{"TeleportWaitTime", "1"}}), {});
    // 61 steps of 0.05 s: the extra one lets the third jump, due at 3 s, happen before the count.
    // The only waypoint is also the next one, so the duck lands where it stood.
    run(duck, 3.05f, 0.05f);
    EXPECT_EQ(reports.count(StarSeed::REASON_JUMP), 3u);
    KDRTest::expectNear(duck->getWorldPosition(), kA);
}

TEST_F(TeleportDuckTest, ZeroWaitsNeverRunTheWarningAwayNorLoseThePosition) {
    const struct {
        const char* name;
        std::vector<StarSeed::TeleportWaypoint> waypoints;
    } cases[] = {
        {"jumps without waits", {waypoint(kB, 0.0f, 0.0f)}},
        {"a jump after a waited stop", {waypoint(kB, 1.0f, 0.0f)}},
        {"a burst glide after no wait", {waypoint(kB, 0.0f, 1.0f, InteractiveObject::ME_In, true)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Ducks of earlier cases stay in the fixture's list but are no longer updated, so they add
        // nothing to the reports counted here.
        StarSeed* duck = teleporter(props({{"TeleportWaitTime", "0"}}), c.waypoints);
        for (int i = 0; i < 180; ++i) {
            const size_t before = reports.seen.size();
            duck->update(kStep);
            // Dividing by a zero wait would give NaN or infinity, and a position that has become
            // NaN stays so in later sums. Checking after each step stops at the first bad one.
            ASSERT_TRUE(std::isfinite(duck->getWorldPosition().x) && std::isfinite(duck->getWorldPosition().y));
            // With no wait to spread them over, a jump's 60 warning stars can all fall in one
            // step; 70 leaves room for the other reports of that step.
            ASSERT_LE(reports.seen.size() - before, 70u);
        }
    }
}

}  // namespace
