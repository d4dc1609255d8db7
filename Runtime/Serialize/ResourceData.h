#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Large data kept beside a serialized file: loaded whole, or (the streamed kind) only
// named by its path.
class ResourceData {
public:
    ResourceData(const std::string& path, bool streamed);
    ~ResourceData();
    ResourceData(const ResourceData&) = delete;
    ResourceData& operator=(const ResourceData&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data;
    size_t m_Size;
    std::string m_Path;
};

// One image per file suffix, in the order "resG", "res", "resS"; null where none exists.
struct ResourceDataSet {
    enum { kGPUImage = 0, kImage = 1, kStreamedImage = 2, kCount = 3 };
    ResourceData* images[kCount] = {nullptr, nullptr, nullptr};
};

// Where a streamed field's bytes lie inside the active image.
struct StreamingInfo {
    uint32_t offset = 0;
    uint32_t size = 0;
    std::string path;
};
