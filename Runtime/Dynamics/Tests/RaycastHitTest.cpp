/*
 * Fills kit ray and sweep hits by hand and checks what the conversion to RaycastHit keeps, scales
 * or leaves empty.
 */
#include "Runtime/Dynamics/RaycastHit.h"

#include <gtest/gtest.h>

namespace {

TEST(RaycastHitTest, RayHitsKeepTheirValuesAndSweepHitsScaleTheFraction) {
    NxRaycastHit ray;
    ray.worldImpact = NxVec3(1, 2, 3);
    ray.worldNormal = NxVec3(0, 1, 0);
    ray.faceID = 7;
    ray.distance = 4.5f;
    ray.u = 0.25f;
    ray.v = 0.5f;
    RaycastHit hit = ConvertRaycastHit(ray);
    EXPECT_EQ(hit.point.y, 2.0f);
    EXPECT_EQ(hit.normal.y, 1.0f);
    EXPECT_EQ(hit.faceID, 7u);
    EXPECT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.barycentricCoordinate.x, 0.25f);
    EXPECT_EQ(hit.barycentricCoordinate.y, 0.5f);
    // The kit hit was given no shape, so there is no collider to name.
    EXPECT_EQ(hit.collider, nullptr);

    NxSweepQueryHit sweep;
    sweep.t = 0.25f;
    sweep.faceID = 3;
    sweep.point = NxVec3(5, 0, 0);
    // The sweep's t is a fraction of the length passed in: 0.25 x 8 = 2. A sweep has no
    // barycentric coordinate, so that field comes out as zero.
    RaycastHit swept = ConvertSweepHit(sweep, 8);
    EXPECT_EQ(swept.distance, 2.0f);
    EXPECT_EQ(swept.faceID, 3u);
    EXPECT_EQ(swept.barycentricCoordinate.x, 0.0f);
    EXPECT_EQ(swept.point.x, 5.0f);
}

}  // namespace
