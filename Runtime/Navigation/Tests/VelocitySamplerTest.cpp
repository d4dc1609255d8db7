/*
 * Checks a velocity sampler from its ray primitive up to whole agent encounters. The lower tests
 * fill a sampler with obstacles, call SetUp for one agent position and speed limit, then compare
 * ScoreSample with a penalty worked out by hand, where lower is better. The upper ones let
 * SampleGrid or SampleAdaptive choose a velocity and look only at its direction, its size or the
 * number of candidates scored. Obstacles stay in a sampler between calls, so tests that need a
 * clear scene build a new one.
 */
#include "Runtime/Navigation/VelocitySampler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Vector3f kZero(0, 0, 0);

// Distance in the ground plane: y is left out, so velocities that differ only in height count as
// equal.
float Dist2D(const Vector3f& a, const Vector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

AvoidancePreset Grid(int size) {
    AvoidancePreset preset;
    preset.gridSize = static_cast<uint8_t>(size);
    return preset;
}

// Leaves gridSize at its default, because Sample takes the adaptive route only while that field is
// zero.
AvoidancePreset Adaptive(int divisions, int rings, int depth) {
    AvoidancePreset preset;
    preset.adaptiveDivisions = static_cast<uint8_t>(divisions);
    preset.adaptiveRings = static_cast<uint8_t>(rings);
    preset.adaptiveDepth = static_cast<uint8_t>(depth);
    return preset;
}

// One pattern or the other with the same agent and obstacles.
int Sample(VelocitySampler& sampler, const AvoidancePreset& preset, const Vector3f& position,
           const Vector3f& desired, float maxSpeed, Vector3f& out) {
    if (preset.gridSize) {
        // The desired velocity fills both velocity arguments, so the agent starts out already
        // moving as it wishes.
        return sampler.SampleGrid(position, 0.5f, 0.0f, maxSpeed, desired, desired, kZero, out, preset);
    }
    return sampler.SampleAdaptive(position, 0.5f, 0.0f, maxSpeed, desired, desired, kZero, out, preset);
}

}  // namespace

TEST(VelocitySampler, IntersectRaySegment) {
    struct Case {
        float origin[3], direction[3], p[3], q[3];
        bool hit;
        float t;
    };
    // The value t is a fraction of the direction vector, not a distance: in the first case a ray
    // of length 2 meets z = 1 at 0.5. In the last, x and z both grow by t and the segment is x + z
    // = 1, so 2t = 1.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 2}, {-1, 0, 1}, {1, 0, 1}, true, 0.5f},
        {{0, 0, 0}, {0, 0, 0.5f}, {-1, 0, 1}, {1, 0, 1}, false, 0},  // ends short of it
        {{0, 0, 0}, {0, 0, -2}, {-1, 0, 1}, {1, 0, 1}, false, 0},    // points away
        {{3, 0, 0}, {0, 0, 2}, {-1, 0, 1}, {1, 0, 1}, false, 0},     // passes beside it
        {{0, 0, 0}, {2, 0, 0}, {-1, 0, 1}, {1, 0, 1}, false, 0},     // parallel
        {{0, 5, 0}, {1, 7, 1}, {0, 0, 1}, {1, 0, 0}, true, 0.5f},    // heights play no part
    };
    for (const Case& c : cases) {
        float t = -1;
        EXPECT_EQ(c.hit, IntersectRaySegment(c.origin, c.direction, c.p, c.q, t)) << c.origin[0] << c.direction[2];
        // On a miss the test makes no demand on t, so only hits compare it.
        if (c.hit) {
            EXPECT_FLOAT_EQ(c.t, t);
        }
    }
}

TEST(VelocitySampler, EmptySamplerScoresDistanceAndTheHorizon) {
    VelocitySampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    AvoidancePreset preset;
    preset.currentVelocityWeight = 0.5f;
    const Vector3f desired(1, 0, 0), current(0, 0, 1);
    Vector3f out(9, 9, 9);
    // SetUp comes before any ScoreSample call, since it receives the speed limit and preset that
    // the scores depend on. The 9s in out show that it also clears the result.
    sampler.SetUp(kZero, desired, 0.0f, 2.0f, preset, out);
    EXPECT_EQ(0.0f, out.x);
    const Vector3f candidates[] = {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0.5f}, {0.3f, 0, -0.7f}};
    for (const Vector3f& c : candidates) {
        // For candidate (1, 0, 0) the distance to desired is 0 and to current 1.414, giving 0 +
        // 0.354 + 0.909 = 1.263. The last term is what remains when nothing is hit: the full
        // horizon counts as 1.
        const float expected = Dist2D(c, desired) / 2.0f + 0.5f * Dist2D(c, current) / 2.0f + 1.0f / (0.1f + 1.0f);
        EXPECT_FLOAT_EQ(expected, sampler.ScoreSample(c, kZero, 0.5f, current, desired, kZero)) << c.x;
    }
    // The winner is the desired velocity itself.
    sampler.SampleAdaptive(kZero, 0.5f, 0.0f, 2.0f, desired, desired, kZero, out, AvoidancePreset());
    EXPECT_NEAR(0.0f, Dist2D(out, desired), 1e-5f);
    sampler.SampleGrid(kZero, 0.5f, 0.0f, 2.0f, desired, desired, kZero, out, Grid(7));
    // The grid only offers evenly spaced candidates, so the nearest one may miss the desired
    // velocity and the tolerance is far wider than for the adaptive pattern.
    EXPECT_NEAR(0.0f, Dist2D(out, desired), 0.2f);
}

TEST(VelocitySampler, OverlapCountsHalfItsTimeToLeave) {
    VelocitySampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    // A still neighbour overlapping the agent by half its width, straight ahead in x.
    sampler.AddCircle(Vector3f(0.5f, 0, 0), 0.5f, kZero, kZero);
    AvoidancePreset preset;
    Vector3f out;
    sampler.SetUp(kZero, kZero, 0.0f, 2.0f, preset, out);
    struct Case {
        float cx, tmin;  // candidate along x; the time it takes to leave the overlap, halved
    };
    // vab = 2c; into it (c = 1): leaves after 0.75, enters at -0.25, so 0.125; away (c = -1): 0.375.
    const Case cases[] = {{1.0f, 0.125f}, {-1.0f, 0.375f}};
    float scores[2];
    for (int i = 0; i < 2; ++i) {
        const Vector3f c(cases[i].cx, 0, 0);
        // Straight at or away from the neighbour, neither side is wrong.
        const float expected = 1.0f / 2.0f + 1.0f / (0.1f + cases[i].tmin * 0.5f);
        scores[i] = sampler.ScoreSample(c, kZero, 0.5f, kZero, kZero, kZero);
        EXPECT_FLOAT_EQ(expected, scores[i]) << cases[i].cx;
    }
    EXPECT_LT(scores[1], scores[0]);
}

TEST(VelocitySampler, TouchedSegmentIsAnImmediateImpactOnOneSide) {
    VelocitySampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    sampler.AddSegment(Vector3f(-5, 0, 0), Vector3f(5, 0, 0), 1);
    const Vector3f position(0, 0, 0.005f);
    Vector3f out;
    sampler.SetUp(position, kZero, 0.0f, 1.0f, AvoidancePreset(), out);
    // Touch is worked out by SetUp for the position it is given, so the second SetUp below, at z =
    // 2, turns it off for the same segment.
    ASSERT_EQ(1, sampler.GetSegment(0).touch);
    const float toward = sampler.ScoreSample(Vector3f(0, 0, 1), position, 0.5f, kZero, kZero, kZero);
    const float other = sampler.ScoreSample(Vector3f(0, 0, -1), position, 0.5f, kZero, kZero, kZero);
    // Along +z the time to impact is 0, giving 1 + 10 = 11. Along -z the segment is ignored and
    // the score is that of open space, 1 + 0.909.
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 0.1f, toward);
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 1.1f, other);
    // Out of touch, a candidate whose doubled ray crosses the segment counts twice its t.
    const Vector3f away(0, 0, 2);
    sampler.SetUp(away, kZero, 0.0f, 1.0f, AvoidancePreset(), out);
    EXPECT_EQ(0, sampler.GetSegment(0).touch);
    // From z = 2 the candidate (0, 0, -4) reaches the segment at t = 0.5. Doubled that is 1, half
    // of which enters the sum: 4 + 1 / 0.6 = 5.67.
    EXPECT_FLOAT_EQ(4.0f + 1.0f / (0.1f + 2.0f * 0.5f * 0.5f),
                    sampler.ScoreSample(Vector3f(0, 0, -4), away, 0.5f, kZero, kZero, kZero));
}

TEST(VelocitySampler, TargetPenaltyFavoursHeadingForTheTarget) {
    VelocitySampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    AvoidancePreset preset;
    preset.targetWeight = 1.0f;
    const Vector3f desired(1, 0, 0), target(10, 0, 0);
    Vector3f out;
    sampler.SetUp(kZero, desired, 0.0f, 2.0f, preset, out);
    const Vector3f c(1, 0, 0);
    // ((1 + 1) x 2 + 2 x 8) / (2 x 10) on top of the empty sampler's score.
    EXPECT_FLOAT_EQ(1.0f / 1.1f + 20.0f / 20.0f, sampler.ScoreSample(c, kZero, 0.5f, desired, desired, target));
    // Within the horizon's reach the target adds nothing.
    EXPECT_FLOAT_EQ(1.0f / 1.1f, sampler.ScoreSample(c, kZero, 0.5f, desired, desired, Vector3f(1, 0, 0)));
}

TEST(VelocitySampler, PassOfTooFastCandidatesGivesZero) {
    VelocitySampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    Vector3f out(5, 5, 5);
    const Vector3f desired(10, 0, 0);
    // With a desired speed of 10 and a limit of 1, every candidate of the single pass is too fast.
    // None is scored, and out must drop from 5 to zero instead of keeping its old value.
    EXPECT_EQ(0, sampler.SampleAdaptive(kZero, 0.5f, 0.0f, 1.0f, desired, desired, kZero, out, Adaptive(7, 3, 1)));
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(0.0f, out.z);
    // A second pass samples around (0, 0, 0) again.
    EXPECT_GT(sampler.SampleAdaptive(kZero, 0.5f, 0.0f, 1.0f, desired, desired, kZero, out, Adaptive(7, 3, 2)), 0);
    EXPECT_LE(std::hypot(out.x, out.z), 1.001f);
}

TEST(VelocitySampler, SampleCounts) {
    struct Case {
        AvoidancePreset preset;
        int most;
    };
    // An adaptive pass has divisions x rings + 1 candidates, the extra one being the centre: 5 x 2
    // + 1 = 11, and 3 x (7 x 3 + 1) = 66. Zeros are raised to 1 x 1 + 1 = 2, and 40 x 9 is cut
    // down to 129 instead of 361.
    const Case cases[] = {
        {Adaptive(5, 2, 1), 11}, {Adaptive(7, 3, 3), 66}, {Adaptive(0, 0, 1), 2},
        {Adaptive(40, 9, 1), 129}, {Adaptive(7, 3, 0), 0}, {Grid(5), 25},
    };
    VelocitySampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    const Vector3f desired(0.5f, 0, 0);
    for (const Case& c : cases) {
        Vector3f out;
        const int scored = Sample(sampler, c.preset, kZero, desired, 2.0f, out);
        // The comparison adds 1 for the depth 0 case, which may score nothing; the others must
        // score at least one candidate.
        EXPECT_GT(scored + (c.most == 0), 0);
        EXPECT_LE(scored, c.most) << c.most;
    }
    Vector3f out;
    // At this low desired speed no candidate exceeds the limit, so the count is exact and not just
    // an upper bound.
    EXPECT_EQ(11, Sample(sampler, Adaptive(5, 2, 1), kZero, desired, 2.0f, out));
    // Depth 0 leaves the biased desired velocity.
    Sample(sampler, Adaptive(7, 3, 0), kZero, desired, 2.0f, out);
    // The bias is 0.7: 0.5 x 0.7 = 0.35.
    EXPECT_FLOAT_EQ(0.35f, out.x);
}

TEST(VelocitySampler, BothPatternsTurnAsideFromAHeadOnNeighbour) {
    const AvoidancePreset presets[] = {Grid(9), AvoidancePreset()};
    for (const AvoidancePreset& preset : presets) {
        VelocitySampler sampler;
        ASSERT_TRUE(sampler.Init(8, 8));
        const Vector3f desired(1, 0, 0);
        Vector3f out;
        // This run must precede AddCircle, as it shows that the later sidestep comes from the
        // neighbour and not from the pattern itself.
        Sample(sampler, preset, kZero, desired, 1.0f, out);
        EXPECT_NEAR(0.0f, out.z, 1e-4f) << int(preset.gridSize);  // nothing in the way
        sampler.AddCircle(Vector3f(2, 0, 0), 0.5f, Vector3f(-1, 0, 0), Vector3f(-1, 0, 0));
        Sample(sampler, preset, kZero, desired, 1.0f, out);
        EXPECT_GT(std::fabs(out.z), 0.2f) << int(preset.gridSize);
        EXPECT_LE(std::hypot(out.x, out.z), 1.0f + 0.5f) << int(preset.gridSize);
    }
}

TEST(VelocitySampler, TwoAgentsPassOnOppositeSides) {
    const AvoidancePreset presets[] = {Grid(9), AvoidancePreset()};
    for (const AvoidancePreset& preset : presets) {
        const Vector3f positions[2] = {Vector3f(0, 0, 0), Vector3f(3, 0, 0)};
        const Vector3f desired[2] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)};
        Vector3f chosen[2];
        for (int i = 0; i < 2; ++i) {
            // Each agent gets its own sampler holding only the other one, and both choose from the
            // same starting state without seeing the other's choice.
            VelocitySampler sampler;
            ASSERT_TRUE(sampler.Init(8, 8));
            sampler.AddCircle(positions[1 - i], 0.5f, desired[1 - i], desired[1 - i]);
            Sample(sampler, preset, positions[i], desired[i], 1.0f, chosen[i]);
        }
        EXPECT_GT(std::fabs(chosen[0].z), 0.1f);
        // The agents face each other along x, so they clear one another only if their z parts have
        // opposite signs; with equal signs they would still meet.
        EXPECT_LT(chosen[0].z * chosen[1].z, 0.0f) << int(preset.gridSize);
    }
}

TEST(VelocitySampler, FullListsIgnoreFurtherObstacles) {
    VelocitySampler sampler;
    ASSERT_TRUE(sampler.Init(1, 1));
    for (int i = 0; i < 3; ++i) {
        sampler.AddCircle(Vector3f(float(i), 0, 0), 0.5f, kZero, kZero);
        sampler.AddSegment(Vector3f(float(i), 0, 0), Vector3f(float(i), 0, 1), 1);
    }
    EXPECT_EQ(1, sampler.GetCircleCount());
    EXPECT_EQ(1, sampler.GetSegmentCount());
    // Each obstacle has its loop index as x, so 0 proves that the first was kept and not
    // overwritten.
    EXPECT_EQ(0.0f, sampler.GetCircle(0).position.x);
    sampler.Reset();
    EXPECT_EQ(0, sampler.GetCircleCount());
    EXPECT_EQ(0, sampler.GetSegmentCount());
}
