#pragma once

#include "Runtime/Utilities/AsyncOperation.h"

#include <atomic>

// A background loading job: ExecuteOnLoadingThread runs on the preload manager's thread,
// CompleteOnMainThread (when asked for) on the main thread while the loading thread waits.
// Priority, progress and the done flag are read and written from both threads.
class PreloadManagerOperation : public AsyncOperation {
public:
    PreloadManagerOperation() : m_Priority(0), m_Done(false), m_Progress(0.0f) {}

    bool IsDone() override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress.load(std::memory_order_acquire); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    virtual void ExecuteOnLoadingThread() = 0;
    virtual void CompleteOnMainThread() {}
    virtual bool NeedsMainThreadCompletion() { return false; }
    // Makes the next per-frame update wait until every queued operation is done.
    virtual bool ForcesBlockingWait() { return false; }

protected:
    void SetDone() { m_Done.store(true, std::memory_order_release); }
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }
    // Where a threaded load writes its progress.
    std::atomic<float>* ProgressTarget() { return &m_Progress; }

private:
    std::atomic<int> m_Priority;
    std::atomic<bool> m_Done;
    std::atomic<float> m_Progress;
};
