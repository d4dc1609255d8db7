// Writes the sample data folder: one small serialized file per format version and byte
// order (two preload lists that refer to each other and to another file), each
// with its type trees, and one without them.

#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstdio>

namespace {

// The two lists live only inside this call: AddObject copies their serialized bytes into the
// writer, so they are deleted before the file is written. Returns false when the file cannot be
// written.
bool WriteSample(const std::string& folder, uint32_t version, bool bigEndian, bool withTypeTrees) {
    PreloadData* first = CreateObjectAtRuntime<PreloadData>();
    first->SetName("first");
    PreloadData* second = CreateObjectAtRuntime<PreloadData>();
    second->SetName("second");
    first->SetAssets({PPtr<Object>(second->GetInstanceID())});
    // No object stands behind -1000. It is only a key, which SetReference below turns into path id
    // 7 of file id 1.
    second->SetAssets({PPtr<Object>(-1000), PPtr<Object>(first->GetInstanceID())});

    SerializedFileWriter writer(version, bigEndian);
    // All references are set before the first AddObject, because an object's references are
    // resolved while it is written, and `first` already names `second`.
    writer.SetReference(first->GetInstanceID(), 0, 1);
    writer.SetReference(second->GetInstanceID(), 0, 2);
    writer.SetReference(-1000, 1, 7);
    writer.AddObject(1, *first, 0, withTypeTrees);
    // Both objects share type id 0, whose tree went in with `first`; true here would store that
    // type twice.
    writer.AddObject(2, *second, 0, false);
    ExternalFileRef external;
    external.pathName = "sharedassets1.assets";
    external.guid[0] = 0x12345678;
    // The first external added becomes file id 1, the one the reference for -1000 uses.
    writer.AddExternal(external);

    // Version 9 in little-endian gives sample_v9_le.assets, and sample_v9_le_notrees.assets
    // without trees.
    const std::string name = FormatString("sample_v%u_%s%s.assets", version, bigEndian ? "be" : "le",
                                          withTypeTrees ? "" : "_notrees");
    DeleteObjectNow(first);
    DeleteObjectNow(second);
    return writer.WriteToFile(JoinPath(folder, name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: serialized_samples_writer <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!CreateFolderRecursive(folder)) {
        std::fprintf(stderr, "serialized_samples_writer: cannot make %s\n", folder.c_str());
        return 1;
    }
    // The classes must be registered before WriteSample makes its first PreloadData.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    // Version 1 is left out because the writer does not cover it. Nine versions in two byte orders
    // give 18 files, and the last call below adds one without trees.
    const uint32_t kVersions[] = {0, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint32_t version : kVersions) {
        for (bool bigEndian : {false, true}) {
            if (!WriteSample(folder, version, bigEndian, true)) {
                std::fprintf(stderr, "serialized_samples_writer: cannot write version %u\n", version);
                return 1;
            }
        }
    }
    return WriteSample(folder, 9, false, false) ? 0 : 1;
}
