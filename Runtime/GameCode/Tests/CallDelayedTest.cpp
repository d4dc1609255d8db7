/*
 * Checks when delayed calls run, repeat, get cancelled and get cleaned up, with a clock the tests
 * set by hand. Schedule passes a Work as user data; RunWork logs its name and CleanUpWork logs
 * "cleanup" with the name, so the log shows calls and clean-ups in one sequence. The Work objects
 * live on the test's stack while TearDown deletes the manager, whose destructor runs the remaining
 * clean-ups. A test must therefore have no entry left when its body ends, which is why the
 * repeating ones finish with a cancel.
 */
#include "Runtime/GameCode/CallDelayed.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Input/TimeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& DelayedCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// A call's user data: a name to log and an optional action.
struct Work {
    std::string name;
    std::function<void()> action;
};

void RunWork(Object*, void* userData) {
    Work* work = static_cast<Work*>(userData);
    DelayedCalls().push_back(work->name);
    if (work->action) work->action();
}

// Does the same as RunWork under another address, so that cancelling by callback can tell the two
// apart.
void OtherWork(Object*, void* userData) { RunWork(nullptr, userData); }

void CleanUpWork(void* userData) { DelayedCalls().push_back("cleanup " + static_cast<Work*>(userData)->name); }

// matchData must point to a std::string, as the callers below pass it.
bool SameName(void* userData, void* matchData) {
    return static_cast<Work*>(userData)->name == *static_cast<std::string*>(matchData);
}

// Any live object can own calls; a material stands in.
Object* MakeOwner() { return Object::CreateByClassID(21, 0, kMemBaseObject, kCreateObjectDefault); }

class CallDelayedTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        DelayedCalls().clear();
        // The clock goes into the context before any call is scheduled, because due times are
        // computed from it.
        m_Time = CreateObjectAtRuntime<TimeManager>(4);
        m_Time->SetCaptureFramerate(10);
        m_Time->SetTime(0.0);
        SetManagerInContext(kTimeManager, m_Time);
        m_Manager = CreateObjectAtRuntime<DelayedCallManager>(4);
        SetManagerInContext(kDelayedCallManager, m_Manager);
        m_Owner = MakeOwner();
    }
    void TearDown() override {
        DeleteObjectNow(m_Manager);
        DeleteObjectNow(m_Time);
        DeleteObjectNow(m_Owner);
    }

    // The clean-up is always passed along. Without an owner the call belongs to m_Owner.
    void Schedule(Work& work, float delay, int mode, float repeatRate = 0.0f, Object* owner = nullptr) {
        m_Manager->CallDelayed(RunWork, owner ? owner : m_Owner, delay, &work, repeatRate, CleanUpWork, mode);
    }
    std::vector<std::string> Pass(int mask) {
        DelayedCalls().clear();
        m_Manager->Update(mask);
        return DelayedCalls();
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Manager = nullptr;
    Object* m_Owner = nullptr;
};

typedef std::vector<std::string> Names;

}  // namespace

TEST_F(CallDelayedTest, ACallScheduledInAPassRunsInTheNextMatchingPass) {
    Work inner{"inner", nullptr};
    // At time 0 a zero delay gives both calls the key -1, so "inner" is already due when "outer"
    // schedules it.
    Work outer{"outer", [&] { Schedule(inner, 0.0f, 2); }};
    Schedule(outer, 0.0f, 2);
    EXPECT_EQ((Names{"outer", "cleanup outer"}), Pass(2));
    EXPECT_EQ((Names{}), Pass(4));
    EXPECT_EQ((Names{"inner", "cleanup inner"}), Pass(2));
}

TEST_F(CallDelayedTest, ModeTenWaitsForTheNextFrame) {
    Work work{"work", nullptr};
    // Mode 10 is 2 + 8: the call matches mask 2 but waits for the next frame. Two passes in the
    // same frame leave it alone until the time manager's Update moves the frame count on.
    Schedule(work, 0.0f, 10);
    EXPECT_EQ((Names{}), Pass(2));
    EXPECT_EQ((Names{}), Pass(2));
    m_Time->Update();
    EXPECT_EQ((Names{"work", "cleanup work"}), Pass(2));
}

TEST_F(CallDelayedTest, EqualTimesRunInSchedulingOrderAndOnlyMatchingModesRun) {
    Work a{"a", nullptr}, b{"b", nullptr}, fixed{"fixed", nullptr};
    Schedule(a, 0.5f, 3);
    // Mode 1 does not meet mask 2, so this entry between "a" and "b" is stepped over and stays for
    // the last pass.
    Schedule(fixed, 0.5f, 1);
    Schedule(b, 0.5f, 3);
    EXPECT_EQ((Names{}), Pass(3));
    m_Time->SetTime(0.5);
    EXPECT_EQ((Names{"a", "cleanup a", "b", "cleanup b"}), Pass(2));
    EXPECT_EQ((Names{"fixed", "cleanup fixed"}), Pass(1));
}

TEST_F(CallDelayedTest, ARepeatingCallThatFellBehindRunsOncePerPass) {
    Work tick{"tick", nullptr};
    Schedule(tick, 0.1f, 3, 0.1f);
    m_Time->SetTime(1.0);
    int runs = 0;
    for (int pass = 0; pass < 15; ++pass) {
        std::vector<std::string> calls = Pass(2);
        // A run logs one name and no clean-up, since the next occurrence keeps the user data. With
        // this entry alone, the pass has taken end() as its next position before the successor
        // goes in, so each pass advances one step of 0.1.
        EXPECT_LE(calls.size(), 1u);
        runs += static_cast<int>(calls.size());
    }
    // Due at 0.1, 0.2 ... 1.0; then it is back on time.
    EXPECT_GE(runs, 9);
    // Adding up 0.1 in floats need not give exactly 1.0, so the tenth call may count as not yet
    // due.
    EXPECT_LE(runs, 10);
    EXPECT_EQ(1u, m_Manager->GetCallCount());
    m_Manager->CancelAllCallDelayed(m_Owner);
}

TEST_F(CallDelayedTest, ARepeatingCallWithTheFrameBitRunsOncePerFrame) {
    Work tick{"tick", nullptr};
    Schedule(tick, 0.1f, 10, 0.1f);
    m_Time->Update();
    m_Time->SetTime(1.0);
    EXPECT_EQ((Names{"tick"}), Pass(2));
    // The next occurrence is filed under about 0.2, long past at time 1.0, so only its frame
    // number holds it back here.
    EXPECT_EQ((Names{}), Pass(2));
    m_Time->Update();
    EXPECT_EQ((Names{"tick"}), Pass(2));
    m_Manager->CancelAllCallDelayed(m_Owner);
}

TEST_F(CallDelayedTest, ACallOfADestroyedObjectIsDroppedWithItsCleanUp) {
    Object* doomed = MakeOwner();
    Work work{"work", nullptr};
    Schedule(work, 0.5f, 2, 0.0f, doomed);
    DeleteObjectNow(doomed);
    EXPECT_EQ((Names{}), Pass(2));
    // Destroying the object does not touch the entry. It goes only when it is due and the mask
    // matches, so the pass with mask 1 leaves it too.
    EXPECT_EQ(1u, m_Manager->GetCallCount());
    m_Time->SetTime(1.0);
    EXPECT_EQ((Names{}), Pass(1));
    EXPECT_EQ((Names{"cleanup work"}), Pass(2));
    EXPECT_EQ(0u, m_Manager->GetCallCount());
}

TEST_F(CallDelayedTest, CancellingTheNextEntryInsideACallbackIsSafe) {
    Work second{"second", nullptr}, third{"third", nullptr};
    // Removes the very entry the pass would visit next, so Erase has to move the pass on to
    // "third". The clean-up of "second" runs inside the callback and thus ahead of that of
    // "first".
    Work first{"first", [&] { m_Manager->CancelCallDelayed(m_Owner, RunWork, SameName, &second.name); }};
    Schedule(first, 0.0f, 2);
    Schedule(second, 0.0f, 2);
    Schedule(third, 0.0f, 2);
    EXPECT_EQ((Names{"first", "cleanup second", "cleanup first", "third", "cleanup third"}), Pass(2));
}

TEST_F(CallDelayedTest, CancelsMatchByObjectCallbackAndData) {
    Work a{"a", nullptr}, b{"b", nullptr}, c{"c", nullptr};
    Schedule(a, 1.0f, 2);
    Schedule(b, 1.0f, 2);
    // Scheduled directly because Schedule always uses RunWork.
    m_Manager->CallDelayed(OtherWork, m_Owner, 1.0f, &c, 0.0f, CleanUpWork, 2);
    std::string name = "b";
    EXPECT_TRUE(m_Manager->HasDelayedCall(m_Owner, RunWork, SameName, &name));
    m_Manager->CancelCallDelayed(m_Owner, RunWork, SameName, &name);
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner, RunWork, SameName, &name));
    EXPECT_EQ((Names{"cleanup b"}), DelayedCalls());
    DelayedCalls().clear();
    // No entry has a null callback, so the second argument matches nothing.
    m_Manager->CancelCallDelayedEither(m_Owner, OtherWork, nullptr);
    EXPECT_EQ((Names{"cleanup c"}), DelayedCalls());
    DelayedCalls().clear();
    m_Manager->CancelAllCallDelayed(m_Owner);
    EXPECT_EQ((Names{"cleanup a"}), DelayedCalls());
    EXPECT_EQ(0u, m_Manager->GetCallCount());
}

TEST_F(CallDelayedTest, DestroyingTheManagerCleansUpEveryEntry) {
    Work a{"a", nullptr};
    Schedule(a, 5.0f, 2);
    DeleteObjectNow(m_Manager);
    // Gives TearDown a live manager to delete.
    m_Manager = CreateObjectAtRuntime<DelayedCallManager>(4);
    EXPECT_EQ((Names{"cleanup a"}), DelayedCalls());
}
