/*
 * Checks TerrainData as the owner of four databases: heights, splats, details and trees. One group
 * of tests follows the change messages it sends to registered users, which the test support
 * collects as text such as "first 1". Another writes a filled terrain, reads it back in several
 * ways and spoils stored fields to see what loading repairs or drops. The last test splits loading
 * between a loader thread and the main thread. Objects are registered by id in one list, and the
 * fixture deletes whatever is left of them.
 */
#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamSwapper.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class TerrainDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        SetGfxDevice(&device);
        // Recording must be in place before the terrain exists, so that height fields are created
        // on the recorder.
        physics = std::make_unique<RecordingPhysicsScope>();
        terrain = Make();
        // The list outlives a single test, so leftovers would show up in the next comparison.
        TerrainMessages().clear();
    }
    void TearDown() override {
        // Cleared first because deleting a terrain notifies its users once more. A handler set by
        // a test refers to that test's local variables, which no longer exist here.
        AfterTerrainMessage() = nullptr;
        for (InstanceID id : objects) {
            // A test may have deleted an object itself; its id then finds nothing and is skipped.
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        // Ended only after the terrains are gone, since they release their height fields through
        // it.
        physics.reset();
        SetGfxDevice(nullptr);
    }
    // Registers the new terrain for deletion, so tests can make extra ones without cleaning up.
    TerrainData* Make() {
        TerrainData* made = CreateObjectAtRuntime<TerrainData>();
        objects.push_back(made->GetInstanceID());
        return made;
    }
    GameObject* User(const char* name) {
        GameObject* user = MakeTerrainUser(name);
        objects.push_back(user->GetInstanceID());
        return user;
    }
    // Fills all four databases with small values.
    void Fill(TerrainData& data) {
        data.SetName("hills");
        Heightmap& heightmap = data.GetHeightmap();
        heightmap.SetResolution(33);
        heightmap.SetSize(Vector3f(64, 30, 96));
        const float values[2] = {0.25f, 0.75f};
        // The block is 1 wide and 2 high from (3, 4): 0.25 goes to (3, 4) and 0.75 to (3, 5).
        heightmap.SetHeights(3, 4, 1, 2, values, false);
        data.GetSplatDatabase().SetAlphamapResolution(16);
        data.GetSplatDatabase().SetBaseMapResolution(16);
        DetailDatabase& details = data.GetDetailDatabase();
        // 32 cells in patches of 16 give two patches per side, four in total.
        details.SetDetailResolution(32, 16);
        DetailPrototype grass;
        grass.minWidth = 0.5f;
        grass.renderMode = kDetailBillboard;
        details.SetDetailPrototypes({grass});
        const int densities[4] = {1, 2, 3, 4};
        details.SetLayer(0, 0, 2, 2, 0, densities);
        details.SetWavingGrassSpeed(0.25f);
        TreePrototype tree;
        tree.bendFactor = 0.3f;
        data.GetTreeDatabase().GetTreePrototypes() = {tree};
        TreeInstance instance;
        instance.position = Vector3f(0.5f, 0.2f, 0.25f);
        instance.widthScale = 2;
        instance.color = ColorRGBAByte(1, 2, 3, 4);
        data.GetTreeDatabase().GetInstances() = {instance};
    }
    // Compares a terrain with the values from Fill. The patch errors are compared with the
    // fixture's own terrain, so that one must have been filled first. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void ExpectSameAsFilled(TerrainData& read) {
        EXPECT_STREQ("hills", read.GetName());
        Heightmap& heightmap = read.GetHeightmap();
        ASSERT_EQ(33, heightmap.GetWidth());
        // 0.75 x 32766 = 24574.5, and adding 0.5 before the floor rounds it to 24575.
        EXPECT_EQ(FloorToInt(0.75f * 32766 + 0.5f), heightmap.GetRawHeight(3, 5));
        EXPECT_FLOAT_EQ(2, heightmap.GetScale().x);
        EXPECT_EQ(terrain->GetHeightmap().GetPrecomputedErrors(), heightmap.GetPrecomputedErrors());
        EXPECT_EQ(16, read.GetSplatDatabase().GetAlphamapResolution());
        DetailDatabase& details = read.GetDetailDatabase();
        ASSERT_EQ(2, details.GetPatchCount());
        EXPECT_EQ(16, details.GetResolutionPerPatch());
        ASSERT_EQ(1u, details.GetDetailPrototypes().size());
        EXPECT_EQ(0.5f, details.GetDetailPrototypes()[0].minWidth);
        int densities[4] = {};
        details.GetLayer(0, 0, 2, 2, 0, densities);
        // The last of the 2 x 2 cells, so rows and columns both came back in place.
        EXPECT_EQ(4, densities[3]);
        EXPECT_EQ(0.25f, details.GetWavingGrassSpeed());
        TreeDatabase& trees = read.GetTreeDatabase();
        ASSERT_EQ(1u, trees.GetTreePrototypes().size());
        EXPECT_EQ(0.3f, trees.GetTreePrototypes()[0].bendFactor);
        ASSERT_EQ(1u, trees.GetInstances().size());
        EXPECT_EQ(0.25f, trees.GetInstances()[0].position.z);
        EXPECT_EQ(2.0f, trees.GetInstances()[0].widthScale);
        EXPECT_EQ(3, trees.GetInstances()[0].color.b);
    }
    TypeTree TreeOf(TerrainData& data) {
        TypeTree tree;
        BuildTypeTree(data, tree, 0);
        return tree;
    }

    RecordingGfxDevice device;
    std::unique_ptr<RecordingPhysicsScope> physics;
    TerrainData* terrain = nullptr;
    std::vector<InstanceID> objects;
};

// Lists direct children in stored order, which lets a test compare the layout of a record.
std::vector<std::string> ChildNames(const TypeTree& node) {
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children) names.push_back(child.m_Name);
    return names;
}

// Searches one level only and returns null if the name is absent. The result points into node, so
// the tree must outlive it.
const TypeTree* Child(const TypeTree& node, const std::string& name) {
    for (const TypeTree& child : node.m_Children) {
        if (child.m_Name == name) return &child;
    }
    return nullptr;
}

TEST_F(TerrainDataTest, AUserAddedTwiceIsNotifiedOnceAndRemovingAStrangerChangesNothing) {
    GameObject* user = User("first");
    GameObject* stranger = User("stranger");
    terrain->AddUser(user);
    terrain->AddUser(user);
    terrain->RemoveUser(stranger);
    EXPECT_TRUE(terrain->HasUser(user));
    EXPECT_FALSE(terrain->HasUser(stranger));
    // Two messages here would mean that the second AddUser had added a duplicate entry.
    terrain->NotifyUsers(1);
    EXPECT_EQ((std::vector<std::string>{"first 1"}), TerrainMessages());
}

TEST_F(TerrainDataTest, ADestroyedUserIsSkippedAndStaysListed) {
    GameObject* gone = User("gone");
    GameObject* kept = User("kept");
    terrain->AddUser(gone);
    terrain->AddUser(kept);
    DestroyObjectWithChecks(gone);
    terrain->NotifyUsers(16);
    EXPECT_EQ((std::vector<std::string>{"kept 16"}), TerrainMessages());
    // The dead entry still counts: sending skips it but doesn't clean up the list.
    EXPECT_EQ(2u, terrain->GetUserCount());
}

TEST_F(TerrainDataTest, AHandlerThatAddsAndRemovesUsersDoesNotBreakTheWalk) {
    GameObject* a = User("a");
    GameObject* b = User("b");
    GameObject* late = User("late");
    terrain->AddUser(a);
    terrain->AddUser(b);
    // Runs after a message arrives, so the list changes while the walk is under way. Both original
    // users must still be told and the late one must not, which a walk over the live list couldn't
    // ensure.
    AfterTerrainMessage() = [&]() {
        terrain->RemoveUser(a);
        terrain->RemoveUser(b);
        terrain->AddUser(late);
    };
    terrain->NotifyUsers(2);
    // Sorted because the order in which users are told is not part of the check.
    std::sort(TerrainMessages().begin(), TerrainMessages().end());
    EXPECT_EQ((std::vector<std::string>{"a 2", "b 2"}), TerrainMessages());
    EXPECT_TRUE(terrain->HasUser(late));
}

TEST_F(TerrainDataTest, EachOperationSendsItsFlagsAndDestructionSends256) {
    GameObject* user = User("user");
    terrain->AddUser(user);
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(33);
    const float value = 0.5f;
    heightmap.SetHeights(1, 1, 1, 1, &value, false);
    heightmap.SetHeights(1, 1, 1, 1, &value, true);
    terrain->GetTreeDatabase().AddTree(TreeInstance());
    terrain->GetDetailDatabase().SetDetailPrototypes({DetailPrototype()});
    terrain->GetDetailDatabase().SetDetailResolution(16, 8);
    const int density = 3;
    terrain->GetDetailDatabase().SetLayer(0, 0, 1, 1, 0, &density);
    // Deletion comes last and adds the final 256. TearDown then finds no object under this id.
    DeleteObjectNow(terrain);
    // Eight calls produce seven messages, so the list can't be read as one entry per call. What
    // counts is the order and the values.
    EXPECT_EQ((std::vector<std::string>{"user 1", "user 1", "user 4", "user 2", "user 8", "user 16", "user 256"}),
              TerrainMessages());
}

TEST_F(TerrainDataTest, LoadingSendsEightToRegisteredUsersAndRebuildsTheColliders) {
    GameObject* user = User("user");
    terrain->GetHeightmap().SetResolution(33);
    TerrainMessages().clear();
    terrain->AddUser(user);
    std::vector<std::string> log;
    // Joins the heightmap's colliders and counts how often it is told to rebuild.
    CountingCollider collider(terrain->GetHeightmap(), log, "c");
    terrain->WakeAfterLoad(0);
    // Loading sends its message twice, but the collider is rebuilt just once.
    EXPECT_EQ((std::vector<std::string>{"user 8", "user 8"}), TerrainMessages());
    EXPECT_EQ(1, collider.rebuilds);
    // Counted over the whole test, so setting the resolution earlier created no height field.
    EXPECT_EQ(1u, RecordedPhysics().Count("NxPhysicsSDK::createHeightField"));
    // The collider is a local while the terrain lives until TearDown, so it has to leave the
    // heightmap before it goes out of scope.
    collider.Unlink();
}

TEST_F(TerrainDataTest, TheTreeListsTravelInsideTheDetailRecordBeforeThePreloadedAtlas) {
    const TypeTree tree = TreeOf(*terrain);
    // Names are listed in stream order. A native read takes the bytes in this same order, so
    // moving a field breaks stored assets. The trees have no record of their own at this level.
    EXPECT_EQ((std::vector<std::string>{"m_Name", "m_SplatDatabase", "m_DetailDatabase", "m_Heightmap"}),
              ChildNames(tree));
    const TypeTree* details = Child(tree, "m_DetailDatabase");
    ASSERT_NE(nullptr, details);
    EXPECT_EQ((std::vector<std::string>{"m_Patches", "m_DetailPrototypes", "m_PatchCount", "m_PatchSamples",
                                        "m_RandomRotations", "WavingGrassTint", "m_WavingGrassStrength",
                                        "m_WavingGrassAmount", "m_WavingGrassSpeed", "m_TreeInstances",
                                        "m_TreePrototypes", "m_PreloadTextureAtlasData"}),
              ChildNames(*details));
    EXPECT_EQ(1, details->m_MetaFlag & 1);
    EXPECT_EQ((std::vector<std::string>{"m_Heights", "m_PrecomputedError", "m_MinMaxPatchHeights",
                                        "m_DefaultPhysicMaterial", "m_Width", "m_Height", "m_Levels", "m_Scale"}),
              ChildNames(*Child(tree, "m_Heightmap")));
}

TEST_F(TerrainDataTest, AnAssetWrittenAndReadNativelySwappedAndTolerantlyKeepsAllFourDatabases) {
    Fill(*terrain);
    dynamic_array<uint8_t> bytes = WriteToBytes(*terrain);
    const TypeTree tree = TreeOf(*terrain);
    // The swapper needs the type tree to know the width of a value, since the bytes alone don't
    // tell where one ends.
    dynamic_array<uint8_t> swapped = bytes;
    StreamSwapper(swapped).Swap(tree);

    TerrainData* native = Make();
    // The number of bytes consumed must equal the size written. A smaller figure would mean that a
    // field was left unread even if the values looked right.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*native, bytes));
    TerrainData* fromSwapped = Make();
    EXPECT_EQ(swapped.size(), ReadFromBytes<StreamReadSwapTransfer>(*fromSwapped, swapped, kSwapEndianness));
    TerrainData* tolerant = Make();
    MemoryCacheReader source(bytes);
    SafeBinaryRead reader;
    // This reader is given the stored layout and matches it against the fields asked for, instead
    // of trusting the order of the code.
    reader.InitRead(source, 0, bytes.size(), tree);
    tolerant->VirtualRedirectTransfer(reader);
    for (TerrainData* read : {native, fromSwapped, tolerant}) ExpectSameAsFilled(*read);
}

TEST_F(TerrainDataTest, HeightsThatDoNotFitTheGridAreDroppedAndWrongPatchArraysRecomputed) {
    Fill(*terrain);
    ReportRecorder reports;
    Heightmap& heightmap = terrain->GetHeightmap();
    // Copied before anything is spoiled, as the reference for the recomputed errors.
    std::vector<float> patchErrors = heightmap.GetPrecomputedErrors();

    transfertest::WriteTransfer writer("Heightmap");
    heightmap.Transfer(writer);
    // Each case below spoils its own copy of this record, so the damage doesn't add up.
    const transfertest::StoredNode stored = writer.root;
    transfertest::StoredNode wrongErrors = stored;
    // One error value short. The array can be worked out again from the intact heights, so the
    // load keeps the terrain and must arrive at the same values.
    wrongErrors.Find("m_PrecomputedError")->children.front().children.pop_back();
    Heightmap mended(nullptr);
    transfertest::Read(mended, wrongErrors);
    EXPECT_EQ(patchErrors, mended.GetPrecomputedErrors());
    EXPECT_EQ(33, mended.GetWidth());

    // The stored width claims 65 samples: the heights are reported and emptied.
    transfertest::StoredNode wrongWidth = stored;
    // The record holds 33 x 33 = 1089 heights, which can't fill a grid 65 wide.
    wrongWidth.Find("m_Width")->number = 65;
    Heightmap dropped(nullptr);
    transfertest::Read(dropped, wrongWidth);
    EXPECT_FALSE(dropped.HasSamples());
    EXPECT_EQ(0, dropped.GetWidth());
    EXPECT_EQ(0, dropped.GetTotalPatchCount());
    // Asking an emptied heightmap for a height gives 0 instead of reading a missing sample.
    EXPECT_EQ(0.0f, dropped.GetInterpolatedHeight(0.5f, 0.5f));

    transfertest::StoredNode shortHeights = stored;
    // The opposite mismatch: the width is right, but only 100 of the 1089 samples remain.
    shortHeights.Find("m_Heights")->children.front().children.resize(100);
    Heightmap truncated(nullptr);
    transfertest::Read(truncated, shortHeights);
    EXPECT_FALSE(truncated.HasSamples());
    // Three reports over the three spoiled reads.
    EXPECT_EQ(3u, reports.messages().size());
}

TEST_F(TerrainDataTest, ADetailGridWhoseCountsDoNotFitIsDropped) {
    Fill(*terrain);
    DetailDatabase& details = terrain->GetDetailDatabase();
    // The tree lists are stored in the detail record, so a DetailDatabase needs a tree database to
    // read them into.
    TreeDatabase trees(nullptr);
    // A label for failure output and the edit that breaks one count. The filled grid has 2 patches
    // a side and 16 samples a patch side, so claiming 3 patches or 4 samples contradicts the
    // stored data.
    struct Case {
        const char* what;
        std::function<void(transfertest::StoredNode&)> spoil;
    } cases[] = {
        {"patch count", [](transfertest::StoredNode& n) { n.Find("m_PatchCount")->number = 3; }},
        {"samples", [](transfertest::StoredNode& n) { n.Find("m_PatchSamples")->number = 4; }},
        {"densities",
         [](transfertest::StoredNode& n) {
             // Leaves the first patch one density short of its 16 x 16 = 256.
             n.Find("m_Patches")->children.front().children.front().Find("numberOfObjects")->children.front().children.pop_back();
         }},
    };
    transfertest::WriteTransfer writer("DetailDatabase");
    details.Transfer(writer);
    for (const Case& c : cases) {
        transfertest::StoredNode stored = writer.root;
        c.spoil(stored);
        DetailDatabase read(nullptr, &trees);
        ReportRecorder reports;
        transfertest::Read(read, stored);
        // One bad count drops the whole grid; no part of it is kept.
        EXPECT_EQ(0, read.GetPatchCount()) << c.what;
        EXPECT_EQ(1u, reports.messages().size()) << c.what;
        int densities[4] = {};
        // Writing to the dropped grid has to be harmless. There is no value to check, only that
        // the call returns with no patch to write into.
        read.SetLayer(0, 0, 2, 2, 0, densities);
    }
}

TEST_F(TerrainDataTest, AShortAlphamapListIsPaddedAndReplacedAfterLoading) {
    std::vector<SplatPrototype> layers(6);
    terrain->GetSplatDatabase().SetAlphamapResolution(16);
    terrain->GetSplatDatabase().SetSplatPrototypes(layers);
    transfertest::WriteTransfer writer("SplatDatabase");
    terrain->GetSplatDatabase().Transfer(writer);
    transfertest::StoredNode stored = writer.root;
    // Six layers need two alphamaps at four layers each, so the stored list is now one short.
    stored.Find("m_AlphaTextures")->children.front().children.pop_back();
    TerrainData* loaded = Make();
    transfertest::Read(loaded->GetSplatDatabase(), stored);
    EXPECT_EQ(2, loaded->GetSplatDatabase().GetAlphamapCount());
    // Reading only pads the list with null. The missing texture is created in the next step,
    // AwakeFromLoad.
    EXPECT_EQ(nullptr, loaded->GetSplatDatabase().GetAlphaTexture(1));
    loaded->GetSplatDatabase().AwakeFromLoad(0);
    ASSERT_NE(nullptr, loaded->GetSplatDatabase().GetAlphaTexture(1));
    // The replacement's name counts from 1, so index 1 gets the number 2.
    EXPECT_STREQ("SplatAlpha 2", loaded->GetSplatDatabase().GetAlphaTexture(1)->GetName());
    // Alphamaps are objects of their own and are registered for deletion here. An id listed twice
    // does no harm, because TearDown looks it up before deleting.
    for (int i = 0; i < 2; ++i) objects.push_back(loaded->GetSplatDatabase().GetAlphaTextures()[i].GetInstanceID());
    for (int i = 0; i < 2; ++i) objects.push_back(terrain->GetSplatDatabase().GetAlphaTextures()[i].GetInstanceID());
}

}  // namespace

namespace {

TEST_F(TerrainDataTest, TheLoadingThreadMixesTheBaseMapAndTheMainThreadUploadsIt) {
    terrain->GetHeightmap().SetResolution(33);
    SplatDatabase& splats = terrain->GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    objects.push_back(texture->GetInstanceID());
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    // One uniform colour, so the mixed result doesn't depend on which texels are sampled.
    std::vector<ColorRGBAByte> pixels(16, ColorRGBAByte(10, 20, 30, 40));
    texture->SetPixels32(pixels.data(), 0);
    SplatPrototype layer;
    layer.texture = texture;
    splats.SetSplatPrototypes({layer});
    objects.push_back(splats.GetAlphaTextures()[0].GetInstanceID());
    // Wipes what was mixed so far, 4 bytes for each of the 16 x 16 pixels. A nonzero value at the
    // end can then only come from the loading steps below.
    std::memset(splats.GetBasemap()->GetRawImageData(), 0, 16 * 16 * 4);

    std::thread loader([this]() { terrain->WakeAfterLoadThreaded(); });
    // Joined before anything is checked, so the two threads don't touch the terrain at the same
    // time.
    loader.join();
    // The loader thread has already done the mixing, which leaves the main thread only the upload.
    EXPECT_FALSE(splats.IsBasemapDirty());
    // Counted after the thread has finished, so the increase belongs to the main thread's call.
    const size_t uploadsBefore = device.CallsOf("UploadTexture2D").size();
    terrain->WakeAfterLoad(2);
    EXPECT_GT(device.CallsOf("UploadTexture2D").size(), uploadsBefore);
    // Integer arithmetic: a red value of 10 at full weight 255 gives 2550 / 256 = 9, slightly
    // below the source colour.
    EXPECT_EQ(10 * 255 / 256, splats.GetBasemap()->GetRawImageData()[0]);
}

}  // namespace
