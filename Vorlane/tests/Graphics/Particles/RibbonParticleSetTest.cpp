/*
 * Checks ribbon particles: the state they start with, how they age and move, and the vertex strip
 * built from their trail. Each particle carries ten trail points, which the update leaves alone,
 * so tests write them by hand before calling _buildRibbonStrip. That call fills the set's shared
 * position, UV and colour arrays, and the tests read them straight afterwards, since another build
 * replaces them.
 */
#include "Graphics/Particles/RibbonParticleSet.h"

#include "VorlaneTest/LogCapture.h"

#include "ParticleExpect.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

typedef RibbonParticleSet<10> Ribbons;

// The old position one unit to the left makes each ribbon drift along +x, and the fixed omega of 5
// lets a test see whether an update turns it.
int addRibbon(Ribbons& set, float life, const Vector2& size = Vector2(2, 1), float mass = 1.0f) {
    int index = -1;
    set.addParticle(mass, Vector2(0, 0), Vector2(-1, 0), 0.0f, size, Vector2(0, 0), Vector2(0, 0), life, 5.0f, 0,
                    index);
    return index;
}

using ParticleTest::expectNear;

TEST(RibbonParticleSetTest, AddSetsTheTrailAndTurn) {
    Ribbons set(2);
    // Ten trail points give two vertices each, and the first and last vertices are repeated: 2 *
    // 10 + 2 = 22.
    EXPECT_EQ(22, set.getVertexCount());
    int index = -1;
    ASSERT_TRUE(set.addParticle(2.0f, Vector2(3, 4), Vector2(2, 4), 45.0f, Vector2(2, 1), Vector2(1, 0),
                                Vector2(0, 1), 3.0f, 1.0f, 1, index));
    const RibbonParticle<10>& p = set.getParticle(index);
    EXPECT_EQ(10, p.getNumOldFramePositions());
    // The whole trail starts at the position, not at the old position, so a new ribbon has no
    // length.
    for (const Vector2& point : p.trail) {
        EXPECT_EQ(Vector2(3, 4), point);
    }
    EXPECT_EQ(0.0f, p.turnAngle);
    EXPECT_EQ(1, p.turnMode);
    EXPECT_EQ(0.5f, p.inverseMass);
    EXPECT_EQ(0.5f, p.fadeLength);
    EXPECT_EQ(Vector2(2, 1), p.endSize);
    EXPECT_EQ(3.0f, p.totalLife);
}

TEST(RibbonParticleSetTest, SlotsAndTheFullSet) {
    Ribbons set(1);
    // An empty ribbon set answers 0 here, where a fresh ParticleSet answers -1.
    EXPECT_EQ(0, set.getHighestLiveIndex());
    EXPECT_EQ(0, addRibbon(set, 1.0f));
    VorlaneTest::LogCapture log;
    EXPECT_EQ(-1, addRibbon(set, 1.0f));
    EXPECT_TRUE(log.contains("No more free particles!!!\n"));

    Ribbons empty(0);
    empty.updateParticles(0.1f);
    EXPECT_EQ(0u, empty.getNumLiveParticles());
}

TEST(RibbonParticleSetTest, UpdateCountsLifeAndMovesWithoutTurning) {
    Ribbons set(2);
    int index = addRibbon(set, 1.0f);
    int massless = addRibbon(set, -1.0f, Vector2(1, 1), 0.0f);
    set.getParticle(massless).force = Vector2(100, 100);
    set.updateParticles(0.5f);
    const RibbonParticle<10>& p = set.getParticle(index);
    EXPECT_NEAR(0.9999f, p.position.x, 1e-6f);
    // Unlike in ParticleSet, omega is kept but not added to the angle during the update.
    EXPECT_EQ(0.0f, p.angle);
    EXPECT_EQ(5.0f, p.omega);
    EXPECT_EQ(Vector2(0, 0), p.trail[0]);  // the owner shifts trails
    EXPECT_NEAR(0.9999f, set.getParticle(massless).position.x, 1e-6f);
    EXPECT_NEAR(0.0f, set.getParticle(massless).position.y, 1e-6f);
    set.updateParticles(0.5f);
    EXPECT_FALSE(set.getParticle(index).alive);
    // Life 1 is used up by two steps of 0.5. The massless ribbon has life -1 and is the one that
    // remains.
    EXPECT_EQ(1u, set.getNumLiveParticles());
}

TEST(RibbonParticleSetTest, AnUnmovedTrailGivesABandWithoutArea) {
    Ribbons set(1);
    int index = addRibbon(set, 2.0f);
    set._buildRibbonStrip(set.getParticle(index), Color::White);
    for (int i = 0; i < set.getVertexCount(); ++i) {
        // Coinciding points have no direction, so width and caps must collapse onto the point
        // rather than produce NaN.
        EXPECT_EQ(Vector2(0, 0), set.getVertexPositions()[i]) << i;
    }
}

TEST(RibbonParticleSetTest, TrailAlongXGivesTwentyTwoVertices) {
    Ribbons set(1);
    int index = addRibbon(set, 2.0f);
    RibbonParticle<10>& p = set.getParticle(index);
    for (int k = 0; k < 10; ++k) {
        // The head lies at x = 20 and the tail at x = 11, one unit between neighbours.
        p.trail[k] = Vector2(20.0f - static_cast<float>(k), 5.0f);
    }
    set._buildRibbonStrip(p, Color::White);
    const Vector2* positions = set.getVertexPositions();
    const Vector2* uvs = set.getVertexUVs();
    // The fast normalisation turns the unit step into 0.99831.
    const float across = 0.99831f;
    // Size (2, 1) means half of 2 to each side and half of 1 beyond each end, both scaled by the
    // inexact unit length: 0.5 * 0.99831 = 0.49915.
    const float cap = 0.49915f;
    expectNear(Vector2(20 + cap, 5 + across), positions[1]);
    expectNear(Vector2(20 + cap, 5 - across), positions[2]);
    // Point k owns vertices 2k + 1 and 2k + 2, so 11 and 12 belong to point 5 at x = 15. Inner
    // points get no cap shift.
    expectNear(Vector2(15, 5 + across), positions[11]);
    expectNear(Vector2(15, 5 - across), positions[12]);
    expectNear(Vector2(11 - cap, 5 + across), positions[19]);
    expectNear(Vector2(11 - cap, 5 - across), positions[20]);
    // Repeated end vertices form triangles without area, which is the usual way to join strips.
    EXPECT_EQ(positions[1], positions[0]);
    EXPECT_EQ(positions[20], positions[21]);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(Vector2(1, static_cast<float>(k) / 9.0f), uvs[2 * k + 1]) << k;
        EXPECT_EQ(Vector2(0, static_cast<float>(k) / 9.0f), uvs[2 * k + 2]) << k;
    }
    EXPECT_EQ(uvs[1], uvs[0]);
    EXPECT_EQ(uvs[20], uvs[21]);
}

TEST(RibbonParticleSetTest, ColourFadesOverTheLastFadeLength) {
    const struct {
        float lifeLeft;
        float fadeLength;
        Color colour;
        Color expected;
    } cases[] = {
        {0.25f, 0.5f, Color(200, 100, 50, 255), Color(100, 50, 25, 127)},
        {2.0f, 0.5f, Color::White, Color::White},
        {2.0f, 0.0f, Color(10, 20, 30, 40), Color(10, 20, 30, 40)},
    };
    Ribbons set(1);
    int index = addRibbon(set, 4.0f);
    for (const auto& c : cases) {
        RibbonParticle<10>& p = set.getParticle(index);
        p.life = c.lifeLeft;
        p.fadeLength = c.fadeLength;
        set._buildRibbonStrip(p, c.colour);
        // The fade depends on remaining life, not on the place along the trail, so all vertices
        // share one colour: at 0.25 / 0.5 every channel is halved and cut to a whole number.
        for (int i = 0; i < set.getVertexCount(); ++i) {
            EXPECT_EQ(c.expected, set.getVertexColors()[i]) << c.lifeLeft << " vertex " << i;
        }
    }
}

TEST(RibbonParticleSetTest, TheDrawOffsetTurnsWithTheAngle) {
    Ribbons set(1);
    // Size zero collapses the band onto its trail, which lies at the origin, so vertex 5 shows the
    // turned offset alone: (1, 0) turned by 90 degrees is (0, 1).
    int index = addRibbon(set, 2.0f, Vector2(0, 0));
    RibbonParticle<10>& p = set.getParticle(index);
    p.drawOffset = Vector2(1, 0);
    p.angle = 90.0f;
    set._buildRibbonStrip(p, Color::White);
    expectNear(Vector2(0, 1), set.getVertexPositions()[5]);
}

}  // namespace
