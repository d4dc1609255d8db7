/*
 * Moves one cloth as particles joined by distance constraints: it predicts positions from
 * velocities, corrects the predictions over several iterations, then takes new velocities from how
 * far the particles moved. A step first gathers the scene's shapes, since attachment upkeep and
 * collisions both read that list, then runs the substeps, tears over-stretched edges, and ends
 * with normals, sleep and the caller's buffers. Within a substep m_Positions holds the starting
 * points and m_Predicted the working ones. The per-particle arrays share one index, so a vertex
 * split has to extend them together.
 */
#include "External/physicskit/NxClothSimulation.h"

#include "External/physicskit/NxActor.h"
#include "External/physicskit/NxMeshes.h"
#include "External/physicskit/NxScene.h"
#include "External/physicskit/NxShape.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Used when the description gives a negative sleep velocity.
const NxReal kDefaultSleepVelocity = 0.15f;
const NxReal kDefaultWakeCounter = 0.4f;
// Longer frames are stepped in pieces of at most this.
const NxReal kMaxSubstep = 1.0f / 60.0f;
// Caps the work for one long frame. Past 8/60 s the count stays at 8 and the pieces grow instead:
// 0.5 s runs as 8 pieces of 0.0625 s.
const int kMaxSubsteps = 8;
// Receive buffers may ask for 16-bit indices, so no particle may get a number above this.
const NxU32 kLargestIndex = 0xFFFF;
const NxReal kEpsilon = 1e-9f;

NxReal LengthSquared(const NxVec3& v) { return v.dot(v); }

// A vector too short to have a direction gives zero instead of a division by almost nothing.
// MeshContact relies on the zero to recognise degenerate triangles.
NxVec3 Normalized(const NxVec3& v) {
    NxReal length = v.magnitude();
    return length > kEpsilon ? v * (1 / length) : NxVec3();
}

// The reference points straight into the caller's buffer, so it is good just as long as that
// memory is.
const NxVec3& At(const void* buffer, NxU32 stride, NxU32 index) {
    return *reinterpret_cast<const NxVec3*>(static_cast<const uint8_t*>(buffer) + size_t(index) * stride);
}

// Stiffness per solver iteration that gives the requested stiffness over all iterations.
NxReal IterationStiffness(NxReal stiffness, NxU32 iterations) {
    stiffness = std::min<NxReal>(std::max<NxReal>(stiffness, 0), 1);
    // Each pass leaves (1 - k) of the error, so n passes leave (1 - k)^n. For stiffness 0.75 over
    // 2 iterations, k = 1 - 0.25^(1/2) = 0.5, and halving twice leaves the wanted 0.25. Stiffness
    // 1 gives 1 for any count.
    return 1 - std::pow(1 - stiffness, 1.0f / static_cast<NxReal>(std::max<NxU32>(iterations, 1)));
}

// Packs three cell coordinates into 63 bits, 21 for each. The offset of 2^20 makes negative cells
// positive, so -1 becomes 1048575. Coordinates beyond that range wrap and may share a key with a
// distant cell, which costs extra candidates that the distance test then rejects.
uint64_t CellKey(int x, int y, int z) {
    const uint64_t mask = (1u << 21) - 1;
    return (uint64_t(x + (1 << 20)) & mask) << 42 | (uint64_t(y + (1 << 20)) & mask) << 21 |
           (uint64_t(z + (1 << 20)) & mask);
}

// Finds which feature of the triangle is nearest by testing corners and edges in turn, and falls
// through to the interior when none matches. The dot products are kept from test to test, so the
// order matters: each one assumes the earlier regions were ruled out.
NxVec3 ClosestPointOnTriangle(const NxVec3& p, const NxVec3& a, const NxVec3& b, const NxVec3& c) {
    const NxVec3 ab = b - a, ac = c - a, ap = p - a;
    const NxReal d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const NxVec3 bp = p - b;
    const NxReal d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, and likewise vb and va below, is the unnormalised weight of the opposite corner; not
    // positive means p lies beyond that edge. For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p =
    // (0.5,-1,0), d1 = 0.5, d3 = -0.5 and vc = -1, so the result is a + ab * 0.5 = (0.5,0,0).
    const NxReal vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const NxVec3 cp = p - c;
    const NxReal d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const NxReal vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const NxReal va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // All three weights are positive here, so their sum can be divided by, and the point is p
    // projected onto the plane.
    const NxReal denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The normal must follow the winding a, b, c, or the signs turn round. Points exactly on an edge
// count as inside, so neighbouring triangles leave no gap between them.
bool InsideTriangle(const NxVec3& q, const NxVec3& a, const NxVec3& b, const NxVec3& c, const NxVec3& normal) {
    return normal.dot((b - a).cross(q - a)) >= 0 && normal.dot((c - b).cross(q - b)) >= 0 &&
           normal.dot((a - c).cross(q - c)) >= 0;
}

// The sphere of the particle kept out of each triangle, in the mesh's frame. A particle that
// started in front of a triangle (or within the radius behind it) stays in front, however far
// it moved through in one step; one that started behind stays behind.
bool MeshContact(const NxTriangleMesh& mesh, const NxVec3& previous, NxVec3& point, NxReal radius) {
    const NxVec3* vertices = mesh.getVertices();
    const NxU32* triangles = mesh.getTriangles();
    const NxU32 vertexCount = mesh.getVertexCount();
    if (vertices == nullptr || triangles == nullptr) return false;
    bool touched = false;
    for (NxU32 t = 0; t < mesh.getTriangleCount(); ++t) {
        const NxU32* corners = triangles + 3 * size_t(t);
        // Triangles with a corner outside the vertex array are passed over rather than read.
        if (corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount) continue;
        const NxVec3& a = vertices[corners[0]];
        const NxVec3& b = vertices[corners[1]];
        const NxVec3& c = vertices[corners[2]];
        bool apart = false;
        for (int axis = 0; axis < 3 && !apart; ++axis) {
            // The box spans the whole move from previous to point, not just its end, so a triangle
            // crossed in a single step is still examined.
            const NxReal low = std::min(previous[axis], point[axis]) - radius;
            const NxReal high = std::max(previous[axis], point[axis]) + radius;
            apart = std::min(std::min(a[axis], b[axis]), c[axis]) > high ||
                    std::max(std::max(a[axis], b[axis]), c[axis]) < low;
        }
        if (apart) continue;
        const NxVec3 normal = Normalized((b - a).cross(c - a));
        // A triangle without area has no front or back.
        if (LengthSquared(normal) <= 0) continue;
        // The side comes from where the particle started, not where it is now. With radius 0.1, a
        // start at height 1 and an end at height -2, side is 1 and the particle is put back at
        // height 0.1, not pushed out of the far face.
        const NxReal side = normal.dot(previous - a) >= -radius ? 1.0f : -1.0f;
        const NxReal height = normal.dot(point - a);
        if (side * height < radius) {
            // Later triangles see the point as moved by earlier ones, while previous stays fixed,
            // so the side chosen for each triangle does not depend on the order.
            const NxVec3 onPlane = point - normal * height;
            if (InsideTriangle(onPlane, a, b, c, normal)) {
                point = onPlane + normal * (side * radius);
                touched = true;
                continue;
            }
        }
        // Near an edge or corner the projection misses the face, so the particle is pushed away
        // from the nearest point instead. A distance of almost zero gives no direction and is left
        // alone.
        const NxVec3 closest = ClosestPointOnTriangle(point, a, b, c);
        const NxVec3 offset = point - closest;
        const NxReal distance = offset.magnitude();
        if (distance < radius && distance > kEpsilon) {
            point = closest + offset * (radius / distance);
            touched = true;
        }
    }
    return touched;
}

// Everything below a height field's surface is solid ground; outside its grid there is none.
bool HeightFieldContact(const NxHeightField& field, NxReal heightScale, NxReal rowScale, NxReal columnScale,
                        NxVec3& point, NxReal radius) {
    const NxU32 rows = field.getNbRows(), columns = field.getNbColumns();
    // The comparisons are negated so that NaN is rejected as well; this also keeps the conversion
    // to unsigned below within range.
    if (rows < 2 || columns < 2 || !(rowScale > 0) || !(columnScale > 0)) return false;
    const NxReal row = point.x / rowScale, column = point.z / columnScale;
    if (!(row >= 0) || !(column >= 0) || row > NxReal(rows - 1) || column > NxReal(columns - 1)) return false;
    // A point exactly on the last row or column belongs to the last cell, with u or w equal to 1,
    // so the reads at r + 1 and c + 1 stay inside the grid.
    const NxU32 r = std::min(NxU32(row), rows - 2), c = std::min(NxU32(column), columns - 2);
    // Fractions within the cell, from 0 to 1. With h00 = 0, h10 = 1, h11 = 3, u = 0.5 and w =
    // 0.25, the triangle for u > w gives 0 + 1 * 0.5 + 2 * 0.25 = 1.
    const NxReal u = row - NxReal(r), w = column - NxReal(c);
    const NxReal h00 = field.getHeight(r, c) * heightScale, h10 = field.getHeight(r + 1, c) * heightScale;
    const NxReal h01 = field.getHeight(r, c + 1) * heightScale, h11 = field.getHeight(r + 1, c + 1) * heightScale;
    // The cell's two triangles meet on the diagonal from (r, c) to (r + 1, c + 1).
    const NxReal surface = u > w ? h00 + (h10 - h00) * u + (h11 - h10) * w : h00 + (h01 - h00) * w + (h11 - h01) * u;
    if (point.y >= surface + radius) return false;
    // The lift is straight up in the field's frame, also on a slope, which is why a point at any
    // depth comes back to the surface.
    point.y = surface + radius;
    return true;
}

}  // namespace

// Expects a description that passed isValid. The order of the body matters: constraints and masses
// need the rest positions and triangles, and the rest volume is measured on m_Predicted, which
// therefore has to be filled before it.
NxClothSimulation::NxClothSimulation(NxScene& scene, const NxClothDesc& desc)
    : bendingStiffness(desc.bendingStiffness),
      stretchingStiffness(desc.stretchingStiffness),
      damping(desc.dampingCoefficient),
      friction(desc.friction),
      pressure(desc.pressure),
      tearFactor(desc.tearFactor),
      attachmentTearFactor(desc.attachmentTearFactor),
      thickness(desc.thickness),
      selfCollisionThickness(desc.selfCollisionThickness),
      density(desc.density),
      collisionResponse(desc.collisionResponseCoefficient),
      attachmentResponse(desc.attachmentResponseCoefficient),
      flags(desc.flags),
      group(desc.collisionGroup),
      externalAcceleration(desc.externalAcceleration),
      m_Scene(scene),
      m_Receive(desc.meshData),
      m_SolverIterations(std::max<NxU32>(desc.solverIterations, 1)),
      m_SleepLinearVelocity(desc.sleepLinearVelocity < 0 ? kDefaultSleepVelocity : desc.sleepLinearVelocity),
      m_WakeCounter(desc.wakeUpCounter),
      m_Tearable((desc.clothMesh->getFlags() & NX_CLOTH_MESH_TEARABLE) != 0) {
    const NxClothMesh& mesh = *desc.clothMesh;
    const NxU32 count = mesh.getVertexCount();
    m_RestPositions = mesh.getVertices();
    m_Positions.resize(count);
    // Particles live in world space, while the rest positions stay in the mesh's frame; rest
    // lengths and areas are taken from the latter.
    for (NxU32 i = 0; i < count; ++i) m_Positions[i] = desc.globalPose * m_RestPositions[i];
    m_Predicted = m_Positions;
    m_Velocities.assign(count, NxVec3());
    m_Normals.assign(count, NxVec3());
    m_Parents.resize(count);
    // An original vertex is its own parent; a copy made by tearing names the vertex it was split
    // from.
    for (NxU32 i = 0; i < count; ++i) m_Parents[i] = i;
    m_Triangles = mesh.getTriangles();
    BuildConstraints();
    ComputeMasses();
    m_RestVolume = CurrentVolume();
    ComputeNormals();
}

// Turns the triangle list into constraints. The first triangle to show an edge adds a stretch
// edge; a later one sharing it adds a bend edge between the two opposite corners. Triangles
// (0,1,2) and (2,1,3) give five stretch edges and one bend edge, 0-3. Lengths come from the rest
// positions, so rebuilding after a tear does not take the current stretch as the new rest state.
void NxClothSimulation::BuildConstraints() {
    std::map<std::pair<NxU32, NxU32>, NxU32> firstOpposite;
    m_StretchEdges.clear();
    m_BendEdges.clear();
    NxReal total = 0;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            NxU32 a = m_Triangles[t + e], b = m_Triangles[t + (e + 1) % 3], opposite = m_Triangles[t + (e + 2) % 3];
            // Neighbouring triangles run along a shared edge in opposite directions, so the
            // smaller index goes first to give both the same key.
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto found = firstOpposite.find(key);
            if (found == firstOpposite.end()) {
                firstOpposite.emplace(key, opposite);
                NxReal rest = (m_RestPositions[a] - m_RestPositions[b]).magnitude();
                m_StretchEdges.push_back({key.first, key.second, rest});
                total += rest;
            } else if (found->second != opposite) {
                m_BendEdges.push_back(
                    {found->second, opposite, (m_RestPositions[found->second] - m_RestPositions[opposite]).magnitude()});
            }
        }
    }
    // Serves as the length scale for tearing attachments loose.
    m_MeanEdgeLength = m_StretchEdges.empty() ? 0 : total / static_cast<NxReal>(m_StretchEdges.size());
}

void NxClothSimulation::ComputeMasses() {
    std::vector<NxReal> area(m_Positions.size(), 0);
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        const NxVec3& a = m_RestPositions[m_Triangles[t]];
        // The cross product is twice the area, so a sixth of it is one corner's third. A right
        // triangle with legs of 1 gives each corner 1/6, which at density 1 is an inverse mass of
        // 6.
        NxReal share = (m_RestPositions[m_Triangles[t + 1]] - a).cross(m_RestPositions[m_Triangles[t + 2]] - a).magnitude() / 6;
        for (int k = 0; k < 3; ++k) area[m_Triangles[t + k]] += share;
    }
    // A density of 0 is taken: the particles keep a tiny mass, so only the ratios count.
    const NxReal perArea = std::max<NxReal>(density, 1e-6f);
    m_InverseMasses.resize(m_Positions.size());
    // The floor covers vertices that no triangle uses: their area is 0, and the division still
    // yields a finite, positive inverse mass.
    for (size_t i = 0; i < area.size(); ++i) m_InverseMasses[i] = 1 / std::max<NxReal>(perArea * area[i], 1e-9f);
}

NxReal NxClothSimulation::CurrentVolume() const {
    NxReal volume = 0;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        // Adds the signed volumes of the tetrahedra from the origin to each triangle, six times
        // over. For a closed surface the parts outside cancel, wherever the origin lies; the sign
        // follows the winding.
        volume += m_Predicted[m_Triangles[t]].dot(m_Predicted[m_Triangles[t + 1]].cross(m_Predicted[m_Triangles[t + 2]]));
    }
    return volume / 6;
}

// The most particles tearing may reach: 65536, or fewer if the caller's position or parent buffer
// is smaller. The index buffer sets no limit, because a split leaves the number of triangles
// alone.
NxU32 NxClothSimulation::ParticleCapacity() const {
    NxU32 capacity = kLargestIndex + 1;
    if (m_Receive.verticesPosBegin) capacity = std::min(capacity, m_Receive.maxVertices);
    if (m_Receive.parentIndicesBegin) capacity = std::min(capacity, m_Receive.maxParentIndices);
    return capacity;
}

void NxClothSimulation::Step(NxReal elapsedTime, const NxVec3& gravity) {
    // The negated test turns away NaN along with zero and negative times; a zero step would lead
    // to a division by h.
    if (!(elapsedTime > 0) || !std::isfinite(elapsedTime) || m_Positions.empty()) return;
    if (m_Sleeping || (flags & NX_CLF_STATIC)) {
        m_HasPending = false;
        return;
    }
    // Must come before DropVanishedAttachments, which compares against this list. Poses are taken
    // once here, so collisions see the shapes standing still through the substeps.
    GatherCollidables();
    DropVanishedAttachments();
    // The small subtraction keeps rounding from adding a piece: exactly 1/60 s gives ceil(0.9999)
    // = 1, and 0.05 s gives ceil(2.9999) = 3.
    int substeps = std::min(kMaxSubsteps, std::max(1, static_cast<int>(std::ceil(elapsedTime / kMaxSubstep - 1e-4f))));
    NxReal h = elapsedTime / static_cast<NxReal>(substeps);
    if (m_HasPending) {
        for (size_t i = 0; i < m_Velocities.size(); ++i) {
            m_Velocities[i] += m_PendingVelocity[i] + m_PendingAcceleration[i] * elapsedTime;
        }
        m_HasPending = false;
    }
    for (int s = 0; s < substeps; ++s) Substep(h, gravity);
    // Both the cloth's flag and the cooked mesh must allow tearing. It runs before the normals and
    // the buffer write so that new particles appear in this step's output.
    if ((flags & NX_CLF_TEARABLE) && m_Tearable) Tear();
    ComputeNormals();
    UpdateSleep(elapsedTime);
    WriteReceiveBuffers();
}

// m_Positions stays untouched until the end, since collisions, friction and the new velocities all
// measure the move from it.
void NxClothSimulation::Substep(NxReal h, const NxVec3& gravity) {
    NxVec3 acceleration = externalAcceleration;
    if (flags & NX_CLF_GRAVITY) acceleration += gravity;
    // Exponential decay makes damping independent of how the time is cut up: two halves multiply
    // to the same factor as one whole. Damping 0.5 over 1/60 s keeps exp(-0.083), about 0.92 of
    // the velocity.
    const NxReal keep = (flags & NX_CLF_DAMPING) && damping > 0 ? std::exp(-10 * damping * h) : 1;
    for (size_t i = 0; i < m_Positions.size(); ++i) {
        m_Velocities[i] = (m_Velocities[i] + acceleration * h) * keep;
        m_Predicted[i] = m_Positions[i] + m_Velocities[i] * h;
    }
    const NxReal stretch = IterationStiffness(stretchingStiffness, m_SolverIterations);
    const NxReal bend = IterationStiffness(bendingStiffness, m_SolverIterations);
    const bool bending = (flags & NX_CLF_BENDING) && bendingStiffness > 0;
    // Pressure scales the rest volume, so without one, as in a flat sheet through the origin,
    // there is nothing to aim for.
    const bool inflated = (flags & NX_CLF_PRESSURE) && std::fabs(m_RestVolume) > kEpsilon;
    for (NxU32 iteration = 0; iteration < m_SolverIterations; ++iteration) {
        for (const Edge& edge : m_StretchEdges) ProjectDistance(edge, stretch);
        if (bending) {
            for (const Edge& edge : m_BendEdges) ProjectDistance(edge, bend);
        }
        if (inflated) ProjectVolume();
        ProjectSkinConstraints();
        // Zero stands for "positions only". Friction and the push on actors belong to the last
        // iteration; friction of 0.5 applied in all of 5 iterations would leave 1/32 of the
        // sliding instead of half.
        if (!(flags & NX_CLF_DISABLE_COLLISION)) ProjectCollisions(iteration + 1 == m_SolverIterations ? h : 0);
        // Last, so that attached particles end on their shapes even where they touch them.
        ProjectAttachments(h, iteration + 1 == m_SolverIterations);
    }
    if ((flags & NX_CLF_SELFCOLLISION) && selfCollisionThickness > 0) ProjectSelfCollisions();
    for (size_t i = 0; i < m_Positions.size(); ++i) {
        // Velocities come from the corrected move, so every constraint above acts on the speed as
        // well without a response of its own.
        m_Velocities[i] = (m_Predicted[i] - m_Positions[i]) * (1 / h);
        m_Positions[i] = m_Predicted[i];
    }
}

// Shares the length error between both ends by inverse mass, so the lighter one moves further. At
// length 1.5, rest 1, equal masses and stiffness 1, each end moves 0.25 towards the other.
// Coinciding ends have no direction to part in and are skipped.
void NxClothSimulation::ProjectDistance(const Edge& edge, NxReal stiffness) {
    NxVec3 delta = m_Predicted[edge.a] - m_Predicted[edge.b];
    NxReal length = delta.magnitude();
    NxReal weights = m_InverseMasses[edge.a] + m_InverseMasses[edge.b];
    if (length <= kEpsilon || weights <= 0) return;
    NxVec3 correction = delta * ((length - edge.rest) / (length * weights) * stiffness);
    m_Predicted[edge.a] = m_Predicted[edge.a] - correction * m_InverseMasses[edge.a];
    m_Predicted[edge.b] = m_Predicted[edge.b] + correction * m_InverseMasses[edge.b];
}

void NxClothSimulation::ProjectVolume() {
    // Pressure 1 holds the rest volume and 2 aims for twice that.
    const NxReal error = CurrentVolume() - pressure * m_RestVolume;
    std::vector<NxVec3>& gradients = m_Normals;  // rebuilt after the step anyway
    std::fill(gradients.begin(), gradients.end(), NxVec3());
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        NxU32 a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        // The volume changes with a corner along the cross product of the other two, divided by 6.
        // The factors must keep the winding order, or the cloth would be driven away from its
        // target.
        gradients[a] += m_Predicted[b].cross(m_Predicted[c]) * (1.0f / 6);
        gradients[b] += m_Predicted[c].cross(m_Predicted[a]) * (1.0f / 6);
        gradients[c] += m_Predicted[a].cross(m_Predicted[b]) * (1.0f / 6);
    }
    NxReal sum = 0;
    for (size_t i = 0; i < gradients.size(); ++i) sum += m_InverseMasses[i] * LengthSquared(gradients[i]);
    if (sum <= kEpsilon) return;
    // One common factor, weighted by inverse mass, removes the volume error to first order; the
    // solver iterations take care of the rest.
    const NxReal lambda = error / sum;
    for (size_t i = 0; i < gradients.size(); ++i) m_Predicted[i] = m_Predicted[i] - gradients[i] * (lambda * m_InverseMasses[i]);
}

// Holds particles near the positions of a skinned pose. It applies just while positions and
// coefficients have one entry per particle, so after a tear both must be set again at the new
// count.
void NxClothSimulation::ProjectSkinConstraints() {
    const size_t count = m_Positions.size();
    if (m_ConstrainPositions.size() != count || m_Coefficients.size() != count) return;
    const bool normals = m_ConstrainNormals.size() == count;
    for (size_t i = 0; i < count; ++i) {
        const NxClothConstrainCoefficients& c = m_Coefficients[i];
        const NxVec3& anchor = m_ConstrainPositions[i];
        const NxVec3 normal = normals ? Normalized(m_ConstrainNormals[i]) : NxVec3();
        NxVec3& p = m_Predicted[i];
        // No allowed distance pins the particle to its anchor; negative and NaN values end up here
        // too.
        if (!(c.maxDistance > 0)) {
            p = anchor;
            continue;
        }
        // The bias moves the allowed sphere along the normal in units of its own radius. With
        // maxDistance 2 and bias -1 the centre lies 2 behind the anchor, so the particle cannot
        // rise above it. Without normals the bias does nothing.
        NxVec3 centre = anchor + normal * (c.maxDistanceBias * c.maxDistance);
        NxVec3 offset = p - centre;
        NxReal distance = offset.magnitude();
        if (distance > c.maxDistance) p = centre + offset * (c.maxDistance / distance);
        // The collision sphere touches the skinned position from behind its surface.
        if (!normals || !(c.collisionSphereRadius > 0)) continue;
        // The nearest point of this sphere lies collisionSphereDistance behind the anchor. It is
        // applied after the distance limit and so wins where the two disagree.
        NxVec3 sphere = anchor - normal * (c.collisionSphereDistance + c.collisionSphereRadius);
        NxVec3 out = p - sphere;
        NxReal outside = out.magnitude();
        if (outside < c.collisionSphereRadius && outside > kEpsilon) p = sphere + out * (c.collisionSphereRadius / outside);
    }
}

// Puts attached particles on their shapes. Breaking and pushing back wait for the last iteration,
// when p still shows how far the other constraints pulled it since the previous pinning.
void NxClothSimulation::ProjectAttachments(NxReal h, bool lastIteration) {
    for (size_t k = 0; k < m_Attachments.size();) {
        Attachment& attachment = m_Attachments[k];
        // The pose is read afresh here, so a change to the shape shows without waiting for the
        // next gathering.
        NxVec3 target = attachment.shape->getGlobalPose() * attachment.local;
        NxVec3& p = m_Predicted[attachment.particle];
        NxVec3 pull = p - target;
        if (lastIteration) {
            if ((attachment.flags & NX_CLOTH_ATTACHMENT_TEARABLE) &&
                pull.magnitude() > (attachmentTearFactor - 1) * m_MeanEdgeLength) {
                // The next attachment moves into slot k, so k must not advance; the references
                // taken above are no longer good after the erase.
                m_Attachments.erase(m_Attachments.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            NxActor& actor = attachment.shape->getActor();
            if ((attachment.flags & NX_CLOTH_ATTACHMENT_TWOWAY) && actor.isDynamic()) {
                NxReal mass = 1 / m_InverseMasses[attachment.particle];
                // The pull is a distance; times mass over h it becomes an impulse, which
                // attachmentResponse then scales. It acts at the attachment point, so it can also
                // turn the actor.
                actor.addForceAtPos(pull * (mass / h * attachmentResponse), target, NX_IMPULSE, true);
            }
        }
        p = target;
        ++k;
    }
}

// Flattens the scene's shapes into plain records so that the particle loops need no type queries.
// The list is rebuilt from nothing and is good until shapes move or are released.
void NxClothSimulation::GatherCollidables() {
    m_Collidables.clear();
    NxActor** actors = m_Scene.getActors();
    for (NxU32 a = 0; a < m_Scene.getNbActors(); ++a) {
        NxActor* actor = actors[a];
        NxShape* const* shapes = actor->getShapes();
        // Zero marks an actor that cloth cannot push.
        NxReal invMass = actor->isDynamic() && actor->getMass() > 0 ? 1 / actor->getMass() : 0;
        for (NxU32 s = 0; s < actor->getNbShapes(); ++s) {
            NxShape* shape = shapes[s];
            Collidable c{shape, actor, shape->getGlobalPose(), NxMat34(), shape->getType(), NxVec3(), 0, 0, invMass};
            if (NxSphereShape* sphere = shape->isSphere()) {
                c.radius = sphere->getRadius();
            } else if (NxBoxShape* box = shape->isBox()) {
                c.halfExtents = box->getDimensions();
            } else if (NxCapsuleShape* capsule = shape->isCapsule()) {
                c.radius = capsule->getRadius();
                c.halfHeight = capsule->getHeight() / 2;
            } else if (NxTriangleMeshShape* mesh = shape->isTriangleMesh()) {
                c.mesh = &mesh->getTriangleMesh();
                // Starting inside out lets the first vertex set both ends. A mesh without vertices
                // keeps these values, and ShapeContact's bounds test then rejects every point.
                c.meshMin = NxVec3(NX_MAX_REAL, NX_MAX_REAL, NX_MAX_REAL);
                c.meshMax = NxVec3(-NX_MAX_REAL, -NX_MAX_REAL, -NX_MAX_REAL);
                const NxVec3* vertices = c.mesh->getVertices();
                for (NxU32 v = 0; vertices != nullptr && v < c.mesh->getVertexCount(); ++v) {
                    for (int axis = 0; axis < 3; ++axis) {
                        c.meshMin[axis] = std::min(c.meshMin[axis], vertices[v][axis]);
                        c.meshMax[axis] = std::max(c.meshMax[axis], vertices[v][axis]);
                    }
                }
            } else if (NxHeightFieldShape* field = shape->isHeightField()) {
                c.heightField = &field->getHeightField();
                c.heightScale = field->getHeightScale();
                c.rowScale = field->getRowScale();
                c.columnScale = field->getColumnScale();
            } else if (shape->isConvexMesh()) {
                // Convex shapes collide as their world bounds.
                NxBounds3 bounds;
                shape->getWorldBounds(bounds);
                c.type = NX_SHAPE_BOX;
                c.pose = NxMat34(NxMat33(), (bounds.min + bounds.max) * 0.5f);
                c.halfExtents = (bounds.max - bounds.min) * 0.5f;
            } else {
                // Other kinds of shape do not collide, but they stay listed so that a lookup by
                // shape still finds them in the scene.
                c.type = -1;
            }
            // Comes after the branches because a convex shape replaces its pose with that of its
            // bounds.
            c.inverse = c.pose.inverseRT();
            m_Collidables.push_back(c);
        }
    }
}

void NxClothSimulation::DropVanishedAttachments() {
    // A released shape must not be followed: attachments keep only shapes still in the scene.
    m_Attachments.erase(std::remove_if(m_Attachments.begin(), m_Attachments.end(),
                                       [this](const Attachment& a) {
                                           // Compares addresses without following the attachment's
                                           // pointer, which may belong to a shape that is gone.
                                           return std::none_of(m_Collidables.begin(), m_Collidables.end(),
                                                               [&a](const Collidable& c) { return c.shape == a.shape; });
                                       }),
                        m_Attachments.end());
}

// Tells whether a particle of the given radius touches the shape and, if so, where it should go,
// in world space; pushed is written on true and otherwise left alone. Just triangle meshes use
// previous; the other shapes judge the end point alone.
bool NxClothSimulation::ShapeContact(const Collidable& c, const NxVec3& previous, const NxVec3& point, NxReal radius,
                                     NxVec3& pushed) const {
    if (c.mesh != nullptr || c.heightField != nullptr) {
        NxVec3 local = c.inverse * point;
        const NxVec3 localPrevious = c.inverse * previous;
        if (c.mesh != nullptr) {
            // Tests the whole move against the mesh's bounds first, which spares walking all its
            // triangles for distant particles.
            for (int axis = 0; axis < 3; ++axis) {
                if (std::min(local[axis], localPrevious[axis]) > c.meshMax[axis] + radius ||
                    std::max(local[axis], localPrevious[axis]) < c.meshMin[axis] - radius) {
                    return false;
                }
            }
        }
        const bool touched = c.mesh != nullptr
                                 ? MeshContact(*c.mesh, localPrevious, local, radius)
                                 : HeightFieldContact(*c.heightField, c.heightScale, c.rowScale, c.columnScale, local,
                                                      radius);
        if (touched) pushed = c.pose * local;
        return touched;
    }
    if (c.type == NX_SHAPE_SPHERE || c.type == NX_SHAPE_CAPSULE) {
        NxVec3 local = c.inverse * point;
        // The nearest point on the capsule's middle line, which runs along local y. A sphere has
        // half height 0, so the same lines treat it as a capsule shrunk to a point.
        NxVec3 axis(0, std::min(std::max(local.y, -c.halfHeight), c.halfHeight), 0);
        NxVec3 offset = local - axis;
        NxReal distance = offset.magnitude();
        NxReal reach = c.radius + radius;
        if (distance >= reach) return false;
        // A particle exactly on the middle line has no outward direction, so local up is taken.
        NxVec3 direction = distance > kEpsilon ? offset * (1 / distance) : NxVec3(0, 1, 0);
        pushed = c.pose * (axis + direction * reach);
        return true;
    }
    if (c.type != NX_SHAPE_BOX) return false;
    NxVec3 local = c.inverse * point;
    int axis = -1;
    NxReal least = NX_MAX_REAL;
    for (int i = 0; i < 3; ++i) {
        // The depth below each pair of faces, with the box grown by the radius; one axis outside
        // is enough for no contact. With half extents 1, radius 0.1 and local (0.9, 0.2, 0) the
        // depths are 0.2, 0.9 and 1.1, so x is the shortest way out and becomes 1.1.
        NxReal depth = c.halfExtents[i] + radius - std::fabs(local[i]);
        if (depth <= 0) return false;
        if (depth < least) {
            least = depth;
            axis = i;
        }
    }
    local[axis] = (local[axis] < 0 ? -1 : 1) * (c.halfExtents[axis] + radius);
    pushed = c.pose * local;
    return true;
}

// Works through the shapes in turn, each seeing the particles as the earlier ones left them. With
// h of 0 it just moves them out; a positive h adds friction and the push on dynamic actors.
void NxClothSimulation::ProjectCollisions(NxReal h) {
    const bool twoWay = (flags & NX_CLF_COLLISION_TWOWAY) && collisionResponse > 0;
    for (const Collidable& c : m_Collidables) {
        // Type -1 marks shapes without a contact test, and triggers report overlaps without being
        // solid.
        if (c.type < 0 || (c.shape->getFlags() & NX_TRIGGER_ENABLE)) continue;
        if (!m_Scene.getGroupCollisionFlag(group, c.shape->getGroup())) continue;
        for (size_t i = 0; i < m_Predicted.size(); ++i) {
            NxVec3 pushed;
            if (m_InverseMasses[i] <= 0 || !ShapeContact(c, m_Positions[i], m_Predicted[i], thickness, pushed)) continue;
            NxVec3 correction = pushed - m_Predicted[i];
            m_Predicted[i] = pushed;
            if (h <= 0) continue;
            // Friction takes away part of the sliding along the surface.
            NxVec3 normal = Normalized(correction);
            NxVec3 moved = m_Predicted[i] - m_Positions[i];
            NxVec3 sliding = moved - normal * moved.dot(normal);
            m_Predicted[i] = m_Predicted[i] - sliding * std::min<NxReal>(std::max<NxReal>(friction, 0), 1);
            if (twoWay && c.invActorMass > 0) {
                NxReal mass = 1 / m_InverseMasses[i];
                // The actor gets the opposite of what moved the particle, as mass times distance
                // over time. It uses the correction from before friction, so the sliding part is
                // not passed on.
                c.actor->addForceAtPos(correction * (-mass / h * collisionResponse), pushed, NX_IMPULSE, true);
            }
        }
    }
}

// Keeps particles at least selfCollisionThickness apart. Cells are as wide as that distance, so a
// partner within reach lies in the same cell or one of the 26 around it. The grid is filled once,
// before any pair is moved.
void NxClothSimulation::ProjectSelfCollisions() {
    const NxReal cell = selfCollisionThickness;
    const NxReal inverseCell = 1 / cell;
    m_Cells.resize(m_Predicted.size());
    for (size_t i = 0; i < m_Predicted.size(); ++i) {
        const NxVec3& p = m_Predicted[i];
        m_Cells[i] = {CellKey(int(std::floor(p.x * inverseCell)), int(std::floor(p.y * inverseCell)),
                              int(std::floor(p.z * inverseCell))),
                      static_cast<NxU32>(i)};
    }
    // Sorting brings a cell's particles together for the binary search, and ties sort by index, so
    // the pairs come in a repeatable order.
    std::sort(m_Cells.begin(), m_Cells.end());
    for (size_t i = 0; i < m_Predicted.size(); ++i) {
        const NxVec3 p = m_Predicted[i];
        int cx = int(std::floor(p.x * inverseCell)), cy = int(std::floor(p.y * inverseCell)),
            cz = int(std::floor(p.z * inverseCell));
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    uint64_t key = CellKey(cx + dx, cy + dy, cz + dz);
                    auto range = std::equal_range(m_Cells.begin(), m_Cells.end(), std::make_pair(key, NxU32(0)),
                                                  [](const std::pair<uint64_t, NxU32>& l,
                                                     const std::pair<uint64_t, NxU32>& r) { return l.first < r.first; });
                    for (auto it = range.first; it != range.second; ++it) {
                        NxU32 j = it->second;
                        // Each pair turns up from both sides; this handles it once and also leaves
                        // out the particle itself.
                        if (j <= i) continue;
                        // Neighbours closer than the thickness at rest are the cloth's own folds.
                        if (LengthSquared(m_RestPositions[i] - m_RestPositions[j]) < cell * cell) continue;
                        NxVec3 delta = m_Predicted[i] - m_Predicted[j];
                        NxReal distance = delta.magnitude();
                        NxReal weights = m_InverseMasses[i] + m_InverseMasses[j];
                        if (distance >= cell || distance <= kEpsilon || weights <= 0) continue;
                        // Parts the pair fully in one go: at distance 0.1 with thickness 0.2 and
                        // equal masses, each side moves 0.05.
                        NxVec3 correction = delta * ((cell - distance) / (distance * weights));
                        m_Predicted[i] += correction * m_InverseMasses[i];
                        m_Predicted[j] = m_Predicted[j] - correction * m_InverseMasses[j];
                    }
                }
            }
        }
    }
}

// Collects the over-stretched edges first and splits afterwards, since m_StretchEdges no longer
// matches the triangles once a vertex is split.
void NxClothSimulation::Tear() {
    std::vector<std::pair<NxU32, NxU32>> overStretched;
    for (const Edge& edge : m_StretchEdges) {
        if ((m_Positions[edge.a] - m_Positions[edge.b]).magnitude() > tearFactor * edge.rest) {
            overStretched.push_back({edge.a, edge.b});
        }
    }
    if (overStretched.empty()) return;
    std::vector<bool> split(m_Positions.size(), false);
    bool changed = false;
    for (const auto& edge : overStretched) {
        // A split renumbers corners, so other edges at that vertex may be out of date; they wait
        // for a later step if they are still too long.
        if (split[edge.first] || split[edge.second]) continue;
        // Splits made before the limit was reached still count, and the constraints are rebuilt
        // for them below.
        if (m_Positions.size() >= ParticleCapacity()) break;
        if (!SplitVertex(edge.first, edge.second)) continue;
        split[edge.first] = true;
        changed = true;
    }
    if (changed) BuildConstraints();
}

bool NxClothSimulation::SplitVertex(NxU32 vertex, NxU32 towards) {
    // The crack runs through the vertex across the over-stretched edge: triangles on the far
    // side take a copy of the vertex.
    const NxVec3 origin = m_Positions[vertex];
    const NxVec3 direction = m_Positions[towards] - origin;
    std::vector<size_t> farSide;
    size_t nearSide = 0;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        int corner = m_Triangles[t] == vertex ? 0 : m_Triangles[t + 1] == vertex ? 1 : m_Triangles[t + 2] == vertex ? 2 : -1;
        if (corner < 0) continue;
        NxVec3 centre = (m_Positions[m_Triangles[t]] + m_Positions[m_Triangles[t + 1]] + m_Positions[m_Triangles[t + 2]]) *
                        (1.0f / 3);
        // Triangles are sorted by the plane through the vertex at right angles to the edge,
        // according to which side their centre lies on.
        if ((centre - origin).dot(direction) > 0) {
            farSide.push_back(t + static_cast<size_t>(corner));
        } else {
            ++nearSide;
        }
    }
    // With all triangles on one side a split would leave one of the two vertices without a
    // triangle and open no crack.
    if (farSide.empty() || nearSide == 0) return false;
    const NxU32 copy = static_cast<NxU32>(m_Positions.size());
    // The copy starts with the same place, velocity and rest position as its source, so nothing
    // jumps at the moment of tearing. A new per-particle array would have to be extended here as
    // well.
    m_Positions.push_back(m_Positions[vertex]);
    m_Predicted.push_back(m_Predicted[vertex]);
    m_Velocities.push_back(m_Velocities[vertex]);
    m_RestPositions.push_back(m_RestPositions[vertex]);
    m_Normals.push_back(m_Normals[vertex]);
    m_InverseMasses.push_back(m_InverseMasses[vertex]);
    // The source may itself be a copy, so finding the mesh's own vertex can take several steps
    // through m_Parents.
    m_Parents.push_back(vertex);
    if (!m_PendingVelocity.empty()) {
        m_PendingVelocity.push_back(NxVec3());
        m_PendingAcceleration.push_back(NxVec3());
    }
    for (size_t corner : farSide) m_Triangles[corner] = copy;
    return true;
}

void NxClothSimulation::ComputeNormals() {
    std::fill(m_Normals.begin(), m_Normals.end(), NxVec3());
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        const NxVec3& a = m_Positions[m_Triangles[t]];
        // Left unnormalised on purpose: its length is twice the area, so larger triangles weigh
        // more in the corner sum.
        NxVec3 n = (m_Positions[m_Triangles[t + 1]] - a).cross(m_Positions[m_Triangles[t + 2]] - a);
        for (int k = 0; k < 3; ++k) m_Normals[m_Triangles[t + k]] += n;
    }
    for (NxVec3& n : m_Normals) n = Normalized(n);
}

// A particle faster than the limit lifts the counter back to at least 0.4 s. Below it the counter
// runs down: at 1/60 s per step a cloth that has come to rest falls asleep after about 24 steps.
void NxClothSimulation::UpdateSleep(NxReal elapsedTime) {
    NxReal fastest = 0;
    for (const NxVec3& v : m_Velocities) fastest = std::max(fastest, LengthSquared(v));
    if (fastest > m_SleepLinearVelocity * m_SleepLinearVelocity) {
        m_WakeCounter = std::max(m_WakeCounter, kDefaultWakeCounter);
    }
    m_WakeCounter -= elapsedTime;
    if (m_WakeCounter <= 0) PutToSleep();
}

// Copies the state into the caller's memory, cut off at the sizes the caller gave. The counters
// receive the number of entries written, and memcpy allows strides that leave entries unaligned.
void NxClothSimulation::WriteReceiveBuffers() {
    const NxMeshData& r = m_Receive;
    const NxU32 count = static_cast<NxU32>(m_Positions.size());
    if (r.verticesPosBegin) {
        NxU32 written = std::min(count, r.maxVertices);
        for (NxU32 i = 0; i < written; ++i) {
            std::memcpy(static_cast<uint8_t*>(r.verticesPosBegin) + size_t(i) * r.verticesPosByteStride, &m_Positions[i],
                        sizeof(NxVec3));
            // Normals go out alongside positions and under the same limit, so their buffer needs
            // room for maxVertices entries too.
            if (r.verticesNormalBegin) {
                std::memcpy(static_cast<uint8_t*>(r.verticesNormalBegin) + size_t(i) * r.verticesNormalByteStride,
                            &m_Normals[i], sizeof(NxVec3));
            }
        }
        if (r.numVerticesPtr) *r.numVerticesPtr = written;
    }
    if (r.indicesBegin) {
        NxU32 written = std::min(static_cast<NxU32>(m_Triangles.size()), r.maxIndices);
        const bool shortIndices = (r.flags & NX_MDF_16_BIT_INDICES) != 0;
        for (NxU32 i = 0; i < written; ++i) {
            uint8_t* out = static_cast<uint8_t*>(r.indicesBegin) + size_t(i) * r.indicesByteStride;
            if (shortIndices) {
                // Nothing is lost here: the mesh limit and ParticleCapacity keep indices at or
                // below 0xFFFF.
                NxU16 index = static_cast<NxU16>(m_Triangles[i]);
                std::memcpy(out, &index, sizeof(index));
            } else {
                std::memcpy(out, &m_Triangles[i], sizeof(NxU32));
            }
        }
        if (r.numIndicesPtr) *r.numIndicesPtr = written;
    }
    if (r.parentIndicesBegin) {
        NxU32 written = std::min(count, r.maxParentIndices);
        const bool shortIndices = (r.flags & NX_MDF_16_BIT_INDICES) != 0;
        for (NxU32 i = 0; i < written; ++i) {
            uint8_t* out = static_cast<uint8_t*>(r.parentIndicesBegin) + size_t(i) * r.parentIndicesByteStride;
            if (shortIndices) {
                NxU16 index = static_cast<NxU16>(m_Parents[i]);
                std::memcpy(out, &index, sizeof(index));
            } else {
                std::memcpy(out, &m_Parents[i], sizeof(NxU32));
            }
        }
        if (r.numParentIndicesPtr) *r.numParentIndicesPtr = written;
    }
}

// Sets both position arrays and clears the velocities, so the jump is not taken for motion. The
// buffer must hold one entry for each current particle, copies from tearing included.
void NxClothSimulation::SetPositions(const void* buffer, NxU32 stride) {
    if (!buffer) return;
    for (NxU32 i = 0; i < ParticleCount(); ++i) {
        m_Positions[i] = m_Predicted[i] = At(buffer, stride, i);
        m_Velocities[i] = NxVec3();
    }
}

void NxClothSimulation::GetPositions(void* buffer, NxU32 stride) const {
    if (!buffer) return;
    for (NxU32 i = 0; i < ParticleCount(); ++i) {
        std::memcpy(static_cast<uint8_t*>(buffer) + size_t(i) * stride, &m_Positions[i], sizeof(NxVec3));
    }
}

void NxClothSimulation::SetConstrainPositions(const void* buffer, NxU32 stride) {
    if (!buffer) return;
    // Sized to the current count, which is what ProjectSkinConstraints compares before it uses the
    // entries.
    m_ConstrainPositions.resize(ParticleCount());
    for (NxU32 i = 0; i < ParticleCount(); ++i) m_ConstrainPositions[i] = At(buffer, stride, i);
}

void NxClothSimulation::SetConstrainNormals(const void* buffer, NxU32 stride) {
    if (!buffer) return;
    m_ConstrainNormals.resize(ParticleCount());
    for (NxU32 i = 0; i < ParticleCount(); ++i) m_ConstrainNormals[i] = At(buffer, stride, i);
}

void NxClothSimulation::SetConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 stride) {
    if (!coefficients) return;
    m_Coefficients.resize(ParticleCount());
    for (NxU32 i = 0; i < ParticleCount(); ++i) {
        std::memcpy(&m_Coefficients[i], reinterpret_cast<const uint8_t*>(coefficients) + size_t(i) * stride,
                    sizeof(NxClothConstrainCoefficients));
    }
}

// Refreshes the shape list first, as it may be old or empty between steps. A shape that is not in
// the scene is not found, and nothing is attached.
void NxClothSimulation::AttachToShape(const NxShape* shape, NxU32 attachmentFlags) {
    if (!shape) return;
    GatherCollidables();
    for (const Collidable& c : m_Collidables) {
        if (c.shape != shape) continue;
        // Inside the shape or within the thickness of its surface.
        const NxReal reach = std::max<NxReal>(thickness, 1e-4f);
        for (NxU32 i = 0; i < ParticleCount(); ++i) {
            NxVec3 pushed;
            // Passing the same point twice means no motion. A triangle mesh then takes just
            // particles near its surface, while spheres, capsules, boxes and height fields also
            // take those deep inside.
            if (!ShapeContact(c, m_Positions[i], m_Positions[i], reach, pushed)) continue;
            auto same = [&](const Attachment& a) { return a.particle == i && a.shape == shape; };
            // An existing attachment keeps its first position and flags; to change them, detach
            // from the shape and attach again.
            if (std::any_of(m_Attachments.begin(), m_Attachments.end(), same)) continue;
            // Uses the shape's own pose instead of the gathered one, which for a convex shape is
            // that of its bounds. ProjectAttachments multiplies by the shape's pose, so the two
            // have to match.
            m_Attachments.push_back({i, shape, shape->getGlobalPose().inverseRT() * m_Positions[i], attachmentFlags});
        }
        return;
    }
}

void NxClothSimulation::DetachFromShape(const NxShape* shape) {
    m_Attachments.erase(std::remove_if(m_Attachments.begin(), m_Attachments.end(),
                                       [shape](const Attachment& a) { return a.shape == shape; }),
                        m_Attachments.end());
}

void NxClothSimulation::AddDirectedForce(const NxVec3& position, const NxVec3& force, NxReal radius, int forceMode) {
    if (!(radius > 0) || !force.isFinite() || !position.isFinite()) return;
    if (m_PendingVelocity.size() != ParticleCount()) {
        m_PendingVelocity.assign(ParticleCount(), NxVec3());
        m_PendingAcceleration.assign(ParticleCount(), NxVec3());
    }
    for (NxU32 i = 0; i < ParticleCount(); ++i) {
        NxReal distance = (m_Positions[i] - position).magnitude();
        if (distance >= radius) continue;
        // Fades in a straight line from full strength at the centre to nothing at the radius: at
        // distance 0.5 of radius 2 a particle gets 0.75 of the force.
        NxVec3 scaled = force * (1 - distance / radius);
        // Forces and impulses are divided by the particle's mass, while velocity changes act on
        // all masses alike. Modes not named here are taken as plain accelerations.
        switch (forceMode) {
            case NX_FORCE: m_PendingAcceleration[i] += scaled * m_InverseMasses[i]; break;
            case NX_IMPULSE: m_PendingVelocity[i] += scaled * m_InverseMasses[i]; break;
            case NX_VELOCITY_CHANGE: m_PendingVelocity[i] += scaled; break;
            default: m_PendingAcceleration[i] += scaled; break;
        }
        m_HasPending = true;
    }
}

void NxClothSimulation::PutToSleep() {
    m_Sleeping = true;
    m_WakeCounter = 0;
    // Without this the cloth would carry on with its old motion when woken.
    std::fill(m_Velocities.begin(), m_Velocities.end(), NxVec3());
}

// The counter is the time the cloth stays awake while slow. With 0 or less it runs one more step
// and sleeps again unless something moves fast enough.
void NxClothSimulation::WakeUp(NxReal counter) {
    m_Sleeping = false;
    m_WakeCounter = counter;
}
