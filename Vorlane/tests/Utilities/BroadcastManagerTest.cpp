/*
 * Sends messages through the shared broadcast manager to recorders that log what reaches them, and
 * checks filtering, order, early stops and receivers that come or go while a message is on its
 * way. A recorder joins the manager's list when it is constructed and leaves it when it is
 * destroyed, so declaring one in a test is its registration. The recorders of a test append to the
 * fixture's one list, which makes the order across receivers visible. The manager is dropped
 * before and after each test, so no receiver or state carries over.
 */
#include "Utilities/BroadcastManager.h"
#include "Utilities/MessageReceiver.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;

namespace {

typedef std::vector<std::string> Calls;

// Writes "name:id" for every message it gets, then does what the test asked of it.
class Recorder : public MessageReceiver {
public:
    Recorder(const std::string& name, int mask, Calls* calls)
        : MessageReceiver(static_cast<MessageCategory>(mask)), mName(name), mCalls(calls) {}

    int reply = 0;
    bool destroySelf = false;
    std::unique_ptr<Recorder>* spawnInto = nullptr;
    unsigned int forwardOn = 0;
    unsigned int forwardAs = 0;

    int messageRx(const Message& message) override {
        mCalls->push_back(mName + ":" + std::to_string(message.mID));
        // Spawning happens once, while the target is still empty. The new recorder has no spawn
        // target of its own, so the chain ends there.
        if (spawnInto && !*spawnInto) {
            spawnInto->reset(new Recorder(mName + "+", MC_GAME, mCalls));
        }
        // The forwarded id must differ from forwardOn, or the nested delivery would come back here
        // and recurse without end.
        if (forwardOn != 0 && message.mID == forwardOn) {
            BroadcastManager::getInstancePtr()->messageTx(Message(MC_GAME, forwardAs));
        }
        // The reply is copied to a local because the member no longer exists after delete this.
        int result = reply;
        if (destroySelf) {
            delete this;
        }
        return result;
    }

private:
    std::string mName;
    Calls* mCalls;
};

class BroadcastManagerTest : public ::testing::Test {
protected:
    void SetUp() override { delete BroadcastManager::getInstancePtr(); }
    void TearDown() override { delete BroadcastManager::getInstancePtr(); }

    int send(int category, unsigned int id) {
        return BroadcastManager::getInstancePtr()->messageTx(Message(static_cast<MessageCategory>(category), id));
    }

    Calls calls;
};

// A receiver is chosen when its mask shares a bit with the category. 17 is 16 + 1 and so reaches A
// and B as well as C, while 64 lies just above the six bits of 63 and reaches nobody.
TEST_F(BroadcastManagerTest, MasksChooseTheReceiversInRegistrationOrder) {
    Recorder a("A", 16, &calls);
    Recorder b("B", 1, &calls);
    Recorder c("C", 63, &calls);
    const struct {
        int category;
        Calls expected;
    } cases[] = {
        {16, {"A:5", "C:5"}},
        {1, {"B:5", "C:5"}},
        {2, {"C:5"}},
        {17, {"A:5", "B:5", "C:5"}},
        {64, {}},
    };
    for (const auto& item : cases) {
        calls.clear();
        EXPECT_EQ(0, send(item.category, 5));
        EXPECT_EQ(item.expected, calls) << item.category;
    }
}

// The reply that ends the delivery is also what the sender gets back. In the second round A
// answers 0, so the message goes on to C, whose 7 is returned; B's mask leaves it out of both
// rounds.
TEST_F(BroadcastManagerTest, DeliveryStopsAtTheFirstNonZeroReply) {
    Recorder a("A", 16, &calls);
    Recorder b("B", 1, &calls);
    Recorder c("C", 63, &calls);
    a.reply = 1;
    EXPECT_EQ(1, send(16, 29));
    EXPECT_EQ(Calls{"A:29"}, calls);

    a.reply = 0;
    c.reply = 7;
    calls.clear();
    EXPECT_EQ(7, send(16, 72));
    EXPECT_EQ((Calls{"A:72", "C:72"}), calls);
}

// When A leaves the list, B moves up into its place while the delivery goes on to the next place,
// now held by C. B therefore misses message 1 but gets message 2. A has to come from new because
// it deletes itself.
TEST_F(BroadcastManagerTest, AReceiverDestroyedDuringDeliveryPassesOverTheOneBehindIt) {
    Recorder* a = new Recorder("A", 16, &calls);
    a->destroySelf = true;
    Recorder b("B", 16, &calls);
    Recorder c("C", 16, &calls);
    send(16, 1);
    EXPECT_EQ((Calls{"A:1", "C:1"}), calls);
    calls.clear();
    send(16, 2);
    EXPECT_EQ((Calls{"B:2", "C:2"}), calls);
}

TEST_F(BroadcastManagerTest, TheLastReceiverDestroyingItselfEndsTheDelivery) {
    Recorder a("A", 16, &calls);
    Recorder* b = new Recorder("B", 16, &calls);
    b->destroySelf = true;
    EXPECT_EQ(0, send(16, 1));
    EXPECT_EQ((Calls{"A:1", "B:1"}), calls);
    calls.clear();
    send(16, 2);
    EXPECT_EQ(Calls{"A:2"}, calls);
}

// The new recorder joins at the end of the list, and the running delivery still gets that far.
TEST_F(BroadcastManagerTest, AReceiverCreatedDuringDeliveryGetsTheSameMessage) {
    std::unique_ptr<Recorder> spawned;
    Recorder a("A", 16, &calls);
    a.spawnInto = &spawned;
    Recorder b("B", 16, &calls);
    send(16, 3);
    EXPECT_EQ((Calls{"A:3", "B:3", "A+:3"}), calls);
}

// A sends message 2 from inside its handling of message 1, so both receivers see 2 before B gets
// 1.
TEST_F(BroadcastManagerTest, NestedMessagesAreDeliveredFirst) {
    Recorder a("A", 16, &calls);
    a.forwardOn = 1;
    a.forwardAs = 2;
    Recorder b("B", 16, &calls);
    send(16, 1);
    EXPECT_EQ((Calls{"A:1", "A:2", "B:2", "B:1"}), calls);
}

// The copy shares the call list, so a second "A:1" would show if it were registered. Its
// destructor still tries to leave the list, finds no entry and logs a fatal message with the count
// of 1 that stands for the original.
TEST_F(BroadcastManagerTest, ACopyIsNotRegisteredAndItsEndLeavesTheOriginal) {
    Recorder original("A", 16, &calls);
    VorlaneTest::LogCapture log;
    {
        Recorder copy(original);
        send(16, 1);
        EXPECT_EQ(Calls{"A:1"}, calls);
    }
    bool fatal = false;
    for (const auto& entry : log.entries()) {
        fatal = fatal || (entry.severity == Logger::FATAL && entry.message == "not found!  new count 1\n");
    }
    EXPECT_TRUE(fatal);
    calls.clear();
    send(16, 2);
    EXPECT_EQ(Calls{"A:2"}, calls);
}

TEST_F(BroadcastManagerTest, LogsRegistrationAndDelivery) {
    VorlaneTest::LogCapture log;
    {
        // The inner scope ends the recorder while the log is still capturing, so the removal
        // messages can be checked too.
        Recorder a("A", 16, &calls);
        send(16, 11);
    }
    EXPECT_TRUE(log.contains("BroadcastManager::BroadcastManager()\n"));
    EXPECT_TRUE(log.contains(") count 0\n"));
    EXPECT_TRUE(log.contains("BroadcastManager::messageTx( cat:16, id:11 )...\n"));
    EXPECT_TRUE(log.contains("MessageReceiver::~MessageReceiver()\n"));
    EXPECT_TRUE(log.contains("found.  new count 0\n"));
    EXPECT_EQ(0u, log.errorCount());
}

}  // namespace
