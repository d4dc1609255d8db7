/*
 * Walks the binding table of several engine classes and calls their entries that take self with a
 * wrapper that has no live native object behind it, expecting a null reference each time.
 * UnitNamed finds the table, SelfMethod matches a listed name to its managed method, and
 * CallWithSelf fills in harmless arguments. The remaining tests look at the resolution itself: the
 * pointer cached in a wrapper, the check of its class, and what stays in the wrapper after its
 * object is destroyed.
 */
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include <cstring>

namespace {

struct SelfCase {
    const char* unit;
    const char* managedClass;
};

// The units whose instance entries resolve self, and the managed class that declares them.
const SelfCase kSelfUnits[] = {
    {"Object", "Object"},
    {"Component", "Component"},
    {"OrvexEngineGameObject", "GameObject"},
    {"Transform", "Transform"},
    {"MonoBehaviour", "MonoBehaviour"},
    {"BaseClass", "ScriptableObject"},
    {"Behaviour", "Behaviour"},
};

// Searches the table in order by exact name and gives null when no row matches, which the walking
// test asserts against before using the result.
const BindingUnit* UnitNamed(const char* name) {
    for (const BindingTableRow& row : BindingTable()) {
        if (std::strcmp(row.unit().name, name) == 0) {
            return &row.unit();
        }
    }
    return nullptr;
}

// The managed method of an entry that takes self: an instance method, or a static
// by-reference form whose first parameter is the class itself.
MonoMethod* SelfMethod(MonoClass* klass, const char* member, bool& selfFirst) {
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
        if (std::strcmp(mono_method_get_name(method), member) != 0) {
            continue;
        }
        MonoMethodSignature* signature = mono_method_signature(method);
        if (mono_signature_is_instance(signature)) {
            selfFirst = false;
            return method;
        }
        void* parameters = nullptr;
        MonoType* first = mono_signature_get_params(signature, &parameters);
        // Fourteen is the length of "INTERNAL_CALL_". A static method without that prefix is
        // passed over, and so is one whose first parameter is another class; the loop then goes on
        // to any further method of the same name.
        bool byReferenceForm = std::strncmp(member, "INTERNAL_CALL_", 14) == 0;
        if (byReferenceForm && first != nullptr && mono_class_from_mono_type(first) == klass) {
            selfFirst = true;
            return method;
        }
    }
    return nullptr;
}

// Calls the entry with zeroed values for every argument after self.
ManagedOutcome CallWithSelf(MonoMethod* method, bool selfFirst, MonoObject* self) {
    // There is room for sixteen arguments of up to 128 bytes each. The buffers are static and
    // outlive a call, so they are cleared each time: an entry may write through a by-reference
    // argument, and that must not reach the next call.
    static char zeros[16][128];
    std::memset(zeros, 0, sizeof(zeros));
    void* arguments[16] = {};
    MonoMethodSignature* signature = mono_method_signature(method);
    void* iterator = nullptr;
    int index = 0;
    while (MonoType* type = mono_signature_get_params(signature, &iterator)) {
        bool byValue = !mono_type_is_byref(type) && !mono_type_is_reference(type);
        // By-reference and value parameters both need an address to read, so they get a zeroed
        // buffer; a parameter of reference type gets a plain null.
        arguments[index] = mono_type_is_byref(type) || byValue ? static_cast<void*>(zeros[index]) : nullptr;
        ++index;
    }
    if (selfFirst) {
        // In the static form self is the first parameter, so it replaces the null placed in slot 0
        // and no instance is passed.
        arguments[0] = self;
        return InvokeManaged(method, nullptr, arguments);
    }
    return InvokeManaged(method, self, arguments);
}

class SelfResolution : public BindingTest {
protected:
    // A wrapper of the class that was attached and whose object was then destroyed.
    MonoObject* DestroyedWrapper(const char* managedClass) {
        GameObject* gameObject = Make("doomed");
        MonoObject* wrapper = nullptr;
        // A script instance serves for the three script-side classes, the object's Transform for
        // Transform and Component, and the game object's own wrapper for the rest.
        if (std::strcmp(managedClass, "MonoBehaviour") == 0 || std::strcmp(managedClass, "ScriptableObject") == 0 ||
            std::strcmp(managedClass, "Behaviour") == 0) {
            wrapper = AddScript(*gameObject, "Receiver")->GetInstance();
        } else if (std::strcmp(managedClass, "Transform") == 0 || std::strcmp(managedClass, "Component") == 0) {
            wrapper = GetScriptingObject(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()));
        } else {
            wrapper = GetScriptingObject(gameObject);
        }
        // The pinned handle keeps the wrapper alive and at the same address once its native object
        // is gone, because the tests go on holding it as a raw pointer.
        handles.push_back(mono_gchandle_new(wrapper, true));
        DestroyObjectWithChecks(gameObject);
        return wrapper;
    }
    // A managed object of the class made without its constructor: never attached.
    MonoObject* UnattachedWrapper(const char* managedClass) {
        // mono_object_new allocates zeroed memory and runs no constructor, so nothing has bound
        // the wrapper to a native object.
        MonoObject* wrapper = mono_object_new(mono_domain_get(), EngineClass(managedClass));
        handles.push_back(mono_gchandle_new(wrapper, true));
        return wrapper;
    }
    void TearDown() override {
        // The handles are released while the base fixture is still set up.
        for (uint32_t handle : handles) mono_gchandle_free(handle);
        BindingTest::TearDown();
    }
    std::vector<uint32_t> handles;
};

}  // namespace

TEST_F(SelfResolution, EveryEntryOnADestroyedOrUnattachedSelfRaisesAnEmptyNullReference) {
    int walked = 0;
    for (const SelfCase& unitCase : kSelfUnits) {
        const BindingUnit* unit = UnitNamed(unitCase.unit);
        ASSERT_NE(nullptr, unit) << unitCase.unit;
        MonoClass* klass = EngineClass(unitCase.managedClass);
        ASSERT_NE(nullptr, klass) << unitCase.managedClass;
        std::string prefix = std::string("OrvexEngine.") + unitCase.managedClass + "::";
        for (int i = 0; unit->names[i] != nullptr; ++i) {
            std::string name = unit->names[i];
            // The prefix test drops names that belong to other classes in the same unit. The
            // constructor and ToString are left out of the walk, so they are not held to the null
            // reference rule.
            if (name.compare(0, prefix.size(), prefix) != 0 || name == prefix + ".ctor" || name == prefix + "ToString") {
                continue;
            }
            bool selfFirst = false;
            MonoMethod* method = SelfMethod(klass, name.c_str() + prefix.size(), selfFirst);
            // No method with a self was found under this name, for instance because the entry is a
            // plain static; such names do not count as walked.
            if (method == nullptr) {
                continue;
            }
            for (bool destroyed : {true, false}) {
                MonoObject* self = destroyed ? DestroyedWrapper(unitCase.managedClass)
                                             : UnattachedWrapper(unitCase.managedClass);
                // Recording starts after the wrapper is made, so messages from creating or
                // destroying the object are not blamed on the entry.
                ReportRecorder reports;
                ManagedOutcome outcome = CallWithSelf(method, selfFirst, self);
                EXPECT_EQ("System.NullReferenceException: ", outcome.Exception())
                    << name << (destroyed ? " on a destroyed object" : " on an unattached object");
                EXPECT_TRUE(reports.messages().empty()) << name;
                if (!destroyed) {
                    // An instance ID of 0 shows that the failed call did not attach a native
                    // object to the wrapper on the way.
                    EXPECT_EQ(0, GetInstanceIDFromScriptingWrapper(self)) << name;
                }
            }
            ++walked;
        }
    }
    // Object 5, Component 28, GameObject 37, Transform 31, MonoBehaviour 12, ScriptableObject 1,
    // Behaviour 2.
    EXPECT_EQ(5 + 28 + 37 + 31 + 12 + 1 + 2, walked);
}

TEST_F(SelfResolution, AWrapperOfAnotherClassResolvesToNullEvenWithItsCachedPointer) {
    GameObject* gameObject = Make("plain");
    MonoObject* wrapper = GetScriptingObject(gameObject);
    ASSERT_EQ(gameObject, WrapperCachedPointer(wrapper));
    // The cached pointer is set, yet a game object is no Transform, so the conversion yields null;
    // asked for its own class or the base Object, the same wrapper yields the pointer.
    EXPECT_EQ(nullptr, ScriptingObjectToNative<Transform>(wrapper));
    EXPECT_EQ(gameObject, ScriptingObjectToNative<GameObject>(wrapper));
    EXPECT_EQ(gameObject, ScriptingObjectToNative<Object>(wrapper));

    bool selfFirst = false;
    MonoMethod* getParent = SelfMethod(EngineClass("Transform"), "get_parent", selfFirst);
    // The wrapper is passed as self to a method of another class, and the entry raises just as it
    // does for a destroyed object.
    EXPECT_EQ("System.NullReferenceException: ", CallWithSelf(getParent, selfFirst, wrapper).Exception());
}

TEST_F(SelfResolution, DestroyingTheObjectClearsTheWrappersCachedPointer) {
    GameObject* gameObject = Make("short lived");
    MonoObject* wrapper = GetScriptingObject(gameObject);
    uint32_t handle = mono_gchandle_new(wrapper, true);
    // The ID is read now because the native object cannot be asked after its destruction; the
    // wrapper must still hold the same number.
    int id = gameObject->GetInstanceID();
    DestroyObjectWithChecks(gameObject);
    EXPECT_EQ(nullptr, WrapperCachedPointer(wrapper));
    EXPECT_EQ(id, GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(nullptr, ScriptingObjectToNative<GameObject>(wrapper));
    mono_gchandle_free(handle);
}

TEST_F(SelfResolution, ANullRoutineRaisesWithTheNullText) {
    MonoBehaviour* behaviour = AddScript("Receiver");
    ManagedOutcome outcome = Script("StartNullRoutine", {behaviour->GetInstance()});
    // Here the message is the text "(null)", unlike the empty message raised when self does not
    // resolve.
    EXPECT_EQ("System.NullReferenceException: (null)", outcome.Exception());
}
