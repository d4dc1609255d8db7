/*
 * Checks the GUI side of the script bindings: the registration tables, the GUI state that scripts
 * change, managed input events and the built-in game skin. GUIBindingTest gives each test a new
 * GUI manager and clip state, and its tests call script methods and then compare their text or the
 * native state. GameSkinTest builds on it by writing a small resource file, pointing the built-in
 * resource store at it and letting scripts load the skin. Its set-up and tear-down share a global
 * file manager with the store's id lookup, so their order matters.
 */
#include "PlatformDependent/TALO13Player/SystemInfo.h"
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GUIBindingHelpers.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/MainThreadReleases.h"
#include "SerializedTools/SerializedFileWriter.h"
#include "TestSupport/TempDir.h"

#include <memory>
#include <set>

TEST(GUIBindingUnits, EachUnitRegistersItsCountAndNoNameTwice) {
    const struct {
        const BindingUnit& (*unit)();
        const char* name;
        int entries;
    } cases[] = {
        {GUIBindings, "GUI", 9},
        {GUIUtilityBindings, "GUIUtility", 55},
        {GizmosBindings, "Gizmos", 15},
        {AnimationsBindings, "Animations", 105},
    };
    // The set spans the four units, so a name that appears in two different units fails just like
    // one repeated within a unit.
    std::set<std::string> names;
    for (const auto& c : cases) {
        const BindingUnit& unit = c.unit();
        EXPECT_STREQ(c.name, unit.name);
        EXPECT_EQ(c.entries, BindingUnitEntryCount(unit)) << c.name;
        // Names and functions are parallel arrays, and a null name ends them. A null function
        // before that end would be an entry that scripts cannot call.
        for (int i = 0; unit.names[i] != nullptr; ++i) {
            EXPECT_TRUE(names.insert(unit.names[i]).second) << unit.names[i];
            EXPECT_NE(nullptr, unit.functions[i]) << unit.names[i];
        }
    }
}

namespace {

// A fresh GUI manager and clip stack for each test.
class GUIBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // Drops a manager that may be left from earlier code before making the new one, so no
        // keyboard, colour or depth state carries over.
        CleanupGUIManager();
        InitGUIManager();
        GUIClip::InitializeState();
    }
    void TearDown() override {
        CleanupGUIManager();
        GUIClip::CleanupState();
        BindingTest::TearDown();
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("GUIScripts", method), nullptr, arguments.empty() ? nullptr : arguments.data());
    }
    // Fails the test when the script raises. Scripts whose exceptions are the point, as in
    // GoneIDList, therefore have to catch them and return the messages as text.
    std::string Text(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
};

}  // namespace

TEST_F(GUIBindingTest, TakingKeyboardControlSetsTheChangedFlagWhateverTheArguments) {
    EXPECT_FALSE(GetGUIManager().GetHasKeyboardControl());
    ManagedOutcome outcome = Call("TakeKeyboardControl");
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_TRUE(GetGUIManager().GetHasKeyboardControl());
}

TEST_F(GUIBindingTest, TheCursorFlashSpeedAndPageScrollbarsAreFixed) {
    EXPECT_EQ("20 20 True True", Text("Settings"));
}

TEST_F(GUIBindingTest, AListWithoutItsGUIStateRaisesItsOwnMessages) {
    // Three list operations are tried in turn, and the script joins their messages with a bar.
    // Each message begins with the name of the operation that raised it.
    EXPECT_EQ("SkipToControlID accessing GUI state from destroyed monobehaviour|"
              "CalculateNextFromHintList accessing GUI state from destroyed monobehaviour|"
              "ResetIDx accessing GUI state from destroyed monobehaviour",
              Text("GoneIDList"));
}

TEST_F(GUIBindingTest, AScriptsListGivesTheSameIdsForTheSameHintsAfterAReset) {
    MonoObject* list = AddScript("UnusedScript")->GetGUIIDList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("True True", Text("IDs", {list}));
}

TEST_F(GUIBindingTest, TheInGameWindowsListHasIdsOfItsOwn) {
    ManagedOutcome windows = InvokeManaged(GameMethod("GUIScripts", "WindowsList"), nullptr, nullptr);
    ASSERT_FALSE(windows.raised) << windows.Exception();
    ASSERT_NE(nullptr, windows.result);
    // Compares references: the script must get the very list the Mono manager holds, not an equal
    // copy.
    EXPECT_EQ(GetMonoManager().GetWindowIDList(), windows.result);
    EXPECT_EQ("True True", Text("IDs", {windows.result}));
}

TEST_F(GUIBindingTest, ColoursAndDepthReachTheGUIState) {
    // Each colour has a different main channel and a different alpha, 1, 0.5 and 0.25, so a value
    // that reached the wrong colour would show.
    Text("Colors");
    const struct {
        ColorRGBAFloat actual;
        ColorRGBAFloat expected;
    } colours[] = {
        {GUI::GetColor(), ColorRGBAFloat(1, 0, 0, 1)},
        {GUI::GetBackgroundColor(), ColorRGBAFloat(0, 1, 0, 0.5f)},
        {GUI::GetContentColor(), ColorRGBAFloat(0, 0, 1, 0.25f)},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(c.expected.r, c.actual.r);
        EXPECT_EQ(c.expected.g, c.actual.g);
        EXPECT_EQ(c.expected.b, c.actual.b);
        EXPECT_EQ(c.expected.a, c.actual.a);
    }
    int depth = 3;
    ManagedOutcome outcome = Call("Depth", {&depth});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    // The depth is checked twice, as the script reads it back and as the native GUI manager holds
    // it.
    EXPECT_EQ(3, *static_cast<int*>(mono_object_unbox(outcome.result)));
    EXPECT_EQ(3, GetGUIManager().GetDepth());
}

TEST_F(GUIBindingTest, TheCopyBufferIsThePlayers) {
    // The copy buffer is reached through the platform services, so they are installed for this
    // test and removed at its end.
    InstallTALOPlatformServices();
    EXPECT_EQ("pasted", Text("CopyBuffer", {NewManagedString("pasted")}));
    EXPECT_EQ("pasted", systeminfo::GetSystemCopyBuffer());
    SetPlatformServices(nullptr);
}

TEST_F(GUIBindingTest, ClipEntriesMoveTheManagedEventsMouseAndBack) {
    InputEvent source;
    source.type = InputEvent::kMouseDown;
    source.mousePosition = Vector2f(50, 60);
    source.delta = Vector2f(0, 0);
    MonoObject* event = NewManagedEvent(&source);
    // The mouse starts at 50,60 and reads 40,40 after a shift of 10 and 20, then 10,20 after a
    // further 30 and 20. The last pair equals the first, so leaving the clips undoes the shifts.
    EXPECT_EQ("50,60 40,40 10,20 50,60", Text("ClipMouse", {event}));
    // Pushes and pops must balance; an entry left here would shift the mouse of later events.
    EXPECT_TRUE(GUIClip::GetState().stack.empty());
}

// The managed event owns its command name: it outlives the event it was made from.
TEST_F(GUIBindingTest, AManagedEventKeepsItsCommandNameAfterItsSourceIsGone) {
    MonoObject* event = nullptr;
    {
        InputEvent source;
        source.type = InputEvent::kKeyDown;
        source.SetCommandString("Copy");
        // The block ends the life of the source event right after this, so the checks below can
        // pass only if the name was copied.
        event = NewManagedEvent(&source);
    }
    EXPECT_EQ(InputEvent::kKeyDown, ManagedEventType(event));
    EXPECT_EQ("Copy", Text("CommandNameOf", {event}));
    ManagedInputEvent(event).SetCommandString(nullptr);
    EXPECT_EQ("Paste Other True", Text("CopiedCommandName"));
}

TEST_F(GUIBindingTest, GizmosReadBackWhiteAndTheIdentityWhateverWasSet) {
    // The script's result is fixed text: four ones for white before the bar, and values of the
    // identity matrix after it.
    ManagedOutcome outcome = InvokeManaged(GameMethod("GizmoScripts", "ReadBack"), nullptr, nullptr);
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ("1 1 1 1 | 1 1 1 1 0 0", ManagedText(outcome.result));
}

namespace {

// The store's id source is a plain function with no object of its own, so it reaches the file
// manager through this global. It must be set before the source is used and cleared only after the
// source is removed.
PersistentManager* gSkinFiles = nullptr;

InstanceID InstanceIDInSkinFile(const std::string& path, int localIdentifier) {
    return gSkinFiles->GetInstanceIDFromPathAndPathID(path, localIdentifier);
}

// Built-in resources holding only the game skin: a script object of the engine's GUISkin
// class with its script, at the identifiers the resource table gives them.
class GameSkinTest : public GUIBindingTest {
protected:
    void SetUp() override {
        GUIBindingTest::SetUp();
        const std::string path = folder.file("orvex default resources");
        ASSERT_TRUE(WriteSkinFile(path));
        files.reset(new PathNamePersistentManager(0, 2));
        gSkinFiles = files.get();
        // The resource is asked for under its library path, and this sends the request to the file
        // in the temporary folder.
        files->SetPathRemap("library/orvex default resources", path);
        BuiltinResourceStore::SetInstanceIDSource(InstanceIDInSkinFile);
        // Old entries go first, so registration fills the store again with ids from the source
        // just installed.
        GetBuiltinResourceStore().Clear();
        RegisterBuiltinResources();
        // The stored script comes back with its names, so the skin finds its class.
        Object* script = GetBuiltinResourceOfClass(MonoScript::GetClassIDStatic(), "GUISkin");
        ASSERT_NE(nullptr, script);
        EXPECT_EQ("GUISkin", static_cast<MonoScript*>(script)->GetScriptClassName());
    }
    void TearDown() override {
        // The objects are found through the store's entries, so they are deleted before the store
        // is cleared. Entries whose object was never loaded are skipped.
        for (const BuiltinResourceStore::Entry& entry : GetBuiltinResourceStore().GetEntries()) {
            if (Object* object = Object::LookupObjectById(entry.instanceID)) DeleteObjectNow(object);
        }
        GetBuiltinResourceStore().Clear();
        // The id source is taken out before the file manager it uses is destroyed.
        BuiltinResourceStore::SetInstanceIDSource(nullptr);
        files.reset();
        gSkinFiles = nullptr;
        // The skin's styles go with their finalizers here, not whenever a later test happens
        // to collect (after the last test nothing would).
        EXPECT_FALSE(Call("ReleaseUnreachable").raised);
        // Runs after the collection, so releases that finalizers have queued for the main thread
        // are carried out while the GUI state still exists.
        RunMainThreadReleases();
        GUIBindingTest::TearDown();
    }

    static void NameGameSkinScript(MonoScript& script) {
        script.SetName("GUISkin");
        script.InitWithNames("", "GUISkin", "OrvexEngine", "OrvexEngine.dll", false);
        script.WakeAfterLoad(0);
    }
    static bool WriteSkinFile(const std::string& path) {
        MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
        NameGameSkinScript(*script);
        MonoBehaviour* skin = CreateObjectAtRuntime<MonoBehaviour>(2);
        skin->SetScript(PPtr<MonoScript>(script->GetInstanceID()), nullptr);
        SerializedFileWriter writer(9, false);
        // Ties the script's runtime id to identifier 12001 in the file. It has to be set before
        // the skin is added, so that the skin's pointer to its script is written as that
        // identifier.
        writer.SetReference(script->GetInstanceID(), 0, 12001);
        writer.AddObject(12001, *script, MonoScript::GetClassIDStatic(), true);
        writer.AddObject(11000, *skin, MonoBehaviour::GetClassIDStatic(), true);
        // Both objects are deleted once added, so what SetUp finds later has to be loaded from the
        // file.
        DeleteObjectNow(skin);
        DeleteObjectNow(script);
        return writer.WriteToFile(path);
    }

    TestSupport::TempDir folder;
    std::unique_ptr<PathNamePersistentManager> files;
};

}  // namespace

TEST_F(GameSkinTest, TheDefaultSkinIsOneObjectAndOtherSkinsAreNull) {
    EXPECT_EQ("True True True", Text("LoadSkins"));
    // Looks the skin up natively under its resource path, the second of the two objects in the
    // file.
    MonoBehaviour* skin = static_cast<MonoBehaviour*>(
        GetBuiltinResourceOfClass(MonoBehaviour::GetClassIDStatic(), "GameSkin/GameSkin.guiskin"));
    ASSERT_NE(nullptr, skin);
    // An instance exists only if the stored script led to its managed class, which the next line
    // checks by name.
    ASSERT_NE(nullptr, skin->GetInstance());
    EXPECT_STREQ("GUISkin", mono_class_get_name(mono_object_get_class(skin->GetInstance())));
}
