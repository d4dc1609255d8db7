/*
 * Runs the level editor screen against levels generated from text maps and checks what it saves,
 * how gestures and buttons change its objects, and how removal and linking keep its data
 * consistent. The fixture gives each test a temporary content folder and a separate user store,
 * then opens the editor through the ScreenManager. A probe subclass reaches the editor's records,
 * groups, selection and camera. Much state exists twice, as the editor's records by name and as
 * the world objects' own pointers, so several tests compare both. The singletons and the store
 * path are shared by the whole process, which is why they are set and put back around each test.
 */
#include "Screens/Screen_Editor.h"

#include "ContentCopy.h"
#include "GameSettings.h"
#include "Interactive/Fan.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/Switch.h"
#include "Interactive/YSwitch.h"
#include "Support/CopyAnswer.h"
#include "Support/ScreenFlow.h"
#include "World.h"

#include "ContentTools/PngFile.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "Platform/OESExtensions.h"
#include "VorlaneTest/TestTextures.h"
#include "Screens/ScreenManager.h"
#include "Text/TextManager.h"
#include "Utilities/MessageReceiver.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "Utilities/PlatformManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::InteractiveObject;
using Cascadoria::Screen_Editor;
using Cascadoria::World;

namespace {

const float kEditorPi = 3.14159265358979f;

float radians(float degrees) { return degrees * kEditorPi / 180.0f; }

// Opens the editor's protected state and gestures to the tests. The references are live, so a test
// can set a camera or add a group without going through the interface. The fixture's factory makes
// this class for name 8, and the casts in the tests depend on that.
class EditorProbe : public Screen_Editor {
public:
    std::vector<ObjectData>& objects() { return mObjects; }
    std::vector<std::set<InteractiveObject*>>& groups() { return mGroups; }
    std::map<InteractiveObject*, SelectedObjData>& selection() { return mSelection; }
    std::vector<std::string>& folders() { return mFolders; }
    int& platinumFilter() { return mPlatinumFilter; }
    bool& snap() { return mSnap; }
    Vector2& camera() { return mCameraPos; }
    Vector2& view() { return mViewSize; }
    InteractiveObject* named(const std::string& name) const { return _getObject(name); }
    // One complete drag in screen pixels: the gesture is anchored at its start before the move is
    // applied. _dragSelection takes the new place first and the old one second.
    void drag(const Vector2& from, const Vector2& to) {
        _anchorGesture(from);
        _dragSelection(to, from);
    }
    void group() { _toggleGroup(); }
    int mode() const { return mMode; }
    // The action is left at its defaults, so the widget id alone decides what the editor does.
    void press(int widget) { handleEvent(widget, Widget::WidgetActionRet(), nullptr); }
    // Widget 1000 comes from the layout the fixture writes; without it there would be no label to
    // read.
    std::string label() const { return _getLabel(1000)->getText(); }
    // Dereferences unchecked, so the name must belong to an object the editor has a record of.
    ObjectData& record(const std::string& name) { return *_getObjectDataPtr(_getObject(name)); }
    // A fresh selection of the named objects, in this order.
    void choose(std::initializer_list<const char*> names) {
        // Selecting null empties the selection, and the later calls then add to it. The order
        // matters to the link tests, where the first object is the anchor that gains the output.
        selectObject(nullptr, true);
        for (const char* name : names) {
            selectObject(_getObject(name), true);
        }
    }
    // The record's outputs by name, in order.
    std::vector<std::string> outputs(const std::string& name) {
        std::vector<std::string> names;
        for (const auto& connection : record(name).connections) {
            names.push_back(connection.name);
        }
        return names;
    }
};

// Reads in binary so that saved files can be compared byte for byte. A file that cannot be opened
// gives an empty string, so two missing files would compare equal.
std::string readEditorFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A 1280 x 720 screen, a content folder with the level and object files the test writes,
// a user store of its own, and only the editor made for real.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        GraphicsGL::getState() = GraphicsGL::State();
        // With a view of 64 x 36 world units this resolution gives 20 pixels per unit, the factor
        // behind the pixel values in the gesture tests.
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
        // The platform is process-wide state too, so it is set to one fixed combination before a
        // level is loaded.
        PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                       PlatformManager::FORM_FACTOR_HANDSET,
                                                       PlatformManager::CPU_QUALITY_HIGH,
                                                       PlatformManager::GPU_QUALITY_LOW);
        FileManager::getInstancePtr()->addBasePath(content.path(), 1);
        // The store path is a global. It is kept here for TearDown and pointed at this test's own
        // folder before an editor can save.
        mSavedStore = Cascadoria::GameSettings::UserStoreBasePath;
        Cascadoria::GameSettings::UserStoreBasePath = store.path();
        // These defaults matter to the save tests: a property equal to its file's default may be
        // left out of the level, and this angle of 45 is one that must not be.
        writeObject("spout", {"Type=spout", "Angle=45"});
        writeObject("basic_drain", {"Type=spout", "SpoutType=drain"});
        writeObject("star", {"Type=star", "StarType=normal", "FluidType=water"});
        writeObject("switch", {"Type=switch"});
        writeObject("yswitch", {"Type=yswitch"});
        writeObject("balloon", {"Type=waterballoon"});
        writeObject("converter", {"Type=fluidconverter"});
        writeObject("vacuum_fan", {"Type=fan", "FanType=vacuum"});
        // The canvas covers the whole screen, so touches anywhere reach the editor; the label is
        // the one label() reads.
        content.write("Data/SN_Editor.xml",
                      "<Widgets><Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\"/>"
                      "<Widget type=\"WT_LABEL\" id=\"1000\" pos=\"0.5 0.05\" size=\"0 0 400 40\"/></Widgets>");
    }

    void TearDown() override {
        // The screens are closed while the store path and the managers they use are still in
        // place.
        ScreenManager::shutdown();
        Cascadoria::GameSettings::UserStoreBasePath = mSavedStore;
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
    }

    // Turns a text map into the image and the metafile that make up a level. Calling it again with
    // the same name replaces both, which the reload test uses. A failed ASSERT returns from this
    // helper alone; the calling test runs on and is marked as failed.
    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        content.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        content.write("Levels/" + name + ".xml", level.metafile);
    }

    // Writes an object file with a 1 x 1 box around the origin and the given defaults.
    void writeObject(const std::string& name, const std::vector<std::string>& defaults) {
        std::string xml = "<InteractiveObject>\n  <Shapes>\n    <Shape>\n"
                          "      <Point pos=\"-0.5 -0.5\"/><Point pos=\"0.5 -0.5\"/>\n"
                          "      <Point pos=\"0.5 0.5\"/><Point pos=\"-0.5 0.5\"/>\n"
                          "    </Shape>\n  </Shapes>\n  <DefaultProperties>\n";
        for (const std::string& entry : defaults) {
            // The entry is split at its first '=': "SpoutType=drain" gives the name SpoutType and
            // the value drain. Every entry therefore needs one.
            const size_t equals = entry.find('=');
            xml += "    <Property name=\"" + entry.substr(0, equals) + "\" value=\"" + entry.substr(equals + 1) +
                   "\"/>\n";
        }
        xml += "  </DefaultProperties>\n</InteractiveObject>\n";
        content.write("Objects/" + name + ".hs", xml);
    }

    // Opens an editor on top of the stack and runs one frame so that the level is loaded. Without
    // a metafile argument the key is left out, and the editor takes the metafile lying beside the
    // image.
    EditorProbe& open(const std::string& level, const std::string& metaFile = "") {
        PropertyList list;
        list.setValueForKey("Level", Property("/Levels/" + level + ".png"));
        if (!metaFile.empty()) {
            list.setValueForKey("MetaFile", Property(metaFile));
        }
        list.setValueForKey("CameraSize", Property(Vector2(64.0f, 36.0f)));
        ScreenManager::pushScreen(8, list);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        auto& editor = *static_cast<EditorProbe*>(ScreenManager::peekTop());
        // ASSERT needs a function returning void, so this helper can just record the failure and
        // return the editor anyway.
        EXPECT_TRUE(editor.isLevelLoaded());
        return editor;
    }

    std::string storePath(const std::string& name) const { return store.path() + "/" + name; }

    TestSupport::TempDir content;
    TestSupport::TempDir store;
    VorlaneTest::LogCapture log;
    // Only the editor has a factory. Another screen that gets pushed, such as the play screen, is
    // recorded with its properties but not made for real.
    KDRTest::ScreenFlow flow{{{8u, []() -> GameScreen* { return new EditorProbe(); }}}};

private:
    std::string mSavedStore;
};

// An object line gives the map letter, the name, the type, the object file and then the level's
// own properties. The letter marks the place in the map below. Spout S2 has outputs 0, 1 and 3 but
// no 2, which tests how a gap in the numbering is saved.
const char* const kLinkedLevel =
    "object A drain spout basic_drain ConnectedSpout0=S1 ConnectedSpout1=S2 ConnectedSpoutProbability0=0.5 "
    "ConnectedSpoutProbability1=0.5\n"
    "object B S1 spout spout Angle=45\n"
    "object C S2 spout spout Angle=30 ConnectedSpout0=Y ConnectedSpout1=Y2 ConnectedSpout3=Lost\n"
    "object D duck star star PlatinumType=both StarType=normal FluidType=water\n"
    "object E duck2 star star PlatinumType=normal\n"
    "object F sw switch switch ConnectedObject0=S1 ConnectedObject1=duck\n"
    "object G Y yswitch yswitch\n"
    "object H Y2 yswitch yswitch\n"
    "level Goal ducks\n"
    "region 1,1 3,3 Kind=pool\n"
    "map\n"
    "##########\n"
    "#A.B.C.D.#\n"
    "#........#\n"
    "#E.F.G.H.#\n"
    "##########\n";

TEST_F(EditorTest, AnEditorWrittenMetafileLoadsAndSavesUnchanged) {
    writeLevel("linked", kLinkedLevel);
    // Starts as true, so the false expected below must have been set by saveLevel. There are no
    // groups yet, hence no editor data to write.
    bool wrote = true;
    ASSERT_TRUE(open("linked").saveLevel(storePath("first.xml"), wrote));
    EXPECT_FALSE(wrote);
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    // The second editor reads the metafile the first one wrote, so a property lost or changed by
    // loading or saving would show as a difference between the two files.
    ASSERT_TRUE(open("linked", storePath("first.xml")).saveLevel(storePath("second.xml"), wrote));
    const std::string first = readEditorFile(storePath("first.xml"));
    // Without this check two failed reads would pass as equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, readEditorFile(storePath("second.xml")));
}

// The written properties of each object, as the Part's cases name them.
TEST_F(EditorTest, SavedPropertiesDropDefaultsAndWriteTheLinks) {
    writeLevel("linked", kLinkedLevel);
    bool wrote = false;
    ASSERT_TRUE(open("linked").saveLevel(storePath("cases.xml"), wrote));
    const std::string xml = readEditorFile(storePath("cases.xml"));
    const struct {
        const char* text;
        bool present;
    } cases[] = {
        // A drain with two outputs: both indices, each at 0.5.
        {"<Property name=\"ConnectedSpout0\" value=\"S1\"/>", true},
        {"<Property name=\"ConnectedSpoutProbability1\" value=\"0.5\"/>", true},
        // 45 degrees equals the file's default, yet a level without it would load at 0.
        {"<Property name=\"Angle\" value=\"45\"/>", true},
        {"<Property name=\"Angle\" value=\"30\"/>", true},
        // Index 3 follows a gap: it stays a plain property and is written back as it was.
        {"<Property name=\"ConnectedSpout3\" value=\"Lost\"/>", true},
        // Platinum type "both" without a default is dropped, "normal" kept.
        {"<Property name=\"PlatinumType\" value=\"both\"/>", false},
        {"<Property name=\"PlatinumType\" value=\"normal\"/>", true},
        // Equal to the defaults, yet always written.
        {"<Property name=\"StarType\" value=\"normal\"/>", true},
        {"<Property name=\"FluidType\" value=\"water\"/>", true},
        {"<Property name=\"Type\" value=\"star\"/>", true},
        // A port at the top writes no port key.
        {"ConnectedYSwitchPort", false},
        {"<Property name=\"ConnectedObject0\" value=\"S1\"/>", true},
        {"<Property name=\"ConnectedObject1\" value=\"duck\"/>", true},
        {"<Property name=\"FirstRightSpout\" value=\"1\"/>", true},
        {"<Property name=\"FirstLeftSpout\" value=\"0\"/>", true},
        {"<Region tlCell=\"1,1\" brCell=\"3,3\">", true},
        {"<Property name=\"Kind\" value=\"pool\"/>", true},
        {"<Property name=\"Goal\" value=\"ducks\"/>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The search covers the whole file and not one object. A line expected to be present may
        // come from any object, while an absent one must be written by none.
        EXPECT_EQ(xml.find(c.text) != std::string::npos, c.present);
    }
}

TEST_F(EditorTest, SavingAsksForOneCopyPerWrittenFile) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    // The folder names are joined between Content/Levels and the file name, which gives
    // Content/Levels/Pack1/Sub/linked.xml.
    editor.folders() = {"Pack1", "Sub"};
    // Messages sent while the level was opening are dropped, so the list below holds those of the
    // save.
    flow.messages.clear();
    editor.saveToUserStore();
    const std::vector<KDRTest::SentMessage> one = {
        {5u, {"dest=s:Content/Levels/Pack1/Sub/linked.xml", "src=s:" + storePath("Levels/linked.xml")}}};
    EXPECT_EQ(flow.messages, one);
    // No groups means no editor data: the file is neither written nor copied.
    EXPECT_FALSE(std::ifstream(storePath("Levels/linked.editordata")).good());

    flow.messages.clear();
    // One group is enough to bring in the second file. Its copy request must come after the
    // level's.
    editor.groups().push_back({editor.named("S1"), editor.named("S2")});
    editor.saveToUserStore();
    ASSERT_EQ(flow.messages.size(), 2u);
    EXPECT_EQ(flow.messages[1].properties,
              (std::vector<std::string>{"dest=s:Content/Levels/Pack1/Sub/linked.editordata",
                                        "src=s:" + storePath("Levels/linked.editordata")}));
}

// A folder or file name that would leave its folder writes and copies nothing.
TEST_F(EditorTest, APathLeavingItsFolderIsRefused) {
    writeLevel("linked", kLinkedLevel);
    for (const char* folder : {"..", ".", ""}) {
        SCOPED_TRACE(folder);
        EditorProbe& editor = open("linked");
        editor.folders() = {"Pack1", folder};
        flow.messages.clear();
        // The log is cleared for each folder, so a message from an earlier case cannot stand for
        // this one.
        log.clear();
        editor.saveToUserStore();
        EXPECT_TRUE(flow.messages.empty());
        // The refusal comes before the first write: not even the user store gets the level.
        EXPECT_FALSE(std::ifstream(storePath("Levels/linked.xml")).good());
        EXPECT_TRUE(log.contains("not a plain name"));
    }
}

TEST_F(EditorTest, AFailedSaveCopiesNothingAndDoesNotPlay) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    // The user store is a file: nothing can be written under it.
    content.write("blocked", "x");
    // The path leads through a plain file, so neither the level nor the temporary metafile for the
    // play screen can be created. TearDown puts the old path back.
    Cascadoria::GameSettings::UserStoreBasePath = content.path() + "/blocked";
    flow.messages.clear();
    // Opening the editor has been recorded as well, so the list is emptied before the calls under
    // test.
    flow.opened.clear();
    editor.saveToUserStore();
    editor.testPlay();
    EXPECT_TRUE(flow.messages.empty());
    EXPECT_TRUE(flow.opened.empty());
    EXPECT_TRUE(log.contains("could not be written"));
    EXPECT_EQ(TextManager::getString("EDITOR_NOT_SAVED"), editor.label());
}

using KDRTest::CopyAnswer;

// A save whose copy into the content fails would leave Reload on the old level: the player is
// told on the editor's label, for the level's file and for its groups' file alike.
TEST_F(EditorTest, ASaveThatIsNotCopiedIsShownToThePlayer) {
    writeLevel("linked", kLinkedLevel);
    // Carries out the copy requests inside the store folder, so a copy arrives under Content there
    // and a case can block its destination.
    CopyAnswer answer(store.path());
    const std::string notSaved = TextManager::getString("EDITOR_NOT_SAVED");
    // The last two cases block the same file. With a group the editor data has to be copied and
    // the save fails; without one it is never requested, so the blocked place does no harm.
    const struct {
        const char* blocked;
        bool grouped;
        bool saved;
    } cases[] = {
        {nullptr, false, true},
        {nullptr, true, true},
        {"Content/Levels/linked.xml", false, false},
        {"Content/Levels/linked.editordata", true, false},
        {"Content/Levels/linked.editordata", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.blocked ? c.blocked : "nothing") + (c.grouped ? ", grouped" : ""));
        // Removes the copies and the blocking directories of the previous case, which would
        // otherwise decide this one.
        std::filesystem::remove_all(storePath("Content"));
        if (c.blocked) {
            // A directory with something in it now stands where the copy should go, and a file
            // cannot replace that.
            std::filesystem::create_directories(storePath(c.blocked) + "/inside");
        }
        EditorProbe& editor = open("linked");
        if (c.grouped) {
            editor.groups().push_back({editor.named("S1"), editor.named("S2")});
        }
        // The label is read just before the save, since a save that holds must leave this text in
        // place.
        const std::string before = editor.label();
        EXPECT_EQ(c.saved, editor.saveToUserStore());
        EXPECT_EQ(c.saved ? before : notSaved, editor.label());
    }
}

// The label tells the last save's outcome: a save written and copied after a failed one
// takes "Not saved!" away again.
TEST_F(EditorTest, ALaterSaveThatHoldsClearsNotSaved) {
    writeLevel("linked", kLinkedLevel);
    CopyAnswer answer(store.path());
    EditorProbe& editor = open("linked");
    // The text shown before any save is what must come back after the good one, not merely a text
    // other than "Not saved!".
    const std::string selection = editor.label();
    const std::string copyPlace = storePath("Content/Levels/linked.xml");
    std::filesystem::create_directories(copyPlace + "/inside");
    EXPECT_FALSE(editor.saveToUserStore());
    EXPECT_EQ(TextManager::getString("EDITOR_NOT_SAVED"), editor.label());
    // With the blocking directory gone the same save can be copied, and nothing else has changed
    // between the two calls.
    std::filesystem::remove_all(copyPlace);
    EXPECT_TRUE(editor.saveToUserStore());
    EXPECT_EQ(selection, editor.label());
}

TEST_F(EditorTest, GroupsReloadWithTheSameMembers) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    editor.groups().push_back({editor.named("S1"), editor.named("S2"), editor.named("duck")});
    editor.groups().push_back({editor.named("sw")});
    // An empty group is saved as well, so the number and the order of the groups survive the
    // reload.
    editor.groups().push_back({});
    editor.saveToUserStore();
    // The level beside its editor data, as a copy service would leave them.
    content.write("Levels/linked.xml", readEditorFile(storePath("Levels/linked.xml")));
    // The first editor wrote to the user store, while the second one opens the level from the
    // content folder. Both files have to be there for the groups to be found.
    content.write("Levels/linked.editordata", readEditorFile(storePath("Levels/linked.editordata")));
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EditorProbe& again = open("linked");
    const std::vector<std::set<std::string>> expected = {{"S1", "S2", "duck"}, {"sw"}, {}};
    std::vector<std::set<std::string>> names;
    for (const auto& group : again.groups()) {
        std::set<std::string> members;
        for (InteractiveObject* member : group) {
            // The reloaded level has objects of its own, so the members are compared by name and
            // not by pointer.
            members.insert(member->getName());
        }
        names.push_back(members);
    }
    EXPECT_EQ(names, expected);
}

TEST_F(EditorTest, TestPlayPushesThePlayScreenWithTheEditedLevel) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    // Filter 2 must reach the play screen as PlatinumRun 1.
    editor.platinumFilter() = 2;
    // Moved in the editor alone, so the new place can reach the play screen only through the
    // metafile written by testPlay().
    editor.named("S1")->setPositionForce(Vector2(2.5f, -1.5f));
    // Drops the record of the editor's own opening, so the play screen is the single entry
    // expected.
    flow.opened.clear();
    editor.testPlay();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    const std::vector<KDRTest::OpenedScreen> expected = {
        {1u,
         {"CameFromEditor=i:1", "CameraPos=v:0 0", "CameraSize=v:64 96", "Level=s:/Levels/linked.png",
          "MetaFile=s:" + storePath("metaTemp.xml"), "Name=s:WIP", "PackName=s:", "PlatinumRun=i:1"}}};
    EXPECT_EQ(flow.opened, expected);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{8u, 1u}));
    EXPECT_TRUE(editor.selection().empty());

    // The play screen's world, loaded as it loads it, has the moved spout.
    World played(0.8f, 213);
    // The image comes from the content folder and the objects from the temporary metafile, the
    // same pair the play screen was given.
    played.loadLevel("/Levels/linked.png", storePath("metaTemp.xml"), CallbackPtr());
    InteractiveObject* moved = nullptr;
    for (InteractiveObject* object : played.getInteractiveObjectList()) {
        // Keeps the earlier find when the name differs and stays null when S1 is missing, which
        // the assertion below catches.
        moved = object->getName() == "S1" ? object : moved;
    }
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->getWorldPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(moved->getWorldPosition().y, -1.5f, 1e-4f);

    // Popping the play screen gives the editor back, unchanged.
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    // The same address shows that the editor stayed on the stack under the play screen and was not
    // built again, so unsaved changes are kept.
    EXPECT_EQ(ScreenManager::peekTop(), &editor);
    EXPECT_NEAR(editor.named("S1")->getWorldPosition().x, 2.5f, 1e-4f);
}

TEST_F(EditorTest, ReloadReadsTheLevelImageAgain) {
    writeLevel("changing", "map\n####\n####\n");
    EditorProbe& editor = open("changing");
    // Copied before the reload, because the editor it comes from is not used again afterwards.
    const AABB before = editor.getWorld()->getBounds();
    // The map grows from 4 x 2 to 8 x 3 cells under the same name. An image or texture kept from
    // the first load would give the old width.
    writeLevel("changing", "map\n########\n########\n########\n");
    editor.reloadLevel();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    // The top screen is fetched again after the frames have run, since the reload may have put a
    // new editor there and the earlier reference must not be relied on.
    auto& fresh = *static_cast<EditorProbe*>(ScreenManager::peekTop());
    ASSERT_TRUE(fresh.isLevelLoaded());
    EXPECT_GT(fresh.getWorld()->getBounds().getSize().x, before.getSize().x);
}

// ---- Gestures ------------------------------------------------------------------------------

TEST_F(EditorTest, AnglesSnapToFiveDegrees) {
    // The nearest multiple of 5 wins and a tie goes away from zero: 7.5 gives 10 and -7.5 gives
    // -10. 92.6 is 18.52 steps, which rounds to 19 and so to 95. The function itself works in
    // radians.
    const struct {
        float degrees;
        float snapped;
    } cases[] = {{7.0f, 5.0f}, {8.0f, 10.0f}, {7.5f, 10.0f}, {-7.5f, -10.0f}, {-2.4f, 0.0f}, {92.6f, 95.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(Screen_Editor::snapAngle5(radians(c.degrees)), radians(c.snapped), 1e-5f);
    }
}

TEST_F(EditorTest, ADraggedSelectionCentreSnapsToHalfCells) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    // Camera and view are fixed so that the pixel distances below convert exactly, whatever the
    // level's own size would have set.
    editor.camera() = Vector2(0.0f, 0.0f);
    editor.view() = Vector2(64.0f, 36.0f);
    InteractiveObject* spout = editor.named("S1");
    spout->setPositionForce(Vector2(0.0f, 0.0f));
    editor.selectObject(spout, true);
    editor.snap() = true;
    // 20 pixels per world unit: from the centre to (1.1, -1.1).
    editor.drag(Vector2(640.0f, 360.0f), Vector2(662.0f, 382.0f));
    // Half a cell is 0.4 units. The drag asks for 1.1, which is 2.75 halves and rounds to 3, so
    // the object lands at 1.2; y does the same downwards.
    EXPECT_NEAR(spout->getWorldPosition().x, 1.2f, 1e-4f);
    EXPECT_NEAR(spout->getWorldPosition().y, -1.2f, 1e-4f);
    editor.snap() = false;
    // With snapping off, 2 pixels are 0.1 units and are added to the 1.2 reached before.
    editor.drag(Vector2(640.0f, 360.0f), Vector2(642.0f, 360.0f));
    EXPECT_NEAR(spout->getWorldPosition().x, 1.3f, 1e-4f);
}

TEST_F(EditorTest, ADragWithNothingSelectedPans) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    editor.camera() = Vector2(0.0f, 0.0f);
    editor.view() = Vector2(64.0f, 36.0f);
    editor.selectObject(nullptr, true);
    editor.drag(Vector2(640.0f, 360.0f), Vector2(680.0f, 340.0f));
    // The finger goes 40 pixels right and 20 up, that is 2 and 1 units. The camera moves the
    // opposite way, so the level follows the finger.
    EXPECT_NEAR(editor.camera().x, -2.0f, 1e-4f);
    EXPECT_NEAR(editor.camera().y, -1.0f, 1e-4f);
}

// Two fingers through the stack and the layout's canvas, in pixels of the 1280 x 720 screen.
class TwoFingers {
public:
    TwoFingers(const Vector2& first, const Vector2& second) : mSecond(second) {
        // Each finger lands in a frame of its own, so the editor sees one touch become two, as it
        // would on a device.
        ScreenManager::touchDown(0, fraction(first));
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        ScreenManager::touchDown(1, fraction(second));
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
    void moveSecond(const Vector2& to) {
        // The move reports the new and the previous place, so mSecond may be replaced only after
        // the call. The first finger stays still throughout.
        ScreenManager::touchMoved(1, fraction(to), fraction(mSecond));
        mSecond = to;
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }

private:
    // The ScreenManager takes touches as fractions of the screen: (640, 360) becomes (0.5, 0.5).
    static Vector2 fraction(const Vector2& pixels) { return Vector2(pixels.x / 1280.0f, pixels.y / 720.0f); }
    Vector2 mSecond;
};

TEST_F(EditorTest, FingersTurningClockwiseOnScreenTurnTheObjectClockwise) {
    writeLevel("linked", kLinkedLevel);
    const struct {
        bool snap;
        // The turn is in degrees, clockwise on the screen. World angles grow counter-clockwise, so
        // the expected ones are negative: with snapping 7 becomes -5 and 8 becomes -10.
        float turn;
        float expected;
    } cases[] = {{false, 10.0f, -10.0f}, {true, 7.0f, -5.0f}, {true, 8.0f, -10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        EditorProbe& editor = open("linked");
        InteractiveObject* spout = editor.named("S2");
        // The turn is added to the angle the object has, so it starts from 0 and the expected
        // value is the turn alone.
        spout->setAngleForce(0.0f);
        editor.selectObject(nullptr, true);
        editor.selectObject(spout, true);
        editor.snap() = c.snap;
        // The second finger starts 100 pixels to the right of the first and is then moved along a
        // circle around it. The distance stays the same, so the gesture is a pure turn.
        TwoFingers fingers(Vector2(640.0f, 360.0f), Vector2(740.0f, 360.0f));
        // Screen y grows downwards: a clockwise turn on screen.
        fingers.moveSecond(Vector2(640.0f + 100.0f * std::cos(radians(c.turn)), 360.0f + 100.0f * std::sin(radians(c.turn))));
        EXPECT_NEAR(spout->getWorldAngle(), radians(c.expected), 1e-3f);
        // Each case needs an editor of its own, because the fingers and the turned spout would
        // otherwise carry over.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
}

TEST_F(EditorTest, APinchWithNothingSelectedZoomsByTheFingersMovement) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    editor.selectObject(nullptr, true);
    const float width = editor.view().x;
    TwoFingers fingers(Vector2(440.0f, 360.0f), Vector2(840.0f, 360.0f));
    // The fingers close from 400 to 300 pixels, and the view widens by those 100 pixels as a share
    // of the screen's width: a width of 64 becomes 69. The ratio 400 to 300 plays no part. The
    // height follows from the width, so the picture keeps its proportions.
    fingers.moveSecond(Vector2(740.0f, 360.0f));
    EXPECT_NEAR(editor.view().x, width * (1.0f + 100.0f / 1280.0f), 1e-3f);
    EXPECT_NEAR(editor.view().y, editor.view().x * 720.0f / 1280.0f, 1e-3f);
}

// ---- Removing ------------------------------------------------------------------------------

TEST_F(EditorTest, RemovingAnObjectClearsEveryReferenceToIt) {
    // S1 is referred to from every side: as an output of the drain and of the Y-switch, as the
    // switch's linked object and as the balloon's spout. Y holds S2, S1, S3 with the counts 1 and
    // 2, so S2 is always fed, S1 belongs to the left and S3 to the right.
    writeLevel("removal",
               "object A drain spout basic_drain ConnectedSpout0=S1 ConnectedSpout1=S2 ConnectedSpout2=S3\n"
               "object B S1 spout spout\nobject C S2 spout spout\nobject D S3 spout spout\n"
               "object E sw switch switch ConnectedObject0=S1\n"
               "object F Y yswitch yswitch ConnectedSpout0=S2 ConnectedSpout1=S1 ConnectedSpout2=S3 "
               "FirstLeftSpout=1 FirstRightSpout=2\n"
               "object G bal waterballoon balloon ConnectedSpout=S1\n"
               "map\n#A.B.C.D.E.F.G#\n");
    EditorProbe& editor = open("removal");
    auto* ySwitch = static_cast<Cascadoria::YSwitch*>(editor.named("Y"));
    auto* balloon = static_cast<Cascadoria::RodurBalloon*>(editor.named("bal"));
    auto* drain = static_cast<Cascadoria::Spout*>(editor.named("drain"));
    auto* lever = static_cast<Cascadoria::Switch*>(editor.named("sw"));
    InteractiveObject* gone = editor.named("S1");
    // Checked before the first use, because the static casts above keep a null from a wrong name
    // as null.
    ASSERT_TRUE(ySwitch && balloon && drain && lever && gone);
    ASSERT_EQ(balloon->getAttachedSpout(), gone);
    // One group holds nothing but S1 and must vanish with it; the other keeps the drain.
    editor.groups().push_back({gone});
    editor.groups().push_back({gone, drain});
    editor.selectObject(gone, true);

    // From here on the pointer is compared but not followed, as the object behind it may no longer
    // exist.
    editor.removeObject(gone);

    EXPECT_EQ(editor.named("S1"), nullptr);
    const Screen_Editor::ObjectData* drainRecord = editor._getObjectDataPtr(drain);
    // The three outputs shrink to two, and the shares are spread again: each gets 1/2.
    ASSERT_EQ(drainRecord->connections.size(), 2u);
    for (const auto& connection : drainRecord->connections) {
        EXPECT_NE(connection.name, "S1");
        EXPECT_FLOAT_EQ(connection.probability, 0.5f);
    }
    EXPECT_TRUE(editor._getObjectDataPtr(lever)->linkedObjects.empty());
    // The Y-switch's erased output sat in the left range: both counts move down.
    EXPECT_EQ(ySwitch->getFirstLeftSpout(), 1);
    // S1 was at index 1, so the left count stays at 1 and the right count falls from 2 to 1. S2 is
    // still always fed, the left range is empty and S3 is still on the right.
    EXPECT_EQ(ySwitch->getFirstRightSpout(), 1);
    // The links the world objects kept.
    EXPECT_EQ(balloon->getAttachedSpout(), nullptr);
    EXPECT_EQ(lever->getConnectedObjects().count(gone), 0u);
    for (const auto& connection : drain->getConnectedSpouts()) {
        EXPECT_NE(static_cast<InteractiveObject*>(connection.spout), gone);
    }
    const auto& list = editor.getWorld()->getInteractiveObjectList();
    EXPECT_EQ(std::count(list.begin(), list.end(), gone), 0);
    ASSERT_EQ(editor.groups().size(), 1u);
    EXPECT_EQ(editor.groups()[0], (std::set<InteractiveObject*>{drain}));
    EXPECT_EQ(editor.selection().count(gone), 0u);
    // Saving after the removal names the object nowhere.
    bool wrote = false;
    ASSERT_TRUE(editor.saveLevel(storePath("after.xml"), wrote));
    // The quotes are part of the search, so just the complete name counts as a reference and not a
    // longer text that contains it.
    EXPECT_EQ(readEditorFile(storePath("after.xml")).find("\"S1\""), std::string::npos);
}

TEST_F(EditorTest, TheGroupButtonTwiceMakesAndDissolvesAGroup) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    for (const char* name : {"S1", "S2", "duck"}) {
        editor.selectObject(editor.named(name), true);
    }
    // The selection is not touched between the two presses. The first finds no group of these
    // three and makes one, the second finds exactly that group and removes it.
    editor.group();
    ASSERT_EQ(editor.groups().size(), 1u);
    EXPECT_EQ(editor.groups()[0].size(), 3u);
    editor.group();
    EXPECT_TRUE(editor.groups().empty());
}

// ---- Links and ports -----------------------------------------------------------------------

namespace Links {

// Widget ids as the editor's event handler knows them. The test layout has no such buttons, so
// press() sends the events directly.
const int kLink = 11;
const int kTrack = 12;
const int kPaste = 13;
const int kPort = 20;

// The names and the map letters are independent here: the spout named "E" stands at letter B. The
// tests go by name. Far starts with counts of 3 although it has a single output, and Left starts
// with P in its left range.
const char* const kLevel =
    "object A drain spout basic_drain\n"
    "object B E spout spout\n"
    "object C P spout spout\n"
    "object D Y yswitch yswitch\n"
    "object E Y2 yswitch yswitch\n"
    "object F conv fluidconverter converter\n"
    "object G fan fan vacuum_fan\n"
    "object H bal waterballoon balloon\n"
    "object I sw switch switch\n"
    "object J Q spout spout\n"
    "object K Far yswitch yswitch ConnectedSpout0=E FirstLeftSpout=3 FirstRightSpout=3\n"
    "object L Left yswitch yswitch ConnectedSpout0=P FirstLeftSpout=0 FirstRightSpout=1\n"
    "map\n"
    "##############\n"
    "#A.B.C.D.E.F.#\n"
    "#G.H.I.J.K.L.#\n"
    "##############\n";

// What a Y-switch must look like after one press. Outputs before index left are always fed, those
// from left up to right belong to the left side, and those from right onwards to the right side.
struct Step {
    std::vector<std::string> outputs;
    int left;
    int right;
};

}  // namespace Links

// Each press moves the spout one range on until it drops out. Left shows the order: E enters at
// the front as always fed (counts 1, 2), joins P on the left (0, 2), goes behind P to the right
// side (0, 1) and is then removed, which leaves P and its counts as they were.
TEST_F(EditorTest, LinkingAYSwitchWithASpoutCyclesItThroughTheOutputRanges) {
    writeLevel("links", Links::kLevel);
    EditorProbe& editor = open("links");
    const struct {
        const char* ySwitch;
        std::vector<Links::Step> steps;
    } cases[] = {
        // A new Y-switch: always, left, still left once R passes the outputs, right, gone.
        {"Y", {{{"E"}, 1, 2}, {{"E"}, 0, 2}, {{"E"}, 0, 1}, {{"E"}, 0, 0}, {{}, 0, 0}}},
        // P stays in the left range while E goes round.
        {"Left", {{{"E", "P"}, 1, 2}, {{"E", "P"}, 0, 2}, {{"P", "E"}, 0, 1}, {{"P"}, 0, 1}}},
        // Counts read past the outputs: E goes back in at the end, not past it.
        {"Far", {{{"E"}, 2, 3}, {{"E"}, 1, 3}, {{"E"}, 0, 3}, {{"E"}, 0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ySwitch);
        auto* ySwitch = static_cast<Cascadoria::YSwitch*>(editor.named(c.ySwitch));
        // Selected once per case. The presses keep the selection, so each one carries on from the
        // state the last one left.
        editor.choose({c.ySwitch, "E"});
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            editor.press(Links::kLink);
            EXPECT_EQ(editor.outputs(c.ySwitch), c.steps[i].outputs);
            EXPECT_EQ(ySwitch->getFirstLeftSpout(), c.steps[i].left);
            EXPECT_EQ(ySwitch->getFirstRightSpout(), c.steps[i].right);
            // The shares are equal after every press, such as 0.5 each for two outputs. With no
            // outputs the body does not run, so the division by zero is never reached.
            for (const auto& connection : editor.record(c.ySwitch).connections) {
                EXPECT_FLOAT_EQ(connection.probability, 1.0f / static_cast<float>(c.steps[i].outputs.size()));
            }
        }
    }
}

TEST_F(EditorTest, LinkingTwoYSwitchesDropsTheWayBackFirst) {
    writeLevel("links", Links::kLevel);
    EditorProbe& editor = open("links");
    // Y2 feeds Y (at the front of its always range).
    editor.choose({"Y2", "Y"});
    editor.press(Links::kLink);
    ASSERT_EQ(editor.outputs("Y2"), std::vector<std::string>{"Y"});
    // The anchor, selected first, gains the other as an output.
    editor.choose({"Y", "Y2"});
    editor.press(Links::kLink);
    EXPECT_EQ(editor.outputs("Y"), std::vector<std::string>{"Y2"});
    // Both directions at once would make the two switches feed each other, so the old link goes
    // when the new one is made. Erasing it also takes the counts of Y2 back to 0 and 1.
    EXPECT_TRUE(editor.outputs("Y2").empty());
    auto* y2 = static_cast<Cascadoria::YSwitch*>(editor.named("Y2"));
    EXPECT_EQ(y2->getFirstLeftSpout(), 0);
    EXPECT_EQ(y2->getFirstRightSpout(), 1);
}

// The pairs differ in who keeps the link: the drain its outputs and its converter, the fan its
// drain, the balloon its spout, the switch the names of its objects. For each of them a second
// press with the same selection takes the link away again.
TEST_F(EditorTest, LinkPressesOnEachKindOfPair) {
    writeLevel("links", Links::kLevel);
    EditorProbe& editor = open("links");
    auto* drain = static_cast<Cascadoria::Spout*>(editor.named("drain"));
    auto* converter = static_cast<Cascadoria::FluidConverter*>(editor.named("conv"));
    auto* fan = static_cast<Cascadoria::Fan*>(editor.named("fan"));
    auto* balloon = static_cast<Cascadoria::RodurBalloon*>(editor.named("bal"));
    auto* spout = static_cast<Cascadoria::Spout*>(editor.named("E"));

    editor.choose({"drain", "E"});
    editor.press(Links::kLink);
    EXPECT_EQ(editor.outputs("drain"), std::vector<std::string>{"E"});
    editor.press(Links::kLink);
    EXPECT_TRUE(editor.outputs("drain").empty());
    // choose() clears the selection each time, so each pass links one more spout and does not undo
    // the one before. The outputs stay in the order of linking, with a third for each.
    for (const char* other : {"E", "P", "Q"}) {
        editor.choose({"drain", other});
        editor.press(Links::kLink);
    }
    ASSERT_EQ(editor.outputs("drain"), (std::vector<std::string>{"E", "P", "Q"}));
    for (const auto& connection : editor.record("drain").connections) {
        EXPECT_FLOAT_EQ(connection.probability, 1.0f / 3.0f);
    }

    editor.choose({"drain", "conv"});
    editor.press(Links::kLink);
    EXPECT_EQ(drain->getFluidConverter(), converter);
    editor.press(Links::kLink);
    EXPECT_EQ(drain->getFluidConverter(), nullptr);

    editor.choose({"drain", "fan"});
    editor.press(Links::kLink);
    EXPECT_EQ(fan->getDrain(), drain);
    editor.press(Links::kLink);
    EXPECT_EQ(fan->getDrain(), nullptr);

    editor.choose({"E", "bal"});
    editor.press(Links::kLink);
    EXPECT_EQ(balloon->getAttachedSpout(), spout);
    editor.press(Links::kLink);
    EXPECT_EQ(balloon->getAttachedSpout(), nullptr);

    // The switch's link is kept by name in the editor's record, so a name is checked here and not
    // a pointer.
    editor.choose({"sw", "P"});
    editor.press(Links::kLink);
    EXPECT_EQ(editor.record("sw").linkedObjects, std::set<std::string>{"P"});
    editor.press(Links::kLink);
    EXPECT_TRUE(editor.record("sw").linkedObjects.empty());
}

TEST_F(EditorTest, PortPressesTurnTheEntryLeftRightTopLeft) {
    writeLevel("links", Links::kLevel);
    EditorProbe& editor = open("links");
    // The drain and the Y-switch stay selected for all the presses below, as the port belongs to
    // the link between these two.
    editor.choose({"drain", "Y"});
    editor.press(Links::kLink);
    ASSERT_EQ(editor.outputs("drain"), std::vector<std::string>{"Y"});
    ASSERT_EQ(editor.record("drain").connections[0].port, Cascadoria::YSP_Top);
    // A new link enters at the top. The fourth press repeats the first result, which shows that
    // the cycle closes.
    const int expected[] = {Cascadoria::YSP_Left, Cascadoria::YSP_Right, Cascadoria::YSP_Top, Cascadoria::YSP_Left};
    for (int port : expected) {
        editor.press(Links::kPort);
        EXPECT_EQ(editor.record("drain").connections[0].port, port);
    }
}

// ---- Tracks and paste ----------------------------------------------------------------------

// The editor makes its objects at the scale of one material cell.
const float kCellSize = 0.8f;

// A track segment whose picture is `width` world units wide in the editor.
void writeSegment(TestSupport::TempDir& content, const std::string& name, float width) {
    // The picture is reached through a chain of files: the object names the sprite, the sprite the
    // image list and the image list the texture. A missing link would leave the segment without a
    // size to measure.
    VorlaneTest::makeTestTexture(content, "Textures/segment", VorlaneTest::filledImage(16, 8, 90, 90, 90, 255));
    content.write("Textures/segment.imagelist",
                  "<?xml version=\"1.0\"?>\n<ImageList file=\"" + content.file("Textures/segment.png") +
                      "\" imgSize=\"16 8\" textureBasePath=\"seg/\">\n"
                      "  <Image name=\"s.png\" rect=\"0 0 16 8\" offset=\"0 0\"/>\n</ImageList>\n");
    content.write("Sprites/segment.sprite",
                  "<?xml version=\"1.0\"?>\n<Sprite>\n<Animation name=\"IDLE\" playbackMode=\"loop\" fps=\"1\" "
                  "loopCount=\"0\" textureBasePath=\"seg/\" atlas=\"" +
                      content.file("Textures/segment.imagelist") +
                      "\">\n  <Frame name=\"s.png\"/>\n</Animation>\n</Sprite>\n");
    std::string sprite;
    // A width of 0 leaves the sprite out altogether, which makes an object that has a shape but no
    // picture.
    if (width > 0.0f) {
        // The grid size is counted in cells, so the wanted width is divided by the cell size: 2.1
        // units become 2.625 cells.
        sprite = "  <Sprites>\n    <Sprite filename=\"/Sprites/segment.sprite\" pos=\"0 0\" angle=\"0\" gridSize=\"" +
                 std::to_string(width / kCellSize) + " 0.5\" sizeRefAnim=\"IDLE\"/>\n  </Sprites>\n";
    }
    content.write("Objects/" + name,
                  "<InteractiveObject>\n  <Shapes>\n    <Shape><Point pos=\"-1 -0.2\"/><Point pos=\"1 -0.2\"/>"
                  "<Point pos=\"0 0.2\"/></Shape>\n  </Shapes>\n" +
                      sprite + "  <DefaultProperties>\n    <Property name=\"Type\" value=\"object\"/>\n"
                               "  </DefaultProperties>\n</InteractiveObject>\n");
}

// Keeps the order of the editor's records. New objects are recorded at the end, so the tests can
// index track segments in laying order and find a pasted copy behind its source.
std::vector<InteractiveObject*> objectsOf(EditorProbe& editor, const std::string& file) {
    std::vector<InteractiveObject*> found;
    for (const auto& record : editor.objects()) {
        if (record.filename == file) {
            found.push_back(record.object);
        }
    }
    return found;
}

TEST_F(EditorTest, ATrackStepsFromTheLeftEndToTheRightOne) {
    // Segments overlap by 0.1, so a picture 2.1 wide gives steps of 2.0.
    writeSegment(content, "path_locking_mid.hs", 2.1f);
    writeLevel("links", Links::kLevel);
    // Over 10 units the segments stand at 2, 4, 6 and 8 and the end fits at 10. Over 3.1 units 1.1
    // is left after the segment at 2, more than half a step, so the right end moves out to 4. Over
    // 2.5 units just 0.5 is left, and the end stays where it is.
    const struct {
        float apart;
        std::vector<float> segments;
        float rightEnd;
    } cases[] = {
        {10.0f, {2.0f, 4.0f, 6.0f, 8.0f}, 10.0f},
        // A remainder of exactly half a step is a tie that float rounding decides; 1.1 is not.
        {3.1f, {2.0f}, 4.0f},
        {2.5f, {2.0f}, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        EditorProbe& editor = open("links");
        // writeSegment() works out its width with this constant, so the step lengths hold only
        // while the world uses the same cell size.
        ASSERT_FLOAT_EQ(editor.getWorld()->getMaterialCellSize().x, kCellSize);
        InteractiveObject* left = editor.named("E");
        InteractiveObject* right = editor.named("P");
        left->setPositionForce(Vector2(1.0f, 3.0f));
        right->setPositionForce(Vector2(1.0f + c.apart, 3.0f));
        // The right end is selected first, yet the track must start at the left one: places
        // decide, not the order of selection.
        editor.choose({"P", "E"});
        editor.press(Links::kTrack);
        const auto segments = objectsOf(editor, "/Objects/path_locking_mid.hs");
        // The count has to match before the loop, which indexes both lists together.
        ASSERT_EQ(segments.size(), c.segments.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            EXPECT_NEAR(segments[i]->getWorldPosition().x, 1.0f + c.segments[i], 1e-4f);
            EXPECT_NEAR(segments[i]->getWorldPosition().y, 3.0f, 1e-4f);
            EXPECT_EQ(editor.selection().count(segments[i]), 1u);
        }
        EXPECT_NEAR(right->getWorldPosition().x, 1.0f + c.rightEnd, 1e-4f);
        // The two ends stay selected along with the new segments, so the whole track can be moved
        // as one.
        EXPECT_EQ(editor.selection().size(), segments.size() + 2);
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        // Mode 0 after one frame shows that the placement has ended and the editor takes normal
        // input again.
        EXPECT_EQ(editor.mode(), 0);
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
}

TEST_F(EditorTest, ASteepTrackRunsUpwardsAndTurnsItsEnds) {
    writeSegment(content, "path_smooth_mid.hs", 2.1f);
    // An end made from this file calls for the smooth segment, while the plain spouts of the
    // previous test get the locking one.
    writeObject("spout_smooth", {"Type=spout"});
    writeLevel("steep", "object A Low spout spout_smooth\nobject B High spout spout\nmap\n#A.B#\n");
    EditorProbe& editor = open("steep");
    InteractiveObject* low = editor.named("Low");
    InteractiveObject* high = editor.named("High");
    // The upper end is the left one: the track must still run from the lower end upwards.
    high->setPositionForce(Vector2(0.0f, 6.0f));
    // The small shift makes Low the right-hand end by 0.001. Going from left to right the track
    // would run downwards at about -90 degrees; from Low upwards it is +90.
    low->setPositionForce(Vector2(0.0f + 1e-3f, 0.0f));
    editor.choose({"Low", "High"});
    editor.press(Links::kTrack);
    const auto segments = objectsOf(editor, "/Objects/path_smooth_mid.hs");
    // Six units at a step of 2 take two segments, at heights 2 and 4, with the upper end left at
    // 6.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0]->getWorldPosition().y, 2.0f, 1e-2f);
    EXPECT_NEAR(segments[1]->getWorldPosition().y, 4.0f, 1e-2f);
    EXPECT_NEAR(high->getWorldPosition().y, 6.0f, 1e-2f);
    for (InteractiveObject* piece : {segments[0], segments[1], low, high}) {
        // The sign is tested by itself, because the next check takes the absolute value and would
        // accept a piece turned the wrong way. Both ends must be turned along with the segments.
        EXPECT_GT(piece->getWorldAngle(), 0.0f);
        EXPECT_NEAR(std::fabs(piece->getWorldAngle()), kEditorPi / 2.0f, 1e-3f);
    }
}

// Each would loop for ever, divide by zero or never end the placement.
TEST_F(EditorTest, ATrackThatCannotBeLaidIsRefused) {
    writeLevel("links", Links::kLevel);
    // The step is the picture's width minus 0.1. A width of 0.05 gives -0.05, which never reaches
    // the other end; 0.1 plus a millionth gives about 0.000001, or some five million segments over
    // 5 units. Ends at one place have no direction to lay a track in.
    const struct {
        const char* what;
        float width;
        float apart;
        bool segmentFile;
    } cases[] = {
        {"a step below 0", 0.05f, 5.0f, true},
        {"a step so short that the track would need millions of segments", 0.1f + 1e-6f, 5.0f, true},
        {"a segment without a picture", 0.0f, 5.0f, true},
        {"ends at one place", 2.1f, 0.0f, true},
        {"no segment file", 2.1f, 5.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the segment of the previous case, so the case without a segment file finds
        // nothing usable instead of an old segment.
        content.write("Objects/path_locking_mid.hs", "");
        if (c.segmentFile) {
            writeSegment(content, "path_locking_mid.hs", c.width);
        }
        EditorProbe& editor = open("links");
        const size_t before = editor.objects().size();
        editor.named("E")->setPositionForce(Vector2(1.0f, 3.0f));
        editor.named("P")->setPositionForce(Vector2(1.0f + c.apart, 3.0f));
        editor.choose({"E", "P"});
        // Cleared just before the press, so a message from opening the level or from an earlier
        // case does not count.
        log.clear();
        editor.press(Links::kTrack);
        // A refused track must leave no half-laid segments behind in the records.
        EXPECT_EQ(editor.objects().size(), before);
        EXPECT_EQ(editor.mode(), 0);
        // The refusal can come from the measurements or from a segment file that yields no object,
        // and the two are logged with different words.
        EXPECT_TRUE(log.contains("no track laid") || log.contains("gave no object"));
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
}

TEST_F(EditorTest, PastedCopiesSitFourRightAndFourDownWithTheSourcesProperties) {
    // The angle and the strength differ from the spout file's defaults, so a copy built from the
    // object file alone would lack them.
    writeLevel("paste", "object A S1 spout spout Angle=30 Strength=7\nobject B sw switch switch\nmap\n#A.B#\n");
    EditorProbe& editor = open("paste");
    InteractiveObject* spout = editor.named("S1");
    InteractiveObject* lever = editor.named("sw");
    spout->setPositionForce(Vector2(2.0f, 1.0f));
    lever->setPositionForce(Vector2(-3.0f, 5.0f));
    editor.choose({"S1", "sw"});
    editor.press(Links::kPaste);
    ASSERT_EQ(editor.objects().size(), 4u);
    // The selection passes from the sources to the copies, so a drag right after pasting moves the
    // new objects.
    EXPECT_EQ(editor.selection().count(spout) + editor.selection().count(lever), 0u);
    EXPECT_EQ(editor.selection().size(), 2u);
    const struct {
        InteractiveObject* source;
        const char* file;
    } cases[] = {{spout, "/Objects/spout.hs"}, {lever, "/Objects/switch.hs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto copies = objectsOf(editor, c.file);
        ASSERT_EQ(copies.size(), 2u);
        // The source was recorded when the level was loaded and the copy after it, so index 1 is
        // the copy.
        InteractiveObject* copy = copies[1];
        // Links and records are looked up by name, so a copy may not share its source's; record()
        // below relies on that too.
        EXPECT_NE(copy->getName(), c.source->getName());
        EXPECT_EQ(editor.selection().count(copy), 1u);
        EXPECT_NEAR(copy->getWorldPosition().x, c.source->getWorldPosition().x + 4.0f, 1e-4f);
        // World y grows upwards, so four units down is minus 4: the spout at (2, 1) gives a copy
        // at (6, -3).
        EXPECT_NEAR(copy->getWorldPosition().y, c.source->getWorldPosition().y - 4.0f, 1e-4f);
        EXPECT_NEAR(copy->getWorldAngle(), c.source->getWorldAngle(), 1e-5f);
        EXPECT_EQ(editor.record(copy->getName()).properties.size(),
                  editor.record(c.source->getName()).properties.size());
    }
    // Equal counts do not prove equal values, so one property that only the level sets is read
    // back as well.
    EXPECT_EQ(editor.record(objectsOf(editor, "/Objects/spout.hs")[1]->getName()).properties["Strength"].asString(),
              "7");
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_EQ(editor.mode(), 0);
}

}  // namespace
