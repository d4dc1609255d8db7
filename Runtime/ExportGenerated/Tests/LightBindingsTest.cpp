/*
 * Checks the light bindings by calling CameraLightScripts methods on lights attached to game
 * objects, and looks at native state where the script's answer is not enough. Before a test makes
 * its lights, the fixture installs a recording graphics device and registers render settings in
 * the manager context. Textures and other objects created outside the game objects go into a list
 * that TearDown destroys. The tests cover clamping, cookie checks, light selection by type and
 * layer, and the pixel light count held by the quality settings.
 */
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"

#include <string>
#include <vector>

namespace {

// The coordinate arguments are ignored, since the cookie tests depend on a texture's size and not
// on its content.
void FillGrey(uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = p[3] = 128; }

// Lights on game objects, joined to the light manager of the level's render settings.
class LightBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        SetGfxDevice(&device);
        settings = CreateObjectAtRuntime<RenderSettings>();
        SetManagerInContext(kRenderSettings, settings);
    }
    // The base teardown runs first, while the render settings and the device are still in place.
    // The settings leave the context before they are destroyed, and the device is removed last.
    void TearDown() override {
        BindingTest::TearDown();
        for (Object* object : objects) DestroyObjectFromInstanceID(object->GetInstanceID());
        SetManagerInContext(kRenderSettings, nullptr);
        DestroyObjectFromInstanceID(settings->GetInstanceID());
        SetGfxDevice(nullptr);
    }
    Light& NewLight(int type) {
        GameObject* gameObject = Make("lamp");
        Light& light = *static_cast<Light*>(AddComponent(*gameObject, Light::GetClassIDStatic(), nullptr, nullptr));
        light.SetType(type);
        return light;
    }
    Texture2D& NewTexture(int width, int height) {
        Texture2D* texture = CreateBuiltinTexture2D(width, height, kTexFormatRGBA32, FillGrey, false);
        // Registered here so that TearDown destroys the texture; the light that uses it as a
        // cookie is not relied on to do so.
        objects.push_back(texture);
        return *texture;
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("CameraLightScripts", method), nullptr, arguments.data());
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome;
    }
    // Returns what the script reads back after setting, which may differ from the value passed in
    // when the setter clamps.
    float SetFloat(const char* method, Light& light, float value) {
        return *static_cast<float*>(mono_object_unbox(Call(method, {GetScriptingObject(&light), &value}).result));
    }
    int CountLights(int type, int layer) {
        return *static_cast<int*>(mono_object_unbox(Call("CountLights", {&type, &layer}).result));
    }

    RecordingGfxDevice device;
    RenderSettings* settings = nullptr;
    std::vector<Object*> objects;
};

TEST_F(LightBindingTest, TheUnitHasItsThirtyTwoEntries) { EXPECT_EQ(32, BindingUnitEntryCount(LightBindings())); }

TEST_F(LightBindingTest, IntensityAndSpotAngleAreClampedWhenSet) {
    struct Case {
        const char* setter;
        float value;
        float stored;
    } cases[] = {
        {"SetIntensity", 10.0f, 8.0f}, {"SetIntensity", -1.0f, 0.0f}, {"SetIntensity", 3.5f, 3.5f},
        {"SetSpotAngle", 200.0f, 179.0f}, {"SetSpotAngle", 0.0f, 1.0f}, {"SetSpotAngle", 45.0f, 45.0f},
    };
    // One light serves all the cases. Intensity is held between 0 and 8 and the spot angle between
    // 1 and 179, so 200 is stored as 179 and 0 as 1.
    Light& light = NewLight(Light::kSpot);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.stored, SetFloat(c.setter, light, c.value)) << c.setter << " " << c.value;
    }
}

// The bias setter stores what it is given; the consistency check of a later change clamps it.
TEST_F(LightBindingTest, AShadowBiasIsClampedOnlyByASpotAngleOrCookieChange) {
    for (bool byCookie : {false, true}) {
        // A new light for each round, so the second one does not start with a bias that the first
        // has already clamped.
        Light& light = NewLight(Light::kSpot);
        EXPECT_FLOAT_EQ(20.0f, SetFloat("SetShadowBias", light, 20.0f)) << byCookie;
        EXPECT_FLOAT_EQ(20.0f, light.GetShadowSettings().m_Bias) << byCookie;
        if (byCookie) {
            // The cookie is square because a spot light drops any other shape.
            Call("SetCookie", {GetScriptingObject(&light), GetScriptingObject(&NewTexture(8, 8))});
        } else {
            SetFloat("SetSpotAngle", light, 30.0f);
        }
        // The 20 stored above comes down to 10 although neither change touched the bias itself.
        EXPECT_FLOAT_EQ(10.0f, light.GetShadowSettings().m_Bias) << byCookie;
    }
}

TEST_F(LightBindingTest, ANonSquareSpotCookieIsDroppedWithTheMessage) {
    Light& light = NewLight(Light::kSpot);
    // Created before the call so that it catches the message. The light ends up with no cookie
    // rather than with the rejected 16 by 8 texture.
    TypedReports reports;
    Call("SetCookie", {GetScriptingObject(&light), GetScriptingObject(&NewTexture(16, 8))});
    EXPECT_EQ(nullptr, Call("Cookie", {GetScriptingObject(&light)}).result);
    EXPECT_EQ(std::vector<std::string>({"0 Spotlight cookies must be square (width and height must be equal)"}),
              reports.lines());
    Texture2D& square = NewTexture(8, 8);
    Call("SetCookie", {GetScriptingObject(&light), GetScriptingObject(&square)});
    EXPECT_EQ(GetScriptingObject(&square), Call("Cookie", {GetScriptingObject(&light)}).result);
    Call("SetCookie", {GetScriptingObject(&light), nullptr});
    EXPECT_EQ(nullptr, Call("Cookie", {GetScriptingObject(&light)}).result);
}

TEST_F(LightBindingTest, GetLightsSelectsByTypeAndLayer) {
    Light& spot = NewLight(Light::kSpot);
    spot.SetCullingMask(1u << 3);
    // This light shares the layer but not the type, so a selection by layer alone would count 2
    // for the first case.
    NewLight(Light::kPoint).SetCullingMask(1u << 3);
    // The mask 1u << 3 covers layer 3 alone. Layers 32 and -1 have no bit in the mask and must
    // give no lights, not wrap round to some other layer.
    struct Case {
        int type;
        int layer;
        int count;
    } cases[] = {{Light::kSpot, 3, 1}, {Light::kSpot, 4, 0}, {Light::kDirectional, 3, 0}, {Light::kSpot, 32, 0},
                 {Light::kSpot, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.count, CountLights(c.type, c.layer)) << c.type << " " << c.layer;
    }
    int type = Light::kSpot, layer = 3;
    MonoArray* lights = reinterpret_cast<MonoArray*>(Call("Lights", {&type, &layer}).result);
    ASSERT_EQ(1, ManagedArrayLength(lights));
    EXPECT_EQ(GetScriptingObject(&spot), mono_array_get(lights, MonoObject*, 0));
}

// The terrains' tree lights are refilled in place each frame: the lights GetLights gives, in
// order, as many as fit, and nulls after them.
TEST_F(LightBindingTest, FillLightsPutsTheSelectedLightsIntoTheCallersArray) {
    Light& first = NewLight(Light::kDirectional);
    // Placed between the two directional lights, so that a skipped light must not leave a gap in
    // the filled array.
    NewLight(Light::kSpot);
    Light& second = NewLight(Light::kDirectional);
    Light& otherLayer = NewLight(Light::kDirectional);
    for (Light* light : {&first, &second}) light->SetCullingMask(1u << 3);
    otherLayer.SetCullingMask(1u << 4);
    // This is a method of the engine's own Light class, so it is looked up by name and parameter
    // count instead of going through Call.
    MonoMethod* fill = mono_class_get_method_from_name(EngineClass("Light"), "Internal_FillLights", 3);
    ASSERT_NE(nullptr, fill);
    struct Case {
        int layer;
        int capacity;
        int found;
        std::vector<Light*> filled;
    };
    // The returned number is how many lights were written, not how many match: layer 3 has two
    // lights, but an array of one slot gives 1. Slots after the last light must become null.
    const Case cases[] = {
        {3, 4, 2, {&first, &second, nullptr, nullptr}},
        {3, 1, 1, {&first}},
        {4, 2, 1, {&otherLayer, nullptr}},
        {32, 2, 0, {nullptr, nullptr}},
        {3, 0, 0, {}},
    };
    for (const Case& c : cases) {
        MonoArray* array = mono_array_new(mono_domain_get(), EngineClass("Light"), static_cast<uintptr_t>(c.capacity));
        // A light left over from an earlier frame.
        if (c.capacity > 0) mono_array_setref(array, c.capacity - 1, GetScriptingObject(&otherLayer));
        int type = Light::kDirectional, layer = c.layer;
        // The integers are passed by address, the array as the object itself.
        void* arguments[] = {&type, &layer, array};
        ManagedOutcome outcome = InvokeManaged(fill, nullptr, arguments);
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_EQ(c.found, *static_cast<int*>(mono_object_unbox(outcome.result))) << c.layer << " " << c.capacity;
        for (int i = 0; i < c.capacity; ++i) {
            Light* expected = c.filled[static_cast<size_t>(i)];
            EXPECT_EQ(expected != nullptr ? GetScriptingObject(expected) : nullptr, mono_array_get(array, MonoObject*, i))
                << c.layer << " " << c.capacity << " slot " << i;
        }
    }
    // A null array is answered with 0, the same as an array without slots.
    int type = Light::kDirectional, layer = 3;
    void* none[] = {&type, &layer, nullptr};
    EXPECT_EQ(0, *static_cast<int*>(mono_object_unbox(InvokeManaged(fill, nullptr, none).result)));
}

TEST_F(LightBindingTest, ThePixelLightCountIsTheCurrentQualityLevels) {
    int count = 3;
    // Without quality settings there is nothing to store the count in.
    EXPECT_EQ(0, *static_cast<int*>(mono_object_unbox(Call("PixelLightCountAfterSetting", {&count}).result)));
    QualitySettings* quality = CreateObjectAtRuntime<QualitySettings>();
    // Handed to the list for TearDown to destroy, which is why the context slot is cleared at the
    // end of the test, before that happens.
    objects.push_back(quality);
    SetManagerInContext(kQualitySettings, quality);
    EXPECT_EQ(3, *static_cast<int*>(mono_object_unbox(Call("PixelLightCountAfterSetting", {&count}).result)));
    EXPECT_EQ(3, quality->GetCurrent().pixelLightCount);
    SetManagerInContext(kQualitySettings, nullptr);
}

}  // namespace
