#pragma once

#include "IO/FileManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace StartupTest {

// The first column of every row of the query on the open database, as text.
inline std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> texts;
    Vorlane::DatabaseIterator rows(sql, Vorlane::DatabaseValues());
    while (rows.next()) {
        texts.push_back(rows.getStringAtIndex(0));
    }
    return texts;
}

// Bytes that differ from one position to the next, so a chunk written twice or dropped shows.
inline std::string patternBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 4096) & 0xff);
    }
    return bytes;
}

// The game's start-up works relative to the working folder: each test runs in a fresh one,
// with fresh engine singletons, and leaves nothing open.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char* previous = getcwd(nullptr, 0);
        mPreviousFolder = previous;
        std::free(previous);
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        reset();
    }

    void TearDown() override {
        reset();
        EXPECT_EQ(0, chdir(mPreviousFolder.c_str()));
    }

    static void reset() {
        Vorlane::DatabaseManager::closeDatabase();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::SoundManager::teardown();
        Vorlane::TextManager::clearAll();
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
    }

    // A database file below the working folder made from SQL text, as the build makes the
    // shipped one.
    void makeDatabase(const std::string& relative, const std::string& sql) {
        const std::string path = dir.write(relative, "");
        sqlite3* database = nullptr;
        char* error = nullptr;
        bool made = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
        std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(database);
        ASSERT_TRUE(made) << message;
    }

    TestSupport::TempDir dir;

private:
    std::string mPreviousFolder;
};

}  // namespace StartupTest
