/*
 * Checks how a PhysicMaterial's settings reach the material description held by the kit. The
 * fixture starts the physics classes on the recording kit, so that Kit() can read back by index
 * what the scene holds after a setter, a load or a scene rebuild. Tests compare the value kept in
 * the object with the one in the kit, since the two can differ. Index 0 is the scene's default
 * material and is followed separately from the material under test.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include "External/physicskit/Recording/RecordingPhysicsKit.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Dynamics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PhysicMaterialTest : public ::testing::Test {
protected:
    // The kit is selected between cleanup and initialization: scenes left by an earlier test go
    // away first, and the new ones are then created by the recording kit.
    void SetUp() override {
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(&NxRecordingPhysicsKit());
        PhysicsManager::InitializeClass();
        PhysicMaterial::InitializeClass();
        manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
    }
    void TearDown() override {
        // Materials are deleted while the manager and its scene still exist; the class cleanup and
        // the kit switch come after them.
        for (PhysicMaterial* material : materials) DeleteObjectNow(material);
        manager.reset();
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(nullptr);
    }
    PhysicMaterial* Make() {
        materials.push_back(CreateObjectAtRuntime<PhysicMaterial>());
        return materials.back();
    }
    // Returns a copy of the description, so a later change needs a new call. The index must name a
    // material the scene has, because the pointer is used unchecked.
    static NxMaterialDesc Kit(int index) {
        NxMaterialDesc desc;
        GetPhysicsScene()->getMaterialFromIndex(static_cast<NxMaterialIndex>(index))->saveToDesc(desc);
        return desc;
    }

    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> manager;
    std::vector<PhysicMaterial*> materials;
};

TEST_F(PhysicMaterialTest, StoredBouncinessIsClampedButAScriptsValueReachesTheKitAsIs) {
    PhysicMaterial* material = Make();
    // Index 0 is the default and start-up takes 1 and 2, so the first material a test makes gets
    // 3.
    EXPECT_EQ(material->GetMaterialIndex(), 3);
    transfertest::StoredNode stored = transfertest::Write(*material, "PhysicMaterial");
    stored.Find("bounciness")->number = 1.5;
    transfertest::Read(*material, stored);
    // Waking sends the loaded 1.5 to the kit limited to 1, while the object keeps 1.5. The setter
    // further down passes 1.5 through unchanged.
    material->WakeAfterLoad(0);
    EXPECT_EQ(material->GetBounciness(), 1.5f);
    EXPECT_EQ(Kit(3).restitution, 1.0f);
    material->SetBounciness(1.5f);
    EXPECT_EQ(Kit(3).restitution, 1.5f);
}

TEST_F(PhysicMaterialTest, TheOldBouncinessNameLoads) {
    PhysicMaterial* material = Make();
    transfertest::StoredNode stored = transfertest::Write(*material, "PhysicMaterial");
    transfertest::StoredNode* bounce = stored.Find("bounciness");
    bounce->name = "bouncyness";
    bounce->number = 0.25;
    transfertest::Read(*material, stored);
    EXPECT_EQ(material->GetBounciness(), 0.25f);
}

TEST_F(PhysicMaterialTest, WithoutADefaultMaterialIndexZeroGetsTheBuiltInValues) {
    NxMaterialDesc desc = Kit(0);
    EXPECT_EQ(desc.dynamicFriction, 0.6f);
    EXPECT_EQ(desc.staticFriction, 0.6f);
    EXPECT_EQ(desc.restitution, 0.0f);
    EXPECT_EQ(desc.dynamicFrictionV + desc.staticFrictionV, 0.0f);
    EXPECT_EQ(desc.dirOfAnisotropy, NxVec3(1, 0, 0));
    EXPECT_EQ(desc.flags, 0u);
    EXPECT_EQ(desc.frictionCombineMode, NX_CM_AVERAGE);
    EXPECT_EQ(desc.restitutionCombineMode, NX_CM_AVERAGE);
}

TEST_F(PhysicMaterialTest, AFrictionChangeOfTheDefaultWaitsForAnotherSetter) {
    PhysicMaterial* material = Make();
    material->SetBounciness(0.3f);
    (*manager)->SetDefaultMaterial(material);
    EXPECT_EQ(Kit(0).restitution, 0.3f);
    // The default's whole description was copied to index 0, including the 0.4 friction a fresh
    // material starts with.
    EXPECT_EQ(Kit(0).dynamicFriction, 0.4f);
    material->SetDynamicFriction(0.9f);
    // The friction setter does not refresh the copy at index 0. The next setter that does refresh
    // it carries the waiting 0.9 along with its own change.
    EXPECT_EQ(Kit(0).dynamicFriction, 0.4f);
    material->SetBounceCombine(NX_CM_MAX);
    EXPECT_EQ(Kit(0).dynamicFriction, 0.9f);
    EXPECT_EQ(Kit(0).restitutionCombineMode, NX_CM_MAX);
}

TEST_F(PhysicMaterialTest, ASecondDirectionShorterThanATenthSwitchesAnisotropyOff) {
    PhysicMaterial* material = Make();
    material->SetFrictionDirection2(Vector3f(0, 0, 2));
    EXPECT_EQ(Kit(material->GetMaterialIndex()).flags & NX_MF_ANISOTROPIC, NxU32(NX_MF_ANISOTROPIC));
    // The direction (0, 0, 2) arrives normalized to length 1.
    EXPECT_EQ(Kit(material->GetMaterialIndex()).dirOfAnisotropy, NxVec3(0, 0, 1));
    // The length is sqrt(0.0009 + 0.0016) = 0.05, below the 0.1 limit, so the flag is dropped and
    // the direction becomes zero.
    material->SetFrictionDirection2(Vector3f(0.03f, 0.04f, 0));
    EXPECT_EQ(Kit(material->GetMaterialIndex()).flags & NX_MF_ANISOTROPIC, 0u);
    EXPECT_EQ(Kit(material->GetMaterialIndex()).dirOfAnisotropy, NxVec3(0, 0, 0));
}

TEST_F(PhysicMaterialTest, ARebuiltSceneGivesEveryMaterialANewKitMaterialWithItsDescription) {
    PhysicMaterial* material = Make();
    material->SetDynamicFriction(0.75f);
    // The scene holds no actors, so it may be rebuilt. The material returns at index 3 because 1
    // and 2 are taken again first.
    ASSERT_TRUE((*manager)->RecreateSceneIfEmpty());
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(material->GetMaterialIndex(), 3);
    EXPECT_EQ(Kit(3).dynamicFriction, 0.75f);
}

}  // namespace
