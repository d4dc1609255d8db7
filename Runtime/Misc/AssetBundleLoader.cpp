/*
 * Turns asset bundle containers held in memory, in a finished web stream, on disk or in the
 * download cache into bundle objects, named by instance id with 0 for failure. The first three
 * sources are reduced to directory entries that go through RegisterAndAccept, which registers the
 * files, and then AcceptBundle, which finds or makes the object and checks it. LoadCachedEntry
 * takes its own path, since its files lie singly in a folder and its errors go into the result.
 * The real registration is done by the hooks of one shared Services table, which must be installed
 * before a load can succeed.
 */
#include "Runtime/Misc/AssetBundleLoader.h"

#include "PlatformDependent/CommonWebPlugin/FileStreamBlocks.h"
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Threads/Mutex.h"

#include <algorithm>
#include <cstring>
#include <set>
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {

// A function static is built on first use, so the table exists with all hooks null even when it is
// asked for during static initialisation.
AssetBundleLoaderServices& Services() {
    static AssetBundleLoaderServices services;
    return services;
}

// Stands for the persistent manager's lock: the loading thread never sees a bundle's files
// half registered.
Mutex& RegistrationMutex() {
    static Mutex mutex;
    return mutex;
}

// Tells whether at least one of the names is already registered. Without the hook nothing counts
// as loaded, so the clash check passes.
bool AnyFileLoaded(const std::vector<std::string>& names) {
    if (Services().isFileLoaded == nullptr) {
        return false;
    }
    for (const std::string& name : names) {
        if (Services().isFileLoaded(name)) {
            return true;
        }
    }
    return false;
}

// A load that fails half way leaves no file of it behind.
void UnregisterFiles(const std::vector<std::string>& names, size_t count) {
    if (Services().unregisterFile == nullptr) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        Services().unregisterFile(names[i]);
    }
}

std::vector<std::string> FileNames(const std::vector<AssetBundleDirectoryEntry>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const AssetBundleDirectoryEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

std::string BuiltWrongMessage(const std::string& messageName) {
    return FormatString("The asset bundle '%s' can't be loaded because it was not built with the right version or "
                        "build target.",
                        messageName.c_str());
}

// How one entry reaches the registry. The untyped source must be exactly what the chosen function
// casts it to: the container's first byte for RegisterFromMemory, a std::string path for
// RegisterFromFile, the block array for RegisterFromBlocks. The compiler cannot catch a wrong
// pairing.
typedef bool (*RegisterEntry)(const AssetBundleDirectoryEntry& entry, const void* source);

bool RegisterFromMemory(const AssetBundleDirectoryEntry& entry, const void* source) {
    if (Services().registerMemoryFile == nullptr) {
        return false;
    }
    // The entry's offset counts from the start of the whole container, not from the end of its
    // header.
    const unsigned char* data = static_cast<const unsigned char*>(source);
    return Services().registerMemoryFile(entry.name, data + entry.offset, static_cast<size_t>(entry.size));
}

bool RegisterFromFile(const AssetBundleDirectoryEntry& entry, const void* source) {
    if (Services().registerExternalFile == nullptr) {
        return false;
    }
    const std::string& path = *static_cast<const std::string*>(source);
    return Services().registerExternalFile(entry.name, path, entry.offset, entry.size);
}

// The entry's bytes gathered from the stream's blocks (source: the block array).
bool RegisterFromBlocks(const AssetBundleDirectoryEntry& entry, const void* source) {
    if (Services().registerMemoryFile == nullptr || entry.size == 0) {
        return false;
    }
    uint8_t* const* blocks = static_cast<uint8_t* const*>(source);
    std::vector<unsigned char> bytes(static_cast<size_t>(entry.size));
    const uint64_t blockSize = FileStreamBlocks::kBlockSize;
    // Each round copies up to the end of the current block or of the entry, whichever comes first.
    // If blocks were 100 bytes, an entry at offset 250 of size 200 would take 50 bytes from block
    // 2, 100 from block 3 and 50 from block 4.
    for (uint64_t done = 0; done < entry.size;) {
        const uint64_t position = entry.offset + done;
        const uint64_t inBlock = position % blockSize;
        const uint64_t count = std::min(blockSize - inBlock, entry.size - done);
        memcpy(bytes.data() + done, blocks[position / blockSize] + inBlock, static_cast<size_t>(count));
        done += count;
    }
    // The gathered bytes die when this returns, which is allowed only because the registry keeps
    // its own copy.
    return Services().registerMemoryFile(entry.name, bytes.data(), bytes.size());
}

// The bundle object, read from its file when it is not in memory yet: the checks and the
// file list need the object itself.
AssetBundle* LiveBundle(int instanceID) {
    Object* object = instanceID != 0 ? PPtr<Object>(instanceID).Resolve() : nullptr;
    return object != nullptr && object->GetClassID() == AssetBundle::GetClassIDStatic()
               ? static_cast<AssetBundle*>(object)
               : nullptr;
}

// An installed hook decides alone; otherwise the object is asked. An id without a bundle object
// counts as matching, so there is nothing to refuse.
bool ClassesMatch(int bundle) {
    if (Services().checkClassCompatibility != nullptr) {
        return Services().checkClassCompatibility(bundle);
    }
    AssetBundle* object = LiveBundle(bundle);
    return object == nullptr || object->CheckClassCompatibility();
}

bool ScriptsMatch(int bundle) {
    if (Services().checkScriptCompatibility != nullptr) {
        return Services().checkScriptCompatibility(bundle);
    }
    AssetBundle* object = LiveBundle(bundle);
    return object == nullptr || object->CheckScriptCompatibility();
}

void KeepAcrossLevelLoads(int bundle) {
    if (Services().keepAcrossLevelLoads != nullptr) {
        Services().keepAcrossLevelLoads(bundle);
    } else if (Object* object = Object::LookupObjectById(bundle)) {
        KeepAcrossLevelLoadsIfPlaying(object);
    }
}

// Also serves the public UnloadBundle, so it must stay valid for bundles that were accepted. An id
// that names no bundle is ignored when no hook is installed.
void UnloadRefusedBundle(int bundle) {
    if (Services().unloadBundle != nullptr) {
        Services().unloadBundle(bundle);
    } else if (AssetBundle* object = LiveBundle(bundle)) {
        UnloadAssetBundle(*object, true);
    }
}

// Finds or makes the bundle object of registered files and runs the compatibility checks.
int AcceptBundle(const std::vector<std::string>& names, const std::string& messageName) {
    // With no object in the files, one is made around the list and returned without the
    // compatibility checks, which apply only to an object that was found.
    int bundle = Services().findBundleObject != nullptr ? Services().findBundleObject(names.front()) : 0;
    if (bundle == 0) {
        bundle = AssetBundleLoader::MakeBundleObject(names, 0);
        if (bundle != 0) {
            KeepAcrossLevelLoads(bundle);
        }
        return bundle;
    }
    // Unloading takes the files from the bundle, also when it is refused below.
    if (AssetBundle* object = LiveBundle(bundle)) {
        object->SetFileList(names);
    }
    // Both checks run before either result is acted on, so a bundle that fails both gets both
    // messages in the log.
    const bool classesMatch = ClassesMatch(bundle);
    const bool scriptsMatch = ScriptsMatch(bundle);
    if (!classesMatch) {
        ErrorString(FormatString("The asset bundle '%s' couldn't be loaded because it contains run-time classes of "
                                 "incompatible version. Rebuild the AssetBundle to fix this error.",
                                 messageName.c_str()));
    }
    if (!scriptsMatch) {
        ErrorString(FormatString("The asset bundle '%s' couldn't be loaded because it references scripts that are not "
                                 "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                                 messageName.c_str()));
    }
    if (!classesMatch || !scriptsMatch) {
        UnloadRefusedBundle(bundle);
        return 0;
    }
    KeepAcrossLevelLoads(bundle);
    return bundle;
}

// Shared tail of the memory, stream and file loaders: validates the directory, registers the
// entries one by one, then hands the registered names to AcceptBundle. Each failure logs an error
// and returns 0.
int RegisterAndAccept(const std::vector<AssetBundleDirectoryEntry>& entries, RegisterEntry registerEntry,
                      const void* source, const std::string& messageName) {
    if (!AssetBundleLoader::IsBundleDirectory(entries)) {
        ErrorString("The orvex3d file is not a valid asset bundle.");
        return 0;
    }
    const std::vector<std::string> names = FileNames(entries);
    std::vector<std::string> registered;
    {
        // The clash check and the registration share one lock; otherwise two loads could both find
        // the names free and then both register them. The scope ends before AcceptBundle, which
        // therefore runs without the lock.
        Mutex::AutoLock lock(RegistrationMutex());
        if (AnyFileLoaded(names)) {
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the "
                                     "same files are already loaded",
                                     messageName.c_str()));
            return 0;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            // An empty file holds no objects and is no serialized file: nothing to register,
            // and nothing to keep, since unloading would release a file of that name that
            // another bundle registered. The bundle file itself can never be empty.
            if (entries[i].size == 0 && i != 0) {
                continue;
            }
            // The first entry reaches this test even when empty, and then fails. On failure only
            // what this call registered is released: with A registered, B empty and C refused,
            // just A is undone.
            if (entries[i].size == 0 || !registerEntry(entries[i], source)) {
                UnregisterFiles(registered, registered.size());
                ErrorString(BuiltWrongMessage(messageName));
                return 0;
            }
            registered.push_back(entries[i].name);
        }
    }
    return AcceptBundle(registered, messageName);
}

// The first name of a list that another name of it equals under the file name rule; empty
// when there is none.
std::string NamePairOf(const std::vector<std::string>& names) {
    std::set<std::string> keys;
    for (const std::string& name : names) {
        if (!keys.insert(FileNameKey(name)).second) {
            return name;
        }
    }
    return std::string();
}

// The whole-file length a serialized file's header gives, -1 for a file without such a
// header (a resource file), which only its opening can judge.
int64_t StatedSerializedLength(const std::string& path) {
    File file;
    unsigned char header[16];
    // A file shorter than these 16 bytes cannot carry the header and is answered with -1, like one
    // that cannot be opened.
    if (!file.Open(path, kReadPermission, kSilentReturnOnOpenFail) ||
        file.Read(0, header, sizeof(header)) != sizeof(header)) {
        return -1;
    }
    // Reads a big-endian 32-bit number at a byte position: the bytes 00 00 10 00 give 4096. Each
    // byte is widened first so that the shift by 24 cannot overflow a signed int.
    auto number = [&header](size_t at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    // The version lies at byte 8 and the file length at byte 4. Both are range checked, because a
    // resource file can hold arbitrary bytes there, and a chance value taken as a length would
    // make a whole file look damaged.
    const uint32_t version = number(8);
    if (number(0) == 0xFFFFFFFFu || version < 2 || version >= SerializedFile::kFirstUnreadVersion ||
        number(4) < SerializedFile::kHeaderSize) {
        return -1;
    }
    return number(4);
}

}  // namespace

bool AssetBundleLoader::CheckClassCompatibility(int bundle) { return ClassesMatch(bundle); }

bool AssetBundleLoader::CheckScriptCompatibility(int bundle) { return ScriptsMatch(bundle); }

void AssetBundleLoader::UnregisterFile(const std::string& name) {
    if (Services().unregisterFile != nullptr) {
        Services().unregisterFile(name);
    }
}

void AssetBundleLoader::UnloadBundle(int bundle) { UnloadRefusedBundle(bundle); }

// Replaces the whole table, so a hook left null in the argument is unset even if it was installed
// before.
void AssetBundleLoader::SetServices(const AssetBundleLoaderServices& services) { Services() = services; }

const AssetBundleLoaderServices& AssetBundleLoader::GetServices() { return Services(); }

// Only the first entry's name is looked at, by case-sensitive prefix: "BuildPlayer-Level1" passes
// and "buildplayer-Level1" does not. The counts 12 and 17 are the prefix lengths and must change
// with the strings. A shorter name simply fails to match.
bool AssetBundleLoader::IsBundleDirectory(const std::vector<AssetBundleDirectoryEntry>& entries) {
    if (entries.empty()) {
        return false;
    }
    const std::string& first = entries.front().name;
    return first.compare(0, 12, "BuildPlayer-") == 0 || first.compare(0, 17, "CustomAssetBundle") == 0;
}

int AssetBundleLoader::ExtractFromMemory(const unsigned char* data, size_t size, const std::string& name) {
    AssetBundleFile::Header header;
    std::vector<AssetBundleDirectoryEntry> entries;
    // The null test comes first, so ParseContainer is never handed a null pointer.
    if (data == nullptr || AssetBundleFile::ParseContainer(data, size, header, &entries) != AssetBundleFile::kParsed) {
        ErrorString("Failed to load asset bundle");
        return 0;
    }
    return RegisterAndAccept(entries, RegisterFromMemory, data, name);
}

int AssetBundleLoader::ExtractFromWebStream(OrvexWebStream* stream, const std::string& name) {
    // A missing, unfinished or failed stream leaves files null and kind at -1. That fails the kind
    // test below, so the null pointer is never used.
    FileStream* files = stream != nullptr && stream->IsDone() && !stream->IsFailed() ? stream->GetFileStream() : nullptr;
    const int kind = files != nullptr ? files->GetKind() : -1;
    // Every file of a finished memory stream is complete; the entries are read once more in
    // case the level table announced the end early.
    if ((kind != FileStream::kCompressedMemory && kind != FileStream::kUncompressedMemory) ||
        !files->TryReadDirectory(false)) {
        ErrorString("Failed to load asset bundle");
        return 0;
    }
    std::vector<AssetBundleDirectoryEntry> entries;
    uint8_t* const* blocks = nullptr;
    for (const FileStreamEntry& file : files->GetEntries()) {
        AssetBundleDirectoryEntry entry;
        entry.name = file.name;
        // Start and end are positions in the unpacked stream, which is how RegisterFromBlocks
        // finds the block and the place within it.
        entry.offset = static_cast<uint64_t>(file.start);
        entry.size = static_cast<uint64_t>(file.end - file.start);
        entries.push_back(entry);
        // One block array is passed on for all entries, so this relies on the files of a stream
        // sharing the same blocks; the last one's pointer is kept.
        blocks = file.blocks;
    }
    const int bundle = RegisterAndAccept(entries, RegisterFromBlocks, blocks, name);
    // After a failed load the id is 0, LiveBundle gives null and the stream is not attached to
    // anything.
    if (AssetBundle* object = LiveBundle(bundle)) {
        object->SetWebStream(stream);
    }
    return bundle;
}

int AssetBundleLoader::LoadFromFile(const std::string& path) {
    File file;
    // A file that cannot be opened gives 0 without a message from here, so a caller has only the
    // result to go by.
    if (!file.Open(path, kReadPermission, kSilentReturnOnOpenFail)) {
        return 0;
    }
    const int64_t fileLength = GetFileLength(path);
    std::vector<unsigned char> header(AssetBundleFile::kFixedHeaderSize);
    // The fixed part is read first because it gives headerSize, which says how much more must be
    // read.
    if (file.Read(0, header.data(), header.size()) < header.size()) {
        ErrorString("Error while reading asset bundle header!");
        return 0;
    }
    AssetBundleFile::Header fields;
    if (AssetBundleFile::ParseFixedHeader(header.data(), header.size(), fields) != AssetBundleFile::kParsed) {
        return 0;
    }
    if (fields.signature != AssetBundleFile::kSignature) {
        ErrorString(FormatString("This asset bundle was not created with UncompressedAssetBundle flag, expected id "
                                 "'OrvexRaw', got '%s'",
                                 fields.signature.c_str()));
        return 0;
    }
    std::vector<AssetBundleDirectoryEntry> entries;
    // The stated header size is held against the real file length before the buffer grows to it,
    // so a corrupt size cannot cause a huge allocation. A negative length means that the file
    // could not be measured.
    bool parsed = fileLength >= 0 && fields.headerSize <= static_cast<uint64_t>(fileLength);
    if (parsed) {
        header.resize(fields.headerSize);
        // The order matters: the rest of the header is parsed only after a full read, and the
        // sizes are summed last. The sum is widened to 64 bits so that it cannot wrap. A header of
        // 60 and a directory of 200 in a file of 250 bytes is refused, since 260 is past the end.
        parsed = file.Read(0, header.data(), header.size()) == header.size() &&
                 AssetBundleFile::ParseHeaderRest(header.data(), header.size(), fields) == AssetBundleFile::kParsed &&
                 uint64_t(fields.headerSize) + fields.directorySize <= static_cast<uint64_t>(fileLength);
    }
    if (parsed) {
        std::vector<unsigned char> directory(fields.directorySize);
        // ParseDirectory gets the file length as the limit for the entries it reads.
        parsed = file.Read(fields.headerSize, directory.data(), directory.size()) == directory.size() &&
                 AssetBundleFile::ParseDirectory(directory.data(), directory.size(), fields,
                                                 static_cast<uint64_t>(fileLength), entries) == AssetBundleFile::kParsed;
    }
    // The handle is no longer needed: registration is given the path and the slice, not this open
    // file.
    file.Close();
    if (!parsed) {
        ErrorString("Failed to parsed asset bundle header");
        return 0;
    }
    // RegisterFromFile reads the path through this pointer during the call only, so the address of
    // the parameter is enough.
    return RegisterAndAccept(entries, RegisterFromFile, &path, path);
}

AssetBundleLoader::CachedEntryLoad AssetBundleLoader::LoadCachedEntry(const std::string& entryFolder,
                                                                      const std::vector<std::string>& files,
                                                                      const std::vector<int64_t>& lengths,
                                                                      const std::string& name,
                                                                      const CachedEntryFolder* opened) {
    CachedEntryLoad load;
    // Lengths are either absent altogether or one per file, since the loop below pairs them by
    // index.
    if (files.empty() || (!lengths.empty() && lengths.size() != files.size())) {
        load.error = "Cannot load cached AssetBundle.";
        return load;
    }
    // Held until the function returns, so the clash checks, the registrations, the folder check
    // and the search for the bundle object are one step to other loads.
    Mutex::AutoLock lock(RegistrationMutex());
    // Undoes the registrations of this call and returns a copy of the result, so the flags have to
    // be set before it is called.
    auto fail = [&load](const std::string& error) {
        UnregisterFiles(load.registered, load.registered.size());
        load.registered.clear();
        load.error = error;
        return load;
    };
    // Done before the loop, so that a name listed twice is reported as damage and not as a clash
    // with another bundle.
    const std::string pair = NamePairOf(files);
    if (!pair.empty()) {
        // Committed before every reader refused such a directory; it can never load.
        load.damaged = true;
        return fail(FormatString("The cached asset bundle '%s' is damaged: it lists the file '%s' twice. The cache "
                                 "entry is dropped and the bundle will be downloaded again.",
                                 name.c_str(), pair.c_str()));
    }
    bool allProven = true;
    for (size_t i = 0; i < files.size(); ++i) {
        if (Services().isFileLoaded != nullptr && Services().isFileLoaded(files[i])) {
            load.failedHard = true;
            return fail("Cannot load cached AssetBundle. A file of the same name is already loaded from another "
                        "AssetBundle.");
        }
        const std::string path = JoinPath(entryFolder, files[i]);
        // A file that cannot be opened has no length: it is never taken for an empty one.
        const int64_t length = opened != nullptr ? opened->FileLength(files[i]) : GetFileLength(path);
        const bool recorded = !lengths.empty();
        // An entry older than the record of lengths holds files whole as its commit checked
        // them; a serialized file says its own length, and the bundle's file is one. A file
        // without a header of its own (a resource or an empty file) proves no length.
        const int64_t stated = !recorded && length > 0 ? StatedSerializedLength(path) : -1;
        // The length to hold the file to, or -1 when nothing states one. With 500 recorded, a file
        // of 480 bytes is damaged; without a record, the header's number takes the place of the
        // 500.
        const int64_t expected = recorded ? lengths[i] : stated;
        // The first file must be a serialized one, so without a record a non-empty first file that
        // lacks a readable header is damaged. A later file in that state is let through, but
        // leaves allProven false.
        const bool headerless = !recorded && length > 0 && i == 0 && stated < 0;
        allProven = allProven && (recorded || stated >= 0);
        if (length < 0 || (expected >= 0 && length != expected) || headerless) {
            load.damaged = true;
            // The strings made by FormatString live until the end of this whole statement, so the
            // c_str pointers chosen by the conditionals are still valid when the message is built.
            return fail(FormatString("The cached file '%s' of the asset bundle '%s' is damaged: %s, where %s. The "
                                     "cache entry is dropped and the bundle will be downloaded again.",
                                     path.c_str(), name.c_str(),
                                     length < 0 ? "it cannot be opened" : FormatString("%lld bytes", (long long)length).c_str(),
                                     recorded     ? FormatString("%lld were cached", (long long)expected).c_str()
                                     : headerless ? "a serialized file's header was expected"
                                                  : FormatString("its header gives %lld", (long long)expected).c_str()));
        }
        // Stored before empty files are skipped, so the lengths stay aligned with files by index
        // while registered may be shorter.
        load.lengths.push_back(length);
        if (length == 0 && i != 0) {
            continue;
        }
        if (length == 0) {
            // Downloading it again would not help. Reported where the download's error is, as
            // the other loaders report it: once.
            load.failedHard = true;
            return fail(BuiltWrongMessage(name));
        }
        if (Services().registerCachedFile == nullptr || !Services().registerCachedFile(files[i], path)) {
            return fail("Cannot load cached AssetBundle.");
        }
        load.registered.push_back(files[i]);
    }
    // Registered by path: a commit that replaced the folder meanwhile would mix two entries.
    if (opened != nullptr && !opened->IsAtItsPath()) {
        load.replaced = true;
        return fail("Cannot load cached AssetBundle.");
    }
    // A length recorded is trusted for good: a file cut or emptied before now must not be
    // recorded as it is.
    if (!allProven) {
        // An empty list makes the caller keep the lengths it had. One unproven file is enough, as
        // the record is kept for the entry as a whole.
        load.lengths.clear();
    }
    // An id of 0 with no error set is a success: the files hold no bundle object, and one has to
    // be made on the main thread through MakeBundleObject.
    load.bundle = Services().findBundleObject != nullptr ? Services().findBundleObject(files.front()) : 0;
    return load;
}

int AssetBundleLoader::MakeBundleObject(const std::vector<std::string>& files, int cacheVersion) {
    // The hook receives the file list alone; cacheVersion reaches a bundle only through
    // SetFileList below.
    if (Services().makeBundleObject != nullptr) {
        return Services().makeBundleObject(files);
    }
    AssetBundle* bundle = CreateObjectAtRuntime<AssetBundle>(4);
    bundle->SetFileList(files, cacheVersion);
    return bundle->GetInstanceID();
}
