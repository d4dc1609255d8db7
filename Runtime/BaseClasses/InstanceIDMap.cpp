#include "Runtime/BaseClasses/InstanceIDMap.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

InstanceIDMap::Entry* NewBuckets(size_t count) {
    void* memory = AllocateMemory(count * sizeof(InstanceIDMap::Entry), alignof(InstanceIDMap::Entry), kMemSTL,
                                  kAllocateOptionNone, __FILE__, __LINE__);
    if (!memory) {
        AbortOnOutOfMemory();
    }
    InstanceIDMap::Entry* buckets = static_cast<InstanceIDMap::Entry*>(memory);
    for (size_t i = 0; i < count; ++i) {
        buckets[i].key = InstanceIDMap::kEmptyKey;
        buckets[i].object = nullptr;
    }
    return buckets;
}

bool IsMarker(int32_t key) { return key == InstanceIDMap::kEmptyKey || key == InstanceIDMap::kDeletedKey; }

}  // namespace

size_t InstanceIDMap::SizeForEntries(size_t entries) {
    size_t size = kMinimumBuckets;
    while (!(entries < size / 2)) {
        size *= 2;
    }
    return size;
}

InstanceIDMap::InstanceIDMap(size_t bucketCount)
    : m_Buckets(nullptr), m_BucketCount(0), m_Entries(0), m_Deleted(0), m_ShrinkCheckDue(false) {
    size_t size = kMinimumBuckets;
    while (size < bucketCount) {
        size *= 2;
    }
    m_Buckets = NewBuckets(size);
    m_BucketCount = size;
}

InstanceIDMap::~InstanceIDMap() { FreeMemory(m_Buckets, kMemSTL); }

uint32_t InstanceIDMap::Hash(uint32_t a) {
    a = (a + 0x7ED55D16u) + (a << 12);
    a = (a ^ 0xC761C23Cu) ^ (a >> 19);
    a = (a + 0x165667B1u) + (a << 5);
    a = (a + 0xD3A2646Cu) ^ (a << 9);
    a = (a + 0xFD7046C5u) + (a << 3);
    a = (a ^ 0xB55A4F09u) ^ (a >> 16);
    return a;
}

size_t InstanceIDMap::Probe(int32_t key, size_t* deletedSlot) const {
    size_t mask = m_BucketCount - 1;
    size_t bucket = Hash(static_cast<uint32_t>(key)) & mask;
    if (deletedSlot) {
        *deletedSlot = SIZE_MAX;
    }
    // The table always keeps empty buckets (at most half is used), so the walk ends.
    for (size_t step = 1;; ++step) {
        int32_t found = m_Buckets[bucket].key;
        if (found == key || found == kEmptyKey) {
            return bucket;
        }
        if (found == kDeletedKey && deletedSlot && *deletedSlot == SIZE_MAX) {
            *deletedSlot = bucket;
        }
        bucket = (bucket + step) & mask;
    }
}

Object* InstanceIDMap::Find(int32_t key) const {
    if (IsMarker(key)) {
        return nullptr;
    }
    const Entry& entry = m_Buckets[Probe(key, nullptr)];
    return entry.key == key ? entry.object : nullptr;
}

void InstanceIDMap::Rebuild(size_t bucketCount) {
    Entry* old = m_Buckets;
    size_t oldCount = m_BucketCount;
    m_Buckets = NewBuckets(bucketCount);
    m_BucketCount = bucketCount;
    m_Entries = 0;
    m_Deleted = 0;
    for (size_t i = 0; i < oldCount; ++i) {
        if (!IsMarker(old[i].key)) {
            m_Buckets[Probe(old[i].key, nullptr)] = old[i];
            ++m_Entries;
        }
    }
    FreeMemory(old, kMemSTL);
}

void InstanceIDMap::ResizeBeforeInsert() {
    if (m_ShrinkCheckDue) {
        size_t live = LiveCount();
        size_t size = m_BucketCount;
        if (live < size / 5 && size > kMinimumBuckets) {
            size /= 2;
            while (size > kMinimumBuckets && size / 5 > live) {
                size /= 2;
            }
            Rebuild(size);
        }
        m_ShrinkCheckDue = false;
    }
    if (m_Entries + 1 > m_BucketCount / 2 && m_BucketCount < SizeForEntries(m_Entries + 1)) {
        Rebuild(SizeForEntries(LiveCount() + 1));
    }
}

bool InstanceIDMap::Insert(int32_t key, Object* object) {
    if (IsMarker(key)) {
        AssertString("Instance ids -1 and -2 mark free buckets of the object map");
        return false;
    }
    ResizeBeforeInsert();
    size_t deletedSlot;
    size_t bucket = Probe(key, &deletedSlot);
    if (m_Buckets[bucket].key == key) {
        return false;
    }
    if (deletedSlot != SIZE_MAX) {
        bucket = deletedSlot;
        --m_Deleted;
    } else {
        ++m_Entries;
    }
    m_Buckets[bucket].key = key;
    m_Buckets[bucket].object = object;
    return true;
}

bool InstanceIDMap::Erase(int32_t key) {
    if (IsMarker(key)) {
        return false;
    }
    Entry& entry = m_Buckets[Probe(key, nullptr)];
    if (entry.key != key) {
        return false;
    }
    entry.key = kDeletedKey;
    entry.object = nullptr;
    ++m_Deleted;
    m_ShrinkCheckDue = true;
    return true;
}
