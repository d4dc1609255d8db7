/*
 * Checks which broadcast messages the forwarder takes for itself and what it does with them.
 * Constructing a forwarder is enough to register it, and receivers hear a message in order of
 * registration until one takes it, so each test creates the forwarder before anything that listens
 * behind it. The actions run for real, on an opened database and a loaded text table.
 */
#include "KDRMessageForwarder.h"

#include "DatabaseBootstrap.h"
#include "GameInit.h"
#include "StartupFixture.h"

#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StartupTest;
using namespace Vorlane;

namespace {

// Registered after the forwarder: it hears what the forwarder lets through.
class LaterReceiver : public MessageReceiver {
public:
    LaterReceiver() : MessageReceiver(MC_ALL) {}
    int messageRx(const Message& message) override {
        heard.push_back(message.mID);
        // Returning 0 leaves the message untaken, so the result that send gives back is the
        // forwarder's answer alone.
        return 0;
    }
    std::vector<unsigned int> heard;
};

// A shipped database, its copy opened as the game opens it, and a text table of two languages
// read through the file manager from the working folder.
class KDRMessageForwarderTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        makeDatabase(kShippedDatabasePath, "CREATE TABLE Progress (Level TEXT); INSERT INTO Progress VALUES ('shipped');");
        updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
        ASSERT_TRUE(DatabaseManager::openDatabase(kUserDatabasePath));
        dir.write("Script/CD.txt", "TEXT_ID\tenglish\tjapanese\nGREETING\tHello\tKonnichiwa\t\n");
        // These tests do not run initGame, so the folder in which the text table is looked up is
        // added here.
        FileManager::getInstancePtr()->addBasePath(".", 1);
    }

    int send(unsigned int id) { return BroadcastManager::getInstancePtr()->messageTx(Message(MC_GAME, id)); }
};

TEST_F(KDRMessageForwarderTest, ItHearsEveryCategory) {
    KDRMessageForwarder forwarder;
    EXPECT_EQ(63, forwarder.mCategories);
}

TEST_F(KDRMessageForwarderTest, OnlyTheGameMessagesStopAtTheForwarder) {
    KDRMessageForwarder forwarder;
    LaterReceiver later;
    struct Case {
        unsigned int id;
        int result;
        bool reachesLater;
    };
    // The two taken messages carry out their actions here as well, which is why the fixture's
    // database and text table are needed even for a routing test.
    for (const Case& c : {Case{29, 1, false}, Case{72, 1, false}, Case{30, 0, true}, Case{0, 0, true}}) {
        later.heard.clear();
        EXPECT_EQ(c.result, send(c.id)) << c.id;
        EXPECT_EQ(c.reachesLater, !later.heard.empty()) << c.id;
    }
}

TEST_F(KDRMessageForwarderTest, TheResetMessageBringsBackTheShippedDatabase) {
    KDRMessageForwarder forwarder;
    ASSERT_TRUE(DatabaseManager::queryDatabase("INSERT INTO Progress VALUES ('played')"));
    // Proves that the played row was there before the reset; otherwise the final check would pass
    // with a reset that did nothing.
    ASSERT_EQ(2u, column("SELECT Level FROM Progress").size());

    send(MSG_RESET_PLAYER_DATABASE);

    EXPECT_EQ(std::vector<std::string>{"shipped"}, column("SELECT Level FROM Progress"));
}

TEST_F(KDRMessageForwarderTest, TheReloadMessageLoadsOnlyTheCurrentLanguage) {
    KDRMessageForwarder forwarder;
    initLocalization();
    ASSERT_EQ("Hello", TextManager::getString("GREETING"));

    TextManager::setCurrentLanguage(JAPANESE);
    send(MSG_RELOAD_LOCALISATION);

    EXPECT_EQ("Konnichiwa", TextManager::getString("GREETING"));
    // The English texts were loaded by initLocalization, so a null map shows that the reload
    // dropped them and did not just add Japanese.
    EXPECT_EQ(nullptr, TextManager::getLanguageMap(ENGLISH_NTSC));
}

}  // namespace
