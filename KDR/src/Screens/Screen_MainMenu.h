#pragma once

#include "Screens/CDScreen.h"
#include "ShowerCurtain.h"

#include "Containers/RingBuffer.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "Text/TextManager.h"
#include "Utilities/Callback.h"
#include "Utilities/MessageReceiver.h"

#include <map>
#include <string>
#include <vector>

namespace Vorlane {
class ParticleSet;
class SkeletonActor;
class Sprite;
}  // namespace Vorlane

namespace Cascadoria {

// What a load step of the menu's first visit is handed: the progress count it adds to,
// and whether it has finished or wants another call next frame.
struct LoadStepState {
    int progress;
    bool done;
};

// The title screen. On the first visit after start-up it loads the shared atlases, fonts,
// fluid textures and sounds one step per frame behind a closed shower curtain, then builds
// the menu and opens the curtain; later visits build the menu at once. Its ducks, radio and
// shower also take two hidden sequences that offer a hidden level.
class Screen_MainMenu : public CDScreen, public Vorlane::MessageReceiver {
public:
    static constexpr float MAX_PARTICLES = 50.0f;
    static constexpr float PARTICLE_TIME = 0.5f;
    static constexpr float RADIO_BOUNCE_LENGTH = 0.75f;
    static constexpr float SHOWER_BOUNCE_LENGTH = 0.75f;
    static constexpr float DUCKY_BOUNCE_LENGTH = 0.4f;
    static constexpr float TOBBLE_COOLOFF_TIME = 2.5f;

    static constexpr int MELODY_LENGTH = 6;
    static constexpr int CHEAT_LENGTH = 10;
    static constexpr int DEBUG_LENGTH = 10;
    static constexpr int NUM_NOTES = 5;
    static const int MELODY[MELODY_LENGTH];
    static const int CHEAT[CHEAT_LENGTH];
    static const int DEBUG_ORDER[DEBUG_LENGTH];

    // The languages of the old settings index, in index order.
    static const int mLanguageListCount = 10;
    static const Vorlane::Language mLanguageList[mLanguageListCount];

    struct AtlasToLoad {
        const char* path;
        // Loads the page image now instead of leaving it deferred.
        bool loadPageNow;
    };
    static const int mAtlasesToLoadCount = 22;
    static const AtlasToLoad mAtlasesToLoad[mAtlasesToLoadCount];
    // May run one past the count: the promotion atlas follows the table.
    static int mCurrentAtlas;
    static int mLoadingAlpha;

    Screen_MainMenu();
    ~Screen_MainMenu() override;

    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void backButtonOnRemotePressed() override { backKeyPressed(); }
    void backKeyPressed() override;
    void accelerometerChanged(float, float, float) override {}
    void handleFocus(Vorlane::Widget* widget, Vorlane::FocusEvent event) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    // Reads "./Data/version.txt" of the working folder into GameSettings::versionNumberString.
    void getVersionNumber();

    // The load steps; each takes a LoadStepState.
    static void _loadAtlases(void* state);
    static void _loadFonts(void* state);
    static void _loadFluidTextures(void* state);
    static void _loadSounds(void* state);
    static void _loadTobble(void* state);
    static void _loadAchievementsFromDB(void* state);
    static void _loadAchievements(void* state);
    static void _loadOutro(void* state);
    static void _updateDatabase(void* state);
    // The texture manager's record for a table atlas.
    static void _atlasLoaded(void* parameters);
    // A sprite's loaded record.
    static void _loadedHolidayLights(void* parameters);
    // A game message (category 16) to every receiver.
    static void _broadcast(unsigned int id, const Vorlane::PropertyList& properties = Vorlane::PropertyList());

    bool finishedLoading() const { return mFinishedLoading; }
    bool isFirstLoad() const { return mFirstLoad; }
    int getLoadProgress() const { return mLoadProgress; }
    int getLoadProgressTotal() const { return mLoadProgressTotal; }
    int getCurrentLoadStep() const { return mCurrentLoadStep; }
    size_t getLoadStepCount() const { return mLoadSteps.size(); }
    int getNumRazavov() const { return mNumRazavov; }
    int getSequenceMode() const { return mSequenceMode; }
    int getJumpLevel() const { return mJumpLevel; }
    int getJumpCountdown() const { return mJumpCountdown; }
    float getMenuClock() const { return mMenuClock; }
    float getCurtainProgress() const { return mCurtainProgress; }
    bool curtainIsMoving() const { return _curtainIsMoving(); }
    const Vorlane::RingBuffer<int>& getRecentPresses() const { return mRecentPresses; }
    const std::vector<Vorlane::SharedPtr<Vorlane::Texture> >& getParticleTextures() const {
        return mParticleTextures;
    }
    unsigned int getLiveParticleCount() const;
    Vorlane::WidgetManager& getWidgets() { return *mWidgetManager; }

protected:
    void _finishedLoadingWidgets(void* parameters) override;

private:
    void _goEnter();
    void _buildUI();
    void _migrateLanguage();
    void _applyStoredLanguage();
    void _placeCharacter();
    void _placeSideButtons();
    void _showCompletedDucks();
    void _showWishMarker();
    void _readSuffixes();
    void _countRazavov();
    void _setUpCurtain();
    void _createProgressBar();

    void _updateLoading();
    void _endLoading();
    void _updateRunning(float dt);
    void _animateRadio(float dt);
    void _emitNote();
    void _updateBounces(float dt);
    void _bounceWidget(int id, const Vorlane::Vector2& baseSize, float remaining, float length);

    void _drawLoading();

    void _curtainExit(float duration);
    void _curtainEnter(float duration);
    void _updateCurtain(float dt);
    bool _curtainIsMoving() const { return mCurtainDirection != 0; }

    bool _isDuck(int widgetId) const { return widgetId >= 1000 && widgetId < 1000 + mNumRazavov; }
    // Returns whether the wrong-sequence sound was played.
    bool _handleSequence(int widgetId, int press);
    void _finishSequence(int jumpLevel, const char* hero);
    void _offerHiddenLevel();
    void _widgetAction(int widgetId, bool wrongSoundPlayed);
    void _play();
    void _radioBurst(bool wrongSoundPlayed);
    void _showerBurst(bool wrongSoundPlayed);
    void _checkDebugOrder();
    static void _printRing(const Vorlane::RingBuffer<int>& ring);
    // Starts a bounce that is not running and plays its sound unless the press was wrong.
    static void _startBounce(float& timer, float length, int soundGroup, bool wrongSoundPlayed);

    void _curveLoadCallback(void* parameters);
    void _fileExistsCallback(void* parameters);
    void _spriteEventCallback(void* parameters);

    bool mLaunchEventsSent;
    bool mFirstLoad;
    Vorlane::Vector2 mRadioBasePos;
    Vorlane::Vector2 mRadioBaseSize;
    Vorlane::Vector2 mShowerBaseSize;
    Vorlane::Vector2 mDuckyBaseSize;
    std::map<int, float> mDuckyBounceTimers;
    Vorlane::SkeletonActor* mTobble;
    int mNumRazavov;
    Vorlane::SharedPtr<Vorlane::Texture> mLogoTexture;
    Vorlane::ParticleSet* mParticles;
    std::vector<Vorlane::SharedPtr<Vorlane::Texture> > mParticleTextures;
    float mNoteTimer;
    Vorlane::SharedPtr<Vorlane::Curve> mBounceCurve;
    float mRadioBounceTimer;
    float mShowerBounceTimer;
    bool mBounceCurveLoaded;
    float mMenuClock;
    float mAccelCooloff;
    float mRadioCooloff;
    ShowerCurtain mCurtain;
    float mCurtainProgress;
    float mCurtainSpeed;
    Vorlane::Vector2 mCurtainOpenPos;
    Vorlane::Vector2 mCurtainClosedPos;
    int mCurtainDirection;
    std::vector<Vorlane::CallbackPtr> mLoadSteps;
    int mCurrentLoadStep;
    int mLoadProgress;
    int mLoadProgressTotal;
    float mTobbleTouchTimer;
    bool mFinishedLoading;
    bool mMenuShownSent;
    Vorlane::RingBuffer<int> mSequence;
    int mSequenceMode;
    Vorlane::RingBuffer<int> mRecentPresses;
    int mJumpCountdown;
    int mJumpLevel;
    Vorlane::Sprite* mButtonShine;

    // The database-update exchange: -1 until its number of steps has arrived.
    static int sDatabaseUpdateSteps;
};

}  // namespace Cascadoria
