/*
 * Exercises the static database calls on real SQLite files: opening, changing rows, reading sums
 * and counts, and building statement text. The connection is shared by all those calls, so a test
 * opens a database first and the fixture closes it afterwards. Results are mostly read back with a
 * separate query, which checks what was stored and not just what a call returned. Failures show up
 * as false or 0 together with a log entry, and several tests count those entries.
 */
#include "Utilities/DatabaseManager.h"

#include "DatabaseFixture.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Vorlane;
using namespace UtilitiesTest;

namespace {

// The 9999 and the -1 in the second row are there for the increment and addition tests, and the
// times add up exactly in binary.
const char* const kLevels =
    "CREATE TABLE levels (name TEXT, stars INTEGER, best INTEGER, time REAL);"
    "INSERT INTO levels VALUES ('1-1', 3, 50, 1.5);"
    "INSERT INTO levels VALUES ('1-2', 9999, -1, 2.25);"
    "INSERT INTO levels VALUES ('1-3', 1, 7, 0.25);";

// Opens no database by itself, since some tests need to start without a connection.
class DatabaseManagerTest : public DatabaseFixture {};

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// SQLite can create a file when it opens one, so the test also checks that the path is still
// absent after the failure.
TEST_F(DatabaseManagerTest, AMissingDatabaseIsNeverCreated) {
    VorlaneTest::LogCapture log;
    std::string path = dir.file("missing.db");
    EXPECT_FALSE(DatabaseManager::openDatabase(path));
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(DatabaseManager::isOpen());
    EXPECT_TRUE(log.contains("Can't open database: "));
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ("KDR", log.entries().back().category);
    EXPECT_EQ(Logger::FATAL, log.entries().back().severity);
}

// SQLite does not read a file's contents until it is first used, so a bare open would succeed on
// this one. The expected failure means that opening also has to access the contents.
TEST_F(DatabaseManagerTest, AFileThatIsNotADatabaseFailsToOpen) {
    std::string path = dir.write("corrupt.db", std::string(4096, 'x'));
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(DatabaseManager::openDatabase(path));
    EXPECT_FALSE(DatabaseManager::isOpen());
    EXPECT_TRUE(log.contains("file is not a database"));
}

TEST_F(DatabaseManagerTest, WithoutADatabaseEverythingFailsSafely) {
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(DatabaseManager::queryDatabase("CREATE TABLE t (a)"));
    EXPECT_FALSE(DatabaseManager::insertEntry("levels", "?", {Property(1)}));
    EXPECT_FALSE(DatabaseManager::incrementValue("levels", "stars", ""));
    EXPECT_EQ(0, DatabaseManager::sumColAsInt("stars", "levels", ""));
    EXPECT_EQ(0.0f, DatabaseManager::sumColAsFloat("time", "levels"));
    EXPECT_EQ(0, DatabaseManager::numResults("*", "levels", ""));
    // Each of the six calls above has to log at least one error.
    EXPECT_GE(log.errorCount(), 6u);
}

TEST_F(DatabaseManagerTest, ChangeOperationsWriteRows) {
    open(kLevels);
    EXPECT_TRUE(DatabaseManager::insertEntry("levels", "?, ?, ?, ?",
                                             {Property("2-1"), Property(2), Property(4), Property(3.5f)}));
    // Columns that are not named in the insert stay null, as the check of best shows.
    EXPECT_TRUE(DatabaseManager::insertEntry("levels", "name, stars", "?, ?", {Property("2-2"), Property(5)}));
    EXPECT_EQ((Texts{"1-1", "1-2", "1-3", "2-1", "2-2"}), column("SELECT name FROM levels"));
    EXPECT_EQ((Texts{"NULL"}), column("SELECT best FROM levels WHERE name = '2-2'"));

    // Values are bound from left to right across the whole statement: 8 goes to the SET part and
    // "1-1" to the WHERE part.
    EXPECT_TRUE(DatabaseManager::updateEntry("levels", "stars = ?", "name = ?", {Property(8), Property("1-1")}));
    EXPECT_EQ((Texts{"8"}), column("SELECT stars FROM levels WHERE name = '1-1'"));
    // An empty condition means no WHERE clause, so the change reaches all five rows.
    EXPECT_TRUE(DatabaseManager::updateEntry("levels", "best = ?", "", {Property(0)}));
    EXPECT_EQ((Texts{"0", "0", "0", "0", "0"}), column("SELECT best FROM levels"));

    // The stars are now 8, 9999, 1, 2 and 5, so the rows 1-3 and 2-1 go.
    EXPECT_TRUE(DatabaseManager::deleteEntry("levels", "stars < ?", {Property(3)}));
    EXPECT_EQ((Texts{"1-1", "1-2", "2-2"}), column("SELECT name FROM levels"));
    EXPECT_TRUE(DatabaseManager::clearTable("levels"));
    EXPECT_EQ(0, DatabaseManager::numResults("*", "levels", ""));
}

// The text would end the statement and drop the table if it were pasted into the SQL. Bound as a
// value it is stored as it stands, and the table then has its three rows plus this one.
TEST_F(DatabaseManagerTest, ValuesAreBoundNeverSpliced) {
    open(kLevels);
    const std::string hostile = "x'); DROP TABLE levels; --";
    EXPECT_TRUE(DatabaseManager::insertEntry("levels", "name", "?", {Property(hostile)}));
    EXPECT_EQ(1, DatabaseManager::numResults("name", "levels", "name = ?", {Property(hostile)}));
    EXPECT_EQ(4, DatabaseManager::numResults("*", "levels", ""));
    // A number written as text travels as text: it is no number to compare with.
    EXPECT_EQ(0, DatabaseManager::numResults("*", "levels", "typeof(?) = 'integer'", {Property("3")}));
    // The condition does not depend on the row, so it matches all four rows or none. That makes
    // the count show which type the value was bound with.
    EXPECT_EQ(4, DatabaseManager::numResults("*", "levels", "typeof(?) = 'integer'", {Property(3)}));
    EXPECT_EQ(4, DatabaseManager::numResults("*", "levels", "typeof(?) = 'real'", {Property(0.5f)}));
}

// A plain statement is expected to finish without a row, so even a valid SELECT counts as a
// failure. The update fails because its second placeholder gets no value. Each failure logs one
// error, and the connection still works afterwards.
TEST_F(DatabaseManagerTest, AStatementThatFailsOrYieldsARowReportsFailure) {
    open(kLevels);
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(DatabaseManager::queryDatabase("SELECT name FROM levels"));
    EXPECT_FALSE(DatabaseManager::queryDatabase("INSERT INTO nowhere VALUES (1)"));
    EXPECT_FALSE(DatabaseManager::updateEntry("levels", "stars = ?", "name = ?", {Property(1)}));
    EXPECT_EQ(3u, log.errorCount());
    EXPECT_TRUE(log.contains("Database error: no such table: nowhere"));
    EXPECT_TRUE(DatabaseManager::queryDatabase("CREATE TABLE other (a)"));
}

// The value is read from the first matching row, and the result is written to all rows that match.
// With stars < 5 the rows holding 3 and 1 match; 3 is read first, so both become 4.
TEST_F(DatabaseManagerTest, IncrementValueAddsOneToTheFirstMatchingRow) {
    struct Case {
        std::string condition;
        DatabaseValues values;
        bool written;
        Texts stars;
    };
    const Case cases[] = {
        {"name = ?", {Property("1-2")}, true, {"3", "10000", "1"}},
        {"name = ?", {Property("9-9")}, false, {"3", "9999", "1"}},
        // Every matching row gets the first row's value plus one.
        {"stars < ?", {Property(5)}, true, {"4", "9999", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        DatabaseManager::closeDatabase();
        // A new database for each case keeps the writes of one case out of the next.
        TestSupport::TempDir fresh;
        ASSERT_TRUE(DatabaseManager::openDatabase(makeDatabase(fresh, kLevels)));
        EXPECT_EQ(c.written, DatabaseManager::incrementValue("levels", "stars", c.condition, c.values));
        EXPECT_EQ(c.stars, column("SELECT stars FROM levels"));
    }
    // A stored -1 reads as no row.
    EXPECT_FALSE(DatabaseManager::incrementValue("levels", "best", "name = ?", {Property("1-2")}));
    EXPECT_EQ((Texts{"-1"}), column("SELECT best FROM levels WHERE name = '1-2'"));
}

TEST_F(DatabaseManagerTest, AdditionAndLargestValue) {
    open(kLevels);
    EXPECT_TRUE(DatabaseManager::updateEntryViaAddition("levels", "stars", 5, "name = ?", {Property("1-1")}));
    // Unlike the increment, the addition accepts a stored -1 as a value: -1 + -4 gives -5.
    EXPECT_TRUE(DatabaseManager::updateEntryViaAddition("levels", "best", -4, "name = ?", {Property("1-2")}));
    EXPECT_FALSE(DatabaseManager::updateEntryViaAddition("levels", "stars", 5, "name = ?", {Property("9-9")}));
    EXPECT_EQ((Texts{"8", "9999", "1"}), column("SELECT stars FROM levels"));
    EXPECT_EQ((Texts{"-5"}), column("SELECT best FROM levels WHERE name = '1-2'"));

    // The new value must be greater than the stored one. With 50 stored, 50 and 49 write nothing
    // and return false, and 51 is written. A condition without a matching row also returns false.
    EXPECT_FALSE(DatabaseManager::updateEntryWithLargestValue("levels", "best", 50, "name = ?", {Property("1-1")}));
    EXPECT_FALSE(DatabaseManager::updateEntryWithLargestValue("levels", "best", 49, "name = ?", {Property("1-1")}));
    EXPECT_EQ((Texts{"50"}), column("SELECT best FROM levels WHERE name = '1-1'"));
    EXPECT_TRUE(DatabaseManager::updateEntryWithLargestValue("levels", "best", 51, "name = ?", {Property("1-1")}));
    EXPECT_EQ((Texts{"51"}), column("SELECT best FROM levels WHERE name = '1-1'"));
    EXPECT_FALSE(DatabaseManager::updateEntryWithLargestValue("levels", "best", 51, "name = ?", {Property("9-9")}));
}

// 2147483647 is the largest 32-bit int, so adding one is refused with an error and the rows keep
// their values. The sum of both rows, 4294967294, is cut down to that same limit and logs nothing
// before the error count is taken.
TEST_F(DatabaseManagerTest, SumsThatLeaveIntAreRefusedOrClamped) {
    open("CREATE TABLE big (v INTEGER); INSERT INTO big VALUES (2147483647); INSERT INTO big VALUES (2147483647);");
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(DatabaseManager::incrementValue("big", "v", ""));
    EXPECT_FALSE(DatabaseManager::updateEntryViaAddition("big", "v", 1, ""));
    EXPECT_EQ(2u, log.errorCount());
    EXPECT_EQ((Texts{"2147483647", "2147483647"}), column("SELECT v FROM big"));
    EXPECT_EQ(2147483647, DatabaseManager::sumColAsInt("SELECT v FROM big"));
}

TEST_F(DatabaseManagerTest, SumsAndCounts) {
    open(kLevels);
    // 3 + 9999 + 1 gives 10003, and without the row 1-2 it is 4. The positive best values are 50
    // and 7, and the times 1.5, 2.25 and 0.25 make 4.
    EXPECT_EQ(10003, DatabaseManager::sumColAsInt("stars", "levels", ""));
    EXPECT_EQ(4, DatabaseManager::sumColAsInt("stars", "levels", "name <> ?", {Property("1-2")}));
    EXPECT_EQ(57, DatabaseManager::sumColAsInt("SELECT best FROM levels WHERE best > ?", {Property(0)}));
    EXPECT_FLOAT_EQ(4.0f, DatabaseManager::sumColAsFloat("time", "levels"));
    EXPECT_EQ(2, DatabaseManager::numResults("name", "levels", "stars < ?", {Property(5)}));
    EXPECT_EQ(0, DatabaseManager::numResults("name", "levels", "stars > ?", {Property(99999)}));
}

TEST_F(DatabaseManagerTest, OpeningAgainReplacesTheConnection) {
    open(kLevels);
    // The second file needs its own name, because the default one is already in use by the open
    // database in the same directory.
    std::string other = makeDatabase(dir, "CREATE TABLE other (a); INSERT INTO other VALUES (1);", "other.db");
    ASSERT_TRUE(DatabaseManager::openDatabase(other));
    EXPECT_EQ(1, DatabaseManager::numResults("*", "other", ""));
    // The replaced connection knew this table and the new one does not, so the failed query counts
    // 0 rows.
    EXPECT_EQ(0, DatabaseManager::numResults("*", "levels", ""));
}

// The builders only put text together, so the test does without the fixture and a connection. An
// empty condition, ordering or column list must leave out its keyword or brackets too, or the
// statement would not parse.
TEST(DatabaseStatementTextTest, ClausesAppearOnlyWhenGiven) {
    struct Case {
        std::string built;
        std::string expected;
    };
    const Case cases[] = {
        {DatabaseManager::constructQuery("a, b", "t", "", ""), "SELECT a, b FROM t"},
        {DatabaseManager::constructQuery("*", "t", "a = ?", ""), "SELECT * FROM t WHERE a = ?"},
        {DatabaseManager::constructQuery("*", "t", "", "b DESC"), "SELECT * FROM t ORDER BY b DESC"},
        {DatabaseManager::constructQuery("*", "t", "a = ?", "b"), "SELECT * FROM t WHERE a = ? ORDER BY b"},
        {DatabaseManager::constructInsertQuery("t", "", "?, ?"), "INSERT INTO t VALUES (?, ?)"},
        {DatabaseManager::constructInsertQuery("t", "a, b", "?, ?"), "INSERT INTO t (a, b) VALUES (?, ?)"},
        {DatabaseManager::constructUpdateQuery("t", "a = ?", ""), "UPDATE t SET a = ?"},
        {DatabaseManager::constructUpdateQuery("t", "a = ?", "b = ?"), "UPDATE t SET a = ? WHERE b = ?"},
        {DatabaseManager::constructDeleteQuery("t", ""), "DELETE FROM t"},
        {DatabaseManager::constructDeleteQuery("t", "b = ?"), "DELETE FROM t WHERE b = ?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.built);
    }
}

}  // namespace
