/*
 * Checks the table of binding units against fixed expectations and against the engine assembly
 * itself. The plain tests walk BindingTable() for order, entry counts and duplicate names. The
 * fixture tests need a loaded engine image: they read the internal calls from its metadata and
 * compare them with the registered names in both directions. The Java bridge is the one unit left
 * unregistered, and its calls must fail when invoked.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"

#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include <mono/metadata/tokentype.h>

#include <map>
#include <set>

namespace {

// The method implementation flag of internal calls in the assembly's metadata.
const uint32_t kInternalCallImplementation = 0x1000;

// Names end at a null entry. A row that is not registered adds nothing, and the set would hide a
// duplicate, which is why duplicates have a test of their own.
std::set<std::string> RegisteredNames() {
    std::set<std::string> names;
    for (const BindingTableRow& row : BindingTable()) {
        const BindingUnit& unit = row.unit();
        for (int i = 0; row.registered && unit.names[i] != nullptr; ++i) {
            names.insert(unit.names[i]);
        }
    }
    return names;
}

// As the runtime names internal calls: nested classes after their outer class and a '/'.
std::string ClassName(MonoClass* klass) {
    // Recurses outwards, because only the outermost class supplies the namespace here: Inner
    // within Outer in namespace N becomes "N.Outer/Inner".
    if (MonoClass* outer = mono_class_get_nesting_type(klass)) {
        return ClassName(outer) + "/" + mono_class_get_name(klass);
    }
    return std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass);
}

// Every method of the engine assembly implemented by the runtime's internal calls.
std::set<std::string> DeclaredInternalCalls(MonoImage* image) {
    std::set<std::string> names;
    int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 0 is the <Module> pseudo class and is skipped. Metadata tokens count from 1, so
    // zero-based row 1 has token index 2, hence the row + 1.
    for (int row = 1; row < rows; ++row) {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row + 1));
        // The iterator must start at null for each class; Mono keeps its place in the method list
        // there.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
            uint32_t implementation = 0;
            mono_method_get_flags(method, &implementation);
            if (implementation & kInternalCallImplementation) {
                // The name has no signature, so overloads fold into one entry.
                names.insert(ClassName(klass) + "::" + mono_method_get_name(method));
            }
        }
    }
    return names;
}

}  // namespace

TEST(BindingRegistration, UnitsRegisterTheirCountsInTableOrder) {
    // Entries expected per unit, keyed by name so that their order here does not matter. The 36
    // numbers add up to the 2205 of the next test, so a new binding changes both places.
    const std::map<std::string, int> built = {
        {"BaseClass", 248},   {"Graphics", 518},     {"AsyncOperation", 5}, {"Object", 15}, {"Component", 28},
        {"OrvexEngineGameObject", 42},
        {"MonoBehaviour", 13}, {"Transform", 31},     {"Time", 16},   {"Behaviour", 2},         {"OrvexEngineDebug", 7},
        {"Random", 9},        {"Input", 58},         {"OrvexEngineApplication", 45}, {"Utils", 39},
        {"Stereo3d", 23},     {"DTV", 42},           {"DTVStats", 25},
        {"NewDynamics", 346}, {"OrvexEngineCamera", 76}, {"Light", 32}, {"LODGroup", 5},
        {"LightProbeGroup", 2},
        {"Math", 31},         {"GUI", 9},            {"GUIUtility", 55},    {"Gizmos", 15},
        {"TextAsset", 2},     {"ProceduralMaterial", 1}, {"ParticleSystem", 50}, {"Animations", 105},
        {"Terrains", 112}, {"NavMesh", 13}, {"NavMeshPathBindings", 4},
        {"NavMeshAgent", 57}, {"Network", 124},  // 10 for the server's bounds and relays
        // Light: 1 for the terrains' tree lights, refilled in place each frame.
    };
    const auto& table = BindingTable();
    const char* order[] = {"BaseClass", "Animations", "Graphics", "GUI", "GUIUtility", "Gizmos", "Math",
                           "ParticleSystem", "NavMesh", "NavMeshPathBindings", "NavMeshAgent", "AsyncOperation",
                           "Object", "OrvexEngineCamera", "Component", "OrvexEngineGameObject", "MonoBehaviour",
                           "Transform", "LODGroup", "Time", "Behaviour", "OrvexEngineDebug", "Light", "Random",
                           "Input", "OrvexEngineApplication", "AndroidJNI", "LightProbeGroup", "Network",
                           "NewDynamics", "TextAsset", "Terrains", "Utils", "ProceduralMaterial", "DTV", "DTVStats",
                           "Stereo3d"};
    // An assertion rather than an expectation, since the loop indexes order by the table's size.
    ASSERT_EQ(sizeof(order) / sizeof(order[0]), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const BindingUnit& unit = table[i].unit();
        EXPECT_STREQ(order[i], unit.name);
        EXPECT_EQ(std::string(unit.name) != "AndroidJNI", table[i].registered) << unit.name;
        auto count = built.find(unit.name);
        // AndroidJNI is the only unit in the order without a number here; the next test checks
        // that it has 0 entries.
        if (count != built.end()) {
            EXPECT_EQ(count->second, BindingUnitEntryCount(unit)) << unit.name;
        }
    }
}

TEST(BindingRegistration, TheWholeTableRegistersEveryUnitsEntries) {
    int registered = 0;
    for (const BindingTableRow& row : BindingTable()) {
        if (row.registered) registered += BindingUnitEntryCount(row.unit());
    }
    EXPECT_EQ(2205, registered);
    EXPECT_EQ(0, BindingUnitEntryCount(AndroidJNIBindings()));
}

// Goes through unregistered rows too. insert() gives false in second when the name was already
// seen, in the same unit or an earlier one.
TEST(BindingRegistration, NoNameIsRegisteredTwice) {
    std::set<std::string> seen;
    for (const BindingTableRow& row : BindingTable()) {
        const BindingUnit& unit = row.unit();
        for (int i = 0; unit.names[i] != nullptr; ++i) {
            EXPECT_TRUE(seen.insert(unit.names[i]).second) << unit.names[i];
        }
    }
}

bool IsJavaBridgeCall(const std::string& name) {
    // rfind with position 0 can only match at the start, so it tests for a prefix. The "::" keeps
    // AndroidJNI from also matching AndroidJNIHelper.
    return name.rfind("OrvexEngine.AndroidJNI::", 0) == 0 || name.rfind("OrvexEngine.AndroidJNIHelper::", 0) == 0;
}

TEST_F(BindingTest, TheEngineAssemblysInternalCallsAreExactlyTheRegisteredNames) {
    std::set<std::string> declared = DeclaredInternalCalls(GetMonoManager().GetEngineImage());
    std::set<std::string> registered = RegisteredNames();
    int javaBridge = 0;
    for (const std::string& name : declared) {
        if (IsJavaBridgeCall(name)) {
            ++javaBridge;
            EXPECT_FALSE(registered.count(name)) << "the Java bridge is not bound here: " << name;
            continue;
        }
        EXPECT_TRUE(registered.count(name)) << "declared but not registered: " << name;
    }
    // Pins the number of skipped names, so that the exemption cannot quietly grow or match
    // nothing.
    EXPECT_EQ(147, javaBridge);
    for (const std::string& name : registered) {
        EXPECT_TRUE(declared.count(name)) << "registered but not declared: " << name;
    }
}

TEST_F(BindingTest, AJavaBridgeCallFailsInTheRuntime) {
    MonoClass* bridge = mono_class_from_name(GetMonoManager().GetEngineImage(), "OrvexEngine", "AndroidJNI");
    ASSERT_NE(nullptr, bridge);
    for (const char* name : {"GetVersion", "AttachCurrentThread"}) {
        MonoMethod* method = mono_class_get_method_from_name(bridge, name, 0);
        ASSERT_NE(nullptr, method) << name;
        MonoObject* exception = nullptr;
        // Mono hands a managed exception back through the last argument.
        mono_runtime_invoke(method, nullptr, nullptr, &exception);
        ASSERT_NE(nullptr, exception) << name;
        EXPECT_STREQ("MissingMethodException", mono_class_get_name(mono_object_get_class(exception))) << name;
    }
}
