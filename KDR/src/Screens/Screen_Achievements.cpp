/*
 * Fills a three-column scrolling grid with one cell per achievement and opens a dialogue for the
 * pressed one. The layout supplies a model cell; once it is loaded, _buildCells copies the model,
 * _fillCells writes names and pictures, and _fitScrollArea gathers the widgets into a scroller.
 * That order matters, because each step looks up by id what the earlier one added. A cell's id
 * minus one is its index in the sorted records and in the parallel lists that _openDetail reads. A
 * separate exchange of messages decides whether the platform view button appears.
 */
#include "Screens/Screen_Achievements.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>
#include <cstdlib>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kBackButton = 0;
const int kPicture = 1;
const int kString = 101;
const int kFrame = 201;
const int kName = 301;
// Each template part has an alternate pose 99 ids above it.
const int kAlternates[] = {100, 200, 300, 400};
const int kStrip = 800;
const int kPlanetsButton = 801;
const int kDecoration = 802;
const int kLoveButton = 803;
// Ends the range of ids gathered into the scrolled content, and is the one id from 800 up whose
// lower edge counts towards the content's height.
const int kLastCounted = 828;
const int kPlatformViewButton = 900;
const int kContent = 1000;
const int kScroller = 1001;
const int kContentTop = 1002;
const int kContentPart = 1003;
const int kCellGroup = 1;

enum AchievementMessage : unsigned int { AM_OpenPlatformView = 1, AM_AskForPlatformView = 115, AM_PlatformView = 116 };

SharedPtr<Texture> fetchTexture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

void send(unsigned int id) {
    Message message(MC_GAME, id);
    BroadcastManager::getInstancePtr()->messageTx(message);
}

// How many records the grid shows: one cell per record, and no more than the ids allow.
size_t shownCount(const AchievementManager& achievements) {
    // The smaller of the two sizes keeps every index below the count valid in the sorted list,
    // even when the lists differ in length.
    const size_t count = std::min(achievements.getAchievements().size(), achievements.getSortedAchievements().size());
    if (count > Screen_Achievements::MaxAchievements) {
        Logger::printf("KDR", Logger::ERROR, "Achievements: %zu records, the grid shows the first %zu\n", count,
                       Screen_Achievements::MaxAchievements);
        return Screen_Achievements::MaxAchievements;
    }
    return count;
}

}  // namespace

Screen_Achievements::Screen_Achievements() : CDScreen(ST_Achievements), MessageReceiver(MC_GAME), mDetailOpen(false) {
    mWidgetManager->setMultiTouchEnabled(true);
}

void Screen_Achievements::enter() {
    _broadcastScreenEnter("Screen_Achievements");
    _loadLayout("Achievements");
    _playScreenMusic(1);
}

// The grid steps use these widgets without testing for null, so a single gap has to stop the whole
// grid. The alternates may be of any kind, as only their position and rotation are read, while the
// content must be a group for the cast in _fitScrollArea.
bool Screen_Achievements::_hasTemplates() const {
    const bool parts = _getPushButton(kPicture) && _getLabel(kString) && _getLabel(kFrame) && _getLabel(kName) &&
                       _getLabel(kStrip);
    bool widgets = true;
    for (int id : {100, 200, 300, 400, kDecoration, kLoveButton, kContentTop, kContentPart}) {
        widgets = widgets && mWidgetManager->getWidget(id);
    }
    Widget* content = mWidgetManager->getWidget(kContent);
    return parts && widgets && content && content->getWidgetType() == WT_GROUP;
}

void Screen_Achievements::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    if (_hasTemplates()) {
        const size_t count = shownCount(*AchievementManager::getInstancePtr());
        _buildCells(count);
        _fillCells(count);
        _fitScrollArea();
    } else {
        Logger::printf("KDR", Logger::ERROR,
                       "Achievements: the layout lacks a template of the grid (1, 101, 201, 301, 100 to 400, 800, 802, "
                       "803, 1000 as a group, 1002, 1003); no grid is built\n");
    }
    // Hidden before the question goes out, so that an answer delivered during the send can still
    // show the button.
    if (Widget* platformView = mWidgetManager->getWidget(kPlatformViewButton)) {
        platformView->setVisible(false);
    }
    send(AM_AskForPlatformView);
}

// The layout's own widgets are cell 1, so copying starts at index 1, and a count of 0 or 1 adds
// nothing. Offsets are measured from the picture, which lets each copy be placed by a single cell
// position.
void Screen_Achievements::_buildCells(size_t count) {
    Widget_PushButton* picture = _getPushButton(kPicture);
    Widget_Label* string = _getLabel(kString);
    Widget_Label* frame = _getLabel(kFrame);
    Widget_Label* name = _getLabel(kName);
    const Vector2 origin = picture->getWorldPosition();
    const Vector2 stringOffset = string->getWorldPosition() - origin;
    const Vector2 frameOffset = frame->getWorldPosition() - origin;
    const Vector2 nameOffset = name->getWorldPosition() - origin;
    // Where the string sits relative to the picture in the alternate pose; it replaces
    // stringOffset in tilted cells.
    const Vector2 tiltedString = mWidgetManager->getWidget(200)->getWorldPosition() -
                                 mWidgetManager->getWidget(100)->getWorldPosition();
    const float screenWidth = ScreenCoord::getScreenResolution().x;
    // The first column's distance from the left edge is kept on the right as well. On a screen 768
    // wide with the picture at 134, the step is (768 - 268) / 2 = 250, giving columns at 134, 384
    // and 634.
    const float columnStep = (screenWidth - 2.0f * origin.x) / 2.0f;
    // Rows follow the model's own height: with the string at 200 and the name at 400, they are 280
    // apart.
    const float rowStep = (name->getWorldPosition().y - string->getWorldPosition().y) * 1.4f;
    const Widget* templates[] = {picture, string, frame, name};
    for (size_t i = 1; i < count; ++i) {
        const int id = static_cast<int>(i) + 1;
        // Index 4, for example, has id 5 and lands in the second column of the second row.
        const Vector2 cell = origin + Vector2(static_cast<float>(i % 3) * columnStep, static_cast<float>(i / 3) * rowStep);
        // The order picture, string, frame, name must match templates and kAlternates, because the
        // loops below pair them by position and the casts rely on it. The name's text is a
        // placeholder until _fillCells sets it.
        Widget* cellWidgets[4] = {
            new Widget_PushButton(id, cell, picture->getSize(), fetchTexture("/Textures/ach_null.jpg"), false),
            new Widget_Label(id + 100, cell + stringOffset, string->getSize(), fetchTexture("/Textures/ach_string_1.png")),
            new Widget_Label(id + 200, cell + frameOffset, frame->getSize(), fetchTexture("/Textures/ach_frame.png")),
            new Widget_Label(id + 300, cell + nameOffset, name->getSize(), SharedPtr<Texture>(), "TEMP", "normal", 0.0f,
                             Widget_Label::VA_TOP, Widget_Label::HA_CENTER)};
        // About half of the copies hang askew, each by a random share of the alternate pose. One
        // amount and one direction serve all four parts, so that the cell leans as a whole.
        if (std::rand() % 2 == 0) {
            const float amount = randomRange(0.25f, 1.0f);
            const bool mirrored = std::rand() % 2 == 0;
            auto* tiltedLabel = static_cast<Widget_Label*>(cellWidgets[1]);
            tiltedLabel->setLocalPosition(cell + Vector2(mirrored ? -tiltedString.x : tiltedString.x, tiltedString.y));
            tiltedLabel->setBGTexture(fetchTexture("/Textures/ach_string_0.png"));
            // The negative width flips the string's picture to match the reversed offset and lean.
            if (mirrored) {
                const Vector2 size = tiltedLabel->getSize();
                tiltedLabel->setBaseSize(Vector2(-size.x, size.y));
            }
            for (int part = 0; part < 4; ++part) {
                const float own = templates[part]->getRotation();
                const float alternate = mWidgetManager->getWidget(kAlternates[part])->getRotation();
                // With an own angle of 0, an alternate of 10 and an amount of 0.5, the part turns
                // to 5, or to -5 when mirrored.
                cellWidgets[part]->setRotation(mirrored ? own + (own - alternate) * amount
                                                        : own + (alternate - own) * amount);
            }
        }
        static_cast<Widget_Label*>(cellWidgets[3])->setTextDisplayColor(name->getTextDisplayColor());
        for (int part = 0; part < 4; ++part) {
            cellWidgets[part]->setLayer(templates[part]->getLayer());
            mWidgetManager->addWidget(cellWidgets[part], kCellGroup);
        }
    }
}

void Screen_Achievements::_fillCells(size_t count) {
    const std::vector<Achievement>& sorted = AchievementManager::getInstancePtr()->getSortedAchievements();
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    // Dividing by the font's line height turns a wanted pixel height into a scale: a desired
    // height of 20 at 0.7 with a font line of 40 gives 0.35. The lower bound of 1 prevents a
    // division by zero, and wider screens then enlarge the result.
    float scale = CascadoriaConstants::DESIRED_TEXT_LINE_HEIGHT *
                  (TextManager::getCurrentLanguage() == RUSSIAN ? 0.825f : 0.7f) /
                  std::max(font ? font->getLineHeight() : 1.0f, 1.0f);
    scale *= 1.0f + getInterpVal(ScreenCoord::getScreenResolution().x, 320.0f, 768.0f);
    for (size_t j = 0; j < count; ++j) {
        const Achievement& achievement = sorted[j];
        const int id = static_cast<int>(j) + 1;
        const bool unlocked = achievement.mPercentComplete >= 100.0f;
        if (unlocked) {
            if (Widget_PushButton* picture = _getPushButton(id)) {
                picture->setTexture(fetchTexture(achievement.mImage));
            }
        }
        // Every record adds one entry to each of the four lists, locked or not, so that one index
        // fits them all. Locked records keep the null picture and take the description meant for
        // before they are earned.
        mUnlocked.push_back(unlocked);
        mDescriptions.push_back(
            TextManager::getString(unlocked ? achievement.mEarnedDescription : achievement.mPreEarnedDescription));
        mImages.push_back(unlocked ? achievement.mImage : std::string());
        if (Widget_Label* name = _getLabel(id + 300)) {
            const std::string text = TextManager::getString(achievement.mIdentifier);
            // Wrapping must use the same scale that the label gets next, or the line breaks would
            // not suit its width.
            name->setText(font ? font->wrapString(text, scale, name->getSize().x) : text);
            name->setTextScale(scale);
        }
        mAchievementIds.push_back(achievement.mIdentifier);
    }
}

void Screen_Achievements::_fitScrollArea() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    auto* content = static_cast<Widget_Group*>(mWidgetManager->getWidget(kContent));
    const float top = mWidgetManager->getWidget(kContentTop)->getWorldPosition().y;
    float bottom = 0.0f;
    for (int id = 1; id <= kLastCounted; ++id) {
        Widget* widget = mWidgetManager->getWidget(id);
        if (!widget) {
            continue;
        }
        content->addWidget(widget);
        // The strip, the decoration and the other ids from 800 to 827 join the group without
        // lengthening it; the strip is stretched and the decoration moved once the bottom is
        // known. A counted widget centred at 900 and 200 high reaches down to 1000.
        if (id < kStrip || id == kLastCounted) {
            bottom = std::max(bottom, widget->getWorldPosition().y + widget->getSize().y / 2.0f);
        }
    }
    bottom += 0.05f * screen.y;
    // With a top of 100 and a bottom of 2100, the group is centred at 1100 and is 2000 high.
    const Vector2 centre(screen.x / 2.0f, (top + bottom) / 2.0f);
    const float height = bottom - top;
    content->setLocalPosition(centre);
    content->setBaseSize(Vector2(content->getBaseSize().x, height));
    _coverScrolledContent(*_getLabel(kStrip), centre, top, bottom);
    Widget* decoration = mWidgetManager->getWidget(kDecoration);
    const Vector2 decorationSize = decoration->getSize();
    // Half its own height below the bottom, the decoration's upper edge touches the end of the
    // content. The love button is placed from the decoration's new position, so it has to follow.
    decoration->setLocalPosition(Vector2(decoration->getLocalPosition().x, bottom + decorationSize.y / 2.0f));
    mWidgetManager->getWidget(kLoveButton)
        ->setLocalPosition(decoration->getLocalPosition() + decorationSize * Vector2(0.2f, 0.15f));
    content->addWidget(mWidgetManager->getWidget(kContentTop));
    content->addWidget(mWidgetManager->getWidget(kContentPart));
    auto* scroller = new Widget_ScrollableGroup(kScroller, ScreenCoord(0.5f, 0.5f).toScreen(), screen);
    scroller->setGroup(content);
    scroller->setDirectionMask(Vector2(0.0f, 1.0f));
    mWidgetManager->addWidget(scroller, 0);
    // The limit scales with the decoration: one 400 pixels high gives 300.
    scroller->setLimitPixels(static_cast<int>(0.75f * decorationSize.y));
    scroller->snapTo(Vector2(0.0f, -1.0f));
}

// Cell ids start at 1 and list indices at 0, hence the subtraction. The range also takes in the
// alternate picture's id, 100, so _openDetail has to check the index.
void Screen_Achievements::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == kBackButton) {
        backKeyPressed();
    } else if (widgetId >= 1 && widgetId <= 100) {
        _openDetail(static_cast<size_t>(widgetId - 1));
    } else if (widgetId == kPlanetsButton) {
        GameSettings::goPlayLevel("/Levels/planets", -1, std::vector<int>());
        AchievementManager::getInstancePtr()->reportAchievement("ACH_PLANETARIUM", 100.0f, true);
    } else if (widgetId == kLoveButton) {
        GameSettings::goPlayLevel("/Levels/mi_amore", -1, std::vector<int>());
    } else if (widgetId == kPlatformViewButton) {
        send(AM_OpenPlatformView);
    }
}

// A press on a widget with no achievement behind it (the alternate pose) does nothing.
void Screen_Achievements::_openDetail(size_t index) {
    // The lists grow together, so checking one size covers them all. The flag drops further
    // presses once a dialogue has been pushed.
    if (mDetailOpen || index >= mAchievementIds.size()) {
        return;
    }
    mDetailOpen = true;
    PropertyList dialogue;
    dialogue.setValueForKey("DialogueType", Property(0));
    dialogue.setValueForKey("Header", Property(TextManager::getString(mAchievementIds[index])));
    dialogue.setValueForKey("Body", Property(mDescriptions[index]));
    if (mUnlocked[index]) {
        dialogue.setValueForKey("Image", Property(mImages[index]));
    }
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

int Screen_Achievements::messageRx(const Message& message) {
    if (message.mID != AM_PlatformView) {
        return 0;
    }
    // The button appears only when the property exists and equals 1; any other answer leaves it
    // hidden but still counts as handled.
    const Property* hasView = message.mProperties.getValueForKey("hasAchievementsUI");
    Widget* platformView = mWidgetManager->getWidget(kPlatformViewButton);
    if (hasView && hasView->asInt() == 1 && platformView) {
        platformView->setVisible(true);
    }
    return 1;
}

}  // namespace Cascadoria
