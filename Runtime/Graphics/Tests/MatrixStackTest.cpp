/*
 * Checks both ends of a matrix stack: a push beyond depth 16 leaves the top matrix as it was, a
 * pop at the base leaves the depth at 1, and both report a message.
 */
#include "Runtime/Graphics/MatrixStack.h"

#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

TEST(MatrixStackTest, HoldsFifteenPushesAboveTheBase) {
    MatrixStack stack;
    ReportLog log;
    for (int i = 1; i <= 15; ++i) {
        Matrix4x4f m;
        m.m_Data[12] = static_cast<float>(i);
        stack.Push(m);
        stack.GetMatrix().m_Data[12] = 100.0f + i;
    }
    EXPECT_TRUE(ReportLog::Messages().empty());
    EXPECT_EQ(16, stack.GetDepth());
    stack.Push(Matrix4x4f());
    EXPECT_EQ((std::vector<std::string>{"Matrix stack full depth reached"}), ReportLog::Messages());
    EXPECT_EQ(115.0f, stack.GetMatrix().m_Data[12]) << "unchanged";
    stack.Pop();
    // Pop restores the value 15 as it was handed to the fifteenth push, neither the 115 edited in
    // afterwards nor the 114 left by the edit before it.
    EXPECT_EQ(15.0f, stack.GetMatrix().m_Data[12]) << "the matrix that push stored";
}

TEST(MatrixStackTest, PopAtTheBaseReportsAndResetRestoresIdentity) {
    MatrixStack stack;
    stack.GetMatrix().m_Data[0] = 3.0f;
    ReportLog log;
    stack.Pop();
    EXPECT_EQ((std::vector<std::string>{"Matrix stack empty"}), ReportLog::Messages());
    EXPECT_EQ(1, stack.GetDepth());
    stack.Push(stack.GetMatrix());
    stack.Reset();
    EXPECT_EQ(1, stack.GetDepth());
    EXPECT_EQ(1.0f, stack.GetMatrix().m_Data[0]);
}
