/*
 * Checks that values and object references cross correctly between managed scripts and native
 * rendering components such as projectors, text meshes, lens flares and occlusion portals. A test
 * makes a native object, hands its wrapper to a method of RenderComponentScripts, then compares
 * both the managed answer and the native state left behind. Standalone assets are recorded by
 * instance ID and deleted before the base fixture tears down. The portal fixture adds an occlusion
 * kit and a scene, which have to be registered before gate data is loaded.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/Occlusion/TestOcclusionKit.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/PVSVolume.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

#include <string>
#include <vector>

namespace {

class GraphicsComponentBindingTest : public BindingTest {
protected:
    void TearDown() override {
        // Assets are kept as IDs, not pointers, because a test may already have destroyed one. The
        // lookup then yields null and the entry is skipped, so nothing is deleted twice.
        for (InstanceID id : assets) {
            if (Object* live = Object::LookupObjectById(id)) DeleteObjectNow(live);
        }
        BindingTest::TearDown();
    }
    // Objects are passed as the MonoObject pointer itself, numbers and booleans as the address of
    // a variable, which must therefore stay alive during the call. An exception is recorded as a
    // non-fatal failure and the outcome is still returned.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("RenderComponentScripts", method), nullptr, arguments.data());
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome;
    }
    std::string Text(const char* method, std::vector<void*> arguments) { return ManagedText(Call(method, arguments).result); }
    // Copies the elements out, so the comparison does not depend on how long the collector keeps
    // the managed array.
    static std::vector<float> Floats(MonoObject* array) {
        MonoArray* floats = reinterpret_cast<MonoArray*>(array);
        const float* data = static_cast<const float*>(ScriptingArrayData(floats, sizeof(float)));
        return std::vector<float>(data, data + ManagedArrayLengthOrZero(floats));
    }
    // The static_cast is unchecked, so T has to be the very class that className names.
    template <class T>
    T& Added(const char* name, const char* className) {
        GameObject* gameObject = Make(name);
        Component* component = AddComponent(*gameObject, Object::StringToClassID(className), nullptr, nullptr);
        EXPECT_NE(nullptr, component) << className;
        return *static_cast<T*>(component);
    }
    // The name is what the scripts report back, so a test can tell which object arrived. Cleanup
    // is left to TearDown through the recorded ID.
    template <class T>
    T& Asset(const char* name) {
        T* asset = CreateObjectAtRuntime<T>();
        asset->SetName(name);
        assets.push_back(asset->GetInstanceID());
        return *asset;
    }

    std::vector<InstanceID> assets;
};

// Near 50 and far 10 come back in that order and are also in the native fields, so neither side
// swaps or clamps a crossed pair.
TEST_F(GraphicsComponentBindingTest, AProjectorKeepsANearPlaneBeyondItsFarPlane) {
    Projector& projector = Added<Projector>("projector", "Projector");
    EXPECT_EQ(std::vector<float>({50.0f, 10.0f}), Floats(Call("CrossedPlanes", {GetScriptingObject(&projector)}).result));
    EXPECT_EQ(50.0f, projector.m_NearClipPlane);
    EXPECT_EQ(10.0f, projector.m_FarClipPlane);
}

// The projector stores whatever it is handed; the reference finds no material behind a texture.
TEST_F(GraphicsComponentBindingTest, AProjectorStoresTheWrappersObjectWithoutAClassTest) {
    Projector& projector = Added<Projector>("projector", "Projector");
    Material& material = Asset<Material>("cast");
    EXPECT_EQ("cast", Text("ProjectorMaterial", {GetScriptingObject(&projector), GetScriptingObject(&material)}));
    Texture2D& texture = Asset<Texture2D>("texture");
    EXPECT_EQ("null", Text("ProjectorMaterial", {GetScriptingObject(&projector), GetScriptingObject(&texture)}));
    // Compares IDs because following the material reference gives nothing for a texture; only the
    // ID shows which object was stored.
    EXPECT_EQ(texture.GetInstanceID(), projector.m_Material.GetInstanceID());
}

TEST_F(GraphicsComponentBindingTest, AnchorAndAlignmentAreCutToSixteenBits) {
    TextMesh& text = Added<TextMesh>("text", "TextMesh");
    text.SetFont(&Asset<Font>("font"));
    // Only the low 16 bits survive and are read as signed: 65536 + 3 becomes 3, 65536 - 2 is
    // 0xFFFE and becomes -2, and 32768 is 0x8000 and becomes -32768. Values that fit, such as -1
    // and 4, pass unchanged.
    struct Case {
        int anchor;
        int alignment;
        const char* read;
    } cases[] = {{65536 + 3, 2, "3 2"}, {-1, 65536 - 2, "-1 -2"}, {32768, 4, "-32768 4"}};
    for (const Case& c : cases) {
        // The case is const, while the argument list holds plain void pointers, so the values are
        // copied to locals first.
        int anchor = c.anchor;
        int alignment = c.alignment;
        EXPECT_EQ(c.read, Text("Cut", {GetScriptingObject(&text), &anchor, &alignment})) << c.anchor;
    }
    // The last case left this value behind. Reading it natively shows that the cut number itself
    // is stored, not produced on the way back.
    EXPECT_EQ(-32768, text.GetAnchor());
}

TEST_F(GraphicsComponentBindingTest, ANullTextBecomesEmptyAndAChangeRegeneratesTheMesh) {
    TextMesh& text = Added<TextMesh>("text", "TextMesh");
    text.SetFont(&Asset<Font>("font"));
    EXPECT_EQ("'Hi'", Text("Text", {GetScriptingObject(&text), NewManagedString("Hi")}));
    // Taken after the first assignment, so the test depends only on differences: the same text
    // adds nothing, and going from "Hi" to null adds exactly one.
    const int regenerations = text.GetRegenerationCount();
    EXPECT_EQ("'Hi'", Text("Text", {GetScriptingObject(&text), NewManagedString("Hi")}));
    EXPECT_EQ(regenerations, text.GetRegenerationCount());
    EXPECT_EQ("''", Text("Text", {GetScriptingObject(&text), nullptr}));
    EXPECT_EQ(regenerations + 1, text.GetRegenerationCount());
}

// A texture does not leave the earlier material in place: after the second call the skybox has
// none.
TEST_F(GraphicsComponentBindingTest, ASkyboxStoresNoMaterialForATexturesWrapper) {
    Skybox& skybox = Added<Skybox>("sky", "Skybox");
    Material& material = Asset<Material>("sky material");
    EXPECT_EQ("sky material", Text("SkyboxMaterial", {GetScriptingObject(&skybox), GetScriptingObject(&material)}));
    Texture2D& texture = Asset<Texture2D>("texture");
    EXPECT_EQ("null", Text("SkyboxMaterial", {GetScriptingObject(&skybox), GetScriptingObject(&texture)}));
    EXPECT_EQ(nullptr, skybox.GetMaterial());
}

// The list must not close up when a bone dies, since skinning refers to bones by position: "foot"
// has to remain at index 2 after "knee" at index 1 is gone.
TEST_F(GraphicsComponentBindingTest, BonesOfDestroyedTransformsStayInTheirPlacesAsNull) {
    SkinnedMeshRenderer& renderer = Added<SkinnedMeshRenderer>("skin", "SkinnedMeshRenderer");
    std::vector<PPtr<Transform>> bones;
    for (const char* name : {"hip", "knee", "foot"}) {
        Component* bone = Make(name)->FindComponentDerivedFrom(Transform::GetClassIDStatic());
        bones.push_back(PPtr<Transform>(static_cast<Transform*>(bone)));
    }
    renderer.SetBones(bones);
    EXPECT_EQ("hip;knee;foot;", Text("Bones", {GetScriptingObject(&renderer)}));
    // Destroying the game object takes its Transform with it, which leaves the renderer's
    // reference dangling by ID.
    DestroyObjectWithChecks(bones[1]->GetGameObjectPtr());
    EXPECT_EQ("hip;null;foot;", Text("Bones", {GetScriptingObject(&renderer)}));
}

TEST_F(GraphicsComponentBindingTest, ALensFlareTakesFlaresOnlyAndItsLookCrosses) {
    LensFlare& lensFlare = Added<LensFlare>("flare", "LensFlare");
    Flare& flare = Asset<Flare>("sun");
    EXPECT_EQ("sun", Text("FlareName", {GetScriptingObject(&lensFlare), GetScriptingObject(&flare)}));
    EXPECT_EQ("null", Text("FlareName", {GetScriptingObject(&lensFlare), GetScriptingObject(&Asset<Texture2D>("texture"))}));
    EXPECT_EQ(nullptr, lensFlare.GetFlare());
    EXPECT_EQ(std::vector<float>({0.5f, 1.0f, 0.5f, 0.25f, 0.125f}), Floats(Call("FlareLook", {GetScriptingObject(&lensFlare)}).result));
    // 0.25 occurs once among the five floats, so finding it as the native blue shows that the
    // channels kept their order.
    EXPECT_EQ(0.25f, lensFlare.GetColor().b);
}

// The last three floats equal the native extent, so the box crosses as center and half size, not
// as a full size.
TEST_F(GraphicsComponentBindingTest, ASkinnedMeshsLocalBoundsAreItsStoredBox) {
    SkinnedMeshRenderer& renderer = Added<SkinnedMeshRenderer>("skin", "SkinnedMeshRenderer");
    EXPECT_EQ(std::vector<float>({1, 2, 3, 4, 5, 6}), Floats(Call("LocalBounds", {GetScriptingObject(&renderer)}).result));
    EXPECT_EQ(Vector3f(4, 5, 6), renderer.GetStoredAABB().GetExtent());
}

TEST_F(GraphicsComponentBindingTest, AnOcclusionAreasVolumeIsPlainFields) {
    OcclusionArea& area = Added<OcclusionArea>("area", "OcclusionArea");
    EXPECT_EQ(std::vector<float>({3.0f, 4.0f}), Floats(Call("Area", {GetScriptingObject(&area)}).result));
    EXPECT_EQ(Vector3f(4, 5, 6), area.m_Size);
}

// One portal bound to the occlusion data's gate, one that the data does not know.
class OcclusionPortalBindingTest : public GraphicsComponentBindingTest {
protected:
    // The kit is registered first because LoadOneGate feeds the scene bytes written in
    // TestOcclusionKit's format. The scene is registered twice, as a manager and as the renderer's
    // scene.
    void SetUp() override {
        GraphicsComponentBindingTest::SetUp();
        SetOcclusionKit(&kit);
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        SetRendererScene(scene);
    }
    void TearDown() override {
        // The base teardown runs while the scene is still registered. The scene is then removed
        // from both places before it is destroyed, and the kit is unset last because it is a
        // member of this fixture and the global pointer would outlive it.
        GraphicsComponentBindingTest::TearDown();
        SetManagerInContext(kScene, nullptr);
        SetRendererScene(nullptr);
        DestroyObjectFromInstanceID(scene->GetInstanceID());
        SetOcclusionKit(nullptr);
    }
    // The gate's userID 0 matches the portal's position in the array, which gives the bound portal
    // gate index 0. A failed ASSERT_TRUE leaves only this helper, so the caller checks the indices
    // itself.
    void LoadOneGate(OcclusionPortal& bound) {
        scene->GetPVSPortalsArray() = {PPtr<OcclusionPortal>(&bound)};
        TestOcclusionKit::Gate gate;
        gate.userID = 0;
        gate.box = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        const std::string bytes = TestOcclusionKit::Write(TestOcclusionKit::kFlagFinalList, {}, {gate});
        ASSERT_TRUE(scene->LoadOcclusionData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        scene->BeginCameraRender();
    }

    TestOcclusionKit kit;
    Orvex::Scene* scene = nullptr;
};

TEST_F(OcclusionPortalBindingTest, APortalOutsideTheOcclusionDataChangesOnlyItsFlag) {
    OcclusionPortal& bound = Added<OcclusionPortal>("door", "OcclusionPortal");
    OcclusionPortal& loose = Added<OcclusionPortal>("loose", "OcclusionPortal");
    LoadOneGate(bound);
    ASSERT_EQ(0, bound.GetGateIndex());
    ASSERT_EQ(-1, loose.GetGateIndex());
    // The gate has to start open, otherwise closing it later would prove nothing.
    ASSERT_TRUE(scene->IsPortalOpen(0));

    // Created after loading, so it records only what the script calls report.
    ReportRecorder reports;
    MonoBoolean closed = 0;
    Call("SetOpen", {GetScriptingObject(&loose), &closed});
    EXPECT_FALSE(loose.GetOpen());
    // The loose portal has gate index -1, so closing it must leave gate 0 open and report no
    // message.
    EXPECT_TRUE(scene->IsPortalOpen(0));
    EXPECT_EQ(std::vector<std::string>(), reports.messages());
    EXPECT_EQ(0, ManagedBoolValue(Call("Open", {GetScriptingObject(&loose)}).result));

    // The same call on the bound portal does reach the gate, so the untouched gate above was not
    // due to a call without effect.
    Call("SetOpen", {GetScriptingObject(&bound), &closed});
    EXPECT_FALSE(scene->IsPortalOpen(0));
}

TEST_F(GraphicsComponentBindingTest, AComponentBehindADestroyedWrapperRaisesNullReference) {
    Projector& projector = Added<Projector>("projector", "Projector");
    // Fetched before the destruction, because the native reference is unusable afterwards while
    // the managed wrapper lives on.
    MonoObject* wrapper = GetScriptingObject(&projector);
    DestroyObjectWithChecks(projector.GetGameObjectPtr());
    // Invoked directly because Call would count the expected exception as a failure. The temporary
    // vector lives until the end of the full expression, so its data stays valid during the call.
    ManagedOutcome outcome =
        InvokeManaged(GameMethod("RenderComponentScripts", "CrossedPlanes"), nullptr, std::vector<void*>{wrapper}.data());
    EXPECT_EQ("System.NullReferenceException", outcome.nameSpace + "." + outcome.className);
}

}  // namespace
