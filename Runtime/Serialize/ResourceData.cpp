/*
 * Loads a resource image whole in the constructor and frees it in the destructor, or, for a
 * streamed one, keeps just the path and leaves the data null with size 0.
 */
#include "Runtime/Serialize/ResourceData.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {
const int kImageAlignment = 16;
}

ResourceData::ResourceData(const std::string& path, bool streamed) : m_Data(nullptr), m_Size(0) {
    if (streamed) {
        m_Path = path;
        return;
    }
    int64_t length = GetFileLength(path);
    if (length < 0) {
        // A file that cannot be opened is missing data, not an empty image.
        ErrorString("Resource image couldn't be loaded completely");
    }
    m_Size = length > 0 ? static_cast<size_t>(length) : 0;
    // An empty or missing file still gets one byte, so a loaded image has a non-null data pointer
    // even when its size is 0.
    m_Data = static_cast<uint8_t*>(
        AllocateMemory(m_Size == 0 ? 1 : m_Size, kImageAlignment, kMemResource, 0, __FILE__, __LINE__));
    if (m_Data == nullptr) {
        AbortOnOutOfMemory();
    }
    if (m_Size != 0 && !ReadFileToBuffer(path, m_Data, m_Size)) {
        ErrorString("Resource image couldn't be loaded completely");
    }
}

ResourceData::~ResourceData() { FreeMemory(m_Data, kMemResource); }
