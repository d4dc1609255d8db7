/*
 * Draws the built-in pictures pixel by pixel with simple shapes and gradients. Each picture has
 * its own Canvas, whose drawing methods all end in Set, the one place that clips and turns the
 * rows over. Later drawing replaces earlier pixels without blending, so the order of calls decides
 * what is seen. Take ends the work by moving the picture out, and MakeBuiltinPictures collects the
 * results, with the skin's pieces coming from a table.
 */
#include "BuiltinResources/BuiltinPictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

struct Colour {
    uint8_t r, g, b, a;
};

class Canvas {
public:
    // Pixels start as zeros, which is transparent black, so whatever is not drawn stays
    // see-through.
    Canvas(int localIdentifier, const char* fileName, int width, int height)
        : m_Picture{localIdentifier, fileName, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)} {}

    // (x, y) from the top left, as the pictures are thought of.
    void Set(int x, int y, Colour c) {
        // Pixels outside the picture are dropped, so shapes may run over its edges.
        if (x < 0 || y < 0 || x >= m_Picture.width || y >= m_Picture.height) return;
        // Rows are stored from the bottom up: in a 32 x 32 picture the top left pixel is in stored
        // row 31, at byte 31 * 32 * 4 = 3968.
        uint8_t* p = &m_Picture.pixels[(static_cast<size_t>(m_Picture.height - 1 - y) * m_Picture.width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // The right and bottom ends are exclusive, and a width or height of zero or less draws
    // nothing.
    void Fill(int left, int top, int width, int height, Colour c) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) Set(x, y, c);
    }
    // A filled box with a one-pixel border, the GUI skin's stretchable pieces.
    void Box(Colour border, Colour inside) {
        // The border is what remains of the first fill after the second covers all but the
        // outermost pixels: a 12-pixel box keeps a 10 x 10 inside.
        Fill(0, 0, m_Picture.width, m_Picture.height, border);
        Fill(1, 1, m_Picture.width - 2, m_Picture.height - 2, inside);
    }
    // White with alpha falling from the centre to the edge with the given power.
    void SoftDisc(float power) {
        // The centre lies between pixels when the size is even: 31.5 for a width of 64. Distances
        // are divided by half the size, here 32, so 1 is the picture's edge.
        const float cx = (m_Picture.width - 1) * 0.5f, cy = (m_Picture.height - 1) * 0.5f;
        for (int y = 0; y < m_Picture.height; ++y) {
            for (int x = 0; x < m_Picture.width; ++x) {
                const float d = std::hypot((x - cx) / (cx + 0.5f), (y - cy) / (cy + 0.5f));
                // Corners are further out than 1, about 1.39 in a 64-pixel square. Without the
                // clamp, pow would get a negative base and return NaN for a fractional power such
                // as 1.5.
                const float a = std::pow(std::max(0.0f, 1.0f - d), power);
                Set(x, y, Colour{255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))});
            }
        }
    }
    void VerticalGradient(Colour top, Colour bottom) {
        for (int y = 0; y < m_Picture.height; ++y) {
            // The first row gets t = 0 and the last t = 1; a picture one row high would otherwise
            // divide by zero.
            const float t = m_Picture.height > 1 ? static_cast<float>(y) / (m_Picture.height - 1) : 0.0f;
            // The subtraction is done in int, so a channel can fall as well as rise: from 40 to 8,
            // t = 0.5 gives 24.
            auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
            Fill(0, y, m_Picture.width, 1, Colour{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
        }
    }
    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    BuiltinPicture Take() { return std::move(m_Picture); }

private:
    BuiltinPicture m_Picture;
};

const Colour kClear = {0, 0, 0, 0};
const Colour kBlack = {0, 0, 0, 255};
const Colour kWhite = {255, 255, 255, 255};

// The skin's states: normal grey, hover lighter, active darker, "on" tinted blue.
struct SkinBox {
    int localIdentifier;
    const char* fileName;
    // Side length in pixels, as these pictures are square.
    int size;
    Colour border;
    Colour inside;
};

const Colour kEdge = {38, 38, 38, 230};
const Colour kEdgeLight = {90, 90, 90, 230};
const SkinBox kSkinBoxes[] = {
    {11001, "GameSkin/box.png", 12, kEdge, {64, 64, 64, 200}},
    {11002, "GameSkin/button active.png", 12, kEdge, {40, 40, 40, 230}},
    {11003, "GameSkin/button hover.png", 12, kEdgeLight, {120, 120, 120, 230}},
    {11004, "GameSkin/button on hover.png", 12, kEdgeLight, {90, 120, 170, 230}},
    {11005, "GameSkin/button on.png", 12, kEdge, {70, 95, 140, 230}},
    {11006, "GameSkin/button.png", 12, kEdge, {96, 96, 96, 230}},
    {11007, "GameSkin/horizontal scrollbar thumb.png", 10, kEdge, {120, 120, 120, 230}},
    {11008, "GameSkin/horizontal scrollbar.png", 10, kEdge, {50, 50, 50, 200}},
    {11009, "GameSkin/horizontalslider.png", 8, kEdge, {50, 50, 50, 200}},
    {11010, "GameSkin/slider thumb active.png", 10, kEdge, {70, 70, 70, 255}},
    {11011, "GameSkin/slider thumb.png", 10, kEdge, {150, 150, 150, 255}},
    {11012, "GameSkin/slidert humb hover.png", 10, kEdgeLight, {190, 190, 190, 255}},
    {11013, "GameSkin/toggle active.png", 14, kEdge, {40, 40, 40, 230}},
    {11014, "GameSkin/toggle hover.png", 14, kEdgeLight, {120, 120, 120, 230}},
    {11015, "GameSkin/toggle on hover.png", 14, kEdgeLight, {90, 120, 170, 230}},
    {11016, "GameSkin/toggle on.png", 14, kEdge, {70, 95, 140, 230}},
    {11017, "GameSkin/toggle on active.png", 14, kEdge, {50, 70, 110, 230}},
    {11018, "GameSkin/toggle.png", 14, kEdge, {96, 96, 96, 230}},
    {11019, "GameSkin/vertical scrollbar thumb.png", 10, kEdge, {120, 120, 120, 230}},
    {11020, "GameSkin/vertical scrollbar.png", 10, kEdge, {50, 50, 50, 200}},
    {11021, "GameSkin/verticalslider.png", 8, kEdge, {50, 50, 50, 200}},
    {11022, "GameSkin/window on.png", 16, kEdgeLight, {72, 72, 72, 245}},
    {11023, "GameSkin/window.png", 16, kEdge, {56, 56, 56, 245}},
    {11024, "GameSkin/textfield.png", 12, kEdge, {24, 24, 24, 230}},
    {11025, "GameSkin/textfield on.png", 12, kEdgeLight, {30, 36, 48, 230}},
    {11026, "GameSkin/textfield hover.png", 12, kEdgeLight, {36, 36, 36, 230}},
};

// The match is on the file name's text: "toggle on", "toggle on hover" and "toggle on active"
// qualify, "toggle active" and "button on" do not. Renaming an entry can therefore change how it
// is drawn.
bool IsToggleOn(const char* fileName) { return std::string_view(fileName).find("toggle on") != std::string_view::npos; }

// An arrow pointing up and left from the top left pixel, white with a black edge.
BuiltinPicture Cursor() {
    Canvas canvas(10399, "DefaultCursor.png", 32, 32);
    const int height = 20;
    for (int y = 0; y < height; ++y) {
        // The width grows by one pixel a row up to 12, then shrinks by two a row after row 14: row
        // 15 is 10 wide and the last, row 19, is 2.
        const int width = std::min(y + 1, 12) - (y > 14 ? (y - 14) * 2 : 0);
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || x == width - 1 || y == height - 1;
            canvas.Set(x, y, edge ? kBlack : kWhite);
        }
    }
    return canvas.Take();
}

BuiltinPicture WarningSign() {
    Canvas canvas(10411, "WarningSign.psd", 32, 32);
    for (int y = 2; y < 30; ++y) {
        // The triangle widens by one pixel on each side every second row, evenly about the line
        // between columns 15 and 16. Rows 2 and 3 have half = 0 and draw nothing; row 29 has half
        // = 13 and covers columns 3 to 28.
        const int half = (y - 2) / 2;
        for (int x = 16 - half; x <= 15 + half; ++x) {
            // The edge is two pixels wide on the slopes and two rows high at the base.
            const bool edge = x <= 16 - half + 1 || x >= 15 + half - 1 || y >= 28;
            canvas.Set(x, y, edge ? kBlack : Colour{250, 200, 20, 255});
        }
    }
    // The exclamation mark, a bar and a dot, goes over the yellow and so has to be drawn after it.
    canvas.Fill(15, 12, 2, 9, kBlack);
    canvas.Fill(15, 23, 2, 2, kBlack);
    return canvas.Take();
}

BuiltinPicture Splash(int localIdentifier, const char* fileName, Colour mark) {
    Canvas canvas(localIdentifier, fileName, 128, 64);
    // The wide bar leaves 8 pixels free on either side. The shorter one below has the same colour,
    // but its alpha is fixed at 160.
    canvas.Fill(8, 24, 112, 16, mark);
    canvas.Fill(8, 44, 72, 6, Colour{mark.r, mark.g, mark.b, 160});
    return canvas.Take();
}

}  // namespace

std::vector<BuiltinPicture> MakeBuiltinPictures() {
    std::vector<BuiltinPicture> pictures;
    Canvas soft(10001, "Soft.psd", 64, 64);
    soft.SoftDisc(2.0f);
    pictures.push_back(soft.Take());
    // The lower power fades more slowly than the soft disc's: halfway to the edge alpha is 90 here
    // and 64 there.
    Canvas particle(10300, "Default-Particle.psd", 64, 64);
    particle.SoftDisc(1.5f);
    pictures.push_back(particle.Take());
    pictures.push_back(Cursor());
    Canvas escBack(10401, "EscToExit_back.png", 128, 32);
    escBack.Box(Colour{0, 0, 0, 200}, Colour{30, 30, 30, 180});
    pictures.push_back(escBack.Take());
    Canvas escText(10402, "EscToExit_text.png", 128, 32);
    escText.Fill(0, 0, 128, 32, kClear);
    escText.Fill(16, 13, 96, 6, kWhite);
    pictures.push_back(escText.Take());
    pictures.push_back(Splash(10403, "OrvexSplash.png", kWhite));
    pictures.push_back(Splash(10404, "OrvexSplash2.png", Colour{200, 220, 255, 255}));
    pictures.push_back(Splash(10405, "OrvexSplash3.png", Colour{255, 220, 160, 255}));
    Canvas splashBack(10406, "OrvexSplashBack.png", 16, 64);
    splashBack.VerticalGradient(Colour{40, 44, 52, 255}, Colour{8, 8, 12, 255});
    pictures.push_back(splashBack.Take());
    pictures.push_back(WarningSign());
    for (const SkinBox& box : kSkinBoxes) {
        Canvas canvas(box.localIdentifier, box.fileName, box.size, box.size);
        canvas.Box(box.border, box.inside);
        // The white mark is centred, 6 x 6 in a 14-pixel toggle. It must follow Box, which paints
        // the whole picture.
        if (IsToggleOn(box.fileName)) canvas.Fill(4, 4, box.size - 8, box.size - 8, kWhite);
        pictures.push_back(canvas.Take());
    }
    return pictures;
}
