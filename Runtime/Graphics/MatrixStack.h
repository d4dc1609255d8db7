#pragma once

#include "Runtime/Math/Matrix4x4.h"

// A stack of at most 16 matrices; the top is the current one.
class MatrixStack {
public:
    enum { kMaxDepth = 16 };

    MatrixStack() { Reset(); }

    void Reset();
    // Stores m in the current top and opens a new top above it.
    void Push(const Matrix4x4f& matrix);
    void Pop();
    Matrix4x4f& GetMatrix() { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int m_Depth = 1;
};
