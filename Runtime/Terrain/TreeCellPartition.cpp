/*
 * Sorts a terrain's trees into a binary partition over x and z and walks it for a camera to decide
 * how the trees are drawn. CreateTreeCellTree copies the valid instances into a root,
 * BuildTreeCell splits it by planes, and InjectIntoTreeCell adds one tree without a rebuild.
 * CollectTrees and CollectShadowCasterTrees fill the lists of a TreeWalk; far leaves get a cached
 * billboard mesh whose indices are reordered when the camera changes sector. The cell's meshState
 * and indexOrderSector tell these functions when that mesh must be rebuilt or reordered.
 */
#include "Runtime/Terrain/TreeCellPartition.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/VertexData.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the result of TreeViewSector and pointing from the box towards the camera. Beyond the
// high x and high z sides the sector is 2 + 0 = 2, hence (1, 0, 1); entry 4 is zero because a
// camera over the box has no side.
const Vector3f kSectorDirections[9] = {
    Vector3f(-1, 0, 1),  Vector3f(0, 0, 1),  Vector3f(1, 0, 1),  Vector3f(-1, 0, 0), Vector3f(0, 0, 0),
    Vector3f(1, 0, 0),   Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1),
};

// The record of a valid instance.
const TreePrototypeRenderData& RecordOf(const TreeSpace& space, const TreeInstance& instance) {
    // Neither the pointer nor the index is checked here, so IsValid must hold for the instance;
    // CreateTreeCellTree and InjectIntoTreeCell filter for that.
    return *(*space.renderData)[static_cast<size_t>(instance.index)];
}

// Squared distance to the box's footprint, ignoring height and zero inside it. For a box from x =
// 10 to 20 and a point at x = 4 within its z range, dx is 6 and the result 36.
float SqrDistanceXZ(const Vector3f& point, const AABB& box) {
    const Vector3f low = box.GetMin(), high = box.GetMax();
    const float dx = std::max({low.x - point.x, 0.0f, point.x - high.x});
    const float dz = std::max({low.z - point.z, 0.0f, point.z - high.z});
    return dx * dx + dz * dz;
}

float SqrDistanceXZ(const Vector3f& a, const Vector3f& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

void Grow(MinMaxAABB& box, const AABB& other) { box.EncapsulateAABB(other); }

void RecomputePrototypeIndices(TreeCell& cell) {
    cell.prototypeIndices.clear();
    for (const TreeInstance& instance : cell.instances) cell.prototypeIndices.push_back(instance.index);
    std::sort(cell.prototypeIndices.begin(), cell.prototypeIndices.end());
    cell.prototypeIndices.erase(std::unique(cell.prototypeIndices.begin(), cell.prototypeIndices.end()),
                                cell.prototypeIndices.end());
}

// Bounds cover the scaled boxes, not just the positions. An empty cell keeps the bounds it had,
// since there is no first tree to start from.
void RecomputeBounds(TreeCell& cell, const TreeSpace& space) {
    if (cell.instances.empty()) return;
    MinMaxAABB box(space.WorldPosition(cell.instances[0]), space.WorldPosition(cell.instances[0]));
    for (const TreeInstance& instance : cell.instances) Grow(box, space.WorldBox(instance));
    cell.bounds = AABB(box);
}

// Rewrites only the triangle order; the vertices of tree k stay at 4k to 4k + 3. Ascending keys
// along the camera's direction put the farthest trees first, so blending goes back to front.
// Sector 4 keeps the stored order.
void ReorderIndices(TreeCell& cell, int sector) {
    const size_t count = cell.instances.size();
    std::vector<uint32_t> order(count);
    for (size_t k = 0; k < count; ++k) order[k] = static_cast<uint32_t>(k);
    if (sector != 4) {
        const Vector3f& direction = kSectorDirections[sector];
        std::vector<float> keys(count);
        for (size_t k = 0; k < count; ++k) keys[k] = Dot(cell.instances[k].position, direction);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    }
    std::vector<uint16_t> indices;
    indices.reserve(count * 6);
    for (uint32_t k : order) {
        const uint16_t base = static_cast<uint16_t>(4 * k);
        indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                       static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                       static_cast<uint16_t>(base + 3)});
    }
    // The bounds are saved and put back around the index upload, because they were computed from
    // tree sizes that the vertex positions do not show.
    const AABB bounds = cell.billboardMesh->GetBounds();
    cell.billboardMesh->SetSubMeshIndices(indices.data(), static_cast<int>(indices.size()), 0, kIndices16Bit);
    cell.billboardMesh->SetBounds(bounds);
}

// Multiplies the two colours as fractions of 255 and rounds: 128 and 128 give 64, and 255 leaves
// the other channel unchanged.
ColorRGBAByte Tint(const TreeInstance& instance) {
    auto channel = [](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a / 255.0f * (b / 255.0f) * 255.0f));
    };
    const ColorRGBAByte& c = instance.color;
    const ColorRGBAByte& l = instance.lightmapColor;
    return ColorRGBAByte(channel(c.r, l.r), channel(c.g, l.g), channel(c.b, l.b), channel(c.a, l.a));
}

}  // namespace

TreeCell::~TreeCell() { DestroyBillboardMesh(); }

// Can be called repeatedly, as the pointer is cleared. It leaves meshState alone, so code that
// drops a mesh to have it rebuilt must also set the state to 0.
void TreeCell::DestroyBillboardMesh() {
    if (billboardMesh != nullptr) DeleteObjectNow(billboardMesh);
    billboardMesh = nullptr;
}

bool TreeSpace::IsValid(const TreeInstance& instance) const {
    return renderData != nullptr && instance.index >= 0 && static_cast<size_t>(instance.index) < renderData->size();
}

// Positions are fractions of the terrain's size: (0.5, 0.1, 0.25) on a size of (200, 50, 400) lies
// at (100, 5, 100) from the terrain's corner.
Vector3f TreeSpace::WorldPosition(const TreeInstance& instance) const {
    return position + Scale(instance.position, size);
}

// The prototype's box is scaled about the tree's position, x and z by the width and y by the
// height. The corners stay in min and max order only while both scales are not negative.
AABB TreeSpace::WorldBox(const TreeInstance& instance) const {
    const AABB& local = RecordOf(*this, instance).bounds;
    const Vector3f scale(instance.widthScale, instance.heightScale, instance.widthScale);
    const Vector3f at = WorldPosition(instance);
    return AABB(MinMaxAABB(at + Scale(scale, local.GetCenter() - local.GetExtent()),
                           at + Scale(scale, local.GetCenter() + local.GetExtent())));
}

// Column 0 to 2 comes from x, row 0, 3 or 6 from z. A camera beyond high x but within the z range
// gives 2 + 3 = 5. Exactly on a high side counts as within, exactly on a low side as outside.
int TreeViewSector(const AABB& bounds, const Vector3f& camera) {
    const Vector3f low = bounds.GetMin(), high = bounds.GetMax();
    const int column = camera.x > high.x ? 2 : (camera.x > low.x ? 1 : 0);
    const int row = camera.z > high.z ? 0 : (camera.z > low.z ? 3 : 6);
    return column + row;
}

std::unique_ptr<TreeCell> CreateTreeCellTree(const std::vector<TreeInstance>& instances, const TreeSpace& space,
                                             int leafLimit) {
    auto root = std::make_unique<TreeCell>();
    root->instances.reserve(instances.size());
    for (const TreeInstance& instance : instances) {
        if (space.IsValid(instance)) root->instances.push_back(instance);
    }
    // With no valid tree the root stays an empty leaf, which the walks skip and InjectIntoTreeCell
    // can fill later.
    if (!root->instances.empty()) BuildTreeCell(*root, space, leafLimit);
    return root;
}

// Bounds are computed before the split, while the cell still holds its trees, so inner cells keep
// bounds over everything below them.
void BuildTreeCell(TreeCell& cell, const TreeSpace& space, int leafLimit) {
    RecomputeBounds(cell, space);
    RecomputePrototypeIndices(cell);
    if (static_cast<int>(cell.instances.size()) <= leafLimit) return;

    // The split uses the spread of positions, not of boxes, because trees are assigned to a side
    // by position alone.
    MinMaxAABB spots(space.WorldPosition(cell.instances[0]), space.WorldPosition(cell.instances[0]));
    for (const TreeInstance& instance : cell.instances) spots.Encapsulate(space.WorldPosition(instance));
    const Vector3f extent = spots.GetExtent();
    // Trees all on one spot cannot be told apart: the cell stays an oversized leaf.
    if (extent.x < 1e-6f && extent.z < 1e-6f) return;

    // Cuts the wider axis through the middle. Trees spread over x = 0 to 100 give normal (1, 0, 0)
    // and distance -50: one at 60 yields 10 and goes to the first child, one at 50 yields 0 and
    // goes to the second.
    const Vector3f normal = extent.x > extent.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    const float distance = -Dot(normal, spots.GetCenter());
    std::vector<TreeInstance> positive, rest;
    for (const TreeInstance& instance : cell.instances) {
        (Dot(normal, space.WorldPosition(instance)) + distance > 0.0f ? positive : rest).push_back(instance);
    }
    // If rounding puts all trees on one side, splitting again would repeat the same cut without
    // end, so the cell stays a leaf.
    if (positive.empty() || rest.empty()) return;

    cell.planeNormal = normal;
    cell.planeDistance = distance;
    // Only leaves hold trees and prototype indices. The walks tell the two kinds apart by the
    // first child alone and then use both, so the children must be made together.
    cell.instances.clear();
    cell.instances.shrink_to_fit();
    cell.prototypeIndices.clear();
    cell.first = std::make_unique<TreeCell>();
    cell.first->instances.swap(positive);
    cell.second = std::make_unique<TreeCell>();
    cell.second->instances.swap(rest);
    BuildTreeCell(*cell.first, space, leafLimit);
    BuildTreeCell(*cell.second, space, leafLimit);
}

// Walks down by the same plane test as BuildTreeCell, widening bounds on the way so that the walks
// do not cull the new tree.
bool InjectIntoTreeCell(TreeCell& root, const TreeInstance& instance, const TreeSpace& space, int leafLimit) {
    // A tree of no prototype is never drawn; nothing needs rebuilding for it.
    if (!space.IsValid(instance)) return true;
    const Vector3f at = space.WorldPosition(instance);
    const AABB box = space.WorldBox(instance);
    TreeCell* cell = &root;
    for (;;) {
        // An empty leaf has no computed bounds to widen; it gets them from RecomputeBounds once
        // the tree is in.
        if (!cell->instances.empty() || !cell->IsLeaf()) {
            MinMaxAABB grown(cell->bounds);
            grown.EncapsulateAABB(box);
            cell->bounds = AABB(grown);
        }
        if (cell->IsLeaf()) break;
        cell = Dot(cell->planeNormal, at) + cell->planeDistance > 0.0f ? cell->first.get() : cell->second.get();
    }
    // The leaf's mesh lacks the new tree, so it is dropped, and state 0 makes
    // EnsureCellBillboardMesh build another.
    cell->indexOrderSector = -1;
    if (cell->billboardMesh != nullptr) {
        cell->DestroyBillboardMesh();
        cell->meshState = 0;
    }
    if (cell->instances.empty()) {
        cell->instances.push_back(instance);
        RecomputeBounds(*cell, space);
        RecomputePrototypeIndices(*cell);
        return true;
    }
    // With a limit of 500, a leaf of 999 takes one more tree and a leaf of 1000 refuses. On
    // refusal the tree is stored nowhere, although the bounds above have grown and the mesh is
    // gone.
    if (static_cast<int>(cell->instances.size()) >= 2 * leafLimit) return false;
    cell->instances.push_back(instance);
    RecomputePrototypeIndices(*cell);
    return true;
}

// Culls whole cells by horizontal distance and frustum before it looks at single trees, and writes
// to the cells as it goes, so the partition cannot be const.
void CollectTrees(TreeCell& cell, const Plane planes[6], TreeWalk& walk, const TreeSpace& space,
                  const Vector3f& camera) {
    if (cell.IsLeaf() && cell.instances.empty()) return;
    const float dXZ = SqrDistanceXZ(camera, cell.bounds);
    if (dXZ > walk.sqrTreeDistance || !cell.bounds.IntersectsFrustum(planes)) return;
    if (!cell.IsLeaf()) {
        // The far side first, so that drawing goes far to near.
        const bool positive = Dot(cell.planeNormal, camera) + cell.planeDistance > 0.0f;
        CollectTrees(positive ? *cell.second : *cell.first, planes, walk, space, camera);
        CollectTrees(positive ? *cell.first : *cell.second, planes, walk, space, camera);
        return;
    }
    // Even the nearest point of the leaf's bounds lies beyond the cross-fade, so none of its trees
    // needs a mesh and one billboard mesh serves them all.
    if (dXZ > walk.sqrCrossFadeEnd) {
        cell.wantedSector = TreeViewSector(cell.bounds, camera);
        EnsureCellBillboardMesh(cell, walk, space);
        // Runs after EnsureCellBillboardMesh, which builds new meshes without indices and sets the
        // sector to -1; as the wanted sector is 0 to 8, a new mesh is sure to get its indices
        // here. Otherwise they are rewritten only on a change of sector.
        if (cell.wantedSector != cell.indexOrderSector) {
            cell.indexOrderSector = cell.wantedSector;
            ReorderIndices(cell, cell.wantedSector);
        }
        return;
    }
    for (TreeInstance& instance : cell.instances) {
        if (!space.WorldBox(instance).IntersectsFrustum(planes)) continue;
        // Stored before the copy is pushed, so the lists carry the distance. With a cross-fade end
        // of 60 and a tree distance of 200, a tree at 50 (2500) goes to the meshes, one at 100
        // (10000) to the loose billboards, and one at 210 to neither.
        instance.temporaryDistance = SqrDistanceXZ(camera, space.WorldPosition(instance));
        if (instance.temporaryDistance < walk.sqrCrossFadeEnd)
            walk.meshTrees.push_back(instance);
        else if (instance.temporaryDistance < walk.sqrTreeDistance)
            walk.looseBillboards.push_back(instance);
    }
}

// Fills only meshTrees, in the same far-to-near cell order as CollectTrees. Cells are culled by
// horizontal distance against the shadow distance and by full distance against the tree distance.
void CollectShadowCasterTrees(TreeCell& cell, const std::vector<Plane>& casterVolume, const Plane planes[6],
                              TreeWalk& walk, const TreeSpace& space, const Vector3f& camera) {
    if (cell.IsLeaf() && cell.instances.empty()) return;
    if (SqrDistanceXZ(camera, cell.bounds) > walk.sqrBillboardStart ||
        CalculateSqrDistancePointAABB(camera, cell.bounds) > walk.sqrTreeDistance)
        return;
    if (!cell.IsLeaf()) {
        const bool positive = Dot(cell.planeNormal, camera) + cell.planeDistance > 0.0f;
        CollectShadowCasterTrees(positive ? *cell.second : *cell.first, casterVolume, planes, walk, space, camera);
        CollectShadowCasterTrees(positive ? *cell.first : *cell.second, casterVolume, planes, walk, space, camera);
        return;
    }
    for (TreeInstance& instance : cell.instances) {
        instance.temporaryDistance = SqrDistanceXZ(camera, space.WorldPosition(instance));
        if (!(instance.temporaryDistance < walk.sqrTreeDistance)) continue;
        const AABB box = space.WorldBox(instance);
        // A tree must touch the caster volume yet lie outside the view; one inside the view is
        // left to CollectTrees and would otherwise be listed by both walks.
        if (box.IntersectsPlanes(casterVolume.data(), static_cast<int>(casterVolume.size())) &&
            !box.IntersectsFrustum(planes))
            walk.meshTrees.push_back(instance);
    }
}

void BuildTreeBillboardMesh(Mesh& mesh, const std::vector<TreeInstance>& instances, const TreeSpace& space,
                            const std::vector<Rectf>& rectangles, bool withIndices) {
    // Beyond the limit the first (farthest) trees are left out, so that indices never wrap.
    const size_t skipped = instances.size() > static_cast<size_t>(kMaxBillboardTrees)
                               ? instances.size() - static_cast<size_t>(kMaxBillboardTrees)
                               : 0;
    // Of 16,300 trees the first 50 are skipped; the other 16,250 fill 65,000 vertices, and the
    // highest index, 64,999, fits 16 bits.
    const size_t count = instances.size() - skipped;
    const unsigned channels = kVertexMaskVertex | kVertexMaskColor | kVertexMaskUV0 | kVertexMaskUV1;
    // Sizing comes before the iterators are taken, since they point into the vertex storage.
    mesh.ResizeVertices(static_cast<unsigned>(count * 4), channels);
    StrideIterator<Vector3f> positions = mesh.GetVertexBegin();
    StrideIterator<ColorRGBAByte> colors = mesh.GetColorIterator();
    StrideIterator<Vector2f> uv0 = mesh.GetUVIterator(0);
    StrideIterator<Vector2f> uv1 = mesh.GetUVIterator(1);
    MinMaxAABB bounds;
    std::vector<uint16_t> indices;
    if (withIndices) indices.reserve(count * 6);
    for (size_t k = 0; k < count; ++k) {
        const TreeInstance& instance = instances[skipped + k];
        const Vector3f p = space.WorldPosition(instance);
        const TreePrototypeRenderData& r = RecordOf(space, instance);
        const size_t strip = static_cast<size_t>(instance.index);
        const Rectf rect = strip < rectangles.size() ? rectangles[strip] : Rectf();
        const float w = instance.widthScale, h = instance.heightScale;
        // The billboard is padded to a square when the tree is wider than tall. For height 4,
        // width 6 and visible height 3.5, s is 6 and pad 1, so at scale 1 it reaches from -1.5 to
        // 4.5.
        const float s = std::max(r.treeHeight, r.treeWidth);
        const float pad = (s - r.treeHeight) / 2;
        const float top = r.treeVisibleHeight;
        const ColorRGBAByte tint = Tint(instance);
        const Vector2f firstUV[4] = {Vector2f(rect.x, -s * w / 2), Vector2f(rect.x + rect.width, -s * w / 2),
                                     Vector2f(rect.x, s * w / 2), Vector2f(rect.x + rect.width, s * w / 2)};
        const float bottom = (top - r.treeHeight - pad) * h, upper = (top + pad) * h;
        // All four vertices sit at the tree's position and carry their corner offsets here, so the
        // vertices need no update when the camera moves.
        const Vector2f secondUV[4] = {Vector2f(-r.treeWidth * w / 2, bottom), Vector2f(r.treeWidth * w / 2, bottom),
                                      Vector2f(-r.treeWidth * w / 2, upper), Vector2f(r.treeWidth * w / 2, upper)};
        for (int v = 0; v < 4; ++v) {
            *positions = p;
            *colors = tint;
            *uv0 = firstUV[v];
            *uv1 = secondUV[v];
            ++positions;
            ++colors;
            ++uv0;
            ++uv1;
        }
        // Bounds are gathered from the tree's size because the vertices alone would span only the
        // positions.
        bounds.EncapsulateAABB(AABB(Vector3f(p.x, p.y + (top - r.treeHeight / 2) * h, p.z),
                                    Vector3f(r.treeWidth * w / 2, r.treeHeight * h / 2, r.treeWidth * w / 2)));
        if (withIndices) {
            const uint16_t base = static_cast<uint16_t>(4 * k);
            indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                           static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                           static_cast<uint16_t>(base + 3)});
        }
    }
    // Without trees the gathered box was never filled, so a zero-sized one at the origin is used.
    const AABB box = count > 0 ? AABB(bounds) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    mesh.SetChannelsDirty(channels, false);
    if (withIndices) mesh.SetSubMeshIndices(indices.data(), static_cast<int>(indices.size()), 0, kIndices16Bit);
    mesh.SetBounds(box);
}

// Builds only in state 0; states -1 and 1 reuse the mesh along with the strip rectangles it was
// built from. Each call lists the cell again, and the list holds plain pointers, so it must not
// outlive the partition.
void EnsureCellBillboardMesh(TreeCell& cell, TreeWalk& walk, const TreeSpace& space) {
    if (cell.meshState == 0) {
        cell.DestroyBillboardMesh();
        cell.billboardMesh = CreateObjectAtRuntime<Mesh>(4);
        cell.billboardMesh->SetHideFlags(4);
        cell.billboardMesh->SetName("tree billboard");
        static const std::vector<Rectf> kNoStrips;
        BuildTreeBillboardMesh(*cell.billboardMesh, cell.instances, space,
                               walk.rectangles != nullptr ? *walk.rectangles : kNoStrips, false);
        cell.indexOrderSector = -1;
    }
    cell.meshState = 1;
    walk.billboardCells.push_back(&cell);
}
