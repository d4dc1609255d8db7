#include "Runtime/Misc/CreatePrimitive.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"

#include <gtest/gtest.h>

TEST(CreatePrimitive, ShapesAreNamedActiveObjectsWithTheirComponentsInOrder) {
    StartSceneModel();
    struct Case {
        int type;
        const char* name;
        const char* collider;
    };
    const Case cases[] = {
        {0, "Sphere", "SphereCollider"}, {1, "Capsule", "CapsuleCollider"}, {2, "Cylinder", "CapsuleCollider"},
        {3, "Cube", "BoxCollider"},      {4, "Plane", "MeshCollider"},
    };
    for (const Case& c : cases) {
        GameObject* primitive = CreatePrimitive(c.type);
        ASSERT_NE(nullptr, primitive) << c.type;
        EXPECT_STREQ(c.name, primitive->GetName());
        EXPECT_TRUE(primitive->IsActive());
        EXPECT_EQ((std::vector<std::string>{"Transform", "MeshFilter", c.collider, "MeshRenderer"}),
                  ComponentClassNames(*primitive));
        DestroyObjectWithChecks(primitive);
    }
}

TEST(CreatePrimitive, OtherTypesCreateNothing) {
    StartSceneModel();
    size_t before = Object::LiveObjectCount();
    EXPECT_EQ(nullptr, CreatePrimitive(5));
    EXPECT_EQ(nullptr, CreatePrimitive(-1));
    EXPECT_EQ(before, Object::LiveObjectCount());
}
