#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One asset a bundle names: its container path and the objects loaded with it.
struct BundleAsset {
    std::string path;
    Object* asset = nullptr;
    std::vector<Object*> preload;
};

// Writes a bundle's serialized file: an AssetBundle object at path id 1 whose container
// lists the assets (the first is the main asset) with their preload slices, followed by
// `objects` at path ids 2, 3, ... in order. Every object an asset or preload list names must
// be among `objects`. The objects must live while this runs.
std::vector<uint8_t> WriteAssetBundleFile(const std::vector<BundleAsset>& assets, const std::vector<Object*>& objects);
// As above, with the objects `elsewhere` kept at path ids 1, 2, ... of the bundle's file
// `externalName`, which this file names as its external.
std::vector<uint8_t> WriteAssetBundleFile(const std::vector<BundleAsset>& assets, const std::vector<Object*>& objects,
                                          const std::string& externalName, const std::vector<Object*>& elsewhere);
// A serialized file of the objects at path ids 1, 2, ... in order, referring only to each other.
std::vector<uint8_t> WriteObjectsFile(const std::vector<Object*>& objects);

// A bundle container holding one file under `fileName` ("CustomAssetBundle-..." for a
// bundle): the web-stream layout, LZMA-compressed ("OrvexWeb") or stored ("OrvexRaw").
std::vector<uint8_t> WriteAssetBundleContainer(const std::string& fileName, const std::vector<uint8_t>& file,
                                               bool compressed);
// A bundle container of several files in the order given; the first is the bundle's own.
std::vector<uint8_t> WriteAssetBundleContainer(const std::vector<std::pair<std::string, std::vector<uint8_t> > >& files,
                                               bool compressed);
