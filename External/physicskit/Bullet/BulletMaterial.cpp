/*
 * Blends the friction and restitution of two touching materials into the pair of numbers one
 * contact uses. The descriptor overload chooses a mode for each property separately and leaves the
 * arithmetic to the scalar one.
 */
#include "External/physicskit/Bullet/BulletMaterial.h"

#include <algorithm>

void BulletMaterial::saveToDesc(NxMaterialDesc& desc) const {
    desc = m_Desc;
    desc.spring = nullptr;
}

// With 0.2 under average and 0.8 under multiply, multiply wins and gives 0.16.
NxReal BulletMaterial::Combine(NxReal a, NxReal b, NxCombineMode modeA, NxCombineMode modeB) {
    switch (std::max(modeA, modeB)) {
        case NX_CM_MIN: return std::min(a, b);
        case NX_CM_MULTIPLY: return a * b;
        case NX_CM_MAX: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

CombinedMaterial BulletMaterial::Combine(const NxMaterialDesc& a, const NxMaterialDesc& b) {
    CombinedMaterial combined;
    // Bullet has no separate static friction: a body at rest holds with the same coefficient.
    combined.friction = Combine(a.dynamicFriction, b.dynamicFriction, a.frictionCombineMode, b.frictionCombineMode);
    // One flagged material is enough; this must follow the blend, which would otherwise overwrite
    // the zero.
    if ((a.flags | b.flags) & NX_MF_DISABLE_FRICTION) combined.friction = 0;
    combined.restitution =
        Combine(a.restitution, b.restitution, a.restitutionCombineMode, b.restitutionCombineMode);
    return combined;
}
