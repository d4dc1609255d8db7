/*
 * Tests the texture environment, which combines a texture, its placement and a fallback into the
 * state of one texture stage. Placement setters build a matrix, PrepareStage resolves texture,
 * dimension and matrix into a TextureStageRecord, and ApplyTextureStage sends that record to a
 * unit of the device. A bound environment also registers with its texture, so changes and deletion
 * of the texture reach it. The blank textures and the built-in environments are shared between
 * environments, and some tests set them.
 */
#include "External/lumeloom/Library/TexEnv.h"

#include "External/lumeloom/Library/Tests/LibraryTestSupport.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

using Lumeloom::TexEnv;
using Lumeloom::TextureStageRecord;

namespace {

class TexEnvTest : public LibraryTest {};

// Where the environment's matrix takes a texture coordinate.
void Map(const Matrix4x4f& m, float u, float v, float* outU, float* outV) {
    *outU = m[0] * u + m[4] * v + m[12];
    *outV = m[1] * u + m[5] * v + m[13];
}

}  // namespace

TEST_F(TexEnvTest, PlacementBuildsTheTextureMatrix) {
    struct Case {
        float scale[2], offset[2], centre[2], degrees;
        float u, v, expectedU, expectedV;
    };
    // In the third row the point lies (0.5, 0) from the centre; 90 degrees turns that into (0,
    // -0.5), and adding the centre back gives (0.5, 0). In the last row 180 degrees about the
    // origin gives (-1, -1), and the offset, added after the rotation, makes it (-0.75, -1).
    const Case cases[] = {
        // m[12] = 0.5 + 0.5 - 1 = 0, m[13] = 0.5 - 1 = -0.5: the origin lands there.
        {{2, 2}, {0.5f, 0}, {0.5f, 0.5f}, 0, 0, 0, 0, -0.5f},
        {{2, 2}, {0.5f, 0}, {0.5f, 0.5f}, 0, 1, 1, 2, 1.5f},
        {{1, 1}, {0, 0}, {0.5f, 0.5f}, 90, 1, 0.5f, 0.5f, 0},
        {{1, 1}, {0.25f, 0}, {0, 0}, 180, 1, 1, -0.75f, -1},
    };
    for (const Case& c : cases) {
        // A new environment for each row, because neither the placement nor a cleared identity
        // flag would go away by itself.
        TexEnv env;
        env.SetScale(c.scale[0], c.scale[1]);
        env.SetOffset(c.offset[0], c.offset[1]);
        env.SetRotationCentre(c.centre[0], c.centre[1]);
        env.SetRotation(c.degrees);
        float u = 0, v = 0;
        Map(env.GetMatrix(), c.u, c.v, &u, &v);
        EXPECT_NEAR(c.expectedU, u, 1e-5f) << c.degrees << " " << c.u;
        EXPECT_NEAR(c.expectedV, v, 1e-5f) << c.degrees << " " << c.v;
        EXPECT_FALSE(env.IsIdentity());
    }
}

TEST_F(TexEnvTest, IdentityFlagIgnoresTinyChangesAndStaysClearedOnceLost) {
    TexEnv env;
    env.SetScale(1.0000001f, 1.0f);
    EXPECT_TRUE(env.IsIdentity());
    // The tiny change is not stored either: the scale is still exactly 1.
    EXPECT_EQ(1.0f, env.GetScaleX());
    env.SetOffset(1e-7f, 0.0f);
    env.SetRotation(1e-7f);
    // With no scale and no rotation the centre cancels out, 0.3 - 1 * 0.3 = 0, so moving it keeps
    // the matrix an identity.
    env.SetRotationCentre(0.3f, 0.3f);
    EXPECT_TRUE(env.IsIdentity());

    env.SetScale(1.5f, 1.0f);
    EXPECT_FALSE(env.IsIdentity());
    env.SetScale(1.0f, 1.0f);
    // The values are those of an identity again, but the setter does not put the flag back;
    // ResetPlacement does.
    EXPECT_FALSE(env.IsIdentity());
    env.ResetPlacement();
    EXPECT_TRUE(env.IsIdentity());
}

TEST_F(TexEnvTest, PlacementComponentWithoutRotationWritesTheMatrixDirectly) {
    TexEnv env;
    env.SetRotationCentre(0.5f, 0.5f);
    // Component 2 is the x offset and lands directly in element 12.
    env.SetPlacementComponent(2, 0.25f);
    EXPECT_EQ(0.25f, env.GetMatrix()[12]);
    EXPECT_EQ(0.0f, env.GetMatrix()[13]);
    EXPECT_FALSE(env.IsIdentity());

    env.SetRotation(90.0f);
    // Once there is a rotation, a new x scale cannot simply be written to element 0: at 90 degrees
    // it belongs in element 1, as -2, and element 0 stays near zero.
    env.SetPlacementComponent(0, 2.0f);
    EXPECT_NEAR(0.0f, env.GetMatrix()[0], 1e-6f);
    EXPECT_NEAR(-2.0f, env.GetMatrix()[1], 1e-6f);
}

TEST_F(TexEnvTest, NothingBoundFallsBackToTheBlankTextureOfTheDeclaredDimension) {
    TexEnv::SetBlankTexture(kTexDim2D, 71);
    TexEnv::SetBlankTexture(kTexDimCUBE, 74);
    struct Case {
        int declared;
        bool unboundBySetTexture;
        TextureID expectedTexture;
        int expectedDimension;
    };
    // An environment declared for any dimension falls back to the 2D blank, and so does a 2D one
    // whose texture was taken away and whose dimension was left at kTexDimNone.
    const Case cases[] = {
        {kTexDimCUBE, false, 74, kTexDimCUBE},
        {kTexDimAny, false, 71, kTexDim2D},
        {kTexDim2D, true, 71, kTexDim2D},
    };
    for (const Case& c : cases) {
        TexEnv env("", "", Lumeloom::kTexGenDisabled, c.declared);
        if (c.unboundBySetTexture) {
            env.SetTexture(0, kTexDimNone, nullptr, nullptr);
            EXPECT_EQ(kTexDimNone, env.GetDimension());
        }
        TextureStageRecord record;
        env.PrepareStage(7, nullptr, record);
        EXPECT_EQ(c.expectedTexture, record.textureID) << c.declared;
        EXPECT_EQ(c.expectedDimension, record.dimension) << c.declared;
        // Preparing a stage also changes the environment: the dimension it settled on is written
        // back, so the last row goes from kTexDimNone to 2D.
        EXPECT_EQ(c.expectedDimension, env.GetDimension()) << c.declared;
        EXPECT_EQ(7, record.propertyID);
        EXPECT_EQ(1, record.matrixIsIdentity);
    }
    // The blank textures are static and would be seen by later tests, so the made-up IDs are
    // removed.
    TexEnv::SetBlankTexture(kTexDim2D, 0);
    TexEnv::SetBlankTexture(kTexDimCUBE, 0);
}

TEST_F(TexEnvTest, UVScaleOfTheTextureScalesTheStageMatrix) {
    FakeTexture* texture = MakeTexture(kTexDim2D, 64, 64);
    // Changed before binding, so the environment has to pick up the scale the texture already has.
    texture->ChangeUVScale(0.5f, 1.0f);
    TexEnv env;
    env.SetTexture(texture->GetTextureID(), kTexDim2D, texture, nullptr);
    TextureStageRecord record;
    env.PrepareStage(1, nullptr, record);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(expected[i], record.matrix[i]) << i;
    }
    // The flag describes the matrix in the record. The environment's own placement is untouched,
    // but the texture's UV scale alone makes the result differ from an identity.
    EXPECT_EQ(0, record.matrixIsIdentity);
    EXPECT_EQ(texture->GetTextureID(), record.textureID);
}

TEST_F(TexEnvTest, AMatrixPropertyReplacesTheOwnMatrix) {
    Lumeloom::PropertySheet sheet;
    int32_t matrixID = Lumeloom::ShaderPropertyName::Create("_DecalMatrix");
    Matrix4x4f matrix;
    matrix[12] = 3.0f;
    sheet.SetMatrix(matrixID, matrix);
    TexEnv env("", "_DecalMatrix", Lumeloom::kTexGenEyeLinear, kTexDim2D);
    // Naming a matrix property is enough to clear the flag; its value is not known until a sheet
    // is passed to PrepareStage.
    EXPECT_FALSE(env.IsIdentity());
    env.SetDeviceTexture(9, 1.0f, 1.0f);
    TextureStageRecord record;
    env.PrepareStage(1, &sheet, record);
    EXPECT_EQ(3.0f, record.matrix[12]);
    EXPECT_EQ(0, record.matrixIsIdentity);
    EXPECT_EQ(Lumeloom::kTexGenEyeLinear, record.texGenMode);
}

TEST_F(TexEnvTest, DefaultTextureNameStandsInWhenNothingIsAssigned) {
    int32_t white = Lumeloom::ShaderPropertyName::Create("white");
    Lumeloom::TexEnv* builtin = Lumeloom::FindBuiltinTexEnv(white);
    ASSERT_NE(nullptr, builtin);
    builtin->SetTexture(42, kTexDim2D, nullptr, nullptr);

    TexEnv env("white", "", Lumeloom::kTexGenDisabled, kTexDim2D);
    env.SetTexture(0, kTexDim2D, nullptr, nullptr);
    // The two getters differ on purpose: nothing is assigned, so the first gives 0, while the
    // second follows the default name to the texture shown by white.
    EXPECT_EQ(0u, env.GetAssignedTextureID());
    EXPECT_EQ(42u, env.GetTextureIDInUse());
}

TEST_F(TexEnvTest, ApplyingAStageSendsTheMatrixOnlyToTheFirstEightUnits) {
    TexEnv env;
    env.SetDeviceTexture(5, 1.0f, 1.0f);
    env.SetDimension(kTexDim2D);
    env.SetOffset(0.5f, 0.0f);
    TextureStageRecord record;
    env.PrepareStage(1, nullptr, record);
    TexEnv::ApplyTextureStage(7, record);
    TexEnv::ApplyTextureStage(8, record);
    // Units count from 0, so 7 is the eighth and last to get a matrix. Unit 8 gets the same record
    // with only its texture and bias.
    EXPECT_EQ((std::vector<std::string>{"SetTexture 7 5 2", "SetTextureMatrix 7 2 0 0 1 1 0.5 0",
                                        "SetTextureBias 7 0", "SetTexture 8 5 2", "SetTextureBias 8 0"}),
              device.calls);
}

TEST_F(TexEnvTest, BoundEnvironmentFollowsItsTextureAndLeavesItWhenGone) {
    FakeTexture* texture = MakeTexture(kTexDim2D, 32, 32);
    float scaleOffset[4] = {};
    TexEnv* env = new TexEnv();
    env->SetScale(2.0f, 2.0f);
    // The environment keeps the pointer to this array and writes to it when the texture changes,
    // so the array has to outlive it.
    env->SetTexture(texture->GetTextureID(), kTexDim2D, texture, scaleOffset);
    TexEnv copy(*env);
    EXPECT_EQ(2u, texture->GetTexEnvUsers().size());
    // A copy registers with the texture as a user of its own but does not take the target, or two
    // environments would write to the same four floats.
    EXPECT_EQ(nullptr, copy.GetScaleOffsetTarget());

    texture->ChangeUVScale(0.5f, 0.25f);
    texture->SetMipMapBias(-1.0f);
    // The scale of 2 times the new UV scale: 2 * 0.5 = 1 and 2 * 0.25 = 0.5.
    EXPECT_EQ(1.0f, scaleOffset[0]);
    EXPECT_EQ(0.5f, scaleOffset[1]);
    EXPECT_EQ(-1.0f, env->GetMipBias());
    EXPECT_EQ(0.5f, copy.GetUVScaleX());

    delete env;
    EXPECT_EQ(1u, texture->GetTexEnvUsers().size());
    DeleteObjectNow(texture);
    // The fixture's list still holds the texture that was just deleted, so it is emptied by hand.
    textures.clear();
    // Deleting a texture clears the object pointer in the environments still using it, so the copy
    // is not left with a dangling one.
    EXPECT_EQ(nullptr, copy.GetTextureObject());
}

TEST_F(TexEnvTest, TextureOfAnotherDimensionIsReportedAndStillBound) {
    FakeTexture* cube = MakeTexture(kTexDimCUBE, 16, 16);
    TexEnv env("", "", Lumeloom::kTexGenDisabled, kTexDim2D);
    ReportRecorder reports;
    env.SetTexture(cube->GetTextureID(), kTexDimCUBE, cube, nullptr);
    EXPECT_EQ(std::vector<std::string>{"Error assigning cubemap texture to 2D texture property: Dimensions must match"},
              reports.messages());
    EXPECT_EQ(cube->GetTextureID(), env.GetTextureIDInUse());

    TexEnv any;
    any.SetTexture(cube->GetTextureID(), kTexDimCUBE, cube, nullptr);
    // An environment made without a declared dimension takes the cube map silently, so the count
    // stays at one.
    EXPECT_EQ(1u, reports.messages().size());
}
