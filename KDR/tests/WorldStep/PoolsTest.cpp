/*
 * Checks the fills that gather a pool of neighbouring fluid particles or a connected region of one
 * material, and the two actions on a fluid pool: removing it and turning it into another fluid. A
 * fluid pool is a set of particle indices, to be read together with the seed's fluid type, while a
 * material pool is a set of grid cells. The fluid tests place particles around a seed; the
 * material tests fill the world's grid first, since the search reads its cells.
 */
#include "WorldStepFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace CascadoriaConstants;
using Cascadoria::GridCell;
using Cascadoria::ParticleDescription;
using Cascadoria::WorldStepTestAccess;
using Vorlane::Vector2;

namespace {

class FluidPoolTest : public WorldStepTest::WorldFixture {
protected:
    // Water's kernel radius is the reach at factor 1.
    float reach() const { return FluidDescriptions[FT_Rodur].kernelRadius; }
};

TEST_F(FluidPoolTest, APoolFollowsChainsShorterThanTheReach) {
    // With R for the reach, the water stands at 0, 0.9R and 1.8R, so the third joins through the
    // second and not from the seed. The fourth, at 3.7R, is 1.9R past the third. On the left, the
    // mud at -0.45R and -1.35R would link the seed to the water at -1.8R if other fluids counted.
    const float step = reach() * 0.9f;
    const ParticleDescription seed = add(FT_Rodur, Vector2(0.0f, 0.0f));
    const ParticleDescription second = add(FT_Rodur, Vector2(step, 0.0f));
    const ParticleDescription third = add(FT_Rodur, Vector2(2.0f * step, 0.0f));
    add(FT_Rodur, Vector2(3.0f * step + reach(), 0.0f));
    // Other fluid closer than the reach never joins, and does not bridge a gap.
    add(FT_Mud, Vector2(-0.5f * step, 0.0f));
    add(FT_Mud, Vector2(-1.5f * step, 0.0f));
    const ParticleDescription beyondMud = add(FT_Rodur, Vector2(-2.0f * step, 0.0f));
    (void)beyondMud;

    std::set<unsigned int> pool;
    WorldStepTestAccess::findFluidPool(*world, seed, 1.0f, pool);

    const std::set<unsigned int> expected = {static_cast<unsigned int>(seed.mParticleIndex),
                                             static_cast<unsigned int>(second.mParticleIndex),
                                             static_cast<unsigned int>(third.mParticleIndex)};
    EXPECT_EQ(pool, expected);
}

TEST_F(FluidPoolTest, ALoneSeedIsItsOwnPool) {
    add(FT_Rodur, Vector2(-10.0f, 0.0f));
    const ParticleDescription seed = add(FT_Rodur, Vector2(0.0f, 0.0f));
    // At half the reach this neighbour would join at factor 1, but not at the 0.4 used below.
    add(FT_Rodur, Vector2(reach() * 0.5f, 0.0f));

    std::set<unsigned int> pool;
    // A smaller factor shortens the reach below the neighbour's distance.
    WorldStepTestAccess::findFluidPool(*world, seed, 0.4f, pool);

    EXPECT_EQ(pool, std::set<unsigned int>{static_cast<unsigned int>(seed.mParticleIndex)});
}

TEST_F(FluidPoolTest, DeadSlotsDoNotJoin) {
    const ParticleDescription seed = add(FT_Rodur, Vector2(0.0f, 0.0f));
    const ParticleDescription removed = add(FT_Rodur, Vector2(0.5f, 0.0f));
    fluids->removeParticle(removed);

    std::set<unsigned int> pool;
    WorldStepTestAccess::findFluidPool(*world, seed, 1.0f, pool);

    EXPECT_EQ(pool.size(), 1u);
}

TEST_F(FluidPoolTest, KillingAPoolRemovesExactlyItsParticles) {
    const ParticleDescription seed = add(FT_Rodur, Vector2(0.0f, 0.0f));
    add(FT_Rodur, Vector2(1.0f, 0.0f));
    add(FT_Rodur, Vector2(2.0f, 0.0f));
    const ParticleDescription apart = add(FT_Rodur, Vector2(15.0f, 0.0f));
    const ParticleDescription mud = add(FT_Mud, Vector2(0.5f, 0.0f));

    WorldStepTestAccess::killFluidPool(*world, seed, 1.0f);

    EXPECT_EQ(live(FT_Rodur), 1);
    EXPECT_TRUE(alive(apart));
    EXPECT_TRUE(alive(mud));
}

TEST_F(FluidPoolTest, ConvertingAPoolMovesEveryPooledParticle) {
    const ParticleDescription seed = add(FT_Rodur, Vector2(0.0f, 0.0f));
    const ParticleDescription second = add(FT_Rodur, Vector2(1.0f, 0.0f));
    add(FT_Rodur, Vector2(15.0f, 0.0f));
    std::set<unsigned int> pool;
    WorldStepTestAccess::findFluidPool(*world, seed, 1.0f, pool);
    ASSERT_EQ(pool.size(), 2u);

    // The indices in pool belong to the seed's fluid, so the seed passed here must be of the type
    // the pool was gathered from.
    WorldStepTestAccess::convertPool(*world, seed, pool, FT_Contaminated);

    EXPECT_EQ(live(FT_Rodur), 1);
    EXPECT_EQ(live(FT_Contaminated), 2);
    // The old descriptions go dead because the particles now live under the new type; code holding
    // one must not take it for the converted particle.
    EXPECT_FALSE(alive(seed));
    EXPECT_FALSE(alive(second));
}

class MaterialPoolTest : public WorldStepTest::WorldFixture {
protected:
    // Rows of text, '#' dirt, '.' empty, 'r' rock.
    void paint(const std::vector<std::string>& rows) {
        // The first row sets the width, so no later row may be shorter. The first line of text is
        // y = 0 in the grid, and characters other than '#' and 'r' come out as empty.
        const int columns = static_cast<int>(rows[0].size());
        WorldStepTestAccess::giveMaterialGrid(*world, columns, static_cast<int>(rows.size()));
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < columns; ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                WorldStepTestAccess::cell(*world, x, y).material =
                    static_cast<unsigned char>(c == '#' ? MT_Dirt : c == 'r' ? MT_Rock : MT_Empty);
            }
        }
    }
    std::set<GridCell> pool(const GridCell& seed, MaterialType material) {
        std::set<GridCell> cells;
        WorldStepTestAccess::findMaterialPool(*world, seed, material, cells);
        return cells;
    }
};

TEST_F(MaterialPoolTest, FillsTheConnectedRegionOfTheMaterial) {
    paint({
        "##r..",
        "#.r.#",
        "##r##",
        ".....",
        ".....",
    });
    // The fill goes round the empty cell (1, 1) by way of column 0. For the second seed, (3, 2),
    // the cell (4, 2) is dirt right beside it but lies in the last column, which the fill does not
    // enter.
    const std::set<GridCell> expected = {GridCell(0, 0), GridCell(1, 0), GridCell(0, 1), GridCell(0, 2),
                                         GridCell(1, 2)};
    EXPECT_EQ(pool(GridCell(0, 0), MT_Dirt), expected);
    // Diagonal neighbours are not connected; the rock wall splits the dirt.
    EXPECT_EQ(pool(GridCell(3, 2), MT_Dirt), (std::set<GridCell>{GridCell(3, 2)}));
}

TEST_F(MaterialPoolTest, TheLastRowAndColumnAreNeverEntered) {
    paint({
        "####",
        "####",
        "####",
        "####",
    });
    const std::set<GridCell> inner = pool(GridCell(0, 0), MT_Dirt);
    EXPECT_EQ(inner.size(), 9u);
    for (const GridCell& c : inner) {
        EXPECT_LT(c.xDiv, 3);
        EXPECT_LT(c.yDiv, 3);
    }
    // A seed in the last row climbs out of it but never runs along it.
    const std::set<GridCell> fromBottom = pool(GridCell(1, 3), MT_Dirt);
    // The seed (1, 3) plus the nine inner cells, which it reaches through (1, 2).
    EXPECT_EQ(fromBottom.size(), 10u);
    EXPECT_EQ(fromBottom.count(GridCell(0, 3)), 0u);
    EXPECT_EQ(fromBottom.count(GridCell(2, 3)), 0u);
}

TEST_F(MaterialPoolTest, TheSeedJoinsWhateverItHolds) {
    paint({
        "...",
        ".#.",
        "...",
    });
    // The seed is added whatever its material, but its neighbours (1, 0) and (0, 1) are empty and
    // stop the dirt search. Searching for empty, the fill can enter the four cells with x and y
    // below 2; (1, 1) is dirt, so three remain.
    EXPECT_EQ(pool(GridCell(0, 0), MT_Dirt), (std::set<GridCell>{GridCell(0, 0)}));
    EXPECT_EQ(pool(GridCell(0, 0), MT_Empty).size(), 3u);
}

// One region of a quarter of a million cells: a recursive fill would need as many frames.
TEST_F(MaterialPoolTest, AHugeRegionFillsWithoutExhaustingTheStack) {
    const int side = 500;
    WorldStepTestAccess::giveMaterialGrid(*world, side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            WorldStepTestAccess::cell(*world, x, y).material = MT_Dirt;
        }
    }
    // 499 × 499 = 249001 cells, as the last row and column stay out.
    EXPECT_EQ(pool(GridCell(side / 2, side / 2), MT_Dirt).size(), static_cast<size_t>((side - 1) * (side - 1)));
}

}  // namespace
