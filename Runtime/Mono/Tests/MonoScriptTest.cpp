/*
 * Checks how a MonoScript resolves its class, sorts it into a script type and fills its method
 * table, and how it is stored and read back. The fixture loads the assemblies before each test,
 * and its Script helper creates a script, wakes it and records what that waking reports. The
 * method table has fixed slots first and one slot per message after them, which MethodAt and
 * MessageSlot make readable. The recorder is replaced at each Script call, so reports must be read
 * before the next script is made.
 */
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

using transfertest::StoredNode;

namespace {

// Owns the loaded manager and the scripts made during a test. Scripts are deleted in TearDown,
// which runs before the members are destroyed, so the manager still exists while they go.
class MonoScriptTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so tests can rely on loaded
    // assemblies.
    void SetUp() override { ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load()); }
    // A script put in the list must be there once and must not be deleted by the test itself, or
    // it would be deleted twice.
    void TearDown() override {
        for (MonoScript* script : scripts) DeleteObjectNow(script);
    }

    // A script of the game assembly, resolved as waking after load resolves it.
    MonoScript* Script(const char* className, const char* nameSpace = "") {
        MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
        scripts.push_back(script);
        script->InitWithNames("", className, nameSpace, "Assembly-CSharp.dll", false);
        // The old recorder is destroyed before the new one is built, so two never exist at once.
        // Doing it after InitWithNames limits the record to messages from waking.
        reports.reset();
        reports = std::make_unique<ReportRecorder>();
        script->WakeAfterLoad(0);
        return script;
    }
    // Needs an earlier Script call in the same test, since the recorder does not exist before
    // that.
    std::vector<std::string> Reports() const { return reports->messages(); }
    // Gives "Class.Method" for a filled slot and an empty string for an empty one. The class is
    // the one that declares the method, so an inherited method would show its base class.
    std::string MethodAt(MonoScript* script, int slot) const {
        MonoMethod* method = script->GetMethod(slot);
        if (method == nullptr) return "";
        return std::string(mono_class_get_name(mono_method_get_class(method))) + "." + mono_method_get_name(method);
    }
    // Message slots follow the fixed ones in order of message ID, so message 0 sits at
    // kFixedSlotCount.
    static int MessageSlot(const MessageIdentifier& message) { return MonoScript::kFixedSlotCount + message.messageID; }

    LoadedMonoManager loaded;
    std::vector<MonoScript*> scripts;
    std::unique_ptr<ReportRecorder> reports;
};

}  // namespace

// A method table is expected just for the two usable types. A class of another base, an abstract
// class and a missing class each get their own type and a method count of 0.
TEST_F(MonoScriptTest, ScriptTypesFollowTheClass) {
    struct Case {
        const char* className;
        int type;
        bool hasTable;
    } cases[] = {
        {"PlainStart", MonoScript::kScriptTypeMonoBehaviourDerived, true},
        {"SettingsAsset", MonoScript::kScriptTypeScriptableObjectDerived, true},
        {"NeitherBehaviourNorAsset", MonoScript::kScriptTypeNothingDerived, false},
        {"AbstractBehaviour", MonoScript::kScriptTypeClassIsAbstract, false},
        {"NoSuchScript", MonoScript::kScriptTypeClassNotFound, false},
    };
    for (const Case& c : cases) {
        MonoScript* script = Script(c.className);
        EXPECT_EQ(c.type, script->GetScriptType()) << c.className;
        EXPECT_EQ(c.hasTable, script->GetMethodCount() > 0) << c.className;
    }
    // Never woken, so its type must still say that no class lookup has taken place.
    MonoScript* unresolved = CreateObjectAtRuntime<MonoScript>(2);
    scripts.push_back(unresolved);
    EXPECT_EQ(MonoScript::kScriptTypeNotInitialized, unresolved->GetScriptType());
}

TEST_F(MonoScriptTest, StartAsCoroutineFillsOnlyTheCoroutineSlot) {
    MonoScript* coroutine = Script("CoroutineStart");
    // A coroutine must not appear in the plain slot, while a plain Start is entered in both slots,
    // as the second half shows.
    EXPECT_EQ("", MethodAt(coroutine, MonoScript::kStart));
    EXPECT_EQ("CoroutineStart.Start", MethodAt(coroutine, MonoScript::kCoroutineStart));
    // Read before the next Script call, which would replace the recorder and lose these reports.
    EXPECT_TRUE(Reports().empty());

    MonoScript* plain = Script("PlainStart");
    EXPECT_EQ("PlainStart.Start", MethodAt(plain, MonoScript::kStart));
    EXPECT_EQ("PlainStart.Start", MethodAt(plain, MonoScript::kCoroutineStart));
    EXPECT_EQ("PlainStart.Update", MethodAt(plain, MonoScript::kUpdate));
    EXPECT_EQ(nullptr, plain->GetMethod(MonoScript::kLateUpdate));
}

// Each case names a slot, the method expected in it and the full list of reports. An empty method
// means the candidate was refused. Lists are compared whole, so an extra message fails the case
// just as a missing one does.
TEST_F(MonoScriptTest, FixedSlotRulesReportTheirScriptErrors) {
    struct Case {
        const char* className;
        int slot;
        std::string method;
        std::vector<std::string> reports;
    } cases[] = {
        {"CoroutineUpdate", MonoScript::kUpdate, "", {"Script error: Update() can not be a coroutine."}},
        {"UpdateWithParameter", MonoScript::kUpdate, "", {"Script error: Update() can not take parameters."}},
        {"NetworkOneParameter", MonoScript::kSerializeNetView, "NetworkOneParameter.OnSerializeNetworkView", {}},
        {"NetworkOneParameter", MonoScript::kNetworkInstantiate, "NetworkOneParameter.OnNetworkInstantiate", {}},
        {"NetworkThreeParameters", MonoScript::kSerializeNetView, "",
         {"Script error: OnSerializeNetworkView.\nThe function must have exactly 2 parameters.\n"
          "The function will be ignored."}},
        {"AudioFilter", MonoScript::kAudioFilterRead, "AudioFilter.OnAudioFilterRead", {}},
        {"AudioFilter", MonoScript::kRenderImage, "AudioFilter.OnRenderImage", {}},
        {"AudioFilterOfDoubles", MonoScript::kAudioFilterRead, "",
         {"Script error: OnAudioFilterRead.\nThe function parameters have to be of type: Single[] and Int32.\n"
          "The function will be ignored."}},
        {"DerivedUpdate", MonoScript::kUpdate, "DerivedUpdate.Update", {}},
    };
    for (const Case& c : cases) {
        // A new script for each case also gives it a fresh recorder, so reports from one case
        // cannot reach the next.
        MonoScript* script = Script(c.className);
        EXPECT_EQ(c.method, MethodAt(script, c.slot)) << c.className;
        EXPECT_EQ(c.reports, Reports()) << c.className;
    }
}

// The first two messages are accepted with a parameter declared as a more general type than the
// one sent. The other three are refused, and each refusal leaves its slot empty and adds one
// report.
TEST_F(MonoScriptTest, MessageSlotsCheckTheirParameters) {
    MonoScript* script = Script("Messages");
    EXPECT_EQ("Messages.OnTriggerEnter", MethodAt(script, MessageSlot(kOnTriggerEnter)));      // base class
    EXPECT_EQ("Messages.OnCollisionEnter", MethodAt(script, MessageSlot(kOnCollisionEnter)));  // System.Object
    EXPECT_EQ("", MethodAt(script, MessageSlot(kBecameVisible)));
    EXPECT_EQ("", MethodAt(script, MessageSlot(kLevelWasLoaded)));
    EXPECT_EQ("", MethodAt(script, MessageSlot(kApplicationPause)));
    std::vector<std::string> expected = {
        "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored.",
        "Script error: OnLevelWasLoaded\nThis message parameter has to be of type: \nThe message will be ignored.",
        "Script error: OnApplicationPause\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
    };
    std::vector<std::string> got = Reports();
    // Both lists are sorted so that the test does not depend on the order in which the message
    // slots are filled.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(expected, got);
    // The table has its full size even when slots are refused, so any valid slot number can be
    // looked up.
    EXPECT_EQ(MonoScript::kFixedSlotCount + MessageHandler::Get().GetMessageCount(), script->GetMethodCount());
}

TEST_F(MonoScriptTest, TheMethodMapHoldsInstanceMethodsUpToTheBehaviourClass) {
    MonoScript* script = Script("DerivedUpdate");
    EXPECT_NE(nullptr, script->FindMethod("Update"));
    // The derived class's own Update must win over one from a base class.
    EXPECT_EQ(GameClass("DerivedUpdate"), mono_method_get_class(script->FindMethod("Update")));
    EXPECT_EQ(nullptr, script->FindMethod("GetType"));  // System.Object lies beyond the behaviour class
    // A script whose class was not found has no methods, and the lookup must return null instead
    // of failing.
    EXPECT_EQ(nullptr, Script("NoSuchScript")->FindMethod("Update"));
}

TEST_F(MonoScriptTest, ScriptsMadeForAClassFindItThroughTheDisplayName) {
    MonoScript* script = CreateMonoScriptForClass(GameClass("Player", "Game"));
    // CreateMonoScriptForClass bypasses the Script helper, so the result is handed to the fixture
    // for deletion here.
    scripts.push_back(script);
    EXPECT_EQ("Player", script->GetScriptClassName());
    EXPECT_EQ("Game.Player", script->GetScriptFullClassName());
    // A position of 0 means the name begins with this text: the script keeps the display name of
    // the assembly, not its file name, and GetClass below must still find the class through it.
    EXPECT_EQ(0u, script->GetAssemblyName().find("Assembly-CSharp, Version="));
    EXPECT_EQ(GameClass("Player", "Game"), script->GetClass());
    EXPECT_EQ(MonoScript::kScriptTypeMonoBehaviourDerived, script->GetScriptType());
    // Making a script this way also enters it in the manager's script references.
    EXPECT_EQ(1u, loaded.manager->GetScriptReferences().count(PPtr<MonoScript>(script)));
}

TEST_F(MonoScriptTest, StoredFormLeavesOutTheTextAndReadsOldAssemblyIdentifiers) {
    MonoScript* script = Script("PlainStart");
    script->SetExecutionOrder(-5);
    // Pins the names, types and order of the stored fields, so a change to the transfer code that
    // touches any of these has to be made here as well. The script text is not among them.
    EXPECT_EQ((std::vector<std::string>{"m_Name string 1", "m_ExecutionOrder int 16", "m_PropertiesHash UInt32 16",
                                        "m_ClassName string 16", "m_Namespace string 16", "m_AssemblyName string 16",
                                        "m_IsEditorScript bool 1", "align"}),
              transfertest::Describe(transfertest::Write(*script, "MonoScript")));

    // Old data names its assembly by an identifier. The engine and editor identifiers choose both
    // the assembly and the namespace, overriding the stored "Kept". Another identifier is put into
    // the pattern "Assembly - X.dll", so "CSharp" gives "Assembly - CSharp.dll", and the namespace
    // stays.
    struct Case {
        const char* identifier;
        const char* assembly;
        const char* nameSpace;
    } cases[] = {
        {"Orvex Engine Special", "OrvexEngine.dll", "OrvexEngine"},
        {"Orvex Editor Special", "OrvexEditor.dll", "OrvexEditor"},
        {"CSharp", "Assembly - CSharp.dll", "Kept"},
    };
    for (const Case& c : cases) {
        // Has no m_AssemblyName field, so the assembly name can only come from the old identifier.
        StoredNode stored("Base", "MonoScript");
        stored.Add("m_ClassName", "string", 16).text = "Old";
        stored.Add("m_Namespace", "string", 16).text = "Kept";
        stored.Add("m_AssemblyIdentifier", "string").text = c.identifier;
        MonoScript* old = CreateObjectAtRuntime<MonoScript>(2);
        scripts.push_back(old);
        transfertest::Read(*old, stored);
        EXPECT_EQ(c.assembly, old->GetAssemblyName()) << c.identifier;
        EXPECT_EQ(c.nameSpace, old->GetNameSpace()) << c.identifier;
    }
}

// Files store and load objects through their virtual transfer entries.
TEST_F(MonoScriptTest, ScriptsAndTextAssetsLoadTheirFieldsThroughTheObjectsEntries) {
    MonoScript* script = Script("Player", "Game");
    script->SetExecutionOrder(-5);
    // Hides the fixture's manager of the same name for the rest of this test.
    MonoScript* loaded = CreateObjectAtRuntime<MonoScript>(2);
    scripts.push_back(loaded);
    // The copy is filled from the bytes alone and is never woken, so the checks below look at
    // stored fields and not at a resolved class.
    ReadObjectFromBytes(*loaded, WriteObjectToBytes(*script));
    EXPECT_EQ("Player", loaded->GetScriptClassName());
    EXPECT_EQ("Game", loaded->GetNameSpace());
    EXPECT_EQ(script->GetAssemblyName(), loaded->GetAssemblyName());
    EXPECT_EQ(-5, loaded->GetExecutionOrder());
    EXPECT_EQ(script->GetName(), std::string(loaded->GetName()));

    // The fixture's list holds scripts only, so the two text assets are deleted by hand at the
    // end.
    TextAsset* text = CreateObjectAtRuntime<TextAsset>(2);
    TextAsset* textCopy = CreateObjectAtRuntime<TextAsset>(2);
    text->SetScriptText("stored words", false);
    ReadObjectFromBytes(*textCopy, WriteObjectToBytes(*text));
    EXPECT_EQ("stored words", textCopy->GetScriptText());
    DeleteObjectNow(text);
    DeleteObjectNow(textCopy);
}
