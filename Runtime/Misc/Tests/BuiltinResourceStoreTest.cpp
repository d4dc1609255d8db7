/*
 * Looks up built-in resources by class and name in a registered table and checks the object, the
 * number of loads and the messages that result. The fixture replaces the persistent storage with a
 * fake: a stub turns local identifiers into instance IDs, and a map says which class the file
 * holds for each ID. The stub has to be in place before the table is registered, since the entries
 * get their instance IDs from it. The last test repeats a lookup on the store shared by the whole
 * process.
 */
#include "Runtime/Misc/BuiltinResourceStore.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The persistent manager's part until it lands: local identifier n of the built-in file
// is instance id 2n, and the file holds an object of the table's class for each.
FakePersistentSource* gFiles = nullptr;

// Doubling keeps the two kinds of identifier apart, so that mixing them up fails a check: local
// identifier 10302 becomes instance ID 20604.
InstanceID StubInstanceID(const std::string& path, int localIdentifier) {
    EXPECT_EQ("Library/orvex default resources", path);
    return localIdentifier * 2;
}

class BuiltinResourceStoreTest : public ::testing::Test {
protected:
    // The steps depend on each other: registration asks the ID source for each entry's instance
    // ID, and the fake file can be filled only from the registered entries.
    BuiltinResourceStoreTest() {
        StartObjectModel();
        gFiles = &files;
        BuiltinResourceStore::SetInstanceIDSource(StubInstanceID);
        store.RegisterResources();
        for (const BuiltinResourceStore::Entry& entry : store.GetEntries()) {
            files.fileObjects[entry.instanceID] = entry.classID;
        }
    }
    ~BuiltinResourceStoreTest() override {
        // Loaded objects would outlive the test, so they are deleted by ID. An ID in the list need
        // not have a live object any more, hence the check for null.
        for (InstanceID id : files.loads) {
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        BuiltinResourceStore::SetInstanceIDSource(nullptr);
        gFiles = nullptr;
    }

    // The global pointer refers to this member, so the destructor resets it before the member goes
    // away.
    FakePersistentSource files;
    BuiltinResourceStore store;
};

}  // namespace

TEST_F(BuiltinResourceStoreTest, TheTableIsSortedByNameThenClass) {
    const std::vector<BuiltinResourceStore::Entry>& entries = store.GetEntries();
    ASSERT_EQ(125u, entries.size());
    EXPECT_TRUE(store.IsRegistered());
    EXPECT_EQ("Library/orvex default resources", store.GetResourcePath());
    for (size_t i = 1; i < entries.size(); ++i) {
        // Equal names must have strictly rising classes, which also rules out the same name and
        // class appearing twice.
        int order = std::strcmp(entries[i - 1].name, entries[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && entries[i - 1].classID < entries[i].classID)) << entries[i].name;
    }
    for (const BuiltinResourceStore::Entry& entry : entries) {
        EXPECT_GT(entry.classID, 0) << entry.name;
        EXPECT_EQ(entry.localIdentifier * 2, entry.instanceID) << entry.name;
    }
    // Registering again must leave 125 entries, not 250.
    store.RegisterResources();
    EXPECT_EQ(125u, store.GetEntries().size());
}

TEST_F(BuiltinResourceStoreTest, OneNameServesSeveralClasses) {
    // Arial.ttf appears under three classes with three identifiers, so neither the name nor the
    // class is enough to find an entry.
    const struct {
        int classID;
        const char* name;
        int localIdentifier;
    } cases[] = {
        {kBuiltinFontClass, "Arial.ttf", 10102},
        {kBuiltinMaterialClass, "Arial.ttf", 10100},
        {kBuiltinTexture2DClass, "Arial.ttf", 10103},
        {kBuiltinMaterialClass, "Default-Diffuse.mat", 10302},
        {kBuiltinShaderClass, "TerrainShaders/Splats/FirstPass.shader", 10505},
        {kBuiltinMeshClass, "New-Plane.fbx", 10209},
        {kBuiltinGUISkinClass, "GameSkin/GameSkin.guiskin", 11000},
        {kBuiltinScriptClass, "UserAuthorizationDialog", 11999},
    };
    ReportRecorder reports;
    for (const auto& c : cases) {
        Object* object = store.GetResource(c.classID, c.name);
        ASSERT_NE(nullptr, object) << c.name;
        EXPECT_EQ(c.classID, object->GetClassID()) << c.name;
        EXPECT_EQ(c.localIdentifier * 2, object->GetInstanceID()) << c.name;
        // Loaded once, then live.
        EXPECT_EQ(object, store.GetResource(c.classID, c.name)) << c.name;
    }
    // Eight resources were each asked for twice, yet eight loads were made: the second request
    // found the live object.
    EXPECT_EQ(8u, files.loads.size());
    EXPECT_TRUE(reports.messages().empty());
}

TEST_F(BuiltinResourceStoreTest, UnknownNamesAndClassesGiveNullWithoutAReport) {
    ReportRecorder reports;
    // The four misses are an unknown name, a known name under another class, a name in the wrong
    // case and an empty name. None of them may reach the file.
    EXPECT_EQ(nullptr, store.GetResource(kBuiltinFontClass, "Verdana.ttf"));
    EXPECT_EQ(nullptr, store.GetResource(kBuiltinMeshClass, "Arial.ttf"));
    EXPECT_EQ(nullptr, store.GetResource(kBuiltinFontClass, "arial.ttf"));
    EXPECT_EQ(nullptr, store.GetResource(kBuiltinFontClass, ""));
    EXPECT_TRUE(reports.messages().empty());
    EXPECT_TRUE(files.loads.empty());
}

TEST_F(BuiltinResourceStoreTest, ALookupBeforeRegistrationGivesNull) {
    // The fixture's ID source is in place, but this store has had no registration of its own.
    BuiltinResourceStore fresh;
    ReportRecorder reports;
    EXPECT_EQ(nullptr, fresh.GetResource(kBuiltinFontClass, "Arial.ttf"));
    EXPECT_TRUE(reports.messages().empty());
}

TEST_F(BuiltinResourceStoreTest, AMissingOrMistypedObjectIsReportedByName) {
    // The fake file is keyed by instance ID, hence the doubling. The first object is missing from
    // the file, and the second is present as a mesh where a material is asked for.
    files.fileObjects.erase(10302 * 2);
    files.fileObjects[10301 * 2] = kBuiltinMeshClass;
    ReportRecorder reports;
    EXPECT_EQ(nullptr, store.GetResource(kBuiltinMaterialClass, "Default-Diffuse.mat"));
    EXPECT_EQ(nullptr, store.GetResource(kBuiltinMaterialClass, "Default-Particle.mat"));
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ("The resource Default-Diffuse.mat could not be loaded from the resource file!", reports.messages()[0]);
    EXPECT_EQ("The resource Default-Particle.mat could not be loaded from the resource file!", reports.messages()[1]);
    // The lookups of later frames find the same damage: it was reported already.
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(nullptr, store.GetResource(kBuiltinMaterialClass, "Default-Diffuse.mat"));
    // Eleven failed lookups of the first name have produced one message for it.
    EXPECT_EQ(2u, reports.messages().size());
}

TEST_F(BuiltinResourceStoreTest, TheProcessStoreServesTheTypedHelpers) {
    // The process store is separate from the fixture's and needs its own registration, which uses
    // the stub the fixture has set.
    RegisterBuiltinResources();
    for (const BuiltinResourceStore::Entry& entry : GetBuiltinResourceStore().GetEntries()) {
        files.fileObjects[entry.instanceID] = entry.classID;
    }
    Object* material = GetBuiltinMaterial("Default-Particle.mat");
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(kBuiltinMaterialClass, material->GetClassID());
    EXPECT_EQ(material, GetBuiltinResourceOfClass(kBuiltinMaterialClass, "Default-Particle.mat"));
    // The process store outlives this test, so it is emptied here; a lookup then gives null, as
    // before registration.
    GetBuiltinResourceStore().Clear();
    EXPECT_EQ(nullptr, GetBuiltinMaterial("Default-Particle.mat"));
}
