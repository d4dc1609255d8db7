#include "Runtime/Terrain/Tree.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"
#include "Runtime/Terrain/WindZone.h"

#include <gtest/gtest.h>

namespace {

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override { StartTerrainModel(); }
    void TearDown() override {
        for (GameObject* gameObject : objects) DestroyGameObjectHierarchy(*gameObject);
    }
    GameObject& Make(const char* name, int classID) {
        GameObject* gameObject = MakeGameObject(name);
        objects.push_back(gameObject);
        if (classID != 0) ProduceAndAttachComponent(*gameObject, classID, nullptr, nullptr);
        return *gameObject;
    }
    static const float* Wind(Renderer& renderer) {
        const MaterialPropertyBlock* block = renderer.GetCustomProperties();
        if (block == nullptr) return nullptr;
        int32_t id = Lumeloom::ShaderPropertyName::Create("_Wind");
        for (const MaterialPropertyBlock::Property& property : block->GetProperties())
            if (property.nameID == id) return block->GetValue(property);
        return nullptr;
    }
    std::vector<GameObject*> objects;
};

TEST_F(TreeTest, TheRendererGetsTheSummedWindBeforeItDraws) {
    GameObject& tree = Make("Tree", 23);
    ProduceAndAttachComponent(tree, Tree::GetClassIDStatic(), nullptr, nullptr);
    Renderer& renderer = *static_cast<Renderer*>(tree.FindComponentOfExactClass(23));
    // The renderer's own step before drawing sends the message on to the game object.
    renderer.OnWillRenderObject();
    const float* calm = Wind(renderer);
    ASSERT_NE(nullptr, calm);
    EXPECT_EQ(0.0f, calm[0]);
    EXPECT_EQ(0.0f, calm[3]);

    Make("Wind", WindZone::GetClassIDStatic());
    renderer.OnWillRenderObject();
    const float* windy = Wind(renderer);
    ASSERT_NE(nullptr, windy);
    Vector4f expected = WindManager::Get().ComputeWindForce(renderer.GetCachedTransform());
    EXPECT_NEAR(expected.z, windy[2], 1e-6f);
    EXPECT_NEAR(expected.w, windy[3], 1e-6f);
    EXPECT_GT(windy[3], 0.0f);
    EXPECT_EQ(1u, renderer.GetCustomProperties()->GetProperties().size());
}

TEST_F(TreeTest, AsksForTheMessageAndIgnoresItsDataAndAMissingRenderer) {
    GameObject& bare = Make("Bare", Tree::GetClassIDStatic());
    Tree& tree = *static_cast<Tree*>(bare.FindComponentOfExactClass(Tree::GetClassIDStatic()));
    EXPECT_EQ(Component::kHasOnWillRenderObject, tree.GetSupportedMessages());
    bare.SendMessage(kOnWillRenderObject);  // no renderer: nothing to hand the wind to
    tree.SetTreeData(&bare);
    EXPECT_EQ(nullptr, tree.GetTreeData());
}

}  // namespace
