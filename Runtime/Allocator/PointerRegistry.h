#pragma once

#include <cstddef>
#include <cstdint>

// The set of block addresses an allocator has handed out: one bit per address on an
// 8-byte grid, in a radix tree over the full 64-bit address. Tables are made on demand
// from the low-level allocator and freed as soon as nothing is registered beneath them.
// Every table's last word counts what it holds: a leaf its pointers, any other table its
// child tables, so that a registration writes to one table only. Not locked; links and
// leaf words are read and written whole, so that with tables kept (below) FindLeaf may
// run beside one writer. Kept tables are cut from large chunks: a heap that hands out ever
// new addresses then grows by a chunk now and then, not by a table at every new 32 KB.
template <class LowLevel>
class PointerRegistry {
public:
    PointerRegistry()
        : m_Root(nullptr), m_TableBytes(0), m_KeepsTables(false), m_TablesInChunks(false), m_Chunk(nullptr),
          m_ChunkUsed(0), m_CachedKey(0), m_CachedPath{} {}
    ~PointerRegistry();
    PointerRegistry(const PointerRegistry&) = delete;
    PointerRegistry& operator=(const PointerRegistry&) = delete;

    // False when a table could not be made; nothing is registered then.
    bool Insert(const void* pointer);
    // Answers whether the pointer was registered.
    bool Remove(const void* pointer);
    bool Contains(const void* pointer) const;
    size_t TableBytes() const { return m_TableBytes; }
    bool empty() const { return Root() == nullptr; }

    // From now on tables stay once made, so that a reader never meets a freed one. Called
    // before the first insertion, it also has them cut from chunks.
    void KeepTables() {
        m_TablesInChunks = m_TablesInChunks || Root() == nullptr;
        m_KeepsTables = true;
    }
    // The leaf covering an address, or null. Safe beside Insert and Remove only while
    // tables are kept.
    const uintptr_t* FindLeaf(const void* pointer) const;
    static bool LeafContains(const uintptr_t* leaf, const void* pointer) {
        size_t bit = LeafBit(reinterpret_cast<uintptr_t>(pointer));
        return (__atomic_load_n(&leaf[bit / 64], __ATOMIC_RELAXED) >> (bit % 64)) & 1;
    }
    // Addresses with one key share a leaf.
    static uintptr_t LeafKey(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer) >> (kLeafShift + kLeafBits); }

    static bool IsOnGrid(const void* pointer) { return (reinterpret_cast<uintptr_t>(pointer) & (kGrid - 1)) == 0; }

private:
    static constexpr uintptr_t kGrid = 8;
    static constexpr int kInteriorLevels = 5;
    static constexpr int kLeafLevel = kInteriorLevels;
    static constexpr int kLeafShift = 3;
    static constexpr int kLeafBits = 12;

    // Entries of a table at a level: interior tables hold child tables, the leaf holds
    // the bits of 4,096 addresses in 64 words.
    static size_t Entries(int level) { return level == kLeafLevel ? (size_t(1) << kLeafBits) / 64 : size_t(1) << Width(level); }
    static int Width(int level) { return level == 0 ? 9 : 10; }
    static int Shift(int level) { return 15 + 10 * (kInteriorLevels - 1 - level); }
    static size_t Index(uintptr_t address, int level) {
        return (address >> Shift(level)) & ((uintptr_t(1) << Width(level)) - 1);
    }
    static size_t LeafBit(uintptr_t address) { return (address >> kLeafShift) & ((uintptr_t(1) << kLeafBits) - 1); }
    static size_t TableSize(int level) { return (Entries(level) + 1) * sizeof(uintptr_t); }
    // A chunk's first word links the chunk made before it; the largest table fits many times.
    static constexpr size_t kChunkBytes = size_t(256) << 10;
    static uintptr_t& Count(uintptr_t* table, int level) { return table[Entries(level)]; }
    // A table is zeroed before it is linked, so a reader that finds the link sees it whole.
    static uintptr_t* Child(const uintptr_t* table, size_t index) {
        return reinterpret_cast<uintptr_t*>(__atomic_load_n(&table[index], __ATOMIC_ACQUIRE));
    }
    static void SetChild(uintptr_t* table, size_t index, uintptr_t* child) {
        __atomic_store_n(&table[index], reinterpret_cast<uintptr_t>(child), __ATOMIC_RELEASE);
    }
    uintptr_t* Root() const { return __atomic_load_n(&m_Root, __ATOMIC_ACQUIRE); }
    static void SetLeafWord(uintptr_t& word, uintptr_t value) { __atomic_store_n(&word, value, __ATOMIC_RELAXED); }

    // Fills the path with the tables that exist towards an address; answers how many.
    int Walk(uintptr_t address, uintptr_t** path) const;
    // Sets the parent's entry (or the root) for the table of a level on the path.
    void Link(uintptr_t** path, uintptr_t address, int level, uintptr_t* table);
    // Frees the table of a level on the path and takes it out of its parent.
    void Unlink(uintptr_t** path, uintptr_t address, int level);
    // A zeroed table, or null when no memory could be had.
    uintptr_t* MakeTable(int level);
    void FreeTable(uintptr_t* table, int level);
    void FreeTree(uintptr_t* table, int level);

    uintptr_t* m_Root;
    size_t m_TableBytes;
    bool m_KeepsTables;
    // Tables come from m_Chunk and the chunks it links; none is freed before the registry.
    bool m_TablesInChunks;
    uintptr_t* m_Chunk;
    size_t m_ChunkUsed;
    // The path to the last leaf walked: blocks allocated together share a leaf, so most
    // walks end here. Emptied whenever a table goes.
    mutable uintptr_t m_CachedKey;
    mutable uintptr_t* m_CachedPath[kLeafLevel + 1];
};

template <class LowLevel>
PointerRegistry<LowLevel>::~PointerRegistry() {
    if (!m_TablesInChunks) {
        FreeTree(m_Root, 0);
        return;
    }
    while (m_Chunk) {
        uintptr_t* made = reinterpret_cast<uintptr_t*>(m_Chunk[0]);
        LowLevel::Free(m_Chunk);
        m_Chunk = made;
    }
}

template <class LowLevel>
uintptr_t* PointerRegistry<LowLevel>::MakeTable(int level) {
    if (!m_TablesInChunks) {
        return static_cast<uintptr_t*>(LowLevel::Calloc(Entries(level) + 1, sizeof(uintptr_t)));
    }
    const size_t bytes = TableSize(level);
    if (!m_Chunk || m_ChunkUsed + bytes > kChunkBytes) {
        uintptr_t* chunk = static_cast<uintptr_t*>(LowLevel::Calloc(kChunkBytes / sizeof(uintptr_t), sizeof(uintptr_t)));
        if (!chunk) {
            return nullptr;
        }
        chunk[0] = reinterpret_cast<uintptr_t>(m_Chunk);
        m_Chunk = chunk;
        m_ChunkUsed = sizeof(uintptr_t);
    }
    uintptr_t* table = m_Chunk + m_ChunkUsed / sizeof(uintptr_t);
    m_ChunkUsed += bytes;
    return table;
}

template <class LowLevel>
int PointerRegistry<LowLevel>::Walk(uintptr_t address, uintptr_t** path) const {
    uintptr_t key = address >> (kLeafShift + kLeafBits);
    if (m_CachedPath[kLeafLevel] && key == m_CachedKey) {
        for (int level = 0; level <= kLeafLevel; ++level) {
            path[level] = m_CachedPath[level];
        }
        return kLeafLevel + 1;
    }
    uintptr_t* table = Root();
    int level = 0;
    for (; level <= kLeafLevel && table; ++level) {
        path[level] = table;
        table = level < kLeafLevel ? Child(table, Index(address, level)) : nullptr;
    }
    if (level > kLeafLevel) {
        m_CachedKey = key;
        for (int copied = 0; copied <= kLeafLevel; ++copied) {
            m_CachedPath[copied] = path[copied];
        }
    }
    return level;
}

template <class LowLevel>
void PointerRegistry<LowLevel>::Link(uintptr_t** path, uintptr_t address, int level, uintptr_t* table) {
    if (level == 0) {
        __atomic_store_n(&m_Root, table, __ATOMIC_RELEASE);
    } else {
        SetChild(path[level - 1], Index(address, level - 1), table);
    }
}

template <class LowLevel>
void PointerRegistry<LowLevel>::Unlink(uintptr_t** path, uintptr_t address, int level) {
    FreeTable(path[level], level);
    Link(path, address, level, nullptr);
    if (level > 0) {
        --Count(path[level - 1], level - 1);
    }
}

template <class LowLevel>
bool PointerRegistry<LowLevel>::Insert(const void* pointer) {
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    uintptr_t* path[kLeafLevel + 1];
    int found = Walk(address, path);
    for (int level = found; level <= kLeafLevel; ++level) {
        uintptr_t* table = MakeTable(level);
        if (!table) {
            // Undo the empty tables made for this insertion, the first one last.
            for (int made = level - 1; made >= found; --made) {
                Unlink(path, address, made);
            }
            return false;
        }
        m_TableBytes += TableSize(level);
        Link(path, address, level, table);
        if (level > 0) {
            ++Count(path[level - 1], level - 1);
        }
        path[level] = table;
    }

    size_t bit = LeafBit(address);
    uintptr_t mask = uintptr_t(1) << (bit % 64);
    uintptr_t& word = path[kLeafLevel][bit / 64];
    if (word & mask) {
        return true;
    }
    SetLeafWord(word, word | mask);
    ++Count(path[kLeafLevel], kLeafLevel);
    return true;
}

template <class LowLevel>
bool PointerRegistry<LowLevel>::Remove(const void* pointer) {
    if (!IsOnGrid(pointer)) {
        return false;
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    uintptr_t* path[kLeafLevel + 1];
    if (Walk(address, path) <= kLeafLevel) {
        return false;
    }
    size_t bit = LeafBit(address);
    uintptr_t mask = uintptr_t(1) << (bit % 64);
    uintptr_t& word = path[kLeafLevel][bit / 64];
    if (!(word & mask)) {
        return false;
    }
    SetLeafWord(word, word & ~mask);
    --Count(path[kLeafLevel], kLeafLevel);
    for (int level = kLeafLevel; !m_KeepsTables && level >= 0 && Count(path[level], level) == 0; --level) {
        Unlink(path, address, level);
    }
    return true;
}

template <class LowLevel>
bool PointerRegistry<LowLevel>::Contains(const void* pointer) const {
    if (!IsOnGrid(pointer)) {
        return false;
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    uintptr_t* path[kLeafLevel + 1];
    if (Walk(address, path) <= kLeafLevel) {
        return false;
    }
    return LeafContains(path[kLeafLevel], pointer);
}

template <class LowLevel>
const uintptr_t* PointerRegistry<LowLevel>::FindLeaf(const void* pointer) const {
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    const uintptr_t* table = Root();
    for (int level = 0; level < kLeafLevel && table; ++level) {
        table = Child(table, Index(address, level));
    }
    return table;
}

template <class LowLevel>
void PointerRegistry<LowLevel>::FreeTable(uintptr_t* table, int level) {
    m_CachedPath[kLeafLevel] = nullptr;
    // A table cut from a chunk stays in it, unused, until the chunk goes with the registry.
    if (!m_TablesInChunks) {
        LowLevel::Free(table);
    }
    m_TableBytes -= TableSize(level);
}

template <class LowLevel>
void PointerRegistry<LowLevel>::FreeTree(uintptr_t* table, int level) {
    if (!table) {
        return;
    }
    if (level < kLeafLevel) {
        for (size_t index = 0; index < Entries(level); ++index) {
            FreeTree(Child(table, index), level + 1);
        }
    }
    FreeTable(table, level);
}
