#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TreeDatabase.h"

#include <memory>
#include <vector>

class Mesh;

// Most trees a leaf is built with; an injected leaf may grow to twice as many less one.
constexpr int kTreeCellLeafLimit = 500;
// A billboard mesh carries four vertices a tree in 16-bit indices, within the 65,000
// vertices a mesh may have.
constexpr int kMaxBillboardTrees = 16250;

// A node of the binary partition of a terrain's trees. Leaves hold copies of their trees;
// every node's bounds cover its trees' world boxes.
struct TreeCell {
    TreeCell() = default;
    ~TreeCell();
    TreeCell(const TreeCell&) = delete;
    TreeCell& operator=(const TreeCell&) = delete;

    bool IsLeaf() const { return !first; }
    void DestroyBillboardMesh();

    std::vector<TreeInstance> instances;
    AABB bounds;
    Mesh* billboardMesh = nullptr;  // owned
    // The view sector the mesh's indices were ordered for; -1 after the mesh or cell changed.
    int indexOrderSector = 0;
    int wantedSector = 0;
    // 0 no mesh, 1 used this frame, -1 kept from the last frame but not used yet.
    int meshState = 0;
    Vector3f planeNormal = Vector3f(1, 0, 0);
    float planeDistance = 0;
    std::vector<int> prototypeIndices;
    // The first child holds the trees on the positive side of the plane.
    std::unique_ptr<TreeCell> first;
    std::unique_ptr<TreeCell> second;
};

// Where a terrain's trees stand: the prototypes' records, the terrain's place and size.
struct TreeSpace {
    const std::vector<std::unique_ptr<TreePrototypeRenderData>>* renderData = nullptr;
    Vector3f position = Vector3f(0, 0, 0);
    Vector3f size = Vector3f(0, 0, 0);

    // A prototype index that names no record (negative, or beyond the list) leaves the tree out.
    bool IsValid(const TreeInstance& instance) const;
    Vector3f WorldPosition(const TreeInstance& instance) const;
    AABB WorldBox(const TreeInstance& instance) const;
};

// What one walk of the partition collects, with the squared distances it compares against.
struct TreeWalk {
    float sqrTreeDistance = 0;       // B²
    float sqrBillboardStart = 0;     // A²; the shadow distance² for shadow casters
    float sqrCrossFadeEnd = 0;       // (A + C)²
    std::vector<TreeInstance> meshTrees;
    std::vector<TreeInstance> looseBillboards;
    std::vector<TreeCell*> billboardCells;
    // The imposter strips, one a prototype, for the cells' billboard meshes.
    const std::vector<Rectf>* rectangles = nullptr;
};

// The sector of the camera around the box in x and z, 0..8; 4 is inside its x-z extent.
int TreeViewSector(const AABB& bounds, const Vector3f& camera);

// A new root over a copy of the trees (those with a valid prototype), built to the limit.
std::unique_ptr<TreeCell> CreateTreeCellTree(const std::vector<TreeInstance>& instances, const TreeSpace& space,
                                             int leafLimit);
void BuildTreeCell(TreeCell& cell, const TreeSpace& space, int leafLimit);
// False when the leaf the tree falls into is full: the caller rebuilds the partition.
bool InjectIntoTreeCell(TreeCell& cell, const TreeInstance& instance, const TreeSpace& space, int leafLimit);

// The main walk for a camera: near trees to the mesh list, farther ones to the loose
// billboards, whole leaves beyond the cross-fade band drawn as their billboard mesh.
void CollectTrees(TreeCell& cell, const Plane planes[6], TreeWalk& walk, const TreeSpace& space,
                  const Vector3f& camera);
// Trees outside the view whose shadows may fall into it.
void CollectShadowCasterTrees(TreeCell& cell, const std::vector<Plane>& casterVolume, const Plane planes[6],
                              TreeWalk& walk, const TreeSpace& space, const Vector3f& camera);

// The billboard vertices of the trees (four each), the mesh's bounds and, when asked, its
// indices. At most kMaxBillboardTrees trees: the caller passes them nearest last and
// the farthest beyond the limit are left out.
void BuildTreeBillboardMesh(Mesh& mesh, const std::vector<TreeInstance>& instances, const TreeSpace& space,
                            const std::vector<Rectf>& rectangles, bool withIndices);
// Gives the cell its billboard mesh when it has none, marks it used and lists it.
void EnsureCellBillboardMesh(TreeCell& cell, TreeWalk& walk, const TreeSpace& space);
// Every cell of the partition, for checks.
template <class Visit>
void VisitTreeCells(TreeCell& cell, Visit&& visit) {
    visit(cell);
    if (cell.first) VisitTreeCells(*cell.first, visit);
    if (cell.second) VisitTreeCells(*cell.second, visit);
}
