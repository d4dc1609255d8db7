/*
 * Turns SQL text and a list of values into a statement ready to be stepped. prepareStatement
 * compiles the text on the open database, checks the value count and has bindValue attach the
 * values one by one. Each failure is logged and gives a null pointer, and StatementPtr finalises a
 * statement abandoned half bound.
 */
#include "SqlStatement.h"

#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

namespace Vorlane {

namespace {

int bindValue(sqlite3_stmt* statement, int index, const Property& value) {
    switch (value.getType()) {
        case Property::TYPE_INT:
            return sqlite3_bind_int(statement, index, value.asInt());
        case Property::TYPE_FLOAT:
            return sqlite3_bind_double(statement, index, value.asFloat());
        default:
            // Other types are bound as their text. SQLITE_TRANSIENT makes SQLite copy it during
            // the call, so the statement does not depend on the string living on.
            return sqlite3_bind_text(statement, index, value.asString().c_str(),
                                     static_cast<int>(value.asString().size()), SQLITE_TRANSIENT);
    }
}

}  // namespace

StatementPtr prepareStatement(const std::string& sql, const DatabaseValues& values) {
    sqlite3* database = DatabaseManager::getDatabase();
    if (!database) {
        Logger::printf("Vorlane", Logger::ERROR, "Database error: %s\n", "no database is open");
        return StatementPtr();
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        Logger::printf("Vorlane", Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(database));
        return StatementPtr();
    }
    StatementPtr statement(raw);
    // SQLite reports success with a null statement for text that is empty or only a comment.
    if (!statement) {
        Logger::printf("Vorlane", Logger::ERROR, "Database error: %s\n", "no statement in the text");
        return StatementPtr();
    }
    // SQLite would run unbound placeholders as NULL, so a short list has to be refused here.
    if (sqlite3_bind_parameter_count(raw) != static_cast<int>(values.size())) {
        Logger::printf("Vorlane", Logger::ERROR, "Database error: %d values for %d placeholders in %s\n",
                       static_cast<int>(values.size()), sqlite3_bind_parameter_count(raw), sql.c_str());
        return StatementPtr();
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1: values[0] goes to parameter 1.
        if (bindValue(raw, static_cast<int>(i) + 1, values[i]) != SQLITE_OK) {
            Logger::printf("Vorlane", Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(database));
            return StatementPtr();
        }
    }
    return statement;
}

}  // namespace Vorlane
