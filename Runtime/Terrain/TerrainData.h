/*
 * Declares the asset that owns the heightmap and the splat, tree and detail databases by value,
 * and hands out references into itself. Those references live as long as the asset, which cannot
 * be copied because its parts are constructed with pointers back to it.
 */
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

#include <set>

class GameObject;

// The terrain asset: heightmap, texture layers, details and trees, and the game objects
// (terrain components) told about each change through "OnTerrainChanged".
class TerrainData : public NamedObject {
public:
    // The values are separate bits, so one notification can carry several: kHeightmap |
    // kTreeInstances is 3.
    enum ChangedFlags {
        kHeightmap = 1,
        kTreeInstances = 2,
        kDelayedHeightmapUpdate = 4,
        kFlushEverythingImmediately = 8,
        kRemoveDirtyDetailsImmediately = 16,
        kWillBeDestroyed = 256,
    };

    TerrainData(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainData() override;
    TerrainData(const TerrainData&) = delete;
    TerrainData& operator=(const TerrainData&) = delete;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 156; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void WakeAfterLoadThreaded() override;

    void AddUser(GameObject* user);
    void RemoveUser(GameObject* user);
    bool HasUser(GameObject* user) const;
    void NotifyUsers(int flags);
    size_t GetUserCount() const { return m_Users.size(); }

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

private:
    SplatDatabase m_SplatDatabase;
    // Must stay declared before m_DetailDatabase, whose constructor receives this member's
    // address; members are built in declaration order and destroyed in reverse.
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    // IDs instead of pointers, so an object destroyed without RemoveUser leaves no dangling
    // pointer behind.
    std::set<InstanceID> m_Users;
};

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer) {
    // Loading and saving share this template, so changing the names or order of these entries
    // changes the stored layout.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", 1);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", 1);
    transfer.Transfer(m_Heightmap, "m_Heightmap", 1);
}
