/*
 * Holds the program's one SQLite connection and builds and runs SQL on it. The entry and value
 * helpers assemble statement text and pass it with its bound values to queryDatabase, or read rows
 * through DatabaseIterator. runSQL loads a script file through FileManager; _readSQL then receives
 * the text, _runScript executes it statement by statement, and the callbacks recorded under the
 * script's path are told of errors and of the end. openDatabase has to succeed before queries can
 * work.
 */
#include "Utilities/DatabaseManager.h"

#include "IO/FileManager.h"
#include "SqlStatement.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

namespace Vorlane {

// Null while no database is open; openDatabase sets it only after the file has proved readable.
sqlite3* DatabaseManager::Database = nullptr;
// Keyed by the path given to runSQL. An entry here also marks that script as being under way,
// which keeps a second read from starting.
DatabaseManager::ScriptCallbacks DatabaseManager::mSqlScriptCallbacks;
DatabaseManager::ScriptCallbacks DatabaseManager::mSqlScriptErrorCallbacks;

namespace {

// A script's statement that runs past this many virtual machine steps (an endless recursive
// query, say) is interrupted and fails as any failing statement does: an update pack must
// not hang the game. Every real update takes a small fraction of it.
const int kStepsPerCheck = 1000;
// With 1000 steps per check, a statement is stopped after roughly 2,000,000 steps.
const int kChecksPerStatement = 2000;

// A non-zero return makes SQLite interrupt the statement. The counter belongs to _runScript, which
// starts it at 0 for each statement.
int countStatementSteps(void* checks) { return ++*static_cast<int*>(checks) > kChecksPerStatement ? 1 : 0; }

// A script (an update pack's among them) works on the player database alone: opening another
// database file (ATTACH, VACUUM INTO) would let its text choose a path to write, and loading
// an extension would let it run any code.
int refuseOtherDatabaseFiles(void*, int action, const char*, const char* function, const char*, const char*) {
    // Denial makes sqlite3_prepare_v2 fail, so the script sees an ordinary statement error.
    if (action == SQLITE_ATTACH || action == SQLITE_DETACH) {
        return SQLITE_DENY;
    }
    // For SQLITE_FUNCTION the name arrives in the second text argument. SQL function names ignore
    // case, hence the comparison without case.
    if (action == SQLITE_FUNCTION && function && sqlite3_stricmp(function, "load_extension") == 0) {
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

// The requested script path travels with the read: a handler may answer with a
// platform-tagged name, under which no callback is recorded.
const char* const kScriptPathKey = "sql_script_path";

std::string trimmed(const char* begin, const char* end) {
    // isspace is undefined for negative char values, which bytes of UTF-8 text can be, so they are
    // cast to unsigned char first.
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) {
        --end;
    }
    return std::string(begin, end);
}

// Just past the ';' that completes the statement starting at `start` (string literals and
// trigger bodies hold semicolons of their own), or `end`. Used where SQLite could not
// prepare the statement and so gave no tail to go on from.
const char* statementEnd(const char* start, const char* end) {
    std::string text;
    for (const char* p = start; p < end; ++p) {
        text += *p;
        // For "SELECT 'a;b'; SELECT 2;" the first semicolon lies inside a literal and is passed
        // over; the result points just after the second one.
        if (*p == ';' && sqlite3_complete(text.c_str())) {
            return p + 1;
        }
    }
    return end;
}

// Moves the callbacks of one path out of the map, in the order they were recorded. Afterwards the
// path counts as idle, and a new runSQL for it starts a fresh read.
std::vector<CallbackPtr> takeCallbacks(std::multimap<std::string, CallbackPtr>& callbacks, const std::string& path) {
    std::vector<CallbackPtr> taken;
    auto range = callbacks.equal_range(path);
    for (auto it = range.first; it != range.second; ++it) {
        taken.push_back(it->second);
    }
    callbacks.erase(range.first, range.second);
    return taken;
}

// Limits instead of wrapping: 3000000000 becomes 2147483647.
int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

bool DatabaseManager::openDatabase(const std::string& path) {
    Logger::printf("Vorlane", Logger::DEBUG, "opening database: %s", path.c_str());
    // A second open would otherwise leak the first connection.
    closeDatabase();
    sqlite3* database = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and no empty database is created in
    // its place.
    int result = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr);
    if (result == SQLITE_OK) {
        // SQLite reads the file lazily: reading the schema now makes a file that is not a
        // database fail here instead of at every later query.
        result = sqlite3_exec(database, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (result != SQLITE_OK) {
        Logger::printf("KDR", Logger::FATAL, "Can't open database: %s %s\n", sqlite3_errmsg(database), path.c_str());
        // A failed open usually still hands back a connection that has to be closed, but only
        // after its error text has been read.
        sqlite3_close(database);
        Database = nullptr;
        return false;
    }
    Database = database;
    Logger::printf("Vorlane", Logger::DEBUG, "SQLite Library version: %s  libversion no: %d\n", sqlite3_libversion(),
                   sqlite3_libversion_number());
    return true;
}

void DatabaseManager::closeDatabase() {
    if (Database) {
        // The v2 close accepts statements that are still alive, such as one held by a
        // DatabaseIterator; SQLite frees the connection once the last of them is finalized.
        sqlite3_close_v2(Database);
        Database = nullptr;
    }
}

// Steps the statement once, so it suits statements that return no rows; a SQLITE_ROW result is
// reported as false.
bool DatabaseManager::queryDatabase(const std::string& sql, const DatabaseValues& values) {
    StatementPtr statement = prepareStatement(sql, values);
    if (!statement) {
        return false;
    }
    int result = sqlite3_step(statement.get());
    Logger::printf("Vorlane", Logger::DEBUG, "result [%d]\n", result);
    if (result == SQLITE_DONE || result == SQLITE_OK) {
        Logger::printf("Vorlane", Logger::DEBUG, "SUCCESS!\n");
        return true;
    }
    Logger::printf("Vorlane", Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(Database));
    return false;
}

// A savepoint, unlike BEGIN, can be opened inside another, so these objects may nest; RELEASE
// picks the innermost one of that name. With no database, or if the savepoint fails, mOpen is
// false and the destructor does nothing.
DatabaseManager::Transaction::Transaction() : mOpen(Database && queryDatabase("SAVEPOINT kept_together")) {}

DatabaseManager::Transaction::~Transaction() {
    // Leaving the scope keeps the writes, also on an early return. When this is the outermost
    // savepoint, the release is what commits them.
    if (mOpen && Database && !queryDatabase("RELEASE kept_together")) {
        // A release that fails (the disk full, say) must not leave the savepoint open for the
        // rest of the run, where every later write would wait inside it.
        queryDatabase("ROLLBACK TO kept_together");
        // ROLLBACK TO undoes the writes but leaves the savepoint itself in place, so it still has
        // to be released.
        queryDatabase("RELEASE kept_together");
    }
}

bool DatabaseManager::insertEntry(const std::string& table, const std::string& valueList,
                                  const DatabaseValues& values) {
    // With no column list, the values must follow the order of the table's columns.
    return insertEntry(table, "", valueList, values);
}

bool DatabaseManager::insertEntry(const std::string& table, const std::string& columns, const std::string& valueList,
                                  const DatabaseValues& values) {
    return queryDatabase(constructInsertQuery(table, columns, valueList), values);
}

bool DatabaseManager::updateEntry(const std::string& table, const std::string& setClause, const std::string& condition,
                                  const DatabaseValues& values) {
    return queryDatabase(constructUpdateQuery(table, setClause, condition), values);
}

bool DatabaseManager::deleteEntry(const std::string& table, const std::string& condition,
                                  const DatabaseValues& values) {
    return queryDatabase(constructDeleteQuery(table, condition), values);
}

// An empty condition leaves out the WHERE clause, so all rows go.
bool DatabaseManager::clearTable(const std::string& table) { return deleteEntry(table, ""); }

// Reads the column from the first matching row. When there is none, it returns false and leaves
// value untouched.
bool DatabaseManager::_firstInt(const std::string& table, const std::string& column, const std::string& condition,
                                const DatabaseValues& values, int& value) {
    DatabaseIterator row(column, table, condition, values);
    if (!row.next()) {
        return false;
    }
    value = row.getIntAtIndex(0);
    return true;
}

bool DatabaseManager::_setInt(const std::string& table, const std::string& column, long long value,
                              const std::string& condition, const DatabaseValues& values) {
    // Refuses a result outside the int range. For 2147483648 the clamp gives 2147483647, the two
    // differ, and nothing is written.
    if (value != clampToInt(value)) {
        Logger::printf("Vorlane", Logger::ERROR, "Database error: %lld does not fit %s of %s\n", value,
                       column.c_str(), table.c_str());
        return false;
    }
    // The new value goes in front because the SET clause's placeholder comes before those of the
    // condition in the statement text.
    DatabaseValues all{Property(static_cast<int>(value))};
    all.insert(all.end(), values.begin(), values.end());
    return updateEntry(table, column + " = ?", condition, all);
}

// The condition should pick a single row: the first match is read, but the update writes the
// result to all matches.
bool DatabaseManager::incrementValue(const std::string& table, const std::string& column,
                                     const std::string& condition, const DatabaseValues& values) {
    int current = 0;
    // A stored -1 is left as it is, whereas updateEntryViaAddition changes it like other numbers.
    if (!_firstInt(table, column, condition, values, current) || current == -1) {
        return false;
    }
    // Widened before the addition, so that 2147483647 + 1 reaches the range check in _setInt
    // without overflowing.
    return _setInt(table, column, static_cast<long long>(current) + 1, condition, values);
}

bool DatabaseManager::updateEntryViaAddition(const std::string& table, const std::string& column, const int& amount,
                                             const std::string& condition, const DatabaseValues& values) {
    int current = 0;
    if (!_firstInt(table, column, condition, values, current)) {
        return false;
    }
    return _setInt(table, column, static_cast<long long>(current) + amount, condition, values);
}

bool DatabaseManager::updateEntryWithLargestValue(const std::string& table, const std::string& column,
                                                  const int& value, const std::string& condition,
                                                  const DatabaseValues& values) {
    int current = 0;
    // Only a larger value is written: with 10 stored, 7 and 10 return false and 12 replaces it.
    // False therefore also covers "nothing to do", not just a failure.
    if (!_firstInt(table, column, condition, values, current) || current >= value) {
        return false;
    }
    return _setInt(table, column, value, condition, values);
}

int DatabaseManager::sumColAsInt(const std::string& columns, const std::string& table, const std::string& condition,
                                 const DatabaseValues& values) {
    return sumColAsInt(constructQuery(columns, table, condition, ""), values);
}

int DatabaseManager::sumColAsInt(const std::string& sql, const DatabaseValues& values) {
    // Summed in a wider type, so a running total may pass the int range and come back; only the
    // final sum is clamped.
    long long sum = 0;
    DatabaseIterator rows(sql, values);
    while (rows.next()) {
        // Only the first column of each row counts, and a NULL there adds 0.
        sum += rows.getIntAtIndex(0);
    }
    return clampToInt(sum);
}

float DatabaseManager::sumColAsFloat(const std::string& columns, const std::string& table) {
    float sum = 0.0f;
    DatabaseIterator rows(columns, table);
    while (rows.next()) {
        sum += rows.getFloatAtIndex(0);
    }
    return sum;
}

int DatabaseManager::numResults(const std::string& columns, const std::string& table, const std::string& condition,
                                const DatabaseValues& values) {
    int count = 0;
    DatabaseIterator rows(columns, table, condition, values);
    // Steps through the whole result. A step that fails ends the loop as the last row would,
    // leaving the rows counted so far.
    while (rows.next()) {
        ++count;
    }
    return count;
}

void DatabaseManager::runSQL(const std::string& path, CallbackPtr completed, CallbackPtr error) {
    ScriptCallbacks::iterator pending = mSqlScriptCallbacks.find(path);
    // Asking again with the completion callback already found waiting for this path changes
    // nothing, so that callback is not served twice.
    if (pending != mSqlScriptCallbacks.end() && pending->second.get() == completed.get()) {
        return;
    }
    // A request for a script already under way only adds its callbacks: two callers with different
    // callbacks cause one read, and both are told when it ends.
    bool started = pending != mSqlScriptCallbacks.end();
    // Both callbacks are recorded before the read starts, so that they are found even if the read
    // answers at once. Either may be null; null ones are skipped when served.
    mSqlScriptCallbacks.insert(std::make_pair(path, completed));
    mSqlScriptErrorCallbacks.insert(std::make_pair(path, error));
    if (started) {
        return;
    }
    PropertyList userData;
    userData.setValueForKey(kScriptPathKey, Property(path));
    FileManager::getInstancePtr()->readFile(path, CallbackPtr(new Callback(&DatabaseManager::_readSQL)), userData,
                                            FileManager::PP_TAGGED);
}

void DatabaseManager::_readSQL(void* params) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
    const Property* requested = read->userData.getValueForKey(kScriptPathKey);
    // Callbacks are looked up under the requested path; the path reported by the read serves only
    // when the request carried none.
    RunSqlScriptCompletedCallbackParameters completion{requested ? requested->asString() : read->path,
                                                       read->fullPath, 0};
    // A null buffer means the read failed. The completion callbacks still run, with an error count
    // of 0, so waiting callers are not left hanging.
    if (read->buffer) {
        completion.ignoredErrorCount = _runScript(read->buffer, read->length, completion.scriptPath);
    } else {
        Logger::printf("Vorlane", Logger::ERROR, "SQL script %s could not be read\n", completion.scriptPath.c_str());
    }
    // The buffer is this method's to free, and _runScript has finished with it by now.
    delete[] read->buffer;

    // Taken out before they are served, so that a callback may start another run of the same script.
    std::vector<CallbackPtr> completions = takeCallbacks(mSqlScriptCallbacks, completion.scriptPath);
    // The run is over, so its error callbacks are dropped; left in the map, they would be called
    // again by the next run of this script.
    takeCallbacks(mSqlScriptErrorCallbacks, completion.scriptPath);
    for (CallbackPtr& callback : completions) {
        if (callback) {
            callback->invoke(&completion);
        }
    }
}

// Returns how many errors no callback marked as handled. It opens no transaction of its own, so
// statements that succeeded before a failure are not undone here.
int DatabaseManager::_runScript(const char* text, size_t length, const std::string& path) {
    int ignored = 0;
    bool unreadable = false;
    const char* cursor = text;
    const char* end = text + length;
    if (Database) {
        // In force until the loop ends, which includes the error callbacks: queries they make on
        // this connection fall under the same limits.
        sqlite3_set_authorizer(Database, &refuseOtherDatabaseFiles, nullptr);
    }
    while (cursor < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = cursor;
        // Stays in place when no database is open, so the first statement takes the normal error
        // path with its own message.
        int result = SQLITE_MISUSE;
        if (Database) {
            // The length is passed because the text is not assumed to end in a zero byte. SQLite
            // compiles one statement and sets tail just past it.
            result = sqlite3_prepare_v2(Database, cursor, static_cast<int>(end - cursor), &raw, &tail);
        }
        StatementPtr statement(raw);
        if (result == SQLITE_OK && !statement) {
            // Only white space or comments up to the tail. No progress means SQLite stopped
            // at a byte it cannot read (a NUL): the rest is not run.
            if (tail <= cursor) {
                // Only leftover text that is more than white space is worth reporting after the
                // loop.
                unreadable = !trimmed(cursor, end).empty();
                break;
            }
            cursor = tail;
            continue;
        }
        const char* next = result == SQLITE_OK ? tail : statementEnd(cursor, end);
        std::string sql = trimmed(cursor, next);
        Logger::printf("Vorlane", Logger::DEBUG, "got query: %s", sql.c_str());
        Logger::printf("Vorlane", Logger::DEBUG, "...executing...");
        if (result == SQLITE_OK) {
            int checks = 0;
            // The handler keeps a pointer to checks, a local of this block, so it has to be
            // removed before the block ends.
            sqlite3_progress_handler(Database, kStepsPerCheck, &countStatementSteps, &checks);
            // Rows are stepped over and dropped, so a SELECT in a script runs to its end without
            // counting as an error.
            while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
                Logger::printf("Vorlane", Logger::DEBUG, "ret[%d] ", result);
            }
            sqlite3_progress_handler(Database, 0, nullptr, nullptr);
            if (result == SQLITE_DONE) {
                result = SQLITE_OK;
            } else if (result == SQLITE_INTERRUPT && checks > kChecksPerStatement) {
                // The counter tells this limit apart from an interrupt that came from elsewhere.
                Logger::printf("Vorlane", Logger::ERROR, "SQL script %s: a statement ran past %d steps and was stopped\n",
                               path.c_str(), kStepsPerCheck * kChecksPerStatement);
            }
        }
        // Copied at once, because later SQLite calls may overwrite the connection's error text.
        std::string message = Database ? sqlite3_errmsg(Database) : "no database is open";
        // Finalized before the callbacks run, so that the failed statement is out of the way when
        // they use the database.
        statement.reset();
        cursor = next;
        if (result == SQLITE_OK) {
            Logger::printf("Vorlane", Logger::DEBUG, "\n");
            continue;
        }

        // All callbacks get this same object, so a later one sees and can change what an earlier
        // one set. If none touches the flags, the error counts as ignored and the script stops
        // here.
        RunSqlScriptErrorCallbackParameters error{result, sql, message, false, false};
        Logger::printf("Vorlane", Logger::ERROR, "ERROR! [%s]", message.c_str());
        // A copy: an error callback may ask for another run of the script, which records more.
        std::vector<CallbackPtr> callbacks;
        auto range = mSqlScriptErrorCallbacks.equal_range(path);
        for (auto it = range.first; it != range.second; ++it) {
            callbacks.push_back(it->second);
        }
        for (CallbackPtr& callback : callbacks) {
            if (callback) {
                callback->invoke(&error);
            }
        }
        if (!error.handled) {
            Logger::printf("Vorlane", Logger::DEBUG, "\n ignoring error\n");
            ++ignored;
        }
        Logger::printf("Vorlane", Logger::DEBUG, "\n");
        if (!error.continueAfterError) {
            Logger::printf("Vorlane", Logger::DEBUG, "\n not continuing after error, aborting!\n");
            break;
        }
    }
    if (Database) {
        // Lifts the restriction again, since the rest of the program uses the same connection.
        sqlite3_set_authorizer(Database, nullptr, nullptr);
    }
    if (unreadable) {
        Logger::printf("Vorlane", Logger::ERROR, "SQL script %s: text from byte %d on was not run\n", path.c_str(),
                       static_cast<int>(cursor - text));
    }
    return ignored;
}

// The parts are pasted in as SQL text, so changing values belong in placeholders and
// DatabaseValues. Columns "name", table "items" and condition "id = ?" give "SELECT name FROM
// items WHERE id = ?"; an empty condition or order drops its clause.
std::string DatabaseManager::constructQuery(const std::string& columns, const std::string& table,
                                            const std::string& condition, const std::string& order) {
    std::string sql = "SELECT " + columns + " FROM " + table;
    if (!condition.empty()) {
        sql += " WHERE " + condition;
    }
    if (!order.empty()) {
        sql += " ORDER BY " + order;
    }
    return sql;
}

std::string DatabaseManager::constructInsertQuery(const std::string& table, const std::string& columns,
                                                  const std::string& valueList) {
    std::string sql = "INSERT INTO " + table;
    if (!columns.empty()) {
        sql += " (" + columns + ")";
    }
    return sql + " VALUES (" + valueList + ")";
}

std::string DatabaseManager::constructUpdateQuery(const std::string& table, const std::string& setClause,
                                                  const std::string& condition) {
    std::string sql = "UPDATE " + table + " SET " + setClause;
    // With an empty condition the update reaches every row of the table.
    if (!condition.empty()) {
        sql += " WHERE " + condition;
    }
    return sql;
}

std::string DatabaseManager::constructDeleteQuery(const std::string& table, const std::string& condition) {
    std::string sql = "DELETE FROM " + table;
    if (!condition.empty()) {
        sql += " WHERE " + condition;
    }
    return sql;
}

}  // namespace Vorlane
