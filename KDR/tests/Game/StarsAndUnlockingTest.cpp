/*
 * Checks star counts, the opening of packs and levels, and the score sums of GameSettings against
 * small made-up content. Helpers build the packs and levels as SQL, stars are then set level by
 * level, and the static fields for the current storyline, pack and level select what a call works
 * on. Those fields are shared by the whole program, so the fixture resets them before and after
 * each test. The score test at the end needs neither the fixture nor a database.
 */
#include "GameSettings.h"

#include "Support/PlayerDatabaseFixture.h"

#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace Vorlane;

namespace {

// count levels of a pack, IDs from firstID on; the last bonusCount of them are bonus levels.
std::string levels(const std::string& pack, int firstID, int count, int bonusCount = 0) {
    // Names run from pack_1 while the loop counts from 0. With count 12 and bonusCount 5, i >= 7
    // marks M_8 to M_12 as bonus levels. The count must be at least 1, since VALUES without a row
    // is no valid statement. Columns not named here keep the defaults of the table.
    std::string sql = "INSERT INTO LevelInfo (ID, Name, Filename, PackName, IsBonus) VALUES";
    for (int i = 0; i < count; ++i) {
        std::string name = pack + "_" + std::to_string(i + 1);
        sql += std::string(i ? "," : "") + " (" + std::to_string(firstID + i) + ", '" + name + "', '/Levels/" + name +
               "', '" + pack + "', " + (i >= count - bonusCount ? "1" : "0") + ")";
    }
    return sql + ";";
}

// Storyline 0: the story packs A (open), B (30 stars) and C (60 stars) with 20, 10 and 10
// counted levels, a dated pack E, a coming-soon pack F (70 stars), a promotion pack P and
// a bonus pack; A also holds a level left out of star counts. Storyline 1: promotion packs
// only. Storyline 2: one pack with a bonus level. Storyline 3: M with 12 levels, the last
// 5 bonus levels, and a locked pack at no stars.
std::string packRows(bool bHasLevels) {
    // Each pack's levels have an ID range of their own, with 21 to 30 kept for B. The order by ID
    // is therefore A, B, C even though B's levels are inserted last.
    std::string sql =
        "INSERT INTO LevelPackInfo (ID, PackName, Storyline, PackType, Unlocked, StarsRequired) VALUES"
        " (1, 'A', 0, 0, 1, 0), (2, 'B', 0, 0, 0, 30), (3, 'C', 0, 0, 0, 60), (5, 'E', 0, 2, 0, 0),"
        " (6, 'F', 0, 3, 0, 70), (7, 'P', 0, 1, 0, 0), (-1, 'X', 0, 0, 0, 0),"
        " (11, 'Q', 1, 1, 1, 0), (21, 'L', 2, 0, 1, 0), (31, 'M', 3, 0, 1, 0), (32, 'N', 3, 0, 0, 0);" +
        levels("A", 1, 20) + levels("C", 31, 10) + levels("E", 41, 1) + levels("F", 51, 1) + levels("P", 61, 4) +
        levels("X", 71, 1) + levels("Q", 81, 3) + levels("L", 91, 2, 1) + levels("M", 101, 12, 5) +
        levels("N", 121, 1) +
        "INSERT INTO LevelInfo (ID, Name, Filename, PackName, IgnoreInStarCount) VALUES"
        " (200, 'A_IGNORED', '/Levels/a_ignored', 'A', 1);";
    // Without these levels B still has its pack row and its threshold of 30 stars, which makes it
    // a pack with nothing to play.
    if (bHasLevels) {
        sql += levels("B", 21, 10);
    }
    return sql;
}

class StarsAndUnlockingTest : public KDRTest::PlayerDatabaseTest {
protected:
    // Opens no database: each test does so with the rows it needs, some of them several times.
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        GameSettings::currentStoryline = SL_Tobble;
        GameSettings::currentLevelPackName.clear();
        GameSettings::currentLevelIndex = 0;
        GameSettings::currentLevelIsBonus = false;
    }

    void TearDown() override {
        GameSettings::currentStoryline = SL_Tobble;
        GameSettings::currentLevelPackName.clear();
        GameSettings::currentLevelIndex = 0;
        GameSettings::currentLevelIsBonus = false;
        KDRTest::PlayerDatabaseTest::TearDown();
    }

    static void setStars(const std::string& level, int stars) {
        // The values are bound to the question marks in order, first those of the assignment, then
        // those of the condition.
        ASSERT_TRUE(
            DatabaseManager::updateEntry("LevelInfo", "Stars = ?", "Name = ?", {Property(stars), Property(level)}));
    }

    // Three stars a level in the counted levels of A, B and C, in that order, until the
    // total is spent.
    static void earnStars(int total) {
        // The order by ID decides where the stars go, and the ignored level of A is skipped
        // because its stars would not count towards the total.
        std::vector<std::string> order = KDRTest::firstColumn(
            "SELECT Name FROM LevelInfo WHERE PackName IN ('A', 'B', 'C') AND IgnoreInStarCount = 0 ORDER BY ID");
        for (const std::string& level : order) {
            // For 65 stars, 21 levels get 3, the next gets 2 and the others are set to 0. The 40
            // levels can hold at most 120 stars, or 90 when B has no levels.
            int stars = std::min(3, total);
            setStars(level, stars);
            total -= stars;
        }
    }

    static std::vector<std::string> unlockedPacks() {
        // Covers all storylines, so a pack opened in the wrong one would show up as well.
        return KDRTest::firstColumn("SELECT PackName FROM LevelPackInfo WHERE Unlocked != 0 ORDER BY ID");
    }
};

TEST_F(StarsAndUnlockingTest, StarsAreCountedInTheStorylinesCountedPacks) {
    open(packRows(true));
    // Three levels with 3 stars each make the 9 expected below; everything set after them must
    // leave that sum alone.
    for (const char* level : {"A_1", "A_20", "B_3"}) {
        setStars(level, 3);
    }
    // Not counted: a promotion pack, a level left out of star counts, another storyline.
    setStars("P_1", 3);
    setStars("A_IGNORED", 3);
    setStars("M_1", 1);
    setStars("M_12", 1);
    setStars("L_2", 2);

    EXPECT_EQ(9, GameSettings::getStarCount(SL_Tobble));
    EXPECT_EQ(9, GameSettings::getStarCount(SL_Tobble, false));
    EXPECT_EQ(0, GameSettings::getStarCount(SL_Tobble, true));
    EXPECT_EQ(2, GameSettings::getStarCount(SL_Mystery, true));
    EXPECT_EQ(2, GameSettings::getStarCount(SL_LostLevels));
    // Bonus levels of every storyline.
    EXPECT_EQ(3, GameSettings::getBonusLevelStarCount());

    // Without an argument the current storyline is counted, here the two stars of M_1 and M_12.
    GameSettings::currentStoryline = SL_Mystery;
    EXPECT_EQ(2, GameSettings::getStarCount());
}

TEST_F(StarsAndUnlockingTest, LevelAndStarTotals) {
    open(packRows(true));
    // A, B and C, and the dated, coming-soon and bonus packs.
    EXPECT_EQ(43, GameSettings::getTotalLevelCount(SL_Tobble, false));
    // The 12 levels of M, bonus levels included, and the one of the locked pack N: a pack need not
    // be open for its levels to count.
    EXPECT_EQ(13, GameSettings::getTotalLevelCount(SL_Mystery, true));
    EXPECT_EQ(5, GameSettings::getBonusLevelCount());
    EXPECT_EQ(3 * 43 + 5, GameSettings::getTotalStarCount(SL_Tobble));
    EXPECT_EQ(3 * 2 + 5, GameSettings::getTotalStarCount(SL_LostLevels));
    // One mystery duck a level.
    EXPECT_EQ(13, GameSettings::getTotalStarCount(SL_Mystery));
}

TEST_F(StarsAndUnlockingTest, TotalsOfTheExampleContent) {
    open("INSERT INTO LevelPackInfo (ID, PackName, Storyline, PackType) VALUES (1, 'A', 0, 0), (31, 'M', 3, 0);" +
         levels("A", 1, 40) + levels("M", 101, 12, 5));
    // 40 levels at three stars are 120, and the five bonus levels of M add one each although they
    // belong to another storyline. The mystery total is simply its 12 levels, with no bonus added
    // a second time.
    EXPECT_EQ(125, GameSettings::getTotalStarCount(SL_Tobble));
    EXPECT_EQ(12, GameSettings::getTotalStarCount(SL_Mystery));
}

TEST_F(StarsAndUnlockingTest, AStorylineWithoutCountedPacksHasNothingToCount) {
    open(packRows(true));
    setStars("A_1", 3);
    setStars("Q_1", 2);
    // The two stars of Q_1 are in a promotion pack and do not count. The total further down is
    // still 5, which is 3 * 0 plus the bonus levels.
    EXPECT_EQ(0, GameSettings::getStarCount(SL_Bartle));
    EXPECT_EQ(0, GameSettings::getTotalLevelCount(SL_Bartle, false));
    EXPECT_EQ(5, GameSettings::getTotalStarCount(SL_Bartle));
    // A number that no pack uses as its storyline gives 0.
    EXPECT_EQ(0, GameSettings::getStarCount(static_cast<StorylineType>(7)));
}

TEST_F(StarsAndUnlockingTest, PacksContainingLevels) {
    open(packRows(false));
    EXPECT_TRUE(GameSettings::packContainsLevels("A"));
    // B has a pack row but no levels and Z has neither; both get the same answer.
    EXPECT_FALSE(GameSettings::packContainsLevels("B"));
    EXPECT_FALSE(GameSettings::packContainsLevels("Z"));
}

TEST_F(StarsAndUnlockingTest, StarsOpenEveryPackWhoseThresholdTheyReach) {
    const struct {
        int stars;
        bool result;
        // Place of the last pack opened, counted from 0 within the storyline: A, B, C, E, F. With
        // 75 stars F opens at 4, since E holds place 3 while staying closed. The promotion and
        // bonus packs take no place.
        int position;
        std::vector<std::string> unlocked;
    } cases[] = {
        {65, true, 2, {"A", "B", "C"}},
        {45, true, 1, {"A", "B"}},
        {20, false, -7, {"A"}},
        // The coming-soon pack counts; the dated one only takes its place.
        {75, true, 4, {"A", "B", "C", "F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        open(packRows(true));
        earnStars(c.stars);
        // Confirms the setup first: if the stars were not counted as intended, the thresholds
        // would be tested with the wrong number.
        ASSERT_EQ(c.stars, GameSettings::getStarCount());
        // An arbitrary value that no place can have, so the case with 20 stars shows that the
        // output is left alone when nothing opens.
        int position = -7;
        EXPECT_EQ(c.result, GameSettings::unlockNextLevelPack(position));
        EXPECT_EQ(c.position, position);
        std::vector<std::string> expected = c.unlocked;
        // Open from the start in other storylines; they are part of every result because the query
        // is not limited to one.
        for (const char* alreadyOpen : {"Q", "L", "M"}) {
            expected.push_back(alreadyOpen);
        }
        std::vector<std::string> found = unlockedPacks();
        // Both lists are sorted so that the comparison is about which packs are open and not about
        // their order.
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(expected, found);
    }
}

TEST_F(StarsAndUnlockingTest, APackWithoutLevelsIsSkippedAndTakesNoPosition) {
    open(packRows(false));
    // With no levels in B, the 5 stars beyond A's 60 go to C_1 and C_2, so the thresholds of both
    // B and C are reached.
    earnStars(65);
    ASSERT_EQ(65, GameSettings::getStarCount());
    // Both captures have to be in place before the call. The message must reach the log, and
    // nothing may reach the captured output.
    TestSupport::CapturedOutput output;
    VorlaneTest::LogCapture log;
    int position = -7;
    EXPECT_TRUE(GameSettings::unlockNextLevelPack(position));
    // C has place 1 here and not 2, as B is left out of the counting.
    EXPECT_EQ(1, position);
    EXPECT_TRUE(log.contains("Trying to unlock a pack without any levels!"));
    EXPECT_EQ("", output.text());
    EXPECT_EQ((std::vector<std::string>{"A", "C", "Q", "L", "M"}), unlockedPacks());
}

TEST_F(StarsAndUnlockingTest, OnlyTheCurrentStorylinesPacksOpen) {
    open(packRows(true));
    GameSettings::currentStoryline = SL_Mystery;
    int position = -7;
    // N needs no stars and opens at place 1, after M. The packs E, P and X of storyline 0 also
    // require none, yet stay closed.
    EXPECT_TRUE(GameSettings::unlockNextLevelPack(position));
    EXPECT_EQ(1, position);
    EXPECT_EQ((std::vector<std::string>{"A", "Q", "L", "M", "N"}), unlockedPacks());
}

TEST_F(StarsAndUnlockingTest, TheStoryPackThatMoreStarsWouldOpen) {
    open(packRows(true));
    earnStars(25);
    int packId = -7;
    // The second argument is added to the stars already earned: 25 + 5 just reaches the 30 of B,
    // while 25 + 4 falls short. The output is the ID of the pack, not its place as in
    // unlockNextLevelPack, and it is not written when the answer is no.
    EXPECT_TRUE(GameSettings::canUnlockNextLevelPack(packId, 5));
    EXPECT_EQ(2, packId);

    packId = -7;
    EXPECT_FALSE(GameSettings::canUnlockNextLevelPack(packId, 4));
    EXPECT_EQ(-7, packId);

    // Opened packs are passed over; the coming-soon pack is no story pack here.
    DatabaseManager::updateEntry("LevelPackInfo", "Unlocked = ?", "PackName = ?", {Property(1), Property("B")});
    // 25 + 35 is exactly the 60 that C requires. B has to be opened by hand first, otherwise it
    // would still be the next one.
    EXPECT_TRUE(GameSettings::canUnlockNextLevelPack(packId, 35));
    EXPECT_EQ(3, packId);
    DatabaseManager::updateEntry("LevelPackInfo", "Unlocked = ?", "PackName = ?", {Property(1), Property("C")});
    packId = -7;
    // 125 stars would be more than the 70 of F, so it is the kind of pack and not the threshold
    // that rules it out.
    EXPECT_FALSE(GameSettings::canUnlockNextLevelPack(packId, 100));
    EXPECT_EQ(-7, packId);
}

// A pack of ten regular levels and a bonus level; the level at position 4 varies.
const std::string kNextLevelRows = "INSERT INTO LevelPackInfo (ID, PackName) VALUES (1, 'N');" + levels("N", 1, 11, 1);

TEST_F(StarsAndUnlockingTest, WhetherTheNextLevelOpensByWinning) {
    const struct {
        int type;
        int available;
        int unlocked;
        int isBonus;
        // Whether the way on is open, which also holds for a level that is already unlocked. The
        // next field is true only when the call itself unlocks the level, so it is false for the
        // cases that start with unlocked at 1.
        bool unlockable;
        bool unlockResult;
        int unlockedAfter;
    } cases[] = {
        {0, 1, 0, 0, true, true, 1},
        {1, 1, 0, 0, true, true, 1},
        {1, 0, 0, 0, false, false, 0},
        // Unlocked by other means.
        {1, 0, 1, 0, true, false, 1},
        {2, 1, 0, 0, false, false, 0},
        {2, 1, 1, 0, true, false, 1},
        {0, 1, 0, 1, false, false, 0},
        {0, 1, 1, 1, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " available " + std::to_string(c.available) + " unlocked " +
                     std::to_string(c.unlocked) + " bonus " + std::to_string(c.isBonus));
        open(kNextLevelRows);
        DatabaseManager::updateEntry(
            "LevelInfo", "Type = ?, Available = ?, Unlocked = ?, IsBonus = ?", "Name = ?",
            {Property(c.type), Property(c.available), Property(c.unlocked), Property(c.isBonus), Property("N_5")});
        GameSettings::currentLevelPackName = "N";
        // Positions count from 0: the current level is N_4 and the next one is N_5, the level
        // changed above.
        GameSettings::currentLevelIndex = 3;
        // Asked before unlocking, because a level that has just been unlocked would count as open
        // whatever its type.
        EXPECT_EQ(c.unlockable, GameSettings::nextLevelUnlockable());
        EXPECT_EQ(c.unlockResult, GameSettings::unlockNextLevel());
        EXPECT_EQ((std::vector<std::string>{std::to_string(c.unlockedAfter)}),
                  KDRTest::firstColumn("SELECT Unlocked FROM LevelInfo WHERE Name = 'N_5'"));
        // No level but the next may be opened along the way.
        EXPECT_EQ((std::vector<std::string>{"0"}),
                  KDRTest::firstColumn("SELECT COUNT(*) FROM LevelInfo WHERE Unlocked != 0 AND Name != 'N_5'"));
    }
}

TEST_F(StarsAndUnlockingTest, TheEndOfAPack) {
    open(kNextLevelRows);
    GameSettings::currentLevelPackName = "N";
    const struct {
        int index;
        bool last;
    } cases[] = {{8, false}, {9, true}, {10, false}};
    // Place 9 is N_10, the last regular level. Place 10 is the bonus level N_11, which does not
    // count as the end of the pack although nothing follows it.
    for (const auto& c : cases) {
        GameSettings::currentLevelIndex = c.index;
        EXPECT_EQ(c.last, GameSettings::onLastLevelInPack()) << c.index;
    }

    // After the last level of a pack holding only regular levels the way on is open, and
    // winning it unlocks nothing.
    open("INSERT INTO LevelPackInfo (ID, PackName) VALUES (1, 'N');" + levels("N", 1, 10));
    GameSettings::currentLevelIndex = 9;
    EXPECT_TRUE(GameSettings::onLastLevelInPack());
    EXPECT_TRUE(GameSettings::nextLevelUnlockable());
    // True here does not mean that a row changed: at the end of the pack there is no next level to
    // write, as the count below shows.
    EXPECT_TRUE(GameSettings::unlockNextLevel());
    EXPECT_EQ((std::vector<std::string>{"0"}),
              KDRTest::firstColumn("SELECT COUNT(*) FROM LevelInfo WHERE Unlocked != 0"));

    GameSettings::currentLevelPackName.clear();
    // A pack with no levels has a count of 0, and -1 is then one less than the count. A bare
    // comparison of the two would call this the last level.
    GameSettings::currentLevelIndex = -1;
    EXPECT_FALSE(GameSettings::onLastLevelInPack());
}

TEST_F(StarsAndUnlockingTest, ABonusLevelOrAnUnknownPackUnlocksNothing) {
    open(kNextLevelRows);
    GameSettings::currentLevelPackName = "N";
    GameSettings::currentLevelIndex = 3;
    // The place stays at 3, where a regular level follows, so it is the bonus flag that stops the
    // unlocking.
    GameSettings::currentLevelIsBonus = true;
    EXPECT_FALSE(GameSettings::unlockNextLevel());
    GameSettings::currentLevelIsBonus = false;
    // A pack that does not exist must not be taken for the end of a pack, where both calls return
    // true.
    GameSettings::currentLevelPackName = "GONE";
    EXPECT_FALSE(GameSettings::nextLevelUnlockable());
    EXPECT_FALSE(GameSettings::unlockNextLevel());
    EXPECT_EQ((std::vector<std::string>{"0"}),
              KDRTest::firstColumn("SELECT COUNT(*) FROM LevelInfo WHERE Unlocked != 0"));
}

TEST(LevelScoreTest, TimeBonusDucksAndExtraDrops) {
    const struct {
        int playTime;
        int parTime;
        int stars;
        int extraDrops;
        // Time bonus, stars, extra drops and their sum, in this order. At 40 seconds against 60 it
        // is 20 * 10 = 200, 3 * 100 = 300 and 12 * 10 = 120, together 620. Going over the par time
        // gives 0 and not a negative bonus, whereas negative drops do lower the sum: 200 - 30 =
        // 170.
        std::vector<int> scores;
    } cases[] = {
        {40, 60, 3, 12, {200, 300, 120, 620}},
        {75, 60, 0, 0, {0, 0, 0, 0}},
        {60, 60, 2, -3, {0, 200, -30, 170}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scores, GameSettings::calculateScores(c.playTime, c.parTime, c.stars, c.extraDrops))
            << c.playTime << " " << c.parTime << " " << c.stars << " " << c.extraDrops;
    }
}

}  // namespace
