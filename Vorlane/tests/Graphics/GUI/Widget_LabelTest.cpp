/*
 * Checks how a label fits, places and draws its text, using a test font with simple measurements
 * so that the expected numbers can be worked out by hand. Text is measured and shrunk into the box
 * left by the paddings when it is set or when the size is set, and alignment then decides where it
 * is drawn from. Changing the percent padding does not fit the text again, so the order of the
 * setters matters. The last tests cover the tiled background and the pixels drawn.
 */
#include "../../SceneGraph/VectorExpectations.h"
#include "GuiFontFixture.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Vorlane;

namespace {

class Widget_LabelTest : public WidgetTest::GuiFontFixture {
protected:
    // Centred at (100, 100), with the font "caption" and no padding.
    Widget_Label make(Vector2 size, const std::string& text = "") {
        return Widget_Label(1, Vector2(100, 100), size, SharedPtr<Texture>(), text, "caption", 0.0f,
                            Widget_Label::VA_CENTER, Widget_Label::HA_CENTER);
    }
};

TEST_F(Widget_LabelTest, TextIsShrunkIntoThePaddedBoxFromTheRequestedScale) {
    struct Case {
        const char* name;
        Vector2 size;
        float paddingLeftRight;  // fraction of the width on each side
        float requested;
        const char* text;  // 10 wide a letter, 20 high a line
        float scale;
    };
    // If the text at full size overflows, the fitted scale replaces the requested one even when
    // the request was smaller. In the two-axis case the width allows 50 / 100 and the height 8 /
    // 20, so 0.4 wins. A box with zero or negative room gives 0, not a negative scale.
    const Case cases[] = {
        {"fits: keeps the requested scale", Vector2(100, 100), 0.0f, 0.5f, "ab", 0.5f},
        {"120 wide in 100 less 10 a side", Vector2(100, 100), 0.1f, 1.0f, "abcdefghijkl", 80.0f / 120.0f},
        {"overflow wins over a smaller request", Vector2(100, 100), 0.1f, 0.1f, "abcdefghijkl", 80.0f / 120.0f},
        {"two lines in 30 high", Vector2(200, 30), 0.0f, 1.0f, "a\nb", 30.0f / 40.0f},
        {"the tighter axis decides", Vector2(50, 8), 0.0f, 1.0f, "abcdefghij", 8.0f / 20.0f},
        {"no room between the paddings", Vector2(100, 100), 0.5f, 1.0f, "ab", 0.0f},
        {"paddings wider than the label", Vector2(100, 100), 0.7f, 1.0f, "ab", 0.0f},
    };
    for (const Case& c : cases) {
        Widget_Label label = make(c.size);
        label.setPadding(c.paddingLeftRight, c.paddingLeftRight, 0.0f, 0.0f);
        label.setTextScale(c.requested);
        // The text goes in last, so it is fitted with the padding and scale already in place.
        label.setText(c.text);
        EXPECT_FLOAT_EQ(label.getTextScale(), c.scale) << c.name;
    }
}

TEST_F(Widget_LabelTest, EmptyTextsAndLabelsWithoutFontKeepWhatTheyHad) {
    Widget_Label label = make(Vector2(100, 100), "abcdefghijkl");
    EXPECT_FLOAT_EQ(label.getTextScale(), 100.0f / 120.0f) << "fitted by the constructor";
    label.setText("");
    EXPECT_EQ(label.getText(), "");
    EXPECT_VEC_NEAR(Vector2(120, 20), label.getTextSize()) << "the old measurement stays";
    // An empty text has no width to divide by, so the scale must not turn into infinity or NaN.
    EXPECT_TRUE(std::isfinite(label.getTextScale()));
    // Appending to the now empty text measures it afresh: two letters, 20 wide.
    label.addText("ab");
    EXPECT_VEC_NEAR(Vector2(20, 20), label.getTextSize());
    label.clearText();
    EXPECT_FLOAT_EQ(label.getTextScale(), 1.0f);

    // Built without a font name, a reload finds no font and the label shows no text.
    Widget_Label plain(2, Vector2(0, 0), Vector2(10, 10));
    ASSERT_NE(plain.getFont(), nullptr) << "the font 'normal'";
    plain.reloadFont();
    EXPECT_EQ(plain.getFont(), nullptr);
    plain.setText("abcdefghijkl");
    // Without a font nothing is measured: twelve letters in a label 10 wide leave the scale at 1
    // and the size at zero.
    EXPECT_FLOAT_EQ(plain.getTextScale(), 1.0f);
    EXPECT_VEC_NEAR(Vector2(0, 0), plain.getTextSize());
}

TEST_F(Widget_LabelTest, AlignmentsAnchorTheTextInsideThePaddedEdges) {
    // 200 by 50 at (100, 100): edges at x 0 and 200, y 75 and 125. Paddings left 10,
    // right 6, top and bottom 4. "ab" measures 20 by 20.
    struct Case {
        Widget_Label::VAlign v;
        Widget_Label::HAlign h;
        Vector2 anchor;  // where the text is drawn from
    };
    // Vertically the anchor is the top of the text, horizontally it is the left, middle or right
    // according to the alignment. Centred, the padded box runs from x 10 to 194 and y 79 to 121,
    // giving x 102 and y 100 - 10 = 90. At the bottom right it is x 194 and y 121 - 20 = 101.
    const Case cases[] = {
        {Widget_Label::VA_TOP, Widget_Label::HA_LEFT, Vector2(10, 79)},
        {Widget_Label::VA_CENTER, Widget_Label::HA_CENTER, Vector2(102, 90)},
        {Widget_Label::VA_BOTTOM, Widget_Label::HA_RIGHT, Vector2(194, 101)},
    };
    for (const Case& c : cases) {
        Widget_Label label = make(Vector2(200, 50), "ab");
        label.setPadding(0.05f, 0.03f, 0.08f, 0.08f);
        label.setVAlignment(c.v);
        label.setHAlignment(c.h);
        // The label gives the anchor as an offset to be taken away from its position: for top left
        // (90, 21), and (100, 100) less that is (10, 79).
        EXPECT_VEC_NEAR(c.anchor, label.getWorldPosition() - label.getTextTopLeft()) << c.v << " " << c.h;
    }

    // The bottom of the last line sits 4 above the bottom edge at any scale.
    Widget_Label label = make(Vector2(200, 50), "ab");
    label.setPadding(0.0f, 0.0f, 0.0f, 0.08f);
    label.setVAlignment(Widget_Label::VA_BOTTOM);
    // At half scale the line is 10 high, so its top has to move down to 111 for the bottom to stay
    // at 121.
    label.setTextScale(0.5f);
    EXPECT_NEAR(label.getWorldPosition().y - label.getTextTopLeft().y + 10.0f, 121.0f, 1e-4f);
}

TEST_F(Widget_LabelTest, PercentPaddingsAreKeptAsPixelsWithoutRefitting) {
    Widget_Label label = make(Vector2(200, 50), "abcdefghijklmnopqrst");
    EXPECT_FLOAT_EQ(label.getTextScale(), 1.0f) << "200 wide in 200";
    // The fraction applies to each axis by itself, on both sides: 2 * 0.1 * 200 = 40 across and 2
    // * 0.1 * 50 = 10 down.
    label.setTextEdgePaddingPercentSize(0.1f);
    EXPECT_FLOAT_EQ(label.getTotalPaddingH(), 40.0f);
    EXPECT_FLOAT_EQ(label.getTotalPaddingV(), 10.0f);
    EXPECT_FLOAT_EQ(label.getTextScale(), 1.0f) << "not refitted yet";
    // The size is the same as before, yet setting it is what triggers the fit.
    label.setBaseSize(Vector2(200, 50));
    EXPECT_FLOAT_EQ(label.getTextScale(), 160.0f / 200.0f) << "refitted with the size";
    // Paddings stay the pixels they were when the size changes.
    label.setBaseSize(Vector2(400, 50));
    EXPECT_FLOAT_EQ(label.getTotalPaddingH(), 40.0f);
}

TEST_F(Widget_LabelTest, ALabelTakesNoFingerAndAnimatesItsBackgroundCorner) {
    Widget_Label label(1, Vector2(0, 0), Vector2(40, 20), makeTexture("bg"));
    FingerInfo finger;
    EXPECT_FALSE(label.acceptNewFingerDown(0, &finger));
    EXPECT_FALSE(label.acceptNewFingerEntered(0, &finger));
    label.setTile(Vector2(2, 1));
    EXPECT_VEC_NEAR(Vector2(2, 1), label.getBGTextureRect().size);
    label.setTileAnimation(Vector2(0, 0.25f));
    Widget::WidgetActionRet ret;
    // The animation step is added once per update, whatever the time: 0.5 and 0.01 seconds
    // together give 2 * 0.25 = 0.5.
    EXPECT_FALSE(label.update(0.5f, ret));
    EXPECT_FALSE(label.update(0.01f, ret));
    EXPECT_VEC_NEAR(Vector2(0, 0.5f), label.getTileOffset());
    // A new background starts again at offset 0 but keeps the tiling of (2, 1).
    label.setBGTexture(makeTexture("bg2"));
    EXPECT_VEC_NEAR(Vector2(0, 0), label.getTileOffset());
    EXPECT_VEC_NEAR(Vector2(2, 1), label.getBGTextureRect().size) << "tiled again";
}

TEST_F(Widget_LabelTest, ItsTextDrawsInItsColourOrDimmedWhenDisabledOverItsBackground) {
    struct Case {
        const char* name;
        bool enabled;
        // The dimmed alpha is 96 * 96 / 255, about 36, plus the 159 left of the white, which makes
        // 195.
        Pixel text;
    };
    // Black at alpha 96 over white leaves 255 - 96 of it (and blends the alpha alike).
    const Case cases[] = {
        {"enabled", true, Pixel{0, 0, 255, 255}},
        {"disabled", false, Pixel{159, 159, 159, 195}},
    };
    for (const Case& c : cases) {
        // "a" centred at (32, 32): its glyph covers x 28 to 36 and y 24 to 36.
        Widget_Label label(1, Vector2(32, 32), Vector2(40, 30), makeTexture("white"));
        label.setFont("caption");
        label.setText("a");
        // Blue is set in both cases, so the grey of the disabled one shows that the dimmed colour
        // replaces the label's own.
        label.setTextDisplayColor(Color::Blue);
        label.setEnabled(c.enabled);
        drawAlone(label);
        expectPixelNear(32, 30, c.text, c.name);
        // The label covers x 12 to 52 and y 17 to 47, so this pixel is inside it but above the
        // glyph, and x 5 below is outside.
        EXPECT_EQ(at(32, 20), (Pixel{255, 255, 255, 255})) << c.name << ": the background above the glyph";
        EXPECT_EQ(at(5, 32), (Pixel{0, 0, 0, 0})) << c.name << ": outside the label";
    }
}

}  // namespace
