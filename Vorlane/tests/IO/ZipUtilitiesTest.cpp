/*
 * Applies update descriptions through ZipUtilities::LoadArchiveDescription and checks what they
 * did to the disk, the textures, the sounds and the player database. The fixture holds two
 * temporary folders: store plays the user store, and outside holds files that a pack may name but
 * must not remove. Most tests prepare files, call apply() with an XML body, and then look at the
 * disk, the captured log, the names recorded by the asked handler, or the rows of table T. The
 * sound manager and the database are reached through static calls, so the fixture resets them
 * around a test.
 */
#include "IO/ZipUtilities.h"

#include "FileRequestHelpers.h"

#include "IO/FileHelper.h"

#include "Sound/SoundManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Vorlane;
using namespace IOTest;

namespace {

bool onDisk(const std::string& path) { return FileHelper::fileExists(path); }

// An unpacked pack in a user store, and a folder outside it that a pack must not reach.
class ZipUtilitiesTest : public FileManagerFixture {
protected:
    void SetUp() override {
        FileManagerFixture::SetUp();
        // A sound manager left from an earlier test would bring its groups along, so each test
        // starts without one.
        SoundManager::teardown();
        // Priority 0 comes ahead of the other handlers, so requests are recorded here before a
        // later handler can answer them.
        manager->addFileHandler(0, &asked);
    }

    void TearDown() override {
        // The player database lies in store, so it is closed here, before the folder is removed
        // along with the fixture.
        DatabaseManager::closeDatabase();
        SoundManager::teardown();
        FileManagerFixture::TearDown();
    }

    // The slash belongs to the base: a file's full path is this string with "Music/theme.wav"
    // simply appended.
    std::string storeBase() const { return store.path() + "/"; }

    // Writes the description beside the pack's files and applies it.
    void apply(const std::string& body, bool deleteDescription = false) {
        const std::string description = store.write(
            "update.xml", "<?xml version=\"1.0\"?>\n<ArchiveDescription>" + body + "</ArchiveDescription>\n");
        ZipUtilities::LoadArchiveDescription(description, storeBase(), deleteDescription);
    }

    // Matches part of a name, so "/A/yes" also finds a request with a tag or another extension
    // after it.
    bool wasAsked(const std::string& part) const {
        return std::any_of(asked.asked.begin(), asked.asked.end(),
                           [&part](const std::string& name) { return name.find(part) != std::string::npos; });
    }

    // A player database with one table T(x), opened as the game opens its copy.
    void openDatabase() {
        const std::string path = store.file("player.db");
        sqlite3* database = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                             nullptr));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(database, "CREATE TABLE T (x INTEGER);", nullptr, nullptr, nullptr));
        sqlite3_close(database);
        ASSERT_TRUE(DatabaseManager::openDatabase(path));
    }

    TestSupport::TempDir store;
    TestSupport::TempDir outside;
    RecordingHandler asked{"asked"};
};

TEST_F(ZipUtilitiesTest, DeletesStayInsideTheUserStore) {
    TestSupport::TempDir work;
    // With the working directory in work, a relative path used as given would hit work's own
    // old/b.png. The row with an empty entry checks that this copy survives.
    ScopedWorkingDirectory inWork(work.path());
    struct Case {
        std::string entry;
        std::string file;  // made before, checked after
        bool deleted;
    };
    const std::string victim = outside.write("victim.png", "x");
    // Only the last folder name: "/tmp/ab" gives "ab", so "../ab/victim.png" taken from the store
    // reaches the victim when both folders share a parent. In "old/../../ab" the first step up
    // merely undoes "old" and the second leaves the store.
    const std::string outsideName = outside.path().substr(outside.path().rfind('/') + 1);
    // The rows form one description, applied in a single pass. "c..d.png" has two dots inside a
    // name, which is no step upwards, and "last.png" shows that the refusals before it do not stop
    // the list.
    const std::vector<Case> cases = {
        {R"(<DeleteFile path="old/a.png" relative=""/>)", store.write("old/a.png", "x"), true},
        // Without "relative" the path is still taken inside the store, never as given.
        {R"(<DeleteFile path="old/b.png"/>)", store.write("old/b.png", "x"), true},
        {"", work.write("old/b.png", "x"), false},
        {"<DeleteFile path=\"" + victim + "\"/>", victim, false},
        {"<DeleteFile path=\"" + victim + "\" relative=\"\"/>", victim, false},
        {"<DeleteFile path=\"../" + outsideName + "/victim.png\" relative=\"\"/>", victim, false},
        {"<DeleteFile path=\"old/../../" + outsideName + "/victim.png\"/>", victim, false},
        {R"(<DeleteFile relative=""/>)", "", false},
        {R"(<DeleteFile path="old/c..d.png" relative=""/>)", store.write("old/c..d.png", "x"), true},
        {R"(<DeleteFile path="old/last.png" relative=""/>)", store.write("old/last.png", "x"), true},
    };
    std::string entries;
    for (const Case& c : cases) {
        entries += c.entry;
    }

    VorlaneTest::LogCapture log;
    apply("<DeleteFiles>" + entries + "</DeleteFiles>");

    for (const Case& c : cases) {
        // The entry without a path has no file to look at; it only has to leave the others
        // undisturbed.
        if (!c.file.empty()) {
            EXPECT_EQ(!c.deleted, onDisk(c.file)) << c.entry << " / " << c.file;
        }
    }
    // Four entries name the victim, twice by its absolute path and twice through "..", and each is
    // refused with an error.
    EXPECT_EQ(4u, log.errorCount());
    EXPECT_TRUE(log.contains("Update pack: delete of '" + victim + "' refused"));
    EXPECT_TRUE(log.contains("Update pack: delete of 'old/../../" + outsideName +
                             "/victim.png' refused: the path leaves the user store"));
}

// A folder link inside the store that points outside it must not carry a delete out, with
// or without a version; a link as the last component is removed as the link itself.
TEST_F(ZipUtilitiesTest, DeletesDoNotFollowFolderLinksOutOfTheStore) {
    const std::string victim = outside.write("victim.txt", "x");
    // Version 1 is older than the 3 asked for below, so the version check alone would let the
    // delete go ahead. Only the folder check can keep the victim.
    outside.write("victim.ver", R"(<Version number="1"/>)");
    const std::string target = outside.write("target.txt", "x");
    const std::string inner = store.write("real/inner.txt", "x");
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), store.file("linkdir").c_str()));
    ASSERT_EQ(0, ::symlink(store.file("real").c_str(), store.file("innerlink").c_str()));
    ASSERT_EQ(0, ::symlink(target.c_str(), store.file("filelink.txt").c_str()));

    TestSupport::CapturedOutput output;
    VorlaneTest::LogCapture log;
    apply(R"(<DeleteFiles><DeleteFile path="linkdir/victim.txt"/>
             <DeleteFile path="linkdir/victim.txt" version="3"/>
             <DeleteFile path="innerlink/inner.txt"/>
             <DeleteFile path="filelink.txt"/></DeleteFiles>)");

    EXPECT_TRUE(onDisk(victim));
    EXPECT_TRUE(log.contains("delete of 'linkdir/victim.txt' refused: its folder is missing or lies outside the user store"));
    // Both entries through linkdir are refused, with and without a version; the other two raise no
    // error.
    EXPECT_EQ(2u, log.errorCount());
    // A link whose target stays in the store is followed as before.
    EXPECT_FALSE(onDisk(inner));
    struct stat link;
    // lstat looks at the link itself, so a non-zero result means that the link is gone, whatever
    // became of its target.
    EXPECT_NE(0, ::lstat(store.file("filelink.txt").c_str(), &link));
    EXPECT_TRUE(onDisk(target));
}

TEST_F(ZipUtilitiesTest, WithoutAUserStoreNothingIsDeleted) {
    const std::string file = store.write("old/a.png", "x");
    const std::string description = store.write(
        "update.xml", R"(<ArchiveDescription><DeleteFiles><DeleteFile path="old/a.png" relative=""/>
                         <DeleteFile path="/old/a.png"/></DeleteFiles></ArchiveDescription>)");
    VorlaneTest::LogCapture log;
    // Called directly because apply() always passes the store as the base. With an empty base,
    // "old/a.png" would depend on the working directory and "/old/a.png" would start at the root
    // of the disk.
    ZipUtilities::LoadArchiveDescription(description, "", false);
    EXPECT_TRUE(onDisk(file));
    EXPECT_TRUE(log.contains("refused: there is no user store"));
}

TEST_F(ZipUtilitiesTest, AVersionedFileIsKeptOnlyWhileItsInstalledVersionIsRecentEnough) {
    struct Case {
        const char* name;
        const char* versionFile;  // null: no version file
        bool deleted;
    };
    // The entries ask for version 3. An installed 3 or 4 keeps the file and 2 does not. A version
    // that cannot be read counts as none, so even number 9 under another root element leads to the
    // delete.
    const std::vector<Case> cases = {
        {"same", R"(<Version number="3"/>)", false},
        {"newer", R"(<Version number="4"/>)", false},
        {"older", R"(<Version number="2"/>)", true},
        {"unversioned", nullptr, true},
        {"otherRoot", R"(<Release number="9"/>)", true},
        {"noNumber", R"(<Version/>)", true},
        {"broken", "<Version number=", true},
    };
    std::string entries;
    for (const Case& c : cases) {
        store.write(std::string("old/") + c.name + ".png", "x");
        if (c.versionFile) {
            // The version file sits beside the file under the same base name: "old/same.png" is
            // judged by "old/same.ver".
            store.write(std::string("old/") + c.name + ".ver", c.versionFile);
        }
        entries += std::string(R"(<DeleteFile relative="" version="3" path="old/)") + c.name + R"(.png"/>)";
    }

    TestSupport::CapturedOutput output;
    apply("<Pack><DeleteFiles>" + entries + "</DeleteFiles></Pack>");

    for (const Case& c : cases) {
        EXPECT_EQ(!c.deleted, onDisk(store.file(std::string("old/") + c.name + ".png"))) << c.name;
    }
    // Version files are read by their exact name, never a platform-tagged one.
    EXPECT_TRUE(wasAsked(store.file("old/same.ver")));
    EXPECT_FALSE(wasAsked("same-HD.ver"));
}

TEST_F(ZipUtilitiesTest, AFailedDeleteIsReportedAndTheRestGoesOn) {
    const std::string after = store.write("old/after.png", "x");
    TestSupport::CapturedOutput output;
    VorlaneTest::LogCapture log;
    apply(R"(<DeleteFiles><DeleteFile relative="" path="old/missing.png"/>
             <DeleteFile relative="" path="old/after.png"/></DeleteFiles>)");
    // The log names the full path in the store, not the path as the description gives it.
    EXPECT_TRUE(log.contains("Update pack: delete failed for " + store.file("old/missing.png")));
    EXPECT_EQ("", output.text());
    EXPECT_FALSE(onDisk(after));
}

TEST_F(ZipUtilitiesTest, TexturesReloadOnlyWhenAskedAndAtlasesUnlessRefused) {
    // Nothing is loaded in this test, so a texture reload shows as a "no cached texture" line in
    // the log, while an atlas reload shows as a file request that the asked handler records.
    VorlaneTest::LogCapture log;
    apply(R"(<Pack><Files>
               <Textures><Texture path="/T/yes.png" reload="1"/><Texture path="/T/zero.png" reload="0"/>
                         <Texture path="/T/absent.png"/><Texture reload="1"/></Textures>
               <Atlases><Atlas path="/A/absent.imagelist"/><Atlas path="/A/yes.imagelist" reload="1"/>
                        <Atlas path="/A/zero.imagelist" reload="0"/></Atlases>
               <Others><Texture path="/T/other.png" reload="1"/></Others>
             </Files></Pack>)");
    EXPECT_TRUE(log.contains("no cached texture /T/yes.png"));
    // A texture needs reload="1": both "0" and an absent attribute leave it alone. A Texture
    // element under <Others> is ignored even with "1".
    EXPECT_FALSE(log.contains("/T/zero.png"));
    EXPECT_FALSE(log.contains("/T/absent.png"));
    EXPECT_FALSE(log.contains("/T/other.png"));
    // Atlases work the other way round: an absent attribute means reload, and only "0" prevents
    // it.
    EXPECT_TRUE(wasAsked("/A/absent"));
    EXPECT_TRUE(wasAsked("/A/yes"));
    EXPECT_FALSE(wasAsked("/A/zero"));
}

TEST_F(ZipUtilitiesTest, SoundsAreTakenUpAndLoadedWhenAsked) {
    SoundManager* sounds = SoundManager::getInstancePtr();
    // Lets the sound names, which start at "/Audio", resolve inside the store.
    manager->addBasePath(store.path(), 1);
    sounds->addSound(1, "/Audio/now.wav", false, 1.0f, false, false, false);
    sounds->addSound(1, "/Audio/later.wav", false, 1.0f, false, false, false);
    // Both sounds are added before their files exist, so the group is still empty. The files are
    // written next, and only the description makes the manager take them up.
    ASSERT_EQ(0, sounds->soundCountForGroup(1));
    store.write("Audio/now.wav", TestSupport::toneWavOfLength(600));
    store.write("Audio/later.wav", TestSupport::toneWavOfLength(600));

    apply(R"(<Files><Sounds><Sound path="/Audio/now.wav" reload="1"/><Sound path="/Audio/later.wav"/></Sounds></Files>)");

    const SoundManager::SoundGroup& group = sounds->getSoundGroups().at(1);
    ASSERT_EQ(2u, group.sounds.size());
    EXPECT_EQ("/Audio/now.wav", group.sounds[0].filename);
    // Both sounds join the group in the order of the description, but only the one with reload="1"
    // has its resource loaded.
    EXPECT_TRUE(group.sounds[0].resource);
    EXPECT_EQ("/Audio/later.wav", group.sounds[1].filename);
    EXPECT_FALSE(group.sounds[1].resource);
}

TEST_F(ZipUtilitiesTest, StreamedTracksAreTakenUpFromTheUserStore) {
    store.write("sounds.xml", R"(<SoundList><Music><Group id="2"><Track filename="/Music/theme.wav"/></Group></Music>
                                 </SoundList>)");
    SoundManager* sounds = SoundManager::getInstancePtr();
    sounds->init(store.file("sounds.xml"), 16000);
    // The track is listed but cannot be found, so init() keeps it among the missing ones, where
    // the description can pick it up.
    ASSERT_EQ(1u, sounds->getMusicGroups().at(2).missingTracks.size());

    // The pack names the track without the leading slash that sounds.xml uses, and the two must
    // still match. No theme.wav is written here, so the track is taken up on the description's
    // word.
    apply(R"(<Files><StreamedTracks><Track path="Music/theme.wav"/></StreamedTracks></Files>)");

    const SoundManager::MusicGroup& music = sounds->getMusicGroups().at(2);
    EXPECT_TRUE(music.missingTracks.empty());
    EXPECT_EQ(std::vector<std::string>{storeBase() + "Music/theme.wav"}, music.tracks);
}

TEST_F(ZipUtilitiesTest, AScriptIsDeletedOnlyWhenItRanWithoutError) {
    openDatabase();
    const std::string good = store.write("good.sql", "INSERT INTO T VALUES (1);\nINSERT INTO T VALUES (2);\n");
    const std::string bad = store.write("bad.sql", "INSERT INTO T VALUES (3);\nINSERT INTO Missing VALUES (4);\n");
    const std::string foreign = outside.write("foreign.sql", "INSERT INTO T VALUES (5);\n");
    VorlaneTest::LogCapture log;
    apply("<Files><SQLScripts><Script path=\"" + good + "\"/><Script path=\"" + bad + "\"/><Script path=\"" +
          foreign + "\"/><Script path=\"" + store.file("absent.sql") + "\"/></SQLScripts></Files>");

    EXPECT_FALSE(onDisk(good));
    EXPECT_TRUE(onDisk(bad));
    EXPECT_TRUE(onDisk(foreign));
    EXPECT_TRUE(log.contains("script " + foreign + " is outside the user store"));
    std::vector<int> values;
    for (DatabaseIterator rows("SELECT x FROM T ORDER BY x", DatabaseValues()); rows.next();) {
        values.push_back(rows.getIntAtIndex(0));
    }
    // The 3 stays although its script failed at the next statement, so a failure does not undo
    // earlier statements. The 5 shows that the script outside the store was run; it is only kept
    // from being deleted.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5}), values);
}

TEST_F(ZipUtilitiesTest, AScriptReachedThroughAFolderLinkOutOfTheStoreIsKept) {
    openDatabase();
    const std::string foreign = outside.write("foreign.sql", "INSERT INTO T VALUES (7);\n");
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), store.file("linkdir").c_str()));
    // By its spelling this path lies in the store; only following linkdir shows that the file is
    // outside.
    const std::string named = store.file("linkdir/foreign.sql");
    VorlaneTest::LogCapture log;
    apply("<Files><SQLScripts><Script path=\"" + named + "\"/></SQLScripts></Files>");
    EXPECT_TRUE(onDisk(foreign));
    EXPECT_TRUE(log.contains("script " + named + " is outside the user store"));
}

// The pack's own statements run on the player database; its script cannot open or write
// another database file.
TEST_F(ZipUtilitiesTest, AScriptCannotWriteOutsideThePlayerDatabase) {
    openDatabase();
    const std::string attached = outside.file("attached.db");
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(attached.c_str(), &other));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "CREATE TABLE kept (a);", nullptr, nullptr, nullptr));
        // Closed before the script runs, so that a lock held here cannot be what stops the DROP.
        sqlite3_close(other);
    }
    const std::string copy = outside.file("copy.db");
    // The first statement is allowed, and each of the others reaches for something beyond the
    // player database. The INSERT leaves a 1 for the second script to change.
    const std::string script = store.write("pack.sql", "INSERT INTO T VALUES (1);\n"
                                                       "ATTACH DATABASE '" + attached + "' AS other;\n"
                                                       "DROP TABLE other.kept;\n"
                                                       "VACUUM INTO '" + copy + "';\n"
                                                       "SELECT load_extension('/nonexistent/lib');\n");
    const std::string update = store.write("update.sql", "UPDATE T SET x = 2 WHERE x = 1;\n");
    VorlaneTest::LogCapture log;
    apply("<Files><SQLScripts><Script path=\"" + script + "\"/><Script path=\"" + update +
          "\"/></SQLScripts></Files>");

    EXPECT_FALSE(onDisk(copy));
    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(attached.c_str(), &other));
    // Preparing this query fails if the table is gone, so SQLITE_OK proves that "kept" survived
    // the DROP.
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(other, "SELECT a FROM kept;", nullptr, nullptr, nullptr));
    sqlite3_close(other);
    // The script with refused statements counts as failed and stays on disk; the plain update ran
    // and is removed.
    EXPECT_TRUE(onDisk(script));
    EXPECT_FALSE(onDisk(update));
    std::vector<int> values;
    for (DatabaseIterator rows("SELECT x FROM T", DatabaseValues()); rows.next();) {
        values.push_back(rows.getIntAtIndex(0));
    }
    // The single 2 proves both halves: the INSERT took effect before the refusals, and the second
    // script still ran after the first had failed.
    EXPECT_EQ((std::vector<int>{2}), values);
}

TEST_F(ZipUtilitiesTest, TheDescriptionIsDeletedWhenAskedEvenWithAnotherRoot) {
    struct Case {
        std::string text;
        bool deleteDescription;
        bool applied;
    };
    // These texts bring their own root element, so they bypass apply(), which would wrap them in
    // the expected one. In the last row the root is <Pack>: nothing is applied, yet the
    // description is deleted as asked.
    const std::vector<Case> cases = {
        {R"(<ArchiveDescription><DeleteFiles><DeleteFile relative="" path="a.png"/></DeleteFiles></ArchiveDescription>)",
         true, true},
        {R"(<ArchiveDescription><DeleteFiles><DeleteFile relative="" path="a.png"/></DeleteFiles></ArchiveDescription>)",
         false, true},
        {R"(<Pack><DeleteFiles><DeleteFile relative="" path="a.png"/></DeleteFiles></Pack>)", true, false},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because an applied case removes it.
        const std::string file = store.write("a.png", "x");
        const std::string description = store.write("update.xml", c.text);
        TestSupport::CapturedOutput output;
        ZipUtilities::LoadArchiveDescription(description, storeBase(), c.deleteDescription);
        EXPECT_EQ(!c.deleteDescription, onDisk(description)) << c.text;
        EXPECT_EQ(!c.applied, onDisk(file)) << c.text;
    }
}

TEST_F(ZipUtilitiesTest, AMissingDescriptionChangesNothing) {
    const std::string file = store.write("a.png", "x");
    TestSupport::CapturedOutput output;
    VorlaneTest::LogCapture log;
    // Deletion of the description is requested too, so a file that was never there must not cause
    // output.
    ZipUtilities::LoadArchiveDescription(store.file("missing.xml"), storeBase(), true);
    EXPECT_TRUE(onDisk(file));
    EXPECT_EQ("", output.text());
    // The base path is stored even when the description cannot be read. It is static and the
    // folder belongs to this test, so the value must come from this call.
    EXPECT_EQ(storeBase(), ZipUtilities::mUserStoreBasePath);
}

}  // namespace
