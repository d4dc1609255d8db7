#include "Screens/Screen_LevelSelect.h"

#include "Screens/SeaweedStrand.h"
#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"

#include "GameConstants.h"
#include "GameSettings.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundResource.h"
#include "Utilities/Message.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/ToneWav.h"
#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_LevelSelect;
using Cascadoria::SeaweedStrand;
using KDRTest::SentMessage;

namespace {

const char* const kPast = "2000-01-01 00:00:00";
const char* const kFuture = "2999-01-01 00:00:00";

// Level button i sits at (100 + 50 i, 300); everything the screen reads has its own id.
std::string levelSelectLayout(bool lostLevels) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Widgets>\n";
    xml << "<Widget type=\"WT_ICON_LIST\" id=\"0\" pos=\"0.5 0.5\" iconSize=\"0 0 32 32\" iconsPerRow=\"4\" "
           "listHeight=\"0.5\"/>\n"
           "<Widget type=\"WT_TOGGLE\" id=\"99\" pos=\"0 0 30 30\" size=\"0 0 20 20\" startOn=\"true\"/>\n"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"700\" pos=\"0 0 60 30\" size=\"0 0 20 20\" enabled=\"false\" "
           "textColorRGB=\"250 240 230\"/>\n"
           "<Widget type=\"WT_GROUP\" id=\"701\" pos=\"0.5 0.5\" size=\"0 0 400 400\" visible=\"false\"/>\n";
    xml << "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0 0 1000 40\" size=\"0 0 200 40\" layer=\"9\"/>\n";
    for (int id : {100, 102, 103, 110, 4000}) {
        xml << "<Widget type=\"WT_LABEL\" id=\"" << id << "\" pos=\"0.5 0.5\" size=\"0 0 100 40\" layer=\"2\"/>\n";
    }
    for (int i = 0; i < 20; ++i) {
        xml << "<Widget type=\"WT_PUSH_BUTTON\" id=\"" << 10 + i << "\" pos=\"0 0 " << 100 + 50 * i
            << " 300\" size=\"0 0 40 40\""
            << (i == 0 ? " texNormalName=\"/Textures/level_locked.png\" textColorRGB=\"10 20 30\" layer=\"6\"" : "")
            << "/>\n";
    }
    xml << "<Widget type=\"WT_LABEL\" id=\"30\" pos=\"0 0 1200 600\" size=\"0 0 40 40\" layer=\"7\"/>\n"
           "<Widget type=\"WT_LABEL\" id=\"500\" pos=\"0 0 12 -12\" size=\"0 0 16 16\" layer=\"8\" "
           "angleDegrees=\"20\"/>\n"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"200\" pos=\"0 0 60 660\" size=\"0 0 40 40\" "
           "textColorRGB=\"200 100 50\"/>\n"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"201\" pos=\"0 0 120 660\" size=\"0 0 40 40\"/>\n"
           "<Widget type=\"WT_LABEL\" id=\"3023\" pos=\"0 0 1100 650\" size=\"0 0 4 4\"/>\n"
           "<Widget type=\"WT_LABEL\" id=\"3024\" pos=\"0 0 1100 500\" size=\"0 0 4 4\"/>\n";
    if (lostLevels) {
        xml << "<Widget type=\"WT_LABEL\" id=\"3010\" pos=\"0 0 50 100\" size=\"0 0 20 20\"/>\n"
               "<Widget type=\"WT_LABEL\" id=\"3011\" pos=\"0 0 80 100\" size=\"0 0 20 20\"/>\n"
               "<Widget type=\"WT_LABEL\" id=\"3012\" pos=\"0 0 110 100\" size=\"0 0 20 20\"/>\n"
               "<Widget type=\"WT_LABEL\" id=\"3021\" pos=\"0 0 1100 620\" size=\"0 0 200 100\" layer=\"7\"/>\n"
               "<Widget type=\"WT_LABEL\" id=\"3022\" pos=\"0 0 1100 580\" size=\"0 0 200 60\" layer=\"5\"/>\n"
               "<Widget type=\"WT_LABEL\" id=\"3030\" pos=\"0 0 300 720\" size=\"0 0 30 200\"/>\n"
               "<Widget type=\"WT_LABEL\" id=\"3032\" pos=\"0 0 500 720\" size=\"0 0 30 150\"/>\n"
               "<Widget type=\"WT_LABEL\" id=\"3040\" pos=\"0 0 700 720\" size=\"0 0 40 250\"/>\n";
    }
    xml << "</Widgets>\n";
    return xml.str();
}

// A level row of LevelInfo; dates are SQL text ('' for none).
struct Level {
    std::string name;
    int stars;
    bool unlocked;
    int collectible = -1;
    int type = 0;
    std::string start = "";
    std::string end = "";
    bool bonus = false;
    bool ignoreInStarCount = false;
};

std::string levelRows(const std::string& pack, const std::vector<Level>& levels, int firstId = 1) {
    std::ostringstream sql;
    int id = firstId;
    for (const Level& level : levels) {
        sql << "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, CollectibleFound, Type, "
               "StartDate, EndDate, IsBonus, IgnoreInStarCount) VALUES ("
            << id++ << ", '" << level.name << "', '/Levels/" << level.name << "', '" << pack << "', " << level.stars
            << ", " << level.unlocked << ", " << level.collectible << ", " << level.type << ", '" << level.start
            << "', '" << level.end << "', " << level.bonus << ", " << level.ignoreInStarCount << ");\n";
    }
    return sql.str();
}

std::string packRow(const std::string& pack, bool unlocked = true, const std::string& displayName = "",
                    int grayType = 0, int id = 1) {
    return "INSERT INTO LevelPackInfo (ID, PackName, Unlocked, TileTexture, DisplayPackName, GrayType) VALUES (" +
           std::to_string(id) + ", '" + pack + "', " + std::to_string(unlocked ? 1 : 0) + ", 'tile_test', '" +
           displayName + "', " + std::to_string(grayType) + ");\n";
}

std::vector<Level> plainLevels(int count, int stars, bool unlocked) {
    std::vector<Level> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(Level{"LN_" + std::to_string(i), stars, unlocked});
    }
    return levels;
}

// The player database of the shipped schema with the test's rows, a real GL context for the
// textures, the layouts written into the content folder, and the screen stack and broadcasts
// recorded.
class LevelSelectTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        ScreenCoord::setDesignResolution(Vector2(320.0f, 480.0f));
        flow.reset(new KDRTest::FlowRecorder());
        for (const char* layout : {"SN_LevelSelect", "SN_LevelSelect_Bartle", "SN_LevelSelect_Mystery"}) {
            dir.write(std::string("Data/") + layout + ".xml", levelSelectLayout(false));
        }
        dir.write("Data/SN_LevelSelect_Lost.xml", levelSelectLayout(true));
        GameSettings::currentStoryline = 0;
        GameSettings::currentLevelPackIndex = 1;
        GameSettings::currentLevelIsMyst = false;
        GameSettings::greyscaleMode = false;
        GameSettings::mLevelList.clear();
        GameSettings::currentLevelIndex = -1;
    }

    void TearDown() override {
        screen.reset();
        flow.reset();
        if (mediaStarted) {
            KORA_MEDIA_Finalize();
        }
        TextureManager::getManager()->clearCache();
        delete CurveManager::getManager();
        GameSettings::currentLevelPackName.clear();
        GameSettings::currentStoryline = 0;
        PlayerDatabaseTest::TearDown();
    }

    // The pack row and its levels, then the screen entered on it.
    void enterPack(const std::string& pack, const std::vector<Level>& levels, const std::string& extraRows = "") {
        open(packRow(pack) + levelRows(pack, levels) + extraRows);
        enterScreen(pack);
    }

    void enterScreen(const std::string& pack) {
        GameSettings::currentLevelPackName = pack;
        screen.reset(new Screen_LevelSelect());
        screen->enter();
    }

    // Lists a short sound in a group, so that a play request loads it.
    void sound(int group) {
        const std::string file = "Audio/" + std::to_string(group) + ".wav";
        dir.write(file, TestSupport::toneWavOfSeconds(0.05));
        SoundManager::getInstancePtr()->addSound(group, "/" + file, false, 1.0f, false, false, false);
    }
    static bool soundRequested(int group) {
        return static_cast<bool>(SoundManager::getInstancePtr()->getSoundGroups().at(group).sounds.at(0).resource);
    }

    void startMedia() {
        KoraJournal::clearForcedResults();
        KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
        ASSERT_EQ(KORA_MEDIA_Initialize(_MediaEventCallback, &options), KORA_OK);
        mediaStarted = true;
        KoraJournal::clear();
    }
    // The byte counts of the sound buffers played since the last call.
    static std::vector<std::string> bufferSizesPlayed() {
        std::vector<std::string> sizes;
        for (const KoraJournal::Call& call : KoraJournal::calls()) {
            if (call.function == "KORA_MEDIA_PlayBuffer") {
                sizes.push_back(call.arguments.substr(call.arguments.rfind(", ") + 2));
            }
        }
        KoraJournal::clear();
        return sizes;
    }
    // Sound buffers played since the last call.
    static int buffersPlayed() {
        int played = 0;
        for (const KoraJournal::Call& call : KoraJournal::calls()) {
            played += call.function == "KORA_MEDIA_PlayBuffer";
        }
        KoraJournal::clear();
        return played;
    }

    void press(int id, int value = 0) {
        Widget::WidgetActionRet result;
        result.valInt1 = value;
        screen->handleEvent(id, result, nullptr);
    }
    int answer(unsigned int id, const std::vector<std::pair<std::string, Property>>& properties = {}) {
        Message message(MC_GAME, id);
        for (const auto& property : properties) {
            message.mProperties.setValueForKey(property.first, property.second);
        }
        return screen->messageRx(message);
    }
    void frames(int count, float dt = 0.05f) {
        for (int frame = 0; frame < count; ++frame) {
            screen->update(dt, true);
        }
    }
    std::vector<SentMessage> sentSince(size_t first) const {
        return std::vector<SentMessage>(flow->messages.begin() + static_cast<long>(first), flow->messages.end());
    }

    Widget* widget(int id) const { return screen->getWidgets().getWidget(id); }
    Widget_PushButton* button(int id) const { return static_cast<Widget_PushButton*>(widget(id)); }
    Widget_Label* label(int id) const { return static_cast<Widget_Label*>(widget(id)); }
    static std::string textureOf(Widget_PushButton* button) {
        return button->getTexture() ? button->getTexture()->getFileName() : std::string();
    }

    int storedUnlocked(const std::string& pack, const std::string& name) const {
        DatabaseIterator row("SELECT Unlocked FROM LevelInfo WHERE PackName = ? AND Name = ?",
                             {Property(pack), Property(name)});
        return row.next() ? row.getIntAtIndex(0) : -1;
    }

    bool sent(unsigned int id) const {
        for (const SentMessage& message : flow->messages) {
            if (message.id == id) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<KDRTest::FlowRecorder> flow;
    std::unique_ptr<Screen_LevelSelect> screen;
    bool mediaStarted = false;
};

// Twelve levels: open ones show their number and the picture of their ducks, a found
// collectible adds its badge over a white starburst, locked ones keep the layout's look, and
// the eight unused buttons are hidden.
TEST_F(LevelSelectTest, ATwelveLevelPackShowsItsButtonsAndHidesTheRest) {
    std::vector<Level> levels = plainLevels(12, 0, false);
    const int stars[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    for (int i = 0; i < 8; ++i) {
        levels[i].unlocked = true;
        levels[i].stars = stars[i];
    }
    levels[2].collectible = 0;
    levels[5].collectible = 7;  // no such collectible: no badge
    enterPack("LP_TEST", levels, "INSERT INTO CollectibleInfo (ID, Basename) VALUES (0, 'collectible_01');");

    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        Widget_PushButton* level = button(10 + i);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->isVisible());
        if (i < 8) {
            EXPECT_EQ(level->getDisplayText(), std::to_string(i + 1));
            EXPECT_EQ(textureOf(level), "/Textures/level_icon_" + std::to_string(stars[i]) + ".png");
        } else {
            EXPECT_EQ(level->getDisplayText(), "");
            EXPECT_EQ(textureOf(level), "/Textures/level_locked.png");
        }
    }
    for (int id = 22; id <= 29; ++id) {
        EXPECT_FALSE(widget(id)->isVisible()) << id;
    }
    EXPECT_EQ(screen->getLevelUnlocked(), std::vector<bool>({1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(screen->getLevelFiles()[3], "/Levels/LN_3");

    Widget_Label* badge = label(503);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getBGTexture()->getFileName(), "/Textures/collectible_01.png");
    EXPECT_EQ(badge->getLocalPosition(), button(12)->getLocalPosition() + widget(500)->getLocalPosition());
    EXPECT_EQ(badge->getLayer(), 8);
    EXPECT_FLOAT_EQ(badge->getRotation(), 20.0f);
    Widget_Label* starburst = label(602);
    ASSERT_NE(starburst, nullptr);
    EXPECT_EQ(starburst->getBGTexture()->getFileName(), "/Textures/Object_Starburst_White.png");
    EXPECT_EQ(starburst->getSize(), badge->getSize() * 1.5f);
    EXPECT_EQ(starburst->getLayer(), 7);
    EXPECT_EQ(widget(506), nullptr);
    EXPECT_EQ(screen->getSpinningWidgetIds(), std::vector<int>({602}));
    // The template's text scale is taken with the text "1", and its colour goes to every button.
    EXPECT_GT(screen->getLevelTextScale(), 0.0f);
    EXPECT_EQ(button(25)->getTextDisplayColor(), Color(10, 20, 30, 255));
    EXPECT_EQ(screen->getShareTextColor(), Color(200, 100, 50, 255));
}

// The pictures of open levels follow the storyline; a mystery level with two ducks uses the
// standard picture.
TEST_F(LevelSelectTest, OpenLevelPicturesFollowTheStoryline) {
    const struct {
        int storyline;
        int stars;
        const char* picture;
    } cases[] = {
        {1, 0, "/Textures/Bartle_Level_Icon_0_Ducks.png"}, {1, 1, "/Textures/Bartle_Level_Icon_1_Duck.png"},
        {3, 1, "/Textures/MD_level_icon_1.png"},           {3, 2, "/Textures/level_icon_2.png"},
        {2, 3, "/Textures/level_icon_3.png"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.picture);
        GameSettings::currentStoryline = item.storyline;
        enterPack("LP_TEST", {Level{"LN_A", item.stars, true}});
        EXPECT_EQ(textureOf(button(10)), item.picture);
    }
}

// The duck total counts every duck won against three a level (one in the mystery storyline),
// leaving out levels that do not count; a complete pack asks whether it can be shared, an
// incomplete one hides the share buttons.
TEST_F(LevelSelectTest, TheDuckTotalAndTheShareButtonsFollowThePacksDucks) {
    const struct {
        const char* what;
        const char* pack;
        int storyline;
        std::vector<Level> levels;
        const char* total;
        bool complete;
    } cases[] = {
        {"all ducks", "LP_TEST", 0, plainLevels(3, 3, true), "9/9", true},
        {"one duck short", "LP_TEST", 0, {{"A", 3, true}, {"B", 2, true}}, "5/6", false},
        {"a level that does not count", "LP_TEST", 0, {{"A", 3, true}, {"B", 3, true, -1, 0, "", "", false, true}},
         "6/3", true},
        {"a mystery pack with a duck each", "LP_A_MYSTERY", 0, plainLevels(2, 1, true), "2/6", true},
        {"the mystery storyline", "LP_TEST", 3, plainLevels(2, 1, true), "2/2", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        GameSettings::currentStoryline = item.storyline;
        flow->messages.clear();
        enterPack(item.pack, item.levels);
        EXPECT_EQ(label(2)->getText(), item.total);
        EXPECT_EQ(sent(57), item.complete);
        EXPECT_EQ(sent(64), item.complete);
        EXPECT_EQ(widget(200)->isVisible(), item.complete);
        EXPECT_EQ(widget(201)->isVisible(), item.complete);
    }
}

// The title is the text of the pack's display name, or of the pack's name without one; the
// background is the pack's tile except in the lost levels.
TEST_F(LevelSelectTest, TheTitleAndBackgroundComeFromThePackRow) {
    loadTexts("LP_NAMED\tNamed Pack\tNamed JP\t\nLP_TITLE\tThe Title\tTitle JP\t\n");
    const struct {
        const char* pack;
        const char* displayName;
        int storyline;
        const char* title;
        const char* background;
    } cases[] = {
        {"LP_NAMED", "", 0, "Named Pack", "/Textures/tile_test.jpg"},
        {"LP_NAMED", "LP_TITLE", 1, "The Title", "/Textures/tile_test.jpg"},
        {"LP_NAMED", "LP_TITLE", 2, "The Title", ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.storyline);
        GameSettings::currentStoryline = item.storyline;
        open(packRow(item.pack, true, item.displayName) + levelRows(item.pack, plainLevels(1, 0, true)));
        enterScreen(item.pack);
        EXPECT_EQ(label(110)->getText(), item.title);
        const SharedPtr<Texture> background = label(100)->getBGTexture();
        EXPECT_EQ(background ? background->getFileName() : std::string(), item.background);
        const SharedPtr<Texture> lighting = label(4000)->getBGTexture();
        EXPECT_EQ(lighting ? lighting->getFileName() : std::string(),
                  item.storyline == 0 ? "/Textures/tile_test_lighting.png" : "");
    }
}

// Names from the database become part of a picture's path only when they are plain names.
TEST_F(LevelSelectTest, PictureNamesThatAreNotPlainAreLoggedAndNotShown) {
    GameSettings::currentStoryline = 0;
    open("INSERT INTO LevelPackInfo (ID, PackName, Unlocked, TileTexture) VALUES (1, 'LP_TEST', 1, '../tile');" +
         levelRows("LP_TEST", {{"LN_A", 3, true, 4}}) +
         "INSERT INTO CollectibleInfo (ID, Basename) VALUES (4, '../../secret');");
    VorlaneTest::LogCapture log;
    enterScreen("LP_TEST");
    EXPECT_TRUE(log.contains("\"../tile\" is not a plain name"));
    EXPECT_TRUE(log.contains("\"../../secret\" is not a plain name"));
    EXPECT_FALSE(label(100)->getBGTexture());
    EXPECT_EQ(widget(501), nullptr);
    EXPECT_TRUE(screen->getSpinningWidgetIds().empty());
}

TEST_F(LevelSelectTest, ALockedPackGoesBackToTheWorldSelection) {
    open(packRow("LP_LOCKED", false) + levelRows("LP_LOCKED", plainLevels(2, 0, true)));
    GameSettings::currentLevelPackIndex = 3;
    enterScreen("LP_LOCKED");
    EXPECT_EQ(GameSettings::currentLevelPackName, "");
    EXPECT_EQ(GameSettings::currentLevelPackIndex, -1);
    flow->settle();
    EXPECT_EQ(flow->stack(), std::vector<unsigned int>({4}));
}

// The bonus level opens once every other level of the pack has three ducks (a pack with no
// other level qualifies), or its one duck in a mystery pack, whose levels keep no more; it is
// written back for its own pack only, takes the marker's place and layer, and stays hidden here
// outside the lost levels, armed to fade in.
TEST_F(LevelSelectTest, TheBonusLevelOpensWhenEveryOtherLevelHasThreeDucks) {
    const Level bonus{"LN_BONUS", 0, false, -1, 0, "", "", true};
    const struct {
        const char* what;
        const char* pack;
        std::vector<Level> levels;
        bool opens;
    } cases[] = {
        {"only the bonus level", "LP_TEST", {bonus}, true},
        {"one level with two ducks", "LP_TEST", {{"LN_A", 2, true}, bonus}, false},
        {"every level with three ducks", "LP_TEST", {{"LN_A", 3, true}, {"LN_B", 3, true}, bonus}, true},
        {"a mystery pack with a duck each", "LP_MYSTERY", {{"LN_A", 1, true}, {"LN_B", 1, true}, bonus}, true},
        {"a mystery pack with a level short of it", "LP_MYSTERY", {{"LN_A", 1, true}, {"LN_B", 0, true}, bonus},
         false},
        {"one duck each outside a mystery pack", "LP_TEST", {{"LN_A", 1, true}, {"LN_B", 1, true}, bonus}, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // The same level name in another pack keeps its own state.
        enterPack(item.pack, item.levels,
                  "INSERT INTO LevelPackInfo (ID, PackName) VALUES (2, 'LP_OTHER');" +
                      levelRows("LP_OTHER", {bonus}, 50));
        const int row = static_cast<int>(item.levels.size()) - 1;
        EXPECT_EQ(storedUnlocked(item.pack, "LN_BONUS"), item.opens ? 1 : 0);
        EXPECT_EQ(storedUnlocked("LP_OTHER", "LN_BONUS"), 0);
        EXPECT_EQ(screen->getLevelUnlocked().back(), item.opens);
        EXPECT_EQ(screen->getBonusButtonId(), 10 + row);
        EXPECT_FALSE(widget(10 + row)->isVisible());
        EXPECT_EQ(widget(10 + row)->getLocalPosition(), widget(30)->getLocalPosition());
        EXPECT_EQ(widget(10 + row)->getLayer(), 7);
        EXPECT_EQ(screen->getBonusSlideFrom(), widget(3023)->getLocalPosition());
        EXPECT_EQ(screen->getBonusSlideTo(), widget(3024)->getLocalPosition());
        EXPECT_FLOAT_EQ(screen->getBonusFadeTimer(), 1.0f);
        EXPECT_EQ(screen->getBonusFadeButtonId(), 10 + row);
    }
}

// Calendar levels open at or after their start and close at or after their end, and the
// change is written back; an end of 0 (empty) never closes and a start of 0 opens. A level
// that opens gets a gift over a button shrunk to nothing.
TEST_F(LevelSelectTest, CalendarLevelsOpenAndCloseByTheirDates) {
    const struct {
        const char* what;
        bool unlocked;
        const char* start;
        const char* end;
        bool openAfter;
        bool gift;
    } cases[] = {
        {"start passed", false, kPast, "", true, true},
        {"start to come", false, kFuture, "", false, false},
        {"no start", false, "", "", true, true},
        {"open, end passed", true, kPast, kPast, false, false},
        {"open, end to come", true, kPast, kFuture, true, false},
        {"open, no end", true, kPast, "", true, false},
    };
    // The locked picture of row 1, twice as high as wide.
    std::vector<unsigned char> png;
    ASSERT_TRUE(ContentTools::encodePng(VorlaneTest::filledImage(30, 60, 90, 90, 200, 255), png));
    dir.write("Textures/calendar_02_0.png", std::string(png.begin(), png.end()));
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        enterPack("LP_TEST", {{"LN_A", 1, true}, {"LN_CAL", 2, item.unlocked, -1, 2, item.start, item.end}});
        EXPECT_EQ(storedUnlocked("LP_TEST", "LN_CAL"), item.openAfter ? 1 : 0);
        EXPECT_EQ(screen->getLevelUnlocked()[1], item.openAfter);
        ASSERT_EQ(screen->getGiftSprites().size(), item.gift ? 1u : 0u);
        Widget_PushButton* level = button(11);
        if (item.gift) {
            Sprite* gift = screen->getGiftSprites()[0];
            EXPECT_EQ(gift->getName(), "gift1");
            EXPECT_EQ(screen->getGiftButton(gift), level);
            EXPECT_EQ(gift->getLayer(), level->getLayer() + 1);
            EXPECT_EQ(level->getBaseSize(), Vector2::Zero);
            EXPECT_EQ(level->getTextScale(), 0.0f);
        }
        if (item.openAfter) {
            EXPECT_EQ(level->getDisplayText(), "2");
        } else {
            // Locked: the calendar picture of its row, its height scaled to the picture.
            EXPECT_EQ(textureOf(level), "/Textures/calendar_02_0.png");
            EXPECT_EQ(level->getTexture()->getContentSize(), Vector2(30.0f, 60.0f));
            EXPECT_FLOAT_EQ(level->getLocalScale().y, 2.0f * level->getLocalScale().x);
        }
    }
}

// A gift over each level that opens plays the gift sound once, except in the moon pack.
TEST_F(LevelSelectTest, OpenedCalendarLevelsPlayTheGiftSoundOutsideTheMoonPack) {
    for (const char* pack : {"LP_TEST", "LP_MOON"}) {
        SCOPED_TRACE(pack);
        SoundManager::teardown();
        sound(211);
        enterPack(pack, {{"LN_A", 0, false, -1, 2, kPast}, {"LN_B", 0, false, -1, 2, kPast}});
        EXPECT_EQ(screen->getGiftSprites().size(), 2u);
        EXPECT_EQ(soundRequested(211), std::string(pack) != "LP_MOON");
    }
}

// Without pictures to measure (a sprite or texture that did not load has no size), the gift
// and a locked calendar button get the scale 1 instead of a division by zero.
TEST_F(LevelSelectTest, ScalesMeasuredAgainstPicturesThatDidNotLoadAreOne) {
    enterPack("LP_TEST", {{"LN_CAL", 0, false, -1, 2, kPast}, {"LN_LOCKED", 0, false, -1, 2, kFuture}});
    EXPECT_EQ(screen->getGiftScale(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(screen->getGiftStartScale(), Vector2(2.0f, 2.0f));
    EXPECT_EQ(button(11)->getLocalScale(), Vector2(1.0f, 1.0f));
}

// The layouts have twenty buttons: a longer pack shows its first twenty and logs the rest.
TEST_F(LevelSelectTest, APackOfMoreThanTwentyLevelsShowsTheFirstTwenty) {
    VorlaneTest::LogCapture log;
    enterPack("LP_LONG", plainLevels(23, 1, true));
    EXPECT_EQ(screen->getLevelNames().size(), 20u);
    EXPECT_EQ(screen->getLevelUnlocked().size(), 20u);
    EXPECT_EQ(button(29)->getDisplayText(), "20");
    EXPECT_TRUE(log.contains("3 levels past the first 20"));
    EXPECT_EQ(label(2)->getText(), "23/69");
}

// A layout without the widgets the screen needs is built all the same; each missing one is
// logged and its step skipped.
TEST_F(LevelSelectTest, MissingLayoutWidgetsAreLoggedAndSkipped) {
    dir.write("Data/SN_LevelSelect.xml", "<?xml version=\"1.0\"?>\n<Widgets>\n"
                                         "<Widget type=\"WT_LABEL\" id=\"11\" pos=\"0.5 0.5\" size=\"0 0 10 10\"/>\n"
                                         "</Widgets>\n");
    VorlaneTest::LogCapture log;
    enterPack("LP_TEST", {{"LN_A", 3, true}, {"LN_B", 0, false, -1, 0, "", "", true}});
    for (const char* missing : {"widget 10 ", "widget 2 ", "widget 110 ", "widget 30 ", "widget 200 "}) {
        EXPECT_TRUE(log.contains(missing)) << missing;
    }
    EXPECT_TRUE(log.contains("widget 11 (level button) is not a push button"));
    EXPECT_EQ(screen->getLevelUnlocked(), std::vector<bool>({true, true}));
}

// The lost levels build the chest from its anchors and one strand per seaweed anchor present,
// ids not renumbered; a pointer move pushes the back strands at half strength.
TEST_F(LevelSelectTest, TheLostLevelsBuildTheChestGiftPicturesAndSeaweed) {
    GameSettings::currentStoryline = 2;
    enterPack("LP_LOST", plainLevels(2, 1, true));
    ASSERT_NE(screen->getTreasureBody(), nullptr);
    ASSERT_NE(screen->getTreasureLid(), nullptr);
    EXPECT_EQ(screen->getTreasureBody()->getName(), "treasureFront");
    EXPECT_EQ(screen->getTreasureLid()->getName(), "treasureLid");
    EXPECT_EQ(screen->getTreasureBody()->getLayer(), 7);
    EXPECT_EQ(screen->getTreasureLid()->getLayer(), 5);
    EXPECT_EQ(screen->getTreasureLid()->getWorldPosition(), widget(3022)->getWorldPosition());
    EXPECT_EQ(label(3011)->getBGTexture()->getFileName(), "/Textures/KDR_LL_GIFT_1_LP_LOST.png");
    EXPECT_EQ(screen->getCharacter(), nullptr);

    ASSERT_EQ(screen->getSeaweedBack().size(), 2u);
    ASSERT_EQ(screen->getSeaweedFront().size(), 1u);
    EXPECT_FLOAT_EQ(screen->getSeaweedBack()[1]->getSegmentLength(), 30.0f);
    EXPECT_EQ(screen->getSeaweedBack()[1]->getPointPosition(0), widget(3032)->getWorldPosition());
    EXPECT_FLOAT_EQ(screen->getSeaweedFront()[0]->getSegmentLength(), 50.0f);
    const float phase = screen->getSeaweedFront()[0]->getSwayTime();
    EXPECT_GE(phase, 0.0f);
    EXPECT_LE(phase, degToRad(75.0f));

    SeaweedStrand* back = screen->getSeaweedBack()[0];
    SeaweedStrand* front = screen->getSeaweedFront()[0];
    const Vector2 backTip = back->getPointPosition(5);
    const Vector2 frontTip = front->getPointPosition(5);
    screen->touchMoved(0, backTip, backTip - Vector2(10.0f, 0.0f));
    screen->touchMoved(0, frontTip, frontTip - Vector2(10.0f, 0.0f));
    const Particle& backPoint = back->getPoints().getParticle(5);
    const Particle& frontPoint = front->getPoints().getParticle(5);
    EXPECT_NEAR(backPoint.position.x - backPoint.oldPosition.x, 0.6f, 1e-4f);
    EXPECT_NEAR(frontPoint.position.x - frontPoint.oldPosition.x, 1.2f, 1e-4f);
}

// The lost levels' bonus level that opens on this visit opens the chest with confetti and its
// sound; one opened before shows, moved to the end of its slide.
TEST_F(LevelSelectTest, TheLostLevelsChestOpensForTheBonusLevel) {
    GameSettings::currentStoryline = 2;
    const struct {
        bool openBefore;
        int confetti;
        bool shown;
    } cases[] = {{false, 20, false}, {true, 0, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.openBefore);
        SoundManager::teardown();
        sound(400);
        enterPack("LP_LOST", {{"LN_A", 3, true}, {"LN_BONUS", 0, item.openBefore, -1, 0, "", "", true}});
        EXPECT_EQ(static_cast<int>(screen->getParticles()->getNumLiveParticles()), item.confetti);
        EXPECT_EQ(soundRequested(400), !item.openBefore);
        EXPECT_EQ(widget(11)->isVisible(), item.shown);
        if (item.shown) {
            EXPECT_EQ(widget(11)->getLocalPosition(), widget(3024)->getLocalPosition());
        }
    }
}

TEST_F(LevelSelectTest, OnlyTheFirstTwoStorylinesHaveACharacter) {
    for (int storyline : {0, 1, 2, 3}) {
        SCOPED_TRACE(storyline);
        GameSettings::currentStoryline = storyline;
        enterPack("LP_TEST", plainLevels(1, 0, true));
        EXPECT_EQ(screen->getCharacter() != nullptr, storyline < 2);
        // Bubbles of the storyline first, then the four confetti pictures.
        ASSERT_EQ(screen->getParticleTextures().size(), 6u);
        EXPECT_EQ(screen->getParticleTextures()[0]->getFileName(),
                  storyline == 1 ? "/Textures/particles_poison_bubble.png" : "/Textures/Bubble_0.png");
        EXPECT_EQ(screen->getParticleTextures()[5]->getFileName(), "/Textures/gift_particle_purple_02.png");
        screen->update(0.03125f, true);
    }
}

// The storyline's own music when it has tracks; otherwise the menus' music (group 1, else 0),
// which the first and lost-levels storylines leave playing when some music already plays.
TEST_F(LevelSelectTest, TheMusicFollowsTheStorylineWithTheMenusMusicAsFallback) {
    startMedia();
    const struct {
        const char* what;
        int storyline;
        std::vector<int> groups;
        int playing;
        int expected;
    } cases[] = {
        {"second storyline", 1, {0, 1, 2, 5}, 2, 5},
        {"second storyline without its music", 1, {0, 1, 2}, 2, 1},
        {"and without the menus' music", 1, {0, 2}, 2, 0},
        {"mystery", 3, {0, 1, 8}, -1, 8},
        {"first storyline, music playing", 0, {0, 1, 2}, 2, 2},
        {"first storyline, silence", 0, {0, 1, 2}, -1, 1},
        {"lost levels, silence, no menus' music", 2, {0, 2}, -1, 0},
    };
    open(packRow("LP_TEST") + levelRows("LP_TEST", plainLevels(1, 0, true)));
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        SoundManager::teardown();
        std::string list = "<SoundList><Music>";
        for (int group : item.groups) {
            const std::string file = "Audio/Music/" + std::to_string(group) + ".wav";
            dir.write(file, TestSupport::toneWavOfSeconds(2.0, 8000));
            list += "<Group id=\"" + std::to_string(group) + "\"><Track filename=\"/" + file + "\"/></Group>";
        }
        dir.write("Audio/sounds.xml", list + "</Music></SoundList>");
        SoundManager* manager = SoundManager::getInstancePtr();
        manager->init("/Audio/sounds.xml", 0);
        if (item.playing >= 0) {
            ASSERT_TRUE(manager->playMusicFromGroup(item.playing, false));
        }
        GameSettings::currentStoryline = item.storyline;
        enterScreen("LP_TEST");
        EXPECT_TRUE(manager->isMusicPlaying());
        EXPECT_EQ(manager->getCurrentMusicGroup(), item.expected);
        screen.reset();
    }
}

// Back from a mystery level the storyline is the first one again, and a mystery pack's name
// loses its last part.
TEST_F(LevelSelectTest, ComingBackFromAMysteryLevelRestoresTheStorylineAndPack) {
    const struct {
        const char* pack;
        const char* expected;
    } cases[] = {{"LP_A_MYSTERY", "LP_A"}, {"LP_PLAIN", "LP_PLAIN"}, {"MYSTERY", "MYSTERY"}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.pack);
        open(packRow(item.expected) + levelRows(item.expected, plainLevels(1, 0, true)));
        GameSettings::currentStoryline = 3;
        GameSettings::currentLevelIsMyst = true;
        enterScreen(item.pack);
        EXPECT_EQ(GameSettings::currentStoryline, 0);
        EXPECT_EQ(GameSettings::currentLevelPackName, item.expected);
    }
}

// Construction reads the pack's grey type and stores the gameplay textures' filters.
TEST_F(LevelSelectTest, ConstructionStoresTheGameplayTextureFilters) {
    const struct {
        const char* what;
        bool hasRow;
        int grayType;
        bool before;
        bool after;
    } cases[] = {
        {"grey pack", true, 1, false, true},
        {"coloured pack", true, 0, true, false},
        {"no pack row", false, 0, true, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        open(item.hasRow ? packRow("LP_TEST", true, "", item.grayType) : "");
        GameSettings::greyscaleMode = item.before;
        GameSettings::currentLevelPackName = "LP_TEST";
        Screen_LevelSelect constructed;
        EXPECT_EQ(GameSettings::greyscaleMode, item.after);
        for (int row = 0; row < CascadoriaConstants::GameplayTexturesCount; ++row) {
            const char* const* entry = CascadoriaConstants::GameplayTextures[row];
            const TextureSettings settings = TextureManager::getManager()->getTextureSettings(entry[0]);
            EXPECT_EQ(settings.getApplyColorFilter(), item.after) << entry[0];
            EXPECT_FLOAT_EQ(settings.getColorFilterG(), std::stof(entry[2])) << entry[0];
            EXPECT_FLOAT_EQ(settings.getBrightness(), std::stof(entry[5])) << entry[0];
        }
    }
}

// Edit mode: the folder path comes from the properties (plain names only), the listing
// request names it, and the level buttons are hidden with a total of 0/0.
TEST_F(LevelSelectTest, EditModeAsksForTheFolderListing) {
    open("");
    PropertyList properties;
    properties.setValueForKey("FolderSize", Property(4));
    properties.setValueForKey("Folder0", Property("Tests"));
    properties.setValueForKey("Folder1", Property("../Secrets"));
    properties.setValueForKey("Folder3", Property("Deep"));
    properties.setValueForKey("Folder4", Property("Beyond"));
    properties.setValueForKey("EditMode", Property(1));
    GameSettings::currentLevelPackName = "";
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::mLevelList = {"/Levels/old"};
    screen.reset(new Screen_LevelSelect());
    VorlaneTest::LogCapture log;
    screen->loadPropertyList(properties);
    EXPECT_EQ(screen->getFolders(), std::vector<std::string>({"Tests", "Deep"}));
    EXPECT_EQ(log.errorCount(), 2u);
    flow->messages.clear();
    screen->enter();

    ASSERT_FALSE(flow->messages.empty());
    EXPECT_EQ(flow->messages[0], (SentMessage{3, {"dir=s:/Content/Levels/Tests/Deep", "extension=s:png"}}));
    EXPECT_FALSE(sent(57));
    EXPECT_TRUE(GameSettings::mLevelList.empty());
    for (int id = 10; id <= 29; ++id) {
        EXPECT_FALSE(widget(id)->isVisible()) << id;
    }
    EXPECT_EQ(label(2)->getText(), "0/0");
}

TEST_F(LevelSelectTest, WithoutFolderSizeNoFolderIsRead) {
    Screen_LevelSelect constructed;
    PropertyList properties;
    properties.setValueForKey("Folder0", Property("Tests"));
    constructed.loadPropertyList(properties);
    EXPECT_TRUE(constructed.getFolders().empty());
}

// The gifts wait for the end of the entry transition.
TEST_F(LevelSelectTest, OnlyTheEndOfTheTransitionArmsTheGiftDelay) {
    Screen_LevelSelect constructed;
    for (unsigned int phase : {1u, 2u, 3u}) {
        constructed.notifyTransitionPhaseChange(phase);
        EXPECT_EQ(constructed.getGiftUnlockDelay(), 0.0f) << phase;
    }
    constructed.notifyTransitionPhaseChange(4);
    EXPECT_FLOAT_EQ(constructed.getGiftUnlockDelay(), 0.25f);
}

// A sprite file of one animation that plays its frames once, at 10 frames a second; the frame
// is a picture of the atlas that writeAtlas makes.
std::string onceSprite(const std::string& animation, const std::string& frame, int frames = 2) {
    std::string xml = "<?xml version=\"1.0\"?>\n<Sprite><Animation name=\"" + animation +
                      "\" playbackMode=\"once\" fps=\"10\" loopCount=\"0\" textureBasePath=\"parts/\" "
                      "atlas=\"/Textures/parts.imagelist\">";
    for (int index = 0; index < frames; ++index) {
        xml += "<Frame name=\"" + frame + "\"/>";
    }
    return xml + "</Animation></Sprite>\n";
}

void writePicture(TestSupport::TempDir& dir, const std::string& path, unsigned int width, unsigned int height,
                  unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> png;
    ASSERT_TRUE(ContentTools::encodePng(VorlaneTest::filledImage(width, height, r, g, b, 255), png));
    dir.write(path, std::string(png.begin(), png.end()));
}

// The sprites' atlas: "gift.png" 20 x 20 and "chest.png" 50 x 25.
void writeAtlas(TestSupport::TempDir& dir) {
    writePicture(dir, "Textures/parts.png", 64, 64, 200, 120, 40);
    dir.write("Textures/parts.imagelist",
              "<?xml version=\"1.0\"?>\n<ImageList file=\"/Textures/parts.png\" imgSize=\"64 64\" "
              "textureBasePath=\"parts/\">\n<Image name=\"gift.png\" rect=\"0 0 20 20\"/>\n"
              "<Image name=\"chest.png\" rect=\"0 20 50 25\"/>\n</ImageList>\n");
}

// An open level starts on the update after its press, through the game flow, and the music
// fades out over the start's first quarter second; a press outside the pack's levels, or an
// index that no longer fits, starts nothing.
TEST_F(LevelSelectTest, AnOpenLevelStartsOnTheNextUpdateWithItsMusicFade) {
    GameSettings::musicOn = true;
    enterPack("LP_TEST", {{"LN_A", 3, true}, {"LN_B", 1, true}, {"LN_C", 0, false}});
    press(11);
    EXPECT_EQ(GameSettings::currentLevelIndex, 1);
    EXPECT_TRUE(flow->opened.empty());
    screen->update(0.125f, true);
    EXPECT_FLOAT_EQ(screen->getMusicFadeTimer(), 0.125f);
    EXPECT_FLOAT_EQ(SoundManager::getInstancePtr()->getMusicVolume(), 0.5f);
    screen->update(0.2f, true);
    EXPECT_FLOAT_EQ(SoundManager::getInstancePtr()->getMusicVolume(), 0.0f);
    flow->settle();
    EXPECT_EQ(flow->stack(), std::vector<unsigned int>({1}));
    EXPECT_EQ(GameSettings::currentLevelName, "LN_B");

    // Out of range: logged, nothing started.
    screen.reset();
    flow->opened.clear();
    enterScreen("LP_TEST");
    VorlaneTest::LogCapture log;
    press(25);
    EXPECT_TRUE(log.contains("button 25 has no level"));
    press(10);
    GameSettings::currentLevelIndex = 7;
    screen->update(0.125f, true);
    EXPECT_TRUE(log.contains("no level 7 to start"));
    EXPECT_EQ(screen->getMusicFadeTimer(), 0.0f);
    flow->settle();
    EXPECT_TRUE(flow->opened.empty());
}

// A locked level jiggles with one sound; a press during the jiggle adds nothing. The button
// keeps its size while the jiggle's curve has not arrived.
TEST_F(LevelSelectTest, ALockedLevelJigglesWithOneSound) {
    startMedia();
    sound(10);
    enterPack("LP_TEST", {{"LN_A", 3, true}, {"LN_B", 0, false}});
    buffersPlayed();
    press(11);
    press(11);
    EXPECT_EQ(buffersPlayed(), 1);
    EXPECT_FLOAT_EQ(screen->getJiggleTimer(), 0.5f);
    frames(4, 0.1f);
    EXPECT_NEAR(screen->getJiggleTimer(), 0.1f, 1e-5f);
    EXPECT_EQ(widget(11)->getSize(), screen->getLevelButtonSize());
    frames(2, 0.1f);
    EXPECT_EQ(screen->getJiggleTimer(), 0.0f);
    press(11);
    EXPECT_EQ(buffersPlayed(), 1);
    EXPECT_TRUE(flow->opened.empty());
}

// A locked calendar level tells its start date, broken down in UTC whatever the local zone;
// a "%" that starts no conversion shows as itself, and a date text too long for the buffer is
// shown as written.
TEST_F(LevelSelectTest, ALockedCalendarLevelShowsItsDateInUTC) {
    const char* const zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
    const std::string longText(600, 'x');
    const struct {
        std::string format;
        std::string shown;
    } cases[] = {
        {"Opens %d/%m/%Y %H:%M", "Opens 01/03/2030 23:30"},
        {"100% fun on %d %B%", "100% fun on 01 March%"},
        {"%Ey %Q", "30 %Q"},
        {longText + "%Y", longText + "%Y"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.shown.substr(0, 30));
        loadTexts("DO_NOT_OPEN\t" + item.format + "\tJP\t\n");
        enterPack("LP_TEST", {{"LN_A", 3, true}, {"LN_CAL", 0, false, -1, 2, "2030-03-01 23:30:00"}});
        flow->opened.clear();
        press(11);
        flow->settle();
        ASSERT_EQ(flow->opened.size(), 1u);
        EXPECT_EQ(flow->opened[0], (KDRTest::OpenedScreen{22, {"Text=s:" + item.shown}}));
        EXPECT_FLOAT_EQ(screen->getJiggleTimer(), 0.5f);
        ScreenManager::shutdown();
    }
    if (zone) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(LevelSelectTest, BackTwiceLeavesOnceForTheWorldSelection) {
    enterPack("LP_TEST", plainLevels(2, 0, true));
    screen->backKeyPressed();
    press(1);
    screen->backKeyPressed();
    flow->settle();
    EXPECT_EQ(flow->stack(), std::vector<unsigned int>({4}));
    EXPECT_EQ(flow->opened.size(), 1u);
}

// Two calendar levels opened on one visit: after the entry transition and its wait, the gift
// of the earlier row unwraps first, then the next; each grows back its button for a second,
// and only after the last one all wrappings are removed.
TEST_F(LevelSelectTest, GiftsUnwrapInRowOrderAndAreRemovedAfterGrowing) {
    writeAtlas(dir);
    for (const char* sprite : {"calendar_01", "calendar_02", "calendar_03"}) {
        dir.write(std::string("Sprites/") + sprite + ".sprite", onceSprite("Unwrap", "gift.png"));
    }
    // Three unwrap sounds told apart by their length; a gift plays the one of its row.
    startMedia();
    for (int sound = 0; sound < 3; ++sound) {
        const std::string file = "Audio/unwrap_" + std::to_string(sound) + ".wav";
        dir.write(file, TestSupport::toneWavOfLength(1044 + 1000 * static_cast<size_t>(sound)));
        SoundManager::getInstancePtr()->addSound(210, "/" + file, false, 1.0f, false, false, false);
    }
    enterPack("LP_TEST", {{"LN_A", 3, true},
                          {"LN_CAL1", 0, false, -1, 2, kPast},
                          {"LN_B", 3, true},
                          {"LN_CAL2", 0, false, -1, 2, kPast}});
    ASSERT_EQ(screen->getGiftSprites().size(), 2u);
    EXPECT_EQ(screen->getGiftSprites()[0]->getName(), "gift1");
    EXPECT_EQ(screen->getGiftSprites()[1]->getName(), "gift3");
    // Measured against the gift's first frame (20 x 20) on a 40 x 40 button.
    EXPECT_EQ(screen->getGiftScale(), Vector2(2.0f, 2.0f));

    frames(10);
    EXPECT_EQ(screen->getGiftIndex(), -1) << "waits for the end of the transition";
    screen->notifyTransitionPhaseChange(4);
    screen->update(0.25f, true);
    EXPECT_EQ(screen->getGiftIndex(), -1) << "a wait that lands on 0 has not passed";
    screen->update(0.01f, true);
    EXPECT_EQ(screen->getGiftIndex(), 0);
    EXPECT_GE(screen->getParticles()->getNumLiveParticles(), 6u);

    int frame = 0;
    while (screen->getGiftIndex() == 0 && frame++ < 20) {
        screen->update(0.05f, true);
    }
    EXPECT_EQ(screen->getGiftIndex(), 1);
    EXPECT_TRUE(screen->isGiftGrowing(0));
    EXPECT_FALSE(screen->isGiftGrowing(1));
    while (screen->getGiftIndex() == 1 && frame++ < 40) {
        screen->update(0.05f, true);
    }
    EXPECT_EQ(screen->getGiftIndex(), 2);
    EXPECT_EQ(screen->getGiftSprites().size(), 2u);
    frames(25);
    EXPECT_TRUE(screen->getGiftSprites().empty());
    EXPECT_EQ(screen->getGiftButton(nullptr), nullptr);
    const std::vector<std::string> played = bufferSizesPlayed();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "2044") << "row 1";
    EXPECT_EQ(played.back(), "1044") << "row 3";
}

// The chest of the lost levels: the lid's marker lets the bonus button out between lid and
// body, and the update slides it out of the chest in a second.
TEST_F(LevelSelectTest, TheChestSlidesTheBonusButtonOut) {
    GameSettings::currentStoryline = 2;
    writeAtlas(dir);
    dir.write("Sprites/ChestLid.sprite", onceSprite("Open", "chest.png", 5));
    dir.write("Sprites/ChestBody.sprite", onceSprite("Open", "chest.png", 5));
    enterPack("LP_LOST", {{"LN_A", 3, true}, {"LN_BONUS", 0, false, -1, 0, "", "", true}});
    // The body's frame is 50 wide on an anchor 200 wide.
    EXPECT_EQ(screen->getTreasureBody()->getLocalScale(), Vector2(4.0f, 4.0f));
    EXPECT_EQ(screen->getTreasureLid()->getLocalScale(), Vector2(4.0f, 4.0f));
    Widget* bonus = widget(11);
    EXPECT_FALSE(bonus->isVisible());

    frames(7);
    EXPECT_EQ(screen->getSlidingButton(), nullptr);
    frames(1);
    ASSERT_EQ(screen->getSlidingButton(), bonus);
    EXPECT_TRUE(bonus->isVisible());
    EXPECT_EQ(screen->getTreasureLid()->getLayer(), bonus->getLayer() - 1);
    EXPECT_EQ(screen->getTreasureBody()->getLayer(), bonus->getLayer() + 1);
    EXPECT_EQ(screen->getParticleLayer(), bonus->getLayer());
    frames(10);
    EXPECT_NEAR(bonus->getLocalPosition().y, (widget(3023)->getLocalPosition().y + widget(3024)->getLocalPosition().y) / 2,
                1.0f);
    frames(11);
    EXPECT_EQ(screen->getSlidingButton(), nullptr);
    EXPECT_EQ(bonus->getLocalPosition(), widget(3024)->getLocalPosition());
}

// Opening calendar levels on demand walks the pack's rows by ID, so that a row's position is
// its button's; the level opens in the database and on the screen, under a gift.
TEST_F(LevelSelectTest, CalendarLevelsOpenOnDemandInTheLevelListsOrder) {
    open(packRow("LP_TEST") +
         levelRows("LP_TEST", {{"LN_LATE", 0, false, -1, 2, kFuture}}, 3) +
         levelRows("LP_TEST", {{"LN_A", 3, true}, {"LN_EARLY", 0, false, -1, 2, kFuture}}, 1));
    enterScreen("LP_TEST");
    ASSERT_EQ(screen->getLevelNames(), std::vector<std::string>({"LN_A", "LN_EARLY", "LN_LATE"}));
    press(99999);
    EXPECT_EQ(storedUnlocked("LP_TEST", "LN_EARLY"), 1);
    EXPECT_EQ(storedUnlocked("LP_TEST", "LN_LATE"), 0);
    EXPECT_EQ(screen->getLevelUnlocked(), std::vector<bool>({true, true, false}));
    ASSERT_EQ(screen->getGiftSprites().size(), 1u);
    EXPECT_EQ(screen->getGiftSprites()[0]->getName(), "gift1");
    EXPECT_EQ(button(11)->getDisplayText(), "2");
    EXPECT_EQ(textureOf(button(11)), "/Textures/level_icon_0.png");
    EXPECT_EQ(button(11)->getBaseSize(), Vector2::Zero);

    press(999999);
    EXPECT_EQ(storedUnlocked("LP_TEST", "LN_LATE"), 1);
    EXPECT_EQ(screen->getGiftSprites().size(), 2u);
    screen->update(0.01f, true);
    EXPECT_EQ(screen->getGiftIndex(), 0);
    // The opened level now starts when pressed.
    press(12);
    EXPECT_EQ(GameSettings::currentLevelIndex, 2);
}

// The tweet: usage event, connection check, then the share buttons fade out, the post goes
// with a capture of the screen and the buttons come back.
TEST_F(LevelSelectTest, TheTweetButtonChecksTheConnectionAndPostsBetweenFades) {
    loadTexts("VOR_UZOD_PACK_SHARE\tI finished %s!\tJP\t\nLP_TOBBLE\tTobble Pack\tJP\t\n");
    enterPack("LP_TOBBLE", plainLevels(2, 3, true));
    size_t first = flow->messages.size();
    press(200);
    EXPECT_EQ(sentSince(first), (std::vector<SentMessage>{{11, {"Event=s:MiscEvent", "VoruzodTweet=i:1"}},
                                                          {31, {}}}));
    EXPECT_EQ(answer(32, {{"IsConnected", Property(1)}}), 1);
    EXPECT_TRUE(screen->isShareActive());
    first = flow->messages.size();
    frames(12, 0.05f);
    EXPECT_EQ(button(200)->getTextureColor().a, 0);
    EXPECT_EQ(button(201)->getTextDisplayColor().a, 0);
    EXPECT_TRUE(sentSince(first).empty());
    frames(10, 0.05f);
    ASSERT_EQ(sentSince(first).size(), 1u);
    EXPECT_EQ(sentSince(first)[0],
              (SentMessage{63, {"capture_screen=i:1", "message=s:@TidewellGame I finished Tobble Pack! #tubtrek"}}));
    EXPECT_EQ(screen->getShareState(), 2);
    frames(25, 0.05f);
    EXPECT_FALSE(screen->isShareActive());
    EXPECT_EQ(button(200)->getTextureColor(), Color::White);
    EXPECT_EQ(button(200)->getTextDisplayColor(), Color(200, 100, 50, 255));
    EXPECT_EQ(answer(32, {{"IsConnected", Property(1)}}), 0) << "nothing pending";
}

// The second share service: connection, its own login, then the post. A login answer that
// the screen did not ask for is passed on, and answers without their property count as no.
TEST_F(LevelSelectTest, TheSecondShareButtonLogsInBeforeItPosts) {
    loadTexts("VOR_UZOD_PACK_SHARE\tI finished %s!\tJP\t\nLP_TOBBLE\tTobble Pack\tJP\t\n"
              "WHOOPS\tWhoops\tJP\t\nERROR_NETWORK\tNo network\tJP\t\n");
    enterPack("LP_TOBBLE", plainLevels(2, 3, true));
    EXPECT_EQ(answer(67, {{"isLoggedIn", Property(1)}}), 0);
    size_t first = flow->messages.size();
    press(201);
    EXPECT_EQ(answer(32, {{"IsConnected", Property(1)}}), 1);
    EXPECT_EQ(answer(67, {{"isLoggedIn", Property(1)}}), 1);
    EXPECT_EQ(answer(67, {{"isLoggedIn", Property(1)}}), 0) << "one post per login request";
    EXPECT_EQ(sentSince(first),
              (std::vector<SentMessage>{{11, {"Event=s:MiscEvent", "VoruzodFacebook=i:1"}},
                                        {31, {}},
                                        {68, {}},
                                        {70, {"capture_screen=i:1", "message=s:I finished Tobble Pack!"}}}));

    // Not logged in: nothing posted. No connection (or no answer property): the error dialogue.
    press(201);
    answer(32, {{"IsConnected", Property(1)}});
    first = flow->messages.size();
    EXPECT_EQ(answer(67), 1);
    EXPECT_TRUE(sentSince(first).empty());
    press(201);
    EXPECT_EQ(answer(32), 1);
    flow->settle();
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0], (KDRTest::OpenedScreen{12, {"Body=s:No network", "DialogueType=i:0", "Header=s:Whoops",
                                                           "ID=i:6"}}));
}

// Both buttons pressed before an answer: the first answer serves the second service, the next
// one the tweet. The availability answers show or hide their buttons.
TEST_F(LevelSelectTest, OneConnectionAnswerServesOneRequest) {
    enterPack("LP_TEST", plainLevels(2, 3, true));
    press(200);
    press(201);
    size_t first = flow->messages.size();
    EXPECT_EQ(answer(32, {{"IsConnected", Property(1)}}), 1);
    EXPECT_EQ(sentSince(first), (std::vector<SentMessage>{{68, {}}}));
    EXPECT_FALSE(screen->isShareActive());
    EXPECT_EQ(answer(32, {{"IsConnected", Property(1)}}), 1);
    EXPECT_TRUE(screen->isShareActive());

    EXPECT_EQ(answer(58, {{"isAvailable", Property(0)}}), 0);
    EXPECT_FALSE(widget(200)->isVisible());
    EXPECT_EQ(answer(58, {{"isAvailable", Property(1)}}), 0);
    EXPECT_TRUE(widget(200)->isVisible());
    EXPECT_EQ(answer(65), 1);
    EXPECT_FALSE(widget(201)->isVisible());
    first = flow->messages.size();
    press(6000);
    EXPECT_EQ(sentSince(first), (std::vector<SentMessage>{{117, {}}}));
}

// The edit-mode listing: folders first, then files, each a button of the scrolling list; the
// folder "Levels", a folder already on the path and names that are not plain are left out.
TEST_F(LevelSelectTest, TheEditModeListingBuildsItsButtonsWithSafePaths) {
    open("");
    PropertyList properties;
    properties.setValueForKey("FolderSize", Property(1));
    properties.setValueForKey("Folder0", Property("F"));
    GameSettings::currentLevelPackName = "";
    GameSettings::currentLevelPackIndex = -1;
    screen.reset(new Screen_LevelSelect());
    screen->loadPropertyList(properties);
    EXPECT_EQ(answer(4, {{"count", Property(1)}, {"0", Property("/c/Levels/X")}}), 0) << "not asked for yet";
    screen->enter();

    VorlaneTest::LogCapture log;
    EXPECT_EQ(answer(4, {{"count", Property(8)},
                         {"0", Property("/c/Levels")},
                         {"1", Property("/c/F")},
                         {"2", Property("/c/Sub")},
                         {"3", Property("/c/H.png")},
                         {"4", Property("/c/..")},
                         {"5", Property("/c/a\\b.png")},
                         {"7", Property("/c/K.png")}}),
              1);
    EXPECT_EQ(log.errorCount(), 3u);
    EXPECT_EQ(screen->getFolderEntries(), std::vector<std::string>({"Sub"}));
    EXPECT_EQ(GameSettings::mLevelList, std::vector<std::string>({"/Levels/F/H.png", "/Levels/F/K.png"}));
    EXPECT_EQ(button(703)->getDisplayText(), "Sub");
    EXPECT_EQ(button(703)->getTextureColor(), Color(173, 212, 243, 255));
    EXPECT_EQ(button(704)->getDisplayText(), "H");
    EXPECT_EQ(button(705)->getDisplayText(), "K");
    EXPECT_EQ(widget(706), nullptr);
    // The entries read in the colour the layout gives the browser's button.
    for (int id : {703, 704, 705}) {
        EXPECT_EQ(button(id)->getTextDisplayColor(), Color(250, 240, 230, 255)) << id;
    }
    for (int id : {699, 701, 703, 704, 705}) {
        EXPECT_TRUE(widget(id)->isVisible()) << id;
    }
    EXPECT_FALSE(widget(0)->isVisible());
    EXPECT_EQ(button(700)->getDisplayText(), "ICONS");
    EXPECT_TRUE(button(700)->getEnabled());
    EXPECT_EQ(answer(4, {{"count", Property(0)}}), 0) << "one listing per request";

    // A file starts as a level; a folder reopens the screen one folder deeper.
    press(705);
    EXPECT_EQ(GameSettings::currentLevelIndex, 1);
    press(703);
    flow->settle();
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0], (KDRTest::OpenedScreen{2, {"Folder0=s:F", "Folder1=s:Sub", "FolderSize=i:2"}}));
    EXPECT_EQ(GameSettings::currentLevelIndex, -1);
}

// A file of the browser starts as the level it names: the listing gives the picture, with its
// extension, and the game looks its levels up without it.
TEST_F(LevelSelectTest, TheBrowsersFileStartsTheLevelOfThatPicture) {
    open(packRow("LP_TEST") + levelRows("LP_TEST", {{"LN_A", 0, true}, {"LN_B", 0, true}}));
    GameSettings::currentLevelPackName = "";
    GameSettings::currentLevelPackIndex = -1;
    screen.reset(new Screen_LevelSelect());
    screen->enter();
    ASSERT_EQ(answer(4, {{"count", Property(1)}, {"0", Property("/c/LN_B.png")}}), 1);

    VorlaneTest::LogCapture log;
    press(703);
    screen->update(0.125f, true);
    flow->settle();
    EXPECT_FALSE(log.contains("Level file not found"));
    ASSERT_EQ(flow->stack(), std::vector<unsigned int>({1}));
    const std::vector<std::string>& played = flow->opened.back().properties;
    EXPECT_EQ(std::count(played.begin(), played.end(), "Level=s:/Levels/LN_B.png"), 1);
    EXPECT_EQ(GameSettings::currentLevelName, "LN_B");
    EXPECT_EQ(GameSettings::currentLevelPackName, "LP_TEST");
}

// The browser's buttons stop where the layouts' own ids begin: 1001 entries, the rest logged.
TEST_F(LevelSelectTest, TheEditModeListingStopsAtItsLastId) {
    open("");
    GameSettings::currentLevelPackName = "";
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelIndex = 3;
    screen.reset(new Screen_LevelSelect());
    screen->enter();
    Message listing(MC_GAME, 4);
    listing.mProperties.setValueForKey("count", Property(1004));
    for (int entry = 0; entry < 1004; ++entry) {
        listing.mProperties.setValueForKey(std::to_string(entry), Property("/c/L" + std::to_string(entry) + ".png"));
    }
    VorlaneTest::LogCapture log;
    EXPECT_EQ(screen->messageRx(listing), 1);
    EXPECT_EQ(GameSettings::mLevelList.size(), 1001u);
    EXPECT_NE(widget(1703), nullptr);
    EXPECT_TRUE(log.contains("3 listing entries past the first 1001"));
}

// Starbursts turn by a fixed step per update, and a bonus button that was locked at load
// fades in over its first second.
TEST_F(LevelSelectTest, StarburstsTurnAndTheBonusButtonFadesIn) {
    enterPack("LP_TEST", {{"LN_A", 3, true, 0}, {"LN_BONUS", 0, false, -1, 0, "", "", true}},
              "INSERT INTO CollectibleInfo (ID, Basename) VALUES (0, 'collectible_01');");
    const float turned = widget(600)->getRotation();
    screen->update(0.25f, true);
    EXPECT_NEAR(widget(600)->getRotation(), turned + 0.333f, 1e-4f);
    screen->update(0.5f, true);
    EXPECT_NEAR(widget(600)->getRotation(), turned + 0.666f, 1e-4f);
    EXPECT_NEAR(button(11)->getTextureColor().a, 191, 1);
    screen->update(0.3f, true);
    EXPECT_EQ(button(11)->getTextureColor(), Color::White);
    EXPECT_EQ(button(11)->getTextDisplayColor(), Color(10, 20, 30, 255));
}

// Bubbles rise from below the screen, without gravity; the mystery storyline has none and the
// lost levels' bubbles live a quarter longer.
TEST_F(LevelSelectTest, BubblesRiseExceptInTheMysteryStoryline) {
    const struct {
        int storyline;
        bool bubbles;
        float shortestLife;
        float longestLife;
    } cases[] = {{0, true, 5.5f, 6.5f}, {2, true, 5.5f * 1.25f, 6.5f * 1.25f}, {3, false, 0.0f, 0.0f}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.storyline);
        GameSettings::currentStoryline = item.storyline;
        enterPack("LP_TEST", plainLevels(1, 0, true));
        float longest = 0.0f;
        for (int frame = 0; frame < 300; ++frame) {
            screen->update(1.0f / 60.0f, true);
            const ParticleSet& particles = *screen->getParticles();
            for (int index = 0; index <= particles.getHighestLiveIndex(); ++index) {
                const Particle& bubble = particles.getParticle(index);
                if (!bubble.alive) {
                    continue;
                }
                longest = std::max(longest, bubble.life);
                ASSERT_FALSE(bubble.useGravity);
                ASSERT_LT(bubble.position.y - bubble.oldPosition.y, 0.0f) << "rising";
                // From 1.05 screen heights, up to 0.6 pixel a step.
                ASSERT_GT(bubble.position.y, 756.0f - 0.6f * static_cast<float>(frame + 1) - 0.01f);
            }
        }
        EXPECT_EQ(screen->getParticles()->getNumLiveParticles() > 0, item.bubbles);
        EXPECT_LE(longest, item.longestLife);
        if (item.bubbles) {
            EXPECT_GT(longest, item.shortestLife);
        }
    }
}

// Each range of widget layers is drawn in its place among the strands: the back seaweed over
// layer 4 and under layer 5, the front seaweed over layer 8 and under layer 9, and layer 1
// multiplies what lies below it.
TEST_F(LevelSelectTest, TheDrawOrderPutsTheSeaweedBetweenItsLayers) {
    const int size = 64;
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, size, size);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDisable(GL_DEPTH_TEST);
    GraphicsGL::getState() = GraphicsGL::State();
    GraphicsGL::setViewport(0, 0, size, size);
    ScreenCoord::setScreenResolution(Vector2(size, size));
    ScreenCoord::setDesignResolution(Vector2(size, size));
    writePicture(dir, "Textures/red.png", 4, 4, 255, 0, 0);
    writePicture(dir, "Textures/blue.png", 4, 4, 0, 0, 255);
    writePicture(dir, "Textures/green.png", 4, 4, 0, 255, 0);
    writePicture(dir, "Textures/grey.png", 4, 4, 128, 128, 128);
    const auto label = [](int id, int x, int y, int w, int h, const char* picture, int layer, bool visible = true) {
        return "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(id) + "\" pos=\"0 0 " + std::to_string(x) + " " +
               std::to_string(y) + "\" size=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
               "\" texBGName=\"/Textures/" + picture + ".png\" layer=\"" + std::to_string(layer) + "\"" +
               (visible ? "" : " visible=\"false\"") + "/>\n";
    };
    dir.write("Data/SN_LevelSelect_Lost.xml",
              "<?xml version=\"1.0\"?>\n<Widgets>\n" + label(900, 32, 58, 64, 12, "red", 0) +
                  label(901, 32, 58, 64, 12, "grey", 1) + label(902, 16, 32, 20, 40, "red", 4) +
                  label(903, 16, 20, 20, 8, "blue", 5) + label(904, 48, 32, 20, 40, "red", 8) +
                  label(905, 48, 20, 20, 8, "blue", 9) + label(3030, 16, 50, 6, 40, "green", 5, false) +
                  label(3040, 48, 50, 6, 40, "green", 5, false) + "</Widgets>\n");
    GameSettings::currentStoryline = 2;
    enterPack("LP_LOST", {});
    ASSERT_EQ(screen->getSeaweedBack().size(), 1u);
    ASSERT_EQ(screen->getSeaweedFront().size(), 1u);

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto at = [&](int x, int y) { return context.pixel(x, size - 1 - y); };
    screen->draw(0);
    EXPECT_EQ(at(16, 35)[1], 255) << "pass 0 draws nothing";
    EXPECT_EQ(at(16, 35)[0], 255);
    screen->draw(1);
    const struct {
        const char* what;
        int x, y;
        int r, g, b;
    } probes[] = {
        {"back strand over layer 4", 16, 35, 0, 255, 0}, {"layer 5 over the back strand", 16, 20, 0, 0, 255},
        {"front strand over layer 8", 48, 35, 0, 255, 0}, {"layer 9 over the front strand", 48, 20, 0, 0, 255},
        {"layer 4 beside the strand", 9, 35, 255, 0, 0}, {"layer 1 multiplies layer 0", 32, 60, 128, 0, 0},
    };
    for (const auto& probe : probes) {
        const auto pixel = at(probe.x, probe.y);
        EXPECT_NEAR(pixel[0], probe.r, 2) << probe.what;
        EXPECT_NEAR(pixel[1], probe.g, 2) << probe.what;
        EXPECT_NEAR(pixel[2], probe.b, 2) << probe.what;
    }
}

}  // namespace
