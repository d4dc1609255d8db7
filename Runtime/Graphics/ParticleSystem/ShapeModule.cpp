/*
 * Places newly emitted particles on or in a shape and turns their velocities to match. Start draws
 * a local point and direction per particle, or hands over to StartMesh for meshes, and both finish
 * in EmitParticle, which applies the rotation. WakeAfterLoad must run first for mesh shapes, as it
 * registers with the mesh, fills the triangle cache that StartMesh samples and seeds the generator
 * all draws share.
 */
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"

#include "Runtime/Graphics/ParticleSystem/MinMaxGradient.h"

#include <algorithm>
#include <cmath>

namespace {

const float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Vectors of length 0.00001 or less become zero instead of being divided by a tiny length.
Vector3f UnitOrZero(const Vector3f& v) {
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

}  // namespace

ShapeModule::ShapeModule()
    : ParticleSystemModule(true),
      type(kCone),
      radius(1.0f),
      angle(25.0f),
      boxX(1.0f),
      boxY(1.0f),
      boxZ(1.0f),
      placementMode(kVertex),
      randomDirection(false) {}

ShapeModule::~ShapeModule() { LeaveMeshUsers(); }

void ShapeModule::CheckConsistency() {
    // The branches below test the stored type, and only the fields of that shape are clamped;
    // those of other shapes stay as they were loaded.
    const int stored = type;
    type = ClampValue(type, 0, static_cast<int>(kMesh));
    if (stored <= kHemisphereShell) {
        // Spheres use the point itself as direction, so a zero radius would leave particles
        // without one. A cone draws its direction separately and may shrink to a point.
        radius = std::max(radius, 0.01f);
    } else if (stored == kCone) {
        angle = ClampValue(angle, 0.0f, 90.0f);
        radius = std::max(radius, 0.0f);
    } else if (stored == kBox) {
        boxX = std::max(boxX, 0.0f);
        boxY = std::max(boxY, 0.0f);
        boxZ = std::max(boxZ, 0.0f);
    } else {
        placementMode = ClampValue(placementMode, 0, static_cast<int>(kTriangle));
    }
}

// The node exists only after the first WakeAfterLoad, hence the null test.
void ShapeModule::LeaveMeshUsers() {
    if (m_MeshUser) m_MeshUser->RemoveFromList();
}

void ShapeModule::WakeAfterLoad(Object& owner, uint32_t seed) {
    // Unlink before the node may be replaced or joined to another mesh's list. The node is kept
    // when the owner is unchanged.
    LeaveMeshUsers();
    if (!m_MeshUser || &m_MeshUser->GetOwner() != &owner) m_MeshUser.reset(new Mesh::UserNode(owner));
    m_CachedMesh = mesh.Resolve();
    if (m_CachedMesh) m_CachedMesh->AddUser(*m_MeshUser);
    RebuildMeshCache();
    random.SetSeed(seed);
}

// Drops the pointer together with the data derived from it, so that StartMesh returns early until
// the next wake.
void ShapeModule::ForgetMesh() {
    LeaveMeshUsers();
    m_CachedMesh = nullptr;
    m_Triangles.clear();
    m_TotalArea = 0.0f;
}

// Caches the triangles of submesh 0 with their areas. The entries index the mesh's vertices, so
// the cache has to be rebuilt when the mesh changes.
void ShapeModule::RebuildMeshCache() {
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    if (!m_CachedMesh || m_CachedMesh->GetSubMeshCount() == 0) return;
    dynamic_array<uint32_t> indices;
    m_CachedMesh->GetSubMeshTriangles(0, indices);
    const unsigned vertexCount = m_CachedMesh->GetVertexCount();
    StrideIterator<Vector3f> vertices = m_CachedMesh->GetVertexBegin();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Triangles that point past the vertex array are left out, since StartMesh reads vertices
        // through these indices without a test.
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount) continue;
        MeshTriangle triangle;
        for (int c = 0; c < 3; ++c) triangle.index[c] = static_cast<uint16_t>(indices[t + c]);
        const Vector3f a = vertices[triangle.index[0]];
        const Vector3f b = vertices[triangle.index[1]];
        const Vector3f c = vertices[triangle.index[2]];
        // Half the cross product's length is the area: edges (2, 0, 0) and (0, 3, 0) give 3.
        triangle.area = 0.5f * Magnitude(Cross(b - a, c - a));
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    // Largest first, so the linear search in StartMesh tends to stop after few steps.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const MeshTriangle& x, const MeshTriangle& y) { return x.area > y.area; });
}

// Handles the particles from index from to the end of the arrays. On entry each velocity matters
// only by its length, which is the start speed.
void ShapeModule::Start(ParticleArrays& ps, size_t from, const Matrix4x4f& emission) {
    const Matrix4x4f rotation = RotationAndScale(emission);
    if (type == kMesh) {
        StartMesh(ps, from, rotation);
        return;
    }
    const float r = radius;
    for (size_t i = from; i < ps.count(); ++i) {
        Vector3f p, d;
        switch (type) {
            case kSphere:
            case kHemisphere:
                p = RandomPointInsideUnitSphere(random) * r;
                // Mirroring the lower half upwards keeps every draw usable, with no retries.
                if (type == kHemisphere) p.z = std::fabs(p.z);
                d = p;
                break;
            case kSphereShell:
            case kHemisphereShell:
                p = RandomUnitVector(random) * r;
                if (type == kHemisphereShell) p.z = std::fabs(p.z);
                d = p;
                break;
            case kCone: {
                const Vector2f c = RandomPointInsideUnitCircle(random);
                const Vector2f e = RandomPointInsideUnitCircle(random);
                const float a = angle * kDegreesToRadians;
                p = Vector3f(r * c.x, r * c.y, 0.0f);
                // The tilt grows with the distance of e from the centre: at 25 degrees the middle
                // gives straight ahead and the rim (0.423, 0, 0.906), a full 25 degrees off.
                d = Vector3f(std::sin(a) * e.x, std::sin(a) * e.y, std::cos(a));
                break;
            }
            default:
                // The box is centred on the origin: a boxX of 2 gives x from -1 to 1.
                p = Vector3f(random.Range(-boxX * 0.5f, boxX * 0.5f), random.Range(-boxY * 0.5f, boxY * 0.5f),
                             random.Range(-boxZ * 0.5f, boxZ * 0.5f));
                d = Vector3f(0.0f, 0.0f, 1.0f);
                break;
        }
        EmitParticle(ps, i, rotation, p, d);
    }
}

// Keeps the speed, replaces the direction, and adds the rotated point to the position already
// stored. A zero direction, as from a mesh without normals, stops the particle unless
// randomDirection replaces it.
void ShapeModule::EmitParticle(ParticleArrays& ps, size_t i, const Matrix4x4f& rotation, const Vector3f& p, Vector3f d) {
    if (randomDirection) d = RandomUnitVector(random);
    d = UnitOrZero(d);
    const float s = Magnitude(ps.velocity[i]);
    ps.velocity[i] = rotation.MultiplyVector3(d * s);
    const Vector3f offset = rotation.MultiplyVector3(p);
    ps.position[i] = ps.position[i] + offset;
    if (!ps.hasRotationAxis) return;
    const Vector3f forward(0.0f, 0.0f, 1.0f);
    // The axis is perpendicular to the direction and local z. A direction along z gives no usable
    // cross product, as for every box particle without randomDirection, so the offset is tried
    // next and then the y axis.
    Vector3f axis = Cross(d * -1.0f, forward);
    if (Magnitude(axis) <= 0.01f) axis = Cross(offset * -1.0f, forward);
    if (Magnitude(axis) <= 0.01f) axis = Vector3f(0.0f, 1.0f, 0.0f);
    ps.rotationAxis[i] = Normalize(axis);
}

void ShapeModule::StartMesh(ParticleArrays& ps, size_t from, const Matrix4x4f& rotation) {
    Mesh* cached = m_CachedMesh;
    // Without a usable mesh the particles keep the position, velocity and color they came with.
    if (!cached || cached->GetVertexCount() == 0) return;
    const unsigned channels = cached->GetAvailableChannels();
    const bool hasNormals = (channels & (1u << kVertexChannelNormal)) != 0;
    const bool hasColors = (channels & (1u << kVertexChannelColor)) != 0;
    StrideIterator<Vector3f> vertices = cached->GetVertexBegin();
    const int vertexCount = static_cast<int>(cached->GetVertexCount());
    const ColorRGBAByte white(255, 255, 255, 255);
    auto normalAt = [&](int k) { return hasNormals ? cached->GetNormalIterator()[k] : Vector3f(0.0f, 0.0f, 0.0f); };
    auto colorAt = [&](int k) { return hasColors ? cached->GetColorIterator()[k] : white; };

    // Edge and triangle placement without triangles have nothing to place on.
    if (placementMode != kVertex && m_Triangles.empty()) return;
    for (size_t i = from; i < ps.count(); ++i) {
        Vector3f p, d;
        ColorRGBAByte c;
        if (placementMode == kVertex) {
            const int k = random.RangeInt(0, vertexCount);
            p = vertices[k];
            d = normalAt(k);
            c = colorAt(k);
        } else {
            // Picks a triangle with a chance proportional to its area, by walking the running sum
            // up to m. With areas 3 and 1 and m = 3.5, the first sum of 3 falls short and the
            // second triangle is taken.
            const float m = random.Range(0.0f, m_TotalArea);
            // Stays at the largest triangle if rounding leaves the final sum just below m; the
            // total was added up in a different order, before sorting.
            size_t chosen = 0;
            float sum = 0.0f;
            for (size_t t = 0; t < m_Triangles.size(); ++t) {
                sum += m_Triangles[t].area;
                if (sum >= m) {
                    chosen = t;
                    break;
                }
            }
            float u = random.GetValue();
            float v = random.GetValue();
            // Folds the outer half of the unit square back into the triangle, which keeps the
            // points evenly spread: (0.8, 0.6) becomes (0.2, 0.4), leaving 0.4 for w.
            if (u + v > 1.0f) {
                u = 1.0f - u;
                v = 1.0f - v;
            }
            const float w = 1.0f - u - v;
            float weight[3] = {u, v, w};
            // Moves the point onto an edge by zeroing one weight and giving half of it to each
            // other corner, so the sum stays 1: (0.2, 0.3, 0.5) becomes (0, 0.4, 0.6) in case 0.
            if (placementMode == kEdge) {
                switch (random.RangeInt(0, 3)) {
                    case 0: weight[0] = 0.0f; weight[1] = v + u / 2; weight[2] = w + u / 2; break;
                    case 1: weight[0] = u + v / 2; weight[1] = 0.0f; weight[2] = w + v / 2; break;
                    default: weight[0] = u + w / 2; weight[1] = v + w / 2; weight[2] = 0.0f; break;
                }
            }
            const MeshTriangle& triangle = m_Triangles[chosen];
            p = d = Vector3f(0.0f, 0.0f, 0.0f);
            // Blended in floats and converted once, so the three corners are not each rounded to
            // bytes.
            ColorRGBAFloat blended(0.0f, 0.0f, 0.0f, 0.0f);
            for (int corner = 0; corner < 3; ++corner) {
                const int k = triangle.index[corner];
                p = p + vertices[k] * weight[corner];
                d = d + normalAt(k) * weight[corner];
                blended = blended + ColorRGBAFloat(colorAt(k)) * weight[corner];
            }
            c = ColorRGBAByte::FromColorRGBAFloat(blended);
        }
        EmitParticle(ps, i, rotation, p, d);
        // The mesh color tints the particle's start color; a mesh without colors supplies white.
        ps.color[i] = MultiplyColors(ps.color[i], c);
    }
}
