/*
 * Builds the player database file from the shipped one, checks when that copy must not be made,
 * and checks how a reset brings the shipped state back. The tests write through dir but remove,
 * link and read the same relative names directly, so the working folder has to be the fixture's
 * folder. Copy tests compare raw bytes, while reset tests work on real SQL databases opened
 * through DatabaseManager.
 */
#include "DatabaseBootstrap.h"

#include "StartupFixture.h"

#include "IO/FileHelper.h"
#include "Utilities/DatabaseManager.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using namespace StartupTest;
using TestSupport::readFile;
using Vorlane::FileHelper;

namespace {

const std::string kUserFolder = ".vxapp_user_data";
// Must match the name that updateDatabaseAt writes to before the copy is complete. With another
// name, the checks that no partial file remains would pass without testing anything.
const std::string kPartial = std::string(kUserDatabasePath) + ".partial";

class DatabaseBootstrapTest : public StartupFixture {};

TEST_F(DatabaseBootstrapTest, TheFirstRunCopiesTheShippedFileByteForByte) {
    // Around the 4096-byte chunks, and the 10,000 bytes that take 4096 + 4096 + 1808.
    for (size_t size : {1u, 4095u, 4096u, 4097u, 8192u, 10000u}) {
        const std::string shipped = patternBytes(size);
        dir.write(kShippedDatabasePath, shipped);
        // A copy left from the previous size would count as an existing player database and be
        // kept, so the next size would be compared with old bytes.
        std::remove(kUserDatabasePath);

        updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);

        EXPECT_EQ(shipped, readFile(kUserDatabasePath)) << size << " bytes";
        EXPECT_FALSE(FileHelper::fileExists(kPartial)) << size << " bytes";
    }
}

TEST_F(DatabaseBootstrapTest, AnExistingPlayerDatabaseIsNeverTouched) {
    dir.write(kShippedDatabasePath, patternBytes(5000));
    dir.write(kUserDatabasePath, "the player's progress");
    updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
    EXPECT_EQ("the player's progress", readFile(kUserDatabasePath));
}

TEST_F(DatabaseBootstrapTest, WithoutAShippedDatabaseNothingIsMade) {
    struct Case {
        const char* what;
        bool writeShipped;
    };
    for (const Case& c : {Case{"missing", false}, Case{"empty", true}}) {
        std::remove(kShippedDatabasePath);
        if (c.writeShipped) {
            dir.write(kShippedDatabasePath, "");
        }
        // A new capture for each case, so the single expected error belongs to that case alone.
        VorlaneTest::LogCapture log;
        updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
        // An empty copy would count as done and never be made again.
        EXPECT_FALSE(FileHelper::fileExists(kUserDatabasePath)) << c.what;
        EXPECT_FALSE(FileHelper::fileExists(kPartial)) << c.what;
        EXPECT_EQ(1u, log.errorCount()) << c.what;
    }
}

TEST_F(DatabaseBootstrapTest, AFailedCopyLeavesNoDatabaseAndIsMadeAgainNextTime) {
    if (!FileHelper::fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full to make the writes fail";
    }
    const std::string shipped = patternBytes(10000);
    dir.write(kShippedDatabasePath, shipped);
    // Creates the user folder, because symlink does not make missing parent folders.
    dir.write(kUserFolder + "/placeholder", "");
    // Every write of the copy goes to a device that is always full.
    ASSERT_EQ(0, symlink("/dev/full", kPartial.c_str()));

    VorlaneTest::LogCapture log;
    updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
    EXPECT_FALSE(FileHelper::fileExists(kUserDatabasePath));
    EXPECT_TRUE(log.contains("Copying Data/orig_rodur.db to .vxapp_user_data/rodur.db failed"));

    // Succeeds only if the link no longer stands in the way; otherwise these writes would go to
    // the full device again.
    updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
    EXPECT_EQ(shipped, readFile(kUserDatabasePath));
}

TEST_F(DatabaseBootstrapTest, ALeftoverPartialCopyIsReplacedByAWholeOne) {
    const std::string shipped = patternBytes(6000);
    dir.write(kShippedDatabasePath, shipped);
    // The leftover is longer than the shipped file on purpose: writing 6000 bytes over 9000
    // without truncating would leave 3000 old bytes at the end.
    dir.write(kPartial, patternBytes(9000));
    updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
    EXPECT_EQ(shipped, readFile(kUserDatabasePath));
    EXPECT_FALSE(FileHelper::fileExists(kPartial));
}

TEST_F(DatabaseBootstrapTest, AResetReplacesTheProgressAndReopens) {
    makeDatabase(kShippedDatabasePath, "CREATE TABLE Progress (Level TEXT); INSERT INTO Progress VALUES ('shipped');");
    updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
    ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(kUserDatabasePath));
    // Gives the reset something to lose: the table now holds 'shipped' and 'played', and only
    // 'shipped' may remain.
    ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase("INSERT INTO Progress VALUES ('played')"));

    resetDatabaseAt(kUserDatabasePath, kShippedDatabasePath);

    EXPECT_TRUE(Vorlane::DatabaseManager::isOpen());
    EXPECT_EQ(std::vector<std::string>{"shipped"}, column("SELECT Level FROM Progress"));
    EXPECT_EQ(readFile(kShippedDatabasePath), readFile(kUserDatabasePath));
}

TEST_F(DatabaseBootstrapTest, AResetWithoutAShippedDatabaseKeepsTheProgress) {
    // Written straight to the player's path, so this test has no shipped file to reset from. The
    // refused reset must leave both the row and a usable connection.
    makeDatabase(kUserDatabasePath, "CREATE TABLE Progress (Level TEXT); INSERT INTO Progress VALUES ('played');");
    ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(kUserDatabasePath));

    VorlaneTest::LogCapture log;
    resetDatabaseAt(kUserDatabasePath, kShippedDatabasePath);

    EXPECT_TRUE(log.contains("The player database .vxapp_user_data/rodur.db is not reset"));
    EXPECT_TRUE(Vorlane::DatabaseManager::isOpen());
    EXPECT_EQ(std::vector<std::string>{"played"}, column("SELECT Level FROM Progress"));
}

}  // namespace
