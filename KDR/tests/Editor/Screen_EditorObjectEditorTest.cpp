/*
 * Drives the object editor's screen through the ScreenManager, with one temporary folder to read
 * content from and another as the user store. A test opens the screen, presses buttons by widget
 * number or sends touches, and then looks at the selection, the points, the saved file, the
 * messages sent or the pixels drawn. The fixture resets the process-wide managers around each
 * test, so that the files, textures and screens of one don't reach the next. A test that opens the
 * editor again closes the first one before.
 */
#include "Screens/Screen_EditorObjectEditor.h"

#include "GameSettings.h"
#include "Interactive/InteractiveObject.h"
#include "Support/CopyAnswer.h"
#include "Support/ScreenFlow.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Text/TextManager.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::InteractiveObject;
using Cascadoria::Screen_EditorObjectEditor;

namespace {

const float kPi = 3.14159265358979f;

// Opens the editor's inherited state to the tests. The getters that return references let a test
// set the selection or snapping directly, so a test of a button doesn't depend on picking points
// by touch.
class ShapeEditorProbe : public Screen_EditorObjectEditor {
public:
    InteractiveObject* object() { return mObject.get(); }
    int& shape() { return mSelectedShape; }
    std::set<int>& points() { return mSelectedPoints; }
    bool& snap() { return mSnap; }
    // Calls the event handler directly, so the layout needs no buttons. As the tests use them, 2
    // adds a shape, 3 deletes the selected one, 4 selects the next, 5 inserts a point, 6 deletes
    // the selected points, 7 selects all or none and 10 saves.
    void press(int widget) { handleEvent(widget, Widget::WidgetActionRet(), nullptr); }
    const std::vector<Vector2>& localShape(size_t index) { return mObject->getLocalShapes().at(index); }
    // A missing label gives a text of its own, so it can't be taken for the blank label of a save
    // that went through.
    std::string saveOutcome() const {
        Widget_Label* label = _getLabel(11);
        return label ? label->getText() : "no label";
    }
};

// A file that is missing or can't be opened reads as an empty string, which the tests use to check
// that nothing was written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Coordinates are written short and the properties stand out of alphabetical order, so a save
// shows which parts it keeps as they were and which it rewrites.
const char* const kBox =
    "<?xml version=\"1.0\"?>\n<InteractiveObject>\n  <Shapes>\n    <Shape>\n"
    "      <Point pos=\"-1 -1\"/><Point pos=\"1 -1\"/><Point pos=\"1 1\"/><Point pos=\"-1 1\"/>\n"
    "    </Shape>\n  </Shapes>\n  <Sprites>\n"
    "    <Sprite filename=\"/Sprites/missing.sprite\" pos=\"0 0.5\" angle=\"0\" gridSize=\"2 2\" "
    "sizeRefAnim=\"IDLE\"/>\n"
    "    <Sprite isBackground=\"true\" filename=\"/Sprites/back.sprite\" pos=\"0 0\" angle=\"90\" gridSize=\"1 1\"/>\n"
    "  </Sprites>\n  <DefaultProperties>\n"
    "    <Property name=\"Zeta\" value=\"last\"/>\n    <Property name=\"Alpha\" value=\"3\"/>\n"
    "  </DefaultProperties>\n</InteractiveObject>\n";

// A 1280 x 720 screen (a view of 12 x 6.75 world units), a content folder with the object
// file and a layout whose canvas covers the screen, and a user store of its own.
class ObjectEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        // Deleting the singleton drops the search paths of earlier tests; the next
        // getInstancePtr() makes a new one, to which this test's folder is added.
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
        FileManager::getInstancePtr()->addBasePath(content.path(), 1);
        mSavedStore = Cascadoria::GameSettings::UserStoreBasePath;
        Cascadoria::GameSettings::UserStoreBasePath = store.path();
        content.write("Objects/box.hs", kBox);
        content.write("Data/SN_EditorObjectEditor.xml",
                      "<Widgets><Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\"/>"
                      "<Widget type=\"WT_LABEL\" id=\"11\" pos=\"0.9 0.8\" size=\"0 0 240 48\"/></Widgets>");
    }

    void TearDown() override {
        // The screens go first, while the file and texture managers and the temporary folders are
        // still there.
        ScreenManager::shutdown();
        Cascadoria::GameSettings::UserStoreBasePath = mSavedStore;
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
    }

    ShapeEditorProbe& open(const std::string& object = "/Objects/box.hs") {
        // The push takes effect at the commit, and the update runs the screen's first frame. The
        // cast holds because flow builds a ShapeEditorProbe for screen 10. An empty name leaves
        // the Object key out.
        PropertyList list;
        if (!object.empty()) {
            list.setValueForKey("Object", Property(object));
        }
        ScreenManager::pushScreen(10, list);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        return *static_cast<ShapeEditorProbe*>(ScreenManager::getScreenWithName(10));
    }

    // Like the push, the pop waits for the commit. A reference from open() must not be used after
    // this.
    void close() {
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }

    // Screen fractions of a world point in the editor's starting view.
    static Vector2 at(const Vector2& world) {
        // The view spans x from -6 to 6 and y from 3.375 at the top to -3.375; fractions count
        // from the top left. So (1, 1) becomes (7 / 12, 2.375 / 6.75), about (0.583, 0.352).
        return Vector2((world.x + 6.0f) / 12.0f, -(world.y - 3.375f) / 6.75f);
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        }
    }

    TestSupport::TempDir content;
    TestSupport::TempDir store;
    VorlaneTest::LogCapture log;
    // Declared after the folders and the log, so it is destroyed before them.
    KDRTest::ScreenFlow flow{{{10u, []() -> GameScreen* { return new ShapeEditorProbe(); }}}};

private:
    std::string mSavedStore;
};

TEST_F(ObjectEditorTest, SavingWritesTheShapesTheSpriteEntriesAndTheProperties) {
    ShapeEditorProbe& editor = open();
    // Adds a triangle as the second shape. The messages are cleared afterwards so that only the
    // save's own are compared.
    editor.press(2);
    flow.messages.clear();
    editor.press(10);
    // Points come out with six decimals, sprite entries keep their values as text (0 0.5 stays 0
    // 0.5), and the properties are sorted by name.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n<InteractiveObject>\n  <Shapes>\n    <Shape>\n"
        "      <Point pos=\"-1.000000 -1.000000\"/>\n      <Point pos=\"1.000000 -1.000000\"/>\n"
        "      <Point pos=\"1.000000 1.000000\"/>\n      <Point pos=\"-1.000000 1.000000\"/>\n"
        "    </Shape>\n    <Shape>\n"
        "      <Point pos=\"0.000000 2.000000\"/>\n      <Point pos=\"2.000000 -2.000000\"/>\n"
        "      <Point pos=\"-2.000000 -2.000000\"/>\n    </Shape>\n  </Shapes>\n  <Sprites>\n"
        "    <Sprite filename=\"/Sprites/missing.sprite\" pos=\"0 0.5\" angle=\"0\" gridSize=\"2 2\" "
        "sizeRefAnim=\"IDLE\"/>\n"
        "    <Sprite isBackground=\"true\" filename=\"/Sprites/back.sprite\" pos=\"0 0\" angle=\"90\" "
        "gridSize=\"1 1\"/>\n  </Sprites>\n  <DefaultProperties>\n"
        "    <Property name=\"Alpha\" value=\"3\"/>\n    <Property name=\"Zeta\" value=\"last\"/>\n"
        "  </DefaultProperties>\n</InteractiveObject>\n";
    EXPECT_EQ(readFile(store.path() + "/Objects/box.hs"), expected);
    const std::vector<KDRTest::SentMessage> copy = {
        {5u, {"dest=s:Content/Objects/box.hs", "src=s:" + store.path() + "/Objects/box.hs"}}};
    EXPECT_EQ(flow.messages, copy);
}

TEST_F(ObjectEditorTest, AFileWithoutSpritesIsSavedWithoutASpritesElement) {
    content.write("Objects/plain.hs", "<InteractiveObject><Shapes/></InteractiveObject>");
    open("/Objects/plain.hs").press(10);
    EXPECT_EQ(readFile(store.path() + "/Objects/plain.hs"),
              "<?xml version=\"1.0\"?>\n<InteractiveObject>\n  <Shapes/>\n  <DefaultProperties/>\n"
              "</InteractiveObject>\n");
}

// Only a plain file name under the object folder is written; a failed write asks for no copy.
TEST_F(ObjectEditorTest, SavingOutsideTheObjectFolderOrFailingCopiesNothing) {
    content.write("Levels/box.hs", kBox);
    content.write("Objects/sub/box.hs", kBox);
    // These are another folder, a step up out of the object folder, a subfolder and a path without
    // a file name. Files exist at the first and third, so their refusal isn't due to a missing
    // file.
    for (const char* path : {"/Levels/box.hs", "/Objects/../box.hs", "/Objects/sub/box.hs", "/Objects/"}) {
        SCOPED_TRACE(path);
        ShapeEditorProbe& editor = open(path);
        flow.messages.clear();
        log.clear();
        editor.press(10);
        EXPECT_TRUE(flow.messages.empty());
        EXPECT_TRUE(log.contains("not an object file's path"));
        close();
    }
    // /Objects/../box.hs would resolve to the store's root, so that place is checked too.
    EXPECT_EQ(readFile(store.path() + "/box.hs"), "");
    EXPECT_EQ(readFile(store.path() + "/Levels/box.hs"), "");

    // A plain file stands where the store's folder should be. Nothing can be created below a file,
    // so the write fails whatever rights the user has.
    content.write("blocked", "x");
    Cascadoria::GameSettings::UserStoreBasePath = content.path() + "/blocked";
    ShapeEditorProbe& editor = open();
    flow.messages.clear();
    editor.press(10);
    EXPECT_TRUE(flow.messages.empty());
    EXPECT_TRUE(log.contains("could not be written"));
}

// The label under the save button tells the last save's outcome: a write or a copy that fails
// shows "Not saved!", and a later save that is written and copied clears it.
TEST_F(ObjectEditorTest, TheLastSavesOutcomeIsShown) {
    const std::string notSaved = TextManager::getString("EDITOR_NOT_SAVED");
    const std::string copyPlace = store.path() + "/Content/Objects/box.hs";
    content.write("blocked", "x");
    // Answers the copy message that a save sends, with the destination taken below the store's
    // folder, so the editor learns how the copy went.
    KDRTest::CopyAnswer answer(store.path());
    ShapeEditorProbe& editor = open();
    const struct {
        const char* what;
        bool writable;
        bool copyBlocked;
        std::string shown;
    } saves[] = {
        {"the store cannot be written", false, false, notSaved},
        {"written and copied", true, false, ""},
        {"written, its copy's place taken by a folder", true, true, notSaved},
        {"written and copied again", true, false, ""},
    };
    // One editor goes through all the saves, so each outcome has to replace the one before: the
    // text goes at the second save, returns at the third and goes again at the fourth.
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        Cascadoria::GameSettings::UserStoreBasePath = save.writable ? store.path() : content.path() + "/blocked";
        // A copy left by the round before would pass for a new one, so the place is emptied each
        // time.
        std::filesystem::remove_all(copyPlace);
        if (save.copyBlocked) {
            // A file can't replace a folder that has something in it, so the store is written and
            // only the copy fails.
            std::filesystem::create_directories(copyPlace + "/inside");
        }
        editor.press(10);
        EXPECT_EQ(save.shown, editor.saveOutcome());
        EXPECT_EQ(save.shown.empty(), readFile(copyPlace).find("<InteractiveObject>") != std::string::npos);
    }
}

TEST_F(ObjectEditorTest, PointButtons) {
    const Vector2 pentagon[] = {Vector2(0, 2), Vector2(2, 0), Vector2(1, -2), Vector2(-1, -2), Vector2(-2, 0)};
    content.write("Objects/five.hs",
                  "<InteractiveObject><Shapes><Shape><Point pos=\"0 2\"/><Point pos=\"2 0\"/><Point pos=\"1 -2\"/>"
                  "<Point pos=\"-1 -2\"/><Point pos=\"-2 0\"/></Shape></Shapes></InteractiveObject>");
    // An insert puts the midpoint between the selected point and its follower and selects it.
    // After the last point the follower is point 0: (-2, 0) and (0, 2) give (-1, 1) at index 5. A
    // delete must leave at least three points, so taking three of five changes nothing. In {1, 3,
    // 7} the 7 is dropped before counting; otherwise that delete would be refused as well.
    const struct {
        const char* what;
        std::set<int> selected;
        int button;
        std::vector<Vector2> points;
        std::set<int> selectedAfter;
    } cases[] = {
        {"insert after the last point", {4}, 5,
         {pentagon[0], pentagon[1], pentagon[2], pentagon[3], pentagon[4], Vector2(-1, 1)}, {5}},
        {"insert after point 1", {1}, 5,
         {pentagon[0], pentagon[1], Vector2(1.5f, -1), pentagon[2], pentagon[3], pentagon[4]}, {2}},
        {"insert with two selected", {1, 2}, 5,
         {pentagon[0], pentagon[1], pentagon[2], pentagon[3], pentagon[4]}, {1, 2}},
        {"delete 1 and 3", {1, 3}, 6, {pentagon[0], pentagon[2], pentagon[4]}, {}},
        {"delete down to two points", {0, 1, 2}, 6,
         {pentagon[0], pentagon[1], pentagon[2], pentagon[3], pentagon[4]}, {0, 1, 2}},
        {"indices past the shape are dropped", {1, 3, 7}, 6, {pentagon[0], pentagon[2], pentagon[4]}, {}},
        {"select all", {2}, 7, {pentagon[0], pentagon[1], pentagon[2], pentagon[3], pentagon[4]}, {0, 1, 2, 3, 4}},
        {"select none", {0, 1, 2, 3, 4}, 7,
         {pentagon[0], pentagon[1], pentagon[2], pentagon[3], pentagon[4]}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeEditorProbe& editor = open("/Objects/five.hs");
        ASSERT_EQ(editor.shape(), 0);
        editor.points() = c.selected;
        editor.press(c.button);
        const std::vector<Vector2>& points = editor.localShape(0);
        // Stops here on a wrong count, as the loop uses the same index for both lists.
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.points[i].x, 1e-5f);
            EXPECT_NEAR(points[i].y, c.points[i].y, 1e-5f);
        }
        EXPECT_EQ(editor.points(), c.selectedAfter);
        close();
    }
}

TEST_F(ObjectEditorTest, ShapeButtons) {
    ShapeEditorProbe& editor = open();
    editor.points() = {3};
    // Add, then cycle: 1, none, 0. Point 3 is past the new triangle's points.
    editor.press(2);
    EXPECT_EQ(editor.shape(), 1);
    EXPECT_TRUE(editor.points().empty());
    editor.press(4);
    EXPECT_EQ(editor.shape(), -1);
    editor.press(4);
    EXPECT_EQ(editor.shape(), 0);
    editor.points() = {3};
    editor.press(4);
    EXPECT_EQ(editor.shape(), 1);
    EXPECT_TRUE(editor.points().empty());
    // Deleting leaves no shape selected instead of moving on to the one that remains.
    editor.press(3);
    EXPECT_EQ(editor.shape(), -1);
    EXPECT_EQ(editor.object()->getShapeCount(), 1);
    close();

    // No file of this name is written, so the editor has no shapes and cycling stays at -1.
    ShapeEditorProbe& empty = open("/Objects/none.hs");
    EXPECT_EQ(empty.shape(), -1);
    empty.press(4);
    EXPECT_EQ(empty.shape(), -1);
}

TEST_F(ObjectEditorTest, ASnappedDragRoundsToTheGrid) {
    ShapeEditorProbe& editor = open();
    editor.snap() = true;
    editor.points() = {2};
    const Vector2 from = at(Vector2(1.0f, 1.0f));
    ScreenManager::touchDown(0, from);
    frames(2);
    const Vector2 to = at(Vector2(1.26f, 0.96f));
    ScreenManager::touchMoved(0, to, from);
    frames(1);
    // Each coordinate goes to the nearest tenth: 1.26 to 1.3 and 0.96 to 1.0.
    EXPECT_NEAR(editor.localShape(0)[2].x, 1.3f, 1e-4f);
    EXPECT_NEAR(editor.localShape(0)[2].y, 1.0f, 1e-4f);
    ScreenManager::touchUp(0, to);
    frames(1);
    // The other points stay.
    EXPECT_NEAR(editor.localShape(0)[1].x, 1.0f, 1e-6f);
    EXPECT_NEAR(editor.localShape(0)[1].y, -1.0f, 1e-6f);
}

TEST_F(ObjectEditorTest, ASnappedTurnGoesInFiveDegreeSteps) {
    const struct {
        float turn;
        float expected;
    } cases[] = {{7.0f, 5.0f}, {8.0f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        ShapeEditorProbe& editor = open();
        editor.snap() = true;
        editor.points() = {0, 1, 2, 3};
        const Vector2 centre(640.0f, 360.0f);
        const Vector2 first = centre - Vector2(100.0f, 0.0f);
        Vector2 second = centre + Vector2(100.0f, 0.0f);
        ScreenManager::touchDown(0, Vector2(first.x / 1280.0f, first.y / 720.0f));
        frames(1);
        ScreenManager::touchDown(1, Vector2(second.x / 1280.0f, second.y / 720.0f));
        frames(2);
        const float a = c.turn * kPi / 180.0f;
        // The second finger moves on a circle of radius 200 about the first, so their distance
        // stays the same and the gesture turns without scaling.
        const Vector2 turned = first + Vector2(200.0f * std::cos(a), 200.0f * std::sin(a));
        ScreenManager::touchMoved(1, Vector2(turned.x / 1280.0f, turned.y / 720.0f),
                                  Vector2(second.x / 1280.0f, second.y / 720.0f));
        frames(2);
        const Vector2 corner = editor.localShape(0)[2];
        // Corner 2 starts at (1, 1), which is 45 degrees. A turn of 7 goes to the nearest step, 5,
        // and one of 8 to 10. Screen y runs down and world y up, so only the size of the turn is
        // compared, not its sign.
        const float degrees = std::atan2(corner.y, corner.x) * 180.0f / kPi;
        EXPECT_NEAR(std::fabs(degrees - 45.0f), c.expected, 1e-2f);
        // An unchanged distance from the origin shows that the box was neither scaled nor shifted.
        EXPECT_NEAR(corner.length(), std::sqrt(2.0f), 1e-4f);
        close();
    }
}

// Read back from a 64 x 36 screen: 16/3 pixels a world unit.
TEST_F(ObjectEditorTest, TheSelectedShapesPointsShowRedWhenPickedAndGreyOtherwise) {
    content.write("Objects/square.hs",
                  "<InteractiveObject><Shapes><Shape><Point pos=\"-1 -1\"/><Point pos=\"1 -1\"/>"
                  "<Point pos=\"1 1\"/><Point pos=\"-1 1\"/></Shape></Shapes></InteractiveObject>");
    // Set before open() so that the editor starts with it. The proportions are those of 1280 x
    // 720, so the view stays 12 by 6.75 units.
    ScreenCoord::setScreenResolution(Vector2(64.0f, 36.0f));
    ShapeEditorProbe& editor = open("/Objects/square.hs");
    editor.points() = {2};
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    // glClear obeys the colour mask, so all channels are switched on first, or old pixels could
    // survive in the image that is checked.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    GraphicsGL::getState() = GraphicsGL::State();
    GraphicsGL::setViewport(0, 0, 64, 36);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The screen draws with the blending that the editor below it left.
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    editor.draw(0);
    glFinish();
    // The world's origin falls on pixel (32, 18) and a unit is 5.33 pixels, so point 2 lands at x
    // = 37.3 and row 23.3, and point 3 at x = 26.7 in the same row.
    const TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    // Point 2 at (1, 1), point 3 at (-1, 1); rows counted from the bottom.
    const TestSupport::HeadlessGLContext::Pixel picked = context.pixel(37, 23);
    const TestSupport::HeadlessGLContext::Pixel other = context.pixel(26, 23);
    EXPECT_GT(picked[0], 200);
    EXPECT_LT(picked[1], 60);
    // Unpicked points are grey, with all three channels near 128, whereas the picked one has
    // strong red and little green.
    EXPECT_NEAR(other[0], 128, 12);
    EXPECT_NEAR(other[1], 128, 12);
    EXPECT_NEAR(other[2], 128, 12);
    // Inside the square, away from the outline: only the dark backdrop.
    const TestSupport::HeadlessGLContext::Pixel inside = context.pixel(32, 18);
    EXPECT_LT(inside[0], 40);
}

}  // namespace
