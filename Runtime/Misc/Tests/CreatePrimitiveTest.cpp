/*
 * Builds primitive shapes by type number and checks their names, component order, built-in
 * resources and collider size. The resource test registers a mesh and a material in the shared
 * resource store first, because creation looks them up there by class and name. It then builds a
 * second shape whose mesh is not registered, to see the fallback and its report.
 */
#include "Runtime/Misc/CreatePrimitive.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"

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
        // The whole list is compared, so a missing, extra or reordered component fails as well.
        EXPECT_EQ((std::vector<std::string>{"Transform", "MeshFilter", c.collider, "MeshRenderer"}),
                  ComponentClassNames(*primitive));
        DestroyObjectWithChecks(primitive);
    }
}

TEST(CreatePrimitive, OtherTypesCreateNothing) {
    StartSceneModel();
    size_t before = Object::LiveObjectCount();
    // The table above covers 0 to 4; these are the nearest values on either side.
    EXPECT_EQ(nullptr, CreatePrimitive(5));
    EXPECT_EQ(nullptr, CreatePrimitive(-1));
    EXPECT_EQ(before, Object::LiveObjectCount());
}

// The built-in mesh and material go in before the collider fits itself: the sphere's
// collider takes the mesh's bounds, not an empty filter's defaults.
TEST(CreatePrimitive, TheBuiltinMeshAndDiffuseMaterialAreSetAndTheColliderFitsTheMesh) {
    StartSceneModel();
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    // The corners span -2 to 2 in x, -1 to 3 in y and 0 to 1 in z, so the half sizes are 2, 2 and
    // 0.5. The largest of them is the radius expected of the sphere collider below.
    const Vector3f corners[3] = {Vector3f(-2, -1, 0), Vector3f(2, -1, 0), Vector3f(0, 3, 1)};
    mesh->SetVertices(corners, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetSubMeshIndices(triangle, 3, 0, 0));
    mesh->RecalculateBounds();
    Material* material = CreateObjectAtRuntime<Material>();
    BuiltinResourceStore& store = GetBuiltinResourceStore();
    store.SetGeneratedResource(kBuiltinMeshClass, "New-Sphere.fbx", mesh->GetInstanceID());
    store.SetGeneratedResource(kBuiltinMaterialClass, "Default-Diffuse.mat", material->GetInstanceID());

    GameObject* sphere = CreatePrimitive(kPrimitiveSphere);
    ASSERT_NE(nullptr, sphere);
    MeshFilter* filter = static_cast<MeshFilter*>(sphere->FindComponentDerivedFrom(33));
    EXPECT_EQ(mesh->GetInstanceID(), filter->GetSharedMesh().GetInstanceID());
    Renderer* renderer = static_cast<Renderer*>(sphere->FindComponentDerivedFrom(25));
    EXPECT_EQ(material->GetInstanceID(), renderer->GetMaterial(0).GetInstanceID());
    SphereCollider* collider = static_cast<SphereCollider*>(sphere->FindComponentDerivedFrom(56));
    EXPECT_FLOAT_EQ(2.0f, collider->GetRadius());

    // Without the resources the shape is still built, with empty references.
    ReportRecorder reports;
    // Only the sphere's mesh was registered, so the lookup for the cube finds nothing.
    GameObject* cube = CreatePrimitive(kPrimitiveCube);
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(0, static_cast<MeshFilter*>(cube->FindComponentDerivedFrom(33))->GetSharedMesh().GetInstanceID());
    // Has to be an ASSERT: front() on an empty list is undefined, and an EXPECT would carry on
    // into it.
    ASSERT_FALSE(reports.messages().empty());
    EXPECT_NE(std::string::npos, reports.messages().front().find("The resource Cube.fbx could not be loaded"));

    DestroyObjectWithChecks(cube);
    DestroyObjectWithChecks(sphere);
    // The store holds the ids of both resources, so it is emptied before they are deleted and no
    // entry outlives its object.
    store.Clear();
    DeleteObjectNow(material);
    DeleteObjectNow(mesh);
}
