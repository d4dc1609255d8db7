/*
 * Runs a FluidParticleSet through adding, removing, updating and drawing, and compares the
 * vertices it writes with positions, colours and byte counts worked out by hand. Most tests build
 * a set with makeSet or initParticles, change fields through getParticle, then draw into an array
 * the test owns. Two families of writers are covered: drawIntoVertBuffer appends vertices and
 * advances a count, while writeIntoBuffer returns the number of bytes written. A particle takes
 * ten vertices, so the tests find a particle's block by multiplying by ten. initParticles has to
 * come before the first add, since it provides the slots.
 */
#include "Graphics/Particles/FluidParticleSet.h"

#include "Math/VectorTools.h"
#include "VorlaneTest/LogCapture.h"

#include "ParticleExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Vorlane;

namespace {

// A is the colour at the low end of the density range and B the one at the high end. TINT is
// blended in by dryness; its alpha differs from theirs, so a blend that left alpha alone would
// show.
const Color A(10, 20, 30, 255);
const Color B(200, 100, 50, 255);
const Color TINT(0, 255, 0, 128);

typedef std::vector<PositionTextureColorVert> Verts;

Vector2 at(const PositionTextureColorVert& v) { return Vector2(v.x, v.y); }

using ParticleTest::expectNear;

// A set of `count` particles of size (2, 2) at (10 i, 0), at rest.
FluidParticleSet makeSet(int count) {
    // Half the size is the radius, so these particles have radius 1. A new set hands out its slots
    // in order, which is why slot i can be recognised by x = 10 i.
    FluidParticleSet set;
    set.initParticles(static_cast<unsigned int>(count));
    for (int i = 0; i < count; ++i) {
        int index = -1;
        set.addParticle(1.0f, Vector2(10.0f * static_cast<float>(i), 0), Vector2(2, 2), index);
    }
    return set;
}

// Draws with the density range 1 to 3 and returns just the vertices written, so the size of the
// result is ten times the number of particles drawn.
Verts drawDensity(const FluidParticleSet& set, int n = 1, bool selection = true, int historyLength = 3,
                  int key = 0) {
    // The one extra vertex keeps the array from being empty when the set has no particles.
    Verts verts(10 * set.getNumParticles() + 1);
    unsigned int count = 0;
    set.drawIntoVertBuffer(verts.data(), count, A, B, 1.0f, 3.0f, n, selection, historyLength, 0.0f, TINT, key);
    verts.resize(count);
    return verts;
}

TEST(FluidParticleSetTest, OctagonTables) {
    // The sine and cosine of 45 degrees as a float. The offsets are compared exactly below, so
    // this literal has to round to the same float as the table's.
    const float h = 0.70710677f;
    // The points run from top to bottom, left before right, which is the zigzag a triangle strip
    // needs to fill the octagon.
    const Vector2 offsets[8] = {Vector2(0, 1),  Vector2(-h, h), Vector2(h, h),   Vector2(-1, 0),
                                Vector2(1, 0),  Vector2(-h, -h), Vector2(h, -h), Vector2(0, -1)};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(offsets[k], FluidParticleSet::mTeardropOffsets[k]) << k;
        expectNear(Vector2(0.5f, 0.5f) + offsets[k] * 0.5f, FluidParticleSet::mTeardropUVs[k], 1e-7f);
    }
    // Point 1 has x = -h, so u = 0.5 - 0.70710677 / 2 = 0.14644662.
    EXPECT_NEAR(0.14644662f, FluidParticleSet::mTeardropUVs[1].x, 1e-7f);
    EXPECT_NEAR(0.85355335f, FluidParticleSet::mTeardropUVs[2].y, 1e-7f);
}

TEST(FluidParticleSetTest, AddSetsTheFluidFieldsAndKeepsDrynessAndGroup) {
    FluidParticleSet set;
    // With a single slot the second add must reuse the one just removed, old field values
    // included.
    set.initParticles(1);
    int index = -1;
    ASSERT_TRUE(set.addParticle(2.0f, Vector2(1, 2), Vector2(3, 3), index));
    FluidParticle& p = set.getParticle(index);
    p.dryness = 0.5f;
    p.group = 1;
    p.density = 9.0f;
    set.removeParticle(index);
    ASSERT_TRUE(set.addParticle(0.0f, Vector2(4, 5), Vector2(6, 7), Vector2(1, 0), Vector2(8, 8), Vector2(3, 3), index));
    const FluidParticle& q = set.getParticle(index);
    // A mass of 0 is stored as an inverse mass of 0, not as the result of a division by zero.
    EXPECT_EQ(0.0f, q.inverseMass);
    EXPECT_EQ(Vector2(6, 7), q.oldPosition);
    EXPECT_EQ(0.0f, q.density);
    EXPECT_EQ(-1.0f, q.life);
    EXPECT_TRUE(q.useGravity);
    // The whole history starts at the new position. An entry left from the slot's earlier particle
    // would give the new one a tail.
    for (const Vector2& entry : q.positionHistory) {
        EXPECT_EQ(Vector2(4, 5), entry);
    }
    // Adding leaves these two as the slot last held them, so a caller that needs other values in a
    // reused slot has to set them after the add.
    EXPECT_EQ(0.5f, q.dryness);
    EXPECT_EQ(1, q.group);
}

TEST(FluidParticleSetTest, SlotsFullSetAndFreshInit) {
    FluidParticleSet set;
    // Before any slot exists the index is 0, not -1, so it does not by itself say that a particle
    // lives there.
    EXPECT_EQ(0, set.getHighestLiveIndex());
    set.initParticles(2);
    int index = -1;
    set.addParticle(1.0f, Vector2(0, 0), Vector2(1, 1), index);
    set.addParticle(1.0f, Vector2(0, 0), Vector2(1, 1), index);
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(set.addParticle(1.0f, Vector2(0, 0), Vector2(1, 1), index));
    // A refused add overwrites the index, which still held 1 from the add before.
    EXPECT_EQ(-1, index);
    EXPECT_TRUE(log.contains("No more free particles!!!\n"));
    // Slot 1 was the highest live one, so the index has to fall back to slot 0.
    set.removeParticle(1);
    EXPECT_EQ(0, set.getHighestLiveIndex());

    // Slot 0 is still alive here; a second init has to drop it and free both slots.
    set.initParticles(2);
    EXPECT_EQ(0u, set.getNumLiveParticles());
    EXPECT_EQ(2u, set.getNumFreeSlots());
}

TEST(FluidParticleSetTest, AnEmptySetReadsNoSlot) {
    // Its highest live index starts at 0, which an empty set does not have.
    FluidParticleSet set;
    set.updateParticles(0.1f);
    // One vertex is room enough because nothing may be written.
    PositionTextureColorVert vert;
    unsigned int count = 0;
    set.drawIntoVertBuffer(&vert, count, A, B, 0, 1, 1, true, 3, 0, TINT, 0);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(0, set.writeIntoBuffer(&vert, A, B, 0, 1, 1, true, 3, TINT, 0));
}

TEST(FluidParticleSetTest, UpdateOnlyIntegrates) {
    FluidParticleSet set;
    set.initParticles(1);
    // Without damping the carried motion stays whole and the expected x is exact.
    set.setParticleDamping(0.0f);
    int index = -1;
    set.addParticle(2.0f, Vector2(1, 0), Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(0, 4), index);
    set.updateParticles(0.5f);
    const FluidParticle& p = set.getParticle(index);
    // The step repeats the last move: 1 + (1 - 0) = 2. The half second does not scale that part,
    // only the force's.
    EXPECT_FLOAT_EQ(2.0f, p.position.x);
    EXPECT_FLOAT_EQ(0.5f, p.position.y);  // force 4 / mass 2 * 0.25
    // The step uses up the force, so a lasting one has to be applied again before every update.
    EXPECT_EQ(Vector2(0, 0), p.force);
    // A life of -1 marks an endless particle; the update must neither count it down nor kill it.
    EXPECT_EQ(-1.0f, p.life);
    EXPECT_TRUE(p.alive);
}

TEST(FluidParticleSetTest, ACopyHasItsOwnParticles) {
    FluidParticleSet set = makeSet(2);
    // Both the slots and the live count must be separate: removing slot 0 and changing slot 1 in
    // the copy may not show in the source.
    FluidParticleSet copy = set;
    copy.removeParticle(0);
    copy.getParticle(1).density = 5.0f;
    EXPECT_TRUE(set.getParticle(0).alive);
    EXPECT_EQ(0.0f, set.getParticle(1).density);
    EXPECT_EQ(2u, set.getNumLiveParticles());
    EXPECT_EQ(1u, copy.getNumLiveParticles());
}

TEST(FluidParticleSetTest, TeardropAtRestIsARegularOctagon) {
    const FluidParticleSet set;
    const Vector2 centre(5, 5);
    PositionTextureColorVert verts[10];
    unsigned int count = 0;
    // Head, middle and tail coincide, so there is no direction to stretch along. The last two
    // arguments add up to the drawn radius, 2 + 0.5 = 2.5.
    set._drawIntoVertBuffer(verts, count, 0x11223344u, centre, centre, centre, 2.0f, 0.5f);
    ASSERT_EQ(10u, count);
    // Eight points become ten vertices by repeating the first and the last. The repeats make
    // triangles of no area, so octagons can follow each other in one strip without a visible
    // bridge.
    const int point[10] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 7};
    for (int i = 0; i < 10; ++i) {
        const int k = point[i];
        // No direction: the turn is -90 degrees.
        expectNear(centre + VectorTools::rotateVector(FluidParticleSet::mTeardropOffsets[k], -HALF_PI) * 2.5f,
                   at(verts[i]));
        // The texture coordinates stay with their point and are not turned with the shape.
        EXPECT_EQ(FluidParticleSet::mTeardropUVs[k].x, verts[i].u);
        EXPECT_EQ(FluidParticleSet::mTeardropUVs[k].y, verts[i].v);
        EXPECT_EQ(0x11223344u, verts[i].color);
    }
}

TEST(FluidParticleSetTest, TeardropWithATailNarrowsTowardsIt) {
    const FluidParticleSet set;
    const float r = 2.0f;
    const Vector2 head(0, 0), middle(0, -3), tail(0, -6);  // the tail 3 r behind
    PositionTextureColorVert verts[10];
    unsigned int count = 0;
    set._drawIntoVertBuffer(verts, count, 0u, head, middle, tail, r, 0.25f);
    ASSERT_EQ(10u, count);
    // Offset (0, 1) turns onto the direction from head to tail, (0, -1).
    const auto turned = [](int k) { return VectorTools::rotateVector(FluidParticleSet::mTeardropOffsets[k], -PI); };
    // The tail is narrowed to 0.3 of the radius, and the border of 0.25 is added after that: 0.3 *
    // 2 + 0.25 = 0.85, which puts the tip at y = -6 - 0.85 = -6.85.
    expectNear(tail + turned(0) * (0.3f * r + 0.25f), at(verts[0]));
    expectNear(Vector2(0, -6.85f), at(verts[1]));
    // The two points at the middle have half the radius plus the border, 0.5 * 2 + 0.25 = 1.25.
    expectNear(middle + turned(1) * (0.5f * r + 0.25f), at(verts[2]));
    expectNear(middle + turned(2) * (0.5f * r + 0.25f), at(verts[3]));
    // The remaining five points keep the full radius around the head. Point k sits at vertex k + 1
    // because point 0 is written twice.
    for (int k = 3; k <= 7; ++k) {
        expectNear(head + turned(k) * (r + 0.25f), at(verts[k + 1]));
    }
    expectNear(Vector2(0, 2.25f), at(verts[9]));
}

TEST(FluidParticleSetTest, HistoryLengthPicksMiddleAndTail) {
    // The length is held between 0 and 7 and names the tail entry; the middle is half of it,
    // rounded down. So 9 becomes 7 with middle 3, and -2 becomes 0, where both are the newest
    // entry.
    const struct {
        int historyLength;
        int middle;
        int tail;
    } cases[] = {{3, 1, 3}, {1, 0, 1}, {7, 3, 7}, {9, 3, 7}, {-2, 0, 0}, {0, 0, 0}};
    FluidParticleSet set = makeSet(1);
    FluidParticle& p = set.getParticle(0);
    // Every entry gets a place of its own, so picking a wrong one changes the vertices.
    for (int h = 0; h < FluidParticle::HISTORY_SIZE; ++h) {
        p.positionHistory[h] = Vector2(0, -1.5f * static_cast<float>(h));
    }
    for (const auto& c : cases) {
        const Verts drawn = drawDensity(set, 1, true, c.historyLength);
        ASSERT_EQ(10u, drawn.size());
        PositionTextureColorVert expected[10];
        unsigned int count = 0;
        // The colour is taken from the drawn vertices, which leaves position and texture
        // coordinates for the byte comparison to judge.
        set._drawIntoVertBuffer(expected, count, drawn[0].color, p.position, p.positionHistory[c.middle],
                                p.positionHistory[c.tail], 1.0f, 0.0f);
        EXPECT_EQ(0, std::memcmp(expected, drawn.data(), sizeof(expected))) << c.historyLength;
    }
}

TEST(FluidParticleSetTest, SelectionSplitsTheSlotsIntoPasses) {
    // With true the slots divisible by n are drawn, with false all the others, so the two passes
    // together draw each slot once. For n = 1 every slot is divisible and the second pass is
    // empty.
    const struct {
        int n;
        bool selection;
        std::vector<int> slots;
    } cases[] = {
        {2, true, {0, 2, 4}}, {2, false, {1, 3, 5}}, {3, true, {0, 3}}, {3, false, {1, 2, 4, 5}},
        {1, true, {0, 1, 2, 3, 4, 5}}, {1, false, {}},
    };
    const FluidParticleSet set = makeSet(6);
    for (const auto& c : cases) {
        const Verts drawn = drawDensity(set, c.n, c.selection);
        ASSERT_EQ(10 * c.slots.size(), drawn.size()) << c.n << c.selection;
        // The tolerance of 1.5 covers an octagon of radius 1 and is far below the spacing of 10,
        // so a wrong slot cannot pass.
        for (size_t i = 0; i < c.slots.size(); ++i) {
            // Vertex 3 is octagon point 2, which lies right of the particle at (10 slot, 0).
            EXPECT_NEAR(10.0f * static_cast<float>(c.slots[i]), drawn[10 * i + 4].x, 1.5f) << c.n << c.selection;
        }
    }
}

TEST(FluidParticleSetTest, ADivisorBelowOneIsTakenAsOne) {
    const FluidParticleSet set = makeSet(3);
    VorlaneTest::LogCapture log;
    EXPECT_EQ(30u, drawDensity(set, 0, true).size());
    EXPECT_EQ(0u, drawDensity(set, 0, false).size());
    // Each of the two calls reports its divisor.
    EXPECT_EQ(2u, log.errorCount());
    std::vector<char> buffer(600);
    // The other writer treats a negative divisor the same way: 3 particles * 10 vertices * 20
    // bytes = 600.
    EXPECT_EQ(600, set.writeIntoBuffer(buffer.data(), Color::Red, Color::Red, Color::Red, -4, true, 3, 0));
}

TEST(FluidParticleSetTest, OtherGroupsAndDeadSlotsWriteNothing) {
    FluidParticleSet set = makeSet(3);
    // New particles here are in group 0, so key 0 finds slot 0, key 1 finds slot 1, and the
    // removed slot 2 appears under neither.
    set.getParticle(1).group = 1;
    set.removeParticle(2);
    EXPECT_EQ(10u, drawDensity(set, 1, true, 3, 0).size());
    EXPECT_EQ(10u, drawDensity(set, 1, true, 3, 1).size());
    EXPECT_EQ(0u, drawDensity(set, 1, true, 3, 2).size());
}

TEST(FluidParticleSetTest, TwoParticlesAppendTwentyVerticesOr400Bytes) {
    const FluidParticleSet set = makeSet(2);
    Verts verts(25);
    // Starting at 5 shows that the vertices are appended: 5 + 2 * 10 = 25, which just fills the
    // array.
    unsigned int count = 5;
    set.drawIntoVertBuffer(verts.data(), count, A, B, 0, 1, 1, true, 3, 0, TINT, 0);
    EXPECT_EQ(25u, count);
    count = 0;
    set.drawIntoVertBuffer(verts.data(), count, A, B, 0, 1, 0.5f, 2.0f, 1, true, 3, 0, TINT, 0);
    EXPECT_EQ(20u, count);
    count = 0;
    set.drawIntoVertBuffer(verts.data(), count, A, B, TINT, 1, true, 3, 0, 0);
    EXPECT_EQ(20u, count);

    // Twenty vertices of 20 bytes. The three calls are the density form, the density form with a
    // radius range, and the heat form.
    std::vector<char> buffer(400);
    EXPECT_EQ(400, set.writeIntoBuffer(buffer.data(), A, B, 0, 1, 1, true, 3, TINT, 0));
    EXPECT_EQ(400, set.writeIntoBuffer(buffer.data(), A, B, 0, 1, 0.5f, 2.0f, 1, true, 3, TINT, 0));
    EXPECT_EQ(400, set.writeIntoBuffer(buffer.data(), A, B, TINT, 1, true, 3, 0));
}

TEST(FluidParticleSetTest, DensityDrynessAndHeatColours) {
    // The blend factor is (density - 1) / 2, held between 0 and 1, so 2 gives one half and 9 the
    // same as 3. Dryness then blends that result towards TINT.
    const struct {
        float density;
        float dryness;
        Color expected;
    } densities[] = {
        {0.5f, 0.0f, A},
        {1.0f, 0.0f, A},
        {2.0f, 0.0f, A.lerp(B, 0.5f)},
        {3.0f, 0.0f, B},
        {9.0f, 0.0f, B},
        {9.0f, 1.0f, TINT},
        {9.0f, 0.5f, B.lerp(TINT, 0.5f)},
    };
    FluidParticleSet set = makeSet(1);
    for (const auto& c : densities) {
        set.getParticle(0).density = c.density;
        set.getParticle(0).dryness = c.dryness;
        EXPECT_EQ(packColor(c.expected), drawDensity(set)[0].color) << c.density << " " << c.dryness;
    }

    // Any heat below zero in the table takes the whole first colour, zero the second, and 3 the
    // whole third.
    const struct {
        float heat;
        Color expected;
    } heats[] = {{-0.1f, Color::Blue}, {0.0f, Color::White}, {3.0f, Color::Red}};
    for (const auto& c : heats) {
        set.getParticle(0).heatValue = c.heat;
        PositionTextureColorVert verts[10];
        unsigned int count = 0;
        set.drawIntoVertBuffer(verts, count, Color::Blue, Color::White, Color::Red, 1, true, 3, 0, 0);
        EXPECT_EQ(packColor(c.expected), verts[0].color) << c.heat;
        PositionTextureColorVert written[10];
        set.writeIntoBuffer(written, Color::Blue, Color::White, Color::Red, 1, true, 3, 0);
        EXPECT_EQ(packColor(c.expected), written[9].color) << c.heat;
    }
}

TEST(FluidParticleSetTest, AnEmptyDensityRangeGivesAColourNotNaN) {
    FluidParticleSet set = makeSet(1);
    // The density equals both ends of the range, so a plain blend factor would be 0 / 0. The
    // particle must count as having reached the upper end.
    set.getParticle(0).density = 2.0f;
    PositionTextureColorVert verts[10];
    unsigned int count = 0;
    set.drawIntoVertBuffer(verts, count, A, B, 2.0f, 2.0f, 1, true, 3, 0, TINT, 0);
    EXPECT_EQ(packColor(B), verts[0].color);
}

TEST(FluidParticleSetTest, RadiusFormsFollowTheDensity) {
    FluidParticleSet set = makeSet(1);
    set.getParticle(0).density = 2.0f;  // half-way from 1 to 3
    PositionTextureColorVert verts[10];
    unsigned int count = 0;
    // Half-way between the radii 2 and 4 is 3. A history length of 0 uses the newest entry as
    // tail, which the add placed on the particle itself.
    set.drawIntoVertBuffer(verts, count, A, B, 1.0f, 3.0f, 2.0f, 4.0f, 1, true, 0, 0.0f, TINT, 0);
    // At rest octagon point 3, (-1, 0), turns onto (0, 1): radius 3, not halved.
    expectNear(Vector2(0, 3), at(verts[4]));

    PositionTextureColorVert written[10];
    set.writeIntoBuffer(written, A, B, 1.0f, 3.0f, 2.0f, 4.0f, 1, true, 0, TINT, 0);
    // Unstretched, no turn: point 3 stays at (-1, 0).
    expectNear(Vector2(-3, 0), at(written[4]));
}

TEST(FluidParticleSetTest, WriteIntoBufferStretchesOnlyBeyondSevenTenthsOfTheRadius) {
    // The limit is 0.7 * 10 = 7: a tail exactly there leaves the octagon alone, and 7.01 stretches
    // it.
    const struct {
        float tailX;
        bool stretched;
    } cases[] = {{0.0f, false}, {7.0f, false}, {7.01f, true}, {30.0f, true}};
    const float r = 10.0f;
    FluidParticleSet set;
    set.initParticles(1);
    int index = -1;
    set.addParticle(1.0f, Vector2(0, 0), Vector2(2 * r, 2 * r), index);
    for (const auto& c : cases) {
        // The history length of 1 below makes entry 1 the tail.
        set.getParticle(index).positionHistory[1] = Vector2(c.tailX, 0);
        PositionTextureColorVert verts[10];
        ASSERT_EQ(200, set.writeIntoBuffer(verts, A, B, 0, 1, 1, true, 1, TINT, 0));
        if (c.stretched) {
            // Offset (0, 1) turns onto +x: point 0 sits 0.3 r beyond the tail.
            expectNear(Vector2(c.tailX + 0.3f * r, 0), at(verts[0]));
            expectNear(Vector2(0, -r), at(verts[5]));  // point 4, (1, 0), turned to (0, -1)
        } else {
            expectNear(Vector2(0, r), at(verts[0]));
            expectNear(Vector2(r, 0), at(verts[5]));
        }
        // The doubled first and last points must match in every byte, colour and texture
        // coordinates included.
        EXPECT_EQ(0, std::memcmp(&verts[0], &verts[1], sizeof(verts[0])));
        EXPECT_EQ(0, std::memcmp(&verts[8], &verts[9], sizeof(verts[0])));
        EXPECT_EQ(FluidParticleSet::mTeardropUVs[7].y, verts[9].v);
    }
}

TEST(FluidParticleSetTest, WritersAgreeWithTheArrayFormAtRest) {
    // With no tail both shapes are octagons, turned differently: same points, other order.
    FluidParticleSet set = makeSet(1);
    PositionTextureColorVert drawn[10];
    unsigned int count = 0;
    set.drawIntoVertBuffer(drawn, count, A, B, 0, 1, 1, true, 3, 0, TINT, 0);
    PositionTextureColorVert written[10];
    set.writeIntoBuffer(written, A, B, 0, 1, 1, true, 3, TINT, 0);
    // Vertices of equal index lie at different points, so only the distance from the centre and
    // the colour can be compared pair by pair.
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(1.0f, at(written[i]).length(), 1e-5f);
        EXPECT_NEAR(1.0f, at(drawn[i]).length(), 1e-5f);
        EXPECT_EQ(drawn[i].color, written[i].color);
    }
}

}  // namespace
