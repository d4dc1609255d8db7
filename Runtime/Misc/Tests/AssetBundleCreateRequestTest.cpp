/*
 * Checks that a bundle request built from bytes in memory either becomes a bundle while the
 * preload manager is updated, or is finished from the start when the bytes are no whole bundle.
 * The loader's services are replaced by small callbacks that record names and answer a fixed id.
 * They are process-wide, so the test that sets them also puts the defaults back.
 */
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/Tests/OrvexRawWriter.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<std::string>& Registered() {
    static std::set<std::string> names;
    return names;
}

TEST(AssetBundleCreateRequest, BytesInMemoryBecomeABundleOnTheMainThread) {
    AssetBundleLoaderServices services;
    services.registerMemoryFile = [](const std::string& name, const unsigned char*, size_t) {
        // A name seen before answers false, which tells the loader that registration failed.
        return Registered().insert(name).second;
    };
    services.makeBundleObject = [](const std::vector<std::string>&) { return 31; };
    AssetBundleLoader::SetServices(services);
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-mem", "objects"}};
    std::vector<unsigned char> bytes = writer.Write();
    AssetBundleCreateRequest* request = new AssetBundleCreateRequest(bytes.data(), bytes.size());
    // Wiping the caller's buffer straight after construction shows that the request does not
    // depend on it while it loads.
    bytes.assign(bytes.size(), 0);
    // Plays the frames of the main thread. Nothing bounds the loop, so a request that never
    // finishes hangs the test.
    while (!request->IsDone()) {
        GetPreloadManager().UpdateEachFrame();
        Thread::Sleep(0.005);
    }
    EXPECT_EQ(request->GetAssetBundle(), 31);
    EXPECT_EQ(Registered().count("CustomAssetBundle-mem"), 1u);
    request->Release();
    StopPreloadManager();
    AssetBundleLoader::SetServices(AssetBundleLoaderServices());
}

TEST(AssetBundleCreateRequest, TruncatedOrForeignBytesFinishAtOnceWithoutABundle) {
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-mem", "objects"}};
    const std::vector<unsigned char> whole = writer.Write();
    OrvexRawWriter foreign = writer;
    foreign.signature = "NotABundle";
    const std::vector<unsigned char> other = foreign.Write();
    // Two cuts of a good container, a whole one with a foreign signature, and no data at all.
    const std::pair<const unsigned char*, size_t> cases[] = {
        {whole.data(), 20}, {whole.data(), whole.size() - 60}, {other.data(), other.size()}, {nullptr, 0}};
    for (const auto& c : cases) {
        AssetBundleCreateRequest* request = new AssetBundleCreateRequest(c.first, c.second);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetProgress(), 1.0f);
        EXPECT_EQ(request->GetAssetBundle(), 0);
        // The creator's reference is the sole one left, so nothing else still holds the failed
        // request.
        EXPECT_EQ(request->GetReferenceCount(), 1);
        request->Release();
    }
}

}  // namespace
