/*
 * Draws particle sets through a SpriteBatch and checks the vertices that arrive at GL. Each test
 * fills a set, passes its draw call to drawnBy, and looks up particles by position in the returned
 * list: six vertices for a quad, ten for a teardrop, 22 for a ribbon. Those offsets hold because
 * live particles are drawn in slot order when they share a texture.
 */
#include "../BatchFixture.h"
#include "../DrawCapture.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Graphics/SpriteBatch.h"

#include "ParticleExpect.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vorlane;
using VorlaneTest::DrawCapture;

namespace {

typedef std::vector<PositionTextureColorVert> Verts;

Vector2 centreOfQuad(const Verts& verts, size_t first) {
    // A quad is A, A, B, C, D, D: its centre is half-way between A and D.
    return (Vector2(verts[first].x, verts[first].y) + Vector2(verts[first + 5].x, verts[first + 5].y)) * 0.5f;
}

// Width is B.x - A.x and height is A.y - C.y, which is true only for a quad with angle 0; use
// centreOfQuad alone for turned ones.
Vector2 sizeOfUnturnedQuad(const Verts& verts, size_t first) {
    return Vector2(verts[first + 2].x - verts[first].x, verts[first].y - verts[first + 3].y);
}

using ParticleTest::expectNear;

// Sets drawn through a real sprite batch; the vertices are read as GL received them.
class ParticleDrawingTest : public VorlaneTest::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        texture = makeTexture("white");
        other = makeTexture("other");
    }

    // All vertices drawn by one batch, in draw order, and the texture of each draw.
    template <typename Draw>
    Verts drawnBy(Draw draw, std::vector<unsigned int>* textures = nullptr) {
        // The capture has to exist before the batch draws, and the flush has to come before the
        // draws are read, since vertices may wait in the batch until then.
        DrawCapture capture;
        batch.start();
        draw();
        batch.flush();
        Verts all;
        for (const VorlaneTest::CapturedDraw& d : capture.draws()) {
            all.insert(all.end(), d.verts.begin(), d.verts.end());
            // One entry for each draw call, not for each particle, so the list also shows how far
            // particles were grouped.
            if (textures) {
                textures->push_back(d.texture);
            }
        }
        return all;
    }

    SpriteBatch batch;
    SharedPtr<Texture> texture;
    SharedPtr<Texture> other;
};

TEST_F(ParticleDrawingTest, AnEndlessParticleIsDrawnAtItsSizeInTheGivenColour) {
    ParticleSet set(2);
    int index = -1;
    // This short form takes no life, which leaves the particle endless: neither fade nor change of
    // size applies.
    set.addParticle(1.0f, Vector2(10, 20), 0.0f, Vector2(4, 2), index);
    const Color colour(10, 20, 30, 40);
    const Verts verts = drawnBy([&] { set.drawParticles(batch, texture, colour, 3); });
    ASSERT_EQ(6u, verts.size());
    expectNear(Vector2(10, 20), centreOfQuad(verts, 0));
    expectNear(Vector2(4, 2), sizeOfUnturnedQuad(verts, 0));
    EXPECT_EQ(packColor(colour), verts[0].color);
}

TEST_F(ParticleDrawingTest, AFiniteLifeDrawsTheSizeAndColourOverLife) {
    ParticleSet set(1);
    int index = -1;
    set.addParticle(1.0f, Vector2(0, 0), Vector2(0, 0), 0.0f, Vector2(2, 2), Vector2::Zero, Vector2::Zero, 4.0f, 0.0f,
                    0, index);
    set.setParticleEndSize(index, Vector2(6, 6));
    // A quarter second left of a half-second fade gives a factor of 0.5 on all four channels.
    // Alpha 255 becomes 127.5 and is cut to 127.
    set.getParticle(index).life = 0.25f;  // half-way through the fade of 0.5, late in the shrink
    const Color colour(200, 100, 50, 255);
    // The expected size comes from the set itself, so this test ties drawing to getParticleSize
    // and does not check the growth curve.
    const Vector2 size = set.getParticleSize(index);
    Verts verts = drawnBy([&] { set.drawParticles(batch, texture, colour, 0); });
    ASSERT_EQ(6u, verts.size());
    expectNear(size, sizeOfUnturnedQuad(verts, 0));
    EXPECT_EQ(packColor(Color(100, 50, 25, 127)), verts[0].color);

    // Scaled sizes, and no fade when asked for none.
    verts = drawnBy([&] { set.drawParticles(batch, texture, colour, 0, 0.5f, false); });
    expectNear(size * 0.5f, sizeOfUnturnedQuad(verts, 0));
    EXPECT_EQ(packColor(colour), verts[0].color);
}

TEST_F(ParticleDrawingTest, TheDrawOffsetAndTheAngleTurnTogether) {
    ParticleSet set(1);
    int index = -1;
    set.addParticle(1.0f, Vector2(10, 10), 90.0f, Vector2(2, 2), index);
    // The quarter turn takes the offset (3, 0) to (0, 3), which moves the centre from (10, 10) to
    // (10, 13).
    set.getParticle(index).drawOffset = Vector2(3, 0);
    const Verts verts = drawnBy([&] { set.drawParticles(batch, texture, Color::White, 0); });
    ASSERT_EQ(6u, verts.size());
    expectNear(Vector2(10, 13), centreOfQuad(verts, 0));
    // A quarter turn takes corner A, (-1, 1), to (-1, -1).
    expectNear(Vector2(9, 12), Vector2(verts[0].x, verts[0].y));
}

TEST_F(ParticleDrawingTest, EachParticlePicksItsTextureFromTheList) {
    ParticleSet set(3);
    // The texture used first in the set is the second in the list, so ignoring the index would
    // show at once.
    for (int t : {1, 0, 1}) {
        int index = -1;
        set.addParticle(1.0f, Vector2(0, 0), Vector2(0, 0), 0.0f, Vector2(1, 1), Vector2::Zero, Vector2::Zero, -1.0f,
                        0.0f, t, index);
    }
    const std::vector<SharedPtr<Texture> > textures = {texture, other};
    std::vector<unsigned int> names;
    const Verts verts = drawnBy([&] { set.drawParticles(batch, textures, Color::White, 0); }, &names);
    EXPECT_EQ(18u, verts.size());
    // Three quads arrive in two draws: both users of the other texture share one, and it comes
    // first because slot 0 uses it.
    EXPECT_EQ((std::vector<unsigned int>{other->getName(), texture->getName()}), names);
}

TEST_F(ParticleDrawingTest, DeadParticlesAreNotDrawn) {
    ParticleSet set(3);
    int index = -1;
    for (int i = 0; i < 3; ++i) {
        set.addParticle(1.0f, Vector2(0, 0), 0.0f, Vector2(1, 1), index);
    }
    // Slot 1 lies between two live slots, so the drawing has to step over it and go on: 2 * 6 =
    // 12.
    set.removeParticle(1);
    EXPECT_EQ(12u, drawnBy([&] { set.drawParticles(batch, texture, Color::White, 0); }).size());
}

TEST_F(ParticleDrawingTest, ARibbonIsOneStripOf22Vertices) {
    RibbonParticleSet<10> set(2);
    int ribbon = -1, endless = -1;
    // The life of 2 makes this one a ribbon, while the endless particle after it, with life -1,
    // has no strip.
    set.addParticle(1.0f, Vector2(0, 0), Vector2(0, 0), 0.0f, Vector2(2, 1), Vector2::Zero, Vector2::Zero, 2.0f, 0.0f,
                    0, ribbon);
    set.addParticle(1.0f, Vector2(50, 50), Vector2(50, 50), 0.0f, Vector2(4, 4), Vector2::Zero, Vector2::Zero, -1.0f,
                    0.0f, 0, endless);
    // The points are spread along a line so that the strip has a length and a direction.
    for (int k = 0; k < 10; ++k) {
        set.getParticle(ribbon).trail[k] = Vector2(20.0f - static_cast<float>(k), 5.0f);
    }
    const Verts verts = drawnBy([&] { set.drawParticles(batch, texture, Color::White, 0); });
    // The strip as it is built, then the endless particle as a plain quad.
    ASSERT_EQ(28u, verts.size());
    // Building fills the vertex arrays inside the set that the two getters read. The drawn
    // vertices were already copied into verts, so overwriting those arrays is harmless here.
    set._buildRibbonStrip(set.getParticle(ribbon), Color::White);
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(set.getVertexPositions()[i], Vector2(verts[static_cast<size_t>(i)].x, verts[static_cast<size_t>(i)].y)) << i;
        EXPECT_EQ(set.getVertexUVs()[i].y, verts[static_cast<size_t>(i)].v) << i;
    }
    expectNear(Vector2(50, 50), centreOfQuad(verts, 22));
    expectNear(Vector2(4, 4), sizeOfUnturnedQuad(verts, 22));
}

// Slot i sits at x = 10 i with speed i and density i, so position and colour both tell which slot
// a vertex came from. The size of 4 gives a teardrop radius of 2.
FluidParticleSet fluidOfFour() {
    FluidParticleSet set;
    set.initParticles(4);
    for (int i = 0; i < 4; ++i) {
        int index = -1;
        set.addParticle(1.0f, Vector2(10.0f * static_cast<float>(i), 0), Vector2(4, 4), index);
        // Velocity and density are set after the add, because adding resets the density to 0.
        set.getParticle(index).velocity = Vector2(static_cast<float>(i), 0);
        set.getParticle(index).density = static_cast<float>(i);
    }
    return set;
}

TEST_F(ParticleDrawingTest, FluidSpeedViewsColourBySpeedAndSkipMaskedSlots) {
    const FluidParticleSet set = fluidOfFour();
    Verts verts = drawnBy([&] { set.drawParticles(batch, texture, Color::Black, Color::White, 0, 1.0f, 2.0f); });
    ASSERT_EQ(24u, verts.size());
    // Speeds 0 and 1 are at or below the slowest; 3 is beyond the fastest.
    EXPECT_EQ(packColor(Color::Black), verts[0].color);
    // Vertex 6 begins the quad of slot 1 and vertex 18 that of slot 3.
    EXPECT_EQ(packColor(Color::Black), verts[6].color);
    EXPECT_EQ(packColor(Color::White), verts[18].color);
    expectNear(Vector2(4, 4), sizeOfUnturnedQuad(verts, 0));

    // The mask of 1 leaves out the odd slots 1 and 3. The second quad is then slot 2, at x = 20.
    verts = drawnBy([&] { set.drawParticles(batch, texture, Color::Black, Color::White, 0, 0.0f, 4.0f, 1); });
    ASSERT_EQ(12u, verts.size());
    expectNear(Vector2(20, 0), centreOfQuad(verts, 6));
}

TEST_F(ParticleDrawingTest, FluidDensityViewsDrawTeardrops) {
    const FluidParticleSet set = fluidOfFour();
    Verts verts = drawnBy([&] { set.drawParticles(batch, texture, Color::Black, Color::White, 0, nullptr, 0.0f, 3.0f); });
    ASSERT_EQ(40u, verts.size());
    EXPECT_EQ(packColor(Color::Black), verts[0].color);
    EXPECT_EQ(packColor(Color::White), verts[39].color);
    // At rest: an octagon of half the width around the particle, its first point above.
    expectNear(Vector2(10, 2), Vector2(verts[10].x, verts[10].y));

    // The final 2 limits the drawing to the first two slots, which is why vertex 10 still belongs
    // to slot 1 at x = 10.
    verts = drawnBy([&] {
        set.drawParticles(batch, texture, Color::Black, Color::White, 0, nullptr, 0.0f, 3.0f, 2.0f, 14.0f, 2);
    });
    ASSERT_EQ(20u, verts.size());
    // Slot 1: density 1 of 3, so the radius is lerp(2, 14, 1/3) / 2 = 3.
    expectNear(Vector2(10, 3), Vector2(verts[10].x, verts[10].y));

    verts = drawnBy([&] { set.drawParticlesTeardrop(batch, texture, Color::Red, 0); });
    ASSERT_EQ(40u, verts.size());
    // Vertex 25 lies in the third teardrop; this form gives every density the one colour.
    EXPECT_EQ(packColor(Color::Red), verts[25].color);
}

}  // namespace
