#include "Runtime/Terrain/WindZone.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class WindZoneTest : public ::testing::Test {
protected:
    void SetUp() override { StartTerrainModel(); }
    void TearDown() override {
        for (GameObject* gameObject : objects) DestroyGameObjectHierarchy(*gameObject);
        EXPECT_TRUE(WindManager::Get().IsEmpty());
    }
    WindZone& Zone(int mode, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity()) {
        GameObject* gameObject = MakeGameObject("Wind", false);
        objects.push_back(gameObject);
        TransformOf(*gameObject).SetPosition(position);
        TransformOf(*gameObject).SetRotation(rotation);
        ProduceAndAttachComponent(*gameObject, WindZone::GetClassIDStatic(), nullptr, nullptr);
        WindZone* zone = static_cast<WindZone*>(gameObject->FindComponentOfExactClass(WindZone::GetClassIDStatic()));
        zone->SetMode(mode);
        gameObject->Activate();
        return *zone;
    }
    std::vector<GameObject*> objects;
};

TEST_F(WindZoneTest, WithoutAZoneTheWindIsZero) {
    Vector4f wind = WindManager::Get().ComputeWindForce(AABB(Vector3f(3, 4, 5), Vector3f(1, 1, 1)), 2.0f);
    EXPECT_EQ(0.0f, wind.x);
    EXPECT_EQ(0.0f, wind.y);
    EXPECT_EQ(0.0f, wind.z);
    EXPECT_EQ(0.0f, wind.w);
}

TEST_F(WindZoneTest, TheDefaultPulseAtTimeZeroOnTheAxisIsOnePointFour995) {
    WindZone& zone = Zone(WindZone::kDirectional, Vector3f());
    Vector4f wind = zone.ComputeWindForce(AABB(Vector3f(0, 7, 0), Vector3f(1, 1, 1)), 0.0f);
    EXPECT_NEAR(1.4995f, wind.w, 1e-5f);
    EXPECT_NEAR(1.4995f, wind.z, 1e-5f);  // forward is +z, main 1
    EXPECT_NEAR(0.0f, wind.x, 1e-6f);
}

TEST_F(WindZoneTest, ASphericalZoneFadesWithTheSquaredDistanceToTheBoxAndEndsAtItsRadius) {
    WindZone& zone = Zone(WindZone::kSpherical, Vector3f());
    zone.SetWindPulseMagnitude(0.0f);  // pulse 1, so the result is the factor
    struct Case {
        float nearestDistance;
        float factor;
    } cases[] = {{10.0f, 0.75f}, {20.0f, 0.0f}, {25.0f, 0.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        // A box of extent 1 whose nearest point lies at the distance along x.
        AABB box(Vector3f(c.nearestDistance + 1.0f, 0, 0), Vector3f(1, 1, 1));
        Vector4f wind = zone.ComputeWindForce(box, 0.0f);
        EXPECT_NEAR(c.factor, wind.w, 1e-5f) << c.nearestDistance;
        if (c.factor > 0.0f) {
            // Aimed at the middle of the upper half: (d + 1, 0.5, 0).
            Vector3f expected = Normalize(Vector3f(c.nearestDistance + 1.0f, 0.5f, 0.0f)) * c.factor;
            EXPECT_NEAR(expected.x, wind.x, 1e-5f);
            EXPECT_NEAR(expected.y, wind.y, 1e-5f);
        } else {
            EXPECT_EQ(0.0f, wind.x);
        }
    }
}

TEST_F(WindZoneTest, ASphericalZoneAtItsAimPointGivesNoDirectionButItsTurbulence) {
    WindZone& zone = Zone(WindZone::kSpherical, Vector3f(0, 0.5f, 0));
    zone.SetWindPulseMagnitude(0.0f);
    Vector4f wind = zone.ComputeWindForce(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0.0f);
    EXPECT_EQ(0.0f, wind.x);
    EXPECT_EQ(0.0f, wind.y);
    EXPECT_EQ(0.0f, wind.z);
    EXPECT_NEAR(1.0f, wind.w, 1e-6f);
}

TEST_F(WindZoneTest, OppositeZonesCancelInDirectionAndAddTheirTurbulence) {
    Zone(WindZone::kDirectional, Vector3f(), Quaternionf::identity());
    Zone(WindZone::kDirectional, Vector3f(), AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f));
    AABB box(Vector3f(12, 3, -8), Vector3f(2, 5, 2));
    Vector4f one = static_cast<WindZone*>(objects[0]->FindComponentOfExactClass(182))->ComputeWindForce(box, 1.5f);
    Vector4f sum = WindManager::Get().ComputeWindForce(box, 1.5f);
    EXPECT_NEAR(0.0f, sum.x, 1e-5f);
    EXPECT_NEAR(0.0f, sum.y, 1e-5f);
    EXPECT_NEAR(0.0f, sum.z, 1e-5f);
    EXPECT_NEAR(2.0f * one.w, sum.w, 1e-5f);
}

TEST_F(WindZoneTest, AZoneIsSummedExactlyWhileEnabledAndActive) {
    WindZone& zone = Zone(WindZone::kDirectional, Vector3f());
    AABB box(Vector3f(), Vector3f(1, 1, 1));
    EXPECT_EQ(1u, WindManager::Get().GetZoneCount());
    zone.SetEnabled(false);
    EXPECT_EQ(0.0f, WindManager::Get().ComputeWindForce(box, 0.0f).w);
    zone.SetEnabled(true);
    EXPECT_NEAR(1.4995f, WindManager::Get().ComputeWindForce(box, 0.0f).w, 1e-5f);
    objects[0]->Deactivate(GameObject::kNormalDeactivate);
    EXPECT_TRUE(WindManager::Get().IsEmpty());
    objects[0]->Activate();
    EXPECT_EQ(1u, WindManager::Get().GetZoneCount());
}

TEST_F(WindZoneTest, TheSettingsSurviveAWriteAndARead) {
    WindZone& zone = Zone(WindZone::kSpherical, Vector3f());
    zone.SetRadius(7.5f);
    zone.SetWindMain(2.0f);
    zone.SetWindTurbulence(0.25f);
    zone.SetWindPulseMagnitude(0.75f);
    zone.SetWindPulseFrequency(0.5f);
    dynamic_array<uint8_t> bytes = WriteObjectToBytes(zone);
    zone.SetMode(WindZone::kDirectional);
    zone.SetRadius(1.0f);
    zone.SetWindMain(1.0f);
    zone.SetWindTurbulence(1.0f);
    zone.SetWindPulseMagnitude(0.0f);
    zone.SetWindPulseFrequency(0.0f);
    ReadObjectFromBytes(zone, bytes);
    WindZone& copy = zone;
    EXPECT_EQ(WindZone::kSpherical, copy.GetMode());
    EXPECT_EQ(7.5f, copy.GetRadius());
    EXPECT_EQ(2.0f, copy.GetWindMain());
    EXPECT_EQ(0.25f, copy.GetWindTurbulence());
    EXPECT_EQ(0.75f, copy.GetWindPulseMagnitude());
    EXPECT_EQ(0.5f, copy.GetWindPulseFrequency());
}

}  // namespace
