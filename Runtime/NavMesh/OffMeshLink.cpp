/*
 * Mirrors a component's stored link settings onto its polygon in the scene's mesh. Waking pushes
 * the whole state once, and the setters then push single changes. Occupancy goes the other way and
 * is read from the mesh the crowd uses.
 */
#include "Runtime/NavMesh/OffMeshLink.h"

#include "Runtime/NavMesh/NavMeshCrowdManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Navigation/TiledNavMesh.h"

IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

void OffMeshLink::RegisterClass() { RegisterClassOf<OffMeshLink>(Component::GetClassIDStatic(), "OffMeshLink", false); }

void OffMeshLink::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    if (m_DtPolyRef == kNotBaked) return;
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    if (!settings) return;
    // The instance id becomes the link's user id, by which the mesh can find the polygon again.
    settings->SetOffMeshLinkUserId(m_DtPolyRef, uint32_t(GetInstanceID()));
    // Occupancy is not stored, so a waking link starts free.
    settings->SetOffMeshLinkOccupied(m_DtPolyRef, false);
    settings->SetOffMeshLinkActivated(m_DtPolyRef, m_Activated);
    settings->SetOffMeshLinkCostOverride(m_DtPolyRef, m_CostOverride);
}

void OffMeshLink::SetActivated(bool activated) {
    if (activated == m_Activated) return;
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr()) settings->SetOffMeshLinkActivated(m_DtPolyRef, activated);
    // The value is kept even without settings; a later wake pushes it to the mesh.
    m_Activated = activated;
}

void OffMeshLink::SetCostOverride(float cost) {
    if (cost == m_CostOverride) return;
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr()) settings->SetOffMeshLinkCostOverride(m_DtPolyRef, cost);
    m_CostOverride = cost;
}

bool OffMeshLink::GetOccupied() const {
    const NavMeshCrowdManager* manager = GetNavMeshCrowdManagerPtr();
    const TiledNavMesh* mesh = manager ? manager->GetCrowdMesh() : nullptr;
    uint16_t state = 0;
    // No crowd mesh, or a reference the mesh refuses, counts as not occupied.
    if (!mesh || NavStatusFailed(mesh->GetOffMeshLinkState(m_DtPolyRef, &state))) return false;
    return (state & kLinkStateOccupied) != 0;
}

OffMeshLink* OffMeshLinkData::GetOffMeshLink(InstanceID id) {
    Object* object = Object::LookupObjectById(id);
    // The class is checked before the cast, since the id may belong to any object.
    return object && object->IsDerivedFrom(OffMeshLink::GetClassIDStatic()) ? static_cast<OffMeshLink*>(object)
                                                                               : nullptr;
}
