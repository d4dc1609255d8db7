#include "Runtime/Utilities/AsyncOperation.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A stand-in for a live behaviour: its address is all the callback sees.
Object* const kLiveBehaviour = reinterpret_cast<Object*>(0x1000);
constexpr int kLiveBehaviourID = 42;

Object* LookUpLive(int instanceID) { return instanceID == kLiveBehaviourID ? kLiveBehaviour : nullptr; }

struct Counters {
    int destroyed = 0;
    int called = 0;
    int cleaned = 0;
    Object* behaviour = nullptr;
};

class CountedOperation : public AsyncOperation {
public:
    explicit CountedOperation(Counters& counters) : m_Counters(counters) {}
    ~CountedOperation() override { ++m_Counters.destroyed; }
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.5f; }

private:
    Counters& m_Counters;
};

void Called(Object* behaviour, void* userData) {
    Counters* counters = static_cast<Counters*>(userData);
    ++counters->called;
    counters->behaviour = behaviour;
}

void Cleaned(void* userData) { ++static_cast<Counters*>(userData)->cleaned; }

class AsyncOperationTest : public ::testing::Test {
protected:
    AsyncOperationTest() { AsyncOperation::SetLiveObjectLookup(LookUpLive); }
    ~AsyncOperationTest() override { AsyncOperation::SetLiveObjectLookup(nullptr); }
    Counters counters;
};

}  // namespace

TEST_F(AsyncOperationTest, TheLastReleaseDestroysTheOperation) {
    CountedOperation* operation = new CountedOperation(counters);
    EXPECT_EQ(1, operation->GetReferenceCount());
    EXPECT_EQ(0, operation->GetPriority());
    operation->SetPriority(5);
    EXPECT_EQ(0, operation->GetPriority());
    operation->Retain();
    EXPECT_FALSE(operation->Release());
    EXPECT_EQ(0, counters.destroyed);
    EXPECT_TRUE(operation->Release());
    EXPECT_EQ(1, counters.destroyed);
}

TEST_F(AsyncOperationTest, CompletionReachesALiveBehaviourAndCleansUpOnce) {
    const struct {
        int behaviourID;
        int called;
    } cases[] = {{kLiveBehaviourID, 1}, {7, 0}, {0, 0}};
    for (const auto& c : cases) {
        Counters result;
        CountedOperation* operation = new CountedOperation(result);
        operation->SetCompletionCallback(Called, c.behaviourID, &result, Cleaned);
        operation->InvokeCompletionCallback();
        operation->InvokeCompletionCallback();
        EXPECT_EQ(c.called, result.called) << c.behaviourID;
        EXPECT_EQ(c.called ? kLiveBehaviour : nullptr, result.behaviour) << c.behaviourID;
        EXPECT_EQ(1, result.cleaned) << c.behaviourID;
        EXPECT_FALSE(operation->HasCompletionCallback());
        operation->Release();
    }
}

TEST_F(AsyncOperationTest, DiscardingCallsOnlyTheCleanUpOnce) {
    CountedOperation* operation = new CountedOperation(counters);
    operation->SetCompletionCallback(Called, kLiveBehaviourID, &counters, Cleaned);
    operation->DiscardCompletionCallback();
    operation->DiscardCompletionCallback();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(0, counters.called);
    EXPECT_EQ(1, counters.cleaned);
    operation->Release();
}

TEST_F(AsyncOperationTest, ReferencesFromManyThreadsBalance) {
    CountedOperation* operation = new CountedOperation(counters);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([operation]() {
            for (int i = 0; i < 1000; ++i) {
                operation->Retain();
                operation->Release();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(1, operation->GetReferenceCount());
    EXPECT_TRUE(operation->Release());
    EXPECT_EQ(1, counters.destroyed);
}
