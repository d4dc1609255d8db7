#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class Object;

// The process-wide map from instance id to live object: open addressing with triangular
// probing over a power-of-two bucket array. Keys -1 and -2 mark empty and deleted buckets,
// which is why neither can be an instance id. Deleted markers are dropped only when the
// table is rebuilt.
//
// Writers are serialised by the caller (the object-map lock). Readers may look up without
// that lock while another thread writes: every bucket is published atomically under its
// version, so a lookup never pairs one id with another id's object, and
// a table replaced by a rebuild stays readable until FreeRetiredTables. That frees nothing while
// a reader counted by EnterReader is inside; a reader that does not count itself must be one
// the caller knows is not inside a lookup when it calls FreeRetiredTables.
class InstanceIDMap {
public:
    struct Entry {
        std::atomic<int32_t> key;
        // Odd while a writer changes the bucket; a lookup that saw it change reads again.
        std::atomic<uint32_t> version;
        std::atomic<Object*> object;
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
    // Frees the tables that rebuilds replaced, unless a counted reader is inside a lookup.
    void FreeRetiredTables();
    // Around a lookup by a reader that holds no lock and may run beside any writer.
    void EnterReader() const { m_Readers.fetch_add(1, std::memory_order_seq_cst); }
    void LeaveReader() const { m_Readers.fetch_sub(1, std::memory_order_release); }

    size_t BucketCount() const { return m_Table.load(std::memory_order_acquire)->bucketCount; }
    size_t LiveCount() const { return m_Entries - m_Deleted; }
    // Live entries and deleted markers.
    size_t UsedCount() const { return m_Entries; }
    size_t RetiredTableCount() const;

    // Visits the live entries in bucket order.
    template <class Visitor>
    void ForEach(Visitor&& visitor) const {
        const Table* table = m_Table.load(std::memory_order_seq_cst);
        for (size_t i = 0; i < table->bucketCount; ++i) {
            const int32_t key = table->buckets[i].key.load(std::memory_order_acquire);
            if (key != kEmptyKey && key != kDeletedKey) {
                visitor(key, table->buckets[i].object.load(std::memory_order_relaxed));
            }
        }
    }

private:
    struct Table {
        size_t bucketCount;
        Table* retiredNext;
        Entry* buckets;  // right behind the header, in the same block
    };

    static Table* NewTable(size_t bucketCount);
    static void FreeTable(Table* table);
    static size_t SizeForEntries(size_t entries);
    // The bucket holding key, or the first empty bucket on its probe path; deletedSlot gets
    // the first deleted bucket met on the way (or none).
    static size_t Probe(const Table& table, int32_t key, size_t* deletedSlot);
    static void Publish(Entry& entry, int32_t key, Object* object);
    void Rebuild(size_t bucketCount);
    void ResizeBeforeInsert();

    std::atomic<Table*> m_Table;
    mutable std::atomic<int> m_Readers{0};
    Table* m_Retired;
    size_t m_Entries;
    size_t m_Deleted;
    bool m_ShrinkCheckDue;
};
