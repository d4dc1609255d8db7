/*
 * Drives the object palette screen through the real ScreenManager and checks its layout, its
 * picking and its scrolling. The fixture writes small object files into a temporary content
 * folder, and a listing service replies to the request the palette sends on entering. A test
 * therefore sets the listing before it calls open(), which pushes the palette and runs one frame.
 * After that it reads or moves the palette's objects through a probe subclass, feeds in canvas
 * events and compares the screen stack, the log and the objects' places.
 */
#include "Screens/Screen_EditorObjectSelect.h"

#include "Interactive/InteractiveObject.h"
#include "Screens/Screen_Editor.h"
#include "Support/ScreenFlow.h"

#include "ContentTools/PngFile.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "Utilities/BroadcastManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::InteractiveObject;
using Cascadoria::Screen_EditorObjectSelect;

namespace {

// Hands out protected members by reference, so a test can read them and also lay objects where it
// wants them. The fixture's screen factory must make this class for name 9, because open() casts
// to it unchecked.
class PaletteProbe : public Screen_EditorObjectSelect {
public:
    Palette& palette() { return mObjects; }
    Vector2& camera() { return mCameraPos; }
    Vector2& velocity() { return mScrollVelocity; }
    // Builds the event of canvas widget 0, the id the fixture's layout gives it. For a tap, x and
    // y are a place in screen pixels; for a drag they are the movement in pixels.
    void canvas(int kind, float x, float y) {
        Widget::WidgetActionRet action;
        action.valInt1 = kind;
        action.valFloat1 = x;
        action.valFloat2 = y;
        handleEvent(0, action, nullptr);
    }
};

// Answers the file-listing request at once with the listing the test set.
class ListingService : public MessageReceiver {
public:
    ListingService() : MessageReceiver(MC_GAME) {}
    int messageRx(const Message& message) override {
        // The reply goes out from inside the handling of the request, so the listing has to be
        // complete before the palette is opened.
        if (message.mID == Screen_EditorObjectSelect::FileListRequest && answer) {
            Message reply(MC_GAME, Screen_EditorObjectSelect::FileListReply);
            reply.mProperties = listing;
            BroadcastManager::getInstancePtr()->messageTx(reply);
        }
        return 0;
    }
    // Writes the reply in the form the palette reads: {"a.hs", "b.hs"} becomes count = 2, "0" =
    // a.hs and "1" = b.hs. It starts from an empty list, so a shorter listing keeps no entries of
    // a longer one set before.
    void list(const std::vector<std::string>& files) {
        listing = PropertyList();
        listing.setValueForKey("count", Property(static_cast<int>(files.size())));
        for (size_t i = 0; i < files.size(); ++i) {
            listing.setValueForKey(std::to_string(i), Property(files[i]));
        }
    }
    bool answer = true;
    PropertyList listing;
};

// A 1280 x 720 screen (a view of 64 x 36 world units) and a content folder of object files,
// each a box of the given size centred on its origin.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        // The GL entry points can only be fetched with a working context, so a failure here ends
        // the set-up before they are touched.
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        // The managers outlive a single test. Deleting this one makes the next getInstancePtr()
        // start without the base path of an earlier test's folder, and the texture cache is
        // emptied for the same reason.
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
        FileManager::getInstancePtr()->addBasePath(content.path(), 1);
        content.write("Data/SN_EditorObjectSelect.xml",
                      "<Widgets><Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\"/></Widgets>");
    }

    void TearDown() override {
        // The screens go first, while the file manager and the textures they were loaded with
        // still exist.
        ScreenManager::shutdown();
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
    }

    // A size of 4 x 2 gives the corners (-2, -1), (2, -1), (2, 1) and (-2, 1), counter-clockwise
    // from the lower left. The extra text goes into the default properties as it is, so it must be
    // well-formed XML.
    void writeBox(const std::string& name, const Vector2& size, const std::string& extra = "") {
        const Vector2 h = size * 0.5f;
        // snprintf cuts off what does not fit. The fixed text takes 64 characters, and eight
        // numbers such as -30.000000 add 80, so the sizes used here stay well inside.
        char shape[256];
        std::snprintf(shape, sizeof shape,
                      "<Point pos=\"%f %f\"/><Point pos=\"%f %f\"/><Point pos=\"%f %f\"/><Point pos=\"%f %f\"/>",
                      -h.x, -h.y, h.x, -h.y, h.x, h.y, -h.x, h.y);
        content.write("Objects/" + name + ".hs", "<InteractiveObject><Shapes><Shape>" + std::string(shape) +
                                                     "</Shape></Shapes><DefaultProperties>" + extra +
                                                     "</DefaultProperties></InteractiveObject>");
    }

    PaletteProbe& open() {
        // The push has to be committed and a frame run before the screen is looked up by name and
        // its palette is read.
        ScreenManager::pushScreen(9);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        return *static_cast<PaletteProbe*>(ScreenManager::getScreenWithName(9));
    }

    // World y grows upwards, so the minimum of the box is its lower left corner.
    static Vector2 lowerLeft(InteractiveObject* object) { return object->getAABB().min; }

    TestSupport::TempDir content;
    VorlaneTest::LogCapture log;
    ListingService service;
    // Name 8 makes a real editor, which the tap test needs as the receiver of the picked object.
    KDRTest::ScreenFlow flow{{{9u, []() -> GameScreen* { return new PaletteProbe(); }},
                              {8u, []() -> GameScreen* { return new Cascadoria::Screen_Editor(); }}}};
};

TEST_F(PaletteTest, EnterAsksForTheObjectFiles) {
    // Without a reply the palette stays empty, and the request can be checked alone. The recorder
    // writes a property as key=type:value, with s for a string.
    service.answer = false;
    open();
    ASSERT_FALSE(flow.messages.empty());
    EXPECT_EQ(flow.messages[0],
              (KDRTest::SentMessage{3u, {"dir=s:/Content/Objects", "extension=s:hs"}}));
}

// Row one starts at x = -28 and leaves 4 units between objects: a ends at -24, b runs from -20 to
// -10, c from -6 to 24. The next place, 28, has no room for 4 more units. A lower edge is the
// row's top minus 4 minus the tallest height so far: a gets 14 - 4 - 2 = 8, b and c get 14 - 4 - 6
// = 4. The next top is 4 lower again, at 0, which puts f at -8.
TEST_F(PaletteTest, RowsFillFromTheTopLeftAndSinkToTheirTallestObject) {
    writeBox("a", Vector2(4.0f, 2.0f));
    writeBox("b", Vector2(10.0f, 6.0f));
    writeBox("c", Vector2(30.0f, 4.0f));
    writeBox("hidden", Vector2(4.0f, 4.0f), "<Property name=\"IgnoreInEditorObjectSelect\" value=\"1\"/>");
    writeBox("f", Vector2(4.0f, 4.0f));
    writeBox("wide", Vector2(60.0f, 2.0f));
    // The listed paths differ in form on purpose: the keys below show that just the last part
    // counts and is looked up under /Objects.
    service.list({"/Content/Objects/a.hs", "b.hs", "deep/folder/c.hs", "hidden.hs", "f.hs", "wide.hs"});
    PaletteProbe& palette = open();
    // Left bound -28, right bound 28, first row top 14.
    const std::map<std::string, Vector2> expected = {
        {"/Objects/a.hs", Vector2(-28.0f, 8.0f)},
        {"/Objects/b.hs", Vector2(-20.0f, 4.0f)},
        {"/Objects/c.hs", Vector2(-6.0f, 4.0f)},
        // The ignored object takes no place: f starts a row where it would have gone.
        {"/Objects/f.hs", Vector2(-28.0f, -8.0f)},
        // Wider than a row: a row of its own at the left bound.
        {"/Objects/wide.hs", Vector2(-28.0f, -18.0f)},
    };
    ASSERT_EQ(palette.palette().size(), expected.size());
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.first);
        // The key is checked before it is used, because operator[] would insert an empty entry for
        // a missing one and get() would then give null.
        ASSERT_EQ(palette.palette().count(entry.first), 1u);
        const Vector2 corner = lowerLeft(palette.palette()[entry.first].get());
        EXPECT_NEAR(corner.x, entry.second.x, 1e-4f);
        EXPECT_NEAR(corner.y, entry.second.y, 1e-4f);
    }
}

TEST_F(PaletteTest, AListingWithGapsOrOddNamesFillsWhatItCan) {
    writeBox("a", Vector2(4.0f, 2.0f));
    writeBox("b", Vector2(4.0f, 2.0f));
    const struct {
        const char* what;
        PropertyList listing;
        std::vector<std::string> keys;
    } cases[] = {
        {"no count", PropertyList(), {}},
        {"count 0", [] { PropertyList l; l.setValueForKey("count", Property(0)); return l; }(), {}},
        {"a missing entry and names that are no file",
         [] {
             PropertyList l;
             // Six entries are announced, but "1" is absent and "2" to "4" end in no usable file
             // name. The entry at "5" must still be read, so a gap may not end the loop.
             l.setValueForKey("count", Property(6));
             l.setValueForKey("0", Property("a.hs"));
             l.setValueForKey("2", Property("dir/"));
             l.setValueForKey("3", Property("dir/.."));
             l.setValueForKey("4", Property("."));
             l.setValueForKey("5", Property("b.hs"));
             return l;
         }(),
         {"/Objects/a.hs", "/Objects/b.hs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.listing = c.listing;
        PaletteProbe& palette = open();
        std::vector<std::string> keys;
        for (const auto& entry : palette.palette()) {
            keys.push_back(entry.first);
        }
        EXPECT_EQ(keys, c.keys);
        // The palette is taken off the stack so that the next case opens a new one, which sends
        // its own request.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
}

TEST_F(PaletteTest, AFileListedTwiceKeepsItsFirstPlace) {
    writeBox("a", Vector2(4.0f, 2.0f));
    writeBox("b", Vector2(4.0f, 2.0f));
    // The third entry has another folder but the same last part, so it leads to the same key as
    // the first. Placed anew it would land at x = -12, after b, instead of keeping -28.
    service.list({"a.hs", "b.hs", "other/a.hs"});
    PaletteProbe& palette = open();
    ASSERT_EQ(palette.palette().size(), 2u);
    EXPECT_NEAR(lowerLeft(palette.palette()["/Objects/a.hs"].get()).x, -28.0f, 1e-4f);
    EXPECT_TRUE(log.contains("listed twice"));
}

TEST_F(PaletteTest, ATapHandsTheFirstObjectByPathToTheEditorAndCloses) {
    writeBox("b", Vector2(4.0f, 4.0f));
    writeBox("a", Vector2(4.0f, 4.0f));
    writeBox("ground", Vector2(4.0f, 4.0f));
    writeBox("spout", Vector2(1.0f, 1.0f), "<Property name=\"Type\" value=\"spout\"/>");
    LevelGen::Level level;
    std::string error;
    ASSERT_TRUE(LevelGen::buildLevel("map\n####\n####\n", level, error)) << error;
    std::vector<unsigned char> png;
    ASSERT_TRUE(ContentTools::encodePng(level.image, png));
    content.write("Levels/small.png", std::string(png.begin(), png.end()));
    content.write("Levels/small.xml", level.metafile);
    PropertyList editorList;
    editorList.setValueForKey("Level", Property("/Levels/small.png"));
    // The editor goes on the stack before the palette, since the palette hands the picked object
    // to an editor that is already there.
    ScreenManager::pushScreen(8, editorList);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    auto* editor = static_cast<Cascadoria::Screen_Editor*>(ScreenManager::getScreenWithName(8));
    ASSERT_TRUE(editor && editor->isLevelLoaded());
    const size_t before = editor->getWorld()->getInteractiveObjectList().size();

    // b is listed before a, so a pick by listing order would return b and the test would fail.
    service.list({"b.hs", "spout.hs", "a.hs"});
    PaletteProbe& palette = open();
    // b and a laid over each other: a sorts first.
    palette.palette()["/Objects/b.hs"]->setPosition(Vector2(0.0f, 0.0f));
    // b now covers -2 to 2 and a covers -1 to 3 on both axes, so both contain (0, 0). The small
    // spout at (20, 10) stays clear of the tap.
    palette.palette()["/Objects/a.hs"]->setPosition(Vector2(1.0f, 1.0f));
    palette.palette()["/Objects/spout.hs"]->setPosition(Vector2(20.0f, 10.0f));
    // The sheet's centre (0, 0) is the screen's centre.
    palette.canvas(Widget_Canvas::CE_TAP, 640.0f, 360.0f);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{8u});
    const auto& objects = editor->getWorld()->getInteractiveObjectList();
    ASSERT_EQ(objects.size(), before + 1);
    // A new object is appended to the world's list, so the last entry is the one the tap handed
    // over.
    EXPECT_EQ(objects.back()->getFilename(), "/Objects/a.hs");
}

TEST_F(PaletteTest, ATapOnEmptySheetDoesNothingAndWithoutTheEditorOnlyCloses) {
    writeBox("a", Vector2(4.0f, 4.0f));
    service.list({"a.hs"});
    flow.place(3u);
    PaletteProbe& palette = open();
    // At 20 pixels per unit this is (28, -17) in the world, while a still lies in the first row
    // with its corner at (-28, 6).
    palette.canvas(Widget_Canvas::CE_TAP, 1200.0f, 700.0f);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3u, 9u}));
    // Now a lies under the screen's centre, so the second tap hits it. With no editor on the stack
    // the palette logs that and still closes.
    palette.palette()["/Objects/a.hs"]->setPosition(Vector2(0.0f, 0.0f));
    palette.canvas(Widget_Canvas::CE_TAP, 640.0f, 360.0f);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{3u});
    EXPECT_TRUE(log.contains("no level editor"));
}

TEST_F(PaletteTest, BackTwiceClosesOnce) {
    flow.place(3u);
    // Two screens lie below, so a second pop would show as a missing 4.
    flow.place(4u);
    PaletteProbe& palette = open();
    palette.backKeyPressed();
    palette.backKeyPressed();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3u, 4u}));
}

TEST_F(PaletteTest, TheSheetFollowsADragAndGlidesOn) {
    PaletteProbe& palette = open();
    // 72 pixels down the 720-pixel screen: a tenth of the 36 units shown.
    palette.canvas(Widget_Canvas::CE_DRAG, 0.0f, 72.0f);
    EXPECT_NEAR(palette.velocity().y, 3.6f, 1e-4f);
    // Each frame adds the velocity to the camera and then damps it by 0.95: the camera goes 0,
    // 3.6, 7.02 while the velocity goes 3.6, 3.42, 3.249.
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_NEAR(palette.camera().y, 3.6f + 3.6f * 0.95f, 1e-3f);
    EXPECT_NEAR(palette.velocity().y, 3.6f * 0.95f * 0.95f, 1e-4f);
    // A new touch stops the glide at once and completely, hence the exact comparison with 0.
    palette.touchDown(0, Vector2(0.5f, 0.5f));
    EXPECT_EQ(palette.velocity().y, 0.0f);
}

}  // namespace
