#include "PlatformDependent/TALO13Player/Tests/PlayerProgram.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <png.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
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

bool IsGreen(const Rgb& pixel) { return pixel.g > 180 && pixel.r < 60 && pixel.b < 80; }

// Where the line starts in the log, npos when it is not there; searched from `from`.
size_t Logged(const std::string& log, const std::string& line, size_t from = 0) { return log.find(line, from); }

// Every line in the log, each after the one before it.
void ExpectLoggedInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = Logged(log, line, at);
        ASSERT_NE(std::string::npos, found) << line << "\n" << log;
        at = found + line.size();
    }
}

// The frame the run captured with that number (every tenth is captured).
std::string CapturedFrame(const PlayerProgram& player, int number) {
    char name[32];
    std::snprintf(name, sizeof(name), "frames/frame-%06d.png", number);
    return TestSupport::readFile(player.dir().file(name));
}

// Serves one body over HTTP on a free port of 127.0.0.1 to every request, on a thread of its
// own, until it is destroyed; it waits at most a tenth of a second for each connection.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::string body) : m_Body(std::move(body)) {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_Socket < 0 || bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_Socket, 4) != 0 || getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        m_Stop = true;
        if (m_Thread.joinable()) m_Thread.join();
        if (m_Socket >= 0) close(m_Socket);
    }
    int port() const { return m_Port; }
    int served() const { return m_Served; }

private:
    void Serve() {
        while (!m_Stop) {
            pollfd waiting{m_Socket, POLLIN, 0};
            if (poll(&waiting, 1, 100) <= 0) continue;
            const int client = accept(m_Socket, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(m_Body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + m_Body;
            for (size_t sent = 0; sent < reply.size();) {
                const ssize_t put = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<size_t>(put);
            }
            close(client);
            ++m_Served;
        }
    }

    std::string m_Body;
    int m_Socket = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Served{0};
    std::thread m_Thread;
};

}  // namespace

// Level 0's script replaces it with level 1 at frame 30; level 1's script, kept across loads,
// adds level 0 at frame 60, replaces both with level 0 in the background at frame 90, waiting
// on the load in a coroutine, and adds level 0 once more in the background at frame 110. The
// captures show each level's camera (level 0's red on the left half above level 1's blue on
// the whole screen); the log shows the messages, the loaded level at each point, the
// coroutine resuming only once the level is in, and the picture that nothing uses any more
// unloaded by the collection. Level 1 also loads a prefab from each of the sample's bundles
// in the background, one made from the compressed container's bytes.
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

    const auto frame = [&player](int number) { return CapturedFrame(player, number); };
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
        "LevelChangeSecond adds level 0 in the background at frame 110, done False",
        "LevelChangeSecond resumed after the background addition: done True, loadedLevel 0, cameras 2, later frame True",
    };
    ExpectLoggedInOrder(log, inOrder);
    // Level 0's script heard of the load that brought it back; nobody heard of the added level
    // nor of the first level's own start.
    EXPECT_NE(std::string::npos, Logged(log, "LevelChangeFirst OnLevelWasLoaded 0, loadedLevel 0")) << log;
    EXPECT_EQ(std::string::npos, Logged(log, "OnLevelWasLoaded 1, loadedLevel 1", Logged(log, "added level 0")))
        << log;
    EXPECT_EQ(std::string::npos, Logged(log, "LevelChangeFirst OnLevelWasLoaded 1")) << log;
    // The level added in the background woke its script, and nobody heard of it as a load.
    const size_t addedInTheBackground = Logged(log, "adds level 0 in the background");
    EXPECT_NE(std::string::npos, Logged(log, "LevelChangeFirst awake, loadedLevel 0", addedInTheBackground)) << log;
    EXPECT_EQ(std::string::npos, Logged(log, "OnLevelWasLoaded", addedInTheBackground)) << log;
    // Level 1's bundles: each prefab in a later frame than asked for, then gone with its
    // bundle only when unloaded with its objects. The stored bundle made again and unloaded
    // with its objects during its prefab's background load: the load ends without an asset and
    // nothing of the bundle is left; the same files loaded after give a prefab of their own.
    const std::vector<std::string> bundleSteps = {
        "LevelChangeBundles made: compressed True, stored True",
        "LevelChangeBundles loaded LzmaCube, later frame True",
        "LevelChangeBundles loaded RawCube, later frame True",
        "LevelChangeBundles after unloading: compressed prefab resolves False, stored prefab resolves True",
        "LevelChangeBundles unloaded during its load (done then False): load done True, asset none, left of the "
        "bundle: []",
        "LevelChangeBundles the same files after: prefab RawCube, its own True",
    };
    ExpectLoggedInOrder(log, bundleSteps);
    EXPECT_EQ(std::string::npos, log.find("Exception")) << log;
}

// A scene held in a downloaded bundle loads by its name: the first level downloads the
// bundle from a local server, loads its scene "Meadow" with LoadLevel and then its scene
// "Lagoon" with LoadLevelAsync. The captures show each scene's background (red, green, blue),
// the log that the loads are known only once the bundle is in and who heard of each load.
TEST(LevelChangeRun, ABundlesScenesLoadByNameInPlaceAndInTheBackground) {
    LocalHttpServer server(TestSupport::readFile(LEVEL_CHANGE_DATA_DIR "/BundleScene/Scenes.orvex3d"));
    ASSERT_NE(0, server.port());
    PlayerProgram player;
    const std::string data = player.dir().file("Data");
    const std::string copy = "mkdir -p '" + data + "/Managed' && cp '" LEVEL_CHANGE_DATA_DIR "/BundleScene/mainData' '"
                             SAMPLE_DATA_DIR "/orvex default resources' '" + data + "/' && cp '" SAMPLE_DATA_DIR
                             "/Managed/mscorlib.dll' '" SAMPLE_DATA_DIR "/Managed/OrvexEngine.dll' '"
                             LEVEL_CHANGE_ASSEMBLY "' '" + data + "/Managed/'";
    ASSERT_EQ(0, std::system(copy.c_str()));
    player.dir().write("Data/bundle_url.txt", "http://127.0.0.1:" + std::to_string(server.port()) + "/Scenes.orvex3d");
    player.dir().write("events.txt", "2 key 106 0\n130 system 3\n");
    // A proxy of the machine's must not stand between the player and the local server.
    ASSERT_EQ(0, player.Run("-nolog", "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=10 no_proxy=127.0.0.1 NO_PROXY=127.0.0.1"));
    const std::string& log = player.output();
    EXPECT_EQ(1, server.served());

    const auto frame = [&player](int number) { return CapturedFrame(player, number); };
    EXPECT_TRUE(IsRed(PixelAt(frame(20), 0.5f)));
    EXPECT_TRUE(IsGreen(PixelAt(frame(60), 0.5f)));
    EXPECT_TRUE(IsBlue(PixelAt(frame(120), 0.5f)));

    const std::vector<std::string> inOrder = {
        "BundleSceneLoader before the download: can load Meadow False",
        "BundleSceneLoader downloaded: bundle True, can load Meadow True, can load Lagoon True",
        "BundleSceneLoader asked for Meadow at frame 40",
        "BundleSceneLoader OnLevelWasLoaded -1",
        "BundleSceneListener in Meadow OnLevelWasLoaded -1",
        "BundleSceneLoader OnLevelWasLoaded -1",
        "BundleSceneListener in Lagoon OnLevelWasLoaded -1",
        "BundleSceneLoader resumed after Lagoon: done True, meadow camera False, lagoon camera True",
    };
    ExpectLoggedInOrder(log, inOrder);
    EXPECT_EQ(std::string::npos, log.find("has not been added to the build settings")) << log;
    EXPECT_EQ(std::string::npos, log.find("Exception")) << log;
}
