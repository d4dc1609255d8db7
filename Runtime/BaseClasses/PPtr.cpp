#include "Runtime/BaseClasses/PPtr.h"

Object* LoadObjectByInstanceID(InstanceID id) {
    PersistentObjectSource* source = GetPersistentObjectSource();
    // Inside the object map's lock (a destructor, a locked deletion) nothing is loaded: a load
    // waits for the persistent manager's read lock, whose holder may wait for this lock.
    if (id <= 0 || !source || ObjectMapHeldByThisThread()) {
        return nullptr;
    }
    return source->LoadObject(id);
}

Object* ResolveInstanceIDAs(InstanceID id, int classID) {
    if (id == 0) {
        return nullptr;
    }
    Object* object = Object::LookupObjectById(id);
    if (!object) {
        object = LoadObjectByInstanceID(id);
    }
    if (object && !object->IsDerivedFrom(classID)) {
        return nullptr;
    }
    return object;
}

void InstanceIDToFileIDAndPathID(InstanceID id, int& fileID, int64_t& pathID) {
    fileID = 0;
    pathID = 0;
    if (PersistentObjectSource* source = GetPersistentObjectSource()) {
        source->InstanceIDToFileIDAndPathID(id, fileID, pathID);
    }
}

InstanceID FileIDAndPathIDToInstanceID(int fileID, int64_t pathID) {
    PersistentObjectSource* source = GetPersistentObjectSource();
    return source ? source->FileIDAndPathIDToInstanceID(fileID, pathID) : 0;
}
