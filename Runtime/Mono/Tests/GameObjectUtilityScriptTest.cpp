/*
 * Checks how AddComponent treats script components: which classes it refuses and with what
 * message, and what it does when script requirements form a cycle. Each test makes MonoScript
 * objects from class names and adds them to one game object. The cycle tests also install a
 * requirements function that answers from a map at file scope, which the fixture empties before a
 * test and uninstalls after it.
 */
#include "Runtime/Misc/GameObjectUtility.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Which scripts each script requires, by class name.
std::map<std::string, std::vector<MonoScript*> >& Requirements() {
    static std::map<std::string, std::vector<MonoScript*> > requirements;
    return requirements;
}

// Has the plain function form that SetScriptRequirementsFunction takes, so it cannot reach the
// fixture and reads the shared map instead. Indexing the map inserts an empty list for a class
// that has no entry, so such a script simply requires nothing. The 114 is the same class ID that
// the tests pass to AddComponent.
std::vector<ScriptRequirement> RequirementsOf(MonoScript& script) {
    std::vector<ScriptRequirement> out;
    for (MonoScript* required : Requirements()[script.GetScriptClassName()]) out.push_back({114, required});
    return out;
}

class GameObjectUtilityScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
        // Script components join the update managers that class initialisation makes.
        StartSceneModel();
        gameObject = CreateObjectAtRuntime<GameObject>(4);
        gameObject->Activate();
        Requirements().clear();
    }
    // The order matters: components go from the last index down, so removing one does not shift
    // those still to be visited, and the container is emptied before the game object goes so that
    // it holds no pointers to deleted components. The scripts outlive the components that use
    // them, and the Mono manager, being a member, outlives this whole method.
    void TearDown() override {
        SetScriptRequirementsFunction(nullptr);
        for (int i = gameObject->GetComponentCount() - 1; i >= 0; --i) DeleteObjectNow(gameObject->GetComponentAtIndex(i));
        gameObject->GetComponentContainer().clear();
        DeleteObjectNow(gameObject);
        for (MonoScript* script : scripts) DeleteObjectNow(script);
    }

    MonoScript* Script(const char* className) {
        MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
        scripts.push_back(script);
        script->SetName(className);
        script->InitWithNames("", className, "", "Assembly-CSharp.dll", false);
        script->WakeAfterLoad(0);
        return script;
    }

    LoadedMonoManager loaded;
    GameObject* gameObject = nullptr;
    std::vector<MonoScript*> scripts;
};

bool Reported(const ReportRecorder& reports, const std::string& text) {
    for (const std::string& message : reports.messages()) {
        if (message == text) return true;
    }
    return false;
}

}  // namespace

TEST_F(GameObjectUtilityScriptTest, ScriptsThatCannotBeComponentsAreRefused) {
    struct Case {
        const char* className;
        std::string refusal;
    };
    const Case cases[] = {
        {"AbstractBehaviour", "Can't add script behaviour AbstractBehaviour. The script class can't be abstract!"},
        {"BehaviourContract", "Can't add script behaviour BehaviourContract. The script can't be an interface!"},
        {"SettingsAsset", "Can't add script behaviour SettingsAsset. The script needs to derive from MonoBehaviour!"},
        {"NeitherBehaviourNorAsset",
         "Can't add script behaviour NeitherBehaviourNorAsset. The script needs to derive from MonoBehaviour!"},
        {"GenericBehaviour`1", "Can't add script behaviour 'GenericBehaviour`1'. Generic MonoBehaviours are not supported."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(nullptr, AddComponent(*gameObject, 114, Script(c.className), &error)) << c.className;
        EXPECT_EQ(c.refusal, error) << c.className;
    }
    // None of the five refusals may leave a component behind. The ordinary script added next shows
    // that they did not spoil the game object either.
    EXPECT_EQ(0, gameObject->GetComponentCount());
    std::string error;
    EXPECT_NE(nullptr, AddComponent(*gameObject, 114, Script("PlainStart"), &error)) << error;
    EXPECT_EQ(1, gameObject->GetComponentCount());
}

TEST_F(GameObjectUtilityScriptTest, ScriptsThatRequireEachOtherAreAddedOnceWithAnError) {
    MonoScript* first = Script("PlainStart");
    MonoScript* second = Script("Messages");
    // PlainStart requires Messages and Messages requires PlainStart. Adding PlainStart first
    // brings in Messages, whose own requirement leads back to PlainStart; that step is reported
    // instead of followed, which leaves two components, one of each.
    Requirements()["PlainStart"] = {second};
    Requirements()["Messages"] = {first};
    SetScriptRequirementsFunction(RequirementsOf);
    ReportRecorder reports;
    EXPECT_NE(nullptr, AddComponent(*gameObject, 114, first, nullptr));
    EXPECT_EQ(2, gameObject->GetComponentCount());
    EXPECT_TRUE(Reported(reports, "Can't add script PlainStart, which script Messages requires: they require each other."));
}

TEST_F(GameObjectUtilityScriptTest, AScriptThatRequiresItselfIsAddedOnceWithAnError) {
    MonoScript* script = Script("PlainStart");
    // The shortest cycle: the script is its own requirement, so both names in the report are the
    // same and one component results.
    Requirements()["PlainStart"] = {script};
    SetScriptRequirementsFunction(RequirementsOf);
    ReportRecorder reports;
    EXPECT_NE(nullptr, AddComponent(*gameObject, 114, script, nullptr));
    EXPECT_EQ(1, gameObject->GetComponentCount());
    EXPECT_TRUE(Reported(reports, "Can't add script PlainStart, which script PlainStart requires: they require each other."));
}
