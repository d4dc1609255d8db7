/*
 * Drives the camera bindings from managed scripts and checks the effect on native cameras, on the
 * render manager and on the pixels drawn. The fixture puts a render manager in the context and
 * starts a GLES 2.0 device, then the tests create cameras with NewCamera and call script methods
 * through Call. Results are read back as unboxed structs, arrays, exception text, log lines or
 * single pixels. Textures made by a test go into objects, so that they are destroyed before the
 * device stops.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <string>
#include <vector>

namespace {

constexpr unsigned kMainCameraTag = 5;

// Cameras on game objects, a render manager over a 64 x 64 window and the GLES 2.0 device on
// the headless context.
class CameraBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 64, 64));
        gles.Start();
    }
    void TearDown() override {
        // Unbinds the active texture before the textures are destroyed. Skipped when the device
        // never started.
        if (gles.device != nullptr) RenderTexture::SetActive(nullptr);
        BindingTest::TearDown();
        for (Object* object : objects) DestroyObjectFromInstanceID(object->GetInstanceID());
        gles.Stop();
        // Leaves the context before it is destroyed, so the context never points at a dead
        // manager.
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(manager->GetInstanceID());
    }
    // The game object owns the camera; the reference is good only until one of them is destroyed.
    Camera& NewCamera(const char* name, unsigned tag = 0) {
        GameObject* gameObject = Make(name);
        gameObject->SetTag(tag);
        return *static_cast<Camera*>(AddComponent(*gameObject, Camera::GetClassIDStatic(), nullptr, nullptr));
    }
    // Runs a static method of CameraLightScripts, where Script() of the base fixture uses
    // BindingScripts.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("CameraLightScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    MonoObject* Wrapper(Camera& camera) { return GetScriptingObject(&camera); }
    // Count, first and last of the distances as the script reads them.
    std::vector<float> Distances(Camera& camera) {
        MonoArray* distances = reinterpret_cast<MonoArray*>(Call("Distances", {Wrapper(camera)}).result);
        const int count = ManagedArrayLengthOrZero(distances);
        if (count == 0) return {};
        const float* values = static_cast<const float*>(ScriptingArrayData(distances, sizeof(float)));
        // An array holding 1 to 32 gives {32, 1, 32}.
        return {float(count), values[0], values[count - 1]};
    }
    // Reads one pixel from the current device as four bytes: red, green, blue, alpha.
    static std::vector<uint8_t> Pixel(int x, int y) {
        std::vector<uint8_t> rgba(4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
        return rgba;
    }
    void Paint(Camera& camera, float r, float g, float b) {
        // The floats are passed by address, which works because the parameters outlive the call.
        Call("Paint", {Wrapper(camera), &r, &g, &b});
    }

    RenderManager* manager = nullptr;
    GLES20DeviceScope gles;
    // Objects other than game objects that TearDown has to destroy.
    std::vector<Object*> objects;
};

TEST_F(CameraBindingTest, TheUnitHasItsSeventySixEntries) {
    // The same 76 stands in the table of counts in the registration test, so both change together.
    EXPECT_EQ(76, BindingUnitEntryCount(OrvexEngineCameraBindings()));
}

TEST_F(CameraBindingTest, MainIsTheFirstEnabledTaggedCameraInTheTagList) {
    NewCamera("untagged");
    Camera& first = NewCamera("first", kMainCameraTag);
    Camera& second = NewCamera("second", kMainCameraTag);
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(kMainCameraTag, tagged);
    ASSERT_EQ(2u, tagged.size());
    // The expected order is taken from the tag list and not from the order of creation, so the
    // test holds whichever camera is listed first.
    Camera& listedFirst = tagged[0] == first.GetGameObjectPtr() ? first : second;
    Camera& listedSecond = &listedFirst == &first ? second : first;
    EXPECT_EQ(Wrapper(listedFirst), Call("Main").result);
    // Disabling the first moves the result on to the next enabled camera; with both disabled it is
    // null, although the untagged camera is still enabled.
    listedFirst.SetEnabled(false);
    EXPECT_EQ(Wrapper(listedSecond), Call("Main").result);
    listedSecond.SetEnabled(false);
    EXPECT_EQ(nullptr, Call("Main").result);
}

// On-screen cameras in depth order, then the ones that draw into a texture.
TEST_F(CameraBindingTest, AllCamerasFollowTheDepthsScriptsSet) {
    RenderTexture* target = CreateObjectAtRuntime<RenderTexture>();
    objects.push_back(target);
    Camera& offScreen = NewCamera("off");
    offScreen.SetTargetTexture(target);
    Camera& near = NewCamera("near");
    NewCamera("far");
    // Joins the names with a space after each, which is why the expected texts end in one.
    auto names = [this]() {
        MonoArray* cameras = reinterpret_cast<MonoArray*>(Call("AllCameras").result);
        std::string text;
        for (int i = 0; i < ManagedArrayLengthOrZero(cameras); ++i) {
            Camera* camera = ScriptingObjectToNative<Camera>(mono_array_get(cameras, MonoObject*, i));
            text += camera != nullptr ? std::string(camera->GetGameObjectPtr()->GetName()) + " " : "null ";
        }
        return text;
    };
    // "far" keeps its default depth, which lies between the two values set here: at 5 "near" comes
    // after it, at -5 before it. "off" stays last both times because it draws into a texture.
    float depth = 5.0f;
    Call("SetDepth", {Wrapper(near), &depth});
    EXPECT_EQ("far near off ", names());
    depth = -5.0f;
    Call("SetDepth", {Wrapper(near), &depth});
    EXPECT_EQ("near far off ", names());
    EXPECT_FLOAT_EQ(-5.0f, near.GetDepth());
}

TEST_F(CameraBindingTest, AFieldOfViewSetFromScriptReachesTheProjection) {
    Camera& camera = NewCamera("eye");
    // A copy, not a reference, so that it keeps the matrix from before the change.
    const Matrix4x4f before = camera.GetProjectionMatrix();
    float fieldOfView = 30.0f;
    MonoObject* boxed = Call("ProjectionAtFieldOfView", {Wrapper(camera), &fieldOfView}).result;
    ASSERT_NE(nullptr, boxed);
    const Matrix4x4f& read = *static_cast<Matrix4x4f*>(mono_object_unbox(boxed));
    EXPECT_FLOAT_EQ(30.0f, camera.GetFov());
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().Get(1, 1), read.Get(1, 1));
    // Element (1, 1) of a perspective matrix is the cotangent of half the vertical angle. At 30
    // degrees that is about 3.73, and it grows as the view narrows.
    EXPECT_GT(read.Get(1, 1), before.Get(1, 1));
}

TEST_F(CameraBindingTest, LayerCullDistancesTakeExactlyThirtyTwoFloats) {
    Camera& camera = NewCamera("eye");
    int count = 32;
    ASSERT_FALSE(Call("SetDistances", {Wrapper(camera), &count}).raised);
    // Length 32, first value 1 and last value 32.
    EXPECT_EQ(std::vector<float>({32, 1, 32}), Distances(camera));
    for (int wrong : {31, 33, 0}) {
        count = wrong;
        // The text is compared exactly, including the second space after the colon, with which the
        // message itself begins.
        EXPECT_EQ("OrvexEngine.OrvexException:  Array needs to contain exactly 32 floats for layerCullDistances.",
                  Call("SetDistances", {Wrapper(camera), &count}).Exception())
            << wrong;
    }
    EXPECT_EQ("System.NullReferenceException: (null)", Call("SetNullDistances", {Wrapper(camera)}).Exception());
    // The rejected arrays, wrong in length or null, have left the distances set at the start
    // untouched.
    EXPECT_EQ(std::vector<float>({32, 1, 32}), Distances(camera));
}

TEST_F(CameraBindingTest, SetupCurrentWithNullLeavesNoCameraAndTheScreenAsTarget) {
    RenderTexture* target = CreateObjectAtRuntime<RenderTexture>();
    objects.push_back(target);
    target->SetWidth(16);
    target->SetHeight(16);
    target->WakeAfterLoad(4);
    Camera& camera = NewCamera("eye");
    camera.SetTargetTexture(target);
    // Setting up a camera makes it current and binds its target texture. The null call below has
    // to undo both, otherwise later drawing would still land in the texture.
    ASSERT_FALSE(Call("SetupCurrent", {Wrapper(camera)}).raised);
    EXPECT_EQ(&camera, manager->GetCurrentCamera());
    EXPECT_EQ(target, RenderTexture::GetActive());
    ASSERT_FALSE(Call("SetupCurrent", {nullptr}).raised);
    EXPECT_EQ(nullptr, manager->GetCurrentCamera());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
}

// A script render puts the previous camera back; the one that does not restore leaves its own.
TEST_F(CameraBindingTest, RenderRestoresTheCurrentCameraAndRenderDontRestoreDoesNot) {
    Camera& before = NewCamera("before");
    Camera& drawn = NewCamera("drawn");
    // Invoked on the engine's Camera class directly with the wrapper as self, while Render goes
    // through a static script method that takes the camera as an argument.
    MonoMethod* dontRestore = mono_class_get_method_from_name(EngineClass("Camera"), "RenderDontRestore", 0);
    struct Case {
        const char* name;
        bool restores;
    } cases[] = {{"Render", true}, {"RenderDontRestore", false}};
    for (const Case& c : cases) {
        // Set again for each case, because the case that does not restore leaves "drawn" as the
        // current camera.
        manager->SetCurrentCamera(&before);
        // Black first and green for the second render, so the green pixel at the end can only come
        // from the second one.
        Paint(drawn, 0, 0, 0);
        ManagedOutcome outcome = c.restores ? Call("Render", {Wrapper(drawn)})
                                            : InvokeManaged(dontRestore, Wrapper(drawn), nullptr);
        ASSERT_FALSE(outcome.raised) << c.name << ": " << outcome.Exception();
        // The first render decides this check: Render must bring back "before", RenderDontRestore
        // must leave "drawn".
        EXPECT_EQ(c.restores ? &before : &drawn, manager->GetCurrentCamera()) << c.name;
        Paint(drawn, 0, 1, 0);
        outcome = c.restores ? Call("Render", {Wrapper(drawn)}) : InvokeManaged(dontRestore, Wrapper(drawn), nullptr);
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(10, 10)) << c.name;
    }
}

TEST_F(CameraBindingTest, AScriptRenderClearsToTheBackgroundColour) {
    Camera& camera = NewCamera("eye");
    Paint(camera, 1, 0, 0);
    ASSERT_FALSE(Call("Render", {Wrapper(camera)}).raised);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(0, 0));
    // Opposite corners of the 64 x 64 window, so the clear has to reach the whole of it.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(63, 63));
}

TEST_F(CameraBindingTest, NullCubemapsAndCameraSourcesAreReported) {
    Camera& camera = NewCamera("eye");
    // A recognisable value: reading 50 afterwards shows that copying from null changed nothing.
    camera.SetFov(50.0f);
    TypedReports reports;
    EXPECT_EQ("False False", ManagedText(Call("RenderToNullCubemaps", {Wrapper(camera)}).result));
    EXPECT_EQ(50.0f, *static_cast<float*>(mono_object_unbox(Call("CopyFromNull", {Wrapper(camera)}).result)));
    // The whole list is compared, so the order and number of the reports count as well, each with
    // its log type in front.
    EXPECT_EQ((std::vector<std::string>{"0 Cubemap must not be null", "0 Cubemap must not be null",
                                        "0 Camera to copy from must not be null"}),
              reports.lines());
}

TEST_F(CameraBindingTest, APixelRectIsKeptAsTheViewportOfTheWindow) {
    Camera& camera = NewCamera("eye");
    float x = 16, y = 8, width = 32, height = 16;
    MonoObject* boxed = Call("PixelRectAsViewport", {Wrapper(camera), &x, &y, &width, &height}).result;
    ASSERT_NE(nullptr, boxed);
    const Rectf read = *static_cast<Rectf*>(mono_object_unbox(boxed));
    EXPECT_FLOAT_EQ(32.0f, read.x);
    // The window is 64 pixels each way, so 8 / 64 = 0.125 here, and below 32 / 64 = 0.5 and 16 /
    // 64 = 0.25.
    EXPECT_FLOAT_EQ(0.125f, read.y);
    EXPECT_FLOAT_EQ(0.5f, read.width);
    EXPECT_FLOAT_EQ(0.25f, read.height);
}

TEST_F(CameraBindingTest, RaysComeBackAsTheManagedRay) {
    MonoClass* rayClass = EngineClass("Ray");
    ASSERT_NE(nullptr, rayClass);
    // The boxed value is cast straight to the native Ray further down, which needs both types to
    // have the same size.
    EXPECT_EQ(sizeof(Ray), size_t(mono_class_value_size(rayClass, nullptr)));
    Camera& camera = NewCamera("eye");
    // The centre of the viewport, where the ray runs along the camera's own axis; for this new
    // camera that is +z.
    float x = 0.5f, y = 0.5f;
    MonoObject* boxed = Call("ViewportRay", {Wrapper(camera), &x, &y}).result;
    ASSERT_NE(nullptr, boxed);
    const Ray ray = *static_cast<Ray*>(mono_object_unbox(boxed));
    const Ray expected = camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(expected.origin.z, ray.origin.z);
    EXPECT_FLOAT_EQ(expected.direction.z, ray.direction.z);
    EXPECT_NEAR(1.0f, ray.direction.z, 1e-4f);
}

TEST_F(CameraBindingTest, ADestroyedCameraRaisesNullReference) {
    Camera& camera = NewCamera("eye");
    // Taken before the camera is destroyed, since the reference dangles afterwards while the
    // managed wrapper lives on.
    MonoObject* wrapper = Wrapper(camera);
    DestroyObjectWithChecks(&camera);
    // The message is empty here, unlike the "(null)" that the null array gives above.
    EXPECT_EQ("System.NullReferenceException: ", Call("Distances", {wrapper}).Exception());
}

}  // namespace
