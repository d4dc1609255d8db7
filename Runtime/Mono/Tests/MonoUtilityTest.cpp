/*
 * Checks the helpers between native code and Mono: converting strings and arrays, querying classes
 * and fields, raising and logging exceptions, and attaching threads. The fixture loads the engine
 * and game assemblies, whose test classes supply the methods and exceptions used here. Exceptions
 * are obtained by invoking a managed method and taking what it threw, then passed to the logging
 * code with its printed output captured. The thread tests share a limited set of attach slots, so
 * each has to give back the slots it took. The file-and-line test changes the current directory
 * and must restore it for the others.
 */
#include "Runtime/Mono/MonoUtility.h"

#include "Runtime/Mono/InternalCall.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Loads the assemblies anew for each test; a failed load is fatal and skips the test body.
class MonoUtility : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load()); }
    LoadedMonoManager loaded;
};

// Returns what logging the exception prints to standard output. Captures cannot be nested, so a
// caller must not have one running already.
std::string CapturedReport(MonoObject* exception, int context = 0) {
    ::testing::internal::CaptureStdout();
    LogManagedException(exception, context);
    return ::testing::internal::GetCapturedStdout();
}

// Drops the method's result and returns what it threw, or null when it finished normally. The
// method must be static, since no object is passed.
MonoObject* InvokeForException(const char* className, const char* methodName) {
    MonoObject* exception = nullptr;
    mono_runtime_invoke(GameMethod(className, methodName), nullptr, nullptr, &exception);
    return exception;
}

}  // namespace

// Sends each text to a managed string and back. The lengths 256 and 257 sit on either side of the
// fast path's limit, and the non-ASCII texts need the general conversion even though they are
// short.
TEST_F(MonoUtility, ManagedStringsConvertTheSameOnBothPaths) {
    struct Case {
        std::string text;
    } cases[] = {
        {""},
        {std::string(256, 'a')},                 // longest fast path
        {std::string(257, 'b')},                 // one unit too long
        {"caf\xC3\xA9"},                         // one non-ASCII character
        {"tab\tnewline\n"},
        {"\xE3\x81\x82\xE3\x81\x84"},             // kana
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, ConvertManagedString(NewManagedString(c.text)));
    }
    // A null managed string converts to an empty one, so callers need no check of their own.
    EXPECT_EQ("", ConvertManagedString(nullptr));
}

TEST_F(MonoUtility, TextsTheRuntimeRefusesBecomeEmptyStrings) {
    // The byte FF never occurs in UTF-8, and C3 opens a two-byte character that has no second byte
    // here. These texts and a null pointer must all give a real managed string of length 0, never
    // null.
    for (const char* text : std::vector<const char*>{"bad \xFF byte", "\xC3", nullptr}) {
        MonoString* managed = NewManagedString(text);
        ASSERT_NE(nullptr, managed);
        EXPECT_EQ(0, mono_string_length(managed));
    }
    // The array has no terminating zero and holds one byte more than is passed, so the result
    // "abc" shows that the given length decides. The UTF-16 variant below stops at the zero unit
    // instead.
    const char bytes[] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ("abc", ConvertManagedString(NewManagedStringFromBytes(bytes, 3)));
    const mono_unichar2 units[] = {'h', 'i', 0};
    EXPECT_EQ("hi", ConvertManagedString(NewManagedStringFromUTF16(units)));
}

TEST_F(MonoUtility, ArraysAndBoxedValues) {
    MonoArray* texts = StringVectorToManagedArray({"one", "two", "three"});
    EXPECT_EQ(3, ManagedArrayLength(texts));
    std::vector<std::string> back;
    ManagedStringArrayToVector(texts, back);
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), back);
    EXPECT_EQ(0, ManagedArrayLengthOrZero(nullptr));
    // The length of a multidimensional array is its total element count: 3 * 4 = 12 here and 2 * 3
    // * 4 = 24 on the next line.
    EXPECT_EQ(12, ManagedArrayLength(NewManagedArray2D(3, 4, mono_get_int32_class())));
    EXPECT_EQ(24, ManagedArrayLength(NewManagedArray3D(2, 3, 4, mono_get_single_class())));

    mono_bool yes = true;
    int32_t seven = 7;
    EXPECT_TRUE(ManagedBoolValue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    // A boxed 7 is not taken as true, because the helper looks for a boxed Boolean and not for a
    // nonzero value.
    EXPECT_FALSE(ManagedBoolValue(mono_value_box(mono_domain_get(), mono_get_int32_class(), &seven)));
    EXPECT_EQ(7, ManagedIntValue(mono_value_box(mono_domain_get(), mono_get_int32_class(), &seven)));
    EXPECT_EQ(-1, ManagedIntValue(nullptr));
    EXPECT_EQ("text", ManagedObjectToString(reinterpret_cast<MonoObject*>(NewManagedString("text"))));
    // Only a managed string yields text. Another object gives an empty string and is not
    // formatted, so the boxed 7 does not become "7".
    EXPECT_EQ("", ManagedObjectToString(mono_value_box(mono_domain_get(), mono_get_int32_class(), &seven)));
}

TEST_F(MonoUtility, ClassQueries) {
    MonoClass* behaviour = loaded.manager->GetCommonClasses().monoBehaviour;
    EXPECT_TRUE(ScriptingClassIsSubclassOf(GameClass("DerivedUpdate"), behaviour));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(GameClass("NeitherBehaviourNorAsset"), behaviour));
    EXPECT_TRUE(IsNativeEngineClass(loaded.manager->GetEngineClass("Transform")));
    // The managed behaviour class lives in the engine assembly, yet it does not count as native,
    // and neither do scripts derived from it. Being in that assembly is therefore not enough.
    EXPECT_FALSE(IsNativeEngineClass(behaviour));
    EXPECT_FALSE(IsNativeEngineClass(GameClass("PlainStart")));
    EXPECT_EQ("Game", GetClassNamespace(GameClass("Player", "Game")));
    EXPECT_EQ(GameClass("BaseUpdate"), GetParentClass(GameClass("DerivedUpdate")));
    // A class turned into its reflection type and back must give the same pointer.
    EXPECT_EQ(GameClass("PlainStart"), ClassFromReflectionType(TypeObjectForClass(GameClass("PlainStart"))));
    EXPECT_EQ(mono_get_string_class(), ClassFromCorlib("System", "String"));
    EXPECT_EQ(GameClass("Calls"), FindClassInAnyAssembly("", "Calls"));
    EXPECT_EQ(nullptr, FindClassInAnyAssembly("", "NoSuchClass"));
}

TEST_F(MonoUtility, NativeCodeReadsManagedFieldsAtTheirLookedUpOffsets) {
    MonoClass* engineObject = loaded.manager->GetCommonClasses().engineObject;
    int idOffset = GetFieldOffsetByName(engineObject, "m_InstanceID");
    int pointerOffset = GetFieldOffsetByName(engineObject, "m_CachedPtr");
    // Offsets count from the start of the managed object, header included, so a field found is
    // above 0 and -1 is free to mean that there is no such field.
    ASSERT_GT(idOffset, 0);
    ASSERT_GT(pointerOffset, idOffset);
    EXPECT_EQ(-1, GetFieldOffsetByName(engineObject, "m_Missing"));
    MonoObject* wrapper = loaded.manager->CreateManagedObject(engineObject);
    int32_t id = 1234;
    ASSERT_TRUE(SetFieldValueByName(wrapper, "m_InstanceID", &id));
    // Reads the raw memory at the offset, which proves that the offset and the setter by name mean
    // the same place.
    EXPECT_EQ(1234, *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(wrapper) + idOffset));
    // An unknown field name is refused with false instead of being written anywhere.
    EXPECT_FALSE(SetFieldValueByName(wrapper, "m_Missing", &id));
    EXPECT_EQ(nullptr, loaded.manager->CreateManagedObject(nullptr));
}

TEST_F(MonoUtility, GenericListSizeFieldIsFoundOnlyOnTheCoreLibraryList) {
    MonoClass* listOfInt = mono_class_from_mono_type(
        mono_reflection_type_from_name(const_cast<char*>("System.Collections.Generic.List`1[System.Int32]"),
                                       mono_get_corlib()));
    // Fatal on null, because the type is taken from this class next.
    ASSERT_NE(nullptr, listOfInt);
    MonoType* type = mono_class_get_type(listOfInt);
    MonoClassField* size = GetGenericListSizeField(mono_type_get_type(type), type);
    ASSERT_NE(nullptr, size);
    EXPECT_STREQ("_size", mono_field_get_name(size));
    EXPECT_TRUE(IsConstructedGenericType(listOfInt));
    EXPECT_FALSE(IsGenericTypeDefinition(listOfInt));
    // Looking the class up by name gives the open List`1, while the parsed type above is closed
    // over Int32. The two queries must tell them apart, and a class that is not generic is not a
    // constructed type.
    MonoClass* definition = mono_class_from_name(mono_get_corlib(), "System.Collections.Generic", "List`1");
    EXPECT_TRUE(IsGenericTypeDefinition(definition));
    EXPECT_FALSE(IsConstructedGenericType(GameClass("PlainStart")));
    MonoType* plain = mono_class_get_type(GameClass("PlainStart"));
    // Other types must give null, so callers can use the result to ask whether a type is the core
    // library's list.
    EXPECT_EQ(nullptr, GetGenericListSizeField(mono_type_get_type(plain), plain));
}

namespace {

std::atomic<int> gGuardsDestroyed{0};
// Set only if control returns from the raise. It is never reset, so a single such return stays
// visible.
std::atomic<bool> gRanPastTheRaise{false};

// Counts destructor runs, which shows whether a raise unwinds the native frame or jumps over it.
struct DestructionGuard {
    ~DestructionGuard() { gGuardsDestroyed++; }
};

// Holds two objects with destructors at the moment of the raise: the guard, which is counted, and
// the string, whose memory would leak if the frame were skipped.
int RaiseFromNative(MonoString* message) {
    DestructionGuard guard;
    std::string text = ConvertManagedString(message);
    // The text goes in as an argument to "%s", so a percent sign in it is not read as a format.
    RaiseArgumentException("%s", text.c_str());
    gRanPastTheRaise = true;
    return 1;
}

}  // namespace

TEST_F(MonoUtility, ABindingsRaiseRunsItsDestructorsAndNothingAfterIt) {
    // Registered before the first managed call, when the runtime has to find the native function
    // by this name.
    RegisterInternalCall<&RaiseFromNative>("NativeCalls::RaiseFromNative");
    gGuardsDestroyed = 0;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(GameMethod("NativeCalls", "CallRaise"), nullptr, nullptr, &exception);
    // The managed caller catches the exception itself and returns its message with "caught " in
    // front, so nothing may escape to this invoke.
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ("caught raised by a binding", ConvertManagedString(reinterpret_cast<MonoString*>(result)));
    EXPECT_EQ(1, gGuardsDestroyed.load());
    EXPECT_FALSE(gRanPastTheRaise.load());
}

TEST_F(MonoUtility, ALoggedExceptionNamesItsScriptFileAndLine) {
    MonoObject* exception = InvokeForException("Calls", "Throw");
    ASSERT_NE(nullptr, exception);
    std::string printed = CapturedReport(exception);
    EXPECT_NE(std::string::npos, printed.find("InvalidOperationException: thrown by a script")) << printed;
    // The line number is left open, so the script source can change without breaking the test.
    EXPECT_NE(std::string::npos, printed.find("GameScripts.cs Line: ")) << printed;
}

TEST_F(MonoUtility, AFailingExtractionIsReportedWithTheNewExceptionsClass) {
    ReportRecorder reports;
    CapturedReport(InvokeForException("Calls", "FailWhileExtracting"));
    // Exactly one report is expected, and a fatal check guards the index used below. It names the
    // class of the second exception, the one thrown while the first was being turned into text.
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Couldn't extract exception string from exception (another exception of class "
              "'InvalidOperationException' was thrown while processing the stack trace)",
              reports.messages()[0]);
}

// Despite the field's name, true means that the first frame lies outside the project. If that
// frame is relative or below the current directory, it is taken and the result is false. Otherwise
// it is a fallback until a later relative path replaces it: in the fourth case Object.cs:40 gives
// way to Enemy.cs:7, skipping /usr/x.cs and turning the backslash into a slash. With no such
// frame, as in the last case, the fallback stands.
TEST(ExtractFileAndLine, PicksTheFirstProjectFrameOrTheFirstRelativeOneAfterIt) {
    SetCurrentDirectory("/game/Data");
    struct Case {
        const char* trace;
        bool found;
        const char* file;
        int line;
    } cases[] = {
        {"", false, "", -1},
        {"A:B () (at Assets/Player.cs:12)\n", false, "Assets/Player.cs", 12},
        {"A:B () (at /game/Data/Scripts/X.cs:3)\n", false, "/game/Data/Scripts/X.cs", 3},
        {"E:F () (at /engine/src/Object.cs:40)\nA:B () (at /usr/x.cs:2)\nC:D () (at Assets\\Enemy.cs:7)\n", true,
         "Assets/Enemy.cs", 7},
        {"E:F () (at /engine/src/Object.cs:40)\n", true, "/engine/src/Object.cs", 40},
    };
    for (const Case& c : cases) {
        // Starts at -1 because an empty trace must leave the line untouched.
        int line = -1;
        std::string file;
        EXPECT_EQ(c.found, ExtractFileAndLine(c.trace, line, file)) << c.trace;
        EXPECT_EQ(c.file, file) << c.trace;
        EXPECT_EQ(c.line, line) << c.trace;
    }
    // The runtime start sets this directory only once per program, so later tests that use
    // relative "Managed/" paths would fail without the reset.
    SetCurrentDirectory(TestDataFolder());
}

namespace {

// Runs `body` on a thread and waits until it has attached, leaving it parked until released.
class ParkedThread {
public:
    explicit ParkedThread(bool detachAtEnd) : m_DetachAtEnd(detachAtEnd) {
        // Started in the constructor body, when the members declared after m_Thread are already
        // initialised. The thread uses them at once, so starting it in the initialiser list would
        // let it run ahead of them.
        m_Thread = std::thread([this] {
            m_Result = AttachCurrentThreadToRuntime(mono_get_root_domain());
            // Set after m_Result, so once the constructor sees this flag the result is ready to
            // read from the other thread.
            m_Attached = true;
            while (!m_Release) std::this_thread::yield();
            // Detaching works on the calling thread, so it has to happen in here and cannot be
            // done by the owner.
            if (m_DetachAtEnd) m_Detached = DetachCurrentThreadFromRuntime();
        });
        while (!m_Attached) std::this_thread::yield();
    }
    ~ParkedThread() { Join(); }
    // May be called more than once, and the destructor calls it again; a thread already joined is
    // left alone.
    void Join() {
        m_Release = true;
        if (m_Thread.joinable()) m_Thread.join();
    }
    // A default ThreadID is what attaching returns when no slot was free.
    bool GotSlot() const { return m_Result != ThreadID(); }
    // Meaningful only after Join, because the plain flag is written just before the thread ends.
    bool Detached() const { return m_Detached; }

private:
    bool m_DetachAtEnd;
    std::thread m_Thread;
    ThreadID m_Result = ThreadID();
    std::atomic<bool> m_Attached{false};
    std::atomic<bool> m_Release{false};
    bool m_Detached = false;
};

}  // namespace

TEST_F(MonoUtility, FourThreadsAttachAndAFifthWaitsForAFreeSlot) {
    std::vector<std::unique_ptr<ParkedThread>> threads;
    for (int i = 0; i < 4; ++i) {
        threads.push_back(std::make_unique<ParkedThread>(true));
        EXPECT_TRUE(threads.back()->GotSlot()) << i;
    }
    {
        // Attaching returns without a slot instead of blocking, or this constructor would never
        // finish. It is told not to detach because it has no slot to give back.
        ParkedThread fifth(false);
        EXPECT_FALSE(fifth.GotSlot());
    }
    // Ends one thread and so frees its slot, which the late thread can then take while the other
    // three stay parked.
    threads[0]->Join();
    EXPECT_TRUE(threads[0]->Detached());
    ParkedThread late(true);
    EXPECT_TRUE(late.GotSlot());
    late.Join();
    for (auto& thread : threads) thread->Join();
}

// Attaching is counted per thread. The count goes 1, 2, then 1 after the first detach, when the
// thread is still attached, and 0 after the second, so the third detach has nothing to release and
// returns false.
TEST_F(MonoUtility, AThreadAttachingTwiceKeepsOneSlotUntilItsSecondDetach) {
    std::vector<bool> steps;
    std::thread worker([&] {
        MonoDomain* domain = mono_get_root_domain();
        steps.push_back(AttachCurrentThreadToRuntime(domain) != ThreadID());
        steps.push_back(AttachCurrentThreadToRuntime(domain) != ThreadID());
        steps.push_back(DetachCurrentThreadFromRuntime());
        steps.push_back(mono_thread_current() != nullptr);  // still attached after the first detach
        steps.push_back(DetachCurrentThreadFromRuntime());
        steps.push_back(DetachCurrentThreadFromRuntime());  // no slot left
    });
    worker.join();
    // The worker only records its steps; they are compared after the join, when no other thread
    // touches the vector.
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true, false}), steps);
    EXPECT_FALSE(DetachCurrentThreadFromRuntime());  // the main thread never had a slot
}
