#pragma once

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/PersistentBundleServices.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Threads/Thread.h"

#include <cstddef>
#include <cstdint>

// The player's path from a downloaded bundle container to its objects: the bundle made from
// the container, its main asset and every container entry loaded through the persistent
// manager, then the bundle unloaded with its objects.
namespace BundleFuzzing {

// The object model as the player starts it (game objects read from a bundle are woken
// with messages), a persistent manager and the bundle services.
inline void StartOnce() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    // Shaders in bundles are parsed when they are read; nothing is drawn.
    static NullGfxDevice device;
    SetGfxDevice(&device);
    SetLogMessageCallback([](const std::string&, const std::string&, int) {});
    static PathNamePersistentManager manager(0, 2);
    PersistentBundleServices::Install();
}

inline void LoadAndUnload(int bundleID) {
    AssetBundle* bundle = dynamic_cast<AssetBundle*>(Object::LookupObjectById(bundleID));
    if (bundle == nullptr) {
        return;
    }
    bundle->LoadMainAsset();
    AssetBundle::Range all = bundle->GetAll();
    for (AssetBundle::Container::const_iterator entry = all.first; entry != all.second; ++entry) {
        entry->second.asset.Resolve();
        bundle->LoadPreloadSlice(entry->second);
    }
    UnloadAssetBundle(*bundle, true);
}

// The bytes as one download: decoded by a web stream, then made a bundle.
inline void ThroughWebStream(const uint8_t* data, size_t size) {
    StartOnce();
    OrvexWebStream* stream = new OrvexWebStream(std::string(), 0);
    stream->Retain();
    stream->FeedDownloadData(data, size, true);
    stream->WaitForCompletion();
    LoadAndUnload(AssetBundleLoader::ExtractFromWebStream(stream, "fuzz"));
    stream->Release();
}

}  // namespace BundleFuzzing
