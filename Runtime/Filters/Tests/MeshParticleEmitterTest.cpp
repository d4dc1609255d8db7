/*
 * Checks where a mesh particle emitter places its particles and how fast they leave the surface.
 * The tests build a tiny mesh, switch the emitter between picking vertices and picking points
 * inside triangles, call Emit and inspect the particle array. Positions are chosen so that a wrong
 * pick falls outside the expected range.
 */
#include "Runtime/Filters/Tests/LegacyParticleTestSupport.h"

#include <vector>

class MeshParticleEmitterTest : public LegacyParticleTest {
protected:
    void TearDown() override {
        for (Mesh* mesh : meshes) DestroyObjectFromInstanceID(mesh->GetInstanceID());
        LegacyParticleTest::TearDown();
    }
    // The indices are 32-bit, so the flags leave out kIndices16Bit. Everything goes into sub-mesh
    // 0.
    Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<uint32_t>& indices, bool strip) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        meshes.push_back(mesh);
        mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
        mesh->SetSubMeshIndices(indices.data(), static_cast<int>(indices.size()), 0, strip ? kIndicesTriStrip : 0);
        return *mesh;
    }
    MeshParticleEmitter& MakeMeshEmitter(Mesh& mesh) {
        MeshParticleEmitter& emitter = Add<MeshParticleEmitter>(MakeObject("mesh emitter"));
        // With the emission range at zero, particles come only from explicit Emit calls and the
        // counts are exact.
        emitter.m_MinEmission = emitter.m_MaxEmission = 0.0f;
        emitter.SetMesh(PPtr<Mesh>(&mesh));
        return emitter;
    }
    std::vector<Mesh*> meshes;
};

// The position in the vertex list must survive between Emit calls: four calls of one particle over
// three vertices give x = 1, 2, 3 and 1 again.
TEST_F(MeshParticleEmitterTest, SystematicEmissionCyclesTheVertices) {
    Mesh& mesh = MakeMesh({Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)}, {0, 1, 2}, false);
    MeshParticleEmitter& emitter = MakeMeshEmitter(mesh);
    emitter.m_Systematic = true;
    for (int frame = 0; frame < 4; ++frame) emitter.Emit(1);
    ASSERT_EQ(4, emitter.GetParticleCount());
    const float expected[] = {1, 2, 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], emitter.GetParticleArray()[static_cast<size_t>(i)].position.x);
    // A cursor left beyond the vertices restarts at the first.
    emitter.SetVertexCursor(5);
    // Taking 5 modulo 3 would pick vertex 2 with x = 3; the expected x = 1 shows a plain restart.
    emitter.Emit(1);
    EXPECT_EQ(1.0f, emitter.GetParticleArray()[4].position.x);
}

// The strip's triples are (3 3 0), (3 0 0), (0 0 1) and (0 1 2), and the first three repeat an
// index. With 200 particles, picks that begin at a degenerate triple are all but certain.
TEST_F(MeshParticleEmitterTest, StripEmissionSkipsDegenerateTriangles) {
    // Only (0 1 2) is a triangle; vertex 3 lies far away.
    Mesh& mesh = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(5, 5, 5)},
                          {3, 3, 0, 0, 1, 2}, true);
    MeshParticleEmitter& emitter = MakeMeshEmitter(mesh);
    emitter.m_InterpolateTriangles = true;
    emitter.Emit(200);
    ASSERT_EQ(200, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticleArray()) {
        EXPECT_EQ(0.0f, p.position.z);
        EXPECT_GE(p.position.x, -1e-6f);
        EXPECT_GE(p.position.y, -1e-6f);
        // Points inside the triangle have x + y of at most 1, whereas vertex 3 alone has 10. The
        // small margins allow for rounding in the interpolation.
        EXPECT_LE(p.position.x + p.position.y, 1.0f + 1e-5f);
    }
}

// Both triples, (0 0 1) and (0 1 1), are degenerate, so the search for a real triangle must end
// without one. The particle then sits exactly on a vertex, not somewhere along the edge.
TEST_F(MeshParticleEmitterTest, AllDegenerateStripEndsAtAVertex) {
    Mesh& mesh = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {0, 0, 1, 1}, true);
    MeshParticleEmitter& emitter = MakeMeshEmitter(mesh);
    emitter.m_InterpolateTriangles = true;
    emitter.Emit(20);
    ASSERT_EQ(20, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticleArray()) EXPECT_TRUE(p.position.x == 0.0f || p.position.x == 1.0f);
}

// Two indices form no triangle, so interpolation has nothing to choose from. The second half turns
// interpolation off to cover the missing mesh on the vertex path.
TEST_F(MeshParticleEmitterTest, TooFewIndicesOrNoMeshEmitsNothing) {
    Mesh& shortStrip = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {0, 1}, true);
    MeshParticleEmitter& emitter = MakeMeshEmitter(shortStrip);
    emitter.m_InterpolateTriangles = true;
    emitter.Emit(5);
    EXPECT_EQ(0, emitter.GetParticleCount());
    emitter.SetMesh(PPtr<Mesh>());
    emitter.m_InterpolateTriangles = false;
    emitter.Emit(5);
    EXPECT_EQ(0, emitter.GetParticleCount());
}

TEST_F(MeshParticleEmitterTest, NormalVelocityFollowsTheScaledSurface) {
    // All three vertices have x = 1 and the same normal, so the result does not depend on which
    // ones are picked.
    Mesh& mesh = MakeMesh({Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 1)}, {0, 1, 2}, false);
    const Vector3f normals[] = {Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)};
    mesh.SetNormals(normals, 3);
    MeshParticleEmitter& emitter = MakeMeshEmitter(mesh);
    Transform& transform =
        *static_cast<Transform*>(emitter.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    transform.SetLocalScale(Vector3f(3, 1, 1));
    // Equal limits remove the random spread from the speed.
    emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 2.0f;
    emitter.Emit(3);
    for (const Particle& p : emitter.GetParticleArray()) {
        EXPECT_NEAR(3.0f, p.position.x, 1e-5f);
        // The position is stretched to 3, but the speed stays 2 and does not become 6: the scale
        // may turn the normal, not lengthen it.
        EXPECT_NEAR(2.0f, p.velocity.x, 1e-5f);
        EXPECT_NEAR(0.0f, p.velocity.y, 1e-5f);
    }
}
