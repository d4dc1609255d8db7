#pragma once

#include "Math/Color.h"
#include "Utilities/Property.h"

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace Vorlane {

// Data values of a statement, bound in order to its "?" placeholders after preparing: an
// integer property as an integer, a float property as a real number, anything else as text.
typedef std::vector<Property> DatabaseValues;

// A cursor over the rows of one query on the open player database. It owns its prepared
// statement; without one (preparing failed, or default-constructed) every getter gives its
// default.
class DatabaseIterator {
public:
    DatabaseIterator();
    explicit DatabaseIterator(const std::string& sql, const DatabaseValues& values = DatabaseValues());
    DatabaseIterator(const std::string& columns, const std::string& table);
    DatabaseIterator(const std::string& columns, const std::string& table, const std::string& condition,
                     const DatabaseValues& values = DatabaseValues());
    DatabaseIterator(const std::string& columns, const std::string& table, const std::string& condition,
                     const std::string& order, const DatabaseValues& values = DatabaseValues());
    ~DatabaseIterator();
    DatabaseIterator(const DatabaseIterator&) = delete;
    DatabaseIterator& operator=(const DatabaseIterator&) = delete;

    // True while a row is available; once the rows are used up it stays false until reset.
    bool next();
    // Rewinds to before the first row, keeping the bound values.
    bool reset();

    // Column getters by 0-based index; defaults without a statement in brackets.
    int getIntAtIndex(int index) const;  // (-1)
    // From the 64-bit integer value; Unix times in seconds are read this way. (-1)
    long getLongAtIndex(int index) const;
    float getFloatAtIndex(int index) const;  // (-1.0)
    bool getBoolAtIndex(int index) const;    // (false)
    // Empty for a null column. (empty)
    std::string getStringAtIndex(int index) const;
    // The text as Color::parseColorFromString reads it. (white)
    Color getColorAtIndex(int index) const;
    bool isNullAtIndex(int index) const;  // (true)

private:
    void _prepare(const std::string& sql, const DatabaseValues& values);

    sqlite3_stmt* mStatement;
    bool mFinished;
};

}  // namespace Vorlane
