/*
 * Checks that a mesh filter passes its mesh on to the renderer and the mesh particle emitter on
 * the same game object. The emitter is reached through a replaceable link of two functions, which
 * the fixture swaps for its own pair that stores the mesh in a map and counts the calls. Tests set
 * a mesh on the filter and then compare what the filter, the renderer and the map hold. One test
 * puts the real link back to cover the actual emitter.
 */
#include "Runtime/Filters/Mesh/LodMeshFilter.h"

#include "Runtime/Filters/Tests/FilterTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferNameConversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The tests' own link of the mesh particle emitter (class 87): its mesh is kept here.
std::map<Component*, PPtr<Mesh>>& EmitterMeshes() {
    // The map is created on first use and shared by all tests, so SetUp has to empty it; keys left
    // from destroyed emitters could otherwise match new ones.
    static std::map<Component*, PPtr<Mesh>> meshes;
    return meshes;
}
// Counts the handovers, which shows a repeated one that the map alone would hide.
int gEmitterSets = 0;

class MeshFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartFilterModel();
        EmitterMeshes().clear();
        gEmitterSets = 0;
        // This is a reference to the shared link, so the assignments below change what the filter
        // calls. The copy in savedLink must be taken before them.
        MeshParticleEmitterLink& link = GetMeshParticleEmitterLink();
        savedLink = link;
        // Asking for an unknown emitter inserts an empty entry, so an emitter that was never given
        // a mesh reads as having none.
        link.getMesh = [](Component& emitter) { return EmitterMeshes()[&emitter]; };
        link.setMesh = [](Component& emitter, PPtr<Mesh> mesh) {
            EmitterMeshes()[&emitter] = mesh;
            ++gEmitterSets;
        };
        mesh = CreateObjectAtRuntime<Mesh>(4);
    }
    void TearDown() override {
        // The link outlives the fixture and has to be restored for later tests. The mesh is
        // deleted last, after the game objects whose components refer to it.
        GetMeshParticleEmitterLink() = savedLink;
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        Renderer::RefreshChangedRenderers();
        DeleteObjectNow(mesh);
    }
    // The component list ends at the first null, so the unused names simply shorten it. A third
    // name without a second would be ignored.
    GameObject& Make(const char* first, const char* second = nullptr, const char* third = nullptr) {
        GameObject* gameObject = CreateGameObject("Shown", "Transform", first, second, third, nullptr);
        gameObjects.push_back(gameObject);
        return *gameObject;
    }
    // The cast is unchecked and the result is dereferenced, so the class ID must match T and the
    // component must exist.
    template <class T>
    static T& Find(GameObject& gameObject, int classID) {
        return *static_cast<T*>(gameObject.FindComponentDerivedFrom(classID));
    }

    Mesh* mesh = nullptr;
    std::vector<GameObject*> gameObjects;
    MeshParticleEmitterLink savedLink;
};

TEST_F(MeshFilterTest, SetSharedMeshReachesRendererAndEmitterEvenWhenUnchanged) {
    GameObject& gameObject = Make("MeshFilter", "MeshRenderer", "MeshParticleEmitter");
    MeshFilter& filter = Find<MeshFilter>(gameObject, MeshFilter::GetClassIDStatic());
    filter.SetSharedMesh(mesh);
    filter.SetSharedMesh(mesh);
    EXPECT_EQ(PPtr<Mesh>(mesh), filter.GetSharedMesh());
    EXPECT_EQ(PPtr<Mesh>(mesh), Find<MeshRenderer>(gameObject, 23).GetSharedMesh());
    EXPECT_EQ(mesh, Find<MeshRenderer>(gameObject, 23).GetMeshForRendering());
    EXPECT_EQ(PPtr<Mesh>(mesh), EmitterMeshes()[&Find<Component>(gameObject, 87)]);
    // Two calls with the same mesh give two handovers: SetSharedMesh does not stop early when
    // nothing changed.
    EXPECT_EQ(2, gEmitterSets);
}

// Here the order is reversed: the filter already holds the mesh when the others are added, and
// adding them is enough to hand it over.
TEST_F(MeshFilterTest, ComponentsAddedAfterTheFilterGetItsMesh) {
    GameObject& gameObject = Make("MeshFilter");
    Find<MeshFilter>(gameObject, MeshFilter::GetClassIDStatic()).SetSharedMesh(mesh);
    std::string error;
    MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponent(gameObject, 23, nullptr, &error));
    ASSERT_NE(nullptr, renderer) << error;
    EXPECT_EQ(PPtr<Mesh>(mesh), renderer->GetSharedMesh());
    Component* emitter = AddComponent(gameObject, 87, nullptr, &error);
    ASSERT_NE(nullptr, emitter) << error;
    EXPECT_EQ(PPtr<Mesh>(mesh), EmitterMeshes()[emitter]);
    // Only a differing mesh is handed over again.
    const int sets = gEmitterSets;
    Find<MeshFilter>(gameObject, MeshFilter::GetClassIDStatic()).AssignMeshToRenderers();
    EXPECT_EQ(sets, gEmitterSets);
}

TEST_F(MeshFilterTest, TheRealMeshParticleEmitterGetsTheMesh) {
    // SetUp has already replaced the link, so the saved one is put back before the filter uses it.
    GetMeshParticleEmitterLink() = savedLink;
    GameObject& gameObject = Make("MeshFilter", "MeshParticleEmitter");
    Find<MeshFilter>(gameObject, MeshFilter::GetClassIDStatic()).SetSharedMesh(mesh);
    EXPECT_EQ(PPtr<Mesh>(mesh),
              Find<MeshParticleEmitter>(gameObject, MeshParticleEmitter::GetClassIDStatic()).GetMesh());
}

// The first request copies the mesh, names the copy and makes it the shared mesh of filter and
// renderer. The second request returns that copy and not a copy of the copy.
TEST_F(MeshFilterTest, InstantiatedMeshIsACopyTheFilterThenHolds) {
    GameObject& gameObject = Make("MeshFilter", "MeshRenderer");
    MeshFilter& filter = Find<MeshFilter>(gameObject, MeshFilter::GetClassIDStatic());
    mesh->SetName("Rock");
    filter.SetSharedMesh(mesh);
    Mesh* instance = filter.GetInstantiatedMesh();
    ASSERT_NE(mesh, instance);
    EXPECT_EQ(std::string("Rock Instance"), instance->GetName());
    EXPECT_EQ(PPtr<Mesh>(instance), filter.GetSharedMesh());
    EXPECT_EQ(PPtr<Mesh>(instance), Find<MeshRenderer>(gameObject, 23).GetSharedMesh());
    EXPECT_EQ(instance, filter.GetInstantiatedMesh());
    filter.SetInstantiatedMesh(nullptr);
    EXPECT_EQ(PPtr<Mesh>(), Find<MeshRenderer>(gameObject, 23).GetSharedMesh());
    // The fixture deletes only its own mesh, so the copy is deleted here, after the filter has let
    // go of it.
    DeleteObjectNow(instance);
}

// Stored data needs both conversions: the field is found by its old name, and its old pointer type
// must count as equal to the current one.
TEST_F(MeshFilterTest, OldStoredNamesReadAsTheCurrentOnes) {
    const std::vector<std::string> old = TransferNameConversions::OldNamesOf("MeshFilter", "m_Mesh");
    EXPECT_NE(old.end(), std::find(old.begin(), old.end(), "m_LodMesh"));
    EXPECT_TRUE(SafeBinaryRead::IsEquivalentTypeName("PPtr<LodMesh>", "PPtr<Mesh>"));
}

}  // namespace
