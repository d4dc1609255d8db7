#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Utilities/MainThreadReleases.h"

namespace {

class EventBindingTest : public BindingTest {
protected:
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("EventScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    // As the engine hands an event to a callback: no constructor ran, so the script owns nothing.
    MonoObject* DeliveredEvent(AnimationEvent* native) {
        MonoObject* wrapper = mono_object_new(mono_domain_get(), EngineClass("AnimationEvent"));
        *reinterpret_cast<AnimationEvent**>(reinterpret_cast<char*>(wrapper) + sizeof(MonoObject)) = native;
        return wrapper;
    }
};

}  // namespace

TEST_F(EventBindingTest, ADeliveredEventCanBeReadButNotWritten) {
    AnimationEvent native;
    native.time = 2.0f;
    MonoObject* delivered = DeliveredEvent(&native);
    ManagedOutcome read = Call("ReadTime", {delivered});
    ASSERT_FALSE(read.raised) << read.Exception();
    EXPECT_EQ(2, *static_cast<int*>(mono_object_unbox(read.result)));
    EXPECT_EQ("OrvexEngine.OrvexException: AnimationEvents sent by an Animation Event callback may not modify the "
              "AnimationEvent data",
              Call("WriteTime", {delivered}).Exception());
    EXPECT_EQ(2.0f, native.time);
}

TEST_F(EventBindingTest, AnEventWithoutItsRecordIsOutOfScope) {
    EXPECT_EQ("System.NullReferenceException: Animation Event is out of scope",
              Call("ReadTime", {DeliveredEvent(nullptr)}).Exception());
}

TEST_F(EventBindingTest, AScriptsOwnEventIsWritable) {
    ManagedOutcome outcome = Call("OwnEvent");
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(3, *static_cast<int*>(mono_object_unbox(outcome.result)));
    // Its native record goes with the finalizer here, not whenever a later test happens to
    // collect (after the last test nothing would).
    EXPECT_FALSE(Call("ReleaseEvents").raised);
    RunMainThreadReleases();
}
