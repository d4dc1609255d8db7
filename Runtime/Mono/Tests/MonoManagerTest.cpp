/*
 * Drives a manager through loading assemblies, looking up classes and being stored and read back,
 * against a real Mono runtime and the assemblies in the test data folder. A test usually builds a
 * LoadedMonoManager, which starts the runtime on first use and sets the assembly names, then calls
 * Load. Lookups of images and classes need that Load first, while assembly names, paths and script
 * references work without it. The runtime starts once per program, so counts held in managed
 * statics carry over between loads. Where messages matter, a ReportRecorder is created before the
 * step that is to be observed.
 */
#include "Runtime/Mono/MonoManager.h"

#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using transfertest::StoredNode;

namespace {

// Matches by substring, so a test can name the telling part of a message and ignore the rest. An
// empty list gives false.
bool Contains(const std::vector<std::string>& messages, const std::string& text) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

// Reads the managed static counter straight from the class's vtable in the current domain. The
// engine image must be loaded, since the class is looked up in it.
int InitCount() {
    MonoClass* initializer = mono_class_from_name(GetMonoManager().GetEngineImage(), "OrvexEngine",
                                                  "ClassLibraryInitializer");
    int count = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), initializer),
                                mono_class_get_field_from_name(initializer, "initCount"), &count);
    return count;
}

}  // namespace

TEST(MonoManager, LoadsTheEngineAndGameAssembliesAndRunsTheInitialiser) {
    LoadedMonoManager loaded;
    ReportRecorder reports;
    // The three default names fill slots 0 to 2, and slot 1 is the empty name. Slot 1 therefore
    // has no assembly, and index 3 lies one past the end; both must give null instead of failing.
    EXPECT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    ASSERT_NE(nullptr, loaded.manager->GetEngineImage());
    EXPECT_NE(nullptr, loaded.manager->GetAssemblyAt(2));
    EXPECT_EQ(nullptr, loaded.manager->GetAssemblyAt(1));
    EXPECT_EQ(nullptr, loaded.manager->GetAssemblyAt(3));
    EXPECT_NE(nullptr, GameClass("PlainStart"));
    // Only a lower bound can be checked here, because earlier tests in the same program may
    // already have raised the counter.
    EXPECT_GE(InitCount(), 1);
    EXPECT_TRUE(reports.messages().empty()) << reports.messages().front();
    EXPECT_EQ(&*loaded.manager, GetScriptingManagerPtr());
}

TEST(MonoManager, OnlyTheEngineAssemblyStillRunsTheInitialiser) {
    LoadedMonoManager loaded({"OrvexEngine.dll"});
    EXPECT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    // Sampled after the first load, so the difference below belongs to the second load alone.
    int before = InitCount();
    // A fresh manager is used because a second Load on the first one would count as a repeated
    // reload and be reported.
    LoadedMonoManager again({"OrvexEngine.dll"});
    EXPECT_EQ(MonoManager::kReloadSucceeded, again.Load());
    EXPECT_EQ(before + 1, InitCount());
}

TEST(MonoManager, AMissingEngineAssemblyIsReportedAndClearsEverything) {
    // The absent file takes slot 0, the engine's place. Unlike a missing game assembly, it is
    // still attempted and reported, although Load goes through SelectAssemblies.
    LoadedMonoManager loaded({"Absent.dll", "", "Assembly-CSharp.dll"});
    ReportRecorder reports;
    EXPECT_EQ(MonoManager::kReloadEngineAssemblyFailed, loaded.Load());
    EXPECT_TRUE(Contains(reports.messages(), "Loading script assembly \"Managed/Absent.dll\" failed!"));
    EXPECT_EQ(nullptr, loaded.manager->GetEngineImage());
    // The game assembly in slot 2 does exist, but nothing may stay loaded once the engine assembly
    // has failed. The class ID table and the common classes must be empty too.
    EXPECT_EQ(nullptr, loaded.manager->GetAssemblyAt(2));
    EXPECT_EQ(0, loaded.manager->GetClassIDTableSize());
    EXPECT_EQ(nullptr, loaded.manager->GetCommonClasses().monoBehaviour);
}

TEST(MonoManager, AMissingGameAssemblyGetsNoMaskBitAndNoReport) {
    LoadedMonoManager loaded({"OrvexEngine.dll", "", "Missing-Game.dll", "Assembly-CSharp.dll"});
    // Bit i of the mask stands for slot i. Slots 0 and 3 have files, giving 1 + 8 = 9; the empty
    // name in slot 1 and the missing file in slot 2 leave their bits clear.
    EXPECT_EQ(0x9u, loaded.manager->SelectAssemblies());
    ReportRecorder reports;
    EXPECT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    EXPECT_FALSE(Contains(reports.messages(), "Missing-Game.dll"));
    EXPECT_EQ(nullptr, loaded.manager->GetAssemblyAt(2));
    // Slots keep their numbers when one before them is skipped, so the game assembly is still
    // found at 3 and not moved down to 2.
    EXPECT_NE(nullptr, loaded.manager->GetAssemblyAt(3));
}

TEST(MonoManager, AGameAssemblyThatFailsToLoadGivesOne) {
    LoadedMonoManager loaded({"OrvexEngine.dll", "", "Missing-Game.dll"});
    ReportRecorder reports;
    // The mask is written by hand because SelectAssemblies would leave the missing file out. 0x5
    // is bits 0 and 2, so the engine loads first and slot 2 is then attempted and fails.
    EXPECT_EQ(MonoManager::kReloadGameAssemblyFailed, loaded.manager->ReloadAssembly(0x5));
    EXPECT_TRUE(Contains(reports.messages(), "Loading script assembly \"Managed/Missing-Game.dll\" failed!"));
}

TEST(MonoManager, ASecondReloadIsReportedAndStillLoads) {
    LoadedMonoManager loaded;
    ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    // Created after the first load, so the message below can only come from the second one.
    ReportRecorder reports;
    EXPECT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    EXPECT_TRUE(Contains(reports.messages(), "Reload Assembly may not be called multiple times in the player"));
    EXPECT_NE(nullptr, loaded.manager->GetEngineImage());
}

// The table pairs class IDs with the managed class expected for them. An ID without a managed
// class of its own takes that of its closest native ancestor that has one: 116 has none and ends
// at Object, the root.
TEST(MonoManager, EveryClassIDMapsToItsNearestManagedAncestor) {
    LoadedMonoManager loaded;
    ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    struct Case {
        int classID;
        const char* managedName;
    } cases[] = {
        {0, "Object"},              // the root
        {1, "GameObject"},          // its own class
        {4, "Transform"},           // its own class
        {114, "MonoBehaviour"},     // its own class
        {65, "BoxCollider"},        // its own class, below Collider
        {49, "TextAsset"},          // its own class, right below Object
        {116, "Object"},            // a manager
        {20, "Camera"},
    };
    for (const Case& c : cases) {
        MonoClass* klass = loaded.manager->ClassIDToScriptingClass(c.classID);
        // Fatal on null, because the name is read from this class on the next line.
        ASSERT_NE(nullptr, klass) << c.classID;
        EXPECT_STREQ(c.managedName, mono_class_get_name(klass)) << c.classID;
        EXPECT_NE(nullptr, loaded.manager->ClassIDToVTable(c.classID)) << c.classID;
    }
    // Goes beyond the hand-picked cases: whatever derives from ID 0 must map to some class, since
    // the root itself is the last fallback.
    std::vector<int> all;
    Object::FindAllDerivedClasses(0, all, false);
    for (int id : all) {
        EXPECT_NE(nullptr, loaded.manager->ClassIDToScriptingClass(id)) << id;
    }
    // The cached root class and vtable must be the same pointers as the table's entry for ID 0, so
    // code may use either.
    EXPECT_EQ(loaded.manager->ClassIDToScriptingClass(0), GetCachedObjectClass());
    EXPECT_EQ(loaded.manager->ClassIDToVTable(0), GetCachedObjectVTable());
}

// Optional entries may be absent without a message. The recorder covers the whole load, so a null
// beginTabControlSearch together with no "couldn't be found" report shows that the gap is accepted
// silently.
TEST(MonoManager, CommonClassesAreResolvedAndAbsentOptionalOnesStayNull) {
    LoadedMonoManager loaded;
    ReportRecorder reports;
    ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    const CommonScriptingClasses& common = loaded.manager->GetCommonClasses();
    EXPECT_NE(nullptr, common.monoBehaviour);
    EXPECT_NE(nullptr, common.idList);
    EXPECT_NE(nullptr, common.bitStream);
    EXPECT_NE(nullptr, common.iEnumerator);
    EXPECT_NE(nullptr, common.floatArray);
    EXPECT_NE(nullptr, common.extractStringFromExceptionInternal);
    EXPECT_NE(nullptr, common.beginGUI);
    EXPECT_EQ(nullptr, common.beginTabControlSearch);
    // The engine assembly's terrain component provides both terrain culling entries.
    EXPECT_NE(nullptr, common.cullAllTerrains);
    EXPECT_NE(nullptr, common.cullAllTerrainsShadowCaster);
    EXPECT_FALSE(Contains(reports.messages(), "couldn't be found"));
}

TEST(MonoManager, ScriptClassesAreFoundByFileNameAndByDisplayName) {
    LoadedMonoManager loaded;
    ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    // The same assembly can be named by its file name or by its display name with version and
    // culture. Both must lead to the same MonoClass pointer, while an unknown name of either form
    // gives null.
    MonoClass* byFile = loaded.manager->GetScriptClass("Player", "Game", "Assembly-CSharp.dll");
    ASSERT_NE(nullptr, byFile);
    EXPECT_EQ(byFile, loaded.manager->GetScriptClass("Player", "Game",
                                                     "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
    EXPECT_EQ(nullptr, loaded.manager->GetScriptClass("Player", "Game", "Not An Assembly, Version=1.0.0.0"));
    EXPECT_EQ(nullptr, loaded.manager->GetScriptClass("Player", "Game", "Missing-Game.dll"));
    EXPECT_EQ(byFile, loaded.manager->FindClassByFullName("Game.Player"));
    // Without a dot the namespace is empty, so the result must equal a FindClass with an empty
    // namespace, which is what GameClass does by default.
    EXPECT_EQ(GameClass("Player"), loaded.manager->FindClassByFullName("Player"));
}

TEST(MonoManager, AssemblyIndicesAndPaths) {
    LoadedMonoManager loaded;
    ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    EXPECT_EQ(2, loaded.manager->GetAssemblyIndex("Assembly-CSharp.dll"));
    // The comparison is case-sensitive, and -1 means that no slot has the name.
    EXPECT_EQ(-1, loaded.manager->GetAssemblyIndex("assembly-csharp.dll"));
    EXPECT_EQ("Managed/Assembly-CSharp.dll", loaded.manager->GetAssemblyPath(2));
    EXPECT_EQ(0, loaded.manager->GetImageIndex(loaded.manager->GetEngineImage()));
    // The core library is loaded in the runtime but fills none of the manager's slots, so its
    // image has no index.
    EXPECT_EQ(-1, loaded.manager->GetImageIndex(mono_get_corlib()));
    EXPECT_TRUE(loaded.manager->IsGameAssemblyPath(TestDataFolder() + "/Managed/Assembly-CSharp.dll"));
    EXPECT_FALSE(loaded.manager->IsGameAssemblyPath("Managed/OrvexEngine.dll"));
    // A relative path works here because starting the runtime made the test data folder the
    // current directory.
    EXPECT_TRUE(MonoManager::IsManagedImageFile("Managed/OrvexEngine.dll"));
    EXPECT_FALSE(MonoManager::IsManagedImageFile(TestDataFolder() + "/../CMakeFiles/Makefile.cmake"));
}

TEST(MonoManager, StoredFormKeepsScriptsAndAssemblyNames) {
    LoadedMonoManager loaded({"OrvexEngine.dll", "", "Assembly-CSharp.dll"});
    // Inserted in descending order on purpose: the set sorts by instance ID, so 4 must come first
    // after reading back.
    loaded.manager->GetScriptReferences().insert(PPtr<MonoScript>(8));
    loaded.manager->GetScriptReferences().insert(PPtr<MonoScript>(4));
    StoredNode stored = transfertest::Write(*loaded.manager, "MonoManager");
    EXPECT_EQ(2, stored.version);
    ScopedGlobalManager<MonoManager> copy(kMonoManager);
    // This entry must be gone after the read. A size of 2 below shows that reading replaces the
    // set instead of adding to it, which would give 3.
    copy->GetScriptReferences().insert(PPtr<MonoScript>(100));
    transfertest::Read(*copy, stored);
    ASSERT_EQ(2u, copy->GetScriptReferences().size());
    EXPECT_EQ(4, copy->GetScriptReferences().begin()->GetInstanceID());
    EXPECT_EQ(3, copy->GetAssemblyCount());
    EXPECT_EQ("Managed/Assembly-CSharp.dll", copy->GetAssemblyPath(2));
}

// Traces the upgrade of version 1 data. Slot 0 is renamed to the engine assembly, slot 1 is
// emptied and slot 2 is kept. Of the two plugins, Assembly-CSharp.dll is already listed and is not
// added again, so Plugin.dll lands in slot 3 and the count is 3 + 1 = 4.
TEST(MonoManager, AnOldManagerRenamesTheEngineAssemblyAndAppendsItsPlugins) {
    StoredNode stored("Base", "MonoManager");
    stored.version = 1;
    StoredNode& names = stored.Add("m_AssemblyNames", "vector").Add("Array", "Array");
    for (const char* name : {"Old Engine.dll", "Old Editor.dll", "Assembly-CSharp.dll"}) {
        names.Add("data", "string").text = name;
    }
    StoredNode& dlls = stored.Add("m_CustomDlls", "vector").Add("Array", "Array");
    for (const char* name : {"Assembly-CSharp.dll", "Plugin.dll"}) {
        dlls.Add("data", "string").text = name;
    }
    // Called directly because this test makes its manager without LoadedMonoManager, which would
    // otherwise start the runtime.
    StartManagedRuntimeForTests();
    ScopedGlobalManager<MonoManager> manager(kMonoManager);
    transfertest::Read(*manager, stored);
    ASSERT_EQ(4, manager->GetAssemblyCount());
    EXPECT_EQ("Managed/OrvexEngine.dll", manager->GetAssemblyPath(0));
    // An empty name yields the bare folder, without a trailing slash.
    EXPECT_EQ("Managed", manager->GetAssemblyPath(1));
    EXPECT_EQ("Managed/Plugin.dll", manager->GetAssemblyPath(3));
}

// Mono reads MONO_DEBUG while it starts, so the variable has to be set before the runtime is
// initialised; setting it later would have no effect.
TEST(MonoManager, StartUpSetsTheRuntimesDebugOptions) {
    StartManagedRuntimeForTests();
    ASSERT_NE(nullptr, std::getenv("MONO_DEBUG"));
    EXPECT_STREQ("explicit-null-checks", std::getenv("MONO_DEBUG"));
    EXPECT_NE(nullptr, mono_get_root_domain());
}

TEST(MonoManager, NativePluginsAreLoadedFromThePluginsFolder) {
    LoadedMonoManager loaded;
    ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    MonoObject* exception = nullptr;
    MonoObject* answer = mono_runtime_invoke(GameMethod("PluginCalls", "Answer"), nullptr, nullptr, &exception);
    // Checked before unboxing, since the result of a call that threw holds no answer.
    ASSERT_EQ(nullptr, exception) << ExceptionToString(exception);
    // An invoked method hands back a value type as a boxed object, so the integer has to be
    // unboxed.
    EXPECT_EQ(42, *static_cast<int32_t*>(mono_object_unbox(answer)));
}

TEST(MonoManager, TheCoreLibraryFormatsNumbersAndDates) {
    LoadedMonoManager loaded;
    ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
    MonoObject* exception = nullptr;
    MonoObject* results = mono_runtime_invoke(GameMethod("Formatting", "Results"), nullptr, nullptr, &exception);
    ASSERT_EQ(nullptr, exception) << ExceptionToString(exception);
    MonoArray* array = reinterpret_cast<MonoArray*>(results);
    const char* expected[] = {"1.5", "3.14", "7 of 12,345", "-0.25", "2026-03-09 14:05", "00:01:15.5000000"};
    // Fatal on a mismatch, because the loop runs to the managed length and indexes the expected
    // texts with it.
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), mono_array_length(array));
    for (size_t i = 0; i < mono_array_length(array); ++i) {
        EXPECT_EQ(expected[i], ConvertManagedString(mono_array_get(array, MonoString*, i))) << i;
    }
}
