/*
 * Calls the managed GUIElementScripts methods and checks what they return or raise against the
 * native objects behind them: GUI elements, fonts, meshes, bones, vertex lights and lightmaps. The
 * fixture puts a recording device, a render manager and lightmap settings in place, and a test
 * then builds its objects, wraps them and invokes a script method by name. Objects made directly
 * or taken over from a binding are listed by instance ID, and that list is worked off when the
 * test ends. Two further tests compare the binding table's entries and the managed field offsets
 * with what native code expects.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/Tests/ManagedLayoutSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsGUIElements.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"

#include <string>
#include <vector>

namespace {

// Exception() is compared with this whole text, so both the exception type and its message have to
// match.
const char kNullArgument[] = "System.NullReferenceException: (null)";

// The recording device, with the fixed-function lights it is handed written down too.
class LightRecordingDevice : public RecordingGfxDevice {
public:
    void SetAmbient(const ColorRGBAFloat& color) override { ambient.push_back(color); }
    // Writes a light as slot, colon, then red times 100 cut to an integer: red 0.5 in slot 0
    // becomes "0:50". A test has to build its expected text with the same arithmetic.
    void SetLight(int index, const GfxVertexLight& light) override {
        lights.push_back(std::to_string(index) + ":" + std::to_string(int(light.color.r * 100)));
    }
    // The value is the first slot switched off, so 2 means slots 0 and 1 stay lit and 0 means none
    // do.
    void DisableLights(int firstDisabledLight) override { disabledFrom.push_back(firstDisabledLight); }

    std::vector<ColorRGBAFloat> ambient;
    std::vector<std::string> lights;
    std::vector<int> disabledFrom;
};

class GUIElementBindingTest : public BindingTest {
protected:
    // The 200 x 100 window set here is what the pixel figures in the tests are worked out from.
    void SetUp() override {
        BindingTest::SetUp();
        SetGfxDevice(&device);
        renderManager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, renderManager);
        renderManager->SetWindowRect(Rectf(0, 0, 200, 100));
        lightmaps = CreateObjectAtRuntime<LightmapSettings>();
        SetManagerInContext(kLightmapSettings, lightmaps);
    }
    void TearDown() override {
        // The built-in font may be one of the assets destroyed just below, so it is forgotten
        // first and never points at a dead font.
        Font::ForgetBuiltinFont();
        // IDs are looked up again instead of keeping pointers: an object that is already gone, or
        // listed twice, is simply not found and is passed over.
        for (InstanceID id : assets) {
            if (Object* live = Object::LookupObjectById(id)) DestroyObjectWithChecks(live);
        }
        // The base class cleans up while both managers are still registered. After that each
        // manager leaves its context slot before it is destroyed, so the slot never refers to a
        // dead object.
        BindingTest::TearDown();
        SetManagerInContext(kLightmapSettings, nullptr);
        DestroyObjectFromInstanceID(lightmaps->GetInstanceID());
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(renderManager->GetInstanceID());
        // The device is a member of this fixture and dies with it, so the global pointer has to be
        // cleared before then.
        SetGfxDevice(nullptr);
    }
    template <class T>
    T& Add(GameObject& gameObject) {
        // The class ID comes from T itself, which is what makes the downcast match the component
        // that was asked for.
        return *static_cast<T*>(ProduceAndAttachComponent(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
    }
    template <class T>
    T& Asset() {
        // The fixture owns the asset from here on: TearDown destroys it, and a test only borrows
        // the reference.
        T* asset = CreateObjectAtRuntime<T>();
        assets.push_back(asset->GetInstanceID());
        return *asset;
    }
    // A mesh of the count's vertices along x, with one triangle when it has three or more.
    Mesh& MeshOf(int count) {
        Mesh& mesh = Asset<Mesh>();
        std::vector<Vector3f> vertices;
        // Vertex i sits at x = i, so a position read back later tells which source vertex it came
        // from.
        for (int i = 0; i < count; ++i) vertices.push_back(Vector3f(float(i), 0, 0));
        mesh.SetVertices(vertices.data(), count);
        const int32_t triangle[] = {0, 1, 2};
        // The check keeps indices 0 to 2 within the vertices. A larger mesh still gets this one
        // triangle: with six vertices, 3 to 5 are used by none.
        if (count >= 3) mesh.SetSubMeshIndices(triangle, 3, 0, 0);
        return mesh;
    }
    // Objects the bindings made: they go with the test.
    template <class T>
    T* Adopt(MonoObject* wrapper) {
        T* object = ScriptingObjectToNative<T>(wrapper);
        // A null object is returned without being listed, so callers test the pointer before they
        // use it.
        if (object != nullptr) assets.push_back(object->GetInstanceID());
        return object;
    }
    // A reference argument is passed as the wrapper itself, a value as the address of a variable,
    // and nullptr as a null reference. The variables must therefore live until the call returns.
    // An exception from the script comes back in the outcome and is not thrown here.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        return InvokeManaged(GameMethod("GUIElementScripts", method), nullptr, arguments.data());
    }
    MonoObject* Result(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = Call(method, arguments);
        // A fatal assertion can only be used in a function returning void, so a raised exception
        // is noted as a failure and the result is still handed back.
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome.result;
    }
    template <class T>
    T Value(const char* method, std::vector<void*> arguments) {
        MonoObject* result = Result(method, arguments);
        // T must have the exact layout of the boxed value, hence MonoBoolean and not bool for
        // managed booleans. A null result gives a zero value, though an exception has by then
        // already failed the test in Result.
        return result != nullptr ? *static_cast<T*>(mono_object_unbox(result)) : T();
    }
    std::string Text(const char* method, std::vector<void*> arguments) {
        return ManagedText(Result(method, arguments));
    }
    // Tests compare these wrappers by pointer, which relies on an object giving the same wrapper
    // each time it is asked.
    static MonoObject* Wrap(Object* object) { return GetScriptingObject(object); }

    // A texture element over the window pixels (90, 40) to (110, 60) of the 200 x 100 window.
    GUITexture& CentredElement() {
        GameObject& gameObject = *Make("element");
        TransformOf(gameObject).SetPosition(Vector3f(0.5f, 0.5f, 0));
        // With no scale the size comes from the inset alone. The centre is 0.5 x 200 = 100 by 0.5
        // x 100 = 50, and the inset of -10 moves the corner to (90, 40).
        TransformOf(gameObject).SetLocalScale(Vector3f(0, 0, 0));
        GUITexture& element = Add<GUITexture>(gameObject);
        element.SetPixelInset(Rectf(-10, -10, 20, 20));
        return element;
    }
    // A camera over the lower left quarter of the window: 100 x 50 pixels.
    Camera& QuarterCamera() {
        Camera& camera = Add<Camera>(*Make("camera"));
        camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 0.5f));
        return camera;
    }

    LightRecordingDevice device;
    RenderManager* renderManager = nullptr;
    LightmapSettings* lightmaps = nullptr;
    std::vector<InstanceID> assets;
};

std::string Triangles(const Mesh& mesh, int subMesh) {
    dynamic_array<uint32_t> indices;
    mesh.GetSubMeshTriangles(subMesh, indices);
    std::string text;
    // A space follows every index, the last one too, so expected texts end in a space and a
    // submesh without triangles gives an empty text.
    for (uint32_t index : indices) text += std::to_string(index) + " ";
    return text;
}

// Names at the first, a late and the last position pin the order as well as the count: an entry
// put in or dropped before position 36 would shift the ones checked after it.
TEST(GUIElementBindings, TheRunHoldsItsFortyEntriesEndingWithTheOddOnes) {
    const BindingUnit& run = GraphicsGUIElementBindings();
    EXPECT_EQ(40, BindingUnitEntryCount(run));
    EXPECT_STREQ("OrvexEngine.GUIElement::INTERNAL_CALL_HitTest", run.names[0]);
    EXPECT_STREQ("OrvexEngine.Mesh::CombineMeshes", run.names[36]);
    EXPECT_STREQ("OrvexEngine.LightmapSettings::set_lightmaps", run.names[39]);
}

// The records hold wrapper references, so they follow this platform's managed layout.
TEST_F(GUIElementBindingTest, TheInstanceRecordsLieAsTheirNativeMirrors) {
    // The size matters as much as the offsets. In an array of these structs it is the step from
    // one element to the next, so a difference would misplace every element after the first.
    ExpectManagedValueLayout("CombineInstance", sizeof(ScriptingCombineInstance),
                             {{"m_Mesh", offsetof(ScriptingCombineInstance, mesh)},
                              {"m_SubMeshIndex", offsetof(ScriptingCombineInstance, subMeshIndex)},
                              {"m_Transform", offsetof(ScriptingCombineInstance, transform)}});
    ExpectManagedValueLayout("MeshInstance", sizeof(ScriptingMeshInstance),
                             {{"mesh", offsetof(ScriptingMeshInstance, mesh)},
                              {"renderer", offsetof(ScriptingMeshInstance, renderer)},
                              {"transform", offsetof(ScriptingMeshInstance, transform)},
                              {"lightmapTilingOffset", offsetof(ScriptingMeshInstance, lightmapTilingOffset)}});
    ExpectManagedValueLayout("SubMeshInstance", sizeof(ScriptingSubMeshInstance),
                             {{"mesh", offsetof(ScriptingSubMeshInstance, mesh)},
                              {"vertexOffset", offsetof(ScriptingSubMeshInstance, vertexOffset)},
                              {"gameObject", offsetof(ScriptingSubMeshInstance, gameObject)},
                              {"subMeshIndex", offsetof(ScriptingSubMeshInstance, subMeshIndex)},
                              {"flip", offsetof(ScriptingSubMeshInstance, flip)}});
    // The lightmap record is a class: its two textures come right after the object header.
    MonoClass* lightmap = EngineClass("LightmapData");
    ASSERT_NE(nullptr, lightmap);
    // Offset 0 here means the first byte after the object header, so the second texture lies one
    // pointer further on.
    EXPECT_EQ(0, ManagedFieldOffset(lightmap, "m_Lightmap"));
    EXPECT_EQ(static_cast<int>(sizeof(void*)), ManagedFieldOffset(lightmap, "m_IndirectLightmap"));
}

TEST_F(GUIElementBindingTest, WithoutACameraTheElementIsPlacedInTheWindow) {
    GUITexture& element = CentredElement();
    Camera& camera = QuarterCamera();
    struct Case {
        Vector3f point;
        bool withCamera;
        bool hit;
    };
    // Without a camera the element spans x 90 to 110 and y 40 to 60. So 95 hits, 89 misses, and
    // 110 misses because the right edge is outside; the z of 7 plays no part. With the quarter
    // camera the centre moves to (50, 25) and the span to 40 to 60 by 15 to 35, which turns both
    // answers round for (95, 45) and (45, 20).
    const Case cases[] = {
        {Vector3f(95, 45, 7), false, true}, {Vector3f(89, 45, 0), false, false}, {Vector3f(110, 45, 0), false, false},
        {Vector3f(95, 45, 0), true, false}, {Vector3f(45, 20, 0), true, true},   {Vector3f(45, 20, 0), false, false},
    };
    for (const Case& c : cases) {
        // The call needs the address of a variable it may write to, and the table is const, hence
        // the copy.
        Vector3f point = c.point;
        EXPECT_EQ(c.hit,
                  Value<MonoBoolean>("HitTest", {Wrap(&element), &point, c.withCamera ? Wrap(&camera) : nullptr}) != 0)
            << point.x << "," << point.y << " camera " << c.withCamera;
    }
    Rectf window = Value<Rectf>("ScreenRect", {Wrap(&element), nullptr});
    EXPECT_EQ(Rectf(90, 40, 20, 20), window);
    // Half of the camera's 100 x 50 pixels is (50, 25), and the inset of -10 gives (40, 15). The
    // size stays 20 x 20 because an inset is in pixels and does not shrink with the viewport.
    Rectf quarter = Value<Rectf>("ScreenRect", {Wrap(&element), Wrap(&camera)});
    EXPECT_EQ(Rectf(40, 15, 20, 20), quarter);
}

TEST_F(GUIElementBindingTest, TheLayerFindsTheElementUnderThePoint) {
    GUITexture& element = CentredElement();
    Camera& camera = Add<Camera>(*Make("camera"));
    GUILayer& layer = Add<GUILayer>(camera.GetGameObject());
    Vector3f inside(100, 50, 0), outside(10, 10, 0);
    // The layer takes in new elements when it next draws.
    layer.Render();
    EXPECT_EQ(Wrap(&element), Result("LayerHitTest", {Wrap(&layer), &inside}));
    EXPECT_EQ(nullptr, Result("LayerHitTest", {Wrap(&layer), &outside}));
}

TEST_F(GUIElementBindingTest, ATexturesFieldsAreReadAndWrittenThroughTheElement) {
    GUITexture& element = CentredElement();
    Texture2D& texture = Asset<Texture2D>();
    ColorRGBAFloat color(1, 0.25f, 0, 1);
    // Four different numbers, so that an exchange of position and size, or of x and y, would show.
    Rectf inset(1, 2, 30, 40);
    EXPECT_EQ("True 25 30", Text("SetTexture", {Wrap(&element), Wrap(&texture), &color, &inset}));
    // Reading through the native getters proves that the values reached the component, not just
    // that the script can read back what it wrote.
    EXPECT_EQ(&texture, element.GetTexture());
    EXPECT_EQ(color, element.GetColor());
    EXPECT_EQ(inset, element.GetPixelInset());
}

TEST_F(GUIElementBindingTest, ReadingATextsMaterialGivesItOnePrivateCopy) {
    GUIText& text = Add<GUIText>(*Make("text"));
    Material& shared = Asset<Material>();
    text.SetMaterial(&shared);
    MonoObject* first = Result("TextMaterial", {Wrap(&text)});
    // The getter made this copy, so it is adopted to be destroyed with the test like the shared
    // one.
    Material* copy = Adopt<Material>(first);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&shared, copy);
    // The copy has taken the shared material's place on the text. That is why the second read
    // returns the same wrapper and makes no further copy.
    EXPECT_EQ(copy, text.GetMaterialPPtr().Resolve());
    EXPECT_EQ(first, Result("TextMaterial", {Wrap(&text)}));
}

TEST_F(GUIElementBindingTest, ATextWithoutAFontShowsTheBuiltInOneAndNullStoresNone) {
    Font& arial = Asset<Font>();
    arial.SetName("Arial.ttf");
    Font::SetBuiltinFont(&arial);
    Font& other = Asset<Font>();
    GUIText& text = Add<GUIText>(*Make("text"));
    EXPECT_EQ(Wrap(&arial), Result("TextFont", {Wrap(&text)}));
    Call("SetTextFont", {Wrap(&text), Wrap(&other)});
    EXPECT_EQ(Wrap(&other), Result("TextFont", {Wrap(&text)}));
    // Null is accepted and removes the other font, after which the getter falls back to the
    // built-in one as it did before any font was set.
    Call("SetTextFont", {Wrap(&text), nullptr});
    EXPECT_EQ(Wrap(&arial), Result("TextFont", {Wrap(&text)}));
}

// The fields are 16 bits wide: the setter keeps the low half, the getter extends the sign.
TEST_F(GUIElementBindingTest, AnchorAndAlignmentKeepSixteenBits) {
    GUIText& text = Add<GUIText>(*Make("text"));
    // Each pair is the value set and the value read back. 65537 is 0x10001, whose low half is 1;
    // 32768 is 0x8000, which as a signed 16-bit number is -32768; -1 and 7 fit and come back
    // unchanged.
    const int cases[][2] = {{65537, 1}, {-1, -1}, {32768, -32768}, {7, 7}};
    for (const auto& c : cases) {
        int value = c[0];
        EXPECT_EQ(c[1], Value<int>("SetAnchor", {Wrap(&text), &value})) << c[0];
        EXPECT_EQ(c[1], text.GetAnchor()) << c[0];
        EXPECT_EQ(c[1], Value<int>("SetAlignment", {Wrap(&text), &value})) << c[0];
    }
}

TEST_F(GUIElementBindingTest, ANullTextIsEmptyAndThePixelOffsetIsCopied) {
    GUIText& text = Add<GUIText>(*Make("text"));
    // The text stands between the brackets, so a null one shows as nothing between them; the pixel
    // offset follows.
    EXPECT_EQ("[] 3 -4", Text("SetText", {Wrap(&text), nullptr}));
    EXPECT_EQ("[Score: 10] 3 -4", Text("SetText", {Wrap(&text), NewManagedString("Score: 10")}));
    EXPECT_EQ("Score: 10", text.GetText());
    EXPECT_EQ(Vector2f(3, -4), text.GetPixelOffset());
}

TEST_F(GUIElementBindingTest, OnlyADynamicFontTakesNewNames) {
    Font& font = Asset<Font>();
    font.SetConvertCase(Font::kDynamicFont);
    int named = 1, other = 2, none = 0;
    EXPECT_EQ("Sans,", Text("SetFontNames", {Wrap(&font), &named}));
    font.SetConvertCase(Font::kConvertNone);
    // Recording starts after the first, accepted call, so only the refused one can add a message.
    ReportRecorder reports;
    // The refusal is a reported message and not an exception, and the old name stays in place.
    EXPECT_EQ("Sans,", Text("SetFontNames", {Wrap(&font), &other}));
    EXPECT_EQ(std::vector<std::string>({"Font.names can only be set for dynamic fonts."}), reports.messages());
    font.SetConvertCase(Font::kDynamicFont);
    EXPECT_EQ("", Text("SetFontNames", {Wrap(&font), &none}));
}

TEST_F(GUIElementBindingTest, AGridFontHasTheCharactersOfItsCells) {
    Font& font = Asset<Font>();
    // A managed char is one 16-bit unit, so both values are passed in that width.
    mono_unichar2 letter = 'A', outside = 0x4e00;
    EXPECT_TRUE(Value<MonoBoolean>("HasCharacter", {Wrap(&font), &letter}));
    EXPECT_FALSE(Value<MonoBoolean>("HasCharacter", {Wrap(&font), &outside}));
}

TEST_F(GUIElementBindingTest, CombiningNoVerticesStillGivesANewEmptyMesh) {
    int empty = 0, none = -1;
    // Both selectors must produce a mesh of their own, not null and not one shared empty mesh.
    // Each is adopted because the binding created it.
    Mesh* first = Adopt<Mesh>(Result("CombineNothing", {&empty, NewManagedString("Batch")}));
    Mesh* second = Adopt<Mesh>(Result("CombineNothing", {&none, NewManagedString("Batch")}));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(0u, first->GetVertexCount());
    EXPECT_EQ(0u, second->GetVertexCount());
    EXPECT_STREQ("Batch", first->GetName());
}

TEST_F(GUIElementBindingTest, CombinedVerticesAreMovedByTheirRenderersMatrix) {
    Mesh& one = MeshOf(3);
    Mesh& two = MeshOf(3);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    Vector4f tiling(2, 2, 0.5f, 0);
    Mesh* combined = Adopt<Mesh>(Result("CombineVertices", {Wrap(&one), nullptr, &moved, Wrap(&two), &tiling}));
    ASSERT_NE(nullptr, combined);
    ASSERT_EQ(6u, combined->GetVertexCount());
    EXPECT_EQ(Vector3f(10, 0, 0), combined->GetVertexBegin()[0]);
    // Vertex 5 is vertex 2 of the second mesh, since the first supplies 0 to 2. It stood at x = 2
    // and moves by 10 to 12; the tiling has no effect on positions.
    EXPECT_EQ(Vector3f(12, 0, 0), combined->GetVertexBegin()[5]);
}

TEST_F(GUIElementBindingTest, CombinedIndicesAreOffsetAndAFlaggedInstanceTurned) {
    Mesh& source = MeshOf(3);
    // Six vertices leave room for the second copy of the triangle, whose indices run from 3 to 5.
    Mesh& combined = MeshOf(6);
    int offset = 3;
    MonoBoolean flip = 1;
    ASSERT_FALSE(Call("CombineIndices", {Wrap(&source), &offset, &flip, Wrap(&combined)}).raised);
    ASSERT_EQ(2, combined.GetSubMeshCount());
    EXPECT_EQ("0 1 2 ", Triangles(combined, 0));
    // The offset of 3 turns 0 1 2 into 3 4 5, and the flip reverses the order to 5 4 3, so the
    // triangle faces the other way.
    EXPECT_EQ("5 4 3 ", Triangles(combined, 1));

    ReportRecorder reports;
    // A null target is reported once and raises nothing.
    EXPECT_FALSE(Call("CombineIndices", {Wrap(&source), &offset, &flip, nullptr}).raised);
    EXPECT_EQ(1u, reports.messages().size());
}

TEST_F(GUIElementBindingTest, CombineMeshesMergesTheInstancesIntoTheMesh) {
    Mesh& target = MeshOf(0);
    Mesh& one = MeshOf(3);
    Mesh& two = MeshOf(3);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    MonoBoolean merge = 1;
    ASSERT_FALSE(Call("CombineMeshes", {Wrap(&target), Wrap(&one), Wrap(&two), &moved, &merge}).raised);
    ASSERT_EQ(6u, target.GetVertexCount());
    EXPECT_EQ(1, target.GetSubMeshCount());
    // Vertex 3 is the second mesh's first, moved from x = 0 to 10. Merging also leaves one submesh
    // where two instances went in.
    EXPECT_EQ(Vector3f(10, 0, 0), target.GetVertexBegin()[3]);

    ReportRecorder reports;
    // The target is also an input here, and the call is refused with exactly this one message.
    Call("CombineMeshes", {Wrap(&one), Wrap(&one), Wrap(&two), &moved, &merge});
    EXPECT_EQ(std::vector<std::string>({"Output mesh can't be the same as one of the input meshes!"}),
              reports.messages());
}

TEST_F(GUIElementBindingTest, BonesAreReplacedByTheArraysTransformsAndNullClearsThem) {
    GameObject& body = *Make("body");
    SkinnedMeshRenderer& skin = Add<SkinnedMeshRenderer>(body);
    Transform& bone = TransformOf(*Make("bone"));
    // Three bones to begin with, so that the two expected afterwards prove the list was replaced
    // and not added to.
    skin.SetBones({PPtr<Transform>(&bone), PPtr<Transform>(&bone), PPtr<Transform>(&bone)});
    int list = 0, none = -1;
    Call("SetBones", {Wrap(&skin), Wrap(&bone), &list});
    ASSERT_EQ(2u, skin.GetBones().size());
    EXPECT_EQ(bone.GetInstanceID(), skin.GetBones()[0].GetInstanceID());
    // A null element keeps its place in the list as ID 0, so the bones after it would not change
    // their index.
    EXPECT_EQ(0, skin.GetBones()[1].GetInstanceID());
    Call("SetBones", {Wrap(&skin), nullptr, &none});
    EXPECT_TRUE(skin.GetBones().empty());
}

TEST_F(GUIElementBindingTest, VertexLightsSkipNullsAfterHalfTheAmbient) {
    RenderSettings* settings = CreateObjectAtRuntime<RenderSettings>();
    SetManagerInContext(kRenderSettings, settings);
    settings->SetAmbientLight(ColorRGBAFloat(0.4f, 0.2f, 0.8f, 1));
    Light& red = Add<Light>(*Make("red"));
    red.SetColor(ColorRGBAFloat(1, 0, 0, 1));
    Light& dim = Add<Light>(*Make("dim"));
    dim.SetColor(ColorRGBAFloat(0.5f, 0, 0, 1));
    // Whatever the setup sent to the device is dropped, so that the counts below belong to the
    // call alone.
    device.ambient.clear();
    device.disabledFrom.clear();
    MonoBoolean list = 0, none = 1;
    Call("SetupVertexLights", {Wrap(&red), Wrap(&dim), &list});
    ASSERT_EQ(1u, device.ambient.size());
    // Each channel is half the setting: 0.4, 0.2 and 0.8 become 0.2, 0.1 and 0.4.
    EXPECT_FLOAT_EQ(0.2f, device.ambient[0].r);
    EXPECT_FLOAT_EQ(0.1f, device.ambient[0].g);
    EXPECT_FLOAT_EQ(0.4f, device.ambient[0].b);
    // Expected texts start from the light's own vertex data and not from the colour set above, so
    // they hold however a light derives one from the other.
    const std::string redLight = "0:" + std::to_string(int(red.GetVertexLightData().color.r * 100));
    const std::string dimLight = "1:" + std::to_string(int(dim.GetVertexLightData().color.r * 100));
    EXPECT_EQ(std::vector<std::string>({redLight, dimLight}), device.lights);
    // Two lights fill slots 0 and 1, so everything from slot 2 on is switched off.
    EXPECT_EQ(std::vector<int>({2}), device.disabledFrom);

    device.lights.clear();
    Call("SetupVertexLights", {nullptr, nullptr, &none});
    EXPECT_TRUE(device.lights.empty());
    // This record was not cleared, so it still holds the 2 of the first call; the 0 after it says
    // that no slot stays lit.
    EXPECT_EQ(std::vector<int>({2, 0}), device.disabledFrom);
    SetManagerInContext(kRenderSettings, nullptr);
    DestroyObjectFromInstanceID(settings->GetInstanceID());
}

// The list reaches the settings only whole: a null element part-way changes nothing.
TEST_F(GUIElementBindingTest, LightmapsStoreTheirTexturesIdsAndANullElementChangesNothing) {
    Texture2D& far = Asset<Texture2D>();
    int one = 1, broken = 2, none = 0;
    ASSERT_FALSE(Call("SetLightmaps", {Wrap(&far), nullptr, &one}).raised);
    ASSERT_EQ(1u, lightmaps->GetLightmaps().size());
    EXPECT_EQ(far.GetInstanceID(), lightmaps->GetLightmaps()[0].m_Lightmap.GetInstanceID());
    // A missing texture is stored as ID 0.
    EXPECT_EQ(0, lightmaps->GetLightmaps()[0].m_IndirectLightmap.GetInstanceID());

    // Both failing calls come after a good one, so the unchanged entry checked below shows that
    // neither a broken nor a missing list disturbs what was stored.
    EXPECT_EQ(kNullArgument, Call("SetLightmaps", {nullptr, nullptr, &broken}).Exception());
    EXPECT_EQ(kNullArgument, Call("SetLightmaps", {nullptr, nullptr, &none}).Exception());
    ASSERT_EQ(1u, lightmaps->GetLightmaps().size());
    EXPECT_EQ(far.GetInstanceID(), lightmaps->GetLightmaps()[0].m_Lightmap.GetInstanceID());

    // An element whose textures are both null is valid, unlike a null element: it replaces the old
    // entry with two IDs of 0.
    ASSERT_FALSE(Call("SetLightmaps", {nullptr, nullptr, &one}).raised);
    ASSERT_EQ(1u, lightmaps->GetLightmaps().size());
    EXPECT_EQ(0, lightmaps->GetLightmaps()[0].m_Lightmap.GetInstanceID());
    EXPECT_EQ(0, lightmaps->GetLightmaps()[0].m_IndirectLightmap.GetInstanceID());
}

}  // namespace
