/*
 * Turns an emitter's particles into view-space quads on the CPU and submits them as one draw. The
 * emitter owns the particles and their bounds, and the depth sort reorders the emitter's own
 * array. RefreshSceneRegistration shows or hides the renderer by particle count,
 * RefreshCachedTransform derives the boxes from the emitter's shared info, and Render builds the
 * vertices for the current camera. The tile table links the rest: loading and the tile setters
 * rebuild it, and Render picks a rectangle from it by remaining energy.
 */
#include "Runtime/Filters/Particles/ParticleRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <utility>

IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

namespace {

const float kHalfDiagonal = 0.70710677f;
// More tiles than this is taken for broken data rather than a sheet.
const long long kMaxTiles = 65536;

// Scales the x and y of a direction to length h and drops z. A direction without x and y gives
// zero, so the quad collapses instead of dividing by zero.
Vector3f Offset2D(const Vector3f& across, float h) {
    const float length = std::sqrt(across.x * across.x + across.y * across.y);
    return length > 0.0f ? Vector3f(across.x / length * h, across.y / length * h, 0.0f) : Vector3f(0, 0, 0);
}

// The emitter's particles sorted farthest first by an exchange sort, which costs little
// when last frame's order still holds.
void SortByDepth(ParticleArray& particles, const Matrix4x4f& matrix) {
    static std::vector<float> depths;
    const size_t count = particles.size();
    depths.resize(count);
    const float* m = matrix.GetPtr();
    for (size_t i = 0; i < count; ++i) {
        const Vector3f& p = particles[i].position;
        // View-space z without the translation, which would add the same amount to each particle
        // and leave the order unchanged. The smallest value is the farthest.
        depths[i] = m[2] * p.x + m[6] * p.y + m[10] * p.z;
    }
    // A swap steps back one place so that the moved particle can sink further. Depths -2, -5, -3
    // become -5, -2, -3 and then -5, -3, -2. Testing i + 1 < count keeps an empty array from
    // wrapping below zero.
    for (size_t i = 0; i + 1 < count;) {
        if (depths[i] > depths[i + 1]) {
            std::swap(depths[i], depths[i + 1]);
            std::swap(particles[i], particles[i + 1]);
            if (i > 0) --i;
        } else {
            ++i;
        }
    }
}

}  // namespace

void ParticleRenderer::RegisterClass() {
    RegisterClassOf<ParticleRenderer>(Renderer::GetClassIDStatic(), "ParticleRenderer", false);
}

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticle) {
    SetVisible(false);
}

void ParticleRenderer::Reset() {
    Renderer::Reset();
    m_StretchParticles = kBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_CameraVelocityScale = 0.0f;
    m_UVAnimation = UVAnimation();
}

void ParticleRenderer::CheckConsistency() {
    Renderer::CheckConsistency();
    // The negated comparison also catches NaN, which a plain <= 0 test would let through.
    if (!(m_MaxParticleSize > 0.0f)) m_MaxParticleSize = 0.0f;
    if (m_UVAnimation.xTile <= 0) m_UVAnimation.xTile = 1;
    if (m_UVAnimation.yTile <= 0) m_UVAnimation.yTile = 1;
    if (!(m_UVAnimation.cycles > 0.0f)) m_UVAnimation.cycles = 0.0f;
}

void ParticleRenderer::WakeAfterLoad(int mode) {
    Renderer::WakeAfterLoad(mode);
    RebuildTiles();
}

void ParticleRenderer::RebuildTiles() {
    m_Tiles.clear();
    const int x = std::max(m_UVAnimation.xTile, 1);
    const int y = std::max(m_UVAnimation.yTile, 1);
    // Multiplied as long long because two large tile counts could overflow an int before the limit
    // below rejects them.
    const long long count = static_cast<long long>(x) * y;
    // An empty table makes Render use the whole texture, here and after the error below.
    if (count == 1) return;
    if (count > kMaxTiles) {
        ErrorString(FormatString("A particle texture sheet of %d x %d tiles is not drawn as a sheet", x, y));
        return;
    }
    m_Tiles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Tiles run left to right from the top row down. On a 4 x 2 sheet tile 0 starts at (0,
        // 0.5) and tile 5, column 1 of row 1, at (0.25, 0).
        m_Tiles.push_back(Rectf(static_cast<float>(i % x) / x, 1.0f - 1.0f / y - static_cast<float>(i / x) / y,
                                1.0f / x, 1.0f / y));
    }
}

void ParticleRenderer::SetXTile(int tiles) {
    tiles = std::max(tiles, 1);
    if (tiles == m_UVAnimation.xTile) return;
    m_UVAnimation.xTile = tiles;
    RebuildTiles();
}

void ParticleRenderer::SetYTile(int tiles) {
    tiles = std::max(tiles, 1);
    if (tiles == m_UVAnimation.yTile) return;
    m_UVAnimation.yTile = tiles;
    RebuildTiles();
}

// Leaves xTile and yTile alone, so the next RebuildTiles, on load or on a changed tile count,
// overwrites this table.
void ParticleRenderer::SetUVTiles(const std::vector<Rectf>& tiles) { m_Tiles = tiles; }

ParticleEmitter* ParticleRenderer::GetEmitter() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<ParticleEmitter*>(
                            gameObject->FindComponentDerivedFrom(ParticleEmitter::GetClassIDStatic()))
                      : nullptr;
}

void ParticleRenderer::RefreshSceneRegistration() {
    if (ParticleEmitter* emitter = GetEmitter()) {
        // Visibility is settled before the base class call below, and the bounds are reported as
        // changed on each pass that finds particles.
        const bool holdsParticles = emitter->GetParticleCount() > 0;
        SetVisible(holdsParticles);
        if (holdsParticles) BoundsChanged();
    } else {
        SetInChangedList(false);
    }
    Renderer::RefreshSceneRegistration();
    // A scene that refused the renderer would otherwise get it listed again forever.
    if (GetSceneHandle() == -1) SetInChangedList(false);
}

void ParticleRenderer::RefreshCachedTransform() {
    Transform& transform = GetDrawingTransform();
    TransformInfo& info = m_TransformInfo;
    // The matrix and the boxes have separate dirty flags, as particles can move while the
    // transform stands still.
    if (m_TransformDirty) {
        info.invScale = 1.0f;
        info.transformType = transform.GetLocalToWorldMatrix(info.worldMatrix);
    }
    if (!m_BoundsDirty) return;
    ParticleEmitter* emitter = GetEmitter();
    const AABB zero(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (emitter == nullptr || !emitter->GetSharedInfo().bounds.IsValid()) {
        info.localAABB = info.worldAABB = zero;
        return;
    }
    const ParticleSharedInfo& shared = emitter->GetSharedInfo();
    MinMaxAABB box = shared.bounds;
    // Widens the box by each particle's tail. At speed 4, size 0.5, length scale 2 and velocity
    // scale 0, k is 0.5 * 2 / 4 = 0.25 and the tail lies 1 unit behind. The threshold keeps the
    // division away from zero speed.
    if (m_StretchParticles == kStretchedBehind) {
        for (const Particle& p : emitter->GetParticleArray()) {
            const float squared = SqrMagnitude(p.velocity);
            if (!(squared > 1e-5f)) continue;
            const float k = m_VelocityScale + p.size * m_LengthScale / std::sqrt(squared);
            box.Encapsulate(p.position - p.velocity * k);
        }
    }
    const float grow = shared.maxParticleSize * kHalfDiagonal;
    box.m_Min = box.m_Min - Vector3f(grow, grow, grow);
    box.m_Max = box.m_Max + Vector3f(grow, grow, grow);
    const AABB bounds(box);
    if (shared.useWorldSpace) {
        info.worldAABB = bounds;
        InverseTransformAABB(bounds, transform.GetPosition(), transform.GetRotation(), info.localAABB);
    } else {
        info.localAABB = bounds;
        TransformAABB(bounds, transform.GetPosition(), transform.GetRotation(), info.worldAABB);
    }
}

void ParticleRenderer::Render(int, const Lumeloom::VertexChannelBinding& channels) {
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticleCount() == 0) return;
    ParticleDrawParams params;
    if (!FillParticleCameraParams(params)) return;
    params.maxParticleSize = m_MaxParticleSize;
    const int mode = m_StretchParticles;
    // The axes of the flat modes: horizontal quads span x and z, vertical ones stand along y and
    // turn about it with the camera. Looking straight up or down leaves no sideways direction, and
    // side becomes zero.
    Vector3f side(1, 0, 0), up(0, 0, 1);
    if (mode == kVertical) {
        up = Vector3f(0, 1, 0);
        side = UnitOrZero(Cross(up, params.cameraForward));
    }
    GfxDevice& device = *CurrentGraphicsDevice();
    const Matrix4x4f view = device.GetViewMatrix();
    // Takes a particle's stored position to view space: the view alone for world-space particles,
    // view times local-to-world otherwise. The camera velocity is turned to match, as it is
    // subtracted from particle velocities.
    Matrix4x4f matrix = view;
    Vector3f cameraVelocity = params.cameraVelocity;
    if (!emitter->GetSharedInfo().useWorldSpace) {
        Transform& transform = GetDrawingTransform();
        const Matrix4x4f localToWorld = transform.GetLocalToWorldMatrix();
        MultiplyMatrices4x4(&view, &localToWorld, &matrix);
        cameraVelocity = Conjugate(transform.GetRotation()) * cameraVelocity;
    }
    ParticleArray& particles = emitter->GetParticleArray();
    if (mode == kSortedBillboard) SortByDepth(particles, matrix);
    const int tileCount = GetTileCount();
    const int framesPerLife = static_cast<int>(static_cast<float>(tileCount) * m_UVAnimation.cycles);

    DynamicVBO* vbo = device.GetDynamicVBO();
    const int count = static_cast<int>(particles.size());
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // Four vertices per particle and no indices; kMaxParticles particles come to 65000 vertices. A
    // refused chunk skips this draw.
    if (vbo == nullptr || !vbo->GetChunk(kVertexChannelMask, 4 * count, 0, DynamicVBO::kQuads, &vertexMemory,
                                         &indexMemory))
        return;
    LegacyParticleVertex* out = static_cast<LegacyParticleVertex*>(vertexMemory);
    bool rotatedPath = false;
    for (const Particle& p : particles) {
        Vector3f corners[4];
        const Vector3f v = matrix.MultiplyPoint3(p.position);
        if (mode == kStretched || mode == kStretchedBehind) {
            const Vector3f u = p.velocity - cameraVelocity * m_CameraVelocityScale;
            const float squared = SqrMagnitude(u);
            // Scaled by k, the streak measures speed * m_VelocityScale + size * m_LengthScale.
            // Near-zero speed gives k = 0 and puts the tail on the head.
            const float k = squared < 1e-5f ? 0.0f : m_VelocityScale + p.size * m_LengthScale / std::sqrt(squared);
            const Vector3f head = v;
            const Vector3f tail = matrix.MultiplyPoint3(mode == kStretched ? p.position + u * k : p.position - u * k);
            const float h = ClampedParticleHalfSize(params, p.size, tail.z);
            Vector3f offset;
            if (mode == kStretched) {
                float dx = tail.x - head.x, dy = tail.y - head.y;
                // Both assignments belong to the if. They give a streak seen end-on a fixed
                // direction, so length below can't be zero. For dx = 3, dy = 4 and h = 1 the
                // offset is (-0.8, 0.6).
                if (dx * dx + dy * dy < 1e-5f) dx = 1.0f, dy = 0.0f;
                const float length = std::sqrt(dx * dx + dy * dy);
                offset = Vector3f(-dy * h / length, dx * h / length, 0.0f);
            } else {
                // The cross product is at right angles to both the streak and the line from the
                // camera to the head, which turns the quad's face to the viewer.
                offset = Offset2D(Cross(head, head - tail), h);
            }
            corners[0] = head + offset;
            corners[1] = tail + offset;
            corners[2] = tail - offset;
            corners[3] = head - offset;
        } else {
            const bool flat = mode == kHorizontal || mode == kVertical;
            if (p.rotation != 0.0f) rotatedPath = true;
            const float c = std::cos(p.rotation), n = std::sin(p.rotation);
            if (flat && !rotatedPath) {
                const float h = ClampedParticleHalfSize(params, p.size, v.z - p.size * kHalfDiagonal);
                corners[0] = matrix.MultiplyPoint3(p.position - side * h + up * h);
                corners[1] = matrix.MultiplyPoint3(p.position + side * h + up * h);
                corners[2] = matrix.MultiplyPoint3(p.position + side * h - up * h);
                corners[3] = matrix.MultiplyPoint3(p.position - side * h - up * h);
            } else if (flat) {
                const float h = ClampedParticleHalfSize(params, p.size, v.z);
                const Vector3f a = (side * c + up * n) * h, b = (up * c - side * n) * h;
                corners[0] = matrix.MultiplyPoint3(p.position + a);
                corners[1] = matrix.MultiplyPoint3(p.position + b);
                corners[2] = matrix.MultiplyPoint3(p.position - a);
                corners[3] = matrix.MultiplyPoint3(p.position - b);
            } else {
                const float h = ClampedParticleHalfSize(params, p.size, v.z);
                // Corner signs in the order of the texture coordinates below. A quarter turn (c =
                // 0, n = 1) takes (1, 1) to (1, -1).
                const float xs[4] = {-1, 1, 1, -1}, ys[4] = {1, 1, -1, -1};
                for (int k = 0; k < 4; ++k)
                    corners[k] = v + Vector3f(h * (xs[k] * c + ys[k] * n), h * (-xs[k] * n + ys[k] * c), 0.0f);
            }
        }
        Rectf uv(0, 0, 1, 1);
        if (tileCount > 0) {
            // A particle without a start energy shows its first tile.
            float t = p.startEnergy > 0.0f ? p.energy / p.startEnergy : 1.0f;
            t = std::min(std::max(t, 0.0f), 1.0f);
            // Spent energy picks the frame and the modulo wraps it. With 8 tiles and 2 cycles
            // framesPerLife is 16, so a quarter of the energy left gives 0.75 * 16 = 12, which is
            // tile 4. At zero energy 16 wraps to tile 0.
            const int tile = static_cast<int>((1.0f - t) * static_cast<float>(framesPerLife)) % tileCount;
            uv = m_Tiles[static_cast<size_t>(tile)];
        }
        const Vector2f uvs[4] = {Vector2f(uv.x, uv.y + uv.height), Vector2f(uv.x + uv.width, uv.y + uv.height),
                                 Vector2f(uv.x + uv.width, uv.y), Vector2f(uv.x, uv.y)};
        for (int k = 0; k < 4; ++k) {
            out->position = corners[k];
            out->normal = Vector3f(0, 0, 1);
            out->color = p.color;
            out->uv = uvs[k];
            ++out;
        }
    }
    vbo->ReleaseChunk(4 * count, 0);
    // The corners are already in view space, so the camera's view must not be applied again. The
    // saved matrix goes back after the draw for whatever is drawn next.
    device.SetViewMatrix(Matrix4x4f());
    if (const MaterialPropertyBlock* block = GetCustomProperties()) device.SetPerDrawProperties(*block);
    vbo->DrawChunk(channels, 2 * count);
    device.SetViewMatrix(view);
}
