/*
 * Maps instance ids to objects in an open-addressing table that one writer at a time changes while
 * readers look up without a lock. Insert and Erase write buckets through Publish, whose version
 * counter lets Find notice a change under its eyes and start over. Only Insert resizes, and
 * Rebuild then swaps in a new table and keeps the old one on a retired list. FreeRetiredTables has
 * to be called from time to time to release those.
 */
#include "Runtime/BaseClasses/InstanceIDMap.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <new>

namespace {

bool IsMarker(int32_t key) { return key == InstanceIDMap::kEmptyKey || key == InstanceIDMap::kDeletedKey; }

}  // namespace

InstanceIDMap::Table* InstanceIDMap::NewTable(size_t count) {
    // Header and buckets share one block, so the header is rounded up to the entries' alignment.
    // With 8-byte pointers it is 24 bytes and an entry 16, so 32 buckets take 24 + 512 = 536
    // bytes.
    const size_t header = (sizeof(Table) + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry);
    void* memory =
        AllocateMemory(header + count * sizeof(Entry), alignof(Table), kMemSTL, kAllocateOptionNone, __FILE__, __LINE__);
    if (!memory) {
        AbortOnOutOfMemory();
    }
    Table* table = new (memory) Table;
    table->bucketCount = count;
    table->retiredNext = nullptr;
    table->buckets = reinterpret_cast<Entry*>(static_cast<char*>(memory) + header);
    // Relaxed stores are enough: no other thread can reach the table until it is stored in
    // m_Table.
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = new (&table->buckets[i]) Entry;
        entry->key.store(kEmptyKey, std::memory_order_relaxed);
        entry->version.store(0, std::memory_order_relaxed);
        entry->object.store(nullptr, std::memory_order_relaxed);
    }
    return table;
}

void InstanceIDMap::FreeTable(Table* table) { FreeMemory(table, kMemSTL); }

size_t InstanceIDMap::SizeForEntries(size_t entries) {
    size_t size = kMinimumBuckets;
    // Keeps entries strictly below half the buckets: 15 entries fit in 32, while 16 need 64.
    while (!(entries < size / 2)) {
        size *= 2;
    }
    return size;
}

InstanceIDMap::InstanceIDMap(size_t bucketCount)
    : m_Table(nullptr), m_Retired(nullptr), m_Entries(0), m_Deleted(0), m_ShrinkCheckDue(false) {
    size_t size = kMinimumBuckets;
    // Rounds 33 up to 64. Probe masks instead of dividing, which works only with a power of two.
    while (size < bucketCount) {
        size *= 2;
    }
    m_Table.store(NewTable(size), std::memory_order_release);
}

// No reader may be inside any more, as the current table is freed without asking the reader count.
InstanceIDMap::~InstanceIDMap() {
    FreeRetiredTables();
    FreeTable(m_Table.load(std::memory_order_acquire));
}

// Unsigned arithmetic wraps, so any key is allowed. The right shifts bring high bits down, which
// matters because only the low bits choose the bucket.
uint32_t InstanceIDMap::Hash(uint32_t a) {
    a = (a + 0x7ED55D16u) + (a << 12);
    a = (a ^ 0xC761C23Cu) ^ (a >> 19);
    a = (a + 0x165667B1u) + (a << 5);
    a = (a + 0xD3A2646Cu) ^ (a << 9);
    a = (a + 0xFD7046C5u) + (a << 3);
    a = (a ^ 0xB55A4F09u) ^ (a >> 16);
    return a;
}

size_t InstanceIDMap::Probe(const Table& table, int32_t key, size_t* deletedSlot) {
    size_t mask = table.bucketCount - 1;
    size_t bucket = Hash(static_cast<uint32_t>(key)) & mask;
    if (deletedSlot) {
        *deletedSlot = SIZE_MAX;
    }
    // The table always keeps empty buckets (at most half is used), so the walk ends.
    for (size_t step = 1;; ++step) {
        int32_t found = table.buckets[bucket].key.load(std::memory_order_acquire);
        if (found == key || found == kEmptyKey) {
            return bucket;
        }
        if (found == kDeletedKey && deletedSlot && *deletedSlot == SIZE_MAX) {
            *deletedSlot = bucket;
        }
        // The growing step visits every bucket of a power-of-two table. Starting at 30 of 32, the
        // walk goes 30, 31, 1, 4. It must pass deleted markers, since the key may lie behind one.
        bucket = (bucket + step) & mask;
    }
}

Object* InstanceIDMap::Find(int32_t key) const {
    if (IsMarker(key)) {
        return nullptr;
    }
    const uint32_t hash = Hash(static_cast<uint32_t>(key));
    for (;;) {
        // Loaded anew on each retry, so a lookup that starts over moves on to the table of a
        // rebuild.
        const Table& table = *m_Table.load(std::memory_order_seq_cst);
        const Entry* buckets = table.buckets;
        const size_t mask = table.bucketCount - 1;
        // The walk of Probe, inline: every resolved reference comes through here.
        size_t bucket = hash & mask;
        int32_t found = buckets[bucket].key.load(std::memory_order_acquire);
        for (size_t step = 1; found != key && found != kEmptyKey; ++step) {
            bucket = (bucket + step) & mask;
            found = buckets[bucket].key.load(std::memory_order_acquire);
        }
        if (found != key) {
            return nullptr;
        }
        const Entry& entry = buckets[bucket];
        // The key and the object are read under one version of the bucket: an erase and an
        // insert of another id into it may both fall between the two reads.
        const uint32_t before = entry.version.load(std::memory_order_acquire);
        // Odd means a writer is in the middle of this bucket, so the pair can't be trusted yet.
        if ((before & 1u) != 0) {
            continue;
        }
        // The bucket held the key a moment ago and no longer does, so the id was erased during
        // this lookup and null is a true answer.
        if (entry.key.load(std::memory_order_acquire) != key) {
            return nullptr;
        }
        Object* object = entry.object.load(std::memory_order_acquire);
        // Keeps the second version read from moving ahead of the object read. If the version went
        // from 4 to 6 in between, the object may belong to another id and the lookup repeats.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (entry.version.load(std::memory_order_relaxed) == before) {
            return object;
        }
    }
}

// Takes the version from, say, 4 to 5, writes the pair, then sets 6. The fence makes a reader that
// sees the new object or key also see the odd version. The plain load and store of the version
// rely on there being one writer.
void InstanceIDMap::Publish(Entry& entry, int32_t key, Object* object) {
    const uint32_t version = entry.version.load(std::memory_order_relaxed);
    entry.version.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    entry.object.store(object, std::memory_order_release);
    entry.key.store(key, std::memory_order_release);
    entry.version.store(version + 2, std::memory_order_release);
}

void InstanceIDMap::Rebuild(size_t bucketCount) {
    Table* old = m_Table.load(std::memory_order_relaxed);
    Table* table = NewTable(bucketCount);
    // Counted afresh: markers are not copied, so afterwards the used count equals the live count.
    m_Entries = 0;
    m_Deleted = 0;
    for (size_t i = 0; i < old->bucketCount; ++i) {
        const int32_t key = old->buckets[i].key.load(std::memory_order_relaxed);
        if (!IsMarker(key)) {
            Entry& entry = table->buckets[Probe(*table, key, nullptr)];
            entry.object.store(old->buckets[i].object.load(std::memory_order_relaxed), std::memory_order_relaxed);
            entry.key.store(key, std::memory_order_relaxed);
            ++m_Entries;
        }
    }
    // Published whole; a lookup still walking the old table finds what it held.
    m_Table.store(table, std::memory_order_seq_cst);
    // Retired instead of freed, because a reader may still be walking it.
    old->retiredNext = m_Retired;
    m_Retired = old;
}

void InstanceIDMap::FreeRetiredTables() {
    // A counted reader that loaded a retired table entered before the table was replaced, so
    // it is seen here; one that enters later loads the current table.
    if (m_Readers.load(std::memory_order_seq_cst) != 0) {
        // The tables stay on the list until a later call finds no reader.
        return;
    }
    while (m_Retired) {
        Table* next = m_Retired->retiredNext;
        FreeTable(m_Retired);
        m_Retired = next;
    }
}

size_t InstanceIDMap::RetiredTableCount() const {
    size_t count = 0;
    for (const Table* table = m_Retired; table; table = table->retiredNext) {
        ++count;
    }
    return count;
}

void InstanceIDMap::ResizeBeforeInsert() {
    const size_t bucketCount = BucketCount();
    // Erase only sets the flag, so a run of erases costs one check at the next insert. With 256
    // buckets and 10 live entries the size halves to 128, 64 and then 32, where the minimum stops
    // it.
    if (m_ShrinkCheckDue) {
        size_t live = LiveCount();
        size_t size = bucketCount;
        if (live < size / 5 && size > kMinimumBuckets) {
            size /= 2;
            while (size > kMinimumBuckets && size / 5 > live) {
                size /= 2;
            }
            Rebuild(size);
        }
        m_ShrinkCheckDue = false;
    }
    // Markers count as used here, but the new size follows the live entries. With 32 buckets, 16
    // used and 10 live, the table is rebuilt at 32 just to drop the markers; with all 16 live it
    // grows to 64.
    if (m_Entries + 1 > BucketCount() / 2 && BucketCount() < SizeForEntries(m_Entries + 1)) {
        Rebuild(SizeForEntries(LiveCount() + 1));
    }
}

bool InstanceIDMap::Insert(int32_t key, Object* object) {
    if (IsMarker(key)) {
        AssertString("Instance ids -1 and -2 mark free buckets of the object map");
        return false;
    }
    // Must run before the table is loaded and probed, as a rebuild replaces the table and moves
    // the buckets.
    ResizeBeforeInsert();
    Table& table = *m_Table.load(std::memory_order_relaxed);
    size_t deletedSlot;
    size_t bucket = Probe(table, key, &deletedSlot);
    if (table.buckets[bucket].key.load(std::memory_order_relaxed) == key) {
        return false;
    }
    if (deletedSlot != SIZE_MAX) {
        // Reusing the first marker shortens later walks. It was already counted in m_Entries, so
        // only the deleted count changes.
        bucket = deletedSlot;
        --m_Deleted;
    } else {
        ++m_Entries;
    }
    Publish(table.buckets[bucket], key, object);
    return true;
}

bool InstanceIDMap::Erase(int32_t key) {
    if (IsMarker(key)) {
        return false;
    }
    Table& table = *m_Table.load(std::memory_order_relaxed);
    Entry& entry = table.buckets[Probe(table, key, nullptr)];
    if (entry.key.load(std::memory_order_relaxed) != key) {
        return false;
    }
    // A marker, not an empty key, because an empty bucket would end the walk to keys placed behind
    // this one. The bucket still counts as used, so m_Entries stays.
    Publish(entry, kDeletedKey, nullptr);
    ++m_Deleted;
    m_ShrinkCheckDue = true;
    return true;
}
