/*
 * Drives a PreloadManager with fake operations and checks which thread runs each one, in what
 * order, and when it is delivered. The test thread plays the main thread: it enqueues operations
 * and then steps the manager, while their loading part runs on the manager's own thread. Both
 * threads write to one Journal, whose entries (run, complete, delivered, cleaned) most tests
 * compare with an expected list. A gate in each fake holds its loading part open, so that a test
 * can look at the manager in the middle of work. The fixture keeps its own reference to each
 * operation, which lets a test inspect it after the manager has let go.
 */
#include "Runtime/Misc/PreloadManager.h"

#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A made-up address that is never dereferenced here. The lookup returns it for any id, so the id 1
// that each FakeOperation registers with its callbacks resolves to a non-null object.
Object* const kBehaviour = reinterpret_cast<Object*>(0x3000);
Object* AnyBehaviourIsLive(int) { return kBehaviour; }

// What the fake operations did, from either thread.
class Journal {
public:
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.push_back(entry);
    }
    // Returns a copy taken under the lock, so a test can walk it while the loading thread still
    // appends.
    std::vector<std::string> Entries() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

class FakeOperation : public PreloadManagerOperation {
public:
    // The operation passes itself as the callbacks' user data, and both static callbacks cast it
    // back. The journal is held by reference and must outlive the operation.
    FakeOperation(Journal& journal, const std::string& name, int priority = 0) : m_Journal(journal), m_Name(name) {
        SetPriority(priority);
        SetCompletionCallback(Completed, 1, this, CleanedUp);
    }

    void ExecuteOnLoadingThread() override {
        m_Journal.Add("run " + m_Name);
        // Set after the journal entry: a test that sees executing true can rely on "run" being
        // recorded already.
        executing.store(true);
        while (!gateOpen.load()) {
            Thread::Sleep(0.001);
        }
        // An operation that needs the main thread is left unfinished here. CompleteOnMainThread
        // marks it done, so IsDone stays false until that step has run.
        if (!needsMainThread) {
            SetProgress(1.0f);
            SetDone();
        }
    }
    void CompleteOnMainThread() override {
        m_Journal.Add("complete " + m_Name + (CurrentThreadIsMainThread() ? " on main" : " elsewhere"));
        SetProgress(1.0f);
        SetDone();
    }
    bool NeedsMainThreadCompletion() override { return needsMainThread; }
    bool ForcesBlockingWait() override { return forcesBlockingWait; }

    // Open by default, so an operation runs straight through unless a test shuts the gate before
    // Enqueue. Atomic because the test thread writes it while the loading thread polls it.
    std::atomic<bool> gateOpen{true};
    std::atomic<bool> executing{false};
    // Plain flags, set before Enqueue and left alone afterwards, since the loading thread reads
    // needsMainThread without a lock.
    bool needsMainThread = false;
    bool forcesBlockingWait = false;

private:
    static void Completed(Object*, void* self) {
        FakeOperation* operation = static_cast<FakeOperation*>(self);
        operation->m_Journal.Add("delivered " + operation->m_Name);
    }
    static void CleanedUp(void* self) {
        FakeOperation* operation = static_cast<FakeOperation*>(self);
        operation->m_Journal.Add("cleaned " + operation->m_Name);
    }

    Journal& m_Journal;
    std::string m_Name;
};

// Polls up to 5000 times and then returns false, so a condition that never comes true fails the
// test instead of hanging it. The condition runs on the calling thread and may do work itself, as
// the AdvanceOperation test uses it.
template <class Condition>
bool WaitUntil(Condition condition) {
    for (int i = 0; i < 5000; ++i) {
        if (condition()) return true;
        Thread::Sleep(0.001);
    }
    return false;
}

class PreloadManagerTest : public ::testing::Test {
protected:
    PreloadManagerTest() { AsyncOperation::SetLiveObjectLookup(AnyBehaviourIsLive); }
    // The thread stops first, so that the manager has finished with the operations before the
    // fixture gives back its references. The lookup goes last because stopping can still deliver
    // an operation.
    ~PreloadManagerTest() override {
        manager.StopThread();
        for (FakeOperation* operation : operations) operation->Release();
        AsyncOperation::SetLiveObjectLookup(nullptr);
    }

    FakeOperation* Add(const std::string& name, int priority = 0) {
        FakeOperation* operation = new FakeOperation(journal, name, priority);
        operations.push_back(operation);
        return operation;
    }
    std::vector<std::string> Matching(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& entry : journal.Entries()) {
            if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
        }
        return found;
    }

    // Declared before the manager and so destroyed after it: the operations write here for as long
    // as the manager can call them.
    Journal journal;
    std::vector<FakeOperation*> operations;
    PreloadManager manager;
};

}  // namespace

TEST_F(PreloadManagerTest, OperationsRunByPriorityThenInTheOrderAdded) {
    // The braced list is evaluated from left to right, so operations[0] is "a", and all five exist
    // before the first Enqueue. Priority 2 gives b and d, 0 gives a and c, and -1 gives e.
    for (FakeOperation* operation : {Add("a"), Add("b", 2), Add("c"), Add("d", 2), Add("e", -1)}) {
        manager.Enqueue(operation);
    }
    // One reference is the fixture's, the other the manager's; the count is back to 1 once the
    // operation is delivered.
    EXPECT_EQ(2, operations[0]->GetReferenceCount());
    EXPECT_TRUE(manager.IsBusy());
    manager.WaitForAllOperations();
    manager.RunMainThreadStep();
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_EQ((std::vector<std::string>{"run b", "run d", "run a", "run c", "run e"}), Matching("run"));
    EXPECT_EQ((std::vector<std::string>{"delivered b", "delivered d", "delivered a", "delivered c", "delivered e"}),
              Matching("delivered"));
    for (FakeOperation* operation : operations) {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1, operation->GetReferenceCount());
    }
    EXPECT_EQ(kBelowNormalPriority, manager.GetThreadPriority());
}

TEST_F(PreloadManagerTest, MainThreadCompletionRunsOnTheMainThreadBeforeDelivery) {
    FakeOperation* level = Add("level");
    level->needsMainThread = true;
    manager.Enqueue(level);
    manager.WaitForAllOperations();
    manager.RunMainThreadStep();
    EXPECT_EQ((std::vector<std::string>{"run level", "complete level on main", "delivered level", "cleaned level"}),
              journal.Entries());
}

TEST_F(PreloadManagerTest, ABlockingOperationMakesTheFrameWaitForEveryOperation) {
    FakeOperation* slow = Add("slow");
    slow->gateOpen = false;
    FakeOperation* blocking = Add("blocking");
    blocking->forcesBlockingWait = true;
    manager.Enqueue(slow);
    manager.Enqueue(blocking);
    // The test thread is about to block inside UpdateEachFrame, so another thread has to open the
    // gate. It first waits until slow is really running, then holds it a little longer, so that an
    // update that did not wait would return with slow unfinished.
    std::thread opener([slow]() {
        ASSERT_TRUE(WaitUntil([slow]() { return slow->executing.load(); }));
        Thread::Sleep(0.05);
        slow->gateOpen = true;
    });
    manager.UpdateEachFrame();
    EXPECT_TRUE(slow->IsDone());
    EXPECT_TRUE(blocking->IsDone());
    EXPECT_FALSE(manager.IsBusy());
    opener.join();
}

TEST_F(PreloadManagerTest, AnOrdinaryFrameTakesOneStepAndDoesNotWait) {
    FakeOperation* slow = Add("slow");
    slow->gateOpen = false;
    manager.Enqueue(slow);
    manager.UpdateEachFrame();
    ASSERT_TRUE(WaitUntil([slow]() { return slow->executing.load(); }));
    // The gate is still shut and only this thread opens it, further down: an update that waited
    // for the operation would never return.
    manager.UpdateEachFrame();
    EXPECT_FALSE(slow->IsDone());
    EXPECT_TRUE(manager.IsBusy());
    slow->gateOpen = true;
    manager.WaitForAllOperations();
    manager.UpdateEachFrame();
    EXPECT_EQ((std::vector<std::string>{"delivered slow"}), Matching("delivered"));
}

// A wait for one operation moves only it on: not while another comes first, and nothing
// finished beside it is delivered before the next frame's update.
TEST_F(PreloadManagerTest, AdvancingOneOperationLeavesTheOthersToTheFrame) {
    FakeOperation* ahead = Add("ahead");
    ahead->gateOpen = false;
    FakeOperation* alone = Add("alone");
    alone->needsMainThread = true;
    manager.Enqueue(ahead);
    manager.Enqueue(alone);
    // "ahead" comes first in the queue, so there is nothing to move on, and the call does not
    // start the thread either.
    EXPECT_FALSE(manager.AdvanceOperation(alone));
    EXPECT_FALSE(manager.IsThreadRunning());
    manager.UpdateEachFrame();
    ASSERT_TRUE(WaitUntil([ahead]() { return ahead->executing.load(); }));
    EXPECT_FALSE(manager.AdvanceOperation(alone));
    ahead->gateOpen = true;
    // The condition advances the operation on each poll and then tests it, so the main-thread
    // completion happens inside this wait.
    ASSERT_TRUE(WaitUntil([this, alone]() {
        manager.AdvanceOperation(alone);
        return alone->IsDone();
    }));
    // Both operations have finished, yet there is no "delivered" entry: that waits for the update
    // below.
    EXPECT_EQ((std::vector<std::string>{"run ahead", "run alone", "complete alone on main"}), journal.Entries());
    manager.WaitForAllOperations();
    manager.UpdateEachFrame();
    EXPECT_EQ((std::vector<std::string>{"delivered ahead", "delivered alone"}), Matching("delivered"));
}

TEST_F(PreloadManagerTest, StoppingMidHandOverDeliversThatOperationAndDiscardsTheQueue) {
    // Priority 1 puts it ahead of the two queued operations, which have 0.
    FakeOperation* handedOver = Add("handed-over", 1);
    handedOver->needsMainThread = true;
    // Held until the step that starts the thread is over, so that no step takes the hand-over.
    handedOver->gateOpen = false;
    FakeOperation* queuedA = Add("queued-a");
    FakeOperation* queuedB = Add("queued-b");
    for (FakeOperation* operation : {handedOver, queuedA, queuedB}) manager.Enqueue(operation);
    manager.RunMainThreadStep();
    ASSERT_TRUE(WaitUntil([handedOver]() { return handedOver->executing.load(); }));
    handedOver->gateOpen = true;
    // From here on its loading part is over and only the main-thread part is left, which
    // StopThread has to carry out itself.
    ASSERT_TRUE(WaitUntil([this]() { return manager.HasOperationAwaitingIntegration(); }));

    manager.StopThread();
    EXPECT_FALSE(manager.IsThreadRunning());
    EXPECT_FALSE(manager.IsBusy());
    // The queued operations are cleaned up without a run or delivered entry, and they stay not
    // done.
    EXPECT_EQ((std::vector<std::string>{"run handed-over", "complete handed-over on main", "delivered handed-over",
                                        "cleaned handed-over", "cleaned queued-a", "cleaned queued-b"}),
              journal.Entries());
    for (FakeOperation* operation : operations) EXPECT_EQ(1, operation->GetReferenceCount());
    EXPECT_FALSE(queuedA->IsDone());

    // Usable again: new work starts a new thread.
    FakeOperation* later = Add("later");
    manager.Enqueue(later);
    manager.WaitForAllOperations();
    manager.RunMainThreadStep();
    EXPECT_TRUE(later->IsDone());
    EXPECT_EQ((std::vector<std::string>{"delivered handed-over", "delivered later"}), Matching("delivered"));
}

TEST_F(PreloadManagerTest, HoldingLoadingKeepsTheThreadOutOfItsWork) {
    manager.HoldLoading();
    FakeOperation* operation = Add("held");
    manager.Enqueue(operation);
    manager.RunMainThreadStep();
    // Gives a thread that ignored the hold time to start the operation and set executing.
    Thread::Sleep(0.2);
    EXPECT_FALSE(operation->executing.load());
    manager.ReleaseLoading();
    manager.WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
}

TEST_F(PreloadManagerTest, IntegrationBudgetFollowsTheLoadingPriority) {
    // Priorities 0, 1, 2 and 4 have expected budgets of their own; 3 and -7 get the same 0.004 as
    // priority 1.
    const struct {
        int priority;
        float budget;
    } cases[] = {{0, 0.002f}, {1, 0.004f}, {2, 0.010f}, {4, 0.050f}, {3, 0.004f}, {-7, 0.004f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.budget, PreloadManager::IntegrationBudget(c.priority)) << c.priority;
    }
    manager.SetThreadPriority(kHighPriority);
    EXPECT_EQ(kHighPriority, manager.GetThreadPriority());
    // 3 is kept as given although its budget is the one of priority 1, while a negative value such
    // as -2 becomes kNormalPriority.
    manager.SetThreadPriority(3);
    EXPECT_EQ(3, manager.GetThreadPriority());
    manager.SetThreadPriority(-2);
    EXPECT_EQ(kNormalPriority, manager.GetThreadPriority());
}

TEST(PreloadManagerSingleton, IsMadeOnFirstUseAndCanBeStoppedAndReleased) {
    StopPreloadManager();
    PreloadManager& manager = GetPreloadManager();
    EXPECT_EQ(&manager, &GetPreloadManager());
    Journal journal;
    FakeOperation* operation = new FakeOperation(journal, "once");
    manager.Enqueue(operation);
    manager.RunMainThreadStep();
    StopPreloadManager();
    // Checked before the release, because the reference must not be used after it.
    EXPECT_FALSE(manager.IsThreadRunning());
    ReleasePreloadManager();
    // A second release in a row has to be harmless.
    ReleasePreloadManager();
    EXPECT_EQ(1, operation->GetReferenceCount());
    operation->Release();
}
