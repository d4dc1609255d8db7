/*
 * Checks how a buried item is collected once it is dug free, how it fades away, and how it becomes
 * a ghost if the player database says it was collected before. setExposed only records how far the
 * item is uncovered; the next update acts on it, sends the report and starts the fade, so tests
 * step the item after each change. The ghost tests instead set properties on an item while a small
 * database is open and read the answer at once.
 */
#include "KindsFixture.h"

#include "Interactive/Collectible.h"

#include "Utilities/DatabaseManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace KDRTest;
using Vorlane::Vector2;

namespace {

class CollectibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        item.reset(new Built<Collectible>(Vector2(1.0f, 1.0f), 0.0f, Vector2(1.0f, 1.0f)));
        item->square(0.5f);
        // The order of the two sprites gives them their roles: the first is the glow and the
        // second the picture.
        glow = item->sprite(false, Vector2(0.0f, 0.0f));
        picture = item->sprite(false, Vector2(0.0f, 0.0f));
        picture->setLocalScale(Vector2(2.0f, 2.0f));
        item->setCollectedCallback(reports.callback());
        item->_initFinished();
    }
    // The database is opened through static calls and outlives the fixture, so it is closed here
    // to keep later tests from looking up their items in it.
    void TearDown() override { Vorlane::DatabaseManager::closeDatabase(); }

    // Items 3 and 4 collected before, 5 not; food 3 not, food 4 collected.
    void openDatabase() {
        const std::string path = dir.file("player.db");
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        // The two tables keep Unlocked in different places and disagree about item 3, so a lookup
        // in the wrong table gives a wrong answer.
        ASSERT_EQ(sqlite3_exec(database,
                               "CREATE TABLE CollectibleInfo (ID INTEGER PRIMARY KEY, Unlocked INTEGER, Basename TEXT,"
                               " HasViewed INTEGER);"
                               "CREATE TABLE FoodInfo (ID INTEGER PRIMARY KEY, Basename TEXT, ObjectName TEXT,"
                               " GroupName TEXT, Unlocked INTEGER, HasViewed INTEGER);"
                               "INSERT INTO CollectibleInfo VALUES (3, 1, 'a', 0), (4, 1, 'b', 0), (5, 0, 'c', 0);"
                               "INSERT INTO FoodInfo VALUES (3, 'f', 'food_f', 'g', 0, 0), (4, 'e', 'food_e', 'g', 1, 0);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The plain connection is closed before DatabaseManager opens the same file.
        sqlite3_close(database);
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(path));
    }

    // The lookup happens while the properties are set, so the item needs neither sprites nor
    // _initFinished. A null bartle leaves the property out, which tests its default.
    bool ghostFor(const char* id, const char* bartle) {
        Collectible fresh(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
        Vorlane::PropertyList properties;
        properties["CollectibleID"] = id;
        if (bartle) {
            properties["BartleMode"] = bartle;
        }
        fresh.setProperties(properties);
        return fresh.isGhost();
    }

    TestSupport::TempDir dir;
    std::unique_ptr<Built<Collectible>> item;
    Vorlane::Sprite* glow = nullptr;
    Vorlane::Sprite* picture = nullptr;
    Reports<Collectible::CollectedCallbackParameters> reports;
};

TEST_F(CollectibleTest, ReportsOnceInTheStepAfterItIsDugFree) {
    item->setExposed(Collectible::ES_Exposed);
    EXPECT_TRUE(reports.seen.empty());
    item->update(1.0f / 60.0f);
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].collectible, item.get());
    // Exposing a collected item again must not bring a second report.
    item->setExposed(Collectible::ES_Exposed);
    run(*item, 0.5f);
    EXPECT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(picture->getColor().a, 0);
}

TEST_F(CollectibleTest, CoveredAgainBeforeItsStepItWaitsUntilItIsDugFreeAgain) {
    item->setExposed(Collectible::ES_Exposed);
    // Covered again before any update, the item has to drop the pending collection, so half a
    // second passes with no report and no fade.
    item->setExposed(Collectible::ES_PartlyExposed);
    run(*item, 0.5f);
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_FALSE(item->isFading());
    item->setExposed(Collectible::ES_Exposed);
    item->update(1.0f / 60.0f);
    EXPECT_EQ(reports.seen.size(), 1u);
}

TEST_F(CollectibleTest, TheGlowFadesInOneSecondFromItsOpacityThenTheItemRemovesItself) {
    struct Case {
        bool ghost;
        float startAlpha;
    };
    // The glow starts its fade from full opacity on a normal item and from half on a ghost.
    for (const Case& c : {Case{false, 1.0f}, Case{true, 0.5f}}) {
        // Run again to get a new item and new sprites for each case, as the one before has removed
        // itself by the end.
        SetUp();
        if (c.ghost) {
            item->turnToGhost();
            // Half of 255 is 127.5, so either way of rounding is accepted.
            EXPECT_NEAR(picture->getColor().a, 128, 1);
        }
        item->setExposed(Collectible::ES_Exposed);
        item->update(1.0f / 60.0f);
        // A quarter of the one-second fade leaves 0.75 of the starting opacity: 0.75 for a normal
        // item and 0.375 for a ghost. The 0.8 s below brings the fade to at least 1.05 s, past its
        // end.
        item->update(0.25f);
        EXPECT_NEAR(glow->getColor().a / 255.0f, 0.75f * c.startAlpha, 0.01f);
        EXPECT_FALSE(item->getKill());
        item->update(0.8f);
        EXPECT_TRUE(item->getKill());
    }
}

TEST_F(CollectibleTest, WigglesWhilePartlyExposedAndTheGlowSpinsThroughout) {
    item->setExposed(Collectible::ES_PartlyExposed);
    float widest = 0.0f;
    float lastGlow = glow->getLocalAngle();
    for (int i = 0; i < 60; ++i) {
        item->update(1.0f / 60.0f);
        widest = std::max(widest, std::fabs(picture->getLocalAngle()));
        EXPECT_NE(glow->getLocalAngle(), lastGlow);
        lastGlow = glow->getLocalAngle();
    }
    // The swing reaches 2.5 degrees, written in radians as about 0.0436. The tolerance allows for
    // steps that miss the exact peak.
    EXPECT_NEAR(widest, 2.5f * 0.017453292f, 0.002f);
    // Dug free, it is collected at its next step and its picture stays as it was while the
    // glow goes on spinning through the fade.
    item->setExposed(Collectible::ES_Exposed);
    item->update(1.0f / 60.0f);
    // Read after the collecting step, so that it holds the angle at which the picture stopped.
    const float frozen = picture->getLocalAngle();
    // Twenty steps last a third of a second, well inside the fade, so the item is still there to
    // be read.
    for (int i = 0; i < 20; ++i) {
        item->update(1.0f / 60.0f);
        EXPECT_EQ(picture->getLocalAngle(), frozen);
        EXPECT_NE(glow->getLocalAngle(), lastGlow);
        lastGlow = glow->getLocalAngle();
    }
}

TEST_F(CollectibleTest, FluidPassesThroughUntouched) {
    auto fluids = makeFluids();
    // The particle lies right on the item's centre, yet it must be neither absorbed nor moved.
    const ParticleDescription water = addFluid(*fluids, FT_Rodur, Vector2(1.0f, 1.0f));
    EXPECT_FALSE(offer(*item, *fluids, water));
    expectNear(particleOf(*fluids, water).position, Vector2(1.0f, 1.0f));
}

TEST_F(CollectibleTest, AnItemCollectedBeforeIsAGhostLookedUpByItsParsedIdInItsOwnTable) {
    openDatabase();
    EXPECT_TRUE(ghostFor("3", nullptr));
    EXPECT_FALSE(ghostFor("5", nullptr));
    // Item 3 is unlocked in CollectibleInfo but not in FoodInfo, so false here shows that
    // BartleMode switches the table.
    EXPECT_FALSE(ghostFor("3", "1"));
    EXPECT_TRUE(ghostFor("4", "1"));
    // Text after the number never reaches the query.
    EXPECT_FALSE(ghostFor("5 OR 1 = 1", nullptr));
    // An id without a row counts as not collected.
    EXPECT_FALSE(ghostFor("9", nullptr));
}

TEST_F(CollectibleTest, WithoutAnIdOrWithoutSpritesItIsNeverAGhostAndStillCollects) {
    // BartleMode is set without an id, so the id stays at -1 and there is nothing to look up.
    Vorlane::PropertyList properties;
    properties["BartleMode"] = "1";
    Built<Collectible> bare(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    bare.setProperties(properties);
    bare._initFinished();
    EXPECT_FALSE(bare.isGhost());
    EXPECT_EQ(bare.getCollectibleID(), -1);
    EXPECT_TRUE(bare.getBartleMode());
    // Has no sprite to make transparent and must still leave the item fit to be collected.
    bare.turnToGhost();
    Reports<Collectible::CollectedCallbackParameters> bareReports;
    bare.setCollectedCallback(bareReports.callback());
    bare.setExposed(Collectible::ES_Exposed);
    // Covers the collecting step and the whole one-second fade.
    run(bare, 1.5f);
    EXPECT_EQ(bareReports.seen.size(), 1u);
    EXPECT_TRUE(bare.getKill());
    expectNear(bare.getSpriteWorldSize(), Vector2(0.0f, 0.0f));
}

}  // namespace
