/*
 * Checks how mesh data crosses between scripts and native code: vertex channels, triangles,
 * strips, bone weights, and the mesh a filter refers to. Tests call GraphicsScripts either through
 * Graphics, which hands back the raw outcome, or through GraphicsText, which also fails on an
 * exception. A mesh made by a script or by a filter's copy has to be added to the asset list by
 * hand, or TearDown will not destroy it.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>
#include <vector>

namespace {

// Compared as a whole with the recorded report, so it must match the reported text character for
// character.
const char* const kTooLarge = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";

class GraphicsBindingTest : public BindingTest {
protected:
    void TearDown() override {
        for (InstanceID id : assets) {
            if (Object* live = Object::LookupObjectById(id)) DestroyObjectWithChecks(live);
        }
        BindingTest::TearDown();
    }
    // Does not check for an exception, so a test that expects one can inspect the outcome.
    ManagedOutcome Graphics(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("GraphicsScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    std::string GraphicsText(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Graphics(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
    // Vertices zigzag as (0,0,0), (1,1,0), (2,0,0), so any three neighbors form a real triangle
    // and each vertex can be told apart. A count of 0 leaves the mesh empty.
    Mesh& NewMesh(int vertexCount = 0) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        assets.push_back(mesh->GetInstanceID());
        if (vertexCount > 0) {
            std::vector<Vector3f> vertices(vertexCount, Vector3f(0, 0, 0));
            for (int i = 0; i < vertexCount; ++i) vertices[i] = Vector3f(float(i), float(i % 2), 0);
            mesh->SetVertices(vertices.data(), vertexCount);
        }
        return *mesh;
    }
    MonoArray* IntArray(std::vector<int> values) {
        return CreateScriptingArray(values.data(), static_cast<int>(values.size()), sizeof(int), mono_get_int32_class());
    }

    std::vector<InstanceID> assets;
};

TEST_F(GraphicsBindingTest, TheArrayBuildersGiveAnEmptyArrayForANullSourceAndHonourTheStride) {
    MonoClass* intClass = mono_get_int32_class();
    // The count of 5 is ignored when the source is null: the result is an array of length 0, not a
    // null array or five zeros.
    EXPECT_EQ(0, ManagedArrayLength(CreateScriptingArray(nullptr, 5, sizeof(int), intClass)));
    EXPECT_EQ(0, ManagedArrayLength(CreateScriptingArrayStride(nullptr, 5, sizeof(int), 8, intClass)));
    const int pairs[] = {1, 100, 2, 200, 3, 300};
    // The count is in elements and the stride in bytes. Stepping 8 bytes and copying 4 takes 1, 2
    // and 3 and skips the hundreds.
    MonoArray* every = CreateScriptingArrayStride(pairs, 3, sizeof(int), 2 * sizeof(int), intClass);
    ASSERT_EQ(3, ManagedArrayLength(every));
    const int* values = static_cast<const int*>(ScriptingArrayData(every, sizeof(int)));
    EXPECT_EQ(std::vector<int>({1, 2, 3}), std::vector<int>(values, values + 3));
}

TEST_F(GraphicsBindingTest, AManagedConstructorMakesAMeshAttachedToItsWrapper) {
    MonoObject* wrapper = Graphics("NewMesh").result;
    ASSERT_NE(nullptr, wrapper);
    Mesh* mesh = ScriptingObjectToNative<Mesh>(wrapper);
    ASSERT_NE(nullptr, mesh);
    // The script created this mesh, so it has to be recorded here for TearDown.
    assets.push_back(mesh->GetInstanceID());
    EXPECT_NE(0, mesh->GetInstanceID());
    // Going back from the native mesh must give the same managed object, not a second wrapper.
    EXPECT_EQ(wrapper, GetScriptingObject(mesh));
    EXPECT_EQ(0u, mesh->GetVertexCount());
}

TEST_F(GraphicsBindingTest, ChannelsTheMeshLacksComeBackAsEmptyArrays) {
    Mesh& mesh = NewMesh(3);
    EXPECT_EQ("3 0 0 0 0 0 0", GraphicsText("ChannelLengths", {GetScriptingObject(&mesh)}));
    EXPECT_EQ("0,0,0;1,1,0;2,0,0;", GraphicsText("Vertices", {GetScriptingObject(&mesh)}));
    std::vector<Vector3f> normals(3, Vector3f(0, 1, 0));
    std::vector<ColorRGBAByte> colors(3);
    mesh.SetNormals(normals.data(), 3);
    mesh.SetColors32(colors.data(), 3);
    // Only the byte colors were set, yet the last two lengths both become 3. Channels that are
    // still missing stay at 0.
    EXPECT_EQ("3 3 0 0 0 3 3", GraphicsText("ChannelLengths", {GetScriptingObject(&mesh)}));
}

// The binding refuses from 65,536 on; below that the mesh decides, as it does natively.
TEST_F(GraphicsBindingTest, TheVertexBoundOfTheBindingSitsAtSixtyFiveThousandFiveHundredThirtySix) {
    for (int count : {65535, 65536, 70000}) {
        // A second mesh receives the same count natively and serves as the reference, so the test
        // follows the mesh's own limit below 65536 without stating it.
        Mesh& native = NewMesh(3);
        std::vector<Vector3f> vertices(count, Vector3f(0, 0, 0));
        // The count is tested last, so the native call always runs. From 65536 on its answer is
        // overridden, since the binding refuses whatever the mesh would do.
        const bool nativeTook = native.SetVertices(vertices.data(), count) && count < 65536;
        Mesh& mesh = NewMesh(3);
        ReportRecorder reports;
        GraphicsText("SetVertexCount", {GetScriptingObject(&mesh), &count});
        // A refused array must leave the three original vertices in place.
        EXPECT_EQ(nativeTook ? unsigned(count) : 3u, mesh.GetVertexCount()) << count;
        if (count >= 65536) {
            EXPECT_EQ(std::vector<std::string>({kTooLarge}), reports.messages()) << count;
        }
    }
}

TEST_F(GraphicsBindingTest, NullArraysCountAsNoElements) {
    Mesh& mesh = NewMesh(3);
    ReportRecorder reports;
    // GraphicsText also fails on an exception, so this line checks that null arrays do not raise
    // one.
    GraphicsText("SetNullArrays", {GetScriptingObject(&mesh)});
    // The mesh refuses the counts that do not match its vertices and empties on a null list.
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(0u, mesh.GetTotalIndexCount());
}

TEST_F(GraphicsBindingTest, SettingTrianglesLeavesOneSubMesh) {
    Mesh& mesh = NewMesh(4);
    // Starts from three submeshes, so that the 1 expected below shows the others were dropped.
    mesh.SetSubMeshCount(3);
    GraphicsText("SetTriangles", {GetScriptingObject(&mesh), IntArray({0, 1, 2, 1, 2, 3})});
    EXPECT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ("0,1,2,1,2,3", GraphicsText("Triangles", {GetScriptingObject(&mesh)}));
}

TEST_F(GraphicsBindingTest, AStripComesBackAsTrianglesAndAsTheStrip) {
    Mesh& mesh = NewMesh(4);
    const int32_t strip[] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetSubMeshIndices(strip, 4, 0, kIndicesTriStrip));
    int subMesh = 0;
    std::string triangles = GraphicsText("Triangles", {GetScriptingObject(&mesh)});
    EXPECT_EQ(triangles, GraphicsText("SubMeshTriangles", {GetScriptingObject(&mesh), &subMesh}));
    // A strip of four indices holds 4 - 2 = 2 triangles, which are 6 indices with five commas
    // between them. The order of the indices is not checked.
    EXPECT_EQ(6u, std::count(triangles.begin(), triangles.end(), ',') + 1u) << triangles;
    EXPECT_EQ("0,1,2,3", GraphicsText("Strip", {GetScriptingObject(&mesh), &subMesh}));
}

TEST_F(GraphicsBindingTest, AShortBoneWeightListIsCopiedAndTheRestLeftZero) {
    Mesh& mesh = NewMesh(3);
    BoneInfluence influence;
    influence.weight[0] = 0.5f;
    influence.boneIndex[3] = 7;
    // One influence for three vertices: the weight 0.5 and bone index 7 show up as "5/7", and the
    // two vertices without data are filled with zeros.
    mesh.GetBoneWeightsForChange().push_back(influence);
    EXPECT_EQ("5/7;0/0;0/0;", GraphicsText("BoneWeights", {GetScriptingObject(&mesh)}));
    mesh.GetBoneWeightsForChange().clear();
    // With no influences at all the result is empty, not three zero entries, so padding applies
    // only to a list that has begun.
    EXPECT_EQ("", GraphicsText("BoneWeights", {GetScriptingObject(&mesh)}));
}

TEST_F(GraphicsBindingTest, AFilterSharesTheGivenMeshAndMakesItsOwnCopyOnRequest) {
    GameObject* gameObject = Make("filtered");
    Component* filter = AddComponent(*gameObject, MeshFilter::GetClassIDStatic(), nullptr, nullptr);
    ASSERT_NE(nullptr, filter);
    MonoObject* wrapper = GetScriptingObject(filter);
    Mesh& mesh = NewMesh(3);
    EXPECT_EQ(nullptr, Graphics("SharedMesh", {wrapper}).result);
    Graphics("SetSharedMesh", {wrapper, GetScriptingObject(&mesh)});
    EXPECT_EQ(GetScriptingObject(&mesh), Graphics("SharedMesh", {wrapper}).result);
    // Asking for the filter's own mesh makes a copy and also installs it: SharedMesh returns that
    // copy from then on, no longer the mesh set above.
    MonoObject* own = Graphics("OwnMesh", {wrapper}).result;
    Mesh* copy = ScriptingObjectToNative<Mesh>(own);
    ASSERT_NE(nullptr, copy);
    // The copy is a separate native object that NewMesh never saw, so it is recorded here.
    assets.push_back(copy->GetInstanceID());
    EXPECT_NE(&mesh, copy);
    EXPECT_EQ(3u, copy->GetVertexCount());
    EXPECT_EQ(own, Graphics("SharedMesh", {wrapper}).result);
    Graphics("SetSharedMesh", {wrapper, nullptr});
    EXPECT_EQ(nullptr, Graphics("SharedMesh", {wrapper}).result);
}

TEST_F(GraphicsBindingTest, ANullMeshRaisesNullReference) {
    // Uses Graphics because GraphicsText would report the expected exception as a failure.
    ManagedOutcome outcome = Graphics("ChannelLengths", {nullptr});
    EXPECT_EQ("System.NullReferenceException", outcome.nameSpace + "." + outcome.className);
}

}  // namespace
