#include "Screens/ScreenManager.h"

#include "Graphics/ScreenCoord.h"

namespace Vorlane {

std::multimap<unsigned int, CallbackPtr> ScreenManager::mLoaderFunctions;
unsigned int ScreenManager::mFlushMethod = 0;
unsigned int ScreenManager::mLayerCount = 1;
CallbackPtr ScreenManager::mPostUpdateCallback;
CallbackPtr ScreenManager::mPostDrawCallback;
CallbackPtr ScreenManager::mTouchFirstResponderCallback;

void ScreenManager::update(float dt) {
    if (mPostUpdateCallback) {
        mPostUpdateCallback->invoke(&dt);
    }
}

void ScreenManager::draw(DrawMode mode) {
    if ((mode & DrawPostCallback) && mPostDrawCallback) {
        mPostDrawCallback->invoke(nullptr);
    }
}

bool ScreenManager::_offerToFirstResponder(int eventType, Vector2 position, Vector2 previousPosition, int touchId) {
    if (!mTouchFirstResponderCallback) {
        return true;
    }
    TouchFirstResponderParamameters parameters = {eventType, position, previousPosition, touchId, false};
    mTouchFirstResponderCallback->invoke(&parameters);
    return !parameters.consumed;
}

void ScreenManager::touchDown(int finger, Vector2 position) {
    _offerToFirstResponder(0, position * ScreenCoord::getScreenResolution(), Vector2(), finger);
}

void ScreenManager::touchUp(int finger, Vector2 position) {
    _offerToFirstResponder(2, position * ScreenCoord::getScreenResolution(), Vector2(), finger);
}

void ScreenManager::touchMoved(int finger, Vector2 position, Vector2 previousPosition) {
    Vector2 resolution = ScreenCoord::getScreenResolution();
    _offerToFirstResponder(1, position * resolution, previousPosition * resolution, finger);
}

void ScreenManager::scrollWheelUp() { _offerToFirstResponder(3, Vector2(), Vector2(), 0); }

void ScreenManager::scrollWheelDown() { _offerToFirstResponder(4, Vector2(), Vector2(), 0); }

void ScreenManager::backButtonOnRemotePressed() { _offerToFirstResponder(5, Vector2(), Vector2(), 0); }

void ScreenManager::commitScreenChanges() { mFlushMethod = 0; }

void ScreenManager::addScreenLoader(CallbackPtr loader, unsigned int priority) {
    mLoaderFunctions.insert(std::make_pair(priority, loader));
}

void ScreenManager::setDrawLayerCount(unsigned int count) { mLayerCount = count; }

void ScreenManager::setPostUpdateCallback(CallbackPtr callback) { mPostUpdateCallback = callback; }

void ScreenManager::setPostDrawCallback(CallbackPtr callback) { mPostDrawCallback = callback; }

void ScreenManager::setTouchFirstResponderCallback(CallbackPtr callback) { mTouchFirstResponderCallback = callback; }

}  // namespace Vorlane
