/*
 * Checks the lower limit on the repeat rate of a script's delayed calls: a tiny positive rate is
 * refused with an exception, while zero schedules a single call.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

namespace {

// Static fields are stored per domain, so the counter is read through the class's vtable in the
// current one.
int InvokedCalls() {
    MonoClass* klass = GameClass("Invoked");
    int calls = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass),
                                mono_class_get_field_from_name(klass, "calls"), &calls);
    return calls;
}

}  // namespace

TEST_F(BindingTest, ARepeatRateAtOrBelowTheLimitRaisesAndZeroInvokesOnce) {
    MonoBehaviour* behaviour = AddScript("Invoked");
    float tooSmall = 0.000005f;
    EXPECT_EQ("OrvexEngine.OrvexException: Invoke repeat rate has to be larger than 0.00001F)",
              Script("InvokeRepeating", {behaviour->GetInstance(), &tooSmall}).Exception());
    MonoObject* invoking = Script("IsInvoking", {behaviour->GetInstance()}).result;
    ASSERT_NE(nullptr, invoking);
    // The refused request must not leave a call pending.
    EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(invoking)));

    // The counter is static and may already hold earlier calls, so only the difference is
    // compared.
    int before = InvokedCalls();
    float once = 0.0f;
    ManagedOutcome outcome = Script("InvokeRepeating", {behaviour->GetInstance(), &once});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    // Frames at 0.1, 0.2 and 0.3 give a wrongly repeating call the chance to show itself.
    for (int frame = 0; frame < 3; ++frame) {
        time->SetTime(0.1 * (frame + 1));
        RunDelayedCalls();
    }
    EXPECT_EQ(before + 1, InvokedCalls());
}
