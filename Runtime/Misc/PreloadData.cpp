#include "Runtime/Misc/PreloadData.h"

IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

void PreloadData::RegisterClass() { RegisterClassOf<PreloadData>(NamedObject::GetClassIDStatic(), "PreloadData", false); }

std::vector<InstanceID> PreloadData::GetAssetIDs() const {
    std::vector<InstanceID> ids;
    ids.reserve(m_Assets.size());
    for (const PPtr<Object>& asset : m_Assets) {
        ids.push_back(asset.GetInstanceID());
    }
    return ids;
}
