/*
 * Selects, balances and draws the patches of a terrain quadtree, whose records lie level by level
 * with the finest, level 0, first and the root last. The steps communicate through each patch's
 * state, while previousState remembers what the last draw step did and so which patches hold a
 * mesh. Steps 1, 2 and 3 must run in that order. Balancing and stitching also read, and balancing
 * changes, the states of linked renderers, so linked terrains should all finish one step before
 * any starts the next.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>

namespace {

// Indexes m_Neighbors only. Edge-mask bits and the offset tables below use another order (left,
// right, top, bottom), so the two must not be mixed.
enum Direction { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

// Same-level neighbour offsets, indexed by edge-mask bit: x = 0 edge, x = 16 edge, z = 16
// edge, z = 0 edge.
const int kNeighborDX[4] = {-1, 1, 0, 0};
const int kNeighborDY[4] = {0, 0, 1, -1};

// Stale heights carry an infinite error.
constexpr float kStaleError = 3.4028235e38f;

// Zero inside the box; outside, only axes on which the point lies beyond the extent count. For a
// box at the origin with extent 1, the point (3, 0, 2) exceeds it by 2 and 1, which gives 5.
float SquaredDistanceToBox(const Vector3f& point, const AABB& box) {
    float sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float excess = std::fabs(point[axis] - box.m_Center[axis]) - box.m_Extent[axis];
        if (excess > 0) sum += excess * excess;
    }
    return sum;
}

TerrainData* DataOf(const TerrainRenderer* renderer) {
    return renderer ? renderer->GetTerrainDataPtr().Resolve() : nullptr;
}

}  // namespace

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Scale(1, 1, 1), m_Position(position), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex) {
    m_SplatMaterials = new SplatMaterials(terrainData);
    // Without a usable heightmap the patch list stays empty and nothing is drawn until ReloadAll
    // finds one.
    if (Heightmap* heightmap = UsableHeightmap()) SetupPatches(*heightmap);
}

TerrainRenderer::~TerrainRenderer() {
    m_SplatMaterials->Cleanup();
    delete m_SplatMaterials;
    for (TerrainPatch& patch : m_Patches) DestroyMesh(patch);
}

// Sets this side of the links only; the other renderers need their own call. The pointers are not
// owned, so a neighbour must be unlinked before it is destroyed.
void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom) {
    m_Neighbors[kTop] = top;
    m_Neighbors[kRight] = right;
    m_Neighbors[kBottom] = bottom;
    m_Neighbors[kLeft] = left;
}

TerrainData* TerrainRenderer::GetLeftNeighbor() const { return DataOf(m_Neighbors[kLeft]); }
TerrainData* TerrainRenderer::GetRightNeighbor() const { return DataOf(m_Neighbors[kRight]); }
TerrainData* TerrainRenderer::GetBottomNeighbor() const { return DataOf(m_Neighbors[kBottom]); }
TerrainData* TerrainRenderer::GetTopNeighbor() const { return DataOf(m_Neighbors[kTop]); }

Heightmap* TerrainRenderer::UsableHeightmap() {
    TerrainData* data = m_TerrainData.Resolve();
    // While there are no patches yet, any layout with samples is accepted, which lets the
    // constructor set up the first one.
    Heightmap* heightmap = data && data->GetHeightmap().HasSamples() ? &data->GetHeightmap() : nullptr;
    // Patches built for another layout would index past the heightmap's grid.
    if (heightmap && !m_Patches.empty() &&
        (heightmap->GetLevels() != m_Levels || heightmap->GetTotalPatchCount() != static_cast<int>(m_Patches.size()))) {
        heightmap = nullptr;
    }
    if (heightmap) return heightmap;
    if (!m_ReportedUnusable) {
        m_ReportedUnusable = true;
        ErrorString("The terrain renderer's terrain data is missing or has no heights; the terrain is not drawn.");
    }
    return nullptr;
}

// Skips the finer levels, then counts row by row. With m_Levels 2, level 0 takes indices 0 to 15,
// patch (1, 1) of level 1 is 16 + 1 + 2 = 19, and the root is 20.
int TerrainRenderer::PatchIndex(int x, int y, int level) const {
    int index = 0;
    for (int i = 0; i < level; ++i) {
        const int side = 1 << (m_Levels - i);
        index += side * side;
    }
    return index + x + y * (1 << (m_Levels - level));
}

void TerrainRenderer::SetupPatches(Heightmap& heightmap) {
    m_Scale = heightmap.GetScale();
    m_Levels = heightmap.GetLevels();
    const size_t count = static_cast<size_t>(heightmap.GetTotalPatchCount());
    // Records that the resize is about to drop must give up their meshes first, as a patch has no
    // destructor to do it.
    for (size_t i = count; i < m_Patches.size(); ++i) DestroyMesh(m_Patches[i]);
    m_Patches.resize(count);
    for (int level = 0; level <= m_Levels; ++level) {
        const int side = 1 << (m_Levels - level);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                TerrainPatch& patch = m_Patches[static_cast<size_t>(PatchIndex(x, y, level))];
                patch.x = x;
                patch.y = y;
                patch.level = level;
                patch.error = heightmap.GetPrecomputedError(x, y, level);
                patch.bounds = heightmap.GetPatchBounds(x, y, level);
                // The heightmap's bounds are relative to the terrain; selection compares them with
                // the camera in world space.
                patch.bounds.m_Center += m_Position;
            }
        }
    }
}

void TerrainRenderer::ReloadAll() {
    Heightmap* heightmap = UsableHeightmap();
    if (!heightmap) {
        // A fresh layout is allowed to differ: only a missing or empty heightmap keeps the patches.
        TerrainData* data = m_TerrainData.Resolve();
        if (!data || !data->GetHeightmap().HasSamples()) return;
        heightmap = &data->GetHeightmap();
    }
    // Must come before the records are overwritten and the materials deleted, since it works on
    // both.
    Cleanup();
    for (TerrainPatch& patch : m_Patches) {
        DestroyMesh(patch);
        patch = TerrainPatch();
    }
    delete m_SplatMaterials;
    // SetTerrainData only swaps the pointer, so this is where materials for the new data are made.
    m_SplatMaterials = new SplatMaterials(m_TerrainData);
    SetupPatches(*heightmap);
}

void TerrainRenderer::ReloadBounds() {
    Heightmap* heightmap = UsableHeightmap();
    if (!heightmap) return;
    for (TerrainPatch& patch : m_Patches) {
        patch.bounds = heightmap->GetPatchBounds(patch.x, patch.y, patch.level);
        patch.bounds.m_Center += m_Position;
    }
}

// Needed after errors change in the heightmap: the patches hold copies, and selection reads only
// those.
void TerrainRenderer::ReloadPrecomputedError() {
    Heightmap* heightmap = UsableHeightmap();
    if (!heightmap) return;
    for (TerrainPatch& patch : m_Patches) patch.error = heightmap->GetPrecomputedError(patch.x, patch.y, patch.level);
}

// A coordinate one step off an edge continues on the linked terrain, at the same level. With
// m_Levels 2 on both sides, x = -1 at level 0 becomes x = 3 on the left neighbour. A diagonal step
// takes two hops, x first. The owner is written only on success, and callers need it because
// Parent and Child index the patches of the renderer they are called on.
TerrainRenderer::TerrainPatch* TerrainRenderer::FindPatch(int x, int y, int level, TerrainRenderer** owner) {
    TerrainRenderer* renderer = this;
    // Each hop moves onto a neighbour across one edge; a ring of links could otherwise loop.
    for (int hops = 0; hops < 4; ++hops) {
        if (level > renderer->m_Levels || level < 0 || renderer->m_Patches.empty()) return nullptr;
        const int n = 1 << (renderer->m_Levels - level);
        if (x < 0 || x >= n) {
            if (x == -1 && renderer->m_Neighbors[kLeft]) {
                renderer = renderer->m_Neighbors[kLeft];
                x = (1 << (renderer->m_Levels - level)) - 1;
                continue;
            }
            if (x == n && renderer->m_Neighbors[kRight]) {
                renderer = renderer->m_Neighbors[kRight];
                x = 0;
                continue;
            }
            return nullptr;
        }
        if (y >= 0 && y < n) {
            if (owner) *owner = renderer;
            return &renderer->m_Patches[static_cast<size_t>(renderer->PatchIndex(x, y, level))];
        }
        if (y == n && renderer->m_Neighbors[kTop]) {
            renderer = renderer->m_Neighbors[kTop];
            y = 0;
            continue;
        }
        if (y == -1 && renderer->m_Neighbors[kBottom]) {
            renderer = renderer->m_Neighbors[kBottom];
            y = (1 << (renderer->m_Levels - level)) - 1;
            continue;
        }
        return nullptr;
    }
    return nullptr;
}

TerrainRenderer::TerrainPatch* TerrainRenderer::Child(const TerrainPatch& patch, int i) {
    if (patch.level <= 0) return nullptr;
    // Bit 0 of i picks the x half and bit 1 the y half: child 3 of (1, 2) is (3, 5), and halving
    // in Parent leads back to (1, 2).
    const int x = patch.x * 2 + (i & 1), y = patch.y * 2 + (i >> 1);
    return &m_Patches[static_cast<size_t>(PatchIndex(x, y, patch.level - 1))];
}

TerrainRenderer::TerrainPatch* TerrainRenderer::Parent(const TerrainPatch& patch) {
    if (patch.level >= m_Levels) return nullptr;
    return &m_Patches[static_cast<size_t>(PatchIndex(patch.x / 2, patch.y / 2, patch.level + 1))];
}

float TerrainRenderer::DistanceSquared(const TerrainPatch& patch) const {
    return SquaredDistanceToBox(m_CameraPosition, patch.bounds);
}

void TerrainRenderer::ClearDescendants(TerrainPatch& patch) {
    for (int i = 0; i < 4; ++i) {
        TerrainPatch* child = Child(patch, i);
        // Marked patches sit only below marked ones, so an unmarked child ends the walk down this
        // branch.
        if (!child || child->state == kNotDrawn) continue;
        child->state = kNotDrawn;
        ClearDescendants(*child);
    }
}

void TerrainRenderer::MarkDrawn(TerrainPatch& patch) {
    patch.state = kDrawn;
    // Decides between the splat passes and the single basemap in Submit. The camera position and
    // distance are those of this renderer's own step 1, even when a neighbour forces the split.
    patch.near = DistanceSquared(patch) < m_BasemapDistanceSq;
    ClearDescendants(patch);
}

void TerrainRenderer::RenderStep1(Camera* camera, int maxLevel, float pixelError, float basemapDistance) {
    // Assumed until all checks pass, so that an early return also keeps steps 2 and 3 from using
    // old selections.
    m_SelectionFailed = true;
    Heightmap* heightmap = UsableHeightmap();
    if (!heightmap || m_Patches.empty()) {
        // Meshes are kept here; step 3 sees the failed selection and frees them.
        ResetStates(false);
        return;
    }
    if (!camera) {
        if (!m_ReportedNoCamera) {
            m_ReportedNoCamera = true;
            ErrorString("The terrain renderer was given no camera; the terrain is not drawn.");
        }
        ResetStates(false);
        return;
    }
    m_CameraPosition = camera->GetPosition();
    const float h = camera->GetPixelRect().height;
    const float n = camera->GetNear();
    // Half the field of view, from degrees to radians: 60 degrees gives about 0.524.
    const float halfFov = camera->GetFov() * 0.5f / 360.0f * 2.0f * 3.1415927f;
    // For a positive near plane this is h / (2 * pixelError * tan(halfFov)), the distance per unit
    // of patch error at which the error just meets the budget. With a 90 degree view, a height of
    // 1000 and a pixelError of 5 it is 100, so a patch of error 2 is split up to a distance of
    // 200.
    m_DistanceFactor = (n / std::fabs(n * std::tan(halfFov))) / (2.0f * pixelError / h);
    m_MaxLevel = maxLevel;
    m_BasemapDistanceSq = basemapDistance * basemapDistance;
    m_SelectionFailed = false;
    // Old states need no reset: the walk rewrites each patch it reaches, and MarkDrawn clears
    // whatever was marked below a drawn one.
    Select(Root());
}

void TerrainRenderer::Select(TerrainPatch& patch) {
    const float d2 = DistanceSquared(patch);
    // An infinite error makes this infinite too, so a stale patch is split down to the level limit
    // or level 0.
    const float t = m_DistanceFactor * patch.error;
    // Level 0 has no children and an error-0 patch gains nothing from them: both are drawn
    // when reached, also with the camera inside their bounds.
    if (d2 > t * t || patch.level == m_MaxLevel || patch.level == 0 || patch.error == 0) {
        MarkDrawn(patch);
        return;
    }
    patch.state = kSplit;
    for (int i = 0; i < 4; ++i) Select(*Child(patch, i));
}

void TerrainRenderer::RenderStep2() {
    if (m_SelectionFailed) return;
    Balance(Root());
}

// Looks for drawn patches whose neighbour is two or more levels coarser, which shows when both the
// same-level neighbour and its parent are unmarked. A level 0 patch beside a drawn level 2 patch
// triggers it, and the split leaves level 1 there. Finer neighbours are ignored, as their own
// visit handles the pair.
void TerrainRenderer::Balance(TerrainPatch& patch) {
    if (patch.state == kNotDrawn) return;
    if (patch.state == kSplit) {
        for (int i = 0; i < 4; ++i) Balance(*Child(patch, i));
        return;
    }
    for (int d = 0; d < 4; ++d) {
        TerrainRenderer* owner = nullptr;
        TerrainPatch* neighbor = FindPatch(patch.x + kNeighborDX[d], patch.y + kNeighborDY[d], patch.level, &owner);
        if (!neighbor || neighbor->state != kNotDrawn) continue;
        // A root has no parent: a neighbour not selected for this camera is all zeros.
        TerrainPatch* parent = owner->Parent(*neighbor);
        if (parent && parent->state == kNotDrawn) ForceSplit(*owner, *parent);
    }
}

// Makes the given unmarked patch drawn by splitting its parent, first working up to the nearest
// drawn ancestor and then down one level at a time. It is static because the patch may belong to a
// linked terrain, whose own tree and camera values must be used.
void TerrainRenderer::ForceSplit(TerrainRenderer& renderer, TerrainPatch& patch) {
    TerrainPatch* parent = renderer.Parent(patch);
    if (!parent) return;
    if (parent->state == kNotDrawn) ForceSplit(renderer, *parent);
    // Covers a parent that no selection reached and one already split while its ancestors were
    // being balanced.
    if (parent->state != kDrawn) return;
    for (int i = 0; i < 4; ++i) renderer.MarkDrawn(*renderer.Child(*parent, i));
    // The new children are finer than the patch they replace, so their neighbours may now be too
    // coarse in turn; splits can spread this way.
    for (int i = 0; i < 4; ++i) renderer.Balance(*renderer.Child(*parent, i));
    parent->state = kSplit;
}

void TerrainRenderer::RenderStep3(Camera* camera, int layer, bool castShadows) {
    m_Layer = layer;
    m_CastShadows = castShadows;
    m_Camera = camera;
    Heightmap* heightmap = m_SelectionFailed ? nullptr : UsableHeightmap();
    if (!heightmap) {
        // Nothing is drawn: the meshes of last frame's patches go.
        ResetStates(true);
        return;
    }
    // Fetched once per draw step and shared by the Submit calls below.
    m_BasemapMaterial = m_SplatMaterials->GetBasemapMaterial();
    m_PassMaterials = m_SplatMaterials->GetSplatMaterials(m_PassCount);
    RenderPatch(*heightmap, Root());
}

// An edge is stitched only if a same-level neighbour exists but is unmarked, meaning that coarser
// ground lies there. Against a split neighbour it stays at full resolution, and the finer side
// does the stitching. This relies on step 2, because a stitched edge bridges a single level.
int TerrainRenderer::EdgeMask(const TerrainPatch& patch) {
    int mask = 0;
    for (int d = 0; d < 4; ++d) {
        TerrainPatch* neighbor = FindPatch(patch.x + kNeighborDX[d], patch.y + kNeighborDY[d], patch.level);
        if (!neighbor || neighbor->state != kNotDrawn) mask |= 1 << d;
    }
    return mask;
}

void TerrainRenderer::RenderPatch(Heightmap& heightmap, TerrainPatch& patch) {
    switch (patch.state) {
        case kDrawn: {
            const int mask = EdgeMask(patch);
            if (patch.previousState == kDrawn && patch.mesh) {
                // Only infinity exceeds kStaleError. While the error stays infinite, the vertices
                // are refreshed on each draw, so edits show without a new mesh.
                if (patch.error > kStaleError) heightmap.UpdatePatchMesh(*patch.mesh, patch.x, patch.y, patch.level, this);
                // Neighbours can change level while this patch stays drawn; then only the indices
                // need replacing.
                if (mask != patch.meshEdgeMask) {
                    heightmap.UpdatePatchIndices(*patch.mesh, patch.x, patch.y, patch.level, mask);
                    patch.meshEdgeMask = mask;
                }
            } else {
                CreatePatchMesh(heightmap, patch, mask);
            }
            Submit(patch);
            // The walk does not descend below a drawn patch, so meshes left from when it was split
            // must be released here.
            if (patch.previousState == kSplit) {
                for (int i = 0; i < 4; ++i) {
                    if (TerrainPatch* child = Child(patch, i)) ReleaseSubtreeMeshes(*child);
                }
            }
            break;
        }
        case kSplit:
            // The children now cover this area, so the patch's own mesh goes.
            if (patch.previousState == kDrawn) DestroyMesh(patch);
            for (int i = 0; i < 4; ++i) RenderPatch(heightmap, *Child(patch, i));
            break;
        default:
            if (patch.previousState == kSplit) {
                for (int i = 0; i < 4; ++i) {
                    if (TerrainPatch* child = Child(patch, i)) ReleaseSubtreeMeshes(*child);
                }
            } else if (patch.previousState == kDrawn) {
                DestroyMesh(patch);
            }
            break;
    }
    patch.previousState = patch.state;
}

// Follows previousState, not state, because the new selection has already overwritten the states.
// A patch drawn last time has no meshes below it, so the walk stops there.
void TerrainRenderer::ReleaseSubtreeMeshes(TerrainPatch& patch) {
    if (patch.previousState == kDrawn) {
        DestroyMesh(patch);
    } else if (patch.previousState == kSplit) {
        for (int i = 0; i < 4; ++i) {
            if (TerrainPatch* child = Child(patch, i)) ReleaseSubtreeMeshes(*child);
        }
    }
    // Otherwise a later draw step would take this patch for one that still has a mesh or a split
    // subtree.
    patch.previousState = kNotDrawn;
}

void TerrainRenderer::DestroyMesh(TerrainPatch& patch) {
    if (patch.mesh) DeleteObjectNow(patch.mesh);
    patch.mesh = nullptr;
    // No real mask is -1, so the next comparison cannot mistake the indices for current ones.
    patch.meshEdgeMask = -1;
}

void TerrainRenderer::CreatePatchMesh(Heightmap& heightmap, TerrainPatch& patch, int mask) {
    DestroyMesh(patch);
    Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
    mesh->SetHideFlags(4);
    // Bounds stay relative to the terrain here, unlike patch.bounds, because the matrix in Submit
    // adds the position.
    mesh->SetBounds(heightmap.GetPatchBounds(patch.x, patch.y, patch.level));
    heightmap.UpdatePatchMesh(*mesh, patch.x, patch.y, patch.level, this);
    heightmap.UpdatePatchIndices(*mesh, patch.x, patch.y, patch.level, mask);
    patch.mesh = mesh;
    patch.meshEdgeMask = mask;
}

void TerrainRenderer::Submit(TerrainPatch& patch) {
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    auto add = [&](Material* material) {
        auto* renderer =
            new IntermediateRenderer(matrix, patch.mesh, PPtr<Material>(material), m_Layer, m_CastShadows, true, 0);
        renderer->SetLightmapIndex(m_LightmapIndex);
        IntermediateRenderer::AddToScene(renderer, m_Camera);
    };
    // A near patch is submitted once per splat pass, a distant one just once with the basemap.
    if (patch.near) {
        for (int i = 0; i < m_PassCount; ++i) add(m_PassMaterials[i]);
    } else {
        add(m_BasemapMaterial);
    }
}

// Without destroyMeshes, previousState is kept along with the meshes, since the two must agree
// about which patches hold one.
void TerrainRenderer::ResetStates(bool destroyMeshes) {
    for (TerrainPatch& patch : m_Patches) {
        // Only patches drawn in the last draw step hold a mesh.
        if (destroyMeshes) {
            DestroyMesh(patch);
            patch.previousState = kNotDrawn;
        }
        patch.state = kNotDrawn;
    }
}

// The patch records and their layout survive, so a later step 1 can select from them again.
void TerrainRenderer::Cleanup() {
    ResetStates(true);
    m_SplatMaterials->Cleanup();
}
