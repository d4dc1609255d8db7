/*
 * Shared ground for the binding tests: a fixture with a running player, and helpers that call
 * managed methods and turn the outcome into plain C++ values. Calls go through InvokeManaged,
 * which catches the exception and keeps its text, so tests compare strings instead of handling
 * Mono objects. TypedReports listens to the log for as long as it lives.
 */
#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What a managed call gave: its result, or the exception it raised by namespace, class and
// message.
struct ManagedOutcome {
    // Value types come back boxed and need mono_object_unbox. Null for a void method, and also
    // when the method returned null.
    MonoObject* result = nullptr;
    bool raised = false;
    std::string nameSpace;
    std::string className;
    std::string message;

    // A missing method has no namespace or class, so it reads ".: no such method".
    std::string Exception() const { return raised ? nameSpace + "." + className + ": " + message : "none"; }
};

// Pass a null self for static methods. A null method is reported as raised instead of being handed
// to Mono.
inline ManagedOutcome InvokeManaged(MonoMethod* method, void* self, void** arguments) {
    ManagedOutcome outcome;
    if (method == nullptr) {
        outcome.raised = true;
        outcome.message = "no such method";
        return outcome;
    }
    MonoObject* exception = nullptr;
    outcome.result = mono_runtime_invoke(method, self, arguments, &exception);
    if (exception != nullptr) {
        outcome.raised = true;
        MonoClass* klass = mono_object_get_class(exception);
        outcome.nameSpace = mono_class_get_namespace(klass);
        outcome.className = mono_class_get_name(klass);
        // Looked up on System.Exception, so one lookup serves every exception class.
        MonoProperty* property = mono_class_get_property_from_name(mono_get_exception_class(), "Message");
        MonoObject* message = mono_property_get_value(property, exception, nullptr, nullptr);
        outcome.message = ConvertManagedString(reinterpret_cast<MonoString*>(message));
    }
    return outcome;
}

// Every report with its log type, as the log callback hears it.
class TypedReports {
public:
    // The lines are static, so a second instance would empty the first one's. Keep only one alive
    // at a time.
    TypedReports() {
        Lines().clear();
        SetLogMessageCallback(Record);
    }
    ~TypedReports() { SetLogMessageCallback(nullptr); }
    const std::vector<std::string>& lines() const { return Lines(); }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Puts the type number first, as in "0 Cubemap must not be null".
    static void Record(const std::string& message, const std::string&, int type) {
        Lines().push_back(std::to_string(type) + " " + message);
    }
};

inline MonoClass* EngineClass(const char* name) {
    return mono_class_from_name(GetMonoManager().GetEngineImage(), "OrvexEngine", name);
}

inline std::string ManagedText(MonoObject* text) { return ConvertManagedString(reinterpret_cast<MonoString*>(text)); }

// Scenes for the bindings: the player counts as running, so that Destroy is allowed, and
// the test scripts' static methods are called with managed arguments.
class BindingTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        SetPlayerRunning(true);
    }
    void TearDown() override {
        SetPlayerRunning(false);
        ScriptSceneTest::TearDown();
    }

    // The vector is a copy that lives until the call returns; without arguments Mono gets null
    // instead of an array.
    ManagedOutcome Script(const char* method, std::vector<void*> arguments = {}) {
        MonoMethod* found = GameMethod("BindingScripts", method);
        return InvokeManaged(found, nullptr, arguments.empty() ? nullptr : arguments.data());
    }
    std::string ScriptText(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Script(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
    // Game objects made by scripts are destroyed afterwards as well.
    GameObject* Adopt(MonoObject* wrapper) {
        // Keeps the instance ID for the clean-up list; a wrapper without a native object is not
        // listed and gives null.
        GameObject* gameObject = static_cast<GameObject*>(ScriptingObjectToNative(wrapper));
        if (gameObject != nullptr) {
            gameObjects.push_back(gameObject->GetInstanceID());
        }
        return gameObject;
    }
    void RunDelayedCalls() { calls->Update(3); }
};
