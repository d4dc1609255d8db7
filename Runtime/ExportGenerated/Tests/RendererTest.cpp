#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

#include <string>
#include <vector>

namespace {

class RendererBindingTest : public BindingTest {
protected:
    void TearDown() override {
        for (Object* object : objects) DeleteObjectNow(object);
        BindingTest::TearDown();
    }
    Renderer& NewRenderer() {
        GameObject* gameObject = Make("drawn");
        Component* renderer = AddComponent(*gameObject, Object::StringToClassID("MeshRenderer"), nullptr, nullptr);
        EXPECT_NE(nullptr, renderer);
        return *static_cast<Renderer*>(renderer);
    }
    Material& NewMaterial(const char* name) {
        Material* material = CreateObjectAtRuntime<Material>();
        material->SetName(name);
        objects.push_back(material);
        return *material;
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        return InvokeManaged(GameMethod("RendererScripts", method), nullptr, arguments.data());
    }

    std::vector<Object*> objects;
};

TEST_F(RendererBindingTest, SharedMaterialsKeepAnEmptySlotForANullElement) {
    Renderer& renderer = NewRenderer();
    Material& material = NewMaterial("first");
    Call("SetShared", {GetScriptingObject(&renderer), GetScriptingObject(&material)});
    ASSERT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(&material, renderer.GetMaterial(0).Resolve());
    EXPECT_EQ(0, renderer.GetMaterial(1).GetInstanceID());
    EXPECT_EQ("2 first null", ManagedText(Call("Shared", {GetScriptingObject(&renderer)}).result));
    EXPECT_EQ("System.NullReferenceException: material array is null",
              Call("SetNullMaterials", {GetScriptingObject(&renderer)}).Exception());
    EXPECT_EQ(2, renderer.GetMaterialCount());
}

TEST_F(RendererBindingTest, ASubsetIndexPastTheMaterialsGrowsThemAndANegativeOneChangesNothing) {
    Renderer& renderer = NewRenderer();
    ASSERT_EQ(1, renderer.GetMaterialCount());
    int index = 3;
    int subset = 7;
    Call("SetSubsetIndex", {GetScriptingObject(&renderer), &index, &subset});
    EXPECT_EQ(4, renderer.GetMaterialCount());
    EXPECT_EQ(7, renderer.GetSubsetIndex(3));
    EXPECT_EQ(1, renderer.GetSubsetIndex(1));
    TypedReports reports;
    index = -1;
    Call("SetSubsetIndex", {GetScriptingObject(&renderer), &index, &subset});
    EXPECT_EQ(1u, reports.lines().size());
    EXPECT_EQ(4, renderer.GetMaterialCount());
    EXPECT_EQ(std::vector<uint32_t>({0, 1, 2, 7}), renderer.GetSubsetIndices());
}

TEST_F(RendererBindingTest, RenderWithoutAPassReportsAndDrawsNothing) {
    Renderer& renderer = NewRenderer();
    TypedReports reports;
    ManagedOutcome outcome = Call("Render", {GetScriptingObject(&renderer)});
    EXPECT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(std::vector<std::string>({"0 Render requires material.SetPass before!"}), reports.lines());
}

}  // namespace
