#pragma once

#include <cstddef>
#include <cstdint>

class Object;

// The process-wide map from instance id to live object: open addressing with triangular
// probing over a power-of-two bucket array. Keys -1 and -2 mark empty and deleted buckets,
// which is why neither can be an instance id. Deleted markers are dropped only when the
// table is rebuilt; the callers hold the object-map lock for every change.
class InstanceIDMap {
public:
    struct Entry {
        int32_t key;
        Object* object;
    };

    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;
    static constexpr size_t kMinimumBuckets = 32;

    // bucketCount is rounded up to a power of two of at least 32.
    explicit InstanceIDMap(size_t bucketCount = kMinimumBuckets);
    ~InstanceIDMap();
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    static uint32_t Hash(uint32_t key);

    Object* Find(int32_t key) const;
    // A key already present keeps its entry; answers whether the entry was added.
    bool Insert(int32_t key, Object* object);
    // Answers whether the key was present.
    bool Erase(int32_t key);

    size_t BucketCount() const { return m_BucketCount; }
    size_t LiveCount() const { return m_Entries - m_Deleted; }
    // Live entries and deleted markers.
    size_t UsedCount() const { return m_Entries; }

    // Visits the live entries in bucket order.
    template <class Visitor>
    void ForEach(Visitor&& visitor) const {
        for (size_t i = 0; i < m_BucketCount; ++i) {
            if (m_Buckets[i].key != kEmptyKey && m_Buckets[i].key != kDeletedKey) {
                visitor(m_Buckets[i].key, m_Buckets[i].object);
            }
        }
    }

private:
    static size_t SizeForEntries(size_t entries);
    // The bucket holding key, or the first empty bucket on its probe path; deletedSlot gets
    // the first deleted bucket met on the way (or none).
    size_t Probe(int32_t key, size_t* deletedSlot) const;
    void Rebuild(size_t bucketCount);
    void ResizeBeforeInsert();

    Entry* m_Buckets;
    size_t m_BucketCount;
    size_t m_Entries;
    size_t m_Deleted;
    bool m_ShrinkCheckDue;
};
