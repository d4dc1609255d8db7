#include "Screens/Screen_Editor.h"

#include "GameSettings.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/Switch.h"
#include "Interactive/YSwitch.h"
#include "Support/ScreenFlow.h"
#include "World.h"

#include "ContentTools/PngFile.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "Utilities/PlatformManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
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

const float kPi = 3.14159265358979f;

float radians(float degrees) { return degrees * kPi / 180.0f; }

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
    void drag(const Vector2& from, const Vector2& to) {
        _anchorGesture(from);
        _dragSelection(to, from);
    }
    void group() { _toggleGroup(); }
};

std::string readFile(const std::string& path) {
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
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
        PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                       PlatformManager::FORM_FACTOR_HANDSET,
                                                       PlatformManager::CPU_QUALITY_HIGH,
                                                       PlatformManager::GPU_QUALITY_LOW);
        FileManager::getInstancePtr()->addBasePath(content.path(), 1);
        mSavedStore = Cascadoria::GameSettings::UserStoreBasePath;
        Cascadoria::GameSettings::UserStoreBasePath = store.path();
        writeObject("spout", {"Type=spout", "Angle=45"});
        writeObject("basic_drain", {"Type=spout", "SpoutType=drain"});
        writeObject("star", {"Type=star", "StarType=normal", "FluidType=water"});
        writeObject("switch", {"Type=switch"});
        writeObject("yswitch", {"Type=yswitch"});
        writeObject("balloon", {"Type=waterballoon"});
        content.write("Data/SN_Editor.xml",
                      "<Widgets><Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\"/>"
                      "<Widget type=\"WT_LABEL\" id=\"1000\" pos=\"0.5 0.05\" size=\"0 0 400 40\"/></Widgets>");
    }

    void TearDown() override {
        ScreenManager::shutdown();
        Cascadoria::GameSettings::UserStoreBasePath = mSavedStore;
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
    }

    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        content.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        content.write("Levels/" + name + ".xml", level.metafile);
    }

    void writeObject(const std::string& name, const std::vector<std::string>& defaults) {
        std::string xml = "<InteractiveObject>\n  <Shapes>\n    <Shape>\n"
                          "      <Point pos=\"-0.5 -0.5\"/><Point pos=\"0.5 -0.5\"/>\n"
                          "      <Point pos=\"0.5 0.5\"/><Point pos=\"-0.5 0.5\"/>\n"
                          "    </Shape>\n  </Shapes>\n  <DefaultProperties>\n";
        for (const std::string& entry : defaults) {
            const size_t equals = entry.find('=');
            xml += "    <Property name=\"" + entry.substr(0, equals) + "\" value=\"" + entry.substr(equals + 1) +
                   "\"/>\n";
        }
        xml += "  </DefaultProperties>\n</InteractiveObject>\n";
        content.write("Objects/" + name + ".hs", xml);
    }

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
        EXPECT_TRUE(editor.isLevelLoaded());
        return editor;
    }

    std::string storePath(const std::string& name) const { return store.path() + "/" + name; }

    TestSupport::TempDir content;
    TestSupport::TempDir store;
    VorlaneTest::LogCapture log;
    KDRTest::ScreenFlow flow{{{8u, []() -> GameScreen* { return new EditorProbe(); }}}};

private:
    std::string mSavedStore;
};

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
    bool wrote = true;
    ASSERT_TRUE(open("linked").saveLevel(storePath("first.xml"), wrote));
    EXPECT_FALSE(wrote);
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    ASSERT_TRUE(open("linked", storePath("first.xml")).saveLevel(storePath("second.xml"), wrote));
    const std::string first = readFile(storePath("first.xml"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, readFile(storePath("second.xml")));
}

// The written properties of each object, as the Part's cases name them.
TEST_F(EditorTest, SavedPropertiesDropDefaultsAndWriteTheLinks) {
    writeLevel("linked", kLinkedLevel);
    bool wrote = false;
    ASSERT_TRUE(open("linked").saveLevel(storePath("cases.xml"), wrote));
    const std::string xml = readFile(storePath("cases.xml"));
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
        EXPECT_EQ(xml.find(c.text) != std::string::npos, c.present);
    }
}

TEST_F(EditorTest, SavingAsksForOneCopyPerWrittenFile) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    editor.folders() = {"Pack1", "Sub"};
    flow.messages.clear();
    editor.saveToUserStore();
    const std::vector<KDRTest::SentMessage> one = {
        {5u, {"dest=s:Content/Levels/Pack1/Sub/linked.xml", "src=s:" + storePath("Levels/linked.xml")}}};
    EXPECT_EQ(flow.messages, one);
    EXPECT_FALSE(std::ifstream(storePath("Levels/linked.editordata")).good());

    flow.messages.clear();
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
        log.clear();
        editor.saveToUserStore();
        EXPECT_TRUE(flow.messages.empty());
        EXPECT_FALSE(std::ifstream(storePath("Levels/linked.xml")).good());
        EXPECT_TRUE(log.contains("not a plain name"));
    }
}

TEST_F(EditorTest, AFailedSaveCopiesNothingAndDoesNotPlay) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    // The user store is a file: nothing can be written under it.
    content.write("blocked", "x");
    Cascadoria::GameSettings::UserStoreBasePath = content.path() + "/blocked";
    flow.messages.clear();
    flow.opened.clear();
    editor.saveToUserStore();
    editor.testPlay();
    EXPECT_TRUE(flow.messages.empty());
    EXPECT_TRUE(flow.opened.empty());
    EXPECT_TRUE(log.contains("could not be written"));
}

TEST_F(EditorTest, GroupsReloadWithTheSameMembers) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    editor.groups().push_back({editor.named("S1"), editor.named("S2"), editor.named("duck")});
    editor.groups().push_back({editor.named("sw")});
    editor.groups().push_back({});
    editor.saveToUserStore();
    // The level beside its editor data, as a copy service would leave them.
    content.write("Levels/linked.xml", readFile(storePath("Levels/linked.xml")));
    content.write("Levels/linked.editordata", readFile(storePath("Levels/linked.editordata")));
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EditorProbe& again = open("linked");
    const std::vector<std::set<std::string>> expected = {{"S1", "S2", "duck"}, {"sw"}, {}};
    std::vector<std::set<std::string>> names;
    for (const auto& group : again.groups()) {
        std::set<std::string> members;
        for (InteractiveObject* member : group) {
            members.insert(member->getName());
        }
        names.push_back(members);
    }
    EXPECT_EQ(names, expected);
}

TEST_F(EditorTest, TestPlayPushesThePlayScreenWithTheEditedLevel) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    editor.platinumFilter() = 2;
    editor.named("S1")->setPositionForce(Vector2(2.5f, -1.5f));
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
    played.loadLevel("/Levels/linked.png", storePath("metaTemp.xml"), CallbackPtr());
    InteractiveObject* moved = nullptr;
    for (InteractiveObject* object : played.getInteractiveObjectList()) {
        moved = object->getName() == "S1" ? object : moved;
    }
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->getWorldPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(moved->getWorldPosition().y, -1.5f, 1e-4f);

    // Popping the play screen gives the editor back, unchanged.
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_EQ(ScreenManager::peekTop(), &editor);
    EXPECT_NEAR(editor.named("S1")->getWorldPosition().x, 2.5f, 1e-4f);
}

TEST_F(EditorTest, ReloadReadsTheLevelImageAgain) {
    writeLevel("changing", "map\n####\n####\n");
    EditorProbe& editor = open("changing");
    const AABB before = editor.getWorld()->getBounds();
    writeLevel("changing", "map\n########\n########\n########\n");
    editor.reloadLevel();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    auto& fresh = *static_cast<EditorProbe*>(ScreenManager::peekTop());
    ASSERT_TRUE(fresh.isLevelLoaded());
    EXPECT_GT(fresh.getWorld()->getBounds().getSize().x, before.getSize().x);
}

// ---- Gestures ------------------------------------------------------------------------------

TEST_F(EditorTest, AnglesSnapToFiveDegrees) {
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
    editor.camera() = Vector2(0.0f, 0.0f);
    editor.view() = Vector2(64.0f, 36.0f);
    InteractiveObject* spout = editor.named("S1");
    spout->setPositionForce(Vector2(0.0f, 0.0f));
    editor.selectObject(spout, true);
    editor.snap() = true;
    // 20 pixels per world unit: from the centre to (1.1, -1.1).
    editor.drag(Vector2(640.0f, 360.0f), Vector2(662.0f, 382.0f));
    EXPECT_NEAR(spout->getWorldPosition().x, 1.2f, 1e-4f);
    EXPECT_NEAR(spout->getWorldPosition().y, -1.2f, 1e-4f);
    editor.snap() = false;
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
    EXPECT_NEAR(editor.camera().x, -2.0f, 1e-4f);
    EXPECT_NEAR(editor.camera().y, -1.0f, 1e-4f);
}

// Two fingers through the stack and the layout's canvas, in pixels of the 1280 x 720 screen.
class TwoFingers {
public:
    TwoFingers(const Vector2& first, const Vector2& second) : mSecond(second) {
        ScreenManager::touchDown(0, fraction(first));
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        ScreenManager::touchDown(1, fraction(second));
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
    void moveSecond(const Vector2& to) {
        ScreenManager::touchMoved(1, fraction(to), fraction(mSecond));
        mSecond = to;
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }

private:
    static Vector2 fraction(const Vector2& pixels) { return Vector2(pixels.x / 1280.0f, pixels.y / 720.0f); }
    Vector2 mSecond;
};

TEST_F(EditorTest, FingersTurningClockwiseOnScreenTurnTheObjectClockwise) {
    writeLevel("linked", kLinkedLevel);
    const struct {
        bool snap;
        float turn;
        float expected;
    } cases[] = {{false, 10.0f, -10.0f}, {true, 7.0f, -5.0f}, {true, 8.0f, -10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        EditorProbe& editor = open("linked");
        InteractiveObject* spout = editor.named("S2");
        spout->setAngleForce(0.0f);
        editor.selectObject(nullptr, true);
        editor.selectObject(spout, true);
        editor.snap() = c.snap;
        TwoFingers fingers(Vector2(640.0f, 360.0f), Vector2(740.0f, 360.0f));
        // Screen y grows downwards: a clockwise turn on screen.
        fingers.moveSecond(Vector2(640.0f + 100.0f * std::cos(radians(c.turn)), 360.0f + 100.0f * std::sin(radians(c.turn))));
        EXPECT_NEAR(spout->getWorldAngle(), radians(c.expected), 1e-3f);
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
    fingers.moveSecond(Vector2(740.0f, 360.0f));
    EXPECT_NEAR(editor.view().x, width * (1.0f + 100.0f / 1280.0f), 1e-3f);
    EXPECT_NEAR(editor.view().y, editor.view().x * 720.0f / 1280.0f, 1e-3f);
}

// ---- Removing ------------------------------------------------------------------------------

TEST_F(EditorTest, RemovingAnObjectClearsEveryReferenceToIt) {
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
    ASSERT_TRUE(ySwitch && balloon && drain && lever && gone);
    ASSERT_EQ(balloon->getAttachedSpout(), gone);
    editor.groups().push_back({gone});
    editor.groups().push_back({gone, drain});
    editor.selectObject(gone, true);

    editor.removeObject(gone);

    EXPECT_EQ(editor.named("S1"), nullptr);
    const Screen_Editor::ObjectData* drainRecord = editor._getObjectDataPtr(drain);
    ASSERT_EQ(drainRecord->connections.size(), 2u);
    for (const auto& connection : drainRecord->connections) {
        EXPECT_NE(connection.name, "S1");
        EXPECT_FLOAT_EQ(connection.probability, 0.5f);
    }
    EXPECT_TRUE(editor._getObjectDataPtr(lever)->linkedObjects.empty());
    // The Y-switch's erased output sat in the left range: both counts move down.
    EXPECT_EQ(ySwitch->getFirstLeftSpout(), 1);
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
    EXPECT_EQ(readFile(storePath("after.xml")).find("\"S1\""), std::string::npos);
}

TEST_F(EditorTest, TheGroupButtonTwiceMakesAndDissolvesAGroup) {
    writeLevel("linked", kLinkedLevel);
    EditorProbe& editor = open("linked");
    for (const char* name : {"S1", "S2", "duck"}) {
        editor.selectObject(editor.named(name), true);
    }
    editor.group();
    ASSERT_EQ(editor.groups().size(), 1u);
    EXPECT_EQ(editor.groups()[0].size(), 3u);
    editor.group();
    EXPECT_TRUE(editor.groups().empty());
}

}  // namespace
