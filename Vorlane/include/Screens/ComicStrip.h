#pragma once

#include "Containers/SharedPtr.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "Utilities/PropertyList.h"

#include <memory>
#include <vector>

namespace Vorlane {

class SpriteBatch;
class Texture;
class Transition;

// A cut-scene of still pictures (panels) laid side by side, one screen width apart. Its own
// camera pans over each panel from a start to an end rectangle between two pauses; sounds
// fire at given times into the panel, the camera may shake once, and a transition may cover
// the change to the next panel. A touch skips ahead. Its screen starts it with one
// handleTouch(), then updates and draws it every frame until update() reports the end.
class ComicStrip {
public:
    // No transition.
    static constexpr int NoTransition = -1;

    ComicStrip();
    ~ComicStrip();
    ComicStrip(const ComicStrip&) = delete;
    ComicStrip& operator=(const ComicStrip&) = delete;

    void addPanel(SharedPtr<Texture> texture);
    void addPanel(SharedPtr<Texture> texture, PropertyList properties);

    // 0 when ignored (a transition runs), else the result of the step taken.
    int handleTouch();
    // 1, or 0 when no panel is left.
    int advancePanel();
    // True once the strip has ended.
    bool update(float dt);
    // Inside the caller's batch; leaves it started again after a transition.
    void draw(SpriteBatch& batch);

    int getPanelCount() const { return mPanelCount; }
    // -1 before the first panel is shown.
    int getPanelOnShow() const { return mNextPanel - 1; }
    float getPanelTime() const { return mPanelTime; }
    // Pixels.
    const Vector2& getPanelPosition(int panel) const;
    int getPanelTransition(int panel) const;
    int getPanelSoundCount(int panel) const;
    // Null when none runs.
    Transition* getTransition() const { return mTransition.get(); }
    const Camera& getCamera() const { return mCamera; }
    const CameraController& getController() const { return mController; }

private:
    bool _hasPanel(int panel) const { return panel >= 0 && panel < mPanelCount; }
    // The panel on show's transition, when it has one that the default loader knows and none
    // has run for this showing yet; false otherwise.
    bool _startPanelTransition();
    void _updateTransition(float dt);
    void _playDueSound();
    void _shakeWhenDue();
    void _readSounds(const PropertyList& properties);

    int mPanelCount;
    int mNextPanel;
    float mPanelTime;
    std::vector<SharedPtr<Texture> > mTextures;
    std::vector<Vector2> mPositions;
    std::vector<Vector2> mSizes;
    std::vector<Rect> mStartRects;
    std::vector<Rect> mEndRects;
    std::vector<float> mPrePauses;
    std::vector<float> mPostPauses;
    std::vector<float> mDurations;
    std::vector<int> mTransitionKinds;
    std::vector<float> mTransitionLengths;
    // Every panel's sounds, in panel order.
    std::vector<int> mSoundGroups;
    std::vector<float> mSoundDelays;
    std::vector<int> mSoundCounts;
    std::vector<int> mCameraShakes;
    std::vector<float> mCameraShakeDelays;
    // The panel on show's first sound in the flat lists, and how many of its sounds played.
    int mFirstSound;
    int mSoundsPlayed;
    // Set once the panel on show has started its transition, so that a last panel's
    // transition runs once and not again after the strip has ended.
    bool mTransitionStarted;
    Camera mCamera;
    CameraController mController;
    std::unique_ptr<Transition> mTransition;
};

}  // namespace Vorlane
