#pragma once

#include "Utilities/DatabaseIterator.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace Vorlane {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// A prepared statement, finalised when it goes.
typedef std::unique_ptr<sqlite3_stmt, StatementFinalizer> StatementPtr;

// The first statement of `sql` prepared on the open database with `values` bound in order.
// Null on failure (no database, bad SQL, a value count that does not match the
// placeholders), logged as "Database error".
StatementPtr prepareStatement(const std::string& sql, const DatabaseValues& values);

}  // namespace Vorlane
