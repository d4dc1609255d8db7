#pragma once

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The test scripts loaded, a scene with a time manager at 0 and a delayed-call manager, and
// script components made from the test scripts' classes; everything made is gone afterwards.
class ScriptSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load());
        StartSceneModel();
        // Other test fixtures put their own requirement answers in place.
        InstallScriptingHandleFunctions();
        time = CreateObjectAtRuntime<TimeManager>(4);
        time->SetTime(0.0);
        SetManagerInContext(kTimeManager, time);
        calls = CreateObjectAtRuntime<DelayedCallManager>(4);
        SetManagerInContext(kDelayedCallManager, calls);
    }
    void TearDown() override {
        for (InstanceID id : gameObjects) {
            if (Object* live = Object::LookupObjectById(id)) DestroyObjectWithChecks(live);
        }
        for (MonoScript* script : scripts) DeleteObjectNow(script);
        DeleteObjectNow(calls);
        SetManagerInContext(kDelayedCallManager, nullptr);
        DeleteObjectNow(time);
        SetManagerInContext(kTimeManager, nullptr);
    }

    MonoScript* Script(const char* className) {
        MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
        scripts.push_back(script);
        script->SetName(className);
        script->InitWithNames("", className, "", "Assembly-CSharp.dll", false);
        script->WakeAfterLoad(0);
        ScriptClassCache::Insert(script);
        return script;
    }
    GameObject* Make(const char* name, bool active = true) {
        GameObject* gameObject = MakeGameObject(name, active);
        gameObjects.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    MonoBehaviour* AddScript(GameObject& gameObject, const char* className) {
        return AddScriptComponent(gameObject, Script(className));
    }
    // A script component of the class on an active game object of the same name.
    MonoBehaviour* AddScript(const char* className) {
        MonoScript* script = Script(className);
        return AddScriptComponent(*Make(className), script);
    }
    MonoBehaviour* AddScriptComponent(GameObject& gameObject, MonoScript* script) {
        std::string error;
        Component* component = AddComponent(gameObject, 114, script, &error);
        EXPECT_EQ("", error);
        return static_cast<MonoBehaviour*>(component);
    }

    LoadedMonoManager loaded;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    std::vector<InstanceID> gameObjects;
    std::vector<MonoScript*> scripts;
};
