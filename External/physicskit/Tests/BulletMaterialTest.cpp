/*
 * Checks how two materials become one friction and one bounce for a contact, first value by value
 * under mixed modes, then for whole descriptions, and that a description survives a save and a
 * load into another material.
 */
#include "External/physicskit/Bullet/BulletMaterial.h"

#include <gtest/gtest.h>

namespace {

// From weakest to strongest the modes rank average, minimum, multiply, maximum, and the stronger
// one decides whichever side brings it: multiply against minimum gives 0.2 * 0.8 = 0.16.
TEST(BulletMaterialTest, TheStrongerCombineModeOfTheTwoDecides) {
    struct Case {
        NxCombineMode a, b;
        NxReal expected;  // values 0.2 and 0.8
    } cases[] = {
        {NX_CM_AVERAGE, NX_CM_AVERAGE, 0.5f}, {NX_CM_MIN, NX_CM_AVERAGE, 0.2f}, {NX_CM_AVERAGE, NX_CM_MULTIPLY, 0.16f},
        {NX_CM_MAX, NX_CM_MIN, 0.8f},         {NX_CM_MULTIPLY, NX_CM_MIN, 0.16f}, {NX_CM_MAX, NX_CM_MULTIPLY, 0.8f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BulletMaterial::Combine(0.2f, 0.8f, c.a, c.b), c.expected, 1e-6f) << c.a << " " << c.b;
    }
}

TEST(BulletMaterialTest, DisabledFrictionOnEitherSideLeavesNoFriction) {
    NxMaterialDesc rough, slick;
    rough.dynamicFriction = 1;
    slick.dynamicFriction = 1;
    slick.flags = NX_MF_DISABLE_FRICTION;
    slick.restitution = 0.6f;
    CombinedMaterial combined = BulletMaterial::Combine(rough, slick);
    // One flagged side is enough to bring two frictions of 1 down to zero. The bounce is still
    // averaged: (0 + 0.6) / 2 = 0.3.
    EXPECT_EQ(combined.friction, 0.0f);
    EXPECT_NEAR(combined.restitution, 0.3f, 1e-6f);
}

TEST(BulletMaterialTest, ADescriptionSavedAndLoadedComesBackWhole) {
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.3f;
    desc.staticFriction = 0.4f;
    desc.restitution = 0.5f;
    desc.dynamicFrictionV = 0.1f;
    desc.staticFrictionV = 0.2f;
    desc.dirOfAnisotropy = NxVec3(0, 1, 0);
    desc.flags = NX_MF_ANISOTROPIC | NX_MF_DISABLE_FRICTION;
    desc.frictionCombineMode = NX_CM_MAX;
    desc.restitutionCombineMode = NX_CM_MIN;
    bool changed = false;
    BulletMaterial source(1, desc, changed), target(2, NxMaterialDesc(), changed);
    NxMaterialDesc saved;
    source.saveToDesc(saved);
    target.loadFromDesc(saved);
    EXPECT_EQ(target.getDynamicFriction(), 0.3f);
    EXPECT_EQ(target.getStaticFrictionV(), 0.2f);
    EXPECT_EQ(target.getDirOfAnisotropy(), NxVec3(0, 1, 0));
    EXPECT_EQ(target.getFlags(), NxU32(NX_MF_ANISOTROPIC | NX_MF_DISABLE_FRICTION));
    EXPECT_EQ(target.getRestitutionCombineMode(), NX_CM_MIN);
    // The index belongs to the material and not to its description, so loading leaves it at 2.
    EXPECT_EQ(target.getMaterialIndex(), 2);
}

}  // namespace
