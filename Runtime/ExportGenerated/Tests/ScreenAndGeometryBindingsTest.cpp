/*
 * Runs the managed screen and plane entries against a TV screen manager whose resolution requests
 * are recorded instead of carried out. The fixture installs that manager and the platform services
 * around each test; the managed calls leave wishes in the manager, and these become requests only
 * when a test calls Update. The geometry tests reuse the same fixture to pass managed arrays of
 * planes, and one test compares the managed value types with the native structs field by field.
 */
#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/Tests/FixedScreenHost.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The TV screen manager, with the requests that reach it at its update written down.
class RecordingScreen : public ScreenManagerTALO {
public:
    using ScreenManagerTALO::ScreenManagerTALO;
    // Nothing reaches the base class from here: the request becomes one line of text, such as
    // "640x480 full@50", and counts as granted.
    bool RequestResolution(int width, int height, bool fullscreen, int refreshRate) override {
        requests.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullscreen ? " full" : " window") +
                           "@" + std::to_string(refreshRate));
        return true;
    }
    std::vector<std::string> requests;
};

class ScreenBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        SetScreenManager(&screen);
        InstallTALOPlatformServices();
        // The device capabilities are shared state outside the fixture, so the flag is kept here
        // and put back in TearDown; while it is false, full screen is not disallowed for the
        // tests.
        savedDisallow = GetDeviceCaps().disallowFullScreen;
        GetDeviceCaps().disallowFullScreen = false;
    }
    void TearDown() override {
        GetDeviceCaps().disallowFullScreen = savedDisallow;
        SetPlatformServices(nullptr);
        SetScreenManager(nullptr);
        BindingTest::TearDown();
    }
    // Value arguments are passed as pointers to the caller's variables, which must therefore live
    // until the call returns; reference arguments are the managed objects themselves.
    ManagedOutcome Draw(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("DrawingScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    std::string DrawText(const char* method, std::vector<void*> arguments = {}) {
        // A managed exception fails the test here with the method's name, instead of showing up
        // only as a wrong text.
        ManagedOutcome outcome = Draw(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
    void SetFullScreen(bool value) {
        // The bool is copied into a MonoBoolean because the runtime reads a value argument through
        // a pointer to its own type.
        MonoBoolean managed = value;
        Draw("SetFullScreen", {&managed});
    }

    // Declared before the screen, which is constructed with a reference to it; members are built
    // in this order and destroyed in reverse.
    FixedScreenHost host;
    RecordingScreen screen{host};
    bool savedDisallow = false;
};

TEST_F(ScreenBindingTest, TheTVScreenListsNoModesAndRunsItsWindowAtSixtyHertz) {
    EXPECT_EQ("0 1280x720@60 1280x720 True False 0 0 1", DrawText("ScreenState"));
}

// Without a screen manager the entries answer as a screen that is not there.
TEST_F(ScreenBindingTest, WithoutAScreenManagerTheEntriesAnswerNeutrally) {
    SetScreenManager(nullptr);
    // Compared with the text for the TV screen, only the sizes and the refresh rate fall to zero;
    // the other values stay the same.
    EXPECT_EQ("0 0x0@0 0x0 True False 0 0 1", DrawText("ScreenState"));
    SetFullScreen(true);
}

// The request for full screen survives a second one for the current state: that records
// nothing, so the update still switches.
TEST_F(ScreenBindingTest, FullScreenWithTheCurrentValueRecordsNothing) {
    // Without an update in between, the current state is still windowed when false is asked for,
    // so that call equals the current state and leaves the pending true alone. The update then
    // asks for the present size, 1280x720, with full screen on and a rate of 0.
    SetFullScreen(true);
    SetFullScreen(false);
    screen.Update();
    EXPECT_EQ(std::vector<std::string>({"1280x720 full@0"}), screen.requests);
    screen.requests.clear();
    SetFullScreen(false);
    screen.Update();
    EXPECT_TRUE(screen.requests.empty());
}

// The last request of a frame is the one the update applies.
TEST_F(ScreenBindingTest, AResolutionRequestWaitsForTheUpdate) {
    // Both widths are requested before any update, 800 first and 640 second, so a single entry
    // with 640 shows that the later request replaced the earlier one.
    for (int width : {800, 640}) {
        int height = 480, rate = 50;
        MonoBoolean fullscreen = 1;
        Draw("SetResolution", {&width, &height, &fullscreen, &rate});
    }
    EXPECT_TRUE(screen.requests.empty());
    screen.Update();
    EXPECT_EQ(std::vector<std::string>({"640x480 full@50"}), screen.requests);
}

TEST_F(ScreenBindingTest, AutorotationFlagsAreBitsOfTheMaskAndOrientationStaysOnTheTV) {
    MonoBoolean on = 1, off = 0;
    // The two arguments drive bits 2 and 8 of the mask: both on gives 2 | 8 = 10, and turning the
    // first off leaves 8. The text changes in step, its second word going from True to False.
    EXPECT_EQ("False True False True", DrawText("Autorotation", {&on, &on}));
    EXPECT_EQ(2u | 8u, screen.GetAllowedOrientations());
    EXPECT_EQ("False False False True", DrawText("Autorotation", {&off, &on}));
    EXPECT_EQ(8u, screen.GetAllowedOrientations());
    for (int orientation : {4, 5}) {
        // The managed side reads back 1 for either request, while the screen manager still
        // remembers the 4 or 5 that was asked for.
        EXPECT_EQ(1, *static_cast<int*>(mono_object_unbox(Draw("SetOrientation", {&orientation}).result)));
        EXPECT_EQ(orientation, screen.GetRequestedOrientation());
    }
}

// Value types that cross word for word must lie as their native mirrors do.
TEST_F(ScreenBindingTest, ManagedValueTypesMirrorTheNativeRecords) {
    struct Field {
        const char* name;
        size_t offset;
    };
    struct Case {
        const char* className;
        size_t size;
        std::vector<Field> fields;
    } cases[] = {
        {"Resolution",
         sizeof(Resolution),
         {{"width", offsetof(Resolution, width)},
          {"height", offsetof(Resolution, height)},
          {"refreshRate", offsetof(Resolution, refreshRate)},
          {"m_Reserved", offsetof(Resolution, reserved)}}},
        {"RenderBuffer",
         sizeof(ScriptingRenderBuffer),
         {{"m_RenderTexture", offsetof(ScriptingRenderBuffer, renderTexture)},
          {"m_BufferPtr", offsetof(ScriptingRenderBuffer, surface)}}},
        {"Plane", sizeof(Plane), {{"m_Normal", offsetof(Plane, normal)}, {"m_Distance", offsetof(Plane, distance)}}},
    };
    for (const Case& c : cases) {
        MonoClass* klass = EngineClass(c.className);
        ASSERT_NE(nullptr, klass) << c.className;
        uint32_t alignment = 0;
        // This is the size of the unboxed value, without an object header, so it compares directly
        // with sizeof of the native struct.
        EXPECT_EQ(static_cast<int>(c.size), mono_class_value_size(klass, &alignment)) << c.className;
        for (const Field& field : c.fields) {
            MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
            ASSERT_NE(nullptr, managed) << c.className << "." << field.name;
            // Mono counts field offsets from the start of a boxed object, header included. Taking
            // off sizeof(MonoObject) gives the offset inside the bare value, which is what
            // offsetof yields.
            EXPECT_EQ(field.offset, mono_field_get_offset(managed) - sizeof(MonoObject))
                << c.className << "." << field.name;
        }
    }
}

class GeometryBindingTest : public ScreenBindingTest {
protected:
    MonoArray* Planes(int count) {
        return NewManagedArray(EngineClass("Plane"), count);
    }
};

// The six planes of the identity are all non-zero, so a write past a short array would
// show in the guard array allocated right behind it.
TEST_F(GeometryBindingTest, ExtractPlanesRefusesAShortArrayAndWritesNothing) {
    // Six planes are needed, so 0, 1 and 5 cover the empty array, a nearly empty one and one that
    // is a single plane short.
    for (int count : {0, 1, 5}) {
        MonoArray* planes = Planes(count);
        MonoArray* guard = NewManagedArray(mono_get_single_class(), 16);
        float* guarded = static_cast<float*>(ScriptingArrayData(guard, sizeof(float)));
        for (int i = 0; i < 16; ++i) guarded[i] = -7.0f;
        // The snapshot runs from the first byte after the planes to the end of the guard's sixteen
        // floats. It also covers the guard's own header and any padding between the two arrays.
        const char* end = static_cast<const char*>(ScriptingArrayData(planes, sizeof(Plane))) + count * sizeof(Plane);
        const char* guardEnd = reinterpret_cast<const char*>(guarded + 16);
        // The comparison below proves something only if the two arrays are neighbours, so their
        // placement is asserted first: the guard must end after the planes, and less than 256
        // bytes past them.
        ASSERT_TRUE(end < guardEnd && guardEnd - end < 256) << "the guard lies right behind the planes";
        const std::vector<char> before(end, guardEnd);
        Matrix4x4f matrix;
        ManagedOutcome outcome = Draw("ExtractPlanes", {planes, &matrix});
        EXPECT_EQ("System.ArgumentException", outcome.nameSpace + "." + outcome.className) << count;
        const Plane* written = static_cast<const Plane*>(ScriptingArrayData(planes, sizeof(Plane)));
        for (int i = 0; i < count; ++i) {
            // New managed arrays are zero-filled, so a distance other than zero would mean a plane
            // was written before the length was refused.
            EXPECT_EQ(0.0f, written[i].distance) << count;
        }
        EXPECT_EQ(before, std::vector<char>(end, guardEnd)) << count;
    }
    Matrix4x4f matrix;
    // A null array raises a different exception from a short one.
    EXPECT_EQ("System.NullReferenceException: (null)", Draw("ExtractPlanes", {nullptr, &matrix}).Exception());
}

TEST_F(GeometryBindingTest, FrustumPlanesOfTheIdentityBoundTheUnitCube) {
    MonoArray* planes = reinterpret_cast<MonoArray*>(Draw("FrustumPlanesOfIdentity").result);
    ASSERT_EQ(6, ManagedArrayLength(planes));
    const Plane* written = static_cast<const Plane*>(ScriptingArrayData(planes, sizeof(Plane)));
    // Left, right, bottom, top, near, far: each one unit from the origin, facing in.
    const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(normals[i][0], written[i].normal.x) << i;
        EXPECT_FLOAT_EQ(normals[i][1], written[i].normal.y) << i;
        EXPECT_FLOAT_EQ(normals[i][2], written[i].normal.z) << i;
        EXPECT_FLOAT_EQ(1.0f, written[i].distance) << i;
    }
    // The planes stand one unit from the origin, so the box is expected to be inside for 0 and
    // outside for 3.
    for (float x : {0.0f, 3.0f}) {
        const bool inside = ManagedBoolValue(Draw("BoxInsideIdentityFrustum", {&x}).result);
        EXPECT_EQ(x == 0.0f, inside) << x;
    }
}

}  // namespace
