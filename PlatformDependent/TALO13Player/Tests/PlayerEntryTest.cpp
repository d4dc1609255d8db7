/*
 * Exercises the TALO player's start-up, frame loop, messages and shutdown with two kinds of test.
 * Some call the entry functions and broadcasts directly in the test process, placing managers into
 * the process-wide context and taking them out again before deleting them. Others fill a temporary
 * folder through PlayerProgram, run a player program in it, and judge the run by its exit status,
 * console text, log file, captured pictures or sound. Message tests share one list of heard
 * messages: they register listeners, initialise the handlers, create game objects, clear the list
 * and then send.
 */
#include "PlatformDependent/TALO13Player/PlayerEntry.h"
#include "PlatformDependent/TALO13Player/Tests/PlayerProgram.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Export/Tests/LoopbackHttpServer.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/Tests/InputTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PersistentLevelServices.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "PlatformDependent/TALO13Player/EngineServicesTALO.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/Player.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <tuple>
#include <map>
#include <string>
#include <vector>

namespace {

// True when stat succeeds, so a folder counts as well as a file. A failure for another reason,
// such as a parent folder that can't be searched, also reads as absent.
bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// What game objects' transforms heard of the application and level messages, in order.
struct HeardMessage {
    // The receiver is kept by id rather than by pointer, so an entry can still be compared after
    // its game object is destroyed.
    InstanceID receiver;
    std::string message;
    int type;
    // The raw parameter of the message: 1 or 0 for a bool, the level number for a level message, 0
    // for the quit, which carries none.
    intptr_t value;
    bool operator==(const HeardMessage& other) const {
        return std::tie(receiver, message, type, value) ==
               std::tie(other.receiver, other.message, other.type, other.value);
    }
};

// The list is a function-local static, so it outlives a single test and keeps what earlier ones
// heard. Tests clear it after their set-up and before the calls they check.
std::vector<HeardMessage>& Heard() {
    static std::vector<HeardMessage> heard;
    return heard;
}

// The message is a template argument because the callback's own parameters are not used to tell
// which message arrived. Each instantiation is thus a separate plain function that knows its
// message's name.
template <const MessageIdentifier* Message>
void HearMessage(Object* receiver, int, MessageData& data) {
    Heard().push_back({receiver->GetInstanceID(), Message->name, data.type, data.data});
}

// Registers for the Transform class, so a game object needs nothing but a transform to act as a
// listener. The tests here make these registrations before InitializeMessageHandlers; keep that
// order when adding a message.
template <const MessageIdentifier* Message>
void ListenOnTransforms() {
    RegisterMessageCallback(Transform::GetClassIDStatic(), *Message, HearMessage<Message>, Message->parameterClassID);
}

}  // namespace

TEST(PlayerEntry, TheDataFolderIsBesideTheProgram) {
    TestSupport::TempDir dir;
    // With no candidate folder the result is an empty string, not a guessed path.
    EXPECT_EQ("", FindDataFolderFor(dir.file("game.bin")));
    dir.write("Data/mainData", "");
    EXPECT_EQ(dir.file("Data"), FindDataFolderFor(dir.file("game.bin")));
    // A folder without mainData does not count; with both, the "_Data" folder wins.
    dir.write("game_Data/other", "");
    EXPECT_EQ(dir.file("Data"), FindDataFolderFor(dir.file("game.bin")));
    dir.write("game_Data/mainData", "");
    EXPECT_EQ(dir.file("game_Data"), FindDataFolderFor(dir.file("game.bin")));
    // The folder name comes from the program name without its extension, so both "game.bin" and
    // "game" lead to "game_Data".
    EXPECT_EQ(dir.file("game_Data"), FindDataFolderFor(dir.file("game")));
}

// The shell switch changes how the id is read. Without it the text is unsigned hexadecimal, so
// "1f" gives 31; with it the text is signed decimal, so "20" gives 20 and not 32, and -5 is stored
// as its 64-bit two's complement. Without a usable id the result is 5001, except that the shell
// switch with no id text gives 0. Switch names match in either letter case.
TEST(PlayerEntry, TheApplicationId) {
    const struct {
        std::vector<std::string> arguments;
        uint64_t id;
    } kCases[] = {
        {{"player"}, 5001},
        {{"player", "--auid", "1f"}, 0x1f},
        {{"player", "--Auid", "20", "--SHELL"}, 20},
        {{"player", "--shell"}, 0},
        {{"player", "--auid", "zz"}, 5001},
        {{"player", "--auid", "-5", "--shell"}, static_cast<uint64_t>(-5)},
        // At the end, the id is empty.
        {{"player", "--auid"}, 5001},
        {{"player", "--shell", "--auid"}, 0},
        {{"player", "--auid", "ffffffffffffffff"}, UINT64_MAX},
        {{"player", "--auid", "-9223372036854775808", "--shell"}, static_cast<uint64_t>(INT64_MIN)},
    };
    for (const auto& entry : kCases) {
        // Swallows the complaint that a malformed id such as "zz" prints, so it doesn't clutter
        // the test's own output.
        TestSupport::CapturedOutput quiet;
        EXPECT_EQ(entry.id, ParseApplicationId(entry.arguments)) << entry.arguments.size();
    }
}

TEST(PlayerEntry, AnApplicationIdOutOfRangeOrWithTrailingTextKeepsTheDefault) {
    // The first three cases are read as hexadecimal: 17 digits starting with 1 is 2^64, one past
    // the largest value, and a minus sign is refused. The two long decimal cases lie one beyond
    // either end of the signed 64-bit range. A valid start such as "12" in "12abc" is not accepted
    // on its own. The id text must stay at index 2, because the checks below read it from there.
    const std::vector<std::vector<std::string>> kCases = {
        {"player", "--auid", "10000000000000000"},
        {"player", "--auid", "-1"},
        {"player", "--auid", "1fzz"},
        {"player", "--auid", "9223372036854775808", "--shell"},
        {"player", "--auid", "-9223372036854775809", "--shell"},
        {"player", "--auid", "12abc", "--shell"},
        {"player", "--auid", "zz"},
    };
    for (const auto& arguments : kCases) {
        // A fresh capture for each case, so the complaint about one id cannot satisfy the check
        // for the next.
        TestSupport::CapturedOutput output;
        EXPECT_EQ(5001u, ParseApplicationId(arguments)) << arguments[2];
        EXPECT_NE(output.text().find("The auid \"" + arguments[2] + "\" is not a"), std::string::npos)
            << output.text();
    }
}

TEST(PlayerEntry, TheTerminateMessageAsksForTheQuitUnlessTheHomeButtonIsDisabled) {
    ScopedInputManager input;
    TestSupport::CapturedOutput output;
    // The return value matches the state just set: true here, false when the button is enabled
    // again below.
    EXPECT_TRUE(SetHomeButtonDisabled(true));
    // Message 3 is the terminate message. While the home button is disabled it is still answered
    // with 0, but it asks for no quit and logs nothing, which is why the expected text at the end
    // has two lines for three such messages.
    EXPECT_EQ(0, HandleTVSystemMessage(3, 0, nullptr, 0));
    EXPECT_FALSE(input->ShouldQuit());
    EXPECT_FALSE(SetHomeButtonDisabled(false));
    // Another message number must not ask for the quit even with the home button enabled.
    EXPECT_EQ(0, HandleTVSystemMessage(1, 0, nullptr, 0));
    EXPECT_FALSE(input->ShouldQuit());
    // Sent twice to show that a repeat is harmless: the quit stays requested, and each message
    // logs its own line.
    HandleTVSystemMessage(3, 0, nullptr, 0);
    HandleTVSystemMessage(3, 0, nullptr, 0);
    EXPECT_TRUE(input->ShouldQuit());
    EXPECT_EQ("[Orvex] Got KORA_MSG_TERMINATE, shutting down...\n[Orvex] Got KORA_MSG_TERMINATE, shutting down...\n",
              output.text());
}

TEST(PlayerEntry, WithoutADataFolderTheProgramSaysSoAndEnds) {
    PlayerProgram player;
    EXPECT_EQ(1, player.Run(""));
    EXPECT_NE(std::string::npos, player.output().find("There is no data folder\n")) << player.output();
    std::string found = "Found path: " + player.dir().file("OrvexPlayer");
    EXPECT_NE(std::string::npos, player.output().find(found)) << player.output();
}

TEST(PlayerEntry, WithADataFolderItRunsUntilTheExitMessageAndLogsBesideTheData) {
    PlayerProgram player;
    player.MakeDataFolder("OrvexPlayer_Data");
    EXPECT_EQ(0, player.Run("--auid 1f"));
    // 31 is the hexadecimal 1f of the command line, which shows that the argument reaches
    // ParseApplicationId in the real program.
    EXPECT_NE(std::string::npos, player.output().find("Using auid 31\n")) << player.output();
    std::string log = TestSupport::readFile(player.dir().file("OrvexPlayer_Data/output_log.txt"));
    EXPECT_NE(std::string::npos, log.find("Initialize engine version: 3.5.5f2\n")) << log;
    EXPECT_NE(std::string::npos, log.find("Creating OpenGLES2.0 graphics device\n")) << log;
    EXPECT_NE(std::string::npos, log.find("[Orvex] Got KORA_MSG_TERMINATE, shutting down...\n")) << log;
    EXPECT_NE(std::string::npos, log.find("----- Input Shutdown Called!")) << log;
    // The engine's start-up lines go to the log file and not to the console as well. The auid line
    // checked above does appear on the console.
    EXPECT_EQ(std::string::npos, player.output().find("Initialize engine version")) << player.output();
}

TEST(PlayerEntry, TheLevelsScriptWakesStartsAndUpdatesInTheRunningPlayer) {
    PlayerProgram player;
    player.MakeDataFolder("Data");
    EXPECT_EQ(0, player.Run("-nolog"));
    const std::string& output = player.output();
    std::string searched = "Mono path[0] = '" + player.dir().file("Data/Managed") + "'\n";
    EXPECT_NE(std::string::npos, output.find(searched)) << output;
    EXPECT_NE(std::string::npos, output.find("Data/Managed/Assembly-CSharp.dll into Orvex Child Domain")) << output;
    // These are positions in the output, so comparing them compares the order of the first
    // occurrences. The assertions that they were found must come first: npos is the largest
    // size_t, and a missing later line would otherwise pass as coming after an earlier one.
    size_t awake = output.find("SampleSpinner awake\n");
    size_t started = output.find("SampleSpinner started\n");
    size_t updating = output.find("SampleSpinner updating\n");
    ASSERT_NE(std::string::npos, awake) << output;
    ASSERT_NE(std::string::npos, started) << output;
    ASSERT_NE(std::string::npos, updating) << output;
    EXPECT_LT(awake, started);
    EXPECT_LT(started, updating);
    EXPECT_EQ(std::string::npos, output.find("could not be instantiated")) << output;
    // Its update turns the cube through the transform's bindings without a managed exception.
    EXPECT_EQ(std::string::npos, output.find("Exception")) << output;
    // The first scene starts unpaused; the clean-up tells the quit once, before the runtime ends.
    size_t unpaused = output.find("SampleSpinner paused: False\n");
    EXPECT_NE(std::string::npos, unpaused) << output;
    EXPECT_LT(unpaused, updating);
    size_t quitting = output.find("SampleSpinner quitting\n");
    ASSERT_NE(std::string::npos, quitting) << output;
    EXPECT_LT(updating, quitting);
    // Searching from one past the first match finds a second occurrence, so this fails if the
    // scripts are told of the quit twice.
    EXPECT_EQ(std::string::npos, output.find("SampleSpinner quitting", quitting + 1)) << output;
}

// The script turns the red cube: two later frames of the otherwise still level differ, and
// without the game assembly (its script reported as not found, the player goes on) they are
// the same picture.
TEST(PlayerEntry, TheLevelsScriptVisiblyTurnsTheCube) {
    for (bool withScripts : {true, false}) {
        PlayerProgram player;
        player.MakeDataFolder("Data");
        if (!withScripts) {
            // Takes away just the game assembly and leaves the rest of the managed folder, since
            // without that folder the player would end before the engine starts.
            ASSERT_EQ(0, std::remove(player.dir().file("Data/Managed/Assembly-CSharp.dll").c_str()));
        }
        // The terminate message is set for 60, after the last picture read below, number 50.
        // Moving it to 50 or earlier could end the run before that picture exists.
        player.dir().write("events.txt", "2 key 106 0\n60 system 3\n");
        ASSERT_EQ(0, player.Run("-nolog", "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=25"));
        std::string early = TestSupport::readFile(player.dir().file("frames/frame-000025.png"));
        std::string late = TestSupport::readFile(player.dir().file("frames/frame-000050.png"));
        // Both pictures must hold data before they are compared. Two missing files would read as
        // equal, and the run without scripts would pass having shown nothing.
        ASSERT_FALSE(early.empty());
        ASSERT_FALSE(late.empty());
        // One comparison serves both runs: the pictures must differ with the script and be byte
        // for byte the same without it.
        EXPECT_EQ(withScripts, early != late) << player.output();
        EXPECT_EQ(!withScripts, player.output().find("script file named 'SampleSpinner'") != std::string::npos)
            << player.output();
    }
}

TEST(PlayerEntry, DataWithoutAManagedFolderEndsTheProgramBeforeTheEngineStarts) {
    PlayerProgram player;
    // The second argument leaves the managed folder out while the data folder itself is still
    // found, so the failure comes from the script runtime and not from the folder search.
    player.MakeDataFolder("Data", false);
    EXPECT_EQ(1, player.Run("-nolog"));
    EXPECT_NE(std::string::npos, player.output().find("Failed to init mono\n")) << player.output();
    EXPECT_EQ(std::string::npos, player.output().find("Initialize engine version")) << player.output();
    EXPECT_EQ(std::string::npos, player.output().find("Creating OpenGLES2.0 graphics device")) << player.output();
}

TEST(PlayerEntry, DataWithoutTheGlobalManagersEndsTheProgramBeforeTheDisplayOpens) {
    PlayerProgram player;
    player.MakeDataFolder("Data");
    // Empties the file instead of deleting it. The folder search asks only that mainData exists,
    // so start-up gets past it and fails later, when the managers are read. The single quotes keep
    // a path with spaces in one piece for the shell.
    std::string empty = "truncate -s 0 '" + player.dir().file("Data/mainData") + "'";
    ASSERT_EQ(0, std::system(empty.c_str()));
    EXPECT_EQ(1, player.Run("-nolog"));
    EXPECT_NE(std::string::npos,
              player.output().find("PlayerInitEngineNoGraphics settings: Could not preload global game manager #0"))
        << player.output();
    EXPECT_NE(std::string::npos, player.output().find("The file 'mainData' could not be read whole")) << player.output();
    EXPECT_EQ(std::string::npos, player.output().find("Creating OpenGLES2.0 graphics device")) << player.output();
}

// The kit's fatal report ends start-up before the first level, with a failing status.
TEST(PlayerEntry, APhysicsKitThatCannotStartEndsThePlayer) {
    // Runs a different program from the other tests, one built so that its physics kit fails to
    // start. The data is the usual set, so the physics start-up is the one thing that differs.
    PlayerProgram player(ORVEX_FAILING_PHYSICS_PLAYER_PROGRAM);
    player.MakeDataFolder("Data");
    EXPECT_EQ(1, player.Run("-nolog"));
    const std::string& output = player.output();
    const size_t fatal = output.find("Couldn't load physics\n");
    ASSERT_NE(std::string::npos, fatal) << output;
    // The search starts at the fatal line, so this text and the next must follow it. A match from
    // earlier in the output does not count.
    EXPECT_NE(std::string::npos, output.find("(Filename: Runtime/Dynamics/PhysicsManager", fatal)) << output;
    EXPECT_NE(std::string::npos, output.find("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n", fatal))
        << output;
    EXPECT_EQ(std::string::npos, output.find("Got KORA_MSG_TERMINATE")) << output;
    EXPECT_EQ(std::string::npos, output.find("SampleSpinner awake")) << output;
}

TEST(PlayerEntry, NoLogKeepsTheConsoleAndALogFileNamedWithItStillWins) {
    PlayerProgram player;
    player.MakeDataFolder("Data");
    EXPECT_EQ(0, player.Run("-nolog"));
    EXPECT_NE(std::string::npos, player.output().find("[Orvex] Got KORA_MSG_TERMINATE")) << player.output();
    EXPECT_FALSE(Exists(player.dir().file("Data/output_log.txt")));

    // The same folder is used again, and output() now holds this run's text alone: the terminate
    // line that the first run printed on the console must be missing from it. With both switches
    // given, the named file receives the log, and the default log file is still not created.
    EXPECT_EQ(0, player.Run("-nolog -logfile named.txt"));
    std::string log = TestSupport::readFile(player.dir().file("named.txt"));
    EXPECT_NE(std::string::npos, log.find("[Orvex] Got KORA_MSG_TERMINATE")) << log;
    EXPECT_EQ(std::string::npos, player.output().find("[Orvex] Got KORA_MSG_TERMINATE")) << player.output();
    EXPECT_FALSE(Exists(player.dir().file("Data/output_log.txt")));
}

TEST(PlayerEntry, ADisplayThatCannotOpenEndsTheProgramWithMinusOne) {
    PlayerProgram player;
    player.MakeDataFolder("Data");
    // EGL without any vendor library cannot open a display.
    EXPECT_EQ(255, player.Run("-nolog", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"));
    EXPECT_NE(std::string::npos, player.output().find("Failed to initialize gfx device\n")) << player.output();
    EXPECT_EQ(std::string::npos, player.output().find("Got KORA_MSG_TERMINATE")) << player.output();
}

// The preferences file of the data's product is read before the display opens, and the
// quality level it remembers gives the display its samples.
TEST(PlayerEntry, TheRememberedQualityLevelSetsUpTheDisplay) {
    // The level matters only where a file is named. Level 99 in this product's file turns
    // multisampling on and level 1 leaves it off. The last case puts 99 into another product's
    // file and gets the same result as no file at all, which shows that the product's name selects
    // the file.
    const struct {
        const char* file;
        int level;
        const char* config;
    } kCases[] = {
        {nullptr, 0, "SampleBuffers=0"},
        {"save/Orvex_Sample.conf", 99, "SampleBuffers=1"},
        {"save/Orvex_Sample.conf", 1, "SampleBuffers=0"},
        {"save/Other.conf", 99, "SampleBuffers=0"},
    };
    for (const auto& entry : kCases) {
        PlayerProgram player;
        player.MakeDataFolder("Data");
        if (entry.file) {
            player.dir().write(entry.file, "<orvex_prefs version_major=\"1\" version_minor=\"1\">\n"
                                           "\t<pref name=\"OrvexGraphicsQuality\" type=\"int\">" +
                                               std::to_string(entry.level) + "</pref>\n</orvex_prefs>");
        }
        EXPECT_EQ(0, player.Run(""));
        std::string log = TestSupport::readFile(player.dir().file("Data/output_log.txt"));
        EXPECT_NE(std::string::npos, log.find(entry.config)) << (entry.file ? entry.file : "none") << "\n" << log;
    }
}

// A pause (a full-screen movie) pauses the audio manager, tells the scripts and resets the TV
// input on the way back; nothing changes before the build settings are loaded, and a state
// set again is not told again.
TEST(PlayerEntry, ThePauseStateTellsAudioAndScriptsOnlyWhenItChanges) {
    // Starts from a known object model, then registers the pause listener before the handlers are
    // initialised and the listening game object is created.
    StartObjectModel();
    ListenOnTransforms<&kApplicationPause>();
    InitializeMessageHandlers();
    ScopedInputManager input;
    AudioManager* audio = CreateObjectAtRuntime<AudioManager>();
    SetManagerInContext(kAudioManager, audio);
    GameObject* listener = CreateGameObject("Listener", "Transform", nullptr);
    Heard().clear();
    // Without build settings the request is dropped, not postponed: the state stays 0, and the
    // same call has to be made again below once they are set.
    SetPlayerPauseState(2);
    EXPECT_EQ(0, GetPlayerPauseState());
    EXPECT_TRUE(Heard().empty());
    Object* buildSettings = Object::CreateByClassID(141, 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerInContext(kBuildSettings, buildSettings);

    SetPlayerPauseState(2);
    EXPECT_TRUE(audio->GetPause());
    // Repeats the current state. If it were told again, three messages would be heard at the end
    // instead of two.
    SetPlayerPauseState(2);
    EXPECT_EQ(2, GetPlayerPauseState());
    // Holds a key down so that the return to state 0 has something visible to clear.
    input->SetKeyState(kKeyUp, true);
    SetPlayerPauseState(0);
    EXPECT_FALSE(audio->GetPause());
    EXPECT_FALSE(input->GetKey(kKeyUp));  // the TV input was reset
    // One message for the way into the pause and one for the way out. Scripts hear a bool, so
    // state 2 arrives as 1.
    ASSERT_EQ(2u, Heard().size());
    EXPECT_EQ(1, Heard()[0].value);
    EXPECT_EQ(0, Heard()[1].value);
    DestroyObjectWithChecks(listener);
    // Each manager is taken out of the context before it is deleted, so the context doesn't keep a
    // pointer to a deleted object for the next test.
    SetManagerInContext(kAudioManager, nullptr);
    DeleteObjectNow(audio);
    SetManagerInContext(kBuildSettings, nullptr);
    DeleteObjectNow(buildSettings);
}

TEST(PlayerEntry, FocusIsToldOnlyOnceTheBuildSettingsAreLoadedAndOnlyToNewerData) {
    StartObjectModel();
    ListenOnTransforms<&kApplicationFocus>();
    InitializeMessageHandlers();
    GameObject* listener = CreateGameObject("Listener", "Transform", nullptr);
    Heard().clear();
    // Sent before the build settings are in place and lost. Only the later call with false is
    // heard, so the single entry below also proves that this one was not kept for later.
    SendApplicationFocus(true);
    EXPECT_TRUE(Heard().empty());
    BuildSettings* buildSettings = CreateObjectAtRuntime<BuildSettings>();
    // The focus message depends on the version of the data, so one is set before the settings go
    // into the context.
    buildSettings->SetVersion("3.5.5f2");
    SetManagerInContext(kBuildSettings, buildSettings);
    SendApplicationFocus(false);
    ASSERT_EQ(1u, Heard().size());
    EXPECT_EQ("OnApplicationFocus", Heard()[0].message);
    EXPECT_EQ(0, Heard()[0].value);
    DestroyObjectWithChecks(listener);
    SetManagerInContext(kBuildSettings, nullptr);
    DeleteObjectNow(buildSettings);
}

TEST(PlayerEntry, RunningInBackgroundEndsAPause) {
    ScopedInputManager input;
    Object* buildSettings = Object::CreateByClassID(141, 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerInContext(kBuildSettings, buildSettings);
    PlayerSettings* settings = CreateObjectAtRuntime<PlayerSettings>();
    settings->SetRunInBackground(false);
    SetManagerInContext(kPlayerSettings, settings);
    SetPlayerPauseState(2);
    // Turning background running off, or leaving it off, does not touch a pause: the state remains
    // 2.
    SetRunInBackground(false);
    EXPECT_EQ(2, GetPlayerPauseState());
    // Turning it on writes through to the player settings and ends the pause in the same call.
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_TRUE(settings->GetRunInBackground());
    EXPECT_EQ(0, GetPlayerPauseState());
    // A pause can still be set while background running is on. Turning it off afterwards leaves
    // that pause in place.
    SetPlayerPauseState(2);
    SetRunInBackground(false);
    EXPECT_EQ(2, GetPlayerPauseState());
    // The pause state is process-wide and outlives this test. It must be put back while the build
    // settings are still in the context, because without them the call is ignored and a later test
    // would start paused.
    SetPlayerPauseState(0);
    SetManagerInContext(kPlayerSettings, nullptr);
    DeleteObjectNow(settings);
    SetManagerInContext(kBuildSettings, nullptr);
    DeleteObjectNow(buildSettings);
}

// The time manager's frame rate follows the quality level's vertical sync: one frame per
// refresh with "Good", none without vertical sync; the TV's refresh rate is 60.
TEST(PlayerEntry, TheFramePacingFollowsTheQualityLevelsVerticalSync) {
    StartObjectModel();
    QualitySettings* quality = CreateObjectAtRuntime<QualitySettings>();
    // Gives the settings their default levels and current level. The first check relies on that
    // level having a vertical sync count of 1, and level 0 below on having none.
    quality->Reset();
    SetManagerInContext(kQualitySettings, quality);
    EXPECT_EQ(1, CurrentDisplayQuality().vSyncCount);
    EXPECT_EQ(60, GetTALOPlayerPlatform().GetDisplayRefreshRate());
    quality->SetQualityLevel(0, false);
    EXPECT_EQ(0, CurrentDisplayQuality().vSyncCount);
    SetManagerInContext(kQualitySettings, nullptr);
    DeleteObjectNow(quality);
}

// Every frame steps the preload manager: textures that the loading thread read are uploaded
// in the next frame, not only while a level load is waited for.
TEST(PlayerEntry, EachFrameStepsThePreloading) {
    StartObjectModel();
    CreateBehaviourManagers();
    // The services are process-wide, so the previous ones are kept and put back at the end.
    const PreloadManagerServices saved = PreloadManager::GetServices();
    PersistentLevelServices::Install();
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    // Stands in for the loading thread: it leaves the texture read but not yet uploaded, which the
    // pending count of 1 confirms before the frame runs.
    texture->WakeAfterLoadThreaded();
    ASSERT_EQ(1, Texture2D::PendingUploadCount());
    // The platform is set just for the one frame and cleared right after it. No level load is
    // started, so the upload can come only from the frame's own step.
    SetPlayerPlatform(&GetTALOPlayerPlatform());
    PlayerLoop();
    SetPlayerPlatform(nullptr);
    EXPECT_EQ(0, Texture2D::PendingUploadCount());
    DeleteObjectNow(texture);
    // The preload manager is released while the services installed for this test are still in
    // place, and the saved ones return afterwards.
    ReleasePreloadManager();
    PreloadManager::SetServices(saved);
}

// The frame gives the pool of temporary render textures its frame: a texture nobody took
// again for 16 frames is destroyed.
TEST(PlayerEntry, EachFrameAgesTheTemporaryRenderTextures) {
    StartObjectModel();
    CreateBehaviourManagers();
    NullGfxDevice device;
    SetGfxDevice(&device);
    SetPlayerPlatform(&GetTALOPlayerPlatform());
    RenderBufferManager& pool = GetRenderBufferManager();
    // Taking a texture and giving it back at once leaves one unused texture in the pool, whose age
    // then grows with the frames.
    pool.ReleaseTemporary(pool.GetTemporary(16, 16, 0, 0, false, false, 0));
    ASSERT_EQ(1, pool.GetFreeCount());
    // Pins the exact limit: after 15 frames the texture is still in the pool, and the 16th
    // destroys it. An error of one frame either way fails one of the two checks.
    for (int frame = 0; frame < 15; ++frame) PlayerLoop();
    EXPECT_EQ(1, pool.GetFreeCount());
    PlayerLoop();
    EXPECT_EQ(0, pool.GetFreeCount());
    SetPlayerPlatform(nullptr);
    // The device lives on this function's stack, so the global pointer to it must be cleared
    // before the test returns.
    SetGfxDevice(nullptr);
}

// The player's application and level messages reach every active game object's components,
// with the message's own parameter; inactive game objects hear nothing.
TEST(PlayerEntry, TheApplicationAndLevelMessagesReachEveryActiveGameObject) {
    StartObjectModel();
    ListenOnTransforms<&kApplicationPause>();
    ListenOnTransforms<&kApplicationFocus>();
    ListenOnTransforms<&kApplicationQuit>();
    ListenOnTransforms<&kLevelWasLoaded>();
    InitializeMessageHandlers();
    GameObject* active = CreateGameObject("Active", "Transform", nullptr);
    GameObject* inactive = CreateGameObject("Inactive", "Transform", nullptr);
    inactive->Deactivate(0);
    // The transform is the game object's sole component, at index 0, and it is the one that the
    // listeners report. The inactive game object's transform has the same callbacks registered, so
    // its silence comes from being inactive.
    const InstanceID listener = active->GetComponentAtIndex(0)->GetInstanceID();
    Heard().clear();

    BroadcastApplicationPause(true);
    BroadcastApplicationFocus(false);
    BroadcastLevelWasLoaded(3);
    BroadcastApplicationQuit();
    // In the order of the calls above. The quit has no parameter, so both its type and its value
    // are 0.
    const std::vector<HeardMessage> expected = {
        {listener, "OnApplicationPause", MessageIdentifier::kBoolParameter, 1},
        {listener, "OnApplicationFocus", MessageIdentifier::kBoolParameter, 0},
        {listener, "OnLevelWasLoaded", MessageIdentifier::kIntParameter, 3},
        {listener, "OnApplicationQuit", 0, 0},
    };
    // A wrong count does not stop the test here. The loop is bounded by both lists, so the entries
    // that were heard are still compared and a mismatch is printed.
    EXPECT_EQ(expected.size(), Heard().size());
    for (size_t i = 0; i < expected.size() && i < Heard().size(); ++i) {
        EXPECT_TRUE(expected[i] == Heard()[i]) << i << ": " << Heard()[i].message << " " << Heard()[i].type << " "
                                               << Heard()[i].value;
    }
    DestroyObjectWithChecks(active);
    DestroyObjectWithChecks(inactive);
}

namespace {

// The pixels of a captured frame whose colour is mostly green, and mostly yellow.
struct BundleColours {
    int green = 0;
    int yellow = 0;
};

// Decodes the PNG to plain RGB and sorts its pixels by simple colour differences. Empty or
// undecodable input gives zero for both colours rather than an error, so a caller that expects
// more than a baseline still fails.
BundleColours CountBundleColours(const std::string& pngBytes) {
    BundleColours counts;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (pngBytes.empty() || !png_image_begin_read_from_memory(&image, pngBytes.data(), pngBytes.size())) {
        return counts;
    }
    // The format must be chosen after the header is read and before the buffer is sized, because
    // PNG_IMAGE_SIZE depends on it: three bytes a pixel here. The stride of 0 passed below means
    // rows without padding, which the loop over triples relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return counts;
    }
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        // A pixel of (40, 200, 60) is green, since 200 exceeds both 100 and 120.
        if (g > r + 60 && g > b + 60) ++counts.green;
        // A pixel of (220, 190, 40) is yellow: 220 exceeds 160, 190 exceeds 130, and red leads
        // green by 30, less than 80. No pixel counts twice, as green needs g above r and yellow
        // needs r at least g.
        if (r > b + 120 && g > b + 90 && r >= g && r - g < 80) ++counts.yellow;
    }
    return counts;
}

// The frame at which the fetcher's log says it instantiated a bundle's prefab, or -1.
int InstantiatedAtFrame(const std::string& output, const std::string& name) {
    const std::string mark = "SampleBundleFetcher instantiated " + name + "(Clone) at frame ";
    const size_t at = output.find(mark);
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + mark.size());
}

}  // namespace

// The sample level's fetcher downloads the stored and the LZMA-compressed bundle from a local
// server and puts the cube prefab of each into the level; through the download cache a second
// run with the same version asks the server for nothing and shows the same. Unpaced, a
// download takes no time on the virtual clock, however slow the server: the prefabs come in
// the frames after their requests, and two runs that download give the same frames and sound.
TEST(PlayerEntry, BundlesDownloadedFromALocalServerShowTheirPrefabs) {
    LoopbackHttpServer server;
    for (const char* name : {"RawCube", "LzmaCube"}) {
        const std::string body = TestSupport::readFile(std::string(SAMPLE_DATA_DIR "/Bundles/") + name + ".orvex3d");
        ASSERT_FALSE(body.empty()) << name;
        // The body is captured by value because the handler runs after this loop's string is gone.
        server.Route(std::string("/") + name + ".orvex3d", [body](const LoopbackHttpServer::Request&, int connection) {
            // Slower than many frames of the run, so that frames that do not wait see it late.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            LoopbackHttpServer::Respond(connection, "200 OK", body);
        });
    }
    // The sum of both bundles' requests since the server started. It is not reset between runs, so
    // the expected numbers below are running totals.
    const auto requests = [&server] {
        return server.Count("/RawCube.orvex3d") + server.Count("/LzmaCube.orvex3d");
    };
    PlayerProgram player;
    player.MakeDataFolder("Data");
    // The terminate message comes at 80, after the picture of frame 75 that the checks read.
    player.dir().write("events.txt", "2 key 106 0\n80 system 3\n");
    // HOME points into the temporary folder, so what the player stores there lasts from run to run
    // within this test and does not mix with the user's own files. The closing space separates
    // these variables from the address appended later.
    const std::string capture = "KORA_CAPTURE=frames KORA_CAPTURE_EVERY=75 AUDIOKIT_WAV_FILE=output.wav HOME=" +
                                player.dir().file("home") + " ";
    const std::string address = "ORVEX_SAMPLE_BUNDLES=" + server.Url("");
    const auto frame = [&player] { return TestSupport::readFile(player.dir().file("frames/frame-000075.png")); };

    // A run without the bundle address gives the baseline: no requests, and the green and yellow
    // that the level shows by itself.
    ASSERT_EQ(0, player.Run("-nolog", capture)) << player.output();
    const BundleColours without = CountBundleColours(frame());
    EXPECT_EQ(0, requests());

    // Two bundles make two requests for a run that downloads. Without a version both runs
    // download, giving 2 and then 4. With version 4 the first run downloads and fills the cache,
    // giving 6, and the second reads the cache, so the total stays 6.
    const struct {
        const char* environment;
        int requestsAfter;
    } runs[] = {
        {"", 2},
        {"", 4},
        {"ORVEX_SAMPLE_BUNDLE_VERSION=4", 6},
        {"ORVEX_SAMPLE_BUNDLE_VERSION=4", 6},
    };
    // What each run showed, by its environment: a pair that downloads and a pair through the
    // cache (the first writes it, the second reads it) must each agree.
    struct Seen {
        int rawFrame;
        std::string frame;
        std::string sound;
    };
    // Keyed by the environment text, so the four runs fall into two groups of two that are
    // compared at the end.
    std::map<std::string, std::vector<Seen>> seen;
    for (const auto& run : runs) {
        ASSERT_EQ(0, player.Run("-nolog", capture + address + " " + run.environment));
        const std::string& output = player.output();
        const int rawFrame = InstantiatedAtFrame(output, "RawCube");
        const int lzmaFrame = InstantiatedAtFrame(output, "LzmaCube");
        // The server holds each answer back for 300 ms, yet the first prefab must appear by frame
        // 3 and the second exactly one frame later. That holds only if the frames wait for the
        // download instead of running on.
        EXPECT_LE(0, rawFrame) << output;
        EXPECT_GE(3, rawFrame) << output;
        EXPECT_EQ(rawFrame + 1, lzmaFrame) << output;
        EXPECT_EQ(std::string::npos, output.find("failed:")) << output;
        EXPECT_EQ(run.requestsAfter, requests()) << run.environment;
        const BundleColours with = CountBundleColours(frame());
        // The margin of 200 pixels over the baseline keeps a few stray pixels from passing as a
        // cube.
        EXPECT_GT(with.green, without.green + 200) << run.environment;
        EXPECT_GT(with.yellow, without.yellow + 200) << run.environment;
        seen[run.environment].push_back({rawFrame, frame(), TestSupport::readFile(player.dir().file("output.wav"))});
    }
    ASSERT_EQ(2u, seen.size());
    for (const auto& pair : seen) {
        ASSERT_EQ(2u, pair.second.size()) << pair.first;
        const Seen& first = pair.second[0];
        const Seen& second = pair.second[1];
        EXPECT_EQ(first.rawFrame, second.rawFrame) << pair.first;
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole binary picture;
        // the sound below is handled the same way.
        EXPECT_TRUE(first.frame == second.frame) << pair.first;
        // A lower limit on the sound file's size in bytes. Without it, two missing or nearly empty
        // files would count as the same sound.
        EXPECT_GT(first.sound.size(), 44100u) << pair.first;
        EXPECT_TRUE(first.sound == second.sound) << pair.first;
    }
}
