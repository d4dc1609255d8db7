#include "BuiltinShowcase/BuiltinShowcaseWriter.h"

#include "TestSupport/TempDir.h"
#include "TestSupport/TextCount.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using TestSupport::CountOf;

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // (x, y) from the top left, as the GUI and the screen captures count.
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture ReadCapture(const std::string& path) {
    Picture picture;
    const std::string bytes = TestSupport::readFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return Picture();
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

bool IsBackground(const uint8_t* p) {
    const int expected[3] = {static_cast<int>(kShowcaseBackground[0] * 255), static_cast<int>(kShowcaseBackground[1] * 255),
                             static_cast<int>(kShowcaseBackground[2] * 255)};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - expected[c]) > 4) return false;
    }
    return true;
}
bool IsBright(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool IsMagenta(const uint8_t* p) { return p[0] > 200 && p[1] < 80 && p[2] > 200; }

struct Region {
    const char* what;
    int left, top, width, height;
};

int CountPixels(const Picture& picture, const Region& region, bool (*test)(const uint8_t*)) {
    int count = 0;
    for (int y = region.top; y < region.top + region.height; ++y) {
        for (int x = region.left; x < region.left + region.width; ++x) count += test(picture.At(x, y)) ? 1 : 0;
    }
    return count;
}

// The player program copied into a folder of its own with the showcase's data beside it,
// run headless and unpaced with an event script; the console is kept.
class ShowcaseRun {
public:
    explicit ShowcaseRun(const std::string& events) {
        // The program's blank cursor picture goes beside it, as the player's folder has it.
        const std::string setup = "cp '" ORVEX_PLAYER_PROGRAM "' '" SHOWCASE_BLANK_CURSOR "' '" + m_Dir.path() +
                                  "' && cp -r '" SHOWCASE_DATA_DIR "' '" + m_Dir.file("Data") + "'";
        EXPECT_EQ(0, std::system(setup.c_str()));
        m_Dir.write("events.txt", events);
    }

    int Run() {
        const std::string command =
            "cd '" + m_Dir.path() +
            "' && env -u DISPLAY KORA_FRAME_RATE=0 KORA_INPUT=events.txt KORA_SAVE_DIRECTORY=save "
            "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=60 "
            "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_stack_use_after_return=0\" ./OrvexPlayer -nolog "
            "> console.txt 2>&1";
        const int status = std::system(command.c_str());
        m_Output = TestSupport::readFile(m_Dir.file("console.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    const std::string& output() const { return m_Output; }
    Picture Capture(int frame) const {
        char name[32];
        std::snprintf(name, sizeof(name), "frames/frame-%06d.png", frame);
        return ReadCapture(m_Dir.file(name));
    }

private:
    TestSupport::TempDir m_Dir;
    std::string m_Output;
};


// The console's lines holding the text, but for the device's extension list, whose names
// may hold anything.
std::string LinesWith(const std::string& text, const std::string& part) {
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.compare(0, 3, "GL_") != 0 && line.find(part) != std::string::npos) found += line + "\n";
        start = end + 1;
    }
    return found;
}

}  // namespace

// Everything the script makes from the built-in resources shows on the capture, in its own
// place and not in the error colour, and the run reports no error: the only reports with a
// source line are the script's two Debug.Log lines.
TEST(BuiltinShowcase, WhatTheScriptMakesFromTheBuiltinResourcesShows) {
    ShowcaseRun run("61 system 3\n");
    ASSERT_EQ(0, run.Run()) << run.output();
    const Picture frame = run.Capture(60);
    ASSERT_EQ(1280, frame.width) << run.output();
    ASSERT_EQ(720, frame.height);
    EXPECT_TRUE(IsBackground(frame.At(5, 5)));
    EXPECT_TRUE(IsBackground(frame.At(640, 400)));

    // The primitives stand in a row at y = 2, three units apart, lit white by the default
    // diffuse material; between them lies the background.
    const int centres[5] = {266, 453, 640, 827, 1014};
    for (int centre : centres) {
        SCOPED_TRACE(centre);
        EXPECT_TRUE(IsBright(frame.At(centre, 235)));
        EXPECT_TRUE(IsBackground(frame.At(centre + 90, 235)));
    }

    const Region shown[] = {
        {"the GUI text", 55, 35, 110, 20},
        {"the text mesh", 300, 490, 180, 50},
        {"the particles", 800, 440, 170, 150},
        {"the label", 795, 612, 95, 22},
    };
    for (const Region& region : shown) {
        SCOPED_TRACE(region.what);
        EXPECT_GT(CountPixels(frame, region, IsBright), 40);
        EXPECT_EQ(0, CountPixels(frame, region, IsMagenta));
    }
    // The button's background picture fills its rectangle in the skin's grey, as bright and
    // as opaque as the picture is (96 at alpha 230 over the background: red 89, blue 94), its
    // caption lighter on it; the label has no background.
    const Region button = {"the button", 545, 604, 190, 42};
    auto isButtonGrey = [](const uint8_t* p) { return std::abs(p[0] - 89) <= 3 && std::abs(p[2] - 94) <= 3; };
    EXPECT_GT(CountPixels(frame, button, isButtonGrey), button.width * button.height * 8 / 10);
    EXPECT_GT(CountPixels(frame, button, [](const uint8_t* p) { return p[0] > 200; }), 10);
    EXPECT_TRUE(IsBackground(frame.At(795, 608)));

    const std::string& output = run.output();
    for (const char* primitive : {"Sphere", "Capsule", "Cylinder", "Cube", "Plane"}) {
        EXPECT_NE(std::string::npos, output.find(std::string("BuiltinShowcase made ") + primitive + " with a renderer"))
            << primitive;
    }
    EXPECT_NE(std::string::npos, output.find("\n1.5\n")) << output;
    EXPECT_NE(std::string::npos, output.find("\n3.14\n")) << output;
    EXPECT_EQ(2u, CountOf(output, "(Filename:")) << output;
    for (const char* bad : {"rror", "xception", "not found", "ould not", "ouldn't", "Unsupported", "cannot"}) {
        EXPECT_EQ("", LinesWith(output, bad)) << bad;
    }
}

// The game's stored axis list replaces the default axes: its renamed axis follows the up key,
// its button the enter key (the first mouse button, the pointer being the mouse) and its
// inverted joystick axis the gamepad's stick. The remote's keys, which name no device, are
// no unknown controller.
TEST(BuiltinShowcase, TheStoredInputAxesDriveTheScript) {
    ShowcaseRun run("5 key 103 0\n8 key 28 0\n10 gamepad axis 1 32767\n20 key 103 1\n24 key 28 1\n30 system 3\n");
    ASSERT_EQ(0, run.Run()) << run.output();
    const std::string& output = run.output();
    const char* const expected[] = {
        "BuiltinShowcase input Steer 0.00 Fire False Tilt 0.00\n",
        "BuiltinShowcase input Steer 1.00 Fire False Tilt 0.00\n",
        "BuiltinShowcase input Steer 1.00 Fire True Tilt 0.00\n",
        "BuiltinShowcase input Steer 1.00 Fire True Tilt -1.00\n",
        "BuiltinShowcase input Steer 0.00 Fire True Tilt -1.00\n",
        "BuiltinShowcase input Steer 0.00 Fire False Tilt -1.00\n",
    };
    size_t at = 0;
    for (const char* line : expected) {
        const size_t found = output.find(line, at);
        ASSERT_NE(std::string::npos, found) << line << output;
        at = found + 1;
    }
    EXPECT_EQ("", LinesWith(output, "Unknown Controller"));
}

// The script makes the first remote's pointer the mouse: after the pointer moves, the
// capture shows the built-in cursor, a white arrow edged in black, with its tip 12 left and
// 4 up of the pointer, where before there was only the background.
TEST(BuiltinShowcase, TheCursorShowsAtThePointerAfterItMoves) {
    ShowcaseRun run("10 pointer 200 650 0 6\n61 system 3\n");
    ASSERT_EQ(0, run.Run()) << run.output();
    const Picture frame = run.Capture(60);
    ASSERT_EQ(1280, frame.width) << run.output();
    const Region arrow = {"the arrow", 189, 652, 4, 8};
    EXPECT_EQ(arrow.width * arrow.height, CountPixels(frame, arrow, IsBright));
    const Region edge = {"its left edge", 188, 648, 1, 16};
    EXPECT_EQ(edge.height, CountPixels(frame, edge, [](const uint8_t* p) { return p[0] < 20 && p[1] < 20 && p[2] < 20; }));
    EXPECT_TRUE(IsBackground(frame.At(186, 655)));
    EXPECT_TRUE(IsBackground(frame.At(215, 655)));
    EXPECT_TRUE(IsBackground(frame.At(195, 640)));
}

// The pointer, the first remote's mouse, moves onto the OnGUI button and the enter key presses
// and lets go there: the button reports one click at the release and the run ends as asked.
TEST(BuiltinShowcase, AClickOnTheButtonReachesTheScript) {
    ShowcaseRun run("10 pointer 640 625 0 6\n20 key 28 0\n24 key 28 1\n40 system 3\n");
    ASSERT_EQ(0, run.Run()) << run.output();
    EXPECT_EQ(1u, CountOf(run.output(), "BuiltinShowcase button pressed\n")) << run.output();
}

// A press outside the button and a release on it is no click.
TEST(BuiltinShowcase, APressBesideTheButtonIsNoClick) {
    ShowcaseRun run("10 pointer 400 625 0 6\n20 key 28 0\n22 pointer 640 625 0 6\n24 key 28 1\n40 system 3\n");
    ASSERT_EQ(0, run.Run()) << run.output();
    EXPECT_EQ(0u, CountOf(run.output(), "BuiltinShowcase button pressed")) << run.output();
}
