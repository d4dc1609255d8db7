/*
 * Checks how LightProbes finds the cell that holds a position and blends the 27 coefficients of
 * that cell's probes, using a generated set of four probes and five cells small enough to work out
 * by hand. SetUp fills one object with the set, and a test then looks up positions in it or first
 * replaces some of its data. The cell index goes in as a starting guess and comes back as the cell
 * found, so many tests watch it as closely as the blend. Probe 1 holds 100 + i as coefficient i
 * and probe 2 holds 200 + i, so a result shows which probe it came from.
 */
#include "Runtime/Camera/LightProbes.h"

#include "Runtime/Camera/Tests/ProbeSetGenerator.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ResourceData.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include <TestSupport/TempDir.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class LightProbesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        probes = CreateObjectAtRuntime<LightProbes>();
        set.Apply(*probes);
    }
    void TearDown() override { DestroyObjectFromInstanceID(probes->GetInstanceID()); }

    // The expected blend of the probes with the weights.
    std::vector<float> Blend(const Vector4f& weights, int corners) const {
        const float w[4] = {weights.x, weights.y, weights.z, weights.w};
        std::vector<float> out(27, 0.0f);
        for (int k = 0; k < corners; ++k) {
            // The corners are read from cell 0, so the weights passed in must belong to that cell.
            // The second argument says how many of the four weights take part.
            const int probe = set.cells[0].indices[k];
            for (int i = 0; i < 27; ++i)
                out[static_cast<size_t>(i)] += w[k] * set.coefficients[static_cast<size_t>(probe)].sh[i];
        }
        return out;
    }

    ProbeSet set;
    LightProbes* probes = nullptr;
};

TEST_F(LightProbesTest, InsideTheTetrahedronWeightsAreBarycentric) {
    const Vector3f position(0.5f, 0.25f, 0.75f);
    // The guess is not the cell that holds the position, so the walk has to move to pass.
    int cell = 3;
    Vector4f w;
    ASSERT_TRUE(probes->FindTetrahedron(position, cell, w));
    EXPECT_EQ(0, cell);
    for (float weight : {w.x, w.y, w.z, w.w}) EXPECT_GE(weight, 0.0f);
    EXPECT_NEAR(1.0f, w.x + w.y + w.z + w.w, 1e-6f);
    // The weights rebuild the position from the corners.
    const Vector3f rebuilt =
        set.positions[0] * w.x + set.positions[1] * w.y + set.positions[2] * w.z + set.positions[3] * w.w;
    EXPECT_NEAR(position.x, rebuilt.x, 1e-5f);
    EXPECT_NEAR(position.z, rebuilt.z, 1e-5f);
    float out[27];
    // The cell found above is passed on as the guess, so both calls end in cell 0 and the weights
    // in w apply to this blend too.
    ASSERT_TRUE(probes->GetInterpolatedLightProbe(position, cell, out));
    const std::vector<float> expected = Blend(w, 4);
    for (int i = 0; i < 27; ++i) EXPECT_NEAR(expected[static_cast<size_t>(i)], out[i], 1e-3f) << i;
}

// At a corner that probe has weight 1 and the others 0. Neighbouring probes differ by hundreds, so
// even a stray weight of 0.0001 would shift the result by about 0.01 and break the tolerance.
TEST_F(LightProbesTest, ProbePositionGivesThatProbesCoefficients) {
    for (int probe = 0; probe < 4; ++probe) {
        int cell = 0;
        float out[27];
        ASSERT_TRUE(probes->GetInterpolatedLightProbe(set.positions[static_cast<size_t>(probe)], cell, out));
        for (int i = 0; i < 27; ++i) EXPECT_NEAR(set.coefficients[static_cast<size_t>(probe)].sh[i], out[i], 1e-3f);
    }
}

TEST_F(LightProbesTest, OutsideTheHullAnOuterCellBlendsItsFace) {
    // Beyond the face x = 0, which lies opposite probe 1.
    const Vector3f position(-1.0f, 0.5f, 0.5f);
    int cell = 0;
    Vector4f w;
    ASSERT_TRUE(probes->FindTetrahedron(position, cell, w));
    // In cell 0 probe 1 has the weight x / 2, here -0.5. The negative weight sends the walk
    // through neighbour 1, the one opposite that probe, and so into cell 2.
    EXPECT_EQ(2, cell);
    // An outer cell has a face of three probes, so its fourth weight is exactly zero and the first
    // three must add up to one by themselves.
    EXPECT_EQ(0.0f, w.w);
    for (float weight : {w.x, w.y, w.z}) EXPECT_GE(weight, 0.0f);
    EXPECT_NEAR(1.0f, w.x + w.y + w.z, 1e-5f);
    float out[27];
    ASSERT_TRUE(probes->GetInterpolatedLightProbe(position, cell, out));
    // Probe 1 is not on the face: its hundreds do not show.
    const Tetrahedron& outer = set.cells[2];
    float expected = 0.0f;
    const float weights[3] = {w.x, w.y, w.z};
    for (int k = 0; k < 3; ++k) expected += weights[k] * set.coefficients[static_cast<size_t>(outer.indices[k])].sh[0];
    EXPECT_NEAR(expected, out[0], 1e-3f);
}

TEST_F(LightProbesTest, InnerSideOfAnOuterCellWalksThroughItsInnerNeighbour) {
    const Tetrahedron& outer = set.cells[2];
    const Vector3f position(0.3f, 0.3f, 0.3f);
    // On the inner side the fourth weight is -1 instead of 0. A negative weight means leaving
    // through the neighbour of the same index, so neighbour 3 of an outer cell has to be the inner
    // cell behind its face.
    EXPECT_EQ(-1.0f, probes->GetBarycentricOuterCell(outer, position).w);
    int cell = 2;
    Vector4f w;
    ASSERT_TRUE(probes->FindTetrahedron(position, cell, w));
    EXPECT_EQ(outer.neighbors[3], cell);
}

// The cell list is emptied while positions and coefficients stay, so it is the missing cells alone
// that make the lookup fail.
TEST_F(LightProbesTest, WithoutCellsTheResultIsZeroAndTheCachedCellStays) {
    probes->SetData(set.positions, set.coefficients, {}, set.rays);
    int cell = 7;
    float out[27];
    // Filled with a value other than zero, so the zeros checked below must have been written by
    // the failed call.
    std::fill(out, out + 27, 5.0f);
    EXPECT_FALSE(probes->GetInterpolatedLightProbe(Vector3f(0.5f, 0.5f, 0.5f), cell, out));
    EXPECT_EQ(7, cell);
    for (float value : out) EXPECT_EQ(0.0f, value);
}

TEST_F(LightProbesTest, StaleCachedCellRestartsAtTheFirstCell) {
    // 40 lies past the five cells and -3 before them. Either guess must be replaced before it is
    // used as an index.
    int cell = 40;
    float out[27];
    ASSERT_TRUE(probes->GetInterpolatedLightProbe(Vector3f(0.2f, 0.2f, 0.2f), cell, out));
    EXPECT_EQ(0, cell);
    cell = -3;
    // From the first cell the walk still goes on: this position lies outside the hull and ends in
    // cell 2.
    Vector4f w;
    ASSERT_TRUE(probes->FindTetrahedron(Vector3f(-1.0f, 0.5f, 0.5f), cell, w));
    EXPECT_EQ(2, cell);
}

TEST_F(LightProbesTest, CoefficientsOfTheWrongCountAreRefused) {
    // 26 * 4 = 104 floats make 104 / 27 = 3 whole sets, which is the 3 in the message, against
    // four probes. The right size is 27 * 4 = 108.
    std::vector<float> wrong(26 * 4, 1.0f);
    ReportRecorder reports;
    probes->SetCoefficients(wrong.data(), static_cast<int>(wrong.size()));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_NE(std::string::npos,
              reports.messages()[0].find(
                  "Number of coefficient sets (3) has to be equal to current light probe count (4)."));
    // Still the generated 100 + 1. Had the refused array been copied even in part, this would read
    // 1.
    EXPECT_EQ(101.0f, probes->GetCoefficients()[1].sh[1]);
    std::vector<float> right(27 * 4, 2.0f);
    probes->SetCoefficients(right.data(), static_cast<int>(right.size()));
    EXPECT_EQ(2.0f, probes->GetCoefficients()[1].sh[1]);
}

// Each case spoils one thing and picks the position whose lookup meets it: an inside position
// blends cell 0 itself, an outside one has to pass neighbour 1 and use the hull rays. A failed
// lookup must write 27 zeros and leave the cell as it was, even where the walk had already moved
// on from cell 0.
TEST_F(LightProbesTest, MalformedSetsGiveNoResultAndKeepTheCachedCell) {
    const Vector3f inside(0.5f, 0.25f, 0.75f);
    const Vector3f outside(-1.0f, 0.5f, 0.5f);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(ProbeSet&);
        Vector3f position;
    };
    const Case cases[] = {
        {"probe index past the probes", [](ProbeSet& s) { s.cells[0].indices[3] = 9; }, inside},
        {"negative probe index", [](ProbeSet& s) { s.cells[0].indices[1] = -4; }, inside},
        {"outer face probe past the probes", [](ProbeSet& s) { s.cells[2].indices[2] = 4; }, outside},
        {"neighbour past the cells", [](ProbeSet& s) { s.cells[0].neighbors[1] = 99; }, outside},
        {"negative neighbour", [](ProbeSet& s) { s.cells[0].neighbors[1] = -2; }, outside},
        {"coefficients short of the probes", [](ProbeSet& s) { s.coefficients.pop_back(); }, inside},
        {"hull rays short of the probes", [](ProbeSet& s) { s.rays.resize(2); }, outside},
    };
    for (const Case& c : cases) {
        // A fresh set for each case, so one case's damage does not carry over into the next.
        ProbeSet spoiled;
        c.spoil(spoiled);
        spoiled.Apply(*probes);
        int cell = 0;
        float out[27];
        EXPECT_FALSE(probes->GetInterpolatedLightProbe(c.position, cell, out)) << c.name;
        EXPECT_EQ(0, cell) << c.name;
        for (float value : out) ASSERT_EQ(0.0f, value) << c.name;
    }
}

TEST_F(LightProbesTest, WalkOutOfStepsBlendsTheLastCellClampedOrGivesNothing) {
    // Two inner cells that send the walk back and forth: the walk stops after two steps.
    ProbeSet looping;
    // Both cells have the same corners, so a position outside one is outside the other, and
    // neither can end the walk.
    looping.cells.resize(2);
    looping.cells[1] = looping.cells[0];
    for (int k = 0; k < 4; ++k) {
        looping.cells[0].neighbors[k] = 1;
        looping.cells[1].neighbors[k] = 0;
    }
    looping.Apply(*probes);
    int cell = 0;
    float out[27];
    // The negative weight is cut to zero and the rest scaled back to a sum of one: (0, 1.5, 0, 0)
    // becomes (0, 1, 0, 0). Without the scaling coefficient 0 would be 150 instead of 100.
    ASSERT_TRUE(probes->GetInterpolatedLightProbe(Vector3f(3.0f, 0.0f, 0.0f), cell, out));
    EXPECT_EQ(1, cell);
    // At (3, 0, 0) the weights are (-0.5, 1.5, 0, 0): clamped, all on probe 1.
    for (int i = 0; i < 27; ++i) EXPECT_NEAR(100.0f + i, out[i], 1e-3f) << i;

    // An outer cell's inner side has no positive weight.
    ProbeSet outerOnly;
    outerOnly.cells = {outerOnly.cells[2]};
    // With one cell left, its inner neighbour is set to itself. The index stays valid, but the
    // walk cannot get off the inner side.
    outerOnly.cells[0].neighbors[3] = 0;
    outerOnly.Apply(*probes);
    cell = 0;
    EXPECT_FALSE(probes->GetInterpolatedLightProbe(Vector3f(0.3f, 0.3f, 0.3f), cell, out));
    for (float value : out) ASSERT_EQ(0.0f, value);
}

// Reads the object in two ways: first with the arrays inside the stream, then with a stream that
// holds counts and offsets while the array bytes lie in a separate image.
TEST_F(LightProbesTest, StoredArraysReadInlineOrFromTheResourceImage) {
    dynamic_array<uint8_t> bytes = WriteToBytes(*probes);
    LightProbes* copy = CreateObjectAtRuntime<LightProbes>();
    ReadFromBytes<StreamReadTransfer>(*copy, bytes);
    ASSERT_EQ(4, copy->GetPositionsSize());
    ASSERT_EQ(5, copy->GetTetrahedraSize());
    EXPECT_FALSE(copy->IsStoredInImage());
    EXPECT_EQ(set.cells[3].indices[2], copy->GetTetrahedra()[3].indices[2]);
    EXPECT_EQ(set.cells[3].matrix.Get(1, 3), copy->GetTetrahedra()[3].matrix.Get(1, 3));
    EXPECT_EQ(203.0f, copy->GetCoefficients()[2].sh[3]);

    // The same four arrays as (count, offset) pairs into an image that holds them back to back.
    TestSupport::TempDir folder;
    std::string image;
    auto append = [&image](const void* data, size_t size) {
        image.append(static_cast<const char*>(data), size);
    };
    std::vector<uint32_t> pairs;
    // The offset is the image size before the append, so it has to be noted first. The positions
    // get offset 0 and the coefficients 4 * sizeof(Vector3f).
    auto place = [&](const void* data, size_t count, size_t elementSize) {
        pairs.push_back(static_cast<uint32_t>(count));
        pairs.push_back(static_cast<uint32_t>(image.size()));
        append(data, count * elementSize);
    };
    // The pairs must come in the order in which the object reads its arrays, since nothing in the
    // stream names them.
    place(set.positions.data(), 4, sizeof(Vector3f));
    place(set.coefficients.data(), 4, sizeof(ProbeCoefficients));
    place(set.cells.data(), 5, sizeof(Tetrahedron));
    place(set.rays.data(), 4, sizeof(Vector3f));
    ResourceData resource(folder.write("level.res", image), false);
    ResourceDataSet images;
    images.images[ResourceDataSet::kImage] = &resource;
    dynamic_array<uint8_t> stored;
    const uint32_t nameLength = 0;
    // A 4 byte name length and then eight 32 bit numbers: 4 + 8 * 4 = 36 bytes.
    stored.resize_initialized(4 + pairs.size() * 4, 0);
    std::memcpy(stored.data(), &nameLength, 4);
    std::memcpy(stored.data() + 4, pairs.data(), pairs.size() * 4);
    MemoryCacheReader source(stored);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, stored.size());
    // The images have to be set and one made active before the transfer, because the offsets mean
    // nothing without an image to count from.
    reader.GetCachedReader().SetResourceImages(images);
    reader.GetCachedReader().SetActiveResourceImage(ResourceDataSet::kImage);
    LightProbes* imaged = CreateObjectAtRuntime<LightProbes>();
    imaged->VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
    EXPECT_TRUE(imaged->IsStoredInImage());
    ASSERT_EQ(5, imaged->GetTetrahedraSize());
    float out[27];
    int cell = 0;
    ASSERT_TRUE(imaged->GetInterpolatedLightProbe(set.positions[2], cell, out));
    // Coefficient 26 of probe 2 is 200 + 26, which takes the right offsets for positions,
    // coefficients and cells together.
    EXPECT_NEAR(226.0f, out[26], 1e-3f);
    // Destroyed here, while the resource that holds the image is still alive.
    DestroyObjectFromInstanceID(imaged->GetInstanceID());
    DestroyObjectFromInstanceID(copy->GetInstanceID());
}

}  // namespace
