/*
 * Hands out an even instance id for each stored object and translates ids back, using two maps
 * that mirror each other plus one optional block whose ids are pure arithmetic. Lookups try the
 * block first and the maps second; the block's ids are in neither map, so the removal and per-file
 * listing calls do not touch them. Mapped and block ids both draw on m_HighestID, which is raised
 * but not lowered, so a removed id is not handed out again.
 */
#include "Runtime/Serialize/Remapper.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstdint>
#include <limits>

namespace {
// Large enough for a map node of either map on 64-bit machines.
const size_t kNodeBlockSize = 64;
const size_t kNodeChunkSize = 16384;
}  // namespace

// The pool is declared ahead of the maps, so it is built before them and destroyed after them,
// which their nodes need.
Remapper::Remapper()
    : m_NodePool("Remapper pool", kNodeBlockSize, kNodeChunkSize, kMemPoolAlloc),
      m_IdentifierToInstanceID(std::less<StoredObjectId>(), IdentifierMap::allocator_type(m_NodePool)),
      m_InstanceIDToIdentifier(std::less<InstanceID>(), ReverseMap::allocator_type(m_NodePool)) {}

bool Remapper::IsInBlock(const StoredObjectId& identifier) const {
    // Only path ids 1..H have a place in the block; any other falls back to the maps.
    return m_PreallocatedFile != -1 && identifier.serializedFileIndex == m_PreallocatedFile &&
           identifier.pathID >= 1 && identifier.pathID <= (m_PreallocatedEnd - m_PreallocatedStart) / 2;
}

InstanceID Remapper::GetOrCreateInstanceID(const StoredObjectId& identifier) {
    // File index -1 stands for no file and gives id 0 without storing anything.
    if (identifier.serializedFileIndex == -1) {
        return 0;
    }
    if (IsInBlock(identifier)) {
        return m_PreallocatedStart + 2 * identifier.pathID;
    }
    auto found = m_IdentifierToInstanceID.find(identifier);
    if (found != m_IdentifierToInstanceID.end()) {
        return found->second;
    }
    m_HighestID += 2;
    // Both maps are written together, because the reverse lookup and the removals rely on finding
    // each pair in both.
    m_IdentifierToInstanceID[identifier] = m_HighestID;
    m_InstanceIDToIdentifier[m_HighestID] = identifier;
    return m_HighestID;
}

bool Remapper::IsPreallocated(InstanceID id) const {
    return m_PreallocatedFile != -1 && id > m_PreallocatedStart && id <= m_PreallocatedEnd &&
           (id - m_PreallocatedStart) % 2 == 0;
}

bool Remapper::InstanceIDToStoredObjectId(InstanceID id, StoredObjectId& identifier) const {
    if (IsPreallocated(id)) {
        identifier = StoredObjectId(m_PreallocatedFile, (id - m_PreallocatedStart) / 2);
        return true;
    }
    auto found = m_InstanceIDToIdentifier.find(id);
    if (found == m_InstanceIDToIdentifier.end()) {
        identifier = StoredObjectId(-1, 0);
        return false;
    }
    identifier = found->second;
    return true;
}

void Remapper::RemoveCompleteID(InstanceID id) {
    auto found = m_InstanceIDToIdentifier.find(id);
    if (found == m_InstanceIDToIdentifier.end()) {
        return;
    }
    // The forward entry goes first: its key is read through found, which is no longer valid once
    // the reverse entry is erased.
    m_IdentifierToInstanceID.erase(found->second);
    m_InstanceIDToIdentifier.erase(found);
}

void Remapper::RemoveCompleteSerializedFileIndex(int32_t fileIndex, std::set<InstanceID>& ids) {
    // The smallest and largest path ids bound the range, so it covers all of the file's mapped
    // objects, negative path ids included.
    auto begin = m_IdentifierToInstanceID.lower_bound(StoredObjectId(fileIndex, std::numeric_limits<int32_t>::min()));
    auto end = m_IdentifierToInstanceID.upper_bound(StoredObjectId(fileIndex, std::numeric_limits<int32_t>::max()));
    for (auto i = begin; i != end; ++i) {
        if (i->first.serializedFileIndex != fileIndex) {
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        }
        m_InstanceIDToIdentifier.erase(i->second);
        ids.insert(i->second);
    }
    m_IdentifierToInstanceID.erase(begin, end);
}

void Remapper::GetInstanceIDsAtFile(int32_t fileIndex, std::set<InstanceID>& ids) const {
    auto begin = m_IdentifierToInstanceID.lower_bound(StoredObjectId(fileIndex, std::numeric_limits<int32_t>::min()));
    auto end = m_IdentifierToInstanceID.upper_bound(StoredObjectId(fileIndex, std::numeric_limits<int32_t>::max()));
    for (auto i = begin; i != end; ++i) ids.insert(i->second);
}

void Remapper::GetLoadedInstanceIDsAtFile(int32_t fileIndex, std::set<InstanceID>& ids) const {
    auto begin = m_IdentifierToInstanceID.lower_bound(StoredObjectId(fileIndex, std::numeric_limits<int32_t>::min()));
    auto end = m_IdentifierToInstanceID.upper_bound(StoredObjectId(fileIndex, std::numeric_limits<int32_t>::max()));
    for (auto i = begin; i != end; ++i) {
        if (Object::LookupObjectById(i->second) != nullptr) ids.insert(i->second);
    }
}

bool Remapper::PreallocateIDs(int32_t fileIndex, int32_t highestPathID) {
    Assert(m_PreallocatedFile == -1);
    // With m_HighestID at 10000 and highestPathID 3, start is 10002 and end 10008: path id 1 gets
    // 10004, path id 3 gets 10008, and the next mapped id is 10010. Start itself belongs to no
    // object. The sums are 64-bit so that the limit test sees the true end before any member
    // changes.
    const int64_t highest = highestPathID > 0 ? highestPathID : 0;
    const int64_t start = static_cast<int64_t>(m_HighestID) + 2;
    const int64_t end = start + 2 * highest;
    if (end > std::numeric_limits<InstanceID>::max()) {
        return false;
    }
    m_PreallocatedStart = static_cast<InstanceID>(start);
    m_PreallocatedEnd = static_cast<InstanceID>(end);
    m_HighestID = m_PreallocatedEnd;
    m_PreallocatedFile = fileIndex;
    return true;
}

// m_HighestID stays where it was, so the block's numbers are not given out again.
void Remapper::ClearPreallocatedIDs() {
    m_PreallocatedStart = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFile = -1;
}

void Remapper::SeparateInstanceIDRange() {
    if (m_HighestID < 10000) {
        m_HighestID = 10000;
    }
}
