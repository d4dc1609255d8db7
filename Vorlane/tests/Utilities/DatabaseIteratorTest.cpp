/*
 * Runs queries over a small table of three players and checks what the iterator returns for rows,
 * nulls, the end of the results and statements that could not be prepared. The fixture opens the
 * database through the manager, and the iterators then use that connection without being handed
 * it. A row has to be fetched with next before its columns are read, and the column indexes start
 * at 0.
 */
#include "Utilities/DatabaseIterator.h"

#include "DatabaseFixture.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using namespace UtilitiesTest;

namespace {

// The first seen value does not fit in a signed 32-bit integer, so it tests the long getter. The
// speeds are exact in binary, which allows plain equality. Queries without an ordering expect the
// rows in this insertion order.
const char* const kPlayers =
    "CREATE TABLE players (name TEXT, score INTEGER, seen INTEGER, speed REAL, tint TEXT, flag INTEGER);"
    "INSERT INTO players VALUES ('ann', 30, 4102444800, 1.5, '10 20 30', 1);"
    "INSERT INTO players VALUES ('bob', 10, 0, -2.25, NULL, 0);"
    "INSERT INTO players VALUES ('cy', 20, -5, 0.0, '1 2 3 4', 7);";

class DatabaseIteratorTest : public DatabaseFixture {
protected:
    void SetUp() override {
        // The base setup replaces the managers and must run before the database is opened.
        DatabaseFixture::SetUp();
        open(kPlayers);
    }
};

TEST_F(DatabaseIteratorTest, ColumnGettersReadTheCurrentRow) {
    DatabaseIterator rows("SELECT name, score, seen, speed, tint, flag FROM players WHERE name = ?", {Property("ann")});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ("ann", rows.getStringAtIndex(0));
    EXPECT_EQ(30, rows.getIntAtIndex(1));
    EXPECT_EQ(4102444800L, rows.getLongAtIndex(2));
    EXPECT_EQ(1.5f, rows.getFloatAtIndex(3));
    // Three numbers give red, green and blue, and alpha becomes 255.
    EXPECT_EQ(Color(10, 20, 30, 255), rows.getColorAtIndex(4));
    EXPECT_TRUE(rows.getBoolAtIndex(5));
    EXPECT_FALSE(rows.isNullAtIndex(4));
    EXPECT_FALSE(rows.next());
}

// A null and an empty text both read as "", so isNullAtIndex is the way to tell them apart.
TEST_F(DatabaseIteratorTest, NullColumnsReadAsEmptyText) {
    DatabaseIterator rows("tint, flag", "players", "name = ?", {Property("bob")});
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.isNullAtIndex(0));
    EXPECT_EQ("", rows.getStringAtIndex(0));
    EXPECT_FALSE(rows.getBoolAtIndex(1));
}

TEST_F(DatabaseIteratorTest, ConstructorsBuildTheirQueries) {
    auto names = [](DatabaseIterator& rows) {
        Texts result;
        while (rows.next()) {
            result.push_back(rows.getStringAtIndex(0));
        }
        return result;
    };
    DatabaseIterator all("name", "players");
    EXPECT_EQ((Texts{"ann", "bob", "cy"}), names(all));
    DatabaseIterator some("name", "players", "score > ?", {Property(15)});
    EXPECT_EQ((Texts{"ann", "cy"}), names(some));
    // An empty condition leaves out the WHERE clause, so the fourth argument can order all rows:
    // 10, 20, 30 gives bob, cy, ann.
    DatabaseIterator ordered("name", "players", "", "score");
    EXPECT_EQ((Texts{"bob", "cy", "ann"}), names(ordered));
    // The condition drops bob, whose flag is 0, and the falling speeds 1.5 and 0.0 put ann before
    // cy.
    DatabaseIterator both("name", "players", "flag <> ?", "speed DESC", {Property(0)});
    EXPECT_EQ((Texts{"ann", "cy"}), names(both));
}

TEST_F(DatabaseIteratorTest, TheEndStaysTheEndUntilReset) {
    DatabaseIterator rows("name", "players", "score >= ?", {Property(20)});
    int count = 0;
    while (rows.next()) {
        ++count;
    }
    EXPECT_EQ(2, count);
    // SQLite can start a finished statement over when it is stepped again, so the iterator has to
    // remember that it reached the end. A reset allows a new run and keeps the bound 20.
    EXPECT_FALSE(rows.next());
    ASSERT_TRUE(rows.reset());
    ASSERT_TRUE(rows.next());
    EXPECT_EQ("ann", rows.getStringAtIndex(0));
}

TEST_F(DatabaseIteratorTest, WithoutAStatementEveryGetterGivesItsDefault) {
    VorlaneTest::LogCapture log;
    DatabaseIterator empty;
    DatabaseIterator broken("SELECT name FROM nowhere");
    // The condition has one placeholder but gets two values, which counts as an error like the
    // missing table. The empty iterator logs nothing, hence two errors in total.
    DatabaseIterator miscounted("name", "players", "score > ?", {Property(1), Property(2)});
    EXPECT_EQ(2u, log.errorCount());
    EXPECT_TRUE(log.contains("Database error: no such table: nowhere"));
    for (DatabaseIterator* rows : {&empty, &broken, &miscounted}) {
        EXPECT_FALSE(rows->next());
        EXPECT_FALSE(rows->reset());
        EXPECT_EQ(-1, rows->getIntAtIndex(0));
        EXPECT_EQ(-1L, rows->getLongAtIndex(0));
        EXPECT_EQ(-1.0f, rows->getFloatAtIndex(0));
        EXPECT_FALSE(rows->getBoolAtIndex(0));
        EXPECT_EQ("", rows->getStringAtIndex(0));
        EXPECT_EQ(Color::White, rows->getColorAtIndex(0));
        EXPECT_TRUE(rows->isNullAtIndex(0));
    }
}

// Closing the database must not take away the statement that a living iterator holds: the current
// row stays readable and the next one can still be fetched.
TEST_F(DatabaseIteratorTest, AnIteratorOutlivingTheConnectionStaysSafe) {
    DatabaseIterator rows("name", "players");
    ASSERT_TRUE(rows.next());
    DatabaseManager::closeDatabase();
    EXPECT_EQ("ann", rows.getStringAtIndex(0));
    EXPECT_TRUE(rows.next());
}

}  // namespace
