#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Threads/Thread.h"

#include <cstdint>

// Helpers for the fuzz programs of the player's stored objects.
namespace StoredObjectFuzzing {

// Every class registered and initialised; true the first time only.
inline bool StartObjectModelOnce() {
    static bool started = false;
    if (started) {
        return false;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::InitializeAllClasses();
    return true;
}

// The object read from the bytes by one of the stream readers.
template <class Reader>
void Read(Object& object, const dynamic_array<uint8_t>& bytes, int options) {
    MemoryCacheReader source(bytes);
    Reader reader(options);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
}

// The object read by the tolerant reader over its class's current layout.
template <class T>
void ReadTolerantly(T& object, const dynamic_array<uint8_t>& bytes, int options) {
    static TypeTree* tree = nullptr;
    if (tree == nullptr) {
        tree = new TypeTree();
        BuildTypeTree(object, *tree, 0);
    }
    MemoryCacheReader source(bytes);
    SafeBinaryRead reader(options);
    reader.InitRead(source, 0, bytes.size(), *tree);
    object.VirtualRedirectTransfer(reader);
    reader.End();
}

}  // namespace StoredObjectFuzzing
