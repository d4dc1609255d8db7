/*
 * Checks the skinning of packed vertex buffers by running small jobs through the portable kernels,
 * the vector kernels and the job entry, then comparing the floats they write. A fixture owns the
 * source, destination and influence buffers, and its job record points into them, so a test edits
 * buffers and matrices first, runs a kernel and reads the destination last. The vector kernel
 * returns whether it took the job, and a refusal must leave the destination untouched. The final
 * test sends jobs through a device and worker threads, where the outputs may be read only after
 * the device has finished the jobs.
 */
#include "Runtime/Filters/Mesh/MeshSkinning.h"

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Threads/JobScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const int kBoneCount = 6;

// A packed vertex layout: position, [normal], copied words, [tangent].
struct Layout {
    bool normals;
    bool tangents;
    int copyWords;

    // Offsets are in bytes. Without normals this equals CopyOffset(), so only the hasNormals flag
    // of the job tells the kernels that no normal is stored there.
    int NormalOffset() const { return 12; }
    int CopyOffset() const { return normals ? 24 : 12; }
    int TangentOffset() const { return CopyOffset() + 4 * copyWords; }
    // The layout has no padding: {true, true, 2} copies from byte 24, has its tangent at 24 + 8 =
    // 32 and a stride of 48.
    int Stride() const { return TangentOffset() + (tangents ? 16 : 0); }
};

// A single bone stores just its index. More bones store all the weights first and then as many
// indices, so two bones take 4 words per vertex.
int InfluenceWords(int bones) { return bones == 1 ? 1 : 2 * bones; }

// A job over its own buffers; the destination starts filled with a marker so untouched
// bytes show.
struct SkinFixture {
    Layout layout;
    int bones;
    int vertexCount;
    std::vector<float> source, destination;
    std::vector<int32_t> influences;
    // Holds raw pointers into the vectors above, so a test that assigns a whole vector sets the
    // matching pointer again.
    SkinningJobInfo info;

    SkinFixture(Layout l, int bonesPerVertex, int vertices)
        : layout(l), bones(bonesPerVertex), vertexCount(vertices) {
        const int floats = vertices * l.Stride() / 4;
        source.assign(floats, 0.0f);
        destination.assign(floats, -7.0f);
        // A count of 0 would give an empty buffer, so it gets the room of four bones and the job
        // still has influences to point at.
        influences.assign(size_t(vertices) * InfluenceWords(bonesPerVertex < 1 ? 4 : bonesPerVertex), 0);
        info.bonesPerVertex = bonesPerVertex;
        info.influences = influences.data();
        info.boneCount = kBoneCount;
        info.source = source.data();
        info.destination = destination.data();
        info.sourceStride = info.destinationStride = l.Stride();
        info.copyOffset = l.CopyOffset();
        info.copySize = 4 * l.copyWords;
        info.normalOffset = l.NormalOffset();
        info.tangentOffset = l.TangentOffset();
        info.hasNormals = l.normals;
        info.hasTangents = l.tangents;
        info.vertexCount = vertices;
        Matrix4x4f* matrices = info.AllocateBoneMatrices(kBoneCount);
        // With identity as the start, a test sets only the bones it is about and the others leave
        // vertices where they are.
        for (int b = 0; b < kBoneCount; ++b) matrices[b].SetIdentity();
    }
    // The matrices are allocated by the job record and not by a vector, so they have to be
    // released explicitly.
    ~SkinFixture() { info.ReleaseScratch(); }

    // Turns the byte stride into a float index. It uses the layout's own stride, so it does not
    // follow a later change to the strides in info.
    float* Vertex(std::vector<float>& data, int v) { return data.data() + v * layout.Stride() / 4; }
    Vector3f Position(int v) { return Vector3f(Vertex(destination, v)); }
    Vector3f Normal(int v) { return Vector3f(Vertex(destination, v) + 3); }

    // Writes one vertex in the form the kernels read. With one bone the weight is ignored, and
    // with a count of 0 nothing is written.
    void SetInfluence(int v, std::vector<float> weights, std::vector<int> indices) {
        int32_t* slot = influences.data() + size_t(v) * InfluenceWords(bones);
        if (bones == 1) {
            slot[0] = indices[0];
            return;
        }
        for (int k = 0; k < bones; ++k) {
            // Weights and indices share one int32_t array, so the weight goes in as its bit
            // pattern; an assignment would convert 0.75 to 0.
            std::memcpy(&slot[k], &weights[k], sizeof(float));
            slot[bones + k] = indices[k];
        }
    }

    // Fills source, matrices and influences from the given generator, so a fixed seed repeats the
    // same job. The rotation axis has a constant y of 1 before it is scaled, which keeps Normalize
    // away from a zero vector.
    void Randomize(Random& random) {
        for (float& value : source) value = random.Range(-2, 2);
        for (int b = 0; b < kBoneCount; ++b)
            info.boneMatrices[b].SetTRS(
                Vector3f(random.Range(-5, 5), random.Range(-5, 5), random.Range(-5, 5)),
                AxisAngleToQuaternion(Normalize(Vector3f(random.Range(-1, 1), 1, 0.5f)), random.Range(-3, 3)),
                Vector3f(random.Range(0.5f, 2), random.Range(0.5f, 2), random.Range(0.5f, 2)));
        for (int v = 0; v < vertexCount; ++v) {
            std::vector<float> weights(bones > 0 ? bones : 4);
            std::vector<int> indices(weights.size());
            for (size_t k = 0; k < weights.size(); ++k) {
                // The weights are not made to sum to one. Kernels that are compared with each
                // other must agree on such sums too.
                weights[k] = random.Range(0, 1);
                indices[k] = random.RangeInt(0, kBoneCount);
            }
            SetInfluence(v, weights, indices);
        }
    }
};

void ExpectNear(const Vector3f& expected, const Vector3f& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

// The layouts the vector kernels accept: two or four copied words, and tangents only together with
// normals.
const Layout kLayouts[] = {
    {false, false, 2}, {false, false, 4}, {true, false, 2}, {true, false, 4}, {true, true, 2}, {true, true, 4},
};

TEST(MeshSkinningTest, TwoBonesBlendByTheirWeights) {
    for (bool vector : {false, true}) {
        SkinFixture job({true, false, 4}, 2, 1);
        job.info.boneMatrices[1].SetTranslate(Vector3f(4, 0, 0));
        // Bone 1 moves x from 1 to 5 and bone 0 leaves it, so the blend is 0.75 * 5 + 0.25 * 1 =
        // 4.
        job.SetInfluence(0, {0.75f, 0.25f}, {1, 0});
        float* vertex = job.Vertex(job.source, 0);
        vertex[0] = 1, vertex[1] = 2, vertex[2] = 3;
        if (vector)
            ASSERT_TRUE(SkinMeshVectorized(job.info));
        else
            SkinMeshPortable(job.info);
        ExpectNear(Vector3f(4, 2, 3), job.Position(0));
    }
}

TEST(MeshSkinningTest, FourBonesWithAllWeightOnOneEqualOneBone) {
    for (const Layout& layout : kLayouts) {
        Random random(3);
        SkinFixture four(layout, 4, 5), one(layout, 1, 5);
        four.Randomize(random);
        one.source = four.source;
        // The copy above fills the vector of the second fixture, and the job must read from that
        // vector's storage.
        one.info.source = one.source.data();
        for (int b = 0; b < kBoneCount; ++b) one.info.boneMatrices[b] = four.info.boneMatrices[b];
        for (int v = 0; v < 5; ++v) {
            // The three other slots name real bones with weight 0, so a kernel that let them
            // contribute would differ from the one-bone result.
            four.SetInfluence(v, {0, 1, 0, 0}, {0, v, 2, 3});
            one.SetInfluence(v, {1}, {v});
        }
        SkinMeshPortable(four.info);
        SkinMeshPortable(one.info);
        for (size_t i = 0; i < one.destination.size(); ++i) EXPECT_NEAR(one.destination[i], four.destination[i], 1e-5f);
    }
}

// The portable kernels are the oracle of the vector ones, over every layout they share.
TEST(MeshSkinningTest, VectorAndPortableKernelsAgree) {
    for (const Layout& layout : kLayouts)
        for (int bones : {1, 2, 4}) {
            Random random(11 + bones);
            // The vertex count of 23 is odd, so a kernel that takes vertices in groups also has a
            // remainder to get right.
            SkinFixture vector(layout, bones, 23), portable(layout, bones, 23);
            vector.Randomize(random);
            portable.source = vector.source;
            portable.influences = vector.influences;
            portable.info.source = portable.source.data();
            portable.info.influences = portable.influences.data();
            // Each job has its own matrix allocation, so the values are copied and not the
            // pointer; sharing it would release it twice.
            for (int b = 0; b < kBoneCount; ++b) portable.info.boneMatrices[b] = vector.info.boneMatrices[b];
            ASSERT_TRUE(SkinMeshVectorized(vector.info));
            SkinMeshPortable(portable.info);
            for (size_t i = 0; i < vector.destination.size(); ++i)
                ASSERT_NEAR(portable.destination[i], vector.destination[i], 1e-4f)
                    << "bones " << bones << " stride " << layout.Stride() << " float " << i;
        }
}

TEST(MeshSkinningTest, LayoutsOutsideTheVectorKernelsTakeThePortableOnes) {
    struct Case {
        const char* what;
        Layout layout;
        int bones;
        // Bytes added to both strides, which leaves a gap after each vertex.
        int strideChange;
    };
    const Case cases[] = {
        {"one colour", {true, false, 1}, 2, 0},
        {"colour and one texture set", {true, true, 3}, 2, 0},
        {"colour and two texture sets", {true, false, 5}, 4, 0},
        {"nothing copied", {true, false, 0}, 1, 0},
        {"three bones", {true, false, 2}, 3, 0},
        {"padded vertices", {true, false, 2}, 2, 4},
    };
    for (const Case& c : cases) {
        Random random(5);
        SkinFixture job(c.layout, c.bones, 4);
        job.Randomize(random);
        job.info.destinationStride += c.strideChange;
        job.info.sourceStride += c.strideChange;
        // One vertex fewer than allocated makes room for the padding: 3 vertices of 36 bytes need
        // 108, and the buffer has 4 * 32 = 128.
        job.info.vertexCount = 3;
        EXPECT_FALSE(SkinMeshVectorized(job.info)) << c.what;
        for (float value : job.destination) ASSERT_EQ(-7.0f, value) << c.what;
    }
    // Through the job entry the same layout is skinned, copied words included.
    SkinFixture job({true, false, 3}, 1, 2);
    job.info.boneMatrices[0].SetTranslate(Vector3f(0, 1, 0));
    float* vertex = job.Vertex(job.source, 1);
    // Floats 6 to 8 are the three copied words, since position and normal take the first six.
    // Three words is a count the vector kernels refuse, so the entry has to fall back.
    vertex[6] = 0.5f, vertex[7] = 0.25f, vertex[8] = 1.0f;
    SkinningJobEntry(&job.info);
    ExpectNear(Vector3f(0, 1, 0), job.Position(1));
    EXPECT_EQ(0.5f, job.Vertex(job.destination, 1)[6]);
    EXPECT_EQ(1.0f, job.Vertex(job.destination, 1)[8]);
}

TEST(MeshSkinningTest, OtherBoneCountsSkinNothing) {
    // Three bones pass through the fixture like any other count, but neither kind of kernel skins
    // them, so the marker must survive.
    for (int bones : {0, 3, 5}) {
        SkinFixture job({true, true, 2}, bones, 3);
        SkinningJobEntry(&job.info);
        for (float value : job.destination) ASSERT_EQ(-7.0f, value) << bones;
    }
}

TEST(MeshSkinningTest, NormalsAreNotRenormalised) {
    for (bool vector : {false, true}) {
        SkinFixture job({true, true, 2}, 1, 1);
        job.info.boneMatrices[0].SetScale(Vector3f(2, 2, 2));
        float* vertex = job.Vertex(job.source, 0);
        // The normal (0.6, 0.8, 0) has length 1, and the scale of 2 must show up as length 2 in
        // the output.
        vertex[3] = 0.6f, vertex[4] = 0.8f;
        if (vector)
            ASSERT_TRUE(SkinMeshVectorized(job.info));
        else
            SkinMeshPortable(job.info);
        EXPECT_NEAR(2.0f, Magnitude(job.Normal(0)), 1e-5f);
    }
}

TEST(MeshSkinningTest, TangentHandednessIsCopiedAndNeedsNormals) {
    SkinFixture job({true, true, 2}, 1, 1);
    job.info.boneMatrices[0].SetScale(Vector3f(3, 3, 3));
    float* tangent = job.Vertex(job.source, 0) + job.layout.TangentOffset() / 4;
    // The scale of 3 turns x into 3, while the fourth component must stay -1 and not become -3.
    tangent[0] = 1, tangent[3] = -1;
    SkinMeshPortable(job.info);
    const float* skinned = job.Vertex(job.destination, 0) + job.layout.TangentOffset() / 4;
    EXPECT_EQ(3.0f, skinned[0]);
    EXPECT_EQ(-1.0f, skinned[3]);

    // Without normals the tangent is left alone even when the record asks for it.
    SkinFixture positions({true, true, 2}, 1, 1);
    positions.Vertex(positions.source, 0)[positions.layout.TangentOffset() / 4] = 1;
    // Only the flag changes; the offsets and the tangent flag still describe a full vertex. The
    // position is written as 0, which proves the job ran, while normal and tangent keep the
    // marker.
    positions.info.hasNormals = 0;
    SkinningJobEntry(&positions.info);
    EXPECT_EQ(-7.0f, positions.Vertex(positions.destination, 0)[positions.layout.TangentOffset() / 4]);
    EXPECT_EQ(-7.0f, positions.Vertex(positions.destination, 0)[3]);
    EXPECT_EQ(0.0f, positions.Vertex(positions.destination, 0)[0]);
}

TEST(MeshSkinningTest, BoneMatricesAreAlignedAndReplaced) {
    SkinningJobInfo info;
    Matrix4x4f* first = info.AllocateBoneMatrices(3);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 64);
    // A second allocation replaces the first, so the earlier pointer must not be used after this
    // call.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(info.AllocateBoneMatrices(5)) % 64);
    info.ReleaseScratch();
    EXPECT_EQ(nullptr, info.boneMatrices);
    EXPECT_EQ(nullptr, info.AllocateBoneMatrices(0));
}

// The device runs the installed entry on the workers and frees every job's matrices.
TEST(MeshSkinningTest, DeviceJobsOnTheWorkersUseTheInstalledEntry) {
    InstallSkinningJobEntry();
    CreateJobScheduler(3);
    NullGfxDevice device;
    const int kJobs = 8;
    std::vector<std::vector<float>> outputs;
    std::vector<float> source(8 * 2, 1.0f);  // position, normal, two words (a colour-less layout)
    const int32_t influences[2] = {0, 0};
    // Sized before any job takes a pointer, so no output moves while the workers write to it.
    outputs.resize(kJobs, std::vector<float>(10 * 2, 0.0f));
    // The batch is opened with its job count before the first job is queued.
    device.StartSkinningJobs(kJobs);
    for (int j = 0; j < kJobs; ++j) {
        SkinningJobInfo info;
        info.bonesPerVertex = 1;
        info.influences = influences;
        info.boneCount = 1;
        info.source = source.data();
        info.destination = outputs[j].data();
        info.sourceStride = 32;  // position, normal, two words
        info.destinationStride = 40;  // padded: only the portable kernels write this
        info.copyOffset = 24;
        info.copySize = 8;
        info.normalOffset = 12;
        info.hasNormals = 1;
        info.vertexCount = 2;
        // Each job moves x by its own number, so a result written to the wrong output would show.
        info.AllocateBoneMatrices(1)->SetTranslate(Vector3f(float(j), 0, 0));
        EXPECT_TRUE(device.QueueSkinningJob(info, nullptr));
    }
    // Until this returns the workers may still be writing the outputs and reading source and
    // influences.
    device.FinishSkinningJobs();
    for (int j = 0; j < kJobs; ++j) {
        EXPECT_EQ(1.0f + j, outputs[j][0]);
        EXPECT_EQ(1.0f + j, outputs[j][10]);
        // Float 17 is the second copied word of the second vertex: 10 floats of destination stride
        // plus 7.
        EXPECT_EQ(1.0f, outputs[j][17]);
    }
    DestroyJobScheduler();
}

}  // namespace
