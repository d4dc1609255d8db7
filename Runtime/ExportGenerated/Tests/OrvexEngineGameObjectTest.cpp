#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include "Runtime/BaseClasses/Tags.h"

namespace {

MonoString* Text(const char* text) { return NewManagedString(text); }

}  // namespace

TEST_F(BindingTest, ScriptMadeGameObjectsAreNamedByTheirArgumentAndHaveOnlyATransform) {
    GameObject* unnamed = Adopt(Script("MakeUnnamed").result);
    GameObject* named = Adopt(Script("MakeNamed", {Text("Named")}).result);
    GameObject* nullNamed = Adopt(Script("MakeNamed", {nullptr}).result);
    GameObject* empty = Adopt(Script("MakeNamed", {Text("")}).result);
    ASSERT_TRUE(unnamed && named && nullNamed && empty);
    EXPECT_EQ("'New Game Object' Transform", ScriptText("Describe", {GetScriptingObject(unnamed)}));
    EXPECT_EQ("'Named' Transform", ScriptText("Describe", {GetScriptingObject(named)}));
    EXPECT_EQ("'New Game Object' Transform", ScriptText("Describe", {GetScriptingObject(nullNamed)}));
    EXPECT_EQ("'' Transform", ScriptText("Describe", {GetScriptingObject(empty)}));
}

TEST_F(BindingTest, AddComponentByNameTakesTheNameWithOrWithoutTheEngineNamespace) {
    GameObject* gameObject = Make("body");
    TypedReports reports;
    EXPECT_EQ("True True True 'body' Transform Rigidbody", ScriptText("AddByNames", {GetScriptingObject(gameObject)}));
    ASSERT_EQ(1u, reports.lines().size());
    EXPECT_NE(std::string::npos, reports.lines()[0].find("such a component is already added"));
}

TEST_F(BindingTest, AddComponentOfAnUnknownNameLogsAndGivesNull) {
    GameObject* gameObject = Make("plain");
    TypedReports reports;
    ManagedOutcome outcome = Script("AddByName", {GetScriptingObject(gameObject), Text("NoSuchThing")});
    EXPECT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(nullptr, outcome.result);
    EXPECT_EQ(std::vector<std::string>{std::to_string(LogType_Log) +
                                       " Can't add component because class 'NoSuchThing' doesn't exist!"},
              reports.lines());
}

TEST_F(BindingTest, AddComponentOfAScriptTypeNoSceneUsesMakesItsScriptOnTheSpot) {
    GameObject* gameObject = Make("scripted");
    ManagedOutcome outcome = Script("AddUnusedScript", {GetScriptingObject(gameObject)});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    ASSERT_NE(nullptr, outcome.result);
    EXPECT_STREQ("UnusedScript", mono_class_get_name(mono_object_get_class(outcome.result)));
    EXPECT_EQ(2, gameObject->GetComponentCount());
}

TEST_F(BindingTest, AddComponentOfAnEngineTypeThatIsNoComponentIsRefused) {
    GameObject* gameObject = Make("material holder");
    TypedReports reports;
    ManagedOutcome outcome = Script("AddMaterial", {GetScriptingObject(gameObject)});
    EXPECT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(nullptr, outcome.result);
    EXPECT_EQ(1, gameObject->GetComponentCount());
    EXPECT_EQ(std::vector<std::string>{std::to_string(LogType_Log) +
                                       " Can't add component because 'Material' is not derived from Component."},
              reports.lines());
}

TEST_F(BindingTest, FindWalksPathsFromActiveGameObjects) {
    GameObject* parent = Make("a");
    GameObject* child = Make("b");
    GameObject* nestedA = Make("a");
    GameObject* holder = Make("holder");
    GameObject* hidden = Make("c", false);
    Transform& parentTransform = *static_cast<Transform*>(parent->FindComponentOfExactClass(4));
    static_cast<Transform*>(child->FindComponentOfExactClass(4))->SetParent(&parentTransform);
    static_cast<Transform*>(hidden->FindComponentOfExactClass(4))->SetParent(&parentTransform);
    static_cast<Transform*>(nestedA->FindComponentOfExactClass(4))
        ->SetParent(static_cast<Transform*>(holder->FindComponentOfExactClass(4)));
    struct Case {
        const char* path;
        const char* found;
    } cases[] = {
        {"a/b", "a/b"}, {"/a", "a"}, {"/a/b", "a/b"}, {"a/c", "null"},
        {"", "null"},   {"/", "null"}, {"holder/a", "holder/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, ScriptText("Find", {Text(c.path)})) << c.path;
    }
}

TEST_F(BindingTest, SendMessageToAnInactiveGameObjectCallsNothing) {
    GameObject* listening = Make("listening");
    GameObject* sleeping = Make("sleeping", false);
    AddScript(*listening, "Receiver");
    AddScript(*sleeping, "Receiver");
    Script("SendHear", {GetScriptingObject(listening), Text("one")});
    Script("SendHear", {GetScriptingObject(sleeping), Text("two")});
    EXPECT_EQ("listening:one;", ScriptText("Heard"));
}

TEST_F(BindingTest, IsStaticReadsFalseAfterBeingSet) {
    EXPECT_EQ("False", ScriptText("StaticFlag", {GetScriptingObject(Make("still"))}));
}

TEST_F(BindingTest, AnUnknownTagRaisesWithItsName) {
    GameObject* gameObject = Make("tagged");
    MonoMethod* setTag = mono_class_get_method_from_name(EngineClass("GameObject"), "set_tag", 1);
    void* arguments[] = {Text("NoSuchTag")};
    EXPECT_EQ("OrvexEngine.OrvexException: Tag: NoSuchTag is not defined!",
              InvokeManaged(setTag, GetScriptingObject(gameObject), arguments).Exception());
}
