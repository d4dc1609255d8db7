// The main menu's first visit: the load steps run one call per frame behind the closed
// curtain, the progress bar over the logo, and the version text.
#include "Screens/Screen_MainMenu.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "Notifications/NotificationSingleton.h"
#include "PlayerDatabase.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Platform/DeviceShim.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/GUID.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// Message numbers this screen sends through _broadcast. Receivers have to use the same values, so
// a change here has to be made on their side too.
const unsigned int kLoadingDoneMessage = 37;
const unsigned int kDatabaseUpdateRequest = 25;
const unsigned int kDatabaseUpdateStep = 27;
const unsigned int kDatabaseUpdateDone = 28;
const unsigned int kDatabaseUpdateFinished = 40;
const int kProgressBarId = 9998;
const int kMenuMusic = 0;
const float kCurtainOpenDuration = 0.5f;
const int kOutroAlphaStep = 16;

const char* const kPromotionAtlas = "/Textures/collectibles_promo.imagelist";
const char* const kVersionFile = "./Data/version.txt";

// The load steps get their state as a void pointer and this cast checks nothing, so a step has to
// be invoked with the address of a real LoadStepState, as _updateLoading does.
LoadStepState& stateOf(void* state) { return *static_cast<LoadStepState*>(state); }

// Ends a step that does its whole work in one call: one unit of progress, and the done flag that
// lets _updateLoading move on in the next frame.
void finishStep(void* state) {
    stateOf(state).progress += 1;
    stateOf(state).done = true;
}

}  // namespace

// Requested by _loadAtlases from top to bottom. _atlasLoaded finds the flag again by comparing
// paths, so a path has to be unique here. mAtlasesToLoadCount has to match the number of entries:
// too large a count would leave blank entries at the end that would still be requested.
const Screen_MainMenu::AtlasToLoad Screen_MainMenu::mAtlasesToLoad[mAtlasesToLoadCount] = {
    {"/Textures/new_particle_atlas.imagelist", false},
    {"/Textures/ui_atlas.imagelist", true},
    {"/Textures/objects.imagelist", false},
    {"/Textures/splash_screen.imagelist", true},
    {"/Textures/collectibles.imagelist", false},
    {"/Textures/collectible_screen.imagelist", false},
    {"/Textures/collectible_wall.imagelist", false},
    {"/Textures/tobble.imagelist", true},
    {"/Textures/tobble_level.imagelist", false},
    {"/Textures/achievements_atlas.imagelist", false},
    {"/Textures/skidbox.imagelist", false},
    {"/Textures/settings.imagelist", false},
    {"/Textures/razavov.imagelist", false},
    {"/Textures/mystery_atlas.imagelist", false},
    {"/Textures/ui_mystery_atlas.imagelist", false},
    {"/Textures/world_select_atlas.imagelist", false},
    {"/Textures/ui_bartle_atlas.imagelist", false},
    {"/Textures/food_pyramid.imagelist", false},
    {"/Textures/bartlefood.imagelist", false},
    {"/Textures/lost_level_atlas.imagelist", false},
    {"/Textures/hub_atlas.imagelist", false},
    {"/Textures/hub_jpg_atlas.imagelist", false},
};

// Static, so the place in the list outlives one screen object. It ends at mAtlasesToLoadCount, or
// one higher once the promotion atlas has been requested.
int Screen_MainMenu::mCurrentAtlas = 0;
int Screen_MainMenu::mLoadingAlpha = 255;
// Steps left in the database exchange: below zero the request has not been answered, zero means
// the exchange can be closed, above zero it counts the steps still to broadcast.
int Screen_MainMenu::sDatabaseUpdateSteps = -1;

// Runs the current load step once and then refreshes the bar. A step that leaves done false is
// invoked again next frame, which is how long work such as the atlas list is spread over many
// frames.
void Screen_MainMenu::_updateLoading() {
    // The running total goes in and is read back after the call, because steps add to it instead
    // of returning their own share.
    LoadStepState state = {mLoadProgress, false};
    if (mCurrentLoadStep < static_cast<int>(mLoadSteps.size())) {
        mLoadSteps[static_cast<size_t>(mCurrentLoadStep)]->invoke(&state);
    } else {
        // Reached with an empty step list: the increment below then passes the end at once and
        // loading finishes in the first frame.
        state.done = true;
    }
    mLoadProgress = state.progress;
    if (state.done) {
        ++mCurrentLoadStep;
        if (mCurrentLoadStep >= static_cast<int>(mLoadSteps.size())) {
            _endLoading();
        }
    }
    // The bar may be gone here, since _endLoading destroys it when the last step has finished a
    // few lines above. Looking it up after the step also lets a new mLoadingAlpha show in the same
    // frame.
    if (auto* bar = static_cast<Widget_ProgressBar*>(mWidgetManager->getWidget(kProgressBarId))) {
        // A total of zero is replaced by 1 to avoid dividing by zero. The clamp keeps the bar full
        // if the steps report more than planned: 30 of 25 gives 1.2, shown as 1.
        const float total = mLoadProgressTotal > 0 ? static_cast<float>(mLoadProgressTotal) : 1.0f;
        bar->updateValue(clampf(mLoadProgress / total, 0.0f, 1.0f));
        bar->setColor(Color(mLoadingAlpha, mLoadingAlpha, mLoadingAlpha, mLoadingAlpha));
    }
    // _endLoading may have set this during the same call, so the music starts in the very frame in
    // which loading ends.
    if (mFinishedLoading) {
        SoundManager::getInstancePtr()->playMusicFromGroup(kMenuMusic, false);
    }
}

// The bar is removed and the menu entered before the curtain starts to open, so the half second of
// opening already reveals the finished menu. Listeners are told last.
void Screen_MainMenu::_endLoading() {
    mFinishedLoading = true;
    if (Widget* bar = mWidgetManager->getWidget(kProgressBarId)) {
        mWidgetManager->removeAndDestroyWidget(bar);
    }
    _goEnter();
    _curtainExit(kCurtainOpenDuration);
    _broadcast(kLoadingDoneMessage);
}

// Requests one atlas per call. With the 22 entries of the list the step takes 22 calls, or 23 with
// a promotion suffix, and adds one unit of progress in each.
void Screen_MainMenu::_loadAtlases(void* state) {
    TextureManager* textures = TextureManager::getManager();
    if (mCurrentAtlas < mAtlasesToLoadCount) {
        textures->loadTextureAtlas(mAtlasesToLoad[mCurrentAtlas].path,
                                   CallbackPtr(new Callback(&Screen_MainMenu::_atlasLoaded)));
        ++mCurrentAtlas;
    }
    stateOf(state).progress += 1;
    if (mCurrentAtlas < mAtlasesToLoadCount) {
        stateOf(state).done = false;
    } else if (!GameSettings::promotionSuffix.empty() && mCurrentAtlas == mAtlasesToLoadCount) {
        // Runs in the same call that requested the last listed atlas. Raising mCurrentAtlas past
        // the count keeps this branch from being taken again, so the next call falls through to
        // the final branch.
        textures->loadTextureAtlas(kPromotionAtlas, CallbackPtr());
        ++mCurrentAtlas;
        stateOf(state).done = false;
    } else {
        GraphicsGL::invalidateTextures();
        stateOf(state).done = true;
    }
}

// Completion callback for the listed atlases. A failed load arrives without a texture and is
// passed over, so one missing atlas does not hold up the loading.
void Screen_MainMenu::_atlasLoaded(void* parameters) {
    const auto* loaded = static_cast<TextureManager::AtlasLoadedCallbackParameters*>(parameters);
    if (!loaded->texture) {
        return;
    }
    for (const AtlasToLoad& atlas : mAtlasesToLoad) {
        if (loaded->path != atlas.path) {
            continue;
        }
        if (atlas.loadPageNow) {
            // Asking without deferral makes the texture manager read the page image now.
            TextureManager::getManager()->getTexture(loaded->texture->getFileName(), CallbackPtr(),
                                                     FileManager::PP_TAGGED, false);
        }
        return;
    }
}

void Screen_MainMenu::_loadFonts(void* state) {
    GameSettings::reloadGameFonts();
    finishStep(state);
}

void Screen_MainMenu::_loadFluidTextures(void* state) {
    GameSettings::loadFluidTextures();
    Logger::printf("KDR", Logger::DEBUG, "Loading SB Curves\n");
    CurveManager::getManager()->loadCurveCollection("/Curves/skidbox.bin", CallbackPtr());
    Logger::printf("KDR", Logger::DEBUG, "Done Loading SB Curves!\n");
    finishStep(state);
}

// Start-up already lists the sounds, so that a run started straight on a level has them;
// listing them again would put every sound into its group twice.
void Screen_MainMenu::_loadSounds(void* state) {
    SoundManager* sound = SoundManager::getInstancePtr();
    sound->setMusicBasePath(GameSettings::ContentBasePath);
    if (sound->getSoundGroups().empty() && sound->getMusicGroups().empty()) {
        sound->init("/Audio/sounds.xml", 16000);
    }
    sound->updateMusicMuteStatus();
    finishStep(state);
}

void Screen_MainMenu::_loadTobble(void* state) {
    CurveManager::getManager()->loadCurveCollection("/Curves/GameCurves.bin", CallbackPtr());
    Logger::printf("KDR", Logger::DEBUG, "Loading Tobble!\n");
    SkeletonActor* actor = CharacterManager::getInstancePtr()->createSkeletonActorWithID(0);
    // Without an actor the character is left out, but the step still finishes; otherwise the
    // loading would repeat it forever.
    if (actor) {
        actor->loadSkeletonWithAnimationDescriptions("TOBBLE", "/Skeletons/Armature_51.skeleton",
                                                     "/Animations/Tobble.xml");
        actor->update(0.0f);
    }
    Logger::printf("KDR", Logger::DEBUG, "Done Loading Tobble!\n");
    finishStep(state);
}

void Screen_MainMenu::_loadAchievementsFromDB(void* state) {
    Logger::printf("KDR", Logger::DEBUG, "Loading Achievements\n");
    AchievementManager* achievements = AchievementManager::getInstancePtr();
    achievements->setImageBasePath("/Textures/");
    achievements->loadAchievements(AchievementsTable);
    finishStep(state);
}

// With the achievements read, the notification queue builds its notifications and joins the
// frame (update, draw, first touch) and the achievement event.
void Screen_MainMenu::_loadAchievements(void* state) {
    NotificationSingleton* notifications = NotificationSingleton::getInstancePtr();
    notifications->buildNotifications();
    notifications->hookIntoFrame();
    finishStep(state);
}

// Fades the bar by 16 per call: 255, 239, down to 15 after fifteen calls, and 0 after the
// sixteenth, where std::max stops it going negative. The step ends on the seventeenth call because
// wasClear is taken before the subtraction, so the bar is shown once at zero before it is
// destroyed. No progress is added.
void Screen_MainMenu::_loadOutro(void* state) {
    const bool wasClear = mLoadingAlpha == 0;
    mLoadingAlpha = std::max(mLoadingAlpha - kOutroAlphaStep, 0);
    stateOf(state).done = wasClear;
}

// A small state machine driven by sDatabaseUpdateSteps, which a receiver of the request has to
// set. If it is set to 3 during the first broadcast, the step takes five calls: the request, three
// steps and the closing one. Until it is set, the request is repeated each frame.
void Screen_MainMenu::_updateDatabase(void* state) {
    if (sDatabaseUpdateSteps < 0) {
        _broadcast(kDatabaseUpdateRequest);
        stateOf(state).done = false;
        return;
    }
    if (sDatabaseUpdateSteps > 0) {
        _broadcast(kDatabaseUpdateStep);
        --sDatabaseUpdateSteps;
        stateOf(state).progress += 1;
        stateOf(state).done = false;
        return;
    }
    // The exchange may run again with a later partner.
    sDatabaseUpdateSteps = -1;
    _broadcast(kDatabaseUpdateDone);
    _broadcast(kDatabaseUpdateFinished);
    const char* guidEvent = PlayerDataEventNames[PE_GUID];
    DatabaseIterator row(PlayerDataFieldNames[PD_EventValue], PlayerDataFieldNames[PD_Table],
                         isParameter(PlayerDataFieldNames[PD_EventName]), {Property(guidEvent)});
    // A stored -1 marks a player without an identifier, and only then is one generated. An
    // existing identifier is left alone.
    if (row.next() && row.getIntAtIndex(0) == -1) {
        const std::string table = PlayerDataFieldNames[PD_Table];
        const std::string assignment = isParameter(PlayerDataFieldNames[PD_EventValue]);
        const std::string condition = isParameter(PlayerDataFieldNames[PD_EventName]);
        // The values are bound in the order of the placeholders: first the new value for the
        // assignment, then the event name for the condition.
        DatabaseManager::updateEntry(table, assignment, condition, {Property(1), Property(guidEvent)});
        DatabaseManager::updateEntry(table, assignment, condition,
                                     {Property(Utilities::generateGUID()), Property(guidEvent)});
    }
    stateOf(state).done = true;
}

void Screen_MainMenu::_loadedHolidayLights(void* parameters) {
    Sprite* sprite = static_cast<Sprite::LoadedCallbackParameters*>(parameters)->sprite;
    if (!sprite) {
        return;
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const float width = sprite->getCurrentSize().x;
    // A sprite without width cannot be scaled to the screen and would divide by zero below, so it
    // stays as it was.
    if (width <= 0.0f) {
        return;
    }
    // Makes the sprite 55% of the screen wide. The two positions, 0.225 and 0.775, are also 0.55
    // apart, so the two light chains meet without a gap.
    const float scale = screen.x * 0.55f / width;
    sprite->setLocalScale(Vector2(scale, scale));
    const bool first = sprite->getName() == "HolidayLights1";
    // Doubling the shift for wide art cancels its smaller scale. On a screen 1024 wide, art of 256
    // has scale 2.2 and art of 512 has 1.1, and both are shifted by 26.4.
    const float shift = 12.0f * scale * (width > 500.0f ? 2.0f : 1.0f);
    sprite->setLocalPosition(Vector2(screen.x * (first ? 0.225f : 0.775f) + shift, 0.45f * sprite->getCurrentSize().y * scale));
    sprite->playAnimation("IDLE");
    sprite->setVisible(true);
}

// The whole file, up to its first NUL: a version text longer than any fixed buffer must
// neither overrun it nor be cut short.
void Screen_MainMenu::getVersionNumber() {
    FILE* file = std::fopen(kVersionFile, "rb");
    if (!file) {
        return;
    }
    const int32_t size = s3eFileGetSize(file);
    if (size > 0) {
        std::string text(static_cast<size_t>(size), '\0');
        // The file is read as one block, so a short read counts as failure and the previous
        // version text stays. The same holds for a missing or empty file.
        if (s3eFileRead(&text[0], static_cast<uint32_t>(size), 1, file) == 1) {
            GameSettings::versionNumberString = text.substr(0, std::strlen(text.c_str()));
        }
    }
    std::fclose(file);
}

}  // namespace Cascadoria
