#include "SampleData/SampleGameWriter.h"
#include "PlayerCaptures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Kept beside the test program for a person to look at: the frames, the console, the sound.
const char* const kRunDir = "sample_game_run";
const int kCaptureEvery = 20;
// The pointer goes to the room's button and the enter key clicks it; the valley then quits
// by itself.
const char* const kEvents = "150 pointer 1160 45 0 6\n200 key 28 0\n204 key 28 1\n";
const int kButtonFrame = 204;

Picture ReadCapture(int frame) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s/frames/frame-%06d.png", kRunDir, frame);
    return ReadPicture(name);
}

const Region kScreen = {0, 0, 1280, 720};

// The crates' orange, lit or in shade; not the floor's warm glow under the point light nor
// the red drone.
bool IsCrate(const uint8_t* p) { return p[0] > 60 && p[1] * 4 < p[0] * 3 && p[1] * 10 > p[0] * 3 && p[2] * 2 < p[1]; }
// The room's floor: a grey, lit or shaded.
bool IsFloorGrey(const uint8_t* p) {
    return p[0] > 40 && std::abs(p[0] - p[1]) < 16 && std::abs(p[1] - p[2]) < 24 && p[0] < 230;
}
bool IsWalkerGreen(const uint8_t* p) { return p[1] > 60 && p[1] > p[0] + 25 && p[1] > p[2] + 15; }
bool IsBright(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool IsGrass(const uint8_t* p) { return p[1] > 50 && p[1] > p[0] + 15 && p[1] > p[2] + 25; }
bool IsSand(const uint8_t* p) { return p[0] > 90 && p[0] > p[2] + 40 && p[1] > p[2] + 30 && p[0] >= p[1]; }
bool IsMagenta(const uint8_t* p) { return p[0] > 200 && p[1] < 80 && p[2] > 200; }

// The numbers that follow `key` on each console line that has it, in order.
std::vector<double> NumbersAfter(const std::string& text, const std::string& key) {
    std::vector<double> numbers;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        numbers.push_back(std::atof(text.c_str() + at + key.size()));
    }
    return numbers;
}

// The whole numbers after `key` on each console line that has it: one list per line, as
// many as parse up to `count`.
std::vector<std::vector<int>> PlacesAfter(const std::string& text, const std::string& key, int count) {
    std::vector<std::vector<int>> places;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const size_t end = text.find('\n', at);
        std::istringstream line(text.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size()));
        std::vector<int> numbers;
        std::string word;
        while (static_cast<int>(numbers.size()) < count && line >> word) {
            char* rest = nullptr;
            const long number = std::strtol(word.c_str(), &rest, 10);
            if (rest != word.c_str() && *rest == '\0') numbers.push_back(static_cast<int>(number));
        }
        if (static_cast<int>(numbers.size()) == count) places.push_back(numbers);
    }
    return places;
}

// A region of the given half sizes around a place given with y counted from the bottom, cut
// to the screen.
Region Around(int x, int yUp, int halfWidth, int halfHeight) {
    const int left = std::max(0, x - halfWidth), top = std::max(0, 720 - yUp - halfHeight);
    return {left, top, std::min(1280, x + halfWidth + 1) - left, std::min(720, 720 - yUp + halfHeight + 1) - top};
}

// The loudness (root mean square of the 16-bit samples) of the first channel in each quarter
// second of a WAV file's data; empty when the file has none.
std::vector<double> QuarterSecondLoudness(const std::string& wav) {
    std::vector<double> loudness;
    int channels = 0;
    int rate = 0;
    size_t at = 12;
    while (at + 8 <= wav.size()) {
        uint32_t size = 0;
        std::memcpy(&size, wav.data() + at + 4, 4);
        if (wav.compare(at, 4, "fmt ") == 0 && at + 16 <= wav.size()) {
            uint16_t count = 0;
            uint32_t samplesPerSecond = 0;
            std::memcpy(&count, wav.data() + at + 10, 2);
            std::memcpy(&samplesPerSecond, wav.data() + at + 12, 4);
            channels = count;
            rate = static_cast<int>(samplesPerSecond);
        }
        if (wav.compare(at, 4, "data") == 0 && channels > 0 && rate > 0) {
            const size_t begin = at + 8;
            const size_t end = std::min(wav.size(), begin + size);
            const size_t window = static_cast<size_t>(rate / 4 * channels) * 2;
            for (size_t start = begin; start + window <= end; start += window) {
                double sum = 0.0;
                for (size_t i = start; i < start + window; i += 2 * channels) {
                    int16_t sample = 0;
                    std::memcpy(&sample, wav.data() + i, 2);
                    sum += static_cast<double>(sample) * sample;
                }
                loudness.push_back(std::sqrt(sum / static_cast<double>(window / 2 / channels)));
            }
            return loudness;
        }
        at += 8 + size + (size & 1);
    }
    return loudness;
}

// The player copied beside the game's data, run once headless and unpaced for all the
// checks below.
class SampleGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string setup = std::string("rm -rf ") + kRunDir + " && mkdir -p " + kRunDir + " && cp '" +
                                  ORVEX_PLAYER_PROGRAM "' '" SAMPLE_GAME_PLAYER_DIR "/blank.png' " + kRunDir +
                                  " && cp -r '" SAMPLE_GAME_PLAYER_DIR "/Data' " + kRunDir + "/Data";
        ASSERT_EQ(0, std::system(setup.c_str()));
        std::ofstream(std::string(kRunDir) + "/events.txt") << kEvents;
        RunThePlayer();
    }

    static void RunThePlayer() {
        s_Status = RunThePlayerIn(kRunDir);
        s_Output = ReadFile(std::string(kRunDir) + "/console.txt");
    }

    // The exit status of a headless unpaced run in a folder that holds the player, its data
    // and the events.
    static int RunThePlayerIn(const std::string& folder) {
        const std::string command =
            "cd " + folder +
            " && env -u DISPLAY KORA_FRAME_RATE=0 KORA_INPUT=events.txt KORA_SAVE_DIRECTORY=save "
            "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=" + std::to_string(kCaptureEvery) +
            " AUDIOKIT_WAV_FILE=output.wav "
            "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_stack_use_after_return=0\" ./OrvexPlayer -nolog "
            "> console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }

    // The frame the valley's first capture after the level change is.
    static int FirstValleyCapture() {
        const std::vector<double> left = NumbersAfter(s_Output, "SampleGameRoom leaving after ");
        if (left.empty()) return -1;
        return (static_cast<int>(left.back()) / kCaptureEvery + 3) * kCaptureEvery;
    }

    static int s_Status;
    static std::string s_Output;
};

int SampleGame::s_Status = -1;
std::string SampleGame::s_Output;

TEST_F(SampleGame, QuitsByItselfWithStatusZeroAndNoError) {
    EXPECT_EQ(0, s_Status) << ExitReport(s_Output);
    EXPECT_NE(std::string::npos, s_Output.find("SampleGameValley quitting")) << s_Output;
    for (const char* bad : {"rror", "xception", "not found", "ould not", "ouldn't", "Unsupported", "cannot"}) {
        EXPECT_EQ("", LinesWith(s_Output, bad)) << bad;
    }
}

TEST_F(SampleGame, TheFloorAndTheLitCratesAreDrawn) {
    const Picture frame = ReadCapture(180);
    ASSERT_EQ(1280, frame.width) << s_Output;
    EXPECT_GT(CountPixels(frame, {300, 560, 680, 150}, IsFloorGrey), 300 * 100);
    EXPECT_GT(CountPixels(frame, kScreen, IsCrate), 8000);
    EXPECT_EQ(0, CountPixels(frame, kScreen, IsMagenta));
    // Before the first crate drops there is none of their colour.
    EXPECT_LT(CountPixels(ReadCapture(0), kScreen, IsCrate), 100);
}

// Between two early captures the falling crates move; by the end the lowest crate sits on
// the floor (a crate is 0.8 high), not in it.
TEST_F(SampleGame, CratesFallAndComeToRestOnTheFloor) {
    const Picture early = ReadCapture(40);
    const Picture later = ReadCapture(60);
    ASSERT_EQ(1280, later.width) << s_Output;
    EXPECT_GT(CountChanged(early, later, kScreen), 500);
    const std::vector<double> lowest = NumbersAfter(s_Output, " lowest crate ");
    ASSERT_GE(lowest.size(), 2u) << s_Output;
    EXPECT_GT(lowest.back(), 0.3);
    EXPECT_LT(lowest.back(), 1.0);
}

// The walk clip turns the legs: their rotation differs from one report to the next, and
// the figure is on the screen.
TEST_F(SampleGame, TheWalkerIsAnimated) {
    const std::vector<double> legs = NumbersAfter(s_Output, " leg ");
    ASSERT_GE(legs.size(), 2u) << s_Output;
    EXPECT_GT(*std::max_element(legs.begin(), legs.end()) - *std::min_element(legs.begin(), legs.end()), 0.05)
        << s_Output;
    EXPECT_GT(CountPixels(ReadCapture(100), kScreen, IsWalkerGreen), 2000);
}

// Above the fountain's basin, whose top is on the screen near (893, 444), the back wall is
// blue as well: the jet shows as pixels that have turned a paler blue since the first frame,
// before any water rose, gaining more blue than red (the sparks' warm light adds more red).
TEST_F(SampleGame, TheFountainThrowsParticlesUpwards) {
    const Region above = {820, 250, 150, 180};
    const Picture before = ReadCapture(0);
    const Picture frame = ReadCapture(120);
    ASSERT_EQ(1280, frame.width) << s_Output;
    ASSERT_EQ(1280, before.width) << s_Output;
    int water = 0;
    for (int y = above.top; y < above.top + above.height; ++y) {
        for (int x = above.left; x < above.left + above.width; ++x) {
            const uint8_t* now = frame.At(x, y);
            const uint8_t* then = before.At(x, y);
            const bool blue = now[2] > 150 && now[2] > now[0] + 20;
            const int bluer = now[2] - then[2];
            water += blue && bluer > 24 && bluer > now[0] - then[0] ? 1 : 0;
        }
    }
    EXPECT_GT(water, 500);
}

// The hit count grows as the crates land, and the label that shows it changes with it.
TEST_F(SampleGame, TheHitCountGrowsAndIsShown) {
    const std::vector<double> hits = NumbersAfter(s_Output, " hits ");
    ASSERT_GE(hits.size(), 2u) << s_Output;
    EXPECT_GT(hits.back(), hits.front()) << s_Output;
    EXPECT_GT(hits.back(), 4.0);
    const Region label = {20, 20, 120, 24};
    const Picture before = ReadCapture(20);
    const Picture after = ReadCapture(180);
    ASSERT_EQ(1280, after.width);
    EXPECT_GT(CountPixels(after, label, IsBright), 20);
    EXPECT_GT(CountChanged(before, after, label), 5);
}

// The button press, not the room's timer, takes the game to the valley, whose ground shows
// its grass and sand.
TEST_F(SampleGame, TheButtonLoadsTheValley) {
    EXPECT_NE(std::string::npos, s_Output.find("hits: the button")) << s_Output;
    const std::vector<double> left = NumbersAfter(s_Output, "SampleGameRoom leaving after ");
    ASSERT_EQ(1u, left.size());
    EXPECT_LE(left[0], kButtonFrame + 2);
    const Picture valley = ReadCapture(FirstValleyCapture());
    ASSERT_EQ(1280, valley.width) << FirstValleyCapture();
    EXPECT_GT(CountPixels(valley, kScreen, IsGrass), 20000);
    EXPECT_GT(CountPixels(valley, kScreen, IsSand), 2000);
}

// The capsule walks its round: its reported place changes and stays above the ground,
// and the following camera's picture changes with it.
TEST_F(SampleGame, TheCapsuleWalksOverTheValley) {
    const std::vector<double> x = NumbersAfter(s_Output, "walker at ");
    ASSERT_GE(x.size(), 2u) << s_Output;
    EXPECT_GT(std::fabs(x.back() - x.front()), 2.0) << s_Output;
    const int first = FirstValleyCapture();
    const Picture a = ReadCapture(first);
    const Picture b = ReadCapture(first + 3 * kCaptureEvery);
    ASSERT_EQ(1280, b.width);
    EXPECT_GT(CountChanged(a, b, kScreen), 5000);
}

// The drone's hum is heard while the room lasts, louder in the left ear as the drone passes
// on the camera's left and softer away from it; the valley is silent. Unpaced, the sound goes
// by the virtual clock as the frames do, so the hum lasts the room's frames on any machine.
TEST_F(SampleGame, TheHumIsHeardAndFollowsTheDrone) {
    const std::vector<double> period = NumbersAfter(s_Output, "virtual clock, one frame is ");
    const std::vector<double> roomFrames = NumbersAfter(s_Output, "SampleGameRoom leaving after ");
    ASSERT_EQ(1u, period.size()) << s_Output;
    ASSERT_EQ(1u, roomFrames.size()) << s_Output;
    const double roomQuarters = roomFrames[0] * period[0] * 4.0;
    const std::vector<double> loudness = QuarterSecondLoudness(ReadFile(std::string(kRunDir) + "/output.wav"));
    ASSERT_GE(loudness.size(), 8u);
    // The hum starts once the room is loaded and stops with it; its first and last quarter
    // are partly silent.
    size_t begin = 0;
    while (begin < loudness.size() && loudness[begin] <= 50.0) ++begin;
    size_t end = begin;
    while (end < loudness.size() && loudness[end] > 50.0) ++end;
    EXPECT_LE(begin, 2u);
    EXPECT_NEAR(roomQuarters, static_cast<double>(end - begin), 2.0) << roomFrames[0] << " frames";
    ASSERT_GE(end - begin, 6u);
    ASSERT_LT(end, loudness.size()) << "the hum goes on in the valley";
    const double loudest = *std::max_element(loudness.begin() + begin + 1, loudness.begin() + end - 1);
    const double softest = *std::min_element(loudness.begin() + begin + 1, loudness.begin() + end - 1);
    EXPECT_GT(softest, 100.0);
    EXPECT_GT(loudest, softest * 1.5);
    EXPECT_LT(loudness.back(), 1.0);
}

// The sound is mixed as the virtual clock runs, not as the wall's: the file holds the frames
// both levels played (a last part of a quarter is not counted), however long the run took.
TEST_F(SampleGame, TheSoundLastsTheFramesPlayed) {
    const std::vector<double> period = NumbersAfter(s_Output, "virtual clock, one frame is ");
    const std::vector<double> roomFrames = NumbersAfter(s_Output, "SampleGameRoom leaving after ");
    const std::vector<double> valleyFrames = NumbersAfter(s_Output, "SampleGameValley quitting after ");
    ASSERT_EQ(1u, period.size()) << s_Output;
    ASSERT_EQ(1u, roomFrames.size()) << s_Output;
    ASSERT_EQ(1u, valleyFrames.size()) << s_Output;
    const double quarters = (roomFrames[0] + valleyFrames[0]) * period[0] * 4.0;
    const std::vector<double> loudness = QuarterSecondLoudness(ReadFile(std::string(kRunDir) + "/output.wav"));
    EXPECT_NEAR(quarters, static_cast<double>(loudness.size()), 1.5);
}

// Game time is the virtual clock's, as the sound's is: the file lasts as long as the game
// time the valley reports when it quits (the room's first frame, at time 0, has no sound yet).
TEST_F(SampleGame, TheSoundLastsTheGameTime) {
    const std::vector<double> gameTime = NumbersAfter(s_Output, " game time ");
    ASSERT_EQ(1u, gameTime.size()) << s_Output;
    const std::vector<double> loudness = QuarterSecondLoudness(ReadFile(std::string(kRunDir) + "/output.wav"));
    EXPECT_NEAR(gameTime[0] * 4.0, static_cast<double>(loudness.size()), 1.5) << gameTime[0] << " s of game time";
}

// Real time is real even on the virtual clock: the room's wait for it within its first frame
// ends, where a real time that stood still until the frame's end would run out.
TEST_F(SampleGame, AWaitForRealTimeWithinAFrameEnds) {
    EXPECT_NE(std::string::npos, s_Output.find("SampleGameRoom waited for real time within one frame"))
        << LinesWith(s_Output, "real time");
}

// A second run, however differently the machine is loaded, draws the same frames and plays
// the same sound: game time does not follow the wall clock.
TEST_F(SampleGame, ASecondRunGivesTheSameFramesAndSound) {
    const std::string again = std::string(kRunDir) + "_again";
    const std::string setup = "rm -rf " + again + " && mkdir -p " + again + " && cp " + kRunDir + "/OrvexPlayer " +
                              kRunDir + "/blank.png " + kRunDir + "/events.txt " + again + " && cp -r '" +
                              SAMPLE_GAME_PLAYER_DIR "/Data' " + again + "/Data";
    ASSERT_EQ(0, std::system(setup.c_str()));
    ASSERT_EQ(0, RunThePlayerIn(again)) << ExitReport(ReadFile(again + "/console.txt"));
    int compared = 0;
    for (int frame = 0;; frame += kCaptureEvery) {
        char name[64];
        std::snprintf(name, sizeof(name), "/frames/frame-%06d.png", frame);
        const Picture first = ReadPicture(kRunDir + std::string(name));
        const Picture second = ReadPicture(again + name);
        EXPECT_EQ(first.width, second.width) << name;
        if (first.width != 1280 || second.width != 1280) break;
        EXPECT_EQ(0, CountChanged(first, second, kScreen)) << name;
        ++compared;
    }
    EXPECT_GT(compared, 20);
    const std::string sound = ReadFile(std::string(kRunDir) + "/output.wav");
    EXPECT_GT(sound.size(), 44100u);
    EXPECT_TRUE(sound == ReadFile(again + "/output.wav"));
}

int Brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }
// A shadow darkens the floor's colour without turning it into a crate's, a ball's or the
// walker's.
bool IsGreyish(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 30; }

// The sun casts hard shadows of the crates, balls and drone until the room's script turns
// them off between the captures of frames 180 and 200. Floor that is grey in the later
// capture, and greyish and at most half as bright in the earlier one, was in a shadow that
// went; none may have darkened the other way round.
TEST_F(SampleGame, TheSunsShadowsDarkenTheFloorUntilTheyAreTurnedOff) {
    const std::vector<double> off = NumbersAfter(s_Output, "turned the sun's shadows off at frame ");
    ASSERT_EQ(1u, off.size()) << s_Output;
    const Picture shadowed = ReadCapture(180);
    const Picture unshadowed = ReadCapture(200);
    ASSERT_EQ(1280, shadowed.width) << s_Output;
    ASSERT_EQ(1280, unshadowed.width) << s_Output;
    int shadowGone = 0;
    int darkened = 0;
    for (int y = 360; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const uint8_t* before = shadowed.At(x, y);
            const uint8_t* after = unshadowed.At(x, y);
            if (IsFloorGrey(after) && IsGreyish(before) && Brightness(before) * 2 <= Brightness(after)) ++shadowGone;
            if (IsFloorGrey(before) && IsGreyish(after) && Brightness(after) * 2 <= Brightness(before)) ++darkened;
        }
    }
    EXPECT_GT(shadowGone, 4000);
    EXPECT_LT(darkened, shadowGone / 20) << shadowGone;
}

// The rock's warm grey, up to where the sun on a steep side makes it nearly white.
bool IsRock(const uint8_t* p) {
    return p[0] > 60 && p[0] >= p[1] && p[1] >= p[2] && p[0] - p[2] < 40 && p[0] - p[2] > 4 && p[0] < 235;
}
bool IsHeather(const uint8_t* p) { return p[0] > 50 && p[2] > p[1] + 25 && p[0] > p[1] + 20; }
bool IsSnow(const uint8_t* p) { return p[0] > 190 && p[1] > 190 && p[2] > 190 && std::abs(p[0] - p[2]) < 25; }

// Near the camera the valley is drawn with the splat passes, not the base map: each of its
// five layers shows its colour where it is painted (the first pass blends sand, grass, rock
// and heather by the control map, the add pass lays the snow over the highest tops). The game
// reports, for each layer, an open place where it is painted alone; most of the ground around
// that place shows the layer's colour.
TEST_F(SampleGame, TheValleyShowsEachOfItsSplatLayersWhereItIsPainted) {
    const Picture valley = ReadCapture(FirstValleyCapture());
    ASSERT_EQ(1280, valley.width) << FirstValleyCapture();
    // The rock's ring is blended with its neighbours: a smaller share of its place shows it pure.
    const struct {
        const char* layer;
        PixelTest test;
        int tenths;
    } layers[] = {{"sand", IsSand, 6}, {"grass", IsGrass, 6}, {"rock", IsRock, 3}, {"heather", IsHeather, 6},
                  {"snow", IsSnow, 6}};
    for (const auto& layer : layers) {
        const std::vector<std::vector<int>> places =
            PlacesAfter(s_Output, std::string("SampleGameValley layer ") + layer.layer + " at ", 2);
        ASSERT_EQ(1u, places.size()) << layer.layer << "\n" << s_Output;
        const Region around = Around(places[0][0], places[0][1], 8, 8);
        EXPECT_GT(CountPixels(valley, around, layer.test) * 10, around.width * around.height * layer.tenths)
            << layer.layer << " at " << places[0][0] << " " << places[0][1];
    }
}

// The trees' crowns: a deeper green than the grass layer, lit or in their own shade.
bool IsTreeGreen(const uint8_t* p) { return p[1] > 30 && p[1] * 10 > p[0] * 24 && std::abs(p[0] - p[2]) < 20; }

// The round trees the game reports on the screen, of a kind ("mesh" within the billboard
// distance, "billboard" beyond it): the middle of the crown's upper half and its top (y up).
struct ShownTree {
    int x, y, topX, topY;
};
std::vector<ShownTree> TreesOfKind(const std::string& output, const std::string& kind) {
    std::vector<ShownTree> trees;
    for (const std::vector<int>& place : PlacesAfter(output, "SampleGameValley " + kind + " tree at ", 4)) {
        trees.push_back({place[0], place[1], place[2], place[3]});
    }
    return trees;
}

// The box a round tree's crown fills on the screen, from the top of the crown down to its foot.
Region CrownBox(const ShownTree& tree) {
    const int quarter = std::max(2, tree.topY - tree.y);
    return Around(tree.x, tree.y + quarter / 2, quarter + 2, quarter * 3 / 2 + 2);
}

// The valley's trees are lit by its sun: the near trees, drawn as meshes, are bright on their
// sides towards it and dark on the far sides, in the first valley capture.
TEST_F(SampleGame, TheValleysNearTreesHaveALitAndAnUnlitSide) {
    const Picture valley = ReadCapture(FirstValleyCapture());
    ASSERT_EQ(1280, valley.width) << FirstValleyCapture();
    const std::vector<ShownTree> near = TreesOfKind(s_Output, "mesh");
    ASSERT_FALSE(near.empty()) << s_Output;
    int lit = 0, unlit = 0;
    for (const ShownTree& tree : near) {
        lit += CountPixels(valley, CrownBox(tree), [](const uint8_t* p) { return IsTreeGreen(p) && p[1] > 150; });
        unlit += CountPixels(valley, CrownBox(tree), [](const uint8_t* p) { return IsTreeGreen(p) && p[1] < 110; });
    }
    EXPECT_GT(lit, 300);
    EXPECT_GT(unlit, 150);
}

// The mean green of the crowns' pixels in the boxes of the trees.
double MeanCrownGreen(const Picture& picture, const std::vector<ShownTree>& trees) {
    double sum = 0;
    int count = 0;
    for (const ShownTree& tree : trees) {
        const Region box = CrownBox(tree);
        for (int y = box.top; y < box.top + box.height; ++y) {
            for (int x = box.left; x < box.left + box.width; ++x) {
                if (!IsTreeGreen(picture.At(x, y))) continue;
                sum += picture.At(x, y)[1];
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : 0.0;
}

// Every tree stands at its instance's height (two and a half times its prototype's) near and
// far: the crown's green reaches up to where the game puts the top of the stretched crown, as
// near trees drawn as meshes as far ones drawn as billboards. The billboards are lit as the near
// trees are, so that a tree keeps its brightness where it turns into one.
TEST_F(SampleGame, TheValleysTreesStandAtTheirHeightNearAndFarAndKeepTheirBrightness) {
    const Picture valley = ReadCapture(FirstValleyCapture());
    ASSERT_EQ(1280, valley.width) << FirstValleyCapture();
    for (const char* kind : {"mesh", "billboard"}) {
        const std::vector<ShownTree> trees = TreesOfKind(s_Output, kind);
        ASSERT_FALSE(trees.empty()) << kind << "\n" << s_Output;
        int reaching = 0;
        for (const ShownTree& tree : trees) {
            // Four fifths of the way up the crown.
            const int x = tree.x + (tree.topX - tree.x) * 3 / 5, y = tree.y + (tree.topY - tree.y) * 3 / 5;
            if (CountPixels(valley, Around(x, y, 2, 2), IsTreeGreen) >= 5) ++reaching;
        }
        EXPECT_GE(reaching * 2, static_cast<int>(trees.size())) << kind << ": " << reaching << " of " << trees.size();
    }
    const double near = MeanCrownGreen(valley, TreesOfKind(s_Output, "mesh"));
    const double far = MeanCrownGreen(valley, TreesOfKind(s_Output, "billboard"));
    EXPECT_GT(far * 10, near * 7) << far << " beside " << near;
    EXPECT_LT(far * 10, near * 14) << far << " beside " << near;
}

bool IsSky(const uint8_t* p) { return p[2] > 180 && p[2] > p[0] + 40; }
bool IsSkyOrGround(const uint8_t* p) {
    return IsSky(p) || IsSand(p) || IsGrass(p) || IsRock(p) || IsHeather(p) || IsSnow(p);
}

// Whether the top corners of the square a round crown fills, found from the crown's green
// around a place inside it, show the sky or the ground behind the billboard.
bool CrownCornersShowWhatIsBehind(const Picture& picture, int x, int y) {
    if (x < 0 || x >= 1280 || y < 0 || y >= 720 || !IsTreeGreen(picture.At(x, y))) return false;
    int top = y;
    while (top > 0 && IsTreeGreen(picture.At(x, top - 1))) --top;
    int left = x, right = x;
    for (int row = top; row < std::min(720, y + 9); ++row) {
        if (!IsTreeGreen(picture.At(x, row))) continue;
        int l = x, r = x;
        while (l > 0 && IsTreeGreen(picture.At(l - 1, row))) --l;
        while (r < 1279 && IsTreeGreen(picture.At(r + 1, row))) ++r;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (right - left < 8 || top + 2 >= 720) return false;
    return IsSkyOrGround(picture.At(left + 2, top + 2)) && IsSkyOrGround(picture.At(right - 2, top + 2));
}

// The trees beyond the valley's billboard distance are drawn as imposters: each shows the
// crowns' green around the place the game reports it at on the screen (y counted from the
// bottom), in the first valley capture while the view stands still. The imposter texture is
// transparent around the crowns, so the corners of a billboard's square show the sky or the
// ground, not the imposter camera's grey.
TEST_F(SampleGame, TheValleysFarTreesShowAsBillboards) {
    const std::string key = "billboard tree at ";
    std::vector<std::pair<int, int>> places;
    for (size_t at = s_Output.find(key); at != std::string::npos; at = s_Output.find(key, at + 1)) {
        int x = 0, y = 0;
        if (std::sscanf(s_Output.c_str() + at + key.size(), "%d %d", &x, &y) == 2) places.emplace_back(x, 720 - y);
    }
    ASSERT_FALSE(places.empty()) << s_Output;
    const Picture valley = ReadCapture(FirstValleyCapture());
    ASSERT_EQ(1280, valley.width) << FirstValleyCapture();
    int shown = 0;
    int shaped = 0;
    for (const auto& place : places) {
        const int left = std::max(0, place.first - 8), top = std::max(0, place.second - 8);
        const Region around = {left, top, std::min(1280, left + 16) - left, std::min(720, top + 16) - top};
        if (CountPixels(valley, around, IsTreeGreen) >= 20) ++shown;
        if (CrownCornersShowWhatIsBehind(valley, place.first, place.second)) ++shaped;
    }
    EXPECT_GE(shown * 2, static_cast<int>(places.size())) << shown << " of " << places.size();
    EXPECT_GE(shaped * 2, static_cast<int>(places.size())) << shaped << " of " << places.size();
}

// The mean of the channels' sum over the 5 x 5 pixels around a place.
int MeanBrightness(const Picture& picture, int x, int y) {
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) sum += Brightness(picture.At(x + dx, y + dy));
    }
    return sum / 25;
}

// The valley's sun throws the tall tree's shadow onto the ground beside it until the valley's
// script turns the sun's shadows off, between the first valley capture and the next, while the
// view stands still. The game reports where the ground lies in that shadow and where in the
// sun across the light from it (y counted from the bottom): with shadows the shaded ground is
// at most 60 % as bright as the sunlit, without them at least 85 %.
TEST_F(SampleGame, TheValleysTallTreeShadowsTheGroundUntilTheSunsShadowsAreTurnedOff) {
    const int first = FirstValleyCapture();
    const std::vector<double> off = NumbersAfter(s_Output, "turned the trees' shadows off at frame ");
    ASSERT_EQ(1u, off.size()) << s_Output;
    EXPECT_GT(off[0], first);
    EXPECT_LE(off[0], first + kCaptureEvery);
    const size_t at = s_Output.find("tree shadow at ");
    ASSERT_NE(std::string::npos, at) << s_Output;
    int shadeX = 0, shadeY = 0, sunX = 0, sunY = 0;
    ASSERT_EQ(4, std::sscanf(s_Output.c_str() + at, "tree shadow at %d %d sunlit beside at %d %d", &shadeX, &shadeY,
                             &sunX, &sunY));
    for (int coordinate : {shadeX, sunX}) ASSERT_TRUE(coordinate >= 2 && coordinate < 1278) << coordinate;
    for (int coordinate : {shadeY, sunY}) ASSERT_TRUE(coordinate > 2 && coordinate <= 718) << coordinate;
    const Picture shadowed = ReadCapture(first);
    const Picture unshadowed = ReadCapture(first + kCaptureEvery);
    ASSERT_EQ(1280, shadowed.width) << first;
    ASSERT_EQ(1280, unshadowed.width) << first;
    const int shadeBefore = MeanBrightness(shadowed, shadeX, 720 - shadeY);
    const int sunBefore = MeanBrightness(shadowed, sunX, 720 - sunY);
    const int shadeAfter = MeanBrightness(unshadowed, shadeX, 720 - shadeY);
    const int sunAfter = MeanBrightness(unshadowed, sunX, 720 - sunY);
    EXPECT_LE(shadeBefore * 10, sunBefore * 6) << shadeBefore << " beside " << sunBefore;
    EXPECT_GE(shadeAfter * 100, sunAfter * 85) << shadeAfter << " beside " << sunAfter;
}

// The billboard grass's blades: a yellow green, with far less blue than the grass layer's.
bool IsBlade(const uint8_t* p) { return p[1] > 120 && p[0] * 2 > p[1] && p[2] * 4 < p[1]; }
// The mesh grass's mint green, lit by the sun; by the ambient light alone it is a dark teal.
bool IsMeshGrass(const uint8_t* p) { return p[1] > 150 && p[1] > p[0] + 60 && p[2] > p[0] + 40; }

// The pixels of a region that have the colour in either picture and differ between them.
int CountChangedOf(const Picture& a, const Picture& b, const Region& region, PixelTest test) {
    int count = 0;
    for (int y = region.top; y < region.top + region.height; ++y) {
        for (int x = region.left; x < region.left + region.width; ++x) {
            if (!test(a.At(x, y)) && !test(b.At(x, y))) continue;
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
            count += difference > 24 ? 1 : 0;
        }
    }
    return count;
}

// Billboard grass grows before the valley camera's first place. While the walker stands
// before setting off, nothing else in the view moves, yet the blades sway from one capture to
// the next: pixels of the blades' colour change; the far hills and the sky above them stand
// still.
TEST_F(SampleGame, TheValleysGrassSwaysWhileTheViewStandsStill) {
    const int first = FirstValleyCapture();
    const Picture before = ReadCapture(first - kCaptureEvery);
    const Picture after = ReadCapture(first);
    ASSERT_EQ(1280, before.width) << first;
    ASSERT_EQ(1280, after.width) << first;
    EXPECT_GT(CountChangedOf(before, after, {0, 360, 1280, 360}, IsBlade), 300);
    EXPECT_LT(CountChanged(before, after, {0, 0, 1280, 230}), 50);
}

// Mesh grass (drawn by the waving-grass shader) grows behind the walker's first place: lit by the
// valley's sun through its ground's normal, not by the ambient light alone, and swaying at its
// tips while the view stands still.
TEST_F(SampleGame, TheValleysMeshGrassIsLitAndSways) {
    const std::vector<std::vector<int>> places = PlacesAfter(s_Output, "SampleGameValley mesh grass at ", 2);
    ASSERT_EQ(1u, places.size()) << s_Output;
    const int first = FirstValleyCapture();
    const Picture before = ReadCapture(first - kCaptureEvery);
    const Picture after = ReadCapture(first);
    ASSERT_EQ(1280, before.width) << first;
    ASSERT_EQ(1280, after.width) << first;
    const Region patch = Around(places[0][0], places[0][1], 120, 40);
    EXPECT_GT(CountPixels(after, patch, IsMeshGrass), 600) << places[0][0] << " " << places[0][1];
    EXPECT_GT(CountChangedOf(before, after, patch, IsMeshGrass), 40);
}

// The warnings the engine gives about what a game has set up, none of which this game means
// to cause: its diffuse trees can be drawn as billboards, its shaders find their fallbacks.
TEST_F(SampleGame, TheLogHoldsNoWarningAboutTheGamesSetUp) {
    for (const char* warning : {"must use the Nature/Soft Occlusion shader", "fallback shader", "Unable to find",
                                "couldn't be instanced", "couldn't be loaded"}) {
        EXPECT_EQ("", LinesWith(s_Output, warning)) << warning;
    }
}

bool IsMarkerCyan(const uint8_t* p) { return p[0] < 60 && p[1] > 200 && p[2] > 200; }

// A script on the room's camera draws a flat cyan box with Graphics.DrawMeshNow after the
// camera's rendering, having reset the view: it shows where the camera sees its place, which
// the script reports in screen pixels (y up). Its plug-in event is told once to have no taker.
TEST_F(SampleGame, AMeshDrawnNowAfterRenderingSitsInTheCamerasView) {
    const size_t at = s_Output.find("SampleGameMarker drawn at ");
    ASSERT_NE(std::string::npos, at) << s_Output;
    double spotX = 0, spotY = 0;
    ASSERT_EQ(2, std::sscanf(s_Output.c_str() + at, "SampleGameMarker drawn at %lf %lf", &spotX, &spotY));
    const Picture frame = ReadCapture(180);
    ASSERT_EQ(1280, frame.width) << s_Output;
    const Region around = {static_cast<int>(spotX) - 6, 720 - static_cast<int>(spotY) - 6, 13, 13};
    EXPECT_EQ(13 * 13, CountPixels(frame, around, IsMarkerCyan)) << spotX << " " << spotY;
    EXPECT_LT(CountPixels(frame, kScreen, IsMarkerCyan), 13 * 13 * 40);
    EXPECT_EQ(1u, NumbersAfter(s_Output, "this player has no native render plug-ins").size()) << s_Output;
}

bool IsBadgeBlue(const uint8_t* p) { return p[2] > 150 && p[0] < 110 && p[1] < 130; }
bool IsBadgeYellow(const uint8_t* p) { return p[0] > 150 && p[1] > 140 && p[2] < 110; }

// The valley's badge is a picture stored in the level file and not readable. The game drops to
// the lowest quality level late in the valley, which uploads every texture again once the
// level file is gone: the badge draws before and after, and nothing is reported.
TEST_F(SampleGame, TheValleysStoredBadgeStillDrawsAfterAQualityChange) {
    const std::vector<double> changed = NumbersAfter(s_Output, "SampleGameValley quality set to Fastest at frame ");
    ASSERT_EQ(1u, changed.size()) << s_Output;
    const int at = static_cast<int>(changed[0]);
    const Region badge = {kSampleGameBadgeInset, 720 - kSampleGameBadgeInset - kSampleGameBadgeSize,
                          kSampleGameBadgeSize, kSampleGameBadgeSize};
    // Half of the badge is each colour; the squares' edges blend.
    const int half = kSampleGameBadgeSize * kSampleGameBadgeSize / 2;
    for (int frame : {(at / kCaptureEvery - 1) * kCaptureEvery, (at / kCaptureEvery + 2) * kCaptureEvery}) {
        const Picture picture = ReadCapture(frame);
        ASSERT_EQ(1280, picture.width) << frame;
        EXPECT_GT(CountPixels(picture, badge, IsBadgeBlue), half / 2) << frame;
        EXPECT_GT(CountPixels(picture, badge, IsBadgeYellow), half / 2) << frame;
    }
    for (const char* bad : {"reload asset", "rror"}) {
        EXPECT_EQ("", LinesWith(s_Output, bad)) << bad;
    }
}

// The valley drops to the lowest quality level for its last frames and gives the stored choice
// back: the preferences the run leaves in its save folder hold no quality level, so that the
// next start of the game plays at the game's own level, with its shadows.
TEST_F(SampleGame, TheGameLeavesNoQualityLevelStored) {
    const std::string preferences = ReadFile(std::string(kRunDir) + "/save/Orvex_Sample_Game.conf");
    ASSERT_NE(std::string::npos, preferences.find("<orvex_prefs")) << preferences;
    EXPECT_EQ(std::string::npos, preferences.find("OrvexGraphicsQuality")) << preferences;
}

// The room turns linear fog of an orange-red on for one capture (frame 160) and off again: the
// back wall, drawn by the built-in Diffuse material some 16 units from the camera, takes on the
// fog's colour where it stood still in the capture before, and is its own again after.
TEST_F(SampleGame, TheRoomsFogShowsOnTheBuiltInMaterials) {
    const std::vector<double> on = NumbersAfter(s_Output, "SampleGameRoom turned the fog on at frame ");
    const std::vector<double> off = NumbersAfter(s_Output, "SampleGameRoom turned the fog off at frame ");
    ASSERT_EQ(1u, on.size()) << s_Output;
    ASSERT_EQ(1u, off.size()) << s_Output;
    ASSERT_GT(on[0], 140);
    ASSERT_LE(on[0], 160);
    ASSERT_GT(off[0], 160);
    ASSERT_LE(off[0], 180);
    const std::vector<std::vector<int>> wall = PlacesAfter(s_Output, "SampleGameRoom back wall at ", 2);
    ASSERT_EQ(1u, wall.size()) << s_Output;
    const Region region = Around(wall[0][0], wall[0][1], 30, 4);
    const Picture clear = ReadCapture(140);
    const Picture fogged = ReadCapture(160);
    const Picture clearAgain = ReadCapture(180);
    ASSERT_EQ(1280, fogged.width);
    ASSERT_EQ(1280, clear.width);
    ASSERT_EQ(1280, clearAgain.width);
    int towardsTheFog = 0, backAgain = 0;
    for (int y = region.top; y < region.top + region.height; ++y) {
        for (int x = region.left; x < region.left + region.width; ++x) {
            const uint8_t* before = clear.At(x, y);
            const uint8_t* during = fogged.At(x, y);
            const uint8_t* after = clearAgain.At(x, y);
            towardsTheFog += during[0] > before[0] + 30 && during[2] + 5 < before[2] ? 1 : 0;
            backAgain += std::abs(after[0] - before[0]) < 6 && std::abs(after[2] - before[2]) < 6 ? 1 : 0;
        }
    }
    const int all = region.width * region.height;
    EXPECT_GT(towardsTheFog * 10, all * 9) << towardsTheFog << " of " << all;
    EXPECT_GT(backAgain * 10, all * 9) << backAgain << " of " << all;
}

// The crate lamp, a point light lit per pixel with shadows, throws the lamp crate's shadow on the
// floor: where the game reports the shadow, the floor is at most 80 % as bright as where it
// reports the floor as far from the lamp in its light, in the last room capture (the sun's
// shadows are off by then).
TEST_F(SampleGame, TheCrateLampShadowsTheFloorBesideTheLampCrate) {
    const std::vector<std::vector<int>> places =
        PlacesAfter(s_Output, "SampleGameRoom lamp crate shadow at ", 2);
    const std::vector<std::vector<int>> beside = PlacesAfter(s_Output, " lit beside at ", 2);
    ASSERT_EQ(1u, places.size()) << s_Output;
    ASSERT_EQ(1u, beside.size()) << s_Output;
    for (const std::vector<int>* place : {&places[0], &beside[0]}) {
        ASSERT_TRUE((*place)[0] >= 2 && (*place)[0] < 1278 && (*place)[1] > 2 && (*place)[1] <= 718) << (*place)[0];
    }
    const Picture frame = ReadCapture(200);
    ASSERT_EQ(1280, frame.width);
    const int shade = MeanBrightness(frame, places[0][0], 720 - places[0][1]);
    const int lit = MeanBrightness(frame, beside[0][0], 720 - beside[0][1]);
    EXPECT_LE(shade * 10, lit * 8) << shade << " beside " << lit;
}

// The line on the back wall is drawn in the colour its material's pass names, not in the line's
// own grey nor black, all along from one reported end to the other.
TEST_F(SampleGame, ALineIsDrawnInTheColourItsPassNames) {
    const std::vector<std::vector<int>> line = PlacesAfter(s_Output, "SampleGameRoom line from ", 4);
    ASSERT_EQ(1u, line.size()) << s_Output;
    const Picture frame = ReadCapture(180);
    ASSERT_EQ(1280, frame.width);
    auto isRose = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] > 90 && p[2] < 170; };
    int shown = 0;
    const int samples = 21;
    for (int i = 1; i <= samples; ++i) {
        const int x = line[0][0] + (line[0][2] - line[0][0]) * i / (samples + 1);
        const int y = line[0][1] + (line[0][3] - line[0][1]) * i / (samples + 1);
        if (CountPixels(frame, Around(x, y, 0, 3), isRose) >= 2) ++shown;
    }
    EXPECT_GE(shown, samples - 2) << shown << " of " << samples;
}

// The halo lamp shows its halo high on the back wall, the flare lamp a soft flare in the sky
// above, until the room's script puts both out between the captures of frames 80 and 100. Against
// the later capture each brightens the place the game reports it at, less three fifths of the way
// to the rim it reports (the halo's built-in falloff, the flare's soft picture), and not at all
// half as far again past the rim.
TEST_F(SampleGame, TheRoomsLampsShowAHaloAndAFlareUntilTheyArePutOut) {
    const std::vector<double> out = NumbersAfter(s_Output, "SampleGameRoom put the halo and flare lamps out at frame ");
    ASSERT_EQ(1u, out.size()) << s_Output;
    ASSERT_GT(out[0], 80);
    ASSERT_LE(out[0], 100);
    const Picture lit = ReadCapture(80);
    const Picture unlit = ReadCapture(100);
    ASSERT_EQ(1280, lit.width);
    ASSERT_EQ(1280, unlit.width);
    for (const char* lamp : {"halo lamp", "flare lamp"}) {
        SCOPED_TRACE(lamp);
        const std::vector<std::vector<int>> places = PlacesAfter(s_Output, std::string("SampleGameRoom ") + lamp + " at ", 4);
        ASSERT_EQ(1u, places.size()) << s_Output;
        const int x = places[0][0], y = places[0][1], toRimX = places[0][2] - x, toRimY = places[0][3] - y;
        ASSERT_GT(std::hypot(toRimX, toRimY), 6.0) << toRimX << " " << toRimY;
        const auto gain = [&](double along) {
            const int atX = x + static_cast<int>(std::lround(toRimX * along));
            const int atY = 720 - (y + static_cast<int>(std::lround(toRimY * along)));
            return MeanBrightness(lit, atX, atY) - MeanBrightness(unlit, atX, atY);
        };
        const int middle = gain(0.0), inside = gain(0.6), past = gain(1.5);
        EXPECT_GT(middle, 100) << x << " " << y;
        EXPECT_GT(inside * 5, middle) << inside << " of " << middle;
        EXPECT_LT(inside * 100, middle * 85) << inside << " of " << middle;
        EXPECT_LT(std::abs(past), 12) << past;
    }
}

}  // namespace
