/*
 * Follows a request for user authorization from the asking, through the dialog, to the reply or a
 * reset. Capabilities are bits in a mask, and 1 and 2 are granted from the start. The manager and
 * the caller each hold a reference to a pending operation, so the tests also watch who releases
 * last. Dialogs are faked by a set of ids, and log messages are collected in the fixture for
 * comparison.
 */
#include "Runtime/Utilities/UserAuthorizationManager.h"

#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A made-up address that the tests just compare; it must not be dereferenced.
Object* const kDialogBehaviour = reinterpret_cast<Object*>(0x2000);

// The dialog game objects that exist, by instance id.
struct Dialogs {
    static inline std::set<int> live;
    // The constructor does not reset this counter, so a dialog id from one test does not return in
    // the next.
    static inline int nextID = 100;
    static inline int made = 0;
};

UserAuthorizationDialogServices FakeDialogs() {
    UserAuthorizationDialogServices services;
    services.createDialog = []() {
        ++Dialogs::made;
        Dialogs::live.insert(Dialogs::nextID);
        return Dialogs::nextID++;
    };
    services.dialogExists = [](int id) { return Dialogs::live.count(id) != 0; };
    services.destroyDialog = [](int id) { Dialogs::live.erase(id); };
    services.findScriptBehaviour = [](int id) { return Dialogs::live.count(id) ? kDialogBehaviour : nullptr; };
    return services;
}

// Points at the running fixture's list, so the log callback has to be removed before that list is
// destroyed; the fixture's destructor does so.
std::vector<std::string>* gErrors = nullptr;
void RecordError(const std::string& message, const std::string&, int) { gErrors->push_back(message); }

int gCompletions = 0;
Object* LiveBehaviour(int) { return kDialogBehaviour; }
void Completed(Object*, void*) { ++gCompletions; }

class UserAuthorizationManagerTest : public ::testing::Test {
protected:
    UserAuthorizationManagerTest() {
        Dialogs::live.clear();
        Dialogs::made = 0;
        gCompletions = 0;
        gErrors = &errors;
        SetLogMessageCallback(RecordError);
        UserAuthorizationManager::SetDialogServices(FakeDialogs());
        AsyncOperation::SetLiveObjectLookup(LiveBehaviour);
    }
    ~UserAuthorizationManagerTest() override {
        SetLogMessageCallback(nullptr);
        UserAuthorizationManager::SetDialogServices(UserAuthorizationDialogServices());
        AsyncOperation::SetLiveObjectLookup(nullptr);
    }

    std::vector<std::string> errors;
    UserAuthorizationManager manager;
};

}  // namespace

TEST_F(UserAuthorizationManagerTest, AskingForGrantedCapabilitiesIsDoneAtOnce) {
    EXPECT_TRUE(manager.HasUserAuthorization(0));
    EXPECT_TRUE(manager.HasUserAuthorization(3));
    // The bit is already granted, so the operation comes back done, nothing becomes pending, and
    // the caller has the sole reference: its Release returns true.
    AsyncOperation* operation = manager.RequestUserAuthorization(1);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(0, manager.GetPendingRequest());
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(operation->Release());
}

TEST_F(UserAuthorizationManagerTest, AGrantedReplyCompletesTheRequestAndRemovesTheDialog) {
    AsyncOperation* operation = manager.RequestUserAuthorization(4);
    operation->SetCompletionCallback(Completed, 7, nullptr, nullptr);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(4, manager.GetPendingRequest());
    // One reference belongs to the caller and one to the manager while the request is pending.
    EXPECT_EQ(2, operation->GetReferenceCount());

    EXPECT_EQ(kDialogBehaviour, manager.GetAuthorizationDialog());
    // The dialog is made on the first ask and found again on the second, hence a single creation.
    EXPECT_EQ(kDialogBehaviour, manager.GetAuthorizationDialog());
    EXPECT_EQ(1, Dialogs::made);

    // While a request is pending, another one gets a finished operation and an error in the log;
    // the first stays pending.
    AsyncOperation* second = manager.RequestUserAuthorization(4);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ((std::vector<std::string>{"A RequestUserAuthorization is already pending."}), errors);
    second->Release();

    // The script still holds its reference, so the manager's release does not destroy it.
    EXPECT_FALSE(manager.ReplyToUserAuthorizationRequest(true));
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1, gCompletions);
    EXPECT_TRUE(manager.HasUserAuthorization(4));
    EXPECT_TRUE(Dialogs::live.empty());
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    EXPECT_TRUE(operation->Release());
}

TEST_F(UserAuthorizationManagerTest, ARefusalCompletesTheRequestWithoutGranting) {
    // 12 asks for bits 4 and 8 together, neither of them granted yet.
    AsyncOperation* operation = manager.RequestUserAuthorization(12);
    manager.GetAuthorizationDialog();
    // The script let go first: the reply's release is the last one.
    operation->Release();
    // True means that the last reference is gone, so operation must not be used from here on.
    EXPECT_TRUE(manager.ReplyToUserAuthorizationRequest(false));
    EXPECT_EQ(3, manager.GetGranted());
    EXPECT_TRUE(Dialogs::live.empty());
    // Nothing is pending any more, so a late approval returns false and grants nothing.
    EXPECT_FALSE(manager.ReplyToUserAuthorizationRequest(true));
    EXPECT_EQ(3, manager.GetGranted());
}

TEST_F(UserAuthorizationManagerTest, ResetForgetsTheRequestAndTheGrants) {
    AsyncOperation* operation = manager.RequestUserAuthorization(8);
    manager.ReplyToUserAuthorizationRequest(true);
    // The caller's reference has to be dropped before the variable is used for the next request.
    operation->Release();
    operation = manager.RequestUserAuthorization(16);
    // The grants go from 11 (3 plus 8) back to 3. The pending operation is completed, not
    // abandoned, and the manager drops its reference, which leaves the caller's Release as the
    // last.
    manager.Reset();
    EXPECT_EQ(3, manager.GetGranted());
    EXPECT_EQ(0, manager.GetPendingRequest());
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Release());
}
