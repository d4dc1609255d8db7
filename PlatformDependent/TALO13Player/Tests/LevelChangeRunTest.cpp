#include "PlatformDependent/TALO13Player/Tests/PlayerProgram.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r = -1, g = -1, b = -1;
};

// The pixel of a captured frame at a fraction of its width, half-way up.
Rgb PixelAt(const std::string& pngBytes, float across) {
    Rgb pixel;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (pngBytes.empty() || !png_image_begin_read_from_memory(&image, pngBytes.data(), pngBytes.size())) {
        return pixel;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return pixel;
    const size_t x = static_cast<size_t>(across * static_cast<float>(image.width));
    const size_t at = (static_cast<size_t>(image.height / 2) * image.width + x) * 3;
    pixel.r = pixels[at];
    pixel.g = pixels[at + 1];
    pixel.b = pixels[at + 2];
    return pixel;
}

bool IsRed(const Rgb& pixel) { return pixel.r > 200 && pixel.g < 60 && pixel.b < 60; }
bool IsBlue(const Rgb& pixel) { return pixel.b > 200 && pixel.r < 60 && pixel.g < 80; }

// Where the line starts in the log, npos when it is not there; searched from `from`.
size_t Logged(const std::string& log, const std::string& line, size_t from = 0) { return log.find(line, from); }

}  // namespace

// Level 0's script replaces it with level 1 at frame 30; level 1's script, kept across loads,
// adds level 0 at frame 60 and replaces both with level 0 in the background at frame 90,
// waiting on the load in a coroutine. The captures show each level's camera (level 0's red
// on the left half above level 1's blue on the whole screen); the log shows the messages,
// the loaded level at each point, the coroutine resuming only once the level is in, and the
// picture that nothing uses any more unloaded by the collection. Level 1 also loads a prefab
// from each of the sample's bundles in the background, one made from the compressed
// container's bytes.
TEST(LevelChangeRun, ScriptsReplaceAddAndLoadLevelsInTheBackground) {
    PlayerProgram player;
    const std::string data = player.dir().file("Data");
    const std::string copy = "mkdir -p '" + data + "/Managed' && cp '" LEVEL_CHANGE_DATA_DIR "/mainData' '"
                             LEVEL_CHANGE_DATA_DIR "/level0' '" SAMPLE_DATA_DIR "/orvex default resources' '" +
                             data + "/' && cp '" SAMPLE_DATA_DIR "/Managed/mscorlib.dll' '" SAMPLE_DATA_DIR
                             "/Managed/OrvexEngine.dll' '" LEVEL_CHANGE_ASSEMBLY "' '" + data + "/Managed/' && cp '"
                             SAMPLE_DATA_DIR "/Bundles/RawCube.orvex3d' '" SAMPLE_DATA_DIR "/Bundles/LzmaCube.orvex3d' '" +
                             data + "/'";
    ASSERT_EQ(0, std::system(copy.c_str()));
    player.dir().write("events.txt", "2 key 106 0\n140 system 3\n");
    ASSERT_EQ(0, player.Run("-nolog", "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=10"));
    const std::string& log = player.output();

    const auto frame = [&player](int number) {
        char name[32];
        std::snprintf(name, sizeof(name), "frames/frame-%06d.png", number);
        return TestSupport::readFile(player.dir().file(name));
    };
    // Level 0 alone, then level 1 alone, then both.
    EXPECT_TRUE(IsRed(PixelAt(frame(20), 0.25f)));
    EXPECT_TRUE(IsBlue(PixelAt(frame(50), 0.25f)));
    EXPECT_TRUE(IsBlue(PixelAt(frame(50), 0.75f)));
    EXPECT_TRUE(IsRed(PixelAt(frame(80), 0.25f)));
    EXPECT_TRUE(IsBlue(PixelAt(frame(80), 0.75f)));
    EXPECT_TRUE(IsRed(PixelAt(frame(130), 0.25f)));

    const std::vector<std::string> inOrder = {
        "LevelChangeFirst awake, loadedLevel 0",
        "LevelChangeFirst loads level 1 at frame 30",
        "LevelChangeSecond OnLevelWasLoaded 1, loadedLevel 1",
        "LevelChangeSecond started, loadedLevel 1",
        "LevelChangeSecond picture resolves before the collection: True",
        "LevelChangeSecond picture resolves after the collection: False",
        "LevelChangeSecond added level 0 at frame 60",
        "LevelChangeFirst awake, loadedLevel 1",
        "LevelChangeSecond after the added level: loadedLevel 1, first camera True, second camera True",
        "LevelChangeSecond loads level 0 in the background at frame 90, done False",
        "LevelChangeSecond OnLevelWasLoaded 0, loadedLevel 0",
        "LevelChangeSecond resumed after the background load: done True, loadedLevel 0, first camera True, "
        "second camera False, later frame True",
    };
    size_t at = 0;
    for (const std::string& line : inOrder) {
        const size_t found = Logged(log, line, at);
        ASSERT_NE(std::string::npos, found) << line << "\n" << log;
        at = found + line.size();
    }
    // Level 0's script heard of the load that brought it back; nobody heard of the added level
    // nor of the first level's own start.
    EXPECT_NE(std::string::npos, Logged(log, "LevelChangeFirst OnLevelWasLoaded 0, loadedLevel 0")) << log;
    EXPECT_EQ(std::string::npos, Logged(log, "OnLevelWasLoaded 1, loadedLevel 1", Logged(log, "added level 0")))
        << log;
    EXPECT_EQ(std::string::npos, Logged(log, "LevelChangeFirst OnLevelWasLoaded 1")) << log;
    // Level 1's bundles: each prefab in a later frame than asked for, then gone with its
    // bundle only when unloaded with its objects.
    const std::vector<std::string> bundleSteps = {
        "LevelChangeBundles made: compressed True, stored True",
        "LevelChangeBundles loaded LzmaCube, later frame True",
        "LevelChangeBundles loaded RawCube, later frame True",
        "LevelChangeBundles after unloading: compressed prefab resolves False, stored prefab resolves True",
    };
    at = 0;
    for (const std::string& line : bundleSteps) {
        const size_t found = Logged(log, line, at);
        ASSERT_NE(std::string::npos, found) << line << "\n" << log;
        at = found + line.size();
    }
    EXPECT_EQ(std::string::npos, log.find("Exception")) << log;
}
