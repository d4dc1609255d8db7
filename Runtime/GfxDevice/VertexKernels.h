#pragma once

#include "Runtime/Math/Matrix4x4.h"

// The inner loops of CPU skinning, CPU vertex transformation and 4x4 matrix arithmetic.
// Each exists in a plain scalar form (the reference) and a vector form: NEON on ARM, SSE2
// on x86_64, the scalar form elsewhere. The named kernels below are the vector forms.
//
// Callers guarantee a non-empty vertex range, 16-byte aligned bone matrices and an output
// that does not overlap the input. A kernel writes nothing past its last output vertex.

enum KernelForm { kKernelFormScalar, kKernelFormVector };

// Skinning layouts: position, [normal], 2 or 4 extra words, [tangent]; 32-bit components.
enum SkinLayout { kSkinP2, kSkinP4, kSkinPN2, kSkinPN4, kSkinPNT2, kSkinPNT4, kSkinLayoutCount };
int SkinLayoutStride(int layout);

// Bone influences: 1 bone an int index; 2 bones {w0, w1, i0, i1}; 4 bones {w0..w3, i0..i3}.
struct BoneInfluence2 {
    float weight[2];
    int index[2];
};
struct BoneInfluence4 {
    float weight[4];
    int index[4];
};

typedef void (*SkinningKernel)(const Matrix4x4f* boneMatrices, const void* inBegin, const void* inEnd,
                               const void* influences, void* out);
// bones is 1, 2 or 4.
SkinningKernel GetSkinningKernel(KernelForm form, int bones, int layout);

// Transform output tables: A position; B position, normal; C position, normal, tangent. The
// k copied words (0..5) follow the position or normal; C's tangent comes last.
enum TransformTable { kTransformA, kTransformB, kTransformC };
int TransformOutputStride(int table, int copiedWords);

typedef void (*TransformKernel)(const void* inBegin, const void* inEnd, const void* copySource,
                                const Matrix4x4f* matrix, void* out, int stride, const void* tangents);
// tangents is read by table C only.
TransformKernel GetTransformKernel(KernelForm form, int table, int copiedWords);

struct MatrixKernels {
    void (*copy)(const float* src, float* dst);
    void (*transpose)(const float* src, float* dst);
    // out = a x b; out may be a or b.
    void (*multiply)(const float* a, const float* b, float* out);
    // out[i] = base x (a[i] x b[i]).
    void (*multiplyArrayWithBase)(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                  Matrix4x4f* out, int count);
};
const MatrixKernels& GetMatrixKernels(KernelForm form);

#define ORVEX_DECLARE_SKIN_KERNEL(name)                                                                  \
    void name(const Matrix4x4f* boneMatrices, const void* inBegin, const void* inEnd, const void* influences, \
              void* out);
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices1P2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices1P4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices1PN2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices1PN4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices1PNT2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices1PNT4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices2P2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices2P4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices2PN2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices2PN4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices2PNT2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices2PNT4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices4P2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices4P4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices4PN2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices4PN4)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices4PNT2)
ORVEX_DECLARE_SKIN_KERNEL(SkinVertices4PNT4)
#undef ORVEX_DECLARE_SKIN_KERNEL

#define ORVEX_DECLARE_TRANSFORM_KERNEL(name)                                                            \
    void name(const void* inBegin, const void* inEnd, const void* copySource, const Matrix4x4f* matrix, \
              void* out, int stride);
#define ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL(name)                                                    \
    void name(const void* inBegin, const void* inEnd, const void* copySource, const Matrix4x4f* matrix, \
              void* out, int stride, const void* tangents);
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesA0)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesA1)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesA2)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesA3)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesA4)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesA5)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesB0)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesB1)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesB2)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesB3)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesB4)
ORVEX_DECLARE_TRANSFORM_KERNEL(TransformVerticesB5)
ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL(TransformVerticesC0)
ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL(TransformVerticesC1)
ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL(TransformVerticesC2)
ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL(TransformVerticesC3)
ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL(TransformVerticesC4)
ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL(TransformVerticesC5)
#undef ORVEX_DECLARE_TRANSFORM_KERNEL
#undef ORVEX_DECLARE_TANGENT_TRANSFORM_KERNEL

void CopyMatrix4x4(const float* src, float* dst);
void TransposeMatrix4x4(const float* src, float* dst);
void MultiplyMatrices4x4(const float* a, const float* b, float* out);
void MultiplyMatrixArrayWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                 Matrix4x4f* out, int count);
