/*
 * Drives the asset bundle loader from memory, from files and from cached entry folders, with the
 * persistent manager replaced by a fake that records what was registered, unregistered, made and
 * unloaded. Each test builds a container or folder, loads it, then compares the fake's records and
 * the captured log messages. The fake and the log capture work through process-wide hooks that are
 * installed on construction and removed on destruction, so just one of each may live at a time.
 * The common rule under test is that a refused bundle leaves nothing registered.
 */
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/Tests/OrvexRawWriter.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// A stand-in persistent manager: registered files by name, with where their bytes are.
struct FakeFiles {
    // The way of registering decides what is filled in: a memory file has only bytes, a file
    // inside a container has path, offset and size, and a cached file has only its path.
    struct Registered {
        std::string path;
        uint64_t offset = 0;
        uint64_t size = 0;
        std::string bytes;
    };
    // Keys are compared exactly, letter case included, so the fake itself never takes two
    // spellings for one file. A refusal on that ground has to come from the loader.
    std::map<std::string, Registered> files;
    std::vector<std::string> unregistered;
    // Registering this name fails, which lets a test break a load halfway through its files.
    std::string refuseName;
    // The id answered when the loader looks for a bundle object in the files. With 0 none is found
    // and the loader asks for one to be made.
    int bundleObject = 0;
    int madeBundles = 0;
    bool classesMatch = true;
    std::vector<int> unloaded;
    std::vector<std::string> madeWith;

    // The callbacks capture nothing and reach the live fake through this pointer. It is returned
    // by reference so that the constructor and destructor can set it.
    static FakeFiles*& Current() {
        static FakeFiles* current = nullptr;
        return current;
    }

    FakeFiles() {
        Current() = this;
        AssetBundleLoaderServices services;
        services.isFileLoaded = [](const std::string& name) { return Current()->files.count(name) != 0; };
        services.registerMemoryFile = [](const std::string& name, const unsigned char* data, size_t size) {
            if (name == Current()->refuseName) return false;
            // Copies the bytes, so a record stays valid after the caller's buffer is gone.
            Current()->files[name].bytes.assign(reinterpret_cast<const char*>(data), size);
            return true;
        };
        services.registerExternalFile = [](const std::string& name, const std::string& path, uint64_t offset,
                                           uint64_t size) {
            if (name == Current()->refuseName) return false;
            Registered& file = Current()->files[name];
            file.path = path;
            file.offset = offset;
            file.size = size;
            return true;
        };
        services.unregisterFile = [](const std::string& name) {
            Current()->files.erase(name);
            // Kept in call order and noted even for a name that was not registered, so a needless
            // unregistration shows up too.
            Current()->unregistered.push_back(name);
        };
        services.findBundleObject = [](const std::string&) { return Current()->bundleObject; };
        services.registerCachedFile = [](const std::string& name, const std::string& path) {
            if (name == Current()->refuseName) return false;
            Current()->files[name].path = path;
            return true;
        };
        services.makeBundleObject = [](const std::vector<std::string>& files) {
            Current()->madeWith = files;
            // Made bundles get the ids 1001, 1002 and so on, well apart from the ids a test picks
            // for a bundle object that is found.
            return 1000 + ++Current()->madeBundles;
        };
        services.checkClassCompatibility = [](int) { return Current()->classesMatch; };
        services.unloadBundle = [](int id) { Current()->unloaded.push_back(id); };
        AssetBundleLoader::SetServices(services);
    }
    ~FakeFiles() {
        // The services go first, so no callback is left installed that would follow the null
        // pointer.
        AssetBundleLoader::SetServices(AssetBundleLoaderServices());
        Current() = nullptr;
    }
};

// Collects log messages for as long as it lives. The list is static because the callback captures
// nothing, and the constructor empties it so that messages of an earlier test or case cannot
// satisfy a check.
struct Reports {
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    Reports() {
        Messages().clear();
        SetLogMessageCallback([](const std::string& message, const std::string&, int) { Messages().push_back(message); });
    }
    ~Reports() { SetLogMessageCallback(nullptr); }
    bool Contains(const std::string& text) const {
        // A part of a message is enough, so a test need not know what the log puts around the
        // text.
        return std::any_of(Messages().begin(), Messages().end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }
};

std::string WriteTemporaryFile(const std::vector<unsigned char>& bytes) {
    // A writable array, because mkstemp puts the chosen name over the X characters.
    char path[] = "/tmp/bundle-test-XXXXXX";
    const int descriptor = mkstemp(path);
    EXPECT_GE(descriptor, 0);
    // Only the unique name is wanted here; the file is written again by path below. The caller
    // removes it.
    close(descriptor);
    EXPECT_TRUE(WriteBufferToFile(bytes.data(), bytes.size(), path));
    return path;
}

std::vector<unsigned char> Bundle(const std::string& firstName = "CustomAssetBundle-abc") {
    OrvexRawWriter writer;
    // The first name is the one that marks the container as a bundle, so a test can spoil it alone
    // and leave the layout intact.
    writer.files = {{firstName, "objects of the bundle"}, {firstName + ".resource", "pixels"}};
    return writer.Write();
}

// The id is 1001 because no bundle object is found and the fake makes its first. Reading the
// container at the recorded offset and size shows that the file is registered where its bytes lie,
// not copied out.
TEST(AssetBundleLoader, LoadsAWrittenBundleFileRegisteringEachFileAtItsOffset) {
    FakeFiles fake;
    const std::vector<unsigned char> bytes = Bundle();
    const std::string path = WriteTemporaryFile(bytes);
    const int bundle = AssetBundleLoader::LoadFromFile(path);
    EXPECT_EQ(bundle, 1001);
    ASSERT_EQ(fake.files.size(), 2u);
    const FakeFiles::Registered& resource = fake.files["CustomAssetBundle-abc.resource"];
    EXPECT_EQ(resource.path, path);
    EXPECT_EQ(std::string(bytes.begin() + resource.offset, bytes.begin() + resource.offset + resource.size), "pixels");
    remove(path.c_str());
}

TEST(AssetBundleLoader, CraftedFileHeadersFailWithTheirMessages) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* message;
    };
    std::vector<unsigned char> shortFile = Bundle();
    // 30 bytes end inside the 43-byte fixed header.
    shortFile.resize(30);
    OrvexRawWriter compressed;
    compressed.signature = "OrvexWeb";
    compressed.files = {{"CustomAssetBundle-abc", "x"}};
    std::vector<unsigned char> headerPastEnd = Bundle();
    OrvexRawWriter::SetNumber(headerPastEnd, OrvexRawWriter::kHeaderSizeAt, 0x00FFFFFF);
    std::vector<unsigned char> entryPastEnd = Bundle();
    // The size field of the first entry, at 89: 43 for the fixed part, 8 for one level, 8 more
    // header bytes, 4 for the entry count, 22 for the name with its terminator and 4 for the
    // offset.
    OrvexRawWriter::SetNumber(entryPastEnd, 43 + 8 + 8 + 4 + 22 + 4, 0x7FFFFFFF);
    // The last case is a well-formed container. It gets through parsing and fails only on the name
    // of its first file.
    const Case cases[] = {
        {"short", shortFile, "Error while reading asset bundle header!"},
        {"signature", compressed.Write(),
         "This asset bundle was not created with UncompressedAssetBundle flag, expected id 'OrvexRaw', got 'OrvexWeb'"},
        {"header size", headerPastEnd, "Failed to parsed asset bundle header"},
        {"entry size", entryPastEnd, "Failed to parsed asset bundle header"},
        {"first name", Bundle("level0"), "The orvex3d file is not a valid asset bundle."},
    };
    for (const Case& c : cases) {
        // A new fake and a new message list per case, so neither files nor messages carry over
        // from the case before.
        FakeFiles fake;
        Reports reports;
        const std::string path = WriteTemporaryFile(c.bytes);
        EXPECT_EQ(AssetBundleLoader::LoadFromFile(path), 0) << c.name;
        EXPECT_TRUE(reports.Contains(c.message)) << c.name;
        EXPECT_TRUE(fake.files.empty()) << c.name;
        remove(path.c_str());
    }
}

// The first file is registered before the second is refused, so the loader has to take the first
// back. The refused name does not appear among the unregistered ones, as it was never registered.
TEST(AssetBundleLoader, FailedRegistrationLeavesNoFileRegistered) {
    FakeFiles fake;
    fake.refuseName = "CustomAssetBundle-abc.resource";
    Reports reports;
    const std::vector<unsigned char> bytes = Bundle();
    EXPECT_EQ(AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), "memory"), 0);
    EXPECT_TRUE(reports.Contains("The asset bundle 'memory' can't be loaded because it was not built with the right "
                                 "version or build target."));
    EXPECT_TRUE(fake.files.empty());
    EXPECT_EQ(fake.unregistered, std::vector<std::string>{"CustomAssetBundle-abc"});
}

TEST(AssetBundleLoader, SecondCopyOfALoadedBundleIsRefusedAndRegistersNothing) {
    FakeFiles fake;
    const std::vector<unsigned char> bytes = Bundle();
    EXPECT_NE(AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), "first"), 0);
    // Created after the first load, so only what the second load says is collected.
    Reports reports;
    EXPECT_EQ(AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), "second"), 0);
    EXPECT_TRUE(reports.Contains("The asset bundle 'second' can't be loaded because another asset bundle with the "
                                 "same files are already loaded"));
    // Undoing the refused load by name would take away the files of the bundle already loaded,
    // which has the same names.
    EXPECT_TRUE(fake.unregistered.empty());
    EXPECT_EQ(fake.madeBundles, 1);
}

// The object found in the files has id 77, so none is made. It is already loaded when the class
// check fails, and therefore has to be unloaded rather than merely dropped.
TEST(AssetBundleLoader, IncompatibleBundleObjectIsUnloaded) {
    FakeFiles fake;
    fake.bundleObject = 77;
    fake.classesMatch = false;
    Reports reports;
    const std::vector<unsigned char> bytes = Bundle();
    EXPECT_EQ(AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), "old"), 0);
    EXPECT_TRUE(reports.Contains("The asset bundle 'old' couldn't be loaded because it contains run-time classes of "
                                 "incompatible version."));
    EXPECT_EQ(fake.unloaded, std::vector<int>{77});
}

// An empty file holds no objects: it is not registered, and its name is not kept in the
// bundle's list, from which unloading would release another bundle's file of that name. An
// empty bundle file is refused and reported, by every loader.
TEST(AssetBundleLoader, EmptyFilesAreNeitherRegisteredNorKeptAndAnEmptyBundleFileIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        // The names expected to stay, in directory order; an empty list means that the load is
        // refused.
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"an empty middle file",
         {{"CustomAssetBundle-e", "objects"}, {"shared.empty", ""}, {"CustomAssetBundle-e.resS", "pixels"}},
         {"CustomAssetBundle-e", "CustomAssetBundle-e.resS"}},
        {"an empty bundle file", {{"CustomAssetBundle-e", ""}, {"CustomAssetBundle-e.resS", "pixels"}}, {}},
    };
    for (const Case& c : cases) {
        OrvexRawWriter writer;
        writer.files = c.files;
        const std::vector<unsigned char> bytes = writer.Write();
        const std::string path = WriteTemporaryFile(bytes);
        // Memory and file go through different loader entry points and must agree. The path serves
        // as the bundle's name in the memory case too, so one expected message fits both.
        for (bool fromFile : {false, true}) {
            FakeFiles fake;
            Reports reports;
            const int bundle = fromFile ? AssetBundleLoader::LoadFromFile(path)
                                        : AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), path);
            EXPECT_EQ(bundle != 0, !c.kept.empty()) << c.what << fromFile;
            std::vector<std::string> registered;
            for (const auto& file : fake.files) registered.push_back(file.first);
            std::vector<std::string> kept = c.kept;
            // The fake's map yields names in sorted order, so the expected names are sorted for
            // this comparison. The list given to the made bundle is compared unsorted below,
            // because its order matters.
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(registered, kept) << c.what << fromFile;
            // For the refused bundle both sides are empty, which also shows that no bundle object
            // was asked for.
            EXPECT_EQ(fake.madeWith, c.kept) << c.what << fromFile;
            EXPECT_EQ(reports.Contains("The asset bundle '" + path + "' can't be loaded because it was not built with "
                                       "the right version or build target."),
                      c.kept.empty())
                << c.what << fromFile;
        }
        remove(path.c_str());
    }
}

// A directory naming one file twice would make two files of one: refused like any other
// damaged directory, from memory and from a file. Names that differ only in letter case
// are one file to the persistent manager.
TEST(AssetBundleLoader, ADirectoryNamingAFileTwiceIsRefused) {
    // The text is the content of the repeated file, and the last one also selects the other
    // spelling. The empty content matters: empty files are otherwise left out, and the repeat must
    // be noticed all the same.
    for (const char* second : {"", "more objects", "in another case"}) {
        OrvexRawWriter writer;
        const bool otherCase = std::string(second) == "in another case";
        // The repeat stands behind another file, so comparing neighbours alone would miss it.
        writer.files = {{"CustomAssetBundle-2", "objects"}, {"CustomAssetBundle-2.resS", "pixels"},
                        {otherCase ? "customassetbundle-2" : "CustomAssetBundle-2", second}};
        const std::vector<unsigned char> bytes = writer.Write();
        const std::string path = WriteTemporaryFile(bytes);
        FakeFiles fake;
        Reports reports;
        EXPECT_EQ(AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), "memory"), 0) << second;
        EXPECT_TRUE(reports.Contains("Failed to load asset bundle")) << second;
        EXPECT_EQ(AssetBundleLoader::LoadFromFile(path), 0) << second;
        // The two routes report different texts, so the message left by the memory load cannot
        // pass for this one.
        EXPECT_TRUE(reports.Contains("Failed to parsed asset bundle header")) << second;
        EXPECT_TRUE(fake.files.empty()) << second;
        remove(path.c_str());
    }
}

// A serialized file's first bytes as its header gives them: metadata size, whole-file
// length, version 9, data offset; the rest filler, `actual` bytes in all.
std::string SerializedFileBytes(uint32_t stated, size_t actual) {
    std::string bytes;
    // Each value is written highest byte first, so 64 becomes 00 00 00 40 in hexadecimal. The four
    // values take 16 bytes.
    for (uint32_t value : {4u, stated, 9u, 20u})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
    // The length in the header and the real length are independent: with 64 and 40 the header
    // promises 24 bytes more than there are. An actual length below 16 would cut the header
    // itself.
    bytes.resize(actual, 'o');
    return bytes;
}

// Each cached file is held to the length its commit recorded, measured in the entry folder
// as opened (a link is no cached file). An entry older than that record is held to what its
// commit checked: a serialized file, the bundle's file among them, at the length its header
// gives; a resource or empty file proves no length. The load hands back the lengths found,
// for an older entry only once each file proved its own. A name listed twice, in any letter
// case, is damage.
TEST(AssetBundleLoader, CachedFilesAreHeldToTheLengthsTheirCommitRecorded) {
    // Markers compared by value in the set-up loop. They stand for the kind of thing to create and
    // are not written as contents.
    const std::string kFolder = "<folder>";
    const std::string kLink = "<link to a file of the right length>";
    const std::string whole = SerializedFileBytes(64, 64);
    const std::string cut = SerializedFileBytes(64, 40);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // kFolder, kLink: the name is one
        // One length per file in the same order; an empty list stands for an older entry without
        // the record.
        std::vector<int64_t> lengths;
        std::vector<std::string> registered;
        // Damage means that the folder does not match what was committed. A hard failure is an
        // entry that may match its record and still cannot be loaded, such as one whose bundle
        // file is empty. With neither set the load succeeds.
        bool damaged;
        bool failedHard;
        // Looked at only where files are registered. It is false for an older entry holding a
        // resource or empty file, since one such file is enough to leave the whole list of lengths
        // unproven.
        bool lengthsProven = true;
    };
    // In the first case the recorded 7, 0 and 6 are the lengths of "objects", the empty file and
    // "pixels". The empty file matches its record yet is not registered. The next cases change one
    // file at a time, so that only that file can cause the refusal.
    const Case cases[] = {
        {"whole", {{"CustomAssetBundle-c", "objects"}, {"e", ""}, {"r", "pixels"}}, {7, 0, 6},
         {"CustomAssetBundle-c", "r"}, false, false},
        {"cut", {{"CustomAssetBundle-c", "objects"}, {"e", ""}, {"r", "pix"}}, {7, 0, 6}, {}, true, false},
        {"emptied", {{"CustomAssetBundle-c", "objects"}, {"e", ""}, {"r", ""}}, {7, 0, 6}, {}, true, false},
        {"grown", {{"CustomAssetBundle-c", "objects"}, {"e", "x"}, {"r", "pixels"}}, {7, 0, 6}, {}, true, false},
        {"cannot be opened", {{"CustomAssetBundle-c", "objects"}, {"e", ""}, {"r", kFolder}}, {7, 0, 6}, {}, true,
         false},
        {"a name twice in another case", {{"CustomAssetBundle-c", "objects"}, {"R", "pixels"}, {"r", "pixels"}},
         {7, 6, 6}, {}, true, false},
        {"linked", {{"CustomAssetBundle-c", "objects"}, {"r", kLink}}, {7, 6}, {}, true, false},
        {"older entry", {{"CustomAssetBundle-c", whole}, {"r", "pixels"}}, {}, {"CustomAssetBundle-c", "r"}, false,
         false, false},
        {"older entry with an empty file", {{"CustomAssetBundle-c", whole}, {"e", ""}, {"r", "pixels"}}, {},
         {"CustomAssetBundle-c", "r"}, false, false, false},
        {"older entry of serialized files", {{"CustomAssetBundle-c", whole}, {"m", whole}}, {},
         {"CustomAssetBundle-c", "m"}, false, false},
        {"older entry whose bundle file has no header", {{"CustomAssetBundle-c", "objects"}, {"r", "pixels"}}, {}, {},
         true, false},
        {"older entry with a cut serialized file", {{"CustomAssetBundle-c", whole}, {"m", cut}, {"r", "pixels"}}, {},
         {}, true, false},
        {"older entry whose file cannot be opened", {{"CustomAssetBundle-c", whole}, {"r", kFolder}}, {}, {}, true,
         false},
        {"older entry with a name twice", {{"CustomAssetBundle-c", whole}, {"m", whole}, {"M", whole}}, {}, {}, true,
         false},
        {"empty bundle file", {{"CustomAssetBundle-c", ""}, {"r", "pixels"}}, {0, 6}, {}, false, true},
        {"older entry with an empty bundle file", {{"CustomAssetBundle-c", ""}, {"r", "pixels"}}, {}, {}, false, true},
    };
    for (const Case& c : cases) {
        // Writable for the same reason as the file pattern above: mkdtemp fills in the name.
        char pattern[] = "/tmp/cached-entry-XXXXXX";
        const std::string folder = mkdtemp(pattern);
        std::vector<std::string> names;
        std::vector<int64_t> found;
        for (const auto& file : c.files) {
            names.push_back(file.first);
            // For a folder or a link this is the length of the marker text, which does no harm
            // because those cases register nothing and the lengths are then not compared.
            found.push_back(static_cast<int64_t>(file.second.size()));
            const std::string path = JoinPath(folder, file.first);
            if (file.second == kFolder) {
                // A folder under the file's name exists but cannot be read as a file.
                CreateFolder(path);
            } else if (file.second == kLink) {
                const std::string target = JoinPath(folder, "target of " + file.first);
                // The target has the recorded 6 bytes, so a check that followed the link would
                // find nothing wrong. Only noticing the link itself leads to the refusal.
                WriteBufferToFile("pixels", 6, target);
                EXPECT_EQ(0, symlink(target.c_str(), path.c_str()));
            } else {
                WriteBufferToFile(file.second.data(), file.second.size(), path);
            }
        }
        FakeFiles fake;
        Reports reports;
        const CachedEntryFolder opened(folder);
        const AssetBundleLoader::CachedEntryLoad load =
            AssetBundleLoader::LoadCachedEntry(folder, names, c.lengths, "http://host/c.orvex", &opened);
        EXPECT_EQ(load.registered, c.registered) << c.what;
        // Counted in the fake as well, so a refused entry whose first files were registered and
        // then forgotten would be caught.
        EXPECT_EQ(fake.files.size(), c.registered.size()) << c.what;
        EXPECT_EQ(load.damaged, c.damaged) << c.what;
        EXPECT_EQ(load.failedHard, c.failedHard) << c.what;
        // The error text is present exactly when the load failed in one of the two ways.
        EXPECT_EQ(load.error.empty(), !c.damaged && !c.failedHard) << c.what;
        if (c.damaged) {
            EXPECT_NE(load.error.find("is damaged"), std::string::npos) << c.what << ": " << load.error;
        }
        if (!c.registered.empty()) {
            // Unproven lengths come back as an empty list, not as the sizes measured, so the
            // caller cannot take them for a record.
            EXPECT_EQ(load.lengths, c.lengthsProven ? found : std::vector<int64_t>()) << c.what;
        }
        // The loader says nothing itself: its caller reports the error once.
        EXPECT_TRUE(Reports::Messages().empty()) << c.what << ": " << Reports::Messages().front();
        DeleteRecursively(folder);
    }
}

TEST(AssetBundleLoader, FilesWithoutABundleObjectGetOneMadeAtRunTimeWithTheirList) {
    // The bundle object is a real one here, so the object system has to run before anything is
    // loaded.
    StartObjectModel();
    FakeFiles fake;
    // Starts from the fake's services so that the file callbacks stay in place. With the two below
    // unset, the loader makes the bundle object itself instead of asking the fake.
    AssetBundleLoaderServices services = AssetBundleLoader::GetServices();
    services.makeBundleObject = nullptr;
    services.checkClassCompatibility = nullptr;
    AssetBundleLoader::SetServices(services);
    const std::vector<unsigned char> bytes = Bundle();
    const int id = AssetBundleLoader::ExtractFromMemory(bytes.data(), bytes.size(), "memory");
    // Stops the test here, since the look-up and the cast below need a real object.
    ASSERT_NE(id, 0);
    Object* object = Object::LookupObjectById(id);
    ASSERT_NE(object, nullptr);
    // Guards the static cast that follows, which does not check the type.
    ASSERT_EQ(object->GetClassID(), AssetBundle::GetClassIDStatic());
    const AssetBundle* bundle = static_cast<AssetBundle*>(object);
    // The list keeps the directory's order, with the bundle's own file first.
    EXPECT_EQ(bundle->GetFileList(),
              (std::vector<std::string>{"CustomAssetBundle-abc", "CustomAssetBundle-abc.resource"}));
    EXPECT_EQ(bundle->GetHideFlags(), Object::kDontSave);
    // The object is not owned by the test's locals, so it has to be destroyed by id. The fake is
    // still installed at this point and takes any service call made on the way.
    DestroyObjectFromInstanceID(id);
}

}  // namespace
