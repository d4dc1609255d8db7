// The hub's life as a screen: enter, the background sway and particles, presses and the
// answers it waits for. The list itself is built in Screen_HubList.cpp.
#include "Screens/Screen_Hub.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"
#include "Utilities/PlatformManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// Runs the hub while it is on screen. Entering loads the layout, picks the music and makes a fresh
// particle set; updates sway the two backgrounds and now and then add a particle, and drawing puts
// the particles between two bands of widgets. A press is turned back into a row by subtracting a
// template id from the widget id, and the row's entry in mButtonInfos decides what happens. The
// gift and sibling game rows finish later, when their answer arrives in messageRx.
// loadPropertyList has to come before enter, which reads the flags it sets.
const int kBackButton = 0;
// Copies of rows end at WN_Lock + MaxRowID = 3400 + 100 = 3500, so this id cannot be taken for one
// of them.
const int kBonusLevelButton = 3600;
// Both background ids lie below the range of ids that is gathered into the list, so the
// backgrounds stay in place while the rows scroll.
const int kBackgroundNear = 1020;
const int kBackgroundFar = 1021;
const int kScrollList = 101;
const char* const kBonusLevel = "/Levels/envoy_q";
const char* const kFirstPack = "LP_ONE";
const char* const kHubTable = "HubInfo";
const int kParticleCount = 50;
const float kParticleDamping = 0.001f;
const float kLockedScrollSeconds = 0.25f;

// These numbers are compared with the mID of incoming messages and sent out as such, so they have
// to agree with what the other side uses.
enum HubMessage : unsigned int {
    HM_ScreenEvent = 11,
    HM_FirstAnswer = 12,
    HM_SecondAnswer = 13,
    HM_OpenWebPage = 30,
    HM_SiblingGameCheck = 48,
    HM_SiblingGameExists = 49,
    HM_LevelPackOpened = 93,
    HM_SiblingGameSizeChecked = 109
};

// Dialogue ids this screen owns.
const int kGiftQuestion = 5;
const int kNewsDialogue = 18;
const int kGiftWebPage = 2;

// Takes a non-const reference, so a caller needs a named Message rather than a temporary.
void send(Message& message) { BroadcastManager::getInstancePtr()->messageTx(message); }

void sendMiscEvent(const char* key, const Property& value) {
    Message message(MC_GAME, HM_ScreenEvent);
    message.mProperties.setValueForKey("Event", Property("MiscEvent"));
    message.mProperties.setValueForKey(key, value);
    send(message);
}

// The dialogue goes on top of the hub, which stays on the stack to receive the answer. The id is
// what messageRx later compares, so it must differ between dialogues whose answers matter.
void pushDialogue(int id, int type, const std::string& header, const std::string& body) {
    PropertyList dialogue;
    dialogue.setValueForKey("ID", Property(id));
    dialogue.setValueForKey("DialogueType", Property(type));
    dialogue.setValueForKey("Header", Property(header));
    dialogue.setValueForKey("Body", Property(body));
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

// Expects the whole path, unlike the helper of the same name in the list's code, which puts
// "/Textures/" in front itself.
SharedPtr<Texture> fetchTexture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

}  // namespace

const std::map<Screen_Hub::HubAction, Screen_Hub::WidgetName> Screen_Hub::HUB_ACTION_TO_WIDGET_REF_MAP = {
    {HA_EnterPicture, WN_Picture}, {HA_EnterButton, WN_PlayButton}, {HA_WhatsNew, WN_WhatsNew}};

// While mGiftRowID is -1 the ids compared in _enterRow are 2999 and 1999, which no play button or
// picture of a row can have, as row IDs start at 0.
Screen_Hub::Screen_Hub()
    : CDScreen(ST_Hub),
      MessageReceiver(MC_GAME),
      mGiftRowID(-1),
      mSiblingGameRowID(85),
      mReturningFromDemo(false),
      mHasFocusStoryline(false),
      mFocusStoryline(0),
      mTime(0.0f) {}

Screen_Hub::~Screen_Hub() = default;

void Screen_Hub::loadPropertyList(const PropertyList& properties) {
    // The mere presence of the key counts; its value is not read.
    mReturningFromDemo = properties.keyExists("ReturningFromGorbinDemo");
    mHasFocusStoryline = properties.keyExists("FocusOnStoryLine");
    mFocusStoryline = mHasFocusStoryline ? properties["FocusOnStoryLine"].asInt() : 0;
}

void Screen_Hub::enter() {
    _broadcastScreenEnter("Screen_Hub");
    mTime = 0.0f;
    _buildUI();
    // No level pack is current in the hub. currentStoryline is left alone on purpose of the list,
    // which reads it to bring the row last entered into view.
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelPackName = "";
    if (mReturningFromDemo) {
        _restoreSoundAfterDemo();
    } else {
        SoundManager* sound = SoundManager::getInstancePtr();
        // Music of group 0 plays on undisturbed. From another group the hub changes to group 1 if
        // that has live tracks, otherwise to group 0.
        if (sound->getCurrentMusicGroup() != 0) {
            sound->playMusicFromGroup(sound->getLiveTracksInGroup(1) > 0 ? 1 : 0, false);
        }
    }
    mParticles.reset(new ParticleSet(kParticleCount));
    mParticles->setParticleDamping(kParticleDamping);
    mParticleTextures.clear();
    // The order matters: _spawnParticle passes 0 for a large particle and 1 for a small one.
    mParticleTextures.push_back(fetchTexture("/Textures/KDR_UI_particle.png"));
    mParticleTextures.push_back(fetchTexture("/Textures/SPRAY_MURKY.png"));
}

void Screen_Hub::_buildUI() { _loadLayout("Hub"); }

void Screen_Hub::update(float dt, bool) {
    mTime += dt;
    mWidgetManager->update(dt);
    Widget_Label* nearLayer = _getLabel(kBackgroundNear);
    Widget_Label* farLayer = _getLabel(kBackgroundFar);
    // Both layers follow a sine with a period of about 18.8 seconds (2 pi times 3). The far one
    // runs 2 seconds behind with twice the amplitude, so the two do not move in step. At mTime
    // 4.71 the near value peaks at 0.0015 while the far one is at about 0.0024.
    if (nearLayer && farLayer) {
        nearLayer->setTileAnimation(
            Vector2(static_cast<float>(std::sin(static_cast<double>(mTime / 3.0f)) * 0.0015), 0.0f));
        farLayer->setTileAnimation(
            Vector2(static_cast<float>(std::sin(static_cast<double>((mTime - 2.0f) / 3.0f)) * 0.003), 0.0f));
    }
    if (mParticles) {
        mParticles->updateParticles(dt);
        // The chance is one in ten per update, whatever dt is: at 60 updates a second about six
        // particles are tried each second.
        if (std::rand() % 10 == 0) {
            _spawnParticle();
        }
    }
}

// The draws follow one another in the order of their arguments, which is why each has its
// own statement.
void Screen_Hub::_spawnParticle() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    // Two random bits, so three particles in four are large. On a screen 1000 wide those measure
    // 50 to 100 and the small ones 7.5 to 10.
    const bool large = (std::rand() & 3) != 0;
    const float size = screen.x * (large ? randomRange(0.05f, 0.1f) : randomRange(0.0075f, 0.01f));
    const Vector2 position(screen.x * randomRange(0.0f, 1.0f), 0.0f);
    const float stepX = screen.x * randomRange(-0.001f, 0.001f);
    const float stepY = screen.y * randomRange(-0.0015f, -0.0005f);
    float life = randomRange(3.0f, 7.5f);
    // Tablets double the life, from 3 to 7.5 up to 6 to 15. This has to come before addParticle
    // and the fade length, which both use the result.
    if (PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET) {
        life *= 2.0f;
    }
    float spin = static_cast<float>(randomRange(2, 4));
    if ((std::rand() & 1) == 0) {
        spin = -spin;
    }
    const float angle = static_cast<float>(std::rand() % 360);
    int index = -1;
    // The index is used only after a successful add; when the set takes no particle, this one is
    // simply dropped.
    if (mParticles->addParticle(0.5f, position, position + Vector2(stepX, stepY), angle, Vector2(size, size),
                                Vector2::Zero, Vector2::Zero, life, spin, large ? 0 : 1, index)) {
        mParticles->setParticleFadeLength(index, 3.0f * life);
    }
}

void Screen_Hub::draw(int pass) {
    if (pass == 0) {
        return;
    }
    _beginScreenDraw();
    // The bands split between 2 and 3, so the particles drawn in the middle lie over the first
    // band and under the second. The flush ends their batch before the second band starts.
    _drawBand(DrawBand{false, 0, 0, -1, 2});
    if (mParticles) {
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        mParticles->drawParticles(mSpriteBatch, mParticleTextures, Color::White, 1);
        mSpriteBatch.flush();
    }
    _drawBand(DrawBand{false, 0, 0, 3, -1});
}

void Screen_Hub::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget* widget) {
    // Must come before the ids are looked at, since a locked play button carries an ordinary row
    // id and would enter its storyline. Instead the list glides back to y = -1, the position it is
    // given when built.
    if (widget && mLockedWidgets.count(widget)) {
        Widget* list = mWidgetManager->getWidget(kScrollList);
        if (list && list->getWidgetType() == WT_SCROLLABLE_GROUP) {
            static_cast<Widget_ScrollableGroup*>(list)->dollyTo(Vector2(0.0f, -1.0f), kLockedScrollSeconds);
        }
        return;
    }
    if (widgetId == kBackButton) {
        backKeyPressed();
        return;
    }
    if (widgetId == kBonusLevelButton) {
        GameSettings::goPlayLevel(kBonusLevel, -1, std::vector<int>());
        return;
    }
    // The number equals the row ID for play buttons only; the picture of row 7 has id 2007 and
    // logs -993.
    Logger::printf("KDR", Logger::DEBUG, "Press value: %i\n", widgetId - 3000);
    // Rows run from 0 to 100 and the three template ids lie at least 300 apart, so at most one
    // subtraction gives a known row. For 3307 the differences are 1307, 307 and 7, and only 7 can
    // be a row, which makes it the news badge of row 7.
    for (const auto& entry : HUB_ACTION_TO_WIDGET_REF_MAP) {
        const int row = widgetId - entry.second;
        auto info = mButtonInfos.find(row);
        if (info == mButtonInfos.end()) {
            continue;
        }
        if (entry.first == HA_WhatsNew) {
            _showNews(row, info->second);
        } else {
            _enterRow(widgetId, row, info->second);
        }
        return;
    }
}

void Screen_Hub::_enterRow(int widgetId, int row, const ButtonInfo& info) {
    // Clears the news in the database for whichever kind of row was pressed, so the next list
    // built from it has no badge here. The text in mButtonInfos stays for this visit.
    DatabaseManager::updateEntry(kHubTable, std::string(HubInfoFieldNames[HI_AlertText]) + "=''",
                                 isParameter(HubInfoFieldNames[HI_ID]), {Property(row)});
    if (info.storyline == -1) {
        if (widgetId == mGiftRowID + WN_PlayButton || widgetId == mGiftRowID + WN_Picture) {
            pushDialogue(kGiftQuestion, 1, TextManager::getString("GIFT_APP"),
                         TextManager::getString("ARE_YOU_SURE_BASIC"));
        } else if (widgetId == mSiblingGameRowID + WN_PlayButton || widgetId == mSiblingGameRowID + WN_Picture) {
            // Nothing else happens now; the game or its demo starts when messageRx gets one of the
            // two sibling game answers.
            Message check(MC_GAME, HM_SiblingGameCheck);
            send(check);
        }
        return;
    }
    GameSettings::currentStoryline = info.storyline;
    if (info.storyline == SL_Tobble && GameSettings::getStarCount() == 0) {
        _playFirstPack();
        return;
    }
    _replaceStackWith(ST_WorldSelect, PropertyList());
}

// A new player skips the world selection and starts on the first level.
void Screen_Hub::_playFirstPack() {
    DatabaseIterator pack(LevelPackInfoFieldNames[PI_FB_AlbumName], LevelPackInfoTable,
                          isParameter(LevelPackInfoFieldNames[PI_PackName]), {Property(kFirstPack)});
    // If the pack is not in the table, the name stays as it was and no message goes out, but the
    // pack is started all the same.
    if (pack.next()) {
        GameSettings::currentLevelPackFacebookName = pack.getStringAtIndex(0);
        Message opened(MC_GAME, HM_LevelPackOpened);
        opened.mProperties.setValueForKey("LevelPackID", Property(GameSettings::currentLevelPackFacebookName));
        send(opened);
    }
    bool openedLevelSelect = false;
    GameSettings::goPlayPack(kFirstPack, 0, openedLevelSelect);
}

void Screen_Hub::_showNews(int row, const ButtonInfo& info) {
    Message event(MC_GAME, HM_ScreenEvent);
    event.mProperties.setValueForKey("Event", Property("MiscEvent"));
    event.mProperties.setValueForKey("WhatsNewAlertID", Property(row));
    event.mProperties.setValueForKey("ScreenName", Property("Screen_Hub"));
    send(event);
    // The storyline is set to SL_Tobble whichever row the news belongs to; for that value a newly
    // built list stays at its start.
    GameSettings::currentStoryline = SL_Tobble;
    pushDialogue(kNewsDialogue, 0, TextManager::getString("WHATS_NEW"), TextManager::getString(info.alertTextKey));
}

// Only the answers this screen waits for are consumed; the rest go on to their owners and
// leave the current storyline alone.
int Screen_Hub::messageRx(const Message& message) {
    const PropertyList& properties = message.mProperties;
    switch (message.mID) {
        case HM_FirstAnswer:
        case HM_SecondAnswer: {
            // An answer to another dialogue, such as the news with id 18, is passed on.
            if (!properties.keyExists("ID") || properties["ID"].asInt() != kGiftQuestion) {
                return 0;
            }
            const bool gift = message.mID == HM_FirstAnswer;
            sendMiscEvent("GiftApp", Property(gift ? 1 : 0));
            if (gift) {
                Message webPage(MC_GAME, HM_OpenWebPage);
                webPage.mProperties.setValueForKey("URLName", Property(kGiftWebPage));
                send(webPage);
            }
            return 1;
        }
        case HM_SiblingGameExists:
            // A message without the key counts as a no and leads to the demo.
            _startSiblingGame(properties.keyExists("exists") && properties["exists"].asInt() == 1);
            return 1;
        case HM_SiblingGameSizeChecked:
            _startSiblingGame(properties.keyExists("sizeCheckPassed") && properties["sizeCheckPassed"].asInt() == 1);
            return 1;
        default:
            return 0;
    }
}

void Screen_Hub::_startSiblingGame(bool available) {
    if (!available) {
        pushGorbinDemoScreen();
        return;
    }
    PropertyList unload;
    unload.setValueForKey("UnloadCharacters", Property(1));
    _replaceStackWith(ST_GameTransition, unload);
}

void Screen_Hub::pushGorbinDemoScreen() { _replaceStackWith(ST_GorbinDemo, PropertyList()); }

void Screen_Hub::_replaceStackWith(unsigned int screen, const PropertyList& properties) {
    // Popping comes first, or the new screen would be removed with the rest.
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(screen, properties);
    _commitWithStandardFade();
}

// The main menu takes the whole stack; the hub is not popped on its own.
void Screen_Hub::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    // Set before the transition is asked for, so a second press during the fade does nothing. The
    // on-screen back button comes through here too.
    mBackKeyLatched = true;
    GameSettings::goMainMenu(false);
    _commitWithStandardFade();
}

}  // namespace Cascadoria
