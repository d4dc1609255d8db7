/*
 * Holds the trees of one terrain as prototypes, placed instances and render records, tied together
 * by TreeInstance::index. The lists are handed out for direct editing, so a caller must follow up
 * with the method that validates, rebuilds or notifies.
 */
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TreePrototypeRenderData.h"

#include <memory>
#include <vector>

class TerrainData;

struct TreePrototype {
    PPtr<GameObject> prefab;
    float bendFactor = 0;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The strings are the names the fields are transferred under, so they should stay put when
        // a member is renamed.
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

// One placed tree, in normalized terrain coordinates.
struct TreeInstance {
    // Fractions from 0 to 1 of the terrain's size, which ValidateTrees enforces.
    Vector3f position = Vector3f(0, 0, 0);
    float widthScale = 1;
    float heightScale = 1;
    ColorRGBAByte color = ColorRGBAByte(255, 255, 255, 255);
    // Multiplied into color for the billboards; white changes nothing.
    ColorRGBAByte lightmapColor = ColorRGBAByte(255, 255, 255, 255);
    // Position in both the prototype list and the render records; -1 after validation against an
    // empty prototype list.
    int index = 0;
    // Written by the tree renderer while it sorts; not stored.
    float temporaryDistance = 0;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(position, "position");
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};

// The trees of one terrain: prototypes, placed instances, and per prototype the data its
// renderer draws with.
class TreeDatabase {
public:
    // The owner may be null: trees then keep their given heights and nobody is notified.
    explicit TreeDatabase(TerrainData* owner);
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    // Changes made through this reference are neither clamped nor announced until SetTreeInstances
    // is called.
    std::vector<TreeInstance>& GetInstances() { return m_TreeInstances; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    // In prototype order; RefreshPrototypes destroys the records, so do not keep pointers to them
    // across it.
    const std::vector<std::unique_ptr<TreePrototypeRenderData>>& GetRenderData() const { return m_RenderData; }

    void AddTree(const TreeInstance& instance);
    int RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    void SetTreeInstances();
    void SetTreePrototypes(const std::vector<TreePrototype>& prototypes);
    void RefreshPrototypes();
    void RecalculateTreePositions();
    void RemoveTreePrototype(int index);
    void ValidateTrees();

private:
    void LoadPrototype(TreePrototypeRenderData& data, const TreePrototype& prototype);
    float HeightAt(const Vector3f& position) const;
    void Notify(int flags);

    TerrainData* m_Owner;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_TreeInstances;
    std::vector<std::unique_ptr<TreePrototypeRenderData>> m_RenderData;
};
