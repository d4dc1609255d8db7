/*
 * Registers the occlusion box component and its old serialized field name, and puts its fields
 * back to the same defaults that the header's member initialisers give.
 */
#include "Runtime/Camera/PVSVolume.h"

#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_OBJECT_SERIALIZE(OcclusionArea)

void OcclusionArea::RegisterClass() {
    RegisterClassOf<OcclusionArea>(Component::GetClassIDStatic(), "OcclusionArea", false);
}

void OcclusionArea::InitializeClass() {
    TransferNameConversions::Register("OcclusionArea", "m_Resolution", "m_TargetResolution");
}

void OcclusionArea::Reset() {
    Component::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
    m_IsViewVolume = true;
    m_IsTargetVolume = true;
    m_TargetResolution = 0;
}
