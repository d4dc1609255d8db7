/*
 * Exercises the cache of script objects, which is searched by managed class, by class name alone,
 * or by class name, namespace and assembly. Cached puts a new script both into the one cache
 * behind GetScriptClassCache and into the fixture's list, from which TearDown deletes it. The
 * second test deletes a script without telling the cache, to see its dead entry dropped by a
 * lookup and by a copy.
 */
#include "Runtime/Mono/ScriptClassCache.h"

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ScriptClassCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load()); }
    // Runs before the members are destroyed, so the scripts are deleted while loaded still exists.
    void TearDown() override {
        for (MonoScript* script : scripts) DeleteObjectNow(script);
    }
    MonoScript* Cached(const char* className, const char* nameSpace) {
        MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
        script->InitWithNames("", className, nameSpace, "Assembly-CSharp.dll", false);
        script->Rebuild();
        ScriptClassCache::Insert(script);
        scripts.push_back(script);
        return script;
    }
    LoadedMonoManager loaded;
    std::vector<MonoScript*> scripts;
};

}  // namespace

TEST_F(ScriptClassCacheTest, FindsByClassByNameAndByAllNames) {
    MonoScript* global = Cached("Player", "");
    MonoScript* namespaced = Cached("Player", "Game");
    MonoScript* plain = Cached("PlainStart", "");
    EXPECT_EQ(plain, ScriptClassCache::Find(GameClass("PlainStart")));
    EXPECT_EQ(namespaced, ScriptClassCache::Find(GameClass("Player", "Game")));
    // The lower instance id wins a shared class name; run-time ids go downwards.
    EXPECT_EQ(namespaced, ScriptClassCache::FindByName("Player"));
    EXPECT_EQ(global, ScriptClassCache::FindByNames("Player", "", "Assembly-CSharp.dll"));
    EXPECT_EQ(nullptr, ScriptClassCache::FindByNames("Player", "Game", "Other.dll"));
    EXPECT_EQ(nullptr, ScriptClassCache::FindByName("Nobody"));
    ScriptClassCache::Insert(nullptr);
    // plain is already in the set and adds nothing, while the null before it takes an entry of its
    // own: 3 + 1 = 4.
    ScriptClassCache::Insert(plain);
    EXPECT_EQ(4u, GetScriptClassCache().size());  // three scripts and the null entry
}

TEST_F(ScriptClassCacheTest, ADestroyedScriptIsDroppedWhileLookingUp) {
    MonoScript* doomed = Cached("PlainStart", "");
    MonoScript* kept = Cached("Player", "");
    InstanceID doomedID = doomed->GetInstanceID();
    DeleteObjectNow(doomed);
    // The deleted script was the first one made. Left in the list, its pointer would be deleted
    // again by TearDown.
    scripts.erase(scripts.begin());
    FakePersistentSource noFiles;
    EXPECT_EQ(nullptr, ScriptClassCache::FindByName("PlainStart"));
    EXPECT_EQ(0u, GetScriptClassCache().count(PPtr<MonoScript>(doomedID)));
    EXPECT_EQ(nullptr, ScriptClassCache::FindByName("PlainStart"));
    EXPECT_EQ(kept, ScriptClassCache::FindByName("Player"));

    // The dead id goes back in beside kept. CopyLive must return one script and also shrink the
    // set it was given from 2 entries to 1.
    GetScriptClassCache().insert(PPtr<MonoScript>(doomedID));
    ScriptReferenceSet live = ScriptClassCache::CopyLive(GetScriptClassCache());
    EXPECT_EQ(1u, live.size());
    EXPECT_EQ(1u, GetScriptClassCache().size());
}
