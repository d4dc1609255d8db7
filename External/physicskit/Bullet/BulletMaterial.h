#pragma once

#include "External/physicskit/NxMaterial.h"

struct CombinedMaterial {
    NxReal friction = 0;
    NxReal restitution = 0;
};

// The material of one scene index. Bullet knows one friction and one restitution per contact;
// they are combined from the two shapes' materials when a contact point is made.
class BulletMaterial : public NxMaterial {
public:
    BulletMaterial(NxMaterialIndex index, const NxMaterialDesc& desc) : m_Index(index), m_Desc(desc) {}

    NxMaterialIndex getMaterialIndex() override { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc) override { m_Desc = desc; }
    void saveToDesc(NxMaterialDesc& desc) const override;
    void setDynamicFriction(NxReal value) override { m_Desc.dynamicFriction = value; }
    NxReal getDynamicFriction() const override { return m_Desc.dynamicFriction; }
    void setStaticFriction(NxReal value) override { m_Desc.staticFriction = value; }
    NxReal getStaticFriction() const override { return m_Desc.staticFriction; }
    void setRestitution(NxReal value) override { m_Desc.restitution = value; }
    NxReal getRestitution() const override { return m_Desc.restitution; }
    void setDynamicFrictionV(NxReal value) override { m_Desc.dynamicFrictionV = value; }
    NxReal getDynamicFrictionV() const override { return m_Desc.dynamicFrictionV; }
    void setStaticFrictionV(NxReal value) override { m_Desc.staticFrictionV = value; }
    NxReal getStaticFrictionV() const override { return m_Desc.staticFrictionV; }
    void setDirOfAnisotropy(const NxVec3& direction) override { m_Desc.dirOfAnisotropy = direction; }
    NxVec3 getDirOfAnisotropy() const override { return m_Desc.dirOfAnisotropy; }
    void setFlags(NxU32 flags) override { m_Desc.flags = flags; }
    NxU32 getFlags() const override { return m_Desc.flags; }
    void setFrictionCombineMode(NxCombineMode mode) override { m_Desc.frictionCombineMode = mode; }
    NxCombineMode getFrictionCombineMode() const override { return m_Desc.frictionCombineMode; }
    void setRestitutionCombineMode(NxCombineMode mode) override { m_Desc.restitutionCombineMode = mode; }
    NxCombineMode getRestitutionCombineMode() const override { return m_Desc.restitutionCombineMode; }

    const NxMaterialDesc& GetDesc() const { return m_Desc; }

    // Of two combine modes the larger value wins (max over multiply over min over average).
    static NxReal Combine(NxReal a, NxReal b, NxCombineMode modeA, NxCombineMode modeB);
    static CombinedMaterial Combine(const NxMaterialDesc& a, const NxMaterialDesc& b);

private:
    NxMaterialIndex m_Index;
    NxMaterialDesc m_Desc;
};
