/*
 * Runs queued operations one at a time on a loading thread and finishes them from the main thread.
 * An operation leaves m_Queue to become m_Current, passes through m_AwaitingIntegration if it
 * needs the main thread, and lands in m_Finished, where DeliverFinished calls its callback and
 * drops the manager's reference. During the hand-over the loading thread sleeps on the semaphore
 * with the loading mutex held. The main thread must therefore keep stepping for the queue to move,
 * and its waits loop over RunMainThreadStep instead of blocking.
 */
#include "Runtime/Misc/PreloadManager.h"

#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Utilities/AtomicOps.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdint>
#include <string>

namespace {

PreloadManagerServices gServices;
PreloadManager* gPreloadManager = nullptr;

// Pauses of the polling loops. Enqueue wakes nobody, so an idle loading thread may notice a new
// operation a full kIdleSleep later.
constexpr double kIdleSleep = 0.1;
constexpr double kBlockingWaitSleep = 0.02;
constexpr double kHoldLoadingSleep = 0.004;
constexpr double kStopSleep = 0.01;

bool HasPendingIntegration() { return gServices.hasPendingIntegration && gServices.hasPendingIntegration(); }

}  // namespace

void PreloadManager::SetServices(const PreloadManagerServices& services) { gServices = services; }

const PreloadManagerServices& PreloadManager::GetServices() { return gServices; }

PreloadManager::PreloadManager()
    : m_Current(nullptr), m_AwaitingIntegration(nullptr), m_CapturedDomain(nullptr), m_Stopping(false) {
    m_Thread.SetName("OrvexPreload");
}

// The thread uses the mutexes and the semaphore, so it must have ended before they are destroyed.
PreloadManager::~PreloadManager() { StopThread(); }

// At 60 frames a second a frame lasts about 16.7 ms: the normal budget of 10 ms takes over half of
// it, the high one of 50 ms spans three. An unknown priority gets the below-normal budget.
float PreloadManager::IntegrationBudget(int threadPriority) {
    switch (threadPriority) {
        case kLowPriority:
            return 0.002f;
        case kBelowNormalPriority:
            return 0.004f;
        case kNormalPriority:
            return 0.010f;
        case kHighPriority:
            return 0.050f;
        default:
            return 0.004f;
    }
}

void PreloadManager::Enqueue(PreloadManagerOperation* operation) {
    Mutex::AutoLock lock(m_QueueMutex);
    // This reference is the manager's own, released in DeliverFinished or, for a discarded
    // operation, in StopThread.
    operation->Retain();
    m_Queue.push_back(operation);
}

PreloadLevelOperation* PreloadManager::LoadLevelAsync(const std::string& levelPath, const std::string& assetPath,
                                                      int levelIndex, int loadingMode, bool mustCompleteNextFrame) {
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_AssetPath = assetPath;
    operation->m_LevelIndex = levelIndex;
    operation->m_LoadingMode = loadingMode;
    operation->m_ForceBlockingWait = mustCompleteNextFrame;
    // Queued last: the loading thread may take the operation at once, so its fields must already
    // be set.
    Enqueue(operation);
    return operation;
}

UnloadUnusedAssetsOperation* PreloadManager::UnloadUnusedAssetsAsync() {
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    Enqueue(operation);
    return operation;
}

PreloadLevelOperation* PreloadManager::LoadBundleAssetsAsync(const std::vector<int>& preloadTable, int preloadIndex,
                                                             int preloadSize, bool assetIsLive) {
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LoadingMode = kBundleAssets;
    // The slice comes from the bundle's data: one outside the table must not be read.
    int64_t end = static_cast<int64_t>(preloadIndex) + preloadSize;
    // The end is computed in 64 bits because index plus size can pass the int range. With a table
    // of 10, index 8 and size 2 end at 10 and are accepted; size 3 ends at 11 and is refused.
    if (preloadIndex < 0 || preloadSize < 0 || end > static_cast<int64_t>(preloadTable.size())) {
        ErrorString("The asset's preload entries " + std::to_string(preloadIndex) + " to " + std::to_string(end) +
                    " lie outside the asset bundle's preload table of " + std::to_string(preloadTable.size()) +
                    " entries");
        operation->MarkFinished();
        return operation;
    }
    if (assetIsLive || preloadSize == 0) {
        operation->MarkFinished();
        return operation;
    }
    operation->m_PreloadObjects.assign(preloadTable.begin() + preloadIndex, preloadTable.begin() + end);
    Enqueue(operation);
    return operation;
}

void* PreloadManager::LoadingThreadEntry(void* manager) {
    static_cast<PreloadManager*>(manager)->LoadingThreadLoop();
    return nullptr;
}

// Removal from the queue and the m_Current assignment share one lock, so IsBusy cannot catch the
// operation between the two and report an idle manager.
PreloadManagerOperation* PreloadManager::TakeNextOperation() {
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_Queue.empty()) {
        return nullptr;
    }
    const size_t chosen = NextOperationIndex();
    PreloadManagerOperation* operation = m_Queue[chosen];
    m_Queue.erase(m_Queue.begin() + chosen);
    m_Current = operation;
    return operation;
}

// Needs a non-empty queue. Priorities 0, 5, 5, 2 give index 1. The queue is scanned at each pick,
// not kept sorted, because a priority can change while its operation waits.
size_t PreloadManager::NextOperationIndex() const {
    // Strictly greater only: among equal priorities the earliest added wins.
    size_t chosen = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i) {
        if (m_Queue[i]->GetPriority() > m_Queue[chosen]->GetPriority()) {
            chosen = i;
        }
    }
    return chosen;
}

void PreloadManager::LoadingThreadLoop() {
    if (gServices.attachLoadingThread) {
        gServices.attachLoadingThread(m_CapturedDomain);
    }
    m_CapturedDomain = nullptr;
    // A quit request is looked at between operations, so the one in hand is carried through.
    while (!m_Thread.IsQuitRequested()) {
        PreloadManagerOperation* operation = TakeNextOperation();
        if (operation == nullptr) {
            Thread::Sleep(kIdleSleep);
            continue;
        }
        // Held through the main-thread hand-over as well, so HoldLoading can get in between
        // operations but not in the middle of one.
        m_LoadingMutex.Lock();
        operation->ExecuteOnLoadingThread();
        if (operation->NeedsMainThreadCompletion()) {
            // Published after the loading work is over; from here until the signal the operation
            // belongs to the main thread.
            m_AwaitingIntegration.store(operation);
            FullMemoryBarrier();
            m_IntegrationSemaphore.WaitForSignal();
        }
        {
            Mutex::AutoLock lock(m_QueueMutex);
            // Once this lock is released the main thread may deliver and release the operation, so
            // this thread must not touch it again.
            m_Finished.push_back(operation);
            m_Current = nullptr;
        }
        m_LoadingMutex.Unlock();
    }
    if (gServices.detachLoadingThread) {
        gServices.detachLoadingThread();
    }
}

void PreloadManager::StartThreadIfNeeded() {
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_Stopping || m_Thread.IsRunning() || m_Queue.empty()) {
            return;
        }
    }
    // A thread that ended on a quit request is joined before the next one starts.
    m_Thread.WaitForExit();
    // Captured here on the main thread and before Run, because the new thread reads it as its
    // first act.
    m_CapturedDomain = gServices.captureMainThreadDomain ? gServices.captureMainThreadDomain() : nullptr;
    m_Thread.SetPriority(kBelowNormalPriority);
    m_Thread.Run(LoadingThreadEntry, this, kLoadingThreadStackSize);
}

void PreloadManager::RunMainThreadStep() {
    StartThreadIfNeeded();
    if (gServices.uploadPendingTextures) {
        gServices.uploadPendingTextures();
    }
    if (gServices.integrateThreadedObjects) {
        gServices.integrateThreadedObjects(IntegrationBudget(m_Thread.GetPriority()));
    }
    // The exchange empties the slot, so an operation is completed once. It normally reaches its
    // callback in a later step, after the woken thread has moved it to m_Finished.
    PreloadManagerOperation* awaiting = m_AwaitingIntegration.exchange(nullptr);
    if (awaiting != nullptr) {
        awaiting->CompleteOnMainThread();
        FullMemoryBarrier();
        m_IntegrationSemaphore.Signal();
    }
    DeliverFinished();
}

void PreloadManager::DeliverFinished() {
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        finished.swap(m_Finished);
    }
    // Outside the mutex: a completion may queue the next operation.
    for (PreloadManagerOperation* operation : finished) {
        operation->InvokeCompletionCallback();
        // Released after the callback, since this may be the last reference.
        operation->Release();
    }
}

void PreloadManager::UpdateEachFrame() {
    bool blocking = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // One forcing operation makes this frame wait for the whole queue, not for that operation
        // alone.
        for (PreloadManagerOperation* operation : m_Queue) {
            blocking = blocking || operation->ForcesBlockingWait();
        }
        blocking = blocking || (m_Current != nullptr && m_Current->ForcesBlockingWait());
    }
    // The queue mutex is released first: the loading thread needs it to finish anything.
    if (blocking) {
        WaitForAllOperations();
    } else {
        RunMainThreadStep();
    }
}

bool PreloadManager::AdvanceOperation(PreloadManagerOperation* operation) {
    // A failed compare-exchange overwrites its expected value, hence the copy of the pointer.
    PreloadManagerOperation* awaiting = operation;
    if (m_AwaitingIntegration.compare_exchange_strong(awaiting, nullptr)) {
        operation->CompleteOnMainThread();
        FullMemoryBarrier();
        m_IntegrationSemaphore.Signal();
        return true;
    }
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_Current != nullptr || m_Queue.empty()) {
            // Something is in hand or nothing is queued: the answer is true just when the
            // operation in hand is the one asked about.
            return m_Current == operation;
        }
        if (m_Queue[NextOperationIndex()] != operation) {
            return false;
        }
    }
    StartThreadIfNeeded();
    return true;
}

bool PreloadManager::IsBusy() {
    if (m_LoadingMutex.IsLocked()) {
        return true;
    }
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::WaitForAllOperations() {
    while (IsBusy()) {
        RunMainThreadStep();
        // While objects are still waiting to be integrated the loop goes straight to the next
        // step; otherwise it gives the loading thread time to work.
        if (!HasPendingIntegration()) {
            Thread::Sleep(kBlockingWaitSleep);
        }
    }
}

void PreloadManager::HoldLoading() {
    // A plain Lock could deadlock: the loading thread may hold this mutex while it waits for the
    // main thread to complete its operation.
    while (!m_LoadingMutex.TryLock()) {
        RunMainThreadStep();
        Thread::Sleep(kHoldLoadingSleep);
    }
}

void PreloadManager::ReleaseLoading() { m_LoadingMutex.Unlock(); }

void PreloadManager::SetThreadPriority(int priority) {
    // Scripts pass any number; one outside the priority kinds is taken as normal.
    bool known = priority >= kLowPriority && priority <= kHighPriority;
    m_Thread.SetPriority(known ? static_cast<ThreadPriority>(priority) : kNormalPriority);
}

void PreloadManager::StopThread() {
    m_Thread.RequestQuit();
    // The steps below must not start the thread again for the queued operations.
    m_Stopping = true;
    // Steps keep running: a thread waiting for its hand-over would never end otherwise.
    while (m_Thread.IsRunning()) {
        RunMainThreadStep();
        Thread::Sleep(kStopSleep);
    }
    m_Thread.WaitForExit(true);
    m_Stopping = false;
    // The thread may have finished an operation after the last step. Callbacks run here before the
    // queue is emptied, so whatever they enqueue is discarded too.
    DeliverFinished();
    std::vector<PreloadManagerOperation*> discarded;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        discarded.swap(m_Queue);
    }
    for (PreloadManagerOperation* operation : discarded) {
        // A discarded operation never ran: its callback is dropped, not called, and its done flag
        // stays clear.
        operation->DiscardCompletionCallback();
        operation->Release();
    }
    m_CapturedDomain = nullptr;
}

PreloadManager& GetPreloadManager() {
    if (gPreloadManager == nullptr) {
        gPreloadManager = new PreloadManager();
    }
    return *gPreloadManager;
}

void StopPreloadManager() {
    if (gPreloadManager != nullptr) {
        gPreloadManager->StopThread();
    }
}

void ReleasePreloadManager() {
    // The pointer is cleared after the delete, so a callback run by the destructor that asks for
    // the manager gets this one and does not create a second.
    delete gPreloadManager;
    gPreloadManager = nullptr;
}
