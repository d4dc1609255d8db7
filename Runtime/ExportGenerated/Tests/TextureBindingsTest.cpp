/*
 * Runs the texture, cubemap and render texture entry points through managed test methods on a GLES
 * 2.0 device, then checks the native objects, the device state and the recorded reports. The
 * fixture starts the device, records the instance ids of the objects it adopts, and deletes those
 * still alive before it stops the device. Two kinds of failure are kept apart throughout: some
 * calls raise a managed exception, others only report a message and answer with null, false or an
 * empty array. Refused calls are mostly checked by comparing the image bytes before and after.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/Tests/ManagedLayoutSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Texture2D.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The message quotes the texture's name, so the test that expects it has to name its texture sky.
const char kNotReadable[] =
    "Texture 'sky' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
    "readable in the Texture Import Settings.";
const char kCreateFailed[] = "Failed to create texture because of invalid parameters.";

// Copies the bytes of all images, not just the first, so a comparison of a cubemap also notices a
// write to the wrong face. The cast makes the multiplication run in size_t rather than int.
std::vector<uint8_t> ImageBytes(const Texture2D& texture) {
    const uint8_t* data = texture.GetRawImageData();
    return std::vector<uint8_t>(data, data + static_cast<size_t>(texture.GetCompleteImageSize()) * texture.GetImageCount());
}

// Reads level 0 only; the buffer is sized from the full width and height, which is what that level
// needs.
std::vector<ColorRGBAByte> Pixels32(const Texture2D& texture) {
    std::vector<ColorRGBAByte> pixels(static_cast<size_t>(texture.GetDataWidth()) * texture.GetDataHeight());
    EXPECT_TRUE(texture.GetPixels32(0, pixels.data()));
    return pixels;
}

// Pixels are compared as decimal r,g,b,a text, so a failed check prints the channel values.
std::string Text(const ColorRGBAByte& color) {
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
           std::to_string(color.a);
}

// The bindings on the GLES 2.0 device of the headless context.
class TextureBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        ASSERT_TRUE(scope.Start());
    }
    // The order matters. Settings that a test may have changed are restored first, the active
    // target is cleared before the pool and the objects go, and the device stops only after the
    // textures that may hold surfaces on it are deleted. The device is null when Start failed, and
    // then the render texture calls are skipped.
    void TearDown() override {
        SetScreenReadAllowed(true);
        if (scope.device != nullptr) {
            RenderTexture::SetEnabled(true);
            RenderTexture::SetActive(nullptr);
            GetRenderBufferManager().Cleanup();
        }
        // Ids are kept instead of pointers because a test may already have destroyed an object;
        // the lookup then finds nothing and the entry is skipped.
        for (InstanceID id : made) {
            if (Object* live = Object::LookupObjectById(id)) DeleteObjectNow(live);
        }
        scope.Stop();
        BindingTest::TearDown();
    }

    // Invokes a static managed method. Value arguments are passed by address, so the callers copy
    // constants and case fields into locals first; an empty list is passed as null.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("TextureScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    // For calls that must not raise: records a failure with the method's name and the exception,
    // but still returns the outcome.
    ManagedOutcome Quiet(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome;
    }
    // Copies the value out of the box, so it does not depend on the boxed object staying alive. T
    // has to have the layout of the managed value, since the bytes are reinterpreted without a
    // check.
    template <class T>
    T Unboxed(const ManagedOutcome& outcome) {
        return *static_cast<T*>(mono_object_unbox(outcome.result));
    }
    // Finds the native object behind a wrapper and records it for deletion in TearDown. A null
    // object is returned as it is and not recorded.
    template <class T>
    T* Adopted(MonoObject* wrapper) {
        T* object = ScriptingObjectToNative<T>(wrapper);
        if (object != nullptr) made.push_back(object->GetInstanceID());
        return object;
    }

    // Leaves the check for an exception to the caller; NewTexture below adds it for the common
    // ARGB32 case.
    ManagedOutcome CreateTexture(int width, int height, int format, bool mipmap, bool linear) {
        ManagedOutcome outcome = Call("NewTexture", {&width, &height, &format, &mipmap, &linear});
        Adopted<Texture2D>(outcome.result);
        return outcome;
    }
    Texture2D& NewTexture(int width, int height, bool mipmap = false) {
        ManagedOutcome outcome = CreateTexture(width, height, kTexFormatARGB32, mipmap, false);
        EXPECT_FALSE(outcome.raised) << outcome.Exception();
        return *ScriptingObjectToNative<Texture2D>(outcome.result);
    }
    Cubemap& NewCubemap(int size) {
        int format = kTexFormatARGB32;
        bool mipmap = false;
        return *Adopted<Cubemap>(Quiet("NewCubemap", {&size, &format, &mipmap}).result);
    }
    RenderTexture& NewRenderTexture(int width, int height, int depth) {
        return *Adopted<RenderTexture>(Quiet("NewRenderTexture", {&width, &height, &depth}).result);
    }
    static MonoObject* Wrapper(Object& object) { return GetScriptingObject(&object); }

    // Counts the live textures, so that a test can tell whether a refused creation left an object
    // behind.
    static int LiveTextures() {
        std::vector<InstanceID> ids;
        Object::FindAllDerivedObjects(Texture2D::GetClassIDStatic(), &ids, false);
        return static_cast<int>(ids.size());
    }

    GLES20DeviceScope scope;
    std::vector<InstanceID> made;
};

TEST_F(TextureBindingTest, TheRunHoldsEveryTextureEntry) {
    EXPECT_EQ(72, BindingUnitEntryCount(GraphicsTextureBindings()));
}

// Later tests copy this struct straight out of its managed box. If the size or either field offset
// differed, they would read the wrong bytes without any error, so the layout is pinned here.
TEST_F(TextureBindingTest, TheManagedRenderBufferHasTheNativeLayout) {
    MonoClass* buffer = EngineClass("RenderBuffer");
    ASSERT_NE(nullptr, buffer);
    uint32_t alignment = 0;
    EXPECT_EQ(static_cast<int>(sizeof(ScriptingRenderBuffer)), mono_class_value_size(buffer, &alignment));
    EXPECT_EQ(static_cast<int>(offsetof(ScriptingRenderBuffer, renderTexture)),
              ManagedFieldOffset(buffer, "m_RenderTexture"));
    EXPECT_EQ(static_cast<int>(offsetof(ScriptingRenderBuffer, surface)), ManagedFieldOffset(buffer, "m_BufferPtr"));
}

// The texture reports first; the binding then destroys the refused object and raises.
TEST_F(TextureBindingTest, InvalidCreationParametersRaiseAfterTheTexturesReport) {
    // Each case breaks one rule: a width of 10001, a format value of 99, and a cubemap side of 3,
    // which is no power of two. The whole list of messages is compared, so a second report would
    // fail the test as well.
    struct Case {
        const char* what;
        int width, height, format;
        bool cubemap;
        const char* report;
    } cases[] = {
        {"10,001 wide", 10001, 4, kTexFormatARGB32, false, "Texture has out of range widht / height"},
        {"no format", 4, 4, 99, false, "TextureFormat is invalid!"},
        {"cube of 3", 3, 3, kTexFormatARGB32, true, "Texture has non-power of two size"},
    };
    for (const Case& c : cases) {
        const int before = LiveTextures();
        ReportRecorder reports;
        int width = c.width, height = c.height, format = c.format;
        bool mipmap = false, linear = false;
        // A cubemap is square and takes its size from width alone; height and linear are not used
        // for it.
        ManagedOutcome outcome = c.cubemap ? Call("NewCubemap", {&width, &format, &mipmap})
                                           : Call("NewTexture", {&width, &height, &format, &mipmap, &linear});
        EXPECT_EQ(std::string("OrvexEngine.OrvexException: ") + kCreateFailed, outcome.Exception()) << c.what;
        EXPECT_EQ(std::vector<std::string>({c.report}), reports.messages()) << c.what;
        EXPECT_EQ(before, LiveTextures()) << c.what;
    }
}

TEST_F(TextureBindingTest, ANewTextureIsBoundToItsWrapperWithTheColourSpaceOfItsLinearFlag) {
    for (bool linear : {true, false}) {
        ManagedOutcome outcome = CreateTexture(4, 4, kTexFormatARGB32, false, linear);
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        Texture2D* texture = ScriptingObjectToNative<Texture2D>(outcome.result);
        ASSERT_NE(nullptr, texture);
        // The link must hold in both directions: the wrapper leads to the texture, and the texture
        // leads back to that same wrapper instead of a new one.
        EXPECT_EQ(outcome.result, GetScriptingObject(texture));
        // A linear texture has colour space 0, any other 1.
        EXPECT_EQ(linear ? 0 : 1, texture->GetColorSpace()) << linear;
        EXPECT_EQ(4, texture->GetDataWidth());
        EXPECT_EQ(1, texture->CountMipmaps());
        EXPECT_TRUE(texture->IsReadable());
    }
}

TEST_F(TextureBindingTest, SamplingSettingsAndSizesReachTheTextureBehindEachClass) {
    Texture2D& texture = NewTexture(8, 4);
    RenderTexture& target = NewRenderTexture(16, 32, 0);
    EXPECT_EQ("8 4 1 1 0 0 125", ManagedText(Quiet("Described", {Wrapper(texture)}).result));
    EXPECT_EQ("16 32 1 1 1 0 62", ManagedText(Quiet("Described", {Wrapper(target)}).result));
    int filterMode = kTexFilterNearest, anisoLevel = 3, wrapMode = kTexWrapClamp;
    float mipMapBias = -0.5f;
    Quiet("Configure", {Wrapper(texture), &filterMode, &anisoLevel, &wrapMode, &mipMapBias});
    EXPECT_EQ(kTexFilterNearest, texture.GetFilterMode());
    EXPECT_EQ(3, texture.GetAnisoLevel());
    EXPECT_EQ(kTexWrapClamp, texture.GetWrapMode());
    EXPECT_FLOAT_EQ(-0.5f, texture.GetMipMapBias());
    // Only the four configured numbers differ from the first description; -5 is the bias of -0.5
    // in tenths. The last number follows from the width: 1000 / 8 is 125, and for the target above
    // 1000 / 16 gives 62 with the fraction dropped.
    EXPECT_EQ("8 4 0 3 1 -5 125", ManagedText(Quiet("Described", {Wrapper(texture)}).result));
}

// Failures the texture reports come back as null or false, not as exceptions.
TEST_F(TextureBindingTest, EncodingAndResizingFailuresAreReportedAndAnswered) {
    // RGBA32 is a valid format for a texture but not one the PNG encoder accepts, so creation
    // succeeds and the encoding is what fails.
    ManagedOutcome outcome = CreateTexture(4, 4, kTexFormatRGBA32, false, false);
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    ReportRecorder reports;
    EXPECT_EQ("True False", ManagedText(Quiet("Refusals", {outcome.result}).result));
    EXPECT_EQ(std::vector<std::string>({"Unsupported image format - the texture needs to be ARGB32 or RGB24",
                                        "Can't resize to a compressed texture format"}),
              reports.messages());
}

// Each level halves both sides, but never below 1. Level 1 of 1x8 is 1x4, so 4 pixels; level 2 of
// 8x2 is 2x1, so 2 pixels, because the height stops at 1 instead of reaching 0.
TEST_F(TextureBindingTest, Pixels32HaveTheSizeOfTheirMipLevel) {
    struct Case {
        int width, height, mipLevel, length;
    } cases[] = {{1, 8, 1, 4}, {4, 4, 0, 16}, {8, 2, 2, 2}, {8, 8, 3, 1}};
    for (const Case& c : cases) {
        Texture2D& texture = NewTexture(c.width, c.height, true);
        int mipLevel = c.mipLevel;
        EXPECT_EQ(c.length, Unboxed<int>(Quiet("Pixels32Length", {Wrapper(texture), &mipLevel})))
            << c.width << "x" << c.height << " level " << c.mipLevel;
    }
}

// -1 stands for a null array.
TEST_F(TextureBindingTest, ABlockWhoseSizeOverflowsGivesNull) {
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would pass for an empty block;
    // INT_MIN x 2 wraps to 0 too, and -1 x INT_MIN is one more than INT_MAX. The true zero of 0 x
    // 7 must still give an empty array, not null.
    struct Case {
        int blockWidth, blockHeight, length;
    } cases[] = {{65536, 65536, -1}, {-1, INT_MIN, -1}, {INT_MIN, 2, -1}, {2, 2, 4}, {0, 7, 0}};
    Texture2D& texture = NewTexture(4, 4);
    for (const Case& c : cases) {
        int blockWidth = c.blockWidth, blockHeight = c.blockHeight;
        EXPECT_EQ(c.length, Unboxed<int>(Quiet("BlockLength", {Wrapper(texture), &blockWidth, &blockHeight})))
            << c.blockWidth << "x" << c.blockHeight;
    }
}

// A block that cannot lie inside the level is reported by the texture and read into nothing.
TEST_F(TextureBindingTest, ABlockLargerThanTheLevelIsReportedAndGivesAnEmptyArray) {
    Texture2D& texture = NewTexture(4, 4);
    // With a height of 5 the products are -15, 25 and 200000. They all fit an int, so these blocks
    // pass the overflow check and it is the texture that refuses them, with one report each and
    // length 0 rather than -1.
    for (int side : {-3, 5, 40000}) {
        int blockWidth = side, blockHeight = 5;
        ReportRecorder reports;
        EXPECT_EQ(0, Unboxed<int>(Quiet("BlockLength", {Wrapper(texture), &blockWidth, &blockHeight}))) << side;
        EXPECT_EQ(1u, reports.messages().size()) << side;
    }
}

// Requests are rounded up to a supported depth: 0 and below give none, 1 to 16 give 16, and
// anything larger gives 24, even 32. One texture serves all cases, so each request also has to
// replace the result of the one before.
TEST_F(TextureBindingTest, DepthBitsReadBackAsTheBitsOfTheirDepthFormat) {
    struct Case {
        int bits, read;
    } cases[] = {{15, 16}, {17, 24}, {0, 0}, {-4, 0}, {1, 16}, {16, 16}, {24, 24}, {32, 24}};
    RenderTexture& texture = NewRenderTexture(16, 16, 0);
    for (const Case& c : cases) {
        int bits = c.bits;
        EXPECT_EQ(c.read, Unboxed<int>(Quiet("DepthAfter", {Wrapper(texture), &bits}))) << c.bits;
    }
}

TEST_F(TextureBindingTest, CubemapPixelsIgnoreTheReadableFlag) {
    Cubemap& cubemap = NewCubemap(4);
    cubemap.SetIsReadable(false);
    int face = 2, other = 1, mipLevel = 0;
    // The two faces get different values so that a call ignoring the face index would be noticed.
    // A 4x4 face has 16 pixels, and the second number read back is the red channel in tenths: 5
    // and 2.
    float red = 0.5f, otherRed = 0.2f;
    Quiet("FillCubeFace", {Wrapper(cubemap), &face, &mipLevel, &red});
    Quiet("FillCubeFace", {Wrapper(cubemap), &other, &mipLevel, &otherRed});
    EXPECT_EQ("16 5", ManagedText(Quiet("CubeFace", {Wrapper(cubemap), &face, &mipLevel}).result));
    EXPECT_EQ("16 2", ManagedText(Quiet("CubeFace", {Wrapper(cubemap), &other, &mipLevel}).result));
}

TEST_F(TextureBindingTest, ANonReadableTextureRaisesItsMessageFromEveryPixelEntry) {
    Texture2D& texture = NewTexture(4, 4);
    texture.SetName("sky");
    texture.SetIsReadable(false);
    const std::vector<uint8_t> before = ImageBytes(texture);
    for (const char* entry : {"SetPixel", "GetPixel", "GetPixelBilinear", "SetPixels", "SetPixels32", "GetPixels",
                              "GetPixels32", "Apply", "Resize", "ReadPixels", "EncodeToPNG"}) {
        ManagedOutcome outcome = Call("Touch", {Wrapper(texture), NewManagedString(entry)});
        EXPECT_EQ(std::string("OrvexEngine.OrvexException: ") + kNotReadable, outcome.Exception()) << entry;
        // The bytes are compared after each entry, which shows that the readable check comes
        // before any change, also for entries that write or resize.
        EXPECT_EQ(before, ImageBytes(texture)) << entry;
    }
}

// Only the first report is compared, so further messages may follow it. Releasing must also clear
// the device's active texture and its bound colour surface, or the device would go on pointing at
// a surface that no longer exists.
TEST_F(TextureBindingTest, ReleasingTheActiveRenderTextureReportsAndLeavesTheScreenAsTarget) {
    RenderTexture& texture = NewRenderTexture(16, 16, 16);
    ReportRecorder reports;
    EXPECT_TRUE(Unboxed<MonoBoolean>(Quiet("ReleaseActive", {Wrapper(texture)})));
    ASSERT_FALSE(reports.messages().empty());
    EXPECT_EQ("Releasing render texture that is set to be RenderTexture.active!", reports.messages()[0]);
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(nullptr, scope.device->GetActiveRenderTexture());
    EXPECT_EQ(nullptr, scope.device->GetBoundColorSurface());
}

// Switching render textures off is a global setting; TearDown enables them again for the tests
// that follow.
TEST_F(TextureBindingTest, SwitchedOffRenderTexturesAreReleasedAndCannotBecomeTheTarget) {
    RenderTexture& texture = NewRenderTexture(16, 16, 0);
    EXPECT_EQ("True False True False True False True", ManagedText(Quiet("SwitchOff", {Wrapper(texture)}).result));
    EXPECT_EQ(nullptr, scope.device->GetBoundColorSurface());
}

// The read rectangle is truncated to whole pixels and lands at the destination; the rest of
// the texture keeps what it had.
TEST_F(TextureBindingTest, ReadPixelsCopiesTheRenderTargetIntoTheTexture) {
    RenderTexture& target = NewRenderTexture(8, 8, 0);
    Quiet("SetActive", {Wrapper(target)});
    ASSERT_EQ(&target, scope.device->GetActiveRenderTexture());
    scope.device->Clear(kGfxClearColor, ColorRGBAFloat(1.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    Texture2D& texture = NewTexture(8, 8);
    // The marker differs from the clear colour in every channel, so each pixel shows whether it
    // was read or kept.
    const std::vector<ColorRGBAByte> marker(64, ColorRGBAByte(1, 2, 3, 4));
    ASSERT_TRUE(texture.SetPixels32(marker.data(), 0));
    // The width 4.9 becomes 4 and not 5. Placed at (1, 3), the block therefore covers columns 1 to
    // 4 and rows 3 to 6; rounding up would also overwrite column 5.
    float x = 2.7f, y = 1.0f, width = 4.9f, height = 4.0f;
    int destX = 1, destY = 3;
    Quiet("ReadPixels", {Wrapper(texture), &x, &y, &width, &height, &destX, &destY});
    const std::vector<ColorRGBAByte> pixels = Pixels32(texture);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool read = column >= 1 && column < 5 && row >= 3 && row < 7;
            EXPECT_EQ(read ? "255,0,255,255" : "1,2,3,4", Text(pixels[row * 8 + column])) << column << "," << row;
        }
    }
}

// Rectangles no int holds saturate, and whatever falls outside the texture is cut or refused.
TEST_F(TextureBindingTest, ReadPixelsOfWildRectanglesWritesOnlyInsideTheTexture) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN origin behaves like 0 and still reads, while a NaN width reads nothing. A huge width
    // is cut to the texture. A destination of -1 refuses the whole read instead of cutting it, and
    // at INT_MAX the sum of destination and width would no longer fit an int.
    struct Case {
        float x, y, width, height;
        int destX, destY;
        bool reads;
    } cases[] = {
        {nan, 0, 4, 4, 0, 0, true},           {0, 0, 1e30f, 1e30f, 0, 0, true}, {0, 0, nan, 4, 0, 0, false},
        {-1e30f, -1e30f, 4, 4, 0, 0, false},  {0, 0, 4, 4, -1, 0, false},        {0, 0, 4, 4, 8, 8, false},
        {0, 0, 4, 4, INT_MAX, INT_MAX, false}, {0, 0, -4, 4, 0, 0, false},
    };
    RenderTexture& target = NewRenderTexture(8, 8, 0);
    Quiet("SetActive", {Wrapper(target)});
    scope.device->Clear(kGfxClearColor, ColorRGBAFloat(1.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    Texture2D& texture = NewTexture(4, 4);
    const std::vector<ColorRGBAByte> marker(16, ColorRGBAByte(1, 2, 3, 4));
    for (const Case& c : cases) {
        // The marker is written again before each case. Without that, a texture already filled by
        // an earlier read would not change on the next one, and a successful read would look like
        // a refused one.
        ASSERT_TRUE(texture.SetPixels32(marker.data(), 0));
        const std::vector<uint8_t> before = ImageBytes(texture);
        float x = c.x, y = c.y, width = c.width, height = c.height;
        int destX = c.destX, destY = c.destY;
        Quiet("ReadPixels", {Wrapper(texture), &x, &y, &width, &height, &destX, &destY});
        EXPECT_EQ(c.reads, before != ImageBytes(texture)) << c.x << " " << c.width << " " << c.destX;
    }
}

TEST_F(TextureBindingTest, ReadPixelsReadsTheScreenWithoutARenderTexture) {
    // With no active render texture the screen is the source, so the clear that follows goes to
    // the screen.
    Quiet("SetActive", {nullptr});
    scope.device->Clear(kGfxClearColor, ColorRGBAFloat(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    Texture2D& texture = NewTexture(4, 4);
    float x = 0.0f, y = 0.0f, side = 4.0f;
    int dest = 0;
    Quiet("ReadPixels", {Wrapper(texture), &x, &y, &side, &side, &dest, &dest});
    for (const ColorRGBAByte& pixel : Pixels32(texture)) {
        EXPECT_EQ("0,255,0,255", Text(pixel));
    }
}

TEST_F(TextureBindingTest, ReadPixelsRaisesOnceTheScreenMayNotBeRead) {
    Texture2D& texture = NewTexture(4, 4);
    const std::vector<uint8_t> before = ImageBytes(texture);
    // This setting outlasts the test, so TearDown turns it on again. The read must then raise
    // before it touches a pixel.
    SetScreenReadAllowed(false);
    float x = 0.0f, side = 4.0f;
    int dest = 0;
    ManagedOutcome outcome = Call("ReadPixels", {Wrapper(texture), &x, &x, &side, &side, &dest, &dest});
    EXPECT_EQ("System.Security.SecurityException: Reading from the screen is not allowed when you have used a "
              "downloaded texture without proper crossdomain.xml authorization",
              outcome.Exception());
    EXPECT_EQ(before, ImageBytes(texture));
}

// Out-of-range levels and faces are refused before any size is computed from them.
TEST_F(TextureBindingTest, LevelsAndFacesOutOfRangeAreReportedAndTouchNothing) {
    Texture2D& texture = NewTexture(4, 4, true);
    // 32 is the first level past the range. Shifting a 32-bit int by 32 or by a negative count is
    // undefined in C++, so a level has to be checked before it can be used to halve a side.
    for (int mipLevel : {-1, 32, INT_MIN}) {
        ReportRecorder reports;
        EXPECT_EQ(-1, Unboxed<int>(Quiet("Pixels32Length", {Wrapper(texture), &mipLevel}))) << mipLevel;
        EXPECT_EQ(std::vector<std::string>(
                      {"Mip level " + std::to_string(mipLevel) + " is out of range (valid values are 0 - 31)"}),
                  reports.messages());
    }
    Cubemap& cubemap = NewCubemap(4);
    const std::vector<uint8_t> before = ImageBytes(cubemap);
    struct Case {
        int face, mipLevel;
        const char* report;
    } cases[] = {
        {6, 0, "Cubemap face 6 is out of range (valid values are 0 - 5)"},
        {-1, 0, "Cubemap face -1 is out of range (valid values are 0 - 5)"},
        {0, -1, "Mip level -1 is out of range (valid values are 0 - 31)"},
        {0, 40, "Mip level 40 is out of range (valid values are 0 - 31)"},
    };
    for (const Case& c : cases) {
        int face = c.face, mipLevel = c.mipLevel;
        float red = 1.0f;
        ReportRecorder reports;
        EXPECT_EQ("null", ManagedText(Quiet("CubeFace", {Wrapper(cubemap), &face, &mipLevel}).result));
        Quiet("FillCubeFace", {Wrapper(cubemap), &face, &mipLevel, &red});
        // The same report is expected twice, once from reading the face and once from filling it.
        // Both calls run without raising.
        EXPECT_EQ(std::vector<std::string>({c.report, c.report}), reports.messages()) << c.face << " " << c.mipLevel;
        EXPECT_EQ(before, ImageBytes(cubemap));
    }
}

TEST_F(TextureBindingTest, SetPixels32RefusesAnArrayThatCannotFillTheLevel) {
    Texture2D& texture = NewTexture(4, 4, true);
    const std::vector<uint8_t> before = ImageBytes(texture);
    // Each count is one short of its level: the 4x4 texture has 16 pixels at level 0, 4 at level 1
    // and 1 at level 2.
    struct Case {
        int count, mipLevel;
    } cases[] = {{15, 0}, {3, 1}, {0, 2}};
    for (const Case& c : cases) {
        int count = c.count, mipLevel = c.mipLevel;
        ManagedOutcome outcome = Call("SetPixels32Count", {Wrapper(texture), &count, &mipLevel});
        EXPECT_EQ("System.ArgumentException", outcome.nameSpace + "." + outcome.className) << c.count;
        EXPECT_EQ(before, ImageBytes(texture)) << c.count;
    }
    // A null array raises the same exception class as one that is too short.
    ManagedOutcome outcome = Call("SetPixels32Null", {Wrapper(texture)});
    EXPECT_EQ("System.ArgumentException", outcome.nameSpace + "." + outcome.className);
    EXPECT_EQ(before, ImageBytes(texture));

    // An array of exactly the level's size writes that level alone.
    const std::vector<ColorRGBAByte> levelZero = Pixels32(texture);
    // Level 1 is 2x2, so four colours fill it exactly. Level 0 was copied beforehand and is
    // compared at the end to show that the write did not spill over.
    int count = 4, mipLevel = 1;
    Quiet("SetPixels32Count", {Wrapper(texture), &count, &mipLevel});
    std::vector<ColorRGBAByte> level(4);
    ASSERT_TRUE(texture.GetPixels32(1, level.data()));
    for (const ColorRGBAByte& pixel : level) EXPECT_EQ("9,8,7,6", Text(pixel));
    std::vector<std::string> expected, after;
    for (const ColorRGBAByte& pixel : levelZero) expected.push_back(Text(pixel));
    for (const ColorRGBAByte& pixel : Pixels32(texture)) after.push_back(Text(pixel));
    EXPECT_EQ(expected, after);
}

TEST_F(TextureBindingTest, ARenderBufferHoldsTheTexturesWrapperAndItsCurrentSurface) {
    RenderTexture& texture = NewRenderTexture(16, 16, 24);
    ASSERT_FALSE(texture.IsCreated());
    // Asking for the colour buffer is what creates the texture: it does not exist on the device
    // before this call and does after it.
    ScriptingRenderBuffer color = Unboxed<ScriptingRenderBuffer>(Quiet("ColorBuffer", {Wrapper(texture)}));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(Wrapper(texture), color.renderTexture);
    EXPECT_EQ(texture.GetColorSurfaceHandle(), color.surface);
    ScriptingRenderBuffer depth = Unboxed<ScriptingRenderBuffer>(Quiet("DepthBuffer", {Wrapper(texture)}));
    EXPECT_EQ(Wrapper(texture), depth.renderTexture);
    EXPECT_NE(nullptr, depth.surface);
    EXPECT_EQ(texture.GetDepthSurfaceHandle(), depth.surface);
    // Released and made again, the texture hands out its new surface.
    texture.Release();
    // A stored buffer is not updated by Release, so the struct has to be fetched again to get the
    // new surface.
    color = Unboxed<ScriptingRenderBuffer>(Quiet("ColorBuffer", {Wrapper(texture)}));
    EXPECT_EQ(texture.GetColorSurfaceHandle(), color.surface);

    // This comes last because the texture is gone afterwards and the reference must not be used
    // again. The buffer of a destroyed texture has both fields null.
    ScriptingRenderBuffer gone = Unboxed<ScriptingRenderBuffer>(Quiet("ColorBufferOfDestroyed", {Wrapper(texture)}));
    EXPECT_EQ(nullptr, gone.renderTexture);
    EXPECT_EQ(nullptr, gone.surface);
}

TEST_F(TextureBindingTest, ATemporaryRenderTextureComesFromThePoolAndGoesBack) {
    int width = 32, height = 16, depth = 17;
    // The result is not adopted: a temporary texture belongs to the pool, and TearDown frees it
    // through the pool's Cleanup.
    MonoObject* wrapper = Quiet("Temporary", {&width, &height, &depth}).result;
    RenderTexture* texture = ScriptingObjectToNative<RenderTexture>(wrapper);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(32, texture->GetDataWidth());
    // A request for 17 depth bits is rounded up to the 24-bit format, as for ordinary render
    // textures.
    EXPECT_EQ(kDepthFormat24, texture->GetDepthFormat());
    EXPECT_EQ(1, GetRenderBufferManager().GetTakenCount());
    Quiet("ReleaseTemporary", {wrapper});
    EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());
    // Releasing moves the texture from the taken to the free count; it stays in the pool for
    // reuse.
    EXPECT_EQ(1, GetRenderBufferManager().GetFreeCount());
    // Releasing null must do nothing, and Quiet fails the test if it raises.
    Quiet("ReleaseTemporary", {nullptr});
}

TEST_F(TextureBindingTest, APNGOfTheTextureLoadsBackToTheSamePixels) {
    Texture2D& texture = NewTexture(4, 2);
    std::vector<ColorRGBAByte> colors;
    // All eight pixels differ, so swapped rows, columns or channels would show after the round
    // trip. The largest red value is 7 x 30 = 210, which still fits a byte.
    for (int i = 0; i < 8; ++i) colors.push_back(ColorRGBAByte(uint8_t(i * 30), uint8_t(255 - i), uint8_t(i), 255));
    ASSERT_TRUE(texture.SetPixels32(colors.data(), 0));
    Texture2D* copy = Adopted<Texture2D>(Quiet("ThroughPNG", {Wrapper(texture)}).result);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(4, copy->GetDataWidth());
    EXPECT_EQ(2, copy->GetDataHeight());
    std::vector<std::string> expected, loaded;
    for (const ColorRGBAByte& c : colors) expected.push_back(Text(c));
    for (const ColorRGBAByte& c : Pixels32(*copy)) loaded.push_back(Text(c));
    EXPECT_EQ(expected, loaded);
}

TEST_F(TextureBindingTest, PackingLeavesOutTexturesThatAreNotReadable) {
    Texture2D& atlas = NewTexture(1, 1);
    Texture2D& shown = NewTexture(4, 4);
    Texture2D& hidden = NewTexture(4, 4);
    hidden.SetIsReadable(false);
    ReportRecorder reports;
    // The unreadable texture is only reported. Packing itself does not raise and still returns a
    // result for the call.
    std::string packed = ManagedText(Quiet("Pack", {Wrapper(atlas), Wrapper(shown), Wrapper(hidden)}).result);
    EXPECT_EQ(std::vector<std::string>({"Texture atlas needs textures to have Readable flag set!"}), reports.messages());
    EXPECT_EQ("3 100 0 0", packed);
}

}  // namespace
