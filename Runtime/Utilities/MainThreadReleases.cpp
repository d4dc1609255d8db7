#include "Runtime/Utilities/MainThreadReleases.h"

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct PendingRelease {
    MainThreadRelease release;
    void* object;
};

std::mutex& QueueLock() {
    static std::mutex lock;
    return lock;
}

// Swapped out whole by the main thread, so that a release may ask for another. Never
// destroyed: the runtime's last finalizers may run after the statics have gone.
std::vector<PendingRelease>& Queue() {
    static std::vector<PendingRelease>* queue = new std::vector<PendingRelease>();
    return *queue;
}

}  // namespace

void ReleaseOnMainThread(MainThreadRelease release, void** slot) {
    if (CurrentThreadIsMainThread()) {
        void* object = *slot;
        *slot = nullptr;
        if (object != nullptr) release(object);
        return;
    }
    std::lock_guard<std::mutex> lock(QueueLock());
    if (void* object = *slot) Queue().push_back({release, object});
}

void RunMainThreadReleases() {
    AssertMsg(CurrentThreadIsMainThread(), "Releases handed to the main thread run on it only");
    std::vector<PendingRelease> due;
    {
        std::lock_guard<std::mutex> lock(QueueLock());
        if (Queue().empty()) return;
        due.swap(Queue());
    }
    for (const PendingRelease& pending : due) pending.release(pending.object);
}
