/*
 * Shows a widget layout as a banner that goes from hidden through sliding in, showing and sliding
 * out, then back to hidden. The layout must have loaded through buildUI before goNotify can fill
 * the label and start the slide. update then drives the cycle and applies the curves to the root
 * node. mStateTime is the one clock: it runs up while sliding in and showing, and down while
 * sliding out, so the same curves serve both ways.
 */
#include "Notifications/Notification.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Node.h"
#include "Text/BitmapFont.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

// The longest curve decides; without curves the length is 0 and the slide-in ends on its first
// update.
void Notification::NotificationTransitionBehavior::calcTransitionLength() {
    length = 0.0f;
    for (const SharedPtr<Curve>* curve : {&posXCurve, &posYCurve, &angleCurve, &scaleXCurve, &scaleYCurve, &extraCurve}) {
        if (*curve) {
            length = std::max(length, (*curve)->getLastTime());
        }
    }
}

Notification::Notification()
    : mWidgetMgr(this, ScreenCoord::getScreenResolution()),
      mTextLabel(nullptr),
      mStateTime(0.0f),
      mDuration(0.0f),
      mState(NS_HIDDEN),
      mTextLabelId(-1) {}

Notification::~Notification() { mWidgetMgr.clearAndDestroyAllWidgets(); }

void Notification::buildUI(const std::string& file) {
    // Stored first, since the load callback names it in errors and reloadWidgets loads from it
    // again.
    mLayoutFile = file;
    WidgetHelper::loadWidgetsXML(file, &mWidgetMgr, makeMemberCallback(this, &Notification::_finishedLoadingWidgets));
}

void Notification::_finishedLoadingWidgets(void* result) {
    if (!static_cast<WidgetHelper::FinishedLoadingWidgetsParameters*>(result)->success) {
        Logger::printf("VORLANE", Logger::ERROR, "Notification layout %s did not load\n", mLayoutFile.c_str());
        return;
    }
    // An id set earlier is looked up again, since a reload has replaced the widgets.
    if (mTextLabelId >= 0) {
        setTextLabelWithWidgetID(static_cast<unsigned int>(mTextLabelId));
    } else {
        // Without an id, the label is found only when the root has a single child that has none
        // itself.
        const Node* only = static_cast<const Node*>(mWidgetMgr.getRootNode()->getChild());
        if (only && !only->getSibling() && !only->getChild()) {
            Widget* widget = mWidgetMgr.getWidget(static_cast<const Widget*>(only)->getWidgetNameAsInt());
            mTextLabel = widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
        }
    }
    widgetsLoaded();
}

void Notification::setTextLabelWithWidgetID(unsigned int id) {
    mTextLabelId = static_cast<int>(id);
    Widget* widget = mWidgetMgr.getWidget(mTextLabelId);
    mTextLabel = widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
    if (!mTextLabel) {
        Logger::printf("VORLANE", Logger::ERROR, "Notification layout %s has no label %u; it cannot show text\n",
                       mLayoutFile.c_str(), id);
    }
}

void Notification::setState(NotificationState state) {
    mState = state;
    // Sliding out runs down to 0, so it has to start from the full length.
    if (state == NS_TRANSITION_OUT) {
        mStateTime = mTransitionIn.length;
    }
}

void Notification::goNotify(const std::string& text, float duration) {
    if (!mTextLabel || !mTextLabel->getFont()) {
        Logger::printf("VORLANE", Logger::ERROR, "Notification %s has no label to show \"%s\"; it stays hidden\n",
                       mLayoutFile.c_str(), text.c_str());
        return;
    }
    const BitmapFont& font = *mTextLabel->getFont();
    const Vector2 inner = mTextLabel->getSize() - Vector2(mTextLabel->getTotalPaddingH(), mTextLabel->getTotalPaddingV());
    const float screenWidth = ScreenCoord::getScreenResolution().x;
    const float lineHeight = std::max(font.getLineHeight(), 1.0f);
    // The target line height is 20 or 42 before the language factor. At width 576 wide is 0.5, so
    // the factor is 0.9 and the height 37.8, or 0.65 and 27.3 in Japanese.
    float scale = (screenWidth < 384.0f ? 20.0f : 42.0f) / lineHeight;
    const float wide = getInterpVal(screenWidth, 384.0f, 768.0f);
    scale *= TextManager::getCurrentLanguage() == JAPANESE ? 0.5f + 0.3f * wide : 0.8f + 0.2f * wide;
    float fitted = scale;
    mTextLabel->setText(font.wrapStringInSize(fitted, text, scale, inner));
    mTextLabel->setTextScale(fitted);
    mBaseScale = mTransitionIn.scale;
    _startSlideIn(duration);
}

// mStateTime is left as it is: 0 after a finished slide-out, or partway through one, where the
// banner turns back from its present place.
void Notification::_startSlideIn(float duration) {
    mDuration = duration;
    mBasePosition = mTransitionIn.position;
    mWidgetMgr.getRootNode()->setLocalPosition(mBasePosition);
    mState = NS_TRANSITION_IN;
}

void Notification::goNotify(const std::string& text, float duration, Vector2 position) {
    goNotify(text, duration);
    // Comes after goNotify, because _startSlideIn resets mBasePosition to the transition's.
    mBasePosition = position;
    mWidgetMgr.getRootNode()->setLocalPosition(position);
}

void Notification::_applyTransitionBehavior(const NotificationTransitionBehavior& behavior) {
    const AABB box = getAABB();
    const Vector2 size = box.max - box.min;
    Node* root = mWidgetMgr.getRootNode();
    // Curve values count in box sizes from the base: at base y 50 and height 120, a value of -1
    // gives -70.
    Vector2 position = mBasePosition;
    if (behavior.posXCurve) {
        position.x = mBasePosition.x + size.x * behavior.posXCurve->evaluate(mStateTime);
    }
    if (behavior.posYCurve) {
        position.y = mBasePosition.y + size.y * behavior.posYCurve->evaluate(mStateTime);
    }
    root->setLocalPosition(position);
    if (behavior.angleCurve) {
        root->setLocalAngle(behavior.angleCurve->evaluate(mStateTime));
    }
    Vector2 factors = mBaseScale;
    if (behavior.scaleXCurve) {
        factors.x = behavior.scaleXCurve->evaluate(mStateTime);
        root->setLocalScale(factors * mBaseScale);
    }
    if (behavior.scaleYCurve) {
        factors.y = behavior.scaleYCurve->evaluate(mStateTime);
        root->setLocalScale(factors * mBaseScale);
    }
}

Notification::NotificationState Notification::update(float dt) {
    mWidgetMgr.update(dt);
    switch (mState) {
        case NS_TRANSITION_IN:
            // Applied before the time test, so the end pose is set before the state changes.
            _applyTransitionBehavior(mTransitionIn);
            if (mStateTime < mTransitionIn.length) {
                mStateTime += dt;
            } else {
                goToNextState();
            }
            break;
        case NS_TRANSITION_OUT:
            if (mStateTime > 0.0f) {
                _applyTransitionBehavior(mTransitionIn);
                mStateTime -= dt;
            } else {
                goToNextState();
            }
            break;
        case NS_SHOWING:
            mStateTime += dt;
            // With a negative duration the banner stays up until something else calls
            // goToNextState or setState.
            if (mDuration >= 0.0f && mStateTime > mDuration) {
                goToNextState();
            }
            break;
        case NS_HIDDEN:
            break;
    }
    return mState;
}

void Notification::goToNextState() {
    switch (mState) {
        case NS_TRANSITION_IN:
            mState = NS_SHOWING;
            mStateTime = 0.0f;
            break;
        case NS_SHOWING:
            mState = NS_TRANSITION_OUT;
            mStateTime = mTransitionIn.length;
            break;
        case NS_TRANSITION_OUT:
            mState = NS_HIDDEN;
            mStateTime = 0.0f;
            break;
        // A call while hidden does nothing, so a late one cannot reopen the banner.
        case NS_HIDDEN:
            break;
    }
}

void Notification::reloadWidgets() {
    // Cleared before the widgets go, so goNotify refuses instead of using a destroyed label until
    // loading finishes.
    mTextLabel = nullptr;
    mWidgetMgr.clearAndDestroyAllWidgets();
    Logger::printf("VORLANE", Logger::DEBUG, "Reloading Widgets: %s\n", mLayoutFile.c_str());
    buildUI(mLayoutFile);
}

}  // namespace Cascadoria
