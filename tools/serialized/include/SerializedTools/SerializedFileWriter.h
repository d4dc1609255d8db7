#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/ExternalFileRef.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class StreamWriteTransfer;
class TypeTreeTransfer;

// Fields stored after those of an object's own transfer, described by hand: a script
// object's fields written where no managed runtime runs.
class TrailingFields {
public:
    virtual ~TrailingFields() = default;
    virtual void Write(StreamWriteTransfer& transfer) const = 0;
    virtual void Describe(TypeTreeTransfer& transfer) const = 0;
};

// Writes serialized object files of format versions 0 and 2 to 9 in either byte order:
// header, metadata (type trees, object table, externals) and the objects' data, each
// object written by its own transfer. Test fixtures and sample data are made with it.
class SerializedFileWriter {
public:
    // A table entry as it is stored; byteStart is relative to the data (version 9) or to
    // the file (older versions).
    struct Entry {
        int64_t localID = 0;
        uint32_t byteStart = 0;
        uint32_t byteSize = 0;
        int32_t typeID = 0;
        int16_t classID = 0;
        uint16_t unavailable = 0;
        // Set for data the writer placed: its start then counts from the data's start.
        bool placed = false;
    };

    SerializedFileWriter(uint32_t version, bool bigEndian);

    void SetEngineVersion(const std::string& version) { m_EngineVersion = version; }
    void SetBuildTarget(int32_t target) { m_BuildTarget = target; }
    void SetWideIDs(bool wide) { m_WideIDs = wide; }
    void SetTrailingString(const std::string& text) { m_TrailingString = text; }
    // References to these instance ids are written as the given (file id, path id).
    void SetReference(InstanceID id, int fileID, int32_t pathID) { m_References[id] = std::make_pair(fileID, pathID); }

    void AddType(int32_t typeID, const TypeTree& tree);
    // The object's data by its own transfer in the file's byte order; with typeID's tree
    // generated from the object when addType is set.
    void AddObject(int64_t localID, Object& object, int32_t typeID, bool addType,
                   const TrailingFields* trailing = nullptr);
    // Data placed after the previous object's; the entry's start and size are set here.
    void AddObjectData(int64_t localID, int16_t classID, int32_t typeID, const std::vector<uint8_t>& data,
                       uint16_t unavailable = 0);
    // An entry stored exactly as given, with no data of its own.
    void AddRawEntry(const Entry& entry) { m_Entries.push_back(entry); }
    void AddExternal(const ExternalFileRef& external) { m_Externals.push_back(external); }
    // The externals are file ids 1 to this count.
    size_t GetExternalCount() const { return m_Externals.size(); }

    std::vector<uint8_t> WriteMetadata() const;
    std::vector<uint8_t> Write() const;
    bool WriteToFile(const std::string& path) const;

    uint32_t GetVersion() const { return m_Version; }
    bool IsBigEndian() const { return m_BigEndian; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }

private:
    template <class T>
    void Put(std::vector<uint8_t>& out, T value) const;
    void PutString(std::vector<uint8_t>& out, const std::string& text) const;
    uint32_t DataOffset(size_t metadataSize) const;

    uint32_t m_Version;
    bool m_BigEndian;
    std::string m_EngineVersion = "3.5.5f2";
    int32_t m_BuildTarget = 23;
    bool m_WideIDs = false;
    std::string m_TrailingString;
    std::vector<std::pair<int32_t, TypeTree> > m_Types;
    std::vector<Entry> m_Entries;
    std::vector<ExternalFileRef> m_Externals;
    std::vector<uint8_t> m_Data;
    std::map<InstanceID, std::pair<int, int32_t> > m_References;
};

// Turns an object's little-endian streamed data into big-endian, led by its type tree.
// False when the data does not follow the tree.
bool SwapStreamedData(const TypeTree& tree, std::vector<uint8_t>& data);
// Removes the padding that aligns fields from an object's streamed data (swapped to
// big-endian on request), as a layout without alignment stores it. False as above.
bool DropStreamedPadding(const TypeTree& tree, std::vector<uint8_t>& data, bool swap);

// Sets a 32-bit big-endian field of a written header (damaged fixtures).
void PatchBigEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
