/*
 * Draws the particles of a system, and of sub-emitters without their own renderer, as quads or as
 * copies of a mesh. Render collects the systems, sorts or merges them by depth when asked, has the
 * modules compute colours, sizes and sheet frames, and then fills chunks of the dynamic vertex
 * buffer. Quads are built in view space, possibly by several jobs; meshes are built in world space
 * from a cached index list. Camera values must be filled in before vertices are written, and the
 * cache must follow changes of the mesh.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

namespace {

// Turns depths and lifetimes into integer keys in steps of 1/40000: 1.5 becomes 60000. Values
// beyond about 53687 in either direction reach the int limits and then compare equal.
const float kSortKeyScale = 40000.0f;
// As many vertices as a 16-bit index can address.
const int kMeshChunkVertices = 65536;
const int kMeshChunkIndices = 32000;

// Bridges from the message system to the member function. The cast holds because InitializeClass
// registers this callback for the renderer's own class id.
void MeshModifiedMessage(Object* receiver, int, MessageData&) {
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshModified();
}
void MeshDeletedMessage(Object* receiver, int, MessageData&) {
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted();
}

// Null for a missing game object as well as for one without a particle system; the callers treat
// both alike.
ParticleSystem* SystemOf(GameObject* gameObject) {
    if (gameObject == nullptr) return nullptr;
    return static_cast<ParticleSystem*>(gameObject->FindComponentDerivedFrom(ParticleSystem::GetClassIDStatic()));
}

// A system without a game object counts as having no renderer, so a parent that uses it as a
// sub-emitter draws it.
bool HasOwnRenderer(ParticleSystem& system) {
    GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr &&
           gameObject->FindComponentOfExactClass(ParticleSystemRenderer::GetClassIDStatic()) != nullptr;
}

// The system, then depth first every sub-emitter that has no renderer of its own; each
// system once, since sub-emitters may form a cycle.
void CollectDrawnSystems(ParticleSystem& system, std::vector<ParticleSystem*>& out) {
    if (std::find(out.begin(), out.end(), &system) != out.end()) return;
    out.push_back(&system);
    ParticleSystem* subs[kSubEmitterCount];
    system.sub->GetSubEmitters(subs);
    SubModule::RemoveRepeats(subs);
    for (ParticleSystem* sub : subs) {
        if (sub != nullptr && !HasOwnRenderer(*sub)) CollectDrawnSystems(*sub, out);
    }
}

int SortKey(float value) {
    const float scaled = value * kSortKeyScale;
    // Far-away or broken values stay in the int range instead of overflowing the cast.
    if (!(scaled > static_cast<float>(INT_MIN))) return INT_MIN;
    // As a float, INT_MAX rounds up to 2147483648, which no longer fits an int; the strict
    // comparison catches that value too. Not-a-number has already left through the test above,
    // whose negated form is true for it.
    if (!(scaled < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<int>(scaled);
}

// Sorting these small pairs moves no particle data until the final order is known.
struct SortPair {
    uint32_t index;
    int key;
};

// UV of one corner of a sheet frame: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
Vector2f FrameCorner(int64_t frame, int corner, int tilesX, int tilesY) {
    // Frames run left to right and from the top row down, while v grows upwards. With 4 by 2
    // tiles, frame 5 lies in column 1 of row 1: u = 1 * 0.25 = 0.25 and v = 0.5 - 1 * 0.5 = 0.
    const float width = 1.0f / static_cast<float>(tilesX);
    const float height = 1.0f / static_cast<float>(tilesY);
    const float u = static_cast<float>(frame % tilesX) * width;
    const float v = (1.0f - height) - static_cast<float>(frame / tilesX) * height;
    switch (corner) {
        case 0: return Vector2f(u, v + height);
        case 1: return Vector2f(u + width, v + height);
        case 2: return Vector2f(u + width, v);
        default: return Vector2f(u, v);
    }
}

// Fills the four vertices of one quad with two neighbouring frames: uv holds the current one, and
// the tangent carries the uv of the next with the blend weight in z, so that a shader can fade
// between them.
void WriteQuad(ParticleVertex* out, const Vector3f corners[4], ColorRGBAByte color, float sheetPosition,
               const ParticleDrawParams& params) {
    // Keeps the divisions in FrameCorner away from zero.
    const int tilesX = std::max(params.tilesX, 1);
    const int tilesY = std::max(params.tilesY, 1);
    // Stored tile counts may be large: the product is taken as floats and the frame kept
    // within what the integer holds.
    float f = static_cast<float>(tilesX) * static_cast<float>(tilesY) * sheetPosition;
    // A negative position or not-a-number selects frame 0.
    if (!(f >= 0.0f)) f = 0.0f;
    f = std::min(f, 9.0e18f);
    const int64_t frame = static_cast<int64_t>(f);
    // With 4 by 2 tiles, a sheet position of 0.3 gives f = 2.4: frame 2, blended 0.4 of the way
    // towards frame 3.
    const float blend = f - std::floor(f);
    for (int corner = 0; corner < 4; ++corner) {
        ParticleVertex& vertex = out[corner];
        vertex.position = corners[corner];
        vertex.normal = Vector3f(0.0f, 0.0f, 1.0f);
        vertex.color = color;
        vertex.uv = FrameCorner(frame, corner, tilesX, tilesY);
        const Vector2f next = FrameCorner(frame + 1, corner, tilesX, tilesY);
        vertex.tangent = Vector4f(next.x, next.y, blend, 0.0f);
    }
}

// Builds a quad from the particle's position back along its motion relative to the camera. Corners
// 0 and 3 lie at the head, 1 and 2 at the tail.
void StretchedCorners(const ParticleDrawParams& params, const ParticleArrays& ps, size_t i, const Vector3f& world,
                      float size, Vector3f corners[4]) {
    const Vector3f velocity = params.localToWorld.MultiplyVector3(ps.velocity[i] + ps.animatedVelocity[i]);
    const Vector3f relative = velocity - params.cameraVelocity * params.cameraVelocityScale;
    const float squared = SqrMagnitude(relative);
    // Makes the streak speed * velocityScale + size * lengthScale long: speed 4, velocityScale
    // 0.5, size 1 and lengthScale 2 give k = 0.5 + 2 / 4 = 1 and a length of 4. Near standstill
    // the division is avoided, and head and tail coincide.
    const float k = squared > 1e-5f ? params.velocityScale + size * params.lengthScale / std::sqrt(squared) : 0.0f;
    const Vector3f head = params.view.MultiplyPoint3(world);
    const Vector3f tail = params.view.MultiplyPoint3(world - relative * k);
    const float h = ClampedParticleHalfSize(params, size, tail.z);
    // The camera is the origin of view space, so this vector is at right angles to both the line
    // towards the head and the streak; its x and y give the direction of the width. Motion
    // straight along that line leaves no such direction, and the quad collapses to zero width.
    const Vector3f across = Cross(head, head - tail);
    const float length = std::sqrt(across.x * across.x + across.y * across.y);
    const Vector3f offset = length > 0.0f ? Vector3f(across.x / length * h, across.y / length * h, 0.0f)
                                          : Vector3f(0.0f, 0.0f, 0.0f);
    corners[0] = head + offset;
    corners[1] = tail + offset;
    corners[2] = tail - offset;
    corners[3] = head - offset;
}

// Here a and b are half-diagonals in world space: the corners lie at plus and minus each of them
// around the centre. They are then taken to view space, where the other modes build their corners
// as well.
void WorldCorners(const ParticleDrawParams& params, const Vector3f& world, const Vector3f& a, const Vector3f& b,
                  Vector3f corners[4]) {
    corners[0] = params.view.MultiplyPoint3(world + a);
    corners[1] = params.view.MultiplyPoint3(world + b);
    corners[2] = params.view.MultiplyPoint3(world - a);
    corners[3] = params.view.MultiplyPoint3(world - b);
}

// Entry point of a quad job. The data must outlive the job, which GenerateChunk ensures by waiting
// for the group.
int QuadJob(void* data) {
    GenerateParticleQuads(*static_cast<const ParticleQuadJob*>(data));
    return 0;
}

// Writes the quads of a chunk, in jobs when it is large; a refused group or job is written
// here instead, so that every vertex exists before the chunk is committed.
void GenerateChunk(const ParticleQuadJob& chunk) {
    int sizes[ParticleSystemRenderer::kMaxQuadJobs];
    // For a small chunk the plan is 0 jobs; the scheduler is then not asked for, the group stays
    // -1 and the direct path below is taken.
    const int jobCount = ParticleSystemRenderer::PlanQuadJobs(static_cast<int>(chunk.count), sizes);
    JobScheduler* scheduler = jobCount > 0 ? GetJobScheduler() : nullptr;
    const JobScheduler::JobGroupID group = scheduler != nullptr ? scheduler->CreateJobGroup(1) : -1;
    if (group < 0) {
        GenerateParticleQuads(chunk);
        return;
    }
    ParticleQuadJob jobs[ParticleSystemRenderer::kMaxQuadJobs];
    size_t first = 0;
    for (int j = 0; j < jobCount; ++j) {
        jobs[j] = chunk;
        jobs[j].first = chunk.first + first;
        jobs[j].count = static_cast<size_t>(sizes[j]);
        // With four vertices per quad, each job gets its own stretch of the output and needs no
        // lock. A job that starts 100 quads into the chunk writes from vertex 400 on.
        jobs[j].output = chunk.output + 4 * first;
        first += static_cast<size_t>(sizes[j]);
        if (!scheduler->SubmitJob(group, QuadJob, &jobs[j], nullptr)) GenerateParticleQuads(jobs[j]);
    }
    // The job descriptions live in this stack frame, and the caller releases the vertex memory
    // next, so the function must not return while a job is still running.
    scheduler->WaitForGroup(group);
}

ColorRGBAByte MeshVertexColor(const StrideIterator<ColorRGBAByte>& colors, unsigned vertex) {
    // A mesh without colours draws as if its colour channel held the default white.
    return colors.IsNull() ? ColorRGBAByte(255, 255, 255, 255) : colors[vertex];
}

// Particles without stored axes turn about the y axis. An axis of zero length or with not-a-number
// cannot be normalised and gives the identity rotation.
Quaternionf ParticleRotation(const ParticleArrays& ps, size_t i) {
    Vector3f axis = ps.hasRotationAxis ? ps.rotationAxis[i] : Vector3f(0.0f, 1.0f, 0.0f);
    const float length = Magnitude(axis);
    if (!(length > 0.0f)) return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return AxisAngleToQuaternion(axis / length, ps.rotation[i]);
}

}  // namespace

// Limits a particle to a share of the visible width. In perspective that width shrinks with the
// distance, and view space looks along negative z, hence the minus. With maxParticleSize 0.5, a
// width of 100 at the far plane and a far clip of 1000, a particle at depth -10 may measure 0.5 *
// 100 * 10 / 1000 = 0.5, so a size of 2 returns 0.25.
float ClampedParticleHalfSize(const ParticleDrawParams& params, float size, float viewDepth) {
    float maxSize = params.maxParticleSize * params.screenWidthAtFarPlane;
    if (!params.orthographic) maxSize *= params.farClip > 0.0f ? -viewDepth / params.farClip : 0.0f;
    return std::min(size, maxSize) * 0.5f;
}

// Returns false and leaves params untouched when there is no current camera. If the camera's
// object has no transform, cameraForward keeps the value it had.
bool FillParticleCameraParams(ParticleDrawParams& params) {
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr) return false;
    params.cameraVelocity = camera->GetVelocity();
    if (Transform* transform = static_cast<Transform*>(
            camera->GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic())))
        params.cameraForward = transform->GetRotation() * Vector3f(0.0f, 0.0f, 1.0f);
    params.farClip = camera->GetFar();
    params.orthographic = camera->GetOrthographic();
    const Rectf rect = camera->GetPixelRect();
    // Takes the left and right edge of the view to world space at the far distance; the gap
    // between them is the visible width that the size limit is based on.
    const Vector3f left = camera->ScreenToWorldPoint(Vector3f(rect.x, rect.y, params.farClip));
    const Vector3f right = camera->ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, params.farClip));
    params.screenWidthAtFarPlane = Magnitude(right - left);
    return true;
}

// Writes job.count quads, starting with particle job.first. The inputs are only read and the
// output belongs to the job, so calls for separate ranges can run at the same time.
void GenerateParticleQuads(const ParticleQuadJob& job) {
    const ParticleDrawParams& params = *job.params;
    const ParticleArrays& ps = *job.particles;
    const ParticleRenderValues& values = *job.values;
    Vector3f side = Cross(Vector3f(0.0f, 1.0f, 0.0f), params.cameraForward);
    const float sideLength = Magnitude(side);
    // Looking straight up or down leaves no sideways direction. The zero vector then flattens
    // vertical quads to a line and avoids dividing by almost nothing.
    side = sideLength > 1e-5f ? side / sideLength : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f up(0.0f, 1.0f, 0.0f);
    for (size_t k = 0; k < job.count; ++k) {
        const size_t i = job.first + k;
        const Vector3f world = params.localToWorld.MultiplyPoint3(ps.position[i]);
        const float size = values.sizes[i];
        const float c = std::cos(ps.rotation[i]);
        const float n = std::sin(ps.rotation[i]);
        Vector3f corners[4];
        if (params.renderMode == ParticleSystemRenderer::kStretched) {
            StretchedCorners(params, ps, i, world, size, corners);
        } else {
            const Vector3f center = params.view.MultiplyPoint3(world);
            const float h = ClampedParticleHalfSize(params, size, center.z);
            if (params.renderMode == ParticleSystemRenderer::kHorizontal) {
                // At rotation 0 the half-diagonals point along -x and +z; other angles swing them
                // within the horizontal plane.
                WorldCorners(params, world, Vector3f(-c, 0.0f, n) * h, Vector3f(n, 0.0f, c) * h, corners);
            } else if (params.renderMode == ParticleSystemRenderer::kVertical) {
                // The same in the upright plane of side and world up, so these quads stay vertical
                // however the camera tilts.
                WorldCorners(params, world, (side * c + up * n) * h, (up * c - side * n) * h, corners);
            } else {
                // The corner signs follow the order of FrameCorner, from top-left clockwise, so
                // picture and quad match. At rotation 0, corner 0 lies at (-h, h) from the centre.
                // As the offsets are added in view space, the quad faces the camera.
                const float a[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
                const float b[4] = {1.0f, 1.0f, -1.0f, -1.0f};
                for (int corner = 0; corner < 4; ++corner) {
                    corners[corner] = center + Vector3f(h * (a[corner] * c + b[corner] * n),
                                                        h * (-a[corner] * n + b[corner] * c), 0.0f);
                }
            }
        }
        // The output counts from the start of this job's range, so it uses k, while the particle
        // data and values cover all the particles and use i.
        WriteQuad(job.output + 4 * k, corners, values.colors[i], values.frames ? values.frames[i] : 0.0f, params);
    }
}

void ParticleSystemRenderer::RegisterClass() {
    RegisterClassOf<ParticleSystemRenderer>(Renderer::GetClassIDStatic(), "ParticleSystemRenderer", false);
}

void ParticleSystemRenderer::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kDidModifyMesh, MeshModifiedMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kDidDeleteMesh, MeshDeletedMessage, 0);
}

// Starts invisible; RefreshSceneRegistration switches it on once a particle system is found on the
// same game object.
ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticle), m_MeshUser(*this) {
    SetVisible(false);
}

// Without this the mesh's user list would keep a link into the destroyed renderer.
ParticleSystemRenderer::~ParticleSystemRenderer() { LeaveMeshUsers(); }

void ParticleSystemRenderer::Reset() {
    Renderer::Reset();
    m_RenderMode = kBillboard;
    m_SortMode = kSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    // Clears the reference alone; the cached mesh data is derived from it again by CacheMesh.
    m_Mesh = PPtr<Mesh>();
    m_WorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void ParticleSystemRenderer::CheckConsistency() {
    Renderer::CheckConsistency();
    // The negated test also turns not-a-number into 0, which a plain comparison would let through.
    if (!(m_MaxParticleSize > 0.0f)) m_MaxParticleSize = 0.0f;
}

void ParticleSystemRenderer::WakeAfterLoad(int mode) {
    Renderer::WakeAfterLoad(mode);
    CacheMesh();
}

void ParticleSystemRenderer::RefreshSceneRegistration() {
    // Only a renderer with a particle system beside it has something to draw. It is made visible
    // and its bounds are marked as changed before the base class registers it; otherwise it leaves
    // the changed list.
    if (SystemOf(GetGameObjectPtr()) != nullptr) {
        SetVisible(true);
        BoundsChanged();
    } else {
        SetInChangedList(false);
    }
    Renderer::RefreshSceneRegistration();
    // A scene that refused the renderer would otherwise get it listed again on every pass
    // of the refresh, which then never ends.
    if (GetSceneHandle() == -1) SetInChangedList(false);
}

void ParticleSystemRenderer::SetBounds(const AABB& worldBounds) {
    m_WorldBounds = worldBounds;
    // Listing the renderer as changed lets the next refresh pick up the new box.
    SetInChangedList(true);
}

// The box is kept in world space, while the transform info wants a local one. Position and
// rotation are taken out, scale is not. Without a transform the world box is returned as it is.
AABB ParticleSystemRenderer::GetLocalBoundsFromWorld() {
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(
                                                       Transform::GetClassIDStatic()))
                                                 : nullptr;
    if (transform == nullptr) return m_WorldBounds;
    AABB local;
    InverseTransformAABB(m_WorldBounds, transform->GetPosition(), transform->GetRotation(), local);
    return local;
}

void ParticleSystemRenderer::UpdateLocalAABB() { m_TransformInfo.localAABB = GetLocalBoundsFromWorld(); }

// ---- Mesh cache ----

void ParticleSystemRenderer::SetMesh(PPtr<Mesh> mesh) {
    m_Mesh = mesh;
    // Drawing uses the cached mesh and not m_Mesh, so the cache is rebuilt at once.
    CacheMesh();
}

void ParticleSystemRenderer::LeaveMeshUsers() {
    // The test allows calls while no mesh is linked, as on the first CacheMesh.
    if (m_MeshUser.IsInList()) m_MeshUser.RemoveFromList();
}

// With the cached pointer gone, DrawMeshes returns early instead of reading a destroyed mesh.
void ParticleSystemRenderer::OnMeshDeleted() {
    LeaveMeshUsers();
    m_CachedMesh = nullptr;
    m_CachedIndices.clear();
}

void ParticleSystemRenderer::CacheMesh() {
    // The old link goes first, since the node can sit in just one mesh's list. m_CachedMesh is set
    // at the very end, so a mesh that fails a test on the way is not drawn.
    LeaveMeshUsers();
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr) {
        m_CachedMesh = nullptr;
        return;
    }
    // Listed as a user so that a change rebuilds the cache and a destroyed mesh is dropped.
    mesh->AddUser(m_MeshUser);
    m_CachedMesh = nullptr;
    m_CachedIndices.clear();
    // A mesh turned away here or by the next test stays listed, so a later change to it can still
    // lead to a new attempt.
    if (mesh->GetSubMeshCount() != 1) return;
    const SubMesh& subMesh = mesh->GetSubMeshFast(0);
    // DrawMeshes reads vertexCount vertices from firstVertex on, so that range has to lie within
    // the mesh.
    if (subMesh.firstVertex + subMesh.vertexCount > mesh->GetVertexCount()) return;
    const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
    const int count = static_cast<int>(subMesh.indexCount);
    if (subMesh.isTriStrip != 0) {
        // Strips are unrolled into separate triangles, because the copies for several particles
        // follow one another in a single index buffer and strips would run into each other.
        m_CachedIndices.resize_uninitialized(static_cast<size_t>(3 * CountStripTriangles(indices, count)));
        if (!m_CachedIndices.empty()) StripToTriangleList(indices, count, m_CachedIndices.data());
    } else {
        m_CachedIndices.assign(indices, indices + count);
    }
    // Indices count from the sub-mesh's first vertex; a triangle reaching outside its
    // vertices is dropped, since the draw copies only those.
    size_t kept = 0;
    // Compacts in place: kept does not get ahead of t, so no index is overwritten before it is
    // read. With firstVertex 100 and vertexCount 4, the triangle 100, 102, 103 becomes 0, 2, 3,
    // while 101, 103, 104 is dropped. Leftover indices that do not fill a triangle fall away too.
    for (size_t t = 0; t + 2 < m_CachedIndices.size(); t += 3) {
        bool inside = true;
        for (size_t c = 0; c < 3; ++c) {
            const uint32_t index = m_CachedIndices[t + c];
            inside = inside && index >= subMesh.firstVertex && index < subMesh.firstVertex + subMesh.vertexCount;
        }
        if (!inside) continue;
        for (size_t c = 0; c < 3; ++c)
            m_CachedIndices[kept++] = static_cast<uint16_t>(m_CachedIndices[t + c] - subMesh.firstVertex);
    }
    m_CachedIndices.resize_uninitialized(kept);
    m_CachedMesh = mesh;
}

// ---- Sorting ----

void ParticleSystemRenderer::SortParticles(ParticleArrays& particles, const Matrix4x4f& matrix, int mode) {
    // A mode outside the three sorts leaves the order as it is.
    if (mode < kSortByDepth || mode > kSortOldestFirst) return;
    const size_t n = particles.count();
    // The update's jobs sort their systems at the same time: one scratch per thread.
    thread_local std::vector<SortPair> pairs;
    pairs.resize(n);
    const float* m = matrix.GetPtr();
    for (size_t i = 0; i < n; ++i) {
        const Vector3f& p = particles.position[i];
        float value = 0.0f;
        // The third row of the matrix gives the view depth, which is negative in front of the
        // camera, so ascending keys put the farthest particle first. The translation is the same
        // for all and is left out. For the age modes, lifetime is the time remaining, so the
        // largest one is the youngest and is negated to come first.
        if (mode == kSortByDepth) value = m[2] * p.x + m[6] * p.y + m[10] * p.z;
        else if (mode == kSortYoungestFirst) value = -particles.lifetime[i];
        else value = particles.lifetime[i];
        pairs[i].index = static_cast<uint32_t>(i);
        pairs[i].key = SortKey(value);
    }
    std::sort(pairs.begin(), pairs.end(), [](const SortPair& a, const SortPair& b) { return a.key < b.key; });
    // Slot k takes the particle at pairs[k].index; each cycle of that permutation is walked
    // once with swaps, and a slot done points at itself.
    for (size_t start = 0; start < n; ++start) {
        size_t current = start;
        // For the wanted indices 2, 0, 1, slots 0 and 2 are swapped, then slots 2 and 1. Slot 1
        // now wants particle 0, the start of the cycle, and already holds it, so the walk ends
        // without another swap.
        while (pairs[current].index != current) {
            const size_t next = pairs[current].index;
            pairs[current].index = static_cast<uint32_t>(current);
            if (next == start) break;
            particles.Swap(current, next);
            current = next;
        }
    }
}

// Returns the number of jobs, or 0 when there are too few quads to split. The last possible job
// takes all that is left, so sizes cannot overflow: if the job size were 100 and the limit four
// jobs, 450 quads would become 100, 100, 100 and 150.
int ParticleSystemRenderer::PlanQuadJobs(int count, int sizes[kMaxQuadJobs]) {
    if (count < kQuadJobThreshold) return 0;
    int jobs = 0;
    for (int left = count; left > 0; ++jobs) {
        sizes[jobs] = jobs == kMaxQuadJobs - 1 ? left : std::min(left, kQuadJobSize);
        left -= sizes[jobs];
    }
    return jobs;
}

// ---- Drawing ----

bool ParticleSystemRenderer::FillDrawParams(ParticleSystem& system, ParticleDrawParams& params) {
    if (!FillParticleCameraParams(params)) return false;
    params.view = CurrentGraphicsDevice()->GetViewMatrix();
    // A world simulation already has its positions in world space and gets the default matrix
    // instead.
    params.localToWorld = system.IsLocalSimulation() ? system.GetRuntime().localToWorld : Matrix4x4f();
    params.mesh = m_CachedMesh;
    // Points into the cache, so params must not be used after the cache has been rebuilt.
    params.meshIndices = m_CachedIndices.data();
    params.meshIndexCount = static_cast<int>(m_CachedIndices.size());
    params.renderMode = m_RenderMode;
    params.tilesX = system.GetRuntime().tilesX;
    params.tilesY = system.GetRuntime().tilesY;
    params.maxParticleSize = m_MaxParticleSize;
    params.cameraVelocityScale = m_CameraVelocityScale;
    params.lengthScale = m_LengthScale;
    params.velocityScale = m_VelocityScale;
    return true;
}

void ParticleSystemRenderer::Render(int, const Lumeloom::VertexChannelBinding& channels) {
    ParticleSystem* system = SystemOf(GetGameObjectPtr());
    if (system == nullptr) return;
    // Asked for before the count test, so that a system that is still empty gets the request as
    // well.
    if (m_RenderMode == kMesh) system->RequireRotationAxis();
    if (system->GetParticleCount() == 0) return;
    ParticleDrawParams params;
    if (!FillDrawParams(*system, params)) return;

    m_DrawnSystems.clear();
    CollectDrawnSystems(*system, m_DrawnSystems);
    // Depth order depends on the camera, so it is set up at draw time. In the other modes each
    // system is drawn in turn, in the order its arrays already have.
    if (m_SortMode == kSortByDepth) {
        Matrix4x4f sortMatrix;
        MultiplyMatrices4x4(&params.view, &params.localToWorld, &sortMatrix);
        size_t total = 0;
        for (ParticleSystem* drawn : m_DrawnSystems) total += drawn->GetParticles().count();
        const ParticleArrays& own = system->GetParticles();
        // Drawn one after another, a whole system would cover another whatever the depth. If
        // sub-emitters have particles, all are copied into one set and sorted together; systems
        // with 10 and 5 particles start at offsets 0 and 10.
        if (total > own.count()) {
            // The merged arrays use this buffer as their storage, so it is sized first and must
            // keep its size until the draw is done.
            m_MergeBuffer.resize_uninitialized(total * sizeof(ParticleRecord));
            m_Merged.hasRotationAxis = own.hasRotationAxis;
            m_Merged.hasEmitAccumulator = false;
            m_Merged.AttachToBuffer(m_MergeBuffer.data(), total);
            size_t offset = 0;
            for (ParticleSystem* drawn : m_DrawnSystems) {
                m_Merged.CopyInto(drawn->GetParticles(), offset);
                offset += drawn->GetParticles().count();
            }
            SortParticles(m_Merged, sortMatrix, kSortByDepth);
            // One draw has one set of modules: colours, sizes and frames of the merged particles
            // come from the parent system.
            DrawParticles(params, m_Merged, *system, channels);
            return;
        }
        // Here no sub-emitter has particles, so sorting the system's own arrays in place is
        // enough.
        SortParticles(system->GetParticles(), sortMatrix, kSortByDepth);
    }
    for (ParticleSystem* drawn : m_DrawnSystems) DrawParticles(params, drawn->GetParticles(), *drawn, channels);
}

void ParticleSystemRenderer::DrawParticles(const ParticleDrawParams& params, const ParticleArrays& particles,
                                           const ParticleSystem& modules,
                                           const Lumeloom::VertexChannelBinding& channels) {
    const size_t n = particles.count();
    if (n == 0) return;
    // These buffers are members and are reused by the next call, so the pointers in values hold
    // for this draw alone.
    m_Colors.resize_uninitialized(n);
    m_Sizes.resize_uninitialized(n);
    const bool withSheet = modules.uv->enabled;
    if (withSheet) m_Frames.resize_uninitialized(n);
    modules.ComputeRenderValues(particles, m_Colors.data(), m_Sizes.data(), withSheet ? m_Frames.data() : nullptr);
    ParticleRenderValues values;
    values.colors = m_Colors.data();
    values.sizes = m_Sizes.data();
    // With a null pointer here, the quads use sheet position 0.
    values.frames = withSheet ? m_Frames.data() : nullptr;
    if (params.renderMode == kMesh) DrawMeshes(params, particles, values, channels);
    else DrawQuads(params, particles, values, channels);
}

// Sends the quads in chunks of at most kMaxQuadChunk. If the buffer refuses a chunk, the particles
// from there on are not drawn.
void ParticleSystemRenderer::DrawQuads(const ParticleDrawParams& params, const ParticleArrays& particles,
                                       const ParticleRenderValues& values,
                                       const Lumeloom::VertexChannelBinding& channels) {
    GfxDevice& device = *CurrentGraphicsDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr) return;
    const size_t n = particles.count();
    for (size_t first = 0; first < n;) {
        const int c = static_cast<int>(std::min<size_t>(n - first, kMaxQuadChunk));
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo->GetChunk(kVertexChannelMask, 4 * c, 0, DynamicVBO::kQuads, &vertices, &indices)) return;
        ParticleQuadJob chunk;
        chunk.params = &params;
        chunk.particles = &particles;
        chunk.values = &values;
        chunk.first = first;
        chunk.count = static_cast<size_t>(c);
        chunk.output = static_cast<ParticleVertex*>(vertices);
        GenerateChunk(chunk);
        // All vertices have to be written by now; GenerateChunk returns only after its jobs have
        // finished.
        vbo->ReleaseChunk(4 * c, 0);
        // The quads are already in view space.
        device.SetViewMatrix(Matrix4x4f());
        vbo->DrawChunk(channels, 2 * c);
        // Restored after each chunk, so that an early return at the next GetChunk leaves the
        // device with the camera's view.
        device.SetViewMatrix(params.view);
        first += static_cast<size_t>(c);
    }
}

// Writes one transformed copy of the mesh per particle and draws as many copies together as a
// chunk can hold.
void ParticleSystemRenderer::DrawMeshes(const ParticleDrawParams& params, const ParticleArrays& particles,
                                        const ParticleRenderValues& values,
                                        const Lumeloom::VertexChannelBinding& channels) {
    const Mesh* mesh = params.mesh;
    if (mesh == nullptr) return;
    const SubMesh& subMesh = mesh->GetSubMeshFast(0);
    const int v = static_cast<int>(subMesh.vertexCount);
    const int i = params.meshIndexCount;
    // Also keeps the divisions below away from zero.
    if (v <= 0 || i <= 0) return;
    // Copies per chunk, held down by both the vertex and the index limit. With 24 vertices and 36
    // indices this is min(2730 - 1, 888 - 1) = 887. A mesh with more than 32768 vertices or 16000
    // indices comes out at 0 and is not drawn.
    const int perChunk = std::min(kMeshChunkVertices / v - 1, kMeshChunkIndices / i - 1);
    if (perChunk <= 0) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr) return;
    const unsigned base = subMesh.firstVertex;
    const StrideIterator<Vector3f> positions = mesh->GetVertexBegin();
    const StrideIterator<Vector3f> normals = mesh->GetNormalIterator();
    const StrideIterator<ColorRGBAByte> colors = mesh->GetColorIterator();
    const StrideIterator<Vector2f> uvs = mesh->GetUVIterator(0);
    const StrideIterator<Vector4f> tangents = mesh->GetTangentIterator();
    // Positions are required; the other channels are optional and get substitute values below.
    if (positions.IsNull()) return;
    const size_t n = particles.count();
    for (size_t first = 0; first < n;) {
        const int w = static_cast<int>(std::min<size_t>(n - first, static_cast<size_t>(perChunk)));
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!vbo->GetChunk(kVertexChannelMask, v * w, i * w, DynamicVBO::kIndexedTriangles, &vertexMemory,
                           &indexMemory))
            return;
        ParticleVertex* out = static_cast<ParticleVertex*>(vertexMemory);
        uint16_t* outIndices = static_cast<uint16_t*>(indexMemory);
        for (int k = 0; k < w; ++k) {
            const size_t p = first + static_cast<size_t>(k);
            const Quaternionf q = ParticleRotation(particles, p);
            const float size = values.sizes[p];
            Matrix4x4f trs, tr, model, rotation;
            trs.SetTRS(particles.position[p], q, Vector3f(size, size, size));
            // The same transform without the particle's size, so that normals and tangents do not
            // grow or shrink with it.
            tr.SetTR(particles.position[p], q);
            MultiplyMatrices4x4(&params.localToWorld, &trs, &model);
            MultiplyMatrices4x4(&params.localToWorld, &tr, &rotation);
            for (int vertex = 0; vertex < v; ++vertex) {
                const unsigned source = base + static_cast<unsigned>(vertex);
                ParticleVertex& target = *out++;
                target.position = model.MultiplyPoint3(positions[source]);
                target.color = MultiplyColors(values.colors[p], MeshVertexColor(colors, source));
                target.uv = uvs.IsNull() ? Vector2f(0.0f, 0.0f) : uvs[source];
                target.normal = Vector3f(0.0f, 0.0f, 0.0f);
                target.tangent = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
                // A mesh without normals keeps the zeros set above, for its tangents as well.
                if (normals.IsNull()) continue;
                target.normal = rotation.MultiplyVector3(normals[source]);
                if (tangents.IsNull()) continue;
                const Vector4f& tangent = tangents[source];
                const Vector3f direction = rotation.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z));
                // The w component is not part of the direction and is passed on unrotated.
                target.tangent = Vector4f(direction.x, direction.y, direction.z, tangent.w);
            }
            // Moves the indices to this copy's own vertices: the third copy of a 24-vertex mesh
            // adds 48. The limit on copies per chunk keeps the sums within 16 bits.
            const uint16_t offset = static_cast<uint16_t>(k * v);
            for (int index = 0; index < i; ++index) *outIndices++ = static_cast<uint16_t>(params.meshIndices[index] + offset);
        }
        vbo->ReleaseChunk(v * w, i * w);
        // These vertices are in world space, so they need the camera's view matrix, unlike the
        // quads.
        device.SetViewMatrix(params.view);
        vbo->DrawChunk(channels, static_cast<int>(subMesh.triangleCount) * w);
        first += static_cast<size_t>(w);
    }
}
