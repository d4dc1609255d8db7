#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"

#include <cstdint>
#include <map>
#include <set>

// A stored object: the persistent manager's file index and the object's path id there.
struct StoredObjectId {
    int32_t serializedFileIndex = -1;
    int32_t pathID = 0;

    StoredObjectId() {}
    StoredObjectId(int32_t fileIndex, int32_t path) : serializedFileIndex(fileIndex), pathID(path) {}
    bool operator<(const StoredObjectId& other) const {
        if (serializedFileIndex != other.serializedFileIndex) return serializedFileIndex < other.serializedFileIndex;
        return pathID < other.pathID;
    }
    bool operator==(const StoredObjectId& other) const {
        return serializedFileIndex == other.serializedFileIndex && pathID == other.pathID;
    }
};

// Gives stored objects their positive even instance ids, in the order they are first asked
// for, and maps both ways. A preallocated block gives one file's path ids 1..H arithmetic
// ids that neither map holds. Not locked: the persistent manager's tables lock covers it.
class Remapper {
public:
    Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    InstanceID GetOrCreateInstanceID(const StoredObjectId& identifier);
    bool InstanceIDToStoredObjectId(InstanceID id, StoredObjectId& identifier) const;
    bool IsKnown(InstanceID id) const { return m_InstanceIDToIdentifier.count(id) != 0; }
    void RemoveCompleteID(InstanceID id);
    void RemoveCompleteSerializedFileIndex(int32_t fileIndex, std::set<InstanceID>& ids);
    void GetInstanceIDsAtFile(int32_t fileIndex, std::set<InstanceID>& ids) const;
    void GetLoadedInstanceIDsAtFile(int32_t fileIndex, std::set<InstanceID>& ids) const;

    // Reserves ids for path ids 1..highestPathID of the file; false, with nothing reserved,
    // when the block would run past the largest id.
    bool PreallocateIDs(int32_t fileIndex, int32_t highestPathID);
    void ClearPreallocatedIDs();
    bool IsPreallocated(InstanceID id) const;
    bool HasPreallocatedBlock() const { return m_PreallocatedFile != -1; }
    InstanceID GetPreallocatedStart() const { return m_PreallocatedStart; }

    InstanceID GetHighestID() const { return m_HighestID; }
    // The stored range starts at 10002 once the global managers are in.
    void SeparateInstanceIDRange();

private:
    bool IsInBlock(const StoredObjectId& identifier) const;

    typedef std::map<StoredObjectId, InstanceID, std::less<StoredObjectId>,
                     MemoryPoolAllocator<std::pair<const StoredObjectId, InstanceID> > >
        IdentifierMap;
    typedef std::map<InstanceID, StoredObjectId, std::less<InstanceID>,
                     MemoryPoolAllocator<std::pair<const InstanceID, StoredObjectId> > >
        ReverseMap;

    // Both maps' nodes: thousands of stored objects take no heap allocation each.
    MemoryPool m_NodePool;
    IdentifierMap m_IdentifierToInstanceID;
    ReverseMap m_InstanceIDToIdentifier;
    InstanceID m_HighestID = 0;
    InstanceID m_PreallocatedStart = 0;
    InstanceID m_PreallocatedEnd = 0;
    int32_t m_PreallocatedFile = -1;
};
