/*
 * Generates each built-in mesh shape at one level of detail and checks the geometry before it is
 * stored anywhere: matching stream sizes, unit normals and tangents at right angles, texture
 * coordinates within 0 to 1, the size, and the winding of the triangles.
 */
#include "BuiltinResources/BuiltinMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Each shape's extent, and a point inside it that every face looks away from (the plane's
// lies below it).
TEST(BuiltinMeshes, ShapesHaveTheirSizesUnitFramesAndOutwardFaces) {
    const struct {
        BuiltinMeshShape shape;
        int detail;
        Vector3f extent;
        Vector3f inside;
    } cases[] = {
        {kMeshSphere, 12, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0, 0)},
        {kMeshCube, 1, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0, 0)},
        {kMeshCylinder, 10, Vector3f(0.5f, 1.0f, 0.5f), Vector3f(0, 0, 0)},
        {kMeshPlane, 10, Vector3f(5.0f, 0.0f, 5.0f), Vector3f(0, -1, 0)},
        {kMeshCapsule, 16, Vector3f(0.5f, 1.0f, 0.5f), Vector3f(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const MeshGeometry g = MakeMeshGeometry(c.shape, c.detail);
        // These are ASSERTs because the loop below indexes all four streams by the position count;
        // a failure ends the test, including the shapes still to come.
        ASSERT_FALSE(g.positions.empty());
        ASSERT_EQ(g.positions.size(), g.normals.size());
        ASSERT_EQ(g.positions.size(), g.tangents.size());
        ASSERT_EQ(g.positions.size(), g.uvs.size());
        // Starts far below any expected coordinate so that the first vertex replaces it on each
        // axis.
        Vector3f high(-1e9f, -1e9f, -1e9f);
        for (size_t i = 0; i < g.positions.size(); ++i) {
            high = Vector3f(std::max(high.x, g.positions[i].x), std::max(high.y, g.positions[i].y),
                            std::max(high.z, g.positions[i].z));
            EXPECT_NEAR(1.0f, Magnitude(g.normals[i]), 1e-4f);
            const Vector3f tangent(g.tangents[i].x, g.tangents[i].y, g.tangents[i].z);
            EXPECT_NEAR(1.0f, Magnitude(tangent), 1e-4f);
            EXPECT_NEAR(0.0f, Dot(tangent, g.normals[i]), 1e-4f);
            EXPECT_EQ(1.0f, std::fabs(g.tangents[i].w));
            EXPECT_TRUE(g.uvs[i].x >= 0 && g.uvs[i].x <= 1 && g.uvs[i].y >= 0 && g.uvs[i].y <= 1);
        }
        EXPECT_NEAR(c.extent.x, high.x, 1e-4f);
        EXPECT_NEAR(c.extent.y, high.y, 1e-4f);
        EXPECT_NEAR(c.extent.z, high.z, 1e-4f);
        ASSERT_EQ(0u, g.triangles.size() % 3);
        for (size_t t = 0; t < g.triangles.size(); t += 3) {
            const Vector3f& a = g.positions[g.triangles[t]];
            const Vector3f& b = g.positions[g.triangles[t + 1]];
            const Vector3f& d = g.positions[g.triangles[t + 2]];
            // The cross product follows the winding a, b, d. For the plane, the triangle's centre
            // has y 0 and the inside point y -1, so the difference has y 1 and an upward face
            // gives a positive product.
            const Vector3f facing = Cross(b - a, d - a);
            // A triangle collapsed to a line or point has no direction to test.
            if (SqrMagnitude(facing) < 1e-10f) continue;
            EXPECT_GT(Dot(facing, (a + b + d) / 3.0f - c.inside), 0.0f) << "triangle " << t / 3;
        }
    }
}
