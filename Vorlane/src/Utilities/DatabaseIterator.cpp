/*
 * Runs one SELECT and gives access to its rows one at a time. The constructors that take a query
 * prepare a statement, next() moves to a row, and the getters read columns of that row, so they
 * need a next() that returned true first. Without a statement, as after default construction,
 * next() returns false and the getters return fixed fallback values.
 */
#include "Utilities/DatabaseIterator.h"

#include "SqlStatement.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

namespace Vorlane {

DatabaseIterator::DatabaseIterator() : mStatement(nullptr), mFinished(false) {}

DatabaseIterator::DatabaseIterator(const std::string& sql, const DatabaseValues& values)
    : mStatement(nullptr), mFinished(false) {
    _prepare(sql, values);
}

DatabaseIterator::DatabaseIterator(const std::string& columns, const std::string& table)
    : mStatement(nullptr), mFinished(false) {
    _prepare(DatabaseManager::constructQuery(columns, table, "", ""), DatabaseValues());
}

DatabaseIterator::DatabaseIterator(const std::string& columns, const std::string& table, const std::string& condition,
                                   const DatabaseValues& values)
    : mStatement(nullptr), mFinished(false) {
    _prepare(DatabaseManager::constructQuery(columns, table, condition, ""), values);
}

DatabaseIterator::DatabaseIterator(const std::string& columns, const std::string& table, const std::string& condition,
                                   const std::string& order, const DatabaseValues& values)
    : mStatement(nullptr), mFinished(false) {
    _prepare(DatabaseManager::constructQuery(columns, table, condition, order), values);
}

// Finalizing a null statement does nothing, so an iterator without a query needs no check.
DatabaseIterator::~DatabaseIterator() { sqlite3_finalize(mStatement); }

void DatabaseIterator::_prepare(const std::string& sql, const DatabaseValues& values) {
    // release() takes the statement out of its smart pointer; from here on this object owns it and
    // the destructor finalizes it.
    mStatement = prepareStatement(sql, values).release();
}

bool DatabaseIterator::next() {
    if (!mStatement || mFinished) {
        return false;
    }
    int result = sqlite3_step(mStatement);
    if (result == SQLITE_ROW) {
        return true;
    }
    // Stepping past the end would start the query over.
    mFinished = true;
    if (result != SQLITE_DONE) {
        Logger::printf("Vorlane", Logger::ERROR, "Database error: %s\n",
                       sqlite3_errmsg(DatabaseManager::getDatabase()));
    }
    return false;
}

bool DatabaseIterator::reset() {
    if (!mStatement) {
        return false;
    }
    // Without this, next() would go on returning false after the rewind. Bound values survive
    // sqlite3_reset, so the same query runs again.
    mFinished = false;
    // SQLite repeats the error of the last step here, so false can also mean that the previous run
    // failed.
    return sqlite3_reset(mStatement) == SQLITE_OK;
}

int DatabaseIterator::getIntAtIndex(int index) const {
    // Columns count from 0. A NULL column reads as 0, while -1 stands for a missing statement.
    return mStatement ? sqlite3_column_int(mStatement, index) : -1;
}

long DatabaseIterator::getLongAtIndex(int index) const {
    return mStatement ? static_cast<long>(sqlite3_column_int64(mStatement, index)) : -1;
}

float DatabaseIterator::getFloatAtIndex(int index) const {
    return mStatement ? static_cast<float>(sqlite3_column_double(mStatement, index)) : -1.0f;
}

bool DatabaseIterator::getBoolAtIndex(int index) const {
    return mStatement && sqlite3_column_int(mStatement, index) != 0;
}

std::string DatabaseIterator::getStringAtIndex(int index) const {
    if (!mStatement) {
        return std::string();
    }
    // The text has to be fetched before its byte count, since this call may convert the value and
    // so change its length.
    const unsigned char* text = sqlite3_column_text(mStatement, index);
    if (!text) {
        return std::string();
    }
    size_t length = static_cast<size_t>(sqlite3_column_bytes(mStatement, index));
    // The explicit length keeps zero bytes that lie inside the text.
    return std::string(reinterpret_cast<const char*>(text), length);
}

Color DatabaseIterator::getColorAtIndex(int index) const {
    return mStatement ? Color::parseColorFromString(getStringAtIndex(index)) : Color::White;
}

bool DatabaseIterator::isNullAtIndex(int index) const {
    return !mStatement || sqlite3_column_type(mStatement, index) == SQLITE_NULL;
}

}  // namespace Vorlane
