#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <cstdint>
#include <string>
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

// A bundle container holding one file under `fileName` ("CustomAssetBundle-..." for a
// bundle): the web-stream layout, LZMA-compressed ("OrvexWeb") or stored ("OrvexRaw").
std::vector<uint8_t> WriteAssetBundleContainer(const std::string& fileName, const std::vector<uint8_t>& file,
                                               bool compressed);
