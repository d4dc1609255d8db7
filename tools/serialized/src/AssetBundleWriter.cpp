/*
 * Builds serialized files and bundle containers in memory and returns their bytes. The functions
 * for serialized files first give each object a path id in a version 9 little-endian
 * SerializedFileWriter, then add the objects in the same order, so that references to objects
 * further on resolve. The container functions put finished files into a web stream through
 * WriteWebStream. A caller normally passes the result of WriteAssetBundleFile on to
 * WriteAssetBundleContainer.
 */
#include "SerializedTools/AssetBundleWriter.h"

#include "SerializedTools/SerializedFileWriter.h"
#include "WebStreamWriter.h"

#include "Runtime/Misc/AssetBundle.h"

#include <algorithm>

std::vector<uint8_t> WriteAssetBundleFile(const std::vector<BundleAsset>& assets, const std::vector<Object*>& objects) {
    // With no objects elsewhere no external is added, so the empty name is not used.
    return WriteAssetBundleFile(assets, objects, std::string(), {});
}

std::vector<uint8_t> WriteAssetBundleFile(const std::vector<BundleAsset>& assets, const std::vector<Object*>& objects,
                                          const std::string& externalName, const std::vector<Object*>& elsewhere) {
    AssetBundle* bundle = CreateObjectAtRuntime<AssetBundle>(0);
    bundle->SetName("AssetBundle");
    for (const BundleAsset& asset : assets) {
        AssetInfo info;
        // The slice starts where the shared preload table ends now, so this must be read before
        // the asset's own objects are pushed. Assets with 2 and 3 preload objects get the slices
        // (0, 2) and (2, 3).
        info.preloadIndex = static_cast<int>(bundle->GetPreloadTable().size());
        info.preloadSize = static_cast<int>(asset.preload.size());
        info.asset = PPtr<Object>(asset.asset);
        for (Object* object : asset.preload) {
            bundle->GetPreloadTable().push_back(PPtr<Object>(object));
        }
        bundle->AddAsset(asset.path, info);
        // Compares addresses, not contents, so exactly the first element matches. With no assets
        // the loop does not run and no main asset is set.
        if (&asset == &assets.front()) {
            bundle->SetMainAsset(info);
        }
    }
    SerializedFileWriter writer(9, false);
    writer.SetReference(bundle->GetInstanceID(), 0, 1);
    // Path id 1 is the bundle's, so objects[0] gets 2. An object missing from the table would be
    // written as the null reference (0, 0).
    for (size_t i = 0; i < objects.size(); ++i) {
        writer.SetReference(objects[i]->GetInstanceID(), 0, static_cast<int32_t>(i + 2));
    }
    if (!elsewhere.empty()) {
        ExternalFileRef external;
        external.pathName = externalName;
        writer.AddExternal(external);
        // This is the writer's first external, hence file id 1. Path ids in that file start at 1,
        // which is the numbering WriteObjectsFile gives when it gets the same list.
        for (size_t i = 0; i < elsewhere.size(); ++i) {
            writer.SetReference(elsewhere[i]->GetInstanceID(), 1, static_cast<int32_t>(i + 1));
        }
    }
    // Class ids serve as type ids, and each class's tree is stored once. The list starts with
    // AssetBundle because the next line already stores that tree.
    std::vector<int> classesWritten = {AssetBundle::GetClassIDStatic()};
    writer.AddObject(1, *bundle, AssetBundle::GetClassIDStatic(), true);
    for (size_t i = 0; i < objects.size(); ++i) {
        const int classID = objects[i]->GetClassID();
        const bool firstOfClass = std::find(classesWritten.begin(), classesWritten.end(), classID) == classesWritten.end();
        if (firstOfClass) {
            classesWritten.push_back(classID);
        }
        writer.AddObject(static_cast<int64_t>(i + 2), *objects[i], classID, firstOfClass);
    }
    // The writer holds a copy of the bundle's bytes by now, so the temporary object can go before
    // the file is put together.
    DeleteObjectNow(bundle);
    return writer.Write();
}

std::vector<uint8_t> WriteAssetBundleContainer(const std::string& fileName, const std::vector<uint8_t>& file,
                                               bool compressed) {
    WebStreamLayout layout;
    layout.compressed = compressed;
    layout.secondVersion = "3.5.5f2";
    return WriteWebStream({{fileName, file}}, layout);
}

// No bundle object leads this file, so path ids start at 1 and the list of written classes starts
// empty.
std::vector<uint8_t> WriteObjectsFile(const std::vector<Object*>& objects) {
    SerializedFileWriter writer(9, false);
    for (size_t i = 0; i < objects.size(); ++i) {
        writer.SetReference(objects[i]->GetInstanceID(), 0, static_cast<int32_t>(i + 1));
    }
    std::vector<int> classesWritten;
    for (size_t i = 0; i < objects.size(); ++i) {
        const int classID = objects[i]->GetClassID();
        const bool firstOfClass = std::find(classesWritten.begin(), classesWritten.end(), classID) == classesWritten.end();
        if (firstOfClass) {
            classesWritten.push_back(classID);
        }
        writer.AddObject(static_cast<int64_t>(i + 1), *objects[i], classID, firstOfClass);
    }
    return writer.Write();
}

std::vector<uint8_t> WriteAssetBundleContainer(const std::vector<std::pair<std::string, std::vector<uint8_t> > >& files,
                                               bool compressed) {
    WebStreamLayout layout;
    layout.compressed = compressed;
    // The same text as the writer's default engine version.
    layout.secondVersion = "3.5.5f2";
    std::vector<WebStreamFile> stored;
    for (const auto& file : files) stored.push_back({file.first, file.second});
    return WriteWebStream(stored, layout);
}
