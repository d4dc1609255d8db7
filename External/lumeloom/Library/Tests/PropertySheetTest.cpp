/*
 * Checks how property sheets store values and how lookups fall through from a sheet to the global
 * sheet, the device's built-in values and finally a default, reporting through an out parameter
 * which level answered. A texture property holds a TexEnv and also feeds two derived vectors,
 * "_ST" and "_TexelSize", which must follow later changes of the texture. The remaining tests
 * cover blending, copying, owner callbacks, pass values, memory size and reference counting. Tests
 * share state through g_GlobalProperties and the built-in values of the current device, so what
 * they write there matters as much as the sheet itself.
 */
#include "External/lumeloom/Library/PropertySheet.h"

#include "External/lumeloom/Library/Tests/LibraryTestSupport.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

using Lumeloom::PropertySheet;
using Lumeloom::ShaderPropertyName;
using Lumeloom::TexEnv;

namespace {

class PropertySheetTest : public LibraryTest {
protected:
    static int32_t Id(const char* name) { return ShaderPropertyName::Create(name); }
    // Reads four floats from the pointer, so it must point to a whole vector and not to a single
    // float value.
    static Vector4f VectorOf(const float* v) { return Vector4f(v[0], v[1], v[2], v[3]); }
    // Goes through the sheet's own getter and not through the lookup functions, so it shows what
    // this sheet stores.
    static Vector4f Named(const PropertySheet& sheet, const std::string& name) {
        return VectorOf(sheet.GetVector(Id(name.c_str())));
    }
};

}  // namespace

TEST_F(PropertySheetTest, ValueLookupsGoDownTheChain) {
    PropertySheet sheet;
    sheet.SetFloat(Id("_Glossiness"), 0.25f);
    sheet.SetVector(Id("_Tint"), 1, 2, 3, 4);
    // The same name gets different values in both sheets: reading 1, 2, 3, 4 shows that the sheet
    // wins, and reading the nines with a null sheet shows that the global one is next.
    Lumeloom::g_GlobalProperties->SetVector(Id("_Tint"), 9, 9, 9, 9);
    Lumeloom::g_GlobalProperties->SetFloat(Id("_GlobalFade"), 0.75f);
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecTime, Vector4f(2, 3, 4, 5));

    struct Case {
        const char* name;
        float expectedX;
        int expectedSource;
    };
    // A float lookup of a built-in vector gives its x component: _Time was set to (2, 3, 4, 5), so
    // 2 is expected. The missing name still gives a pointer that can be read, to zero.
    const Case floats[] = {
        {"_Glossiness", 0.25f, Lumeloom::kPropertyFromSheet},
        {"_GlobalFade", 0.75f, Lumeloom::kPropertyFromGlobalSheet},
        {"_Time", 2.0f, Lumeloom::kPropertyFromBuiltin},
        {"_Missing", 0.0f, Lumeloom::kPropertyFromDefault},
    };
    for (const Case& c : floats) {
        int source = -1;
        EXPECT_EQ(c.expectedX, *Lumeloom::GetFloatPropertyValue(&sheet, Id(c.name), &source)) << c.name;
        EXPECT_EQ(c.expectedSource, source) << c.name;
    }
    // An ID of -1 means no property at all. The value is zero as for a missing name, but the
    // source is kPropertyNone and not kPropertyFromDefault.
    int source = -1;
    EXPECT_EQ(0.0f, *Lumeloom::GetFloatPropertyValue(&sheet, -1, &source));
    EXPECT_EQ(Lumeloom::kPropertyNone, source);

    EXPECT_EQ(Vector4f(1, 2, 3, 4), VectorOf(Lumeloom::GetVectorPropertyValue(&sheet, Id("_Tint"), &source)));
    EXPECT_EQ(Lumeloom::kPropertyFromSheet, source);
    // A null sheet is allowed and the search then begins at the global sheet.
    EXPECT_EQ(Vector4f(9, 9, 9, 9), VectorOf(Lumeloom::GetVectorPropertyValue(nullptr, Id("_Tint"), &source)));
    EXPECT_EQ(Lumeloom::kPropertyFromGlobalSheet, source);
    EXPECT_EQ(Vector4f(2, 3, 4, 5), VectorOf(Lumeloom::GetVectorPropertyValue(&sheet, Id("_Time"), &source)));
    EXPECT_EQ(Lumeloom::kPropertyFromBuiltin, source);
    EXPECT_EQ(Vector4f(), VectorOf(Lumeloom::GetVectorPropertyValue(&sheet, -1, &source)));
    EXPECT_EQ(Lumeloom::kPropertyNone, source);
}

TEST_F(PropertySheetTest, MatrixLookupsGoDownTheChain) {
    PropertySheet sheet;
    Matrix4x4f own;
    // An identity matrix has zero at elements 12 and 13, so the values written there tell these
    // two matrices from the default and from each other.
    own[12] = 1.0f;
    sheet.SetMatrix(Id("_Decal"), own);
    Matrix4x4f shadow;
    shadow[13] = 2.0f;
    // Slot 11 is the one that the name _LightMatrix0 is resolved to below.
    device.GetBuiltinParamValues().SetMatrixParam(11, shadow);

    int source = -1;
    EXPECT_EQ(1.0f, (*Lumeloom::GetMatrixPropertyValue(&sheet, Id("_Decal"), &source))[12]);
    EXPECT_EQ(Lumeloom::kPropertyFromSheet, source);
    EXPECT_EQ(2.0f, (*Lumeloom::GetMatrixPropertyValue(&sheet, Id("_LightMatrix0"), &source))[13]);
    EXPECT_EQ(Lumeloom::kPropertyFromBuiltin, source);
    // A missing matrix gives a pointer to an identity matrix and not null, so the result can be
    // dereferenced without a check.
    EXPECT_TRUE(Lumeloom::GetMatrixPropertyValue(&sheet, Id("_Nowhere"), &source)->IsIdentity());
    EXPECT_EQ(Lumeloom::kPropertyFromDefault, source);
}

// Shader text may give a built-in name of one kind to a value of another; the built-in
// arrays of the other kind must not be indexed with it.
TEST_F(PropertySheetTest, BuiltinNameOfAnotherKindIsLookedUpInTheSheets) {
    PropertySheet sheet;
    Matrix4x4f timeMatrix;
    timeMatrix[12] = 7.0f;
    // Each name belongs to a built-in of another kind: _Time is a vector, _LightMatrix0 a matrix
    // and white a texture.
    sheet.SetMatrix(Id("_Time"), timeMatrix);
    sheet.SetFloat(Id("_LightMatrix0"), 0.5f);
    sheet.SetVector(Id("white"), 1, 1, 0, 1);

    int source = -1;
    EXPECT_EQ(7.0f, (*Lumeloom::GetMatrixPropertyValue(&sheet, Id("_Time"), &source))[12]);
    EXPECT_EQ(Lumeloom::kPropertyFromSheet, source);
    // With no sheet to hold a matrix of this name, the search ends at the identity default; the
    // built-in matrices are not consulted.
    EXPECT_TRUE(Lumeloom::GetMatrixPropertyValue(nullptr, Id("_SinTime"), &source)->IsIdentity());
    EXPECT_EQ(Lumeloom::kPropertyFromDefault, source);
    EXPECT_EQ(0.5f, *Lumeloom::GetFloatPropertyValue(&sheet, Id("_LightMatrix0"), &source));
    EXPECT_EQ(Lumeloom::kPropertyFromSheet, source);
    EXPECT_EQ(Vector4f(1, 1, 0, 1), VectorOf(Lumeloom::GetVectorPropertyValue(&sheet, Id("white"), &source)));
    EXPECT_EQ(Lumeloom::kPropertyFromSheet, source);

    // Sets a bare texture ID with no texture object behind it; kTexDimAny then accepts it whatever
    // its dimension is.
    sheet.GetOrCreateTextureProperty(Id("_Time")).env->SetDeviceTexture(12, 1.0f, 1.0f);
    EXPECT_EQ(12u, Lumeloom::GetTexEnvForProperty(&sheet, Id("_Time"), kTexDimAny, &source)->GetTextureIDInUse());
    EXPECT_EQ(Lumeloom::kPropertyFromSheet, source);
}

TEST_F(PropertySheetTest, TextureLookupsGoDownTheChain) {
    FakeTexture* texture = MakeTexture(kTexDim2D, 8, 8);
    FakeTexture* cube = MakeTexture(kTexDimCUBE, 8, 8);
    // Gives the built-in white a texture to show. Nothing is bound to black, and the last row
    // expects that name to end at the default.
    Lumeloom::FindBuiltinTexEnv(Id("white"))->BindTextureObject(texture, nullptr, -1);
    Lumeloom::g_GlobalProperties->SetTexture(Id("_GlobalCube"), cube);

    PropertySheet sheet;
    sheet.SetTexture(Id("_MainTex"), texture);
    // Declares white as the default name and assigns no texture, so a lookup of _Unset has to go
    // on to the built-in environment of that name.
    sheet.AddDeclaredTextureProperty(Id("_Unset"), TexEnv("white", "", Lumeloom::kTexGenDisabled, kTexDim2D));

    struct Case {
        const char* name;
        int wanted;
        const TexEnv* expected;
        int expectedSource;
    };
    // A binding of the wrong dimension is passed over, not returned: _GlobalCube asked for as 2D,
    // and _MainTex asked for as a cube, both give the default environment of the wanted dimension.
    // With kTexDimAny the sheet's own binding is taken as it is.
    const Case cases[] = {
        {"_MainTex", kTexDim2D, sheet.FindTexEnv(Id("_MainTex")), Lumeloom::kPropertyFromSheet},
        {"_MainTex", kTexDimAny, sheet.FindTexEnv(Id("_MainTex")), Lumeloom::kPropertyFromSheet},
        {"_Unset", kTexDim2D, Lumeloom::FindBuiltinTexEnv(Id("white")), Lumeloom::kPropertyFromBuiltin},
        {"white", kTexDim2D, Lumeloom::FindBuiltinTexEnv(Id("white")), Lumeloom::kPropertyFromBuiltin},
        {"_GlobalCube", kTexDimCUBE, Lumeloom::g_GlobalProperties->FindTexEnv(Id("_GlobalCube")),
         Lumeloom::kPropertyFromGlobalSheet},
        {"_GlobalCube", kTexDim2D, Lumeloom::GetDefaultTexEnv(kTexDim2D), Lumeloom::kPropertyFromDefault},
        {"_MainTex", kTexDimCUBE, Lumeloom::GetDefaultTexEnv(kTexDimCUBE), Lumeloom::kPropertyFromDefault},
        {"black", kTexDim2D, Lumeloom::GetDefaultTexEnv(kTexDim2D), Lumeloom::kPropertyFromDefault},
    };
    for (const Case& c : cases) {
        int source = -1;
        // Environments are compared by address, so an equal copy would not pass.
        EXPECT_EQ(c.expected, Lumeloom::GetTexEnvForProperty(&sheet, Id(c.name), c.wanted, &source))
            << c.name << " " << c.wanted;
        EXPECT_EQ(c.expectedSource, source) << c.name << " " << c.wanted;
    }
    EXPECT_EQ(kTexDimCUBE, Lumeloom::GetDefaultTexEnv(kTexDimCUBE)->GetDeclaredDimension());

    int dimension = 0, texGen = 0;
    Lumeloom::GetTextureDimensionAndTexGen(&sheet, Id("_GlobalCube"), &dimension, &texGen);
    EXPECT_EQ(kTexDimCUBE, dimension);
    EXPECT_EQ(Lumeloom::kTexGenDisabled, texGen);
    // Both outputs still hold the cube map's values here; an unknown name has to overwrite them
    // with -1 instead of leaving them alone.
    Lumeloom::GetTextureDimensionAndTexGen(&sheet, Id("_NoSuchTexture"), &dimension, &texGen);
    EXPECT_EQ(-1, dimension);
    EXPECT_EQ(-1, texGen);
}

TEST_F(PropertySheetTest, TextureSetsItsScaleOffsetAndTexelSizeVectors) {
    PropertySheet sheet;
    int32_t mainTex = Id("_MainTex");
    // Even a null texture creates both vectors, with neutral values, so a shader that reads them
    // finds no leftovers.
    sheet.SetTexture(mainTex, nullptr);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Named(sheet, "_MainTex_ST"));
    EXPECT_EQ(Vector4f(1, 1, 1, 1), Named(sheet, "_MainTex_TexelSize"));

    FakeTexture* texture = MakeTexture(kTexDim2D, 256, 128);
    texture->ChangeUVScale(0.5f, 1.0f);
    sheet.SetTextureScale(mainTex, 2.0f, 3.0f);
    sheet.SetTextureOffset(mainTex, 0.25f, 0.5f);
    // "_ST" is the placement times the texture's UV scale: 2 * 0.5 = 1 and 3 * 1 = 3, with the
    // offset unchanged. The texel size holds 1/width, 1/height, width and height, and the UV scale
    // does not enter it.
    sheet.SetTexture(mainTex, texture);
    EXPECT_EQ(Vector4f(1.0f / 256, 1.0f / 128, 256, 128), Named(sheet, "_MainTex_TexelSize"));
    EXPECT_EQ(Vector4f(1.0f, 3.0f, 0.25f, 0.5f), Named(sheet, "_MainTex_ST"));

    // The texture keeps "_ST" up to date when its UV scale changes.
    texture->ChangeUVScale(1.0f, 0.5f);
    // The scale of 2 and 3 was kept apart from the UV scale, so the new product is 2 * 1 and 3 *
    // 0.5.
    EXPECT_EQ(Vector4f(2.0f, 1.5f, 0.25f, 0.5f), Named(sheet, "_MainTex_ST"));

    // Components 0 and 1 are the scale and 2 and 3 the offset, so this changes only the y offset.
    sheet.SetTexturePlacementComponent(mainTex, 3, 0.75f);
    EXPECT_EQ(Vector4f(2.0f, 1.5f, 0.25f, 0.75f), Named(sheet, "_MainTex_ST"));
    // Four numbers have no room for an angle, so the rotation leaves the vector as it is.
    sheet.SetTextureRotation(mainTex, 45.0f);
    EXPECT_EQ(Vector4f(2.0f, 1.5f, 0.25f, 0.75f), Named(sheet, "_MainTex_ST"));

    sheet.SetTexture(mainTex, nullptr);
    // Unbinding puts the vector back to neutral although a scale and an offset had been set, and
    // the environment leaves the texture's list of users.
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Named(sheet, "_MainTex_ST"));
    EXPECT_EQ(0u, sheet.FindTexEnv(mainTex)->GetTextureIDInUse());
    EXPECT_TRUE(texture->GetTexEnvUsers().empty());
}

TEST_F(PropertySheetTest, BuiltinTexelSizeNamesPointIntoTheDevice) {
    PropertySheet sheet;
    FakeTexture* texture = MakeTexture(kTexDim2D, 16, 32);
    sheet.SetTexture(Id("bump"), texture);
    // This name belongs to a built-in vector, slot 70, so the size is written to the device and
    // the sheet gets no entry of its own.
    EXPECT_EQ(Vector4f(1.0f / 16, 1.0f / 32, 16, 32), device.GetBuiltinParamValues().GetVectorParam(70));
    EXPECT_FALSE(sheet.GetVectors().count(Id("bump_TexelSize")));
}

// The global sheet lives across devices: its built-in texel sizes go to the device of the
// moment, never to a device that is gone.
TEST_F(PropertySheetTest, ASheetThatOutlivesItsDeviceWritesTheNextDevicesBuiltins) {
    PropertySheet sheet;
    FakeTexture* texture = MakeTexture(kTexDim2D, 16, 32);
    {
        RecordingGfxDevice first;
        SetGfxDevice(&first);
        sheet.SetTexture(Id("bump"), texture);
        EXPECT_EQ(Vector4f(1.0f / 16, 1.0f / 32, 16, 32), first.GetBuiltinParamValues().GetVectorParam(70));
        // The first device is destroyed at the end of this block, so the current one has to be
        // switched back before that.
        SetGfxDevice(&device);
    }
    FakeTexture* wider = MakeTexture(kTexDim2D, 64, 8);
    // The same environment is used again after its first device has gone. A pointer kept from the
    // first assignment would now write into freed memory; the values have to arrive in slot 70 of
    // the current device.
    sheet.SetTexture(Id("bump"), wider);
    EXPECT_EQ(Vector4f(1.0f / 64, 1.0f / 8, 64, 8), device.GetBuiltinParamValues().GetVectorParam(70));
    sheet.SetTexture(Id("bump"), nullptr);
    EXPECT_EQ(Vector4f(1, 1, 1, 1), device.GetBuiltinParamValues().GetVectorParam(70)) << "the unset default";
}

TEST_F(PropertySheetTest, PlacementIsAppliedBeforeTheVectorsAreComputed) {
    PropertySheet sheet;
    FakeTexture* texture = MakeTexture(kTexDim2D, 64, 64);
    // The arguments are scale, offset, rotation centre and angle. "_ST" shows the scale and offset
    // after this one call; if the texture were bound before the placement was stored, it would
    // still read (1, 1, 0, 0).
    sheet.SetTextureWithPlacement(Id("_Detail"), texture, 4.0f, 2.0f, 0.5f, 0.25f, 0.5f, 0.5f, 90.0f);
    EXPECT_EQ(Vector4f(4.0f, 2.0f, 0.5f, 0.25f), Named(sheet, "_Detail_ST"));
    const TexEnv* env = sheet.FindTexEnv(Id("_Detail"));
    EXPECT_EQ(90.0f, env->GetRotation());
    // The rotation shows only in the matrix: at 90 degrees the x scale moves to element 1 with its
    // sign turned, -4 * sin(90) = -4.
    EXPECT_NEAR(-4.0f, env->GetMatrix()[1], 1e-5f);

    // Without a texture the same placement has no effect on the vectors, and both go back to
    // neutral.
    sheet.SetTextureWithPlacement(Id("_Detail"), nullptr, 4.0f, 2.0f, 0.5f, 0.25f, 0.5f, 0.5f, 90.0f);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Named(sheet, "_Detail_ST"));
    EXPECT_EQ(Vector4f(1, 1, 1, 1), Named(sheet, "_Detail_TexelSize"));
}

TEST_F(PropertySheetTest, TextureOfAnotherDimensionGivesBothErrorsAndStaysBound) {
    PropertySheet sheet;
    int32_t mainTex = Id("_MainTex");
    sheet.GetOrCreateTextureProperty(mainTex).env->SetDeclaredDimension(kTexDim2D);
    FakeTexture* cube = MakeTexture(kTexDimCUBE, 8, 8);
    ReportRecorder reports;
    sheet.SetTexture(mainTex, cube);
    // One assignment gives two messages: the environment reports without knowing the property's
    // name, and the sheet then repeats the message with it.
    EXPECT_EQ((std::vector<std::string>{
                  "Error assigning cubemap texture to 2D texture property: Dimensions must match",
                  "Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"}),
              reports.messages());
    // The mismatch is only reported. The cube map is bound all the same and the environment takes
    // over its dimension.
    EXPECT_EQ(cube->GetTextureID(), sheet.FindTexEnv(mainTex)->GetTextureIDInUse());
    EXPECT_EQ(kTexDimCUBE, sheet.FindTexEnv(mainTex)->GetDimension());

    sheet.SetTextureWithPlacement(mainTex, cube, 1, 1, 0, 0, 0, 0, 0);
    // The call with placement reports in the same two steps, so two messages become four.
    EXPECT_EQ(4u, reports.messages().size());
}

TEST_F(PropertySheetTest, LerpBlendsFloatsAndVectorsOfTheFirstSheet) {
    PropertySheet a, b, blended;
    a.SetFloat(Id("_Shininess"), 0.8f);
    a.SetFloat(Id("_Cutoff"), 0.2f);
    b.SetFloat(Id("_Cutoff"), 0.6f);
    a.SetVector(Id("_Color"), 1, 0, 0, 1);
    b.SetVector(Id("_Color"), 0, 0, 1, 0);
    Matrix4x4f matrix;
    matrix[12] = 5.0f;
    a.SetMatrix(Id("_Decal"), matrix);
    b.SetFloat(Id("_OnlyInB"), 1.0f);

    blended.LerpFrom(a, b, 0.5f);
    // A value missing from the second sheet counts as zero: 0.8 blended halfway to 0 is 0.4.
    // _Cutoff is in both, so it gives 0.2 + (0.6 - 0.2) * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(0.4f, blended.GetFloat(Id("_Shininess")));
    EXPECT_FLOAT_EQ(0.4f, blended.GetFloat(Id("_Cutoff")));
    EXPECT_EQ(Vector4f(0.5f, 0, 0.5f, 0.5f), VectorOf(blended.GetVector(Id("_Color"))));
    // Only the first sheet's floats and vectors are carried over; its matrices are dropped, and so
    // are names found only in the second.
    EXPECT_FALSE(blended.HasProperty(Id("_Decal")));
    EXPECT_FALSE(blended.HasProperty(Id("_OnlyInB")));
}

TEST_F(PropertySheetTest, CopyHasIndependentEnvironmentsShowingTheSameTextures) {
    FakeTexture* texture = MakeTexture(kTexDim2D, 64, 32);
    // On the heap because the test releases it before the copy, to see whether the copy can live
    // without it.
    PropertySheet* source = new PropertySheet();
    source->SetTextureScale(Id("_MainTex"), 2.0f, 2.0f);
    source->SetTexture(Id("_MainTex"), texture);
    const float orange[4] = {1, 0.5f, 0, 1};
    source->SetColor(Id("_Color"), orange);
    source->AddColorProperty(Id("_Color"));
    source->SetOwner(source, [](void*) {});

    PropertySheet copy(*source);
    // The owner is not copied, so changes in the copy do not call back to the source's owner. The
    // colour marks are copied.
    EXPECT_EQ(nullptr, copy.GetOwner());
    EXPECT_TRUE(copy.IsColorProperty(Id("_Color")));
    TexEnv* copiedEnv = copy.FindTexEnv(Id("_MainTex"));
    ASSERT_NE(source->FindTexEnv(Id("_MainTex")), copiedEnv);
    EXPECT_EQ(&copy, copiedEnv->GetOwnerSheet());
    EXPECT_EQ(texture->GetTextureID(), copiedEnv->GetTextureIDInUse());
    EXPECT_EQ(2.0f, copiedEnv->GetScaleX());
    EXPECT_EQ(Vector4f(2, 2, 0, 0), Named(copy, "_MainTex_ST"));
    EXPECT_EQ(Vector4f(1.0f / 64, 1.0f / 32, 64, 32), Named(copy, "_MainTex_TexelSize"));

    // A change in the source must reach neither the copied environment nor the copied vector.
    source->SetTextureOffset(Id("_MainTex"), 0.5f, 0.5f);
    EXPECT_EQ(0.0f, copiedEnv->GetOffsetX());
    EXPECT_EQ(Vector4f(2, 2, 0, 0), Named(copy, "_MainTex_ST"));

    // This was the only reference, so the sheet is deleted and its environment leaves the texture;
    // the copy's environment is the one user left.
    source->Release();
    EXPECT_EQ(1u, texture->GetTexEnvUsers().size());
    texture->ChangeUVScale(0.5f, 0.5f);
    // 2 * 0.5 = 1. The update arrives in the copy's own vector, which shows that the copied
    // environment does not write through a pointer into the deleted sheet.
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Named(copy, "_MainTex_ST"));
}

TEST_F(PropertySheetTest, TextureChangesTellTheOwningMaterial) {
    FakeTexture* texture = MakeTexture(kTexDim2D, 4, 4);
    int changes = 0;
    PropertySheet sheet;
    sheet.SetOwner(&changes, [](void* owner) { ++*static_cast<int*>(owner); });
    sheet.SetTexture(Id("_MainTex"), texture);
    texture->SetMipMapBias(0.5f);
    texture->ChangeUVScale(0.5f, 0.5f);
    // Three calls but two notifications: the mip bias and UV scale changes come from the texture
    // and are passed on to the owner, while assigning the texture to the sheet is not.
    EXPECT_EQ(2, changes);
}

TEST_F(PropertySheetTest, PassValuesResolveLiteralsOrProperties) {
    PropertySheet sheet;
    sheet.SetFloat(Id("_Cutoff"), 0.3f);
    sheet.SetVector(Id("_Color"), 1, 2, 3, 4);

    const Lumeloom::FloatVal literal = Lumeloom::MakeLiteralFloat(0.9f);
    Lumeloom::FloatVal property = Lumeloom::MakePropertyFloat(Id("_Cutoff"));
    // A decoy: once a value names a property, its literal part must be ignored, so 0.3 is expected
    // and not 0.9.
    property.val = 0.9f;
    EXPECT_EQ(0.9f, Lumeloom::ResolveFloatProperty(literal, &sheet));
    EXPECT_EQ(0.3f, Lumeloom::ResolveFloatProperty(property, &sheet));

    const Lumeloom::VectorVal whole = Lumeloom::MakePropertyVector(Id("_Color"));
    EXPECT_EQ(Vector4f(1, 2, 3, 4), Lumeloom::ResolveVectorProperty(whole, &sheet));
    // Without a property for the whole vector each component is resolved by itself, so x reads
    // _Cutoff from the sheet while y, z and w stay literal.
    Lumeloom::VectorVal parts = Lumeloom::MakeLiteralVector(0, 0, 0, 0);
    parts.x = property;
    parts.w = literal;
    EXPECT_EQ(Vector4f(0.3f, 0, 0, 0.9f), Lumeloom::ResolveVectorProperty(parts, &sheet));
}

TEST_F(PropertySheetTest, SheetOwnValuesAndSize) {
    PropertySheet sheet;
    // The vector does not exist yet; it is created with zeros and then only z is set.
    sheet.SetVectorComponent(Id("_Wind"), 2, 5.0f);
    EXPECT_EQ(Vector4f(0, 0, 5, 0), VectorOf(sheet.GetVector(Id("_Wind"))));
    Lumeloom::g_GlobalProperties->SetFloat(Id("_OnlyGlobal"), 1.0f);
    // The sheet's own getters do not search the global sheet; that is left to the lookup
    // functions. FindMatrix likewise gives null, not a default.
    EXPECT_EQ(0.0f, sheet.GetFloat(Id("_OnlyGlobal")));
    EXPECT_EQ(nullptr, sheet.FindMatrix(Id("_Wind")));

    // _Wind is already in the sheet and takes 20 bytes, so they are taken off to get the size of
    // an empty one.
    size_t empty = sheet.GetMemoryUsage() - 20;
    sheet.SetFloat(Id("_A"), 1.0f);
    sheet.SetMatrix(Id("_M"), Matrix4x4f());
    sheet.AddColorProperty(Id("_Wind"));
    sheet.GetOrCreateTextureProperty(Id("_T"));  // adds "_T_ST" and "_T_TexelSize"
    // In the order of the calls: 8 for the float, 68 for the matrix, 8 for the colour mark, 16 for
    // the texture, and 20 for each of the three vectors _Wind, _T_ST and _T_TexelSize, 160 bytes
    // in all.
    EXPECT_EQ(empty + 8 + 68 + 8 + 16 + 3 * 20, sheet.GetMemoryUsage());
}

TEST_F(PropertySheetTest, LastReleaseDeletesTheSheet) {
    FakeTexture* texture = MakeTexture(kTexDim2D, 4, 4);
    PropertySheet* sheet = new PropertySheet();
    sheet->SetTexture(Id("_MainTex"), texture);
    // A new sheet starts with one reference, so this makes two and it takes two releases to delete
    // it.
    sheet->Retain();
    EXPECT_EQ(2, sheet->GetRefCount());
    sheet->Release();
    EXPECT_EQ(1u, texture->GetTexEnvUsers().size());
    sheet->Release();
    // The sheet is gone by now, so its deletion is observed through the texture, whose list of
    // users its environment must have left.
    EXPECT_TRUE(texture->GetTexEnvUsers().empty());
}
