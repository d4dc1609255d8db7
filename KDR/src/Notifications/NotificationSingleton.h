#pragma once

#include "Notifications/Notification.h"

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "Utilities/MessageReceiver.h"

#include <deque>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace Cascadoria {

// Owns the game's notifications by name ("standard", "hd_assets"), queues requests to show a
// text on one of them and shows one at a time above every screen, the largest priority value
// first; a request with a smaller value than the showing one sends that one out at once. Once
// hooked into the frame it is updated and drawn every frame, so it also offers the HD assets
// when a download is available, counts the days played in a row, draws a busy indicator and
// rebuilds the characters and the menu screen after new assets arrived.
class NotificationSingleton : public Vorlane::WidgetManagerEventHandler, public Vorlane::MessageReceiver {
public:
    struct NotificationData {
        std::string text;
        float duration;
        int priority;
        std::string key;
        // Pixels; only for positioned requests.
        Vorlane::Vector2 position;

        struct NotificationCompare {
            bool operator()(const NotificationData& a, const NotificationData& b) const {
                return a.priority < b.priority;
            }
        };
    };

    // Larger than any priority in use.
    static const int IdlePriority = 100000000;
    static const char* const StandardLayout;
    static const char* const HDAssetsLayout;
    static const char* const SlideInCurve;

    typedef long (*Clock)();

    static NotificationSingleton* getInstancePtr();
    // Deletes the instance and its notifications; the next getInstancePtr makes a fresh one.
    static void teardown();

    ~NotificationSingleton() override;
    NotificationSingleton(const NotificationSingleton&) = delete;
    NotificationSingleton& operator=(const NotificationSingleton&) = delete;

    // Takes ownership; false (and `notification` untouched) when the name is taken.
    bool addNotification(const std::string& name, Notification* notification);
    void clearNotifications();
    Notification* getNotification(const std::string& name) const;

    // A key that names no notification is logged and the request dropped.
    void notify(const std::string& text, const std::string& key, float duration, int priority);
    // At a position given as a fraction of the screen.
    void notify(const std::string& text, const std::string& key, float duration, int priority,
                Vorlane::Vector2 position);
    // The achievement manager's record: the text, then the seconds to show it.
    void notifyAchievement(void* param);
    bool isNotifying() const { return mCurrent != nullptr; }
    size_t getPendingCount() const { return mPending.size(); }
    const std::string& getCurrentKey() const { return mCurrentKey; }

    // The frame: the screen manager's post-update (dt), post-draw and touch callbacks.
    void update(void* param);
    void draw(void* param);
    void touchFirstResponder(void* param);
    // Hooks the three frame callbacks and the achievement event.
    void hookIntoFrame();
    // Registers "standard" and "hd_assets" afresh with their layouts and slide-in from below.
    void buildNotifications();

    int messageRx(const Vorlane::Message& message) override;

    void reloadFont();
    void reloadWidgets();
    // The rebuild runs in the next draw that finds a menu screen on top.
    void reloadSkeletons() { mReloadSkeletons = true; }
    bool isSkeletonReloadPending() const { return mReloadSkeletons; }

    void setBusyTexture(const std::string& path);
    void setBusyPositionAndSize(const Vorlane::Vector2& position, const Vorlane::Vector2& size);
    void hideBusy();

    // The local time that the days-played check reads.
    void setClock(Clock clock) { mClock = clock; }

private:
    NotificationSingleton();

    void _takeNextRequest();
    void _updateBusy(float dt);
    void _handle10DaysAchievement();
    void _rebuildForNewAssets();

    static NotificationSingleton* sInstance;

    std::priority_queue<NotificationData, std::deque<NotificationData>, NotificationData::NotificationCompare> mPending;
    std::map<std::string, Notification*> mNotifications;
    Notification* mCurrent;
    std::string mCurrentKey;
    int mCurrentPriority;
    Vorlane::Vector2 mCurrentPosition;
    bool mReloadSkeletons;
    Vorlane::SpriteBatch mBatch;
    Vorlane::SharedPtr<Vorlane::Texture> mBusyTexture;
    Vorlane::Vector2 mBusyShownPos;
    Vorlane::Vector2 mBusyHiddenPos;
    Vorlane::Vector2 mBusyPos;
    Vorlane::Vector2 mBusySize;
    float mBusyAngle;
    bool mBusyVisible;
    float mBusyTime;
    bool mPositionedMode;
    bool mHookedIntoFrame;
    Clock mClock;
    // Start of the day last recorded, in local seconds; 0 until the first check.
    long mDateLastPlayed;
};

}  // namespace Cascadoria
