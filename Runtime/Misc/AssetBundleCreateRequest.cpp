#include "Runtime/Misc/AssetBundleCreateRequest.h"

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/Misc/AssetBundleFile.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

bool IsCompressedContainer(const unsigned char* bytes, size_t length) {
    WebStreamHeader header;
    return bytes != nullptr && ParseWebStreamHeader(header, bytes, bytes + length) == kWebStreamHeaderParsed &&
           header.compressed;
}

}  // namespace

AssetBundleCreateRequest::AssetBundleCreateRequest(const unsigned char* bytes, size_t length) : m_BundleInstanceID(0) {
    if (IsCompressedContainer(bytes, length)) {
        // The stream copies what it is fed, so the caller's bytes may go.
        m_Stream = new OrvexWebStream(std::string(), 0);
        m_Stream->Retain();
        m_Stream->FeedDownloadData(bytes, length, true);
        GetPreloadManager().Enqueue(this);
        return;
    }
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

AssetBundleCreateRequest::~AssetBundleCreateRequest() {
    if (m_Stream != nullptr) m_Stream->Release();
}

void AssetBundleCreateRequest::ExecuteOnLoadingThread() {
    // The decoding runs on the stream's own thread; a failed one ends it too.
    while (m_Stream != nullptr && !m_Stream->IsDone() && !m_Stream->IsFailed()) {
        Thread::Sleep(0.001);
    }
}

void AssetBundleCreateRequest::CompleteOnMainThread() {
    int bundle = 0;
    if (m_Stream != nullptr) {
        m_Stream->WaitForCompletion();
        bundle = AssetBundleLoader::ExtractFromWebStream(m_Stream, "<unknown>");
    } else {
        bundle = AssetBundleLoader::ExtractFromMemory(m_Bytes.data(), m_Bytes.size(), "<unknown>");
    }
    m_BundleInstanceID.store(bundle, std::memory_order_release);
    SetProgress(1.0f);
    SetDone();
}
