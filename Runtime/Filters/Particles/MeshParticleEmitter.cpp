/*
 * Starts particles on a mesh: at its vertices in turn, at random vertices, or at random points on
 * the triangles of its first sub-mesh. InitParticles fills the entries the base emitter has added,
 * asking PickSource for a point and normal for each. Entries without a source are squeezed out, so
 * the array may end up shorter than requested. InitializeClass also gives the mesh filter a way to
 * read and set the emitter's mesh.
 */
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"

#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)

namespace {

// Shared by all mesh emitters, so their draws interleave in one sequence.
Random& ShapeRandom() {
    static Random random(4);
    return random;
}

// Strips repeat indices to join separate pieces; such triangles have no area to emit from.
bool IsDegenerate(const uint16_t* t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; }

PPtr<Mesh> EmitterMesh(Component& emitter) { return static_cast<MeshParticleEmitter&>(emitter).GetMesh(); }

void SetEmitterMesh(Component& emitter, PPtr<Mesh> mesh) { static_cast<MeshParticleEmitter&>(emitter).SetMesh(mesh); }

}  // namespace

void MeshParticleEmitter::RegisterClass() {
    RegisterClassOf<MeshParticleEmitter>(ParticleEmitter::GetClassIDStatic(), "MeshParticleEmitter", false);
}

// The callbacks cast their Component without a check, so the link must be called with mesh
// particle emitters.
void MeshParticleEmitter::InitializeClass() {
    MeshParticleEmitterLink& link = GetMeshParticleEmitterLink();
    link.getMesh = EmitterMesh;
    link.setMesh = SetEmitterMesh;
}

MeshParticleEmitter::MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

void MeshParticleEmitter::Reset() {
    ParticleEmitter::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

// Systematic order wins over triangle interpolation when both flags are set. A mesh without
// normals gives a zero normal.
bool MeshParticleEmitter::PickSource(const Mesh& mesh, Random& random, Vector3f& position, Vector3f& normal) {
    const int vertexCount = static_cast<int>(mesh.GetVertexCount());
    if (vertexCount == 0) return false;
    const StrideIterator<Vector3f> positions = mesh.GetVertexBegin();
    const StrideIterator<Vector3f> normals = mesh.GetNormalIterator();
    auto take = [&](int index) {
        position = positions[static_cast<size_t>(index)];
        normal = normals.IsNull() ? Vector3f(0, 0, 0) : normals[static_cast<size_t>(index)];
    };
    if (m_Systematic) {
        // The cursor survives a change of mesh: at 80 with a new mesh of 50 vertices, it starts
        // again at 0.
        if (m_VertexCursor < 0 || m_VertexCursor >= vertexCount) m_VertexCursor = 0;
        take(m_VertexCursor);
        m_VertexCursor = (m_VertexCursor + 1) % vertexCount;
        return true;
    }
    if (!m_InterpolateTriangles) {
        take(random.RangeInt(0, vertexCount));
        return true;
    }
    const SubMesh& subMesh = mesh.GetSubMeshFast(0);
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    const int indexCount = static_cast<int>(subMesh.indexCount);
    // A triangle needs three indices; fewer would be read past the sub-mesh.
    if (indexCount < 3) return false;
    const uint16_t* triangle = nullptr;
    if (subMesh.isTriStrip == 0) {
        // A list holds separate triples: nine indices give the starts 0, 3 and 6, and one or two
        // left-over indices are never picked.
        triangle = indices + 3 * random.RangeInt(0, indexCount / 3);
    } else {
        // Names the last index of a strip triangle, hence the start at 2.
        const int picked = random.RangeInt(2, indexCount);
        // One pass over the strip from the pick, wrapping once, finds a real triangle if any.
        for (int step = 0; step < indexCount - 2 && triangle == nullptr; ++step) {
            // With six indices and a pick of 4, this visits 4, 5, 2 and 3, each window once.
            const int i = 2 + (picked - 2 + step) % (indexCount - 2);
            if (!IsDegenerate(indices + i - 2)) triangle = indices + i - 2;
        }
        if (triangle == nullptr) {
            // An all-degenerate strip: the particle starts at the picked index's vertex.
            const int index = indices[picked];
            if (index >= vertexCount) return false;
            take(index);
            return true;
        }
    }
    // Checks all three corners before any vertex is read. The indices are unsigned, so the upper
    // limit is enough.
    for (int c = 0; c < 3; ++c) {
        if (triangle[c] >= vertexCount) return false;
    }
    // Two random numbers cover a square; folding its outer half back keeps the weights
    // non-negative and the spread even. For example, 0.7 and 0.6 become 0.3 and 0.4, leaving 0.3
    // for the third corner.
    float a = random.GetValue(), b = random.GetValue();
    if (a + b > 1.0f) {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    const float weights[3] = {a, b, 1.0f - a - b};
    position = Vector3f(0, 0, 0);
    normal = Vector3f(0, 0, 0);
    for (int c = 0; c < 3; ++c) {
        position = position + positions[triangle[c]] * weights[c];
        if (!normals.IsNull()) normal = normal + normals[triangle[c]] * weights[c];
    }
    return true;
}

void MeshParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& velocity,
                                        const Matrix3x3f& rotation, size_t first) {
    Mesh* mesh = m_Mesh.Resolve();
    // The first sub-mesh must have indices even in the vertex modes, which do not read them.
    const bool usable = mesh != nullptr && mesh->GetSubMeshCount() > 0 && mesh->GetSubMeshFast(0).indexCount > 0;
    if (!usable) {
        // The entries from `first` on are still uninitialized, so they are removed rather than
        // left for the animator or renderer.
        particles.resize_uninitialized(first);
        return;
    }
    Transform* transform =
        static_cast<Transform*>(GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    Matrix3x3f scale;
    if (transform) {
        // Undoing the rotation of the world matrix leaves the scale in the object's own axes.
        // `rotation` then turns it for world space, or is the identity for local space.
        Matrix3x3f inverseRotation;
        QuaternionToMatrix(Conjugate(transform->GetRotation()), inverseRotation);
        scale = inverseRotation;
        scale *= transform->GetWorldRotationAndScale();
    }
    Matrix3x3f model = rotation;
    model *= scale;
    // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of (2,
    // 1, 1) takes (1, 1, 0) to the direction (0.5, 1, 0).
    Matrix3x3f normalMatrix = model;
    normalMatrix.InvertTranspose();
    Random& random = ShapeRandom();
    const float dt = GetTimeManagerPtr() ? GetDeltaTime() : 0.0f;
    size_t kept = first;
    for (size_t i = first; i < particles.size(); ++i) {
        // Writes to `kept`, not `i`: after a failed pick the next particle reuses the slot. Three
        // new entries after 4 old ones with one failure leave 6.
        Particle& p = particles[kept];
        SetUpParticle(p, random, velocity, dt);
        Vector3f point, normal;
        if (!PickSource(*mesh, random, point, normal)) continue;
        p.position = p.position + rotation.MultiplyVector3(scale.MultiplyVector3(point));
        const Vector3f n = UnitOrZero(normalMatrix.MultiplyVector3(normal));
        p.velocity = velocity + n * random.Range(m_MinNormalVelocity, m_MaxNormalVelocity) +
                     RandomVelocity(random, rotation);
        FinishParticle(p, random);
        ++kept;
    }
    particles.resize_uninitialized(kept);
}
