/*
 * Runs script coroutines without a player loop: the tests set the game time and trigger each pass
 * of the delayed call manager themselves. The scripts append to a static managed log, and taking
 * it empties it, so each expected string covers just what ran since the previous take. Coroutine
 * and pending call counts then show whether a finished or stopped coroutine left anything behind.
 * Waits on downloads and asynchronous operations follow the same pattern, with the test deciding
 * when they complete.
 */
#include "Runtime/Mono/Coroutine.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"
#include "Runtime/Export/Tests/LoopbackHttpServer.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Utilities/AsyncOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class CoroutineTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        TakeLog();
    }
    // Reads the field before clearing it, so two takes in a row give the text and then an empty
    // string.
    std::string TakeLog() {
        MonoClass* klass = GameClass("CoroutineLog");
        std::string log = StaticStringField(klass, "log");
        MonoClassField* field = mono_class_get_field_from_name(klass, "log");
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), field, NewManagedString(""));
        return log;
    }
    // The passes of one frame at game time t that the coroutines wait for.
    void NextFrame(double t) {
        time->Update();
        // Set after Update so that the pass below sees exactly t, however much real time went by.
        time->SetTime(t);
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    }
};

TEST_F(CoroutineTest, EachYieldResumesInItsPass) {
    MonoBehaviour* behaviour = AddScript("Waits");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("a;", TakeLog());
    // A null yield never resumes in the frame it was made in.
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("", TakeLog());
    NextFrame(0.1);
    EXPECT_EQ("b;", TakeLog());
    // The wait that began in the frame at 0.1 is still running at 0.5 and over by 1.2.
    NextFrame(0.5);
    EXPECT_EQ("", TakeLog());
    NextFrame(1.2);
    EXPECT_EQ("c;", TakeLog());
    // The coroutine now waits for the fixed step, which neither of these passes is, so nothing
    // resumes until the fixed pass below.
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kEndOfFrame);
    EXPECT_EQ("", TakeLog());
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ("d;", TakeLog());
    // This wait was made in the fixed pass just above, so it takes a further end-of-frame pass to
    // end it.
    calls->Update(DelayedCallManager::kEndOfFrame);
    EXPECT_EQ("e;", TakeLog());
    // A yielded number is no delay: the next frame.
    NextFrame(1.3);
    EXPECT_EQ("f;", TakeLog());
    EXPECT_EQ(1u, behaviour->GetCoroutineCount());
    // A NaN wait counts as no wait.
    NextFrame(1.4);
    EXPECT_EQ("g;", TakeLog());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    // No delayed call may outlive the coroutine it was meant to resume.
    EXPECT_EQ(0u, calls->GetCallCount());
}

TEST_F(CoroutineTest, ACoroutineWaitsForAnotherAndContinuesAtOnceWhenItIsDone) {
    MonoBehaviour* behaviour = AddScript("NestedWaits");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("outer;inner;", TakeLog());
    // The outer coroutine stays registered while it waits for the inner one, so both are counted.
    EXPECT_EQ(2u, behaviour->GetCoroutineCount());
    // The inner one finishes and resumes the outer one in the same step.
    NextFrame(0.1);
    EXPECT_EQ("inner done;after;", TakeLog());
    // Yielding the finished one goes straight on.
    NextFrame(0.2);
    EXPECT_EQ("finished at once;", TakeLog());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
}

TEST_F(CoroutineTest, ACoroutineThatEndsBeforeItsFirstYieldLeavesNothing) {
    MonoBehaviour* behaviour = AddScript("Instant");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("instant;", TakeLog());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
}

TEST_F(CoroutineTest, StopByNameAndStopAll) {
    MonoBehaviour* behaviour = AddScript("Ticker");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    NextFrame(0.1);
    // One tick comes from the startup pass and one from the frame at 0.1.
    EXPECT_EQ("tick;tick;", TakeLog());
    // Stopping by name touches just the coroutine started under that name: the frame at 0.2 still
    // ticks, until Tick itself is named.
    behaviour->StopCoroutine("Start");
    NextFrame(0.2);
    EXPECT_EQ("tick;", TakeLog());
    behaviour->StopCoroutine("Tick");
    NextFrame(0.3);
    EXPECT_EQ("", TakeLog());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());

    MonoBehaviour* other = AddScript("Ticker");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("tick;", TakeLog());
    other->StopAllCoroutines();
    NextFrame(0.4);
    EXPECT_EQ("", TakeLog());
    EXPECT_EQ(0u, other->GetCoroutineCount());
    // Deactivating the game object stops them as well.
    MonoBehaviour* third = AddScript("Ticker");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    // Drops the tick of the startup pass, so the empty log below speaks for the frame after the
    // deactivation.
    TakeLog();
    third->GetGameObject().Deactivate(0);
    NextFrame(0.5);
    EXPECT_EQ("", TakeLog());
}

// An operation the test finishes by hand, as the preload manager finishes its own.
class HeldOperation : public AsyncOperation {
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

Object* LiveObject(int instanceID) { return Object::LookupObjectById(instanceID); }

// The method must be static and without parameters: the lookup asks for zero and no instance is
// passed.
void CallStaticMethod(const char* className, const char* method) {
    mono_runtime_invoke(mono_class_get_method_from_name(GameClass(className), method, 0), nullptr, nullptr, nullptr);
}

// For reference fields only: Mono takes the object itself as the value here, so null clears the
// field.
void SetStaticField(const char* className, const char* field, MonoObject* value) {
    MonoClass* klass = GameClass(className);
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, field),
                                value);
}

TEST_F(CoroutineTest, ACoroutineWaitingForADownloadResumesInAFrameAfterItIsDone) {
    // Declared before the server and so destroyed after it, because the request handler keeps a
    // reference to the flag. It is atomic since the handler polls it while the test thread goes
    // on.
    std::atomic<bool> answer(false);
    LoopbackHttpServer server;
    server.Route("/slow", [&](const LoopbackHttpServer::Request&, int connection) {
        while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        LoopbackHttpServer::Respond(connection, "200 OK", "late");
    });
    // The address has to be in place before the script starts and asks for it.
    SetStaticField("WaitsForDownload", "url", reinterpret_cast<MonoObject*>(NewManagedString(server.Url("/slow"))));
    MonoBehaviour* behaviour = AddScript("WaitsForDownload");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("waiting;", TakeLog());
    // Three frames pass with the answer held back, which shows that the wait spans frames instead
    // of ending at the next one.
    for (double t : {0.1, 0.2, 0.3}) {
        NextFrame(t);
    }
    EXPECT_EQ("", TakeLog());
    answer = true;
    std::string log;
    // The download needs real time while the game time is made up, so each round sleeps 5 ms. 2000
    // rounds allow at least ten seconds before the test fails.
    for (int frame = 0; frame < 2000 && log.empty(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        NextFrame(0.4 + frame * 0.01);
        log = TakeLog();
    }
    EXPECT_EQ("resumed done;", log);
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    EXPECT_EQ(0u, calls->GetCallCount());
    CallStaticMethod("WaitsForDownload", "DisposeLast");
}

TEST_F(CoroutineTest, StoppingACoroutineThatWaitsForADownloadDropsTheWait) {
    std::atomic<bool> answer(false);
    LoopbackHttpServer server;
    server.Route("/slow", [&](const LoopbackHttpServer::Request&, int connection) {
        while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        LoopbackHttpServer::Respond(connection, "200 OK", "late");
    });
    SetStaticField("WaitsForDownload", "url", reinterpret_cast<MonoObject*>(NewManagedString(server.Url("/slow"))));
    MonoBehaviour* behaviour = AddScript("WaitsForDownload");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("waiting;", TakeLog());
    behaviour->StopAllCoroutines();
    // Checked without running another pass: stopping removes the pending call at once.
    EXPECT_EQ(0u, calls->GetCallCount());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    // Set even though nobody waits for the result any more, since the handler loops until it sees
    // the flag.
    answer = true;
    CallStaticMethod("WaitsForDownload", "DisposeLast");
}

TEST_F(CoroutineTest, ACoroutineWaitingForAnOperationResumesWhenItCompletes) {
    // This lookup is static state, so the test puts null back at its end.
    AsyncOperation::SetLiveObjectLookup(LiveObject);
    HeldOperation* operation = new HeldOperation();
    // The test's own reference, which lets it read the operation after the scripts are done with
    // it; the Release at the end gives it back.
    operation->Retain();
    SetStaticField("WaitsForOperation", "operation", NewScriptingAsyncOperation(operation));
    MonoBehaviour* first = AddScript("WaitsForOperation");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("waiting;", TakeLog());
    {
        // A second coroutine on the same operation is told so and goes on at the next frame.
        ReportRecorder reports;
        AddScript("WaitsForOperation");
        calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
        ASSERT_EQ(1u, reports.messages().size());
        EXPECT_NE(std::string::npos, reports.messages()[0].find("already being yielded from another coroutine"));
    }
    EXPECT_EQ("waiting;", TakeLog());
    // Just the second coroutine goes on here. The first still waits, which the empty log after the
    // frame at 0.2 confirms.
    NextFrame(0.1);
    EXPECT_EQ("resumed;", TakeLog());
    NextFrame(0.2);
    EXPECT_EQ("", TakeLog());
    operation->done = true;
    // The callback resumes the first coroutine directly, with no pass of the delayed calls in
    // between.
    operation->InvokeCompletionCallback();
    EXPECT_EQ("resumed;", TakeLog());
    EXPECT_EQ(0u, first->GetCoroutineCount());

    // One that is done already is not waited for: the next frame goes on.
    AddScript("WaitsForOperation");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("waiting;", TakeLog());
    // Another pass in the same frame is not enough; it takes the frame at 0.3.
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("", TakeLog());
    NextFrame(0.3);
    EXPECT_EQ("resumed;", TakeLog());
    EXPECT_FALSE(operation->HasCompletionCallback());
    // Counted before the field is cleared and the test releases its own reference, so a coroutine
    // that kept one would show up here.
    EXPECT_EQ(2, operation->GetReferenceCount());
    SetStaticField("WaitsForOperation", "operation", nullptr);
    operation->Release();
    AsyncOperation::SetLiveObjectLookup(nullptr);
}

TEST_F(CoroutineTest, StoppingACoroutineThatWaitsForAnOperationLetsGoOfIt) {
    AsyncOperation::SetLiveObjectLookup(LiveObject);
    HeldOperation* operation = new HeldOperation();
    operation->Retain();
    SetStaticField("WaitsForOperation", "operation", NewScriptingAsyncOperation(operation));
    MonoBehaviour* behaviour = AddScript("WaitsForOperation");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ("waiting;", TakeLog());
    behaviour->StopAllCoroutines();
    // Stopping also takes the callback off the operation, so completing it below finds nobody to
    // resume and logs nothing.
    EXPECT_FALSE(operation->HasCompletionCallback());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    operation->done = true;
    operation->InvokeCompletionCallback();
    EXPECT_EQ("", TakeLog());
    SetStaticField("WaitsForOperation", "operation", nullptr);
    operation->Release();
    AsyncOperation::SetLiveObjectLookup(nullptr);
}

TEST_F(CoroutineTest, AWrapperReleasedOffTheMainThreadIsFreedOnTheMainThread) {
    MonoBehaviour* behaviour = AddScript("Waits");
    // Start is called by hand to get its enumerator, so that the test itself starts the coroutine
    // and receives the wrapper.
    MonoObject* enumerator = behaviour->InvokeMethodWithArgument(behaviour->FindMethod("Start"), nullptr);
    TakeLog();
    MonoObject* wrapper = behaviour->StartCoroutineAuto(enumerator);
    ASSERT_NE(nullptr, wrapper);
    // The native pointer is the wrapper's first field, directly behind the object header.
    Coroutine** slot = reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(wrapper) + sizeof(MonoObject));
    Coroutine* coroutine = *slot;
    // As the wrapper's release does: its finalizer must not release it again.
    *slot = nullptr;
    behaviour->StopAllCoroutines();
    // Stopped, but the wrapper still points at it.
    EXPECT_TRUE(coroutine->IsFinished());
    std::thread collector([coroutine] { Coroutine::Release(coroutine); });
    // Joined first, so the release has been queued before the test looks at the coroutine.
    collector.join();
    // The coroutine can still be read because a release from another thread only queues it. Once
    // the queue is processed below, the pointer must not be used.
    EXPECT_TRUE(coroutine->IsFinished());
    Coroutine::ProcessQueuedReleases();
}

}  // namespace
