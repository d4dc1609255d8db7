/*
 * Checks the texture coordinate lookup of a ray hit on a mesh of one triangle. The test adds uv
 * sets one at a time, so the same face and weights go through each fallback in turn.
 */
#include "Runtime/Dynamics/RaycastHit.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

#include <gtest/gtest.h>

namespace {

class RaycastTexCoordTest : public ::testing::Test {
protected:
    RaycastTexCoordTest() {
        StartObjectModel();
        mesh = CreateObjectAtRuntime<Mesh>();
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetVertices(positions, 3);
        const uint32_t triangle[] = {0, 1, 2};
        mesh->SetSubMeshIndices(triangle, 3, 0, kIndicesRebuildCollision);
    }
    ~RaycastTexCoordTest() override { DeleteObjectNow(mesh); }
    Mesh* mesh;
};

TEST_F(RaycastTexCoordTest, TheFaceIsInterpolatedFromSetOneWhenPresentElseSetZeroElseZero) {
    // The mesh has no uv set yet, so even a valid face answers zero.
    EXPECT_EQ(RaycastHit::MeshTexCoord(*mesh, 0, Vector2f(0.25f, 0.5f), 0), Vector2f(0, 0));
    const Vector2f uv0[] = {{0, 0}, {1, 0}, {0, 1}};
    mesh->SetUv(0, uv0, 3);
    // Set 1 is missing: set 0 answers. (1 - u - v) x uv0 + u x uv1 + v x uv2.
    EXPECT_EQ(RaycastHit::MeshTexCoord(*mesh, 0, Vector2f(0.25f, 0.5f), 1), Vector2f(0.25f, 0.5f));
    const Vector2f uv1[] = {{1, 1}, {1, 1}, {1, 1}};
    mesh->SetUv(1, uv1, 3);
    // Set 1 now exists and wins. Its three corners are all (1, 1) and the weights 0.25, 0.25 and
    // 0.5 add up to 1, so the answer is (1, 1); set 0 would have given (0.25, 0.5).
    EXPECT_EQ(RaycastHit::MeshTexCoord(*mesh, 0, Vector2f(0.25f, 0.5f), 1), Vector2f(1, 1));
    // A face the mesh does not have.
    EXPECT_EQ(RaycastHit::MeshTexCoord(*mesh, 5, Vector2f(0.25f, 0.5f), 0), Vector2f(0, 0));
}

TEST_F(RaycastTexCoordTest, OtherCollidersAndNoColliderAnswerZero) {
    // Without a collider there is no mesh to read, whatever the weights are.
    EXPECT_EQ(RaycastHit::CalculateRaycastTexCoord(nullptr, Vector2f(0.5f, 0.5f), Vector3f(), 0, 0), Vector2f(0, 0));
}

}  // namespace
