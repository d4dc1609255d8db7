#pragma once

#include "IO/FileManager.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace KDRTest {

// A path the build hands to the tests through the environment.
inline std::string buildPath(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) {
        ADD_FAILURE() << variable << " is not set; run the tests through ctest";
        return std::string();
    }
    return value;
}

// The first column of every row of a query, as text.
inline std::vector<std::string> firstColumn(const std::string& sql,
                                            const Vorlane::DatabaseValues& values = Vorlane::DatabaseValues()) {
    std::vector<std::string> texts;
    Vorlane::DatabaseIterator rows(sql, values);
    while (rows.next()) {
        texts.push_back(rows.getStringAtIndex(0));
    }
    return texts;
}

// The game's player database with the shipped schema and a test's own rows, opened as the
// game opens its copy; localised texts read from a table of the test. Everything is
// closed and forgotten afterwards.
class PlayerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
        Vorlane::TextManager::clearAll();
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
    }

    void TearDown() override {
        Vorlane::DatabaseManager::closeDatabase();
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::TextManager::clearAll();
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
    }

    // A fresh file of the schema, then the rows (SQL text).
    void open(const std::string& rows) {
        Vorlane::DatabaseManager::closeDatabase();
        std::string schema = readSchema();
        ASSERT_FALSE(schema.empty());
        std::string path = dir.file("rodur.db");
        std::remove(path.c_str());
        sqlite3* database = nullptr;
        char* error = nullptr;
        // One transaction, and no waiting for the disk afterwards: a throwaway file need not
        // survive a crash, and the tests stay fast on a busy machine.
        bool made = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr) == SQLITE_OK &&
                    sqlite3_exec(database, ("BEGIN;" + schema + rows + "COMMIT;").c_str(), nullptr, nullptr,
                                 &error) == SQLITE_OK;
        std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(database);
        ASSERT_TRUE(made) << message;
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(path));
        ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase("PRAGMA synchronous = OFF"));
        Vorlane::DatabaseIterator journalInMemory("PRAGMA journal_mode = MEMORY");
        ASSERT_TRUE(journalInMemory.next());
    }

    // A text table with the columns TEXT_ID, english and japanese; every cell of the rows
    // ends with a tab: "id\tEnglish\tJapanese\t\n".
    void loadTexts(const std::string& rows) {
        dir.write("Script/CD.txt", "TEXT_ID\tenglish\tjapanese\n" + rows);
        Vorlane::Language current = Vorlane::TextManager::getCurrentLanguage();
        Vorlane::TextManager::loadScriptFromTSV("/Script/CD.txt", {});
        Vorlane::TextManager::setCurrentLanguage(current);
    }

    static std::string readSchema() { return TestSupport::readFile(buildPath("KDR_PLAYER_DATABASE_SCHEMA")); }

    TestSupport::TempDir dir;
};

}  // namespace KDRTest
