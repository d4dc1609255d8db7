#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/SpriteBatch.h"
#include "Math/AABB.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"

#include <string>

namespace Cascadoria {

// A banner with a small widget layout of its own that slides in above everything, stays for a
// while and slides out again, moved, turned and scaled as a whole along curves. It never runs
// by itself: the notification queue updates, draws and hands touches to the one it shows.
class Notification : public Vorlane::WidgetManagerEventHandler {
public:
    enum NotificationState { NS_TRANSITION_IN = 0, NS_TRANSITION_OUT = 1, NS_SHOWING = 2, NS_HIDDEN = 3 };

    // How the banner slides in; sliding out plays it backwards. Empty curves leave their part
    // of the pose alone.
    struct NotificationTransitionBehavior {
        // Offsets as fractions of the banner's size.
        Vorlane::SharedPtr<Vorlane::Curve> posXCurve;
        Vorlane::SharedPtr<Vorlane::Curve> posYCurve;
        Vorlane::SharedPtr<Vorlane::Curve> angleCurve;
        Vorlane::SharedPtr<Vorlane::Curve> scaleXCurve;
        Vorlane::SharedPtr<Vorlane::Curve> scaleYCurve;
        // Counts only towards the length.
        Vorlane::SharedPtr<Vorlane::Curve> extraCurve;
        // Resting point in screen pixels.
        Vorlane::Vector2 position;
        Vorlane::Vector2 scale;
        float length = 0.0f;

        // The last key of the longest curve that is set.
        void calcTransitionLength();
    };

    Notification();
    virtual ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    // Builds the layout before returning when the file is there.
    void buildUI(const std::string& file);
    // A layout of one widget needs no name for its label; the id is kept, so that a rebuilt
    // layout finds its label again.
    void setTextLabelWithWidgetID(unsigned int id);
    Vorlane::Widget_Label* getTextLabel() const { return mTextLabel; }
    void setTransitionIn(const NotificationTransitionBehavior& behavior) { mTransitionIn = behavior; }
    // Every widget's box in screen pixels.
    Vorlane::AABB getAABB() { return mWidgetMgr.getBoundingArea(); }
    NotificationState getState() const { return mState; }
    // Sliding out always starts from the fully-in pose.
    void setState(NotificationState state);

    virtual NotificationState update(float dt);
    // Into a started batch, which the caller flushes.
    virtual void draw(Vorlane::SpriteBatch& batch) { mWidgetMgr.drawAll(batch); }
    // Without a label the request is logged and dropped; the banner stays hidden.
    virtual void goNotify(const std::string& text, float duration);
    virtual void goNotify(const std::string& text, float duration, Vorlane::Vector2 position);
    virtual void goToNextState();
    virtual void reloadFonts() { mWidgetMgr.reloadFonts(); }
    virtual void reloadWidgets();
    virtual void touchDown(int fingerId, Vorlane::Vector2 position) { mWidgetMgr.touchDown(fingerId, position); }
    virtual void touchMoved(int fingerId, Vorlane::Vector2 position, Vorlane::Vector2 previous) {
        mWidgetMgr.touchMoved(fingerId, position, previous);
    }
    virtual void touchUp(int fingerId, Vorlane::Vector2 position) { mWidgetMgr.touchUp(fingerId, position); }
    // After every successful layout load.
    virtual void widgetsLoaded() {}

protected:
    void _finishedLoadingWidgets(void* result);
    void _applyTransitionBehavior(const NotificationTransitionBehavior& behavior);
    // Puts the banner at its resting point and starts the slide-in.
    void _startSlideIn(float duration);

    Vorlane::WidgetManager mWidgetMgr;
    // Not owned; null until the layout names it.
    Vorlane::Widget_Label* mTextLabel;
    NotificationTransitionBehavior mTransitionIn;
    Vorlane::Vector2 mBaseScale;
    Vorlane::Vector2 mBasePosition;
    float mStateTime;
    float mDuration;
    NotificationState mState;
    std::string mLayoutFile;
    // -1: the label is the layout's only widget.
    int mTextLabelId;
};

}  // namespace Cascadoria
