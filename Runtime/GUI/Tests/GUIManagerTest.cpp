/*
 * Tests how GUIManager runs the OnGUI calls of scripts: their order by depth, the place of the
 * windows call, keyboard focus, the mouse-used flag and the event queue. Real scripts run in mono
 * and leave two logs, one of the engine's GUI calls and one of the scripts' own, which Calls and
 * ScriptCalls turn into strings to compare. A script can also call back into C++ through a hook,
 * which lets a test change state in the middle of a pass. The last tests cover static state of the
 * engine assembly and the ids of IDList.
 */
#include "Runtime/GUI/GUIManager.h"

#include "Runtime/GUI/IDList.h"
#include "Runtime/Mono/Tests/GUICallRecorder.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/tokentype.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Mono calls HooksNative through a plain function pointer, which can't carry captures, so the
// current test's lambda is kept here. An empty hook means the call does nothing.
std::function<void(const std::string&)>& NativeHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

void HooksNative(MonoString* what) {
    if (NativeHook()) NativeHook()(ConvertManagedString(what));
}

void SetDepthCall(int depth) { GetGUIManager().SetDepth(depth); }

// For fields of value type: mono copies the bytes from the address it is given, so T must have the
// size of the managed field.
template <class T>
void SetStatic(MonoClass* klass, const char* name, T value) {
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
}

// A reference field takes the object pointer itself, not the address of a variable that holds it.
void SetStaticString(MonoClass* klass, const char* name, const char* value) {
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), field, NewManagedString(value));
}

class GUIManagerTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // Internal calls are registered with the runtime for the whole process, so the first
        // test's registration serves the later ones.
        static bool registered = false;
        if (!registered) {
            registered = true;
            mono_add_internal_call("Hooks::Native", reinterpret_cast<const void*>(HooksNative));
            mono_add_internal_call("GUIDepthHook::SetDepth", reinterpret_cast<const void*>(SetDepthCall));
        }
        NativeHook() = nullptr;
        // A fresh manager for each test, so that no focus, queued event or held button carries
        // over.
        CleanupGUIManager();
        InitGUIManager();
        RecordGUICalls();
        ClearGUICalls();
        SetStaticString(GameClass("Record"), "calls", "");
        SetStatic(Engine("GUIUtility"), "framesUseMousePress", false);
        SetStatic(Engine("GUI"), "windowsUseEvents", false);
    }
    void TearDown() override {
        // Hooks may capture locals of the test body by reference. Those are gone by now, so the
        // hook must go before the scene is taken down.
        NativeHook() = nullptr;
        SetStatic(Engine("GUIUtility"), "framesUseMousePress", true);
        ScriptSceneTest::TearDown();
        CleanupGUIManager();
    }
    static MonoClass* Engine(const char* name) { return GetMonoManager().GetEngineClass(name); }

    // Adds a script on its own object and fills in its fields before any dispatch. The order of
    // these calls is the list order that decides between equal depths.
    MonoBehaviour* GUIScript(const char* label, int depth, bool useEvents = false, const char* hook = "") {
        MonoBehaviour* script = AddScript(*Make(label), "GUIDepthScript");
        MonoObject* instance = script->GetInstance();
        MonoClass* klass = mono_object_get_class(instance);
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "label"), NewManagedString(label));
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "depth"), &depth);
        mono_bool use = useEvents;
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "useEvents"), &use);
        mono_field_set_value(instance, mono_class_get_field_from_name(klass, "hook"), NewManagedString(hook));
        return script;
    }
    // The frame's calls in order: "W" for the windows call, "label:type" for a script's OnGUI,
    // "end(a,b)" for EndGUI, "key(0)" and "tab(d)" for the keyboard calls.
    std::string Calls() {
        const std::string all = TakeGUICalls();
        std::stringstream in(all);
        std::string token, out;
        while (std::getline(in, token, ';')) {
            if (token.rfind("SetBeginGUIArguments", 0) == 0 || token == "BeginGUI") continue;
            if (token == "BeginWindows") token = "W";
            // The offset is the length of the name, so the arguments stay: EndGUI(1,0) becomes
            // end(1,0).
            if (token.rfind("EndGUI", 0) == 0) token = "end" + token.substr(6);
            if (token.rfind("SetKeyboardControl", 0) == 0) token = "key" + token.substr(18);
            if (token.rfind("EndTabControlSearch", 0) == 0) token = "tab" + token.substr(19);
            out += (out.empty() ? "" : " ") + token;
        }
        return out;
    }
    // Reading empties the log, so a second call returns just what was recorded after the first.
    std::string ScriptCalls() {
        const std::string recorded = StaticStringField(GameClass("Record"), "calls");
        SetStaticString(GameClass("Record"), "calls", "");
        return recorded;
    }
    void Dispatch(int type, bool inputPass, int keycode = 0, int modifiers = 0) {
        InputEvent event;
        event.type = type;
        event.keycode = static_cast<uint16_t>(keycode);
        event.modifiers = modifiers;
        GetGUIManager().DoGUIEvent(event, inputPass);
    }
    void Destroy(MonoBehaviour* script) { DestroyObjectWithChecks(script); }
};

TEST_F(GUIManagerTest, WithoutGUIScriptsADispatchOnlyClearsMouseUsed) {
    MonoBehaviour* user = GUIScript("A", 1, true);
    Dispatch(InputEvent::kMouseDown, true);
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    Destroy(user);
    // Drops the calls of the first dispatch, so that the empty string below speaks for the second
    // one alone.
    Calls();
    Dispatch(InputEvent::kMouseDown, true);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    EXPECT_EQ("", Calls());
}

TEST_F(GUIManagerTest, ScriptsWithoutLayoutSeeEveryEventOnceAndFirst) {
    GUIScript("A", -5);
    GUIScript("B", 3)->SetUseGUILayout(false);
    Dispatch(InputEvent::kRepaint, false);
    // The numbers are event types: 8 is the layout call and 7 the repaint. B gets no layout call,
    // goes first in spite of its depth of 3, and has no windows call before it. The first argument
    // of end is 0 for B, which has no layout, and the second is 1 for the script that goes with
    // the windows call.
    EXPECT_EQ("B:7 end(0,0) W A:8 end(1,1) W A:7 end(1,1)", Calls());
}

TEST_F(GUIManagerTest, EqualDepthsKeepListOrderInInputAndReverseItInRepaint) {
    GUIScript("A", 1);
    GUIScript("B", 1);
    Dispatch(InputEvent::kMouseDrag, true);
    EXPECT_EQ("A:8;B:8;A:3;B:3;", ScriptCalls());
    Dispatch(InputEvent::kRepaint, false);
    // Repaint runs from back to front, the reverse of input, while the layout calls keep list
    // order in both dispatches.
    EXPECT_EQ("A:8;B:8;B:7;A:7;", ScriptCalls());
}

TEST_F(GUIManagerTest, TheWindowsCallComesBeforeTheFirstScriptOfDepthOneOrMore) {
    GUIScript("A", 0);
    GUIScript("B", 2);
    GUIScript("C", 1);
    Dispatch(InputEvent::kMouseDrag, true);
    // Layout still runs in creation order, A B C. The input pass then follows the depths 0, 1, 2,
    // which gives A C B, with the windows call just before C, the first of depth 1 or more.
    EXPECT_EQ("W A:8 end(1,0) B:8 end(1,0) C:8 end(1,1) A:3 end(1,0) W C:3 end(1,1) B:3 end(1,0)", Calls());
    // Repaint: windows first, then back to front with the flag on the last script of depth >= 1.
    Dispatch(InputEvent::kRepaint, false);
    const std::string repaint = Calls();
    EXPECT_EQ("W B:7 end(1,0) C:7 end(1,1) A:7 end(1,0)", repaint.substr(repaint.find("W B:7")));
}

TEST_F(GUIManagerTest, WithAllDepthsBelowOneTheWindowsGoBeforeTheLastScript) {
    GUIScript("A", -1);
    GUIScript("B", 0);
    Dispatch(InputEvent::kMouseDrag, true);
    const std::string input = Calls();
    // No script reaches depth 1, so the windows call falls to B, the last one. The cut at A:3
    // leaves out the layout pass.
    EXPECT_EQ("A:3 end(1,0) W B:3 end(1,1)", input.substr(input.find("A:3")));
}

TEST_F(GUIManagerTest, WindowsThatUseTheEventStopTheInputPass) {
    GUIScript("A", 1);
    SetStatic(Engine("GUI"), "windowsUseEvents", true);
    Dispatch(InputEvent::kMouseDown, true);
    // The layout call still happens, but the windows use the event before A's input call, so there
    // is no A:0. The mouse-down counts as used and keyboard control is left alone.
    EXPECT_EQ("A:8;", ScriptCalls());
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    EXPECT_EQ(std::string::npos, Calls().find("key"));
}

TEST_F(GUIManagerTest, AnUnusedMouseDownClearsKeyboardControl) {
    GUIScript("A", 1);
    Dispatch(InputEvent::kMouseDown, true);
    EXPECT_NE(std::string::npos, Calls().find("key(0)"));
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    // Now one of the scripts uses the event, which must prevent the clearing seen above.
    GUIScript("B", 1, true);
    Dispatch(InputEvent::kMouseDown, true);
    EXPECT_EQ(std::string::npos, Calls().find("key"));
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
}

TEST_F(GUIManagerTest, TabSearchDirectionAndAUsedTab) {
    GUIScript("A", 1);
    // Shift decides the direction: -1 with it, 1 without. The search is the last call of the
    // dispatch, hence the cut after the last space.
    Dispatch(InputEvent::kKeyDown, true, 9, InputEvent::kShift);
    std::string calls = Calls();
    EXPECT_EQ("tab(-1)", calls.substr(calls.rfind(' ') + 1));
    Dispatch(InputEvent::kKeyDown, true, 25);
    calls = Calls();
    EXPECT_EQ("tab(1)", calls.substr(calls.rfind(' ') + 1));
    GUIScript("B", 1, true);
    Dispatch(InputEvent::kKeyDown, true, 9);
    EXPECT_EQ(std::string::npos, Calls().find("tab"));
}

TEST_F(GUIManagerTest, KeyboardFocusMovesToTheLowestDepthWhenItsScriptGoes) {
    MonoBehaviour* high = GUIScript("A", 3);
    MonoBehaviour* low = GUIScript("B", 2);
    Dispatch(InputEvent::kMouseDrag, true);
    EXPECT_EQ(low->GetInstanceID(), GetGUIManager().GetKeyboardScript());
    // Focus went to B by default as the lowest depth. Once set by hand it must survive a dispatch,
    // and it falls back to B when A is destroyed.
    GetGUIManager().SetKeyboardScriptInstanceID(high->GetInstanceID());
    Dispatch(InputEvent::kMouseDrag, true);
    EXPECT_EQ(high->GetInstanceID(), GetGUIManager().GetKeyboardScript());
    Destroy(high);
    Dispatch(InputEvent::kMouseDrag, true);
    EXPECT_EQ(low->GetInstanceID(), GetGUIManager().GetKeyboardScript());
}

TEST_F(GUIManagerTest, MouseUsedChangesOnlyInsideTheRepaintPass) {
    GUIScript("A", 1, false, "mouse used");
    NativeHook() = [](const std::string&) {
        // The hook can run outside repaint as well, where setting the flag has no effect, as the
        // direct call below shows.
        if (GetGUIManager().IsInRepaint()) GetGUIManager().SetMouseUsed(true);
    };
    GetGUIManager().SetMouseUsed(true);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    Dispatch(InputEvent::kRepaint, false);
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    EXPECT_FALSE(GetGUIManager().IsInRepaint());
}

TEST_F(GUIManagerTest, AScriptDestroyedByAnotherOnGUIIsSkippedAndHoldsNoFocus) {
    MonoBehaviour* first = GUIScript("A", 1, false, "destroy B");
    MonoBehaviour* second = GUIScript("B", 2);
    NativeHook() = [&](const std::string&) {
        // The expected record has B:8, so the size check must hold the destruction back until A's
        // input call. Clearing the pointer keeps a later hook call from destroying B twice.
        if (second != nullptr && GetGUIManager().GetDepthList().size() == 2) {
            Destroy(second);
            second = nullptr;
        }
    };
    Dispatch(InputEvent::kMouseDrag, true);
    EXPECT_EQ("A:8;B:8;A:3;", ScriptCalls());
    // The last script called holds focus until it is destroyed.
    GetGUIManager().SetKeyboardScriptInstanceID(first->GetInstanceID());
    EXPECT_TRUE(GetGUIManager().CurrentScriptHasKeyboardFocus());
    Destroy(first);
    EXPECT_FALSE(GetGUIManager().CurrentScriptHasKeyboardFocus());
}

TEST_F(GUIManagerTest, QueuedEventsAndMouseButtons) {
    GUIManager& manager = GetGUIManager();
    InputEvent event;
    event.type = InputEvent::kMouseMove;
    event.mousePosition = Vector2f(3, 4);
    manager.QueueEvent(event);
    // A mouse move updates the current event but is not queued.
    EXPECT_EQ(0u, manager.GetQueuedEventCount());
    EXPECT_FLOAT_EQ(3.0f, manager.GetCurrentEvent().mousePosition.x);
    event.type = InputEvent::kIgnore;
    manager.QueueEvent(event);
    EXPECT_EQ(0u, manager.GetQueuedEventCount());
    struct Case {
        int type, button;
        uint32_t mask;
    };
    // Buttons outside 0..31, negative ones too, change nothing.
    const Case cases[] = {
        {InputEvent::kMouseDown, 3, 8u},   {InputEvent::kMouseDown, -1, 8u}, {InputEvent::kMouseDown, 32, 8u},
        {InputEvent::kMouseDown, 31, 0x80000008u}, {InputEvent::kMouseUp, -1, 0x80000008u},
        {InputEvent::kMouseUp, 40, 0x80000008u}, {InputEvent::kMouseUp, 3, 0x80000000u},
    };
    // The mask carries over from case to case, so their order matters: button 3 sets 8, button 31
    // adds 0x80000000, and releasing 3 leaves 0x80000000.
    for (const Case& c : cases) {
        event.type = c.type;
        event.button = c.button;
        manager.QueueEvent(event);
        EXPECT_EQ(c.mask, manager.GetMouseButtonsDown()) << c.button;
    }
    EXPECT_TRUE(manager.AnyTouchesOnScreen());
    // Events with a button out of range are queued like the others; just the mask ignores them.
    EXPECT_EQ(7u, manager.GetQueuedEventCount());
    GUIScript("A", 1);
    manager.SendQueuedEvents();
    EXPECT_EQ(0u, manager.GetQueuedEventCount());
    // A layout and an input call per event.
    const std::string recorded = ScriptCalls();
    EXPECT_EQ(14, std::count(recorded.begin(), recorded.end(), ';'));
}

// What the engine assembly's classes hold in static strings and arrays, in characters and
// items: state that would grow with every frame of a long run shows here.
size_t EngineAssemblyStaticSize() {
    MonoImage* image = mono_class_get_image(GetMonoManager().GetEngineClass("GUIUtility"));
    size_t size = 0;
    const int types = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Metadata rows count from 1, and row 1 is the module's pseudo type for globals.
    for (int row = 2; row <= types; ++row) {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
        // Open generic types have no static storage of their own.
        if (klass == nullptr || std::string(mono_class_get_name(klass)).find('`') != std::string::npos) continue;
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
            const uint32_t flags = mono_field_get_flags(field);
            // Literal fields are compile-time constants without storage, so there is no value to
            // read.
            if ((flags & MONO_FIELD_ATTR_STATIC) == 0 || (flags & MONO_FIELD_ATTR_LITERAL) != 0) continue;
            const int type = mono_type_get_type(mono_field_get_type(field));
            if (type != MONO_TYPE_STRING && type != MONO_TYPE_SZARRAY) continue;
            MonoObject* value = nullptr;
            mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
            if (value == nullptr) continue;
            // Characters and items are added up as they are: the sum is a measure of growth, not a
            // size in bytes.
            size += type == MONO_TYPE_STRING ? mono_string_length(reinterpret_cast<MonoString*>(value))
                                             : mono_array_length(reinterpret_cast<MonoArray*>(value));
        }
    }
    return size;
}

TEST_F(GUIManagerTest, ALongRunOfGUIFramesLeavesTheEngineAssemblyAsItWas) {
    for (int i = 0; i < 40; ++i) GUIScript("S", i % 3);
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            Dispatch(InputEvent::kMouseDrag, true);
            Dispatch(InputEvent::kRepaint, false);
        }
        // Both logs grow with every frame, so they are emptied before the size is taken.
        Calls();
        ScriptCalls();
    };
    // The first frames may fill what is set up once. After them the size has to stay exactly
    // equal, not just small.
    frames(2);
    const size_t early = EngineAssemblyStaticSize();
    frames(20);
    EXPECT_EQ(early, EngineAssemblyStaticSize());
}

TEST(IDList, HintsGiveStableIdsAfterAReset) {
    IDList list;
    // Ids are shared by the whole process and other tests may have taken some, so the expected
    // ones are counted from here.
    const int first = IDList::PeekNextControlID();
    const int a = list.GetNext(100);
    const int b = list.GetNext(200);
    // A repeated hint within one pass is a second control and gets its own id.
    const int a2 = list.GetNext(100);
    EXPECT_EQ(first, a);
    EXPECT_EQ(first + 1, b);
    EXPECT_EQ(first + 2, a2);
    EXPECT_EQ(3u, list.GetCount());
    list.ResetIdx();
    EXPECT_EQ(a, list.GetNext(100));
    EXPECT_EQ(b, list.GetNext(200));
    EXPECT_EQ(a2, list.GetNext(100));
    EXPECT_EQ(3u, list.GetCount());
    list.ResetIdx();
    list.SkipToControlID(b);
    // The cursor stops on the entry and not behind it, so the next request can still return b. An
    // unknown id leaves it where it is.
    EXPECT_EQ(1u, list.GetIndex());
    list.SkipToControlID(12345);
    EXPECT_EQ(1u, list.GetIndex());
    // Another list never hands out the same ids.
    IDList other;
    EXPECT_EQ(first + 3, other.GetNext(100));
}

}  // namespace
