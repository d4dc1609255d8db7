#pragma once

#include "IO/FileManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace UtilitiesTest {

// Writes a database file built from SQL text; empty on failure.
inline std::string makeDatabase(const TestSupport::TempDir& dir, const std::string& sql,
                                const std::string& name = "player.db") {
    std::string path = dir.file(name);
    sqlite3* database = nullptr;
    bool made = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                    SQLITE_OK &&
                sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    return made ? path : std::string();
}

// The first column of every row of a query, as text ("NULL" for null).
inline std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> values;
    Vorlane::DatabaseIterator rows(sql);
    while (rows.next()) {
        values.push_back(rows.isNullAtIndex(0) ? "NULL" : rows.getStringAtIndex(0));
    }
    return values;
}

typedef std::vector<std::string> Texts;

// The player database opened from SQL text, over a fresh file manager on HD platform facts
// (tags "-HD" and the plain name).
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    }

    void TearDown() override {
        Vorlane::DatabaseManager::closeDatabase();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }

    void open(const std::string& sql) {
        std::string path = makeDatabase(dir, sql);
        ASSERT_FALSE(path.empty()) << sql;
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(path));
    }

    TestSupport::TempDir dir;
};

}  // namespace UtilitiesTest
