/*
 * Checks how messages get their numbers, how callback tables are resolved against those numbers,
 * and how a message sent to a class ID reaches a callback. The fixture initializes a handler,
 * which writes each message's index into its identifier. A test then fills a vector of
 * ClassMessageTable indexed by class ID, passes it to ResolveCallbacks and sends messages with
 * HandleMessage. Deliveries are noted in a static list, so an empty list shows that a message was
 * dropped. Initialize has to come before any index is read from an identifier.
 */
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MessageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        handler.Initialize();
        calls.clear();
    }

    // Static, so it can be registered without a fixture instance; that makes calls static too,
    // which is why SetUp clears it. The object is ignored, which lets the tests pass nullptr for
    // it.
    static void Record(Object*, int messageIndex, MessageData& data) { calls.push_back({messageIndex, data.data}); }
    // Accepts a single index, picked by the test. The starting value -1 matches no numbered
    // message.
    static bool ScriptHandles(Object*, int messageIndex) { return messageIndex == scriptMessage; }

    int Index(MessageIdentifier& identifier) const { return identifier.messageID; }

    MessageHandler handler;
    static std::vector<std::pair<int, intptr_t>> calls;
    static int scriptMessage;
};

std::vector<std::pair<int, intptr_t>> MessageHandlerTest::calls;
int MessageHandlerTest::scriptMessage = -1;

}  // namespace

TEST_F(MessageHandlerTest, NumbersTheMessagesInNameOrder) {
    // The position in this sorted list is the expected index: OnTransformChanged is 32 and
    // OnTriggerEnter 33. A name that begins another sorts first, as OnDidModifyMesh does before
    // OnDidModifyMeshBounds. Adding a message shifts the index of each one after it.
    const char* const names[] = {
        "ForceRecreateCollider", "OnApplicationFocus", "OnApplicationPause", "OnApplicationQuit",
        "OnBecameInvisible", "OnBecameVisible", "OnCollisionEnter", "OnCollisionExit", "OnCollisionStay",
        "OnConnectedToServer", "OnControllerColliderHit", "OnDidAddComponent", "OnDidModifyMesh",
        "OnDidModifyMeshBounds", "OnDidModifyMeshDelete", "OnDidModifyMeshValidity", "OnDisconnectedFromMasterServer",
        "OnDisconnectedFromServer", "OnFailedToConnect", "OnFailedToConnectToMasterServer", "OnJointBreak",
        "OnLayersChanged", "OnLevelWasLoaded", "OnMasterServerEvent", "OnParticleCollision", "OnPlayerConnected",
        "OnPlayerDisconnected", "OnPostRender", "OnPreCull", "OnPreRender", "OnServerInitialized", "OnTerrainChanged",
        "OnTransformChanged", "OnTriggerEnter", "OnTriggerExit", "OnTriggerStay", "OnWillRenderObject",
        "SetLightmapIndex", "ShiftLightmapIndex",
    };
    ASSERT_EQ(39, handler.GetMessageCount());
    for (int i = 0; i < 39; ++i) {
        EXPECT_STREQ(names[i], handler.GetMessageName(i)) << i;
        EXPECT_EQ(i, handler.MessageNameToIndex(names[i]));
        EXPECT_EQ(i, handler.GetMessageIdentifier(i).messageID);
    }
    EXPECT_EQ(33, Index(kOnTriggerEnter));
    EXPECT_EQ(56, handler.GetMessageParameterClassID(33));
    // A notification gets no number: its identifier holds -1, and looking up its name also gives
    // -1.
    EXPECT_EQ(-1, Index(kDestroyedComponentNotification));
    EXPECT_EQ(-1, handler.MessageNameToIndex("OnDestroyedComponent"));
}

TEST_F(MessageHandlerTest, ConflictingDefinitionsAreReportedAndTheFirstStays) {
    MessageIdentifier first("OnTestMessage", 1, 100000);
    MessageIdentifier same("OnTestMessage", 1, 100000);
    MessageIdentifier otherParameter("OnTestMessage", 1, 100001, "Other");
    MessageIdentifier otherOptions("OnTestMessage", 5, 100000);
    MessageIdentifier notified("OnTestNotification", 2);
    ReportRecorder reports;
    MessageHandler local;
    local.Initialize({&first, &same, &otherParameter, &otherOptions, &notified});

    const std::string definitions =
        "There are conflicting definitions of the message: OnTestMessage. The parameter of one message has to be the "
        "same across all definitions of that message.";
    // One differing parameter leads to two reports, which fits comparing each definition with the
    // one before it: 100000 against 100001, then 100001 against 100000. The last definition also
    // differs in its options, 5 against 1, hence the third report.
    EXPECT_EQ((std::vector<std::string>{definitions, definitions,
                                        "There are conflicting options of the message: OnTestMessage"}),
              reports.messages());
    EXPECT_EQ(1, local.GetMessageCount());
    EXPECT_EQ(100000, local.GetMessageParameterClassID(0));
    // Definitions that share a name share one index, even when their options conflict.
    EXPECT_EQ(0, same.messageID);
    EXPECT_EQ(0, otherOptions.messageID);
    EXPECT_EQ(-1, notified.messageID);
}

TEST_F(MessageHandlerTest, AHandlerWithTheWrongParameterIsNeverCalled) {
    // The vector is indexed by class ID, so 221 tables cover the IDs 0 to 220.
    std::vector<ClassMessageTable> tables(221);
    // OnTriggerEnter carries parameter class 56, so registering it with 2 is a mismatch, while
    // OnTriggerExit below is registered with the matching 56.
    tables[65].RegisterCallback(Index(kOnTriggerEnter), Record, 2);
    tables[65].RegisterCallback(Index(kOnTriggerExit), Record, 56);
    ReportRecorder reports;
    handler.ResolveCallbacks(tables);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ(
        "The message: OnTriggerEnter in the class with classID: 65 uses a parameter type that is different from the "
        "message's parameter type: 2 != 56.",
        reports.messages()[0]);

    // Resolving drops the mismatched callback alone; the class keeps its other one. Sending the
    // dropped message then does nothing, so the callback never receives data of a type it was not
    // written for.
    EXPECT_FALSE(handler.HasMessageCallback(65, Index(kOnTriggerEnter)));
    EXPECT_TRUE(handler.HasMessageCallback(65, Index(kOnTriggerExit)));
    MessageData data;
    data.type = 56;
    data.data = 7;
    handler.HandleMessage(nullptr, 65, Index(kOnTriggerEnter), data);
    EXPECT_TRUE(calls.empty());
    handler.HandleMessage(nullptr, 65, Index(kOnTriggerExit), data);
    EXPECT_EQ((std::vector<std::pair<int, intptr_t>>{{Index(kOnTriggerExit), 7}}), calls);
}

TEST_F(MessageHandlerTest, ClassesInheritTheirBasesCallbacks) {
    std::vector<ClassMessageTable> tables(221);
    tables[2].RegisterCallback(Index(kLayersChanged), Record, 0);
    tables[56].RegisterCallback(Index(kForceRecreateCollider), Record, 0);
    // Merging has to come before resolving, since ResolveCallbacks works from the tables as they
    // stand. Class 135 registers nothing itself and gets one callback from class 2 and one from
    // class 56.
    MessageHandler::MergeBaseClassCallbacks(tables);
    handler.ResolveCallbacks(tables);
    EXPECT_TRUE(handler.HasMessageCallback(135, Index(kLayersChanged)));
    EXPECT_TRUE(handler.HasMessageCallback(135, Index(kForceRecreateCollider)));
    EXPECT_TRUE(handler.HasMessageCallback(2, Index(kLayersChanged)));
    // Inheritance runs from base to derived only: class 2 does not pick up what class 56
    // registered, and class 18 gets nothing from either.
    EXPECT_FALSE(handler.HasMessageCallback(2, Index(kForceRecreateCollider)));
    EXPECT_FALSE(handler.HasMessageCallback(18, Index(kLayersChanged)));
}

TEST_F(MessageHandlerTest, ClassIdsAndIndicesOutsideTheTablesHandleNothing) {
    std::vector<ClassMessageTable> tables(221);
    tables[220].RegisterCallback(Index(kLayersChanged), Record, 0);
    handler.ResolveCallbacks(tables);
    struct Case {
        int classID;
        int messageIndex;
    };
    // Each case sits on or beyond an edge: 220 is the last class ID with a table, so 221 is the
    // first outside, and 39 is the first index past the 39 messages.
    for (Case c : {Case{-1, 0}, Case{221, 0}, Case{100000, 0}, Case{220, -1}, Case{220, 39}}) {
        EXPECT_FALSE(handler.HasMessageCallback(c.classID, c.messageIndex)) << c.classID << " " << c.messageIndex;
        EXPECT_FALSE(handler.WillHandleMessage(nullptr, c.classID, c.messageIndex));
        MessageData data;
        handler.HandleMessage(nullptr, c.classID, c.messageIndex, data);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(handler.HasMessageCallback(220, Index(kLayersChanged)));
}

TEST_F(MessageHandlerTest, DeliveryToOneClassSwitchesOffAndBackOn) {
    std::vector<ClassMessageTable> tables(221);
    tables[4].RegisterCallback(Index(kTransformChanged), Record, 0);
    tables[8].RegisterCallback(Index(kTransformChanged), Record, 0);
    handler.ResolveCallbacks(tables);
    // The switch covers one pair of class and message, so class 8 goes on receiving the same
    // message.
    handler.SetMessageEnabled(4, Index(kTransformChanged), false);
    MessageData data;
    data.data = 7;
    handler.HandleMessage(nullptr, 4, Index(kTransformChanged), data);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(handler.HasMessageCallback(4, Index(kTransformChanged)));
    EXPECT_TRUE(handler.HasMessageCallback(8, Index(kTransformChanged)));
    handler.SetMessageEnabled(4, Index(kTransformChanged), true);
    handler.HandleMessage(nullptr, 4, Index(kTransformChanged), data);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(7, calls[0].second);
    // Switching on never makes a class handle what it has no callback for.
    handler.SetMessageEnabled(18, Index(kTransformChanged), true);
    EXPECT_FALSE(handler.HasMessageCallback(18, Index(kTransformChanged)));
    // Neither class ID -1 nor message index 100000 exists; these calls only have to return.
    handler.SetMessageEnabled(-1, 0, true);
    handler.SetMessageEnabled(4, 100000, false);
}

TEST_F(MessageHandlerTest, TheForwarderTakesScriptMessagesOnly) {
    std::vector<ClassMessageTable> tables(221);
    tables[114].SetForwarder(Record, ScriptHandles);
    // Registering a null callback is not the same as registering none: it keeps the forwarder from
    // taking this message for the class.
    tables[114].RegisterCallback(Index(kTransformChanged), nullptr, 0);
    handler.ResolveCallbacks(tables);
    scriptMessage = Index(kBecameVisible);

    EXPECT_TRUE(handler.HasMessageCallback(114, Index(kBecameVisible)));
    // HasMessageCallback is true here though ScriptHandles would refuse this index: it tells that
    // a forwarder is in place, without asking it. WillHandleMessage does ask, so it is false below
    // for OnBecameInvisible.
    EXPECT_TRUE(handler.HasMessageCallback(114, Index(kOnWillRenderObject)));
    EXPECT_FALSE(handler.HasMessageCallback(114, Index(kTransformChanged)));
    EXPECT_TRUE(handler.WillHandleMessage(nullptr, 114, Index(kBecameVisible)));
    EXPECT_FALSE(handler.WillHandleMessage(nullptr, 114, Index(kBecameInvisible)));
    EXPECT_FALSE(handler.WillHandleMessage(nullptr, 114, Index(kTransformChanged)));

    MessageData data;
    handler.HandleMessage(nullptr, 114, Index(kBecameVisible), data);
    handler.HandleMessage(nullptr, 114, Index(kTransformChanged), data);
    // Only the message the script accepts arrives. Its 0 is the value a default MessageData holds.
    EXPECT_EQ((std::vector<std::pair<int, intptr_t>>{{Index(kBecameVisible), 0}}), calls);
}

TEST(ClassMessageTable, LookupsBeyondTheTableAreEmpty) {
    ClassMessageTable table;
    EXPECT_EQ(nullptr, table.GetCallback(5));
    EXPECT_EQ(0, table.GetParameterClassID(5));
    EXPECT_EQ(nullptr, table.GetCallback(-1));
    table.RegisterCallback(3, [](Object*, int, MessageData&) {}, 56);
    // Registering index 3 grows the table to 4 entries. The skipped index 1 reads like one beyond
    // the end: null callback, parameter 0.
    EXPECT_EQ(4u, table.Size());
    EXPECT_EQ(nullptr, table.GetCallback(1));
    EXPECT_EQ(0, table.GetParameterClassID(1));
    EXPECT_EQ(56, table.GetParameterClassID(3));
}

// The stand-in for an index out of range must not join the messages a later start numbers.
TEST_F(MessageHandlerTest, TheAnswerForNoMessageIsNeverNumbered) {
    ReportRecorder reports;
    EXPECT_STREQ("", handler.GetMessageIdentifier(-1).name);
    for (const MessageIdentifier* registered : MessageIdentifier::GetRegisteredMessages()) {
        EXPECT_STRNE("", registered->name);
    }
    // Starting again numbers the registered messages afresh. An extra entry would raise the count
    // above 39, and one sorted before OnTriggerEnter would move it off 33.
    handler.Initialize();
    EXPECT_EQ(39, handler.GetMessageCount());
    EXPECT_EQ(33, Index(kOnTriggerEnter));
}
