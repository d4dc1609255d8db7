#include "GuiFontFixture.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

class WidgetFrameRenderTest : public WidgetTest::GuiFontFixture {};

// A screen's frame of buttons and labels drawn through its widget manager: each lands where
// its position and size put it, captions on their faces, later layers over earlier ones
// whatever the order of drawing.
TEST_F(WidgetFrameRenderTest, ButtonsAndLabelsLandWhereTheirPositionsSizesAndLayersPutThem) {
    WidgetManager manager(nullptr, Vector2(kSize, kSize));
    // A red button from x 4 to 28, y 8 to 24.
    auto* red = new Widget_PushButton(1, Vector2(16, 16), Vector2(24, 16), colourTexture("red", 255, 0, 0), false);
    manager.addWidget(red, 0);
    // A blue colour block from x 20 to 36 over the red button's right end, drawn before it
    // (the latest added comes first) but on a higher layer.
    auto* block = new Widget_Label(2, Vector2(28, 16), Vector2(16, 16));
    block->setBGColorBlend(Color::Blue);
    block->setLayer(2);
    manager.addWidget(block, 0);
    // A white button from x 32 to 64, y 36 to 64, its yellow caption "a" centred on it: the
    // glyph covers x 44 to 52 and y 42 to 54, moved by the caption offset of (-8, 0).
    auto* captioned = new Widget_PushButton(3, Vector2(48, 50), Vector2(32, 28), colourTexture("white", 255, 255, 255),
                                            false, "a", "caption");
    captioned->setTextDisplayColor(Color::Yellow);
    captioned->setTextureColor(Color::Magenta);
    captioned->setTextOffset(Vector2(-8, 0));
    manager.addWidget(captioned, 0);
    // A label's green text "a" at its top left: label from x 0 to 24, y 36 to 60, the glyph
    // from x 1 to 9 and y 38 to 50.
    auto* text = new Widget_Label(4, Vector2(12, 48), Vector2(24, 24), SharedPtr<Texture>(), "a", "caption", 0.0f,
                                  Widget_Label::VA_TOP, Widget_Label::HA_LEFT);
    text->setTextDisplayColor(Color::Green);
    manager.addWidget(text, 0);
    // Wholly off screen: not drawn, so it cannot spill onto the frame's edge.
    manager.addWidget(new Widget_PushButton(5, Vector2(-40, 16), Vector2(20, 20), colourTexture("cyan", 0, 255, 255),
                                            false),
                      0);

    startFrame();
    SpriteBatch batch;
    batch.start();
    manager.drawAll(batch);
    batch.flush();

    struct Probe {
        const char* what;
        int x, y;
        Pixel expected;
    };
    const Pixel red_{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0}, magenta{255, 0, 255, 255},
        yellow{255, 255, 0, 255}, green{0, 255, 0, 255};
    const Probe probes[] = {
        {"red button", 8, 16, red_},
        {"red button's top edge", 8, 8, red_},
        {"above the red button", 8, 6, clear},
        {"the block over the button", 24, 16, blue},
        {"the block beyond the button", 34, 16, blue},
        {"right of the block", 38, 16, clear},
        {"captioned button's face", 60, 50, magenta},
        {"its caption", 40, 48, yellow},
        {"where the caption would be without its offset", 50, 48, magenta},
        {"the label's text", 5, 44, green},
        {"the label right of its text", 16, 44, clear},
        {"the left edge", 0, 16, clear},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(at(probe.x, probe.y), probe.expected) << probe.what;
    }

    // Moved and pressed, the button shows its highlight tint (the grey) at its new place.
    FingerInfo finger;
    red->setLocalPosition(Vector2(16, 40));
    red->acceptNewFingerDown(0, &finger);
    startFrame();
    batch.start();
    manager.drawLayerRange(batch, 1, 1);
    batch.flush();
    // Beside the label's glyph, which shares the button's layer.
    expectPixelNear(20, 40, Pixel{127, 0, 0, 255}, "the pressed button");
    EXPECT_EQ(at(8, 16), clear) << "where it was";
    EXPECT_EQ(at(34, 16), clear) << "the block's layer is outside the range";
}

}  // namespace
