/*
 * Checks that a release asked for on the main thread runs at once, while those from another thread
 * queue until RunMainThreadReleases. Note is the release function throughout: it appends the
 * object's letter to the shared gReleased, so order and repeats show up as text. The fixture
 * resets that record before each test.
 */
#include "Runtime/Utilities/MainThreadReleases.h"

#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

struct Released {
    std::string order;
    bool offMainThread = false;
};

Released gReleased;

void Note(void* object) {
    gReleased.order += *static_cast<const char*>(object);
    if (!CurrentThreadIsMainThread()) gReleased.offMainThread = true;
}

class MainThreadReleasesTest : public ::testing::Test {
protected:
    MainThreadReleasesTest() {
        // Drains the queue before the record is reset; a release left queued by an earlier test
        // would otherwise run later and add its letter to this test's text.
        RunMainThreadReleases();
        gReleased = Released();
    }
};

TEST_F(MainThreadReleasesTest, OnTheMainThreadTheObjectGoesAtOnceAndTheSlotIsCleared) {
    char object = 'a';
    void* slot = &object;
    ReleaseOnMainThread(Note, &slot);
    EXPECT_EQ("a", gReleased.order);
    EXPECT_EQ(nullptr, slot);
    ReleaseOnMainThread(Note, &slot);
    EXPECT_EQ("a", gReleased.order) << "an empty slot holds nothing to let go of";
}

TEST_F(MainThreadReleasesTest, FromAnotherThreadTheReleasesWaitForTheMainThreadAndRunThereInOrder) {
    char first = 'a';
    char second = 'b';
    void* firstSlot = &first;
    void* secondSlot = &second;
    void* emptySlot = nullptr;
    std::thread finalizer([&] {
        ReleaseOnMainThread(Note, &firstSlot);
        ReleaseOnMainThread(Note, &emptySlot);
        ReleaseOnMainThread(Note, &secondSlot);
    });
    // Joining first means gReleased is read with no other thread running, so the empty text proves
    // queueing and not a slow thread.
    finalizer.join();
    EXPECT_EQ("", gReleased.order);
    EXPECT_EQ(&first, firstSlot) << "a finalizer's wrapper is garbage: its slot is not written";

    RunMainThreadReleases();
    EXPECT_EQ("ab", gReleased.order);
    EXPECT_FALSE(gReleased.offMainThread);
    RunMainThreadReleases();
    EXPECT_EQ("ab", gReleased.order) << "each release runs once";
}

}  // namespace
