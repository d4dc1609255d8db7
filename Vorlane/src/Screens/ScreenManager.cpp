/*
 * Keeps a stack of screens and passes updates, drawing and input to them. Pushes, swaps and pops
 * are queued in mPrepList and applied at the start of an update while mFlushMethod is 0. A commit
 * either sets it to 0 at once or starts transitions, and then the first transition reaching full
 * cover does so. Because changes wait for the flush, handlers may ask for them while the stack is
 * being walked. The stack owns its screens, and mTransitions owns its transitions.
 */
#include "Screens/ScreenManager.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Screens/GameScreen.h"
#include "Screens/ScreenTrace.h"
#include "Screens/Transition.h"
#include "Screens/TransitionLoader.h"
#include "Sound/SoundManager.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <string>

namespace Vorlane {

namespace {

// The value of mCurrentTransitionPhase at start and after shutdown, before a transition has
// reported a phase.
const unsigned int kNoPhaseYet = 5;

// Offers an event to the screens from the top down until one consumes input.
template <typename Deliver>
void offerTopDown(const std::vector<GameScreen*>& stack, Deliver deliver) {
    // Testing before the decrement lets an unsigned index run down to 0: three screens give 2, 1,
    // 0, and an empty stack gives nothing.
    for (size_t index = stack.size(); index-- > 0;) {
        GameScreen* screen = stack[index];
        deliver(screen);
        // The screen is still used after its handler has run. That holds because pushes, swaps and
        // pops asked for by a handler are queued and delete nothing here.
        if (screen->consumesInput()) {
            return;
        }
    }
}

}  // namespace

// The bottom screen is at index 0 and the top one at the back.
std::vector<GameScreen*> ScreenManager::mScreenStack;
std::vector<ScreenManager::ScreenOperationDetails> ScreenManager::mPrepList;
// 0 lets the next update apply the queue; another value holds it until a commit or a full cover.
ScreenManager::ScreenChangeMethod ScreenManager::mFlushMethod = 0;
// Sorted by priority, so loaders with lower numbers are asked first and those with equal numbers
// in the order they were added.
std::multimap<unsigned int, CallbackPtr> ScreenManager::mLoaderFunctions;
std::vector<Transition*> ScreenManager::mTransitions;
unsigned int ScreenManager::mCurrentTransitionPhase = kNoPhaseYet;
// Set while a commit waits for its transitions to cover the display. It lets _updateTransitions
// notice when they end without doing so.
bool ScreenManager::mAwaitingCover = false;
unsigned int ScreenManager::mLayerCount = 1;
CallbackPtr ScreenManager::mPreUpdateCallback;
CallbackPtr ScreenManager::mPostUpdateCallback;
CallbackPtr ScreenManager::mPreDrawCallback;
CallbackPtr ScreenManager::mPostDrawCallback;
CallbackPtr ScreenManager::mTouchFirstResponderCallback;
bool ScreenManager::mBackKeyPressed = false;

void ScreenManager::addScreenLoader(CallbackPtr loader, unsigned int priority) {
    mLoaderFunctions.insert(std::make_pair(priority, loader));
}

// Removes one registration, so a loader added twice needs two calls. The return right after the
// erase matters, as the iterator is no longer valid.
void ScreenManager::removeScreenLoader(CallbackPtr loader) {
    for (auto entry = mLoaderFunctions.begin(); entry != mLoaderFunctions.end(); ++entry) {
        if (entry->second.get() == loader.get()) {
            mLoaderFunctions.erase(entry);
            return;
        }
    }
}

void ScreenManager::setDrawLayerCount(unsigned int count) { mLayerCount = count; }

void ScreenManager::setPreUpdateCallback(CallbackPtr callback) { mPreUpdateCallback = callback; }

void ScreenManager::setPostUpdateCallback(CallbackPtr callback) { mPostUpdateCallback = callback; }

void ScreenManager::setPreDrawCallback(CallbackPtr callback) { mPreDrawCallback = callback; }

void ScreenManager::setPostDrawCallback(CallbackPtr callback) { mPostDrawCallback = callback; }

void ScreenManager::setTouchFirstResponderCallback(CallbackPtr callback) { mTouchFirstResponderCallback = callback; }

void ScreenManager::beginScreenChanges(ScreenChangeMethod method) { mFlushMethod = method; }

void ScreenManager::_queue(int kind, unsigned int count, unsigned int screenName, const PropertyList& properties) {
    ScreenOperationDetails details;
    details.kind = kind;
    details.count = count;
    details.screenName = screenName;
    details.properties = properties;
    mPrepList.push_back(details);
}

void ScreenManager::pushScreen(unsigned int screenName) { pushScreen(screenName, PropertyList()); }

// Without a loader nothing could build the screen, so the request is dropped instead of failing at
// the flush.
void ScreenManager::pushScreen(unsigned int screenName, const PropertyList& properties) {
    if (mLoaderFunctions.empty()) {
        return;
    }
    _queue(ScreenOperationDetails::Push, 1, screenName, properties);
}

void ScreenManager::swapScreen(unsigned int screenName) { swapScreen(screenName, PropertyList()); }

void ScreenManager::swapScreen(unsigned int screenName, const PropertyList& properties) {
    if (mLoaderFunctions.empty()) {
        return;
    }
    _queue(ScreenOperationDetails::Swap, 1, screenName, properties);
}

void ScreenManager::popScreen() { _queue(ScreenOperationDetails::Pop, 1, 0, PropertyList()); }

// The count is taken from the stack as it is now; pushes still waiting in the queue are not part
// of it.
void ScreenManager::popAllScreens() {
    _queue(ScreenOperationDetails::Pop, static_cast<unsigned int>(mScreenStack.size()), 0, PropertyList());
}

void ScreenManager::commitScreenChanges() { mFlushMethod = 0; }

void ScreenManager::commitScreenChanges(unsigned int kind, float duration) {
    // Round brackets make a list of one kind; braces would make a list of two numbers, 1 and the
    // kind.
    _commitWithTransitions(std::vector<unsigned int>(1, kind), duration, nullptr);
}

void ScreenManager::commitScreenChanges(unsigned int kind, float duration, const PropertyList& properties) {
    _commitWithTransitions(std::vector<unsigned int>(1, kind), duration, &properties);
}

void ScreenManager::commitScreenChanges(std::vector<unsigned int> kinds, float duration) {
    _commitWithTransitions(kinds, duration, nullptr);
}

void ScreenManager::commitScreenChanges(std::vector<unsigned int> kinds, float duration,
                                        const PropertyList& properties) {
    _commitWithTransitions(kinds, duration, &properties);
}

// Kinds that yield no transition are skipped, and the rest still carry the change. The queue stays
// as it is until the first running transition covers the display. With properties null, the setup
// that takes just a duration is used.
void ScreenManager::_commitWithTransitions(const std::vector<unsigned int>& kinds, float duration,
                                           const PropertyList* properties) {
    bool created = false;
    for (unsigned int kind : kinds) {
        Transition* transition = TransitionLoader::createTransition(kind);
        if (!transition) {
            continue;
        }
        if (properties) {
            transition->setup(duration, *properties);
        } else {
            transition->setup(duration);
        }
        // The list now owns the transition; it is deleted once its round is done, or in shutdown.
        mTransitions.push_back(transition);
        created = true;
    }
    if (created) {
        mAwaitingCover = true;
        return;
    }
    // Nothing would ever release the queue: change the screens without a transition.
    std::string asked;
    for (unsigned int kind : kinds) {
        asked += (asked.empty() ? "" : ", ") + std::to_string(kind);
    }
    Logger::printf("Vorlane", Logger::ERROR,
                   "ScreenManager::commitScreenChanges - no transition of kind [%s]; screen changes applied "
                   "without a transition\n",
                   asked.c_str());
    mFlushMethod = 0;
}

// The steps run in a fixed order: queued changes, callback, back key, screens from the top down,
// callback, transitions. A cover reached at the end therefore releases the queue for the next
// update, after the covered display could be drawn.
void ScreenManager::update(float elapsedSeconds) {
    if (!mPrepList.empty() && mFlushMethod == 0) {
        _flushScreenChanges();
        // Closes the queue again after the flush. Later changes then wait for a commit, while
        // those queued before the first flush need none.
        mFlushMethod = 1;
    }
    if (mPreUpdateCallback) {
        mPreUpdateCallback->invoke(&elapsedSeconds);
    }
    if (mBackKeyPressed) {
        // Cleared before the call, so that a press deferred by the handler itself is kept for the
        // next update.
        mBackKeyPressed = false;
        if (!mScreenStack.empty()) {
            mScreenStack.back()->backKeyPressed();
        }
    }
    for (size_t index = mScreenStack.size(); index-- > 0;) {
        // The flag is true for the top screen alone.
        mScreenStack[index]->update(elapsedSeconds, index + 1 == mScreenStack.size());
    }
    if (mPostUpdateCallback) {
        mPostUpdateCallback->invoke(&elapsedSeconds);
    }
    if (!mTransitions.empty()) {
        _updateTransitions(elapsedSeconds);
    }
}

// The first transition leads: its phase is told to the screens, releases the queue and ends the
// whole round. The phases of the others are ignored, so they are deleted with it even if they have
// not finished.
void ScreenManager::_updateTransitions(float elapsedSeconds) {
    // Transitions started while the screens hear of this phase are not part of this round.
    size_t running = mTransitions.size();
    unsigned int phase = mTransitions[0]->update(elapsedSeconds);
    for (size_t index = 1; index < running; ++index) {
        mTransitions[index]->update(elapsedSeconds);
    }
    // Screens hear of a phase when it changes, not in each update it lasts.
    if (phase != mCurrentTransitionPhase) {
        for (size_t index = mScreenStack.size(); index-- > 0;) {
            mScreenStack[index]->notifyTransitionPhaseChange(phase);
        }
    }
    if (phase == Transition::PHASE_COVERED) {
        // The next update finds the queue open and changes the screens behind the cover.
        mFlushMethod = 0;
        mAwaitingCover = false;
    } else if (phase == Transition::PHASE_DONE) {
        for (size_t index = running; index-- > 0;) {
            delete mTransitions[index];
        }
        // Transitions committed during the notification were appended behind this round and stay.
        // With two running and one added, the first two go and the third becomes the leader.
        mTransitions.erase(mTransitions.begin(), mTransitions.begin() + static_cast<long>(running));
        // Without this the queue would stay closed, since no transition is left to report a cover.
        if (mAwaitingCover && mTransitions.empty()) {
            // A commit whose transitions ended without covering the display for it.
            Logger::printf("Vorlane", Logger::ERROR,
                           "ScreenManager::update - transitions ended without covering the display; "
                           "screen changes applied without a transition\n");
            mAwaitingCover = false;
            mFlushMethod = 0;
        }
    }
    mCurrentTransitionPhase = phase;
}

void ScreenManager::_flushScreenChanges() {
    // Operations queued while this runs (by loadPropertyList or enter) join the same flush.
    for (size_t index = 0; index < mPrepList.size(); ++index) {
        // A copy, since a screen that queues more operations while it loads or enters can make the
        // vector move its elements. The loop reads the size afresh each time for the same reason.
        ScreenOperationDetails details = mPrepList[index];
        if (details.kind == ScreenOperationDetails::Pop) {
            // Pops beyond the bottom of the stack do nothing in _popScreen, so a count that is too
            // high is harmless.
            for (unsigned int pop = 0; pop < details.count; ++pop) {
                _popScreen();
            }
            continue;
        }
        GameScreen* screen = _loadScreen(details.screenName);
        if (!screen) {
            Logger::printf("Vorlane", Logger::FATAL, "ERROR loading screen with name [%d], loader returned NULL.",
                           static_cast<int>(details.screenName));
            // One screen that cannot be loaded does not stop the operations behind it.
            continue;
        }
        if (details.kind == ScreenOperationDetails::Push) {
            // A push silences the sound channels before the new screen gets its properties; a swap
            // lets them play on.
            SoundManager::getInstancePtr()->stopAllSoundChannels();
            screen->loadPropertyList(details.properties);
            _pushScreen(screen);
        } else {
            screen->loadPropertyList(details.properties);
            _swapScreen(screen);
        }
    }
    mPrepList.clear();
    mFlushMethod = 0;
}

// The first loader to set a result wins and the rest are not asked. The screen must have been made
// with new, as the stack later deletes it.
GameScreen* ScreenManager::_loadScreen(unsigned int screenName) {
    // A copy, so that a loader may add or remove loaders while it is asked.
    std::vector<CallbackPtr> loaders;
    for (const auto& entry : mLoaderFunctions) {
        loaders.push_back(entry.second);
    }
    for (const CallbackPtr& loader : loaders) {
        ScreenLoaderParameters parameters = {screenName, nullptr};
        loader->invoke(&parameters);
        if (parameters.result) {
            return parameters.result;
        }
    }
    return nullptr;
}

// The new screen enters before it is on the stack, so peekTop still returns the old top during
// enter. The old top hears that it is covered before the new one takes its place.
void ScreenManager::_pushScreen(GameScreen* screen) {
    ScreenTrace::pushed(screen->getName());
    screen->enter();
    if (!mScreenStack.empty()) {
        mScreenStack.back()->beingStacked();
    }
    mScreenStack.push_back(screen);
}

void ScreenManager::_popScreen() {
    Logger::printf("Vorlane", Logger::DEBUG, "ScreenManager::_popScreen\n");
    if (mScreenStack.empty()) {
        return;
    }
    // The name is read before _deleteTop destroys the screen.
    ScreenTrace::popped(mScreenStack.back()->getName());
    _deleteTop();
    if (!mScreenStack.empty()) {
        mScreenStack.back()->regainedTop();
    }
}

void ScreenManager::_swapScreen(GameScreen* screen) {
    Logger::printf("Vorlane", Logger::DEBUG, "ScreenManager::_swapScreen - new screen: %d\n",
                   static_cast<int>(screen->getName()));
    // With an empty stack the trace shows 0 as the old screen, and the swap then works like a
    // push.
    ScreenTrace::swapped(mScreenStack.empty() ? 0u : mScreenStack.back()->getName(), screen->getName());
    // Entered while the old top still holds its textures, so that the trimming below keeps
    // what both screens use; entered once only.
    screen->enter();
    if (!mScreenStack.empty()) {
        _deleteTop();
    }
    if (!mScreenStack.empty()) {
        // The screen beneath is told that it is covered anew, though regainedTop is not called on
        // it in between.
        mScreenStack.back()->beingStacked();
    }
    mScreenStack.push_back(screen);
}

// The stack must not be empty. The screen exits while still on the stack, and the trimming comes
// after the delete, when the screen has let go of what it held.
void ScreenManager::_deleteTop() {
    GameScreen* top = mScreenStack.back();
    top->exit();
    delete top;
    mScreenStack.pop_back();
    // What only the gone screen used goes with it.
    TextureManager::getManager()->memoryWarning(false);
    SoundManager::getInstancePtr()->optimize(false);
}

void ScreenManager::draw(DrawMode mode) {
    if ((mode & DrawPreCallback) && mPreDrawCallback) {
        mPreDrawCallback->invoke(nullptr);
    }
    if (mode & DrawScreens) {
        // Layers form the outer loop, so layer 0 of every screen is drawn before layer 1 of any.
        // With screens A below B and two layers the order is A0, B0, A1, B1.
        for (unsigned int layer = 0; layer < mLayerCount; ++layer) {
            for (GameScreen* screen : mScreenStack) {
                screen->draw(static_cast<int>(layer));
            }
        }
    }
    if (mode & DrawTransitions) {
        // Drawn from last to first, so the leading transition comes out on top.
        for (size_t index = mTransitions.size(); index-- > 0;) {
            mTransitions[index]->draw();
        }
    }
    if ((mode & DrawPostCallback) && mPostDrawCallback) {
        mPostDrawCallback->invoke(nullptr);
    }
}

// Returns true if the event should go on to the screens. The first responder is asked even during
// a transition, while the screens get nothing until the transitions are gone. Event types are 0 to
// 2 for touch down, moved and up, 3 and 4 for the wheel up and down, and 5 for the remote's back
// button.
bool ScreenManager::_offerToFirstResponder(int eventType, Vector2 position, Vector2 previousPosition, int touchId) {
    if (mTouchFirstResponderCallback) {
        TouchFirstResponderParamameters parameters = {eventType, position, previousPosition, touchId, false};
        mTouchFirstResponderCallback->invoke(&parameters);
        if (parameters.consumed) {
            return false;
        }
    }
    return mTransitions.empty() && !mScreenStack.empty();
}

void ScreenManager::touchDown(int touchId, Vector2 position) {
    // Scales the position to the resolution before anyone sees it: 0.5 across a width of 800
    // becomes 400.
    position *= ScreenCoord::getScreenResolution();
    if (_offerToFirstResponder(0, position, Vector2(), touchId)) {
        offerTopDown(mScreenStack, [&](GameScreen* screen) { screen->touchDown(touchId, position); });
    }
}

void ScreenManager::touchMoved(int touchId, Vector2 position, Vector2 previousPosition) {
    Vector2 resolution = ScreenCoord::getScreenResolution();
    position *= resolution;
    previousPosition *= resolution;
    if (_offerToFirstResponder(1, position, previousPosition, touchId)) {
        offerTopDown(mScreenStack,
                     [&](GameScreen* screen) { screen->touchMoved(touchId, position, previousPosition); });
    }
}

void ScreenManager::touchUp(int touchId, Vector2 position) {
    position *= ScreenCoord::getScreenResolution();
    if (_offerToFirstResponder(2, position, Vector2(), touchId)) {
        offerTopDown(mScreenStack, [&](GameScreen* screen) { screen->touchUp(touchId, position); });
    }
}

// Goes to every screen, even below one that consumes input, and is not offered to the first
// responder. During a transition it is dropped.
void ScreenManager::touchLost(int touchId) {
    if (!mTransitions.empty()) {
        return;
    }
    for (size_t index = mScreenStack.size(); index-- > 0;) {
        mScreenStack[index]->touchLost(touchId);
    }
}

void ScreenManager::scrollWheelUp() {
    if (_offerToFirstResponder(3, Vector2(), Vector2(), 0)) {
        offerTopDown(mScreenStack, [](GameScreen* screen) { screen->scrollWheelUp(); });
    }
}

void ScreenManager::scrollWheelDown() {
    if (_offerToFirstResponder(4, Vector2(), Vector2(), 0)) {
        offerTopDown(mScreenStack, [](GameScreen* screen) { screen->scrollWheelDown(); });
    }
}

void ScreenManager::backButtonOnRemotePressed() {
    if (_offerToFirstResponder(5, Vector2(), Vector2(), 0)) {
        offerTopDown(mScreenStack, [](GameScreen* screen) { screen->backButtonOnRemotePressed(); });
    }
}

// Unlike touches, this reaches the screens during a transition and skips the first responder.
void ScreenManager::accelerometerChanged(float x, float y, float z) {
    offerTopDown(mScreenStack, [&](GameScreen* screen) { screen->accelerometerChanged(x, y, z); });
}

// Just sets a flag, so two presses before the next update count as one.
void ScreenManager::deferBackKeyPressed() { mBackKeyPressed = true; }

GameScreen* ScreenManager::peekTop() { return mScreenStack.empty() ? nullptr : mScreenStack.back(); }

unsigned int ScreenManager::getScreenCount() { return static_cast<unsigned int>(mScreenStack.size()); }

GameScreen* ScreenManager::getScreenAt(int index) {
    VORLANE_ASSERT(index >= 0 && static_cast<size_t>(index) < mScreenStack.size());
    return mScreenStack[static_cast<size_t>(index)];
}

// Searches from the bottom up; if two screens share a name, the lower one is returned.
GameScreen* ScreenManager::getScreenWithName(unsigned int screenName) {
    for (GameScreen* screen : mScreenStack) {
        if (screen->getName() == screenName) {
            return screen;
        }
    }
    return nullptr;
}

bool ScreenManager::isTransitioning() { return !mTransitions.empty(); }

void ScreenManager::recreateGraphicsContext() {
    for (GameScreen* screen : mScreenStack) {
        screen->recreateGraphicsContext();
    }
}

// Tears down without the steps of a pop: no regainedTop, no trace and no trimming. Each screen
// leaves the stack before its exit runs, so exit sees the screen below as the top. Loaders,
// callbacks and the layer count are kept.
void ScreenManager::shutdown() {
    while (!mScreenStack.empty()) {
        GameScreen* top = mScreenStack.back();
        mScreenStack.pop_back();
        top->exit();
        delete top;
    }
    for (size_t index = mTransitions.size(); index-- > 0;) {
        delete mTransitions[index];
    }
    mTransitions.clear();
    mPrepList.clear();
    mFlushMethod = 0;
    mCurrentTransitionPhase = kNoPhaseYet;
    mAwaitingCover = false;
    mBackKeyPressed = false;
}

}  // namespace Vorlane
