/*
 * Describes a surface material as plain data and declares the abstract interface of a live one. A
 * description starts from defaults, is checked with isValid and goes in through loadFromDesc; the
 * setters change one property at a time. NxSpringDesc is also used by the joint descriptions.
 */
#pragma once

#include "External/physicskit/NxFoundation.h"

// NX_CM_MAX is the upper bound in NxMaterialDesc::isValid, so a mode numbered above it would be
// refused.
enum NxCombineMode { NX_CM_AVERAGE = 0, NX_CM_MIN = 1, NX_CM_MULTIPLY = 2, NX_CM_MAX = 3 };

// Shares the NX_MF_ prefix with the mesh flags in NxMeshes.h, where 0x1 flips normals. Both
// convert silently to NxU32, so the compiler does not catch a mix-up.
enum NxMaterialFlag { NX_MF_ANISOTROPIC = 0x1, NX_MF_DISABLE_FRICTION = 0x10, NX_MF_DISABLE_STRONG_FRICTION = 0x20 };

struct NxSpringDesc {
    NxReal spring = 0, damper = 0, targetValue = 0;
};

struct NxMaterialDesc {
    NxReal dynamicFriction = 0;
    NxReal staticFriction = 0;
    NxReal restitution = 0;
    NxReal dynamicFrictionV = 0;
    NxReal staticFrictionV = 0;
    NxVec3 dirOfAnisotropy{1, 0, 0};
    NxU32 flags = 0;
    NxCombineMode frictionCombineMode = NX_CM_AVERAGE;
    NxCombineMode restitutionCombineMode = NX_CM_AVERAGE;
    // Borrowed, not owned: copies of the description share it, and setToDefault drops it without
    // freeing it.
    NxSpringDesc* spring = nullptr;

    void setToDefault() { *this = NxMaterialDesc(); }
    // Coefficients must be finite and not negative, restitution within 0..1.
    bool isValid() const;
};

class NxMaterial {
public:
    virtual ~NxMaterial() = default;
    virtual NxMaterialIndex getMaterialIndex() = 0;
    virtual void loadFromDesc(const NxMaterialDesc& desc) = 0;
    virtual void saveToDesc(NxMaterialDesc& desc) const = 0;
    virtual void setDynamicFriction(NxReal value) = 0;
    virtual NxReal getDynamicFriction() const = 0;
    virtual void setStaticFriction(NxReal value) = 0;
    virtual NxReal getStaticFriction() const = 0;
    virtual void setRestitution(NxReal value) = 0;
    virtual NxReal getRestitution() const = 0;
    virtual void setDynamicFrictionV(NxReal value) = 0;
    virtual NxReal getDynamicFrictionV() const = 0;
    virtual void setStaticFrictionV(NxReal value) = 0;
    virtual NxReal getStaticFrictionV() const = 0;
    virtual void setDirOfAnisotropy(const NxVec3& direction) = 0;
    virtual NxVec3 getDirOfAnisotropy() const = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() const = 0;
    virtual void setFrictionCombineMode(NxCombineMode mode) = 0;
    virtual NxCombineMode getFrictionCombineMode() const = 0;
    virtual void setRestitutionCombineMode(NxCombineMode mode) = 0;
    virtual NxCombineMode getRestitutionCombineMode() const = 0;
    void* userData = nullptr;
};
