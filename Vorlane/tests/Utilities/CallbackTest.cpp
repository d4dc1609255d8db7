/*
 * Checks callbacks that wrap a plain function or an object with a member function, how shared
 * pointers own them, and a helper that fills a map by chained calls. The handlers read an int
 * through the untyped parameter and add it to a counter, so the counters show which handler ran
 * and with what value.
 */
#include "Utilities/Callback.h"
#include "Utilities/CreateMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Vorlane;

namespace {

int gStaticCalls = 0;
void staticHandler(void* parameters) { gStaticCalls += *static_cast<int*>(parameters); }

struct Receiver {
    virtual ~Receiver() {}
    virtual void handle(void* parameters) { base += *static_cast<int*>(parameters); }
    int base = 0;
    int derived = 0;
};

// Counts in a separate field, so a test can tell the override from the base version.
struct DerivedReceiver : Receiver {
    void handle(void* parameters) override { derived += *static_cast<int*>(parameters); }
};

TEST(CallbackTest, FunctionPointerFormCallsOnlyWhenSet) {
    int amount = 3;
    Callback empty;
    // An unset callback must simply return; there is no counter to compare here.
    empty.invoke(&amount);
    gStaticCalls = 0;
    Callback callback(&staticHandler);
    callback.invoke(&amount);
    EXPECT_EQ(3, gStaticCalls);
}

TEST(CallbackTest, MemberFormRunsTheOverrideAndNothingWithoutObjectOrMethod) {
    int amount = 2;
    DerivedReceiver receiver;
    // The pointer names the base method, but a call through a pointer to a virtual member still
    // picks the override, so derived grows and base stays 0.
    MemberCallback<Receiver> bound(&receiver, &Receiver::handle);
    bound.invoke(&amount);
    EXPECT_EQ(2, receiver.derived);
    EXPECT_EQ(0, receiver.base);

    MemberCallback<Receiver> noObject(nullptr, &Receiver::handle);
    noObject.invoke(&amount);
    MemberCallback<Receiver> noMethod(&receiver, nullptr);
    noMethod.invoke(&amount);
    EXPECT_EQ(2, receiver.derived);
}

// Both pointers share one count, which falls from 2 to 1 when typed lets go. The end of the scope
// deletes the callback, while the receiver remains the test's to delete.
TEST(CallbackTest, ReleasingTheLastPointerDeletesTheCallbackButNotTheObject) {
    Receiver* receiver = new Receiver();
    {
        SharedPtr<MemberCallback<Receiver> > typed(new MemberCallback<Receiver>(receiver, &Receiver::handle));
        CallbackPtr callback = static_pointer_cast<Callback>(typed);
        EXPECT_EQ(2, callback.use_count());
        typed.reset();
        EXPECT_EQ(1, callback.use_count());
        int amount = 5;
        callback->invoke(&amount);
    }
    EXPECT_EQ(5, receiver->base);  // still alive, and readable under the address sanitizer
    delete receiver;
}

// A count of 1 means the helper kept no reference of its own. The receiver lives on the stack, so
// the callback must not delete it.
TEST(CallbackTest, MakeMemberCallbackHandsOverOneReference) {
    Receiver receiver;
    CallbackPtr callback = makeMemberCallback(&receiver, &Receiver::handle);
    EXPECT_EQ(1, callback.use_count());
    int amount = 4;
    callback->invoke(&amount);
    EXPECT_EQ(4, receiver.base);
}

// The second "a" replaces 1 with 3 and adds no entry, which leaves two keys.
TEST(CreateMapTest, ChainsPairsAndKeepsTheLastValueOfAKey) {
    std::map<std::string, int> table = Utilities::create_map<std::string, int>("a", 1)("b", 2)("a", 3);
    EXPECT_EQ(2u, table.size());
    EXPECT_EQ(3, table["a"]);
    EXPECT_EQ(2, table["b"]);
}

}  // namespace
