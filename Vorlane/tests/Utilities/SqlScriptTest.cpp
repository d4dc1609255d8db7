/*
 * Runs SQL script files through DatabaseManager::runSQL and checks which statements took effect,
 * which errors were reported and what the completion record says. The fixture opens a database
 * with a "log" table; run() writes the script, executes it and returns the rows of that table.
 * Callbacks store what they receive in the fixture's fields, and the tests read those fields as
 * soon as runSQL returns, so they depend on it finishing the script before it returns.
 * JoiningScriptTest adds callbacks that call runSQL again from inside a run.
 */
#include "Utilities/DatabaseManager.h"

#include "DatabaseFixture.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

using namespace Vorlane;
using namespace UtilitiesTest;

namespace {

struct ScriptError {
    int resultCode;
    std::string statement;
    std::string message;
};

// Runs scripts against a small table and keeps what the callbacks received.
class SqlScriptTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        open("CREATE TABLE log (entry TEXT);");
    }

    // Test bodies are classes derived from the fixture, and C++ does not let them form a pointer
    // to a protected member through the base class name. These helpers form it here instead.
    CallbackPtr completedCallback() { return makeMemberCallback(this, &SqlScriptTest::onCompleted); }
    CallbackPtr errorCallback() { return makeMemberCallback(this, &SqlScriptTest::onError); }

    void onCompleted(void* parameters) {
        completions.push_back(*static_cast<DatabaseManager::RunSqlScriptCompletedCallbackParameters*>(parameters));
    }

    // Answers through the record itself, since the callback returns nothing: runSQL looks at the
    // two flags after the call. Both must arrive as false, so that a callback that leaves them
    // alone stops the script.
    void onError(void* parameters) {
        auto* record = static_cast<DatabaseManager::RunSqlScriptErrorCallbackParameters*>(parameters);
        EXPECT_FALSE(record->continueAfterError);
        EXPECT_FALSE(record->handled);
        errors.push_back(ScriptError{record->resultCode, record->statement, record->errorMessage});
        record->continueAfterError = continueAfterError;
        record->handled = markHandled;
    }

    // Runs the script text from a file and returns the entries the table then holds.
    Texts run(const std::string& script, CallbackPtr error = CallbackPtr()) {
        // The path is kept in the fixture because tests compare it with the completion record and
        // callbacks request the same script again.
        path = dir.write("update.sql", script);
        DatabaseManager::runSQL(path, completedCallback(), error);
        return column("SELECT entry FROM log");
    }

    std::string path;
    std::vector<DatabaseManager::RunSqlScriptCompletedCallbackParameters> completions;
    std::vector<ScriptError> errors;
    // The answers that onError gives; a test sets them before it calls run().
    bool continueAfterError = false;
    bool markHandled = false;
};

TEST_F(SqlScriptTest, EveryStatementRunsAndTheLastLineBreakIsSkipped) {
    EXPECT_EQ((Texts{"a", "b"}), run("INSERT INTO log VALUES ('a');\nINSERT INTO log VALUES ('b');\n"));
    ASSERT_EQ(1u, completions.size());
    EXPECT_EQ(path, completions[0].scriptPath);
    // With no platform-tagged file beside the script, the path that was read equals the path that
    // was requested.
    EXPECT_EQ(path, completions[0].fullPath);
    EXPECT_EQ(0, completions[0].ignoredErrorCount);
}

// Semicolons in a string and in a trigger body must not end a statement. The first insert comes
// before the trigger exists, so only 'last' fires it, which leaves exactly 1 and 2 in "seen". The
// comment after the last statement must not count as a failing statement.
TEST_F(SqlScriptTest, SemicolonsInsideStatementsDoNotSplitThem) {
    const std::string script =
        "-- fixes for the spring pack\n"
        "INSERT INTO log VALUES ('semi;colon');\n"
        "CREATE TABLE seen (n INTEGER);\n"
        "CREATE TRIGGER counted AFTER INSERT ON log BEGIN\n"
        "  INSERT INTO seen VALUES (1);\n"
        "  INSERT INTO seen VALUES (2);\n"
        "END;\n"
        "INSERT INTO log VALUES ('last')  /* no semicolon after this one */\n"
        "\n   -- trailing comment\n";
    VorlaneTest::LogCapture log;
    EXPECT_EQ((Texts{"semi;colon", "last"}), run(script, errorCallback()));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(0u, log.errorCount());
    EXPECT_EQ((Texts{"1", "2"}), column("SELECT n FROM seen"));
    ASSERT_EQ(1u, completions.size());
    EXPECT_EQ(0, completions[0].ignoredErrorCount);
}

// The two flags work independently: continueAfterError decides whether 'third' is inserted, and
// handled decides whether the error is counted. An unhandled error counts as ignored even when it
// stops the script, so "callback only looks" gives one entry and a count of 1.
TEST_F(SqlScriptTest, AFailingStatementStopsTheScriptUnlessACallbackLetsItGoOn) {
    const std::string script =
        "INSERT INTO log VALUES ('first');\n"
        "INSERT INTO missing VALUES ('second');\n"
        "INSERT INTO log VALUES ('third');\n";
    struct Case {
        const char* name;
        bool withCallback;
        bool continueAfterError;
        bool handled;
        Texts entries;
        int ignored;
    };
    const Case cases[] = {
        {"no callback", false, false, false, {"first"}, 1},
        {"callback only looks", true, false, false, {"first"}, 1},
        {"callback continues", true, true, false, {"first", "third"}, 1},
        {"callback handles", true, false, true, {"first"}, 0},
        {"callback handles and continues", true, true, true, {"first", "third"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and one fixture, so the rows and records of the previous
        // case have to go first.
        ASSERT_TRUE(DatabaseManager::clearTable("log"));
        completions.clear();
        errors.clear();
        continueAfterError = c.continueAfterError;
        markHandled = c.handled;
        EXPECT_EQ(c.entries, run(script, c.withCallback ? errorCallback() : CallbackPtr()));
        ASSERT_EQ(1u, completions.size());
        EXPECT_EQ(c.ignored, completions[0].ignoredErrorCount);
        if (c.withCallback) {
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ(SQLITE_ERROR, errors[0].resultCode);
            // The reported statement includes its semicolon but not the line break that separates
            // it from the one before.
            EXPECT_EQ("INSERT INTO missing VALUES ('second');", errors[0].statement);
            EXPECT_EQ("no such table: missing", errors[0].message);
        }
    }
}

// The end of a statement that does not parse still has to be found. The quoted semicolon in 'a;b'
// is not taken for it, but the one after the open parenthesis in "VALUES (;" is, so 'z' is still
// inserted.
TEST_F(SqlScriptTest, AfterASyntaxErrorTheScriptGoesOnAtTheNextStatement) {
    continueAfterError = true;
    EXPECT_EQ((Texts{"x;y", "z"}), run("INSRT INTO log VALUES ('a;b');\n"
                                       "INSERT INTO log VALUES ('x;y');\n"
                                       "INSERT INTO log VALUES (;\n"
                                       "INSERT INTO log VALUES ('z');\n",
                                       errorCallback()));
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("INSRT INTO log VALUES ('a;b');", errors[0].statement);
    EXPECT_EQ("INSERT INTO log VALUES (;", errors[1].statement);
    EXPECT_EQ(2, completions[0].ignoredErrorCount);
}

// The insert parses and fails only when it executes, because the replacement database already
// holds 'a' in a UNIQUE column. The script then stops, so the single row is the one from the setup
// and 'b' is never added.
TEST_F(SqlScriptTest, AStepErrorIsReportedWithItsResultCode) {
    ASSERT_TRUE(DatabaseManager::openDatabase(
        makeDatabase(dir, "CREATE TABLE log (entry TEXT UNIQUE); INSERT INTO log VALUES ('a');", "unique.db")));
    EXPECT_EQ((Texts{"a"}), run("INSERT INTO log VALUES ('a');\nINSERT INTO log VALUES ('b');\n", errorCallback()));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(SQLITE_CONSTRAINT, errors[0].resultCode);
    EXPECT_EQ("INSERT INTO log VALUES ('a');", errors[0].statement);
}

// The recursive query has no LIMIT and would produce rows forever. The step bound interrupts it,
// and the error callback can then let the script go on as after any other error.
TEST_F(SqlScriptTest, AStatementThatNeverEndsIsStoppedAndFailsLikeAnyOther) {
    continueAfterError = true;
    VorlaneTest::LogCapture log;
    EXPECT_EQ((Texts{"after"}), run("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c;\n"
                                    "INSERT INTO log VALUES ('after');\n",
                                    errorCallback()));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(SQLITE_INTERRUPT, errors[0].resultCode);
    EXPECT_TRUE(log.contains("a statement ran past 2000000 steps and was stopped"));
    // A long statement within the bound runs whole.
    errors.clear();
    ASSERT_TRUE(DatabaseManager::clearTable("log"));
    EXPECT_EQ(10000u, run("INSERT INTO log WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 10000)"
                           " SELECT 'n' FROM c;\n",
                           errorCallback())
                           .size());
    EXPECT_TRUE(errors.empty());
}

// ATTACH and VACUUM INTO are refused, and the CREATE TABLE fails because "other" was never
// attached, which makes three errors. The streams confirm that neither file was created on disk.
TEST_F(SqlScriptTest, AScriptCannotOpenOtherDatabaseFiles) {
    continueAfterError = true;
    VorlaneTest::LogCapture log;
    const std::string attached = dir.file("attached.db");
    const std::string copied = dir.file("copied.db");
    EXPECT_EQ((Texts{"after"}), run("ATTACH DATABASE '" + attached + "' AS other;\n"
                                    "CREATE TABLE other.t(a);\n"
                                    "VACUUM INTO '" + copied + "';\n"
                                    "INSERT INTO log VALUES ('after');\n",
                                    errorCallback()));
    EXPECT_EQ(3u, errors.size());
    EXPECT_FALSE(std::ifstream(attached).good());
    EXPECT_FALSE(std::ifstream(copied).good());
    // The game's own statements outside scripts are not restricted.
    EXPECT_TRUE(DatabaseManager::clearTable("log"));
}

TEST_F(SqlScriptTest, AMissingScriptRunsNothingAndStillCompletes) {
    VorlaneTest::LogCapture log;
    // Called directly because run() would create the file. The failure shows up in the log alone:
    // the error callback stays silent and the ignored count stays 0.
    DatabaseManager::runSQL(dir.file("missing.sql"), completedCallback(), errorCallback());
    ASSERT_EQ(1u, completions.size());
    EXPECT_EQ(dir.file("missing.sql"), completions[0].scriptPath);
    EXPECT_EQ(0, completions[0].ignoredErrorCount);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(1u, log.errorCount());
}

TEST_F(SqlScriptTest, TextThatSQLiteCannotReadIsLoggedAndNotRun) {
    VorlaneTest::LogCapture log;
    // The length is given because the string constructor would otherwise stop at the zero
    // character: 30 characters for each line plus the zero make 61. Only the statement before the
    // zero runs.
    EXPECT_EQ((Texts{"a"}), run(std::string("INSERT INTO log VALUES ('a');\n\0INSERT INTO log VALUES ('b');\n", 61)));
    EXPECT_EQ(1u, log.errorCount());
    ASSERT_EQ(1u, completions.size());
}

TEST_F(SqlScriptTest, WithoutADatabaseTheFirstStatementFails) {
    DatabaseManager::closeDatabase();
    // The returned rows are not used, as there is no open database to read them from.
    run("INSERT INTO log VALUES ('a');\n", errorCallback());
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("INSERT INTO log VALUES ('a');", errors[0].statement);
    EXPECT_EQ(1, completions[0].ignoredErrorCount);
}

// The tagged file has to exist before run(), which executes at once. It is read in place of the
// plain one, so scriptPath names the request and fullPath the file used.
TEST_F(SqlScriptTest, APlatformTaggedScriptReportsTheRequestedPath) {
    dir.write("update-HD.sql", "INSERT INTO log VALUES ('tagged');\n");
    EXPECT_EQ((Texts{"tagged"}), run("INSERT INTO log VALUES ('plain');\n"));
    ASSERT_EQ(1u, completions.size());
    EXPECT_EQ(path, completions[0].scriptPath);
    EXPECT_EQ(dir.file("update-HD.sql"), completions[0].fullPath);
}

// A request made while the same script runs joins that run instead of reading it again.
class JoiningScriptTest : public SqlScriptTest {
public:
    // Public so that the tests, which derive from this class, can form pointers to the callbacks.
    void onErrorRequestAgain(void* parameters) {
        ++errorCalls;
        // The very callback of the pending run: nothing new.
        DatabaseManager::runSQL(path, firstCompleted, CallbackPtr());
        // completedCallback() makes a new callback object, so this request adds a second
        // completion to the pending run.
        DatabaseManager::runSQL(path, completedCallback(), CallbackPtr());
        static_cast<DatabaseManager::RunSqlScriptErrorCallbackParameters*>(parameters)->continueAfterError = true;
    }

    void onCompletedRunAgain(void*) {
        // Only the first completion starts another run; without the count each run would start the
        // next one endlessly.
        if (++runs == 1) {
            DatabaseManager::runSQL(path, makeMemberCallback(this, &JoiningScriptTest::onCompletedRunAgain),
                                    CallbackPtr());
        }
    }

protected:
    // Kept as a member so that the very same callback object can be passed again during the run.
    CallbackPtr firstCompleted = makeMemberCallback(this, &JoiningScriptTest::onCompleted);
    int errorCalls = 0;
    int runs = 0;
};

// Three requests lead to one execution: 'once' appears a single time and the error callback is
// called once. Two distinct completion callbacks were registered, and each gets the same count of
// 1, since the error was continued but not marked as handled.
TEST_F(JoiningScriptTest, RequestsDuringARunAreServedByIt) {
    path = dir.write("update.sql", "INSERT INTO missing VALUES (1);\nINSERT INTO log VALUES ('once');\n");
    DatabaseManager::runSQL(path, firstCompleted, makeMemberCallback(this, &JoiningScriptTest::onErrorRequestAgain));
    EXPECT_EQ(1, errorCalls);
    EXPECT_EQ((Texts{"once"}), column("SELECT entry FROM log"));
    ASSERT_EQ(2u, completions.size());
    EXPECT_EQ(1, completions[0].ignoredErrorCount);
    EXPECT_EQ(1, completions[1].ignoredErrorCount);
}

// Unlike a request from an error callback, one made on completion is not merged into the run that
// is ending, so the insert executes twice.
TEST_F(JoiningScriptTest, ACompletionCallbackMayStartANewRun) {
    path = dir.write("update.sql", "INSERT INTO log VALUES ('run');\n");
    DatabaseManager::runSQL(path, makeMemberCallback(this, &JoiningScriptTest::onCompletedRunAgain), CallbackPtr());
    EXPECT_EQ(2, runs);
    EXPECT_EQ((Texts{"run", "run"}), column("SELECT entry FROM log"));
}

}  // namespace
