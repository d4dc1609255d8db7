/*
 * Checks how a remote call is packed into a bit stream on the sending side and unpacked into a
 * script method on the receiving side. PackRPC compares the arguments with the method's
 * declaration on the target's scripts and writes them; InvokeRPC reads them back by the
 * declaration and calls the method. The script classes append each call to a static log, which the
 * tests compare as text, while refusals show up as recorded reports. Because that log is shared,
 * it is cleared before each test and again between cases that expect calls.
 */
#include "Runtime/Network/NetworkRPCPacking.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/StringCompressor.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"
#include "Runtime/Network/NetworkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Looks for a case-sensitive part of a message, so a report may carry extra text around the
// expected words.
bool Contains(const std::vector<std::string>& messages, const std::string& text) {
    for (const std::string& message : messages) {
        if (message.find(text) != std::string::npos) return true;
    }
    return false;
}

class NetworkRPCPackingTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        // The base class goes first, since the call below already needs the script classes to be
        // available.
        ScriptSceneTest::SetUp();
        CallStaticMethodOfClass(GameClass("RPCLog"), "Clear", nullptr);
    }
    std::string Calls() { return StaticStringField(GameClass("RPCLog"), "calls"); }

    // Calls a static factory of RPCTarget that builds the argument array. Value arguments are
    // passed as pointers to their storage, which here is the by-value vector and so lives until
    // the call returns. At most two values are passed on; {1, 2} fills both slots, and an empty
    // list leaves both null.
    MonoArray* Arguments(const char* factory, std::vector<int> values = {}) {
        void* pointers[2] = {};
        for (size_t i = 0; i < values.size() && i < 2; ++i) pointers[i] = &values[i];
        return reinterpret_cast<MonoArray*>(CallStaticMethodOfClass(GameClass("RPCTarget"), factory, pointers));
    }
    MonoArray* FloatArgument(float value) {
        void* pointers[1] = {&value};
        return reinterpret_cast<MonoArray*>(CallStaticMethodOfClass(GameClass("RPCTarget"), "Float", pointers));
    }
    // Scripts are attached in list order, which is the order that decides whose method is tried
    // first on arrival. The name "Target" also appears in some of the expected reports.
    GameObject& Target(std::vector<const char*> classes = {"RPCTarget"}) {
        GameObject& gameObject = *Make("Target");
        for (const char* className : classes) AddScript(gameObject, className);
        return gameObject;
    }
    // These values come back at the end of the "Everything" log line as "at 1.5 from 2 view
    // 0/7/0".
    NetworkMessageInfo Info() {
        NetworkMessageInfo info;
        info.timestamp = 1.5;
        info.sender = 2;
        info.viewID = NetworkViewID::AllocatedID(7);
        return info;
    }
};

TEST_F(NetworkRPCPackingTest, ArgumentsAreCheckedAgainstTheDeclaration) {
    // The bit count is compared only for a packed case and the report only for a refused one. The
    // arguments are functions, so each managed array is created right before its use instead of
    // being kept in the table. The reports for too many and too few parameters differ in the case
    // of "rpc", so their texts can't be merged.
    struct Case {
        const char* method;
        std::function<MonoArray*()> arguments;
        bool packed;
        size_t bits;
        const char* report;
    };
    const Case cases[] = {
        {"TakeInt", [&] { return Arguments("Int", {5}); }, true, 32, nullptr},
        {"IntOnly", [&] { return Arguments("Ints", {1, 2}); }, false, 0,
         "Sending RPC 'IntOnly' failed because the number of supplied parameters doesn't match the rpc declaration. "
         "Expected 1 but got 2 parameters."},
        {"TwoInts", [&] { return Arguments("Int", {1}); }, false, 0,
         "Sending RPC 'TwoInts' failed because the number of supplied parameters doesn't match the RPC declaration. "
         "Expected 2 but got 1 parameters."},
        {"IntOnly", [&] { return FloatArgument(1.5f); }, false, 0,
         "Sending RPC failed because 'IntOnly' parameter 0 didn't match the RPC declaration. Expected 'System.Int32' "
         "but got 'System.Single'"},
        {"IntOnly", [&] { return Arguments("Null"); }, false, 0,
         "Sending RPC failed because 'IntOnly' parameter 0 was null"},
        {"TakeColor", [&] { return Arguments("AColor"); }, false, 0,
         "Sending RPC failed because 'TakeColor' parameter 0 (OrvexEngine.Color) is not supported."},
        {"TakeInts", [&] { return Arguments("IntArray"); }, false, 0,
         "Sending RPC failed because 'TakeInts' parameter 0 (System.Int32[]) is not supported."},
        {"TakeDouble", [&] { return Arguments("ADouble"); }, false, 0,
         "Sending RPC failed because 'TakeDouble' parameter 0 (System.Double) is not supported."},
        {"NotMarked", [&] { return Arguments("Int", {1}); }, false, 0,
         "RPC call failed because the function 'NotMarked' in 'RPCTarget' does not have the RPC attribute. You need "
         "to add the RPC attribute in front of the function declaration"},
        {"Missing", [&] { return Arguments("Int", {1}); }, false, 0,
         "RPC call failed because the function 'Missing' does not exist in the any script attached to'Target'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        GameObject& target = Target();
        MonoArray* arguments = c.arguments();
        ASSERT_NE(nullptr, arguments);
        // Recording starts after the target and arguments exist, so the messages checked below
        // come from PackRPC alone.
        ReportRecorder reports;
        NetKit::BitStream stream;
        EXPECT_EQ(c.packed, PackRPC(target, c.method, stream, arguments));
        if (c.packed) {
            EXPECT_EQ(c.bits, stream.GetNumberOfBitsUsed());
            EXPECT_TRUE(reports.messages().empty());
        } else {
            EXPECT_TRUE(Contains(reports.messages(), c.report)) << (reports.messages().empty() ? "" : reports.messages()[0]);
        }
    }
}

TEST_F(NetworkRPCPackingTest, EverySupportedTypeArrivesAsSent) {
    GameObject& sender = Target();
    NetKit::BitStream stream;
    ASSERT_TRUE(PackRPC(sender, "Everything", stream, Arguments("EverythingArguments")));
    // bool, int, float, "héllo" (16-bit count, 6 bytes), player, short view id, vector,
    // quaternion, 3 bytes with their count; the message info takes nothing.
    EXPECT_EQ(1u + 32 + 32 + (16 + 48) + 32 + 16 + 96 + 128 + (32 + 24), stream.GetNumberOfBitsUsed());

    // A second object with the same script receives the call, so the values can reach it only
    // through the stream.
    GameObject& receiver = Target();
    EXPECT_TRUE(InvokeRPC(receiver, "Everything", stream, Info()));
    // The escapes spell the two UTF-8 bytes of the accented letter. A hex escape runs on through
    // any following hex digits, so this works only because the next character is an "l".
    EXPECT_EQ("Everything True -7 2.5 h\xc3\xa9llo 3 0/42/0 1,2,3 0.5,0.25,0.125,1 3:9 at 1.5 from 2 view 0/7/0;",
              Calls());
}

TEST_F(NetworkRPCPackingTest, TheSenderWritesOnceAndEveryScriptWithTheMethodMustAccept) {
    NetKit::BitStream stream;
    // Two scripts declare the method, yet the argument is written once: 32 bits, not 64.
    ASSERT_TRUE(PackRPC(Target({"RPCTarget", "RPCSecond"}), "IntOnly", stream, Arguments("Int", {5})));
    EXPECT_EQ(32u, stream.GetNumberOfBitsUsed());

    ReportRecorder reports;
    NetKit::BitStream refused;
    // RPCTarget would accept the int, but the other script declares a string, and one mismatch
    // refuses the whole call.
    EXPECT_FALSE(PackRPC(Target({"RPCTarget", "RPCOtherDeclaration"}), "IntOnly", refused, Arguments("Int", {5})));
    EXPECT_TRUE(Contains(reports.messages(), "Expected 'System.String' but got 'System.Int32'"));
}

// A script whose declaration doesn't fit, or whose method throws, is reported and the next one is
// tried. In the RPCGreedy case the second script still logs 5, so the failed attempt must not use
// up the stream's only value.
TEST_F(NetworkRPCPackingTest, TheReceiverRunsOnlyTheFirstScriptWhoseCallSucceeds) {
    struct Case {
        std::vector<const char*> scripts;
        const char* method;
        const char* calls;
        const char* report;
    };
    const Case cases[] = {
        {{"RPCTarget", "RPCSecond"}, "IntOnly", "IntOnly 5;", nullptr},
        {{"RPCGreedy", "RPCSecond"}, "IntOnly", "Second IntOnly 5;",
         "Failed to invoke arriving RPC method because the parameters didn't match the function declaration. "
         "'IntOnly' of 'RPCGreedy'."},
        {{"RPCTarget", "RPCSecond"}, "Throws", "Throws;Second Throws 5;", "thrown by RPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // SetUp runs once per test, not per case, so the log has to be emptied here or earlier
        // calls would show up in the comparison.
        CallStaticMethodOfClass(GameClass("RPCLog"), "Clear", nullptr);
        NetKit::BitStream stream;
        stream.WriteU32(5);
        ReportRecorder reports;
        EXPECT_TRUE(InvokeRPC(Target(c.scripts), c.method, stream, Info()));
        EXPECT_EQ(c.calls, Calls());
        if (c.report != nullptr) {
            EXPECT_TRUE(Contains(reports.messages(), c.report));
        }
    }
}

// The report is a warning, not a refusal: 4095 characters pass silently, 4096 are reported, and in
// both cases packing succeeds and the script sees the full length.
TEST_F(NetworkRPCPackingTest, AStringOfTheLimitIsReportedAndStillSentWhole) {
    const struct {
        int length;
        bool reported;
    } cases[] = {{4095, false}, {4096, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        CallStaticMethodOfClass(GameClass("RPCLog"), "Clear", nullptr);
        GameObject& target = Target();
        NetKit::BitStream stream;
        ReportRecorder reports;
        ASSERT_TRUE(PackRPC(target, "TakeString", stream, Arguments("Text", {c.length})));
        EXPECT_EQ(c.reported,
                  Contains(reports.messages(), "Strings sent via RPC calls may not be larger than 4096 UTF8 characters"));
        EXPECT_TRUE(InvokeRPC(target, "TakeString", stream, Info()));
        EXPECT_EQ("TakeString " + std::to_string(c.length) + ";", Calls());
    }
}

TEST_F(NetworkRPCPackingTest, AnEmptyByteArrayTravelsAsItsCountAlone) {
    GameObject& target = Target();
    NetKit::BitStream stream;
    ASSERT_TRUE(PackRPC(target, "TakeBytes", stream, Arguments("Bytes", {0})));
    ASSERT_EQ(32u, stream.GetNumberOfBitsUsed());
    // Starts at a value other than the expected one, so the zero below has to come from the read.
    uint32_t count = 1;
    ASSERT_TRUE(stream.ReadU32(count));
    EXPECT_EQ(0u, count);
    // Reading the count moved the read position to the end of the stream; InvokeRPC needs it back
    // at the start.
    stream.SetReadOffset(0);
    EXPECT_TRUE(InvokeRPC(target, "TakeBytes", stream, Info()));
    EXPECT_EQ("TakeBytes 0;", Calls());
}

TEST_F(NetworkRPCPackingTest, AMethodReturningAnEnumeratorRunsOnAsACoroutine) {
    GameObject& target = Target();
    NetKit::BitStream stream;
    stream.WriteU32(4);
    EXPECT_TRUE(InvokeRPC(target, "Later", stream, Info()));
    // The part before the first yield runs inside InvokeRPC itself; the rest is left to the one
    // coroutine counted below.
    EXPECT_EQ("Later started 4;", Calls());
    // The cast is unchecked and relies on the script being the component at index 1.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(target.GetComponentAtIndex(1));
    EXPECT_EQ(1u, behaviour->GetCoroutineCount());
    // A null yield resumes in the next frame's pass.
    time->Update();
    time->SetTime(0.1);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("Later started 4;Later resumed;", Calls());
}

TEST_F(NetworkRPCPackingTest, ArrivingCallsThatDoNotFitTheirDeclarationRunNothing) {
    // Each stream holds less than its declaration or its own count asks for, except in the last
    // case, where the name is unknown. A count of 1000 is followed by 2 bytes, for example, and
    // the int gets 16 of its 32 bits. The unknown-name report reads "in any script" here but "in
    // the any script" when sending, so the two texts aren't interchangeable.
    struct Case {
        const char* name;
        const char* method;
        std::function<void(NetKit::BitStream&)> write;
        const char* report;
    };
    const char* const mismatch = "Failed to invoke arriving RPC method because the parameters didn't match";
    const Case cases[] = {
        {"byte count past the end", "TakeBytes",
         [](NetKit::BitStream& s) {
             s.WriteU32(1000);
             s.WriteU16(0xABCD);
         },
         mismatch},
        {"byte count of 4 GB", "TakeBytes", [](NetKit::BitStream& s) { s.WriteU32(0xFFFFFFFFu); }, mismatch},
        {"truncated int", "IntOnly", [](NetKit::BitStream& s) { s.WriteU16(5); }, mismatch},
        {"string count past the end", "TakeString",
         [](NetKit::BitStream& s) {
             s.WriteU16(500);
             s.WriteU8('a');
         },
         mismatch},
        {"empty stream", "Everything", [](NetKit::BitStream&) {}, mismatch},
        {"unknown name", "Missing", [](NetKit::BitStream& s) { s.WriteU32(1); },
         "RPC call failed because the function 'Missing' does not exist in any script attached to'Target'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetKit::BitStream stream;
        c.write(stream);
        ReportRecorder reports;
        EXPECT_FALSE(InvokeRPC(Target(), c.method, stream, Info()));
        // The log isn't cleared between these cases because none of them may add to it.
        EXPECT_EQ("", Calls());
        EXPECT_TRUE(Contains(reports.messages(), c.report));
    }
}

// The registration callback captures nothing, so the names it collects are kept in a static list
// that both it and the test can reach.
std::vector<std::string>& RegisteredNames() {
    static std::vector<std::string> names;
    return names;
}

TEST_F(NetworkRPCPackingTest, AScriptClassHandsOnlyItsMarkedMethodsToTheRegistration) {
    RegisteredNames().clear();
    // The callback has to be in place before the script class is set up below, because that is
    // when the class hands over its marked methods.
    SetRegisterRPCFunction([](const char* name) { RegisteredNames().push_back(name); });
    Script("RPCTarget");
    // The registration function is global, so the network manager's own is put back before any
    // check, and later tests don't add to this list.
    SetRegisterRPCFunction(NetworkManager::RegisterScriptRPC);
    const std::vector<std::string>& names = RegisteredNames();
    for (const char* name : {"TakeInt", "Everything", "Later", "Throws"}) {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
    }
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "NotMarked"));
}

}  // namespace
