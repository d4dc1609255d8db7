/*
 * Compares the vector forms of the vertex kernels with their scalar forms, and both with results
 * worked out by hand. Skinning blends vertices by bone matrices, the transform kernels move
 * vertices by one matrix and copy extra words, and the matrix kernels multiply, transpose and
 * copy. The random tests feed the same input to both forms and find differences between them; the
 * formula tests catch an error that both forms share. Output buffers mostly have one extra word
 * holding kGuard, which reveals a write past the end.
 */
#include "Runtime/GfxDevice/VertexKernels.h"

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// 37 is not a multiple of 2 or 4, so a kernel that takes vertices in groups also has to handle a
// remainder.
const int kVertexCount = 37;
const int kBoneCount = 8;
// Written after the last output vertex; a kernel must leave it alone.
const float kGuard = -12345.0f;

Matrix4x4f RandomMatrix(Random& random) {
    Matrix4x4f m;
    // The axis keeps y = 1 before it is normalized, so its length is never zero. The compiler may
    // evaluate the arguments in another order, so the same seed need not give the same matrix
    // everywhere; the tests do not depend on particular values.
    m.SetTRS(Vector3f(random.Range(-5, 5), random.Range(-5, 5), random.Range(-5, 5)),
             AxisAngleToQuaternion(Normalize(Vector3f(random.Range(-1, 1), 1, random.Range(-1, 1))),
                                   random.Range(-3, 3)),
             Vector3f(random.Range(0.5f, 2), random.Range(0.5f, 2), random.Range(0.5f, 2)));
    return m;
}

std::vector<float> RandomFloats(Random& random, size_t count) {
    std::vector<float> values(count);
    for (float& value : values)
        value = random.Range(-10, 10);
    return values;
}

// Influence records for `bones` per vertex, indices spread over the palette.
std::vector<uint8_t> RandomInfluences(Random& random, int bones, int vertices) {
    std::vector<uint8_t> bytes;
    for (int v = 0; v < vertices; ++v) {
        float weights[4];
        int32_t indices[4];
        for (int b = 0; b < bones; ++b) {
            // The weights are not made to add up to 1, since the kernels do not renormalise them
            // either.
            weights[b] = random.Range(0, 1);
            indices[b] = static_cast<int32_t>(random.Get() % kBoneCount);
        }
        // A record holds all weights and then all indices, 16 bytes for two bones and 32 for four.
        // With one bone there is no weight, only the 4-byte index.
        if (bones > 1)
            bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(weights), reinterpret_cast<uint8_t*>(weights + bones));
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(indices), reinterpret_cast<uint8_t*>(indices + bones));
    }
    return bytes;
}

void ExpectClose(const std::vector<float>& expected, const std::vector<float>& actual, const char* what) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The tolerance grows with the value but never drops below 1e-4: an expected 50 may be off
        // by 0.005. A failed ASSERT leaves only this function, and the calling test goes on.
        const float tolerance = 1e-4f * std::max(1.0f, std::fabs(expected[i]));
        ASSERT_NEAR(expected[i], actual[i], tolerance) << what << " word " << i;
    }
}

struct AlignedMatrices {
    std::vector<Matrix4x4f> matrices;
    explicit AlignedMatrices(Random& random) {
        for (int i = 0; i < kBoneCount; ++i)
            matrices.push_back(RandomMatrix(random));
    }
};

// Indexed by layout number, so the order has to match the layout constants.
const char* kLayoutNames[kSkinLayoutCount] = {"P2", "P4", "PN2", "PN4", "PNT2", "PNT4"};

TEST(VertexKernelsTest, SkinningLayoutStrides) {
    // Position and normal take 12 bytes each and a tangent 16; the digit in the name counts extra
    // 4-byte words. PNT2 is therefore 12 + 12 + 16 + 8 = 48.
    const int strides[kSkinLayoutCount] = {20, 28, 32, 40, 48, 56};
    for (int layout = 0; layout < kSkinLayoutCount; ++layout)
        EXPECT_EQ(strides[layout], SkinLayoutStride(layout)) << kLayoutNames[layout];
}

TEST(VertexKernelsTest, EverySkinningKernelMatchesTheScalarForm) {
    Random random(7);
    AlignedMatrices bones(random);
    const int boneCounts[] = {1, 2, 4};
    for (int bonesPerVertex : boneCounts) {
        for (int layout = 0; layout < kSkinLayoutCount; ++layout) {
            const int words = SkinLayoutStride(layout) / 4;
            const std::vector<float> input = RandomFloats(random, words * kVertexCount);
            const std::vector<uint8_t> influences = RandomInfluences(random, bonesPerVertex, kVertexCount);
            // ExpectClose compares the extra last word as well, so a scalar kernel that overwrote
            // its guard would be noticed there.
            std::vector<float> expected(input.size() + 1, kGuard), actual(input.size() + 1, kGuard);
            const float* end = input.data() + input.size();
            GetSkinningKernel(kKernelFormScalar, bonesPerVertex, layout)(bones.matrices.data(), input.data(), end,
                                                                         influences.data(), expected.data());
            GetSkinningKernel(kKernelFormVector, bonesPerVertex, layout)(bones.matrices.data(), input.data(), end,
                                                                         influences.data(), actual.data());
            EXPECT_EQ(kGuard, actual.back()) << bonesPerVertex << kLayoutNames[layout];
            ExpectClose(expected, actual, kLayoutNames[layout]);
        }
    }
}

TEST(VertexKernelsTest, SkinningFormulas) {
    // One PNT4 vertex: position, normal, four extra words, tangent.
    const float vertex[14] = {1, 2, 3, 0, 1, 0, 11, 12, 13, 14, 1, 0, 0, -1};
    // Bone 0 takes the position (1, 2, 3) to (11, 22, 33) and bone 1 takes it to (2, 4, 6). Half
    // of each gives (6.5, 13, 19.5), the expected value of the last case.
    Matrix4x4f palette[2];
    palette[0].SetTranslate(Vector3f(10, 20, 30));
    palette[1].SetScale(Vector3f(2, 2, 2));
    struct Case {
        int bones;
        std::vector<uint8_t> influence;
        float expected[14];
    };
    // Builds the raw bytes of a two-bone record, because the kernels take influences as untyped
    // bytes whose layout depends on the bone count.
    auto two = [](float w0, float w1, int i0, int i1) {
        BoneInfluence2 record = {{w0, w1}, {i0, i1}};
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
        return std::vector<uint8_t>(bytes, bytes + sizeof(record));
    };
    const int32_t firstBone = 0;
    const uint8_t* first = reinterpret_cast<const uint8_t*>(&firstBone);
    const Case cases[] = {
        // A translation moves the position only.
        {1, std::vector<uint8_t>(first, first + 4), {11, 22, 33, 0, 1, 0, 11, 12, 13, 14, 1, 0, 0, -1}},
        // Weights (1, 0) are the first bone alone.
        {2, two(1, 0, 0, 1), {11, 22, 33, 0, 1, 0, 11, 12, 13, 14, 1, 0, 0, -1}},
        // Half and half, not renormalised: directions grow by 1.5.
        {2, two(0.5f, 0.5f, 0, 1), {6.5f, 13, 19.5f, 0, 1.5f, 0, 11, 12, 13, 14, 1.5f, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        float out[15];
        out[14] = kGuard;
        for (KernelForm form : {kKernelFormScalar, kKernelFormVector}) {
            GetSkinningKernel(form, c.bones, kSkinPNT4)(palette, vertex, vertex + 14, c.influence.data(), out);
            for (int i = 0; i < 14; ++i)
                EXPECT_NEAR(c.expected[i], out[i], 1e-5f) << "form " << form << " word " << i;
            EXPECT_EQ(kGuard, out[14]);
        }
    }
}

TEST(VertexKernelsTest, TransformOutputStrides) {
    // Table A writes the position, B adds the normal and C also the tangent; the number is how
    // many words are copied. C with 3 gives 3 + 3 + 3 + 4 = 13 words, or 52 bytes.
    EXPECT_EQ(12, TransformOutputStride(kTransformA, 0));
    EXPECT_EQ(52, TransformOutputStride(kTransformC, 3));
    EXPECT_EQ(44, TransformOutputStride(kTransformB, 5));
}

TEST(VertexKernelsTest, EveryTransformKernelMatchesTheScalarForm) {
    Random random(11);
    const Matrix4x4f matrix = RandomMatrix(random);
    // Input vertex: position, normal, colour and two uv pairs (5 words), tangent.
    const int inputWords = 3 + 3 + 5 + 4;
    const int stride = 4 * inputWords;
    const std::vector<float> input = RandomFloats(random, inputWords * kVertexCount);
    const float* end = input.data() + input.size();
    for (int table = kTransformA; table <= kTransformC; ++table) {
        for (int k = 0; k <= 5; ++k) {
            const size_t outWords = TransformOutputStride(table, k) / 4 * kVertexCount;
            std::vector<float> expected(outWords + 1, kGuard), actual(outWords + 1, kGuard);
            for (KernelForm form : {kKernelFormScalar, kKernelFormVector}) {
                std::vector<float>& out = form == kKernelFormScalar ? expected : actual;
                // The pointers to the copied words (from 6) and to the tangent (from 11) point
                // into the first vertex, and the stride of 60 bytes leads to the same place in the
                // next. Copying 5 words uses up all that lies between normal and tangent.
                GetTransformKernel(form, table, k)(input.data(), end, input.data() + 6, &matrix, out.data(), stride,
                                                   input.data() + 11);
            }
            EXPECT_EQ(kGuard, expected.back()) << table << k;
            EXPECT_EQ(kGuard, actual.back()) << table << k;
            ExpectClose(expected, actual, "transform");
        }
    }
}

TEST(VertexKernelsTest, TransformTableCWritesPositionNormalCopiesAndTangent) {
    Matrix4x4f matrix;
    // The scale acts before the translation, so the position (1, 1, 1) becomes (2 + 1, 2 + 2, 2 +
    // 3). Directions are scaled but neither moved nor normalised: the normal's z becomes 2, and
    // the tangent's y becomes 2 while its last word 5 is copied.
    matrix.SetTranslate(Vector3f(1, 2, 3));
    matrix.Scale(Vector3f(2, 2, 2));
    const float vertex[15] = {1, 1, 1, 0, 0, 1, 7, 8, 9, 0, 0, 0, 1, 0, 5};
    float out[14];
    TransformVerticesC3(vertex, vertex + 15, vertex + 6, &matrix, out, sizeof(vertex), vertex + 11);
    const float expected[13] = {3, 4, 5, 0, 0, 2, 7, 8, 9, 0, 2, 0, 5};
    for (int i = 0; i < 13; ++i)
        EXPECT_FLOAT_EQ(expected[i], out[i]) << i;
}

TEST(VertexKernelsTest, MatrixKernelsAgreeWithTheMatrixClass) {
    Random random(3);
    const Matrix4x4f a = RandomMatrix(random), b = RandomMatrix(random), base = RandomMatrix(random);
    const Matrix4x4f product = a * b;
    for (KernelForm form : {kKernelFormScalar, kKernelFormVector}) {
        const MatrixKernels& kernels = GetMatrixKernels(form);
        Matrix4x4f out;
        kernels.multiply(a.m_Data, b.m_Data, out.m_Data);
        EXPECT_TRUE(CompareApproximately(product, out, 1e-4f)) << form;
        // The output may be one of the inputs.
        Matrix4x4f aliasA = a, aliasB = b;
        // A kernel that wrote results before it had read all its input would spoil these products.
        // They are compared bit by bit with the separate output, so aliasing may not change even
        // the rounding.
        kernels.multiply(aliasA.m_Data, b.m_Data, aliasA.m_Data);
        kernels.multiply(a.m_Data, aliasB.m_Data, aliasB.m_Data);
        EXPECT_EQ(0, std::memcmp(out.m_Data, aliasA.m_Data, 64)) << form;
        EXPECT_EQ(0, std::memcmp(out.m_Data, aliasB.m_Data, 64)) << form;

        Matrix4x4f transposed;
        kernels.transpose(a.m_Data, transposed.m_Data);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(a.Get(r, c), transposed.Get(c, r));
        Matrix4x4f copy;
        kernels.copy(a.m_Data, copy.m_Data);
        EXPECT_EQ(0, std::memcmp(a.m_Data, copy.m_Data, 64));

        Matrix4x4f lefts[3] = {a, b, base}, rights[3] = {b, base, a}, outs[3];
        kernels.multiplyArrayWithBase(&base, lefts, rights, outs, 3);
        // The base is applied on the left of each product. Two multiplications add up more
        // rounding error, so the tolerance is wider than for a single one.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(CompareApproximately(base * (lefts[i] * rights[i]), outs[i], 1e-3f)) << form << " " << i;
    }
}

}  // namespace
