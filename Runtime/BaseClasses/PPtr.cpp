#include "Runtime/BaseClasses/PPtr.h"

Object* LoadObjectByInstanceID(InstanceID id) {
    PersistentObjectSource* source = GetPersistentObjectSource();
    if (id <= 0 || !source) {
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
