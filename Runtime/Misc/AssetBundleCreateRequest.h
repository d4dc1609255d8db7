#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"

#include <atomic>
#include <cstddef>
#include <vector>

// Makes a bundle from bytes in memory: the container is checked at once, the bundle is made
// on the main thread when the loading thread reaches the request.
class AssetBundleCreateRequest : public PreloadManagerOperation {
public:
    // Queues itself on the process's preload manager unless the bytes are refused; then it
    // is done at once with progress 1.
    AssetBundleCreateRequest(const unsigned char* bytes, size_t length);

    void ExecuteOnLoadingThread() override {}
    bool NeedsMainThreadCompletion() override { return true; }
    void CompleteOnMainThread() override;

    // 0 until done, and for a refused container.
    int GetAssetBundle() const { return m_BundleInstanceID.load(std::memory_order_acquire); }

private:
    std::vector<unsigned char> m_Bytes;
    std::atomic<int> m_BundleInstanceID;
};
