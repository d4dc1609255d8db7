/*
 * Keeps a fixed array whose current matrix is at m_Depth - 1.
 */
#include "Runtime/Graphics/MatrixStack.h"

#include "Runtime/Utilities/LogAssert.h"

void MatrixStack::Reset() {
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix) {
    if (m_Depth >= kMaxDepth) {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    // The new top keeps whatever it last held until the caller writes it.
    ++m_Depth;
}

void MatrixStack::Pop() {
    if (m_Depth <= 1) {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}
