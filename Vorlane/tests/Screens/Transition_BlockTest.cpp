/*
 * Checks a transition that covers the screen with a grid of cells and then uncovers it. The tests
 * hand setup a length and a property list, feed update with frame times, and compare the phase it
 * returns and the number of cells shown. The fixture sets a 1280 by 720 resolution first, because
 * the expected cell sizes and centres are worked out from it.
 */
#include "Screens/Transition_Block.h"

#include "Graphics/ScreenCoord.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vorlane;

namespace {

PropertyList grid(float columns, float rows) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_blockDimensions, Property(Vector2(columns, rows)));
    return properties;
}

class TransitionBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        // A fixed seed makes whatever is drawn from std::rand repeat from run to run. The tests
        // check how many cells show, not which ones.
        std::srand(7);
    }
};

}  // namespace

TEST_F(TransitionBlockTest, TheDefaultGridHasTenColumnsAndFifteenRows) {
    Transition_Block block;
    block.setup(0.5f);
    EXPECT_EQ(block.getColumns(), 10);
    EXPECT_EQ(block.getRows(), 15);
    EXPECT_EQ(block.getCellCount(), 150);
    EXPECT_EQ(block.getCellSize(), Vector2(128, 48));
    EXPECT_EQ(block.getShownCellCount(), 0);
    EXPECT_EQ(block.getColor(), Color(0, 0, 0, 255));
}

TEST_F(TransitionBlockTest, CellsLieRowByRow) {
    Transition_Block block;
    block.setup(0.5f, grid(4, 3));
    EXPECT_EQ(block.getCellCount(), 12);
    EXPECT_EQ(block.getCellSize(), Vector2(320, 240));
    struct Case {
        int cell;
        Vector2 centre;
    };
    // With 4 columns, cell 5 is column 1 of row 1, so its centre is (1.5 * 320, 1.5 * 240) = (480,
    // 360).
    const Case cases[] = {{0, Vector2(160, 120)}, {3, Vector2(1120, 120)}, {5, Vector2(480, 360)},
                          {11, Vector2(1120, 600)}};
    for (const Case& c : cases) {
        EXPECT_EQ(block.getCellCenter(c.cell), c.centre) << "cell " << c.cell;
    }
}

TEST_F(TransitionBlockTest, CellsAppearAndDisappearWithTheFractionOfEachHalf) {
    Transition_Block block;
    PropertyList properties = grid(4, 3);
    properties.setValueForKey(Transition::tk_pauseLength, Property(0.5f));
    properties.setValueForKey(Transition::tk_color, Property(Color::Red));
    block.setup(1.0f, properties);
    EXPECT_EQ(block.getColor(), Color::Red);
    struct Step {
        float dt;
        unsigned int phase;
        int shown;
    };
    // Halves of 0.5 s around a 0.5 s pause.
    const Step steps[] = {
        {0.125f, 1, 3},  {0.125f, 1, 6}, {0.2f, 1, 10}, {0.05f, 1, 12}, {0.0f, 2, 12},  {0.25f, 3, 12},
        {0.2f, 3, 12},   {0.175f, 3, 9}, {0.125f, 3, 6}, {0.2f, 3, 2},  {0.05f, 4, 0},
    };
    // Counts are cut to whole cells in both halves: at 0.45 s, 0.9 * 12 = 10.8 gives 10 shown, and
    // at 1.45 s 10 are gone, which leaves 2. The step of 0 s still moves phase 1 on to 2.
    for (const Step& step : steps) {
        EXPECT_EQ(block.update(step.dt), step.phase) << "after " << block.getElapsedTime();
        EXPECT_EQ(block.getShownCellCount(), step.shown) << "after " << block.getElapsedTime();
    }
}

TEST_F(TransitionBlockTest, ADimensionsKeyThatIsNoGridKeepsTheDefaultAndLogs) {
    // No columns, a negative row count, less than one whole column, and 10,000,000,000 cells, more
    // than a 32-bit int can count.
    const Vector2 broken[] = {Vector2(0, 3), Vector2(4, -2), Vector2(0.5f, 8), Vector2(100000, 100000)};
    for (const Vector2& dimensions : broken) {
        VorlaneTest::LogCapture log;
        Transition_Block block;
        block.setup(0.5f, grid(dimensions.x, dimensions.y));
        EXPECT_EQ(block.getCellCount(), 150) << dimensions.x << " by " << dimensions.y;
        EXPECT_EQ(log.errorCount(), 1u);
        // Goes past the 0.25 s half, but the covered phase is returned by the update after this
        // one.
        block.update(0.3f);
        EXPECT_EQ(block.update(0.3f), 2u);
        EXPECT_EQ(block.getShownCellCount(), 150);
    }
}

TEST_F(TransitionBlockTest, ItsInAndOutKeysSetTheFlags) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_blockIn, Property(0));
    properties.setValueForKey(Transition::tk_blockOut, Property(1));
    Transition_Block block;
    block.setup(0.5f, properties);
    EXPECT_FALSE(block.getInFlag());
    EXPECT_TRUE(block.getOutFlag());
}
