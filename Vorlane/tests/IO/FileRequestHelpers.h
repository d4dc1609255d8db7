/*
 * Collects what file manager requests deliver, so that a test can compare the outcome once the
 * call is over. The fixture sets up a fresh manager on fixed platform facts and sends requests
 * with a catcher's callback, and the catchers copy each callback's record into a result list.
 * RecordingHandler notes the requested name and then reports failure through the manager. Manager
 * and platform are process-wide instances, so the fixture deletes both around each test.
 */
#pragma once

#include "IO/FileManager.h"
#include "Utilities/PlatformManager.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace IOTest {

// Copies of the callback record's fields, readable after the buffer is gone. hasBuffer tells a
// null buffer from an empty one, as contents is an empty string in both cases.
struct ReadResult {
    std::string path;
    bool hasBuffer;
    std::string contents;
    uint32_t length;
    std::string fullPath;
    std::string handlerName;
    std::string userValue;
};

// Keeps what every read callback received and frees the buffers, as a receiver must.
class ReadCatcher {
public:
    // The callback is bound to this object, so the catcher must outlive the requests it is passed
    // to.
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &ReadCatcher::onRead); }

    void onRead(void* parameters) {
        auto* record = static_cast<Vorlane::FileManager::ReadFileCallbackParameters*>(parameters);
        // The copy uses the given length, so zero bytes inside the contents survive, and it must
        // come before the delete below.
        ReadResult result{record->path,
                          record->buffer != nullptr,
                          record->buffer ? std::string(record->buffer, record->length) : std::string(),
                          record->length,
                          record->fullPath,
                          record->handlerName,
                          record->userData.keyExists("tag") ? record->userData["tag"].asString() : std::string()};
        // A null buffer needs no check here, since delete[] does nothing on null.
        delete[] record->buffer;
        results.push_back(result);
    }

    std::vector<ReadResult> results;
};

struct ExistsResult {
    std::string path;
    bool exists;
    std::string fullPath;
    std::string handlerName;
};

class ExistsCatcher {
public:
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &ExistsCatcher::onExists); }

    void onExists(void* parameters) {
        auto* record = static_cast<Vorlane::FileManager::FileExistsCallbackParameters*>(parameters);
        results.push_back(ExistsResult{record->path, record->exists, record->fullPath, record->handlerName});
    }

    std::vector<ExistsResult> results;
};

// A handler that has no files and writes down every name it is asked for.
class RecordingHandler : public Vorlane::FileManager::FileHandler {
public:
    explicit RecordingHandler(const std::string& label) : mLabel(label) {}

    void fileExists(const std::string& name, Vorlane::CallbackPtr callback,
                    const Vorlane::PropertyList& userData) override {
        // A handler labelled "one" that is asked for "a.xml" adds "one:a.xml".
        asked.push_back(mLabel + ":" + name);
        Vorlane::FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
    }

    void readFile(const std::string& name, Vorlane::CallbackPtr callback,
                  const Vorlane::PropertyList& userData) override {
        asked.push_back(mLabel + ":" + name);
        Vorlane::FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
    }

    std::vector<std::string> asked;

private:
    std::string mLabel;
};

class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& path) {
        // With a null buffer and size 0, getcwd allocates the text itself, so it has to be
        // released with free.
        char* previous = getcwd(nullptr, 0);
        mPrevious = previous;
        free(previous);
        EXPECT_EQ(0, chdir(path.c_str()));
    }
    ~ScopedWorkingDirectory() { EXPECT_EQ(0, chdir(mPrevious.c_str())); }

private:
    std::string mPrevious;
};

// The paths the standard file system tried to open, in order.
inline std::vector<std::string> openedPaths(const VorlaneTest::LogCapture& log) {
    const std::string marker = "FH_StandardFileSystem::readFile trying '";
    std::vector<std::string> paths;
    for (const auto& entry : log.entries()) {
        if (entry.message.compare(0, marker.size(), marker) == 0) {
            // Two characters follow the path in the message; together with the marker they are cut
            // away.
            paths.push_back(entry.message.substr(marker.size(), entry.message.size() - marker.size() - 2));
        }
    }
    return paths;
}

// A fresh file manager over the game's platform facts (tags "-HD" and the plain name).
class FileManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        // The platform is set before the new manager is asked for, so the manager starts on these
        // facts.
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        manager = Vorlane::FileManager::getInstancePtr();
    }

    void TearDown() override {
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }

    // The result lands in reads. A test that wants a userValue puts "tag" into userData before
    // calling this.
    void read(const std::string& name, Vorlane::FileManager::PlatformPolicy policy) {
        manager->readFile(name, reads.callback(), userData, policy);
    }

    void exists(const std::string& name, Vorlane::FileManager::PlatformPolicy policy) {
        manager->fileExists(name, existence.callback(), userData, policy);
    }

    // Valid between SetUp and TearDown; the object is deleted through getInstancePtr, not through
    // this pointer.
    Vorlane::FileManager* manager = nullptr;
    Vorlane::PropertyList userData;
    ReadCatcher reads;
    ExistsCatcher existence;
};

}  // namespace IOTest
