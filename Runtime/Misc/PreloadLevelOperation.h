#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"

#include <string>
#include <vector>

enum LoadingMode {
    kReplaceLevel = 0,
    kAddLevel = 1,
    kFirstLevel = 2,
    kBundleAssets = 3,
};

// Loads a level (the preload objects its shared-assets file lists, the shared assets and
// the level's objects) or an asset bundle's preload objects on the loading thread, and
// makes a level live on the main thread.
class PreloadLevelOperation : public PreloadManagerOperation {
public:
    PreloadLevelOperation();

    void ExecuteOnLoadingThread() override;
    void CompleteOnMainThread() override;
    bool NeedsMainThreadCompletion() override { return !m_LevelPath.empty(); }
    bool ForcesBlockingWait() override { return m_ForceBlockingWait; }

    // An operation that is over before it starts.
    void MarkFinished();

    std::vector<int> m_PreloadObjects;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_AssetPath;
    int m_LoadingMode;
    bool m_ForceBlockingWait;
    std::vector<int> m_LevelManagerIDs;
    std::vector<int> m_LevelInstanceIDs;

    // The level file could not be read: the operation ends without touching the scene.
    bool HasFailed() const { return m_Unreadable; }

private:
    bool m_Unreadable = false;
    void ReadPreloadList();
    // The local identifiers of the level's objects to load; the positions of the level
    // managers among them. False when the level file cannot be read.
    bool ChooseLevelObjects(std::vector<int>& chosen, std::vector<size_t>& managerPositions);
};

// Collects the shared assets that nothing reaches any more, on the main thread.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation {
public:
    void ExecuteOnLoadingThread() override {}
    void CompleteOnMainThread() override;
    bool NeedsMainThreadCompletion() override { return true; }
};
