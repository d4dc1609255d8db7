#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ExternalFileRef.h"
#include "Runtime/Serialize/ResourceData.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The tolerant reader's entry: reads the object from [position, position + size) of the
// source along the stored tree and answers the position where reading ended.
typedef size_t (*TolerantObjectReader)(Object& object, const TypeTree& storedType, CacheReaderBase& source,
                                       size_t position, size_t size, int options);

// One stored object as the object table lists it; the byte start is relative to the start
// of the serialized file.
struct ObjectEntry {
    int32_t localID = 0;
    uint32_t byteStart = 0;
    uint32_t byteSize = 0;
    int32_t typeID = 0;
    int16_t classID = 0;
    uint16_t unavailable = 0;
};

// The stored layout of one type id and the running class's own, compared once.
class SerializedType {
public:
    void SetOldType(std::unique_ptr<TypeTree> tree);
    void SetNewType(std::unique_ptr<TypeTree> tree);
    const TypeTree* GetOldType() const { return m_OldType.get(); }
    const TypeTree* GetNewType() const { return m_NewType.get(); }
    bool IsEqual() const { return m_Equal; }

private:
    void Compare();

    std::unique_ptr<TypeTree> m_OldType;
    std::unique_ptr<TypeTree> m_NewType;
    bool m_Equal = false;
};

// One opened serialized object file: header, type trees, object table and externals,
// read from a disk file or from memory blocks; objects are read one at a time by local id.
// Not locked: the persistent manager's lock covers every call.
class SerializedFile {
public:
    enum { kHeaderSize = 20, kBuildTarget = 23, kFirstUnreadVersion = 10 };
    static constexpr uint32_t kFileAlwaysOption = 0x100;
    static constexpr int kMemoryBlockSize = 102400;

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    bool InitializeRead(const std::string& path, const ResourceDataSet& images, size_t blockSize, int blockBudget,
                        int options, uint32_t baseOffset);
    bool InitializeReadFromMemory(uint8_t** blocks, size_t length, uint32_t baseOffset, int options);
    // Takes an already made source (owned from now on).
    bool InitializeReadFromSource(CacheReaderBase* source, const ResourceDataSet& images, int options,
                                  uint32_t baseOffset);

    // Reads one object into *object, made by class id when *object is null. storedType gets
    // the stored tree (null without trees) and typeTreeChanged whether the tolerant reader ran.
    void ReadObject(int32_t localID, InstanceID instanceID, ObjectCreationMode mode, bool persistent,
                    const TypeTree** storedType, bool* typeTreeChanged, Object** object);

    void GetAllFileIDs(std::vector<int32_t>& ids) const;
    int32_t GetHighestID() const;
    bool IsEmpty() const;
    bool IsAvailable(int32_t localID) const;
    int GetClassID(int32_t localID) const;
    bool MarkObjectRemoved(int32_t localID);

    void AddExternalRef(const ExternalFileRef& external);
    size_t GetExternalCount() const { return m_Externals.size(); }
    const ExternalFileRef& GetExternal(size_t index) const { return m_Externals[index]; }

    const std::vector<ObjectEntry>& GetObjects() const { return m_Objects; }
    const std::map<int32_t, SerializedType>& GetTypes() const { return m_Types; }
    bool IsSwapped() const { return m_Swap != 0; }
    bool IsOpenedFromMemory() const { return m_OpenedFromMemory; }
    bool IsCachedStream() const { return m_CachedStream; }
    void SetCachedStream(bool cached) { m_CachedStream = cached; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    std::string GetPathName() const;
    // Names the file in messages where the source has no name of its own.
    void SetDisplayName(const std::string& name) { m_DisplayName = name; }
    // The name its manager knows it by, which objects read from it keep (a stream's name,
    // not its disk path); GetPathName when unset.
    void SetNameForReads(const std::string& name) { m_NameForReads = name; }

    static void ReportReadSizeMismatch(int classID, uint32_t byteSize, size_t consumed);
    // The name of the file this thread is reading an object from, for the object to keep;
    // empty outside a read. Needs no lock of the persistent manager.
    static const std::string& NameBeingRead();
    // Objects whose stored layout differs from the running class go through this reader;
    // the default reads them with SafeBinaryRead, null leaves them as reset.
    static void SetTolerantReader(TolerantObjectReader reader);
    static TolerantObjectReader DefaultTolerantReader();

private:
    bool FinalizeInitialization(int options);
    bool ReadHeader();
    bool ReadMetadata(const uint8_t* data, size_t length, uint32_t version, uint32_t dataOffset, uint32_t dataEnd);
    const ObjectEntry* FindEntry(int32_t localID) const;
    // The entry's type record with the running class's tree made on first use; null without trees.
    SerializedType* ChooseType(const ObjectEntry& entry, Object& object);
    void ReadStreamed(Object& object, const ObjectEntry& entry, int options);
    void ReadTolerant(Object& object, const ObjectEntry& entry, const TypeTree& storedType, int options);

    uint32_t m_BaseOffset = 0;
    std::map<int32_t, SerializedType> m_Types;
    std::vector<ObjectEntry> m_Objects;
    uint8_t m_Swap = 0;
    bool m_OpenedFromMemory = false;
    bool m_CachedStream = false;
    uint32_t m_Options = 0;
    int32_t m_BuildTarget = -2;
    // A deque never moves its elements when it grows at the end, so references to
    // externals stay valid while others are added.
    std::deque<ExternalFileRef> m_Externals;
    CacheReaderBase* m_Reader = nullptr;
    ResourceDataSet m_ResourceImages;
    std::string m_DisplayName;
    std::string m_NameForReads;
};
