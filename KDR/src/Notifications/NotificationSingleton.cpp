/*
 * Requests to show a text enter a priority queue through notify, a download message or the
 * achievement event. Each update advances the banner in mCurrent, and once that reports itself
 * hidden the next request takes its place in the same call; draw and touchFirstResponder work on
 * mCurrent alone. mCurrent and the queued keys refer to entries of mNotifications, which owns the
 * banners, so clearNotifications empties all three together. buildNotifications has to come before
 * the first request, because a key without an entry is dropped.
 */
#include "Notifications/NotificationSingleton.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "Notifications/HDAssetsNotification.h"
#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>
#include <cstdio>

using namespace Vorlane;
using namespace CascadoriaConstants;

namespace Cascadoria {

namespace {

const unsigned int kDownloadAvailableMessage = 43;
const int kHDAssetsPriority = 2;
const int kAchievementPriority = 0;
const long kSecondsPerDay = 86400;
// Compared with a count that stands at 0 on the first day of a run, so the tenth day in a row
// stores 9, the first value above 8.
const int kTenDaysCount = 8;

const struct {
    int actorId;
    const char* name;
    const char* skeleton;
    const char* animations;
} kCharacters[] = {{0, "TOBBLE", "/Skeletons/Armature_51.skeleton", "/Animations/Tobble.xml"},
                   {1, "BARTLE", "/Skeletons/bartleNew.skeleton", "/Animations/BartleNew.xml"}};

// The record the achievement manager hands its notification event.
struct AchievementNotice {
    std::string text;
    float seconds;
};

bool oneOf(unsigned int value, std::initializer_list<unsigned int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

const char* const NotificationSingleton::StandardLayout = "/Data/Notifications/Standard_Notification.xml";
const char* const NotificationSingleton::HDAssetsLayout = "/Data/Notifications/HD_Assets_notification.xml";
const char* const NotificationSingleton::SlideInCurve = "/Curves/Notifications/SlideInBottomPosY.xml";

NotificationSingleton* NotificationSingleton::sInstance = nullptr;

NotificationSingleton* NotificationSingleton::getInstancePtr() {
    if (!sInstance) {
        sInstance = new NotificationSingleton();
    }
    return sInstance;
}

void NotificationSingleton::teardown() {
    delete sInstance;
    sInstance = nullptr;
}

NotificationSingleton::NotificationSingleton()
    : MessageReceiver(MC_GAME),
      mCurrent(nullptr),
      mCurrentPriority(IdlePriority),
      mReloadSkeletons(false),
      mBusyAngle(0.0f),
      mBusyVisible(false),
      mBusyTime(1.0f),
      mPositionedMode(false),
      mHookedIntoFrame(false),
      mClock(&DateTime::getCurrentUnixLocalTime),
      mDateLastPlayed(0) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const float width = ScreenCoord(0.05f, 0.0f).toScreen().x;
    const Vector2 shown(screen.x - (width / 2.0f + 5.0f), width / 2.0f + 5.0f);
    setBusyPositionAndSize(shown, Vector2(width, width));
    setBusyTexture("/Textures/BUSY_INDICATOR.png");
}

// A queue that joined the frame leaves it, so that no later frame calls into a deleted queue.
NotificationSingleton::~NotificationSingleton() {
    // A queue that never hooked itself in leaves the callbacks alone, since they may belong to
    // someone else.
    if (mHookedIntoFrame) {
        ScreenManager::setPostUpdateCallback(CallbackPtr());
        ScreenManager::setPostDrawCallback(CallbackPtr());
        ScreenManager::setTouchFirstResponderCallback(CallbackPtr());
        AchievementManager::getInstancePtr()->setAchievementNotificationEvent(CallbackPtr());
    }
    clearNotifications();
}

bool NotificationSingleton::addNotification(const std::string& name, Notification* notification) {
    return mNotifications.insert(std::make_pair(name, notification)).second;
}

void NotificationSingleton::clearNotifications() {
    for (auto& entry : mNotifications) {
        delete entry.second;
    }
    mNotifications.clear();
    // Assigned a fresh queue because std::priority_queue has no clear. Requests must go with the
    // banners: _takeNextRequest uses the banner it looks up without a null test.
    mPending = decltype(mPending)();
    mCurrent = nullptr;
}

Notification* NotificationSingleton::getNotification(const std::string& name) const {
    auto found = mNotifications.find(name);
    return found == mNotifications.end() ? nullptr : found->second;
}

void NotificationSingleton::notify(const std::string& text, const std::string& key, float duration, int priority) {
    if (!getNotification(key)) {
        Logger::printf("VORLANE", Logger::ERROR, "No notification \"%s\" to show \"%s\"; the request is dropped\n",
                       key.c_str(), text.c_str());
        return;
    }
    // A larger value gives way here: an achievement (0) arriving during the HD assets banner (2)
    // sends that one out, while the reverse waits until the achievement is hidden.
    if (mCurrent && mCurrent->getState() != Notification::NS_HIDDEN && mCurrentPriority > priority) {
        mCurrent->setState(Notification::NS_TRANSITION_OUT);
    }
    // The positioned overload sets this flag before it calls here, so that this call does only the
    // check and the sending out; the overload then queues the request itself, with its position.
    if (mPositionedMode) {
        return;
    }
    mPending.push(NotificationData{text, duration, priority, key, Vector2()});
    Logger::printf("KDR", Logger::DEBUG, "[NotificationSingleton] Notification added: %s\n", text.c_str());
}

void NotificationSingleton::notify(const std::string& text, const std::string& key, float duration, int priority,
                                   Vector2 position) {
    if (!getNotification(key)) {
        notify(text, key, duration, priority);
        return;
    }
    mPositionedMode = true;
    notify(text, key, duration, priority);
    // The fraction becomes pixels when the request is made: (0.5, 0.25) on an 800 by 600 screen is
    // queued as (400, 150).
    mPending.push(NotificationData{text, duration, priority, key, position * ScreenCoord::getScreenResolution()});
}

void NotificationSingleton::notifyAchievement(void* param) {
    const auto* notice = static_cast<const AchievementNotice*>(param);
    notify(notice->text, "standard", notice->seconds, kAchievementPriority);
}

void NotificationSingleton::update(void* param) {
    const float dt = *static_cast<const float*>(param);
    // The finished banner is released before the queue is looked at, so that the next one starts
    // in this same update.
    if (mCurrent && mCurrent->update(dt) == Notification::NS_HIDDEN) {
        mCurrent = nullptr;
        mCurrentPriority = IdlePriority;
        mCurrentKey.clear();
    }
    if (!mCurrent) {
        _takeNextRequest();
    }
    _updateBusy(dt);
    _handle10DaysAchievement();
}

void NotificationSingleton::_takeNextRequest() {
    // Positioned mode lasts until the queue has run dry and the last banner is hidden, since this
    // is reached only without a current one.
    if (mPending.empty()) {
        mPositionedMode = false;
        return;
    }
    // Copied because top returns a reference into the queue, which pop ends. The largest priority
    // value comes first; requests of equal priority have no guaranteed order among themselves.
    const NotificationData request = mPending.top();
    mPending.pop();
    mCurrent = getNotification(request.key);
    mCurrentKey = request.key;
    mCurrentPriority = request.priority;
    mCurrentPosition = request.position;
    if (mPositionedMode) {
        mCurrent->goNotify(request.text, request.duration, request.position);
    } else {
        mCurrent->goNotify(request.text, request.duration);
    }
}

void NotificationSingleton::_updateBusy(float dt) {
    // A long frame counts for at most 0.05 seconds, so a stall cannot use up the timeout or the
    // delays at once. The angle below takes the full dt and makes one turn per second.
    mBusyTime += clampf(dt, 0.0f, 0.05f);
    if (mBusyVisible) {
        mBusyPos = mBusyPos.lerp(mBusyShownPos, 0.2f);
        mBusyAngle = normalizeAngle_PI(mBusyAngle + degToRad(360.0f * dt));
        if (mBusyTime > 60.0f) {
            hideBusy();
        }
    } else if (mBusyTime > 0.5f) {
        // For the first half second after hideBusy the indicator keeps its place; it then has
        // until 2 seconds, where draw stops showing it, to slide away.
        mBusyPos = mBusyPos.lerp(mBusyHiddenPos, 0.2f);
    }
}

// Days in local time; the database is read at most once per new day unless the stored day
// is today or later, or the row is missing.
void NotificationSingleton::_handle10DaysAchievement() {
    const long now = mClock();
    // mDateLastPlayed is the start of a day, so the check is let through at the next local
    // midnight, not 24 hours after the last one.
    if (now - mDateLastPlayed < kSecondsPerDay) {
        return;
    }
    int storedDay = 0;
    if (!GameSettings::readPlayerFact(PE_DateLastPlayed, storedDay)) {
        return;
    }
    const long today = now / kSecondsPerDay;
    const long days = today - storedDay;
    // The day is already recorded, or the clock was set back; neither touches the run of days.
    if (days <= 0) {
        return;
    }
    if (days == 1) {
        const int consecutive = GameSettings::getConsecutiveDaysPlayed() + 1;
        GameSettings::writePlayerFact(PE_ConsecutiveDaysPlayed, consecutive);
        if (GameSettings::getConsecutiveDaysPlayed() > kTenDaysCount) {
            AchievementManager::getInstancePtr()->reportAchievement("ACH_10_DAYS", 100.0f, true);
        }
    } else {
        GameSettings::writePlayerFact(PE_ConsecutiveDaysPlayed, 0);
    }
    GameSettings::writePlayerFact(PE_DateLastPlayed, static_cast<int>(today));
    // Rounded down to the day: for day 20 this is 1728000, and the next check passes from 1814400
    // on.
    mDateLastPlayed = today * kSecondsPerDay;
}

void NotificationSingleton::draw(void*) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mBatch.start(SpriteBatch::OptimalLayered);
    if (mCurrent) {
        mCurrent->draw(mBatch);
    }
    if ((mBusyVisible || mBusyTime < 2.0f) && mBusyTexture) {
        mBatch.drawQuad(99, mBusyTexture, mBusyPos, mBusyAngle, mBusySize, Color::White, Multiply);
    }
    mBatch.flush();
    // Comes after the flush because the rebuild removes actors and pops screens, which must not
    // happen while this frame is still being drawn.
    if (mReloadSkeletons) {
        _rebuildForNewAssets();
    }
}

// Only from a menu screen: a level in play keeps its characters until the player is back.
void NotificationSingleton::_rebuildForNewAssets() {
    GameScreen* top = ScreenManager::peekTop();
    // Each early return leaves mReloadSkeletons set, so the next draw tries again.
    if (!top) {
        return;
    }
    // Read before the screens are popped, since top may no longer exist when the name is needed to
    // push the same screen again.
    const unsigned int name = top->getName();
    if (!oneOf(name, {ST_MainMenu, ST_LevelSelect, ST_WorldSelect, ST_Settings, ST_SettingsProfile, ST_SettingsReset,
                      ST_Achievements})) {
        return;
    }
    CharacterManager* characters = CharacterManager::getInstancePtr();
    for (const auto& character : kCharacters) {
        if (!characters->getSkeletonActorWithID(character.actorId)) {
            continue;
        }
        characters->removeSkeletonActorWithID(character.actorId);
        SkeletonActor* actor = characters->createSkeletonActorWithID(character.actorId);
        actor->loadSkeletonWithAnimationDescriptions(character.name, character.skeleton, character.animations);
        actor->update(0.0f);
    }
    // The three settings screens stay as they are. The others are replaced by a fresh instance of
    // themselves; begin and commit make the pop and the push one change, and anything beneath the
    // old screen is gone afterwards.
    if (oneOf(name, {ST_MainMenu, ST_LevelSelect, ST_Achievements, ST_WorldSelect})) {
        ScreenManager::beginScreenChanges(ScreenManager::ScreenChangeMethod());
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(name, PropertyList());
        ScreenManager::commitScreenChanges();
    }
    mReloadSkeletons = false;
}

void NotificationSingleton::touchFirstResponder(void* param) {
    auto* touch = static_cast<ScreenManager::TouchFirstResponderParamameters*>(param);
    if (!isNotifying()) {
        return;
    }
    switch (touch->eventType) {
        case 0:
            // Only a touch that starts on the banner is marked consumed. Moves and releases are
            // passed on wherever they happen, so that a finger that slides off the banner still
            // ends its touch there.
            if (mCurrent->getAABB().contains(touch->position)) {
                mCurrent->touchDown(touch->touchId, touch->position);
                touch->consumed = true;
            }
            break;
        case 1:
            mCurrent->touchMoved(touch->touchId, touch->position, touch->previousPosition);
            break;
        case 2:
            mCurrent->touchUp(touch->touchId, touch->position);
            break;
        default:
            break;
    }
}

int NotificationSingleton::messageRx(const Message& message) {
    if (message.mID != kDownloadAvailableMessage) {
        return 0;
    }
    const Property* available = message.mProperties.getValueForKey("isDownloadAvailable");
    // A missing property counts as no download. While the HD assets banner is the current one a
    // repeated message queues no second one, yet it still returns 1, as every message with this id
    // does.
    if (available && available->asInt() != 0 && mCurrentKey != "hd_assets") {
        notify(TextManager::getString("HD_ASSETS"), "hd_assets", -1.0f, kHDAssetsPriority);
    }
    return 1;
}

void NotificationSingleton::reloadFont() {
    for (auto& entry : mNotifications) {
        entry.second->reloadFonts();
    }
}

void NotificationSingleton::reloadWidgets() {
    for (auto& entry : mNotifications) {
        entry.second->reloadWidgets();
    }
}

void NotificationSingleton::setBusyTexture(const std::string& path) {
    mBusyTexture = TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

void NotificationSingleton::setBusyPositionAndSize(const Vector2& position, const Vector2& size) {
    mBusyShownPos = position;
    // Two widths to the right of the shown place: with a width of 50 and a centre at 970 the
    // hidden centre is 1070, beyond a screen 1000 wide.
    mBusyHiddenPos = position + Vector2(2.0f * size.x, 0.0f);
    mBusyPos = mBusyHiddenPos;
    mBusySize = size;
}

void NotificationSingleton::hideBusy() {
    mBusyVisible = false;
    mBusyTime = 0.0f;
}

void NotificationSingleton::hookIntoFrame() {
    ScreenManager::setPostUpdateCallback(makeMemberCallback(this, &NotificationSingleton::update));
    ScreenManager::setPostDrawCallback(makeMemberCallback(this, &NotificationSingleton::draw));
    ScreenManager::setTouchFirstResponderCallback(makeMemberCallback(this, &NotificationSingleton::touchFirstResponder));
    AchievementManager::getInstancePtr()->setAchievementNotificationEvent(
        makeMemberCallback(this, &NotificationSingleton::notifyAchievement));
    mHookedIntoFrame = true;
}

void NotificationSingleton::buildNotifications() {
    clearNotifications();
    auto* standard = new Notification();
    standard->buildUI(StandardLayout);
    addNotification("standard", standard);
    auto* hdAssets = new HDAssetsNotification();
    hdAssets->buildUI(HDAssetsLayout);
    hdAssets->setTextLabelWithWidgetID(1);
    addNotification("hd_assets", hdAssets);
    const Vector2 screen = ScreenCoord::getScreenResolution();
    for (Notification* notification : {standard, static_cast<Notification*>(hdAssets)}) {
        const AABB box = notification->getAABB();
        Notification::NotificationTransitionBehavior slideIn;
        // Centred across the screen and half a height below its lower edge: a box 100 high on a
        // screen 600 high rests at y 650, just out of sight, and the curve moves it from there.
        slideIn.position = Vector2(screen.x / 2.0f, screen.y + (box.max.y - box.min.y) / 2.0f);
        CurveManager::getManager()->getCurve(&slideIn.posYCurve, SlideInCurve, CallbackPtr());
        // A curve that has not come would later be written through a pointer to this local.
        CurveManager::getManager()->cancelCurveRequests(&slideIn.posYCurve);
        // Has to follow the curve request, as the length is taken from the curves that are set by
        // then.
        slideIn.calcTransitionLength();
        notification->setTransitionIn(slideIn);
    }
}

}  // namespace Cascadoria
