/*
 * Asks managed component getters, through script methods and directly, what they give for a
 * component with no game object and for one whose game object carries some of the classes asked
 * for. Native objects are made first, wrapped for scripts, and the results are compared with the
 * native side again.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

TEST_F(BindingTest, AComponentWithoutGameObjectGivesNoGameObjectAndRaisesForTheRest) {
    Transform* loose = CreateObjectAtRuntime<Transform>(0);
    MonoObject* wrapper = GetScriptingObject(loose);
    MonoClass* scripts = GameClass("ComponentScripts");
    void* arguments[] = {wrapper};
    ManagedOutcome gameObject = InvokeManaged(mono_class_get_method_from_name(scripts, "GameObjectOf", 1), nullptr,
                                              arguments);
    // The same loose wrapper gives two outcomes: asking for its game object returns null quietly,
    // while asking for its transform raises.
    EXPECT_EQ("null", ManagedText(gameObject.result)) << gameObject.Exception();
    EXPECT_EQ("OrvexEngine.OrvexException: The component is not attached to any game object!",
              InvokeManaged(mono_class_get_method_from_name(scripts, "TransformOf", 1), nullptr, arguments).Exception());
    DeleteObjectNow(loose);
}

TEST_F(BindingTest, ComponentGettersFindTheirClassOnTheGameObject) {
    GameObject* gameObject = Make("holder");
    AddComponent(*gameObject, Object::StringToClassID("Rigidbody"), nullptr, nullptr);
    AddComponent(*gameObject, Object::StringToClassID("NetworkView"), nullptr, nullptr);
    MonoObject* transform = GetScriptingObject(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()));
    struct Case {
        const char* getter;
        const char* found;
    } cases[] = {{"get_transform", "Transform"}, {"get_rigidbody", "Rigidbody"}, {"get_camera", nullptr},
                 {"get_networkView", "NetworkView"}, {"get_particleSystem", nullptr}};
    for (const Case& c : cases) {
        // The getters are looked up on Component but called on the transform's wrapper, so a
        // Rigidbody can be found only by going through the shared game object.
        MonoMethod* getter = mono_class_get_method_from_name(EngineClass("Component"), c.getter, 0);
        ManagedOutcome outcome = InvokeManaged(getter, transform, nullptr);
        ASSERT_FALSE(outcome.raised) << c.getter << ": " << outcome.Exception();
        if (c.found == nullptr) {
            EXPECT_EQ(nullptr, outcome.result) << c.getter;
        } else {
            // A fatal check, because the next line turns the result into a native object and reads
            // its class name.
            ASSERT_NE(nullptr, outcome.result) << c.getter;
            EXPECT_STREQ(c.found, ScriptingObjectToNative(outcome.result)->GetClassName()) << c.getter;
        }
    }
}
