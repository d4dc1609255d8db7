#pragma once

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/FileUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The data folder the build made: "Managed/" holds the engine assembly and the game assembly
// of test scripts; the core library comes from the system's profile.
inline const std::string& TestDataFolder() {
    static const std::string folder = ORVEX_MONO_TEST_DATA;
    return folder;
}

// The runtime starts once per test program, as the player starts it once per run.
inline void StartManagedRuntimeForTests() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    StartObjectModel();
    SetCurrentDirectory(TestDataFolder());
    std::vector<std::string> paths = {TestDataFolder() + "/Managed", "/usr/lib/mono/4.5"};
    static const char* argv[] = {"OrvexPlayer"};
    ASSERT_TRUE(InitializeManagedRuntime(paths, TestDataFolder() + "/Managed/", 1, argv));
}

// A manager in its slot, loaded with the engine and game assemblies.
class LoadedMonoManager {
public:
    explicit LoadedMonoManager(const std::vector<std::string>& names = {"OrvexEngine.dll", "", "Assembly-CSharp.dll"})
        : manager((StartManagedRuntimeForTests(), kMonoManager)) {
        manager->SetAssemblyNames(names);
    }
    int Load() { return manager->ReloadAssembly(manager->SelectAssemblies()); }
    ScopedGlobalManager<MonoManager> manager;
};

// The test scripts' classes.
inline MonoClass* GameClass(const char* name, const char* nameSpace = "") {
    return GetMonoManager().FindClass(name, nameSpace);
}

inline MonoMethod* GameMethod(const char* className, const char* methodName) {
    MonoClass* klass = GameClass(className);
    return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

inline std::string StaticStringField(MonoClass* klass, const char* fieldName) {
    MonoClassField* field = mono_class_get_field_from_name(klass, fieldName);
    MonoString* value = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
    return ConvertManagedString(value);
}
