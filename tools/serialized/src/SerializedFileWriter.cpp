/*
 * Turns live objects into the bytes of a serialized file. AddObject streams an object with its
 * references answered by the writer's own table, builds its type tree, recodes the little-endian
 * stream along that tree where the format needs it, and appends the result to one data block.
 * WriteMetadata and Write then lay out the header, the metadata and that block as the version
 * wants. References must therefore be set before the objects that use them are added, while
 * externals and header settings may change until Write.
 */
#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/FileUtilities.h"

#include <algorithm>
#include <cstring>

namespace {

// Five 32-bit places: metadata size, file size, version, data offset, and a last one whose first
// byte holds the byte order in version 9.
const size_t kHeaderSize = 20;
const size_t kObjectAlignment = 8;

// Answers references from the writer's table while one object is written.
class ReferenceTable : public PersistentObjectSource {
public:
    // The source is one setting shared by the whole object model, so the previous one is saved
    // before this one replaces it. Tables must be destroyed in the reverse order of their making.
    explicit ReferenceTable(const std::map<InstanceID, std::pair<int, int32_t> >& references)
        : m_References(references), m_Previous(GetPersistentObjectSource()) {
        SetPersistentObjectSource(this);
    }
    ~ReferenceTable() override { SetPersistentObjectSource(m_Previous); }
    Object* LoadObject(InstanceID) override { return nullptr; }
    Object* ReadObjectOffMainThread(InstanceID) override { return nullptr; }
    bool IsInstanceIDLoadable(InstanceID) override { return false; }
    void DetachFromFile(InstanceID, int) override {}
    // An id without an entry becomes (0, 0), the null reference, and no error is raised.
    void InstanceIDToFileIDAndPathID(InstanceID id, int& fileID, int64_t& pathID) override {
        auto found = m_References.find(id);
        fileID = found != m_References.end() ? found->second.first : 0;
        pathID = found != m_References.end() ? found->second.second : 0;
    }
    InstanceID FileIDAndPathIDToInstanceID(int, int64_t) override { return 0; }

private:
    const std::map<InstanceID, std::pair<int, int32_t> >& m_References;
    PersistentObjectSource* m_Previous;
};

// Copies streamed data along its tree, swapping its numbers and keeping or dropping the
// padding that aligns fields.
class StreamRecoder {
public:
    // Keeps a reference to the data, which must not change until copying is done.
    StreamRecoder(const std::vector<uint8_t>& data, bool swap, bool keepPadding)
        : m_Data(data), m_Swap(swap), m_KeepPadding(keepPadding) {}

    // Walks the tree depth first, consuming input as it goes. False means the data ended early or
    // an array is malformed; the output is then incomplete.
    bool Copy(const TypeTree& node) {
        if (node.m_IsArray) {
            if (!CopyArray(node)) return false;
        } else if (node.m_Children.empty()) {
            if (!CopyLeaf(node.m_ByteSize)) return false;
        } else {
            for (const TypeTree& child : node.m_Children) {
                if (!Copy(child)) return false;
            }
        }
        // Rounds the input position up to a multiple of 4: 5 becomes 8, and 8 stays. The position
        // moves past the padding even when the padding is dropped, because the input always has
        // it.
        if (node.m_MetaFlag & kAlignAfter) {
            const size_t aligned = (m_Position + 3) & ~size_t(3);
            if (aligned > m_Data.size()) return false;
            if (m_KeepPadding) m_Out.insert(m_Out.end(), m_Data.begin() + m_Position, m_Data.begin() + aligned);
            m_Position = aligned;
        }
        return true;
    }
    // Bytes left over mean that the tree did not describe the whole object.
    bool AtEnd() const { return m_Position == m_Data.size(); }
    std::vector<uint8_t>& Out() { return m_Out; }

private:
    bool CopyArray(const TypeTree& node) {
        // An array node has two children: the element count and the element type, in that order.
        if (node.m_Children.size() != 2) return false;
        int32_t count = 0;
        if (m_Position + 4 > m_Data.size()) return false;
        // The count is read from the input before CopyLeaf writes it out, possibly swapped, so the
        // loop works with the unswapped number.
        std::memcpy(&count, &m_Data[m_Position], 4);
        if (!CopyLeaf(4) || count < 0) return false;
        const TypeTree& element = node.m_Children.back();
        for (int32_t i = 0; i < count; ++i) {
            if (!Copy(element)) return false;
        }
        return true;
    }
    bool CopyLeaf(int size) {
        if (size < 0 || m_Position + static_cast<size_t>(size) > m_Data.size()) return false;
        const size_t first = m_Out.size();
        m_Out.insert(m_Out.end(), m_Data.begin() + m_Position, m_Data.begin() + m_Position + size);
        // Only sizes 2, 4 and 8 are reversed. Single bytes need no swap, and a leaf of another
        // size is copied as it stands.
        if (m_Swap && (size == 2 || size == 4 || size == 8)) {
            std::reverse(m_Out.begin() + first, m_Out.end());
        }
        m_Position += static_cast<size_t>(size);
        return true;
    }

    const std::vector<uint8_t>& m_Data;
    bool m_Swap;
    bool m_KeepPadding;
    size_t m_Position = 0;
    std::vector<uint8_t> m_Out;
};

bool RecodeStreamedData(const TypeTree& tree, std::vector<uint8_t>& data, bool swap, bool keepPadding) {
    StreamRecoder recoder(data, swap, keepPadding);
    // The caller's data is replaced only after the whole tree has matched, so a failure leaves it
    // unchanged.
    if (!recoder.Copy(tree) || !recoder.AtEnd()) return false;
    data.swap(recoder.Out());
    return true;
}

}  // namespace

bool SwapStreamedData(const TypeTree& tree, std::vector<uint8_t>& data) {
    return RecodeStreamedData(tree, data, true, true);
}

bool DropStreamedPadding(const TypeTree& tree, std::vector<uint8_t>& data, bool swap) {
    return RecodeStreamedData(tree, data, swap, false);
}

// The four bytes from `offset` must already exist in `bytes`; nothing is appended.
void PatchBigEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    SwapEndianBytes(value);
    std::memcpy(&bytes[offset], &value, 4);
}

SerializedFileWriter::SerializedFileWriter(uint32_t version, bool bigEndian) : m_Version(version), m_BigEndian(bigEndian) {}

template <class T>
void SerializedFileWriter::Put(std::vector<uint8_t>& out, T value) const {
    // The stored width is that of T, which is why callers cast counts to int32_t: a size_t would
    // take 8 bytes on a 64-bit platform and shift everything after it.
    if (m_BigEndian) SwapEndianBytes(value);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Strings end with a zero byte and carry no length, so a zero inside the text would end it early
// for a reader.
void SerializedFileWriter::PutString(std::vector<uint8_t>& out, const std::string& text) const {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void SerializedFileWriter::AddType(int32_t typeID, const TypeTree& tree) { m_Types.emplace_back(typeID, tree); }

void SerializedFileWriter::AddObject(int64_t localID, Object& object, int32_t typeID, bool addType,
                                     const TrailingFields* trailing) {
    dynamic_array<uint8_t> bytes;
    {
        // The table is installed for this block only, and the previous source is back before the
        // type tree is built.
        ReferenceTable references(m_References);
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer transfer(kTransferFileIDs);
        transfer.GetCachedWriter().InitWrite(sink);
        object.VirtualRedirectTransfer(transfer);
        if (trailing != nullptr) trailing->Write(transfer);
        // Finishes the cached writing, so it must come before `bytes` is read.
        transfer.GetCachedWriter().CompleteWriting();
    }
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    // Built even when addType is false, since recoding needs the tree to find the fields.
    TypeTree tree;
    if (trailing == nullptr) {
        BuildTypeTree(object, tree, 0);
    } else {
        const ClassRecord* record = Object::ClassInfoForId(object.GetClassID());
        TypeTreeTransfer transfer(tree, 0, &object, record != nullptr ? record->instanceSize : 0);
        // The trailing fields are described inside the same "Base" field as the object's own.
        // Describe must name them in the order and with the sizes that Write streamed, or recoding
        // cannot follow the data.
        transfer.EnterField("Base", object.GetClassName(), &object, 0);
        object.VirtualRedirectTransfer(transfer);
        trailing->Describe(transfer);
        transfer.LeaveField();
    }
    if (m_Version == 3) {
        // Version 3 trees keep no alignment flags, so the data is written without padding.
        DropStreamedPadding(tree, data, m_BigEndian);
    } else if (m_BigEndian) {
        SwapStreamedData(tree, data);
    }
    if (addType) {
        AddType(typeID, tree);
    }
    // The bytes are copied, so the object may be deleted once this returns.
    AddObjectData(localID, static_cast<int16_t>(object.GetClassID()), typeID, data);
}

void SerializedFileWriter::AddObjectData(int64_t localID, int16_t classID, int32_t typeID,
                                         const std::vector<uint8_t>& data, uint16_t unavailable) {
    // Streamed data aligns to absolute positions, so every object starts aligned.
    while (m_Data.size() % kObjectAlignment != 0) m_Data.push_back(0);
    Entry entry;
    entry.localID = localID;
    // Taken after the padding and before the insertion. If the first object has 13 bytes, the
    // second starts at 16, while the first entry's size stays 13.
    entry.byteStart = static_cast<uint32_t>(m_Data.size());
    entry.byteSize = static_cast<uint32_t>(data.size());
    entry.typeID = typeID;
    entry.classID = classID;
    entry.unavailable = unavailable;
    entry.placed = true;
    m_Data.insert(m_Data.end(), data.begin(), data.end());
    m_Entries.push_back(entry);
}

// Fields come and go with the version: the engine version string from 7, the build target from 8,
// the external's guid and type from 5 and its buffered path from 6. Readers take the fields in
// sequence, so the order here is part of the format.
std::vector<uint8_t> SerializedFileWriter::WriteMetadata() const {
    std::vector<uint8_t> out;
    if (m_Version > 6) PutString(out, m_EngineVersion);
    if (m_Version > 7) Put(out, m_BuildTarget);
    Put(out, static_cast<int32_t>(m_Types.size()));
    for (const auto& type : m_Types) {
        Put(out, type.first);
        WriteTypeTreeBinary(type.second, out, m_BigEndian, static_cast<int>(m_Version));
    }
    if (m_Version > 6) Put(out, static_cast<int32_t>(m_WideIDs ? 1 : 0));
    Put(out, static_cast<int32_t>(m_Entries.size()));
    for (const Entry& entry : m_Entries) {
        if (m_WideIDs) {
            Put(out, entry.localID);
        } else {
            // Narrow ids keep just the low 32 bits, so ids beyond that range need SetWideIDs.
            Put(out, static_cast<int32_t>(entry.localID));
        }
        // Before version 9 the data follows the header and starts count from the file start.
        Put(out, entry.byteStart + (entry.placed && m_Version != 9 ? static_cast<uint32_t>(kHeaderSize) : 0u));
        Put(out, entry.byteSize);
        Put(out, entry.typeID);
        Put(out, entry.classID);
        Put(out, entry.unavailable);
    }
    Put(out, static_cast<int32_t>(m_Externals.size()));
    for (const ExternalFileRef& external : m_Externals) {
        if (m_Version > 5) PutString(out, external.bufferedPath);
        if (m_Version > 4) {
            for (uint32_t word : external.guid) Put(out, word);
            Put(out, external.type);
        }
        PutString(out, external.pathName);
    }
    if (m_Version > 4) PutString(out, m_TrailingString);
    return out;
}

// Rounds up to a multiple of 8: 45 bytes of metadata end at 65, and the data starts at 72.
uint32_t SerializedFileWriter::DataOffset(size_t metadataSize) const {
    size_t offset = kHeaderSize + metadataSize;
    return static_cast<uint32_t>((offset + kObjectAlignment - 1) & ~(kObjectAlignment - 1));
}

// The header is filled in last, when the sizes are known, and is big-endian whatever the byte
// order of the rest.
std::vector<uint8_t> SerializedFileWriter::Write() const {
    const std::vector<uint8_t> metadata = WriteMetadata();
    std::vector<uint8_t> file(kHeaderSize, 0);
    uint32_t metadataSize = 0;
    uint32_t dataOffset = 0;
    if (m_Version == 9) {
        metadataSize = static_cast<uint32_t>(metadata.size());
        dataOffset = DataOffset(metadata.size());
        file.insert(file.end(), metadata.begin(), metadata.end());
        // Fills the gap between metadata and data with zeros.
        file.resize(dataOffset, 0);
        file.insert(file.end(), m_Data.begin(), m_Data.end());
        file[16] = m_BigEndian ? 1 : 0;
    } else {
        // Older layouts keep the data at the start of the file: the header's bytes lie
        // before it, so the objects' starts count from the file start.
        file.insert(file.end(), m_Data.begin(), m_Data.end());
        // The extra byte is the byte order mark, which comes before the metadata here. With 100
        // bytes of data and 50 of metadata the file has 171 bytes and the size stored is 51, so
        // the mark is found at 171 - 51 = 120.
        metadataSize = static_cast<uint32_t>(metadata.size() + 1);
        file.push_back(m_BigEndian ? 1 : 0);
        file.insert(file.end(), metadata.begin(), metadata.end());
    }
    PatchBigEndian32(file, 0, metadataSize);
    PatchBigEndian32(file, 4, static_cast<uint32_t>(file.size()));
    PatchBigEndian32(file, 8, m_Version);
    // Stays 0 for versions before 9, whose entries already count from the file start.
    PatchBigEndian32(file, 12, dataOffset);
    return file;
}

bool SerializedFileWriter::WriteToFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = Write();
    return WriteBufferToFile(bytes.data(), bytes.size(), path);
}
