/*
 * Transforms vertex streams and 4x4 matrices with kernels that exist as scalar code and, where
 * NEON or SSE2 is available, as a vector version of the same formulas. The getters pick a kernel
 * from constant tables by form and shape; the named entry points at the end ask for the vector
 * form and get the scalar one where there is none. Skinning blends bone matrices per vertex, then
 * transforms position, normal and tangent and copies the other words. Matrices are column-major
 * with the translation in elements 12 to 14, and no mutable state is shared.
 */
#include "Runtime/GfxDevice/VertexKernels.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__ARM_NEON)
#include <arm_neon.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Layout shape of a skinning layout: normal present, tangent present, extra words.
struct SkinShape {
    bool normal;
    bool tangent;
    // Number of 4-byte words that pass through unchanged; they sit after the normal, or after the
    // position when there is none, and before the tangent.
    int extra;
};

// Indexed by the layout constant, so the rows must keep the order of the kernel tables below. The
// last row is 3 position + 3 normal + 4 extra + 4 tangent words, a 56-byte vertex.
constexpr SkinShape kSkinShapes[kSkinLayoutCount] = {
    {false, false, 2}, {false, false, 4}, {true, false, 2}, {true, false, 4}, {true, true, 2}, {true, true, 4},
};

// Bytes per vertex in the influence stream. A single bone has no weight, just a 4-byte index; the
// other sizes must equal the 8 bytes per bone that SkinVector steps by, 16 and 32, or the two
// forms would read different influences.
int InfluenceSize(int bones) {
    return bones == 1 ? 4 : bones == 2 ? static_cast<int>(sizeof(BoneInfluence2)) : static_cast<int>(sizeof(BoneInfluence4));
}

// ---- Scalar reference ----

void BlendBonesScalar(const Matrix4x4f* bones, int boneCount, const uint8_t* influence, float m[16]) {
    if (boneCount == 1) {
        int32_t index;
        std::memcpy(&index, influence, 4);
        std::memcpy(m, bones[index].m_Data, 64);
        return;
    }
    // The weights come first, then the indices, so with four bones the indices start 16 bytes in.
    // Weights are used as given, without normalizing: 0.75 and 0.25 over x translations 4 and 8
    // give 3 + 2 = 5.
    const float* weights = reinterpret_cast<const float*>(influence);
    const int32_t* indices = reinterpret_cast<const int32_t*>(influence + 4 * boneCount);
    for (int e = 0; e < 16; ++e) {
        float sum = 0.0f;
        for (int b = 0; b < boneCount; ++b)
            sum += weights[b] * bones[indices[b]].m_Data[e];
        m[e] = sum;
    }
}

// A direction leaves out the translation, so moving a bone doesn't bend its normals. The bottom
// row is ignored and there is no divide by w, which limits the matrices to affine ones. The local
// result lets in and out be the same address; otherwise the first sum would overwrite an input of
// the second.
void ApplyScalar(const float m[16], const float* in, float* out, bool point) {
    float result[3];
    for (int r = 0; r < 3; ++r)
        result[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + (point ? m[12 + r] : 0.0f);
    std::memcpy(out, result, sizeof(result));
}

void SkinScalar(int boneCount, int layout, const Matrix4x4f* bones, const void* inBegin, const void* inEnd,
                const void* influences, void* out) {
    const SkinShape shape = kSkinShapes[layout];
    const int stride = SkinLayoutStride(layout);
    const uint8_t* in = static_cast<const uint8_t*>(inBegin);
    const uint8_t* end = static_cast<const uint8_t*>(inEnd);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    uint8_t* dst = static_cast<uint8_t*>(out);
    // Input and output advance by the same stride because skinning keeps the layout. The end is
    // tested at vertex starts, so the range has to be a whole number of vertices; an empty range
    // writes nothing.
    for (; in < end; in += stride, dst += stride, influence += InfluenceSize(boneCount)) {
        float m[16];
        BlendBonesScalar(bones, boneCount, influence, m);
        const float* src = reinterpret_cast<const float*>(in);
        float* result = reinterpret_cast<float*>(dst);
        ApplyScalar(m, src, result, true);
        int word = 3;
        if (shape.normal) {
            // The normal goes through the same blended matrix and is not renormalized, so its
            // length follows the matrix's scale.
            ApplyScalar(m, src + 3, result + 3, false);
            word = 6;
        }
        std::memcpy(result + word, src + word, 4 * shape.extra);
        word += shape.extra;
        if (shape.tangent) {
            ApplyScalar(m, src + word, result + word, false);
            result[word + 3] = src[word + 3];
        }
    }
}

// Unlike skinning, this packs its output: in, copySource and tangents are separate cursors that
// step by the one source stride, while dst moves on by just the words written. A normal must
// directly follow the position in the input. tangents is read for kTransformC alone.
void TransformScalar(int table, int copied, const void* inBegin, const void* inEnd, const void* copySource,
                     const Matrix4x4f* matrix, void* out, int stride, const void* tangents) {
    const uint8_t* in = static_cast<const uint8_t*>(inBegin);
    const uint8_t* end = static_cast<const uint8_t*>(inEnd);
    const uint8_t* copy = static_cast<const uint8_t*>(copySource);
    const uint8_t* tangent = static_cast<const uint8_t*>(tangents);
    float* dst = static_cast<float*>(out);
    const float* m = matrix->m_Data;
    for (; in < end; in += stride, copy += stride, tangent += stride) {
        const float* src = reinterpret_cast<const float*>(in);
        ApplyScalar(m, src, dst, true);
        dst += 3;
        if (table != kTransformA) {
            ApplyScalar(m, src + 3, dst, false);
            dst += 3;
        }
        std::memcpy(dst, copy, 4 * copied);
        dst += copied;
        if (table == kTransformC) {
            const float* t = reinterpret_cast<const float*>(tangent);
            ApplyScalar(m, t, dst, false);
            dst[3] = t[3];
            dst += 4;
        }
    }
}

// memmove handles overlapping ranges, matching CopyVector, which loads all 16 floats before its
// first store.
void CopyScalar(const float* src, float* dst) { std::memmove(dst, src, 64); }

// Built in a temporary so dst may be src: written in place, element 1 would be overwritten by
// element 4 before its own value had moved.
void TransposeScalar(const float* src, float* dst) {
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[4 * r + c] = src[4 * c + r];
    std::memcpy(dst, t, 64);
}

// Column c of the result is a applied to column c of b, so transforming by the product applies b
// first, then a. The temporary lets out be a or b.
void MultiplyScalar(const float* a, const float* b, float* out) {
    float t[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[4 * c + r] = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2] + a[12 + r] * b[4 * c + 3];
    std::memcpy(out, t, 64);
}

// Computes base * a[i] * b[i]. The product is local, so out may be the same array as a or b, but
// base is read again for each element and must not lie inside out, or later elements would use a
// changed base.
void MultiplyArrayWithBaseScalar(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                 int count) {
    for (int i = 0; i < count; ++i) {
        float product[16];
        MultiplyScalar(a[i].m_Data, b[i].m_Data, product);
        MultiplyScalar(base->m_Data, product, out[i].m_Data);
    }
}

// ---- Vector form: the same formulas over four-float registers ----

#if defined(__ARM_NEON)
typedef float32x4_t Float4;
inline Float4 Load4(const float* p) { return vld1q_f32(p); }
inline Float4 Splat(float v) { return vdupq_n_f32(v); }
inline Float4 Mul(Float4 a, Float4 b) { return vmulq_f32(a, b); }
inline Float4 MulAdd(Float4 acc, Float4 a, Float4 b) { return vmlaq_f32(acc, a, b); }
inline void Store4(float* p, Float4 v) { vst1q_f32(p, v); }
// Writes exactly 12 bytes. A four-float store would also touch the word after the triple, which
// for the last position-only vertex lies past the end of the output.
inline void Store3(float* p, Float4 v) {
    vst1_f32(p, vget_low_f32(v));
    vst1q_lane_f32(p + 2, v, 2);
}
// For columns a, b, c, d, vtrnq turns lo into {a0 b0 a2 b2} and {a1 b1 a3 b3}, and hi likewise for
// c and d. Joining low halves then gives {a0 b0 c0 d0}, joining high halves {a2 b2 c2 d2}.
inline void Transpose4(Float4& c0, Float4& c1, Float4& c2, Float4& c3) {
    float32x4x2_t lo = vtrnq_f32(c0, c1);
    float32x4x2_t hi = vtrnq_f32(c2, c3);
    c0 = vcombine_f32(vget_low_f32(lo.val[0]), vget_low_f32(hi.val[0]));
    c1 = vcombine_f32(vget_low_f32(lo.val[1]), vget_low_f32(hi.val[1]));
    c2 = vcombine_f32(vget_high_f32(lo.val[0]), vget_high_f32(hi.val[0]));
    c3 = vcombine_f32(vget_high_f32(lo.val[1]), vget_high_f32(hi.val[1]));
}
#define ORVEX_HAS_VECTOR_KERNELS 1
#elif defined(__SSE2__)
typedef __m128 Float4;
inline Float4 Load4(const float* p) { return _mm_loadu_ps(p); }
inline Float4 Splat(float v) { return _mm_set1_ps(v); }
inline Float4 Mul(Float4 a, Float4 b) { return _mm_mul_ps(a, b); }
inline Float4 MulAdd(Float4 acc, Float4 a, Float4 b) { return _mm_add_ps(acc, _mm_mul_ps(a, b)); }
inline void Store4(float* p, Float4 v) { _mm_storeu_ps(p, v); }
inline void Store3(float* p, Float4 v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    _mm_store_ss(p + 2, _mm_movehl_ps(v, v));
}
inline void Transpose4(Float4& c0, Float4& c1, Float4& c2, Float4& c3) { _MM_TRANSPOSE4_PS(c0, c1, c2, c3); }
#define ORVEX_HAS_VECTOR_KERNELS 1
#endif

#if defined(ORVEX_HAS_VECTOR_KERNELS)

// One matrix held in registers, a column in each, so a transform is a sum of columns scaled by the
// input's components.
struct Columns {
    Float4 c[4];
};

inline Columns LoadColumns(const float* m) { return {{Load4(m), Load4(m + 4), Load4(m + 8), Load4(m + 12)}}; }

// Components are splatted one by one so that no load reads past the three floats.
inline Float4 ApplyPoint(const Columns& m, const float* p) {
    // The sum starts from the translation column, which stands for a w of 1. The scalar form adds
    // it last, so rounding may make the two forms differ in the last bits.
    return MulAdd(MulAdd(MulAdd(m.c[3], m.c[0], Splat(p[0])), m.c[1], Splat(p[1])), m.c[2], Splat(p[2]));
}
inline Float4 ApplyDirection(const Columns& m, const float* d) {
    return MulAdd(MulAdd(Mul(m.c[0], Splat(d[0])), m.c[1], Splat(d[1])), m.c[2], Splat(d[2]));
}

template <int Bones>
inline Columns BlendBones(const Matrix4x4f* bones, const uint8_t* influence) {
    if (Bones == 1) {
        int32_t index;
        std::memcpy(&index, influence, 4);
        return LoadColumns(bones[index].m_Data);
    }
    const float* weights = reinterpret_cast<const float*>(influence);
    const int32_t* indices = reinterpret_cast<const int32_t*>(influence + 4 * Bones);
    Columns m;
    // The first bone is multiplied in directly rather than added to zero, which saves an addition
    // per column; the loop below therefore starts at bone 1.
    const float* first = bones[indices[0]].m_Data;
    const Float4 w0 = Splat(weights[0]);
    for (int c = 0; c < 4; ++c)
        m.c[c] = Mul(Load4(first + 4 * c), w0);
    for (int b = 1; b < Bones; ++b) {
        const float* bone = bones[indices[b]].m_Data;
        const Float4 w = Splat(weights[b]);
        for (int c = 0; c < 4; ++c)
            m.c[c] = MulAdd(m.c[c], Load4(bone + 4 * c), w);
    }
    return m;
}

template <int Bones, int Layout>
void SkinVector(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out) {
    constexpr SkinShape shape = kSkinShapes[Layout];
    // Must agree with SkinLayoutStride: the shape {true, false, 2} gives 3 + 3 + 2 = 8 words, 32
    // bytes in both.
    constexpr int words = 3 + (shape.normal ? 3 : 0) + shape.extra + (shape.tangent ? 4 : 0);
    constexpr int influenceSize = Bones == 1 ? 4 : 4 * 2 * Bones;
    const uint8_t* in = static_cast<const uint8_t*>(inBegin);
    const uint8_t* end = static_cast<const uint8_t*>(inEnd);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    float* dst = static_cast<float*>(out);
    for (; in < end; in += 4 * words, dst += words, influence += influenceSize) {
        // A hint for 256 bytes ahead, eight 32-byte vertices; prefetching past the end of the
        // buffer does not fault.
        __builtin_prefetch(in + 256);
        const Columns m = BlendBones<Bones>(bones, influence);
        const float* src = reinterpret_cast<const float*>(in);
        Store3(dst, ApplyPoint(m, src));
        int word = 3;
        if (shape.normal) {
            Store3(dst + 3, ApplyDirection(m, src + 3));
            word = 6;
        }
        std::memcpy(dst + word, src + word, 4 * shape.extra);
        word += shape.extra;
        if (shape.tangent) {
            Store3(dst + word, ApplyDirection(m, src + word));
            dst[word + 3] = src[word + 3];
        }
    }
}

// Table and Copied are fixed per instance, so the branches depend on no run-time value. With
// kTransformC and two copied words a vertex comes out as 3 + 3 + 2 + 4 = 12 words, 48 bytes,
// whatever the source stride is.
template <int Table, int Copied>
void TransformVector(const void* inBegin, const void* inEnd, const void* copySource, const Matrix4x4f* matrix,
                     void* out, int stride, const void* tangents) {
    const uint8_t* in = static_cast<const uint8_t*>(inBegin);
    const uint8_t* end = static_cast<const uint8_t*>(inEnd);
    const uint8_t* copy = static_cast<const uint8_t*>(copySource);
    const uint8_t* tangent = static_cast<const uint8_t*>(tangents);
    float* dst = static_cast<float*>(out);
    const Columns m = LoadColumns(matrix->m_Data);
    for (; in < end; in += stride, copy += stride, tangent += stride) {
        __builtin_prefetch(in + 256);
        const float* src = reinterpret_cast<const float*>(in);
        Store3(dst, ApplyPoint(m, src));
        dst += 3;
        if (Table != kTransformA) {
            Store3(dst, ApplyDirection(m, src + 3));
            dst += 3;
        }
        std::memcpy(dst, copy, 4 * Copied);
        dst += Copied;
        if (Table == kTransformC) {
            const float* t = reinterpret_cast<const float*>(tangent);
            Store3(dst, ApplyDirection(m, t));
            dst[3] = t[3];
            dst += 4;
        }
    }
}

void CopyVector(const float* src, float* dst) {
    const Float4 c0 = Load4(src), c1 = Load4(src + 4), c2 = Load4(src + 8), c3 = Load4(src + 12);
    Store4(dst, c0);
    Store4(dst + 4, c1);
    Store4(dst + 8, c2);
    Store4(dst + 12, c3);
}

void TransposeVector(const float* src, float* dst) {
    Float4 c0 = Load4(src), c1 = Load4(src + 4), c2 = Load4(src + 8), c3 = Load4(src + 12);
    Transpose4(c0, c1, c2, c3);
    Store4(dst, c0);
    Store4(dst + 4, c1);
    Store4(dst + 8, c2);
    Store4(dst + 12, c3);
}

// Every input is in registers before the first store, so out may alias a or b.
void MultiplyVector(const float* a, const float* b, float* out) {
    const Columns m = LoadColumns(a);
    Float4 result[4];
    for (int c = 0; c < 4; ++c) {
        const float* column = b + 4 * c;
        result[c] = MulAdd(MulAdd(MulAdd(Mul(m.c[0], Splat(column[0])), m.c[1], Splat(column[1])), m.c[2],
                                  Splat(column[2])),
                           m.c[3], Splat(column[3]));
    }
    for (int c = 0; c < 4; ++c)
        Store4(out + 4 * c, result[c]);
}

void MultiplyArrayWithBaseVector(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                 int count) {
    for (int i = 0; i < count; ++i) {
        float product[16];
        MultiplyVector(a[i].m_Data, b[i].m_Data, product);
        MultiplyVector(base->m_Data, product, out[i].m_Data);
    }
}

// Lookup is by position and the entries share one signature, so a swapped pair would still compile
// but walk the vertices with the wrong shape. Keep the order of the kSkin constants.
#define ORVEX_SKIN_ROW(bones)                                                                                    \
    {SkinVector<bones, kSkinP2>, SkinVector<bones, kSkinP4>, SkinVector<bones, kSkinPN2>,                       \
     SkinVector<bones, kSkinPN4>, SkinVector<bones, kSkinPNT2>, SkinVector<bones, kSkinPNT4>}
// Rows stand for 1, 2 and 4 bones, as BoneRow numbers them.
const SkinningKernel kVectorSkinning[3][kSkinLayoutCount] = {ORVEX_SKIN_ROW(1), ORVEX_SKIN_ROW(2), ORVEX_SKIN_ROW(4)};
#undef ORVEX_SKIN_ROW

#define ORVEX_TRANSFORM_ROW(table)                                                                              \
    {TransformVector<table, 0>, TransformVector<table, 1>, TransformVector<table, 2>,                          \
     TransformVector<table, 3>, TransformVector<table, 4>, TransformVector<table, 5>}
const TransformKernel kVectorTransform[3][6] = {ORVEX_TRANSFORM_ROW(kTransformA), ORVEX_TRANSFORM_ROW(kTransformB),
                                                ORVEX_TRANSFORM_ROW(kTransformC)};
#undef ORVEX_TRANSFORM_ROW

// Filled by position; copy and transpose have the same signature, so a swap here would compile
// unnoticed.
const MatrixKernels kVectorMatrix = {CopyVector, TransposeVector, MultiplyVector, MultiplyArrayWithBaseVector};

#endif

// The scalar table goes through one function per kernel shape.
template <int Bones, int Layout>
void SkinScalarEntry(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences,
                     void* out) {
    // Turns the template arguments into ordinary ones, giving SkinScalar a separate address per
    // shape with the same signature as the vector kernels.
    SkinScalar(Bones, Layout, bones, inBegin, inEnd, influences, out);
}

template <int Table, int Copied>
void TransformScalarEntry(const void* inBegin, const void* inEnd, const void* copySource, const Matrix4x4f* matrix,
                          void* out, int stride, const void* tangents) {
    TransformScalar(Table, Copied, inBegin, inEnd, copySource, matrix, out, stride, tangents);
}

#define ORVEX_SKIN_ROW(bones)                                                                                    \
    {SkinScalarEntry<bones, kSkinP2>, SkinScalarEntry<bones, kSkinP4>, SkinScalarEntry<bones, kSkinPN2>,        \
     SkinScalarEntry<bones, kSkinPN4>, SkinScalarEntry<bones, kSkinPNT2>, SkinScalarEntry<bones, kSkinPNT4>}
const SkinningKernel kScalarSkinning[3][kSkinLayoutCount] = {ORVEX_SKIN_ROW(1), ORVEX_SKIN_ROW(2), ORVEX_SKIN_ROW(4)};
#undef ORVEX_SKIN_ROW

#define ORVEX_TRANSFORM_ROW(table)                                                                              \
    {TransformScalarEntry<table, 0>, TransformScalarEntry<table, 1>, TransformScalarEntry<table, 2>,           \
     TransformScalarEntry<table, 3>, TransformScalarEntry<table, 4>, TransformScalarEntry<table, 5>}
const TransformKernel kScalarTransform[3][6] = {ORVEX_TRANSFORM_ROW(kTransformA), ORVEX_TRANSFORM_ROW(kTransformB),
                                                ORVEX_TRANSFORM_ROW(kTransformC)};
#undef ORVEX_TRANSFORM_ROW

const MatrixKernels kScalarMatrix = {CopyScalar, TransposeScalar, MultiplyScalar, MultiplyArrayWithBaseScalar};

// Maps 1, 2 and 4 to rows 0, 1 and 2. Three influences have no kernel of their own; they can be
// expressed as four with one weight of 0.
int BoneRow(int bones) {
    assert(bones == 1 || bones == 2 || bones == 4);
    return bones == 4 ? 2 : bones - 1;
}

}  // namespace

// Bytes per vertex, for input and output alike: {false, false, 2} gives 4 * (3 + 2) = 20.
int SkinLayoutStride(int layout) {
    assert(layout >= 0 && layout < kSkinLayoutCount);
    const SkinShape shape = kSkinShapes[layout];
    return 4 * (3 + (shape.normal ? 3 : 0) + shape.extra + (shape.tangent ? 4 : 0));
}

// Independent of the source stride, as the output is packed: kTransformB with one copied word
// gives 4 * (3 + 3 + 1) = 28 bytes.
int TransformOutputStride(int table, int copiedWords) {
    return 4 * (3 + (table != kTransformA ? 3 : 0) + copiedWords + (table == kTransformC ? 4 : 0));
}

SkinningKernel GetSkinningKernel(KernelForm form, int bones, int layout) {
    assert(layout >= 0 && layout < kSkinLayoutCount);
#if defined(ORVEX_HAS_VECTOR_KERNELS)
    // Where no vector form is compiled in, this test is gone and the call ends at the scalar
    // table, so callers need no platform check. The two getters below work the same way.
    if (form == kKernelFormVector)
        return kVectorSkinning[BoneRow(bones)][layout];
#endif
    (void)form;
    return kScalarSkinning[BoneRow(bones)][layout];
}

TransformKernel GetTransformKernel(KernelForm form, int table, int copiedWords) {
    // The table constant is used directly as the row and the word count as the column, so
    // kTransformA to kTransformC must stay 0 to 2.
    assert(table >= kTransformA && table <= kTransformC && copiedWords >= 0 && copiedWords <= 5);
#if defined(ORVEX_HAS_VECTOR_KERNELS)
    if (form == kKernelFormVector)
        return kVectorTransform[table][copiedWords];
#endif
    (void)form;
    return kScalarTransform[table][copiedWords];
}

const MatrixKernels& GetMatrixKernels(KernelForm form) {
#if defined(ORVEX_HAS_VECTOR_KERNELS)
    if (form == kKernelFormVector)
        return kVectorMatrix;
#endif
    (void)form;
    return kScalarMatrix;
}

// Pasting builds both names from the arguments: (2, PN4) defines SkinVertices2PN4, which looks up
// kSkinPN4 in the two-bone row. The lookup runs once per call, not per vertex.
#define ORVEX_DEFINE_SKIN_KERNEL(bones, layout)                                                                \
    void SkinVertices##bones##layout(const Matrix4x4f* boneMatrices, const void* inBegin, const void* inEnd,    \
                                     const void* influences, void* out) {                                       \
        GetSkinningKernel(kKernelFormVector, bones, kSkin##layout)(boneMatrices, inBegin, inEnd, influences, out); \
    }
#define ORVEX_DEFINE_SKIN_KERNELS(bones)                                                                        \
    ORVEX_DEFINE_SKIN_KERNEL(bones, P2)                                                                         \
    ORVEX_DEFINE_SKIN_KERNEL(bones, P4)                                                                         \
    ORVEX_DEFINE_SKIN_KERNEL(bones, PN2)                                                                        \
    ORVEX_DEFINE_SKIN_KERNEL(bones, PN4)                                                                        \
    ORVEX_DEFINE_SKIN_KERNEL(bones, PNT2)                                                                       \
    ORVEX_DEFINE_SKIN_KERNEL(bones, PNT4)
ORVEX_DEFINE_SKIN_KERNELS(1)
ORVEX_DEFINE_SKIN_KERNELS(2)
ORVEX_DEFINE_SKIN_KERNELS(4)
#undef ORVEX_DEFINE_SKIN_KERNELS
#undef ORVEX_DEFINE_SKIN_KERNEL

#define ORVEX_DEFINE_TRANSFORM_KERNELS(table, tableIndex)                                                       \
    ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, 0)                                                         \
    ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, 1)                                                         \
    ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, 2)                                                         \
    ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, 3)                                                         \
    ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, 4)                                                         \
    ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, 5)
#define ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, k)                                                     \
    void TransformVertices##table##k(const void* inBegin, const void* inEnd, const void* copySource,            \
                                     const Matrix4x4f* matrix, void* out, int stride) {                         \
        GetTransformKernel(kKernelFormVector, tableIndex, k)(inBegin, inEnd, copySource, matrix, out, stride,   \
                                                             nullptr);                                          \
    }
ORVEX_DEFINE_TRANSFORM_KERNELS(A, kTransformA)
ORVEX_DEFINE_TRANSFORM_KERNELS(B, kTransformB)
#undef ORVEX_DEFINE_TRANSFORM_KERNEL
#define ORVEX_DEFINE_TRANSFORM_KERNEL(table, tableIndex, k)                                                     \
    void TransformVertices##table##k(const void* inBegin, const void* inEnd, const void* copySource,            \
                                     const Matrix4x4f* matrix, void* out, int stride, const void* tangents) {   \
        GetTransformKernel(kKernelFormVector, tableIndex, k)(inBegin, inEnd, copySource, matrix, out, stride,   \
                                                             tangents);                                         \
    }
ORVEX_DEFINE_TRANSFORM_KERNELS(C, kTransformC)
#undef ORVEX_DEFINE_TRANSFORM_KERNEL
#undef ORVEX_DEFINE_TRANSFORM_KERNELS

void CopyMatrix4x4(const float* src, float* dst) { GetMatrixKernels(kKernelFormVector).copy(src, dst); }
// dst may be src, as both forms read the whole matrix before writing.
void TransposeMatrix4x4(const float* src, float* dst) { GetMatrixKernels(kKernelFormVector).transpose(src, dst); }
void MultiplyMatrices4x4(const float* a, const float* b, float* out) {
    GetMatrixKernels(kKernelFormVector).multiply(a, b, out);
}
void MultiplyMatrixArrayWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                 int count) {
    GetMatrixKernels(kKernelFormVector).multiplyArrayWithBase(base, a, b, out, count);
}
