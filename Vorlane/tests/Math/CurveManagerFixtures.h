/*
 * Provides the surroundings for curve manager tests: file sources without a disk, fresh managers
 * for each test and a recorder for callbacks. A read goes from the CurveManager through the
 * FileManager to a handler, which reports the result to the FileManager and invokes the callback
 * with the bytes. MemoryHandler does this inside readFile, so results are there when the request
 * returns. DeferredHandler queues the request until deliver() is called, which lets a test act in
 * between.
 */
#pragma once

#include "IO/FileManager.h"
#include "Math/Curve.h"
#include "Math/CurveManager.h"
#include "Utilities/PlatformManager.h"

#include "CurveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CurveTest {

// A file source in memory that answers at once, as the standard file system does.
class MemoryHandler : public Vorlane::FileManager::FileHandler {
public:
    // Answers no for any name, even one held in files. Lookup happens in readFile alone.
    void fileExists(const std::string& name, Vorlane::CallbackPtr callback,
                    const Vorlane::PropertyList& userData) override {
        Vorlane::FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
    }

    void readFile(const std::string& name, Vorlane::CallbackPtr callback,
                  const Vorlane::PropertyList& userData) override {
        // Noted before the lookup, so names that are not found appear in the list too.
        asked.push_back(name);
        std::map<std::string, std::string>::const_iterator found = files.find(name);
        if (found == files.end()) {
            Vorlane::FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
            return;
        }
        // The handler never frees this buffer; it passes to the receiver with the callback. An
        // empty file still yields a non-null pointer, with size 0.
        char* buffer = new char[found->second.size()];
        std::memcpy(buffer, found->second.data(), found->second.size());
        Vorlane::FileManager::getInstancePtr()->_readSuccess(name, this);
        // The parameters live on the stack, so a receiver must copy what it wants to keep beyond
        // the call.
        Vorlane::FileManager::ReadFileCallbackParameters parameters{
            name, buffer, static_cast<uint32_t>(found->second.size()), name, "MEMORY", userData};
        callback->invoke(&parameters);
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
};

// A fresh file manager that reads from memory, and a fresh curve manager.
class CurveManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The managers are process-wide singletons. Deleting them drops curves, handlers and read
        // counts that an earlier test may have left.
        delete Vorlane::CurveManager::getManager();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        // Tests rely on this profile: with the HD display, a request for /Curves/late.xml asks for
        // /Curves/late-HD.xml first.
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        files = Vorlane::FileManager::getInstancePtr();
        // With the default handler gone, reads are answered from memory and not from the disk.
        files->removeFileHandler(files->getDefaultHandler());
        files->addFileHandler(Vorlane::FileManager::DEFAULT_HANDLER_PRIORITY, &memory);
        curves = Vorlane::CurveManager::getManager();
    }

    // The file manager holds a pointer to the memory member. It is deleted here, while the fixture
    // and that member still exist.
    void TearDown() override {
        delete Vorlane::CurveManager::getManager();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }

    // Writing a name again replaces its contents, which a later read then sees.
    void writeFile(const std::string& name, const std::string& contents) { memory.files[name] = contents; }

    // Reads that reached a file under exactly this name.
    int readsOf(const std::string& name) const { return files->getReadCount(name); }

    MemoryHandler memory;
    Vorlane::FileManager* files = nullptr;
    Vorlane::CurveManager* curves = nullptr;
};

// What requesters were told, in order.
class CurveListener {
public:
    // The callback points at this listener, so the listener must outlive any request that may
    // still be answered.
    Vorlane::CallbackPtr curveCallback() { return Vorlane::makeMemberCallback(this, &CurveListener::onCurve); }
    Vorlane::CallbackPtr collectionCallback() {
        return Vorlane::makeMemberCallback(this, &CurveListener::onCollection);
    }

    void onCurve(void* parameters) {
        auto* record = static_cast<Vorlane::CurveManager::CurveLoadedCallbackParameters*>(parameters);
        curveNames.push_back(record->name);
        // A bare pointer, for comparing identity. It does not keep the curve alive.
        curvesReceived.push_back(record->curve.get());
    }

    void onCollection(void* parameters) {
        auto* record = static_cast<Vorlane::CurveManager::CurveCollectionLoadedCallbackParameters*>(parameters);
        collections.push_back(record->path + (record->loaded ? ":loaded" : ":failed"));
    }

    std::vector<std::string> curveNames;
    std::vector<Vorlane::Curve*> curvesReceived;
    std::vector<std::string> collections;
};

// A file source that answers only when told, as a slow medium would.
class DeferredHandler : public Vorlane::FileManager::FileHandler {
public:
    // Holds copies, because the references given to readFile may be gone by the time of the
    // answer.
    struct Request {
        std::string name;
        Vorlane::CallbackPtr callback;
        Vorlane::PropertyList userData;
    };

    void fileExists(const std::string& name, Vorlane::CallbackPtr callback,
                    const Vorlane::PropertyList& userData) override {
        Vorlane::FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
    }

    void readFile(const std::string& name, Vorlane::CallbackPtr callback,
                  const Vorlane::PropertyList& userData) override {
        requests.push_back(Request{name, callback, userData});
    }

    // Answers the oldest request with these contents.
    void deliver(const std::string& contents) {
        // There must be a waiting request, as front() on an empty vector is undefined. The request
        // is copied and removed before the callback runs, because the callback may start another
        // read and so change the vector.
        Request request = requests.front();
        requests.erase(requests.begin());
        char* buffer = new char[contents.size()];
        std::memcpy(buffer, contents.data(), contents.size());
        Vorlane::FileManager::getInstancePtr()->_readSuccess(request.name, this);
        Vorlane::FileManager::ReadFileCallbackParameters parameters{
            request.name, buffer, static_cast<uint32_t>(contents.size()), request.name, "DEFERRED", request.userData};
        request.callback->invoke(&parameters);
    }

    std::vector<Request> requests;
};

}  // namespace CurveTest
