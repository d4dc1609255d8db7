#include "GameInit.h"

#include "ContentCopy.h"
#include "DatabaseBootstrap.h"
#include "GameSettings.h"
#include "StartupFixture.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Screens/TransitionLoader.h"
#include "Text/FontManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"

#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StartupTest;
using namespace Vorlane;
using Cascadoria::GameSettings;
using TestSupport::readFile;

namespace {

// What the stack did with the screens it was given.
struct ScreenLog {
    std::vector<unsigned int> asked;
    std::vector<PropertyList> properties;
    std::vector<int> drawnLayers;
};

// The log is held by reference, so it can be read whatever becomes of the screen, and it must
// outlive the screen. TearDown shuts the stack down while the fixture's members still exist.
class RecordingScreen : public GameScreen {
public:
    RecordingScreen(unsigned int name, ScreenLog& log) : GameScreen(name), mLog(log) {}
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int layer) override { mLog.drawnLayers.push_back(layer); }
    void loadPropertyList(const PropertyList& properties) override { mLog.properties.push_back(properties); }

private:
    ScreenLog& mLog;
};

// Asked before the game's own loader, which knows no screens yet.
class RecordingLoader {
public:
    explicit RecordingLoader(ScreenLog& log) : mLog(log) {}
    // The answer goes back through the request's result field. Any screen name gets a recording
    // screen, so the name is only logged and no real screen is built.
    void load(void* parameters) {
        auto* request = static_cast<ScreenLoaderParameters*>(parameters);
        mLog.asked.push_back(request->screenName);
        request->result = new RecordingScreen(request->screenName, mLog);
    }

private:
    ScreenLog& mLog;
};

// The staged content a start needs: the shipped database the build made, texture settings,
// a text table and a one-sound list.
class InitGameTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        shipped = readFile(KDRTest::buildPath("KDR_PLAYER_DATABASE"));
        // A fatal failure in SetUp keeps the test body from running, so a missing build product
        // shows up here and not as a puzzling database error later.
        ASSERT_FALSE(shipped.empty());
        dir.write(kShippedDatabasePath, shipped);
        dir.write("Data/textureSettings.xml",
                  R"(<TextureSettings><Texture name="/Textures/ui_atlas.png" alwaysInMemory="true"/></TextureSettings>)");
        dir.write("Script/CD.txt", "TEXT_ID\tenglish\tjapanese\nGREETING\tHello\tKonnichiwa\t\n");
        dir.write("Audio/sounds.xml", R"(<SoundList><Group id="0"><Sound filename="/Audio/click.wav"/></Group></SoundList>)");
        dir.write("Audio/click.wav", TestSupport::toneWavOfLength(400));
        // Has to be in place before initGame, which asks for its first screen during the call.
        ScreenManager::addScreenLoader(recorder, 0);
    }

    // The order matters. The screens go first, while the log they write to exists; then the
    // callback, which points into this fixture and would dangle in the static ScreenManager once
    // the fixture is destroyed; the base fixture comes last.
    void TearDown() override {
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(recorder);
        StartupFixture::TearDown();
    }

    // What the process keeps between two runs of the program: only the files.
    void restart() {
        // The stack is shut down before the log is emptied, so nothing from the first run is
        // counted in the second. The log is assigned in place, which keeps the loader's reference
        // valid, and the recorder stays registered.
        ScreenManager::shutdown();
        reset();
        screens = ScreenLog();
        initGame();
    }

    std::string shipped;
    // The declaration order of these three is needed: the loader binds to the log, and the
    // callback takes the loader's address.
    ScreenLog screens;
    RecordingLoader loader{screens};
    CallbackPtr recorder = makeMemberCallback(&loader, &RecordingLoader::load);
};

TEST_F(InitGameTest, TheFirstStartCopiesAndOpensTheDatabaseAndShowsTheMainMenu) {
    initGame();

    EXPECT_EQ(shipped, readFile(kUserDatabasePath));
    EXPECT_TRUE(DatabaseManager::isOpen());
    EXPECT_FALSE(column("SELECT PackName FROM LevelPackInfo").empty());

    ASSERT_EQ(std::vector<unsigned int>{3}, screens.asked);
    ASSERT_EQ(1u, screens.properties.size());
    // The property's type is checked as well as its value, since asInt alone would not show how
    // the number was stored.
    const Property* firstLoad = screens.properties[0].getValueForKey("FirstLoad");
    ASSERT_NE(nullptr, firstLoad);
    EXPECT_EQ(Property::TYPE_INT, firstLoad->getType());
    EXPECT_EQ(1, firstLoad->asInt());
    EXPECT_EQ(1u, ScreenManager::getScreenCount());
    // The first picture is drawn before the loop starts, in both layers.
    EXPECT_EQ((std::vector<int>{0, 1}), screens.drawnLayers);
}

TEST_F(InitGameTest, AStartOnALevelLoadsTheGameFontsThatTheMenuWouldHaveLoaded) {
    // The font manager is a singleton, so fonts loaded by an earlier test would let the checks
    // below pass even if this start loaded none.
    FontManager::getInstancePtr()->removeAllFonts();
    setStartLevel("/Levels/first_dig");
    initGame();
    // Cleared before the first assertion, because a failed ASSERT returns at once and would carry
    // the start level into the next test.
    setStartLevel("");

    ASSERT_EQ(1u, screens.asked.size());
    EXPECT_NE(3u, screens.asked[0]);
    EXPECT_NE(nullptr, FontManager::getInstancePtr()->getFont("normal"));
    EXPECT_NE(nullptr, FontManager::getInstancePtr()->getFont("outlined"));
}

// The editor's start wins over a start level and opens the editor on the level, with no pack.
TEST_F(InitGameTest, AStartInTheEditorOpensTheLevelInTheEditorOnly) {
    // Both starts are set together to show which one wins: a single request for screen 8, carrying
    // the editor's path and not first_dig.
    setStartLevel("/Levels/first_dig");
    setStartEditor("/Levels/test.png");
    initGame();
    setStartEditor("");
    setStartLevel("");

    ASSERT_EQ(std::vector<unsigned int>{8}, screens.asked);
    const Property* level = screens.properties[0].getValueForKey("Level");
    ASSERT_NE(nullptr, level);
    EXPECT_EQ("/Levels/test.png", level->asString());
    EXPECT_NE(nullptr, screens.properties[0].getValueForKey("CameraSize"));
    EXPECT_TRUE(GameSettings::currentLevelPackName.empty());
    EXPECT_EQ(-1, GameSettings::currentLevelIndex);
    EXPECT_NE(nullptr, FontManager::getInstancePtr()->getFont("normal"));
}

TEST_F(InitGameTest, TheStartFixesTheGameFacts) {
    // Both variants exist, so the tagged read below has a real choice to make: asking for
    // tagged.txt must give "hd", not "plain".
    dir.write("Data/tagged.txt", "plain");
    dir.write("Data/tagged-HD.txt", "hd");
    initGame();

    EXPECT_EQ(Logger::ERROR, Logger::getMinimalSeverityToLog());
    EXPECT_EQ(Vector2(1280.0f, 720.0f), ScreenCoord::getScreenResolution());
    EXPECT_EQ(Vector2(320.0f, 480.0f), ScreenCoord::getDesignResolution());
    PlatformManager* platform = PlatformManager::getInstancePtr();
    EXPECT_EQ(PlatformManager::PLATFORM_TV, platform->getPlatformType());
    EXPECT_EQ(PlatformManager::DISPLAY_HD, platform->getDisplayType());
    EXPECT_EQ(PlatformManager::FORM_FACTOR_HANDSET, platform->getFormFactor());
    EXPECT_EQ(PlatformManager::CPU_QUALITY_HIGH, platform->getCPUQuality());
    EXPECT_EQ(PlatformManager::GPU_QUALITY_MEDIUM, platform->getGPUQuality());

    EXPECT_EQ(0, GameSettings::CurrentDeviceOrientation);
    EXPECT_EQ(".", GameSettings::ContentBasePath);
    EXPECT_EQ("1", GameSettings::jumpLevel);
    EXPECT_EQ("something", GameSettings::UserStoreBasePath);
    EXPECT_EQ("tidewell", getUserStorePath());

    // Content is read from the working folder, the HD variant of a name first.
    PropertyList none;
    std::string contents;
    // The callback takes over the buffer and must free it with delete[]. The text is built from
    // pointer and length, and a null buffer means the file was not found.
    struct Catcher {
        std::string* contents;
        void onRead(void* parameters) {
            auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
            *contents = read->buffer ? std::string(read->buffer, read->length) : "NOT_FOUND";
            delete[] read->buffer;
        }
    } catcher{&contents};
    // The contents are compared straight after this call, and the catcher lives on the stack, so
    // the callback has to run before readFile returns.
    FileManager::getInstancePtr()->readFile("/Data/tagged.txt", makeMemberCallback(&catcher, &Catcher::onRead), none,
                                            FileManager::PP_TAGGED);
    EXPECT_EQ("hd", contents);

    EXPECT_EQ(ENGLISH_NTSC, TextManager::getCurrentLanguage());
    EXPECT_EQ("Hello", TextManager::getString("GREETING"));
    EXPECT_TRUE(TextureManager::getManager()->getTextureSettings("/Textures/ui_atlas.png").getStayInMemory());
    EXPECT_EQ(1, SoundManager::getInstancePtr()->soundCountForGroup(0));
}

TEST_F(InitGameTest, TheForwarderIsRegisteredAndTheTransitionsAreTheEngines) {
    initGame();
    ASSERT_NE(nullptr, _messageForwarder);
    // A result of 1 means a receiver took the message, which shows the forwarder is connected; 30
    // is a message that nobody takes.
    EXPECT_EQ(1, BroadcastManager::getInstancePtr()->messageTx(Message(MC_GAME, MSG_RELOAD_LOCALISATION)));
    EXPECT_EQ(0, BroadcastManager::getInstancePtr()->messageTx(Message(MC_GAME, 30)));

    // The game's transition loader adds no kinds of its own: 6, the first past the engine's, gives none.
    for (unsigned int kind : {0u, 1u, 2u}) {
        // The caller owns the transition it gets and deletes it; deleting null after a failed
        // check does no harm.
        Transition* transition = TransitionLoader::createTransition(kind);
        EXPECT_NE(nullptr, transition) << kind;
        delete transition;
    }
    EXPECT_EQ(nullptr, TransitionLoader::createTransition(6));
}

// What a file read through the engine's file manager gave: its bytes, or "missing".
std::string readThroughFileManager(const std::string& name) {
    // Stays in place when the callback brings a null buffer, so a missing file can be told from an
    // empty one.
    struct Reader {
        std::string text = "missing";
        void read(void* parameters) {
            auto* file = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
            if (file->buffer) {
                text.assign(file->buffer, file->length);
                delete[] file->buffer;
            }
        }
    } reader;
    FileManager::getInstancePtr()->readFile(name, makeMemberCallback(&reader, &Reader::read), PropertyList(),
                                            FileManager::PP_EXACT);
    return reader.text;
}

// The editor saves below the user store and asks for a copy into the content: the game makes
// the copy, and the saved level is what this start and the next one read.
TEST_F(InitGameTest, ASavedLevelsCopyIsReadBeforeTheShippedOneFromThenOn) {
    dir.write("Levels/test.xml", "shipped");
    initGame();
    ASSERT_EQ("shipped", readThroughFileManager("/Levels/test.xml"));
    // The edit lies in the user store only; until the copy is requested, the game has been reading
    // the shipped level.
    dir.write(GameSettings::UserStoreBasePath + "/Levels/test.xml", "edited");

    Message request(MC_GAME, ContentCopy::RequestId);
    request.mProperties.setValueForKey("src", Property(GameSettings::UserStoreBasePath + "/Levels/test.xml"));
    request.mProperties.setValueForKey("dest", Property("Content/Levels/test.xml"));
    EXPECT_EQ(1, BroadcastManager::getInstancePtr()->messageTx(request));
    EXPECT_EQ("edited", readThroughFileManager("/Levels/test.xml"));
    // The copy must not overwrite the shipped file: the edited level wins by being looked up
    // first.
    EXPECT_EQ("shipped", readFile(dir.file("Levels/test.xml")));

    // Drops the state of the first run, so the edited level can only be found again through the
    // files on disk.
    restart();
    EXPECT_EQ("edited", readThroughFileManager("/Levels/test.xml"));
}

TEST_F(InitGameTest, ASecondStartLeavesThePlayerDatabaseAlone) {
    initGame();
    ASSERT_TRUE(DatabaseManager::queryDatabase("UPDATE LevelPackInfo SET HasPlayed = 1"));

    restart();

    // A second copy of the shipped file would make the two equal again and lose the update.
    EXPECT_NE(shipped, readFile(kUserDatabasePath));
    std::vector<std::string> played = column("SELECT HasPlayed FROM LevelPackInfo");
    // Without this guard an empty result would pass, as the expected list is built with as many
    // "1" entries as there are rows.
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(std::vector<std::string>(played.size(), "1"), played);
    EXPECT_EQ(std::vector<unsigned int>{3}, screens.asked);
}

}  // namespace
