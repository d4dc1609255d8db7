/*
 * Runs curve scripts through the managed runtime and checks key sorting, index limits and the
 * exception for a curve that lost its native part.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

namespace {

class CurveBindingTest : public BindingTest {
protected:
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("CurveScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
};

}  // namespace

TEST_F(CurveBindingTest, SetKeysSortsByTimeAndANullArrayEmptiesTheCurve) {
    ManagedOutcome outcome = Call("SortedKeys");
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    // The last group shows the null array: a curve of zero keys, not an exception.
    EXPECT_EQ("3: 0=0 1=10 2=20 | 10 -1 3 | 3: 1=10 2=20 3=30 | 0:", ManagedText(outcome.result));
}

TEST_F(CurveBindingTest, KeyIndicesOutsideTheKeysRaiseWithAnEmptyMessage) {
    // Index 1 passes below and 2 fails here, so the limit is the key count itself; negative
    // indices fail too.
    for (int index : {-1, 2, 100}) {
        EXPECT_EQ("System.IndexOutOfRangeException: ", Call("KeyAt", {&index}).Exception()) << index;
    }
    int inside = 1;
    EXPECT_FALSE(Call("KeyAt", {&inside}).raised);
    int past = 1;
    EXPECT_EQ("System.IndexOutOfRangeException: ", Call("RemoveAt", {&past}).Exception());
}

TEST_F(CurveBindingTest, ACurveWithoutItsNativeCurveRaisesWithoutMessage) {
    EXPECT_EQ("System.NullReferenceException: ", Call("AfterCleanup").Exception());
}
