#include "Runtime/Misc/AssetBundleCreateRequest.h"

#include "Runtime/Misc/AssetBundleFile.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/LogAssert.h"

AssetBundleCreateRequest::AssetBundleCreateRequest(const unsigned char* bytes, size_t length) : m_BundleInstanceID(0) {
    AssetBundleFile::Header header;
    std::vector<AssetBundleDirectoryEntry> entries;
    const AssetBundleFile::ParseResult result =
        bytes != nullptr ? AssetBundleFile::ParseContainer(bytes, length, header, &entries) : AssetBundleFile::kIncomplete;
    if (result != AssetBundleFile::kParsed) {
        ErrorString(result == AssetBundleFile::kIncomplete ? "Asset bundle is incomplete" : "Error parsing asset bundle");
        SetProgress(1.0f);
        SetDone();
        return;
    }
    // The caller's bytes may go as soon as the request is made.
    m_Bytes.assign(bytes, bytes + length);
    GetPreloadManager().Enqueue(this);
}

void AssetBundleCreateRequest::CompleteOnMainThread() {
    m_BundleInstanceID.store(AssetBundleLoader::ExtractFromMemory(m_Bytes.data(), m_Bytes.size(), "<unknown>"),
                             std::memory_order_release);
    SetProgress(1.0f);
    SetDone();
}
