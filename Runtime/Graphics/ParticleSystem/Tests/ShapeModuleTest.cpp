/*
 * Checks where the emission shape puts new particles and which way it sends them. Place seeds the
 * shape's random source and hands it particles at a known position and velocity, so an unchanged
 * value shows that the shape left a particle alone. The mesh tests go through a whole particle
 * system instead of a bare shape, because the mesh is found by instance ID and cached when the
 * system wakes.
 */
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// n new particles at the origin moving along +z at speed 1, placed by the shape.
ParticleArrays Place(ShapeModule& shape, int n, uint32_t seed = 5) {
    // Reseeding on each call makes two shapes draw the same random numbers, which lets their
    // results be compared particle by particle.
    shape.random.SetSeed(seed);
    ParticleArrays ps;
    ps.Resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ps.position[i] = Vector3f(0, 0, 0);
        ps.velocity[i] = Vector3f(0, 0, 1);
        ps.color[i] = ColorRGBAByte(255, 255, 255, 255);
    }
    shape.Start(ps, 0, Matrix4x4f());
    return ps;
}

// At angle 0 the velocity stays on +z and the start points fill a disc of radius 2 in the z = 0
// plane; at 90 degrees the velocity lies flat in that plane. The small tolerances absorb rounding.
TEST(ShapeModuleTest, ConeAngles) {
    ShapeModule shape;
    shape.radius = 2.0f;
    shape.angle = 0.0f;
    ParticleArrays ps = Place(shape, 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_NEAR(1.0f, ps.velocity[i].z, 1e-5f);
        EXPECT_EQ(0.0f, ps.position[i].z);
        EXPECT_LE(Magnitude(ps.position[i]), 2.0f + 1e-4f);
    }
    shape.angle = 90.0f;
    ps = Place(shape, 50);
    for (int i = 0; i < 50; ++i) EXPECT_NEAR(0.0f, ps.velocity[i].z, 1e-5f);
}

// A box with no extent must not disturb its input: both values expected here are the ones Place
// wrote.
TEST(ShapeModuleTest, ZeroBoxEmitsFromTheOriginAlongZ) {
    ShapeModule shape;
    shape.type = ShapeModule::kBox;
    shape.boxX = shape.boxY = shape.boxZ = 0.0f;
    ParticleArrays ps = Place(shape, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Vector3f(0, 0, 0), ps.position[i]);
        EXPECT_EQ(Vector3f(0, 0, 1), ps.velocity[i]);
    }
}

TEST(ShapeModuleTest, RandomDirectionKeepsPlacementInsideTheSphere) {
    ShapeModule shape;
    shape.type = ShapeModule::kSphere;
    shape.radius = 3.0f;
    shape.randomDirection = true;
    ParticleArrays ps = Place(shape, 100);
    int outward = 0;
    for (int i = 0; i < 100; ++i) {
        EXPECT_LE(Magnitude(ps.position[i]), 3.0f + 1e-4f);
        EXPECT_NEAR(1.0f, Magnitude(ps.velocity[i]), 1e-4f);
        // Counts velocities that point almost straight away from the centre. A random direction
        // passes 0.999 with a chance of about (1 - 0.999) / 2 = 0.0005, so 100 particles should
        // give nearly none, while directions taken from the position would give about 100.
        if (Dot(Normalize(ps.position[i]), ps.velocity[i]) > 0.999f) ++outward;
    }
    EXPECT_LT(outward, 10);
}

TEST(ShapeModuleTest, LoadClamps) {
    // The type is limited to 0 to 6 and the angle to at most 90. The lowest radius depends on the
    // type: type 4 accepts 0, while type 0 raises 0 to 0.01. The -3 row ends as type 0 and gets
    // that type's minimum too.
    struct Case {
        int type;
        float angle, radius;
        int expectedType;
        float expectedAngle, expectedRadius;
    } cases[] = {
        {9, 25.0f, 1.0f, 6, 25.0f, 1.0f},
        {4, 120.0f, -1.0f, 4, 90.0f, 0.0f},
        {0, 25.0f, 0.0f, 0, 25.0f, 0.01f},
        {-3, 25.0f, 0.0f, 0, 25.0f, 0.01f},
    };
    for (const Case& c : cases) {
        ShapeModule shape;
        shape.type = c.type;
        shape.angle = c.angle;
        shape.radius = c.radius;
        shape.CheckConsistency();
        EXPECT_EQ(c.expectedType, shape.type) << c.type;
        EXPECT_FLOAT_EQ(c.expectedAngle, shape.angle) << c.type;
        EXPECT_FLOAT_EQ(c.expectedRadius, shape.radius) << c.type;
    }
}

// Builds a unit square in the z = 0 plane, with normals along +z if wanted. The strip 0, 1, 2, 3
// unfolds to the triangles (0, 1, 2) and (2, 1, 3), the second with its winding turned, which is
// exactly the list's content and order.
Mesh* MakeQuadMesh(bool asStrip, bool withNormals) {
    StartSceneModel();
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    mesh->SetVertices(positions, 4);
    if (withNormals) {
        const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
        mesh->SetNormals(normals, 4);
    }
    if (asStrip) {
        const uint32_t strip[4] = {0, 1, 2, 3};
        EXPECT_TRUE(mesh->SetSubMeshIndices(strip, 4, 0, kIndicesTriStrip));
    } else {
        const uint32_t list[6] = {0, 1, 2, 2, 1, 3};
        EXPECT_TRUE(mesh->SetSubMeshIndices(list, 6, 0, 0));
    }
    return mesh;
}

ParticleSystem* MeshShapedSystem(Mesh* mesh, int placement) {
    ParticleSystem* system = MakeParticleSystem();
    system->shape.type = ShapeModule::kMesh;
    system->shape.placementMode = placement;
    system->shape.mesh.SetInstanceID(mesh->GetInstanceID());
    system->GetConfig().randomSeed = 11;
    // Waking comes last, once the shape holds its type, placement and mesh ID; the tests read the
    // cached mesh and triangles after this.
    system->WakeAfterLoad(0);
    return system;
}

TEST(ShapeModuleTest, MeshWithoutNormalsKeepsNoStartVelocity) {
    Mesh* mesh = MakeQuadMesh(false, false);
    for (int placement : {ShapeModule::kVertex, ShapeModule::kEdge, ShapeModule::kTriangle}) {
        ParticleSystem* system = MeshShapedSystem(mesh, placement);
        ParticleArrays ps = Place(system->shape, 20);
        for (int i = 0; i < 20; ++i) {
            // Place started these particles at (0, 0, 1), so zero shows that the mesh shape
            // overwrote the velocity, having no normal to take a direction from.
            EXPECT_EQ(Vector3f(0, 0, 0), ps.velocity[i]) << placement;
            EXPECT_EQ(0.0f, ps.position[i].z);
        }
    }
}

TEST(ShapeModuleTest, StripEmitsLikeItsList) {
    Mesh* strip = MakeQuadMesh(true, true);
    Mesh* list = MakeQuadMesh(false, true);
    ParticleSystem* fromStrip = MeshShapedSystem(strip, ShapeModule::kTriangle);
    ParticleSystem* fromList = MeshShapedSystem(list, ShapeModule::kTriangle);
    // Four strip indices make two triangles. The comparison below rests on this, so a mismatch
    // stops the test.
    ASSERT_EQ(2u, fromStrip->shape.GetCachedTriangles().size());
    // Both calls use the default seed, so equal positions need the same triangles in the same
    // order, not merely the same surface.
    ParticleArrays a = Place(fromStrip->shape, 30);
    ParticleArrays b = Place(fromList->shape, 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(a.position[i].x, b.position[i].x, 1e-5f);
        EXPECT_NEAR(a.position[i].y, b.position[i].y, 1e-5f);
        EXPECT_EQ(Vector3f(0, 0, 1), a.velocity[i]);
    }
}

TEST(ShapeModuleTest, DeletedMeshEmitsFromTheOrigin) {
    Mesh* mesh = MakeQuadMesh(false, true);
    ParticleSystem* system = MeshShapedSystem(mesh, ShapeModule::kTriangle);
    EXPECT_EQ(mesh, system->shape.GetCachedMesh());
    DestroyObjectFromInstanceID(mesh->GetInstanceID());
    // The cached mesh must read as null once the object is destroyed, rather than leave a dangling
    // pointer behind. Placement then falls back to leaving the particles as they came.
    EXPECT_EQ(nullptr, system->shape.GetCachedMesh());
    ParticleArrays ps = Place(system->shape, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Vector3f(0, 0, 0), ps.position[i]);
        EXPECT_EQ(Vector3f(0, 0, 1), ps.velocity[i]);
    }
}

TEST(ShapeModuleTest, MeshWithoutTrianglesPlacesNothingOnEdges) {
    StartSceneModel();
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    const Vector3f positions[2] = {Vector3f(3, 0, 0), Vector3f(4, 0, 0)};
    mesh->SetVertices(positions, 2);
    ParticleSystem* system = MeshShapedSystem(mesh, ShapeModule::kEdge);
    ParticleArrays ps = Place(system->shape, 3);
    EXPECT_EQ(Vector3f(0, 0, 0), ps.position[0]);
    // Edges come from triangles, and this mesh has none, so edge placement left the origin
    // untouched. The two vertices are still usable: changing the mode alone, without waking the
    // system again, puts particles at x = 3 or beyond.
    system->shape.placementMode = ShapeModule::kVertex;
    ps = Place(system->shape, 3);
    EXPECT_GE(ps.position[0].x, 3.0f);
}

}  // namespace
