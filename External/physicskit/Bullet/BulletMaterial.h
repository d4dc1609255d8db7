#pragma once

#include "External/physicskit/NxMaterial.h"

struct CombinedMaterial {
    NxReal friction = 0;
    NxReal restitution = 0;
};

// The material of one scene index. Bullet knows one friction and one restitution per contact;
// they are combined from the two shapes' materials when a contact point is made. Every change
// raises the scene's flag, so that its table of combined pairs is made again.
class BulletMaterial : public NxMaterial {
public:
    BulletMaterial(NxMaterialIndex index, const NxMaterialDesc& desc, bool& changed)
        : m_Index(index), m_Desc(desc), m_Changed(changed) {
        m_Changed = true;
    }
    ~BulletMaterial() override { m_Changed = true; }

    NxMaterialIndex getMaterialIndex() override { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc) override {
        m_Desc = desc;
        m_Changed = true;
    }
    void saveToDesc(NxMaterialDesc& desc) const override;
    void setDynamicFriction(NxReal value) override {
        m_Desc.dynamicFriction = value;
        m_Changed = true;
    }
    NxReal getDynamicFriction() const override { return m_Desc.dynamicFriction; }
    void setStaticFriction(NxReal value) override {
        m_Desc.staticFriction = value;
        m_Changed = true;
    }
    NxReal getStaticFriction() const override { return m_Desc.staticFriction; }
    void setRestitution(NxReal value) override {
        m_Desc.restitution = value;
        m_Changed = true;
    }
    NxReal getRestitution() const override { return m_Desc.restitution; }
    void setDynamicFrictionV(NxReal value) override {
        m_Desc.dynamicFrictionV = value;
        m_Changed = true;
    }
    NxReal getDynamicFrictionV() const override { return m_Desc.dynamicFrictionV; }
    void setStaticFrictionV(NxReal value) override {
        m_Desc.staticFrictionV = value;
        m_Changed = true;
    }
    NxReal getStaticFrictionV() const override { return m_Desc.staticFrictionV; }
    void setDirOfAnisotropy(const NxVec3& direction) override {
        m_Desc.dirOfAnisotropy = direction;
        m_Changed = true;
    }
    NxVec3 getDirOfAnisotropy() const override { return m_Desc.dirOfAnisotropy; }
    void setFlags(NxU32 flags) override {
        m_Desc.flags = flags;
        m_Changed = true;
    }
    NxU32 getFlags() const override { return m_Desc.flags; }
    void setFrictionCombineMode(NxCombineMode mode) override {
        m_Desc.frictionCombineMode = mode;
        m_Changed = true;
    }
    NxCombineMode getFrictionCombineMode() const override { return m_Desc.frictionCombineMode; }
    void setRestitutionCombineMode(NxCombineMode mode) override {
        m_Desc.restitutionCombineMode = mode;
        m_Changed = true;
    }
    NxCombineMode getRestitutionCombineMode() const override { return m_Desc.restitutionCombineMode; }

    const NxMaterialDesc& GetDesc() const { return m_Desc; }

    // Of two combine modes the larger value wins (max over multiply over min over average).
    static NxReal Combine(NxReal a, NxReal b, NxCombineMode modeA, NxCombineMode modeB);
    static CombinedMaterial Combine(const NxMaterialDesc& a, const NxMaterialDesc& b);

private:
    NxMaterialIndex m_Index;
    NxMaterialDesc m_Desc;
    bool& m_Changed;
};
