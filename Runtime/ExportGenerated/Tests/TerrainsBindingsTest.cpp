/*
 * Runs the terrain entry points as scripts do: each test invokes a managed method and compares the
 * text it returns, or the exception it raises, with an exact string. The terrain fixture gets its
 * TerrainData from the managed constructor, holds the wrapper through a GC handle and destroys the
 * data again at the end; the collider fixture puts a physics manager around that. Value arguments
 * travel as addresses of locals and managed objects as the object pointer itself. Several tests
 * also look at the native object through the fixture's pointer, to see what a call changed or left
 * alone.
 */
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"

#include <memory>

#include <string>
#include <vector>

namespace {

// A terrain asset made by the managed constructor, kept alive and destroyed afterwards.
class TerrainBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // If construction raises, the assertion leaves SetUp early and data stays null, which
        // TearDown relies on.
        ManagedOutcome made = Script("NewTerrainData");
        ASSERT_FALSE(made.raised) << made.Exception();
        wrapper = made.result;
        // A native member alone is not a dependable root for the collector, so the handle keeps
        // the wrapper alive between calls; passing true also pins it, so the raw pointer stays
        // valid.
        handle = mono_gchandle_new(wrapper, true);
        data = ScriptingObjectToNative<TerrainData>(wrapper);
        ASSERT_NE(nullptr, data);
    }
    void TearDown() override {
        // The destroy call needs the wrapper, so it comes before the handle is freed. With data
        // still null there is nothing to destroy.
        if (data != nullptr) ScriptText("TerrainDestroy", {wrapper});
        mono_gchandle_free(handle);
        BindingTest::TearDown();
    }
    // Puts the wrapper in front of the caller's arguments, so callers list only what follows it.
    // The vector is taken by value because it is modified here; the locals it points at must live
    // until the call returns.
    std::string Text(const char* method, std::vector<void*> arguments = {}) {
        arguments.insert(arguments.begin(), wrapper);
        return ScriptText(method, arguments);
    }
    float Number(const char* method) {
        ManagedOutcome outcome = Script(method, {wrapper});
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        // A raised call has no boxed result to read, so it answers -1, which matches neither
        // height the tests expect. The check above is an EXPECT because a fatal assertion cannot
        // be used in a function that returns a value.
        return outcome.raised ? -1.0f : *static_cast<float*>(mono_object_unbox(outcome.result));
    }

    MonoObject* wrapper = nullptr;
    uint32_t handle = 0;
    TerrainData* data = nullptr;
};

const char kHeightsOutOfBounds[] =
    "OrvexEngine.OrvexException: Trying to access out-of-bounds terrain height information.";
const char kAlphamapsOutOfBounds[] =
    "OrvexEngine.OrvexException: Trying to access out-of-bounds terrain alphamap information.";

TEST(TerrainBindings, TheUnitHasItsHundredAndTwelveEntries) { EXPECT_EQ(112, BindingUnitEntryCount(TerrainsBindings())); }

TEST_F(TerrainBindingTest, ANewTerrainDataHasTheEmptyHeightmapAndDefaultAlphamaps) {
    EXPECT_EQ("33 32 1 32 512", Text("TerrainDefaults"));
}

// The heightmap has 33 samples a side and a rectangle may end exactly there: 32 + 1 = 33 is
// accepted, 1 + 33 = 34 raises. An empty rectangle is valid and gives an empty array, while a
// negative origin or width raises.
TEST_F(TerrainBindingTest, HeightRectanglesOutsideTheHeightmapRaise) {
    struct Case {
        int x, y, width, height;
        std::string expected;
    } cases[] = {
        {0, 0, 33, 33, "ok 33x33"}, {1, 0, 33, 33, kHeightsOutOfBounds}, {0, -1, 2, 2, kHeightsOutOfBounds},
        {32, 32, 1, 1, "ok 1x1"},   {0, 0, 0, 0, "ok 0x0"},              {0, 0, -1, 2, kHeightsOutOfBounds},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.expected, Text("TerrainGetHeights", {&c.x, &c.y, &c.width, &c.height})) << c.x << " " << c.y;
    }
}

// Rows must equal the height and columns the width. A rectangle 4 wide and 2 high takes a 2 by 4
// array; the 4 by 2 array holds the same eight values and is still refused.
TEST_F(TerrainBindingTest, HeightSettersRefuseRectanglesAndArraysThatDisagreeAndChangeNothing) {
    struct Case {
        int x, y, width, height, rows, columns;
        std::string expected;
    } cases[] = {
        {1, 0, 33, 33, 33, 33, kHeightsOutOfBounds},
        {0, 0, 4, 2, 4, 2, "OrvexEngine.OrvexException: The height array does not have the dimensions of the rectangle."},
        {0, 0, 4, 2, 2, 3, "OrvexEngine.OrvexException: The height array does not have the dimensions of the rectangle."},
    };
    for (Case& c : cases) {
        float value = 0.5f;
        EXPECT_EQ(c.expected, Text("TerrainSetHeightsRaw", {&c.x, &c.y, &c.width, &c.height, &c.rows, &c.columns, &value}));
        // Sample (1, 1) lies inside each refused rectangle, so a write made before the check would
        // show here.
        EXPECT_EQ(0, data->GetHeightmap().GetRawHeight(1, 1));
    }
    int x = 0, y = 0, width = 4, height = 2, rows = 2, columns = 4;
    float value = 0.5f;
    EXPECT_EQ("ok", Text("TerrainSetHeightsRaw", {&x, &y, &width, &height, &rows, &columns, &value}));
    // (3, 1) is the far corner of the 4 by 2 rectangle, so it is only reached when width and
    // height are not swapped.
    EXPECT_NEAR(0.5f, data->GetHeightmap().GetHeight(3, 1), 0.001f);
}

// The tree starts at height 0 and stays there after the delayed call. The second call passes the
// same 0.5, so it is the form of the call that moves the tree, not a new value.
TEST_F(TerrainBindingTest, SettingHeightsMovesTreesOntoTheSurfaceButTheDelayedFormDoesNot) {
    float x = 0.5f, z = 0.5f, value = 0.5f;
    ScriptText("TerrainAddTree", {wrapper, &x, &z});
    MonoBoolean delayed = 1;
    EXPECT_EQ("ok", Text("TerrainSetHeights", {&value, &delayed}));
    EXPECT_FLOAT_EQ(0.0f, Number("TerrainFirstTreeHeight"));
    delayed = 0;
    EXPECT_EQ("ok", Text("TerrainSetHeights", {&value, &delayed}));
    EXPECT_NEAR(0.5f, Number("TerrainFirstTreeHeight"), 0.001f);
}

TEST_F(TerrainBindingTest, ANullSplatPrototypeRaisesAndKeepsThePrototypes) {
    int two = 2, three = 3;
    MonoBoolean withNull = 0;
    EXPECT_EQ("ok", Text("TerrainSetSplats", {&two, &withNull}));
    EXPECT_EQ("2 15 15 textures 1", Text("TerrainSplatSummary"));
    // The refused array has three entries, so a partial update would change the leading 2 of the
    // summary.
    withNull = 1;
    EXPECT_EQ("System.NullReferenceException: (null)", Text("TerrainSetSplats", {&three, &withNull}));
    EXPECT_EQ("2 15 15 textures 1", Text("TerrainSplatSummary"));
}

// The two prototypes set first give the data two layers, the last number of each size. Sizes read
// height, width, layers: the rectangle 2 wide and 4 high at x 510 ends at 512, just inside, and
// gives 4x2x2.
TEST_F(TerrainBindingTest, AlphamapRectanglesArraysAndTextureIndicesOutsideTheDataRaise) {
    int two = 2;
    MonoBoolean withNull = 0;
    EXPECT_EQ("ok", Text("TerrainSetSplats", {&two, &withNull}));
    struct Read {
        int x, y, width, height;
        std::string expected;
    } reads[] = {
        {0, 0, 512, 512, "ok 512x512x2"}, {1, 0, 512, 512, kAlphamapsOutOfBounds}, {510, 3, 2, 4, "ok 4x2x2"},
    };
    for (Read& c : reads) {
        EXPECT_EQ(c.expected, Text("TerrainGetAlphamaps", {&c.x, &c.y, &c.width, &c.height})) << c.x;
    }
    const std::string wrongArray =
        "OrvexEngine.OrvexException: The alphamap array does not have the dimensions of the rectangle.";
    // The accepted array for 4 wide and 2 high is 2 rows, 4 columns, 2 layers. The two refused
    // arrays differ from it in one respect each: a missing layer, then rows and columns swapped.
    struct Write {
        int x, y, width, height, rows, columns, layers;
        std::string expected;
    } writes[] = {
        {1, 0, 512, 512, 512, 512, 2, kAlphamapsOutOfBounds},
        {0, 0, 4, 2, 2, 4, 1, wrongArray},
        {0, 0, 4, 2, 4, 2, 2, wrongArray},
        {0, 0, 4, 2, 2, 4, 2, "ok"},
    };
    for (Write& c : writes) {
        EXPECT_EQ(c.expected, Text("TerrainSetAlphamapsRaw",
                                   {&c.x, &c.y, &c.width, &c.height, &c.rows, &c.columns, &c.layers}))
            << c.rows << " " << c.columns << " " << c.layers;
    }
    // Two layers fit in a single alphamap texture, so index 0 is the only valid one and 1 is
    // already past the end.
    int index = 0, past = 1, negative = -1;
    EXPECT_EQ("ok texture", Text("TerrainAlphamapTexture", {&index}));
    EXPECT_EQ("OrvexEngine.OrvexException: Trying to access an alphamap texture outside the list (1 of 1).",
              Text("TerrainAlphamapTexture", {&past}));
    EXPECT_EQ("OrvexEngine.OrvexException: Trying to access an alphamap texture outside the list (-1 of 1).",
              Text("TerrainAlphamapTexture", {&negative}));
}

TEST_F(TerrainBindingTest, DetailPrototypesReadAndWrittenBackLoseTheirLightmapFactor) {
    std::vector<DetailPrototype> prototypes(2);
    prototypes[0].lightmapFactor = 0.25f;
    prototypes[1].lightmapFactor = 3.0f;
    // This value has to survive: it shows that the round trip resets the lightmap factor alone and
    // does not put default prototypes in place of the old ones.
    prototypes[1].minWidth = 7.0f;
    data->GetDetailDatabase().SetDetailPrototypes(prototypes);
    ScriptText("TerrainRoundTripDetailPrototypes", {wrapper});
    const std::vector<DetailPrototype>& after = data->GetDetailDatabase().GetDetailPrototypes();
    ASSERT_EQ(2u, after.size());
    EXPECT_FLOAT_EQ(1.0f, after[0].lightmapFactor);
    EXPECT_FLOAT_EQ(1.0f, after[1].lightmapFactor);
    EXPECT_FLOAT_EQ(7.0f, after[1].minWidth);
}

// 16 x 16 samples in 2 x 2 patches: a rectangle one sample past the data keeps the part inside;
// one starting past it touches nothing and reads zeros.
TEST_F(TerrainBindingTest, DetailRectanglesPastTheResolutionAreClipped) {
    int resolution = 16, perPatch = 8;
    ScriptText("TerrainOneDetailLayer", {wrapper, &resolution, &perPatch});
    // The cases share one layer and depend on their order. The first writes a single sample,
    // column 15, with value 3; the other two start at 16 on one axis and must leave the sum of the
    // whole layer at 3.
    struct Case {
        int x, y, width, height;
        std::string afterwards;
    } cases[] = {
        {15, 0, 2, 1, "16x16 3"},
        {16, 0, 2, 1, "16x16 3"},
        {0, 16, 1, 1, "16x16 3"},
    };
    for (Case& c : cases) {
        int value = 3;
        EXPECT_EQ("ok", Text("TerrainSetDetails", {&c.x, &c.y, &c.width, &c.height, &value}));
        int zero = 0, all = 16;
        EXPECT_EQ(c.afterwards, Text("TerrainDetailSum", {&zero, &zero, &all, &all})) << c.x << " " << c.y;
    }
    // The array keeps the requested 2 by 2 size although no sample lies inside the data.
    int x = 16, y = 0, width = 2, height = 2;
    EXPECT_EQ("2x2 0", Text("TerrainDetailSum", {&x, &y, &width, &height}));
}

// The whole sequence runs inside one managed call; the last three parts are the exceptions raised
// by use after disposal, with empty messages.
TEST_F(TerrainBindingTest, RenderersDisposeOnceAndRaiseAfterwards) {
    EXPECT_EQ("False False False | True True True | System.NullReferenceException:  | "
              "System.NullReferenceException:  | System.NullReferenceException: ",
              Text("TerrainRendererDisposals"));
}

TEST_F(TerrainBindingTest, RendererEntriesKeepTheirContracts) {
    EXPECT_EQ("44 | ok | System.NullReferenceException:  | True | System.NullReferenceException: ",
              Text("TerrainRendererCalls"));
}

// Uses the base fixture, since these components are tested without a TerrainData.
TEST_F(BindingTest, TreesKeepNoDataAndWindZonesStoreTheirFields) {
    GameObject* holder = Make("grove");
    EXPECT_EQ("True 1 7 2 3 4 5", ScriptText("TerrainComponents", {GetScriptingObject(holder)}));
}

// Terrain colliders in a physics scene of the default kit.
class TerrainColliderBindingTest : public TerrainBindingTest {
protected:
    // Physics is shut down before the kit is selected and initialised after it, so that
    // initialisation runs with the selected kit. The manager is in place before the terrain is
    // made.
    void SetUp() override {
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(nullptr);
        PhysicsManager::InitializeClass();
        physics = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        TerrainBindingTest::SetUp();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the terrain goes while the physics manager still exists, then
        // the manager, its slot in the context, and finally the class itself.
        TerrainBindingTest::TearDown();
        physics.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        PhysicsManager::CleanupClass();
    }
    // Held by pointer so that the manager can be built after InitializeClass and released before
    // CleanupClass; a plain member would outlive both fixture functions.
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> physics;
};

TEST_F(TerrainColliderBindingTest, SettingTheDataTheColliderHasKeepsItsShape) {
    GameObject* holder = Make("ground");
    auto& collider = *static_cast<TerrainCollider*>(
        AddComponent(*holder, TerrainCollider::GetClassIDStatic(), nullptr, nullptr));
    MonoObject* colliderWrapper = GetScriptingObject(&collider);
    ScriptText("TerrainSetColliderData", {colliderWrapper, wrapper});
    NxShape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    ScriptText("TerrainSetColliderData", {colliderWrapper, wrapper});
    // The same pointer means that assigning the data already held did not rebuild the shape.
    EXPECT_EQ(shape, collider.GetShape());
    ManagedOutcome holds = Script("TerrainColliderHolds", {colliderWrapper, wrapper});
    EXPECT_TRUE(*static_cast<MonoBoolean*>(mono_object_unbox(holds.result)));
    // Null detaches the data and drops the shape, so the collider no longer has one when the
    // fixture destroys the terrain.
    ScriptText("TerrainSetColliderData", {colliderWrapper, nullptr});
    EXPECT_EQ(nullptr, collider.GetShape());
}

}  // namespace
