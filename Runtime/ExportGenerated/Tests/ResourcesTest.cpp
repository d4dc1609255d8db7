/*
 * Checks through managed test methods how resource paths match, whatever their case, and what
 * loading by type gives back. The fixture puts a ResourceManager of its own into the manager
 * context for each test; Add registers a made object under a path and Call runs a one-string
 * method of ResourceScripts.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include "Runtime/Misc/ResourceManager.h"

namespace {

class ResourcesBinding : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        resources = CreateObjectAtRuntime<ResourceManager>(4);
        SetManagerInContext(kResourceManager, resources);
    }
    void TearDown() override {
        // The context slot is emptied before the manager is deleted, so it never holds a pointer
        // to a deleted object.
        SetManagerInContext(kResourceManager, nullptr);
        DeleteObjectNow(resources);
        BindingTest::TearDown();
    }
    ManagedOutcome Call(const char* method, const char* path) {
        void* arguments[] = {NewManagedString(path)};
        return InvokeManaged(mono_class_get_method_from_name(GameClass("ResourceScripts"), method, 1), nullptr,
                             arguments);
    }
    GameObject* Add(const char* path, const char* name) {
        GameObject* gameObject = Make(name);
        resources->AddResource(path, PPtr<Object>(gameObject));
        return gameObject;
    }
    ResourceManager* resources = nullptr;
};

}  // namespace

TEST_F(ResourcesBinding, LoadAllMatchesTheFolderAtItsBoundaryIgnoringCase) {
    Add("tex/a", "A");
    Add("TEX/b", "B");
    Add("textures/c", "C");
    Add("tex", "D");
    // C is missing here because "textures/c" shares only its first letters with the folder "tex";
    // the empty path below takes in all four entries.
    EXPECT_EQ("B;D;A;", ManagedText(Call("LoadAllNames", "tex").result));
    EXPECT_EQ("B;D;A;C;", ManagedText(Call("LoadAllNames", "").result));
}

TEST_F(ResourcesBinding, LoadOfAPrefabWithAComponentTypeGivesThatComponentOfItsRoot) {
    AddComponent(*Add("prefab", "Crate"), Object::StringToClassID("Rigidbody"), nullptr, nullptr);
    EXPECT_EQ("Rigidbody of Crate", ManagedText(Call("LoadBody", "Prefab").result));
    EXPECT_EQ("null", ManagedText(Call("LoadBody", "missing").result));
}

TEST_F(ResourcesBinding, ANullTypeRaises) {
    Add("prefab", "Crate");
    EXPECT_EQ("System.NullReferenceException: (null)", Call("LoadWithoutType", "prefab").Exception());
}
