/*
 * These tests check an interactive cloth from its mesh to the kit cloth and back to the buffers it
 * renders from. Creation welds mesh vertices at equal positions, and a seam map is kept when the
 * copies differ in their attributes. Setters store a value in range, report a bad one and pass the
 * result to the live kit cloth. Sleep is governed by a count of pause requests, and the fixed
 * update gives the kit a new acceleration. Error reports land in one shared list, which is why it
 * is cleared between cases.
 */
#include "Runtime/Dynamics/Tests/ClothTestScene.h"

#include <cmath>

namespace {

class ClothTest : public ClothSceneTest {};

TEST_F(ClothTest, SettersReportOutOfRangeValuesAndStoreTheBoundary) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // A null report means that the value is in range and nothing may be logged. A stiffness or
    // thickness of 0 or below is reported as needing to be greater than 0, yet 0 is what gets
    // stored.
    struct Case {
        const char* name;
        void (Cloth::*set)(float);
        float (Cloth::*get)() const;
        float value, stored;
        const char* report;
    } cases[] = {
        {"bending above 1", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, 1.5f, 1, "value must be smaller than or equal to 1"},
        {"bending below 0", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, -1, 0, "value must be greater than or equal to 0"},
        {"stretching 0", &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, 0, 0, "value must be greater than 0"},
        {"stretching above 1", &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, 2, 1, "value must be smaller than or equal to 1"},
        {"damping above 1", &Cloth::SetDamping, &Cloth::GetDamping, 3, 1, "value must be smaller than or equal to 1"},
        {"thickness -1", &Cloth::SetThickness, &Cloth::GetThickness, -1, 0, "value must be greater than 0"},
        {"thickness in range", &Cloth::SetThickness, &Cloth::GetThickness, 0.3f, 0.3f, nullptr},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases, so a report left from the case before would otherwise
        // count for this one.
        ClothReports().clear();
        (cloth.*c.set)(c.value);
        EXPECT_EQ((cloth.*c.get)(), c.stored) << c.name;
        if (c.report) {
            EXPECT_TRUE(Reported(c.report)) << c.name;
        } else {
            EXPECT_TRUE(ClothReports().empty()) << c.name;
        }
    }
    // The kit took the boundary values too.
    EXPECT_EQ(cloth.GetKitCloth()->getThickness(), 0.3f);
    // The self-collision thickness has no case of its own; it follows the thickness. The last
    // thickness in the table was 0.3.
    EXPECT_EQ(cloth.GetKitCloth()->getSelfCollisionThickness(), 0.3f);
    // The last stretching value in the table was 2, which was cut to 1 before it reached the kit.
    EXPECT_EQ(cloth.GetKitCloth()->getStretchingStiffness(), 1.0f);
}

TEST_F(ClothTest, BendingAndDampingFlagsFollowTheirValues) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    // The reference is kept across the setters below, so they must change this kit cloth in place
    // and not make another.
    NxCloth& kit = *cloth.GetKitCloth();
    cloth.SetBendingStiffness(0.5f);
    cloth.SetDamping(0.25f);
    EXPECT_TRUE(kit.getFlags() & NX_CLF_BENDING);
    EXPECT_TRUE(kit.getFlags() & NX_CLF_DAMPING);
    EXPECT_EQ(kit.getBendingStiffness(), 0.5f);
    EXPECT_EQ(kit.getDampingCoefficient(), 0.25f);
    // A value of 0 switches the effect off by clearing its flag, where the 0.5 and 0.25 above had
    // set it.
    cloth.SetBendingStiffness(0);
    cloth.SetDamping(0);
    cloth.SetUseGravity(false);
    cloth.SetSelfCollision(true);
    EXPECT_FALSE(kit.getFlags() & NX_CLF_BENDING);
    EXPECT_FALSE(kit.getFlags() & NX_CLF_DAMPING);
    EXPECT_FALSE(kit.getFlags() & NX_CLF_GRAVITY);
    EXPECT_TRUE(kit.getFlags() & NX_CLF_SELFCOLLISION);
}

// Two triangles of a quad split along the diagonal: the second triangle has copies of the
// diagonal's vertices, with texture coordinates of their own or the same.
ClothMeshSpec SeamQuad(bool sameCoordinates) {
    ClothMeshSpec spec;
    spec.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    spec.normals.assign(6, Vector3f(0, 1, 0));
    spec.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 1}};
    // One differing copy is enough to make a seam. Vertex 5 still matches vertex 2 in everything.
    if (!sameCoordinates) spec.uv[4] = Vector2f(0.5f, 0.5f);
    // The first triangle uses vertices 0, 2 and 1, the second uses the copies 4 and 5 with vertex
    // 3. No index is shared, so the two hang together only after welding.
    spec.triangles = {0, 2, 1, 4, 5, 3};
    return spec;
}

TEST_F(ClothTest, SeamsKeepTheSeamMapOnlyWhenTheirAttributesDiffer) {
    InteractiveCloth& same = MakeCloth(MakeMesh(SeamQuad(true)));
    EXPECT_TRUE(same.GetSeamMap().empty());
    EXPECT_FALSE(same.RendersFromRenderBuffers());
    // Six mesh vertices lie at four positions. As the copies agree in all attributes, the welded
    // vertices can be rendered directly.
    EXPECT_EQ(same.GetRenderVertexCount(), 4u);
    EXPECT_EQ(same.GetRenderIndexCount(), 6u);
    EXPECT_EQ(same.GetUV0()[3], Vector2f(1, 1));

    InteractiveCloth& split = MakeCloth(MakeMesh(SeamQuad(false)));
    // The map has an entry for each of the six mesh vertices, copies or not.
    EXPECT_EQ(split.GetSeamMap().size(), 6u);
    EXPECT_TRUE(split.RendersFromRenderBuffers());
    EXPECT_EQ(split.GetRenderVertexCount(), 6u);
    EXPECT_EQ(split.GetUV0()[4], Vector2f(0.5f, 0.5f));
    // Render positions are copied out of the simulation by this call, so it has to come before
    // they are read.
    split.UpdateRenderBuffers();
    // Render vertex 4 shows simulation vertex 1, the welded copy of its position.
    EXPECT_EQ(split.GetRenderVertices()[4], split.GetSimulationVertices()[1]);
    // The triangles keep the mesh's own numbering: the second one still begins with vertex 4 and
    // not with the welded vertex 1.
    EXPECT_EQ(split.GetRenderIndices()[3], 4u);
}

TEST_F(ClothTest, AMeshWithoutNormalsIsReportedAndSimulatesWithZeroNormals) {
    ClothMeshSpec spec = ClothMeshSpec::Grid(3);
    spec.normals.clear();
    InteractiveCloth& cloth = MakeCloth(MakeMesh(spec));
    EXPECT_TRUE(Reported("Cloth simulation requires normals!"));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    for (unsigned i = 0; i < cloth.GetProcessedVertexCount(); ++i) {
        // The missing normals are filled with zeros, so the buffer can be read over its whole
        // length.
        EXPECT_EQ(cloth.GetSimulationNormals()[i], Vector3f(0, 0, 0));
    }
}

TEST_F(ClothTest, ADuplicateAheadOfADistinctVertexKeepsEveryWeldedNormal) {
    // Mesh vertex 2 repeats vertex 1; the welded vertices are 0, 1, 3 and 4.
    ClothMeshSpec spec;
    spec.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    spec.normals = {{0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    // Vertices 1 and 2 also share coordinates and normal, so they weld without a seam map.
    spec.uv.assign(5, Vector2f(0, 0));
    spec.triangles = {0, 3, 1, 2, 3, 4};
    InteractiveCloth& cloth = MakeCloth(MakeMesh(spec));
    ASSERT_TRUE(cloth.GetSeamMap().empty());
    ASSERT_EQ(cloth.GetProcessedVertexCount(), 4u);
    // The normals move up with the welded vertices: slot 2 takes mesh vertex 3's (0, 0, 1).
    // Copying by slot number would give the duplicate's (1, 0, 0) there.
    const Vector3f welded[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cloth.GetSimulationNormals()[size_t(i)], welded[i]) << i;
}

TEST_F(ClothTest, ADisabledClothSleepsAndOnlyItsOwnPauseIsWokenAgain) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    NxCloth& kit = *cloth.GetKitCloth();
    cloth.SetEnabled(false);
    EXPECT_TRUE(kit.isSleeping());
    // The cloth remembers that it caused this sleep itself. Enabling it wakes the kit cloth on the
    // strength of that.
    EXPECT_TRUE(cloth.IsPausedByThisCloth());
    cloth.SetEnabled(true);
    EXPECT_FALSE(kit.isSleeping());

    // A cloth that was asleep already is left asleep: it did not put itself to sleep.
    kit.putToSleep();
    cloth.SetEnabled(false);
    EXPECT_FALSE(cloth.IsPausedByThisCloth());
    cloth.SetEnabled(true);
    EXPECT_TRUE(kit.isSleeping());
}

TEST_F(ClothTest, TwoPauseRequestsNeedTwoRemovals) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    NxCloth& kit = *cloth.GetKitCloth();
    // The hidden renderer and the disabled component each add a request, which makes 2. Taking one
    // back leaves 1, so the cloth sleeps on until the renderer is visible too.
    cloth.SetRendererVisible(false);
    cloth.SetEnabled(false);
    EXPECT_EQ(cloth.GetPauseCount(), 2);
    cloth.SetEnabled(true);
    EXPECT_TRUE(kit.isSleeping());
    cloth.SetRendererVisible(true);
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(kit.isSleeping());
    // A renderer's first "visible" has no request of its own to take back.
    cloth.SetRendererVisible(true);
    // The count stops at 0. If it went to -1, the next real pause would only bring it back to 0
    // and the cloth would stay awake.
    EXPECT_EQ(cloth.GetPauseCount(), 0);
}

TEST_F(ClothTest, ARandomAccelerationVariesOnlyItsOwnAxesWithinItsBox) {
    InteractiveCloth& cloth = MakeCloth(MakeMesh(ClothMeshSpec::Grid(3)));
    cloth.SetExternalAcceleration(Vector3f(2, 3, 4));
    cloth.SetRandomAcceleration(Vector3f(1, 0, 0));
    // The starting values lie outside the possible range of 1 to 3, so the first draw replaces
    // both.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 200; ++i) {
        // Each call draws a new random part and adds it to the fixed acceleration: x lies within 2
        // - 1 and 2 + 1. The y and z parts have a random size of 0 and stay exact.
        cloth.FixedUpdate();
        NxVec3 a = cloth.GetKitCloth()->getExternalAcceleration();
        ASSERT_GE(a.x, 1.0f);
        ASSERT_LE(a.x, 3.0f);
        EXPECT_EQ(a.y, 3.0f);
        EXPECT_EQ(a.z, 4.0f);
        lowest = std::min(lowest, a.x);
        highest = std::max(highest, a.x);
    }
    // With 200 draws spread over the range, missing the lowest or highest quarter is next to
    // impossible. A draw that covered just one side of the fixed value would fail here.
    EXPECT_LT(lowest, 1.5f);
    EXPECT_GT(highest, 2.5f);
}

}  // namespace
