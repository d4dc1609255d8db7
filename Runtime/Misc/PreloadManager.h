#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <string>
#include <vector>

class Object;
class PreloadManagerOperation;
class PreloadLevelOperation;
class UnloadUnusedAssetsOperation;
struct ThreadedLoadProgress;

// An object of a serialized file as its object table records it.
struct SerializedFileObject {
    int localIdentifier;
    int classID;
};

// What the preload manager drives on the main thread and asks of the managed runtime. The
// persistent manager's level services (PersistentLevelServices::Install) and the managed
// runtime fill them at start-up; an unset completion is told once and skipped, other unset
// entries mean no integration is pending and no domain is captured.
struct PreloadManagerServices {
    void (*uploadPendingTextures)() = nullptr;
    // Integrates objects read on the loading thread for at most the budget in seconds.
    void (*integrateThreadedObjects)(float budgetSeconds) = nullptr;
    bool (*hasPendingIntegration)() = nullptr;
    void* (*captureMainThreadDomain)() = nullptr;
    void (*attachLoadingThread)(void* domain) = nullptr;
    void (*detachLoadingThread)() = nullptr;

    // The persistent manager, from the loading thread.
    int (*instanceIDForFileObject)(const std::string& path, int localIdentifier) = nullptr;
    Object* (*readObjectThreaded)(int instanceID) = nullptr;
    // The file's loadable objects in table order; false when it cannot be opened.
    bool (*listFileObjects)(const std::string& path, std::vector<SerializedFileObject>& objects) = nullptr;
    void (*readObjectsOnThisThread)(const std::vector<int>& instanceIDs, ThreadedLoadProgress* progress) = nullptr;
    // Null local identifiers read every object of the file (and add them to the progress
    // total); scene objects get fresh consecutive instance ids written to instanceIDs.
    void (*readFileObjectsOnThisThread)(const std::string& path, const std::vector<int>* localIdentifiers,
                                        std::vector<int>* instanceIDs, bool sceneObjects,
                                        ThreadedLoadProgress* progress) = nullptr;
    void (*waitForThreadedIntegration)() = nullptr;

    // Level loading and the unused-asset collection, on the main thread.
    void (*completeAdditiveLevel)(const std::string& levelPath, const std::vector<int>& instanceIDs) = nullptr;
    // The replacing level's managers and all of its objects (some may already be live).
    void (*completeLevel)(int levelIndex, const std::string& levelPath, const std::vector<int>& managerIDs,
                          const std::vector<int>& levelIDs) = nullptr;
    void (*completeMainData)(const std::vector<int>& managerIDs) = nullptr;
    void (*dropCursorTextures)() = nullptr;
    void (*garbageCollectSharedAssets)(bool callManagedCleanup) = nullptr;
};

// Runs every background loading job on one thread, "OrvexPreload", and hands the results
// back to the main thread a step at a time. The loading mutex is always taken before the
// queue mutex. Everything but Enqueue is for the main thread.
class PreloadManager {
public:
    static constexpr size_t kLoadingThreadStackSize = 512 * 1024;

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Any thread. The manager keeps one reference until it delivers the completion.
    void Enqueue(PreloadManagerOperation* operation);
    // Each returns the operation with the caller's reference.
    PreloadLevelOperation* LoadLevelAsync(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                          int loadingMode, bool mustCompleteNextFrame);
    UnloadUnusedAssetsOperation* UnloadUnusedAssetsAsync();
    // The bundle's preload objects from preloadIndex on, preloadSize of them. An asset that
    // is live or preloads nothing gives a finished operation that is never queued; so does
    // a slice outside the table, with an error.
    PreloadLevelOperation* LoadBundleAssetsAsync(const std::vector<int>& preloadTable, int preloadIndex,
                                                 int preloadSize, bool assetIsLive);
    void UpdateEachFrame();
    // Moves on only this queued operation, for a caller that waits for it alone: starts the
    // loading thread if it is idle and completes the operation here once the thread hands it
    // over; nothing else is integrated or delivered. False while another operation comes
    // first, which this cannot move on.
    bool AdvanceOperation(PreloadManagerOperation* operation);
    void RunMainThreadStep();
    void WaitForAllOperations();
    bool IsBusy();
    // No loading-thread work runs between the two.
    void HoldLoading();
    void ReleaseLoading();
    void SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    // Finishes the operation in hand, discards the queue; the next step with work restarts.
    void StopThread();
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    bool HasOperationAwaitingIntegration() const { return m_AwaitingIntegration.load() != nullptr; }

    // The per-frame integration time of a loading-thread priority, in seconds.
    static float IntegrationBudget(int threadPriority);
    static void SetServices(const PreloadManagerServices& services);
    static const PreloadManagerServices& GetServices();

private:
    static void* LoadingThreadEntry(void* manager);
    void LoadingThreadLoop();
    // Null when the queue is empty; the chosen one leaves the queue.
    PreloadManagerOperation* TakeNextOperation();
    // Under the queue mutex: the index of the operation taken next.
    size_t NextOperationIndex() const;
    void DeliverFinished();
    void StartThreadIfNeeded();

    Thread m_Thread;
    Semaphore m_IntegrationSemaphore;
    Mutex m_QueueMutex;
    Mutex m_LoadingMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current;
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration;
    void* m_CapturedDomain;
    bool m_Stopping;
};

PreloadManager& GetPreloadManager();
// Stops the process's manager if it was made.
void StopPreloadManager();
// Stops and destroys it.
void ReleasePreloadManager();
