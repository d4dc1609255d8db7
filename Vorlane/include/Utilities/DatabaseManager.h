#pragma once

#include "Utilities/Callback.h"
#include "Utilities/DatabaseIterator.h"

#include <map>
#include <string>

struct sqlite3;

namespace Vorlane {

// The one player database: open and close, statements that change data, sums and counts,
// and SQL script files. Table names, column lists, orderings and the shape of conditions
// are SQL text written by the calling code; data values never enter that text, they stand
// as "?" and travel in the DatabaseValues that every operation takes last.
class DatabaseManager {
public:
    // Handed to a script's completion callbacks.
    struct RunSqlScriptCompletedCallbackParameters {
        std::string scriptPath;
        // The path the file manager actually read.
        std::string fullPath;
        int ignoredErrorCount;
    };

    // Handed to a script's error callbacks, once per failing statement.
    struct RunSqlScriptErrorCallbackParameters {
        int resultCode;
        std::string statement;
        std::string errorMessage;
        // Set by a callback to go on with the next statement.
        bool continueAfterError;
        // Set by a callback to keep the error out of the ignored count.
        bool handled;
    };

    // The file must exist: it is never created. A file that is not a database fails too.
    static bool openDatabase(const std::string& path);
    static void closeDatabase();
    static bool isOpen() { return Database != nullptr; }

    // One statement that returns no rows; a statement that yields a row fails.
    static bool queryDatabase(const std::string& sql, const DatabaseValues& values = DatabaseValues());

    static bool insertEntry(const std::string& table, const std::string& valueList,
                            const DatabaseValues& values = DatabaseValues());
    static bool insertEntry(const std::string& table, const std::string& columns, const std::string& valueList,
                            const DatabaseValues& values = DatabaseValues());
    // Every row when the condition is empty. The set clause's values come before the condition's.
    static bool updateEntry(const std::string& table, const std::string& setClause, const std::string& condition,
                            const DatabaseValues& values = DatabaseValues());
    static bool deleteEntry(const std::string& table, const std::string& condition,
                            const DatabaseValues& values = DatabaseValues());
    static bool clearTable(const std::string& table);

    // The first matching row's integer plus 1, written to every matching row. A stored -1
    // counts as no row: nothing is written and the result is false.
    static bool incrementValue(const std::string& table, const std::string& column, const std::string& condition,
                               const DatabaseValues& values = DatabaseValues());
    // The first matching row's integer plus amount, written to every matching row.
    static bool updateEntryViaAddition(const std::string& table, const std::string& column, const int& amount,
                                       const std::string& condition, const DatabaseValues& values = DatabaseValues());
    // Writes value when the first matching row holds less; equal values are not written.
    static bool updateEntryWithLargestValue(const std::string& table, const std::string& column, const int& value,
                                            const std::string& condition,
                                            const DatabaseValues& values = DatabaseValues());

    // Sums of the first result column over all rows; 0 without rows or database.
    static int sumColAsInt(const std::string& columns, const std::string& table, const std::string& condition,
                           const DatabaseValues& values = DatabaseValues());
    static int sumColAsInt(const std::string& sql, const DatabaseValues& values = DatabaseValues());
    static float sumColAsFloat(const std::string& columns, const std::string& table);
    static int numResults(const std::string& columns, const std::string& table, const std::string& condition,
                          const DatabaseValues& values = DatabaseValues());

    // Runs the statements of a script file read through the file manager, one after the
    // other. A failing statement goes to the error callbacks; unless one of them sets the
    // continue flag the rest is skipped. The completion callbacks run in any case. A second
    // request for a path whose run is pending joins it.
    static void runSQL(const std::string& path, CallbackPtr completed, CallbackPtr error);
    // The file-manager callback of runSQL.
    static void _readSQL(void* params);

    static std::string constructQuery(const std::string& columns, const std::string& table,
                                      const std::string& condition, const std::string& order);
    static std::string constructInsertQuery(const std::string& table, const std::string& columns,
                                            const std::string& valueList);
    static std::string constructUpdateQuery(const std::string& table, const std::string& setClause,
                                            const std::string& condition);
    static std::string constructDeleteQuery(const std::string& table, const std::string& condition);

    // Writes made while one lives reach the file together when the outermost one ends, or not
    // at all when the program dies before: a save of several rows is never left half done.
    // Scopes nest (savepoints); without a database nothing happens.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        bool mOpen;
    };

    // The open connection, null when none; for DatabaseIterator.
    static sqlite3* getDatabase() { return Database; }

private:
    typedef std::multimap<std::string, CallbackPtr> ScriptCallbacks;

    // The first matching row's integer of column; false when no row matches.
    static bool _firstInt(const std::string& table, const std::string& column, const std::string& condition,
                          const DatabaseValues& values, int& value);
    // Writes value to column of the matching rows; a value outside int is refused.
    static bool _setInt(const std::string& table, const std::string& column, long long value,
                        const std::string& condition, const DatabaseValues& values);
    static int _runScript(const char* text, size_t length, const std::string& path);

    static sqlite3* Database;
    static ScriptCallbacks mSqlScriptCallbacks;
    static ScriptCallbacks mSqlScriptErrorCallbacks;
};

}  // namespace Vorlane
