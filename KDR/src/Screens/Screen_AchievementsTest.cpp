/*
 * Steps an iterator through the achievement manager's map and shows the entry it stands on. Once
 * the layout has loaded, its callback looks up the labels and fills them; each press of next or
 * previous then moves the iterator, wraps at either end and redraws. These steps first go through
 * _hasCurrent, which copes with an empty map and with one filled after construction. Opening
 * lengthens the manager's notification time and closing restores it, so enter and exit must stay
 * paired.
 */
#include "Screens/Screen_AchievementsTest.h"

#include "ScreenTypes.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kNext = 0;
const int kPrevious = 1;
const int kBack = 2;
const int kReport = 3;
const int kTitle = 4;
const int kImage = 5;
const int kPreEarned = 6;
const int kEarned = 7;
const float kDescriptionScale = 0.7f;
const float kOpenDisplaySeconds = 10.0f;
const float kStandardDisplaySeconds = 3.0f;

// Wrapped to the label's width in its own font; unwrapped when it has none.
void showDescription(Widget_Label* label, const std::string& textId) {
    if (!label) {
        return;
    }
    const std::string text = TextManager::getString(textId);
    const BitmapFont* font = label->getFont();
    // The text is wrapped at the same scale the label is given below; with two different scales
    // the lines would break at the wrong width.
    label->setText(font ? font->wrapString(text, kDescriptionScale, label->getSize().x) : text);
    label->setTextScale(kDescriptionScale);
}

}  // namespace

// The initialisers rely on the declaration order of the members: manager, then map, then iterator.
// With an empty map begin() equals end(), the state _hasCurrent looks for.
Screen_AchievementsTest::Screen_AchievementsTest()
    : CDScreen(ST_AchievementsTest),
      mTitleLabel(nullptr),
      mImageLabel(nullptr),
      mPreEarnedLabel(nullptr),
      mEarnedLabel(nullptr),
      mAchievementManager(AchievementManager::getInstancePtr()),
      mAchievements(&mAchievementManager->getAchievements()),
      mCurrent(mAchievements->begin()),
      mAtFirst(true) {}

void Screen_AchievementsTest::enter() {
    _buildUI();
    mAchievementManager->setDisplayDuration(kOpenDisplaySeconds);
}

// Testing unlocks leaves nothing unlocked behind.
void Screen_AchievementsTest::exit() {
    mAchievementManager->resetAchievementProgress();
    mAchievementManager->setDisplayDuration(kStandardDisplaySeconds);
}

void Screen_AchievementsTest::_buildUI() { _loadLayout("AchievementTest"); }

void Screen_AchievementsTest::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        Logger::printf("KDR", Logger::ERROR, "Achievements test: its layout did not load; nothing is shown\n");
        return;
    }
    mTitleLabel = _getLabel(kTitle);
    mImageLabel = _getLabel(kImage);
    mPreEarnedLabel = _getLabel(kPreEarned);
    mEarnedLabel = _getLabel(kEarned);
    _updateUIForCurrentAchievement();
}

void Screen_AchievementsTest::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    switch (widgetId) {
        case kNext:
            _next();
            break;
        case kPrevious:
            _previous();
            break;
        case kBack:
            backKeyPressed();
            break;
        case kReport:
            _reportCurrent();
            break;
        default:
            break;
    }
}

// The map was empty when the screen was made and has been loaded since: start at its first.
bool Screen_AchievementsTest::_hasCurrent() {
    if (mAchievements->empty()) {
        return false;
    }
    // Inserting into a std::map leaves its iterators valid, so an end() taken while the map was
    // empty can still be compared here.
    if (mCurrent == mAchievements->end()) {
        mCurrent = mAchievements->begin();
        mAtFirst = true;
    }
    return true;
}

void Screen_AchievementsTest::_next() {
    if (!_hasCurrent()) {
        return;
    }
    ++mCurrent;
    // With entries A, B and C, next on C reaches end(), which sets the flag and leads back to A.
    mAtFirst = mCurrent == mAchievements->end();
    if (mAtFirst) {
        mCurrent = mAchievements->begin();
    }
    _updateUIForCurrentAchievement();
}

void Screen_AchievementsTest::_previous() {
    if (!_hasCurrent()) {
        return;
    }
    // begin() must not be decremented, so the first entry goes to end() and the step below lands
    // on the last one: A leads to C. A single entry leads to itself and the flag turns true again.
    if (mAtFirst) {
        mCurrent = mAchievements->end();
    }
    --mCurrent;
    mAtFirst = mCurrent == mAchievements->begin();
    _updateUIForCurrentAchievement();
}

void Screen_AchievementsTest::_reportCurrent() {
    if (!_hasCurrent()) {
        return;
    }
    mAchievementManager->reportAchievement(mCurrent->first, 100.0f, true);
    // Follows at once, so the reported entry does not stay complete while the screen is open.
    mAchievementManager->resetAchievementProgress();
}

void Screen_AchievementsTest::_updateUIForCurrentAchievement() {
    if (!_hasCurrent()) {
        return;
    }
    const Achievement& achievement = *mCurrent->second;
    if (mTitleLabel) {
        mTitleLabel->setText(TextManager::getString(achievement.mIdentifier));
    }
    if (mImageLabel) {
        mImageLabel->setBGTexture(
            TextureManager::getManager()->getTexture(achievement.mImage, CallbackPtr(), FileManager::PP_TAGGED, false));
    }
    showDescription(mPreEarnedLabel, achievement.mPreEarnedDescription);
    showDescription(mEarnedLabel, achievement.mEarnedDescription);
}

}  // namespace Cascadoria
