/*
 * Opens a serialized file through a cache reader, parses its header and metadata into tables of
 * objects, types and external files, and then reads single objects on request. The initializing
 * calls store the reader and base offset and end in FinalizeInitialization, which runs ReadHeader
 * and, through it, ReadMetadata; this must succeed before objects are read. ReadObject finds the
 * table entry, creates the object if needed, and takes the direct path when the stored and current
 * layouts agree or the tolerant path when they differ. The object table stays sorted by localID,
 * without repeats, because the lookups search it by halves.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Serialize/BufferedCacheReader.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>

namespace {

const int kScriptComponentClassID = 114;
// Returns the position where reading ended, not a byte count, so that ReadTolerant can compare it
// with the end of the object's run.
size_t ReadWithSafeBinaryRead(Object& object, const TypeTree& storedType, CacheReaderBase& source, size_t position,
                              size_t size, int options) {
    SafeBinaryRead reader(options);
    reader.InitRead(source, position, size, storedType);
    object.VirtualRedirectTransfer(reader);
    return reader.End();
}

// One pointer serves every SerializedFile, so SetTolerantReader changes the tolerant path for
// files that are already open too.
TolerantObjectReader gTolerantReader = ReadWithSafeBinaryRead;

// Walks the metadata buffer; every read checks the bytes left, and a failed read leaves
// the cursor where it was.
class MetadataCursor {
public:
    // The cursor does not own the buffer, which must outlive it.
    MetadataCursor(const uint8_t* data, size_t length, bool swap) : m_Cursor(data), m_End(data + length), m_Swap(swap) {}

    template <class T>
    bool Read(T& value) {
        if (Left() < sizeof(T)) {
            return false;
        }
        // Copied byte by byte rather than read through a cast, since a value that follows a string
        // can lie at an unaligned address.
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swap) {
            SwapEndianBytes(value);
        }
        return true;
    }
    // Up to a NUL, which is consumed; at the end of the buffer the string simply ends.
    void ReadString(std::string& text) {
        const uint8_t* start = m_Cursor;
        while (m_Cursor < m_End && *m_Cursor != 0) ++m_Cursor;
        text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(m_Cursor - start));
        if (m_Cursor < m_End) ++m_Cursor;
    }
    // Whether count records of at least minimumSize bytes each can still follow; the last
    // may be shorter when it ends in strings cut by the end of the buffer.
    bool CanHold(int64_t count, size_t minimumSize, bool lastMayBeEmpty) const {
        // Called before a table is sized, so that a damaged count is refused before it can ask for
        // a huge allocation. With count 3, a minimum of 22 and lastMayBeEmpty set, two full
        // records, 44 bytes, must be left. The product is 64-bit and does not wrap for the 32-bit
        // counts read here.
        if (count < 0) return false;
        if (count == 0) return true;
        uint64_t needed = static_cast<uint64_t>(count - (lastMayBeEmpty ? 1 : 0)) * minimumSize;
        return needed <= Left();
    }
    size_t Left() const { return static_cast<size_t>(m_End - m_Cursor); }
    // Returned by reference so that the type tree reader can move the cursor past the tree it has
    // parsed.
    const uint8_t*& Position() { return m_Cursor; }
    const uint8_t* End() const { return m_End; }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swap;
};

// The header is big-endian; the player runs on little-endian machines only.
uint32_t ReadBigEndian32(const uint8_t* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof(value));
    SwapEndianBytes(value);
    return value;
}

// The reads follow the stored field order and stop at the first one that runs out of bytes. On
// false the entry may be partly filled, and the caller drops it.
bool ReadObjectEntry(MetadataCursor& cursor, bool wideIDs, ObjectEntry& entry) {
    if (wideIDs) {
        int64_t wide = 0;
        if (!cursor.Read(wide)) return false;
        // Only the low 32 bits of a wide id are kept, because localID has 32: 0x100000005 becomes
        // 5.
        entry.localID = static_cast<int32_t>(static_cast<uint64_t>(wide) & 0xFFFFFFFFu);
    } else if (!cursor.Read(entry.localID)) {
        return false;
    }
    return cursor.Read(entry.byteStart) && cursor.Read(entry.byteSize) && cursor.Read(entry.typeID) &&
           cursor.Read(entry.classID) && cursor.Read(entry.unavailable);
}

// The entry's start made absolute; false when its run does not lie inside the data.
bool PlaceObjectEntry(ObjectEntry& entry, uint32_t dataOffset, uint32_t dataEnd) {
    // With dataOffset 4096, byteStart 100 and byteSize 50, the run is 4196 to 4246, and 4246 must
    // not exceed dataEnd. Start and size must each be below 2^31, which keeps their sum within 32
    // bits.
    int32_t start = static_cast<int32_t>(dataOffset + entry.byteStart);
    if (start < 0 || static_cast<int32_t>(entry.byteSize) < 0) return false;
    uint32_t end = static_cast<uint32_t>(start) + entry.byteSize;
    if (end < static_cast<uint32_t>(start) || end > dataEnd) return false;
    // Absolute here means counted from the start of the serialized file; m_BaseOffset is added
    // later, when the object is read.
    entry.byteStart = static_cast<uint32_t>(start);
    return true;
}

}  // namespace

void SerializedType::SetOldType(std::unique_ptr<TypeTree> tree) {
    m_OldType = std::move(tree);
    Compare();
}

void SerializedType::SetNewType(std::unique_ptr<TypeTree> tree) {
    m_NewType = std::move(tree);
    Compare();
}

// Equality needs both trees, so a type that has only its stored tree counts as different and sends
// its objects down the tolerant path. Both setters call this, which keeps the cached result in
// step with the trees.
void SerializedType::Compare() { m_Equal = m_OldType && m_NewType && m_OldType->IsEqual(*m_NewType); }

SerializedFile::SerializedFile() {}

// The file owns its reader, including one handed in through InitializeReadFromSource, and keeps it
// until destruction even if initialization failed.
SerializedFile::~SerializedFile() { delete m_Reader; }

void SerializedFile::SetTolerantReader(TolerantObjectReader reader) { gTolerantReader = reader; }

TolerantObjectReader SerializedFile::DefaultTolerantReader() { return ReadWithSafeBinaryRead; }

bool SerializedFile::InitializeRead(const std::string& path, const ResourceDataSet& images, size_t blockSize,
                                    int blockBudget, int options, uint32_t baseOffset) {
    return InitializeReadFromSource(new FileCacherRead(path, blockSize, blockBudget), images, options, baseOffset);
}

// This way of opening sets no resource images, so m_ResourceImages stays as it was.
bool SerializedFile::InitializeReadFromMemory(uint8_t** blocks, size_t length, uint32_t baseOffset, int options) {
    m_OpenedFromMemory = true;
    Assert(m_Reader == nullptr);
    m_Reader = new MemoryCacherReadBlocks(blocks, length, kMemoryBlockSize);
    m_BaseOffset = baseOffset;
    return FinalizeInitialization(options);
}

bool SerializedFile::InitializeReadFromSource(CacheReaderBase* source, const ResourceDataSet& images, int options,
                                              uint32_t baseOffset) {
    // A file is initialized once: a second call would replace the reader pointer without deleting
    // the first reader.
    Assert(m_Reader == nullptr);
    m_Reader = source;
    m_ResourceImages = images;
    m_BaseOffset = baseOffset;
    return FinalizeInitialization(options);
}

bool SerializedFile::FinalizeInitialization(int options) {
    m_Options = static_cast<uint32_t>(options) | kFileAlwaysOption;
    // The swap flag from the options is a starting value; ReadHeader replaces it with the flag
    // byte stored in the file. Without a reader there is no header to parse, and the call
    // succeeds.
    m_Swap = (options & kSwapEndianness) != 0 ? 1 : 0;
    return m_Reader == nullptr || ReadHeader();
}

std::string SerializedFile::GetPathName() const {
    // A display name wins over the reader's path. Without a reader the display name is returned
    // even when it is empty.
    if (!m_DisplayName.empty() || m_Reader == nullptr) {
        return m_DisplayName;
    }
    return m_Reader->GetPathName();
}

bool SerializedFile::ReadHeader() {
    const uint64_t sourceLength = m_Reader->GetFileLength();
    // The header itself must lie inside the source, counted from the base offset.
    if (sourceLength < kHeaderSize || m_BaseOffset > sourceLength - kHeaderSize) {
        return false;
    }
    uint8_t header[kHeaderSize];
    ReadFileCache(*m_Reader, header, m_BaseOffset, kHeaderSize);
    // Four big-endian words open the header: metadata size, file size, version and data offset.
    // They are converted the same way whatever the file's swap flag says, because that flag covers
    // the metadata and object data.
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    uint32_t dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1 || version >= kFirstUnreadVersion) {
        return false;
    }
    // The sum is 64-bit, so a large file size plus the base offset cannot wrap and slip under the
    // source length.
    if (static_cast<uint64_t>(fileSize) + m_BaseOffset > sourceLength) {
        return false;
    }
    uint32_t metadataPosition = 0;
    uint32_t metadataLength = 0;
    uint32_t dataEnd = 0;
    // Version 9 puts the metadata right after the header, with the swap flag inside the header and
    // object starts counted from dataOffset. The other accepted versions keep the metadata at the
    // end of the file.
    if (version == 9) {
        if (dataOffset > fileSize || static_cast<uint64_t>(kHeaderSize) + metadataSize > fileSize) {
            return false;
        }
        m_Swap = header[16];
        metadataPosition = kHeaderSize;
        metadataLength = metadataSize;
        dataEnd = fileSize;
    } else {
        // A size of 0 is refused because the block must at least hold the swap flag; metadataSize
        // - 1 below would otherwise wrap.
        if (metadataSize == 0 || metadataSize > fileSize) {
            return false;
        }
        // With fileSize 1000 and metadataSize 200, the swap flag is the byte at 800, the metadata
        // is the 199 bytes from 801, and object data must end by 800. Object starts already count
        // from the start of the file here, so dataOffset becomes 0.
        const uint32_t metadataStart = fileSize - metadataSize;
        ReadFileCache(*m_Reader, &m_Swap, m_BaseOffset + static_cast<size_t>(metadataStart), 1);
        metadataPosition = metadataStart + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = metadataStart;
    }
    // The flag byte may be 0 or 1; any other value means the header cannot be relied on.
    if (m_Swap > 1) {
        return false;
    }
    uint8_t* metadata =
        static_cast<uint8_t*>(AllocateMemory(metadataLength == 0 ? 1 : metadataLength, 16, kMemSerialization, 0,
                                             __FILE__, __LINE__));
    if (metadata == nullptr) {
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", GetPathName().c_str()));
        return false;
    }
    ReadFileCache(*m_Reader, metadata, m_BaseOffset + static_cast<size_t>(metadataPosition), metadataLength);
    bool parsed = ReadMetadata(metadata, metadataLength, version, dataOffset, dataEnd);
    if (!parsed) {
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", GetPathName().c_str()));
    }
    // Reached whether or not parsing succeeded, so the buffer is released on both outcomes.
    FreeMemory(metadata, kMemSerialization);
    return parsed;
}

// Reads the sections strictly in stored order, since none of them records where it starts: a field
// skipped or read for the wrong version would shift everything after it. A false return leaves in
// the members whatever was parsed up to then.
bool SerializedFile::ReadMetadata(const uint8_t* data, size_t length, uint32_t version, uint32_t dataOffset,
                                  uint32_t dataEnd) {
    MetadataCursor cursor(data, length, m_Swap != 0);
    if (version > 6) {
        // Read just to step past it; the text is not kept.
        std::string engineVersion;
        cursor.ReadString(engineVersion);
    }
    if (version > 7) {
        if (!cursor.Read(m_BuildTarget)) return false;
        if (m_BuildTarget != kBuildTarget) {
            ErrorString(FormatString(
                "The file can not be loaded because it was created for another build target that is not "
                "compatible with this platform.\nPlease make sure to build asset bundles using the build target "
                "platform that it is used by.\nFile's Build target is: %d\n",
                m_BuildTarget));
            return false;
        }
    }

    int32_t typeCount = 0;
    // A type record is its id and at least the smallest node: two empty names and four numbers.
    if (!cursor.Read(typeCount) || !cursor.CanHold(typeCount, 4 + 2 + 16, false)) return false;
    for (int32_t i = 0; i < typeCount; ++i) {
        int32_t typeID = 0;
        if (!cursor.Read(typeID)) return false;
        std::unique_ptr<TypeTree> tree(new TypeTree());
        if (!ReadTypeTreeBinary(*tree, cursor.Position(), cursor.End(), static_cast<int>(version), m_Swap != 0)) {
            return false;
        }
        // A type id listed twice ends up with the last tree read for it.
        m_Types[typeID].SetOldType(std::move(tree));
    }

    // Versions up to 6 have no such flag, so it stays 0 and their ids are read as 4 bytes.
    int32_t wideIDs = 0;
    if (version > 6 && !cursor.Read(wideIDs)) return false;

    int32_t objectCount = 0;
    // An entry takes 20 bytes with narrow ids and 24 with wide ones, so 100 wide entries need 2400
    // bytes left before the table is reserved.
    const size_t entrySize = (wideIDs != 0 ? 8 : 4) + 16;
    if (!cursor.Read(objectCount) || !cursor.CanHold(objectCount, entrySize, false)) return false;
    m_Objects.reserve(static_cast<size_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i) {
        ObjectEntry entry;
        if (!ReadObjectEntry(cursor, wideIDs != 0, entry) || !PlaceObjectEntry(entry, dataOffset, dataEnd)) {
            return false;
        }
        m_Objects.push_back(entry);
    }
    // Lookups search the table by id; a writer may have listed the objects in another order.
    const auto byID = [](const ObjectEntry& a, const ObjectEntry& b) { return a.localID < b.localID; };
    // The sort must be stable: entries with equal ids keep their file order, and the removal of
    // repeats below relies on that to keep the first one listed.
    if (!std::is_sorted(m_Objects.begin(), m_Objects.end(), byID)) {
        std::stable_sort(m_Objects.begin(), m_Objects.end(), byID);
    }
    // An id listed twice (a damaged table) would read two objects for one instance id; the
    // first entry is the one read.
    const auto sameID = [](const ObjectEntry& a, const ObjectEntry& b) { return a.localID == b.localID; };
    // std::unique needs equal ids side by side, hence the sort before it. Ids 3, 5, 5, 8 become 3,
    // 5, 8 with one leftover slot at the end, which is counted for the message and then erased.
    const auto repeated = std::unique(m_Objects.begin(), m_Objects.end(), sameID);
    if (repeated != m_Objects.end()) {
        ErrorString(FormatString("The file '%s' lists an object more than once (%d repeated entries); only the "
                                 "first entry of each object is read.",
                                 GetPathName().c_str(), static_cast<int>(m_Objects.end() - repeated)));
        m_Objects.erase(repeated, m_Objects.end());
    }

    int32_t externalCount = 0;
    // The minimum is 22 bytes from version 6 on: 20 for the guid and type, and one terminator for
    // each of the two strings. Version 5 has no buffered path and needs 21, and earlier versions
    // need 1. The last record may fall short because ReadString accepts a string cut off by the
    // end of the buffer.
    const size_t externalSize = (version > 4 ? 20 : 0) + (version > 5 ? 1 : 0) + 1;
    if (!cursor.Read(externalCount) || !cursor.CanHold(externalCount, externalSize, true)) return false;
    m_Externals.resize(static_cast<size_t>(externalCount));
    for (ExternalFileRef& external : m_Externals) {
        if (version > 5) cursor.ReadString(external.bufferedPath);
        if (version > 4) {
            for (uint32_t& word : external.guid) {
                if (!cursor.Read(word)) return false;
            }
            if (!cursor.Read(external.type)) return false;
        }
        cursor.ReadString(external.pathName);
    }
    if (version > 4) {
        // A closing string is consumed and dropped. ReadString cannot fail, so a buffer that ends
        // here is still accepted.
        std::string ignored;
        cursor.ReadString(ignored);
    }
    return true;
}

// Entries marked unavailable are returned too, so callers check that themselves. The pointer goes
// into m_Objects and is valid only until the table is changed by an insertion, as
// MarkObjectRemoved may do.
const ObjectEntry* SerializedFile::FindEntry(int32_t localID) const {
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                                  [](const ObjectEntry& entry, int32_t id) { return entry.localID < id; });
    if (found == m_Objects.end() || found->localID != localID) {
        return nullptr;
    }
    return &*found;
}

// Returns null when the file stores no type for the entry, which ReadObject takes as a direct
// read.
SerializedType* SerializedFile::ChooseType(const ObjectEntry& entry, Object& object) {
    auto found = m_Types.find(entry.typeID);
    if (found == m_Types.end()) {
        return nullptr;
    }
    SerializedType& type = found->second;
    // The current tree is built from the first object of the type and reused for later ones. An
    // object with a per-instance layout builds none, since its tree would not hold for other
    // instances.
    if (type.GetNewType() == nullptr && !object.HasPerInstanceLayout()) {
        std::unique_ptr<TypeTree> tree(new TypeTree());
        BuildTypeTree(object, *tree, static_cast<int>(m_Options) | kGeneratingForComparison);
        type.SetNewType(std::move(tree));
    }
    return &type;
}

namespace {

// Each thread has its own pointer, so objects read at the same time on different threads do not
// see each other's file name.
thread_local const std::string* gNameBeingRead = nullptr;

class NameBeingReadScope {
public:
    // The outer name is saved and put back, so a read started inside another read leaves the outer
    // one's name in place when it ends.
    explicit NameBeingReadScope(const std::string& name) : m_Outer(gNameBeingRead) { gNameBeingRead = &name; }
    ~NameBeingReadScope() { gNameBeingRead = m_Outer; }
    NameBeingReadScope(const NameBeingReadScope&) = delete;
    NameBeingReadScope& operator=(const NameBeingReadScope&) = delete;

private:
    const std::string* m_Outer;
};

}  // namespace

// The reference is good only while the read that set it is running; outside a read it is an empty
// string.
const std::string& SerializedFile::NameBeingRead() {
    static const std::string none;
    return gNameBeingRead != nullptr ? *gNameBeingRead : none;
}

void SerializedFile::ReadObject(int32_t localID, InstanceID instanceID, ObjectCreationMode mode, bool persistent,
                                const TypeTree** storedType, bool* typeTreeChanged, Object** object) {
    const ObjectEntry* entry = FindEntry(localID);
    // An id that is unlisted or unavailable returns without a message, and the output arguments
    // keep the values the caller gave them.
    if (entry == nullptr || entry->unavailable != 0) {
        return;
    }
    // An object that cannot be read is marked unavailable once reported: a reference to it is
    // resolved again at every use (a material's shader at every draw), and would report anew.
    // With trees in the file, an object needs its stored tree: without it the bytes cannot
    // be told apart from another layout.
    if (!m_Types.empty()) {
        auto stored = m_Types.find(entry->typeID);
        if (stored == m_Types.end() || stored->second.GetOldType() == nullptr) {
            ErrorString(FormatString("The object %d of file '%s' has no stored type tree and can not be read.",
                                     localID, GetPathName().c_str()));
            MarkObjectRemoved(localID);
            return;
        }
    }
    // The caller may pass an object that already exists, which is then filled in place; a new one
    // of the entry's class is made only for null.
    if (*object == nullptr) {
        *object = Object::CreateByClassID(entry->classID, instanceID, kMemBaseObject, mode);
        if (*object == nullptr) {
            ErrorString("Could not produce class with ID " + IntToString(entry->classID));
            MarkObjectRemoved(localID);
            return;
        }
    }
    // Comes after creation because ChooseType may have to build the current tree from the object
    // itself.
    SerializedType* type = ChooseType(*entry, **object);
    (*object)->SetIsPersistent(persistent);

    int options = static_cast<int>(m_Options) | kTransferFileIDs;
    if (m_Swap) options |= kSwapEndianness;
    if (mode == kCreateObjectFromNonMainThread) options |= kLoadingThreadObject;

    bool changed = false;
    // A local copy, because NameBeingReadScope stores a pointer to it that must stay valid for the
    // whole read.
    const std::string name = !m_NameForReads.empty() ? m_NameForReads : GetPathName();
    {
        // Restored however the read ends: a name left behind would outlive its string.
        NameBeingReadScope reading(name);
        if (type == nullptr || type->IsEqual()) {
            ReadStreamed(**object, *entry, options);
        } else {
            ReadTolerant(**object, *entry, *type->GetOldType(), options);
            // An object with a per-instance layout can take this path simply because it has no
            // tree to compare, so it is not reported as changed.
            changed = !(*object)->HasPerInstanceLayout();
        }
    }
    if (typeTreeChanged != nullptr) *typeTreeChanged = changed;
    // The tree still belongs to this file, so the caller must not delete it or use it after the
    // file is gone.
    if (storedType != nullptr) *storedType = type != nullptr ? type->GetOldType() : nullptr;
    if (m_Options & kDefaultResourcesFile) {
        (*object)->SetHideFlags(Object::kHideFlagsMask);
    }
}

// Used when the stored bytes are taken to match the current layout, so fields are read in sequence
// without consulting a tree. The reader has to be placed on the object's run before the transfer
// starts.
void SerializedFile::ReadStreamed(Object& object, const ObjectEntry& entry, int options) {
    const size_t position = static_cast<size_t>(m_BaseOffset) + entry.byteStart;
    size_t end = position;
    if (m_Swap) {
        StreamReadSwapTransfer transfer(options);
        transfer.GetCachedReader().InitRead(*m_Reader, position, entry.byteSize);
        object.VirtualRedirectTransfer(transfer);
        end = transfer.GetCachedReader().End();
    } else {
        StreamReadTransfer transfer(options);
        transfer.GetCachedReader().InitRead(*m_Reader, position, entry.byteSize);
        transfer.GetCachedReader().SetResourceImages(m_ResourceImages);
        object.VirtualRedirectTransfer(transfer);
        end = transfer.GetCachedReader().End();
    }
    // With a matching layout the object must consume its run exactly, so stopping short is
    // reported as well as running over. The object keeps what was read either way.
    if (end - position != entry.byteSize) {
        ReportReadSizeMismatch(entry.classID, entry.byteSize, end - position);
    }
}

void SerializedFile::ReadTolerant(Object& object, const ObjectEntry& entry, const TypeTree& storedType, int options) {
    if (gTolerantReader == nullptr) {
        ErrorString(FormatString("No reader for the changed layout of class '%s' in file '%s'.",
                                 Object::ClassIDToString(entry.classID), GetPathName().c_str()));
        return;
    }
    const size_t position = static_cast<size_t>(m_BaseOffset) + entry.byteStart;
    // Reset goes first so that a field the stored layout does not fill keeps its reset value.
    object.Reset();
    size_t end = gTolerantReader(object, storedType, *m_Reader, position, entry.byteSize, options);
    // Only an overrun is reported here, unlike in ReadStreamed: when the layouts differ, using
    // fewer bytes than were stored is accepted.
    if (end > position + entry.byteSize) {
        ReportReadSizeMismatch(entry.classID, entry.byteSize, end - position);
    }
}

void SerializedFile::ReportReadSizeMismatch(int classID, uint32_t byteSize, size_t consumed) {
    const int read = static_cast<int>(consumed);
    const int expected = static_cast<int>(byteSize);
    // Script objects get their own message, because their layout follows the fields declared in
    // scripts rather than a builtin class.
    if (classID == kScriptComponentClassID) {
        ErrorString(FormatString("A script behaviour has a different serialization layout when loading. (Read %d "
                                 "bytes but expected %d bytes)\nDid you #ifdef ORVEX_EDITOR a section of your "
                                 "serialized properties in any of your scripts?",
                                 read, expected));
        return;
    }
    const char* name = Object::ClassIDToString(classID);
    ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                             name != nullptr ? name : "", read, expected));
}

// Appends in ascending id order and does not clear the vector first. Entries that are unavailable,
// or whose class has no factory to create it, are left out.
void SerializedFile::GetAllFileIDs(std::vector<int32_t>& ids) const {
    ids.reserve(ids.size() + m_Objects.size());
    for (const ObjectEntry& entry : m_Objects) {
        const ClassRecord* record = Object::ClassInfoForId(entry.classID);
        if (entry.unavailable == 0 && record != nullptr && record->factory != nullptr) {
            ids.push_back(entry.localID);
        }
    }
}

// The table is sorted, so the last entry has the highest id. Unavailable entries count too.
int32_t SerializedFile::GetHighestID() const { return m_Objects.empty() ? 0 : m_Objects.back().localID; }

// A table whose entries are all unavailable counts as empty, just like one with no entries.
bool SerializedFile::IsEmpty() const {
    return std::none_of(m_Objects.begin(), m_Objects.end(), [](const ObjectEntry& entry) { return entry.unavailable == 0; });
}

bool SerializedFile::IsAvailable(int32_t localID) const {
    const ObjectEntry* entry = FindEntry(localID);
    return entry != nullptr && entry->unavailable == 0;
}

// Gives -1 for an id that is not listed; an unavailable entry still reports its class.
int SerializedFile::GetClassID(int32_t localID) const {
    const ObjectEntry* entry = FindEntry(localID);
    return entry != nullptr ? entry->classID : -1;
}

// True means the id was already listed, even if it was unavailable before.
bool SerializedFile::MarkObjectRemoved(int32_t localID) {
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                                  [](const ObjectEntry& entry, int32_t id) { return entry.localID < id; });
    if (found != m_Objects.end() && found->localID == localID) {
        found->unavailable = 1;
        return true;
    }
    // An unlisted id gets an unavailable entry of its own, inserted at the position the search
    // found so the order holds: with ids 2, 5, 9, marking 7 puts it before 9.
    ObjectEntry removed;
    removed.localID = localID;
    removed.unavailable = 1;
    m_Objects.insert(found, removed);
    return false;
}

// Appended at the end, so the positions of the references already in the list do not shift.
void SerializedFile::AddExternalRef(const ExternalFileRef& external) { m_Externals.push_back(external); }
