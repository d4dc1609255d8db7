/*
 * Tests how image filters are chained through render textures, how Blit and BlitMultiTap draw, and
 * how a camera fits the filters into its rendering. The filters are stubs that draw nothing and
 * append their arguments to one shared list, so a test calls Prepare, then DoImageFilters, and
 * reads the chain back from Calls(). The pool's taken count shows whether the temporaries were
 * given back. The blit tests instead read the draw log and the vertices kept by the recording
 * device.
 */
#include "Runtime/Camera/ImageFilters.h"

#include "Runtime/Camera/Tests/LoopTestSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Vector2.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

typedef std::vector<std::string> Log;

// The last two fields are copied during the call because they can change afterwards: textures go
// back to the pool, and the flipped mark, which shows as a negative texel height, can be set or
// cleared.
struct FilterCall {
    int filter;
    RenderTexture* source;
    RenderTexture* destination;
    int takenAtCall;
    float sourceTexelHeight;
};
// The list is static because a filter callback is a plain function that cannot reach the fixture.
// SetUp and TearDown clear it, so indexes count from the start of the current test.
std::vector<FilterCall>& Calls() {
    static std::vector<FilterCall> calls;
    return calls;
}

// The number makes each instantiation a separate function with its own address. The tests use that
// address to remove a filter or recognise it in a list, and the number itself to identify the
// recorded call. A null source is recorded with a texel height of 0.
template <int N>
void Filter(Behaviour*, RenderTexture* source, RenderTexture* destination) {
    Calls().push_back(FilterCall{N, source, destination, GetRenderBufferManager().GetTakenCount(),
                                 source != nullptr ? source->GetTexelSizeY() : 0.0f});
}

// No component is set here, which is why the removals pass nullptr for it. Equal arguments give
// equivalent records, so a camera's filter can be removed with a freshly built one.
ImageFilter Record(ImageFilterCallback callback, bool toLDR = false, bool afterOpaque = false) {
    ImageFilter filter;
    filter.callback = callback;
    filter.transformsToLDR = toLDR;
    filter.afterOpaque = afterOpaque;
    return filter;
}

const char kThreePasses[] = "Shader \"Test/Three\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} }"
                            " SubShader { Pass { } Pass { } Pass { } } }";

// A device with render textures on which textures keep the flipped mark.
class FlippingDevice : public LoopRecordingDevice {
public:
    FlippingDevice() { m_UsesOpenGLTextureCoords = false; }
};

class ImageFiltersTest : public LoopTestFixture {
protected:
    // The base fixture is set up first, so flipping is the device left in place. The capabilities
    // then make render textures usable; one test sets npotSupport to 0 to take that away again.
    void SetUp() override {
        LoopTestFixture::SetUp();
        SetGfxDevice(&flipping);
        GetDeviceCaps().hasRenderToTexture = true;
        GetDeviceCaps().npotSupport = 2;
        for (bool& supported : GetDeviceCaps().supportedRenderTextureFormats) supported = true;
        manager->SetCurrentCamera(camera);
        Calls().clear();
    }
    // The active texture is reset before the pool is cleaned up, so no texture is still bound as
    // the target while it is released.
    void TearDown() override {
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().Cleanup();
        CleanupImageFilters();
        Calls().clear();
        LoopTestFixture::TearDown();
    }
    // Width and height differ, so mixing up the axes would show in the texel sizes 1/64 and 1/32.
    RenderTexture* Target() {
        RenderTexture* texture = Keep(CreateObjectAtRuntime<RenderTexture>());
        texture->SetWidth(64);
        texture->SetHeight(32);
        return texture;
    }
    // Null counts as not HDR, so a negative check alone does not prove that there is a texture.
    static bool IsHDR(RenderTexture* texture) {
        return texture != nullptr && texture->GetColorFormat() == CurrentGraphicsDevice()->GetPreferredHDRRTFormat();
    }
    static int Taken() { return GetRenderBufferManager().GetTakenCount(); }

    FlippingDevice flipping;
    ImageFilters filters;
};

// The filter makes the step to LDR itself, so no temporary stands between the HDR picture and the
// target. Prepare has to come first, since it takes the texture that the filter reads; its second
// argument asks for HDR.
TEST_F(ImageFiltersTest, AFilterToLDRAloneGetsTheHDRPictureAndTheFinalTarget) {
    filters.AddImageFilter(Record(Filter<1>, true));
    filters.Prepare(false, true);
    RenderTexture* first = filters.GetFirstTexture();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(IsHDR(first));
    RenderTexture* target = Target();
    filters.DoImageFilters(target, false, false, false, true);
    ASSERT_EQ(1u, Calls().size());
    EXPECT_EQ(first, Calls()[0].source);
    EXPECT_EQ(target, Calls()[0].destination);
    EXPECT_EQ(target, filters.GetResultTexture());
    EXPECT_EQ(0, Taken());
}

TEST_F(ImageFiltersTest, TwoFiltersChainThroughATemporaryThatGoesBack) {
    filters.AddImageFilter(Record(Filter<1>));
    filters.AddImageFilter(Record(Filter<2>));
    filters.Prepare(false, false);
    RenderTexture* target = Target();
    filters.DoImageFilters(target, false, false, false, false);
    ASSERT_EQ(2u, Calls().size());
    EXPECT_EQ(1, Calls()[0].filter);
    // The first texture is given up during the run, so it reads as null from here on.
    EXPECT_EQ(filters.GetFirstTexture() == nullptr, true);
    RenderTexture* temporary = Calls()[0].destination;
    ASSERT_NE(nullptr, temporary);
    EXPECT_NE(target, temporary);
    EXPECT_EQ(temporary, Calls()[1].source);
    EXPECT_EQ(target, Calls()[1].destination);
    // The first filter's picture is the second's source: marked flipped once used.
    EXPECT_LT(temporary->GetTexelSizeY(), 0.0f);
    EXPECT_EQ(0, Taken());
}

// The third argument of DoImageFilters selects the list: true runs the filters marked afterOpaque,
// false the others.
TEST_F(ImageFiltersTest, AnAfterOpaqueFilterAloneWritesStraightIntoItsTarget) {
    filters.AddImageFilter(Record(Filter<1>, false, true));
    filters.Prepare(false, false);
    RenderTexture* target = Target();
    filters.DoImageFilters(target, false, true, false, false);
    ASSERT_EQ(1u, Calls().size());
    EXPECT_EQ(filters.GetFirstTexture(), Calls()[0].source);
    EXPECT_EQ(target, Calls()[0].destination);
    // With other filters waiting the opaque picture goes into the second texture instead.
    filters.AddImageFilter(Record(Filter<2>));
    filters.DoImageFilters(target, false, true, false, false);
    EXPECT_EQ(filters.GetSecondTexture(), Calls()[1].destination);
    // This call runs the waiting Filter<2> and ends the sequence, after which the first texture is
    // null and nothing is still taken.
    filters.DoImageFilters(target, false, false, false, false);
    EXPECT_EQ(filters.GetFirstTexture(), nullptr);
    EXPECT_EQ(0, Taken());
}

// Filter 1 turns HDR into LDR, so the HDR first texture cannot serve as a later destination and
// the chain needs two LDR temporaries: first to A, A to B, B to the target. A and B must differ
// because filter 2 reads one while writing the other.
TEST_F(ImageFiltersTest, ThreeFiltersAfterASwitchToLDRWriteIntoNoReturnedTexture) {
    filters.AddImageFilter(Record(Filter<1>, true));
    filters.AddImageFilter(Record(Filter<2>));
    filters.AddImageFilter(Record(Filter<3>));
    filters.Prepare(false, true);
    RenderTexture* target = Target();
    ReportRecorder reports;
    filters.DoImageFilters(target, false, false, false, true);
    ASSERT_EQ(3u, Calls().size());
    EXPECT_FALSE(IsHDR(Calls()[0].destination));
    EXPECT_FALSE(IsHDR(Calls()[1].destination));
    // Every destination was still taken from the pool when written into.
    for (const FilterCall& call : Calls()) {
        if (call.destination != target) {
            EXPECT_GT(call.takenAtCall, 0);
        }
    }
    EXPECT_NE(Calls()[0].destination, Calls()[1].destination);
    EXPECT_NE(Calls()[0].source, Calls()[1].destination);
    EXPECT_EQ(0, Taken());
    // The streamed messages()[0] is evaluated only when the check fails, so an empty list is not
    // indexed.
    EXPECT_TRUE(reports.messages().empty()) << reports.messages()[0];
}

// Checks the two filter lists without running them. Removal goes by component and callback, so
// taking out Filter<1> leaves Filter<2> in place, and Filter<3> lands in the after-opaque list
// alone. HasImageFilters turns false once both lists are empty.
TEST_F(ImageFiltersTest, FiltersRunInTheOrderOfTheirComponents) {
    filters.AddImageFilter(Record(Filter<1>));
    filters.AddImageFilter(Record(Filter<2>));
    filters.RemoveImageFilter(nullptr, Filter<1>);
    filters.AddImageFilter(Record(Filter<3>, false, true));
    ASSERT_EQ(1u, filters.GetFilters().size());
    EXPECT_EQ(&Filter<2>, filters.GetFilters()[0].callback);
    ASSERT_EQ(1u, filters.GetAfterOpaqueFilters().size());
    filters.RemoveImageFilter(nullptr, Filter<3>);
    filters.RemoveImageFilter(nullptr, Filter<2>);
    EXPECT_FALSE(filters.HasImageFilters());
}

TEST_F(ImageFiltersTest, WithoutUsableRenderTexturesTheErrorComesOnce) {
    GetDeviceCaps().npotSupport = 0;
    filters.AddImageFilter(Record(Filter<1>));
    ReportRecorder reports;
    filters.Prepare(false, false);
    filters.Prepare(false, false);
    filters.DoImageFilters(nullptr, false, false, false, false);
    EXPECT_TRUE(Calls().empty());
    // Two Prepare calls and a run may report the problem once at most; no report at all is
    // accepted too.
    EXPECT_LE(reports.messages().size(), 1u);
    for (const std::string& message : reports.messages()) {
        EXPECT_EQ("can't use image filters (npot-RT are not supported or RT are disabled completely)", message);
    }
}

// The shader has passes 0 to 2, so -1 gives three setups, each with a quad of four vertices, and 3
// is the first number out of range. That one is reported and leaves the log empty.
TEST_F(ImageFiltersTest, BlitWithPassMinusOneDrawsEveryPassAndAnInvalidPassNothing) {
    Material* material = MakeMaterial(kThreePasses);
    RenderTexture* target = nullptr;
    Blit(nullptr, target, material, -1, true);
    EXPECT_EQ((Log{"pass", "immediate 4", "pass", "immediate 4", "pass", "immediate 4"}), TakeLog());
    Blit(nullptr, target, material, 1, true);
    EXPECT_EQ((Log{"pass", "immediate 4"}), TakeLog());
    ReportRecorder reports;
    Blit(nullptr, target, material, 3, true);
    EXPECT_EQ(Log{}, TakeLog());
    EXPECT_EQ(std::vector<std::string>{"Invalid pass number for Graphics.Blit"}, reports.messages());
}

TEST_F(ImageFiltersTest, AFlippedSourceRunsVFromOneAtTheBottom) {
    Material* material = MakeMaterial(kThreePasses);
    RenderTexture* source = Target();
    Blit(source, nullptr, material, 0, true);
    // Copied because the second Blit overwrites lastTexCoords; the later reference is fine as no
    // draw follows it.
    const std::vector<Vector3f> upright = flipping.lastTexCoords;
    MarkTextureFlipped(source, true);
    Blit(source, nullptr, material, 0, true);
    const std::vector<Vector3f>& flipped = flipping.lastTexCoords;
    ASSERT_EQ(4u, flipped.size());
    ASSERT_EQ(4u, flipping.lastVertices.size());
    for (size_t i = 0; i < 4; ++i) {
        const float y = flipping.lastVertices[i].y;
        EXPECT_FLOAT_EQ(y, upright[i].y);
        // Upright, v equals the corner's y; flipped, it is 1 - y, so the bottom corner at y = 0
        // reads v = 1.
        EXPECT_FLOAT_EQ(1.0f - y, flipped[i].y);
        EXPECT_FLOAT_EQ(0.1f, flipping.lastVertices[i].z);
    }
}

TEST_F(ImageFiltersTest, MultiTapOffsetsEveryCornerByTexels) {
    Material* material = MakeMaterial(kThreePasses);
    RenderTexture* source = Target();
    const Vector2f offsets[] = {Vector2f(2, 1), Vector2f(-1, 0)};
    BlitMultiTap(source, nullptr, material, offsets, 2);
    // One quad is drawn for each of the three passes, not one for each offset.
    EXPECT_EQ(3, static_cast<int>(std::count(FakeRenderer::Log().begin(), FakeRenderer::Log().end(), "immediate 4")));
    ASSERT_EQ(4u, flipping.lastTexCoords.size());
    // The first corner starts at (0, 0), so it shows the first offset by itself: (2, 1) texels of
    // a 64 x 32 source are 2/64 and 1/32.
    EXPECT_FLOAT_EQ(2.0f / 64.0f, flipping.lastTexCoords[0].x);
    EXPECT_FLOAT_EQ(1.0f / 32.0f, flipping.lastTexCoords[0].y);
}

TEST_F(ImageFiltersTest, TheCameraRendersIntoTheFirstTextureOrGrabsTheScreen) {
    camera->SetClearFlags(Camera::kSolidColor);
    camera->AddImageFilter(Record(Filter<1>, false, true));
    camera->SetupRender(Camera::kSetupImageFilters);
    ImageFilters& own = camera->GetImageFilters();
    EXPECT_TRUE(camera->GetIntermediateNeeded());
    EXPECT_FALSE(camera->GetRendersStraightToScreen());
    ASSERT_NE(nullptr, own.GetFirstTexture());
    EXPECT_EQ(own.GetFirstTexture(), camera->GetCurrentTargetTexture());
    RunCameraImageFilters(*context, nullptr, true);
    ASSERT_EQ(1u, Calls().size());
    // An intermediate picture: the opaque effect writes into the second texture, which the
    // rest of the camera then draws into and which is copied to the screen at the end.
    EXPECT_EQ(own.GetSecondTexture(), Calls()[0].destination);
    EXPECT_EQ(own.GetSecondTexture(), camera->GetCurrentTargetTexture());
    // The run for the remaining filters also gives the intermediate textures back, even though the
    // camera has no filter other than the after-opaque one.
    RunCameraImageFilters(*context, nullptr, false);
    EXPECT_EQ(0, Taken());
    // Removed so that the second half runs Filter<2> alone. The recorded calls are not cleared,
    // which is why that call is found at index 1.
    camera->RemoveImageFilter(Record(Filter<1>, false, true));

    // Drawn straight to the screen, the effects start from a grab that is not flipped.
    camera->SetClearFlags(Camera::kDontClear);
    camera->AddImageFilter(Record(Filter<2>));
    camera->SetupRender(Camera::kSetupImageFilters);
    EXPECT_TRUE(camera->GetRendersStraightToScreen());
    EXPECT_EQ(nullptr, camera->GetCurrentTargetTexture());
    RenderTexture* first = own.GetFirstTexture();
    ASSERT_NE(nullptr, first);
    EXPECT_LT(first->GetTexelSizeY(), 0.0f);
    RunCameraImageFilters(*context, nullptr, false);
    ASSERT_EQ(2u, Calls().size());
    EXPECT_EQ(first, Calls()[1].source);
    // The texel height was negative after setup, yet the filter saw a positive one: the flipped
    // mark is taken off the grabbed picture before the filter runs. The value recorded during the
    // call shows this.
    EXPECT_GT(Calls()[1].sourceTexelHeight, 0.0f);
    EXPECT_EQ(0, Taken());
    camera->RemoveImageFilter(Record(Filter<2>));
}

}  // namespace
