#include "PlayerChecks/PlayerCheckDataWriter.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kScreenWidth = 1280;
const int kScreenHeight = 720;

// The player copied, with its blank cursor picture, beside a data folder whose camera carries
// the given scripts, run headless and unpaced until the exit message at `lastFrame`.
class CheckRun {
public:
    explicit CheckRun(const std::vector<std::string>& scripts) {
        std::string command = "cp '" ORVEX_PLAYER_PROGRAM "' '" PLAYER_CHECK_BLANK_CURSOR "' '" + m_Dir.path() +
                              "/' && '" PLAYER_CHECK_WRITER "' '" + m_Dir.file("Data") + "'";
        for (const std::string& script : scripts) command += " " + script;
        command += " && cp -r '" PLAYER_CHECK_MANAGED_DIR "' '" PLAYER_CHECK_BUILTIN_RESOURCES "' '" +
                   m_Dir.file("Data") + "/'";
        m_Prepared = std::system(command.c_str()) == 0;
    }

    bool prepared() const { return m_Prepared; }
    const TestSupport::TempDir& dir() const { return m_Dir; }

    // The exit status; the console output is kept in output().
    int Run(int lastFrame, const std::string& environment = "") {
        m_Dir.write("events.txt", "2 key 106 0\n" + std::to_string(lastFrame) + " system 3\n");
        // As the player's own tests run it: the collector scans native stacks.
        const std::string command = "cd '" + m_Dir.path() +
                                    "' && env -u DISPLAY KORA_FRAME_RATE=0 KORA_INPUT=events.txt "
                                    "KORA_SAVE_DIRECTORY=save ASAN_OPTIONS=\"$ASAN_OPTIONS:"
                                    "detect_stack_use_after_return=0\" " +
                                    environment + " ./OrvexPlayer -nolog > console.txt 2>&1";
        const int status = std::system(command.c_str());
        m_Output = TestSupport::readFile(m_Dir.file("console.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    const std::string& output() const { return m_Output; }

private:
    TestSupport::TempDir m_Dir;
    bool m_Prepared = false;
    std::string m_Output;
};

// A captured frame as RGB rows from the top.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    bool Read(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    }
    // x from the left, y from the top.
    std::vector<int> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The columns and rows of the pixels brighter than 200 in every channel.
    struct Box {
        int left = -1, right = -1, top = -1, bottom = -1;
    };
    Box WhiteBox() const {
        Box box;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::vector<int> pixel = At(x, y);
                if (pixel[0] <= 200 || pixel[1] <= 200 || pixel[2] <= 200) continue;
                if (box.left < 0 || x < box.left) box.left = x;
                if (x > box.right) box.right = x;
                if (box.top < 0) box.top = y;
                box.bottom = y;
            }
        }
        return box;
    }
};

Capture CaptureOf(const CheckRun& run, int frame) {
    char name[64];
    std::snprintf(name, sizeof(name), "frames/frame-%06d.png", frame);
    Capture capture;
    EXPECT_TRUE(capture.Read(run.dir().file(name))) << name;
    return capture;
}

// The level's background as a byte colour.
std::vector<int> Background(bool inverted) {
    std::vector<int> colour;
    for (float channel : kPlayerCheckBackground) {
        const int byte = static_cast<int>(std::lround(channel * 255.0f));
        colour.push_back(inverted ? 255 - byte : byte);
    }
    return colour;
}

bool Near(const std::vector<int>& expected, const std::vector<int>& actual, int tolerance = 3) {
    if (expected.size() != actual.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::abs(expected[i] - actual[i]) > tolerance) return false;
    }
    return true;
}

std::string Text(const std::vector<int>& colour) {
    std::ostringstream text;
    text << "(" << colour[0] << ", " << colour[1] << ", " << colour[2] << ")";
    return text.str();
}

}  // namespace

// The C# image effect inverts what the camera drew; once the script removes itself at frame 40
// the capture is the camera's picture again.
TEST(PlayerChecks, AScriptImageEffectInvertsTheFrameUntilItIsRemoved) {
    CheckRun run({"InvertingImageEffect"});
    ASSERT_TRUE(run.prepared());
    ASSERT_EQ(0, run.Run(70, "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=30")) << run.output();
    EXPECT_NE(std::string::npos, run.output().find("InvertingImageEffect removed at frame 40")) << run.output();
    EXPECT_EQ(std::string::npos, run.output().find("Exception")) << run.output();
    const struct {
        int frame;
        bool inverted;
    } frames[] = {{30, true}, {60, false}};
    for (const auto& f : frames) {
        const Capture capture = CaptureOf(run, f.frame);
        if (capture.rgb.empty()) continue;
        for (int y : {10, kScreenHeight / 2, kScreenHeight - 10}) {
            const std::vector<int> pixel = capture.At(kScreenWidth / 2, y);
            EXPECT_TRUE(Near(Background(f.inverted), pixel)) << "frame " << f.frame << " row " << y << ": " << Text(pixel);
        }
    }
}

// Each frame, after the scripts' update, the camera's script hears OnPreCull, OnPreRender and
// OnPostRender, once each and in that order.
TEST(PlayerChecks, TheCameraMessagesComeOncePerFrameInOrder) {
    CheckRun run({"CameraMessageLog"});
    ASSERT_TRUE(run.prepared());
    ASSERT_EQ(0, run.Run(30)) << run.output();
    std::vector<std::string> heard;
    std::istringstream lines(run.output());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("CameraMessageLog ", 0) == 0) heard.push_back(line.substr(17));
    }
    // From the second update on: the frames of the level's start render twice between the
    // first two updates.
    size_t start = 0;
    for (int updates = 0; start < heard.size(); ++start) {
        if (heard[start] == "Update" && ++updates == 2) break;
    }
    const size_t frames = (heard.size() - start) / 4;
    ASSERT_GE(frames, 20u) << run.output();
    const char* const order[] = {"Update", "OnPreCull", "OnPreRender", "OnPostRender"};
    for (size_t i = start; i < heard.size(); ++i) {
        EXPECT_EQ(order[(i - start) % 4], heard[i]) << "message " << i - start;
    }
}

// Two renderers share a white material; the right one of each pair has a property block whose
// colour is green, which shows on it alone, for a mesh, a line and a particle renderer.
TEST(PlayerChecks, APropertyBlockColoursOnlyItsOwnRenderer) {
    CheckRun run({"PropertyBlockPairs"});
    ASSERT_TRUE(run.prepared());
    ASSERT_EQ(0, run.Run(20, "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=15")) << run.output();
    EXPECT_NE(std::string::npos, run.output().find("PropertyBlockPairs made")) << run.output();
    EXPECT_EQ(std::string::npos, run.output().find("Exception")) << run.output();
    const Capture capture = CaptureOf(run, 15);
    ASSERT_FALSE(capture.rgb.empty());
    // World units to pixels: the orthographic half height covers half the screen.
    const float pixelsPerUnit = kScreenHeight / 2 / kPlayerCheckOrthographicSize;
    const struct {
        const char* renderer;
        float y;
    } rows[] = {{"mesh", 3.0f}, {"line", 0.0f}, {"particle", -3.0f}};
    for (const auto& row : rows) {
        const int y = static_cast<int>(kScreenHeight / 2 - row.y * pixelsPerUnit);
        const std::vector<int> left = capture.At(static_cast<int>(kScreenWidth / 2 - 3 * pixelsPerUnit), y);
        const std::vector<int> right = capture.At(static_cast<int>(kScreenWidth / 2 + 3 * pixelsPerUnit), y);
        EXPECT_TRUE(Near({255, 255, 255}, left)) << row.renderer << " without a block: " << Text(left);
        EXPECT_TRUE(Near({0, 255, 0}, right)) << row.renderer << " with the block: " << Text(right);
    }
}

// Matrices set by a script take the place of the camera's: the cube, 144 pixels wide at the
// centre under the camera's own orthographic view (72 pixels a unit), is twice as wide and 2
// of the new units (288 pixels) right of the centre once the view moves it 2 units and the
// projection halves the height seen.
TEST(PlayerChecks, CameraMatricesSetByAScriptMoveThePicture) {
    CheckRun run({"CameraMatrixOverride"});
    ASSERT_TRUE(run.prepared());
    ASSERT_EQ(0, run.Run(45, "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=20")) << run.output();
    EXPECT_NE(std::string::npos, run.output().find("CameraMatrixOverride set the matrices at frame 30"))
        << run.output();
    const float unit = kScreenHeight / 2 / kPlayerCheckOrthographicSize;
    const struct {
        int frame;
        float centreX, halfSize;
    } frames[] = {{20, kScreenWidth / 2.0f, unit}, {40, kScreenWidth / 2.0f + 4 * unit, 2 * unit}};
    for (const auto& f : frames) {
        const Capture capture = CaptureOf(run, f.frame);
        if (capture.rgb.empty()) continue;
        const Capture::Box box = capture.WhiteBox();
        EXPECT_NEAR(f.centreX - f.halfSize, box.left, 2) << f.frame;
        EXPECT_NEAR(f.centreX + f.halfSize, box.right + 1, 2) << f.frame;
        EXPECT_NEAR(kScreenHeight / 2.0f - f.halfSize, box.top, 2) << f.frame;
        EXPECT_NEAR(kScreenHeight / 2.0f + f.halfSize, box.bottom + 1, 2) << f.frame;
    }
}

namespace {

// The root mean square of the 16-bit samples in the second half of a WAV file's data, -1 when
// the file has no data chunk.
double LoudnessOfSecondHalf(const std::string& wav) {
    size_t at = 12;
    while (at + 8 <= wav.size()) {
        uint32_t size = 0;
        std::memcpy(&size, wav.data() + at + 4, 4);
        if (wav.compare(at, 4, "data") == 0) {
            const size_t begin = at + 8;
            const size_t end = std::min(wav.size(), begin + size);
            const size_t samples = (end - begin) / 2;
            if (samples < 2) return -1.0;
            double sum = 0.0;
            for (size_t i = samples / 2; i < samples; ++i) {
                int16_t sample = 0;
                std::memcpy(&sample, wav.data() + begin + i * 2, 2);
                sum += static_cast<double>(sample) * sample;
            }
            return std::sqrt(sum / static_cast<double>(samples - samples / 2));
        }
        at += 8 + size + (size & 1);
    }
    return -1.0;
}

}  // namespace

// The tone is heard in the WAV output; a filter script added at run time is heard too: what
// follows it is silent.
TEST(PlayerChecks, AFilterScriptAddedAtRunTimeIsHeard) {
    const struct {
        std::vector<std::string> scripts;
        bool silenced;
    } runs[] = {{{"TonePlayer"}, false}, {{"TonePlayer", "RuntimeSilencer"}, true}};
    for (const auto& r : runs) {
        CheckRun run(r.scripts);
        ASSERT_TRUE(run.prepared());
        // The source is added at run time to the level's camera: the player ends cleanly too.
        ASSERT_EQ(0, run.Run(240, "AUDIOKIT_WAV_FILE=heard.wav")) << run.output();
        EXPECT_NE(std::string::npos, run.output().find("TonePlayer playing")) << run.output();
        EXPECT_EQ(r.silenced, run.output().find("SilencingFilter heard the mix") != std::string::npos) << run.output();
        const double loudness = LoudnessOfSecondHalf(TestSupport::readFile(run.dir().file("heard.wav")));
        // The tone's quarter scale is about 5,800 root mean square.
        if (r.silenced) {
            EXPECT_LT(loudness, 50.0) << run.output();
        } else {
            EXPECT_GT(loudness, 2000.0) << run.output();
        }
        EXPECT_GE(loudness, 0.0);
    }
}

// In side-by-side stereo each eye draws into its half of the screen, the pixel matrix squeezed
// to half the width, and immediate-mode drawing moves by the eye's offset: 16 units, 8 pixels
// of the half. A bar from x = 600 to 680 is at 292 to 332 in the left half (eye 1, moved
// left) and at 640 + 308 to 348 in the right half (eye 0, moved right); the camera's one
// clear covers both halves.
TEST(PlayerChecks, SideBySideStereoShiftsEachEyesImmediateDrawing) {
    CheckRun run({"StereoImmediateBar"});
    ASSERT_TRUE(run.prepared());
    ASSERT_EQ(0, run.Run(20, "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=15")) << run.output();
    EXPECT_NE(std::string::npos, run.output().find("StereoImmediateBar side by side: True")) << run.output();
    const Capture capture = CaptureOf(run, 15);
    ASSERT_FALSE(capture.rgb.empty());
    const int half = kScreenWidth / 2;
    const struct {
        const char* eye;
        int halfStart, barStart;
    } eyes[] = {{"left (eye 1)", 0, 300 - 8}, {"right (eye 0)", half, 300 + 8}};
    for (const auto& e : eyes) {
        std::vector<int> whiteColumns;
        for (int x = e.halfStart; x < e.halfStart + half; ++x) {
            const std::vector<int> pixel = capture.At(x, kScreenHeight / 2);
            if (Near({255, 255, 255}, pixel)) {
                whiteColumns.push_back(x - e.halfStart);
            } else {
                EXPECT_TRUE(Near(Background(false), pixel)) << e.eye << " column " << x << ": " << Text(pixel);
            }
        }
        ASSERT_EQ(40u, whiteColumns.size()) << e.eye;
        EXPECT_EQ(e.barStart, whiteColumns.front()) << e.eye;
        EXPECT_EQ(e.barStart + 39, whiteColumns.back()) << e.eye;
    }
}

// A shader with no sub-shader for this device draws as the built-in shader its text falls
// back to, found through the stored shader-name map; built-in shaders are found by name and
// by old name, and no shader of the run misses its fallback.
TEST(PlayerChecks, AShaderThisDeviceCannotRunFallsBackToABuiltinShader) {
    CheckRun run({"ShaderFallbacks"});
    ASSERT_TRUE(run.prepared());
    ASSERT_EQ(0, run.Run(20, "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=15")) << run.output();
    const std::string& output = run.output();
    EXPECT_NE(std::string::npos, output.find("ShaderFallbacks made, fallback shader supported: True")) << output;
    for (const char* name : {"Diffuse", "Parallax Specular", " Glossy", "Particles/Alpha Blended",
                             "Hidden/Internal-GUITexture"}) {
        EXPECT_NE(std::string::npos, output.find(std::string("Shader.Find(") + name + "): found")) << name;
    }
    EXPECT_NE(std::string::npos, output.find("Shader.Find(No Such Shader): none")) << output;
    EXPECT_NE(std::string::npos, output.find("Hidden/Camera-DepthTexture supported: True")) << output;
    EXPECT_NE(std::string::npos, output.find("Hidden/Shadow-ScreenBlur supported: True")) << output;
    EXPECT_EQ(std::string::npos, output.find("not found")) << output;
    EXPECT_EQ(std::string::npos, output.find("Unsupported")) << output;
    const Capture capture = CaptureOf(run, 15);
    ASSERT_FALSE(capture.rgb.empty());
    const float pixelsPerUnit = kScreenHeight / 2 / kPlayerCheckOrthographicSize;
    const int y = kScreenHeight / 2;
    const std::vector<int> left = capture.At(static_cast<int>(kScreenWidth / 2 - 3 * pixelsPerUnit), y);
    EXPECT_TRUE(Near({0, 0, 255}, left)) << "the falling-back cube: " << Text(left);
    const std::vector<int> right = capture.At(static_cast<int>(kScreenWidth / 2 + 3 * pixelsPerUnit), y);
    EXPECT_FALSE(Near({255, 0, 255}, right, 40)) << "the lit cube: " << Text(right);
    EXPECT_FALSE(Near(Background(false), right)) << "the lit cube: " << Text(right);
}
