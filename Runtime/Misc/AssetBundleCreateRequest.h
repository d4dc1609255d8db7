#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"

#include <atomic>
#include <cstddef>
#include <vector>

class OrvexWebStream;

// Makes a bundle from bytes in memory: the container is checked at once, the bundle is made
// on the main thread when the loading thread reaches the request. A compressed container is
// decoded by a web stream of its own, which the loading thread waits for.
class AssetBundleCreateRequest : public PreloadManagerOperation {
public:
    // Queues itself on the process's preload manager unless the bytes are refused; then it
    // is done at once with progress 1.
    AssetBundleCreateRequest(const unsigned char* bytes, size_t length);
    ~AssetBundleCreateRequest() override;

    void ExecuteOnLoadingThread() override;
    bool NeedsMainThreadCompletion() override { return true; }
    void CompleteOnMainThread() override;

    // 0 until done, and for a refused container.
    int GetAssetBundle() const { return m_BundleInstanceID.load(std::memory_order_acquire); }

private:
    std::vector<unsigned char> m_Bytes;
    OrvexWebStream* m_Stream = nullptr;
    std::atomic<int> m_BundleInstanceID;
};
