#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"

#include <atomic>
#include <string>
#include <vector>

// Loads a cached bundle on the loading thread: reads the entry's information, registers its
// files and finds or makes the bundle object.
class AsyncCachedOrvexWebStream : public PreloadManagerOperation {
public:
    AsyncCachedOrvexWebStream(const std::string& url, int version);

    void ExecuteOnLoadingThread() override;
    bool NeedsMainThreadCompletion() override { return true; }
    void CompleteOnMainThread() override;

    int GetBundleInstanceID() const { return m_BundleInstanceID.load(std::memory_order_acquire); }
    // Read after IsDone.
    const std::string& GetError() const { return m_Error; }
    bool HasFailedHard() const { return m_FailedHard; }
    const std::string& GetUrl() const { return m_Url; }
    int GetVersion() const { return m_Version; }

private:
    enum EntryLoad { kLoadEnded, kReplacedWhileRead };
    EntryLoad LoadEntry();

    std::atomic<int> m_BundleInstanceID;
    int m_LoadedBundle;
    // The registered files, which unloading releases (and a bundle object made for files
    // without one holds).
    std::vector<std::string> m_RegisteredFiles;
    std::string m_Url;
    std::string m_Error;
    int m_Version;
    bool m_FailedHard;
};
