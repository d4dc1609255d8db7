#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The engine start-up as far as the object model goes, once per test program.
inline void StartObjectModel() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    MessageHandler::Get().Initialize();
    InitializeManagerClassIDs();
}

// The reports made while it lives.
class ReportRecorder {
public:
    ReportRecorder() {
        Reports().clear();
        SetLogMessageCallback(Record);
    }
    ~ReportRecorder() { SetLogMessageCallback(nullptr); }
    const std::vector<std::string>& messages() const { return Reports(); }

private:
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }
    static void Record(const std::string& message, const std::string&, int) { Reports().push_back(message); }
};

// A stand-in persistent manager: objects "in files" are made on demand by class id.
class FakePersistentSource : public PersistentObjectSource {
public:
    std::map<InstanceID, int> fileObjects;  // id -> class id
    std::vector<InstanceID> loads;
    std::vector<std::pair<InstanceID, int>> detached;
    std::vector<bool> liveWhenDetached;

    FakePersistentSource() { SetPersistentObjectSource(this); }
    ~FakePersistentSource() override { SetPersistentObjectSource(nullptr); }

    Object* LoadObject(InstanceID id) override {
        loads.push_back(id);
        auto found = fileObjects.find(id);
        if (found == fileObjects.end()) {
            return nullptr;
        }
        return Object::CreateByClassID(found->second, id, kMemBaseObject, kCreateObjectDefault);
    }
    Object* ReadObjectOffMainThread(InstanceID id) override { return LoadObject(id); }
    bool IsInstanceIDLoadable(InstanceID id) override { return fileObjects.count(id) != 0; }
    void DetachFromFile(InstanceID id, int mode) override {
        detached.push_back({id, mode});
        liveWhenDetached.push_back(Object::LookupObjectById(id) != nullptr);
    }
    // Stored ids 2, 4, 6 ... are path ids 1, 2, 3 ... of file 1.
    void InstanceIDToFileIDAndPathID(InstanceID id, int& fileID, int64_t& pathID) override {
        fileID = id > 0 ? 1 : 0;
        pathID = id > 0 ? id / 2 : 0;
    }
    InstanceID FileIDAndPathIDToInstanceID(int fileID, int64_t pathID) override {
        return fileID == 1 ? static_cast<InstanceID>(pathID * 2) : 0;
    }
};

// Stored objects another thread is reading: deleting one from inside the object map's lock is
// refused and leaves it loaded.
class ReadElsewhereSource : public FakePersistentSource {
public:
    std::vector<InstanceID> beingRead;
    bool DetachToDelete(InstanceID id) override {
        if (std::find(beingRead.begin(), beingRead.end(), id) != beingRead.end()) return false;
        return FakePersistentSource::DetachToDelete(id);
    }
};
