#include "GameInit.h"

#include "ContentCopy.h"
#include "ContentFolderListing.h"
#include "CustomTransitionLoader.h"
#include "DatabaseBootstrap.h"
#include "GameSettings.h"
#include "KDRMessageForwarder.h"
#include "ScreenLoader.h"
#include "ScreenTypes.h"

#include "Graphics/ScreenCoord.h"
#include "Platform/FrameClock.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"
#include "Utilities/ProfileTimer.h"

#include <cstdlib>
#include <vector>

using namespace Cascadoria;
using namespace Vorlane;

KDRMessageForwarder* _messageForwarder = nullptr;
ScreenLoader* _screenLoader = nullptr;

namespace {

const char* const kContentBasePath = ".";
// The level editor's screens put this in front of the paths they write.
const char* const kUserStoreBasePath = "something";
const unsigned int kContentBasePathPriority = 1;
// The user's copies of content files, which the level editor saves, are read first.
const unsigned int kUserContentPriority = 0;
const char* const kLocalisationTable = "/Script/CD.txt";
const char* const kTextureSettingsFile = "Data/textureSettings.xml";
const char* const kSoundList = "/Audio/sounds.xml";
const unsigned int kScreenLoaderPriority = 50;
const unsigned int kDrawLayerCount = 2;

std::string sStartLevel;
std::string sStartEditorLevel;

// The level and the view over it, as the game's flow opens a level on a screen.
PropertyList levelScreenProperties(const std::string& levelFile) {
    PropertyList properties;
    properties.setValueForKey("Level", Property(levelFile));
    properties.setValueForKey("CameraSize", Property(Vector2(64.0f, 96.0f)));
    properties.setValueForKey("CameraPos", Property(Vector2(0.0f, 0.0f)));
    return properties;
}

// The level straight on the stack, as the game's flow pushes it but without its pack's show.
void pushStartLevel(const std::string& levelFile) {
    const std::string name = StringHelper::removeExtension(levelFile);
    std::string album;
    int storyline = 0;
    if (GameSettings::packAndLevelInfoFromLevelFilename(
            name, GameSettings::currentLevelPackName, GameSettings::currentLevelPackIndex, album,
            GameSettings::currentLevelName, GameSettings::currentLevelIndex, storyline,
            GameSettings::currentLevelIsBonus, GameSettings::currentLevelIsSecret, {})) {
        GameSettings::currentStoryline = storyline;
    } else {
        GameSettings::currentLevelName = "NULL";
        GameSettings::currentLevelPackName.clear();
        GameSettings::currentLevelPackIndex = -1;
        GameSettings::currentLevelIndex = -1;
    }
    // The main menu's first-load pipeline is skipped, so its fonts are loaded here for the
    // title card and the heads-up display.
    GameSettings::reloadGameFonts();
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_RodurTest, levelScreenProperties(name + ".png"));
}

// The editor on the level, as the main menu's jump to a level opens it, without a play on top.
void pushStartEditor(const std::string& levelFile) {
    GameSettings::currentLevelPackName.clear();
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelIndex = -1;
    GameSettings::reloadGameFonts();
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_Editor, levelScreenProperties(levelFile));
}

}  // namespace

void setStartLevel(const std::string& levelFile) { sStartLevel = levelFile; }

void setStartEditor(const std::string& levelFile) { sStartEditorLevel = levelFile; }

void initGame() {
    // By the platform's clock: a headless run under the virtual clock draws the same numbers.
    std::srand(static_cast<unsigned int>(FrameClock::unixSeconds()));
    Logger::setMinimalSeverityToLog(Logger::ERROR);
    ProfileTimer::reserve(25);
    ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    ScreenCoord::setDesignResolution(Vector2(320.0f, 480.0f));

    setPlatformConstants();
    FileManager::getInstancePtr()->updatePlatformTags();
    GameSettings::CurrentDeviceOrientation = 0;
    GameSettings::ContentBasePath = kContentBasePath;
    FileManager::getInstancePtr()->addBasePath(GameSettings::ContentBasePath, kContentBasePathPriority);
    GameSettings::jumpLevel = "1";
    createUserFolders();
    initLocalization();
    GameSettings::UserStoreBasePath = kUserStoreBasePath;
    FileManager::getInstancePtr()->addBasePath(ContentCopy::overlayFolder(GameSettings::UserStoreBasePath),
                                               kUserContentPriority);
    GameSettings::loadSettings();

    if (!_messageForwarder) {
        _messageForwarder = new KDRMessageForwarder();
    }
    updateDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
    // Without a database every later query simply finds nothing; the open logs its failure.
    DatabaseManager::openDatabase(kUserDatabasePath);

    TextureManager::getManager()->loadTextureSettings(kTextureSettingsFile);
    // Listed here so that a run started straight on a level has its sounds; the main menu's
    // sound step then finds the list loaded and leaves it.
    SoundManager::getInstancePtr()->setMusicBasePath(GameSettings::ContentBasePath);
    SoundManager::getInstancePtr()->init(kSoundList, 16000);
    GameSettings::applyStoredAudioSwitches();

    CustomTransitionLoader::init();
    ScreenManager::setDrawLayerCount(kDrawLayerCount);
    if (!_screenLoader) {
        _screenLoader = new ScreenLoader();
        ScreenManager::addScreenLoader(makeMemberCallback(_screenLoader, &ScreenLoader::screenFromName),
                                       kScreenLoaderPriority);
    }

    if (!sStartEditorLevel.empty()) {
        pushStartEditor(sStartEditorLevel);
    } else if (!sStartLevel.empty()) {
        pushStartLevel(sStartLevel);
    } else {
        GameSettings::goMainMenu(true);
    }
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.0f);
    ScreenManager::draw(ScreenManager::DrawAll);
}

void setPlatformConstants() {
    PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                   PlatformManager::FORM_FACTOR_HANDSET,
                                                   PlatformManager::CPU_QUALITY_HIGH,
                                                   PlatformManager::GPU_QUALITY_MEDIUM);
}

std::string getUserStorePath() { return "tidewell"; }

void createUserFolders() { getUserStorePath(); }

void initLocalization() {
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
    loadLocalizationScript();
}

void loadLocalizationScript() {
    std::vector<Language> languages(1, TextManager::getCurrentLanguage());
    TextManager::clearAllLanguageStrings();
    TextManager::loadScriptFromTSV(kLocalisationTable, languages);
}

int messageRx_game(const Message& message) {
    switch (message.mID) {
        case MSG_RESET_PLAYER_DATABASE:
            resetDatabaseAt(kUserDatabasePath, kShippedDatabasePath);
            return 1;
        case MSG_RELOAD_LOCALISATION:
            loadLocalizationScript();
            return 1;
        case ContentFolderListing::RequestId:
            if (message.mCategory != MC_GAME) {
                return 0;
            }
            ContentFolderListing::answer(message, GameSettings::ContentBasePath);
            return 1;
        case ContentCopy::RequestId:
            if (message.mCategory != MC_GAME) {
                return 0;
            }
            return ContentCopy::answer(message, GameSettings::UserStoreBasePath);
        default:
            return 0;
    }
}
