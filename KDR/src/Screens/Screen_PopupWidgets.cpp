// The results popup's layout: button texts, headline, score rows, callout lines, the found
// collectible, the challenge text, the mystery star bar, the rest positions that the reveal
// starts from, and the curves that start it.
#include "Screens/Screen_Popup.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Text/StringHelper.h"

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The order is fixed: _finishedLoadingWidgets asks for these curves by index. _curveLoadCallback
// compares arriving names with the same strings, so a path changed anywhere but here would not be
// counted.
const char* const kCurvePaths[] = {"/Curves/ease_in_out.xml", "/Curves/ease_out.xml",
                                   "/Curves/one_to_one_bounce_fade.xml"};

// The challenge flag matters for kinds 1 and 2 only. Any other kind gets the plain layout, with or
// without a challenge.
const char* layoutFile(int characterKind, bool challenge) {
    switch (characterKind) {
        case 1:
            return challenge ? "/Data/SN_Popup_BartleChallenge.xml" : "/Data/SN_Popup_Bartle.xml";
        case 2:
            return challenge ? "/Data/SN_Popup_MysteryChallenge.xml" : "/Data/SN_Popup_Mystery.xml";
        default:
            return "/Data/SN_Popup.xml";
    }
}

// Picks the languages for which _correctLayout moves and widens the like button and its label.
// Other languages keep the layout's own placement.
bool likeLabelLanguage() {
    switch (TextManager::getCurrentLanguage()) {
        case RUSSIAN:
        case DUTCH:
        case GERMAN:
        case JAPANESE:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Only starts the layout load. Everything that touches a widget waits for _finishedLoadingWidgets,
// because the widgets do not exist before then.
void Screen_Popup::_buildUI() {
    WidgetHelper::loadWidgetsXML(layoutFile(mCharacterKind, mChallengeID >= 0), mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_Popup::_finishedLoadingWidgets));
}

// Fills the loaded layout in an order that matters: texts and star art first, then position
// corrections, then the copy of the rest positions, then scores and callouts. The callout lines
// are pushed in the order bonus time, high score, found collectible, unlocked pack. If
// _layoutBuilt reports failure nothing else runs, so no curves are requested and this path never
// reaches stage 1.
void Screen_Popup::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    // Without a pack name the continue button is switched off, though it still gets its text
    // below.
    if (GameSettings::currentLevelPackName.empty()) {
        if (Widget* next = _widget(1)) {
            next->setEnabled(false);
        }
    }
    _labelContinueButton();
    if (mCharacterKind == 2) {
        _setupMysteryStars();
    }
    _setText(7, "Stars: " + StringHelper::intToStr(mStars));
    // Read after _setupMysteryStars, which may have given label 17 the size of a template. Reading
    // it earlier would store the layout's size instead.
    if (Widget* slot = _widget(17)) {
        mLayoutVectors[0] = slot->getSize();
    }
    mLayoutVectors[1] = _position(24);
    if (_widget(200)) {
        mLayoutVectors[2] = _position(200);
    }
    // The corrections must come before the copy: _takeRestPositions stores where widgets stand
    // now, and the reveal would otherwise start from uncorrected places.
    _correctLayout();
    _takeRestPositions();
    // Scores are worked out before _addBonusTimeLines, which adds a second to mParTime. Swapping
    // the two calls would feed the longer par time to the score calculation.
    _writeTitleAndScores();
    _addBonusTimeLines();
    if (mCollectibleID != -1) {
        _showCollectible();
    }
    if (mChallengeID >= 0 && !GameSettings::currentLevelIsMyst) {
        _showChallengeDescription();
    }
    if (Widget_Label* callout = _getLabel(26)) {
        mMessageColor = callout->getTextDisplayColor();
    }
    _announceUnlockedPack();
    // The pack's row is read after the layout: without it the layout's picture stays.
    Widget_Label* tile = _getLabel(23);
    if (tile && !mTileTextureName.empty()) {
        tile->setBGTexture(_texture("/Textures/" + mTileTextureName + ".jpg"));
    }
    // A theme replaces the picture of all three stars, but only for kind 0. The texture is fetched
    // once and shared by the three labels.
    if (!GameSettings::themeSuffix.empty() && mCharacterKind == 0) {
        const SharedPtr<Texture> duck = _texture(GameSettings::appendDuckSuffix("/Textures/LRS_DUCK_SUCCESS") + ".png");
        for (int id = 20; id <= 22; ++id) {
            if (Widget_Label* star = _getLabel(id)) {
                star->setBGTexture(duck);
            }
        }
    }
    if (mCharacterKind == 1) {
        // Widgets 55 and 56 take their height from widget 51, the second one with a negative sign,
        // while their widths stay. If 51 is missing, both end up with height zero.
        const float height = _widget(51) ? _widget(51)->getSize().y : 0.0f;
        if (Widget* top = _widget(55)) {
            top->setBaseSize(Vector2(top->getBaseSize().x, height));
        }
        if (Widget* bottom = _widget(56)) {
            bottom->setBaseSize(Vector2(bottom->getBaseSize().x, -height));
        }
    }
    mShowLikeButton = false;
    // Requested once the layout is filled in, because the third arrival sets stage 1 and the
    // reveal needs the stored positions and colours by then.
    const CallbackPtr arrived = makeMemberCallback(this, &Screen_Popup::_curveLoadCallback);
    CurveManager::getManager()->getCurve(&mEaseInOutCurve, kCurvePaths[0], arrived);
    CurveManager::getManager()->getCurve(&mEaseOutCurve, kCurvePaths[1], arrived);
    CurveManager::getManager()->getCurve(&mBounceFadeCurve, kCurvePaths[2], arrived);
    _requestLikeCount();
}

// Counts arrivals by name, in whatever order they come; a name outside the list adds nothing. With
// three paths, the count passes 2 on the third arrival, and the stage clock starts at zero.
void Screen_Popup::_curveLoadCallback(void* parameters) {
    const auto* delivered = static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    for (const char* path : kCurvePaths) {
        if (delivered && delivered->name == path) {
            ++mCurvesLoaded;
            break;
        }
    }
    if (mCurvesLoaded > 2) {
        mStage = 1;
        mStageTime = 0.0f;
    }
}

// An ordinary level keeps the layout's button text unless a challenge is being played. For bonus
// and secret levels the order of the tests decides: LN_SB3 gives CREDITS even when it is also
// secret, and a secret level gives MAIN_MENU whatever its pack. For kind 2, _setupMysteryStars
// overwrites the result afterwards.
void Screen_Popup::_labelContinueButton() {
    Widget_PushButton* next = _getPushButton(1);
    if (!next) {
        return;
    }
    const std::string& pack = GameSettings::currentLevelPackName;
    if (!GameSettings::currentLevelIsBonus && !GameSettings::currentLevelIsSecret) {
        if (mChallengeID >= 0) {
            next->setDisplayText(TextManager::getString("CHALLENGES"));
        }
    } else if (GameSettings::currentLevelName == "LN_SB3") {
        next->setDisplayText(TextManager::getString("CREDITS"));
    } else if (GameSettings::currentLevelIsSecret) {
        next->setDisplayText(TextManager::getString("MAIN_MENU"));
    } else if (pack == "LP_BONUS_BARTLE") {
        next->setDisplayText(TextManager::getString("CHALLENGES"));
    } else if (pack == "LP_BONUS" || pack == "LP_BONUS_MOON") {
        next->setDisplayText(TextManager::getString("COLLECTION"));
    } else {
        next->setDisplayText(TextManager::getString("LEVELS"));
    }
}

// Prepares the star display for kind 2. The running total and the button text are set for every
// star type; the artwork is changed only for types 1 and 2, and only if labels 17 and 20 both
// exist.
void Screen_Popup::_setupMysteryStars() {
    mBonusLabelPos = _position(272);
    if (Widget_Label* total = _getLabel(271)) {
        mBonusTextColor = total->getTextDisplayColor();
        mBonusTextScale = total->getTextScale();
        total->setText(StringHelper::intToStr(mTotalMysteryStars));
    }
    if (Widget_PushButton* next = _getPushButton(1)) {
        next->setDisplayText(TextManager::getString("COLLECTION"));
    }
    Widget_Label* slot = _getLabel(17);
    Widget_Label* star = _getLabel(20);
    if (!slot || !star || (mStarType != 1 && mStarType != 2)) {
        return;
    }
    // Hidden art is borrowed from template labels: 210 and 211 for type 1, 220 and 221 for type 2.
    // A missing template leaves the layout's own picture in place.
    Widget_Label* slotTemplate = _getLabel(mStarType == 2 ? 220 : 210);
    Widget_Label* starTemplate = _getLabel(mStarType == 2 ? 221 : 211);
    if (slotTemplate) {
        slot->setBaseSize(slotTemplate->getBaseSize());
        slot->setBGTexture(slotTemplate->getBGTexture());
    }
    if (starTemplate) {
        star->setBGTexture(starTemplate->getBGTexture());
    }
    if (mStarType != 2) {
        return;
    }
    // Builds the row of ten for type 2. Labels 230 to 239 become empty slots that look like label
    // 17, and each gets a copy of star 20 on top, named 250 to 259. For k = 3, place 233 carries
    // star 253. The copies are made after the star took its template texture, so they inherit it.
    // A missing place is skipped together with its star.
    for (int k = 0; k < 10; ++k) {
        Widget_Label* place = _getLabel(230 + k);
        if (!place) {
            continue;
        }
        place->setBaseSize(slot->getBaseSize());
        place->setLayer(slot->getLayer());
        place->setBGTexture(slot->getBGTexture());
        auto* copy = new Widget_Label(*star);
        copy->setName(StringHelper::intToStr(250 + k));
        copy->setLocalPosition(place->getLocalPosition());
        copy->setLayer(star->getLayer());
        mWidgetManager->addWidget(copy, 1);
    }
    // The originals served as patterns and are now moved away, leaving the ten copies as the
    // visible row.
    slot->setLocalPosition(_screenPoint(-1.0f, -1.0f));
    star->setLocalPosition(_screenPoint(-1.0f, -1.0f));
}

void Screen_Popup::_correctLayout() {
    const float height = ScreenCoord::getScreenResolution().y;
    const bool tiltBonus = mIsBonusLevel && !mIsMysteryLevel;
    // Only the height changes; each widget keeps its own x. On a screen 1000 high, both land at y
    // = 650.
    if (tiltBonus) {
        for (int id : {0, 1}) {
            _place(id, Vector2(_position(id).x, 0.65f * height));
        }
    }
    if (tiltBonus || mCharacterKind == 1) {
        // Moves the first two score rows halfway towards the row below, and their values 12 and 13
        // with them. With rows at 300, 200 and 100, the first goes to 250 and the second to 150,
        // while the third stays. Both heights are computed before anything moves, so neither
        // depends on a row that has already shifted.
        const float first = (_position(8).y + _position(9).y) / 2.0f;
        const float second = (_position(9).y + _position(10).y) / 2.0f;
        _place(8, Vector2(_position(8).x, first));
        _place(12, Vector2(_position(12).x, first));
        _place(9, Vector2(_position(9).x, second));
        _place(13, Vector2(_position(13).x, second));
    }
    // The button takes its x from the headline and its y from the like label; the label takes its
    // x from widget 16 and keeps its y. Only the horizontal scale grows. Clearing
    // mEnlargeLikeLabel records that the label has been given its width here.
    if (likeLabelLanguage()) {
        mEnlargeLikeLabel = false;
        if (Widget* button = _widget(500)) {
            button->setLocalPosition(Vector2(_position(5).x, _position(501).y));
            button->setLocalScale(Vector2(1.6f, 1.0f));
        }
        if (Widget* label = _widget(501)) {
            label->setLocalPosition(Vector2(_position(16).x, label->getLocalPosition().y));
            label->setLocalScale(Vector2(2.0f, 1.0f));
        }
    }
}

// Stores widgets 0 to 3 in slots 3 to 6, so widget n is found at slot n + 3. Slot 9 is written
// only when a challenge is set, so it holds no position otherwise.
void Screen_Popup::_takeRestPositions() {
    for (int i = 0; i < 4; ++i) {
        mLayoutVectors[3 + i] = _position(i);
    }
    if (mChallengeID >= 0) {
        mLayoutVectors[9] = _position(291);
    }
    mLayoutVectors[11] = _position(500);
    mLayoutVectors[12] = _position(501);
    // Uses the x of widget 2, stored in slot 5 by the loop above, so it has to follow that loop.
    // The y is one and a half screen heights: 1200 on a screen 800 high.
    mLayoutVectors[10] = Vector2(mLayoutVectors[5].x, 1.5f * ScreenCoord::getScreenResolution().y);
}

// For kind 2 the headline knows only success or failure: star type 2 needs all ten stars, other
// types exactly one. Other kinds follow mStars, and a value outside 1 to 3 keeps ZERO_STAR_WIN.
void Screen_Popup::_writeTitleAndScores() {
    const char* title = "ZERO_STAR_WIN";
    if (mCharacterKind == 2) {
        const bool won = mStarType == 2 ? mMysteryStars == 10 : mStars == 1;
        title = won ? "THREE_STAR_WIN" : "TRY_AGAIN";
    } else if (mStars == 1) {
        title = "ONE_STAR_WIN";
    } else if (mStars == 2) {
        title = "TWO_STAR_WIN";
    } else if (mStars == 3) {
        title = "THREE_STAR_WIN";
    }
    _setText(5, TextManager::getString(title));
    // Both times lose their fractions here, so 59.9 seconds counts as 59. The first three results
    // fill labels 12 to 14 and the fourth is the total. That total goes to mScore while label 15
    // is emptied; a shorter result gives a total of 0.
    const std::vector<int> scores = GameSettings::calculateScores(static_cast<int>(mPlayTime),
                                                                  static_cast<int>(mParTime), mStars, mDrops);
    for (size_t i = 0; i < 3 && i < scores.size(); ++i) {
        _setText(12 + static_cast<int>(i), StringHelper::intToStr(scores[i]));
    }
    if (Widget_Label* total = _getLabel(15)) {
        total->clearText();
    }
    mScore = scores.size() > 3 ? scores[3] : 0;
}

// Drops the fraction of the difference, then splits it into minutes and two-digit seconds. A par
// time of 91 and a play time of 25.5 leave 65.5, cut to 65 and shown as 1:05. Less than one full
// second gives an empty string, which the caller takes as no bonus.
std::string Screen_Popup::bonusTimeText(float playTime, float parTime) {
    const int left = static_cast<int>(parTime - playTime);
    // A whole number of minutes left is time left too.
    if (left <= 0) {
        return std::string();
    }
    const int seconds = left % 60;
    const std::string secondsText = (seconds <= 9 ? "0" : "") + StringHelper::intToStr(seconds);
    return TextManager::getString("BONUS_TIME") + ": " + StringHelper::intToStr(left / 60) + ":" + secondsText;
}

void Screen_Popup::_addBonusTimeLines() {
    // Changes the member itself, so each further call would add another second. It happens before
    // the mystery check, so mystery levels get the longer par time too.
    mParTime += 1.0f;
    if (GameSettings::currentStoryline == SL_Mystery) {
        return;
    }
    const std::string bonus = bonusTimeText(mPlayTime, mParTime);
    if (!bonus.empty()) {
        mMessages.push_back(bonus);
        // Describes whichever line is last in mMessages. It stays true only if the bonus time ends
        // the list, since every later line sets it back to false.
        mFadeLastMessage = true;
    }
    if (mIsHiScore) {
        mMessages.push_back(TextManager::getString("HI_SCORE"));
        mFadeLastMessage = false;
    }
}

void Screen_Popup::_showCollectible() {
    {
        // The id is looked up in the food table or the collectible table, depending on
        // mBartleCollectible. If there is no such row, the layout's picture remains.
        DatabaseIterator row(CollectibleFieldNames[CI_Basename], mBartleCollectible ? FoodInfoTable : CollectibleInfoTable,
                             isParameter(CollectibleFieldNames[CI_ID]), {Property(mCollectibleID)});
        if (row.next()) {
            if (Widget_Label* icon = _getLabel(27)) {
                icon->setBGTexture(_texture("/Textures/" + row.getStringAtIndex(0) + ".png"));
            }
        }
    }
    // Only a new find gets a callout line. One already owned is shown with its icon at half
    // strength and adds no message.
    if (mIsNewCollectible) {
        mMessages.push_back(fillIn(TextManager::getString("FOUND"), mCollectibleName, MESSAGE_TEXT_LIMIT));
        mFadeLastMessage = false;
    } else {
        _blend(27, Color(0.5f, 0.5f, 0.5f, 0.5f));
    }
    if (Widget_Label* text = _getLabel(28)) {
        mCollectibleTextColor = text->getTextDisplayColor();
    }
}

void Screen_Popup::_showChallengeDescription() {
    // Both labels are made visible but with fully transparent text, so they can be faded in
    // without appearing early.
    for (int id : {40, 41}) {
        _textColour(id, Color(0, 0, 0, 0));
        _show(id, true);
    }
    bool available = false;
    PropertyList values;
    const std::string text = GameSettings::getChallengeResultsDescription(mChallengeID, available, values);
    Widget_Label* description = _getLabel(41);
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    if (!description || !font) {
        Logger::printf("KDR", Logger::ERROR, "Screen_Popup: no label 41 or font \"normal\" for the challenge text\n");
        return;
    }
    // The same scale serves for wrapping and for drawing. If they differed, the line breaks would
    // no longer fit the label's width.
    const float scale = 0.9f * _bodyTextScale(*font);
    description->setText(font->wrapString(text, scale, description->getSize().x));
    description->setTextScale(scale);
}

// Announces a newly unlocked pack once. The row must be of pack type 0 with its alert flag still
// 0; the flag is then set to 1, so the next win finds no row and stays silent.
void Screen_Popup::_announceUnlockedPack() {
    if (mStars <= 0 || !mAttemptPackUnlock) {
        return;
    }
    int id = -1;
    if (!GameSettings::canUnlockNextLevelPack(id, mNewStars)) {
        return;
    }
    {
        // The values are bound by position and must keep the order of the conditions: type, id,
        // flag. The inner braces end the iterator's life before the same table is updated.
        DatabaseIterator row(LevelPackInfoFieldNames[PI_HasAlerted], LevelPackInfoTable,
                             isParameter(LevelPackInfoFieldNames[PI_PackType]) + " AND " +
                                 isParameter(LevelPackInfoFieldNames[PI_ID]) + " AND " +
                                 isParameter(LevelPackInfoFieldNames[PI_HasAlerted]),
                             {Property(0), Property(id), Property(0)});
        if (!row.next()) {
            return;
        }
    }
    mMessages.push_back(TextManager::getString("UNLOCKED"));
    mFadeLastMessage = false;
    DatabaseManager::updateEntry(LevelPackInfoTable, isParameter(LevelPackInfoFieldNames[PI_HasAlerted]),
                                 isParameter(LevelPackInfoFieldNames[PI_ID]), {Property(1), Property(id)});
}

}  // namespace Cascadoria
