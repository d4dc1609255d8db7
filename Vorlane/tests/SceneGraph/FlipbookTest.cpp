/*
 * Checks how a flipbook file becomes a texture, a list of cells with durations, and a current
 * frame that moves with time. Tests write a small XML file that names a real PNG sheet, load it
 * through the constructor, then read the frames or call update with chosen steps. Broken input is
 * covered as well: the errors are counted through a log capture, and the flipbook must still
 * answer its getters and accept updates.
 */
#include "SceneGraph/Flipbook.h"

#include "ContentFixture.h"

#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vorlane::Flipbook;
using Vorlane::Rect;

namespace {

class FlipbookTest : public SceneGraphTest::ContentFixture {
protected:
    void SetUp() override {
        SceneGraphTest::ContentFixture::SetUp();
        // The base SetUp runs first because loading needs its GL context and managers. The full
        // path is kept, since it goes into each book and is compared with the texture's file name.
        sheet = writePng("Textures/sheet.png", 64, 32);
    }

    // A flipbook file with the given root attributes (the texture is added) and frames.
    std::string writeBook(const std::string& attributes, const std::string& frames) {
        return write("book.xml", "<?xml version=\"1.0\"?>\n<Flipbook texture=\"" + sheet + "\" " + attributes +
                                     ">\n" + frames + "</Flipbook>\n");
    }

    std::string sheet;
};

// Cells are numbered from the top left along each row. With 4 columns and 2 rows, image 5 is
// column 5 % 4 = 1 and row 5 / 4 = 1, so it starts at (0.25, 0.5) in texture units. The Other
// element is skipped, which leaves three frames out of four elements.
TEST_F(FlipbookTest, FramesNameCellsRowByRow) {
    Flipbook book(writeBook("tiling=\"4 2\"",
                            "<Frame img=\"0\"/>\n<Frame img=\"5\"/>\n<Other img=\"1\"/>\n<Frame img=\"7\"/>\n"));
    ASSERT_TRUE(book.getTexture());
    EXPECT_EQ(book.getTexture()->getFileName(), sheet);
    EXPECT_TRUE(book.getTexture()->isValid());

    const Rect expected[] = {Rect(0, 0, 0.25f, 0.5f), Rect(0.25f, 0.5f, 0.25f, 0.5f), Rect(0.75f, 0.5f, 0.25f, 0.5f)};
    ASSERT_EQ(book.getFrames().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Rect& cell = book.getFrames()[i].cell;
        EXPECT_FLOAT_EQ(cell.upper_left.x, expected[i].upper_left.x) << i;
        EXPECT_FLOAT_EQ(cell.upper_left.y, expected[i].upper_left.y) << i;
        EXPECT_FLOAT_EQ(cell.size.x, expected[i].size.x) << i;
        EXPECT_FLOAT_EQ(cell.size.y, expected[i].size.y) << i;
    }
    EXPECT_EQ(book.getCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(book.getCurrentCell().size.x, 0.25f);
}

// 2.9 by 1.5 becomes 2 columns by 1 row, so image 1 starts halfway across and is as high as the
// sheet.
TEST_F(FlipbookTest, TilingIsTruncatedToWholeCells) {
    Flipbook book(writeBook("tiling=\"2.9 1.5\"", "<Frame img=\"1\"/>\n"));
    ASSERT_EQ(book.getFrames().size(), 1u);
    EXPECT_FLOAT_EQ(book.getFrames()[0].cell.upper_left.x, 0.5f);
    EXPECT_FLOAT_EQ(book.getFrames()[0].cell.size.y, 1.0f);
}

// A frame's own duration wins over the root's defaultDuration, which wins over the built-in 0.1.
// The third case sets both to show that order.
TEST_F(FlipbookTest, DurationsComeFromTheFrameTheRootOrTheDefault) {
    struct Case {
        const char* root;
        const char* frame;
        float duration;
    };
    const Case cases[] = {
        {"", "", 0.1f},
        {"defaultDuration=\"0.3\"", "", 0.3f},
        {"defaultDuration=\"0.3\"", "duration=\"0.05\"", 0.05f},
        {"", "duration=\"2\"", 2.0f},
    };
    for (const Case& c : cases) {
        Flipbook book(writeBook(std::string("tiling=\"2 2\" ") + c.root,
                                std::string("<Frame img=\"3\" ") + c.frame + "/>\n"));
        ASSERT_EQ(book.getFrames().size(), 1u) << c.root << c.frame;
        EXPECT_FLOAT_EQ(book.getFrames()[0].duration, c.duration) << c.root << c.frame;
    }
}

// Steps and durations are sums of powers of two, so no rounding shifts a frame change. At 0.0625 a
// step, frame 1 shows for 4 updates, frame 2 for 6 and frame 0 for 2. A frame whose time left has
// just reached 0 is still shown until the next update.
TEST_F(FlipbookTest, SteppingShowsEachFrameForItsDuration) {
    Flipbook book(writeBook("tiling=\"4 1\"",
                            "<Frame img=\"0\" duration=\"0.125\"/>\n<Frame img=\"1\" duration=\"0.25\"/>\n"
                            "<Frame img=\"2\" duration=\"0.375\"/>\n"));
    // The time left starts at 0, so the first step already moves on to frame 1.
    const int expected[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 1};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i) {
        book.update(0.0625f);
        EXPECT_EQ(book.getCurrentFrame(), expected[i]) << "after update " << i + 1;
    }
}

TEST_F(FlipbookTest, ALongStepPassesSeveralFrames) {
    const std::string frames = "<Frame img=\"0\"/>\n<Frame img=\"1\"/>\n<Frame img=\"2\"/>\n";
    Flipbook book(writeBook("tiling=\"3 1\" defaultDuration=\"0.125\"", frames));
    // 1.0 / 0.125 is 8 frame changes from frame 0, and 8 % 3 = 2. The last duration is used up
    // exactly, so the time left is 0 and frame 2 is still current.
    book.update(1.0f);
    EXPECT_EQ(book.getCurrentFrame(), 2);
    EXPECT_FLOAT_EQ(book.getTimeLeft(), 0.0f);

    // Eight billion whole cycles in one step end where they began, and at once.
    Flipbook huge(writeBook("tiling=\"3 1\" defaultDuration=\"0.125\"", frames));
    // One cycle lasts 3 * 0.125 = 0.375, and 3.0e9 / 0.375 is 8e9. Walking through the frames one
    // by one would take 24 billion changes, so whole cycles have to be dropped first.
    huge.update(3.0e9f);
    EXPECT_EQ(huge.getCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(huge.getTimeLeft(), 0.0f);
}

TEST_F(FlipbookTest, NegativeOrUndefinedStepsGoNowhere) {
    Flipbook book(writeBook("tiling=\"2 1\"", "<Frame img=\"0\"/>\n<Frame img=\"1\"/>\n"));
    // Moves to frame 1 with 0.05 of its 0.1 left, a state in which a wrongly applied step would
    // show.
    book.update(0.05f);
    const float left = book.getTimeLeft();
    book.update(-1.0f);
    book.update(std::nanf(""));
    book.update(INFINITY);
    EXPECT_EQ(book.getCurrentFrame(), 1);
    EXPECT_FLOAT_EQ(book.getTimeLeft(), left);
    // 0.1 is more than the 0.05 left, so the book moves on and wraps to frame 0; the refused steps
    // have not stopped it.
    book.update(0.1f);
    EXPECT_EQ(book.getCurrentFrame(), 0);
}

TEST_F(FlipbookTest, UnusableFilesGiveAnEmptyFlipbookAndAnError) {
    struct Case {
        const char* what;
        std::string contents;
    };
    const std::string good = "<Frame img=\"0\"/>\n";
    // The "half a row" case fails because 0.5 is cut to 0 rows, just as the tiling test cuts 1.5
    // to 1.
    const Case cases[] = {
        {"not XML", "this is not a flipbook"},
        {"another root", "<?xml version=\"1.0\"?>\n<Sprite tiling=\"1 1\" texture=\"" + sheet + "\"/>\n"},
        {"no tiling", "<Flipbook texture=\"" + sheet + "\">" + good + "</Flipbook>"},
        {"no columns", "<Flipbook tiling=\"0 2\" texture=\"" + sheet + "\">" + good + "</Flipbook>"},
        {"half a row", "<Flipbook tiling=\"3 0.5\" texture=\"" + sheet + "\">" + good + "</Flipbook>"},
        {"negative rows", "<Flipbook tiling=\"2 -4\" texture=\"" + sheet + "\">" + good + "</Flipbook>"},
        {"no texture", "<Flipbook tiling=\"1 1\">" + good + "</Flipbook>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture has to exist before the flipbook, because the errors are logged while the
        // constructor loads the file.
        VorlaneTest::LogCapture log;
        TestSupport::CapturedOutput out(1);
        Flipbook book(write("broken.xml", c.contents));
        EXPECT_GE(log.errorCount(), 1u);
        EXPECT_FALSE(book.hasFrames());
        EXPECT_FALSE(book.getTexture());
        book.update(0.5f);
        EXPECT_EQ(book.getCurrentFrame(), 0);
        // Without frames the current cell is still usable and spans the full width of the texture.
        EXPECT_EQ(book.getCurrentCell().size.x, 1.0f);
    }
    VorlaneTest::LogCapture log;
    TestSupport::CapturedOutput out(1);
    Flipbook missing(dir.file("missing.xml"));
    EXPECT_GE(log.errorCount(), 1u);
    EXPECT_FALSE(missing.hasFrames());
}

TEST_F(FlipbookTest, BadFrameValuesAreLoggedAndMended) {
    VorlaneTest::LogCapture log;
    Flipbook book(writeBook("tiling=\"2 2\" defaultDuration=\"-1\"",
                            "<Frame img=\"0\" duration=\"0\"/>\n<Frame img=\"1\" duration=\"-0.5\"/>\n"
                            "<Frame img=\"-1\"/>\n<Frame img=\"4\"/>\n<Frame img=\"3\" duration=\"0.2\"/>\n"));
    // Two frames left the sheet, three durations were not positive.
    EXPECT_EQ(log.errorCount(), 5u);
    ASSERT_EQ(book.getFrames().size(), 3u);
    // The root default was refused too, so these frames fall back to the built-in 0.1.
    EXPECT_FLOAT_EQ(book.getFrames()[0].duration, 0.1f);
    EXPECT_FLOAT_EQ(book.getFrames()[1].duration, 0.1f);
    EXPECT_FLOAT_EQ(book.getFrames()[2].duration, 0.2f);
    EXPECT_FLOAT_EQ(book.getFrames()[2].cell.upper_left.x, 0.5f);
    // Nothing is checked afterwards: the long step only has to return, which relies on the mended
    // durations being positive.
    book.update(10.0f);
}

TEST_F(FlipbookTest, AFileWithoutFramesIsReportedAndStaysStill) {
    VorlaneTest::LogCapture log;
    Flipbook book(writeBook("tiling=\"1 1\"", ""));
    EXPECT_TRUE(log.contains("has no frames"));
    EXPECT_FALSE(book.hasFrames());
    book.update(1.0f);
    EXPECT_EQ(book.getCurrentFrame(), 0);
    // A flipbook that never loaded a file must take an update just like one whose file had no
    // frames.
    Flipbook unloaded;
    unloaded.update(1.0f);
    EXPECT_FALSE(unloaded.getTexture());
}

}  // namespace
