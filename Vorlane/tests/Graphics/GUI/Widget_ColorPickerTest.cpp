/*
 * Checks a colour grid in three ways: by asking a bare picker, by sending touches through a
 * WidgetManager, and by drawing and reading pixels back. A swatch is known by row and column or by
 * a single index, row * columns + column, with -1 for none. A change of selection waits inside the
 * picker until the next update, which hands it over once, with the index in valInt1 and valBool
 * telling a fired choice from a mere move. Tests therefore run an update after each touch before
 * they look at a result.
 */
#include "GuiFontFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_ColorPicker.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

const float kColorPickerFrameSeconds = 0.03125f;

// "<index> fired|moved", or "" when the picker reported nothing.
std::string step(WidgetManager& manager, RecordingHandler& handler) {
    // Cleared first, so that an empty list after the update really means that this frame reported
    // nothing.
    handler.events.clear();
    manager.update(kColorPickerFrameSeconds);
    if (handler.events.empty()) {
        return "";
    }
    const Widget::WidgetActionRet& ret = handler.events.back();
    return std::to_string(ret.valInt1) + (ret.valBool ? " fired" : " moved");
}

// A 200 by 120 picker of 10 columns and 5 rows with 10 pixels of padding at (300, 200):
// swatches of 18 by 20, the grid's upper left at (210, 150).
class ColorPickerFingerTest : public ::testing::Test {
protected:
    // The picker's upper left is (300 - 100, 200 - 60) = (200, 140), and the padding moves the
    // grid to (210, 150). Swatches are (200 - 20) / 10 = 18 wide and (120 - 20) / 5 = 20 high.
    ColorPickerFingerTest()
        : manager(&handler, Vector2(1280, 720)),
          picker(new Widget_ColorPicker(6, Vector2(300, 200), Vector2(200, 120), 10, 5, 0.5f, 10,
                                        SharedPtr<Texture>(), SharedPtr<Texture>(), SharedPtr<Texture>())) {
        manager.addWidget(picker, 0);
    }

    // The centre of a swatch on the screen.
    static Vector2 swatchCentre(int row, int column) { return Vector2(210 + 18 * column + 9, 150 + 20 * row + 10); }

    // The leading :: is needed: inside the class, plain step finds this member, which takes no
    // arguments, and hides the free function.
    std::string step() { return ::step(manager, handler); }

    // Declared before the manager, which keeps its address, so that it is built first and
    // destroyed last.
    RecordingHandler handler;
    WidgetManager manager;
    Widget_ColorPicker* picker;
};

TEST(ColorPickerTest, SwatchesAreTheGridLessItsPaddingDividedByTheCounts) {
    struct Case {
        Vector2 size;
        int columns, rows, padding;
        Vector2 swatch;
    };
    // Padding is taken off on both sides: (200 - 2 * 10) / 10 = 18, and (64 - 2 * 2) / 1 = 60.
    const Case cases[] = {
        {Vector2(200, 120), 10, 5, 10, Vector2(18, 20)},
        {Vector2(200, 120), 10, 5, 0, Vector2(20, 24)},
        {Vector2(64, 64), 1, 1, 2, Vector2(60, 60)},
    };
    for (const Case& c : cases) {
        Widget_ColorPicker picker(1, Vector2(), c.size, c.columns, c.rows, 0.5f, c.padding, SharedPtr<Texture>(),
                                  SharedPtr<Texture>(), SharedPtr<Texture>());
        EXPECT_EQ(picker.getSwatchSize(), c.swatch) << c.columns << " by " << c.rows;
    }
}

TEST(ColorPickerTest, RowsRunFromPaleThroughThePureHueToDarkAndTheLastColumnIsGrey) {
    Widget_ColorPicker picker(1, Vector2(), Vector2(200, 120), 10, 5, 0.5f);
    struct Row {
        float saturation, value, greyValue;
    };
    // Row 2 is the middle and holds the pure hue. Above it the saturation drops by 0.25 a row,
    // below it the value does, and the grey is 1 - row / 4.
    const Row rows[] = {{0.5f, 1, 1}, {0.75f, 1, 0.75f}, {1, 1, 0.5f}, {1, 0.75f, 0.25f}, {1, 0.5f, 0}};
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Hues are spread over the nine coloured columns only, 40 degrees apart. The last one
            // is 320, so red does not come round again at 360.
            EXPECT_EQ(picker.getSwatchColor(row, column),
                      Color::fromHSV(column / 9.0f * 360.0f, rows[row].saturation, rows[row].value))
                << "row " << row << " column " << column;
        }
        EXPECT_EQ(picker.getSwatchColor(row, 9), Color::fromHSV(0, 0, rows[row].greyValue)) << "grey row " << row;
    }
    EXPECT_EQ(picker.getSwatchColor(2, 0), Color::Red);
    EXPECT_EQ(picker.getSwatchColor(0, 9), Color::White);
    EXPECT_EQ(picker.getSwatchColor(4, 9), Color::Black);
}

TEST(ColorPickerTest, ASingleRowIsThePureHueAndASingleColumnIsTheGreyRamp) {
    // Of three columns two carry hues, 0 and 180, and the third is grey. A lone row counts as the
    // middle one, so its grey is 0.5.
    Widget_ColorPicker oneRow(1, Vector2(), Vector2(100, 20), 3, 1, 0.5f);
    EXPECT_EQ(oneRow.getSwatchColor(0, 0), Color::Red);
    EXPECT_EQ(oneRow.getSwatchColor(0, 1), Color::fromHSV(180, 1, 1));
    EXPECT_EQ(oneRow.getSwatchColor(0, 2), Color::fromHSV(0, 0, 0.5f));

    // With one column there is no room for hues, and the three rows run through the greys 1, 0.5
    // and 0.
    Widget_ColorPicker oneColumn(1, Vector2(), Vector2(20, 100), 1, 3, 0.5f);
    EXPECT_EQ(oneColumn.getSwatchColor(0, 0), Color::White);
    EXPECT_EQ(oneColumn.getSwatchColor(2, 0), Color::Black);
}

TEST(ColorPickerTest, ChangingTheCountsResizesTheGrid) {
    Widget_ColorPicker picker(1, Vector2(), Vector2(200, 120));
    EXPECT_EQ(picker.getSelectedIndex(), -1) << "no grid yet";
    // The setters come one by one, so the picker passes through states with only one count set;
    // the grid is checked once both are there.
    picker.setEdgeAmount(0.5f);
    picker.setColumnCount(10);
    picker.setRowCount(5);
    EXPECT_EQ(picker.getSwatchSize(), Vector2(20, 24));
    EXPECT_EQ(picker.getSwatchColor(4, 9), Color::Black);
    // Twenty columns leave 19 hues, so column 10 sits at 360 * 10 / 19, about 189.5 degrees, and
    // the grey moves to column 19.
    picker.setColumnCount(20);
    EXPECT_EQ(picker.getSwatchColor(4, 19), Color::Black);
    EXPECT_EQ(picker.getSwatchColor(2, 10), Color::fromHSV(360.0f * 10 / 19, 1, 1));
}

TEST(ColorPickerTest, ACopyOwnsItsOwnSwatches) {
    std::unique_ptr<Widget_ColorPicker> source(new Widget_ColorPicker(1, Vector2(), Vector2(200, 120), 10, 5, 0.5f));
    std::unique_ptr<Widget_ColorPicker> copy(new Widget_ColorPicker(*source));
    Widget_ColorPicker assigned(2, Vector2(), Vector2(10, 10), 2, 2, 0.0f);
    assigned = *source;
    // Three columns leave two hues, so the copy's column 1 is now 180 degrees, while the source
    // must still have its column 8 at 320.
    copy->setColumnCount(3);
    EXPECT_EQ(source->getSwatchColor(2, 8), Color::fromHSV(320, 1, 1));
    EXPECT_EQ(copy->getSwatchColor(2, 1), Color::fromHSV(180, 1, 1));
    // The source is destroyed before the last two checks, which would read freed memory if the
    // swatches were shared.
    source.reset();
    EXPECT_EQ(assigned.getSwatchColor(2, 8), Color::fromHSV(320, 1, 1));
    EXPECT_EQ(copy->getSwatchColor(4, 2), Color::Black);
}

TEST(ColorPickerTest, SetSelectionTakesTheNearestSwatchWithinReach) {
    Widget_ColorPicker picker(1, Vector2(), Vector2(200, 120), 10, 5, 0.5f);
    struct Case {
        Color colour;
        int row, column;
    };
    const Case cases[] = {
        {Color::Red, 2, 0},
        {Color::fromHSV(320, 1, 1), 2, 8},
        {Color(250, 5, 5, 0), 2, 0},  // alpha is ignored
        {Color::Black, 4, 9},
        {Color(15, 15, 15, 255), 4, 9},     // 26 steps from black
        {Color(255, 40, 40, 255), -1, -1},  // 40 steps from red, further from the rest
    };
    // One picker runs through all cases, so the last also shows that a colour out of reach clears
    // the black swatch chosen just before.
    for (const Case& c : cases) {
        picker.setSelection(c.colour, false);
        EXPECT_EQ(picker.getSelectedRow(), c.row) << int(c.colour.r) << " " << int(c.colour.g);
        EXPECT_EQ(picker.getSelectedColumn(), c.column) << int(c.colour.r) << " " << int(c.colour.g);
    }
}

TEST(ColorPickerTest, ASelectionIsReportedOnlyWhenFiredAndNoneIsMinusOne) {
    Widget_ColorPicker picker(1, Vector2(), Vector2(200, 120), 10, 5, 0.5f);
    Widget::WidgetActionRet ret;
    picker.setSelection(Color::Red, false);
    EXPECT_FALSE(picker.update(kColorPickerFrameSeconds, ret));
    // The second argument asks for a report. The index is 2 * 10 + 8 = 28, and valBool stays false
    // because no finger made the choice.
    picker.setSelection(Color::fromHSV(320, 1, 1), true);
    ASSERT_TRUE(picker.update(kColorPickerFrameSeconds, ret));
    EXPECT_EQ(ret.valInt1, 28);
    EXPECT_FALSE(ret.valBool);
    // Losing the selection is a change too, so it is reported as -1, and once only.
    picker.setSelection(Color(255, 40, 40, 255), true);
    ASSERT_TRUE(picker.update(kColorPickerFrameSeconds, ret));
    EXPECT_EQ(ret.valInt1, -1);
    EXPECT_FALSE(picker.update(kColorPickerFrameSeconds, ret));
}

TEST(ColorPickerTest, WithoutAGridNothingIsSelectedOrReported) {
    // A zero or negative count in either direction means no grid, and asking for any swatch colour
    // must then give black.
    const int counts[][2] = {{0, 5}, {5, 0}, {-3, 2}};
    for (const auto& c : counts) {
        Widget_ColorPicker picker(1, Vector2(50, 50), Vector2(100, 100), c[0], c[1], 0.5f);
        FingerInfo finger;
        finger.curPos = Vector2(50, 50);
        // The touch is accepted although there is nothing to pick, and the lift further down must
        // not add a report.
        EXPECT_TRUE(picker.acceptNewFingerDown(0, &finger));
        picker.setSelection(Color::Red, true);
        Widget::WidgetActionRet ret;
        ASSERT_TRUE(picker.update(kColorPickerFrameSeconds, ret));
        EXPECT_EQ(ret.valInt1, -1);
        EXPECT_EQ(picker.getSwatchColor(0, 0), Color::Black);
        picker.releaseFingerUp(0, &finger);
        EXPECT_FALSE(picker.update(kColorPickerFrameSeconds, ret));
    }
}

TEST_F(ColorPickerFingerTest, ATouchReportsTheSwatchUnderItAndFires) {
    manager.touchDown(0, swatchCentre(2, 3));
    EXPECT_EQ(step(), "23 fired");
    EXPECT_EQ(step(), "") << "a resting finger reports nothing";
    // Only a change of swatch is reported while the finger is down: from 2 * 10 + 3 = 23 to 4 * 10
    // + 9 = 49. The lift stays silent, as 49 has already fired.
    manager.touchMoved(0, swatchCentre(4, 9), swatchCentre(2, 3));
    EXPECT_EQ(step(), "49 fired");
    manager.touchUp(0, swatchCentre(4, 9));
    EXPECT_EQ(step(), "");
}

TEST_F(ColorPickerFingerTest, WithFireOnUpOnlyTheLiftFires) {
    picker->setFireOnUp(true);
    manager.touchDown(0, swatchCentre(2, 3));
    EXPECT_EQ(step(), "23 moved");
    manager.touchMoved(0, swatchCentre(1, 1), swatchCentre(2, 3));
    EXPECT_EQ(step(), "11 moved");
    // The lift repeats index 11, already reported as moved, because only now does it count as
    // fired.
    manager.touchUp(0, swatchCentre(1, 1));
    EXPECT_EQ(step(), "11 fired");
    EXPECT_EQ(step(), "");
}

TEST_F(ColorPickerFingerTest, ThePaddingBeforeTheGridCountsAsItsFirstSwatchAndAfterItAsNone) {
    struct Case {
        const char* name;
        Vector2 at;
        const char* report;
    };
    // x = 203 is 7 pixels left of the grid and counts as column 0, and y = 175 falls in row 1,
    // which gives 10. On the far side 395 is 185 pixels in, past the 180 that ten columns fill,
    // and y = 255 is 105 in, past the 100 of five rows.
    const Case cases[] = {
        {"left padding", Vector2(203, 175), "10 fired"},
        {"top padding", Vector2(215, 152 - 10), "0 fired"},
        {"right padding", Vector2(395, 175), ""},
        {"bottom padding", Vector2(215, 255), ""},
    };
    for (const Case& c : cases) {
        manager.touchDown(0, c.at);
        EXPECT_EQ(step(), c.report) << c.name;
        manager.touchUp(0, c.at);
        // Takes up whatever the lift may leave to report, so the next case starts with nothing
        // pending.
        step();
    }
}

TEST_F(ColorPickerFingerTest, TheGridTurnsWithTheOrientationButNotWithTheRotation) {
    struct Case {
        const char* name;
        WidgetOrientation orientation;
        float rotation;
        const char* report;
    };
    // A touch where the upright grid has its swatch (0, 0).
    const Case cases[] = {
        {"upright", WO_PORTRAIT_UP, 0, "0 fired"},
        {"rotated", WO_PORTRAIT_UP, 90, "0 fired"},
        {"upside down", WO_PORTRAIT_DOWN, 0, "49 fired"},
    };
    // Upside down, the touched spot holds the opposite corner, row 4 and column 9, hence 49.
    // Turning by 90 degrees changes nothing, so touches are matched against the unrotated grid.
    for (const Case& c : cases) {
        picker->setOrientation(c.orientation);
        picker->setRotation(c.rotation);
        manager.touchDown(0, swatchCentre(0, 0));
        EXPECT_EQ(step(), c.report) << c.name;
        manager.touchUp(0, swatchCentre(0, 0));
        step();
    }
}

// A 2 by 2 grid filling the 64 by 64 screen: pale red and white above, dark red and black below.
class ColorPickerDrawTest : public WidgetTest::GuiFontFixture {
protected:
    // Drops the colour's own alpha, since swatches come out opaque on the screen.
    Pixel pixelOf(const Color& c) { return Pixel{c.r, c.g, c.b, 255}; }
};

TEST_F(ColorPickerDrawTest, SwatchesAreDrawnInTheirColoursAndTheSelectionFramedInWhite) {
    Widget_ColorPicker picker(1, Vector2(32, 32), Vector2(64, 64), 2, 2, 0.5f, 0, SharedPtr<Texture>(),
                              SharedPtr<Texture>(), SharedPtr<Texture>());
    // Black is swatch (1, 1), which covers 32 to 64 both ways, so a frame reaching 2 pixels out
    // starts at 30. That makes x = 31 white and leaves x = 29 in the dark red neighbour.
    picker.setSelection(Color::Black, false);
    drawAlone(picker);
    EXPECT_EQ(at(16, 16), pixelOf(picker.getSwatchColor(0, 0)));
    EXPECT_EQ(at(16, 48), pixelOf(picker.getSwatchColor(1, 0)));
    EXPECT_EQ(at(40, 48), pixelOf(Color::Black));
    EXPECT_EQ(at(40, 31), pixelOf(Color::White)) << "the frame";
    EXPECT_EQ(at(48, 16), pixelOf(Color::White));
    EXPECT_EQ(at(31, 40), pixelOf(Color::White)) << "the frame reaches 2 pixels over the selected swatch";
    EXPECT_EQ(at(29, 40), pixelOf(picker.getSwatchColor(1, 0)));

    // A colour out of reach of all four swatches clears the selection. The ASSERT makes sure of
    // that, as the pixel check below means nothing otherwise.
    picker.setSelection(Color(128, 255, 40, 255), false);
    ASSERT_EQ(picker.getSelectedIndex(), -1);
    drawAlone(picker);
    EXPECT_EQ(at(31, 40), pixelOf(picker.getSwatchColor(1, 0))) << "no frame without a selection";
}

TEST_F(ColorPickerDrawTest, ATexturedSwatchIsTintedAndAPickerWithoutAGridShadesItsArea) {
    // The padding of 8 leaves one swatch from 8 to 56, so (32, 32) lies on it and (4, 4) on the
    // background.
    Widget_ColorPicker picker(1, Vector2(32, 32), Vector2(64, 64), 1, 1, 0.5f, 8, SharedPtr<Texture>(),
                              makeTexture("white"), SharedPtr<Texture>());
    // Blue is far from the one grey swatch, so nothing is selected and no frame gets in the way.
    picker.setSelection(Color::Blue, false);
    drawAlone(picker);
    EXPECT_EQ(at(32, 32), pixelOf(Color::fromHSV(0, 0, 0.5f)));
    // 153 of 255 blended over the cleared screen leaves an alpha of 92.
    EXPECT_EQ(at(4, 4), (Pixel{0, 0, 0, 92})) << "the untextured background";

    Widget_ColorPicker empty(2, Vector2(32, 32), Vector2(64, 64));
    drawAlone(empty);
    // Without a grid the centre shows the same shade as the padding above. The blend weights the
    // alpha by itself: 153 * 153 / 255 = 91.8, rounded to 92.
    EXPECT_EQ(at(32, 32), (Pixel{0, 0, 0, 92}));
}

}  // namespace
