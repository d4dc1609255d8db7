// SQL scripts as an update pack runs them: read through the file manager and run statement
// by statement on a scratch copy of the shipped player database.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Utilities/DatabaseManager.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace Vorlane;

namespace {

std::string gDatabase;

// A script may attach another database file; here that would write files anywhere, so
// the harness refuses it (the statement fails as any failing statement does).
int refuseAttach(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    gDatabase = FuzzEnvironment::scratch() + "/player.db";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::copy_file(FuzzEnvironment::contentDir() + "/Data/orig_rodur.db", gDatabase,
                               std::filesystem::copy_options::overwrite_existing);
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch()});
    if (DatabaseManager::openDatabase(gDatabase)) {
        sqlite3_set_authorizer(DatabaseManager::getDatabase(), &refuseAttach, nullptr);
        FuzzEnvironment::write("Scripts/update.sql", data, size);
        DatabaseManager::runSQL("/Scripts/update.sql", EngineFuzzing::ignoringCallback(),
                                EngineFuzzing::ignoringCallback());
    }
    DatabaseManager::closeDatabase();
    delete FileManager::getInstancePtr();
    return 0;
}
