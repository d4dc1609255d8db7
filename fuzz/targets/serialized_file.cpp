// Serialized object files as a download hands them to the persistent manager: header,
// metadata with type trees, object table and externals, then every listed object read and
// woken as a load on demand would; once at the start of the stream and once further in.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Thread.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void StartObjectModelOnce() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
}

// Reads the file as registered at the base offset inside the stream's memory blocks.
void ReadStream(const uint8_t* data, size_t size, uint32_t baseOffset) {
    const size_t length = size + baseOffset;
    std::vector<uint8_t> whole(baseOffset, 0);
    whole.insert(whole.end(), data, data + size);
    std::vector<std::vector<uint8_t> > blocks;
    std::vector<uint8_t*> pointers;
    for (size_t offset = 0; offset < length; offset += SerializedFile::kMemoryBlockSize) {
        const size_t end = std::min(length, offset + SerializedFile::kMemoryBlockSize);
        blocks.emplace_back(whole.begin() + static_cast<std::ptrdiff_t>(offset),
                            whole.begin() + static_cast<std::ptrdiff_t>(end));
        blocks.back().resize(SerializedFile::kMemoryBlockSize);
    }
    for (std::vector<uint8_t>& block : blocks) pointers.push_back(block.data());
    if (pointers.empty()) {
        return;
    }
    PathNamePersistentManager manager(0, 2);
    if (!manager.LoadStreamFromMemory("CAB-fuzz", pointers.data(), baseOffset, length)) {
        return;
    }
    SerializedFile* file = manager.GetSerializedFile("CAB-fuzz");
    std::vector<int32_t> pathIDs;
    file->GetAllFileIDs(pathIDs);
    std::vector<Object*> loaded;
    for (int32_t pathID : pathIDs) {
        if (Object* object = manager.LoadObject(manager.GetInstanceIDFromPathAndPathID("CAB-fuzz", pathID))) {
            loaded.push_back(object);
        }
    }
    for (Object* object : loaded) DeleteObjectNow(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartObjectModelOnce();
    ReadStream(data, size, 0);
    ReadStream(data, size, 5);
    return 0;
}
