/*
 * Ties the heightmap and databases of a terrain to the game objects that show it. Users are held
 * as instance IDs, and NotifyUsers sends them a flag value as the integer of a kTerrainChanged
 * message. After loading, prototypes and basemap are refreshed, users are told to flush, and the
 * height field is rebuilt.
 */
#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_SplatDatabase(this),
      m_TreeDatabase(this),
      m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this) {}

TerrainData::~TerrainData() {
    // Users (and the colliders behind them) let go while every database still exists.
    NotifyUsers(kWillBeDestroyed);
    m_Users.clear();
}

void TerrainData::RegisterClass() { RegisterClassOf<TerrainData>(NamedObject::GetClassIDStatic(), "TerrainData", false); }

// A null user is stored under ID 0, and the set keeps a single entry however often the same object
// is added.
void TerrainData::AddUser(GameObject* user) { m_Users.insert(user ? user->GetInstanceID() : 0); }

void TerrainData::RemoveUser(GameObject* user) { m_Users.erase(user ? user->GetInstanceID() : 0); }

bool TerrainData::HasUser(GameObject* user) const { return m_Users.count(user ? user->GetInstanceID() : 0) != 0; }

void TerrainData::NotifyUsers(int flags) {
    // A copy: a handler may add or remove users while the walk runs.
    const std::vector<InstanceID> users(m_Users.begin(), m_Users.end());
    for (InstanceID id : users) {
        GameObject* user = PPtr<GameObject>(id).Resolve();
        // An ID that no longer resolves is skipped but stays in the set, so GetUserCount still
        // counts it.
        if (user == nullptr) continue;
        MessageData data;
        data.type = MessageIdentifier::kIntParameter;
        data.data = flags;
        user->SendMessage(kTerrainChanged, data);
    }
}

// Does the database part only: no user is notified and the height field is left alone.
void TerrainData::WakeAfterLoadThreaded() {
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDetailPrototypesDirty();
    m_DetailDatabase.BuildPreloadedAtlas();
}

void TerrainData::WakeAfterLoad(int mode) {
    NamedObject::WakeAfterLoad(mode);
    m_SplatDatabase.AwakeFromLoad(mode);
    m_DetailDatabase.SetDetailPrototypesDirty();
    // The bit of value 2 picks the immediate path, here and for the basemap below; without it, the
    // basemap is recalculated only if dirty.
    if (mode & 2) m_DetailDatabase.UpdateDetailPrototypesIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kFlushEverythingImmediately);
    m_Heightmap.RecreateHeightField();
    if (mode & 2) {
        m_SplatDatabase.UploadBasemap();
    } else {
        m_SplatDatabase.RecalculateBasemapIfDirty();
    }
}
