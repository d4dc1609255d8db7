/*
 * Checks that a volume texture refuses a depth of 3 with exactly one logged message, and that the
 * same object can still be initialised with a valid depth afterwards.
 */
#include "Runtime/Graphics/Texture3D.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

TEST(Texture3DTest, SidesAndDepthMustBePowersOfTwo) {
    StartObjectModel();
    Texture3D* volume = CreateObjectAtRuntime<Texture3D>();
    {
        ReportLog log;
        EXPECT_FALSE(volume->InitTexture(4, 4, kTexFormatAlpha8, 0, 3));
        EXPECT_EQ(std::vector<std::string>{"Texture has non-power of two size"}, ReportLog::Messages());
    }
    ASSERT_TRUE(volume->InitTexture(4, 4, kTexFormatAlpha8, 0, 16));
    EXPECT_EQ(16, volume->GetImageCount());
    // 16 bytes is one 4 x 4 image at one byte per pixel, not the 256 bytes of all 16 images.
    EXPECT_EQ(16, volume->GetCompleteImageSize());
    EXPECT_EQ(kTexDim3D, volume->GetDimension());
    DeleteObjectNow(volume);
}
