#include "SampleData/NetworkGameWriter.h"
#include "PlayerCaptures.h"

#include "TestSupport/TextCount.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using TestSupport::CountOf;

namespace {

// Kept beside the test program for a person to look at: each player's folder with its
// console, and the server's frames.
const char* const kRunDir = "network_game_run";
const char* const kPassword = "tidings";
// Generous: a player under the address checker takes seconds to start on a loaded machine.
const int kWaitSeconds = 180;
// A link that dies without a word is noticed when the transport gives up on it.
const int kLostLinkSeconds = 300;

struct Player {
    std::string name;
    std::string folder;
    pid_t pid = -1;
    // The exit status, -1 while running, -1000 when it did not exit by itself.
    int status = -1;

    std::string Console() const { return ReadFile(folder + "/console.txt"); }
};

// A UDP port on 127.0.0.1 that nothing holds now.
int FreeUdpPort() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = -1;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

bool RunShell(const std::string& command) { return std::system(command.c_str()) == 0; }

// The player beside a copy of the sample's data, in a folder of its own with its netgame.txt,
// started headless; the server captures its frames. `settings` holds more lines of netgame.txt.
Player Start(const std::string& name, const std::string& role, int port, const std::string& password,
             int proxyPort = 0, const std::string& settings = "") {
    Player player;
    player.name = name;
    player.folder = std::string(kRunDir) + "/" + name;
    const std::string setup = "rm -rf '" + player.folder + "' && mkdir -p '" + player.folder + "' && (ln -f '" +
                              ORVEX_PLAYER_PROGRAM "' '" + player.folder + "/OrvexPlayer' 2>/dev/null || cp '" +
                              ORVEX_PLAYER_PROGRAM "' '" + player.folder + "') && cp '" NETWORK_GAME_PLAYER_DIR
                              "/blank.png' '" + player.folder + "' && cp -r '" NETWORK_GAME_PLAYER_DIR "/Data' '" +
                              player.folder + "/Data'";
    if (!RunShell(setup)) return player;
    std::ofstream(player.folder + "/" + kNetworkGameSettingsFile)
        << "role " << role << "\nport " << port << "\npassword " << password << "\nproxy " << proxyPort << "\n" << settings;
    const bool capture = role == "server";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(player.folder.c_str()) != 0) ::_exit(126);
        ::unsetenv("DISPLAY");
        ::setenv("KORA_FRAME_RATE", "30", 1);
        ::setenv("KORA_SAVE_DIRECTORY", "save", 1);
        if (capture) {
            ::setenv("KORA_CAPTURE", "frames", 1);
            ::setenv("KORA_CAPTURE_EVERY", "15", 1);
        }
        // The managed runtime's collector scans native stacks: frames the address checker
        // moves to the heap would hide references from it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan != nullptr ? asan : "") + ":detect_stack_use_after_return=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        if (std::freopen("console.txt", "w", stdout) == nullptr) ::_exit(126);
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        ::execl("./OrvexPlayer", "OrvexPlayer", "-nolog", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    player.pid = pid;
    return player;
}

// The raw peer in a folder of its own, its output as the folder's console.
Player StartRawPeer(const std::string& name, const std::vector<std::string>& arguments) {
    Player peer;
    peer.name = name;
    peer.folder = std::string(kRunDir) + "/" + name;
    if (!RunShell("rm -rf '" + peer.folder + "' && mkdir -p '" + peer.folder + "'")) return peer;
    const std::string console = peer.folder + "/console.txt";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("hostile_net_client"));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen(console.c_str(), "w", stdout) == nullptr) ::_exit(126);
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        ::execv(HOSTILE_CLIENT_PROGRAM, argv.data());
        ::_exit(127);
    }
    peer.pid = pid;
    return peer;
}

bool Exited(Player& player) {
    if (player.status != -1) return true;
    if (player.pid <= 0) {
        player.status = -1000;
        return true;
    }
    int status = 0;
    if (::waitpid(player.pid, &status, WNOHANG) != player.pid) return false;
    player.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    return true;
}


// Waits until the player's console holds the text `times` times; false when the player ends
// first or the time runs out.
bool WaitFor(Player& player, const std::string& text, size_t times = 1, int seconds = kWaitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const bool ended = Exited(player);
        if (CountOf(player.Console(), text) >= times) return true;
        if (ended) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Waits for the player to exit by itself; one that does not is killed.
void WaitForExit(Player& player, int seconds = kWaitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!Exited(player) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!Exited(player)) {
        ::kill(player.pid, SIGKILL);
        ::waitpid(player.pid, nullptr, 0);
        player.status = -1000;
    }
}

// The console up to the player's own "quitting": what happened while it played.
std::string WhilePlaying(const std::string& console) { return console.substr(0, console.find(": quitting")); }

void Touch(const Player& player, const char* file) { std::ofstream(player.folder + "/" + file) << "\n"; }

// What the address, undefined-behaviour, leak and thread checkers print.
std::string SanitizerLines(const std::string& console) {
    std::string found;
    for (const char* mark : {"Sanitizer", "runtime error:", "==ERROR", "WARNING: ThreadSanitizer"}) {
        found += LinesWith(console, mark);
    }
    return found;
}

// The cube's green, lit or in shade; neither the sky nor the grey of the background.
bool IsCubeGreen(const uint8_t* p) { return p[1] > 70 && p[1] > p[0] + 35 && p[1] > p[2] + 30; }

struct CubeSighting {
    int pixels = 0;
    double x = 0.0;
};

// The green pixels of each of the server's captures, and the mean column they are in.
std::vector<CubeSighting> CubeSightings(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* directory = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(directory)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) names.push_back(name);
        }
        ::closedir(directory);
    }
    std::sort(names.begin(), names.end());
    std::vector<CubeSighting> sightings;
    for (const std::string& name : names) {
        const Picture picture = ReadPicture(folder + "/" + name);
        CubeSighting sighting;
        double columns = 0.0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (!IsCubeGreen(picture.At(x, y))) continue;
                ++sighting.pixels;
                columns += x;
            }
        }
        if (sighting.pixels > 0) sighting.x = columns / sighting.pixels;
        sightings.push_back(sighting);
    }
    return sightings;
}

// One server, the client that plays, a client that joins late and is killed, and one with a
// wrong password, each a player process of its own, run once for the checks below. Each
// step waits for what the one before it must have caused.
class NetworkGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(RunShell(std::string("rm -rf ") + kRunDir + " && mkdir -p " + kRunDir));
        const int port = FreeUdpPort();
        ASSERT_GT(port, 0);
        s_Server = Start("server", "server", port, kPassword);
        if (!WaitFor(s_Server, "NetGame server: OnServerInitialized 0")) return Finish("the server did not start");
        s_Client = Start("client", "client", port, kPassword);
        if (!WaitFor(s_Client, "NetGame client: OnConnectedToServer")) return Finish("the client did not connect");
        // Two calls each way, and a few of the server's reports of the moving cube.
        if (!WaitFor(s_Server, "from player 1", 2) || !WaitFor(s_Client, "NetGame client: FromServer", 2) ||
            !WaitFor(s_Server, " at x ", 4)) {
            return Finish("the client's cube did not play");
        }
        s_Late = Start("late", "late", port, kPassword);
        if (!WaitFor(s_Late, "NetGame late: Mark")) return Finish("the late client heard no buffered call");
        s_LateKilled = ::kill(s_Late.pid, SIGKILL) == 0;
        WaitForExit(s_Late);
        if (!WaitFor(s_Server, "NetGame server: OnPlayerDisconnected 2", 1, kLostLinkSeconds)) {
            return Finish("the server did not notice the killed client");
        }
        s_Refused = Start("refused", "refused", port, "not the password");
        WaitForExit(s_Refused);
        Touch(s_Client, "destroy");
        if (!WaitFor(s_Server, " gone")) return Finish("the cube was not destroyed on the server");
        Touch(s_Client, "quit");
        WaitForExit(s_Client);
        if (!WaitFor(s_Server, "NetGame server: OnPlayerDisconnected 1")) return Finish("the client left unnoticed");
        Finish("");
    }

    // Ends every player still running: the server by its quit file, the others killed.
    static void Finish(const std::string& failure) {
        s_Failure = failure;
        for (Player* player : {&s_Client, &s_Late, &s_Refused}) {
            if (player->pid > 0 && !Exited(*player)) WaitForExit(*player, 0);
        }
        if (s_Server.pid > 0 && !Exited(s_Server)) {
            Touch(s_Server, "quit");
            WaitForExit(s_Server);
        }
    }

    static std::string Consoles() {
        std::string all = "[" + s_Failure + "]\n";
        for (const Player* player : {&s_Server, &s_Client, &s_Late, &s_Refused}) {
            all += "---- " + player->name + "\n" + player->Console();
        }
        return all;
    }

    static Player s_Server, s_Client, s_Late, s_Refused;
    static bool s_LateKilled;
    static std::string s_Failure;
};

Player NetworkGame::s_Server, NetworkGame::s_Client, NetworkGame::s_Late, NetworkGame::s_Refused;
bool NetworkGame::s_LateKilled = false;
std::string NetworkGame::s_Failure;

TEST_F(NetworkGame, EveryStepHappened) { EXPECT_EQ("", s_Failure) << Consoles(); }

TEST_F(NetworkGame, TheClientConnectsAndBothSidesAreTold) {
    // The player arrives as its engine type, so the script can ask where it came from.
    EXPECT_NE("", LinesWith(s_Server.Console(), "NetGame server: OnPlayerConnected 1 from 127.0.0.1")) << Consoles();
    EXPECT_NE("", LinesWith(s_Client.Console(), "NetGame client: OnConnectedToServer as player 1")) << Consoles();
}

// The client moves its cube; the server, which draws the copy the state updates move, shows
// it at places far apart.
TEST_F(NetworkGame, TheClientsCubeIsSeenMovingOnTheServer) {
    const std::vector<CubeSighting> sightings = CubeSightings(s_Server.folder + "/frames");
    double left = 1e9;
    double right = -1e9;
    int seen = 0;
    for (const CubeSighting& sighting : sightings) {
        if (sighting.pixels < 400) continue;
        ++seen;
        left = std::min(left, sighting.x);
        right = std::max(right, sighting.x);
    }
    ASSERT_GE(seen, 3) << sightings.size() << " captures\n" << Consoles();
    EXPECT_GT(right - left, 150.0);
}

TEST_F(NetworkGame, CallsGoBothWays) {
    EXPECT_NE("", LinesWith(s_Server.Console(), "FromClient 'call 1' from player 1")) << Consoles();
    EXPECT_NE("", LinesWith(s_Client.Console(), "FromServer 'answer to call 1' from player 0")) << Consoles();
}

// The instantiation and the mark, both buffered on the server, reach the client that joins
// after them: it has the cube and runs the mark.
TEST_F(NetworkGame, TheLateClientGetsTheBufferedCalls) {
    const std::string late = s_Late.Console();
    EXPECT_NE("", LinesWith(late, "NetGame late: OnConnectedToServer as player 2")) << Consoles();
    // Replayed by the server, from the server.
    EXPECT_NE("", LinesWith(late, "NetGame late: cube AllocatedID: ")) << Consoles();
    EXPECT_NE("", LinesWith(late, "NetGame late: Mark 'mark of player 1'")) << Consoles();
}

TEST_F(NetworkGame, AKilledClientIsSeenToLeave) {
    EXPECT_TRUE(s_LateKilled);
    EXPECT_NE("", LinesWith(s_Server.Console(), "NetGame server: OnPlayerDisconnected 2")) << Consoles();
}

TEST_F(NetworkGame, AWrongPasswordIsRefused) {
    // "InvalidPassword".
    EXPECT_NE("", LinesWith(s_Refused.Console(), "NetGame refused: OnFailedToConnect 23")) << Consoles();
    // Told on the server too.
    EXPECT_NE("", LinesWith(LinesWith(s_Server.Console(), "netkit: refused the connection from 127.0.0.1:"),
                            ": wrong password"))
        << Consoles();
    EXPECT_EQ("", LinesWith(s_Server.Console(), "OnPlayerConnected 3")) << Consoles();
}

TEST_F(NetworkGame, TheDestroyedCubeIsGoneOnTheServer) {
    const std::string server = s_Server.Console();
    EXPECT_NE("", LinesWith(s_Client.Console(), "NetGame client: destroying the cube")) << Consoles();
    EXPECT_NE("", LinesWith(server, " gone")) << Consoles();
    // Gone before the client left: not taken away with its player.
    EXPECT_LT(server.find(" gone"), server.find("OnPlayerDisconnected 1")) << Consoles();
}

TEST_F(NetworkGame, EveryPlayerExitsCleanly) {
    for (const Player* player : {&s_Server, &s_Client, &s_Refused}) {
        EXPECT_EQ(0, player->status) << player->name << "\n" << Consoles();
    }
    for (const Player* player : {&s_Server, &s_Client, &s_Late, &s_Refused}) {
        EXPECT_EQ("", SanitizerLines(player->Console())) << player->name;
    }
}

// A server and the honest client, and a raw peer that tries each kind of abuse against the
// server while the client plays on.
class HostileNetworkGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Folder = kRunDir;
        const int port = FreeUdpPort();
        ASSERT_GT(port, 0);
        s_Server = Start("hostile-server", "server", port, kPassword);
        s_Client = Start("hostile-client", "client", port, kPassword);
        if (!WaitFor(s_Server, "NetGame server: OnPlayerConnected 1") || !WaitFor(s_Server, "from player 1", 2)) {
            return Finish("the honest client did not play");
        }
        // A player that served on a port of its own first, then joined as a client.
        const int servePort = FreeUdpPort();
        s_Served = Start("hostile-served", "served", port, kPassword, 0, "serve " + std::to_string(servePort) + "\n");
        if (!WaitFor(s_Served, "NetGame served: OnServerInitialized 0") ||
            !WaitFor(s_Server, "NetGame server: OnPlayerConnected 2") || !WaitFor(s_Served, " at x ", 2)) {
            return Finish("the player that served first did not join and see the cube");
        }
        const std::string served = LinesWith(s_Server.Console(), "NetGame server: OnPlayerConnected 2");
        const size_t at = served.find(" port ");
        if (at == std::string::npos) return Finish("the server did not say the served player's port");
        const std::string hostile = "'" HOSTILE_CLIENT_PROGRAM "' " + std::to_string(port) + " " + kPassword + " " +
                                    std::to_string(std::atoi(served.c_str() + at + 6)) + " > " + s_Folder +
                                    "/hostile.txt 2>&1";
        s_HostileStatus = std::system(hostile.c_str());
        s_HostileOutput = ReadFile(s_Folder + "/hostile.txt");
        // The honest client goes on: more calls answered and more reports of its cube.
        const std::string server = s_Server.Console();
        s_CallsBefore = CountOf(server, "from player 1");
        s_ReportsBefore = CountOf(server, " at x ");
        if (!WaitFor(s_Server, "from player 1", s_CallsBefore + 2) || !WaitFor(s_Server, " at x ", s_ReportsBefore + 3) ||
            !WaitFor(s_Served, " at x ", CountOf(s_Served.Console(), " at x ") + 3)) {
            return Finish("the honest client stopped playing");
        }
        // A player still joins anew, hears the buffered mark and sees the honest cube move.
        s_Late = Start("hostile-late", "late", port, kPassword);
        if (!WaitFor(s_Late, "NetGame late: Mark 'mark of player 1'") || !WaitFor(s_Late, " at x ", 3)) {
            return Finish("a new player could not join after the hostile client");
        }
        // A fourth fills the server; a fifth hears that it is full, and the players play on.
        s_Fourth = Start("hostile-fourth", "late", port, kPassword);
        if (!WaitFor(s_Fourth, "NetGame late: OnConnectedToServer")) return Finish("a fourth player could not join");
        s_LeavesBeforeFull = CountOf(s_Server.Console(), "OnPlayerDisconnected");
        s_Full = Start("hostile-full", "refused", port, kPassword);
        if (!WaitFor(s_Full, "NetGame refused: OnFailedToConnect")) return Finish("the fifth player heard no refusal");
        WaitForExit(s_Full);
        s_LeavesAfterFull = CountOf(s_Server.Console(), "OnPlayerDisconnected");
        if (!WaitFor(s_Late, " at x ", CountOf(s_Late.Console(), " at x ") + 3) ||
            !WaitFor(s_Fourth, " at x ", CountOf(s_Fourth.Console(), " at x ") + 3)) {
            return Finish("the players inside a full server stopped seeing the cube");
        }
        Touch(s_Fourth, "quit");
        WaitForExit(s_Fourth);
        Touch(s_Late, "quit");
        WaitForExit(s_Late);
        Touch(s_Served, "quit");
        WaitForExit(s_Served);
        Touch(s_Client, "quit");
        WaitForExit(s_Client);
        Finish("");
    }

    static void Finish(const std::string& failure) {
        s_Failure = failure;
        for (Player* player : {&s_Client, &s_Late, &s_Served, &s_Fourth, &s_Full}) {
            if (player->pid > 0 && !Exited(*player)) WaitForExit(*player, 0);
        }
        if (s_Server.pid > 0 && !Exited(s_Server)) {
            Touch(s_Server, "quit");
            WaitForExit(s_Server);
        }
    }

    static std::string Consoles() {
        return "[" + s_Failure + "]\n---- hostile\n" + s_HostileOutput + "---- server\n" + s_Server.Console() +
               "---- client\n" + s_Client.Console() + "---- late\n" + s_Late.Console() + "---- served\n" +
               s_Served.Console() + "---- fourth\n" + s_Fourth.Console() + "---- full\n" + s_Full.Console();
    }

    static std::string s_Folder;
    static Player s_Server, s_Client, s_Late, s_Served, s_Fourth, s_Full;
    static size_t s_LeavesBeforeFull, s_LeavesAfterFull;
    static int s_HostileStatus;
    static std::string s_HostileOutput;
    static size_t s_CallsBefore, s_ReportsBefore;
    static std::string s_Failure;
};

std::string HostileNetworkGame::s_Folder;
Player HostileNetworkGame::s_Server, HostileNetworkGame::s_Client, HostileNetworkGame::s_Late,
    HostileNetworkGame::s_Served, HostileNetworkGame::s_Fourth, HostileNetworkGame::s_Full;
size_t HostileNetworkGame::s_LeavesBeforeFull = 0, HostileNetworkGame::s_LeavesAfterFull = 0;
int HostileNetworkGame::s_HostileStatus = -1;
std::string HostileNetworkGame::s_HostileOutput;
size_t HostileNetworkGame::s_CallsBefore = 0, HostileNetworkGame::s_ReportsBefore = 0;
std::string HostileNetworkGame::s_Failure;

TEST_F(HostileNetworkGame, TheHonestClientPlaysOn) {
    EXPECT_EQ("", s_Failure) << Consoles();
    // Its cube was neither destroyed nor doubled.
    EXPECT_EQ("", LinesWith(WhilePlaying(s_Server.Console()), " gone")) << Consoles();
    EXPECT_EQ(1u, CountOf(s_Server.Console(), "instantiated by player 1")) << Consoles();
    EXPECT_EQ("", LinesWith(WhilePlaying(s_Client.Console()), " gone")) << Consoles();
}

// Each kind of abuse is refused with its own line on the server.
TEST_F(HostileNetworkGame, EachCaseIsRefusedOnTheServer) {
    const std::string server = s_Server.Console();
    const char* const refusals[] = {
        "netkit: dropped a frame from ",                     // 1
        "netkit: ignored a punch-through instruction from ",  // 2
        "Network: refused to destroy view ",                 // 3
        "Network: refused to instantiate for player ",       // 4
        "Network: refused to relay a call from ",            // 5
        "Network: did not buffer a call from player ",       // 6
        "Network: refused a view id batch for player ",      // 6
        "netkit: dropped a packet of ",                      // 6
        "netkit: closed the link from ",                     // 7
        // 7: a server with room keeps one host's links until the hello time.
        ": no hello within 5 s",                             // 7
        // 8: the delivery comes from a system that is no proxy of this server.
        "which is not this server's proxy",
        "netkit: refused the connection from ",              // 9
    };
    for (const char* refusal : refusals) EXPECT_NE("", LinesWith(server, refusal)) << refusal;
    // ENet dropped the packet past the bound unassembled: the server never read its id.
    EXPECT_EQ("", LinesWith(server, "Unhandled message 141")) << Consoles();
    // The server's scripts heard no forged notice.
    EXPECT_EQ("", LinesWith(server, "NetGame server: OnFailedToConnect")) << Consoles();
}

// The sum of the "(N more like it suppressed)" counts in these lines.
static size_t SuppressedTotal(const std::string& lines) {
    size_t total = 0;
    const std::string tail = " more like it suppressed)";
    for (size_t end = lines.find(tail); end != std::string::npos; end = lines.find(tail, end + 1)) {
        const size_t open = lines.rfind('(', end);
        if (open != std::string::npos) total += std::strtoul(lines.c_str() + open + 1, nullptr, 10);
    }
    return total;
}

// Links that never join, rejoins for fresh room, floods, state that is no number and ids that
// do not match the prefab.
TEST_F(HostileNetworkGame, NoOneLinkLocksBloatsOrFloodsTheServer) {
    const std::string server = WhilePlaying(s_Server.Console());
    EXPECT_NE(std::string::npos, s_HostileOutput.find("hostile: a player joined beside links that never join"))
        << Consoles();
    EXPECT_NE(std::string::npos, s_HostileOutput.find("hostile: the server closed 4 of 4 links that never joined"))
        << Consoles();
    // With room on the server a host's links that have not joined all stay (players behind one
    // address come in at once), and the server closes them at their join time (one line); no
    // other line for them.
    EXPECT_EQ(0u, CountOf(server, "its host holds too many links that have not joined")) << Consoles();
    // The links of case 19's other hosts are closed by the hostile peer before their join time.
    EXPECT_EQ(1u, CountOf(LinesWith(server, "from 127.0.0.1:"), "it did not join within 5 s")) << Consoles();
    EXPECT_EQ(0u, CountOf(server, "not in the connected player list")) << Consoles();
    // Links of five other hosts held every place for links that have not joined, and
    // unanswered connects every half-open slot: the player's hello made the oldest give way.
    EXPECT_NE(std::string::npos, s_HostileOutput.find("hostile: a player joined while 10 links from 5 hosts")) << Consoles();
    EXPECT_EQ(1u, CountOf(server, "a new link needed its place and it had not joined")) << Consoles();
    // The player who left and came back found its host's room used: each of them is told.
    EXPECT_LE(3u, CountOf(server, "Network: did not buffer a call from player ")) << Consoles();
    // 100,000 of each kind: a line each (the kit's and the engine's line for an unknown view).
    const char* const floods[] = {
        "Unhandled message 140 from",
        "Ignoring a second connect request",
        "but the NetworkView doesn't exist",
        "who does not own it",
        "Could't invoke RPC function 'FromServer'",
        "because the player 77 is not connected",
        "Failed receiving RPC batch index",
        "unknown remote procedure \"NoSuchProcedure\"",
        "Network.Instantiate component index is out of bounds.",
        "Received pong from",
    };
    // A count follows when the player leaves, and one more for each minute a slow machine
    // spends on the flood: the lines beside the first are all counts, and the counts add up.
    for (const char* flood : floods) {
        const std::string lines = LinesWith(server, flood);
        const size_t counts = CountOf(LinesWith(lines, "more like it suppressed)"), "\n");
        const size_t plain = CountOf(lines, "\n") - counts;
        EXPECT_GE(2u, plain + (counts > 0 ? 1 : 0)) << flood;
        EXPECT_GE(10u, counts) << flood;
    }
    // Every one of them reached the server and was counted, not logged.
    EXPECT_NE(std::string::npos, s_HostileOutput.find("hostile: sent 100000 of each kind and all acknowledged"))
        << Consoles();
    // Each line but the last count (told when the player left) is one of them itself.
    const std::string unhandled = LinesWith(server, "Unhandled message 140 from");
    const size_t unhandledCounts = CountOf(LinesWith(unhandled, "more like it suppressed)"), "\n");
    ASSERT_LE(1u, unhandledCounts) << Consoles();
    EXPECT_EQ(100000u, SuppressedTotal(unhandled) + CountOf(unhandled, "\n") - 1) << Consoles();
    // One line, and its count when the player leaves.
    const std::string nonFinite = LinesWith(server, "it holds a value that is not a finite number");
    EXPECT_EQ(2u, CountOf(nonFinite, "\n")) << Consoles();
    EXPECT_EQ(1u, CountOf(nonFinite, "more like it suppressed)")) << Consoles();
    EXPECT_NE("", LinesWith(server, "2 view ids for a prefab of 1 network views")) << Consoles();
}

TEST_F(HostileNetworkGame, EveryCaseIsSentAndThePlayersExitCleanly) {
    EXPECT_EQ(0, s_HostileStatus) << Consoles();
    EXPECT_NE(std::string::npos, s_HostileOutput.find("hostile: done")) << Consoles();
    EXPECT_EQ(0, s_Server.status) << Consoles();
    EXPECT_EQ(0, s_Client.status) << Consoles();
    EXPECT_EQ(0, s_Late.status) << Consoles();
    EXPECT_EQ(0, s_Served.status) << Consoles();
    EXPECT_EQ(0, s_Fourth.status) << Consoles();
    EXPECT_EQ(0, s_Full.status) << Consoles();
    EXPECT_EQ("", SanitizerLines(s_Fourth.Console()));
    EXPECT_EQ("", SanitizerLines(s_Full.Console()));
    EXPECT_EQ("", SanitizerLines(s_Server.Console()));
    EXPECT_EQ("", SanitizerLines(s_Client.Console()));
    EXPECT_EQ("", SanitizerLines(s_Late.Console()));
    EXPECT_EQ("", SanitizerLines(s_Served.Console()));
}

// A player joining a full server hears that it is full (18), never a disconnection from a
// server it never joined; the players inside noticed nothing and played on.
TEST_F(HostileNetworkGame, APlayerJoiningAFullServerHearsItIsFull) {
    const std::string full = s_Full.Console();
    EXPECT_EQ(1u, CountOf(full, "NetGame refused: OnFailedToConnect 18")) << Consoles();
    EXPECT_EQ(0u, CountOf(full, "OnDisconnectedFromServer")) << Consoles();
    EXPECT_EQ(0u, CountOf(full, "OnConnectedToServer")) << Consoles();
    EXPECT_EQ(s_LeavesBeforeFull, s_LeavesAfterFull) << Consoles();
    EXPECT_EQ(0u, CountOf(s_Server.Console(), "not in the connected player list")) << Consoles();
}

// A client obeys its server alone: the player that served first took no link from the hostile
// peer, kept the honest cube and went on seeing it move.
TEST_F(HostileNetworkGame, APlayerThatServedFirstTakesNoLinksAsAClient) {
    EXPECT_NE(std::string::npos, s_HostileOutput.find("hostile: the player that served first refused the link: no free places"))
        << Consoles();
    const std::string served = WhilePlaying(s_Served.Console());
    EXPECT_NE("", LinesWith(served, "NetGame served: OnConnectedToServer as player 2")) << Consoles();
    EXPECT_EQ("", LinesWith(served, " gone")) << Consoles();
}

// A server that relays through a proxy, the honest client joined directly, and the raw peer
// standing as that proxy: it speaks for the direct player and brings more players than fit.
class ProxiedHostileNetworkGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int port = FreeUdpPort();
        const int proxyPort = FreeUdpPort();
        ASSERT_GT(port, 0);
        ASSERT_GT(proxyPort, 0);
        s_Proxy = StartProxy(proxyPort);
        s_Server = Start("proxied-server", "server", port, kPassword, proxyPort);
        if (!WaitFor(s_Server, "NetGame server: OnServerInitialized -2")) return Finish("the server took no relay");
        s_Client = Start("proxied-client", "client", port, kPassword);
        if (!WaitFor(s_Server, "NetGame server: OnPlayerConnected 1") || !WaitFor(s_Server, "from player 1", 2)) {
            return Finish("the honest client did not play");
        }
        const std::string joined = LinesWith(s_Server.Console(), "NetGame server: OnPlayerConnected 1");
        const size_t at = joined.find(" port ");
        if (at == std::string::npos) return Finish("the server did not say the client's port");
        std::ofstream(s_Proxy.folder + "/go") << std::atoi(joined.c_str() + at + 6) << "\n";
        if (!WaitFor(s_Proxy, "hostile: done")) return Finish("the proxy did not finish");
        WaitForExit(s_Proxy);
        const std::string server = s_Server.Console();
        if (!WaitFor(s_Server, "from player 1", CountOf(server, "from player 1") + 2)) {
            return Finish("the honest client stopped playing");
        }
        Touch(s_Client, "quit");
        WaitForExit(s_Client);
        Finish("");
    }

    static Player StartProxy(int proxyPort) {
        return StartRawPeer("proxy", {"proxy", std::to_string(proxyPort), std::string(kRunDir) + "/proxy/go"});
    }

    static void Finish(const std::string& failure) {
        s_Failure = failure;
        for (Player* player : {&s_Client, &s_Proxy}) {
            if (player->pid > 0 && !Exited(*player)) WaitForExit(*player, 0);
        }
        if (s_Server.pid > 0 && !Exited(s_Server)) {
            Touch(s_Server, "quit");
            WaitForExit(s_Server);
        }
    }

    static std::string Consoles() {
        return "[" + s_Failure + "]\n---- proxy\n" + s_Proxy.Console() + "---- server\n" + s_Server.Console() +
               "---- client\n" + s_Client.Console();
    }

    static Player s_Server, s_Client, s_Proxy;
    static std::string s_Failure;
};

Player ProxiedHostileNetworkGame::s_Server, ProxiedHostileNetworkGame::s_Client, ProxiedHostileNetworkGame::s_Proxy;
std::string ProxiedHostileNetworkGame::s_Failure;

TEST_F(ProxiedHostileNetworkGame, TheProxySpeaksOnlyForItsOwnPlayersAndWithinTheMaximum) {
    EXPECT_EQ("", s_Failure) << Consoles();
    const std::string server = s_Server.Console();
    EXPECT_NE("", LinesWith(server, "Network: refused a proxy delivery for player 1: not relayed by that proxy"))
        << Consoles();
    EXPECT_NE("", LinesWith(server, "Network: refused a relayed player: the server is full")) << Consoles();
    // The three it could not take hear that it is full (18), not silence.
    EXPECT_NE("", LinesWith(s_Proxy.Console(), "hostile: the server refused 3 relayed players with 18 through its proxy"))
        << Consoles();
    // The server of four took three relayed players beside the honest one, and no more.
    EXPECT_NE("", LinesWith(server, "NetGame server: OnPlayerConnected 4")) << Consoles();
    EXPECT_EQ("", LinesWith(server, "NetGame server: OnPlayerConnected 5")) << Consoles();
}

TEST_F(ProxiedHostileNetworkGame, ThePlayersExitCleanly) {
    EXPECT_EQ(0, s_Proxy.status) << Consoles();
    EXPECT_EQ(0, s_Server.status) << Consoles();
    EXPECT_EQ(0, s_Client.status) << Consoles();
    EXPECT_EQ("", SanitizerLines(s_Server.Console()));
    EXPECT_EQ("", SanitizerLines(s_Client.Console()));
}

// A player that asks a master server (the raw peer standing as one) for its host list twice:
// the first list is past the game's packet bound and is read whole; the second is past the
// host list's own bound and is dropped unread, with a line that says so.
class MasterServerListing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int masterPort = FreeUdpPort();
        ASSERT_GT(masterPort, 0);
        s_Master = StartRawPeer("master", {"master", std::to_string(masterPort), std::to_string(kFirstHosts),
                                           std::to_string(kSecondHosts)});
        if (!WaitFor(s_Master, "hostile: serving as the master server")) return Finish("the master server did not start");
        s_Lister = Start("lister", "lister", 0, kPassword, 0, "master " + std::to_string(masterPort) + "\n");
        if (!WaitFor(s_Lister, "NetGame lister: host list 1: ")) return Finish("the first host list was not read");
        if (!WaitFor(s_Master, "hostile: answered a host-list query with", 2)) {
            return Finish("the second host list was not asked for");
        }
        if (!WaitFor(s_Lister, "netkit: dropped a packet of ")) return Finish("the second host list was not refused");
        Touch(s_Lister, "quit");
        WaitForExit(s_Lister);
        WaitForExit(s_Master);
        Finish("");
    }

    static void Finish(const std::string& failure) {
        s_Failure = failure;
        for (Player* player : {&s_Lister, &s_Master}) {
            if (player->pid > 0 && !Exited(*player)) WaitForExit(*player, 0);
        }
    }

    static std::string Consoles() {
        return "[" + s_Failure + "]\n---- master\n" + s_Master.Console() + "---- lister\n" + s_Lister.Console();
    }

    // The size of the n-th reply the master server reports having sent (from 1); 0 when none.
    static size_t ReplyBytes(int n) {
        const std::string console = s_Master.Console();
        size_t at = 0;
        for (int i = 0; i < n; ++i) {
            at = console.find("hostile: answered a host-list query with", at == 0 ? 0 : at + 1);
            if (at == std::string::npos) return 0;
        }
        const size_t hosts = console.find(" hosts in ", at);
        return hosts == std::string::npos ? 0 : std::strtoull(console.c_str() + hosts + 10, nullptr, 10);
    }

    static const int kFirstHosts = 50000;
    static const int kSecondHosts = 150000;
    static Player s_Master, s_Lister;
    static std::string s_Failure;
};

Player MasterServerListing::s_Master, MasterServerListing::s_Lister;
std::string MasterServerListing::s_Failure;

TEST_F(MasterServerListing, AListPastThePacketBoundIsReadWhole) {
    EXPECT_EQ("", s_Failure) << Consoles();
    EXPECT_LT(size_t{1} << 20, ReplyBytes(1)) << Consoles();
    EXPECT_NE("", LinesWith(s_Lister.Console(), "NetGame lister: host list 1: " + std::to_string(kFirstHosts) +
                                                    " hosts in " + std::to_string(kFirstHosts) + " events"))
        << Consoles();
}

TEST_F(MasterServerListing, AListPastItsOwnBoundIsDroppedUnreadAndSaidSo) {
    const size_t bytes = ReplyBytes(2);
    EXPECT_LT(size_t{16} << 20, bytes) << Consoles();
    const std::string lister = s_Lister.Console();
    EXPECT_NE("", LinesWith(lister, "netkit: dropped a packet of " + std::to_string(bytes) + " bytes from 127.0.0.1:"))
        << Consoles();
    // One line for the packet's datagrams, and their count when the link closes.
    const std::string dropped = LinesWith(lister, "netkit: dropped a packet of ");
    EXPECT_EQ(2u, CountOf(dropped, "\n")) << Consoles();
    EXPECT_EQ(1u, CountOf(dropped, "more like it suppressed)")) << Consoles();
    EXPECT_EQ("", LinesWith(lister, "NetGame lister: host list 2")) << Consoles();
}

// The first list's 1,000 malformed rows are left out with one error and a count.
TEST_F(MasterServerListing, MalformedRowsGiveOneLineAndACount) {
    const std::string lister = s_Lister.Console();
    EXPECT_EQ(1u, CountOf(lister, "Received malformed data in the host list from the master server")) << Consoles();
    EXPECT_NE("", LinesWith(lister, "1000 rows of the host list from the master server were malformed")) << Consoles();
}

TEST_F(MasterServerListing, ThePlayersExitCleanly) {
    EXPECT_EQ(0, s_Master.status) << Consoles();
    EXPECT_EQ(0, s_Lister.status) << Consoles();
    EXPECT_EQ("", SanitizerLines(s_Lister.Console()));
}

// A player that joins a server (the raw peer standing as one) that initializes it with a
// truncated message, batches of no ids, ids past the wire's range, then soundly, then again:
// only the sound one makes it a client, and the refusals are one line and a count.
class HostileServerGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int port = FreeUdpPort();
        ASSERT_GT(port, 0);
        s_Server = StartRawPeer("raw-server", {"server", std::to_string(port)});
        if (!WaitFor(s_Server, "hostile: serving as a server")) return Finish("the raw server did not start");
        s_Client = Start("raw-server-client", "late", port, kPassword);
        if (!WaitFor(s_Server, "hostile: done")) return Finish("the raw server did not finish");
        WaitForExit(s_Server);
        if (!WaitFor(s_Client, "NetGame late: OnDisconnectedFromServer")) return Finish("the player was not told");
        Touch(s_Client, "quit");
        WaitForExit(s_Client);
        Finish("");
    }

    static void Finish(const std::string& failure) {
        s_Failure = failure;
        for (Player* player : {&s_Client, &s_Server}) {
            if (player->pid > 0 && !Exited(*player)) WaitForExit(*player, 0);
        }
    }

    static std::string Consoles() {
        return "[" + s_Failure + "]\n---- raw server\n" + s_Server.Console() + "---- client\n" + s_Client.Console();
    }

    static Player s_Server, s_Client;
    static std::string s_Failure;
};

Player HostileServerGame::s_Server, HostileServerGame::s_Client;
std::string HostileServerGame::s_Failure;

TEST_F(HostileServerGame, OnlyASoundInitializationMakesAClientAndOnlyOnce) {
    EXPECT_EQ("", s_Failure) << Consoles();
    const std::string client = WhilePlaying(s_Client.Console());
    EXPECT_EQ(1u, CountOf(client, "NetGame late: OnConnectedToServer")) << Consoles();
    EXPECT_NE("", LinesWith(client, "NetGame late: OnConnectedToServer as player 7")) << Consoles();
    // The first line, and its count when the server goes.
    EXPECT_EQ(2u, CountOf(client, "client initialization from 127.0.0.1:")) << Consoles();
    EXPECT_NE("", LinesWith(LinesWith(client, "Malformed client initialization from 127.0.0.1:"),
                            "(3 more like it suppressed)"))
        << Consoles();
    EXPECT_EQ(0, s_Server.status) << Consoles();
    EXPECT_EQ(0, s_Client.status) << Consoles();
    EXPECT_EQ("", SanitizerLines(s_Client.Console()));
}

// A server that uses a NAT facilitator (the raw peer standing as one) punches through where
// that facilitator tells it to; the hostile client's instruction, from no facilitator, is
// ignored in the run above.
class FacilitatedServerGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int port = FreeUdpPort();
        const int facilitatorPort = FreeUdpPort();
        const int targetPort = FreeUdpPort();
        ASSERT_GT(port, 0);
        ASSERT_GT(facilitatorPort, 0);
        ASSERT_GT(targetPort, 0);
        s_Facilitator = StartRawPeer("facilitator", {"facilitator", std::to_string(facilitatorPort), std::to_string(targetPort)});
        if (!WaitFor(s_Facilitator, "hostile: serving as the facilitator")) return Finish("the facilitator did not start");
        s_Server = Start("facilitated-server", "server", port, kPassword, 0,
                         "facilitator " + std::to_string(facilitatorPort) + "\n");
        if (!WaitFor(s_Facilitator, "hostile: done")) return Finish("the facilitator did not finish");
        WaitForExit(s_Facilitator);
        Touch(s_Server, "quit");
        WaitForExit(s_Server);
        Finish("");
    }

    static void Finish(const std::string& failure) {
        s_Failure = failure;
        for (Player* player : {&s_Facilitator}) {
            if (player->pid > 0 && !Exited(*player)) WaitForExit(*player, 0);
        }
        if (s_Server.pid > 0 && !Exited(s_Server)) {
            Touch(s_Server, "quit");
            WaitForExit(s_Server);
        }
    }

    static std::string Consoles() {
        return "[" + s_Failure + "]\n---- facilitator\n" + s_Facilitator.Console() + "---- server\n" + s_Server.Console();
    }

    static Player s_Facilitator, s_Server;
    static std::string s_Failure;
};

Player FacilitatedServerGame::s_Facilitator, FacilitatedServerGame::s_Server;
std::string FacilitatedServerGame::s_Failure;

TEST_F(FacilitatedServerGame, TheServerPunchesThroughWhereItsFacilitatorSays) {
    EXPECT_EQ("", s_Failure) << Consoles();
    const std::string facilitator = s_Facilitator.Console();
    const size_t at = facilitator.find("hostile: the server sent ");
    ASSERT_NE(std::string::npos, at) << Consoles();
    EXPECT_LT(0, std::atoi(facilitator.c_str() + at + 25)) << Consoles();
    EXPECT_EQ("", LinesWith(s_Server.Console(), "ignored a punch-through instruction")) << Consoles();
    EXPECT_EQ(0, s_Server.status) << Consoles();
    EXPECT_EQ("", SanitizerLines(s_Server.Console()));
}

// A server of 8 with one player: three players behind one address (one machine, or one NAT)
// join at the same moment, and each link the server closes before it joined is told why it
// was not let in: the join time passing (the connect failed, 15) or giving way to a newcomer
// when every place is taken (no free place, 18), never a disconnection from a server it never
// joined. The raw peer reports the data of each close; the kit maps 2 to 18 and 3 to 15.
class CrowdedNetworkGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int port = FreeUdpPort();
        ASSERT_GT(port, 0);
        s_Server = Start("crowd-server", "server", port, kPassword, 0, "connections 8\n");
        if (!WaitFor(s_Server, "NetGame server: OnServerInitialized 0")) {
            s_Failure = "the server did not start";
        } else {
            const std::string output = std::string(kRunDir) + "/crowd.txt";
            s_Status = std::system(("'" HOSTILE_CLIENT_PROGRAM "' crowd " + std::to_string(port) + " " + kPassword +
                                    " > " + output + " 2>&1").c_str());
            s_Output = ReadFile(output);
        }
        Touch(s_Server, "quit");
        WaitForExit(s_Server);
    }
    static std::string Consoles() { return "[" + s_Failure + "]\n---- crowd\n" + s_Output + "---- server\n" + s_Server.Console(); }

    static Player s_Server;
    static int s_Status;
    static std::string s_Output, s_Failure;
};

Player CrowdedNetworkGame::s_Server;
int CrowdedNetworkGame::s_Status = -1;
std::string CrowdedNetworkGame::s_Output, CrowdedNetworkGame::s_Failure;

TEST_F(CrowdedNetworkGame, PlayersBehindOneAddressAllJoin) {
    EXPECT_NE(std::string::npos, s_Output.find("hostile: crowd 3 of 3 links behind one address accepted, 3 of 3 joined"))
        << Consoles();
    EXPECT_EQ(4u, CountOf(s_Server.Console(), "NetGame server: OnPlayerConnected ")) << Consoles();
    EXPECT_EQ(3u, CountOf(s_Server.Console(), " from 127.0.0.7 port ")) << Consoles();
}

TEST_F(CrowdedNetworkGame, ALinkClosedBeforeItJoinedHearsARefusal) {
    EXPECT_NE(std::string::npos, s_Output.find("hostile: crowd the link that never joined was closed with 3\n"))
        << Consoles();
    EXPECT_NE(std::string::npos,
              s_Output.find("hostile: crowd a newcomer was accepted; the oldest link that never joined was closed with 2\n"))
        << Consoles();
}

TEST_F(CrowdedNetworkGame, TheServerExitsCleanly) {
    EXPECT_EQ("", s_Failure) << Consoles();
    EXPECT_EQ(0, s_Status) << Consoles();
    EXPECT_NE(std::string::npos, s_Output.find("hostile: crowd done")) << Consoles();
    EXPECT_EQ(0, s_Server.status) << Consoles();
    EXPECT_EQ("", SanitizerLines(s_Server.Console())) << Consoles();
    EXPECT_EQ(0u, CountOf(s_Server.Console(), "not in the connected player list")) << Consoles();
}

// Waits until the player's console holds one of the texts; the one it holds, or "" when the
// player ends first or the time runs out.
std::string WaitForOneOf(Player& player, const std::vector<std::string>& texts, int seconds = kWaitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const bool ended = Exited(player);
        const std::string console = player.Console();
        for (const std::string& text : texts) {
            if (console.find(text) != std::string::npos) return text;
        }
        if (ended) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

// The raw peer's command line against a server port, its output written to a file of the run;
// a peer that hangs is ended after two minutes (status 124 or 137 from the bound).
int RunRawPeer(const std::string& arguments, const std::string& outputName, std::string& output) {
    const std::string path = std::string(kRunDir) + "/" + outputName;
    const int status = std::system(
        ("timeout -k 10 120 '" HOSTILE_CLIENT_PROGRAM "' " + arguments + " > " + path + " 2>&1").c_str());
    output = ReadFile(path);
    return status;
}

void Quit(Player& player) {
    if (player.pid <= 0 || Exited(player)) return;
    Touch(player, "quit");
    WaitForExit(player);
}

// Ends the player, the raw peer (by its quit file) and the server; their consoles, to show on a
// failure.
std::string EndLoadingRun(Player& player, Player& raw, Player& server) {
    Quit(player);
    Touch(raw, "quit");
    WaitForExit(raw);
    Quit(server);
    return "---- raw\n" + raw.Console() + "---- player\n" + player.Console() + "---- server\n" + server.Console();
}

// A server loading a level (its queue held, so no join time runs) with every place for links
// that have not joined taken: by links whose joins wait unread, and by one idle link. A
// player that connects while loading itself (it has not sent its join) takes the idle link's
// place; a newcomer then takes the player's. Each link closed so hears that there was no place
// (18), not that a server it never joined went away.
TEST(LoadingNetworkGame, APlayerThatGivesWayHearsARefusal) {
    const int port = FreeUdpPort();
    ASSERT_GT(port, 0);
    Player server = Start("loading-server", "server", port, kPassword, 0, "connections 1\nloading 1\n");
    ASSERT_TRUE(WaitFor(server, "NetGame server: message queue held")) << server.Console();
    // One player's place and the eight the engine keeps for links that have not joined, less
    // the idle link's.
    Player raw = StartRawPeer("givenway", {"givenway", std::to_string(port), kPassword, "8",
                                           std::string(kRunDir) + "/givenway/quit"});
    const bool filled = WaitFor(raw, "every place taken");
    Player player = Start("loading-player", "late", port, kPassword, 0, "loading 1\n");
    const bool idleGaveWay = filled && WaitFor(raw, "hostile: givenway the idle link was closed with");
    const bool newcomer = idleGaveWay && WaitFor(raw, "hostile: givenway a newcomer");
    if (newcomer) Touch(player, "resume");
    const std::string heard =
        newcomer ? WaitForOneOf(player, {"NetGame late: OnFailedToConnect", "NetGame late: OnDisconnectedFromServer",
                                         "NetGame late: OnConnectedToServer"})
                 : "";
    const std::string all = EndLoadingRun(player, raw, server);
    EXPECT_NE("", LinesWith(raw.Console(), "hostile: givenway 8 of 8 joins wait unread, the idle link was accepted"))
        << all;
    EXPECT_EQ(1u, CountOf(raw.Console(), "hostile: givenway the idle link was closed with 2\n")) << all;
    EXPECT_NE("", LinesWith(raw.Console(), "hostile: givenway a newcomer was accepted")) << all;
    EXPECT_EQ("NetGame late: OnFailedToConnect", heard) << all;
    EXPECT_EQ(1u, CountOf(player.Console(), "NetGame late: OnFailedToConnect 18")) << all;
    EXPECT_EQ(0u, CountOf(player.Console(), "OnDisconnectedFromServer")) << all;
    // The accept it had not read went with the link: it never sends a join into a closed one.
    EXPECT_EQ(0u, CountOf(player.Console(), "Failed to send the connect request")) << all;
    // Both closes were the kit's give-way: the join time never ran while the server loaded.
    EXPECT_EQ(2u, CountOf(server.Console(), "a new link needed its place and it had not joined")) << all;
    EXPECT_EQ(0u, CountOf(server.Console(), "did not join within")) << all;
    EXPECT_EQ(0, raw.status) << all;
    EXPECT_EQ(0, server.status) << all;
    EXPECT_EQ("", SanitizerLines(server.Console())) << all;
    EXPECT_EQ("", SanitizerLines(player.Console())) << all;
}

// A join that waits unread while the server loads is no player's yet: a server of one with a
// malformed join in its queue still takes an honest player's hello, and once the load is over
// the malformed join is refused and the honest player plays.
TEST(LoadingNetworkGame, AnUnreadJoinTakesNoPlayersPlace) {
    const int port = FreeUdpPort();
    ASSERT_GT(port, 0);
    Player server = Start("unread-server", "server", port, kPassword, 0, "connections 1\nloading 1\n");
    ASSERT_TRUE(WaitFor(server, "NetGame server: message queue held")) << server.Console();
    Player raw = StartRawPeer("unread", {"unread", std::to_string(port), kPassword, std::string(kRunDir) + "/unread/quit"});
    const bool waiting = WaitFor(raw, "hostile: unread a malformed join waits in the server's queue");
    Player player = Start("unread-player", "late", port, kPassword, 0, "informational 1\n");
    // Its hello answered by the kit while the server loads, or refused.
    const std::string answered =
        waiting ? WaitForOneOf(player, {"Connected to 127.0.0.1", "NetGame late: OnFailedToConnect"}) : "";
    Touch(server, "resume");
    const std::string joined = answered == "Connected to 127.0.0.1"
                                   ? WaitForOneOf(player, {"NetGame late: OnConnectedToServer", "NetGame late: OnFailed"})
                                   : "";
    const std::string all = EndLoadingRun(player, raw, server);
    EXPECT_EQ("Connected to 127.0.0.1", answered) << all;
    EXPECT_EQ("NetGame late: OnConnectedToServer", joined) << all;
    EXPECT_EQ(0u, CountOf(player.Console(), "OnFailedToConnect")) << all;
    EXPECT_EQ(1u, CountOf(server.Console(), "NetGame server: OnPlayerConnected 1 from 127.0.0.1 port")) << all;
    EXPECT_NE("", LinesWith(server.Console(), "Malformed connect request from 127.0.0.62:")) << all;
    EXPECT_EQ(1u, CountOf(raw.Console(), "hostile: unread the link with the malformed join was closed with 3\n"))
        << all;
    EXPECT_EQ(0, raw.status) << all;
    EXPECT_EQ(0, server.status) << all;
    EXPECT_EQ("", SanitizerLines(server.Console())) << all;
}

// A server that started taking no players and raised its maximum to twelve takes all twelve:
// more links than its peer was started for.
TEST(RaisedNetworkGame, RaisingTheMaximumAfterStartLetsThatManyMorePlayersJoin) {
    const int port = FreeUdpPort();
    ASSERT_GT(port, 0);
    Player server = Start("raised-server", "server", port, kPassword, 0, "connections 0\nraise 12\n");
    ASSERT_TRUE(WaitFor(server, "NetGame server: raised the maximum connections to 12")) << server.Console();
    std::string output;
    const int status = RunRawPeer("many " + std::to_string(port) + " " + kPassword + " 12", "raised.txt", output);
    Quit(server);
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("hostile: many 12 of 12 players joined")) << output << server.Console();
    EXPECT_EQ(1u, CountOf(server.Console(), "NetGame server: OnPlayerConnected 12 ")) << server.Console();
    EXPECT_EQ(0, server.status) << server.Console();
    EXPECT_EQ("", SanitizerLines(server.Console())) << server.Console();
}

}  // namespace

// A measured run, not part of the suite (its figure is a time): a server of four against three
// attacking hosts with every kind of unjoined link and 1,000 forged connects a second, while an
// honest player joins 20 times. Run it with
//   network_game_tests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_SiegeMeasuredRun'
// and read the "hostile: siege" lines.
TEST(SiegedNetworkGame, DISABLED_SiegeMeasuredRun) {
    const int port = FreeUdpPort();
    ASSERT_GT(port, 0);
    Player server = Start("siege-server", "server", port, kPassword);
    ASSERT_TRUE(WaitFor(server, "NetGame server: OnServerInitialized 0"));
    const std::string output = std::string(kRunDir) + "/siege.txt";
    const std::string siege = "'" HOSTILE_CLIENT_PROGRAM "' siege " + std::to_string(port) + " " + kPassword +
                              " 20 > " + output + " 2>&1";
    const int status = std::system(siege.c_str());
    const std::string lines = ReadFile(output);
    std::printf("%s", lines.c_str());
    Touch(server, "quit");
    WaitForExit(server);
    // Only the joins are measured: run by hand, the player lacks the suite's leak suppressions.
    EXPECT_EQ(0, status) << lines;
}

// Through a relay that delays each datagram 100 ms and drops 5 % (seeded), an honest player
// joins a server of four 20 times, each within three times 2 s plus 32 of the round trips ENet
// measured on it (the nominal 2 s plus 32 trips is printed, not required), while three
// hosts keep quiet, speaking, half-open and closing links and 1,000 connects a second come from
// forged sources, which the challenge keeps from any slot; the server's own link to its master
// server comes through meanwhile and its registration is taken. Every try must join and none
// hear a refusal; the flood is what the machine can send, at least 25 times the server's places.
TEST(SiegedNetworkGame, AnHonestPlayerJoinsThroughALossyRelayUnderSiege) {
    const int port = FreeUdpPort();
    const int masterPort = FreeUdpPort();
    ASSERT_GT(port, 0);
    ASSERT_GT(masterPort, 0);
    Player master = StartRawPeer("siege-master", {"registry", std::to_string(masterPort),
                                                  std::string(kRunDir) + "/siege-master/quit"});
    ASSERT_TRUE(WaitFor(master, "hostile: serving as the master server"));
    Player server = Start("relayed-siege-server", "server", port, kPassword, 0,
                          "master " + std::to_string(masterPort) + "\n");
    ASSERT_TRUE(WaitFor(server, "NetGame server: OnServerInitialized 0"));
    const std::string output = std::string(kRunDir) + "/relayed-siege.txt";
    const int status = std::system(("'" HOSTILE_CLIENT_PROGRAM "' siege " + std::to_string(port) + " " + kPassword +
                                    " 20 relayed > " + output + " 2>&1").c_str());
    const std::string lines = ReadFile(output);
    const bool registered = WaitFor(server, "NetGame server: OnMasterServerEvent 3");
    Touch(server, "quit");
    WaitForExit(server);
    Touch(master, "quit");
    WaitForExit(master);
    EXPECT_EQ(0, status) << lines;
    EXPECT_NE(std::string::npos,
              lines.find("hostile: siege 20 of 20 joined, 20 within the bound of their round trips, 0 refused\n"))
        << lines;
    EXPECT_NE(std::string::npos, lines.find("hostile: siege the forged connects outnumbered")) << lines;
    // The server names a source it gave a slot once it drops it; the forged ones are 127.0.1.x.
    EXPECT_EQ(0u, CountOf(server.Console(), " 127.0.1.")) << server.Console();
    EXPECT_TRUE(registered) << server.Console();
    EXPECT_NE("", LinesWith(master.Console(), "hostile: registered a host from 127.0.0.1:" + std::to_string(port)))
        << master.Console();
    EXPECT_EQ(0, master.status) << master.Console();
    EXPECT_EQ(0, server.status) << server.Console();
    EXPECT_EQ("", SanitizerLines(server.Console())) << server.Console();
}
