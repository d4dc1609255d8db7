/*
 * These tests fill a small achievements table, load it through the singleton manager and compare
 * what the manager holds, broadcasts and writes back. A load builds two views of the same rows: a
 * list in sorting-group order, and a map from identifier to an entry of that list. Progress leaves
 * the manager as messages, which a listener records in order of arrival. Because the manager
 * outlives a test, each fixture test opens its own table and loads from it before checking.
 */
#include "Utilities/AchievementManager.h"

#include "DatabaseFixture.h"

#include "Utilities/BroadcastManager.h"
#include "Utilities/MessageReceiver.h"
#include "Utilities/Message_AchievementUnlocked.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Vorlane;
using namespace UtilitiesTest;

namespace {

// The INSERT statements below name no columns, so their values must follow this column order.
const std::string kSchema =
    "CREATE TABLE achievements (ID TEXT, Hidden INTEGER, PreEarnedDescription TEXT, EarnedDescription TEXT,"
    " FacebookDescription TEXT, Image TEXT, Points INTEGER, PercentComplete REAL, SortingGroup INTEGER);";

// Defined after kSchema because it copies that string during static initialization, which runs top
// to bottom within a file. 'swim' is inserted first but has the highest group, so insertion order
// cannot be mistaken for group order.
const std::string kAchievements =
    kSchema +
    "INSERT INTO achievements VALUES ('swim', 0, 'Swim far', 'Swam far', 'I swam far', 'swim.png', 10, 50, 2);"
    "INSERT INTO achievements VALUES ('dig', 1, 'Dig deep', 'Dug deep', 'I dug deep', 'dig.png', 20, 0, 1);"
    "INSERT INTO achievements VALUES ('burn', 0, 'Burn it', 'Burnt it', 'I burnt it', 'burn.png', 30, 100, 1);";

typedef std::vector<std::pair<std::string, float>> Announced;

// Hears the game category and writes down every unlock message.
class UnlockListener : public MessageReceiver {
public:
    // Subscribes to the game category, so a listener has to exist before the manager sends
    // anything.
    UnlockListener() : MessageReceiver(MC_GAME) {}

    int messageRx(const Message& message) override {
        EXPECT_EQ(MC_GAME, message.mCategory);
        EXPECT_EQ(0u, message.mID);
        const Property* identifier =
            message.mProperties.getValueForKey(Message_AchievementUnlocked::kPropAchievementIdentifier);
        const Property* percent =
            message.mProperties.getValueForKey(Message_AchievementUnlocked::kPropAchievementPercent);
        EXPECT_TRUE(identifier && percent);
        // EXPECT_TRUE records a failure but carries on, so this check is needed before the
        // pointers are used.
        if (identifier && percent) {
            EXPECT_EQ(Property::TYPE_FLOAT, percent->getType());
            heard.emplace_back(identifier->asString(), percent->asFloat());
        }
        return 0;
    }

    Announced heard;
};

class AchievementManagerTest : public DatabaseFixture {
protected:
    // The base setup runs first. The image path is a prefix for the Image column: "dig.png"
    // becomes "Images/Achievements/dig.png".
    void SetUp() override {
        DatabaseFixture::SetUp();
        manager->setImageBasePath("Images/Achievements/");
    }

    std::vector<std::string> displayOrder() const {
        std::vector<std::string> identifiers;
        for (const Achievement& achievement : manager->getSortedAchievements()) {
            identifiers.push_back(achievement.mIdentifier);
        }
        return identifiers;
    }

    AchievementManager* manager = AchievementManager::getInstancePtr();
};

TEST_F(AchievementManagerTest, RowsLoadInSortingGroupOrder) {
    open(kAchievements);
    manager->loadAchievements("achievements");
    std::vector<std::string> order = displayOrder();
    ASSERT_EQ(3u, order.size());
    // The two rows of group 1 in either order, then the row of group 2.
    EXPECT_EQ((std::set<std::string>{"burn", "dig"}), (std::set<std::string>{order[0], order[1]}));
    EXPECT_EQ("swim", order[2]);

    ASSERT_EQ(3u, manager->getAchievements().size());
    const Achievement& dig = *manager->getAchievements().at("dig");
    EXPECT_EQ("Dig deep", dig.mPreEarnedDescription);
    EXPECT_EQ("Dug deep", dig.mEarnedDescription);
    EXPECT_EQ("I dug deep", dig.mFacebookDescription);
    EXPECT_EQ("Images/Achievements/dig.png", dig.mImage);
    EXPECT_EQ(20, dig.mPoints);
    EXPECT_EQ(0.0f, dig.mPercentComplete);
    EXPECT_TRUE(dig.mHidden);
    EXPECT_EQ(50.0f, manager->getAchievements().at("swim")->mPercentComplete);
    for (const Achievement& achievement : manager->getSortedAchievements()) {
        // Compares addresses, not contents: the map must point at the very entries of the sorted
        // list.
        EXPECT_EQ(&achievement, manager->getAchievements().at(achievement.mIdentifier));
    }
}

// The second load must rebuild both views. Rows left over from the first would give more than four
// entries, and map pointers kept from the old list would fail the address comparison.
TEST_F(AchievementManagerTest, ALaterLoadReplacesTheEarlierOne) {
    open(kAchievements);
    manager->loadAchievements("achievements");
    ASSERT_TRUE(DatabaseManager::queryDatabase(
        "INSERT INTO achievements VALUES ('fly', 0, 'a', 'b', 'c', 'fly.png', 5, 25, 3)"));
    manager->loadAchievements("achievements");
    ASSERT_EQ(4u, manager->getSortedAchievements().size());
    ASSERT_EQ(4u, manager->getAchievements().size());
    for (const Achievement& achievement : manager->getSortedAchievements()) {
        EXPECT_EQ(&achievement, manager->getAchievements().at(achievement.mIdentifier));
    }
    EXPECT_EQ(25.0f, manager->getAchievements().at("fly")->mPercentComplete);
}

// The list keeps both rows while the map has room for one. The row of group 2 is loaded after that
// of group 1, so "second" ends up in the map.
TEST_F(AchievementManagerTest, ALaterRowWithTheSameIdentifierWinsTheMap) {
    open(kSchema +
         "INSERT INTO achievements VALUES ('twice', 0, 'first', '', '', '', 1, 0, 1);"
         "INSERT INTO achievements VALUES ('twice', 0, 'second', '', '', '', 2, 0, 2);");
    manager->loadAchievements("achievements");
    EXPECT_EQ(2u, manager->getSortedAchievements().size());
    ASSERT_EQ(1u, manager->getAchievements().size());
    EXPECT_EQ("second", manager->getAchievements().at("twice")->mPreEarnedDescription);
}

// 'dig' has zero progress and is skipped. The others arrive as burn at 100, then swim at 50,
// although swim was inserted first.
TEST_F(AchievementManagerTest, ProgressIsBroadcastOnlyAboveZeroInIdentifierOrder) {
    open(kAchievements);
    manager->loadAchievements("achievements");
    UnlockListener listener;
    manager->sendAchievementsToPlatform();
    EXPECT_EQ((Announced{{"burn", 100.0f}, {"swim", 50.0f}}), listener.heard);
}

TEST_F(AchievementManagerTest, ResettingClearsProgressInMemoryAndInTheTable) {
    open(kAchievements);
    manager->loadAchievements("achievements");
    manager->resetAchievementProgress();
    for (const Achievement& achievement : manager->getSortedAchievements()) {
        EXPECT_EQ(0.0f, achievement.mPercentComplete) << achievement.mIdentifier;
    }
    // The column is REAL, so a stored zero reads back as the text "0.0".
    EXPECT_EQ((Texts{"0.0", "0.0", "0.0"}), column("SELECT PercentComplete FROM achievements"));
    UnlockListener listener;
    manager->sendAchievementsToPlatform();
    // With all progress at zero, nothing is left to announce.
    EXPECT_TRUE(listener.heard.empty());
}

// Loading, resetting and sending must all cope with having no rows.
TEST_F(AchievementManagerTest, AnEmptyTableGivesAnEmptyManager) {
    open(kSchema);
    manager->loadAchievements("achievements");
    manager->resetAchievementProgress();
    UnlockListener listener;
    manager->sendAchievementsToPlatform();
    EXPECT_TRUE(manager->getAchievements().empty());
    EXPECT_TRUE(manager->getSortedAchievements().empty());
    EXPECT_TRUE(listener.heard.empty());
}

// The first load fills the manager, so the empty views afterwards show that a failed load discards
// the earlier rows instead of keeping them. Capturing starts between the two loads and sees a
// single error.
TEST_F(AchievementManagerTest, AMissingTableIsLoggedAndLoadsNothing) {
    open(kAchievements);
    manager->loadAchievements("achievements");
    VorlaneTest::LogCapture log;
    manager->loadAchievements("nowhere");
    EXPECT_EQ(1u, log.errorCount());
    EXPECT_TRUE(manager->getAchievements().empty());
    EXPECT_TRUE(manager->getSortedAchievements().empty());
}

// Reporting 75 percent for 'dig' leaves both the loaded entry and the table row at zero.
TEST_F(AchievementManagerTest, ReportingChangesNothing) {
    open(kAchievements);
    manager->loadAchievements("achievements");
    manager->reportAchievement("dig", 75.0f, true);
    EXPECT_EQ(0.0f, manager->getAchievements().at("dig")->mPercentComplete);
    EXPECT_EQ((Texts{"0.0"}), column("SELECT PercentComplete FROM achievements WHERE ID = 'dig'"));
}

// Only 'dig' has no progress, so its place at the end is certain. The order of the two before it
// is left open.
TEST_F(AchievementManagerTest, CompletionOrderPutsAchievementsWithProgressFirst) {
    open(kAchievements);
    manager->loadAchievements("achievements");
    std::vector<Achievement*> sorted = manager->getAchievementsSortedByCompletion();
    ASSERT_EQ(3u, sorted.size());
    EXPECT_GT(sorted[0]->mPercentComplete, 0.0f);
    EXPECT_GT(sorted[1]->mPercentComplete, 0.0f);
    EXPECT_EQ("dig", sorted[2]->mIdentifier);
}

// Needs no database, as it reads just default values and constants.
TEST(AchievementDefaultsTest, FreshValues) {
    Achievement achievement;
    EXPECT_EQ("", achievement.mIdentifier);
    EXPECT_EQ(0.0f, achievement.mPercentComplete);
    EXPECT_EQ(0, achievement.mPoints);
    EXPECT_FALSE(achievement.mHidden);
    EXPECT_EQ(3.0f, AchievementManager::getInstancePtr()->getDisplayDuration());
    // Field names are indexed in an order of their own, not that of the table columns:
    // FacebookDescription is the fifth column above but has index 8 here.
    EXPECT_STREQ("SortingGroup", AchievementManager::AchievementDBFieldNames[7]);
    EXPECT_STREQ("FacebookDescription", AchievementManager::AchievementDBFieldNames[8]);
}

}  // namespace
