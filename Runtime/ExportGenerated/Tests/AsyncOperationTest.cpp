/*
 * Checks that a managed AsyncOperation reads and changes its native operation, and that destroying
 * it gives up its reference a single time. The native pointer is written into the wrapper by hand,
 * since no script call creates it here.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include "Runtime/Utilities/AsyncOperation.h"

namespace {

// Fixed answers make the values recognizable when they come back through the managed side.
class HalfDone : public AsyncOperation {
public:
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.5f; }
    int GetPriority() override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

private:
    int m_Priority = 0;
};

MonoMethod* Member(const char* name, int count) {
    return mono_class_get_method_from_name(EngineClass("AsyncOperation"), name, count);
}

}  // namespace

TEST_F(BindingTest, AnOperationsWrapperReadsItAndLetsGoOfItOnce) {
    HalfDone* operation = new HalfDone();
    operation->Retain();
    MonoObject* wrapper = mono_object_new(mono_domain_get(), EngineClass("AsyncOperation"));
    // A pinned handle: the wrapper neither dies nor moves, so the raw pointer stays valid through
    // the calls below.
    uint32_t handle = mono_gchandle_new(wrapper, true);
    *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + sizeof(MonoObject)) = operation;

    ManagedOutcome progress = InvokeManaged(Member("get_progress", 0), wrapper, nullptr);
    ASSERT_NE(nullptr, progress.result) << progress.Exception();
    EXPECT_FLOAT_EQ(0.5f, *static_cast<float*>(mono_object_unbox(progress.result)));
    int priority = 3;
    void* arguments[] = {&priority};
    InvokeManaged(Member("set_priority", 1), wrapper, arguments);
    EXPECT_EQ(3, operation->GetPriority());

    // Counts are compared with this starting value, so the test assumes no absolute number.
    int before = operation->GetReferenceCount();
    InvokeManaged(Member("InternalDestroy", 0), wrapper, nullptr);
    EXPECT_EQ(before - 1, operation->GetReferenceCount());
    InvokeManaged(Member("InternalDestroy", 0), wrapper, nullptr);
    EXPECT_EQ(before - 1, operation->GetReferenceCount());
    // After the release the wrapper counts as empty, and reading it raises.
    EXPECT_EQ("System.NullReferenceException: ", InvokeManaged(Member("get_isDone", 0), wrapper, nullptr).Exception());
    mono_gchandle_free(handle);
    operation->Release();
}
